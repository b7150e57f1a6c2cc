#pragma once

#include <QString>

// The rules of the login to a previous installation before it is migrated: the previous
// Administrator's name is shown, and only his password (compared without regard to case) lets the
// migration go on. The expected password is the one stored in the previous installation's
// administration database: a salted hash, or plain text written before hashing.
class CMigrationLoginForm {
public:
    static constexpr int kMaxFieldLength = 20;
    // Result of Check besides 1 (the password matches).
    static constexpr int kWrongPassword = 3016;

    inline static const QString kCaption = QStringLiteral("Exambry Login");
    inline static const QString kPrompt =
        QStringLiteral("Please login to the selected Exambryversion for migration.");
    inline static const QString kWrongPasswordMessage =
        QStringLiteral("The system could not log you on.\nPlease verify your password.");

    void SetDirectory(const QString& directory) { directory_ = directory; }
    // The previous Administrator's name and stored password.
    void SetAccount(const QString& userName, const QString& storedPassword);

    const QString& GetDirectory() const { return directory_; }
    const QString& GetUserName() const { return userName_; }
    void SetPassword(const QString& password) { password_ = password.left(kMaxFieldLength); }
    const QString& GetPassword() const { return password_; }

    // OK: 1 when the typed password matches; otherwise the refusal has been shown.
    int Check() const;

private:
    QString directory_;
    QString userName_;
    QString storedPassword_;
    QString password_;
};
