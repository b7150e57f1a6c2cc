#pragma once

#include "online/ServiceCredentials.h"

#include <QString>
#include <cstdint>
#include <optional>

class CBankSystem;

namespace LessonHarbor {

// The service's settings in the user's settings file.
inline const QString kServiceSection = QStringLiteral("LHSR");
inline const QString kServerUrlKey = QStringLiteral("ServerURL");
inline const QString kTimeoutKey = QStringLiteral("TimeoutMs");

// The range of a "TimeoutMs" value that is used, both ends included.
inline constexpr std::uint32_t kMinServiceTimeoutMs = 5000;
inline constexpr std::uint32_t kMaxServiceTimeoutMs = 300000;

// The service's host, a setting of the build; the scheme is always https.
QString ServiceHost();
// The SOAP message router of the service: https://<host>/admin/servlet/messagerouter.
QString DefaultServiceEndpoint();
// The site: https://<host>.
QString ServiceSiteAddress();

// Why an address cannot be a service address ("" when it can): the login and password travel in
// every request, so only https addresses with a host are taken.
QString CheckServiceUrl(const QString& url);

// The time-out a "TimeoutMs" value gives: the number of its leading decimal digits when it lies
// in the range; nothing for any other value.
std::optional<std::uint32_t> ParseTimeoutSetting(const QString& value);

// Prepares the login record for a service command. While it has no user name (the first command
// of the run): the user name of the program's user, and the service address of "ServerURL", or
// the default endpoint when the setting is empty or is not an https address (the latter after a
// message saying so). On every call: "TimeoutMs" becomes the service time-out when it is usable.
// Returns the record.
ServiceCredentials& GetServiceCredentials(const CBankSystem& system, ServiceCredentials& login);

// Keeps the login's service address in "ServerURL"; an address that is not https is never written.
// 1 when written, else 0.
int WriteServiceUrl(const CBankSystem& system, const ServiceCredentials& login);

} // namespace LessonHarbor
