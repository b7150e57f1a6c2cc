/*
 * Converts correct-answer letter sets between typed text, the 32-bit set and the DOS byte. Parsing
 * records the written form in the no-separator flag, so formatting writes the letters back the
 * same way.
 */
#include "model/AnswerLetterSet.h"

namespace {

constexpr int kLetterCount = 26;

// "AC" sets the flag; "A+C", "A" and "" do not, so a single letter counts as separated.
bool HasNoSeparator(const QString& text) {
    return !text.contains(u'+') && text.size() > 1;
}

// The letter number of c (A = 0), or -1 for anything but A to Z of either case.
int LetterIndex(QChar c) {
    // toUpper makes 'c' and 'C' both give 2.
    const char16_t upper = c.toUpper().unicode();
    return upper >= u'A' && upper <= u'Z' ? upper - u'A' : -1;
}

} // namespace

QString FormatAnswerLetterSet(AnswerLetterSet set, bool useSeparator) {
    QString text;
    AppendAnswerLetterSet(text, set, useSeparator);
    return text;
}

void AppendAnswerLetterSet(QString& text, AnswerLetterSet set, bool useSeparator) {
    const bool joined = useSeparator && (set & kNoSeparatorFlag) == 0;
    bool first = true;
    for (int k = 0; k < kLetterCount; ++k) {
        // Only bits 0 to 25 are tested, so the flag never prints as a letter.
        if ((set & (1u << k)) == 0)
            continue;
        if (joined && !first)
            text += u'+';
        text += QChar(u'A' + k);
        first = false;
    }
}

AnswerLetterSet ParseAnswerLetterSet(const QString& text) {
    // "A+c" gives bits 0 and 2 with the flag clear: 0x5. "ac" gives 0x08000005.
    AnswerLetterSet set = HasNoSeparator(text) ? kNoSeparatorFlag : 0;
    for (const QChar c : text) {
        const int k = LetterIndex(c);
        if (k >= 0)
            set |= 1u << k;
    }
    return set;
}

std::uint8_t ParseAnswerLetterSet8(const QString& text) {
    std::uint8_t set = HasNoSeparator(text) ? kNoSeparatorFlag8 : 0;
    for (const QChar c : text) {
        const int k = LetterIndex(c);
        if (k >= 0 && k < 8)
            set |= static_cast<std::uint8_t>(1u << k);
    }
    return set;
}

AnswerLetterSet WidenAnswerLetterSet8(std::uint8_t dosSet) {
    // The mask keeps A to G and drops the DOS flag bit, which is moved to bit 27 instead.
    AnswerLetterSet set = dosSet & 0x7Fu;
    if (dosSet & kNoSeparatorFlag8)
        set |= kNoSeparatorFlag;
    return set;
}

std::int32_t QuestionTypeFromCode(std::uint8_t code) {
    switch (code) {
    case 1:
    case 129:
        return 1;
    case 2:
    case 130:
        return 2;
    default:
        return -1;
    }
}

std::int32_t IsSeparatedForm(AnswerLetterSet set) {
    return (set & kNoSeparatorFlag) == 0 ? 1 : 0;
}

AnswerLetterSet ApplySeparatorFlag(AnswerLetterSet set, bool separated) {
    // kNoSeparatorFlag - 1 is 0x07FFFFFF, which clears bit 27 and everything above it.
    return separated ? set & (kNoSeparatorFlag - 1) : set | kNoSeparatorFlag;
}
