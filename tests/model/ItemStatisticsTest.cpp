#include "model/ItemStatistics.h"

#include "model/DifficultyDiscriminationLevels.h"
#include "model/Question.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Analysis = CItemStatistics::Analysis;

// Four students with totals 10, 8, 4 and 2, the first two correct.
Analysis FourStudents() {
    Analysis a;
    a.students = 4;
    a.correct = 2;
    a.sumScore2All = 184;
    a.sumScoreCorrect = 18;
    a.sumScoreWrong = 6;
    return a;
}
constexpr float kFourStudentsPbc = 0.948683f; // sqrt(4) x 6 / (4 x 3.1623)

TEST(PointBiserial, WorkedExample) {
    EXPECT_NEAR(CItemStatistics::PointBiserial(4, 184, 2, 18, 6), kFourStudentsPbc, 1e-5);
    // The students who were wrong scoring higher turns the sign.
    EXPECT_NEAR(CItemStatistics::PointBiserial(4, 184, 2, 6, 18), -kFourStudentsPbc, 1e-5);
}

TEST(PointBiserial, IsZeroWhenNothingSeparatesTheStudents) {
    EXPECT_EQ(CItemStatistics::PointBiserial(0, 184, 0, 18, 6), 0.0f);  // no students
    EXPECT_EQ(CItemStatistics::PointBiserial(4, 100, 2, 10, 10), 0.0f); // all scored 5: sd 0
    EXPECT_EQ(CItemStatistics::PointBiserial(4, 184, 4, 24, 0), 0.0f);  // all correct
    EXPECT_EQ(CItemStatistics::PointBiserial(4, 184, 0, 0, 24), 0.0f);  // none correct
}

TEST(PointBiserial, NeverGivesNaNOrWrapsACountThatDoesNotFit) {
    // Three students on 0.2 each: summed in doubles, the variance rounds to just below zero.
    double sumSquares = 0;
    for (int i = 0; i < 3; ++i)
        sumSquares += 0.2 * 0.2;
    const float equalScores = CItemStatistics::PointBiserial(3, sumSquares, 1, 0.2, 0.2 + 0.2);
    EXPECT_FALSE(std::isnan(equalScores));
    EXPECT_EQ(equalScores, 0.0f);

    // More correct than students: treated as all correct, not as four thousand million wrong.
    EXPECT_EQ(CItemStatistics::PointBiserial(4, 184, 5, 18, 6), 0.0f);
    EXPECT_EQ(CItemStatistics::PointBiserial(4, NAN, 2, 18, 6), 0.0f);
    EXPECT_EQ(CItemStatistics::PointBiserial(4, 184, 2, INFINITY, 6), 0.0f);
}

TEST(ItemStatistics, MergeWeighted) {
    EXPECT_NEAR(CItemStatistics::MergeWeighted(0.30f, 20, 0.50f, 100), 0.46f, 1e-6);
    EXPECT_EQ(CItemStatistics::MergeWeighted(0.30f, 100, 0.50f, 100), 0.30f);
    EXPECT_EQ(CItemStatistics::MergeWeighted(0.30f, 0, 0.50f, 100), 0.50f);
    EXPECT_EQ(CItemStatistics::MergeWeighted(0.30f, 20, 0.50f, 0), 0.0f);
    // A stored count above the total counts as the total instead of wrapping.
    EXPECT_EQ(CItemStatistics::MergeWeighted(0.30f, 120, 0.50f, 100), 0.30f);
}

TEST(ItemStatistics, PercentagesAreExactForWholePercents) {
    EXPECT_EQ(CItemStatistics::ComputeDifficultyIndex(7, 0), 0.0f);
    EXPECT_EQ(CItemStatistics::ComputeDifficultyIndex(7, 10), 70.0f);
    EXPECT_EQ(CItemStatistics::ComputeGroupPercent(3, 8), 37.5f);
    EXPECT_EQ(CItemStatistics::ComputeGroupPercent(0, 0), 0.0f);
    for (int size = 1; size <= 400; ++size) {
        for (int count = 0; count <= size; ++count) {
            if (count * 100 % size == 0) {
                ASSERT_EQ(CItemStatistics::ComputeDifficultyIndex(count, size),
                          static_cast<float>(count * 100 / size))
                    << count << " of " << size;
            }
        }
    }
}

