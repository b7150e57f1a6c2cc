// The test question list: the rows of the open test, their order and numbers, closing, saving the
// order and the quick preview of a selected row.
#include "shell/ViewListTestQuestion.h"

#include "model/Question.h"
#include "model/ShellServices.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "model/UserInfo.h"
#include "platform/Files.h"
#include "system/UserPreference.h"
#include "tests/shell/WorkbenchFixture.h"

#include <QHeaderView>
#include <QTest>

namespace {

using shell_testing::RecordingFrame;
using shell_testing::WorkbenchTest;

// Unlike the other list fixtures, SetUp does not fill the list: each test calls InitializeView or
// ShowTest itself. The quick preview is attached first so selection changes can reach it.
class ViewListTestQuestionTest : public WorkbenchTest {
protected:
    void SetUp() override {
        WorkbenchTest::SetUp();
        list = std::make_unique<CViewListTestQuestion>(*system);
        list->SetFrame(&frame);
        list->SetQuickPreview(preview.get());
    }

    // Row labels with their number prefixes, in displayed order.
    QStringList Labels() const {
        QStringList labels;
        for (int row = 0; row < list->RowCount(); ++row)
            labels << list->RowLabel(row);
        return labels;
    }
    // The raw cell text of one column for every row, for the columns other than the label.
    QStringList Column(int column) const {
        QStringList cells;
        for (int row = 0; row < list->RowCount(); ++row)
            cells << list->topLevelItem(row)->text(column);
        return cells;
    }
    // The header text of every column.
    QStringList Headings() const {
        QStringList headings;
        for (int column = 0; column < list->columnCount(); ++column)
            headings << list->headerItem()->text(column);
        return headings;
    }

    RecordingFrame frame;
    std::unique_ptr<CViewListTestQuestion> list;
};

// The matching question "Pairs" has two pairs and takes numbers 2 and 3, so Largest gets 4; the
// instruction row has no number, no item bank and no objective, and its type reads "IN".
TEST_F(ViewListTestQuestionTest, ATestShowsOneNumberedRowPerEntry) {
    list->InitializeView();
    // The matching question's two pairs take numbers 2 and 3; the instruction takes none.
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("Directions"), QStringLiteral("  1. Nucleus"),
                                     QStringLiteral("  2. Pairs"), QStringLiteral("  4. Largest")}));
    EXPECT_EQ(Column(1), (QStringList{QString(), QStringLiteral("Biology"), QStringLiteral("Biology"),
                                      QStringLiteral("Biology")}));
    EXPECT_EQ(Column(2), (QStringList{QString(), QStringLiteral("Cells"), QStringLiteral("Cells"),
                                      QStringLiteral("Cells")}));
    EXPECT_EQ(Column(3), (QStringList{QStringLiteral("IN"), QStringLiteral("TF"), QStringLiteral("MT [2]"),
                                      QStringLiteral("MC")}));
    EXPECT_EQ(Headings().mid(0, 4),
              (QStringList{QStringLiteral("Midterm: Test Contents"), QStringLiteral("Item Bank"),
                           QStringLiteral("Objective"), QStringLiteral("Type")}));
    // The frame records each value handed to its version combo; filling the list hands over 2
    // once.
    EXPECT_EQ(frame.versionCombos, QList<int>{2});
    // The image of each row is stored under kImageRole of column 0: the instruction image for the
    // first row, the question image for the rest.
    const QList<int> images{CViewListTestQuestion::kInstructionImage, CViewListTestQuestion::kQuestionImage,
                            CViewListTestQuestion::kQuestionImage, CViewListTestQuestion::kQuestionImage};
    for (int row = 0; row < list->RowCount(); ++row)
        EXPECT_EQ(list->topLevelItem(row)->data(0, CViewListTestQuestion::kImageRole).toInt(), images[row]);
}

// With user record 0 the view builds neither columns nor rows.
TEST_F(ViewListTestQuestionTest, TheAdministratorsListHasNoColumns) {
    system->SetCurrentUser(UserRecord(0));
    list->InitializeView();
    EXPECT_EQ(list->columnCount(), 0);
    EXPECT_EQ(list->RowCount(), 0);
}

