// A print handed to a CUPS queue: a scheduler of our own (cupsd on a private port and folder) with
// a queue whose backend is a stand-in script that keeps what it is given, so the test sees the
// file and the options the printer would get. Skipped where no scheduler can be run (cupsd not
// installed, or not running as root, which cupsd needs to start its backends as another user).
#include "richtext/CupsQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kScheduler = QStringLiteral("/usr/sbin/cupsd");
const QString kAdmin = QStringLiteral("/usr/sbin/lpadmin");
const QString kExec = QStringLiteral("/usr/lib/cups/daemon/cups-exec");

// A port of 127.0.0.1 that nobody listens on now.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

bool WriteFile(const QString& path, const QByteArray& text, QFile::Permissions permissions = {}) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return false;
    file.close();
    return permissions == QFile::Permissions{} || file.setPermissions(permissions);
}

// The scheduler with its one queue "standin", stopped with the object.
class StandInScheduler {
public:
    ~StandInScheduler() {
        cupsSetServer(nullptr);
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Empty when it runs; else why it cannot run here.
    QString Start() {
        if (!QFile::exists(kScheduler) || !QFile::exists(kAdmin) || !QFile::exists(kExec))
            return QStringLiteral("cupsd, lpadmin or cups-exec is not installed");
        if (geteuid() != 0)
            return QStringLiteral("cupsd runs its backends as another user only when started as root");
        if (!folder_.isValid())
            return QStringLiteral("no temporary folder");
        const QDir root(folder_.path());
        for (const char* sub : {"spool", "cache", "state", "log", "tmp", "out", "bin/backend", "bin/daemon"})
            root.mkpath(QString::fromLatin1(sub));
        // The backend runs as "nobody": it must reach its folder and write its output there.
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(root.path(), open);
        QFile::setPermissions(root.filePath(QStringLiteral("out")),
                              open | QFile::WriteGroup | QFile::WriteOther);
        QFile::link(kExec, root.filePath(QStringLiteral("bin/daemon/cups-exec")));
        port_ = FreePort();
        const QByteArray out = root.filePath(QStringLiteral("out")).toUtf8();
        const bool written =
            WriteFile(root.filePath(QStringLiteral("cupsd.conf")),
                      "Listen 127.0.0.1:" + QByteArray::number(port_) +
                          "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n") &&
            WriteFile(root.filePath(QStringLiteral("cups-files.conf")),
                      "ServerRoot " + root.path().toUtf8() + "\nServerBin " + root.filePath("bin").toUtf8() +
                          "\nRequestRoot " + root.filePath("spool").toUtf8() + "\nCacheDir " +
                          root.filePath("cache").toUtf8() + "\nStateDir " + root.filePath("state").toUtf8() +
                          "\nTempDir " + root.filePath("tmp").toUtf8() + "\nErrorLog " +
                          root.filePath("log/error_log").toUtf8() +
                          "\nAccessLog syslog\nPageLog syslog\nUser nobody\nGroup nogroup\n") &&
            // The backend keeps the job's copies, options, title and file, then marks it done.
            WriteFile(
                root.filePath(QStringLiteral("bin/backend/standin")),
                "#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct standin \"Unknown\" \"Stand-in\"'; exit 0; }\n"
                "out='" +
                    out +
                    "'\n"
                    "printf '%s\\n' \"$4\" > \"$out/copies\"\nprintf '%s\\n' \"$5\" > \"$out/options\"\n"
                    "printf '%s\\n' \"$3\" > \"$out/title\"\n"
                    "if [ -n \"$6\" ]; then cat \"$6\" > \"$out/job.pdf\"; else cat > \"$out/job.pdf\"; fi\n"
                    "touch \"$out/done\"\n",
                open);
        if (!written)
            return QStringLiteral("the scheduler's files could not be written");
        process_.start(kScheduler, {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath("cupsd.conf"),
                                    QStringLiteral("-s"), root.filePath("cups-files.conf")});
        if (!process_.waitForStarted(5000))
            return QStringLiteral("cupsd did not start");
        // The queue, once the scheduler answers.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            QProcess admin;
            admin.start(kAdmin, {QStringLiteral("-h"), Server(), QStringLiteral("-p"),
                                 QStringLiteral("standin"), QStringLiteral("-v"), QStringLiteral("standin:/"),
                                 QStringLiteral("-E"), QStringLiteral("-m"), QStringLiteral("raw")});
            if (admin.waitForFinished(10000) && admin.exitCode() == 0) {
                cupsSetServer(Server().toUtf8().constData());
                return {};
            }
            QThread::msleep(100);
        }
        return QStringLiteral("the scheduler did not take the queue");
    }

    QString Server() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

    // What the backend kept of the last job, waiting for it to arrive; empty when none came.
    QByteArray Kept(const char* name) {
        const QDir out(QDir(folder_.path()).filePath(QStringLiteral("out")));
        QElapsedTimer clock;
        clock.start();
        while (!out.exists(QStringLiteral("done")) && clock.elapsed() < 30000)
            QThread::msleep(50);
        QFile file(out.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
};

class CupsQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString why = scheduler.Start();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(WriteFile(pdf, bytes));
    }

    StandInScheduler scheduler;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("job.pdf"));
    const QByteArray bytes = "%PDF-1.4\n% three pages of a test\n%%EOF\n";
};

TEST_F(CupsQueueTest, TheQueueGetsThePdfWithTheDialogsChoices) {
    CCupsChoices choices;
    choices.printer = QStringLiteral("standin");
    choices.title = QStringLiteral("Final exam");
    choices.copies = 3;
    choices.collate = false;
    choices.sides = CCupsChoices::Sides::ShortEdge;
    choices.media = QStringLiteral("A4");
    QString error;
    EXPECT_GT(CCupsQueue::Submit(pdf, choices, error), 0) << error.toStdString();

    EXPECT_EQ(scheduler.Kept("job.pdf"), bytes);
    EXPECT_EQ(scheduler.Kept("copies").trimmed(), "3");
    EXPECT_EQ(scheduler.Kept("title").trimmed(), "Final exam");
    const QByteArray kept = scheduler.Kept("options");
    const QList<QByteArray> options = kept.trimmed().split(' ');
    EXPECT_TRUE(options.contains("sides=two-sided-short-edge")) << kept.toStdString();
    EXPECT_TRUE(options.contains("media=A4")) << kept.toStdString();
    // The scheduler passes a false boolean option on as its name with "no" in front.
    EXPECT_TRUE(options.contains("nocollate")) << kept.toStdString();
}

TEST_F(CupsQueueTest, AQueueThatDoesNotExistIsRefusedWithTheSchedulersReason) {
    CCupsChoices choices;
    choices.printer = QStringLiteral("nosuchqueue");
    QString error;
    EXPECT_EQ(CCupsQueue::Submit(pdf, choices, error), 0);
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
