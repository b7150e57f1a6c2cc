/*
 * Checks the answer-letter bit set, in which letter n of the alphabet sets bit n (A is bit 0, Z is
 * bit 25) and kNoSeparatorFlag records that the letters were typed without '+'. Parsing sets the
 * flag and formatting honours it, so the typed form survives a round trip while the letters come
 * out sorted. The 8-bit form only has room for A to G, with bit 7 as the flag, and widening maps
 * that bit back onto kNoSeparatorFlag.
 */
#include "model/AnswerLetterSet.h"

#include <gtest/gtest.h>

namespace {

constexpr AnswerLetterSet A = 1u << 0, B = 1u << 1, C = 1u << 2, H = 1u << 7, Z = 1u << 25;

TEST(AnswerLetterSet, FormatsLettersInOrderWithOrWithoutSeparator) {
    struct Case {
        AnswerLetterSet set;
        bool useSeparator;
        const char* text;
    } cases[] = {
        {B, true, "B"},
        {B, false, "B"},
        {A | B | Z, true, "A+B+Z"},
        {A | C, true, "A+C"},
        {A | C, false, "AC"},
        {A | B | kNoSeparatorFlag, true, "AB"},
        {0, true, ""},
        {kNoSeparatorFlag, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAnswerLetterSet(c.set, c.useSeparator), c.text) << c.text;
}

TEST(AnswerLetterSet, ParsesTypedAnswers) {
    struct Case {
        const char* text;
        AnswerLetterSet set;
    } cases[] = {
        {"A", A},
        {"A+B", A | B},
        {"A+C", A | C},
        {"AB", A | B | kNoSeparatorFlag},
        {"AC", A | C | kNoSeparatorFlag},
        {"b", B},
        {"a+z", A | Z},
        {"+", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAnswerLetterSet(c.text), c.set) << c.text;
}

TEST(AnswerLetterSet, ParseThenFormatSortsTheLettersAndKeepsTheForm) {
    // "CA" parses to A|C plus the flag, so it prints sorted and unseparated.
    EXPECT_EQ(FormatAnswerLetterSet(ParseAnswerLetterSet("CA"), true), "AC");
    EXPECT_EQ(FormatAnswerLetterSet(ParseAnswerLetterSet("C+A"), true), "A+C");
    EXPECT_EQ(FormatAnswerLetterSet(ParseAnswerLetterSet("zyA"), true), "AYZ");
}

TEST(AnswerLetterSet, ParsingLeavesTheTextAndIgnoresCharactersOutsideTheLetters) {
    const QString typed = "a+c";
    EXPECT_EQ(ParseAnswerLetterSet(typed), A | C);
    EXPECT_EQ(typed, "a+c");

    // Blanks, digits and punctuation (below or above the letters) set no bit, least of all the
    // no-separator flag or the bits above it.
    EXPECT_EQ(ParseAnswerLetterSet("A + C"), A | C);
    EXPECT_EQ(ParseAnswerLetterSet("1+@+B"), B);
    // The mask allows the flag, since these characters contain no '+'.
    EXPECT_EQ(ParseAnswerLetterSet("[\\]^_`{|}~") & ~kNoSeparatorFlag, 0u);
    EXPECT_EQ(ParseAnswerLetterSet(QString::fromUtf8("\xc3\xa9")), 0u); // é
    EXPECT_EQ(ParseAnswerLetterSet8("1+@"), 0);
}

TEST(AnswerLetterSet, DosByteForm) {
    // A and B are 0x01 and 0x02, and the unseparated form adds 0x80, giving 0x83. For "a+g", bits
    // 0 and 6 give 0x41.
    EXPECT_EQ(ParseAnswerLetterSet8("AB"), 0x83);
    EXPECT_EQ(ParseAnswerLetterSet8("a+g"), 0x41);
    EXPECT_EQ(ParseAnswerLetterSet8("H"), 0x80); // H falls on the flag bit
    EXPECT_EQ(ParseAnswerLetterSet8("I+Z"), 0);  // later letters do not fit
    EXPECT_EQ(ParseAnswerLetterSet8("C"), 0x04);

    EXPECT_EQ(WidenAnswerLetterSet8(0x83), A | B | kNoSeparatorFlag);
    EXPECT_EQ(WidenAnswerLetterSet8(0x7F), 0x7Fu);
    EXPECT_EQ(WidenAnswerLetterSet8(0x80), kNoSeparatorFlag);
    EXPECT_NE(WidenAnswerLetterSet8(0x80) & H, H);
}

TEST(AnswerLetterSet, DosTypeCodes) {
    for (int code = 0; code < 256; ++code) {
        // Codes 129 and 130 are 1 and 2 with bit 7 set, and they map to the same type.
        const int expected = (code == 1 || code == 129) ? 1 : (code == 2 || code == 130) ? 2 : -1;
        EXPECT_EQ(QuestionTypeFromCode(static_cast<std::uint8_t>(code)), expected) << code;
    }
}

TEST(AnswerLetterSet, SeparatorFlag) {
    EXPECT_EQ(IsSeparatedForm(A | C), 1);
    EXPECT_EQ(IsSeparatedForm(A | C | kNoSeparatorFlag), 0);
    EXPECT_EQ(ApplySeparatorFlag(A | C, false), A | C | kNoSeparatorFlag);
    EXPECT_EQ(ApplySeparatorFlag(A | C | kNoSeparatorFlag, true), A | C);
    // Clearing keeps bits 0 to 26 only.
    EXPECT_EQ(ApplySeparatorFlag(0xFFFFFFFFu, true), 0x07FFFFFFu);
}

} // namespace
