/*
 * Validates OK for the two backup dialogs. A restore asks the user to confirm replacing the test
 * before the choice is published, and a password backup refuses a bad password with a message and
 * its own result code.
 */
#include "dialogs/TestBackupForms.h"

#include "platform/Services.h"

void CAddRestoreTestForm::SetChoice(int choice) {
    choice_ = choice == kRestoreExistingTest && IsRestoreEnabled() ? kRestoreExistingTest : kAddNewTest;
}

int CAddRestoreTestForm::Submit() {
    if (choice_ == kRestoreExistingTest) {
        const QString question =
            QStringLiteral(
                "Warning: You are about to replace the test \"%1\"\nwith %2.\nThe original contents of "
                "the test \"%1\" will be lost.\nDo you want to continue?")
                .arg(testName_, file_);
        if (platform::Prompt().YesNo(question) != platform::IDYES)
            return kDeclined;
    }
    // The choice reaches the opener only when the dialog is about to close.
    if (result_)
        *result_ = choice_;
    return 1;
}

int CDuplicateBackupTestForm::Submit() const {
    if (mode_ != kByPassword)
        return 1;
    // The checks run in the order leading, trailing, length, so " a" reports leading blanks and an
    // empty password reports too short.
    if (!password_.isEmpty() && password_.front().isSpace()) {
        platform::Prompt().Ok(kLeadingBlanksMessage);
        return kPasswordLeadingBlanks;
    }
    if (!password_.isEmpty() && password_.back().isSpace()) {
        platform::Prompt().Ok(kTrailingBlanksMessage);
        return kPasswordTrailingBlanks;
    }
    if (password_.size() < kMinPasswordLength) {
        platform::Prompt().Ok(kTooShortMessage, platform::PromptIcon::Error);
        return kPasswordTooShort;
    }
    return 1;
}
