/*
 * Carries out one login. Attempt applies the upgrade lock, looks the typed name up in the user
 * list and compares passwords, then hands a matching user to LogIn. LogIn verifies and stamps the
 * signature file and records the login in the administration database. Attempt stores the user in
 * the result place only on success.
 */
#include "dialogs/LoginForm.h"

#include "database/AdoError.h"
#include "database/MidAdminEx.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "platform/Services.h"

int CLoginForm::Attempt() {
    // The Administrator check ignores case, so "administrator" also passes while an upgrade is
    // pending.
    if (!databasesCurrent_ && userName_.compare(kAdministratorName, Qt::CaseInsensitive) != 0) {
        platform::Prompt().Ok(kUpgradeMessage);
        return kUpgradePending;
    }
    CUserInfo typed;
    typed.SetName(userName_);
    typed.SetTypedPassword(password_);
    int status = kLoginFailed;
    CUserInfo* listed = users_ ? users_->FindByName(userName_) : nullptr;
    // An unknown name, a missing list or database, or a wrong password all leave status at 3016.
    if (listed && adminDatabase_ && users_->HasSamePassword(typed))
        status = LogIn(*listed);
    if (status == 1) {
        if (resultPlace_)
            *resultPlace_ = listed;
        return 1;
    }
    if (status == kAccessDenied)
        platform::Prompt().Ok(
            QStringLiteral("Login access denied. %1 is currently logged in.").arg(userName_));
    else if (status == kLoginFailed)
        platform::Prompt().Ok(kLoginFailedMessage);
    return status;
}

int CLoginForm::LogIn(CUserInfo& user) {
    int status = user.ReadSignatureFile();
    if (status != 1)
        return status;
    if (adminDatabase_->GetAdminRecordByUserID(user) != 1)
        return kLoginFailed;
    if (!user.SignatureMatches())
        return kAccessDenied;
    // Read before StampLogin, so the database save can compare against the login as it stood
    // before this one.
    const QString expected = user.GetSignatureLogin();
    user.StampLogin();
    if (user.SaveSignatureFile() != 1) {
        platform::Prompt().Ok(QStringLiteral("Error saving signature to file."));
        return kLoginFailed;
    }
    status = adminDatabase_->SaveLoginWithRetry(user, dataFolder_, expected);
    if (status == 1)
        return 1;
    // A failed database save removes the signature file just written; E_FAIL and DB_E_DELETEDROW
    // end in 3016 without the message below.
    user.RemoveSignatureFile();
    if (status == CMidAdmin::kSignatureChanged)
        return kAccessDenied;
    if (status != ado::E_FAIL && status != ado::DB_E_DELETEDROW)
        platform::Prompt().Ok(QStringLiteral("Error saving user's login information to database."));
    return kLoginFailed;
}
