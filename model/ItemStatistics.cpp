/*
 * Computes item-analysis statistics. The point-biserial discrimination index is derived from raw
 * score sums, along with percentages and counts derived from percentages, and values are sorted
 * into three levels against configured bounds. Raw counters, per question or per matching pair row
 * and for the last test or cumulatively, are first packed into an Analysis. Each Get method then
 * picks a stored index, a value computed from the sums, or a weighted blend of both. A matching
 * question's overall index walks its rows in order, and each contributing row replaces or blends
 * into a running value held at no less than kSortKeyFloor. Float results become counts only
 * through ToInt, which maps NaN to 0 and clamps to the 32-bit range.
 */
#include "model/ItemStatistics.h"

#include "model/Question.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The share of the class in each of the upper and lower groups.
constexpr float kGroupShare = 0.27f;

// A negative stored count is treated as no students.
std::uint32_t Count(std::int32_t stored) {
    return stored > 0 ? static_cast<std::uint32_t>(stored) : 0;
}

// Casting a NaN or out-of-range float to int is undefined, so NaN becomes 0 and other values are
// clamped first: 3e9 gives 2147483520.
std::int32_t ToInt(float value) {
    if (std::isnan(value))
        return 0;
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    return static_cast<std::int32_t>(std::clamp(value, -kLimit, kLimit));
}

// Truncates, and takes the next whole number up when the dropped fraction is one half or more.
std::int32_t RoundHalfUp(float value) {
    // For 2.5 the fraction is 0.5, giving 3, and 2.49 gives 2; a negative value has a negative
    // fraction, so -2.7 gives -2.
    const float whole = std::trunc(value);
    return ToInt(value - whole >= 0.5f ? whole + 1.0f : whole);
}

// Percent to fraction. Dividing rather than multiplying by 0.01 keeps whole percentages exact, so
// that a value typed as 0.2 meets a bound of 20 hundredths.
float Fraction(float percent) {
    return percent / 100.0f;
}

bool HasStoredValueOnly(const CItemStatistics::Analysis& a) {
    // A nonzero stored index with no sum of squared scores means only the stored index exists,
    // with no raw sums to compute from.
    return a.pbc != 0 && a.sumScore2All == 0;
}

float Computed(const CItemStatistics::Analysis& a) {
    return CItemStatistics::PointBiserial(Count(a.students), a.sumScore2All, Count(a.correct),
                                          a.sumScoreCorrect, a.sumScoreWrong);
}

bool IsRow(int row) {
    return row >= 0 && row < kLetterCount;
}

// The analyses of the pairs of a matching question; none without a matching block.
std::vector<CItemStatistics::Analysis> RowAnalyses(const CQuestion& question, bool cumulative) {
    std::vector<CItemStatistics::Analysis> rows;
    const CMatchingStatistics* block = question.MatchingStatistics();
    if (!block)
        return rows;
    // A negative pair count gives no rows and one above kLetterCount is capped, so the row reads
    // stay inside the arrays.
    const int pairs = std::clamp(question.GetPairCount(), 0, kLetterCount);
    for (int row = 0; row < pairs; ++row)
        rows.push_back(cumulative ? CItemStatistics::CumulativeAnalysisOfRow(*block, row)
                                  : CItemStatistics::LastAnalysisOfRow(*block, row));
    return rows;
}

float AtLeastFloor(float key) {
    // NaN compares false with the floor, so it is tested separately and also mapped to the floor.
    return std::isnan(key) || key < CItemStatistics::kSortKeyFloor ? CItemStatistics::kSortKeyFloor : key;
}

} // namespace

float CItemStatistics::PointBiserial(std::uint32_t n, double sumSquares, std::uint32_t correct,
                                     double sumCorrect, double sumWrong) {
    if (n == 0)
        return 0;
    correct = std::min(correct, n); // a count that does not fit the class must not wrap below
    const float students = static_cast<float>(n);
    const double total = sumCorrect + sumWrong;
    // Population variance of the total scores; rounding can take an all-equal class just below 0.
    const double variance = (sumSquares - total * total / students) / students;
    // A zero, negative or NaN variance means the scores do not spread, so the index is 0 instead
    // of a division by zero.
    if (!(variance > 0))
        return 0;
    const double sd = std::sqrt(variance);
    const std::uint32_t wrong = n - correct;
    const double meanCorrect = correct != 0 ? sumCorrect / correct : 0.0;
    const double meanWrong = wrong != 0 ? sumWrong / wrong : 0.0;
    // Example: correct students scored 10 and 8, wrong ones 6 and 4. Total is 28, sum of squares
    // 216, variance (216 - 196) / 4 = 5, sd 2.236, means 9 and 5, result 2 x 4 / (4 x 2.236) =
    // 0.894.
    const double result =
        std::sqrt(static_cast<double>(correct) * wrong) * (meanCorrect - meanWrong) / (students * sd);
    return std::isfinite(result) ? static_cast<float>(result) : 0.0f;
}

