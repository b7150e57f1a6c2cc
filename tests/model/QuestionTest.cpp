/*
 * Tests a question object: the defaults each type starts with, its display name, range checks on
 * header fields, date stamping by a fake clock, response reordering, letter frequencies, partial
 * copies chosen by mask, and comparison. The fixture fixes the clock so stamped dates become known
 * strings in month/day/two-digit-year, 24-hour form. In the tests shown, a true/false question has
 * no statistics or row frequency tables while a matching one does, and copying and clearing create
 * or drop them. Compare reports one result, and the order in which it checks type, modified date
 * and other characteristics decides which difference wins.
 */
#include "model/Question.h"

#include "model/AccessState.h"
#include "tests/support/FakeServices.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QuestionTest : public ::testing::Test {
protected:
    // The clock must be set before any question is built, since construction stamps the created
    // and modified dates from it.
    QuestionTest() { fakes.clock.SetNow(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 0))); }
    testing_support::FakeServices fakes;
};

TEST_F(QuestionTest, NewQuestionsHaveTheDefaultsOfTheirType) {
    CQuestion tf(kTrueFalseType);
    // A true/false question starts with short RTF texts for its two answers, one point, no
    // penalty, active scoring, option 1 and scrambling on.
    EXPECT_EQ(tf.GetTrueText(), "{\\rtf1\\ansi True }");
    EXPECT_EQ(tf.GetFalseText(), "{\\rtf1\\ansi False }");
    EXPECT_EQ(tf.GetAnswer(), 0);
    EXPECT_FLOAT_EQ(tf.GetPoints(), 1.0f);
    EXPECT_FLOAT_EQ(tf.GetPenalty(), 0.0f);
    EXPECT_EQ(tf.GetScoreMode(), kScoreModeActive);
    EXPECT_EQ(tf.GetOption(), 1);
    EXPECT_TRUE(tf.GetUserScramble());
    // Construction stamps both created and modified from the clock, so the strings match and the
    // question counts as unused.
    EXPECT_EQ(tf.GetDateCreated(), "03/07/24 09:05:00");
    EXPECT_EQ(tf.GetDateCreated(), tf.GetDateModified());
    EXPECT_FALSE(tf.HasBeenUsed());
    EXPECT_EQ(tf.GetAccessState(), kPrimaryAccess);
    // A true/false question has no matching tables, and asking it to create them leaves them null.
    EXPECT_EQ(tf.MatchingStatistics(), nullptr);
    EXPECT_EQ(tf.RowFrequencies(), nullptr);
    tf.CreateMatchingTables();
    EXPECT_EQ(tf.MatchingStatistics(), nullptr);

    CQuestion essay(kEssayProblemType);
    EXPECT_TRUE(essay.GetTrueText().isEmpty());
    EXPECT_TRUE(essay.GetFalseText().isEmpty());

    CQuestion matching(kMatchingType);
    ASSERT_NE(matching.MatchingStatistics(), nullptr);
    ASSERT_NE(matching.RowFrequencies(), nullptr);
    // Matching tables hold 26 rows and 26 columns, so index 25 is the last valid one, and they
    // start zeroed.
    EXPECT_EQ(matching.MatchingStatistics()->allStudents[25], 0);
    EXPECT_EQ(matching.RowFrequencies()->overall[25][25], 0);
    EXPECT_TRUE(matching.MatchingStatistics()->reference.isEmpty());
}

TEST_F(QuestionTest, DisplayNameShowsTheTypeCodeAndThePairsOfAMatchingQuestion) {
    struct Case {
        int type;
        int pairs;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {kInstructionType, 0, "Intro", "[IN] Intro"},
        {kTrueFalseType, 0, "Capitals", "[TF] Capitals"},
        {kMultipleChoiceType, 0, "Q", "[MC] Q"},
        {kMatchingType, 4, "Rivers", "[MT-4] Rivers"},
        {kMatchingType, 3, "Q1", "[MT-3] Q1"},
        {kEssayProblemType, 0, "Q", "[EP] Q"},
        {kFillInType, 0, "Q", "[FI] Q"},
        {9, 0, "Q", "[XX] Q"},
    };
    for (const Case& c : cases) {
        CQuestion q(c.type);
        q.SetName(c.name);
        q.SetPairCount(c.pairs);
        // The name gets a bracketed two-letter type code; matching adds a hyphen and its pair
        // count, and an unknown type such as 9 or -1 gets "XX".
        EXPECT_EQ(q.GetDisplayName(), c.expected) << c.type;
    }
    EXPECT_EQ(GetQuestionTypeCode(-1), "XX");
}

