#pragma once

#include <QString>

class CMidAdminEx;
class CUserArray;
class CUserInfo;

// The rules of the login dialog: the typed name and password (at most 20 characters each), the
// check against the user list, the refusal of a user logged in on another workstation, the login
// signature file and the login row of the administration database. While a database waits for an
// upgrade only the Administrator may log in.
class CLoginForm {
public:
    static constexpr int kMaxFieldLength = 20;
    // Results of Attempt besides 1 (logged in).
    static constexpr int kUpgradePending = 2;
    static constexpr int kAccessDenied = 3015;
    static constexpr int kLoginFailed = 3016;

    inline static const QString kAdministratorName = QStringLiteral("Administrator");
    inline static const QString kUpgradeMessage = QStringLiteral(
        "To complete the Exambry upgrade,\nplease login as the Administrator to upgrade the Exambry "
        "database.");
    inline static const QString kLoginFailedMessage =
        QStringLiteral("The system could not log you on.\nPlease verify your user name and password.");

    void SetUserList(CUserArray* users) { users_ = users; }
    void SetAdminDatabase(CMidAdminEx* database) { adminDatabase_ = database; }
    void SetDataFolder(const QString& folder) { dataFolder_ = folder; }
    void SetDatabasesCurrent(bool current) { databasesCurrent_ = current; }
    bool AreDatabasesCurrent() const { return databasesCurrent_; }
    // Where the chosen user is stored after a successful login.
    void SetResultPlace(CUserInfo** place) { resultPlace_ = place; }

    // The fields keep at most 20 characters, as the edit controls do.
    void SetUserName(const QString& name) { userName_ = name.left(kMaxFieldLength); }
    void SetPassword(const QString& password) { password_ = password.left(kMaxFieldLength); }
    const QString& GetUserName() const { return userName_; }
    const QString& GetPassword() const { return password_; }

    // One login attempt with the typed fields. 1: the listed user is logged in and stored in the
    // result place. Otherwise the failure has been shown and the dialog stays open: 2 (the upgrade
    // message), 3015 (logged in elsewhere), 3016 (unknown name, wrong password or a failed save),
    // or the signature file's status when it could not be read.
    int Attempt();

private:
    // The verification and login stamp of a listed user: 1, 3015, 3016 or the file's status.
    int LogIn(CUserInfo& user);

    CUserArray* users_ = nullptr;
    CMidAdminEx* adminDatabase_ = nullptr;
    QString dataFolder_;
    bool databasesCurrent_ = false;
    CUserInfo** resultPlace_ = nullptr;
    QString userName_;
    QString password_;
};
