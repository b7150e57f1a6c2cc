/*
 * Checks CTestExportChecker, which runs test-level checks and then per-entry checks, collecting
 * every problem with its text. Check() builds a checker over the fake item banks and the test,
 * with a validation callback that counts its calls, confirms it got this test and returns the
 * fixture's chosen result. Check records whether Run passed and returns all problem texts, test
 * problems first. On every run it also asserts that test-level problems carry question index -1.
 */
#include "online/TestExportChecker.h"

#include "model/QuestionParts.h"
#include "tests/online/TestFixtures.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

using online_testing::AddEntry;
using online_testing::FakeItemBanks;

namespace {

// Expected texts are compared verbatim, with their exact wording and line breaks.
const QString kNotGenerated = QStringLiteral("The test is not generated. Please generate this test first.");
const QString kScrambled =
    QStringLiteral("Tests with with scrambled answers cannot be exported.\nRegenerate this test "
                   "without scrambled answers if you want to export it.");
const QString kCorrupted = QStringLiteral("This test is corrupted. Please verify and try again.");
const QString kInstruction =
    QStringLiteral("Tests that contain instructions cannot be exported to Lesson Harbor.\n"
                   "Please remove instructions before exporting.");

// The count is inserted, so 6 gives "This test has 6 versions...".
QString TooManyVersions(int count) {
    return QStringLiteral("This test has %1 versions. Only test with 5 or fewer versions can be exported.\n"
                          "Regenerate with fewer version if you want to export it.")
        .arg(count);
}

class TestExportCheckerTest : public ::testing::Test {
protected:
    // One version, plus bank question 1 in active score mode, gives a test that passes while it
    // has no entries.
    TestExportCheckerTest() {
        test.SetVersionCount(1);
        banks.Put(1, [](CQuestion& q) { q.SetScoreMode(kScoreModeActive); });
    }

    QStringList Check() {
        CTestExportChecker checker(banks, test, [this](CTest& checked) {
            ++validations;
            EXPECT_EQ(&checked, &test);
            return validation;
        });
        passed = checker.Run();
        for (const auto& problem : checker.GetTestProblems())
            EXPECT_EQ(problem->questionIndex, -1);
        return checker.ProblemTexts();
    }

