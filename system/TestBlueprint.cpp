/*
 * Builds the Test Blueprint report rows. For each of the eight keyword categories, the test's
 * True-False, Multiple-Choice and Matching entries are grouped by their exact keyword text, and
 * each group sums and then averages its item-analysis figures. Totals for the whole test are kept
 * as well. BuildTestBlueprint first needs the entries to get their item-bank questions. It then
 * fills a fresh row array, computes the totals, and passes rows and test to
 * CReportTable::WriteBlueprint between one Open and one Close of the DATA table.
 */
#include "system/TestBlueprint.h"

#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/ReportTable.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kCategoryCount = 8;
constexpr int kPilotScoreMode = 3;

// Shows the text as an error prompt and passes the status through, so a failing step can show its
// message and return in one statement.
int Fail(const QString& text, int status) {
    platform::Prompt().Ok(text, platform::PromptIcon::Error);
    return status;
}

// The entry's item-bank question when the blueprint counts it: True-False, Multiple-Choice and
// Matching questions only.
const CQuestion* BlueprintQuestion(const CTestQuestion& entry) {
    // Other types give null, so they are left out of every row and out of the totals.
    const int type = entry.GetType();
    if (type != kTrueFalseType && type != kMultipleChoiceType && type != kMatchingType)
        return nullptr;
    return entry.GetQuestion();
}

} // namespace

// --- Figures -------------------------------------------------------------------------------------

void CBlueprintFigures::AddQuestion(const CQuestion& question, float questionPoints) {
    // A Matching question counts once per pair. Its figures count only when it has pairs, its
    // students summed over the pair rows are above zero, and it is not in pilot score mode.
    if (question.GetType() == kMatchingType) {
        const int pairs = question.GetPairCount();
        questionCount += pairs;
        int students = 0;
        for (int row = 0; row < pairs; ++row)
            students += question.GetRowOverallStudentCount(row);
        if (pairs <= 0 || students <= 0 || question.GetScoreMode() == kPilotScoreMode)
            return;
        counted += pairs;
        for (int row = 0; row < pairs; ++row) {
            lastDifficulty += question.GetRowLastDifficultyIndex(row);
            overallDifficulty += question.GetRowOverallDifficultyIndex(row);
            lastDiscrimination += question.GetRowLastDiscriminationIndex(row);
            overallDiscrimination += question.GetRowOverallDiscriminationIndex(row);
            // Points are added once per pair: a 2-point Matching question with 4 counted pairs
            // adds 8 points.
            points += questionPoints;
        }
        return;
    }
    ++questionCount;
    // A question without students, or in pilot score mode, raises questionCount only.
    if (question.GetAllStudents() <= 0 || question.GetScoreMode() == kPilotScoreMode)
        return;
    ++counted;
    lastDifficulty += question.GetLastDifficultyIndex();
    overallDifficulty += question.GetOverallDifficultyIndex();
    lastDiscrimination += question.GetLastDiscriminationIndex();
    overallDiscrimination += question.GetOverallDiscriminationIndex();
    points += questionPoints;
}

void CBlueprintFigures::Average() {
    // With nothing counted the sums stay zero and no division happens. Points stay a sum. For
    // example, difficulty sums of 1.4 over 2 counted questions give 0.7.
    if (counted <= 0)
        return;
    const auto n = static_cast<float>(counted);
    lastDifficulty /= n;
    overallDifficulty /= n;
    lastDiscrimination /= n;
    overallDiscrimination /= n;
}

// --- The blueprint -------------------------------------------------------------------------------

CTestBlueprint::CTestBlueprint(CBankSystem& system)
    : system_(system), table_(std::make_unique<CReportTable>()) {}

CTestBlueprint::~CTestBlueprint() = default;

