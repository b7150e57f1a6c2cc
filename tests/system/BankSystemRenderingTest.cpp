// Questions of a test filled as a version shows them, for printing and for the test question list.
#include "model/Question.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "tests/support/datafolder/SystemTestSupport.h"

namespace {

using system_testing::BankSystemTest;

// The four choice letters in the question's own order, which a version stored as "ABCD", or no
// version at all, gives.
const QStringList kOwnOrder{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                            QStringLiteral("D")};
// The letters as version A's stored order "DCBA" arranges them.
const QStringList kReversed{QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("B"),
                            QStringLiteral("A")};

// Pat's test of two versions holds a True-False and a Multiple-Choice question (choices A to D,
// answer 1). Version A shows the choices reversed (answer 4), version B in their own order.
class RenderingTest : public BankSystemTest {
protected:
    // Builds one item bank with one objective and two questions, plus a two-version test of both,
    // logs in and loads the test. It then gives the Multiple-Choice entry one order per version.
    // The entries are fetched by position, so the order of the QuestionEntry list in AddTest
    // decides which pointer is trueFalse and which is choices.
    void SetUp() override {
        BankSystemTest::SetUp();
        pat = AddUser(QStringLiteral("Pat"));
        biology = AddItemBank(QStringLiteral("Biology"), pat);
        cells = AddObjective(biology, QStringLiteral("Cells"));
        // Type 1 is the True-False question; its answer 1 is what every version must keep.
        nucleus = AddQuestion(biology, cells, 1, QStringLiteral("Nucleus"), [](CQuestion& question) {
            question.SetText(QStringLiteral("{\\rtf1 The nucleus holds the genes.}"));
            question.SetAnswer(1);
        });
        // Type 2 is the Multiple-Choice question; answer 1 means choice A in the question's own
        // order.
        largest = AddQuestion(biology, cells, 2, QStringLiteral("Largest"), [](CQuestion& question) {
            question.SetText(QStringLiteral("{\\rtf1 Which organelle is largest?}"));
            question.SetAnswer(1);
        });
        midterm = AddTest(QStringLiteral("Midterm"), pat,
                          {QuestionEntry(biology, cells, nucleus, QStringLiteral("Nucleus"), 1),
                           QuestionEntry(biology, cells, largest, QStringLiteral("Largest"), 2)},
                          system_testing::kNoSecondaryUsers, 2);
        // The entries exist only after the user is logged in and the test is loaded, so both must
        // succeed before GetTestQuestions is read.
        ASSERT_EQ(LogIn(pat), 1);
        test = Test(midterm);
        ASSERT_EQ(system->LoadTest(test), 1);
        trueFalse = test->GetTestQuestions().GetAt(0);
        choices = test->GetTestQuestions().GetAt(1);
        // Guards that the second entry really is the choice question before orders are written to
        // it.
        ASSERT_EQ(choices->GetType(), 2);
        // One four-letter order per version, each closed by ';': version 0 reads D C B A and
        // version 1 reads A B C D.
        choices->AppendVersionOrder(QStringLiteral("DCBA;ABCD;"), true);
        // Under DCBA the correct choice A moves from first to fourth place, so version 0's answer
        // is 4. Under ABCD version 1 keeps answer 1.
        choices->SetVersionAnswer(0, 4);
        choices->SetVersionAnswer(1, 1);
    }