float CItemStatistics::MergeWeighted(float storedValue, std::uint32_t storedCount, float computedValue,
                                     std::uint32_t totalCount) {
    if (totalCount == 0)
        return 0;
    // Example: a stored 0.4 from 30 of 50 students with a computed 0.6 gives (20 x 0.6 + 30 x 0.4)
    // / 50 = 0.48.
    storedCount = std::min(storedCount, totalCount);
    return (static_cast<float>(totalCount - storedCount) * computedValue +
            static_cast<float>(storedCount) * storedValue) /
           static_cast<float>(totalCount);
}

float CItemStatistics::ComputeGroupPercent(std::uint32_t count, std::int32_t size) {
    // count x 100 / size is the percentage rounded once, so whole percentages come out exact.
    return size == 0 ? 0.0f : static_cast<float>(count) * 100.0f / static_cast<float>(size);
}

float CItemStatistics::ComputeDifficultyIndex(std::uint32_t count, std::int32_t size) {
    return ComputeGroupPercent(count, size);
}

std::int32_t CItemStatistics::CountFromPercent(float percent, std::int32_t n) {
    // Adds one half and truncates: 35 percent of 20 is 7.0 + 0.5, giving 7, and 37.5 percent is
    // 7.5 + 0.5, giving 8.
    return ToInt(std::trunc(Fraction(percent * static_cast<float>(n)) + 0.5f));
}

std::int32_t CItemStatistics::ShareFromPercent(float percent, std::uint32_t n) {
    return RoundHalfUp(Fraction(static_cast<float>(n) * percent));
}

std::int32_t CItemStatistics::Group27CorrectFromPercent(float percent, std::uint32_t n) {
    // The group is 27 percent of the class, rounded: 40 students give 10.8, so 11, and 50 percent
    // of 11 is 5.5, giving 6.
    const std::int32_t group = RoundHalfUp(static_cast<float>(n) * kGroupShare);
    return RoundHalfUp(Fraction(static_cast<float>(group) * percent));
}

std::int32_t CItemStatistics::ClassifyDifficultyLevel(float value,
                                                      const CDifficultyDiscriminationLevels& levels,
                                                      int questionType) {
    // Higher values give lower levels: at or above the upper bound gives 0, between the bounds 1,
    // below the lower bound 2; NaN fails both tests and gives 2.
    if (value >= levels.GetDifficultyUpperBound(questionType))
        return 0;
    if (value >= levels.GetDifficultyLowerBound(questionType))
        return 1;
    return 2;
}

std::int32_t CItemStatistics::ClassifyDiscriminationLevel(float value,
                                                          const CDifficultyDiscriminationLevels& levels,
                                                          int questionType) {
    // The index is a fraction while these bounds are in hundredths, and low values give 0: with
    // bounds 20 and 40, 0.25 gives 1 and 0.4 gives 2.
    if (value < Fraction(levels.GetDiscriminationLowerBound(questionType)))
        return 0;
    if (value < Fraction(levels.GetDiscriminationUpperBound(questionType)))
        return 1;
    return 2;
}

float CItemStatistics::GetLastDiscriminationIndex(const Analysis& last) {
    return HasStoredValueOnly(last) ? last.pbc : Computed(last);
}

float CItemStatistics::GetCumulativeDiscriminationIndex(const Analysis& all) {
    if (HasStoredValueOnly(all))
        return all.pbc;
    // With both a stored index and sums, the stored index weighs for studentsDOS students and the
    // computed one for the rest of the class.
    if (all.pbc != 0)
        return MergeWeighted(all.pbc, Count(all.studentsDOS), Computed(all), Count(all.students));
    return Computed(all);
}

float CItemStatistics::GetLastMatchingDiscrimination(const Analysis& firstRow,
                                                     std::span<const Analysis> lastOfRows) {
    if (HasStoredValueOnly(firstRow))
        return firstRow.pbc;
    if (lastOfRows.empty())
        return 0;
    // Each row's value replaces the one before: the key is that of the last row.
    return AtLeastFloor(Computed(lastOfRows.back()));
}

