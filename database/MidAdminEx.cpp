/*
 * Carries out the account work of the administration database on top of CMidAdmin's row
 * operations. The user-account dialog's marked list is walked by ApplyUserListChanges, which hands
 * each entry to AddNewUser, RemoveDeletedUser or UpdateAdminRecord. The first two also create or
 * remove the account's folder under the data folder and may shrink the list, so they move the
 * shared position themselves. Login and logout writes go through the separate login connection,
 * with the busy-file retry in SaveLoginWithRetry. The schema upgrade and the folder remap work on
 * a file by path rather than through the open recordsets.
 */
#include "database/MidAdminEx.h"

#include "database/ConflictRetry.h"
#include "database/FieldDefinition.h"
#include "database/StoredPathRemap.h"
#include "model/FileUtilities.h"
#include "model/RecordLists.h"
#include "model/ShellServices.h"
#include "model/UserIds.h"
#include "model/UserInfo.h"
#include "platform/DateText.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

void Show(const QString& text) {
    platform::Prompt().Ok(text);
}

// The login columns, as name, type and size, that UpgradeAdminTo4X adds to the table in this
// order.
const CFieldDefinitionArray::Row kLoginColumns[] = {
    {"csDateTimeLogin", ado::adVarWChar, 20},
    {"csDateTimeLogout", ado::adVarWChar, 20},
    {"csSignatureLogin", ado::adVarWChar, 50},
};

} // namespace

// Stops at the first row that fails and keeps the records already appended. Positions are 1-based
// as GetUserAtPosition expects, so a table of 3 rows reads positions 1, 2 and 3.
int CMidAdminEx::LoadUserList(CUserArray& users) {
    int status = Requery();
    if (status != 1)
        return status;
    const int count = GetUserCount();
    for (int position = 1; position <= count; ++position) {
        auto user = std::make_unique<CUserInfo>();
        status = GetUserAtPosition(position, *user);
        if (status != 1)
            return status;
        users.Add(std::move(user));
    }
    return 1;
}

int CMidAdminEx::SaveLoginWithRetry(CUserInfo& user, const QString& folder,
                                    const QString& expectedSignature) {
    CConflictRetry retry(QStringLiteral(
        "A conflict has occurred while opening the administration database.\nThis occurs when two "
        "or more users try to open the administration\ndatabase at the same time.\nDo you want to "
        "retry?"));
    // Only a busy file loops. Success returns at once, and any other status leaves after the
    // record's signature is cleared, since nothing was written to the row.
    for (;;) {
        const int status = UpdateUserLoginInfo(user, folder, expectedSignature, kLoginFields);
        if (status == 1)
            return 1;
        if (status != kFileBusy) {
            // A changed signature means another workstation changed the row meanwhile; it is
            // returned without this message.
            if (status != kSignatureChanged)
                Show(QStringLiteral("Error updating user login signature to Admin Database"));
            user.SetSignatureLogin(QString());
            return status;
        }
        // retry decides whether to go on, asking the user with the message above; a refusal ends
        // the login as busy.
        if (!retry.Again())
            return kFileBusy;
        platform::Delay().Sleep(kLoginRetryMilliseconds);
    }
}

int CMidAdminEx::StampLogout(CUserInfo& user) {
    user.SetLogoutTime(platform::FormatDateText(platform::Clock().Now()));
    user.SetSignatureLogin(QString());
    // The record is stamped and its signature emptied even on a file without the login columns,
    // where nothing is written and 1 is returned.
    if (GetAdminFieldCount() <= kColumnsWithoutLogin)
        return 1;
    // Runs on the login connection, not the main one, with the values bound as parameters; the row
    // is picked by user id alone.
    return Ado().ExecuteSQL(
        LoginConnection(),
        QStringLiteral("UPDATE ADMIN SET csDateTimeLogout = ?1, csSignatureLogin = ?2 WHERE userid = ?3"),
        {user.GetLogoutTime(), user.GetSignatureLogin(), user.GetUserId()});
}

