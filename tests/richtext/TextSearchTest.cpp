/*
 * Tests the plain-text helpers behind search and replace, over text in which a paragraph mark, a
 * line break and an object are each one character. FindInText gives the start of the first match
 * ending within a range, or -1. WordAtCaret gives the word around a caret, and PlanReplaceAll
 * lists the positions and lengths to replace. ToRangeText and ToPositionText convert the
 * one-character marks to and from CR LF and vertical tab. Search texts are written in the CR LF
 * form, so "\r\n" matches a single paragraph mark.
 */
#include "richtext/TextSearch.h"

#include "tests/support/rtf/RtfTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace richtext;

namespace {

// Paragraph mark, line break and object mark in the text of a control.
const QString P = QString(QChar(kParagraphMark));
const QString L = QString(QChar(kLineBreak));
const QString O = QString(QChar(kObjectMark));

// A to of -1 reaches the end of the text, and to is an exclusive end: "cat" in "the cat" ends at
// 7, so to 6 misses it and 7 finds it.
struct FindCase {
    const char* what;
    QString text;
    QString search;
    int from;
    int to;
    int flags;
    int expected;
};

// Test names show what the case is about.
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.what;
}

class FindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTest, FindsTheFirstMatchInTheRange) {
    const FindCase& c = GetParam();
    // In the whole-word cases a digit joins the word and punctuation does not; a search starting
    // with a blank still finds " cat" at 1.
    EXPECT_EQ(FindInText(c.text, c.search, c.from, c.to, c.flags), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindTest,
    ::testing::Values(
        FindCase{"a plain match", "Find the cat in the hat", "cat", 0, -1, 0, 9},
        FindCase{"letter case ignored", "Find the cat", "CAT", 0, -1, 0, 9},
        FindCase{"letter case counts when asked", "Find the cat", "CAT", 0, -1, kFindMatchCase, -1},
        FindCase{"case ignored outside ASCII", "Caf\u00e9 au lait", "CAF\u00c9", 0, -1, 0, 0},
        FindCase{"no match", "Find the cat", "dog", 0, -1, 0, -1},
        FindCase{"an empty search text matches nothing", "Find the cat", "", 0, -1, 0, -1},
        FindCase{"inside a word without whole word", "concatenate cat", "cat", 0, -1, 0, 3},
        FindCase{"whole word skips the part of a word", "concatenate cat", "cat", 0, -1, kFindWholeWord, 12},
        FindCase{"whole word at both ends of the text", "cat", "cat", 0, -1, kFindWholeWord, 0},
        FindCase{"whole word between punctuation", "(cat)", "cat", 0, -1, kFindWholeWord, 1},
        FindCase{"whole word: a digit is part of the word", "cat2 cat", "cat", 0, -1, kFindWholeWord, 5},
        FindCase{"whole word: a search beginning with a blank", "a cat", " cat", 0, -1, kFindWholeWord, 1},
        FindCase{"whole word with case", "Cat cat", "cat", 0, -1, kFindWholeWord | kFindMatchCase, 4},
        FindCase{"from after the first match", "cat cat", "cat", 1, -1, 0, 4},
        FindCase{"a negative start searches from the start", "cat cat", "cat", -1, -1, 0, 0},
        FindCase{"a start beyond the text", "cat", "cat", 5, -1, 0, -1},
        FindCase{"a match must end within the range", "the cat", "cat", 0, 6, 0, -1},
        FindCase{"a match ending at the range end", "the cat", "cat", 0, 7, 0, 4},
        FindCase{"an end beyond the text is the end", "the cat", "cat", 0, 99, 0, 4},
        FindCase{"across a paragraph mark", "one" + P + "two", "one\r\ntwo", 0, -1, 0, 0},
        FindCase{"a vertical tab finds a line break", "one" + L + "two", "e\vt", 0, -1, 0, 2},
        FindCase{"positions count objects", "a" + O + "cat", "cat", 0, -1, kFindWholeWord, 2}));

struct WordCase {
    const char* what;
    QString text;
    int caret;
    QString expected;
};

// Test names show what the case is about.
void PrintTo(const WordCase& c, std::ostream* os) {
    *os << c.what;
}

class WordAtCaretTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordAtCaretTest, GivesTheWordAroundTheCaret) {
    const WordCase& c = GetParam();
    // Words end only at blanks, marks, line breaks and objects, so "Yes," keeps its comma. A caret
    // right after a word takes that word, and a caret with blanks on both sides gives an empty
    // string.
    EXPECT_EQ(WordAtCaret(c.text, c.caret), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordAtCaretTest,
    ::testing::Values(WordCase{"inside a word", "hello world", 2, "hello"},
                      WordCase{"right after a word", "hello world", 5, "hello"},
                      WordCase{"at the start of a word", "hello world", 6, "world"},
                      WordCase{"at the end of the text", "hello world", 11, "world"},
                      WordCase{"at the start of the text", "hello world", 0, "hello"},
                      WordCase{"between blanks", "hello   world", 6, ""},
                      WordCase{"the paragraph mark after the word is cut off", "one" + P + "two", 3, "one"},
                      WordCase{"at the start of the next paragraph", "one" + P + "two", 4, "two"},
                      WordCase{"several paragraph marks", "one" + P + P + "two", 3, "one"},
                      WordCase{"before a line break", "one" + L + "two", 3, "one"},
                      WordCase{"beside an object", "cat" + O + "dog", 3, "cat"},
                      WordCase{"punctuation belongs to the word", "Yes, no", 2, "Yes,"},
                      WordCase{"an empty text", "", 0, ""}));

struct ReplaceCase {
    const char* what;
    QString text;
    QString search;
    QString replacement;
    int flags;
    // Each step's position is in the text as left by the steps before it: in "a a" with "aa", the
    // second "a" is at 2 originally but at 3 after the first step.
    std::vector<TextReplacement> plan;
    QString result;
};

QString Apply(QString text, const std::vector<TextReplacement>& plan, const QString& replacement) {
    // Steps are applied in plan order because each position depends on the replacements before it.
    for (const TextReplacement& step : plan)
        text.replace(step.position, step.length, ToPositionText(replacement));
    return text;
}

// Test names show what the case is about.
void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << c.what;
}

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesEveryMatchInOnePass) {
    const ReplaceCase& c = GetParam();
    const auto plan = PlanReplaceAll(c.text, c.search, c.replacement, c.flags);
    EXPECT_EQ(plan, c.plan) << c.what;
    // Applying the plan must give the expected text, so its positions and lengths agree with the
    // text they act on.
    EXPECT_EQ(Apply(c.text, plan, c.replacement), c.result) << c.what;
}