int CTestBlueprint::BuildTestBlueprint(CTest& test, const QString& workDatabasePath) {
    // The array is replaced on each build, so GetRows shows this build's rows even when a later
    // step fails.
    rows_ = std::make_unique<CBlueprintRowArray>();
    if (system_.AttachItemBankQuestions(test) != 1)
        return Fail(QStringLiteral("Error getting questions from respected item banks."), kNoQuestions);
    for (int category = 1; category <= kCategoryCount; ++category)
        AddCategoryRows(test, category);
    if (rows_->IsEmpty())
        return Fail(
            QStringLiteral("%1\n%2").arg(
                QStringLiteral("The test does not contain a question with keywords assigned. Unable to "
                               "generate Test Blueprint report."),
                QStringLiteral("This error will occur if a Test Blueprint report is attempted to be made "
                               "on a test that does not contain any Matching, Multiple Choice or "
                               "True/False questions.")),
            kNoQuestions);
    ComputeTotals(test);

    if (table_->Open(workDatabasePath, CReportTable::kModeData) != 1) {
        // Close is called after a failed Open too, releasing whatever part of the file or table
        // was opened.
        table_->Close();
        return Fail(QStringLiteral("Error opening Report template Report.mdb."), kOpenFailed);
    }
    const int written = table_->WriteBlueprint(*rows_, test);
    if (written != 1) {
        table_->Close();
        Fail(QStringLiteral("Error saving test blue print data to Report Template Report.mdb."),
             kWriteFailed);
        // The message always names a write failure. Status 1000 from WriteBlueprint is returned as
        // it is, and any other failure becomes kWriteFailed.
        return written == status::kInternalLogicError ? written : kWriteFailed;
    }
    if (table_->Close() != 1)
        return Fail(QStringLiteral("Error closing Report template Report.mdb."), kCloseFailed);
    return 1;
}

void CTestBlueprint::AddCategoryRows(const CTest& test, int category) {
    // Sorted by the keyword text without regard to case; texts that differ only in case are kept
    // apart by a case-sensitive tie-break, so that each text makes one row.
    std::vector<const CTestQuestion*> entries;
    const CTestQuestionList& list = test.GetTestQuestions();
    for (int i = 0; i < list.GetSize(); ++i) {
        const CTestQuestion* entry = list.GetAt(i);
        // The none keyword is matched without regard to case, so any spelling of it is left out.
        if (BlueprintQuestion(*entry) &&
            entry->GetKeywordText(category).compare(kNoneKeywordText, Qt::CaseInsensitive) != 0)
            entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [category](const CTestQuestion* a, const CTestQuestion* b) {
                         const QString left = a->GetKeywordText(category);
                         const QString right = b->GetKeywordText(category);
                         const int order = left.compare(right, Qt::CaseInsensitive);
                         // For example, "Algebra", "algebra" and "Geometry": the first two tie
                         // without regard to case, and the case-sensitive compare puts "Algebra"
                         // first. stable_sort keeps the test's own order among equal texts.
                         return order != 0 ? order < 0 : left.compare(right, Qt::CaseSensitive) < 0;
                     });

    const int first = rows_->GetSize();
    CBlueprintRow* row = nullptr;
    for (const CTestQuestion* entry : entries) {
        const QString keyword = entry->GetKeywordText(category);
        // A new row starts whenever the exact text changes, so "Algebra" and "algebra" make two
        // rows.
        if (!row || row->keyword != keyword) {
            auto added = std::make_unique<CBlueprintRow>();
            added->category = category;
            added->keyword = keyword;
            row = added.get();
            rows_->Append(std::move(added));
        }
        row->AddQuestion(*BlueprintQuestion(*entry), entry->GetPoints());
    }
    // Only this category's rows, from first on, are averaged, so earlier rows are not divided
    // again.
    for (int i = first; i < rows_->GetSize(); ++i)
        rows_->GetAt(i)->Average();
}

void CTestBlueprint::ComputeTotals(const CTest& test) {
    CBlueprintFigures& totals = rows_->Totals();
    // The totals are reset before summing. They take every blueprint-type question, including one
    // with no keyword in any category.
    totals = CBlueprintFigures();
    const CTestQuestionList& list = test.GetTestQuestions();
    for (int i = 0; i < list.GetSize(); ++i) {
        const CTestQuestion& entry = *list.GetAt(i);
        if (const CQuestion* question = BlueprintQuestion(entry))
            totals.AddQuestion(*question, entry.GetPoints());
    }
    totals.Average();
}
