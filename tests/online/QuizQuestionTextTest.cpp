/*
 * Checks the tokenizer, which splits text at any of a set of separator characters, and the
 * splitter of quiz question text into a stem and lettered choices. The tokenizer cases pin three
 * behaviours: empty runs vanish, only the listed separators and the zero character split, and a
 * second Tokenize replaces the first result. The splitter cases run from a table. Each case is
 * checked for its stem, its choice count, every choice, and an empty string at out-of-range
 * indexes.
 */
#include "online/QuizQuestionText.h"

#include "online/Tokenizer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Copies the tokens into a vector so EXPECT_EQ can compare whole sequences. The tokenizer is
// local, so each call starts with no tokens.
std::vector<QString> Tokens(const QString& text, const QString& separators) {
    Tokenizer tokenizer;
    tokenizer.Tokenize(text, separators);
    return {tokenizer.GetTokens().begin(), tokenizer.GetTokens().end()};
}

TEST(TokenizerTest, TakesTheRunsBetweenSeparatorsWithoutEmptyTokens) {
    using V = std::vector<QString>;
    EXPECT_EQ(Tokens(QStringLiteral("\n\none\n\ntwo three\n"), QStringLiteral("\n")),
              (V{QStringLiteral("one"), QStringLiteral("two three")}));
    EXPECT_EQ(Tokens(QStringLiteral(" a,b ,,c "), QStringLiteral(" ,")),
              (V{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // Only the listed separators split: with just \n given, the \r of a CRLF line end stays on the
    // first token.
    EXPECT_EQ(Tokens(QStringLiteral("line\r\nnext"), QStringLiteral("\n")),
              (V{QStringLiteral("line\r"), QStringLiteral("next")}));
    // The zero character always separates.
    EXPECT_EQ(Tokens(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("\n")),
              (V{QStringLiteral("a"), QStringLiteral("b")}));
    // Empty input and input made only of separators both give no tokens at all, not one empty
    // token.
    EXPECT_TRUE(Tokens(QString(), QStringLiteral("\n")).empty());
    EXPECT_TRUE(Tokens(QStringLiteral("\n\n"), QStringLiteral("\n")).empty());

    // A second run replaces the tokens of the first.
    Tokenizer tokenizer;
    tokenizer.Tokenize(QStringLiteral("x y"), QStringLiteral(" "));
    tokenizer.Tokenize(QStringLiteral("z"), QStringLiteral(" "));
    // Only z remains after the second run, so Tokenize clears the earlier x and y rather than
    // appending to them.
    EXPECT_EQ(tokenizer.GetTokens().size(), 1u);
}

TEST(QuizQuestionTextTest, SplitsTheStemFromTheLabelledChoices) {
    struct Case {
        const char* name;
        QString text;
        QString stem;
        std::vector<QString> choices;
    };
    // A label is a letter and a dot; whitespace after it is dropped, but a trailing \r stays.
    // Labels must run in order. In Stem\nA. one\nC. three\nB. two the label after A must be B, so
    // C. three is glued onto one with nothing between. B. two then starts the second choice. A
    // lone A is shorter than a label and stays stem text.
    const Case cases[] = {
        {"one line without a label", QStringLiteral("What is 2+2?"), QStringLiteral("What is 2+2?"), {}},
        {"stem and three choices",
         QStringLiteral("Pick the prime.\nA. 4\nB.  5\r\nC.\t6"),
         QStringLiteral("Pick the prime."),
         {QStringLiteral("4"), QStringLiteral("5\r"), QStringLiteral("6")}},
        {"a first line that is a choice gives an empty stem",
         QStringLiteral("A. word"),
         QString(),
         {QStringLiteral("word")}},
        {"labels come in order only",
         QStringLiteral("Stem\nA. one\nC. three\nB. two"),
         QStringLiteral("Stem"),
         {QStringLiteral("oneC. three"), QStringLiteral("two")}},
        {"lower-case labels",
         QStringLiteral("Stem\na. one\nb. two"),
         QStringLiteral("Stem"),
         {QStringLiteral("one"), QStringLiteral("two")}},
        {"stem lines are joined with nothing between them",
         QStringLiteral("First part\n\nsecond part\nA. x"),
         QStringLiteral("First partsecond part"),
         {QStringLiteral("x")}},
        {"a last label without text is dropped",
         QStringLiteral("Stem\nA. one\nB."),
         QStringLiteral("Stem"),
         {QStringLiteral("one")}},
        {"a one-character line does not match the label",
         QStringLiteral("Stem\nA\nA.x"),
         QStringLiteral("StemA"),
         {QStringLiteral("x")}},
        {"an empty text", QString(), QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh splitter from its own text, and SCOPED_TRACE puts the case name
        // on any failure.
        const QuizQuestionText split(c.text);
        EXPECT_EQ(split.GetStem(), c.stem);
        // ASSERT ends this case when the count is wrong, so the loop below never indexes past the
        // expected choices.
        ASSERT_EQ(split.GetChoiceCount(), static_cast<int>(c.choices.size()));
        for (std::size_t i = 0; i < c.choices.size(); ++i)
            EXPECT_EQ(split.GetChoice(static_cast<int>(i)), c.choices[i]);
        // One past the last choice and -1 both give an empty string rather than failing.
        EXPECT_EQ(split.GetChoice(static_cast<int>(c.choices.size())), QString());
        EXPECT_EQ(split.GetChoice(-1), QString());
    }
}

// An empty text has no stem and no choices, and its element list is empty too. Index 0 still
// answers with an empty string.
TEST(QuizQuestionTextTest, AnEmptyTextHasNoElements) {
    const QuizQuestionText split{QString()};
    EXPECT_TRUE(split.GetElements().empty());
    EXPECT_EQ(split.GetChoice(0), QString());
}

} // namespace
