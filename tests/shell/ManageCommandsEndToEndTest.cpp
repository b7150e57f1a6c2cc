// File > Manage > Delete Item Bank, Delete Test, Duplicate/Backup Instructions and Add/Restore
// Instructions as a teacher uses them in the running program: chosen from the menu, answered in
// their own dialogs and the file dialogs.
#include "model/RecordLists.h"
#include "shell/MainFrame.h"
#include "shell/ManageCommands.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "tests/shell/FileDialogSteps.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/shell/WorkbenchSteps.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

using shell_testing::AnswerNextFileDialog;
using shell_testing::ChildEndingWith;
using shell_testing::ScriptedAppTest;
using testing_support::AnswerNextModal;
using testing_support::Control;

namespace id {
// Command ids for the Manage entries, used with Choose and FindAction.
constexpr int kDeleteItemBank = 32602;
constexpr int kBackupInstructions = 32915;
constexpr int kRestoreInstructions = 32916;
constexpr int kDeleteTest = 32918;
} // namespace id

// The question type value passed to AddQuestion for the single seeded question.
constexpr int kTrueFalse = 1;

// The buttons of the Yes-to-All question.
enum class Answer { Yes, YesToAll, No, Cancel };

// Maps each answer to the object name of its button in the Yes-to-All dialog. The final return is
// only reached for a value outside the enum.
QString ButtonOf(Answer answer) {
    switch (answer) {
    case Answer::Yes:
        return QStringLiteral("btn1");
    case Answer::YesToAll:
        return QStringLiteral("btn4");
    case Answer::No:
        return QStringLiteral("btn7");
    case Answer::Cancel:
        return QStringLiteral("btn2");
    }
    return {};
}

// What the Yes-to-All questions showed.
struct Asked {
    QStringList prompts;
    QStringList captions;
};

// Answers the next Yes-to-All questions in turn, each by its button, recording what they asked.
void AnswerYesToAll(std::vector<Answer> answers, std::shared_ptr<Asked> asked) {
    // With no answers left nothing is registered, and the recursion below stops here.
    if (answers.empty())
        return;
    // The handler copies the vector and shares the record, so both outlive this call until the
    // dialog opens.
    AnswerNextModal(QStringLiteral("dlg178"), [answers, asked](QDialog& dialog) {
        asked->prompts << Control<QLabel>(&dialog, QStringLiteral("static2031"))->text();
        asked->captions << dialog.windowTitle();
        // The handler for the next question is registered before the click, because the click can
        // make the command open that question at once. For example, {No, YesToAll} records the
        // first prompt, queues {YesToAll}, then clicks btn7.
        AnswerYesToAll({answers.begin() + 1, answers.end()}, asked);
        Control<QPushButton>(&dialog, ButtonOf(answers.front()))->click();
    });
}

class ManageCommandsEndToEndTest : public ScriptedAppTest {
protected:
    void SetUp() override {
        ScriptedAppTest::SetUp();
        ASSERT_TRUE(out.isValid());
        teacher = AddUser(QStringLiteral("Teacher"));
        robin = AddUser(QStringLiteral("Robin"));
        geology = AddItemBank(QStringLiteral("Geology"), teacher);
        const int rocks = AddObjective(geology, QStringLiteral("Rocks"));
        AddQuestion(geology, rocks, kTrueFalse, QStringLiteral("Basalt"));
        // The shared bank lists the second user as a secondary user, with its other slots at -1.
        shared = AddItemBank(QStringLiteral("Shared"), teacher, {robin, -1, -1, -1, -1});
        quiz = AddTest(QStringLiteral("Quiz"), teacher);
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"})
            AddInstruction(QString::fromLatin1(name), teacher);
        // Every instruction's contents become "original " plus its name, for example "original
        // Beta", so a restored row can be told apart from the later "changed" text.
        Execute(system_testing::MainFile(data),
                QStringLiteral("UPDATE INSTRUCTION SET instruct_contents = 'original ' || instruct_name"));
        // The program starts only after the data is seeded, so the tree shows the banks, test and
        // instructions from the start.
        app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
        ASSERT_NE(app, nullptr);
        system = app->GetBankSystem();
        tree = app->GetTreeView();
        frame = app->GetMainFrame();
        ASSERT_NE(tree, nullptr);
    }

