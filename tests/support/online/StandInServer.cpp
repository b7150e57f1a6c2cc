/*
 * Runs a loopback test server on a background thread. The server takes one connection per canned
 * reply, can wrap each connection in TLS, records each request and answers after an optional
 * delay. The constructor binds a listening socket on a port the system picks and starts Serve,
 * which accepts connections one at a time and hands each one to ServeOne. The counters and the
 * stopped flag are atomics that the test thread reads, and the mutex guards the recorded requests.
 * The destructor sets stop_ and joins the thread before it closes the listener, so the listener
 * outlives every accept.
 */
#include "tests/support/online/StandInServer.h"

#include <QProcess>
#include <QStandardPaths>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace online_testing {

namespace {

using Clock = std::chrono::steady_clock;

// How long the server waits for a client before it gives up, and for a client's bytes.
constexpr auto kQuietLimit = std::chrono::seconds(10);
// Receive and send timeouts on each accepted socket bound every blocking read or write, so a
// silent client stalls the serving thread for at most this long per call.
constexpr int kSocketTimeoutSeconds = 5;
// Poll interval shared by the accept loop, the delay loop and both wait helpers; stop_ is noticed
// at this granularity.
constexpr int kSliceMs = 20;

struct SslCtxDeleter {
    void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
struct SslDeleter {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

// In ServeOne the closer is built before the SSL object, so the SSL object is freed first and the
// descriptor is closed afterwards, on every return path.
class SocketCloser {
public:
    explicit SocketCloser(int socket) : socket_(socket) {}
    ~SocketCloser() { ::close(socket_); }
    SocketCloser(const SocketCloser&) = delete;
    SocketCloser& operator=(const SocketCloser&) = delete;

private:
    int socket_;
};

// One accepted connection, with or without TLS.
class Connection {
public:
    Connection(int socket, SSL* ssl) : socket_(socket), ssl_(ssl) {}

