// Backups and restores as a teacher makes them in the running program: File > Manage >
// Duplicate/Backup Test and Add/Restore Test, Duplicate/Backup Item Bank and Add/Restore Item
// Bank, each through its own dialogs and the file dialogs, typed into as the user does.
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "richtext/rtf/RtfText.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "tests/shell/FileDialogSteps.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/shell/WorkbenchSteps.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

using shell_testing::AnswerNextFileDialog;
using shell_testing::ChildEndingWith;
using shell_testing::ScriptedAppTest;
using testing_support::AnswerNextModal;
using testing_support::Control;

namespace id {
constexpr int kAddRestoreItemBank = 32603;
constexpr int kDuplicateBackupItemBank = 32604;
constexpr int kDuplicateBackupTest = 32891;
constexpr int kAddRestoreTest = 32917;
} // namespace id

constexpr int kTrueFalse = 1;

// Answers the next dialog of that name: the radio button checked (when given), then OK. Records
// whether it ran and whether the radio button could be chosen.
struct DialogAnswer {
    bool ran = false;
    bool radioEnabled = false;
};

void AnswerWithChoice(const QString& dialogName, const QString& radio, DialogAnswer* answer) {
    AnswerNextModal(dialogName, [radio, answer](QDialog& dialog) {
        answer->ran = true;
        if (!radio.isEmpty()) {
            auto* choice = Control<QRadioButton>(&dialog, radio);
            answer->radioEnabled = choice->isEnabled();
            if (choice->isEnabled())
                choice->click();
        }
        Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
        if (dialog.isVisible()) {
            ADD_FAILURE() << dialog.objectName().toStdString() << " refused its OK";
            dialog.reject();
        }
    });
}

class BackupRestoreEndToEndTest : public ScriptedAppTest {
protected:
    void SetUp() override {
        ScriptedAppTest::SetUp();
        ASSERT_TRUE(out.isValid());
        teacher = AddUser(QStringLiteral("Teacher"));
        science = AddItemBank(QStringLiteral("Science"), teacher);
        cells = AddObjective(science, QStringLiteral("Cells"));
        nucleus = AddQuestion(science, cells, kTrueFalse, QStringLiteral("Nucleus"), [](CQuestion& q) {
            q.SetText(rtf::PlainTextToRtf(QStringLiteral("The nucleus holds the genes."),
                                          QStringLiteral("Times New Roman"), 12));
        });
        // The counts the commands that add objectives and questions keep.
        Execute(ItemBankFile(science), QStringLiteral("UPDATE OBJECTIVE SET num_ques = 1"));
        Execute(system_testing::MainFile(data),
                QStringLiteral("UPDATE MAIN SET bank_num_objs = 1 WHERE bank_index = ?1"), {science});
        quiz = AddTest(QStringLiteral("Quiz"), teacher,
                       {QuestionEntry(science, cells, nucleus, QStringLiteral("Nucleus"), kTrueFalse)});
        app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
        ASSERT_NE(app, nullptr);
        system = app->GetBankSystem();
        tree = app->GetTreeView();
        ASSERT_NE(tree, nullptr);
        fakes.prompt.AllowOkBoxes();
    }

    void TearDown() override {
        if (app)
            app->ExitInstance();
        ScriptedAppTest::TearDown();
    }

    // The menu command chosen on the tree item whose label ends with the text.
    void ChooseOn(QTreeWidgetItem* folder, const QString& label, int command) {
        QTreeWidgetItem* item = ChildEndingWith(folder, label);
        ASSERT_NE(item, nullptr) << label.toStdString();
        tree->setCurrentItem(item);
        ASSERT_TRUE(shell_testing::Choose(*app->GetMainFrame(), command)) << command;
    }
    void Refresh() { ASSERT_TRUE(shell_testing::Choose(*app->GetMainFrame(), command_id::kRefresh)); }

