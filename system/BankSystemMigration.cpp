// The system object's side of the migration of a previous installation: its databases are closed
// while the merge runs and opened again afterwards.
#include "database/MidAdminEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestListEx.h"
#include "model/RecordLists.h"
#include "model/UserIds.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/InstallationMerge.h"

#include <QFileInfo>

// Returns 1 only when Admin.mdb, Main.mdb and TList.mdb all resolve in the folder and each is a
// regular file; the first one missing gives 0.
int CBankSystem::SystemDatabasesPresent(const QString& folder) {
    for (const QString& name :
         {QStringLiteral("Admin.mdb"), QStringLiteral("Main.mdb"), QStringLiteral("TList.mdb")}) {
        const auto file = platform::ResolveInFolder(folder, name);
        if (!file || !QFileInfo(*file).isFile())
            return 0;
    }
    return 1;
}

int CBankSystem::ReadPreviousAdministrator(const QString& adminPath, CUserInfo& administrator) {
    // The record is given the administrator's id before it is read from the file at adminPath.
    administrator.SetUserId(user_id::kAdministrator);
    CMidAdminEx admin;
    return admin.ReadUserFromFile(adminPath, administrator);
}

int CBankSystem::MergePreviousInstallation(const QString& previousFolder,
                                           const AskNewUserName& askNewUserName) {
    // The id is kept before currentUser_ is cleared, so the same user can be looked up again in
    // the reopened admin data; the test list is reopened only if it was open before.
    const int userId = CurrentUserId();
    const bool testListWasOpen = midTestListEx_ != nullptr;
    // The merged databases take the place of these files only while no connection has them open.
    currentUser_ = nullptr;
    administrator_ = nullptr;
    DeleteAdminDatabase();
    DeleteMainDatabase();
    DeleteTestListDatabase();

    // The merge's result is returned only when every reopening succeeds; a reopening failure
    // returns its own status instead.
    const int result = CInstallationMerge(dataFolder_, previousFolder, askNewUserName).Run();

    // The admin database is reopened from systemFolder_, while the merge worked on dataFolder_.
    int status = OpenAdminDatabase(systemFolder_);
    if (status != 1) {
        platform::Prompt().Ok(
            QStringLiteral("Error initialize Exambry administration database information."));
        return status;
    }
    currentUser_ = userArray_->FindById(userId);
    FindAdministrator();
    status = OpenMainDatabase(userId);
    if (status != 1) {
        platform::Prompt().Ok(QStringLiteral("Error initializing main bank."));
        return status;
    }
    if (testListWasOpen) {
        status = OpenTestListDatabase(userId);
        if (status != 1)
            return status;
    }
    return result;
}
