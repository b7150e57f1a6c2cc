/*
 * Tests the difficulty and discrimination figures of a question and of each matching row, and how
 * ClassifyLevels sorts them into levels. The fixture gives types 1 to 5 difficulty bounds of 30
 * and 70 and discrimination bounds of 20 and 40. Its destructor clears the global no-statistics
 * flag, so a test that sets the flag cannot leak it into the next.
 */
#include "model/DifficultyDiscriminationLevels.h"
#include "model/NoStatisticsFlag.h"
#include "model/Question.h"

#include <gtest/gtest.h>

namespace {

class QuestionStatisticsTest : public ::testing::Test {
protected:
    QuestionStatisticsTest() {
        for (int type = 1; type <= 5; ++type) {
            levels.SetDifficultyLowerBound(type, 30.0f);
            levels.SetDifficultyUpperBound(type, 70.0f);
            levels.SetDiscriminationLowerBound(type, 20.0f);
            levels.SetDiscriminationUpperBound(type, 40.0f);
        }
    }
    ~QuestionStatisticsTest() override { SetNoStatisticsFlag(0); }

    CDifficultyDiscriminationLevels levels;
};

TEST_F(QuestionStatisticsTest, DifficultyAndDiscriminationIndexes) {
    CQuestion q(kMultipleChoiceType);
    CQuestionStatistics& s = q.Statistics();
    s.lastCorrect = 7;
    s.lastStudents = 10;
    // Difficulty is the percentage answering correctly: 7 of 10 gives 70.
    EXPECT_FLOAT_EQ(q.GetLastDifficultyIndex(), 70.0f);
    s.allCorrect = 7;
    // allStudents is still 0, so the result is 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(q.GetOverallDifficultyIndex(), 0.0f); // no students
    s.lastPbc = 0.35f;                                    // a DOS value without raw sums
    // With no raw score sums, the stored point-biserial value is returned as it stands.
    EXPECT_FLOAT_EQ(q.GetLastDiscriminationIndex(), 0.35f);
    // Four students with totals 10, 8, 4, 2, the first two correct.
    s.allStudents = 4;
    s.allCorrect = 2;
    s.allSumScore2All = 184;
    s.allSumScoreCorrect = 18;
    s.allSumScoreWrong = 6;
    // Totals 10, 8, 4 and 2 sum to 24, and their squares sum to 184. The correct and wrong means
    // are 9 and 3, and the spread is √(184/4 − 6²) = √10. The result is (9 − 3) / √10 × √(0.5 ×
    // 0.5) ≈ 0.9487.
    EXPECT_NEAR(q.GetOverallDiscriminationIndex(), 0.9487f, 1e-4);
}

TEST_F(QuestionStatisticsTest, MatchingRowsUseTheirOwnStatistics) {
    CQuestion q(kMatchingType);
    CMatchingStatistics& m = *q.MatchingStatistics();
    m.allStudents[1] = 4;
    m.allCorrect[1] = 2;
    m.allSumScore2All[1] = 184;
    m.allSumScoreCorrect[1] = 18;
    m.allSumScoreWrong[1] = 6;
    m.lastStudents[0] = 10;
    m.lastCorrect[0] = 4;
    m.lastPbc[0] = 0.25f;
    // Row 1's 2 of 4 gives 50 %, and its sums equal the question case above, hence the same
    // 0.9487.
    EXPECT_FLOAT_EQ(q.GetRowOverallDifficultyIndex(1), 50.0f);
    EXPECT_NEAR(q.GetRowOverallDiscriminationIndex(1), 0.9487f, 1e-4);
    EXPECT_FLOAT_EQ(q.GetRowLastDifficultyIndex(0), 40.0f);
    EXPECT_FLOAT_EQ(q.GetLastDiscriminationIndex(), 0.25f); // row 0 for the question
    // Row 26 is past the last row and gives 0.
    EXPECT_FLOAT_EQ(q.GetRowLastDiscriminationIndex(26), 0.0f);
}

TEST_F(QuestionStatisticsTest, ClassifyLevelsFromTheCumulativeStatistics) {
    CQuestion q(kTrueFalseType);
    q.Statistics().allStudents = 10;
    q.Statistics().allCorrect = 7; // 70 %: easy
    q.Statistics().allPbc = 0.39f; // medium
    q.ClassifyLevels(levels);
    // 70 % lies on the upper bound and counts as easy (level 0). A point-biserial of 0.39 lands in
    // the middle band (level 1), so it is set against the 20 and 40 bounds on a percent scale.
    EXPECT_EQ(q.GetDifficultyLevel(), 0);
    EXPECT_EQ(q.GetDiscriminationLevel(), 1);

    q.Statistics().allCorrect = 2; // 20 %: difficult
    SetNoStatisticsFlag(1);
    q.ClassifyLevels(levels);
    // With the flag set, difficulty levels become 0 and discrimination levels are kept; here they
    // were already 0 and 1, so 20 % correct changes nothing.
    EXPECT_EQ(q.GetDifficultyLevel(), 0);
    EXPECT_EQ(q.GetDiscriminationLevel(), 1);
    SetNoStatisticsFlag(0);
    q.ClassifyLevels(levels);
    // With the flag cleared again, 20 % is below the lower bound of 30 and gives level 2.
    EXPECT_EQ(q.GetDifficultyLevel(), 2);
}

TEST_F(QuestionStatisticsTest, ClassifyLevelsOfEveryMatchingPair) {
    CQuestion q(kMatchingType);
    q.SetPairCount(2);
    CMatchingStatistics& m = *q.MatchingStatistics();
    m.allStudents = {10, 10, 10};
    m.allCorrect = {3, 2, 9};
    m.allPbc = {0.1f, 0.5f, 0.5f};
    m.difficulty[2] = 7;
    // Only the two pairs are classified, so the preset 7 at index 2 survives. 30 % on the lower
    // bound gives 1 and 20 % gives 2; point-biserials 0.1 and 0.5 give 0 and 2.
    q.ClassifyLevels(levels);
    EXPECT_EQ(m.difficulty[0], 1);
    EXPECT_EQ(m.difficulty[1], 2);
    EXPECT_EQ(m.difficulty[2], 7); // beyond the pairs
    EXPECT_EQ(m.discrimination[0], 0);
    EXPECT_EQ(m.discrimination[1], 2);

    SetNoStatisticsFlag(1);
    q.ClassifyLevels(levels);
    // With the flag set, each pair's difficulty drops to 0 while its discrimination level stays.
    EXPECT_EQ(m.difficulty[0], 0);
    EXPECT_EQ(m.difficulty[1], 0);
    EXPECT_EQ(m.discrimination[1], 2);
}

TEST_F(QuestionStatisticsTest, RowResponsePercentagesFollowTheResponseOrder) {
    CQuestion q(kMatchingType);
    q.SetChoiceCount(3);
    q.MatchingStatistics()->lastStudents[0] = 10;
    q.MatchingStatistics()->allStudents[0] = 20;
    q.RowFrequencies()->current[0] = {5, 3, 2};
    q.RowFrequencies()->overall[0] = {10, 6, 4};
    q.ResetResponseOrder() = {2, 0, 1};
    // Row 1 reads array slot 0, and choice k's percentage is stored at slot map[k]. So 5 of 10 (50
    // %) lands at 2, 3 of 10 (30 %) at 0, and overall 4 of 20 (20 %) at 1.
    q.ComputeRowResponsePercentages(1);
    float last = -1;
    float cumulative = -1;
    q.GetResponsePercentages(2, last, cumulative);
    EXPECT_FLOAT_EQ(last, 50.0f);
    EXPECT_FLOAT_EQ(cumulative, 50.0f);
    q.GetResponsePercentages(0, last, cumulative);
    EXPECT_FLOAT_EQ(last, 30.0f);
    q.GetResponsePercentages(1, last, cumulative);
    EXPECT_FLOAT_EQ(cumulative, 20.0f);
    // Slot 3 is past the three choices and reads 0 for both.
    q.GetResponsePercentages(3, last, cumulative);
    EXPECT_FLOAT_EQ(last, 0.0f);
    EXPECT_FLOAT_EQ(cumulative, 0.0f);

    q.MatchingStatistics()->lastStudents[1] = 0; // no students: 0 %
    q.RowFrequencies()->current[1][0] = 4;
    q.ComputeRowResponsePercentages(2);
    q.GetResponsePercentages(2, last, cumulative);
    EXPECT_FLOAT_EQ(last, 0.0f);
}

} // namespace
