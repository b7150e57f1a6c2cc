// Tools > Migrate Previous ExambryWIN Version: the previous installation's folder, the login with
// its Administrator's password, and the merge into this installation.
#include "dialogs/EditUserDlg.h"
#include "dialogs/MigrateDlg.h"
#include "dialogs/MigrationLoginDlg.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"

namespace {

constexpr int kMigratePreviousVersion = 32905;

const QString kBackupFirstQuestion =
    QStringLiteral("It is highly recommanded that you backup your current Exambry\ndatabase files before "
                   "migrating the previous versions.\n\nDo you want to continue?");

} // namespace

void CExambryWinApp::BindMigrationCommand() {
    mainFrame_->BindCommand(kMigratePreviousVersion, [this] { OnMigratePreviousVersion(); });
}

int CExambryWinApp::RunMigrateDialog(CMigrateDlg& dialog) {
    return dialog.exec();
}

int CExambryWinApp::RunMigrationLoginDialog(CMigrationLoginDlg& dialog) {
    return dialog.exec();
}

void CExambryWinApp::OnMigratePreviousVersion() {
    // Needs both the tree and the system object; without either the command does nothing.
    if (!treeView_ || !system_)
        return;
    // Anything but Yes to the backup warning ends the command before any dialog.
    if (platform::Prompt().YesNo(kBackupFirstQuestion) != platform::IDYES)
        return;

    CMigrateDlg folderBox(mainFrame_.get());
    // The folder box starts from this installation's data folder.
    folderBox.Form().SetFolders(system_->GetDataFolder());
    if (RunMigrateDialog(folderBox) != QDialog::Accepted)
        return;
    // The chosen folder is made native and given a trailing separator before it names the files
    // inside.
    const QString previousFolder =
        platform::AppendSeparator(platform::ToNativePath(folderBox.Form().GetFromFolder()));

    CUserInfo administrator;
    const auto adminFile = platform::ResolveInFolder(previousFolder, QStringLiteral("Admin.mdb"));
    // A missing Admin.mdb or a failed read of its administrator ends the command with no message.
    if (!adminFile || CBankSystem::ReadPreviousAdministrator(*adminFile, administrator) != 1)
        return;

    CMigrationLoginDlg login(mainFrame_.get());
    login.Form().SetDirectory(folderBox.Form().GetFromFolder());
    // The login form gets the previous administrator's name and stored password hash, not a plain
    // password.
    login.Form().SetAccount(administrator.GetName(), administrator.GetStoredPasswordHash());
    if (RunMigrationLoginDialog(login) != QDialog::Accepted)
        return;

    // A previous user whose name this installation has gets a new one in the Edit User dialog.
    const auto askNewUserName = [this](CUserInfo& user, const CUserArray& everyone) {
        CEditUserDlg dialog(mainFrame_.get());
        CEditUserForm& form = dialog.Form();
        form.SetUser(&user);
        form.SetUserList(&everyone);
        form.SetNewUser(true);
        form.SetChangePasswordMode(false);
        // Reports 1 when the user accepts the dialog and 2 otherwise; the form is in new-user mode
        // with password change off, and gets the full user list.
        return RunEditUserDialog(dialog) == QDialog::Accepted ? 1 : 2;
    };
    const int result = system_->MergePreviousInstallation(previousFolder, askNewUserName);
    // 1 and 2 each get their own message; every other status is reported as an error.
    if (result == 1)
        platform::Prompt().Ok(QStringLiteral("Migration is complete."));
    else if (result == 2)
        platform::Prompt().Ok(QStringLiteral("Migration has been aborted."));
    else
        platform::Prompt().Ok(QStringLiteral("Error migrating all database files."));
}