QString CMidAdminEx::MakeUserFolderPath(const QString& dataFolder) const {
    CUniqueFileName names;
    names.SetPrefix(QStringLiteral("U"));
    QString folder = dataFolder;
    names.SetDirectory(folder);
    // The generator claims the name with an empty file; the caller makes a folder of that name.
    const QString path = names.MakeUniquePath();
    if (path.isEmpty())
        return {};
    // The empty file that reserved the name is removed so that a folder can be made under that
    // name. The trailing backslash marks the result as a folder.
    QFile::remove(platform::ToNativePath(path));
    return path + u'\\';
}

int CMidAdminEx::DeleteUserIfNotLoggedIn(const CUserInfo& user) {
    CUserInfo stored;
    // A fresh record holding only the id is read, so the check sees the row's current login
    // signature rather than whatever the caller's copy holds.
    stored.SetUserId(user.GetUserId());
    const int status = GetAdminRecordByUserID(stored);
    if (status != 1)
        return status;
    if (stored.HasSignatureLogin()) {
        Show(QStringLiteral("Unable to delete user \"%1\" who is currently logged in.").arg(user.GetName()));
        return kUserLoggedIn;
    }
    return DeleteAdminRecord(user);
}

QString CMidAdminEx::UserFolderInside(const QString& dataFolder, const CUserInfo& user) {
    // The stored folder ends with a separator, which is stripped. Anything IsPlainFileName then
    // rejects yields an empty result.
    const QString name = platform::StripSeparator(user.GetUserPath());
    if (!platform::IsPlainFileName(name))
        return {};
    return platform::ResolveInFolder(platform::ToNativePath(dataFolder), name).value_or(QString());
}

QString CMidAdminEx::AdministratorFolder(const CUserArray& users) {
    // The list entry is preferred, as it carries the dialog's view of the Administrator; the row
    // is read only when the list lacks that id.
    if (const CUserInfo* administrator = users.FindById(user_id::kAdministrator))
        return administrator->GetUserPath();
    CUserInfo administrator;
    administrator.SetUserId(user_id::kAdministrator);
    return GetAdminRecordByUserID(administrator) == 1 ? administrator.GetUserPath() : QString();
}

int CMidAdminEx::AddNewUser(CUserArray& users, int& position, const QString& dataFolder) {
    CUserInfo* user = users.GetAt(position);
    const QString folder = MakeUserFolderPath(dataFolder);
    const QString nativeFolder = platform::ToNativePath(folder);
    // A folder that cannot be named or created drops the entry from the list and returns 1, so the
    // walk goes on. Position stays, and the next entry has moved into it.
    if (folder.isEmpty() || platform::MakeSharedFolder(nativeFolder) != platform::FileError::None) {
        Show(QStringLiteral("Error creating new user path for \"%1\".").arg(user->GetName()));
        users.Remove(user);
        return 1;
    }
    // The stored folder is relative to the data folder. With dataFolder "D:\Data\" and folder
    // "D:\Data\U1234567\", the row gets "U1234567\".
    user->SetUserPath(folder.mid(dataFolder.size()));
    const int status = AddUser(*user);
    if (status != 1) {
        QDir().rmdir(nativeFolder); // nothing was written into it yet
        return status;
    }
    // The settings file is written only after the row exists, with the data folder and the
    // Administrator's folder.
    WriteDefaultSettings(folder + kSettingsFileName, dataFolder, AdministratorFolder(users));
    user->ClearChangeMarks();
    // Only an entry that stays in the list advances the position.
    ++position;
    return 1;
}

