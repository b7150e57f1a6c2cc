#pragma once

#include <QString>

class CUserArray;
class CUserInfo;

// The rules of the "Edit User" dialog, which also serves, captioned "Change Password", for a user
// changing his own password: the name (editable only for a new account), the password and its
// confirmation, at most 20 characters each.
//
// Passwords are kept only as salted hashes, so the password fields start empty: for an account that
// exists, both fields left empty keep its password. A new account always needs one. An accepted
// password becomes the account's typed password, which the administration database hashes on its
// way into the row.
class CEditUserForm {
public:
    static constexpr int kMaxFieldLength = 20;
    static constexpr int kMinPasswordLength = 2;

    // Results of Validate besides 1 (the account took the fields).
    static constexpr int kNameEmpty = 2;
    static constexpr int kPasswordTooShort = 3;
    static constexpr int kPasswordLeadingBlanks = 4;
    static constexpr int kPasswordTrailingBlanks = 5;
    static constexpr int kNotConfirmed = 6;
    static constexpr int kDuplicateName = 7;
    static constexpr int kNoAccount = 8;

    inline static const QString kEditCaption = QStringLiteral("Edit User");
    inline static const QString kChangePasswordCaption = QStringLiteral("Change Password");
    inline static const QString kNameEmptyMessage = QStringLiteral("Please enter an user name.");
    inline static const QString kNameTrimmedMessage =
        QStringLiteral("Leading and trailing whitespace character(s) will be truncated in the user name.");
    inline static const QString kPasswordTooShortMessage =
        QStringLiteral("Password must be at least 2 characters. Please try again.");
    inline static const QString kLeadingBlanksMessage =
        QStringLiteral("Leading whitespace character(s) is not allowed in the password.\nPlease try again.");
    inline static const QString kTrailingBlanksMessage =
        QStringLiteral("Trailing whitespace character(s) is not allowed in the password.\nPlease try again.");
    inline static const QString kNotConfirmedMessage =
        QStringLiteral("The new password is not correctly confirmed. Please try again.");
    inline static const QString kDuplicateNameMessage =
        QStringLiteral("User name has already been used. Please try a different name");

    // The account edited; the list searched for a duplicate name (null: no search); a new account;
    // the Change Password form.
    void SetUser(CUserInfo* user);
    void SetUserList(const CUserArray* users) { users_ = users; }
    void SetNewUser(bool newUser) { newUser_ = newUser; }
    void SetChangePasswordMode(bool changePassword) { changePassword_ = changePassword; }

    bool IsNewUser() const { return newUser_; }
    bool IsChangePasswordMode() const { return changePassword_; }
    // The name edit is shown for a new account only; an existing account's name is shown as text.
    bool IsNameEditable() const { return newUser_; }
    const QString& Caption() const { return changePassword_ ? kChangePasswordCaption : kEditCaption; }
    // The account's name when the form opened.
    const QString& GetNameText() const { return nameText_; }

    // The fields keep at most 20 characters, as the edit controls do.
    void SetName(const QString& name) { name_ = name.left(kMaxFieldLength); }
    void SetPassword(const QString& password) { password_ = password.left(kMaxFieldLength); }
    void SetConfirmation(const QString& confirmation) { confirmation_ = confirmation.left(kMaxFieldLength); }
    const QString& GetName() const { return name_; }
    const QString& GetPassword() const { return password_; }
    const QString& GetConfirmation() const { return confirmation_; }

    // OK: checks the fields in order and shows the first failure's message, leaving the account as
    // it was (a duplicate name puts the old name back). 1 when the account took the trimmed name
    // and, when one was typed, the password; else the failure's result above.
    int Validate();

private:
    // The password rules; 1 when the fields pass (both empty pass for an existing account).
    int CheckPassword() const;

    CUserInfo* user_ = nullptr;
    const CUserArray* users_ = nullptr;
    bool newUser_ = false;
    bool changePassword_ = false;
    QString name_;
    QString nameText_;
    QString password_;
    QString confirmation_;
};
