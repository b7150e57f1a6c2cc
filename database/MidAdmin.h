#pragma once

#include "database/AdoHelper.h"
#include "model/Status.h"

#include <QString>
#include <optional>

class CUserInfo;

// The administration database "ADMIN.mdb" of the data folder: the user accounts that every
// workstation shares (table ADMIN, one row per account, user id 0 being the Administrator) and
// the highest user id handed out (table MAXID). Row operations on the main connection, and the
// login transaction on a second connection to the same file that stays open until destruction.
//
// Files of the 4.X generation lack the three login columns (csDateTimeLogin, csDateTimeLogout,
// csSignatureLogin): every reader and writer of those columns first checks that the table has more
// than six columns.
//
// Passwords are written only in their stored form, the salted hash of model/PasswordHash.h. A typed
// password (CUserInfo::GetTypedPassword) is always hashed on its way into the row, whatever it looks
// like; without one the row keeps its stored password. Only a value read from the row is ever taken
// for a hash.
class CMidAdmin {
public:
    // Status codes besides those of the access layer and model/Status.h.
    static constexpr int kFileBusy = 14;
    static constexpr int kSignatureChanged = 2204;

    // Column groups of UpdateUserInfoToRecordset (may be combined).
    static constexpr int kAccountFields = 1; // name, password, userpath, userid, testfilePath
    static constexpr int kLoginFields = 2;   // last_login_date; login stamp, signature, logout stamp
    static constexpr int kLogoutFields = 4;  // logout stamp, signature
    static constexpr int kPasswordField = 8; // password

    // A table of more columns than this has the login columns.
    static constexpr int kColumnsWithoutLogin = 6;

    static inline const QString kFileName = QStringLiteral("ADMIN.mdb");

    CMidAdmin() = default;
    virtual ~CMidAdmin();
    CMidAdmin(const CMidAdmin&) = delete;
    CMidAdmin& operator=(const CMidAdmin&) = delete;

    // Opens the main connection and, unless it is open already, the login connection, then the
    // ADMIN and MAXID recordsets: 1; 42 when a connection fails, 9 when a recordset fails (each
    // after its message).
    int Open(const QString& path);
    // Open on folder + "ADMIN.mdb".
    int OpenInFolder(const QString& folder);
    // Closes the two recordsets and the main connection; the login connection stays open. 1.
    int Close();
    bool IsOpen() const { return admin_ != nullptr; }

    // Requeries the ADMIN recordset.
    int Requery();
    // Rows of the ADMIN recordset.
    int GetUserCount() const;
    // Reads the row at the 1-based position: 1, or the positioning status (4 past the end).
    int GetUserAtPosition(int position, CUserInfo& user);
    // Reads the row of the record's user id: 1, or 4 when there is none.
    int GetAdminRecordByUserID(CUserInfo& user);

    // Reads the current row of rs into the record: 1, or 0 after the report.
    int GetUserInfoFromRecordset(const AdoRecordsetPtr& rs, CUserInfo& user) const;
    // Writes the masked columns into the current row of rs and updates it (no requery): 1; a
    // locked (E_FAIL) or deleted (DB_E_DELETEDROW) row is returned silently; 0 after the report for
    // anything else. A typed password becomes its stored form, in the row and in the record (whose
    // typed password is then emptied); an empty one leaves the row's password as it is.
    int UpdateUserInfoToRecordset(const AdoRecordsetPtr& rs, CUserInfo& user, int mask) const;
    // Rewrites the masked columns of the record's row: 1, 4 when there is no row, or the write's
    // failure.
    int UpdateAdminRecord(CUserInfo& user, int mask);
    // Deletes the record's row: 1, 4 when there is none; a locked or vanished row is reported to
    // the user and its code returned.
    int DeleteAdminRecord(const CUserInfo& user);

    // Stores a new account under a new id (written into the record): 1; 2 when the name is used
    // already (compared without regard to case); else the failing step's status.
    int AddUser(CUserInfo& user);
    // Appends the record as a new row (columns of masks 1, 2 and 4): 1, or 0 after the report.
    int AddAdminRecordRaw(CUserInfo& user);
    // The highest user id handed out; -1 after a reported failure.
    int GetMaxUserID();
    // Writes the highest user id handed out: 1, or 0 after the report.
    int UpdateMaxUserID(int id);

    // The login transaction on the login connection (opened on folder + "ADMIN.mdb" when needed):
    // inside one transaction the row's signature is compared with the expected one (without regard
    // to case) and, when it still matches, the masked columns are written. 1; 14 when another
    // workstation holds the file; 42 when it cannot be opened; 9 when the row cannot be selected;
    // DB_E_DELETEDROW when the row is gone; 2204 when the signature changed meanwhile; else the
    // failing step's status. Nothing is written unless the result is 1.
    int UpdateUserLoginInfo(CUserInfo& user, const QString& folder, const QString& expectedSignature,
                            int mask);

    // Reads the account of the record's user id from the file at path on this object: Open, read,
    // Close, with a message naming the file when a step fails.
    int ReadUserFromFile(const QString& path, CUserInfo& user);

    // Columns of the ADMIN recordset, -1 when it is not open. More than six: the login columns
    // exist.
    int GetAdminFieldCount() const;

protected:
    const CAdoHelper& Ado() const { return ado_; }
    const AdoConnectionPtr& LoginConnection() const { return loginConnection_; }
    const AdoRecordsetPtr& AdminRecordset() const { return admin_; }

private:
    // Writes the masked columns of the record into the current row of rs, or the new one; raises.
    // Returns the stored password when it was written.
    std::optional<QString> WriteUserFields(const AdoRecordsetPtr& rs, const CUserInfo& user, int mask,
                                           bool newRow) const;
    // Selects the row of a user id into rs: 1, 4 when there is none, 9 when it cannot be read.
    int SelectUser(const AdoConnectionPtr& conn, AdoRecordsetPtr& rs, int userId) const;
    int OpenLoginConnection(const QString& path);

    CAdoHelper ado_;
    AdoConnectionPtr connection_;
    AdoConnectionPtr loginConnection_;
    AdoRecordsetPtr admin_;
    AdoRecordsetPtr maxId_;
};