// Version positions are set in reverse: with 4 entries, entry i gets 4 - i, so Largest is first
// and Directions last in version 1. Numbering follows that order: Largest 1, Pairs 2 and 3,
// Nucleus 4.
TEST_F(ViewListTestQuestionTest, RowsFollowTheDisplayedVersion) {
    list->ShowTest(*test);
    // Version B lists the entries the other way round.
    const CTestQuestionList& entries = test->GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i)
        entries.GetAt(i)->SetVersionPosition(1, entries.GetSize() - i);
    list->ShowVersion(1);
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("  1. Largest"), QStringLiteral("  2. Pairs"),
                                     QStringLiteral("  4. Nucleus"), QStringLiteral("Directions")}));
    // The version's numbering is stored on the entry as well as shown: EntryOfType(1) now reads 4.
    EXPECT_EQ(EntryOfType(1)->GetNumber(), 4);
    // Going back to version 0 restores the stored order, with the instruction first.
    list->ShowVersion(0);
    EXPECT_EQ(Labels().front(), QStringLiteral("Directions"));
}

// Keyword columns 4 and 5 show the categories chosen in the preferences (1 and 2), and only while
// the test window mask holds kShowKeywordsBit; the heading is the test's keyword label and the
// cell the entry's keyword text.
TEST_F(ViewListTestQuestionTest, KeywordColumnsShowTheChosenCategoriesOnlyWhenAskedFor) {
    SetKeywordLabel(biology, 1, QStringLiteral("Chapter"));
    // The test's keyword labels are read again so the label just set on the item bank reaches the
    // test.
    ASSERT_EQ(system->LoadTestKeywordLabels(test), 1);
    EntryOfType(1)->SetKeywordText(1, QStringLiteral("Three"));
    CUserPreference& preferences = *system->GetPreferences();
    preferences.SetKeywordColumn1(1);
    preferences.SetKeywordColumn2(2);
    // With the bit clear, the heading and the cell are empty and both columns are hidden; with it
    // set, they show "Chapter" and "Three".
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        preferences.SetTestWindowMask(show ? CViewListTestQuestion::kShowKeywordsBit : 0);
        list->ShowTest(*test);
        EXPECT_EQ(list->headerItem()->text(4), show ? QStringLiteral("Chapter") : QString());
        EXPECT_EQ(list->topLevelItem(1)->text(4), show ? QStringLiteral("Three") : QString());
        EXPECT_EQ(list->isColumnHidden(4), !show); // an always-empty column is not drawn
        EXPECT_EQ(list->isColumnHidden(5), !show);
    }
    // A test still without keyword labels has no headings to show: the columns are not drawn.
    test->DeleteKeywordLabels();
    list->ShowTest(*test);
    EXPECT_TRUE(list->isColumnHidden(4));
    EXPECT_TRUE(list->isColumnHidden(5));
}

// Closing through the list closes the test in the system too: no current test, no rows, the plain
// "Test Contents" heading, the keyword columns hidden and 0 handed to the version combo.
TEST_F(ViewListTestQuestionTest, ClosingTheTestEmptiesTheList) {
    list->ShowTest(*test);
    ASSERT_EQ(list->CloseTest(), 1);
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_FALSE(test->IsOpen());
    EXPECT_EQ(system->GetCurrentTest(), nullptr);
    EXPECT_EQ(Headings().front(), QStringLiteral("Test Contents"));
    EXPECT_TRUE(list->isColumnHidden(4));
    EXPECT_EQ(frame.versionCombos.back(), 0);
}

// Making row 3 current composes its test entry in the preview, with text starting at its number
// "4.", and sends its label to the highlight pane; the instruction row is previewed by its key,
// marked as from the test list.
TEST_F(ViewListTestQuestionTest, SelectingARowShowsItsEntryFromTheTestList) {
    list->ShowTest(*test);
    list->setCurrentItem(list->topLevelItem(3));
    EXPECT_TRUE(preview->IsShowingTestEntry(*EntryOfType(2)));
    EXPECT_TRUE(pane->GetPlainText().startsWith(QStringLiteral("4."))) << pane->GetPlainText().toStdString();
    EXPECT_EQ(frame.panes.value(CViewListTestQuestion::kHighlightPane), QStringLiteral("  4. Largest"));
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_TRUE(pane->IsPreviewKey(0, 0, directions, 0, CQuickPreview::kFromTestList));
}