    // Returns the bytes read, zero on an orderly close, and a negative value on an error or a
    // timeout; ReadRequest treats anything at or below zero as the end of input.
    qsizetype Read(char* buffer, int size) {
        if (ssl_ != nullptr)
            return SSL_read(ssl_, buffer, size);
        return ::recv(socket_, buffer, static_cast<size_t>(size), 0);
    }
    // Loops because a single send may take fewer bytes than offered. MSG_NOSIGNAL keeps a peer
    // that has closed from raising SIGPIPE on the plain path. Returns false at the first failed
    // write.
    bool Write(const QByteArray& bytes) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const int chunk = static_cast<int>(bytes.size() - sent);
            const qsizetype n = ssl_ != nullptr ? SSL_write(ssl_, bytes.constData() + sent, chunk)
                                                : ::send(socket_, bytes.constData() + sent,
                                                         static_cast<size_t>(chunk), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }
    // True when the client has closed its side (or the connection broke) while we wait.
    bool ClientHungUp() const {
        // A zero timeout makes this a non-blocking check; a read-side hang-up, a full hang-up or
        // an error all count as the client being gone.
        pollfd watched{socket_, POLLRDHUP, 0};
        return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    }

private:
    int socket_;
    SSL* ssl_;
};

// Reads one request: the headers, then as many body bytes as Content-Length says.
QByteArray ReadRequest(Connection& connection) {
    // expected stays -1 until the blank line ending the headers arrives, then becomes headerEnd +
    // 4 + Content-Length. For example, headers ending at offset 100 with a length of 20 give 124.
    // With no Content-Length header, reading stops at the end of the headers. A close, an error or
    // a timeout returns whatever has arrived so far.
    QByteArray request;
    char buffer[4096];
    qsizetype expected = -1;
    while (expected < 0 || request.size() < expected) {
        const qsizetype n = connection.Read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        request.append(buffer, n);
        const qsizetype headerEnd = request.indexOf("\r\n\r\n");
        if (expected < 0 && headerEnd >= 0) {
            qsizetype length = 0;
            // The split is on '\n', so each line keeps its '\r', which trimmed() removes. mid(15)
            // skips the 15 characters of "content-length:", matched case-insensitively.
            for (const QByteArray& line : request.left(headerEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            expected = headerEnd + 4 + length;
        }
    }
    return request;
}

} // namespace

// Holds the OpenSSL server context behind the pimpl.
struct StandInServer::Tls {
    std::unique_ptr<SSL_CTX, SslCtxDeleter> ctx;
};

// Returns nothing when openssl is not on the PATH, when the temporary folder can't be made, or
// when the command fails or runs past 30 s. The folder is held by a shared_ptr, so copies of the
// certificate share it, and it goes away with the last copy. -nodes leaves the key unencrypted, so
// the server loads it without a passphrase.
std::optional<TestCertificate> TestCertificate::Make(const QString& subjectAltName) {
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        return std::nullopt;
    TestCertificate made;
    made.folder_ = std::make_shared<QTemporaryDir>();
    if (!made.folder_->isValid())
        return std::nullopt;
    QProcess process;
    process.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                            QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                            QStringLiteral("-keyout"), made.KeyFile(), QStringLiteral("-out"),
                            made.CertificateFile(), QStringLiteral("-days"), QStringLiteral("2"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=Stand-in server"),
                            QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + subjectAltName});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return made;
}

// Port 0 lets the system pick a free port, which getsockname reads back. The thread starts last,
// after tls_ and port_ are set, because Serve reads them.
StandInServer::StandInServer(const TestCertificate* certificate, std::vector<CannedReply> replies) {
    if (certificate != nullptr) {
        tls_ = std::make_unique<Tls>();
        tls_->ctx.reset(SSL_CTX_new(TLS_server_method()));
        SSL_CTX_use_certificate_file(
            tls_->ctx.get(), certificate->CertificateFile().toLocal8Bit().constData(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(tls_->ctx.get(), certificate->KeyFile().toLocal8Bit().constData(),
                                    SSL_FILETYPE_PEM);
    }
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread(&StandInServer::Serve, this, std::move(replies));
}

// stop_ ends Serve's accept loop and ServeOne's delay within a slice, but a read blocked on the
// socket can still take up to the socket timeout. Joining before the close keeps the thread from
// polling a closed descriptor.
StandInServer::~StandInServer() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    ::close(listener_);
}

// The scheme is always https, even when the server was built without a certificate.
QString StandInServer::Url(const QString& path) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(port_).arg(path);
}

// Returns a copy taken under the lock, because the server thread may append at the same time.
std::vector<QByteArray> StandInServer::Requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

bool StandInServer::WaitUntilStopped() {
    const auto limit = Clock::now() + std::chrono::seconds(15);
    while (!stopped_ && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
    return stopped_;
}

bool StandInServer::WaitForHangUp() {
    const auto limit = Clock::now() + std::chrono::seconds(15);
    while (hangUps_ == 0 && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
    return hangUps_ > 0;
}

// For each reply, waits up to kQuietLimit for a connection. If none comes, the remaining replies
// go unused. stopped_ is set either way. Clients are served strictly in turn, so a second client
// waits in the backlog until the previous one is finished.
void StandInServer::Serve(std::vector<CannedReply> replies) {
    for (const CannedReply& reply : replies) {
        const auto quietUntil = Clock::now() + kQuietLimit;
        int client = -1;
        while (client < 0 && !stop_ && Clock::now() < quietUntil) {
            pollfd watched{listener_, POLLIN, 0};
            if (::poll(&watched, 1, kSliceMs) > 0)
                client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        }
        if (client < 0)
            break;
        ++connections_;
        ServeOne(client, reply);
    }
    stopped_ = true;
}

// A failed handshake is counted, and the OpenSSL error queue is cleared so that later calls on
// this thread don't see a stale error.
void StandInServer::ServeOne(int socket, const CannedReply& reply) {
    const SocketCloser closer(socket);
    const timeval timeout{kSocketTimeoutSeconds, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);

    std::unique_ptr<SSL, SslDeleter> ssl;
    if (tls_) {
        ssl.reset(SSL_new(tls_->ctx.get()));
        SSL_set_fd(ssl.get(), socket);
        if (SSL_accept(ssl.get()) <= 0) {
            ERR_clear_error();
            ++failedHandshakes_;
            return;
        }
    }
    Connection connection(socket, ssl.get());
    if (reply.readRequest) {
        QByteArray request = ReadRequest(connection);
        // With TLS 1.3 a client that refuses the certificate hangs up after the handshake.
        if (request.isEmpty()) {
            ++failedHandshakes_;
            return;
        }
        const std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    // Checks for a hang-up once per slice, so a 100 ms delay makes about five checks. A hang-up
    // returns without writing, while stop_ ends the wait early and still writes the reply.
    const auto answerAt = Clock::now() + std::chrono::milliseconds(reply.delayMs);
    while (Clock::now() < answerAt && !stop_) {
        if (connection.ClientHungUp()) {
            ++hangUps_;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
    }
    // close_notify is sent only after the whole reply went out; the closer then closes the socket.
    if (connection.Write(reply.response) && ssl)
        SSL_shutdown(ssl.get());
}

// Content-Length is the body's byte count, so "abc" gives 3. Connection: close matches the
// server's one reply per connection.
QByteArray HttpResponse(const QByteArray& statusLine, const QByteArray& body) {
    return statusLine +
           "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace online_testing
