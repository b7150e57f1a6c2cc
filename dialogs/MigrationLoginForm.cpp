/*
 * Stores a previous installation's account and checks the typed password against the stored one;
 * on a mismatch it shows a message and returns kWrongPassword.
 */
#include "dialogs/MigrationLoginForm.h"

#include "model/PasswordHash.h"
#include "platform/Services.h"

void CMigrationLoginForm::SetAccount(const QString& userName, const QString& storedPassword) {
    userName_ = userName;
    storedPassword_ = storedPassword;
}

int CMigrationLoginForm::Check() const {
    if (password::CheckPassword(password_, storedPassword_))
        return 1;
    platform::Prompt().Ok(kWrongPasswordMessage);
    return kWrongPassword;
}
