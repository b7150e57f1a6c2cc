/*
 * Checks a test against the quiz format before export and gathers every reason it fails rather
 * than stopping at the first. Run clears both lists, runs the whole-test checks, then the
 * per-entry checks. Test problems carry index -1; entry problems carry their list position and a
 * filled-in message. Entry questions are read through the IBankSystem, and whole-test validity
 * comes from the supplied validator.
 */
#include "online/TestExportChecker.h"

#include "model/BankSystemServices.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Services.h"
#include "system/BankSystem.h"

#include <cmath>

namespace {

// fmod keeps the sign, so -3.0 gives -0.0, which equals 0.0 and counts as whole. 2.5 leaves 0.5,
// and NaN or infinity gives NaN, so neither counts.
bool IsWholeNumber(double value) {
    return std::fmod(value, 1.0) == 0.0;
}

} // namespace

CTestExportChecker::CTestExportChecker(IBankSystem& system, CTest& test, TestValidator validateTest)
    : system_(&system), test_(&test), validateTest_(std::move(validateTest)) {}

// The lambda holds the CBankSystem by reference, so that object must outlive the checker. It
// validates with the second argument false.
CTestExportChecker::CTestExportChecker(CBankSystem& system, CTest& test)
    : CTestExportChecker(static_cast<IBankSystem&>(system), test,
                         [&system](CTest& checked) { return system.ValidateTest(checked, false); }) {}

bool CTestExportChecker::Run() {
    questionProblems_.clear();
    testProblems_.clear();
    CheckTest();
    CheckQuestions();
    // Both checks always run, so one test can report several problems at once.
    return questionProblems_.empty() && testProblems_.empty();
}

void CTestExportChecker::CheckTest() {
    const int versionCount = test_->GetVersionCount();
    if (!test_->HasVersions())
        AddTestProblem(QStringLiteral("The test is not generated. Please generate this test first."));
    // Scrambling is only a problem when there is more than one version.
    if (versionCount > 1 && test_->AreAnswersScrambled()) {
        AddTestProblem(
            QStringLiteral("Tests with with scrambled answers cannot be exported.\nRegenerate this "
                           "test without scrambled answers if you want to export it."));
    }
    // With 6 versions this reads "This test has 6 versions. Only test with 5 or fewer versions can
    // be exported."
    if (versionCount > kMaxVersions) {
        AddTestProblem(QStringLiteral("This test has %1 versions. Only test with %2 or fewer versions can be "
                                      "exported.\nRegenerate with fewer version if you want to export it.")
                           .arg(versionCount)
                           .arg(kMaxVersions));
    }
    // A missing validator is treated like a failed one; any result other than 1 counts as
    // corruption.
    if (!validateTest_ || validateTest_(*test_) != 1)
        AddTestProblem(QStringLiteral("This test is corrupted. Please verify and try again."));
}

void CTestExportChecker::CheckQuestions() {
    platform::ProgressScope progress{QString()};
    const CTestQuestionList& entries = test_->GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i) {
        CTestQuestion& entry = *entries.GetAt(i);
        progress.SetText(
            QStringLiteral("Error Check Question %1 - \"%2\"...").arg(QString::number(i), entry.GetName()));
        // An instruction entry gets its problem and no further checks.
        if (entry.IsInstruction()) {
            AddProblem(kInstructionProblem, i, entry.GetName());
            continue;
        }
        // One read serves both the score mode and the check that the question is still there.
        CQuestion question(kMatchingType);
        // A failed read adds its problem, and the remaining checks of the entry still run.
        if (LoadReferencedQuestion(*system_, entry, question) != 1)
            AddProblem(kNotInItemBankProblem, i, entry.GetName());
        if (!IsWholeNumber(entry.GetPoints()))
            AddProblem(kFractionalPointsProblem, i, entry.GetName());
        if (!IsWholeNumber(entry.GetPenalty()))
            AddProblem(kFractionalPenaltyProblem, i, entry.GetName());
        if (question.GetScoreMode() == kScoreModePilot)
            AddProblem(kPilotScoreModeProblem, i, entry.GetName());
        // The choice limit applies only to Multiple-Choice entries. Because of the else, an entry
        // gets at most one of these two problems.
        if (entry.GetType() == kMultipleChoiceType && entry.GetChoiceCount() > kMaxChoices)
            AddProblem(kTooManyChoicesProblem, i, entry.GetName());
        else if (entry.GetType() == kMatchingType)
            AddProblem(kMatchingProblem, i, entry.GetName());
    }
}

QString CTestExportChecker::ProblemMessage(unsigned stringId) {
    switch (stringId) {
    case kInstructionProblem:
        return QStringLiteral("Tests that contain instructions cannot be exported to Lesson Harbor.\n"
                              "Please remove instructions before exporting.");
    case kMatchingProblem:
        return QStringLiteral("Question %1. %2: Matching questions cannot be exported");
    case kPilotScoreModeProblem:
        return QStringLiteral("Question %1. %2: Provisional Zero Point Score Mode cannot be exported");
    case kTooManyChoicesProblem:
        return QStringLiteral("Question %1. %2: Multiple choice questions with more than 5 answers cannot "
                              "be exported");
    case kFractionalPointsProblem:
        return QStringLiteral("Question %1. %2: Non integer point values cannot be exported.");
    case kNotInItemBankProblem:
        return QStringLiteral("Question %1. %2: Question not in item bank");
    case kFractionalPenaltyProblem:
        return QStringLiteral("Question %1. %2: Non integer penalty point values cannot be exported.");
    default:
        // An unknown id gives an empty message, which AddProblem stores as an empty problem text.
        return {};
    }
}

void CTestExportChecker::AddProblem(unsigned stringId, int index, const QString& name) {
    QString text = ProblemMessage(stringId);
    // Both fields are filled in one pass, so a name holding "%1" stays as it is.
    if (text.contains(QLatin1String("%1")))
        text = text.arg(QString::number(index + 1), name);
    questionProblems_.push_back(XmlStuff::MakePtr<ExportProblem>(ExportProblem{index, text}));
}

void CTestExportChecker::AddTestProblem(const QString& text) {
    testProblems_.push_back(XmlStuff::MakePtr<ExportProblem>(ExportProblem{-1, text}));
}

// Test problems come first whatever order the checks ran in.
QStringList CTestExportChecker::ProblemTexts() const {
    QStringList texts;
    for (const auto& problem : testProblems_)
        texts << problem->text;
    for (const auto& problem : questionProblems_)
        texts << problem->text;
    return texts;
}
