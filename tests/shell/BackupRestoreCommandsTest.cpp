// The backup commands of the item-bank tree: a test backed up, its item bank deleted, and the test
// restored over itself; an item bank backed up, added again and restored over itself.
#include "dialogs/ItemBankBackupDlgs.h"
#include "dialogs/TestBackupDlgs.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchFrames.h"
#include "system/BankSystem.h"
#include "tests/shell/WorkbenchFixture.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <deque>

namespace {

using platform::IDNO;
using platform::IDYES;
using shell_testing::RecordingFrame;
using shell_testing::TreeTest;
using system_testing::MainFile;

// The view whose backup dialogs answer as the test says: the files chosen in turn, the choice of
// the add/restore dialogs, and OK everywhere else.
class BackupTreeView final : public CViewTreeItemBank {
public:
    std::deque<QString> files;
    int choice = 0; // 0 add, 1 restore

protected:
    QString ChooseBackupFile(const QString&, const QString&, bool, const QString&) override {
        if (files.empty())
            return {};
        const QString file = files.front();
        files.pop_front();
        return file;
    }
    int RunDuplicateBackupItemBankDialog(CDuplicateBackupItemBankDlg& dialog) override {
        dialog.SetFileChooser([this] { return ChooseBackupFile({}, {}, true, {}); });
        dialog.Build();
        dialog.Ok();
        return dialog.result();
    }
    int RunDuplicateBackupTestDialog(CDuplicateBackupTestDlg& dialog) override {
        dialog.Build();
        dialog.Ok();
        return dialog.result();
    }
    int RunAddRestoreItemBankDialog(CAddRestoreItemBankDlg& dialog) override {
        dialog.Build();
        if (choice == 1)
            dialog.findChild<QRadioButton*>(QStringLiteral("radio1225"))->setChecked(true);
        dialog.Ok();
        return dialog.result();
    }
    int RunAddRestoreTestDialog(CAddRestoreTestDlg& dialog) override {
        dialog.Build();
        if (choice == 1)
            dialog.findChild<QRadioButton*>(QStringLiteral("radio1243"))->setChecked(true);
        dialog.Ok();
        return dialog.result();
    }
};

class BackupRestoreCommandsTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        ASSERT_TRUE(out.isValid());
        nucleus = AddQuestion(science, cells, 1, QStringLiteral("Nucleus"));
        StoreCounts(science);
        quiz = AddTest(QStringLiteral("Quiz"), teacher,
                       {QuestionEntry(science, cells, nucleus, QStringLiteral("Nucleus"))});
        ASSERT_EQ(LogIn(teacher), 1);
        view = std::make_unique<BackupTreeView>();
        view->SetWorkbenchFrame(&frame);
        ShowTree(*view);
    }
    void TearDown() override { view.reset(); }

    QTemporaryDir out;
    int nucleus = 0;
    int quiz = 0;
    RecordingFrame frame;
    std::unique_ptr<BackupTreeView> view;
};

TEST_F(BackupRestoreCommandsTest, ATestRestoredOverItselfBringsItsDeletedItemBankBack) {
    const QString backup = out.filePath(QStringLiteral("Quiz.bkt"));
    view->setCurrentItem(Child(view->GetTestFolder(), QStringLiteral("Quiz")));
    view->files = {backup};
    fakes.prompt.ExpectOk(); // "Backup Test ... is generated."
    view->OnDuplicateBackupTest();
    ASSERT_TRUE(QFile::exists(backup));

    // The item bank goes; its question lives on only in the backup.
    ASSERT_EQ(system->CloseItemBank(system->GetOpenItemBank()), 1);
    ASSERT_TRUE(QFile::remove(ItemBankFile(science)));
    Execute(MainFile(data), QStringLiteral("DELETE FROM MAIN WHERE bank_index = ?1"), {science});
    view->OnRefresh();

    // Adding under the name the user has asks for another name; No makes nothing.
    view->files = {backup};
    fakes.prompt.ExpectYesNo(IDNO);
    view->OnAddRestoreTest();
    EXPECT_EQ(LastBox(),
              QStringLiteral("The test name is already in use.\nDo you want to change the test name?"));
    EXPECT_EQ(
        Scalar(system_testing::TestListFile(data), QStringLiteral("SELECT count(*) FROM TESTLIST")).toInt(),
        1);

    view->files = {backup};
    view->choice = 1;
    fakes.prompt.ExpectYesNo(IDYES); // replace the test
    view->OnAddRestoreTest();
    CItemBank* made = system->GetItemBankList()->FindByNameAndOwner(QStringLiteral("Science"), teacher);
    ASSERT_NE(made, nullptr) << fakes.prompt.Texts().join(u'\n').toStdString();
    EXPECT_EQ(
        Scalar(ItemBankFile(made->GetId()), QStringLiteral("SELECT ques_name FROM QUESTIONLINK")).toString(),
        QStringLiteral("Nucleus"));
    EXPECT_EQ(Scalar(TestFile(quiz), QStringLiteral("SELECT bank_index FROM QUESTIONS")).toInt(),
              made->GetId())
        << "the test refers to the new item bank";
    EXPECT_FALSE(Scalar(backup, QStringLiteral("SELECT csDateLastAdded FROM MISC")).isNull());
    ASSERT_NE(view->currentItem(), nullptr);
    EXPECT_EQ(view->currentItem()->text(0), QStringLiteral("Quiz"));
    EXPECT_EQ(system->GetCurrentTest(), nullptr) << "no test is left open";
}

TEST_F(BackupRestoreCommandsTest, AnItemBankBackedUpIsAddedUnderANewNameAndRestoredOverItself) {
    const QString backup = out.filePath(QStringLiteral("Science.bkp"));
    view->setCurrentItem(Child(view->GetItemBankFolder(), QStringLiteral("Science")));
    view->files = {backup};
    EXPECT_EQ(view->OnDuplicateBackupItemBank(), 1);
    ASSERT_TRUE(QFile::exists(backup));

    // A wrong extension is refused before anything is read.
    view->files = {out.filePath(QStringLiteral("Science.bkp.old"))};
    fakes.prompt.ExpectOk();
    view->OnAddRestoreItemBank();
    EXPECT_EQ(LastBox(), QStringLiteral("Invalid file type. No item bank can be added."));

    // Restoring over the item bank brings back the question deleted since.
    ASSERT_EQ(system->CloseItemBank(system->GetOpenItemBank()), 1);
    Execute(ItemBankFile(science), QStringLiteral("DELETE FROM QUESTIONLINK"));
    view->files = {backup};
    view->choice = 1;
    fakes.prompt.ExpectYesNo(IDYES);
    view->OnAddRestoreItemBank();
    EXPECT_EQ(Scalar(ItemBankFile(science), QStringLiteral("SELECT ques_name FROM QUESTIONLINK")).toString(),
              QStringLiteral("Nucleus"));
    EXPECT_EQ(system->GetItemBankList()->GetSize(), 1);
}

} // namespace