TEST(ItemStatistics, DosPercentagesBackToCounts) {
    struct Case {
        float percent;
        int n;
        int count, share, group27;
    } cases[] = {
        // count: percent x n / 100 + 0.5 truncated; share: rounded half up; group27: of the 27 % group
        {50, 30, 15, 15, 4}, // group 8.1 -> 8 students, half of them 4
        {50, 2, 1, 1, 1},    // group 0.54 -> 1 student, half of it 0.5 -> 1
        {27, 50, 14, 14, 4}, // share 13.5 rounds up; group 13.5 -> 14, 27 % of it 3.78 -> 4
        {30, 5, 2, 2, 0},    // 1.5 rounds up; group 1.35 -> 1, 0.3 -> 0
        {70, 10, 7, 7, 2},   // group 2.7 -> 3, 2.1 -> 2
        {0, 40, 0, 0, 0},    {100, 40, 40, 40, 11}, // group 10.8 -> 11
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CItemStatistics::CountFromPercent(c.percent, c.n), c.count) << c.percent << " " << c.n;
        EXPECT_EQ(CItemStatistics::ShareFromPercent(c.percent, c.n), c.share) << c.percent << " " << c.n;
        EXPECT_EQ(CItemStatistics::Group27CorrectFromPercent(c.percent, c.n), c.group27)
            << c.percent << " " << c.n;
    }
    EXPECT_EQ(CItemStatistics::ShareFromPercent(27, 2), 1);
    EXPECT_EQ(CItemStatistics::ShareFromPercent(27, 30), 8);
    // Nonsense from a damaged file stays within the range of the counts.
    EXPECT_EQ(CItemStatistics::CountFromPercent(1e30f, 1000), 2147483520);
    EXPECT_EQ(CItemStatistics::ShareFromPercent(NAN, 10), 0);
}

class LevelClassification : public ::testing::Test {
protected:
    void SetUp() override {
        for (int type = 1; type <= 5; ++type) {
            levels.SetDifficultyLowerBound(type, 30);
            levels.SetDifficultyUpperBound(type, 70);
            levels.SetDiscriminationLowerBound(type, 20);
            levels.SetDiscriminationUpperBound(type, 40);
        }
    }
    CDifficultyDiscriminationLevels levels;
};