TEST_F(QuestionTest, TooFewPairsOnlyForMatching) {
    CQuestion matching(kMatchingType);
    matching.SetPairCount(1);
    // A matching question needs at least two pairs; a multiple-choice question does not report too
    // few.
    EXPECT_TRUE(matching.HasTooFewPairs());
    matching.SetPairCount(2);
    EXPECT_FALSE(matching.HasTooFewPairs());
    CQuestion mc(kMultipleChoiceType);
    EXPECT_FALSE(mc.HasTooFewPairs());
}

TEST_F(QuestionTest, HeaderFieldsRefuseIndexesOutOfRange) {
    CQuestion q(kMultipleChoiceType);
    // Extra fields run 1 to 5: writes to 0 and 6 are dropped, and reads there give -1 so they
    // differ from a stored 0.
    q.SetExtraField(0, 7);
    q.SetExtraField(6, 7);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(q.GetExtraField(n), 0);
    EXPECT_EQ(q.GetExtraField(6), -1);
    EXPECT_EQ(q.GetExtraField(0), -1);

    q.SetExtraField(2, 0x10);
    q.SetKeepQuestionOrder(true);
    // Keep-order is bit 0x01 of extra field 2 and leaves the other bits alone: 0x10 becomes 0x11
    // and back.
    EXPECT_EQ(q.GetExtraField(2), 0x11);
    EXPECT_TRUE(q.IsKeepQuestionOrder());
    q.SetKeepQuestionOrder(false);
    EXPECT_EQ(q.GetExtraField(2), 0x10);

    q.SetKeywordIndex(8, 3);
    q.SetKeywordIndex(9, 4);
    EXPECT_EQ(q.GetKeywordIndex(8), 3);
    // Keyword indexes run 1 to 8; index 9 is dropped on write and reads as 0, not -1 as extra
    // fields do.
    EXPECT_EQ(q.GetKeywordIndex(9), 0);

    q.SetProtected(5);
    // A nonzero value such as 5 passed to SetProtected is stored as 1.
    EXPECT_EQ(q.Header().protectedFlag, 1);
}

TEST_F(QuestionTest, DatesAreStampedAndClearedByMask) {
    CQuestion q(kFillInType);
    fakes.clock.Advance(60);
    q.StampDates(CQuestion::kDateLastUsedToo);
    // After 60 seconds, kDateLastUsedToo stamps only the last-used date here; modified keeps the
    // creation time.
    EXPECT_EQ(q.GetDateLastUsed(), "03/07/24 09:06:00");
    EXPECT_EQ(q.GetDateModified(), "03/07/24 09:05:00");
    q.StampDates(CQuestion::kDateModified);
    // kDateModified stamps the modified date but not the created one.
    EXPECT_EQ(q.GetDateModified(), "03/07/24 09:06:00");
    EXPECT_EQ(q.GetDateCreated(), "03/07/24 09:05:00");

    // ClearDates empties only the dates named by the mask, and masks combine with bitwise OR.
    q.ClearDates(CQuestion::kDateLastUsedToo);
    EXPECT_TRUE(q.GetDateLastUsed().isEmpty());
    EXPECT_FALSE(q.GetDateCreated().isEmpty());
    EXPECT_FALSE(q.GetDateModified().isEmpty());
    q.ClearDates(CQuestion::kDateCreated | CQuestion::kDateModified);
    EXPECT_TRUE(q.GetDateCreated().isEmpty());
    EXPECT_TRUE(q.GetDateModified().isEmpty());
}