    int pat = 0;
    int biology = 0;
    int cells = 0;
    int nucleus = 0;
    int largest = 0;
    int midterm = 0;
    CTest* test = nullptr;
    CTestQuestion* trueFalse = nullptr;
    CTestQuestion* choices = nullptr;
};

// With a null test both calls still return 1, yet the question keeps index 0 and empty text.
// Nothing was read into it.
TEST_F(RenderingTest, WithoutATestNothingIsRead) {
    CQuestion question(2);
    EXPECT_EQ(system->PrepareQuestionForVersion(*choices, nullptr, question, 0), 1);
    EXPECT_EQ(system->PrepareTestQuestionForDisplay(*choices, nullptr, question, true, true), 1);
    EXPECT_EQ(question.GetQuestionIndex(), 0);
    EXPECT_TRUE(question.GetText().isEmpty());
}

TEST_F(RenderingTest, TheDisplayedVersionDecidesTheArrangementOfTheChoices) {
    struct Case {
        const char* name;
        int versionCount;
        int displayed;
        QStringList answers;
        int answer;
    };
    // The last row has no current version (-1) among two versions and must come out like version
    // A: reversed, answer 4.
    const Case cases[] = {
        {"no versions: the question's own order", 0, -1, kOwnOrder, 1},
        {"version A", 2, 0, kReversed, 4},
        {"version B", 2, 1, kOwnOrder, 1},
        {"no version chosen counts as A", 2, -1, kReversed, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A version count of 0 makes the stored orders unused even though they are still on the
        // entry, so the first row gets the own order.
        test->SetVersionCount(c.versionCount);
        test->SetCurrentVersion(c.displayed);
        CQuestion question(2);
        // No refresh, messages allowed; the LastBox check then proves no message box was raised
        // for any valid arrangement.
        ASSERT_EQ(system->PrepareTestQuestionForDisplay(*choices, test, question, false, true), 1);
        EXPECT_EQ(question.GetText(), QStringLiteral("{\\rtf1 Which organelle is largest?}"));
        EXPECT_EQ(question.AnswersList(), c.answers);
        EXPECT_EQ(question.GetAnswer(), c.answer);
        ASSERT_TRUE(LastBox().isEmpty()) << LastBox().toStdString();
    }
}

// The version index passed in (0) wins over the displayed version 1. Version 1 would give the own
// order, while the result here is reversed with answer 4.
TEST_F(RenderingTest, PrintingTakesTheVersionAskedForNotTheDisplayedOne) {
    test->SetCurrentVersion(1);
    CQuestion question(2);
    ASSERT_EQ(system->PrepareQuestionForVersion(*choices, test, question, 0), 1);
    EXPECT_EQ(question.AnswersList(), kReversed);
    EXPECT_EQ(question.GetAnswer(), 4);
}

// A per-version answer set on the True-False entry is not applied: the prepared question keeps the
// bank's answer 1.
TEST_F(RenderingTest, ATrueFalseQuestionKeepsItsOwnAnswerInEveryVersion) {
    trueFalse->SetVersionAnswer(0, 2);
    CQuestion question(1);
    ASSERT_EQ(system->PrepareQuestionForVersion(*trueFalse, test, question, 0), 1);
    EXPECT_EQ(question.GetAnswer(), 1);
    EXPECT_EQ(question.GetText(), QStringLiteral("{\\rtf1 The nucleus holds the genes.}"));
}

// The same corrupt order is refused the same way for printing and for display. The only difference
// is whether the message box appears.
TEST_F(RenderingTest, AnArrangementThatNoLongerFitsIsRefusedAndMarksTheEntry) {
    const QString changed =
        QStringLiteral("The test question is invalid because the number of choices has been changed.\n"
                       "The answer scramble order for this test question is corrupted.");
    struct Case {
        const char* name;
        bool forDisplay;
        bool showMessages;
        QStringList boxes;
    };
    const Case cases[] = {
        {"printing", false, true, {changed}},
        {"display with messages", true, true, {changed}},
        {"display without messages", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three letters stored for a question that has four choices.
        choices->AppendVersionOrder(QStringLiteral("CBA;ABC;"), true);
        // Clearing the mark each round makes IsInvalid below prove that this round's call set it
        // again.
        choices->SetInvalid(0);
        // One Ok per expected box. Counting records first lets the comparison see only the texts
        // of this round.
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            fakes.prompt.ExpectOk();
        const qsizetype before = fakes.prompt.Records().size();
        CQuestion question(2);
        const int status = c.forDisplay ? system->PrepareTestQuestionForDisplay(*choices, test, question,
                                                                                false, c.showMessages)
                                        : system->PrepareQuestionForVersion(*choices, test, question, 0);
        EXPECT_EQ(status, CTestQuestion::kChoicesChanged);
        EXPECT_TRUE(choices->IsInvalid());
        EXPECT_EQ(fakes.prompt.Texts().mid(before), c.boxes);
        // The question keeps the order in which it was read, not a partial or mixed arrangement.
        EXPECT_EQ(question.AnswersList(), kOwnOrder) << "a refused arrangement leaves the question as read";
    }
}

// After the question's rows are removed from the bank, display and printing both report the same
// status 4.
TEST_F(RenderingTest, AQuestionDeletedByAnotherUserIsNotFound) {
    DeleteQuestionRows(biology, cells, largest);
    CQuestion question(2);
    EXPECT_EQ(system->PrepareTestQuestionForDisplay(*choices, test, question, false, true), 4);
    EXPECT_EQ(system->PrepareQuestionForVersion(*choices, test, question, 0), 4);
}

TEST_F(RenderingTest, OnlyTheRefreshBringsTheEntryUpToDate) {
    // Both rounds start from stale names. Only the refreshing round must rewrite them from the
    // item bank and the objective; the other leaves them as set.
    for (const bool refresh : {false, true}) {
        SCOPED_TRACE(refresh);
        choices->SetItemBankName(QStringLiteral("Old name"));
        choices->SetObjectiveName(QStringLiteral("Old objective"));
        CQuestion question(2);
        ASSERT_EQ(system->PrepareTestQuestionForDisplay(*choices, test, question, refresh, true), 1);
        EXPECT_EQ(choices->GetItemBankName(),
                  refresh ? QStringLiteral("Biology") : QStringLiteral("Old name"));
        EXPECT_EQ(choices->GetObjectiveName(),
                  refresh ? QStringLiteral("Cells") : QStringLiteral("Old objective"));
    }
}

} // namespace
