#pragma once

#include "model/DifficultyDiscriminationLevels.h"

#include <cstdint>
#include <span>

class CQuestion;
struct CMatchingStatistics;
struct CQuestionStatistics;

// The item-analysis arithmetic: difficulty index (percent of the class correct, high = easy),
// discrimination index (point biserial between answering correctly and the total score), the
// weighted merge of values imported from the DOS version (which kept only the finished indexes),
// the conversion of DOS percentages back into counts, and the classification into levels.
// The object has no state; every operation may be called on the class as well.
class CItemStatistics {
public:
    // One analysis of a question or of one matching row: the last one, or the accumulated one.
    struct Analysis {
        std::int32_t students = 0;    // last_numStudent / all_numStudent
        std::int32_t studentsDOS = 0; // all_numStudent_DOS: students whose data came from DOS imports
        std::int32_t correct = 0;     // last_freqStudentCorrect / all_freqStudentCorrect
        float pbc = 0;                // last_pbc / all_pbc: the stored point biserial
        double sumScore2All = 0;      // sum of the squared total scores of all students
        double sumScoreCorrect = 0;   // sum of the total scores of the students who were correct
        double sumScoreWrong = 0;     // the same for the others
    };

    // Matching sort keys never go below this; a key that is not a number sorts as it.
    static constexpr float kSortKeyFloor = -1e8f;

    virtual ~CItemStatistics() = default;

    // The point biserial of n students of whom `correct` answered correctly; 0 without students,
    // when all scored the same, or when all or none were correct. Never a NaN.
    static float PointBiserial(std::uint32_t n, double sumSquares, std::uint32_t correct, double sumCorrect,
                               double sumWrong);

    // The average of a stored value over storedCount students and a computed one over the rest of
    // totalCount; 0 when totalCount is 0.
    static float MergeWeighted(float storedValue, std::uint32_t storedCount, float computedValue,
                               std::uint32_t totalCount);

    // count of size in percent; 0 for a size of 0. The first is for a 27 % group, the second for
    // the whole class.
    static float ComputeGroupPercent(std::uint32_t count, std::int32_t size);
    static float ComputeDifficultyIndex(std::uint32_t count, std::int32_t size);

    // DOS percentages back to counts of n students: the students correct (percent x 0.01 x n + 0.5,
    // truncated), a share of n rounded half up, and the correct answers within a 27 % group.
    static std::int32_t CountFromPercent(float percent, std::int32_t n);
    static std::int32_t ShareFromPercent(float percent, std::uint32_t n);
    static std::int32_t Group27CorrectFromPercent(float percent, std::uint32_t n);

    // Level 0 easy, 1 medium, 2 difficult: a difficulty index at or above T2 is easy, at or above
    // T1 medium. Level 0 low, 1 medium, 2 high: a point biserial below T3 hundredths is low, below
    // T4 hundredths medium.
    static std::int32_t ClassifyDifficultyLevel(float value, const CDifficultyDiscriminationLevels& levels,
                                                int questionType);
    static std::int32_t
    ClassifyDiscriminationLevel(float value, const CDifficultyDiscriminationLevels& levels, int questionType);

    // The point biserial of the last analysis of a question or matching row: the stored value when
    // it came from DOS without raw sums, else computed from the sums.
    static float GetLastDiscriminationIndex(const Analysis& last);
    // The same for the accumulated analysis, where a stored DOS value is merged with the value
    // computed from the sums, weighted by the DOS share of the students.
    static float GetCumulativeDiscriminationIndex(const Analysis& all);

    // One value for a whole matching question, used as a sort key. Last: the stored value of the
    // first row (row 0 as stored, kept even by a question without pairs) when it came from DOS
    // without raw sums; else the value computed for the last of the pairs (rows, in order), 0
    // without pairs. Cumulative: a value carried through the pairs in order.
    static float GetLastMatchingDiscrimination(const Analysis& firstRow,
                                               std::span<const Analysis> lastOfRows);
    static float GetCumulativeMatchingDiscrimination(std::span<const Analysis> allOfRows);

    // The analyses as a question's statistics part and a matching question's rows (0..25) keep them.
    static Analysis LastAnalysisOf(const CQuestionStatistics& statistics);
    static Analysis CumulativeAnalysisOf(const CQuestionStatistics& statistics);
    static Analysis LastAnalysisOfRow(const CMatchingStatistics& rows, int row);
    static Analysis CumulativeAnalysisOfRow(const CMatchingStatistics& rows, int row);

    // The same for a question: of the question itself, or for questionType 3 (Matching) of its row
    // `row` (0-based); 0 for a row outside 0..25 or a question without matching rows.
    static float GetLastDiscriminationIndex(const CQuestion& question, int questionType, int row);
    static float GetCumulativeDiscriminationIndex(const CQuestion& question, int questionType, int row);
    // The sort keys of a matching question over its pairs.
    static float GetLastMatchingDiscrimination(const CQuestion& question);
    static float GetCumulativeMatchingDiscrimination(const CQuestion& question);
    // The accumulated point biserial of a statistics part read on its own.
    static float GetCumulativeDiscriminationOfRecord(const CQuestionStatistics& statistics);
};
