#pragma once

#include "model/UserIds.h"

#include <QString>

// One user account (a row of the administration database's user table) with the working state of
// the user-account dialogs and of a migration, and the login signature that keeps an account from
// being logged in on two workstations at once. At login the signature "<name> - <stamp>" goes into
// the account row and into this workstation's signature file; a later login is allowed only while
// the row holds no signature or the one of this workstation's file.
class CUserInfo {
public:
    static constexpr int kNewUserId = -1;

    // Status codes of the signature file.
    static constexpr int kSignatureUnreadable = 2201;
    static constexpr int kSignatureNotWritable = 2202;
    static constexpr int kSignatureNotRemovable = 2203;

    CUserInfo() = default;

    bool IsAdministrator() const { return userId_ == user_id::kAdministrator; }
    // The account's name equals the text, ignoring case.
    bool HasName(const QString& text) const;
    // This record's typed password matches the other record's stored password (a salted hash of
    // the folded text, or plain text written before hashing), ignoring case.
    bool HasSamePasswordAs(const CUserInfo& other) const;
    // Copies the user id and the eight account texts of the row (the stored password among them,
    // not a typed one).
    void CopyAccountFields(const CUserInfo& other);
    // Clears the deleted, modified and added marks (not the login reset).
    void ClearChangeMarks();

    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    // The password as the account row stores it: a salted hash of the folded text, or plain text
    // written before hashing. Only a value read from the administration database is set here; it
    // is never taken for a typed password.
    const QString& GetStoredPasswordHash() const { return storedPasswordHash_; }
    void SetStoredPasswordHash(const QString& stored) { storedPasswordHash_ = stored; }
    // A password the user typed: the one a login checks, or the new password of an account. It is
    // always hashed before it is stored, whatever it looks like; empty means "unchanged" (the stored
    // password is kept).
    const QString& GetTypedPassword() const { return typedPassword_; }
    void SetTypedPassword(const QString& typed) { typedPassword_ = typed; }
    const QString& GetTestFilePath() const { return testFilePath_; }
    void SetTestFilePath(const QString& path) { testFilePath_ = path; }
    const QString& GetUserPath() const { return userPath_; }
    void SetUserPath(const QString& path) { userPath_ = path; }
    int GetUserId() const { return userId_; }
    void SetUserId(int id) { userId_ = id; }
    const QString& GetLastLoginDate() const { return lastLoginDate_; }
    void SetLastLoginDate(const QString& date) { lastLoginDate_ = date; }
    const QString& GetLoginTime() const { return loginTime_; }
    void SetLoginTime(const QString& stamp) { loginTime_ = stamp; }
    const QString& GetLogoutTime() const { return logoutTime_; }
    void SetLogoutTime(const QString& stamp) { logoutTime_ = stamp; }
    const QString& GetSignatureLogin() const { return signature_; }
    void SetSignatureLogin(const QString& signature) { signature_ = signature; }
    bool HasSignatureLogin() const { return !signature_.isEmpty(); }

    int GetDeleted() const { return deleted_; }
    void SetDeleted(int mark) { deleted_ = mark; }
    int GetModified() const { return modified_; }
    void SetModified(int mark) { modified_ = mark; }
    int GetAdded() const { return added_; }
    void SetAdded(int mark) { added_ = mark; }
    int GetResetLogin() const { return resetLogin_; }
    void SetResetLogin(int mark) { resetLogin_ = mark; }
    const QString& GetFileSignature() const { return fileSignature_; }
    void SetFileSignature(const QString& signature) { fileSignature_ = signature; }
    CUserInfo* GetCounterpart() const { return counterpart_; }
    void SetCounterpart(CUserInfo* counterpart) { counterpart_ = counterpart; }

    // Migration marks: bits 0, 1 and 2 (other bits are ignored).
    void SetMigrationFlag(int bit, bool on);
    bool HasMigrationFlag(int bit) const;
    int GetMigrationFlags() const { return migrationFlags_; }

    // signature := "<name> - <stamp>".
    void MakeSignature(const QString& stamp);
    // Stamps the login with the current local time: last login date, login time and signature
    // take the stamp; the logout time is emptied.
    void StampLogin();

    // The account's signature file in the workstation folder.
    QString GetSignatureFilePath() const;
    // Writes the signature into the signature file (nothing for the Administrator). 1, or 2202.
    int SaveSignatureFile();
    // Reads the whole signature file into fileSignature (and `text` when given); a missing file
    // reads as the empty signature. 1, or 2201.
    int ReadSignatureFile(QString* text = nullptr);
    // True for the Administrator, for an empty row signature, and when the row signature equals the
    // file signature ignoring case.
    bool SignatureMatches() const;
    // Deletes the signature file (nothing for the Administrator). 1, or 2203 when it is missing or
    // cannot be deleted.
    int RemoveSignatureFile() const;

private:
    QString name_;
    QString storedPasswordHash_;
    QString typedPassword_;
    QString testFilePath_;
    QString userPath_;
    int userId_ = kNewUserId;
    QString lastLoginDate_;
    QString loginTime_;
    QString logoutTime_;
    QString signature_;
    int deleted_ = 0;
    int modified_ = 0;
    int added_ = 0;
    int resetLogin_ = 0;
    QString fileSignature_;
    CUserInfo* counterpart_ = nullptr;
    int migrationFlags_ = 0;
};
