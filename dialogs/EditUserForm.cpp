/*
 * Implements the Edit User rules: SetUser resets every field from an account, and Validate checks
 * the name, then the password, then duplicate names, writing to the account only once all of them
 * pass.
 */
#include "dialogs/EditUserForm.h"

#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "platform/Services.h"

namespace {

int Refuse(const QString& text, int result) {
    platform::Prompt().Ok(text);
    return result;
}

bool IsBlank(QChar c) {
    return c.isSpace();
}

} // namespace

void CEditUserForm::SetUser(CUserInfo* user) {
    user_ = user;
    name_ = user ? user->GetName().left(kMaxFieldLength) : QString();
    // nameText_ keeps the account's name as it was when the form was given the account.
    nameText_ = name_;
    password_.clear();
    confirmation_.clear();
}

int CEditUserForm::Validate() {
    if (!user_)
        return kNoAccount;
    const QString trimmed = name_.trimmed();
    if (trimmed.isEmpty())
        return Refuse(kNameEmptyMessage, kNameEmpty);
    // The trim notice is only information: validation goes on with the trimmed name.
    if (trimmed != name_)
        platform::Prompt().Ok(kNameTrimmedMessage, platform::PromptIcon::Information);
    const int passwordStatus = CheckPassword();
    if (passwordStatus != 1)
        return passwordStatus;

    const QString oldName = user_->GetName();
    // The duplicate search works on the account record, so the new name is set on it first and the
    // old name restored on a clash.
    user_->SetName(trimmed);
    if (users_ && users_->IsDuplicateName(*user_)) {
        user_->SetName(oldName);
        return Refuse(kDuplicateNameMessage, kDuplicateName);
    }
    name_ = trimmed;
    if (!password_.isEmpty())
        user_->SetTypedPassword(password_);
    return 1;
}

int CEditUserForm::CheckPassword() const {
    if (!newUser_ && password_.isEmpty() && confirmation_.isEmpty())
        return 1; // unchanged
    // Length is tested before the blank tests, so front() and back() are never reached with an
    // empty password.
    if (password_.size() < kMinPasswordLength)
        return Refuse(kPasswordTooShortMessage, kPasswordTooShort);
    if (IsBlank(password_.front()))
        return Refuse(kLeadingBlanksMessage, kPasswordLeadingBlanks);
    if (IsBlank(password_.back()))
        return Refuse(kTrailingBlanksMessage, kPasswordTrailingBlanks);
    // The confirmation ignores letter case, so Secret and SECRET confirm each other.
    if (password_.compare(confirmation_, Qt::CaseInsensitive) != 0)
        return Refuse(kNotConfirmedMessage, kNotConfirmed);
    return 1;
}