TEST_F(LevelClassification, DifficultyAtEachBound) {
    struct Case {
        float value;
        int level;
    } cases[] = {{100, 0}, {70, 0}, {69.9f, 1}, {30, 1}, {29.9f, 2}, {0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(CItemStatistics::ClassifyDifficultyLevel(c.value, levels, 2), c.level) << c.value;
    // Computed percentages meet the bounds exactly.
    EXPECT_EQ(
        CItemStatistics::ClassifyDifficultyLevel(CItemStatistics::ComputeDifficultyIndex(7, 10), levels, 2),
        0);
    EXPECT_EQ(
        CItemStatistics::ClassifyDifficultyLevel(CItemStatistics::ComputeDifficultyIndex(3, 10), levels, 2),
        1);
    EXPECT_EQ(
        CItemStatistics::ClassifyDifficultyLevel(CItemStatistics::ComputeDifficultyIndex(21, 30), levels, 2),
        0);
}

TEST_F(LevelClassification, DiscriminationAtEachBound) {
    struct Case {
        float value;
        int level;
    } cases[] = {{-0.5f, 0}, {0.19f, 0}, {0.2f, 1}, {0.39f, 1}, {0.4f, 2}, {1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(CItemStatistics::ClassifyDiscriminationLevel(c.value, levels, 3), c.level) << c.value;
}

TEST(LevelBounds, EveryWholeHundredthIsItsOwnBound) {
    CDifficultyDiscriminationLevels levels;
    for (int hundredths = 0; hundredths <= 100; ++hundredths) {
        levels.SetDiscriminationLowerBound(1, static_cast<float>(hundredths));
        levels.SetDiscriminationUpperBound(1, 200);
        const float atBound = static_cast<float>(hundredths / 100.0);
        EXPECT_EQ(CItemStatistics::ClassifyDiscriminationLevel(atBound, levels, 1), 1) << hundredths;
        EXPECT_EQ(CItemStatistics::ClassifyDiscriminationLevel(std::nextafter(atBound, -1.0f), levels, 1), 0)
            << hundredths;
    }
}

TEST(DiscriminationIndex, StoredDosValueOrComputedFromTheSums) {
    Analysis dos;
    dos.pbc = 0.35f;
    EXPECT_EQ(CItemStatistics::GetLastDiscriminationIndex(dos), 0.35f);
    EXPECT_EQ(CItemStatistics::GetCumulativeDiscriminationIndex(dos), 0.35f);

    EXPECT_NEAR(CItemStatistics::GetLastDiscriminationIndex(FourStudents()), kFourStudentsPbc, 1e-5);
    EXPECT_NEAR(CItemStatistics::GetCumulativeDiscriminationIndex(FourStudents()), kFourStudentsPbc, 1e-5);

    // Accumulated over 4 students, 2 of them from DOS with 0.5: half and half.
    Analysis merged = FourStudents();
    merged.pbc = 0.5f;
    merged.studentsDOS = 2;
    EXPECT_NEAR(CItemStatistics::GetCumulativeDiscriminationIndex(merged), (kFourStudentsPbc + 0.5f) / 2,
                1e-5);
    // The last analysis never merges: with raw sums it is computed.
    EXPECT_NEAR(CItemStatistics::GetLastDiscriminationIndex(merged), kFourStudentsPbc, 1e-5);

    // Negative stored counts from a damaged row count as none.
    Analysis damaged = FourStudents();
    damaged.students = -4;
    EXPECT_EQ(CItemStatistics::GetLastDiscriminationIndex(damaged), 0.0f);
}

TEST(DiscriminationIndex, MatchingSortKeys) {
    Analysis dosRow;
    dosRow.pbc = 0.35f;
    Analysis mergedRow = FourStudents();
    mergedRow.pbc = 0.5f;
    mergedRow.studentsDOS = 2;
    Analysis dosOnlyRow;
    dosOnlyRow.pbc = 0.1f;
    dosOnlyRow.students = 10;
    dosOnlyRow.studentsDOS = 5;

    // Last: a DOS value stored in the first row is the key, even for a question without pairs;
    // otherwise the last pair's computed value.
    const std::vector<Analysis> noPairs;
    EXPECT_EQ(CItemStatistics::GetLastMatchingDiscrimination(Analysis{}, noPairs), 0.0f);
    EXPECT_EQ(CItemStatistics::GetLastMatchingDiscrimination(dosRow, noPairs), 0.35f);
    EXPECT_EQ(CItemStatistics::GetLastMatchingDiscrimination(FourStudents(), noPairs), 0.0f);
    const std::vector<Analysis> dosFirst{dosRow, FourStudents()};
    EXPECT_EQ(CItemStatistics::GetLastMatchingDiscrimination(dosFirst.front(), dosFirst), 0.35f);
    const std::vector<Analysis> computedLast{FourStudents(), Analysis{}};
    EXPECT_EQ(CItemStatistics::GetLastMatchingDiscrimination(computedLast.front(), computedLast),
              0.0f); // the last row counts
    const std::vector<Analysis> computedOnly{Analysis{}, FourStudents()};
    EXPECT_NEAR(CItemStatistics::GetLastMatchingDiscrimination(computedOnly.front(), computedOnly),
                kFourStudentsPbc, 1e-5);

    // Cumulative: an empty row keeps the running value; a row with only a DOS value merges it with
    // the running value of the rows before.
    EXPECT_EQ(CItemStatistics::GetCumulativeMatchingDiscrimination(std::vector<Analysis>{}), 0.0f);
    const std::vector<Analysis> rows{Analysis{}, FourStudents(), Analysis{}, dosOnlyRow};
    EXPECT_NEAR(CItemStatistics::GetCumulativeMatchingDiscrimination(rows), (kFourStudentsPbc + 0.1f) / 2,
                1e-5);
    const std::vector<Analysis> withMerge{mergedRow};
    EXPECT_NEAR(CItemStatistics::GetCumulativeMatchingDiscrimination(withMerge),
                (kFourStudentsPbc + 0.5f) / 2, 1e-5);

    Analysis wild;
    wild.pbc = -5e8f;
    wild.students = 1;
    wild.studentsDOS = 1;
    const std::vector<Analysis> wildRows{wild};
    EXPECT_EQ(CItemStatistics::GetCumulativeMatchingDiscrimination(wildRows), CItemStatistics::kSortKeyFloor);
}

TEST(DiscriminationIndex, ReadsTheQuestionOrItsMatchingRow) {
    CQuestion multipleChoice(2);
    CQuestionStatistics& statistics = multipleChoice.Statistics();
    statistics.lastPbc = 0.35f; // a DOS value without sums
    statistics.allStudents = 4;
    statistics.allStudentsDOS = 2;
    statistics.allCorrect = 2;
    statistics.allPbc = 0.5f;
    statistics.allSumScore2All = 184;
    statistics.allSumScoreCorrect = 18;
    statistics.allSumScoreWrong = 6;
    EXPECT_EQ(CItemStatistics::GetLastDiscriminationIndex(multipleChoice, 2, 0), 0.35f);
    EXPECT_NEAR(CItemStatistics::GetCumulativeDiscriminationIndex(multipleChoice, 2, 0),
                (kFourStudentsPbc + 0.5f) / 2, 1e-5);
    EXPECT_NEAR(CItemStatistics::GetCumulativeDiscriminationOfRecord(statistics),
                (kFourStudentsPbc + 0.5f) / 2, 1e-5);

    CQuestion matching(3);
    matching.SetPairCount(2);
    CMatchingStatistics& rows = *matching.MatchingStatistics();
    rows.lastStudents[1] = 4;
    rows.lastCorrect[1] = 2;
    rows.lastSumScore2All[1] = 184;
    rows.lastSumScoreCorrect[1] = 18;
    rows.lastSumScoreWrong[1] = 6;
    rows.allPbc[0] = 0.25f;
    rows.allStudents[0] = 10;
    rows.allStudentsDOS[0] = 10;
    EXPECT_EQ(CItemStatistics::GetLastDiscriminationIndex(matching, 3, 0), 0.0f);
    EXPECT_NEAR(CItemStatistics::GetLastDiscriminationIndex(matching, 3, 1), kFourStudentsPbc, 1e-5);
    EXPECT_EQ(CItemStatistics::GetCumulativeDiscriminationIndex(matching, 3, 0), 0.25f);
    EXPECT_EQ(CItemStatistics::GetLastDiscriminationIndex(matching, 3, 26), 0.0f);
    EXPECT_EQ(CItemStatistics::GetLastDiscriminationIndex(matching, 3, -1), 0.0f);
    EXPECT_NEAR(CItemStatistics::GetLastMatchingDiscrimination(matching), kFourStudentsPbc, 1e-5);
    EXPECT_EQ(CItemStatistics::GetCumulativeMatchingDiscrimination(matching), 0.25f);
    matching.SetPairCount(1); // only the first pair counts
    EXPECT_EQ(CItemStatistics::GetLastMatchingDiscrimination(matching), 0.0f);
    // A DOS value without sums in the first row is the key, with pairs or without.
    rows.lastPbc[0] = 0.35f;
    for (const int pairs : {0, 1, 2}) {
        matching.SetPairCount(pairs);
        EXPECT_EQ(CItemStatistics::GetLastMatchingDiscrimination(matching), 0.35f) << pairs;
    }

    // A question that is not matching has no rows.
    EXPECT_EQ(CItemStatistics::GetLastDiscriminationIndex(multipleChoice, 3, 0), 0.0f);
    EXPECT_EQ(CItemStatistics::GetCumulativeMatchingDiscrimination(multipleChoice), 0.0f);
}

TEST(DifficultyDiscriminationLevels, LabelsBoundsAndEditValues) {
    CDifficultyDiscriminationLevels levels;
    EXPECT_EQ(levels.GetEasyLabel(), "");
    EXPECT_EQ(levels.GetDifficultyLowerBound(1), 0.0f);

    levels.SetEasyLabel("Easy");
    levels.SetMediumDifficultyLabel("Medium");
    levels.SetDifficultLabel("Hard");
    levels.SetLowDiscriminationLabel("Low");
    levels.SetMediumDiscriminationLabel("Fair");
    levels.SetHighDiscriminationLabel("High");
    EXPECT_EQ(levels.GetDifficultyLabel(0), "Easy");
    EXPECT_EQ(levels.GetDifficultyLabel(2), "Hard");
    EXPECT_EQ(levels.GetDiscriminationLabel(1), "Fair");
    EXPECT_EQ(levels.GetDifficultyLabel(3), "");
    EXPECT_EQ(levels.GetDiscriminationLabel(-1), "");
    EXPECT_EQ(levels.GetWorkingLabel(CDifficultyDiscriminationLevels::HighDiscrimination), "High");

    // A row read into the working labels takes effect when copied to the stored ones.
    levels.SetWorkingLabel(CDifficultyDiscriminationLevels::Easy, "Simple");
    EXPECT_EQ(levels.GetEasyLabel(), "Easy");
    levels.CopyLabelsToStored();
    EXPECT_EQ(levels.GetEasyLabel(), "Simple");
    levels.SetWorkingLabel(CDifficultyDiscriminationLevels::Easy, "scratch");
    levels.CopyLabelsFromStored();
    EXPECT_EQ(levels.GetWorkingLabel(CDifficultyDiscriminationLevels::Easy), "Simple");

    // The editor's four values go to one type and come back.
    levels.SetEditQuestionType(4);
    levels.SetEditDifficultyLower(25);
    levels.SetEditDifficultyUpper(75);
    levels.SetEditDiscriminationLower(15);
    levels.SetEditDiscriminationUpper(35);
    levels.StoreThresholdsOfType();
    EXPECT_EQ(levels.GetDifficultyLowerBound(4), 25.0f);
    EXPECT_EQ(levels.GetDifficultyUpperBound(4), 75.0f);
    EXPECT_EQ(levels.GetDiscriminationLowerBound(4), 15.0f);
    EXPECT_EQ(levels.GetDiscriminationUpperBound(4), 35.0f);
    EXPECT_EQ(levels.GetDifficultyUpperBound(3), 0.0f);

    CDifficultyDiscriminationLevels copy = levels;
    copy.SetEditQuestionType(1);
    copy.LoadThresholdsOfType();
    EXPECT_EQ(copy.GetEditDifficultyUpper(), 0.0f);
    copy.SetEditQuestionType(4);
    copy.LoadThresholdsOfType();
    EXPECT_EQ(copy.GetEditDifficultyLower(), 25.0f);
    EXPECT_EQ(copy.GetEditDiscriminationUpper(), 35.0f);
    EXPECT_EQ(copy.GetDifficultyLabel(0), "Simple");

    // Types outside 1..5 reach no table.
    levels.SetDifficultyUpperBound(6, 50);
    levels.SetDifficultyUpperBound(0, 50);
    EXPECT_EQ(levels.GetDifficultyUpperBound(6), 0.0f);
    EXPECT_EQ(CItemStatistics::ClassifyDifficultyLevel(10, levels, 9), 0);
}

} // namespace
