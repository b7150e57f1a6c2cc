/*
 * Keeps the ADMIN user table of the admin database file. Open uses two connections to the file:
 * one holds the ADMIN and MAXID recordsets, the other is kept for login bookkeeping and outlasts
 * Close. User rows are read, added, updated and deleted. A new user id comes from the first MAXID
 * row, read before the row is added and written after it. Writes go through WriteUserFields, which
 * picks columns by a mask and decides what goes into the password column; after a successful write
 * the user object holds the stored hash and no typed password. Login updates run in a transaction
 * on the second connection and are refused when the row's login signature has changed.
 */
#include "database/MidAdmin.h"

#include "database/DatabasePassword.h"
#include "database/RowAccess.h"
#include "model/PasswordHash.h"
#include "model/Status.h"
#include "model/TextCompare.h"
#include "model/UserInfo.h"
#include "platform/DateText.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

// Bound to the user id at ?1; every lookup by user goes through SelectUser with this text.
const QString kSelectUser = QStringLiteral("select * from ADMIN where userid = ?1");

// The last login date as the account dialogs show it: the date text with two blanks before the
// time. No date (Null, or a value that is not a date) reads as empty.
QString LastLoginText(const std::optional<QDateTime>& when) {
    if (!when)
        return {};
    QString text = platform::FormatDateText(*when);
    const qsizetype blank = text.indexOf(u' ');
    // A text with a blank between date and time gets a second blank at that place; a text without
    // a blank stays as it is.
    if (blank >= 0)
        text.insert(blank, u' ');
    return text;
}

// The stored form of a text; raises when it cannot be made.
QString Hashed(const QString& text) {
    QString hash = password::HashPassword(text);
    // Raising CAdoError lets each caller's catch block report the failure under its own operation
    // name and cancel the pending edit.
    if (hash.isEmpty())
        throw CAdoError(ado::E_UNEXPECTED, QStringLiteral("The password could not be hashed."),
                        QStringLiteral("ExambryWIN"));
    return hash;
}

// What goes into the password column of the account's row, if anything. A typed password is always
// hashed, whatever it looks like. Without one the stored password stays: a new row takes it (a hash
// read from another row, or empty), a row that has one keeps it; only plain text written before
// hashing is replaced by its hash.
std::optional<QString> PasswordToWrite(const CUserInfo& user, bool newRow) {
    if (!user.GetTypedPassword().isEmpty())
        return Hashed(user.GetTypedPassword());
    const QString& stored = user.GetStoredPasswordHash();
    if (!stored.isEmpty() && !password::IsPasswordHash(stored))
        return Hashed(stored);
    // A new row always gets a value in the password column, even an empty one, while an existing
    // row is left untouched here.
    if (newRow)
        return stored;
    return std::nullopt;
}

// After a successful write: the record holds the stored password written, and no typed one.
void KeepStoredPassword(CUserInfo& user, const std::optional<QString>& stored) {
    if (!stored)
        return;
    user.SetStoredPasswordHash(*stored);
    user.SetTypedPassword(QString()); // not kept once it is stored
}

void Show(const QString& text) {
    platform::Prompt().Ok(text);
}

} // namespace

CMidAdmin::~CMidAdmin() {
    Close();
    // The login connection is closed only here, because Close leaves it open.
    ado_.CloseConnection(loginConnection_);
}

int CMidAdmin::Open(const QString& path) {
    // Both connections must open; a login connection that fails makes the whole open fail with
    // kConnectionNotOpened, after one box.
    if (ado_.OpenConnection(connection_, path, QString(), database::DatabasePassword(),
                            CAdoHelper::kFileTypeMdb) != 1 ||
        OpenLoginConnection(path) != 1) {
        Show(QStringLiteral("Error opening connection for Admin Database - %1").arg(path));
        return status::kConnectionNotOpened;
    }
    // A table that fails returns kTableNotOpened, with the connections and any table opened before
    // left open until Close.
    if (ado_.OpenTable(connection_, admin_, QStringLiteral("select * from ADMIN ")) != 1) {
        Show(QStringLiteral("Error opening Admin table - %1").arg(path));
        return status::kTableNotOpened;
    }
    if (ado_.OpenTable(connection_, maxId_, QStringLiteral("select * from MAXID ")) != 1) {
        Show(QStringLiteral("Error opening AdminMaxID table - %1").arg(path));
        return status::kTableNotOpened;
    }
    return 1;
}

int CMidAdmin::OpenInFolder(const QString& folder) {
    return Open(platform::AppendSeparator(folder) + kFileName);
}