TEST_F(QuestionTest, ResponseOrderMapsAndUnmaps) {
    CQuestion q(kMatchingType);
    // With no order map, each index maps to itself both ways.
    EXPECT_EQ(q.MapResponseIndex(2), 2);
    EXPECT_EQ(q.UnmapResponseIndex(2), 2);
    q.ResetResponseOrder();
    EXPECT_EQ(q.MapResponseIndex(2), 2);
    // ResetResponseOrder empties the map and returns it by reference, so assigning to it sets the
    // new order.
    std::vector<std::uint32_t>& map = q.ResetResponseOrder();
    map = {2, 0, 1};
    // Map reads map[i]: 0 gives 2 and 2 gives 1.
    EXPECT_EQ(q.MapResponseIndex(0), 2);
    EXPECT_EQ(q.MapResponseIndex(2), 1);
    EXPECT_EQ(q.MapResponseIndex(5), 5); // beyond the map
    // Unmap finds the position holding a value: 1 is at position 2; 7 is nowhere, so it passes
    // through.
    EXPECT_EQ(q.UnmapResponseIndex(1), 2);
    EXPECT_EQ(q.UnmapResponseIndex(7), 7);
    EXPECT_TRUE(q.ResetResponseOrder().empty());
}

TEST_F(QuestionTest, LetterFrequenciesMoveWithTheirChoice) {
    CQuestion q(kMultipleChoiceType);
    for (int k = 0; k < kLetterCount; ++k) {
        q.LetterFrequencies().current[k] = k;
        q.LetterFrequencies().overall[k] = 100 + k;
    }
    CQuestion::LetterFrequencyBlock block{};
    q.GetLetterFrequencies(block);
    EXPECT_EQ(block[3], 3);
    // The block holds current counts first and overall counts 26 slots later, so letter 3 appears
    // at 3 and 29.
    EXPECT_EQ(block[26 + 3], 103);
    // Both counts of block letter 3 are written into the question's letter 0.
    q.SetLetterFrequency(block, 3, 0);
    EXPECT_EQ(q.LetterFrequencies().current[0], 3);
    EXPECT_EQ(q.LetterFrequencies().overall[0], 103);
    q.SetLetterFrequency(block, 26, 0); // out of range: ignored
    EXPECT_EQ(q.LetterFrequencies().current[0], 3);
}

TEST_F(QuestionTest, ClearTextsDropsTextsListsAndMatchingTables) {
    CQuestion q(kMatchingType);
    q.SetText("t");
    q.SetExplanation("e");
    q.SetReference("r");
    q.StimuliList() << "s1";
    q.AnswersList() << "a1";
    // ClearTexts empties text, explanation, reference and both lists, and frees the matching
    // tables.
    q.ClearTexts();
    EXPECT_TRUE(q.GetText().isEmpty());
    EXPECT_TRUE(q.GetExplanation().isEmpty());
    EXPECT_TRUE(q.GetReference().isEmpty());
    EXPECT_TRUE(q.StimuliList().isEmpty());
    EXPECT_TRUE(q.AnswersList().isEmpty());
    EXPECT_EQ(q.MatchingStatistics(), nullptr);
    EXPECT_EQ(q.RowFrequencies(), nullptr);
    // A matching question can create its tables again after they were cleared.
    q.CreateMatchingTables();
    EXPECT_NE(q.MatchingStatistics(), nullptr);
}

