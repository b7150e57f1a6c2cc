// The test question list: the rows of the open test, their order and numbers, closing, saving the
// order and the quick preview of a selected row.
#include "shell/ViewListTestQuestion.h"

#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "model/UserInfo.h"
#include "system/UserPreference.h"
#include "tests/shell/WorkbenchFixture.h"

#include <QHeaderView>

namespace {

using shell_testing::RecordingFrame;
using shell_testing::WorkbenchTest;

class ViewListTestQuestionTest : public WorkbenchTest {
protected:
    void SetUp() override {
        WorkbenchTest::SetUp();
        list = std::make_unique<CViewListTestQuestion>(*system);
        list->SetFrame(&frame);
        list->SetQuickPreview(preview.get());
    }

    QStringList Labels() const {
        QStringList labels;
        for (int row = 0; row < list->RowCount(); ++row)
            labels << list->RowLabel(row);
        return labels;
    }
    QStringList Column(int column) const {
        QStringList cells;
        for (int row = 0; row < list->RowCount(); ++row)
            cells << list->topLevelItem(row)->text(column);
        return cells;
    }
    QStringList Headings() const {
        QStringList headings;
        for (int column = 0; column < list->columnCount(); ++column)
            headings << list->headerItem()->text(column);
        return headings;
    }

    RecordingFrame frame;
    std::unique_ptr<CViewListTestQuestion> list;
};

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
    EXPECT_EQ(frame.versionCombos, QList<int>{2});
    const QList<int> images{CViewListTestQuestion::kInstructionImage, CViewListTestQuestion::kQuestionImage,
                            CViewListTestQuestion::kQuestionImage, CViewListTestQuestion::kQuestionImage};
    for (int row = 0; row < list->RowCount(); ++row)
        EXPECT_EQ(list->topLevelItem(row)->data(0, CViewListTestQuestion::kImageRole).toInt(), images[row]);
}

TEST_F(ViewListTestQuestionTest, TheAdministratorsListHasNoColumns) {
    system->SetCurrentUser(UserRecord(0));
    list->InitializeView();
    EXPECT_EQ(list->columnCount(), 0);
    EXPECT_EQ(list->RowCount(), 0);
}

TEST_F(ViewListTestQuestionTest, RowsFollowTheDisplayedVersion) {
    list->ShowTest(*test);
    // Version B lists the entries the other way round.
    const CTestQuestionList& entries = test->GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i)
        entries.GetAt(i)->SetVersionPosition(1, entries.GetSize() - i);
    list->ShowVersion(1);
    EXPECT_EQ(Labels(), (QStringList{QStringLiteral("  1. Largest"), QStringLiteral("  2. Pairs"),
                                     QStringLiteral("  4. Nucleus"), QStringLiteral("Directions")}));
    EXPECT_EQ(EntryOfType(1)->GetNumber(), 4);
    list->ShowVersion(0);
    EXPECT_EQ(Labels().front(), QStringLiteral("Directions"));
}

TEST_F(ViewListTestQuestionTest, KeywordColumnsShowTheChosenCategoriesOnlyWhenAskedFor) {
    SetKeywordLabel(biology, 1, QStringLiteral("Chapter"));
    ASSERT_EQ(system->LoadTestKeywordLabels(test), 1);
    EntryOfType(1)->SetKeywordText(1, QStringLiteral("Three"));
    CUserPreference& preferences = *system->GetPreferences();
    preferences.SetKeywordColumn1(1);
    preferences.SetKeywordColumn2(2);
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        preferences.SetTestWindowMask(show ? CViewListTestQuestion::kShowKeywordsBit : 0);
        list->ShowTest(*test);
        EXPECT_EQ(list->headerItem()->text(4), show ? QStringLiteral("Chapter") : QString());
        EXPECT_EQ(list->topLevelItem(1)->text(4), show ? QStringLiteral("Three") : QString());
        EXPECT_EQ(list->isColumnHidden(4), !show); // an always-empty column is not drawn
        EXPECT_EQ(list->isColumnHidden(5), !show);
    }
}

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

TEST_F(ViewListTestQuestionTest, SelectingARowShowsItsEntryFromTheTestList) {
    list->ShowTest(*test);
    list->setCurrentItem(list->topLevelItem(3));
    EXPECT_TRUE(preview->IsShowingTestEntry(*EntryOfType(2)));
    EXPECT_TRUE(pane->GetPlainText().startsWith(QStringLiteral("4."))) << pane->GetPlainText().toStdString();
    EXPECT_EQ(frame.panes.value(CViewListTestQuestion::kHighlightPane), QStringLiteral("  4. Largest"));
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_TRUE(pane->IsPreviewKey(0, 0, directions, 0, CQuickPreview::kFromTestList));
}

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
    ASSERT_EQ(entries.GetSize(), 4);
    for (int i = 0; i < entries.GetSize(); ++i)
        EXPECT_EQ(entries.GetAt(i), list->EntryOfRow(i)) << i;
}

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

TEST_F(ViewListTestQuestionTest, WithoutAnOpenTestThereIsNothingToSave) {
    list->ShowTest(*test);
    ASSERT_EQ(list->CloseTest(), 1);
    list->SetOrderChanged(true);
    EXPECT_EQ(list->SaveChangedOrder(true), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

} // namespace
