#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kConnectMilliseconds = 1000;
// A command line longer than this is cut off by the receiver.
constexpr qint64 kMaxCommandLineBytes = 64 * 1024;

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
