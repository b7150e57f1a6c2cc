// Tools > Migrate Previous ExambryWIN Version driven through its boxes: the folder, the previous
// Administrator's password, the new name of a clashing user, and the merge.
#include "dialogs/EditUserDlg.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "shell/MainFrame.h"
#include "system/BankSystem.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/datafolder/DataFolderFixture.h"

#include <QAction>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <map>

namespace system_testing {
namespace {

using shell_testing::ScriptedApp;
using shell_testing::ScriptedAppTest;

// The id of the migrate command, triggered directly through FindAction.
constexpr int kMigratePreviousVersion = 32905;
// Compared word for word with the first prompt the command shows.
const QString kBackupFirst =
    QStringLiteral("It is highly recommanded that you backup your current Exambry\ndatabase files before "
                   "migrating the previous versions.\n\nDo you want to continue?");

// A snapshot of every file under the folder, subfolders included, keyed by path and holding its
// bytes. Comparing two snapshots detects any added, removed or changed file. A file that fails to
// open is recorded as a failure and stored with whatever was read.
std::map<QString, QByteArray> FolderContents(const QString& folder) {
    std::map<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        contents[it.filePath()] = file.readAll();
    }
    return contents;
}

// The data folder of the fixture is the current installation; the previous one has its own
// Administrator, a teacher of a name the current installation has, and another teacher.
class MigrationCommandTest : public ScriptedAppTest {
protected:
    void SetUp() override {
        ScriptedAppTest::SetUp();
        // The previous installation gets a user with the same name as one in the current
        // installation, plus one more user.
        ASSERT_TRUE(previous.IsValid());
        AddUser(QStringLiteral("Teacher"));
        previous.AddUser(QStringLiteral("Teacher"), QStringLiteral("pw"));
        previous.AddUser(QStringLiteral("Dora"), QStringLiteral("pw"));
    }

    // The Migrate box: Browse picks the previous installation, then OK.
    std::function<int(CMigrateDlg&)> PickPrevious() {
        // The returned hook makes Browse return the previous folder whatever path it is given,
        // clicks Browse (btn1042) and then OK (btn1), and reports the dialog's result.
        return [this](CMigrateDlg& dialog) {
            dialog.SetFolderPicker([this](const QString&) { return previous.Folder(); });
            dialog.show();
            dialog.findChild<QPushButton*>(QStringLiteral("btn1042"))->click();
            dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
            return dialog.result();
        };
    }
    // The login: the password typed, then OK.
    std::function<int(CMigrationLoginDlg&)> TypePassword(const QString& password) {
        return [password](CMigrationLoginDlg& dialog) {
            dialog.show();
            // The user name field is expected to be filled with Administrator already.
            EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edit893"))->text(),
                      QStringLiteral("Administrator"));
            dialog.findChild<QLineEdit*>(QStringLiteral("edit814"))->setText(password);
            dialog.findChild<QPushButton*>(QStringLiteral("btn1008"))->click();
            // A wrong password leaves the dialog open, so it is rejected here and the hook returns
            // Rejected instead of leaving the box up.
            if (dialog.result() != QDialog::Accepted)
                dialog.reject();
            return dialog.result();
        };
    }

    void Trigger(ScriptedApp& app) { app.GetMainFrame()->FindAction(kMigratePreviousVersion)->trigger(); }

    // The previous installation is made with its own administrator password.
    testing_support::DataFolderFixture previous{QStringLiteral("Old-admin-pw")};
};