int CMidAdmin::OpenLoginConnection(const QString& path) {
    // Same path, file type and password as the main connection.
    return ado_.OpenConnection(loginConnection_, path, QString(), database::DatabasePassword(),
                               CAdoHelper::kFileTypeMdb);
}

int CMidAdmin::Close() {
    ado_.CloseTable(admin_);
    ado_.CloseTable(maxId_);
    // loginConnection_ stays open so that UpdateUserLoginInfo can run after Close.
    ado_.CloseConnection(connection_);
    return 1;
}

int CMidAdmin::Requery() {
    return ado_.RefreshRecordset(admin_);
}

int CMidAdmin::GetUserCount() const {
    return ado_.ADO_GetRecordCount(admin_);
}

int CMidAdmin::GetAdminFieldCount() const {
    return ado_.GetFieldCount(admin_);
}

int CMidAdmin::GetUserAtPosition(int position, CUserInfo& user) {
    // A failed move returns its status without reading, so user keeps its earlier values.
    const int status = ado_.ADO_PutCurrentRecordNumber(admin_, position);
    if (status != 1)
        return status;
    return GetUserInfoFromRecordset(admin_, user);
}

int CMidAdmin::SelectUser(const AdoConnectionPtr& conn, AdoRecordsetPtr& rs, int userId) const {
    // Gives 1 with rs on the user's row, or another status such as status::kNotFound, which
    // UpdateUserLoginInfo tells apart from other failures.
    return ado_.GetNonEmptyTableViaSQL(conn, rs, kSelectUser, {userId});
}

int CMidAdmin::GetAdminRecordByUserID(CUserInfo& user) {
    AdoRecordsetPtr rs;
    const int selected = SelectUser(connection_, rs, user.GetUserId());
    if (selected != 1)
        return selected;
    return GetUserInfoFromRecordset(rs, user);
}

int CMidAdmin::GetUserInfoFromRecordset(const AdoRecordsetPtr& rs, CUserInfo& user) const {
    try {
        user.SetName(database::FieldText(ado_, rs, QStringLiteral("name")));
        user.SetStoredPasswordHash(database::FieldText(ado_, rs, QStringLiteral("password")));
        user.SetUserPath(database::FieldText(ado_, rs, QStringLiteral("userpath")));
        user.SetTestFilePath(database::FieldText(ado_, rs, QStringLiteral("testfilePath")));
        user.SetUserId(ado_.GetFieldLong(rs, QStringLiteral("userid")));
        user.SetLastLoginDate(LastLoginText(ado_.GetFieldDate(rs, QStringLiteral("last_login_date"))));
        // Only a table with more than kColumnsWithoutLogin columns is read for the three login
        // columns; otherwise user keeps its earlier login, logout and signature values.
        if (ado_.GetFieldCount(rs) > kColumnsWithoutLogin) {
            user.SetLoginTime(database::FieldText(ado_, rs, QStringLiteral("csDateTimeLogin")));
            user.SetLogoutTime(database::FieldText(ado_, rs, QStringLiteral("csDateTimeLogout")));
            user.SetSignatureLogin(database::FieldText(ado_, rs, QStringLiteral("csSignatureLogin")));
        }
        return 1;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetUserInfoFromRecordset"));
        return 0;
    }
}

std::optional<QString> CMidAdmin::WriteUserFields(const AdoRecordsetPtr& rs, const CUserInfo& user, int mask,
                                                  bool newRow) const {
    // The same column check as in GetUserInfoFromRecordset decides whether the three login columns
    // are written.
    const bool loginColumns = ado_.GetFieldCount(rs) > kColumnsWithoutLogin;
    std::optional<QString> stored;
    // The password column is written under either the account bit or the password bit, so
    // kPasswordField alone writes only that column.
    if (mask & (kAccountFields | kPasswordField)) {
        stored = PasswordToWrite(user, newRow);
        if (stored)
            ado_.SetFieldString(rs, QStringLiteral("password"), *stored);
    }
    if (mask & kAccountFields) {
        ado_.SetFieldString(rs, QStringLiteral("name"), user.GetName());
        ado_.SetFieldString(rs, QStringLiteral("userpath"), user.GetUserPath());
        ado_.SetFieldLong(rs, QStringLiteral("userid"), user.GetUserId());
        ado_.SetFieldString(rs, QStringLiteral("testfilePath"), user.GetTestFilePath());
    }
    if (mask & kLoginFields) {
        // An empty last login date is not written, so the column keeps its earlier value.
        if (!user.GetLastLoginDate().isEmpty())
            ado_.SetFieldString(rs, QStringLiteral("last_login_date"), user.GetLastLoginDate());
        if (loginColumns) {
            // A login write also sets the logout time, while the logout bit alone writes just
            // logout time and signature.
            ado_.SetFieldString(rs, QStringLiteral("csDateTimeLogin"), user.GetLoginTime());
            ado_.SetFieldString(rs, QStringLiteral("csSignatureLogin"), user.GetSignatureLogin());
            ado_.SetFieldString(rs, QStringLiteral("csDateTimeLogout"), user.GetLogoutTime());
        }
    }
    if ((mask & kLogoutFields) && loginColumns) {
        ado_.SetFieldString(rs, QStringLiteral("csDateTimeLogout"), user.GetLogoutTime());
        ado_.SetFieldString(rs, QStringLiteral("csSignatureLogin"), user.GetSignatureLogin());
    }
    // The value is returned for KeepStoredPassword, which callers apply only after Update
    // succeeded.
    return stored;
}

