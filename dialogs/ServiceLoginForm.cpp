/*
 * Holds the login fields and the address box's entries, and runs one login attempt. Attempt stores
 * the fields and takes the address from the chosen entry or from the typed text. It then asks the
 * address check and, only if that raises nothing, the login check. A check that was never set
 * counts as passing.
 */
#include "dialogs/ServiceLoginForm.h"

#include "platform/Prompt.h"
#include "platform/Services.h"

CServiceLoginForm::CServiceLoginForm(const QString& userName, const QString& password, const QString& address,
                                     const QString& defaultEndpoint, const QString& siteAddress)
    : userName_(userName), password_(password), address_(address) {
    // Example: a kept "Main" against a default endpoint "MAIN" matches, so only the site entry is
    // added. The site entry is always pushed, so entries_ is never empty.
    if (address.compare(defaultEndpoint, Qt::CaseInsensitive) != 0)
        entries_.push_back({address, address});
    entries_.push_back({siteAddress, defaultEndpoint});
}

QString CServiceLoginForm::InitialText() const {
    // The constructor always pushes at least the site entry, so front() has an entry to return.
    return entries_.front().text;
}

int CServiceLoginForm::Attempt(const QString& userName, const QString& password, const QString& boxText,
                               int selected) {
    userName_ = userName;
    password_ = password;
    // The index is checked again here, so a stale or out-of-range index falls back to the typed
    // text.
    const bool chosen = selected >= 0 && selected < static_cast<int>(entries_.size()) &&
                        entries_[static_cast<std::size_t>(selected)].text == boxText;
    // A chosen entry gives its address, not its shown text. Typed text is trimmed and cut to 1023
    // characters, so "  host " becomes "host".
    address_ = chosen ? entries_[static_cast<std::size_t>(selected)].address
                      : boxText.trimmed().left(kMaxTypedAddress);

    QString refusal = addressCheck_ ? addressCheck_(address_) : QString();
    if (refusal.isEmpty() && loginCheck_) {
        const LoginOutcome outcome = loginCheck_(userName_, password_, address_);
        if (outcome.accepted)
            return kAccepted;
        refusal = outcome.message;
        if (refusal.isEmpty()) // broken off by the user: nothing to say
            return kRefused;
    } else if (refusal.isEmpty()) {
        return kAccepted;
    }
    // Shows either the address check's refusal or the login check's message, then reports a
    // refusal.
    platform::Prompt().Ok(refusal, platform::PromptIcon::Warning, kFailedCaption);
    return kRefused;
}