    // The item bank's file and its record in the main database go, as after a loss.
    void LoseItemBank(int bank) {
        if (CItemBank* open = system->GetOpenItemBank()) {
            ASSERT_EQ(system->CloseItemBank(open), 1);
        }
        ASSERT_TRUE(QFile::remove(ItemBankFile(bank)));
        Execute(system_testing::MainFile(data), QStringLiteral("DELETE FROM MAIN WHERE bank_index = ?1"),
                {bank});
        Refresh();
    }

    // The names of the questions an item bank's file holds, in order, joined by commas.
    QString QuestionNames(int bank) {
        return Scalar(ItemBankFile(bank), QStringLiteral("SELECT group_concat(ques_name, ',') FROM "
                                                         "(SELECT ques_name FROM QUESTIONLINK ORDER BY 1)"))
            .toString();
    }

    CItemBank* FindItemBank(const QString& name) const {
        return system->GetItemBankList()->FindByNameAndOwner(name, teacher);
    }

    QTemporaryDir out;
    int teacher = 0;
    int science = 0;
    int cells = 0;
    int nucleus = 0;
    int quiz = 0;
    std::unique_ptr<shell_testing::ScriptedApp> app;
    CBankSystem* system = nullptr;
    CViewTreeItemBank* tree = nullptr;
};

TEST_F(BackupRestoreEndToEndTest, ATestBackedUpIsRestoredOverItselfAndAddedBackAfterItWasLost) {
    const QString backup = out.filePath(QStringLiteral("Quiz.bkt"));
    DialogAnswer backupDialog;
    AnswerWithChoice(QStringLiteral("dlg24332"), QString(), &backupDialog);
    AnswerNextFileDialog(backup);
    ChooseOn(tree->GetTestFolder(), QStringLiteral("Quiz"), id::kDuplicateBackupTest);
    EXPECT_TRUE(backupDialog.ran);
    ASSERT_TRUE(QFile::exists(backup)) << fakes.prompt.Texts().join(u'\n').toStdString();

    // The item bank is lost; its question lives on in the backup, which restores the test over
    // itself and makes the item bank again.
    LoseItemBank(science);
    DialogAnswer restoreDialog;
    AnswerNextFileDialog(backup);
    AnswerWithChoice(QStringLiteral("dlg24331"), QStringLiteral("radio1243"), &restoreDialog);
    fakes.prompt.ExpectYesNo(platform::IDYES); // replace the test
    ChooseOn(tree->GetTestFolder(), QStringLiteral("Quiz"), id::kAddRestoreTest);
    EXPECT_TRUE(restoreDialog.ran);
    EXPECT_TRUE(restoreDialog.radioEnabled) << "the test exists, so it can be restored";
    CItemBank* made = FindItemBank(QStringLiteral("Science"));
    ASSERT_NE(made, nullptr) << fakes.prompt.Texts().join(u'\n').toStdString();
    EXPECT_EQ(QuestionNames(made->GetId()), QStringLiteral("Nucleus"));
    EXPECT_EQ(Scalar(TestFile(quiz), QStringLiteral("SELECT bank_index FROM QUESTIONS")).toInt(),
              made->GetId());
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_TRUE(tree->currentItem()->text(0).endsWith(QStringLiteral("Quiz")));
    EXPECT_FALSE(Scalar(backup, QStringLiteral("SELECT csDateLastAdded FROM MISC")).isNull());

    // The test itself is lost: the backup adds it as a new test, with its question.
    ASSERT_TRUE(QFile::remove(TestFile(quiz)));
    Execute(system_testing::TestListFile(data), QStringLiteral("DELETE FROM TESTLIST WHERE test_index = ?1"),
            {quiz});
    Refresh();
    ASSERT_EQ(ChildEndingWith(tree->GetTestFolder(), QStringLiteral("Quiz")), nullptr);
    DialogAnswer addDialog;
    AnswerNextFileDialog(backup);
    AnswerWithChoice(QStringLiteral("dlg24331"), QStringLiteral("radio1243"), &addDialog);
    ASSERT_TRUE(shell_testing::Choose(*app->GetMainFrame(), id::kAddRestoreTest));
    EXPECT_TRUE(addDialog.ran);
    EXPECT_FALSE(addDialog.radioEnabled) << "no test of that name to restore";
    CTest* added = system->GetTestList()->FindByNameAndOwner(QStringLiteral("Quiz"), teacher);
    ASSERT_NE(added, nullptr) << fakes.prompt.Texts().join(u'\n').toStdString();
    const QString addedFile = TestFile(added->GetIndex());
    EXPECT_TRUE(QFile::exists(addedFile));
    EXPECT_EQ(Scalar(addedFile, QStringLiteral("SELECT count(*) FROM QUESTIONS")).toInt(), 1);
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_TRUE(tree->currentItem()->text(0).endsWith(QStringLiteral("Quiz")));
    EXPECT_FALSE(fakes.prompt.Pending());
}