int CMidAdmin::UpdateUserInfoToRecordset(const AdoRecordsetPtr& rs, CUserInfo& user, int mask) const {
    std::optional<QString> stored;
    try {
        // rs is checked before any field is written, so a missing recordset raises into the catch
        // block.
        database::OpenRecordset(rs);
        stored = WriteUserFields(rs, user, mask, false);
        rs->Update();
    } catch (const CAdoError& error) {
        // The edit is cancelled so that a later move on rs cannot store a half-written row.
        database::CancelPendingEdit(rs);
        // E_FAIL and DB_E_DELETEDROW come back unreported, so callers can treat a locked or
        // deleted row in their own way.
        if (error.Error() == ado::E_FAIL || error.Error() == ado::DB_E_DELETEDROW)
            return error.Error();
        ado_.ReportComError(error, QStringLiteral("UpdateUserInfoToRecordset"));
        return 0;
    }
    // The password bookkeeping runs only after Update succeeded, so a failed write leaves the
    // typed password in place.
    KeepStoredPassword(user, stored);
    return 1;
}

int CMidAdmin::UpdateAdminRecord(CUserInfo& user, int mask) {
    AdoRecordsetPtr rs;
    const int selected = SelectUser(connection_, rs, user.GetUserId());
    if (selected != 1)
        return selected;
    const int status = UpdateUserInfoToRecordset(rs, user, mask);
    // The temporary recordset is requeried and closed before admin_ is requeried, so admin_ sees
    // the written row; this runs even when the write failed.
    try {
        rs->Requery();
        rs->Close();
        rs.reset();
        database::OpenRecordset(admin_).Requery();
    } catch (const CAdoError& error) {
        // adErrIllegalOperation is returned unreported; any other error here is reported and
        // replaces the write status with 0.
        if (error.Error() == ado::adErrIllegalOperation)
            return error.Error();
        ado_.ReportComError(error, QStringLiteral("UpdateAdminRecord"));
        return 0;
    }
    return status;
}

int CMidAdmin::DeleteAdminRecord(const CUserInfo& user) {
    AdoRecordsetPtr rs;
    const int selected = SelectUser(connection_, rs, user.GetUserId());
    if (selected != 1)
        return selected;
    const int status = ado_.ADO_DeleteCurrentRecord(rs);
    // A locked or already-deleted row shows the lock box and its status is still returned.
    if (status == ado::E_FAIL || status == ado::DB_E_DELETEDROW)
        Show(QStringLiteral("User data has been locked.  Please verify and try again."));
    ado_.CloseTable(rs);
    // admin_ is refreshed whatever the delete gave.
    ado_.RefreshRecordset(admin_);
    return status;
}

int CMidAdmin::AddUser(CUserInfo& user) {
    int sameName = 0;
    int status = ado_.GetRecordCountViaSQL(
        connection_, QStringLiteral("select userid from ADMIN where name = ?1"), sameName, {user.GetName()});
    if (status != 1)
        return status;
    if (sameName > 0)
        return status::kNameAlreadyUsed;

    int rows = 0;
    status = ado_.GetRecordCountViaSQL(connection_, QStringLiteral("select userid from ADMIN"), rows);
    if (status != 1)
        return status;
    int newId = 1;
    // An empty table starts at 1 whatever MAXID holds; otherwise, for example, a lastMaxID of 12
    // gives the new user id 13.
    if (rows > 0) {
        const int lastId = GetMaxUserID();
        // -1 comes from GetMaxUserID after it has reported an error.
        if (lastId < 0)
            return 0;
        newId = lastId + 1;
    }

    const int previousId = user.GetUserId();
    user.SetUserId(newId);
    status = AddAdminRecordRaw(user);
    // The user's earlier id is put back only when the row could not be added; once it is added,
    // the result is that of the MAXID write.
    if (status != 1) {
        user.SetUserId(previousId);
        return status;
    }
    return UpdateMaxUserID(newId);
}