    void TearDown() override {
        // ExitInstance runs only when the start-up succeeded.
        if (app)
            app->ExitInstance();
        ScriptedAppTest::TearDown();
    }

    void Select(QTreeWidgetItem* folder, const QString& label) {
        // Items are matched by the end of their text, and the selection becomes the current item
        // that the commands act on.
        QTreeWidgetItem* item = ChildEndingWith(folder, label);
        ASSERT_NE(item, nullptr) << label.toStdString();
        tree->setCurrentItem(item);
    }

    // The user is logged in on some workstation (his login signature is set) or not.
    void SetLoggedIn(int user, bool loggedIn) {
        // A non-empty login signature marks the user as logged in; an empty one clears it.
        Execute(system_testing::AdminFile(data),
                QStringLiteral("UPDATE ADMIN SET csSignatureLogin = ?1 WHERE userid = ?2"),
                {loggedIn ? QStringLiteral("Robin - 12/14/06 09:30:05") : QString(), user});
    }

    int MainRows(const QString& table, const QString& where, const QVariantList& params) {
        // The table and the condition are pasted into the SQL, while the values are bound as
        // parameters.
        return Scalar(system_testing::MainFile(data),
                      QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), params)
            .toInt();
    }
    QString Contents(const QString& name) {
        // group_concat joins the contents of every row with that name using '|'. When no row
        // matches, the result converts to an empty string, which is how a deleted instruction
        // shows.
        return Scalar(system_testing::MainFile(data),
                      QStringLiteral("SELECT group_concat(instruct_contents, '|') FROM INSTRUCTION WHERE "
                                     "instruct_name = ?1"),
                      {name})
            .toString();
    }

    QTemporaryDir out;
    int teacher = 0;
    int robin = 0;
    int geology = 0;
    int shared = 0;
    // Ids of the seeded user, banks and test, set in SetUp and used to find files and rows.
    int quiz = 0;
    std::unique_ptr<shell_testing::ScriptedApp> app;
    CBankSystem* system = nullptr;
    CViewTreeItemBank* tree = nullptr;
    CMainFrame* frame = nullptr;
};

TEST_F(ManageCommandsEndToEndTest, AClosedItemBankIsBackedUpOnRequestAndThenDeleted) {
    const QString file = ItemBankFile(geology);
    const QString backup = out.filePath(QStringLiteral("Geology.bkp"));
    Select(tree->GetItemBankFolder(), QStringLiteral("Geology"));
    // The bank is closed, shown by its unexpanded node; this is the case the test name covers.
    ASSERT_FALSE(tree->currentItem()->isExpanded());
    // The answers are used in order: first the delete confirmation, then the offer to make a copy
    // first.
    fakes.prompt.ExpectYesNo(platform::IDYES); // delete it
    fakes.prompt.ExpectYesNo(platform::IDYES); // make a copy first
    fakes.prompt.AllowOkBoxes();
    bool backupDialogRan = false;
    // The backup dialog is accepted through btn1, and the flag proves it was shown.
    AnswerNextModal(QStringLiteral("dlg167"), [&backupDialogRan](QDialog& dialog) {
        backupDialogRan = true;
        Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
    });
    AnswerNextFileDialog(backup);
    // Choose returns false for a greyed command, as the next test shows, so this also asserts that
    // the command was live.
    ASSERT_TRUE(shell_testing::Choose(*frame, id::kDeleteItemBank));

    EXPECT_TRUE(backupDialogRan);
    EXPECT_TRUE(QFile::exists(backup)) << "the copy offered before the delete";
    EXPECT_TRUE(fakes.prompt.Texts().contains(QStringLiteral("Are you sure you want to delete the item bank "
                                                             "Geology?")));
    // The delete removes the bank file, its MAIN rows and its tree node, and leaves the other bank
    // in place.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(MainRows(QStringLiteral("MAIN"), QStringLiteral("bank_index = ?1"), {geology}), 0);
    EXPECT_EQ(ChildEndingWith(tree->GetItemBankFolder(), QStringLiteral("Geology")), nullptr);
    EXPECT_NE(ChildEndingWith(tree->GetItemBankFolder(), QStringLiteral("Shared")), nullptr);
    // Every queued answer was used, so no question went unasked.
    EXPECT_FALSE(fakes.prompt.Pending());
}

