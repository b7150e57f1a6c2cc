#pragma once

#include "interchange/Ptr.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class CBankSystem;
class CTest;
class IBankSystem;

// One reason why a test cannot be exported as a quiz.
struct ExportProblem {
    // The entry's position in the test's question list (from 0); -1 for the test as a whole.
    std::int32_t questionIndex = -1;
    QString text;
};

// Decides whether a test fits the quiz format of the online service: at most 5 versions, answers
// not scrambled across versions, no instructions, no Matching questions, at most 5 choices per
// Multiple-Choice question, whole points and penalties, and no question in score mode 3. Every
// problem is collected, those of the test first and then those of its entries.
class CTestExportChecker {
public:
    // Message ids of the entry problems.
    static constexpr unsigned kInstructionProblem = 11003;
    static constexpr unsigned kMatchingProblem = 11004;
    static constexpr unsigned kPilotScoreModeProblem = 11005;
    static constexpr unsigned kTooManyChoicesProblem = 11006;
    static constexpr unsigned kFractionalPointsProblem = 11008;
    static constexpr unsigned kNotInItemBankProblem = 11009;
    static constexpr unsigned kFractionalPenaltyProblem = 11019;

    static constexpr int kMaxVersions = 5;
    static constexpr int kMaxChoices = 5;

    // Checks the test against its item banks and instructions without refreshing it; 1 when every
    // entry was found.
    using TestValidator = std::function<int(CTest&)>;

    // Questions are read through the data system; the validator checks the test as a whole.
    CTestExportChecker(IBankSystem& system, CTest& test, TestValidator validateTest);
    // The system object reads the questions and validates the test.
    CTestExportChecker(CBankSystem& system, CTest& test);

    // Empties both lists and runs every check; true when nothing prevents the export.
    bool Run();
    // The checks of the test as a whole; appends to the test problems.
    void CheckTest();
    // The checks of every entry, in list order; appends to the question problems.
    void CheckQuestions();
    // Appends a problem of the entry at the index, with the message of the id filled with the
    // entry's number (index + 1) and its name.
    void AddProblem(unsigned stringId, int index, const QString& name);

    const std::vector<XmlStuff::Ptr<ExportProblem>>& GetTestProblems() const { return testProblems_; }
    const std::vector<XmlStuff::Ptr<ExportProblem>>& GetQuestionProblems() const { return questionProblems_; }
    int GetTestProblemCount() const { return static_cast<int>(testProblems_.size()); }
    int GetQuestionProblemCount() const { return static_cast<int>(questionProblems_.size()); }
    // The texts of the test problems, then those of the entries, in the order found.
    QStringList ProblemTexts() const;

    // The message of an entry problem id, with %1 for the entry's number and %2 for its name where
    // the message names the entry; empty for an unknown id.
    static QString ProblemMessage(unsigned stringId);

private:
    void AddTestProblem(const QString& text);

    IBankSystem* system_;
    CTest* test_;
    TestValidator validateTest_;
    std::vector<XmlStuff::Ptr<ExportProblem>> questionProblems_;
    std::vector<XmlStuff::Ptr<ExportProblem>> testProblems_;
};