// While the following callback returns false, changing the current row composes nothing and the
// pane keeps its welcome text; ShowSelectionInQuickPreview then composes the current row once the
// callback returns true.
TEST_F(ViewListTestQuestionTest, WhileTheTreeHoldsThePreviewSelectionComposesNothing) {
    bool following = false;
    list->SetPreviewFollowing([&following] { return following; });
    list->ShowTest(*test);
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(pane->GetPlainText(), CViewRichEditEx::kWelcomeText);
    following = true;
    EXPECT_EQ(list->ShowSelectionInQuickPreview(), 1);
    EXPECT_TRUE(preview->IsShowingTestEntry(*EntryOfType(1)));
}

// The modified flag is cleared first, so the write here comes from passing true: the description
// reaches both the test file's INFO table and the test list file.
TEST_F(ViewListTestQuestionTest, SavingWithTheInformationWritesTheTestsRows) {
    list->ShowTest(*test);
    test->SetDescription(QStringLiteral("Changed"));
    test->SetModified(0);
    ASSERT_EQ(list->SaveChangedOrder(true), 1);
    EXPECT_EQ(Scalar(TestFile(midterm), QStringLiteral("select test_desc from INFO")).toString(),
              QStringLiteral("Changed"));
    EXPECT_EQ(Scalar(system_testing::TestListFile(data),
                     QStringLiteral("select test_desc from TESTLIST where test_index = ?1"), {midterm})
                  .toString(),
              QStringLiteral("Changed"));
}

// Rows are put in version 1's reversed order, then saving the changed order makes those rows the
// test's entry order and clears both the order-changed flag and the test's modified flag.
TEST_F(ViewListTestQuestionTest, AChangedOrderBecomesTheTestsOrder) {
    list->ShowTest(*test);
    const CTestQuestionList& entries = test->GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i)
        entries.GetAt(i)->SetVersionPosition(1, entries.GetSize() - i);
    list->ShowVersion(1);
    list->SetOrderChanged(true);
    ASSERT_EQ(list->SaveChangedOrder(false), 1);
    EXPECT_FALSE(list->IsOrderChanged());
    EXPECT_FALSE(test->IsModified());
    // All four entries are kept, each now at the position of its row.
    ASSERT_EQ(entries.GetSize(), 4);
    for (int i = 0; i < entries.GetSize(); ++i)
        EXPECT_EQ(entries.GetAt(i), list->EntryOfRow(i)) << i;
}

// After ClearList the rows no longer hold the test's entries, so saving stops with
// kRowWithoutEntry and a box, and the test keeps all four entries and its question count.
TEST_F(ViewListTestQuestionTest, RowsThatAreNotTheTestsEntriesNeverReplaceThem) {
    list->ShowTest(*test);
    list->ClearList();
    list->SetOrderChanged(true);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(list->SaveChangedOrder(false), CViewListTestQuestion::kRowWithoutEntry);
    EXPECT_EQ(LastBox(), QStringLiteral("Error retrieving test question from list view."));
    EXPECT_EQ(test->GetTestQuestions().GetSize(), 4) << "no entry is lost";
    EXPECT_EQ(test->GetQuestionCount(), 4);
}