// A source question with every part filled in.
void Fill(CQuestion& q) {
    // Sets header, scoring, texts, statistics and link values, most of them unlike the defaults,
    // so each copy mask shows what it carries.
    q.SetName("Source");
    q.SetProtected(1);
    q.SetItemBankIndex(3);
    q.SetObjectiveIndex(4);
    q.SetQuestionIndex(5);
    q.SetDateCreated("01/02/03 04:05:06");
    q.SetDateModified("02/02/03 04:05:06");
    q.SetDateLastUsed("03/02/03 04:05:06");
    q.SetKeywordIndex(1, 11);
    q.SetExtraField(1, 99);
    q.SetKeepQuestionOrder(true);
    q.SetChoiceCount(4);
    q.SetPairCount(3);
    q.SetAnswer(5);
    q.SetOption(2);
    q.SetPoints(2.5f);
    q.SetPenalty(0.5f);
    q.SetScoreMode(kScoreModePilot);
    q.SetUserScramble(0);
    q.SetText("text");
    q.SetExplanation("why");
    q.SetReference("ref");
    q.SetTrueText("yes");
    q.SetFalseText("no");
    q.Statistics().extraTexts[0] = "user";
    q.StimuliList() << "s1";
    q.AnswersList() << "a1"
                    << "a2";
    q.SetDifficultyLevel(2);
    q.Statistics().allStudents = 40;
    q.Statistics().allSumScoreWrong = 12.5;
    q.LetterFrequencies().overall[2] = 7;
    // Only a source with matching tables gets row values.
    if (CMatchingStatistics* block = q.MatchingStatistics()) {
        block->reference = "matching ref";
        block->allStudents[1] = 17;
        q.RowFrequencies()->current[1][2] = 9;
    }
    q.SetLinkValue(42);
}

TEST_F(QuestionTest, CopyIdentityTakesHeaderAndCounts) {
    CQuestion source(kMultipleChoiceType);
    Fill(source);
    CQuestion target(kEssayProblemType);
    // kCopyIdentity takes name, protection, bank, objective and question indexes, type, dates,
    // keyword indexes, and choice and pair counts.
    target.CopyFrom(source, CQuestion::kCopyIdentity);
    EXPECT_EQ(target.GetName(), "Source");
    EXPECT_TRUE(target.IsProtected());
    EXPECT_EQ(target.GetItemBankIndex(), 3);
    EXPECT_EQ(target.GetObjectiveIndex(), 4);
    EXPECT_EQ(target.GetQuestionIndex(), 5);
    EXPECT_EQ(target.GetType(), kMultipleChoiceType);
    EXPECT_EQ(target.GetDateCreated(), "01/02/03 04:05:06");
    EXPECT_EQ(target.GetDateModified(), "02/02/03 04:05:06");
    EXPECT_EQ(target.GetDateLastUsed(), "03/02/03 04:05:06");
    EXPECT_EQ(target.GetKeywordIndex(1), 11);
    EXPECT_EQ(target.GetChoiceCount(), 4);
    EXPECT_EQ(target.GetPairCount(), 3);
    // Not selected by this mask.
    EXPECT_EQ(target.GetExtraField(1), 0);
    EXPECT_FALSE(target.IsKeepQuestionOrder());
    EXPECT_EQ(target.GetAnswer(), 0);
    EXPECT_TRUE(target.GetText().isEmpty());
    EXPECT_EQ(target.GetLinkValue(), 0);
}

TEST_F(QuestionTest, CopyScoringTakesAnswerPointsAndOnlyTheKeepOrderBit) {
    CQuestion source(kMultipleChoiceType);
    Fill(source);
    CQuestion target(kMultipleChoiceType);
    target.SetExtraField(2, 0x10);
    // The target's extra field 2 starts at 0x10; kCopyScoring adds the source's keep-order bit and
    // keeps the target's other bits, giving 0x11.
    target.CopyFrom(source, CQuestion::kCopyScoring);
    EXPECT_EQ(target.GetAnswer(), 5);
    EXPECT_EQ(target.GetOption(), 2);
    EXPECT_FLOAT_EQ(target.GetPoints(), 2.5f);
    EXPECT_FLOAT_EQ(target.GetPenalty(), 0.5f);
    EXPECT_EQ(target.GetScoreMode(), kScoreModePilot);
    EXPECT_FALSE(target.GetUserScramble());
    EXPECT_EQ(target.GetExtraField(2), 0x11);
    EXPECT_NE(target.GetName(), "Source");
    EXPECT_EQ(target.GetChoiceCount(), 0);
}