int CMidAdmin::AddAdminRecordRaw(CUserInfo& user) {
    std::optional<QString> stored;
    try {
        database::OpenRecordset(admin_).AddNew();
        // A new row gets all three column groups, with newRow true so that the password column is
        // always written.
        stored = WriteUserFields(admin_, user, kAccountFields | kLoginFields | kLogoutFields, true);
        admin_->Update();
        // The requery after Update makes admin_ hold the new row.
        admin_->Requery();
    } catch (const CAdoError& error) {
        database::CancelPendingEdit(admin_);
        ado_.ReportComError(error, QStringLiteral("AddAdminRecordRaw"));
        return 0;
    }
    KeepStoredPassword(user, stored);
    return 1;
}

int CMidAdmin::GetMaxUserID() {
    try {
        // The requery fetches the current stored value before it is read, including one written
        // from another connection.
        database::OpenRecordset(maxId_).Requery();
        return ado_.GetFieldLong(maxId_, QStringLiteral("lastMaxID"));
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetMaxUserID"));
        return -1;
    }
}

int CMidAdmin::UpdateMaxUserID(int id) {
    try {
        // The write goes to the first MAXID row.
        database::OpenRecordset(maxId_).MoveFirst();
        ado_.SetFieldLong(maxId_, QStringLiteral("lastMaxID"), id);
        maxId_->Update();
        maxId_->Requery();
        return 1;
    } catch (const CAdoError& error) {
        database::CancelPendingEdit(maxId_);
        ado_.ReportComError(error, QStringLiteral("UpdateMaxUserID"));
        return 0;
    }
}

int CMidAdmin::UpdateUserLoginInfo(CUserInfo& user, const QString& folder, const QString& expectedSignature,
                                   int mask) {
    // The login connection is opened here only when it is not open yet, from the folder rather
    // than from the path given to Open; E_FAIL while opening means the file is busy.
    if (!loginConnection_) {
        const QString path = platform::AppendSeparator(folder) + kFileName;
        const int opened = OpenLoginConnection(path);
        if (opened == ado::E_FAIL)
            return kFileBusy;
        if (opened != 1) {
            Show(QStringLiteral("Error opening connection for ") + path);
            return status::kConnectionNotOpened;
        }
    }

    // Another workstation that holds the file's write lock makes the file busy, as a locked open
    // does; the caller waits and tries again.
    CAdoTransaction transaction(ado_, loginConnection_);
    if (transaction.BeginStatus() == ado::E_FAIL)
        return kFileBusy;
    if (transaction.BeginStatus() != 1)
        return transaction.BeginStatus();

    AdoRecordsetPtr rs;
    const int selected = SelectUser(loginConnection_, rs, user.GetUserId());
    if (selected != 1)
        return selected == status::kNotFound ? ado::DB_E_DELETEDROW : status::kTableNotOpened;
    // The row is read into a separate record, so the caller's user is not overwritten by stored
    // values.
    CUserInfo row;
    if (GetUserInfoFromRecordset(rs, row) != 1)
        return ado::DB_E_DELETEDROW;
    // Case is ignored in this comparison; when the signatures differ, nothing is written and the
    // result is kSignatureChanged.
    if (!SameTextIgnoringCase(expectedSignature, row.GetSignatureLogin()))
        return kSignatureChanged;
    const int written = UpdateUserInfoToRecordset(rs, user, mask);
    ado_.CloseTable(rs);
    if (written != 1)
        return written; // the transaction rolls back
    // The result is that of the commit, so a failed commit is returned even though the write
    // succeeded.
    return transaction.Commit();
}

int CMidAdmin::ReadUserFromFile(const QString& path, CUserInfo& user) {
    const int opened = Open(path);
    if (opened != 1) {
        // When Open fails, its own box is shown first, then this one.
        Show(QStringLiteral("Error opening Admin database file %1.").arg(path));
        return opened;
    }
    const int status = GetAdminRecordByUserID(user);
    if (status != 1)
        Show(QStringLiteral("Error retrieving user information from Admin database file %1.").arg(path));
    // The file is closed after the read whether it succeeded or not; the login connection stays
    // open.
    Close();
    return status;
}
