#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace online_testing {

// A throw-away self-signed certificate with its key, made with the openssl command line in a
// temporary folder that goes with the object.
class TestCertificate {
public:
    // subjectAltName as openssl writes it ("IP:127.0.0.1", "DNS:elsewhere.invalid"); nothing when
    // the openssl command is not available or fails.
    static std::optional<TestCertificate> Make(const QString& subjectAltName);

    QString CertificateFile() const { return folder_->filePath(QStringLiteral("cert.pem")); }
    QString KeyFile() const { return folder_->filePath(QStringLiteral("key.pem")); }

private:
    std::shared_ptr<QTemporaryDir> folder_;
};

// What the server does with one connection.
struct CannedReply {
    QByteArray response;     // the bytes written back (status line, headers, body)
    int delayMs = 0;         // wait this long before answering, or until the client hangs up
    bool readRequest = true; // false: answer at once, without reading anything
};

// A server on 127.0.0.1 at a port the system picks, for the HTTP client's tests. It speaks TLS with
// the given certificate (plain TCP without one), answers one connection per canned reply in order,
// and stops by itself after the last one, after a quiet spell of some seconds, or when it is
// destroyed.
class StandInServer {
public:
    StandInServer(const TestCertificate* certificate, std::vector<CannedReply> replies);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    int Port() const { return port_; }
    // "https://127.0.0.1:<port>" followed by the path.
    QString Url(const QString& path = QStringLiteral("/soap")) const;

    // Every request read so far, headers and body, in arrival order.
    std::vector<QByteArray> Requests() const;
    // Connections accepted so far, and those whose TLS handshake the client broke off.
    int Connections() const { return connections_.load(); }
    int FailedHandshakes() const { return failedHandshakes_.load(); }
    // Waits (a few seconds at most) until the server has stopped; true when it has.
    bool WaitUntilStopped();
    // Waits (a few seconds at most) until a client has hung up during a delayed reply.
    bool WaitForHangUp();

private:
    void Serve(std::vector<CannedReply> replies);
    void ServeOne(int socket, const CannedReply& reply);

    struct Tls;
    std::unique_ptr<Tls> tls_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> stopped_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> failedHandshakes_{0};
    std::atomic<int> hangUps_{0};
    mutable std::mutex mutex_;
    std::vector<QByteArray> requests_;
    std::thread thread_;
};

// A minimal HTTP response with the given status line and body.
QByteArray HttpResponse(const QByteArray& statusLine, const QByteArray& body);

} // namespace online_testing
