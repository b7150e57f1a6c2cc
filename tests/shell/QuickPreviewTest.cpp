// The quick preview of tree questions, instructions and test entries, against a real data folder.
#include "model/Instruction.h"
#include "model/Question.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "tests/shell/WorkbenchFixture.h"

namespace {

using shell_testing::WorkbenchTest;

// Each test drives `preview` and then reads back what `pane` composed, so a check on the shown
// text checks the pane itself rather than any return value.
class QuickPreviewTest : public WorkbenchTest {
protected:
    // The pane is read afresh on each call, so a copy saved before a step can be compared with a
    // later read to prove the step left the pane unchanged.
    QString Shown() const { return pane->GetPlainText(); }

    // Only the fixture's `directions` id and a name are set here; the text the tests look for
    // ("Read every question twice.") is not, so finding it shows that the preview read the
    // instruction's text from the data folder.
    CInstruction DirectionsRecord() const {
        CInstruction instruction;
        instruction.SetId(directions);
        instruction.SetName(QStringLiteral("Directions"));
        return instruction;
    }
};

TEST_F(QuickPreviewTest, AQuestionOfEveryTypeIsComposedWithItsText) {
    // Types run from 1 through kTypeCount inclusive, and SCOPED_TRACE tags any failure with the
    // type being checked.
    for (int type = 1; type <= kTypeCount; ++type) {
        SCOPED_TRACE(type);
        const auto question = TreeQuestion(type);
        // A return of 1 is the success code in these tests; the failures seen below return 4 or
        // CBankSystem::kInstructionNotRead.
        ASSERT_EQ(preview->ShowQuestion(*question), 1);
        EXPECT_TRUE(Shown().contains(TextOf(type))) << Shown().toStdString();
        EXPECT_TRUE(preview->IsShowingQuestion(*question));
        // A tree question's key never matches a test entry, even though an entry may hold a
        // question of the same type.
        EXPECT_FALSE(preview->IsShowingTestEntry(*EntryOfType(1)));
    }
    // No message box may appear during the whole loop; LastBox is printed on failure to show which
    // one did.
    EXPECT_TRUE(fakes.prompt.Records().empty()) << LastBox().toStdString();
}

TEST_F(QuickPreviewTest, TheMatchingAndMultipleChoicePartsAreShown) {
    // The type 3 question must show both of its parts, "one" and "two".
    ASSERT_EQ(preview->ShowQuestion(*TreeQuestion(3)), 1);
    for (const char* part : {"one", "two"})
        EXPECT_TRUE(Shown().contains(QLatin1String(part))) << Shown().toStdString();
    // This second show replaces the first text, so the order check that follows reads only the
    // type 2 question.
    ASSERT_EQ(preview->ShowQuestion(*TreeQuestion(2)), 1);
    // The tree shows the question's own order.
    EXPECT_LT(Shown().indexOf(QStringLiteral("alpha")), Shown().indexOf(QStringLiteral("delta")));
}

TEST_F(QuickPreviewTest, AQuestionDeletedByAnotherUserIsReportedAndThePaneKeepsItsText) {
    ASSERT_EQ(preview->ShowQuestion(*TreeQuestion(1)), 1);
    // The text of question 1 is saved here to prove that the failed show below leaves the pane
    // untouched.
    const QString before = Shown();
    // The rows are removed behind the preview's back; the checks that follow require that showing
    // TreeQuestion(2) now fails.
    DeleteQuestionRows(biology, cells, questions[1]);
    // The OK answer is queued before the show because the error box is answered at the moment it
    // is raised.
    fakes.prompt.ExpectOk();
    EXPECT_NE(preview->ShowQuestion(*TreeQuestion(2)), 1);
    EXPECT_TRUE(LastBox().endsWith(QStringLiteral("screen(9)."))) << LastBox().toStdString();
    EXPECT_EQ(Shown(), before);
    // Both the text and the key still belong to question 1 after the failure.
    EXPECT_TRUE(preview->IsShowingQuestion(*TreeQuestion(1)));
}

TEST_F(QuickPreviewTest, AnInstructionIsShownUnderItsOwnKey) {
    ASSERT_EQ(preview->ShowInstruction(DirectionsRecord()), 1);
    EXPECT_TRUE(Shown().contains(QStringLiteral("Read every question twice."))) << Shown().toStdString();
    EXPECT_TRUE(preview->IsShowingInstruction(directions));
    // A tree instruction's key has the instruction id in the third slot and 0 in the last; the
    // same instruction reached as a test entry has 1 there.
    EXPECT_TRUE(pane->IsPreviewKey(0, 0, directions, 0, 0));
    EXPECT_FALSE(preview->IsShowingTestEntry(*EntryOfType(0)));
}

TEST_F(QuickPreviewTest, AnInstructionDeletedByAnotherUserIsReportedAndThePaneKeepsItsText) {
    // Nothing has been shown yet, so `before` is the pane's initial text.
    const QString before = Shown();
    DeleteInstructionRow(directions);
    fakes.prompt.ExpectOk();
    // Instead of 1 the call returns kInstructionNotRead, and the box text must equal
    // CQuickPreview::kInstructionNotReadMessage exactly.
    EXPECT_EQ(preview->ShowInstruction(DirectionsRecord()), CBankSystem::kInstructionNotRead);
    EXPECT_EQ(LastBox(), CQuickPreview::kInstructionNotReadMessage);
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(preview->IsShowingInstruction(directions));
}

TEST_F(QuickPreviewTest, TheSameQuestionFromTheTestListIsComposedAgain) {
    ASSERT_EQ(preview->ShowQuestion(*TreeQuestion(2)), 1);
    CTestQuestion& entry = *EntryOfType(2);
    // The pane already shows this question from the tree, but the key tells the tree and the test
    // list apart, so the entry does not count as shown.
    EXPECT_FALSE(preview->IsShowingTestEntry(entry));
    // The entry is numbered 3 so that the composed text must begin with "3.".
    entry.SetNumber(3);
    ASSERT_EQ(preview->ShowTestEntry(entry, *test), 1);
    EXPECT_TRUE(preview->IsShowingTestEntry(entry));
    // Showing the entry replaces the tree key.
    EXPECT_FALSE(preview->IsShowingQuestion(*TreeQuestion(2)));
    // The test list shows the entry's number and version A's arrangement of the choices.
    EXPECT_TRUE(Shown().startsWith(QStringLiteral("3."))) << Shown().toStdString();
    // Here "delta" comes before "alpha", the reverse of the tree order checked in the previous
    // test.
    EXPECT_LT(Shown().indexOf(QStringLiteral("delta")), Shown().indexOf(QStringLiteral("alpha")));
}

TEST_F(QuickPreviewTest, ATestEntryShownAlreadyIsNotReadAgain) {
    CTestQuestion& entry = *EntryOfType(1);
    ASSERT_EQ(preview->ShowTestEntry(entry, *test), 1);
    const QString shown = Shown();
    // The question is deleted after it has been shown, so only a fresh read could notice that it
    // is gone.
    DeleteQuestionRows(biology, cells, questions[0]);
    EXPECT_EQ(preview->ShowTestEntry(entry, *test), 1) << "the key matches: nothing is read";
    EXPECT_EQ(Shown(), shown);
    // Composed afresh, the deleted question empties the pane without a message.
    preview->ForgetKey();
    // Once ForgetKey drops the key, the entry is read again; the missing question returns 4 and
    // empties the pane, and unlike the tree case no box is raised.
    EXPECT_EQ(preview->ShowTestEntry(entry, *test), 4);
    EXPECT_TRUE(pane->IsEmpty());
    EXPECT_FALSE(preview->IsShowingTestEntry(entry));
    EXPECT_TRUE(fakes.prompt.Records().empty()) << LastBox().toStdString();
}

TEST_F(QuickPreviewTest, ATestInstructionIsShownAndAMissingOneEmptiesThePane) {
    CTestQuestion& entry = *EntryOfType(0);
    ASSERT_EQ(preview->ShowTestEntry(entry, *test), 1);
    EXPECT_TRUE(Shown().contains(QStringLiteral("Read every question twice."))) << Shown().toStdString();
    // The key's last slot is 1 here, where the same instruction shown from the tree has 0.
    EXPECT_TRUE(pane->IsPreviewKey(0, 0, directions, 0, 1));
    DeleteInstructionRow(directions);
    preview->ForgetKey();
    // With the key forgotten, the deleted instruction is read again, returns kInstructionNotRead
    // and leaves the pane empty; no OK answer is queued for this failure.
    EXPECT_EQ(preview->ShowTestEntry(entry, *test), CBankSystem::kInstructionNotRead);
    EXPECT_TRUE(pane->IsEmpty());
}

TEST_F(QuickPreviewTest, ClearEmptiesThePaneAndItsKey) {
    ASSERT_EQ(preview->ShowQuestion(*TreeQuestion(1)), 1);
    // Clear drops the key as well as the text, so IsShowingQuestion stops matching.
    preview->Clear();
    EXPECT_TRUE(pane->IsEmpty());
    EXPECT_FALSE(preview->IsShowingQuestion(*TreeQuestion(1)));
}

} // namespace
