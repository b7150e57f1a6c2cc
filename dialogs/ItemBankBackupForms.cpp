/*
 * Submit logic of the three item-bank backup forms: each returns 1 when its dialog may close, or a
 * status code after showing its message through the platform prompt.
 */
#include "dialogs/ItemBankBackupForms.h"

#include "model/PasswordHash.h"
#include "platform/Services.h"

// Password checks run first, and any result other than 1 is returned before a Save As box opens.
// Example: "bank.Bkp" upper-cases its last four characters to ".BKP" and passes; "bank.bk" shows
// the message and returns kInvalidPath.
int CDuplicateBackupItemBankForm::Submit(const FileChooser& chooseFile) {
    const int checked = rules_.Submit();
    if (checked != 1)
        return checked;
    const QString chosen = chooseFile ? chooseFile() : QString();
    if (!chosen.isEmpty())
        path_ = chosen;
    if (path_.isEmpty())
        return kCancelled;
    if (path_.right(4).toUpper() != QStringLiteral(".BKP")) {
        platform::Prompt().Ok(kInvalidPathMessage, platform::PromptIcon::Information);
        return kInvalidPath;
    }
    return 1;
}

QString CItemBankPasswordForm::GetCaption() const {
    return mode_ == kTestMode ? QStringLiteral("Test Password") : QStringLiteral("Item Bank Password");
}

QString CItemBankPasswordForm::GetNameLabel() const {
    return mode_ == kTestMode ? QStringLiteral("Test Name:") : QStringLiteral("Item Bank Name:");
}

int CItemBankPasswordForm::Submit(const QString& typed) const {
    if (password::CheckPassword(typed, stored_))
        return 1;
    platform::Prompt().Ok(kWrongPasswordMessage, platform::PromptIcon::Error);
    return kWrongPassword;
}

// Only the restore choice asks; any answer but Yes returns kDeclined without writing the result
// pointer.
int CAddRestoreItemBankForm::Submit() {
    if (choice_ == kRestoreExisting &&
        platform::Prompt().YesNo(
            QStringLiteral("Warning: You are about to replace the item bank \"%1\"\nwith "
                           "%2.\nThe original contents of the item bank \"%1\" will be "
                           "lost.\nDo you want to continue?")
                .arg(name_, file_)) != platform::IDYES)
        return kDeclined;
    if (result_)
        *result_ = choice_;
    return 1;
}