    testing_support::FakeServices fakes;
    FakeItemBanks banks;
    CTest test;
    int validation = 1;
    int validations = 0;
    bool passed = false;
};

// Zero versions means not generated, and more than five versions fails. Scrambled answers fail
// only with two or more versions. A validation result of 7019 adds the corrupted text. Problems
// come in a fixed order: not generated before corrupted, and scrambled before too many versions,
// so six scrambled versions give both texts.
TEST_F(TestExportCheckerTest, TestChecksEachPassOrFailWithTheirOwnText) {
    struct Case {
        int versions;
        bool scrambled;
        int validation;
        QStringList problems;
    };
    const Case cases[] = {
        {1, false, 1, {}},
        {5, false, 1, {}},
        {1, true, 1, {}}, // one version: nothing is scrambled across versions
        {0, false, 1, {kNotGenerated}},
        {2, true, 1, {kScrambled}},
        {6, false, 1, {TooManyVersions(6)}},
        {6, true, 1, {kScrambled, TooManyVersions(6)}},
        {1, false, 7019, {kCorrupted}},
        {0, false, 7019, {kNotGenerated, kCorrupted}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.versions << " versions, scrambled " << c.scrambled);
        test.SetVersionCount(c.versions);
        test.SetAnswersScrambled(c.scrambled);
        validation = c.validation;
        EXPECT_EQ(Check(), c.problems);
        EXPECT_EQ(passed, c.problems.isEmpty());
    }
}

// Each case rebuilds two true/false entries on bank question 1 and changes the second. Five
// choices pass and six fail. Matching, fractional points or penalty, and a question index the
// banks lack each add one problem. Texts carry position 2 and the entry's name, except the
// instruction text. For one entry, the points problem comes before the choice-count problem.
TEST_F(TestExportCheckerTest, EntryChecksEachPassOrFailWithTheEntrysNumberAndName) {
    struct Case {
        const char* what;
        std::function<void(CTestQuestion&)> change;
        QStringList problems; // %1 and %2: number and name
    };
    const Case cases[] = {
        {"clean", [](CTestQuestion& e) { e.SetPoints(2.0f); }, {}},
        {"five choices",
         [](CTestQuestion& e) {
             e.SetType(kMultipleChoiceType);
             e.SetChoiceCount(5);
         },
         {}},
        {"instruction", [](CTestQuestion& e) { e.SetType(kInstructionType); }, {kInstruction}},
        {"matching",
         [](CTestQuestion& e) { e.SetType(kMatchingType); },
         {QStringLiteral("Question %1. %2: Matching questions cannot be exported")}},
        {"fractional points",
         [](CTestQuestion& e) { e.SetPoints(2.5f); },
         {QStringLiteral("Question %1. %2: Non integer point values cannot be exported.")}},
        {"fractional penalty",
         [](CTestQuestion& e) { e.SetPenalty(0.25f); },
         {QStringLiteral("Question %1. %2: Non integer penalty point values cannot be exported.")}},
        {"missing question",
         [](CTestQuestion& e) { e.SetQuestionIndex(99); },
         {QStringLiteral("Question %1. %2: Question not in item bank")}},
        {"six choices and 1.5 points",
         [](CTestQuestion& e) {
             e.SetType(kMultipleChoiceType);
             e.SetChoiceCount(6);
             e.SetPoints(1.5f);
         },
         {QStringLiteral("Question %1. %2: Non integer point values cannot be exported."),
          QStringLiteral(
              "Question %1. %2: Multiple choice questions with more than 5 answers cannot be exported")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test.DeleteTestQuestions();
        test.SetQuestionCount(0);
        AddEntry(test, kTrueFalseType, 1, 1).SetName(QStringLiteral("Fine"));
        CTestQuestion& entry = AddEntry(test, kTrueFalseType, 1, 2);
        // QString::arg with two arguments replaces %1 and %2 in a single pass, so the "%1" inside
        // this name stays literal in the expected text, and the checker must insert the name the
        // same way.
        entry.SetName(QStringLiteral("Cells %1"));
        c.change(entry);

        QStringList expected;
        for (const QString& problem : c.problems)
            expected << (problem.contains(QLatin1String("%1"))
                             ? problem.arg(QStringLiteral("2"), entry.GetName())
                             : problem);
        EXPECT_EQ(Check(), expected);
        EXPECT_EQ(passed, expected.isEmpty());
    }
}

// Bank question 2 is in pilot score mode, which is refused, and the text uses the entry's position
// 1 and name Q2. The fetch passed read flag 1 and open flag 0.
TEST_F(TestExportCheckerTest, ScoreModeThreeOfTheItemBankQuestionIsRefused) {
    banks.Put(2, [](CQuestion& q) { q.SetScoreMode(kScoreModePilot); });
    AddEntry(test, kEssayProblemType, 2, 1);
    EXPECT_EQ(Check(),
              QStringList{QStringLiteral("Question 1. Q2: Provisional Zero Point Score Mode cannot be "
                                         "exported")});
    EXPECT_EQ(banks.lastReadFlag, 1);
    EXPECT_EQ(banks.lastOpenFlag, 0);
}

// With no versions, two instructions and a matching entry, each run gives one test problem and
// three entry problems, so Run starts from empty. questionIndex is the entry's 0-based index (1
// and 2 here), while texts number positions from 1 ("Question 3."). Only the matching entry is
// fetched, once per run, giving 2.
TEST_F(TestExportCheckerTest, CollectsEveryProblemTestFirstAndStartsAfreshOnEachRun) {
    test.SetVersionCount(0);
    AddEntry(test, kInstructionType, 5, 1);
    AddEntry(test, kInstructionType, 6, 2);
    AddEntry(test, kMatchingType, 1, 3);

    CTestExportChecker checker(banks, test, [](CTest&) { return 1; });
    for (int run = 0; run < 2; ++run) {
        EXPECT_FALSE(checker.Run());
        ASSERT_EQ(checker.GetTestProblemCount(), 1);
        ASSERT_EQ(checker.GetQuestionProblemCount(), 3);
        EXPECT_EQ(checker.GetQuestionProblems()[0]->text, kInstruction);
        EXPECT_EQ(checker.GetQuestionProblems()[1]->text, kInstruction);
        EXPECT_EQ(checker.GetQuestionProblems()[1]->questionIndex, 1);
        EXPECT_EQ(checker.GetQuestionProblems()[2]->questionIndex, 2);
        EXPECT_EQ(checker.ProblemTexts().first(), kNotGenerated);
    }
    // Instructions are not looked up in the item banks.
    EXPECT_EQ(banks.fetches, 2);
    // The progress counts entries from 0, the problems from 1.
    EXPECT_TRUE(fakes.progress.texts.contains(QStringLiteral("Error Check Question 0 - \"Q5\"...")))
        << fakes.progress.texts.join(u'|').toStdString();
    EXPECT_TRUE(checker.GetQuestionProblems()[2]->text.startsWith(QLatin1String("Question 3. Q1:")));
    // The progress display is hidden again once Run returns.
    EXPECT_FALSE(fakes.progress.visible);
}

} // namespace
