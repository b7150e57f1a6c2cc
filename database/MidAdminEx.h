#pragma once

#include "database/MidAdmin.h"

#include <QString>

class CUserArray;
class CUserInfo;

// The administration database as the program uses it: loading the user list, applying the edits
// of the user-account dialog together with the users' folders, the login with its retry, the
// logout stamp, the upgrade of 4.X files and the remap of stored user folders.
class CMidAdminEx : public CMidAdmin {
public:
    static constexpr int kUserLoggedIn = 23;
    // The wait between tries of a login that finds the file busy.
    static constexpr int kLoginRetryMilliseconds = 2000;

    CMidAdminEx() = default;

    // Requeries the table and appends one record per row, in row order: 1, or the status of the
    // first row that cannot be read (the rows before it stay in the list).
    int LoadUserList(CUserArray& users);

    // Writes the login columns (UpdateUserLoginInfo with mask 2). A busy file is tried again every
    // 2 seconds; after 68 tries the user is asked whether to go on (No: 14). Any other failure
    // empties the record's signature and is returned, after a message unless the row's signature
    // changed meanwhile (2204).
    int SaveLoginWithRetry(CUserInfo& user, const QString& folder, const QString& expectedSignature);

    // Stamps the logout time into the record and empties its signature, then writes both to the
    // row on the login connection (nothing on a file without the login columns): 1, or the
    // statement's status.
    int StampLogout(CUserInfo& user);

    // A new folder name in the data folder, "U" and seven digits, followed by "\"; empty when no
    // name can be had there.
    QString MakeUserFolderPath(const QString& dataFolder) const;

    // Deletes the account's row unless the account is logged in (23, after a message naming it).
    int DeleteUserIfNotLoggedIn(const CUserInfo& user);

    // Applies the marks of the user-account dialog, walking the list in order: new accounts get a
    // folder, a row and a settings file; deleted accounts lose their row, settings file and
    // (empty) folder and leave the list, unless they are logged in; modified accounts are
    // rewritten. 1 when the walk reaches the end, else the status that ended it.
    int ApplyUserListChanges(CUserArray& users, const QString& dataFolder);
    // Opens the file at path when the table is not open, then ApplyUserListChanges; a failure of
    // the latter shows "Error updating user list to administration database.".
    int ApplyUserListChangesAndReport(const QString& path, CUserArray& users, const QString& dataFolder);

    // Adds the three login columns to the table of folder + "Admin.mdb": 1, or the schema change's
    // status after "Error adding new fields to database table.".
    int UpgradeAdminTo4X(const QString& folder);

    // In the file at path, every user folder that starts with oldPrefix (compared without regard
    // to case) loses it; other folders, also those holding it further on, stay: the status of the
    // statement.
    int RemapUserPaths(const QString& path, const QString& oldPrefix);

private:
    // The folder of an account inside the data folder (native), or empty when the stored folder is
    // not one plain folder name directly inside it.
    static QString UserFolderInside(const QString& dataFolder, const CUserInfo& user);
    int AddNewUser(CUserArray& users, int& position, const QString& dataFolder);
    int RemoveDeletedUser(CUserArray& users, int& position, const QString& dataFolder);
    QString AdministratorFolder(const CUserArray& users);
};