TEST_F(ManageCommandsEndToEndTest, AnItemBankIsKeptWhileItsSecondaryUserIsLoggedIn) {
    Select(tree->GetItemBankFolder(), QStringLiteral("Shared"));
    SetLoggedIn(robin, true);
    // With the secondary user logged in, the command is greyed and Choose refuses it.
    EXPECT_FALSE(shell_testing::Choose(*frame, id::kDeleteItemBank)) << "greyed while Robin is logged in";

    // Robin logs in after the menu was opened: the command refuses with a message.
    SetLoggedIn(robin, false);
    // The command is enabled while the user is logged out, then the user logs in again before the
    // trigger; the check therefore has to happen again when the command runs.
    frame->UpdateCommandUI();
    QAction* action = frame->FindAction(id::kDeleteItemBank);
    ASSERT_TRUE(action && action->isEnabled());
    SetLoggedIn(robin, true);
    fakes.prompt.ExpectOk();
    // trigger() skips the menu's update step, so the enabled state from before the login is still
    // in force.
    action->trigger();
    EXPECT_EQ(LastBox(), CManageCommands::kHeldBySecondaryUserMessage.arg(QStringLiteral("Shared")));
    // The refusal leaves the bank file untouched.
    EXPECT_TRUE(QFile::exists(ItemBankFile(shared)));

    // Logged out again: the delete runs; No keeps the item bank.
    SetLoggedIn(robin, false);
    // Answering No to the confirmation must keep the bank.
    fakes.prompt.ExpectYesNo(platform::IDNO);
    ASSERT_TRUE(shell_testing::Choose(*frame, id::kDeleteItemBank));
    EXPECT_TRUE(fakes.prompt.Texts().last().startsWith(QStringLiteral("Are you sure")));
    EXPECT_TRUE(QFile::exists(ItemBankFile(shared)));
    EXPECT_FALSE(fakes.prompt.Pending());
}

TEST_F(ManageCommandsEndToEndTest, ATestIsDeletedThroughTheMenu) {
    const QString file = TestFile(quiz);
    ASSERT_TRUE(QFile::exists(file));
    Select(tree->GetTestFolder(), QStringLiteral("Quiz"));
    fakes.prompt.ExpectYesNo(platform::IDYES);
    // The confirmation text names the test in quotes.
    ASSERT_TRUE(shell_testing::Choose(*frame, id::kDeleteTest));
    EXPECT_EQ(fakes.prompt.Texts().last(),
              QStringLiteral("Do you want to delete the selected test \"Quiz\"?"));
    // The delete removes the test's file, its TESTLIST row, its tree node and its entry in the
    // in-memory list.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(Scalar(system_testing::TestListFile(data),
                     QStringLiteral("SELECT count(*) FROM TESTLIST WHERE test_index = ?1"), {quiz})
                  .toInt(),
              0);
    EXPECT_EQ(ChildEndingWith(tree->GetTestFolder(), QStringLiteral("Quiz")), nullptr);
    EXPECT_EQ(system->GetTestList()->FindByNameAndOwner(QStringLiteral("Quiz"), teacher), nullptr);
    EXPECT_FALSE(fakes.prompt.Pending());
}

