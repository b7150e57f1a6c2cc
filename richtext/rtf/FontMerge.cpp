#include "richtext/rtf/FontMerge.h"

#include "richtext/rtf/RtfWriter.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kMaxFontNumberDigits = 9;

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// True when the character at `pos` is escaped: an odd number of backslashes stands before it.
bool IsEscaped(const QString& text, qsizetype pos) {
    qsizetype count = 0;
    while (pos - count - 1 >= 0 && text[pos - count - 1] == u'\\')
        ++count;
    return count % 2 == 1;
}

// The first occurrence of `word` at or after `from` that is not escaped.
qsizetype FindControl(const QString& text, QLatin1String word, qsizetype from) {
    for (qsizetype pos = text.indexOf(word, std::max<qsizetype>(from, 0)); pos >= 0;
         pos = text.indexOf(word, pos + 1))
        if (!IsEscaped(text, pos))
            return pos;
    return -1;
}

struct FontEntryAt {
    qsizetype position = 0;
    qsizetype length = 0;
    int number = 0;
    QString tag; // the new tag
};

} // namespace

void CFontMerge::MergeFonts(QString& fragment) {
    Rewrite(fragment, nullptr);
}

void CFontMerge::MergeFonts(QString& fragment, const ForcedFont& font) {
    Rewrite(fragment, &font);
}

QString CFontMerge::NextFontTag() {
    return QStringLiteral("\\f") + QString::number(nextFontNumber_++);
}

qsizetype CFontMerge::FindMergedFace(const QString& face) const {
    return faceIndex_.value(face, -1);
}

QString CFontMerge::TagForFace(const QString& face) {
    const qsizetype at = FindMergedFace(face);
    if (at >= 0)
        return mergedTags_[at];
    QString tag = NextFontTag();
    faceIndex_.insert(face, mergedFaces_.size());
    mergedFaces_.append(face);
    mergedTags_.append(tag);
    return tag;
}

// One pass over the text: each font entry sets the new tag of its old number for the text that
// follows it (text before the first entry of a number takes that entry's tag), and every \fN
// control word is written with the tag in force. Renaming in one pass keeps a number given out
// earlier (say \f90) apart from the same number still waiting to be renamed, and never touches
// \f12 when renaming \f1, nor escaped text.
void CFontMerge::Rewrite(QString& fragment, const ForcedFont* forced) {
    std::vector<FontEntryAt> entries;
    QString entryText;
    QString oldTag;
    QString face;
    for (qsizetype pos = ParseFontEntry(fragment, 0, &entryText, &oldTag, &face); pos >= 0;
         pos = ParseFontEntry(fragment, pos + 1, &entryText, &oldTag, &face)) {
        entries.push_back(
            {pos, entryText.size(), oldTag.mid(2).toInt(), TagForFace(forced ? forced->face : face)});
    }
    std::unordered_map<int, QString> tags;
    for (const FontEntryAt& entry : entries)
        tags.try_emplace(entry.number, entry.tag);

    QString out;
    out.reserve(fragment.size() + fragment.size() / 8);
    std::size_t next = 0;
    const qsizetype size = fragment.size();
    qsizetype i = 0;
    while (i < size) {
        while (next < entries.size() && entries[next].position < i)
            ++next;
        if (next < entries.size() && entries[next].position == i) {
            const FontEntryAt& entry = entries[next++];
            tags[entry.number] = entry.tag;
            if (forced) {
                out += u'{' + entry.tag + QStringLiteral("\\fcharset") + forced->charsetText + u' ' +
                       forced->face + QStringLiteral(";}");
                i += entry.length;
            } else {
                out += u'{';
                ++i;
            }
            continue;
        }
        if (fragment[i] != u'\\') {
            // Copy up to the next control word or font entry in one piece.
            qsizetype stop = fragment.indexOf(u'\\', i);
            if (stop < 0)
                stop = size;
            if (next < entries.size())
                stop = std::min(stop, entries[next].position);
            out += QStringView(fragment).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (i + 1 < size && !IsAsciiLetter(fragment[i + 1])) {
            out += QStringView(fragment).mid(i, 2); // a control symbol such as \\ or \{
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        while (j < size && IsAsciiLetter(fragment[j]))
            ++j;
        qsizetype k = j;
        while (k < size && IsAsciiDigit(fragment[k]))
            ++k;
        const QStringView word = QStringView(fragment).mid(i + 1, j - i - 1);
        if (word == u"f" && k > j && k - j <= kMaxFontNumberDigits) {
            const auto found = tags.find(QStringView(fragment).mid(j, k - j).toInt());
            if (found != tags.end()) {
                out += found->second;
                i = k;
                continue;
            }
        } else if (forced && word == u"fs" && k > j) {
            out += QStringLiteral("\\fs") + QString::number(forced->halfPoints);
            i = k;
            continue;
        }
        out += QStringView(fragment).mid(i, k - i);
        i = k;
    }
    fragment = std::move(out);
}

qsizetype CFontMerge::FindParagraphStart(const QString& text, qsizetype from) {
    return FindControl(text, QLatin1String("\\pard"), from);
}

qsizetype CFontMerge::FindParagraphEnd(const QString& text, qsizetype from) {
    const qsizetype pos = FindControl(text, QLatin1String("\\par"), from);
    if (pos < 0 || QStringView(text).mid(pos, 5) == u"\\pard")
        return -1;
    return pos;
}

qsizetype CFontMerge::ParseFontEntry(const QString& text, qsizetype from, QString* entry, QString* oldTag,
                                     QString* face) {
    const qsizetype size = text.size();
    for (qsizetype pos = text.indexOf(QLatin1String("{\\f"), std::max<qsizetype>(from, 0)); pos >= 0;
         pos = text.indexOf(QLatin1String("{\\f"), pos + 1)) {
        const qsizetype digits = pos + 3;
        if (digits >= size || !IsAsciiDigit(text[digits]) || IsEscaped(text, pos))
            continue;
        qsizetype end = digits;
        while (end < size && IsAsciiDigit(text[end]))
            ++end;
        const qsizetype close = text.indexOf(u'}', end);
        if (close < 0)
            return -1; // no later entry can be closed either
        if (end - digits > kMaxFontNumberDigits)
            continue;
        // The face lies inside the entry: after the first blank, up to the ';'. Both are looked
        // for inside the entry only, so that a long text of entries without them stays linear.
        const QStringView inside = QStringView(text).mid(end, close - end);
        const qsizetype blank = inside.indexOf(u' ');
        const qsizetype semicolon = blank < 0 ? -1 : inside.indexOf(u';', blank);
        if (semicolon < 0)
            continue;
        if (entry)
            *entry = text.mid(pos, close + 1 - pos);
        if (oldTag)
            *oldTag = text.mid(pos + 1, end - pos - 1);
        if (face)
            *face = inside.mid(blank + 1, semicolon - blank - 1).toString();
        return pos;
    }
    return -1;
}

void CFontMerge::NormaliseFragment(const QString& in, QString& out, const rtf::ReadOptions& options) {
    QString written = rtf::WriteRtf(rtf::ReadRtf(in, options));
    out = std::move(written);
}