// With no open test, saving returns 1 and shows no box even though the order is marked changed.
TEST_F(ViewListTestQuestionTest, WithoutAnOpenTestThereIsNothingToSave) {
    list->ShowTest(*test);
    ASSERT_EQ(list->CloseTest(), 1);
    list->SetOrderChanged(true);
    EXPECT_EQ(list->SaveChangedOrder(true), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// --- Deleting rows ------------------------------------------------------------------------------------

TEST_F(ViewListTestQuestionTest, SelectedRowsAreDeletedFromTheUngeneratedTestAfterOneQuestion) {
    // One delete attempt per case, with the test's version count and access state set before the
    // rows are selected.
    struct Case {
        const char* what;
        int versions;
        int access;
        std::vector<int> rows; // selected
        int answer;            // to the Yes/No question; 0 when none is asked
        QString message;       // the box shown, when any
        QStringList labels;    // afterwards
    };
    const QStringList all{QStringLiteral("Directions"), QStringLiteral("  1. Nucleus"),
                          QStringLiteral("  2. Pairs"), QStringLiteral("  4. Largest")};
    // Deleting Nucleus (row 1) and Largest (row 3) leaves Directions and Pairs, and Pairs is
    // renumbered to 1. Deleting the instruction alone keeps the numbers as they were, since the
    // instruction had none. A test with versions or a secondary user is refused before any
    // question is asked.
    const Case cases[] = {
        {"a generated test",
         2,
         kPrimaryAccess,
         {1},
         0,
         QStringLiteral("Test must be ungenerated to delete test question.\nSelect Tools, Generate Test "
                        "Versions..., and Undo Generated."),
         all},
        {"another owner's test",
         0,
         kSecondaryAccess,
         {0, 1},
         0,
         QStringLiteral("You do not have the right to delete the selected instruction \"Directions\" from "
                        "this test."),
         all},
        {"declined",
         0,
         kPrimaryAccess,
         {1, 3},
         platform::IDNO,
         QStringLiteral("Do you want to delete the selected test questions from the test?"),
         all},
        {"two questions",
         0,
         kPrimaryAccess,
         {1, 3},
         platform::IDYES,
         QStringLiteral("Do you want to delete the selected test questions from the test?"),
         {QStringLiteral("Directions"), QStringLiteral("  1. Pairs")}},
        {"the instruction first",
         0,
         kPrimaryAccess,
         {0},
         platform::IDYES,
         QStringLiteral("Do you want to delete the selected instructions from the test?"),
         {QStringLiteral("  1. Nucleus"), QStringLiteral("  2. Pairs"), QStringLiteral("  4. Largest")}},
    };
    // Every case starts from the test file as it was.
    ASSERT_EQ(list->CloseTest(), 1);
    // The test is closed before this copy and at the end of each case, and the copy is put back
    // each time, so every case starts from the same test file.
    const QString original = TestFile(midterm) + QStringLiteral(".before");
    ASSERT_EQ(platform::CopyFileReplace(TestFile(midterm), original), platform::FileError::None);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(system->LoadTest(test), 1);
        test->SetVersionCount(c.versions);
        test->SetAccessState(c.access);
        list->ShowTest(*test);
        int told = 0;
        list->SetEntriesDeletedHandler([&](const CTest&) { ++told; });
        for (const int row : c.rows)
            list->topLevelItem(row)->setSelected(true);
        // Queues the Yes/No answer when the case is asked, else an OK for the refusal box.
        if (c.answer)
            fakes.prompt.ExpectYesNo(c.answer);
        else
            fakes.prompt.ExpectOk();
        // DeleteSelectedRows returns 1 when it deletes, 2 when it is refused or declined.
        const bool deletes = c.answer == platform::IDYES;
        EXPECT_EQ(list->DeleteSelectedRows(), deletes ? 1 : 2);
        EXPECT_EQ(LastBox(), c.message);
        EXPECT_EQ(Labels(), c.labels);
        // Counts distinct (type, index) pairs, so an entry stored in several rows counts once and
        // the untouched file gives 4.
        const int stored =
            Scalar(
                TestFile(midterm),
                QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT ques_type, ques_index FROM QUESTIONS)"))
                .toInt();
        EXPECT_EQ(stored, deletes ? 4 - static_cast<int>(c.rows.size()) : 4);
        EXPECT_EQ(test->GetTestQuestions().GetSize(), c.labels.size());
        EXPECT_EQ(told, deletes ? 1 : 0);
        if (deletes) {
            // Item counts with pairs counted: 1 + 2 + 1 = 4 numbered items at the start. Removing
            // only the instruction leaves 4; removing Nucleus and Largest leaves Pairs' 2.
            EXPECT_EQ(test->GetItemCount(), c.rows.size() == 1 ? 4 : 2) << "numbered items, pairs counted";
            // The row at the last deleted row's place, or the last row, is selected.
            EXPECT_EQ(list->GetSingleSelectedRow(), std::min(c.rows.back(), list->RowCount() - 1));
        }
        // Access is put back before closing so the next case starts as the primary user.
        test->SetAccessState(kPrimaryAccess);
        ASSERT_EQ(list->CloseTest(), 1);
        ASSERT_EQ(platform::CopyFileReplace(original, TestFile(midterm)), platform::FileError::None);
    }
}

// The Delete key goes down the same path as DeleteSelectedRows: with no versions Pairs is deleted,
// and Largest moves from 4 to 2 because Pairs' two numbers are gone.
TEST_F(ViewListTestQuestionTest, TheDeleteKeyDeletesTheSelectedRows) {
    test->SetVersionCount(0);
    list->ShowTest(*test);
    list->topLevelItem(2)->setSelected(true);
    fakes.prompt.ExpectYesNo(platform::IDYES);
    QTest::keyClick(list.get(), Qt::Key_Delete);
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("Directions"), QStringLiteral("  1. Nucleus"),
                                     QStringLiteral("  2. Largest")}));
}

