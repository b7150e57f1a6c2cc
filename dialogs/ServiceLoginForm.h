#pragma once

#include <QString>
#include <functional>
#include <vector>

// The rules of the online service's login dialog: the user name, the masked password and the
// service address, chosen from the box (the address kept from before, and the service's site,
// which stands for its default endpoint) or typed. OK checks the address and then the login with
// the service; only an accepted login closes the dialog.
class CServiceLoginForm {
public:
    // Results of Attempt.
    static constexpr int kAccepted = 1;
    static constexpr int kRefused = 0;
    // The longest typed address taken.
    static constexpr int kMaxTypedAddress = 1023;

    inline static const QString kCaption = QStringLiteral("Lesson Harbor Login");
    inline static const QString kFailedCaption = QStringLiteral("Login Failed.");

    // One entry of the address box: the text shown and the address it stands for.
    struct AddressEntry {
        QString text;
        QString address;
    };

    // Why an address cannot be used ("" when it can).
    using AddressCheck = std::function<QString(const QString& address)>;
    // Checks the login with the service: accepted, or the message for
    // the "Login Failed." box, or an empty message when the user broke the check off.
    struct LoginOutcome {
        bool accepted = false;
        QString message;
    };
    using LoginCheck =
        std::function<LoginOutcome(const QString& userName, const QString& password, const QString& address)>;

    CServiceLoginForm(const QString& userName, const QString& password, const QString& address,
                      const QString& defaultEndpoint, const QString& siteAddress);

    void SetAddressCheck(AddressCheck check) { addressCheck_ = std::move(check); }
    void SetLoginCheck(LoginCheck check) { loginCheck_ = std::move(check); }

    // The box's entries in order: the kept address first when it is not the default endpoint
    // (letter case ignored), then the site standing for the default endpoint. The first is
    // selected.
    const std::vector<AddressEntry>& Entries() const { return entries_; }
    // The box's text when it opens: the kept address, or the site for the default endpoint.
    QString InitialText() const;

    const QString& GetUserName() const { return userName_; }
    const QString& GetPassword() const { return password_; }
    // The address of the last attempt (the kept one before any).
    const QString& GetAddress() const { return address_; }

    // OK with the fields: `selected` is the chosen entry, or -1 when the user typed the text. The
    // address is checked, then the login; a refusal is shown in the "Login Failed." box.
    int Attempt(const QString& userName, const QString& password, const QString& boxText, int selected);

private:
    QString userName_;
    QString password_;
    QString address_;
    std::vector<AddressEntry> entries_;
    AddressCheck addressCheck_;
    LoginCheck loginCheck_;
};
