#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kConnectMilliseconds = 1000;
// A command line longer than this is cut off by the receiver.
constexpr qint64 kMaxCommandLineBytes = 64 * 1024;

// True when the process at the other end of the connection runs as this OS user. The socket's
// mode already keeps other users out; this also holds where a socket's mode is not honoured.
bool IsSameUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    return descriptor >= 0 && ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::getuid();
}

} // namespace

QString CSingleInstance::DefaultServerName() {
    return QStringLiteral("ExambryWIN-%1").arg(static_cast<qulonglong>(::getuid()));
}

CSingleInstance::CSingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
}

CSingleInstance::~CSingleInstance() {
    server_.close();
}

bool CSingleInstance::ActivatePreviousInstance(const QString& commandLine) {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (socket.waitForConnected(kConnectMilliseconds)) {
        socket.write(commandLine.toUtf8());
        socket.flush();
        socket.waitForBytesWritten(kConnectMilliseconds);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(kConnectMilliseconds);
        return false;
    }
    // Nobody answers: a socket file left by an instance that crashed is removed.
    QLocalServer::removeServer(serverName_);
    server_.listen(serverName_);
    return true;
}

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // A command line of another user is never taken: it could name any file to import.
        if (!IsSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket,
                [socket, buffer] { buffer->append(socket->read(kMaxCommandLineBytes - buffer->size())); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->read(kMaxCommandLineBytes - buffer->size()));
            emit commandLineReceived(QString::fromUtf8(*buffer));
            socket->deleteLater();
        });
    }
}
