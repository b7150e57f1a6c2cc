/*
 * Searches and edits text in position form, where each paragraph end is one kParagraphMark and
 * each line break one kLineBreak, so that a character index is a document position. ToPositionText
 * brings plain text into that form and ToRangeText turns it back into CRLF and '\v'; FindInText,
 * the word helpers and PlanReplaceAll all work on position text.
 */
#include "richtext/TextSearch.h"

#include <algorithm>

namespace richtext {
namespace {

bool IsSeparator(QChar c) {
    return c.isSpace() || c == QChar(kObjectMark);
}

bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

QString ToPositionText(const QString& plain) {
    QString out;
    out.reserve(plain.size());
    for (qsizetype k = 0; k < plain.size(); ++k) {
        const QChar c = plain[k];
        if (c == u'\r') {
            // A CR LF pair is one paragraph end, so "a\r\nb" becomes three characters, as "a\nb"
            // does.
            if (k + 1 < plain.size() && plain[k + 1] == u'\n')
                ++k;
            out += QChar(kParagraphMark);
        } else if (c == u'\n') {
            out += QChar(kParagraphMark);
        } else if (c == u'\v') {
            out += QChar(kLineBreak);
        } else {
            out += c;
        }
    }
    return out;
}

QString ToRangeText(QStringView positionText) {
    QString out;
    out.reserve(positionText.size());
    for (const QChar c : positionText) {
        if (c == QChar(kParagraphMark))
            out += QLatin1String("\r\n");
        else if (c == QChar(kLineBreak))
            out += u'\v';
        else
            out += c;
    }
    return out;
}

int FindInText(QStringView text, const QString& what, int from, int to, int flags) {
    const QString needle = ToPositionText(what);
    const qsizetype size = text.size();
    // A negative or oversized limit means the whole text; a match must end at or before the limit.
    const qsizetype end = to < 0 || to > size ? size : to;
    const qsizetype length = needle.size();
    from = std::max(from, 0);
    if (length == 0 || from + length > end)
        return -1;
    const Qt::CaseSensitivity cs = (flags & kFindMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = (flags & kFindWholeWord) != 0;
    const bool wordFirst = IsWordCharacter(needle.front());
    const bool wordLast = IsWordCharacter(needle.back());
    for (qsizetype at = text.indexOf(needle, from, cs); at >= 0 && at + length <= end;
         at = text.indexOf(needle, at + 1, cs)) {
        // Each side is checked only where the needle itself starts or ends with a word character:
        // "-x" in "a-xy" is rejected because y follows, while the a before the hyphen is never
        // checked.
        if (wholeWord && ((wordFirst && at > 0 && IsWordCharacter(text[at - 1])) ||
                          (wordLast && at + length < size && IsWordCharacter(text[at + length]))))
            continue;
        return static_cast<int>(at);
    }
    return -1;
}

int WordBreakLeft(QStringView text, int position) {
    qsizetype p = std::clamp<qsizetype>(position, 0, text.size());
    // Walks back to just after the previous blank or object mark, or to 0.
    while (p > 0 && !IsSeparator(text[p - 1]))
        --p;
    return static_cast<int>(p);
}

int WordBreakRight(QStringView text, int position) {
    qsizetype p = std::clamp<qsizetype>(position, 0, text.size());
    while (p < text.size() && !IsSeparator(text[p]))
        ++p;
    // Also skips the separators after the word, so the right break lands on the start of the next
    // word.
    while (p < text.size() && IsSeparator(text[p]))
        ++p;
    return static_cast<int>(p);
}

QString WordAtCaret(QStringView text, int caret) {
    const int left = WordBreakLeft(text, caret);
    const int right = WordBreakRight(text, caret);
    QString word = ToRangeText(text.mid(left, right - left));
    const qsizetype lineFeed = word.lastIndexOf(u'\n');
    if (lineFeed >= 0) {
        // A paragraph end inside the span reads as "\r\n" after ToRangeText; only the side the
        // caret is on is kept, and on the left side the "\r" is dropped too.
        if (lineFeed < caret - left)
            word = word.mid(lineFeed + 1);
        else
            word = word.left(std::max<qsizetype>(lineFeed - 1, 0));
    }
    // Blanks and objects are cut from both ends.
    qsizetype first = 0;
    qsizetype last = word.size();
    while (first < last && IsSeparator(word[first]))
        ++first;
    while (last > first && IsSeparator(word[last - 1]))
        --last;
    return word.mid(first, last - first);
}

std::vector<TextReplacement> PlanReplaceAll(QString text, const QString& what, const QString& replacement,
                                            int flags) {
    std::vector<TextReplacement> plan;
    if (replacement == what)
        return plan;
    const QString needle = ToPositionText(what);
    const QString inserted = ToPositionText(replacement);
    int position = 0;
    for (;;) {
        const int at = FindInText(text, what, position, -1, flags);
        if (at < 0)
            break;
        plan.push_back({at, static_cast<int>(needle.size())});
        // Each entry holds its position in the text as already replaced before it, so the plan
        // applies in order; the search resumes after the inserted text, so a replacement
        // containing the search text is not matched again.
        text.replace(at, needle.size(), inserted);
        position = at + static_cast<int>(inserted.size());
    }
    return plan;
}

} // namespace richtext
