#pragma once

#include <QString>

namespace LessonHarbor {

// The login to the online service: who calls and where. One lives in the system object for the
// whole run of one user (it is forgotten when he logs out); the password is typed into the login
// dialog and is kept only here, in memory.
class ServiceCredentials {
public:
    ServiceCredentials() = default;
    ServiceCredentials(const QString& userName, const QString& password, const QString& serviceAddress,
                       const QString& callAddress)
        : userName_(userName), password_(password), serviceAddress_(serviceAddress),
          callAddress_(callAddress) {}

    const QString& GetUserName() const { return userName_; }
    const QString& GetPassword() const { return password_; }
    // The address as chosen or typed in the login dialog and kept in the settings.
    const QString& GetServiceAddress() const { return serviceAddress_; }
    // The address requests are posted to.
    QString GetCallUrl() const { return callAddress_; }

    void SetUserName(const QString& userName) { userName_ = userName; }
    void SetPassword(const QString& password) { password_ = password; }
    void SetServiceAddress(const QString& address) { serviceAddress_ = address; }
    void SetCallAddress(const QString& address) { callAddress_ = address; }

    // The user who typed them logs out: nothing of his login is left for the next user of the
    // running program (the address comes back from the next user's own settings). The password's
    // characters are overwritten before it is let go.
    void Forget() {
        password_.fill(QChar(u' '));
        *this = ServiceCredentials();
    }

private:
    QString userName_;
    QString password_;
    QString serviceAddress_;
    QString callAddress_;
};

} // namespace LessonHarbor