// In the letter-case case, "Cat" matches the search ignoring case, yet each match is replaced once
// and the pass ends. Only a replacement identical to the search gives an empty plan.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(
        ReplaceCase{"every match", "cat and cat", "cat", "dog", 0, {{0, 3}, {8, 3}}, "dog and dog"},
        ReplaceCase{"a replacement holding the search text is not searched again",
                    "a a",
                    "a",
                    "aa",
                    0,
                    {{0, 1}, {3, 1}},
                    "aa aa"},
        ReplaceCase{"a replacement differing in letter case only ends",
                    "Cat cat",
                    "cat",
                    "Cat",
                    0,
                    {{0, 3}, {4, 3}},
                    "Cat Cat"},
        ReplaceCase{"the same text replaces nothing", "cat cat", "cat", "cat", 0, {}, "cat cat"},
        ReplaceCase{"an empty replacement deletes", "xax", "x", "", 0, {{0, 1}, {1, 1}}, "a"},
        ReplaceCase{"whole words only",
                    "cat concat cat",
                    "cat",
                    "dog",
                    kFindWholeWord,
                    {{0, 3}, {11, 3}},
                    "dog concat dog"},
        ReplaceCase{
            "letter case counts when asked", "Cat cat", "cat", "dog", kFindMatchCase, {{4, 3}}, "Cat dog"},
        ReplaceCase{"paragraph marks", "a" + P + "b" + P + "c", "\r\n", " ", 0, {{1, 1}, {3, 1}}, "a b c"},
        ReplaceCase{"nothing found", "cat", "dog", "cat", 0, {}, "cat"},
        ReplaceCase{"an empty search text", "cat", "", "dog", 0, {}, "cat"}));

TEST(RangeTextTest, MarksParagraphsWithCrLfAndLineBreaksWithVerticalTabs) {
    // A paragraph mark becomes CR LF and a line break a vertical tab, while the object mark passes
    // through unchanged.
    EXPECT_EQ(ToRangeText(QString("a" + P + "b" + L + "c" + O)), "a\r\nb\vc" + O);
    // Going back, CR LF, a lone CR and a lone LF each become one paragraph mark.
    EXPECT_EQ(ToPositionText("a\r\nb\rc\nd\ve"), "a" + P + "b" + P + "c" + P + "d" + L + "e");
}

} // namespace