int CMidAdminEx::RemoveDeletedUser(CUserArray& users, int& position, const QString& dataFolder) {
    CUserInfo* user = users.GetAt(position);
    // The row goes first: the settings of an account that stays (logged in) are kept.
    const int status = DeleteUserIfNotLoggedIn(*user);
    // A logged-in account keeps its row, its folder, its marks and its place in the list; the walk
    // moves past it.
    if (status == kUserLoggedIn) {
        ++position;
        return 1;
    }
    if (status != 1)
        return status;

    // Only a folder directly inside the data folder is touched, never one that is a link to another
    // place, and only when it is empty once its settings file is gone.
    const QString folder = UserFolderInside(dataFolder, *user);
    // A folder reached through a link is left on disk. The entry leaves the list with a message
    // and 1 keeps the walk going, though its row is already deleted.
    if (!folder.isEmpty() &&
        !platform::IsInsideFolderWithoutLinks(platform::ToNativePath(dataFolder), folder)) {
        Show(platform::LinkedFolderMessage(dataFolder + user->GetUserPath()));
        users.Remove(user);
        return 1;
    }
    bool removed = false;
    if (!folder.isEmpty()) {
        if (const auto settings = platform::ResolveInFolder(folder, kSettingsFileName))
            QFile::remove(*settings);
        // rmdir fails on a folder that still holds files, so such a folder survives. A folder that
        // no longer exists counts as removed.
        removed = QDir().rmdir(folder) || !QFileInfo::exists(folder);
    }
    // An empty result of UserFolderInside also ends here, with a message naming the stored path.
    if (!removed)
        Show(QStringLiteral("Error deleting user path for \"%1\".").arg(dataFolder + user->GetUserPath()));
    users.Remove(user);
    return 1;
}

int CMidAdminEx::ApplyUserListChanges(CUserArray& users, const QString& dataFolder) {
    // The separator is appended so that the helpers can cut the data folder's length off a full
    // folder path.
    const QString folder = platform::AppendSeparator(dataFolder);
    int position = 0;
    // GetSize is read on each round because AddNewUser and RemoveDeletedUser can remove the entry
    // at position.
    while (position < users.GetSize()) {
        CUserInfo* user = users.GetAt(position);
        int status = 1;
        if (user->GetAdded()) {
            status = AddNewUser(users, position, folder);
        } else if (user->GetDeleted()) {
            status = RemoveDeletedUser(users, position, folder);
        } else {
            if (user->GetModified()) {
                // ResetLogin also rewrites the logout stamp and signature, so the row no longer
                // shows the account as logged in.
                status = UpdateAdminRecord(*user, user->GetResetLogin() ? kAccountFields | kLogoutFields
                                                                        : kAccountFields);
                if (status == 1)
                    user->ClearChangeMarks();
            }
            ++position;
        }
        if (status != 1)
            return status;
    }
    return 1;
}

int CMidAdminEx::ApplyUserListChangesAndReport(const QString& path, CUserArray& users,
                                               const QString& dataFolder) {
    // An object that is already open is used as it is, whatever path it was opened on, and it
    // stays open afterwards.
    if (!IsOpen()) {
        const int opened = Open(path);
        if (opened != 1)
            return opened;
    }
    const int status = ApplyUserListChanges(users, dataFolder);
    if (status != 1)
        Show(QStringLiteral("Error updating user list to administration database."));
    return status;
}

int CMidAdminEx::UpgradeAdminTo4X(const QString& folder) {
    const CFieldDefinitionArray fields(kLoginColumns);
    // Works on the file by path, not through this object's connections.
    const int status =
        Ado().AddNewFieldToTable(platform::AppendSeparator(folder) + QStringLiteral("Admin.mdb"),
                                 QStringLiteral("Admin"), false, fields);
    if (status != 1)
        Show(QStringLiteral("Error adding new fields to database table."));
    return status;
}

int CMidAdminEx::RemapUserPaths(const QString& path, const QString& oldPrefix) {
    // Only a folder that starts with the old root is made relative to it (without regard to case, as
    // the file system of the data folder compares); the root is a value.
    return Ado().ExecuteSQLOnFile(
        path, stored_path::RemapStatement(QStringLiteral("ADMIN"), QStringLiteral("userpath")), {oldPrefix});
}
