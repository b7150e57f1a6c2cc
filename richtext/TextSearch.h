#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Search in the text of a rich-text control, without the control: the text is given in position
// form, one character per position of the control, with a paragraph mark as U+2029, a line break
// inside a paragraph as U+2028 and a picture or object as U+FFFC.
namespace richtext {

// Search flags (the values of the find dialogs).
inline constexpr int kFindDown = 0x1;
inline constexpr int kFindWholeWord = 0x2;
inline constexpr int kFindMatchCase = 0x4;

inline constexpr char16_t kParagraphMark = 0x2029;
inline constexpr char16_t kLineBreak = 0x2028;
inline constexpr char16_t kObjectMark = 0xFFFC;

// Plain text in position form: CR LF, CR or LF a paragraph mark, a vertical tab a line break.
QString ToPositionText(const QString& plain);
// The reverse, as a control gives a range as text: a paragraph mark is CR LF, a line break a
// vertical tab; pictures and objects stay U+FFFC.
QString ToRangeText(QStringView positionText);

// The first match of `what` (plain text) that lies wholly within from..to (to -1: the end; a
// negative from: the start), or -1.
// Letter case is ignored unless kFindMatchCase is set. With kFindWholeWord a match that begins
// (ends) with a letter or digit must not have one right before (after) it. Searches forward only;
// an empty search text matches nothing.
int FindInText(QStringView text, const QString& what, int from, int to, int flags);

// Word breaks around a position. Blanks, tabs, paragraph marks, line breaks and objects separate
// words. Left: the start of the word the position is in or right after (the position itself when
// a separator stands before it). Right: past the rest of that word and the separators after it.
int WordBreakLeft(QStringView text, int position);
int WordBreakRight(QStringView text, int position);

// The word at the caret: the range from the left to the right word break of the caret as text
// (ToRangeText), cut at its last line feed (the part after it when the caret lies after it, else
// the part before it without the carriage return), blanks and objects trimmed at both ends.
QString WordAtCaret(QStringView text, int caret);

// One replacement: `length` positions at `position` replaced by the replacement text.
struct TextReplacement {
    int position = 0;
    int length = 0;
    bool operator==(const TextReplacement&) const = default;
};

// Replace All in one pass: search from the start; after each replacement the search goes on right
// after the inserted text, so a replacement is never searched again and the pass always ends. The
// replacements are given in order, each at its position in the text as the ones before left it.
// Nothing when the replacement equals the search text (letter case counts).
std::vector<TextReplacement> PlanReplaceAll(QString text, const QString& what, const QString& replacement,
                                            int flags);

} // namespace richtext
