#pragma once

#include "model/OwningArray.h"

#include <QString>
#include <memory>

class CBankSystem;
class CQuestion;
class CReportTable;
class CTest;

// The item-analysis figures of a group of True-False, Multiple-Choice and Matching questions: how
// many there are (a Matching question counts its pairs), how many of them count (with statistics,
// not in pilot score mode), the points of those, and the sums (after Average, the averages) of
// their four indexes.
struct CBlueprintFigures {
    int questionCount = 0;
    int counted = 0;
    float points = 0.0f;
    float lastDifficulty = 0.0f;
    float overallDifficulty = 0.0f;
    float lastDiscrimination = 0.0f;
    float overallDiscrimination = 0.0f;

    // Adds the item-bank question of a test entry with the entry's points. Only types 1 to 3 are
    // meant; the caller selects them.
    void AddQuestion(const CQuestion& question, float questionPoints);
    // Divides the four index sums by the counted value when it is above 0.
    void Average();
};

// One keyword value of one category (1..8; -1 when created) with the figures of its questions.
struct CBlueprintRow : CBlueprintFigures {
    int category = -1;
    QString keyword;
};

// The blueprint rows in report order (category by category, keywords sorted), owned, and the
// figures of the whole test.
class CBlueprintRowArray : public COwningArray<CBlueprintRow> {
public:
    CBlueprintFigures& Totals() { return totals_; }
    const CBlueprintFigures& Totals() const { return totals_; }

private:
    CBlueprintFigures totals_;
};

// The Test Blueprint: the questions of a test grouped by the keyword they carry in each of the
// eight categories, with their item-analysis figures per keyword and for the whole test, written
// as rows of the report work database.
class CTestBlueprint {
public:
    // Status codes of BuildTestBlueprint besides 1 and 1000.
    static constexpr int kOpenFailed = 9104;
    static constexpr int kCloseFailed = 9105;
    static constexpr int kWriteFailed = 9107;
    static constexpr int kNoQuestions = 9108;

    // The system object gives the entries their item-bank questions; it is not owned.
    explicit CTestBlueprint(CBankSystem& system);
    ~CTestBlueprint();
    CTestBlueprint(const CTestBlueprint&) = delete;
    CTestBlueprint& operator=(const CTestBlueprint&) = delete;

    // Builds the rows of the test and writes them into the DATA table of the work database: 1;
    // 9108 when the questions cannot be fetched or none carries a keyword; 9104, 9107 (or 1000)
    // and 9105 when the work database cannot be opened, written or closed. Each failure is shown.
    int BuildTestBlueprint(CTest& test, const QString& workDatabasePath);

    // The rows of the last build; null before the first.
    const CBlueprintRowArray* GetRows() const { return rows_.get(); }

private:
    // The rows of one category, appended to the row list.
    void AddCategoryRows(const CTest& test, int category);
    // The figures of the whole test.
    void ComputeTotals(const CTest& test);

    CBankSystem& system_;
    std::unique_ptr<CBlueprintRowArray> rows_;
    std::unique_ptr<CReportTable> table_;
};