// --- Editing the question of a row -----------------------------------------------------------------

TEST_F(ViewListTestQuestionTest, AnEditedQuestionIsWrittenToItsEntryAndTheTestFile) {
    // The question of the row is read in full from its item bank and handed to the editor; the new
    // name returned with 1 reaches the entry, the row label and the test file.
    list->ShowTest(*test);
    const int row = 1; // Nucleus
    CQuestion* edited = nullptr;
    list->SetQuestionEditor([&](CQuestion& question) {
        edited = &question;
        EXPECT_EQ(question.GetName(), QStringLiteral("Nucleus"));
        EXPECT_TRUE(question.GetText().contains(QStringLiteral("Text of Nucleus.")))
            << "the whole question is read from its item bank";
        question.SetName(QStringLiteral("Core"));
        return 1;
    });
    list->topLevelItem(row)->setSelected(true);
    EXPECT_EQ(list->EditSelectedRow(false), 1);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(list->EntryOfRow(row)->GetName(), QStringLiteral("Core"));
    EXPECT_EQ(list->RowLabel(row), QStringLiteral("  1. Core"));
    EXPECT_EQ(
        Scalar(TestFile(midterm),
               QStringLiteral("SELECT ques_name FROM QUESTIONS WHERE ques_type = 1 AND ques_index = ?1"),
               {questions[0]})
            .toString(),
        QStringLiteral("Core"));
}

// A cancelled editor (result 2) runs but stores nothing. A question missing from its item bank
// stops before the editor runs; the double click path shows one box, while Properties shows a
// second one saying the operation failed.
TEST_F(ViewListTestQuestionTest, AnEditThatDidNotStoreLeavesTheEntryAndTheFile) {
    struct Case {
        const char* what;
        int result; // of the editor
        std::function<void()> before;
        // Properties (false) or a double click (true).
        bool doubleClick;
        QStringList messages;
    };
    // Removes the question's link rows from the item bank file; nothing puts them back, so the
    // deletion holds for the later case too.
    const auto removeQuestion = [&] {
        Execute(ItemBankFile(biology), QStringLiteral("DELETE FROM QUESTIONLINK WHERE ques_index = ?1"),
                {questions[0]});
    };
    const Case cases[] = {
        {"cancelled", 2, [] {}, false, {}},
        {"the question is gone from its item bank (Properties)",
         0,
         removeQuestion,
         false,
         {QStringLiteral("Error retrieving the question from target itembank.\nVerify question is in the "
                         "item bank and try again."),
          QStringLiteral("The operation could not be completed.")}},
        {"the question is gone from its item bank (double click)",
         0,
         removeQuestion,
         true,
         {QStringLiteral("Error retrieving the question from target itembank.\nPlease verify question in the "
                         "item bank and try again.")}},
    };
    // The list is filled again and only row 1 is selected each time, so every case starts on
    // Nucleus.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->ShowTest(*test);
        c.before();
        bool ran = false;
        list->SetQuestionEditor([&](CQuestion& question) {
            ran = true;
            question.SetName(QStringLiteral("Core"));
            return c.result;
        });
        list->clearSelection();
        list->topLevelItem(1)->setSelected(true);
        fakes.prompt.AllowOkBoxes();
        const qsizetype boxes = fakes.prompt.Texts().size();
        EXPECT_NE(list->EditSelectedRow(c.doubleClick), 1);
        // The editor runs only in the case that expects no box.
        EXPECT_EQ(ran, c.messages.isEmpty());
        EXPECT_EQ(fakes.prompt.Texts().mid(boxes), c.messages);
        EXPECT_EQ(list->EntryOfRow(1)->GetName(), QStringLiteral("Nucleus"));
        EXPECT_EQ(
            Scalar(TestFile(midterm),
                   QStringLiteral("SELECT ques_name FROM QUESTIONS WHERE ques_type = 1 AND ques_index = ?1"),
                   {questions[0]})
                .toString(),
            QStringLiteral("Nucleus"));
    }
}

} // namespace
