#pragma once

#include <QString>

namespace InetStuff {

// The parts of a service address that a post uses. The user name and password an address may carry
// are dropped: service logins travel in the request body, never in the address.
class ServiceUrl {
public:
    // The scheme as written ("" when the address could not be split).
    const QString& GetScheme() const { return scheme_; }
    // The host name ("" when none), the path without the query ("" when none) and the query.
    const QString& GetHostName() const { return host_; }
    const QString& GetUrlPath() const { return path_; }
    const QString& GetExtraInfo() const { return extra_; }
    // The port written in the address, 0 when none.
    int GetPort() const { return port_; }

    // True when the scheme begins with "https", letters in any case.
    bool IsSecure() const;
    // The written port, else 443 for a secure address and 80 otherwise.
    int GetEffectivePort() const;

    // The address a post goes to: scheme, host, the effective port and the path; no user name,
    // password, query or fragment. Empty when there is no host.
    const QString& GetRequestUrl() const { return requestUrl_; }
    // The address as messages show it: as given, less any user name and password.
    const QString& GetDisplayUrl() const { return displayUrl_; }

private:
    friend ServiceUrl CrackServiceUrl(const QString& url);

    QString scheme_;
    QString host_;
    QString path_;
    QString extra_;
    int port_ = 0;
    QString requestUrl_;
    QString displayUrl_;
};

// Splits a service address. An address that cannot be split leaves every part empty and the port
// at 0; posting to it fails.
ServiceUrl CrackServiceUrl(const QString& url);

} // namespace InetStuff