TEST_F(BackupRestoreEndToEndTest, AnItemBankBackedUpIsRestoredOverItselfAndAddedBackAfterItWasLost) {
    const QString backup = out.filePath(QStringLiteral("Science.bkp"));
    DialogAnswer backupDialog;
    // The backup dialog asks for the file itself, on OK.
    AnswerWithChoice(QStringLiteral("dlg167"), QString(), &backupDialog);
    AnswerNextFileDialog(backup);
    ChooseOn(tree->GetItemBankFolder(), QStringLiteral("Science"), id::kDuplicateBackupItemBank);
    EXPECT_TRUE(backupDialog.ran);
    ASSERT_TRUE(QFile::exists(backup)) << fakes.prompt.Texts().join(u'\n').toStdString();

    // A question deleted since the backup comes back when the item bank is restored over itself.
    if (CItemBank* open = system->GetOpenItemBank()) {
        ASSERT_EQ(system->CloseItemBank(open), 1);
    }
    Execute(ItemBankFile(science), QStringLiteral("DELETE FROM QUESTIONLINK"));
    DialogAnswer restoreDialog;
    AnswerNextFileDialog(backup);
    AnswerWithChoice(QStringLiteral("dlg1563"), QStringLiteral("radio1225"), &restoreDialog);
    fakes.prompt.ExpectYesNo(platform::IDYES); // replace the item bank
    ChooseOn(tree->GetItemBankFolder(), QStringLiteral("Science"), id::kAddRestoreItemBank);
    EXPECT_TRUE(restoreDialog.ran);
    EXPECT_TRUE(restoreDialog.radioEnabled) << "the item bank exists, so it can be restored";
    EXPECT_EQ(QuestionNames(science), QStringLiteral("Nucleus"));
    EXPECT_EQ(system->GetItemBankList()->GetSize(), 1);

    // The item bank is lost: the backup adds it as a new item bank, listed in the tree.
    LoseItemBank(science);
    ASSERT_EQ(FindItemBank(QStringLiteral("Science")), nullptr);
    DialogAnswer addDialog;
    AnswerNextFileDialog(backup);
    AnswerWithChoice(QStringLiteral("dlg1563"), QStringLiteral("radio1225"), &addDialog);
    ASSERT_TRUE(shell_testing::Choose(*app->GetMainFrame(), id::kAddRestoreItemBank));
    EXPECT_TRUE(addDialog.ran);
    EXPECT_FALSE(addDialog.radioEnabled) << "no item bank of that name to restore";
    CItemBank* added = FindItemBank(QStringLiteral("Science"));
    ASSERT_NE(added, nullptr) << fakes.prompt.Texts().join(u'\n').toStdString();
    EXPECT_EQ(QuestionNames(added->GetId()), QStringLiteral("Nucleus"));
    EXPECT_NE(ChildEndingWith(tree->GetItemBankFolder(), QStringLiteral("Science")), nullptr);
    EXPECT_FALSE(fakes.prompt.Pending());
}

} // namespace
