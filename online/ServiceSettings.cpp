/*
 * Derives the service address and time-out from a build setting and from the user's settings file.
 * CheckServiceUrl and ParseTimeoutSetting check raw values. GetServiceCredentials fills an empty
 * login from the current user and the ServerURL setting, falling back to the default endpoint, and
 * applies TimeoutMs. WriteServiceUrl stores an address back only when CheckServiceUrl accepts it.
 */
#include "online/ServiceSettings.h"

#include "model/UserInfo.h"
#include "online/ServiceUrl.h"
#include "online/SoapCall.h"
#include "platform/Prompt.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/UserSettings.h"

#ifndef EXAMBRY_SERVICE_HOST
// The build may define the host; otherwise this one is used.
#define EXAMBRY_SERVICE_HOST "lessonharbor.example"
#endif

namespace LessonHarbor {

QString ServiceHost() {
    return QStringLiteral(EXAMBRY_SERVICE_HOST);
}

QString DefaultServiceEndpoint() {
    return ServiceSiteAddress() + QStringLiteral("/admin/servlet/messagerouter");
}

QString ServiceSiteAddress() {
    return QStringLiteral("https://") + ServiceHost();
}

QString CheckServiceUrl(const QString& url) {
    // The address is trimmed before it is split, but the messages quote it as it was given.
    const InetStuff::ServiceUrl parts = InetStuff::CrackServiceUrl(url.trimmed());
    // The scheme must be https in either case; an address curl cannot split has an empty scheme
    // and fails here.
    if (parts.GetScheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("The address \"%1\" is not an https address.\nThe service is reached only over "
                              "https, which keeps your password private and checks the server's "
                              "certificate.\nPlease enter an address that begins with \"https://\".")
            .arg(url);
    if (parts.GetHostName().isEmpty())
        return QStringLiteral("The address \"%1\" names no server.\nPlease enter an address such as \"%2\".")
            .arg(url, DefaultServiceEndpoint());
    return {};
}

std::optional<std::uint32_t> ParseTimeoutSetting(const QString& value) {
    qsizetype digits = 0;
    while (digits < value.size() && value[digits] >= QLatin1Char('0') && value[digits] <= QLatin1Char('9'))
        ++digits;
    // At most nine digits keeps the number below 10^9, inside std::uint32_t, so toUInt cannot
    // overflow.
    if (digits == 0 || digits > 9) // more digits than the range can hold
        return std::nullopt;
    // Only the leading digits count: "60000ms" gives 60000, "4000" lies below the range and gives
    // nothing, and "x60000" gives nothing.
    const std::uint32_t number = value.left(digits).toUInt();
    if (number < kMinServiceTimeoutMs || number > kMaxServiceTimeoutMs)
        return std::nullopt;
    return number;
}

ServiceCredentials& GetServiceCredentials(const CBankSystem& system, ServiceCredentials& login) {
    // Filled only once per login: a user name that is already set means the record was prepared
    // earlier, and its addresses stay as they are.
    if (login.GetUserName().isEmpty()) {
        if (const CUserInfo* user = system.GetCurrentUser())
            login.SetUserName(user->GetName());
        QString address = ReadUserSetting(&system, kServiceSection, kServerUrlKey);
        if (!address.isEmpty() && !CheckServiceUrl(address).isEmpty()) {
            platform::Prompt().Ok(
                QStringLiteral("The service address \"%1\" of the settings (section \"%2\", "
                               "key \"%3\") is not used: only https addresses are.")
                    .arg(address, kServiceSection, kServerUrlKey));
            address.clear();
        }
        if (address.isEmpty())
            address = DefaultServiceEndpoint();
        login.SetServiceAddress(address);
        login.SetCallAddress(address);
    }
    if (const std::optional<std::uint32_t> timeout =
            ParseTimeoutSetting(ReadUserSetting(&system, kServiceSection, kTimeoutKey)))
        SetServiceTimeout(*timeout);
    return login;
}

int WriteServiceUrl(const CBankSystem& system, const ServiceCredentials& login) {
    if (!CheckServiceUrl(login.GetServiceAddress()).isEmpty())
        return 0;
    return WriteUserSetting(&system, kServiceSection, kServerUrlKey, login.GetServiceAddress());
}

} // namespace LessonHarbor
