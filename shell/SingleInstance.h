#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running program per OS user: the first instance listens on a local socket whose name holds
// the user; a later one connects, hands its command line over and ends. Only the same user can
// connect to the socket.
class CSingleInstance : public QObject {
    Q_OBJECT

public:
    // The socket name for this OS user.
    static QString DefaultServerName();

    explicit CSingleInstance(QString serverName = DefaultServerName(), QObject* parent = nullptr);
    ~CSingleInstance() override;

    // True when no other instance runs; this one then listens. False when another one runs: the
    // command line has been handed to it.
    bool ActivatePreviousInstance(const QString& commandLine);
    bool IsListening() const { return server_.isListening(); }

signals:
    // A later instance started: its command line (possibly empty).
    void commandLineReceived(const QString& commandLine);

private:
    void OnNewConnection();

    QString serverName_;
    QLocalServer server_;
};