TEST_F(MigrationCommandTest, TheAdministratorMergesThePreviousUsersRenamingTheClashingOne) {
    auto app = StartAs(QStringLiteral("Administrator"), data.AdministratorPassword());
    app->migrate = PickPrevious();
    // The typed password differs only in letter case from the one the previous folder was made
    // with, and the test expects the login to accept it.
    app->migrationLogin = TypePassword(QStringLiteral("OLD-ADMIN-PW"));
    // The clashing user is renamed, with the password typed twice, before the merge goes on.
    app->editUser = [](CEditUserDlg& dialog) {
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("edit893"))->setText(QStringLiteral("Teacher Two"));
        dialog.findChild<QLineEdit*>(QStringLiteral("edit900"))->setText(QStringLiteral("two-pw"));
        dialog.findChild<QLineEdit*>(QStringLiteral("edit901"))->setText(QStringLiteral("two-pw"));
        dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
        return dialog.result();
    };
    // Yes to the backup warning.
    fakes.prompt.ExpectYesNo(platform::IDYES);
    fakes.prompt.AllowOkBoxes();

    Trigger(*app);

    EXPECT_EQ(fakes.prompt.Texts().front(), kBackupFirst);
    EXPECT_EQ(fakes.prompt.Texts().back(), QStringLiteral("Migration is complete."));
    const CUserArray* users = app->GetBankSystem()->GetUserList();
    ASSERT_NE(users, nullptr);
    for (const char* name : {"Teacher", "Teacher Two", "Dora"})
        EXPECT_NE(users->FindByName(QString::fromLatin1(name)), nullptr) << name;
    // Four users: the current administrator, the existing user, the renamed one and the new one.
    // The previous administrator is not added as a user of its own.
    EXPECT_EQ(users->GetSize(), 4);
    ASSERT_NE(app->GetBankSystem()->GetCurrentUser(), nullptr);
    // The logged-in user is still an administrator, and the main database is still open after the
    // merge.
    EXPECT_TRUE(app->GetBankSystem()->GetCurrentUser()->IsAdministrator());
    EXPECT_NE(app->GetBankSystem()->GetMainDatabase(), nullptr);
}

TEST_F(MigrationCommandTest, StoppingAtAnyBoxChangesNeitherInstallation) {
    struct Case {
        const char* label;
        int backupAnswer;
        bool pickFolder;
        QString password; // empty: the login is cancelled
        int boxesRun;
    };
    // Each case stops at a later box: No to the warning opens no dialog; a cancelled Migrate box
    // opens one; a picked folder followed by a wrong password and Cancel opens two.
    const Case cases[] = {
        {"NoToTheBackupQuestion", platform::IDNO, false, {}, 0},
        {"MigrateBoxCancelled", platform::IDYES, false, {}, 1},
        {"WrongPasswordThenCancel", platform::IDYES, true, QStringLiteral("guess"), 2},
    };
    // One running program serves all the cases, so each stop must also leave it ready for the next
    // one.
    auto app = StartAs(QStringLiteral("Administrator"), data.AdministratorPassword());
    fakes.prompt.AllowOkBoxes();
    // The snapshots are taken once, before any case, so every case is compared with the untouched
    // installations.
    const auto currentBefore = FolderContents(data.Folder());
    const auto previousBefore = FolderContents(previous.Folder());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int boxesRun = 0;
        const auto pick = PickPrevious();
        // The hooks capture the loop's case, counter and helpers by reference and are replaced on
        // each pass, so they must not run after their pass ends.
        app->migrate = [&](CMigrateDlg& dialog) {
            ++boxesRun;
            return c.pickFolder ? pick(dialog) : QDialog::Rejected;
        };
        const auto type = TypePassword(c.password);
        app->migrationLogin = [&](CMigrationLoginDlg& dialog) {
            ++boxesRun;
            return type(dialog);
        };
        fakes.prompt.ExpectYesNo(c.backupAnswer);
        Trigger(*app);
        EXPECT_EQ(boxesRun, c.boxesRun);
        EXPECT_FALSE(fakes.prompt.Texts().contains(QStringLiteral("Migration is complete.")));
        // Both folders must match their snapshots byte for byte after each stop.
        EXPECT_TRUE(FolderContents(data.Folder()) == currentBefore);
        EXPECT_TRUE(FolderContents(previous.Folder()) == previousBefore);
    }
}

} // namespace
} // namespace system_testing
