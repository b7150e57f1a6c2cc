#pragma once

#include <QString>
#include <cstdint>

// The correct answer of a True-False, Multiple-Choice or Matching question: bits 0 to 25 stand for
// the letters A to Z, and bit 27 records that the letters were written next to each other ("AC")
// rather than joined by "+" ("A+C"), so that they are written back the same way. Other bits are 0.
// Item banks of the DOS version keep a one-byte form: bits 0 to 6 for A to G, bit 7 for the flag.
using AnswerLetterSet = std::uint32_t;

inline constexpr AnswerLetterSet kAnswerLetterBits = 0x03FFFFFF;
inline constexpr AnswerLetterSet kNoSeparatorFlag = 0x08000000;
inline constexpr std::uint8_t kNoSeparatorFlag8 = 0x80;

// The letters of the set in alphabetical order, joined by "+" unless the set carries the
// no-separator flag or useSeparator is false. {A, C} gives "A+C" or "AC"; the empty set "".
QString FormatAnswerLetterSet(AnswerLetterSet set, bool useSeparator);
// The same appended to text, for callers that build one text of many sets.
void AppendAnswerLetterSet(QString& text, AnswerLetterSet set, bool useSeparator);

// Reads a typed answer ("A+C", "ac", "B"), ignoring case. The no-separator flag is set when the
// text has no "+" and more than one character. Characters other than the letters A to Z and "+"
// stand for nothing. The caller's text is left as it is.
AnswerLetterSet ParseAnswerLetterSet(const QString& text);

// The same into the DOS byte: letters from H on do not fit (H falls on the flag bit, later letters
// set nothing).
std::uint8_t ParseAnswerLetterSet8(const QString& text);

// The DOS byte as a full set: letters A to G kept, bit 7 becomes the no-separator flag.
AnswerLetterSet WidenAnswerLetterSet8(std::uint8_t dosSet);

// The question type of a DOS type code: 1 and 129 True-False (1), 2 and 130 Multiple-Choice (2),
// anything else -1.
std::int32_t QuestionTypeFromCode(std::uint8_t code);

// 1 when the set is written with "+" between its letters, 0 when it carries the no-separator flag.
std::int32_t IsSeparatedForm(AnswerLetterSet set);

// separated: clears the no-separator flag (keeping bits 0 to 26); otherwise sets it.
AnswerLetterSet ApplySeparatorFlag(AnswerLetterSet set, bool separated);