TEST_F(QuestionTest, CopyTextsAppendsToTheListsAndTakesTypeTexts) {
    CQuestion source(kTrueFalseType);
    Fill(source);
    CQuestion target(kMultipleChoiceType);
    target.AnswersList() << "x1"
                         << "x2";
    // kCopyTexts appends the source lists after the target's own entries instead of replacing
    // them.
    target.CopyFrom(source, CQuestion::kCopyTexts);
    EXPECT_EQ(target.AnswersList(), QStringList({"x1", "x2", "a1", "a2"}));
    EXPECT_EQ(target.StimuliList(), QStringList({"s1"}));
    EXPECT_EQ(target.GetTrueText(), "yes");
    EXPECT_EQ(target.GetFalseText(), "no");
    EXPECT_EQ(target.GetText(), "text");
    EXPECT_EQ(target.GetExplanation(), "why");
    EXPECT_EQ(target.GetReference(), "ref");
    // The extra text and the statistics are not carried by this mask.
    EXPECT_TRUE(target.GetExtraText1().isEmpty());
    EXPECT_EQ(target.Statistics().allStudents, 0);

    CQuestion matching(kMatchingType);
    Fill(matching);
    CQuestion plain(kEssayProblemType);
    // Copying texts from a matching question builds matching tables on the essay target to hold
    // the matching reference, but row counts are not copied.
    plain.CopyFrom(matching, CQuestion::kCopyTexts);
    ASSERT_NE(plain.MatchingStatistics(), nullptr);
    EXPECT_EQ(plain.MatchingStatistics()->reference, "matching ref");
    EXPECT_EQ(plain.MatchingStatistics()->allStudents[1], 0);
    // The true text stays empty here even though Fill set one on the matching source.
    EXPECT_TRUE(plain.GetTrueText().isEmpty());
}

TEST_F(QuestionTest, CopyStatisticsTakesNumbersButNoTexts) {
    CQuestion source(kMatchingType);
    Fill(source);
    CQuestion target(kEssayProblemType);
    // kCopyStatistics takes levels, counts, sums and letter frequencies, and builds matching
    // tables on a non-matching target for row counts and row frequencies.
    target.CopyFrom(source, CQuestion::kCopyStatistics);
    EXPECT_EQ(target.GetDifficultyLevel(), 2);
    EXPECT_EQ(target.GetAllStudents(), 40);
    EXPECT_DOUBLE_EQ(target.Statistics().allSumScoreWrong, 12.5);
    EXPECT_EQ(target.LetterFrequencies().overall[2], 7);
    // Texts, the matching reference included, stay empty.
    EXPECT_TRUE(target.GetReference().isEmpty());
    EXPECT_TRUE(target.GetExtraText1().isEmpty());
    ASSERT_NE(target.MatchingStatistics(), nullptr);
    ASSERT_NE(target.RowFrequencies(), nullptr);
    EXPECT_EQ(target.GetRowOverallStudentCount(1), 17);
    EXPECT_EQ(target.RowFrequencies()->current[1][2], 9);
    EXPECT_TRUE(target.MatchingStatistics()->reference.isEmpty());
}

TEST_F(QuestionTest, CopyLinksAndEverything) {
    CQuestion source(kMatchingType);
    Fill(source);
    int object = 0;
    source.SetLinkObject(&object);
    CQuestion links(kMatchingType);
    // kCopyLinks takes the link value and the same link object address, and not the name.
    links.CopyFrom(source, CQuestion::kCopyLinks);
    EXPECT_EQ(links.GetLinkValue(), 42);
    EXPECT_EQ(links.GetLinkObject(), &object);
    EXPECT_NE(links.GetName(), "Source");

    CQuestion all(kTrueFalseType);
    // kCopyAll takes the type too, so a true/false target becomes a matching question equal to its
    // source.
    all.CopyFrom(source, CQuestion::kCopyAll);
    EXPECT_EQ(all.GetType(), kMatchingType);
    EXPECT_EQ(all.GetDisplayName(), "[MT-3] Source");
    EXPECT_EQ(all.Compare(source), CQuestion::kSame);
    EXPECT_EQ(all.MatchingStatistics()->reference, "matching ref");
    EXPECT_EQ(all.GetRowOverallStudentCount(1), 17);
    EXPECT_EQ(all.GetLinkValue(), 42);

    // The two answers stay at two, so this self-copy does not append them a second time.
    all.CopyFrom(all, CQuestion::kCopyAll); // onto itself: nothing doubles
    EXPECT_EQ(all.AnswersList().size(), 2);
}