float CItemStatistics::GetCumulativeMatchingDiscrimination(std::span<const Analysis> allOfRows) {
    float running = 0;
    for (const Analysis& row : allOfRows) {
        if (row.pbc == 0 && row.sumScore2All == 0)
            continue;
        if (row.sumScore2All != 0)
            running = Computed(row);
        if (row.pbc != 0)
            running = MergeWeighted(row.pbc, Count(row.studentsDOS), running, Count(row.students));
        // Floored after each contributing row; an empty span, or one with no contributing row,
        // returns 0 without the floor.
        running = AtLeastFloor(running);
    }
    return running;
}

CItemStatistics::Analysis CItemStatistics::LastAnalysisOf(const CQuestionStatistics& statistics) {
    // studentsDOS keeps its default, since the last-test path never blends and so never reads it.
    return {.students = statistics.lastStudents,
            .correct = statistics.lastCorrect,
            .pbc = statistics.lastPbc,
            .sumScore2All = statistics.lastSumScore2All,
            .sumScoreCorrect = statistics.lastSumScoreCorrect,
            .sumScoreWrong = statistics.lastSumScoreWrong};
}

CItemStatistics::Analysis CItemStatistics::CumulativeAnalysisOf(const CQuestionStatistics& statistics) {
    return {.students = statistics.allStudents,
            .studentsDOS = statistics.allStudentsDOS,
            .correct = statistics.allCorrect,
            .pbc = statistics.allPbc,
            .sumScore2All = statistics.allSumScore2All,
            .sumScoreCorrect = statistics.allSumScoreCorrect,
            .sumScoreWrong = statistics.allSumScoreWrong};
}

CItemStatistics::Analysis CItemStatistics::LastAnalysisOfRow(const CMatchingStatistics& rows, int row) {
    // A row outside 0..kLetterCount-1 gives a default Analysis instead of reading past the arrays.
    if (!IsRow(row))
        return {};
    return {.students = rows.lastStudents[row],
            .correct = rows.lastCorrect[row],
            .pbc = rows.lastPbc[row],
            .sumScore2All = rows.lastSumScore2All[row],
            .sumScoreCorrect = rows.lastSumScoreCorrect[row],
            .sumScoreWrong = rows.lastSumScoreWrong[row]};
}

CItemStatistics::Analysis CItemStatistics::CumulativeAnalysisOfRow(const CMatchingStatistics& rows, int row) {
    if (!IsRow(row))
        return {};
    return {.students = rows.allStudents[row],
            .studentsDOS = rows.allStudentsDOS[row],
            .correct = rows.allCorrect[row],
            .pbc = rows.allPbc[row],
            .sumScore2All = rows.allSumScore2All[row],
            .sumScoreCorrect = rows.allSumScoreCorrect[row],
            .sumScoreWrong = rows.allSumScoreWrong[row]};
}

float CItemStatistics::GetLastDiscriminationIndex(const CQuestion& question, int questionType, int row) {
    // Non-matching questions use the question-level counters and ignore row.
    if (questionType != kMatchingType)
        return GetLastDiscriminationIndex(LastAnalysisOf(question.Statistics()));
    const CMatchingStatistics* block = question.MatchingStatistics();
    // A matching question without a matching block gives 0.
    return block ? GetLastDiscriminationIndex(LastAnalysisOfRow(*block, row)) : 0.0f;
}

float CItemStatistics::GetCumulativeDiscriminationIndex(const CQuestion& question, int questionType,
                                                        int row) {
    if (questionType != kMatchingType)
        return GetCumulativeDiscriminationIndex(CumulativeAnalysisOf(question.Statistics()));
    const CMatchingStatistics* block = question.MatchingStatistics();
    return block ? GetCumulativeDiscriminationIndex(CumulativeAnalysisOfRow(*block, row)) : 0.0f;
}

float CItemStatistics::GetLastMatchingDiscrimination(const CQuestion& question) {
    const CMatchingStatistics* block = question.MatchingStatistics();
    // Without a block the row list is empty and the first row is a default Analysis.
    const Analysis firstRow = block ? LastAnalysisOfRow(*block, 0) : Analysis{};
    return GetLastMatchingDiscrimination(firstRow, RowAnalyses(question, false));
}

float CItemStatistics::GetCumulativeMatchingDiscrimination(const CQuestion& question) {
    return GetCumulativeMatchingDiscrimination(RowAnalyses(question, true));
}

float CItemStatistics::GetCumulativeDiscriminationOfRecord(const CQuestionStatistics& statistics) {
    // Takes a statistics record directly, without a question, and returns its cumulative index.
    return GetCumulativeDiscriminationIndex(CumulativeAnalysisOf(statistics));
}