TEST_F(ManageCommandsEndToEndTest, InstructionsBackedUpComeBackWithTheYesToAllChoices) {
    const QString backup = out.filePath(QStringLiteral("Mine.bki"));
    fakes.prompt.AllowOkBoxes();
    AnswerNextFileDialog(backup);
    // The backup is its own database file, which can be queried directly; it holds all four
    // instructions.
    ASSERT_TRUE(shell_testing::Choose(*frame, id::kBackupInstructions));
    ASSERT_TRUE(QFile::exists(backup)) << fakes.prompt.Texts().join(u'\n').toStdString();
    EXPECT_EQ(Scalar(backup, QStringLiteral("SELECT count(*) FROM INSTRUCTION")).toInt(), 4);

    // Changed since, and Gamma deleted.
    Execute(system_testing::MainFile(data),
            QStringLiteral("UPDATE INSTRUCTION SET instruct_contents = 'changed'"));
    // After the backup every instruction is changed and Gamma is deleted, so a restore meets three
    // clashes and one instruction that is new again.
    Execute(system_testing::MainFile(data),
            QStringLiteral("DELETE FROM INSTRUCTION WHERE instruct_name = 'Gamma'"));

    // Cancel, then Yes to abort: nothing is written.
    auto cancelled = std::make_shared<Asked>();
    AnswerNextFileDialog(backup);
    // Cancel at the first clash, then Yes to the abort question.
    AnswerYesToAll({Answer::Cancel}, cancelled);
    fakes.prompt.ExpectYesNo(platform::IDYES);
    ASSERT_TRUE(shell_testing::Choose(*frame, id::kRestoreInstructions));
    EXPECT_EQ(fakes.prompt.Texts().last(),
              QStringLiteral("Do you want to abort the instruction restore process?"));
    ASSERT_EQ(cancelled->prompts.size(), 1);
    EXPECT_EQ(cancelled->captions.front(), QStringLiteral("Exambry"));
    // Nothing was written, so Gamma is still absent.
    EXPECT_EQ(Contents(QStringLiteral("Gamma")), QString());

    // No to the first, Yes to All at the second: the third is replaced without a question and the
    // deleted one comes back.
    auto asked = std::make_shared<Asked>();
    AnswerNextFileDialog(backup);
    // No to the first clash and Yes to All at the second, so the third clash is replaced without a
    // question.
    AnswerYesToAll({Answer::No, Answer::YesToAll}, asked);
    ASSERT_TRUE(shell_testing::Choose(*frame, id::kRestoreInstructions));
    // Exactly two questions are expected; the prompts are printed if the count is wrong.
    ASSERT_EQ(asked->prompts.size(), 2) << asked->prompts.join(u'\n').toStdString();
    QStringList kept;
    // The test does not fix which clash comes first. The loop finds the one named in the first
    // prompt: that instruction keeps "changed", and the other two return to "original" plus their
    // name.
    for (const QString& name : {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Delta")}) {
        const QString question = QStringLiteral("An instruction \"%1\" already exists in the system "
                                                "database.\nDo you want to replace the existing instruction?")
                                     .arg(name);
        if (asked->prompts.front() == question)
            kept << name;
        EXPECT_EQ(Contents(name),
                  kept.contains(name) ? QStringLiteral("changed") : QStringLiteral("original ") + name)
            << name.toStdString();
    }
    EXPECT_EQ(kept.size(), 1) << "the instruction answered No";
    EXPECT_EQ(Contents(QStringLiteral("Gamma")), QStringLiteral("original Gamma"));
    // Two instructions replaced (the clashes not answered No) and one added (Gamma).
    EXPECT_EQ(fakes.prompt.Texts().last(),
              QStringLiteral("Instruction restore is complete.\nTotal instructions restored: 2\nTotal new "
                             "instructions added: 1\n"));
    // After the restore the instructions folder is open and shows the instruction that came back.
    EXPECT_TRUE(tree->GetInstructionFolder()->isExpanded());
    EXPECT_NE(ChildEndingWith(tree->GetInstructionFolder(), QStringLiteral("Gamma")), nullptr);
    EXPECT_FALSE(fakes.prompt.Pending());
}

} // namespace