TEST_F(QuestionTest, CompareReportsTheFirstDifference) {
    CQuestion a(kMultipleChoiceType);
    Fill(a);
    auto copy = [&] {
        auto b = std::make_unique<CQuestion>(kMultipleChoiceType);
        b->CopyFrom(a, CQuestion::kCopyAll);
        return b;
    };
    auto b = copy();
    b->SetPoints(9.0f);
    b->SetText("other");
    b->SetKeywordIndex(2, 5);
    // Points, text and keyword indexes play no part in Compare.
    EXPECT_EQ(a.Compare(*b), CQuestion::kSame);

    b = copy();
    b->SetName("SOURCE");
    // Names compare ignoring case.
    EXPECT_EQ(a.Compare(*b), CQuestion::kSame);
    b->SetName("Other");
    EXPECT_EQ(a.Compare(*b), CQuestion::kDifferentCharacteristics);

    b = copy();
    b->SetType(kTrueFalseType);
    b->SetDateModified("01/01/99 00:00:00");
    // Type is checked before the modified date, so a question differing in both reports a type
    // difference.
    EXPECT_EQ(a.Compare(*b), CQuestion::kDifferentType);

    b = copy();
    b->SetDateModified("2/2/03 4:05:06"); // the same moment, written differently
    EXPECT_EQ(a.Compare(*b), CQuestion::kSame);
    b->SetDateModified("02/02/03 04:05:07");
    b->SetAnswer(1);
    // The date is checked before characteristics, so a date and an answer changed together report
    // a date difference.
    EXPECT_EQ(a.Compare(*b), CQuestion::kDifferentDate);
    b->SetDateModified("not a date");
    // An unreadable date against the readable source date also counts as a different date.
    EXPECT_EQ(a.Compare(*b), CQuestion::kDifferentDate);

    // Each setter changes one characteristic on a fresh copy, and any one alone must make Compare
    // report different characteristics.
    auto setters = std::vector<std::function<void(CQuestion&)>>{
        [](CQuestion& q) { q.SetAnswer(1); },       [](CQuestion& q) { q.SetPenalty(0.25f); },
        [](CQuestion& q) { q.SetUserScramble(1); }, [](CQuestion& q) { q.SetScoreMode(2); },
        [](CQuestion& q) { q.SetChoiceCount(5); },  [](CQuestion& q) { q.SetPairCount(1); },
        [](CQuestion& q) { q.SetOption(1); },
    };
    for (std::size_t i = 0; i < setters.size(); ++i) {
        b = copy();
        setters[i](*b);
        EXPECT_EQ(a.Compare(*b), CQuestion::kDifferentCharacteristics) << i;
    }
}

// Two modified dates that name no moment differ neither in value nor in validity; a readable one
// differs from an unreadable one.
TEST_F(QuestionTest, UnparsableDatesAreEqualWhateverTheirTexts) {
    CQuestion a(kFillInType);
    CQuestion b(kFillInType);
    a.SetDateModified("garbage");
    b.SetDateModified("garbage");
    EXPECT_EQ(a.Compare(b), CQuestion::kSame);
    b.SetDateModified("rubbish");
    EXPECT_EQ(a.Compare(b), CQuestion::kSame);
    b.SetDateModified("01/02/05 03:04:05");
    EXPECT_EQ(a.Compare(b), CQuestion::kDifferentDate);
    a.SetDateModified("");
    b.SetDateModified("");
    // Empty strings name no moment either and compare equal.
    EXPECT_EQ(a.Compare(b), CQuestion::kSame);
}

} // namespace
