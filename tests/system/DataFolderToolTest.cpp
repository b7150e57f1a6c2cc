// The installer command as users run it: the built exambry-datafolder with a password file, and on
// a pseudo terminal for the password typed twice without echo.
#include "database/MidAdminEx.h"
#include "model/PasswordHash.h"
#include "model/UserIds.h"
#include "model/UserInfo.h"
#include "platform/Files.h"
#include "system/DataFolderSetup.h"
#include "system/UserSettings.h"
#include "tests/support/FakeServices.h"
#include "tests/support/FileModes.h"
#include "tests/support/TestFiles.h"
#include "tests/support/datafolder/DataFolderFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Path of the built tool that every run starts, taken from the EXAMBRY_DATAFOLDER_TOOL macro.
const QString kTool = QStringLiteral(EXAMBRY_DATAFOLDER_TOOL);

// What one run of the tool gave back. exitCode stays -1 when the tool did not finish in time or
// ended by a signal, so a test that expects 0 to 4 fails rather than matching by chance.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool in a session of its own, without a controlling terminal.
ToolRun RunTool(const QStringList& arguments) {
    QProcess process;
    // setsid in the child starts a new session with no controlling terminal, so the tool cannot
    // reach the test's terminal; the "There is no terminal" case of
    // BadPasswordsAndCommandLinesCreateNothing depends on it.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(kTool, arguments);
    // Standard input reaches end of file at once, so a tool that reads it does not wait on the
    // test.
    process.closeWriteChannel();
    ToolRun run;
    // Bounded at 120 s. On time-out the tool is killed and reaped, the failure is recorded, and
    // the returned run keeps exitCode -1 and empty output.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the tool did not finish";
        return run;
    }
    // A tool killed by a signal reports CrashExit, and its exit code is not meaningful then, so it
    // is mapped to -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The Administrator's stored password in the data folder.
QString StoredAdministratorPassword(const QString& folder) {
    // Opens the admin database in the folder and looks up the record with the Administrator's id.
    // It returns an empty string if either call does not return 1, which IsPasswordHash and
    // CheckPassword then reject.
    CMidAdminEx admin;
    CUserInfo administrator;
    administrator.SetUserId(user_id::kAdministrator);
    if (admin.OpenInFolder(folder) != 1 || admin.GetAdminRecordByUserID(administrator) != 1)
        return {};
    return administrator.GetStoredPasswordHash();
}

class DataFolderToolTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString PasswordFile(const QByteArray& bytes) {
        // The counter gives each call a new name (password-1, password-2, ...), so a table can
        // build several files before any run without one overwriting another. EXPECT rather than
        // ASSERT, since the function returns a value.
        const QString path = Path(QStringLiteral("password-%1").arg(++files_));
        EXPECT_TRUE(testing_support::WriteFileBytes(path, bytes));
        return path;
    }

    testing_support::FakeServices fakes;
    // Removed with its contents when the test ends, so each test starts from an empty folder.
    QTemporaryDir dir;

private:
    int files_ = 0;
};

TEST_F(DataFolderToolTest, CreateWithAPasswordFileThenRefuseASecondCreate) {
    const QString data = Path(QStringLiteral("data"));
    // The file ends its first line with CR LF and has a second line; the checks on stored show
    // that only the first line, without its line end, becomes the password.
    ToolRun run = RunTool({QStringLiteral("create"), data, QStringLiteral("--password-file"),
                           PasswordFile("Sesame-42\r\nsecond line is not read\n")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Paths in the local form, sentences, and how to let the other users in.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Created the data folder %1; the Administrator's folder "
                                                  "is %1/U[0-9]{7}\\.\n")
                                       .arg(QRegularExpression::escape(data)))
                    .match(run.out)
                    .hasMatch())
        << run.out.toStdString();
    // Users are added to the folder's group; never to the group root.
    if (QFileInfo(data).groupId() == 0)
        EXPECT_TRUE(run.out.contains(QStringLiteral("\"chgrp -R GROUP %1\"").arg(data)))
            << run.out.toStdString();
    else
        EXPECT_TRUE(
            run.out.contains(QStringLiteral("\"usermod -aG %1 USER\"").arg(platform::FileGroupName(data))))
            << run.out.toStdString();
    // The printed paths use "/" only.
    EXPECT_FALSE(run.out.contains(u'\\'));
    // A folder the tool made itself gets no chmod advice;
    // TheDataFolderIsTheGroupsWhateverTheCallersMask shows the advice for a folder that was there
    // already.
    EXPECT_FALSE(run.out.contains(QStringLiteral("chmod")));
    // Every non-empty line of the output is a sentence ending in a period.
    for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.endsWith(u'.')) << line.toStdString();
    // An empty list from FindMissingParts means the folder is complete.
    EXPECT_TRUE(CDataFolderSetup::FindMissingParts(data).isEmpty());
    const QString stored = StoredAdministratorPassword(data);
    EXPECT_TRUE(password::IsPasswordHash(stored));
    EXPECT_TRUE(password::CheckPassword(QStringLiteral("Sesame-42"), stored));
    EXPECT_FALSE(password::CheckPassword(QStringLiteral("second line is not read"), stored));

    run = RunTool({QStringLiteral("check"), data});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("complete"))) << run.out.toStdString();

    // The bytes are kept to prove that the refused second create leaves ADMIN.mdb the same, byte
    // for byte.
    const QByteArray admin = testing_support::ReadFileBytes(data + QStringLiteral("/ADMIN.mdb"));
    // The option is given here as "--password-file=NAME" and before the folder, so both spellings
    // and both orders are exercised.
    run = RunTool(
        {QStringLiteral("create"), QStringLiteral("--password-file=") + PasswordFile("Other-pw\n"), data});
    // Exit code 3 is the refusal for a folder that already holds a data folder; the
    // Administrator's stored hash is also left unchanged.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("holds a data folder already"))) << run.err.toStdString();
    EXPECT_EQ(testing_support::ReadFileBytes(data + QStringLiteral("/ADMIN.mdb")), admin);
    EXPECT_EQ(StoredAdministratorPassword(data), stored);
}

TEST_F(DataFolderToolTest, APasswordThatLooksLikeAHashIsHashedLikeAnyOther) {
    const QString data = Path(QStringLiteral("data"));
    const QString typed = QStringLiteral("$argon2id$v=19$Open1");
    const ToolRun run = RunTool(
        {QStringLiteral("create"), data, QStringLiteral("--password-file"), PasswordFile(typed.toUtf8())});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString stored = StoredAdministratorPassword(data);
    // The typed text is stored hashed, not as given, even though it starts like a hash string.
    EXPECT_NE(stored, typed);
    EXPECT_TRUE(password::CheckPassword(typed, stored)) << "the Administrator can log in";
    // The stored hash itself is not accepted as a password, so copying it from the database does
    // not let anyone log in.
    EXPECT_FALSE(password::CheckPassword(stored, stored));
}

TEST_F(DataFolderToolTest, CheckListsWhatIsMissing) {
    // The trailing "/./" is cleaned away: the message names dir.path() as given without it.
    const ToolRun run = RunTool({QStringLiteral("check"), dir.path() + QStringLiteral("/./")});
    // Exit code 1 means not complete. Each missing part is named on its own line as "Missing:
    // NAME.".
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("The data folder %1 is not complete.\n").arg(dir.path())))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nMissing: ADMIN.mdb.\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nMissing: TemplateItemBank.MDB.\n")));
}

TEST_F(DataFolderToolTest, UpdateAddsTheMissingPackageSchemaOnce) {
    // The fixture supplies a complete folder, and removing the schema file makes exactly one part
    // missing.
    const testing_support::DataFolderFixture data;
    ASSERT_TRUE(data.IsValid());
    const QString schema = data.FilePath(CDataFolderSetup::PackageSchemaFileName());
    ASSERT_TRUE(QFile::remove(schema));
    const ToolRun check = RunTool({QStringLiteral("check"), data.Folder()});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_TRUE(check.out.contains(QStringLiteral("\nMissing: exambry.xsd.\n"))) << check.out.toStdString();

    // update writes the missing schema, and its bytes match what CDataFolderSetup holds.
    const ToolRun added = RunTool({QStringLiteral("update"), data.Folder()});
    EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_TRUE(added.out.startsWith(QStringLiteral("Added exambry.xsd to the data folder")))
        << added.out.toStdString();
    EXPECT_EQ(testing_support::ReadFileBytes(schema), CDataFolderSetup::PackageSchemaBytes());

    // A second update changes nothing, still exits 0, and says the file is already there.
    const ToolRun again = RunTool({QStringLiteral("update"), data.Folder()});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.contains(QStringLiteral("holds exambry.xsd already"))) << again.out.toStdString();
    EXPECT_EQ(RunTool({QStringLiteral("check"), data.Folder()}).exitCode, 0);

    // update on a folder that does not exist fails with exit code 1 and does not create the
    // folder.
    const ToolRun none = RunTool({QStringLiteral("update"), Path(QStringLiteral("none"))});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("does not exist"))) << none.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("none"))));
}

TEST_F(DataFolderToolTest, TheDataFolderIsTheGroupsWhateverTheCallersMask) {
    // The tool sets the program's mask itself; this test program's own is usually 022.
    const testing_support::ScopedFileMask loose(022);
    // Both "made" and "made/data" are created by the tool, and both must come out 02770: the
    // set-group-id bit, all rights for owner and group, none for others.
    const QString data = Path(QStringLiteral("made/data"));
    const ToolRun run = RunTool(
        {QStringLiteral("create"), data, QStringLiteral("--password-file"), PasswordFile("Sesame-42\n")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const QString& folder : {Path(QStringLiteral("made")), data})
        EXPECT_EQ(testing_support::ModeOf(folder), 02770) << folder.toStdString();
    // The data files are read-write for owner and group (0660) and closed to others.
    for (const char* name : {"ADMIN.mdb", "TemplateItemBank.MDB", "ExambryWIN.ini"})
        EXPECT_EQ(testing_support::ModeOf(data + u'/' + QString::fromLatin1(name)), 0660) << name;

    // A folder that was there keeps its mode, and the output says how to open it to the group.
    const QString open = Path(QStringLiteral("open"));
    // The folder exists beforehand with mode 0755, and the tool must leave that mode alone and
    // only advise "chmod 2770".
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_TRUE(QFile::setPermissions(open, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                QFile::ExeOther));
    const ToolRun again = RunTool(
        {QStringLiteral("create"), open, QStringLiteral("--password-file"), PasswordFile("Sesame-42\n")});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(testing_support::ModeOf(open), 0755);
    EXPECT_TRUE(again.out.contains(QStringLiteral("\"chmod 2770 %1\"").arg(open))) << again.out.toStdString();

    // A folder given to a group beforehand: its users are added to that group.
    if (::geteuid() != 0)
        return; // only root can give a folder to any group
    // As root, the folder is given group 54321 and mode 02770 before the run. The tool then gives
    // no chmod advice, and ADMIN.mdb takes the folder's group through the set-group-id bit.
    const QString given = Path(QStringLiteral("given"));
    ASSERT_TRUE(QDir().mkdir(given));
    ASSERT_EQ(::chown(QFile::encodeName(given).constData(), -1, 54321), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(given).constData(), 02770), 0);
    const ToolRun third = RunTool(
        {QStringLiteral("create"), given, QStringLiteral("--password-file"), PasswordFile("Sesame-42\n")});
    ASSERT_EQ(third.exitCode, 0) << third.err.toStdString();
    EXPECT_TRUE(
        third.out.contains(QStringLiteral("\"usermod -aG %1 USER\"").arg(platform::FileGroupName(given))))
        << third.out.toStdString();
    EXPECT_FALSE(third.out.contains(QStringLiteral("chmod"))) << third.out.toStdString();
    EXPECT_EQ(QFileInfo(given + QStringLiteral("/ADMIN.mdb")).groupId(), 54321u);
}

TEST_F(DataFolderToolTest, BadPasswordsAndCommandLinesCreateNothing) {
    const QString data = Path(QStringLiteral("data"));
    // Exit code 4 marks a bad or missing password and 2 a bad command line. "\nsecret\n" shows
    // that an empty first line is rejected even though a later line has text; "x" is one character
    // below the minimum of 2. Every case uses the same data path.
    const struct {
        QStringList arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{QStringLiteral("create"), data, QStringLiteral("--password-file"), PasswordFile("\nsecret\n")},
         4,
         "The password is empty."},
        {{QStringLiteral("create"), data, QStringLiteral("--password-file"), PasswordFile("x")},
         4,
         "at least 2 characters"},
        {{QStringLiteral("create"), data, QStringLiteral("--password-file"), PasswordFile("\xff\xfe")},
         4,
         "not UTF-8"},
        {{QStringLiteral("create"), data, QStringLiteral("--password-file"),
          PasswordFile(QByteArray(5000, 'a'))},
         4,
         "too large"},
        {{QStringLiteral("create"), data, QStringLiteral("--password-file"), Path(QStringLiteral("none"))},
         4,
         "cannot be read"},
        {{QStringLiteral("create"), data}, 4, "There is no terminal"},
        {{}, 2, "No command given."},
        {{QStringLiteral("create")}, 2, "one command and one folder"},
        {{QStringLiteral("remove"), data}, 2, "Unknown command remove."},
        {{QStringLiteral("create"), data, QStringLiteral("--password-file")}, 2, "needs a file name"},
        {{QStringLiteral("create"), data, QStringLiteral("--force")}, 2, "Unknown option --force."},
        {{QStringLiteral("check"), data, QStringLiteral("--password-file"), PasswordFile("secret")},
         2,
         "check takes no password file"},
        {{QStringLiteral("update"), data, QStringLiteral("--password-file"), PasswordFile("secret")},
         2,
         "update takes no password file"},
    };
    // Each run must exit with its code, show its message on standard error, end the first line of
    // standard error with a period, and leave the data folder uncreated.
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.err.section(u'\n', 0, 0).endsWith(u'.')) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(data)) << c.message;
    }
}

// The tool started on a new pseudo terminal that is its controlling terminal (standard input,
// output and error stay pipes, so the password can only come from the terminal).
class TerminalRun {
public:
    // The master is opened with O_NOCTTY so the test process does not take the terminal as its
    // own. grantpt and unlockpt must succeed before the slave can be opened. On failure the tool
    // is never started and the test fails.
    explicit TerminalRun(const QStringList& arguments) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            ADD_FAILURE() << "no pseudo terminal";
            return;
        }
        // ptsname returns a static buffer, so the name is copied at once and the child lambda
        // captures the copy by value.
        const QByteArray slave = ::ptsname(master_);
        process_.setChildProcessModifier([slave] {
            ::setsid();
            ::open(slave.constData(), O_RDWR); // a session leader's first terminal becomes its own
        });
        process_.start(kTool, arguments);
        // Waiting for the start makes processId valid for the SIGINT sent in
        // EndOfInputOrAnInterruptCreatesNothingAndGivesTheEchoBack.
        process_.waitForStarted();
    }
    // A tool left waiting at a prompt after a failed assertion is killed and reaped here, then the
    // master is closed.
    ~TerminalRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
        if (master_ >= 0)
            ::close(master_);
    }
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    // Reads the terminal until its output ends with the text (or a time-out); everything read is
    // kept in Seen().
    bool WaitFor(const QByteArray& text) {
        // One 30 s deadline covers the whole wait, not each read.
        const QDeadlineTimer deadline(30000);
        // seen_ only grows, so a prompt that appeared before is matched again only once the output
        // ends with it anew; this is how the second "Administrator's password: " is recognised.
        while (!seen_.endsWith(text)) {
            pollfd fd{master_, POLLIN, 0};
            // Once the deadline has passed, remainingTime is 0, so poll returns 0 at once and the
            // wait fails.
            const int ready = ::poll(&fd, 1, static_cast<int>(deadline.remainingTime()));
            if (ready <= 0)
                return false;
            char buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            // End of file or an error on the master, as when the tool's side of the terminal has
            // closed, ends the wait as failed.
            if (n <= 0)
                return false;
            seen_.append(buffer, n);
        }
        return true;
    }
    void Type(const QByteArray& text) {
        // Bytes written to the master reach the tool as typed input; ASSERT in a void method
        // aborts only this call.
        ASSERT_EQ(::write(master_, text.constData(), text.size()), text.size());
    }
    bool EchoIsOn() const {
        termios settings{};
        // Reads the terminal's settings through the master; a failed tcgetattr counts as echo off.
        return ::tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ECHO);
    }
    const QByteArray& Seen() const { return seen_; }
    QProcess& Process() { return process_; }

private:
    int master_ = -1;
    QProcess process_;
    QByteArray seen_;
};

// The tool itself is the only source of the password here. The first pair differs, so it asks
// again; the second pair differs only in letter case and is accepted.
TEST_F(DataFolderToolTest, PasswordIsTypedTwiceWithoutEcho) {
    const QString data = Path(QStringLiteral("data"));
    TerminalRun run({QStringLiteral("create"), data});
    ASSERT_TRUE(run.WaitFor("Administrator's password: ")) << run.Seen().toStdString();
    EXPECT_FALSE(run.EchoIsOn());
    run.Type("Open-Sesame\n");
    ASSERT_TRUE(run.WaitFor("Confirm the password: "));
    run.Type("Open-Sesam\n"); // a typing error: asked again
    ASSERT_TRUE(run.WaitFor("Administrator's password: "));
    run.Type("Open-Sesame\n");
    ASSERT_TRUE(run.WaitFor("Confirm the password: "));
    run.Type("open-SESAME\n"); // passwords ignore case
    ASSERT_TRUE(run.Process().waitForFinished(120000));

    // The mismatch message goes to standard error, a pipe, not to the terminal.
    EXPECT_EQ(run.Process().exitCode(), 0);
    EXPECT_TRUE(
        QString::fromUtf8(run.Process().readAllStandardError()).contains(QStringLiteral("do not match")));
    // No typed character was echoed: "Sesam" is part of every password typed, and none of them
    // appears in the terminal output.
    EXPECT_FALSE(run.Seen().contains("Sesam")) << run.Seen().toStdString();
    // The tool restores echo before exiting.
    EXPECT_TRUE(run.EchoIsOn());
    // The stored password is the one typed first in the accepted pair.
    EXPECT_TRUE(password::CheckPassword(QStringLiteral("Open-Sesame"), StoredAdministratorPassword(data)));
}

TEST_F(DataFolderToolTest, EndOfInputOrAnInterruptCreatesNothingAndGivesTheEchoBack) {
    const QString data = Path(QStringLiteral("data"));
    {
        TerminalRun run({QStringLiteral("create"), data});
        ASSERT_TRUE(run.WaitFor("Administrator's password: "));
        // Ctrl-D at the prompt, while echo is off, must end the run with exit code 4 and echo
        // restored.
        run.Type("\x04"); // end of input
        ASSERT_TRUE(run.Process().waitForFinished(30000));
        EXPECT_EQ(run.Process().exitCode(), 4);
        EXPECT_TRUE(QString::fromUtf8(run.Process().readAllStandardError())
                        .contains(QStringLiteral("No password was given")));
        EXPECT_TRUE(run.EchoIsOn());
    }
    {
        TerminalRun run({QStringLiteral("create"), data});
        ASSERT_TRUE(run.WaitFor("Administrator's password: "));
        EXPECT_FALSE(run.EchoIsOn());
        ::kill(static_cast<pid_t>(run.Process().processId()), SIGINT);
        ASSERT_TRUE(run.Process().waitForFinished(30000));
        EXPECT_EQ(run.Process().exitStatus(), QProcess::CrashExit);
        EXPECT_TRUE(run.EchoIsOn());
    }
    // Neither interrupted run created the data folder.
    EXPECT_FALSE(QFileInfo::exists(data));
}

// "where" names the data folder a program started in the folder uses: what "DataBasePath" of the
// folder's ExambryWIN.ini names, "\" read as the separator and a relative name taken from the folder,
// or the folder itself when the file or the key is missing.
TEST_F(DataFolderToolTest, WhereNamesTheDataFolderOfAStartupFolder) {
    // A startup folder whose ExambryWIN.ini each case rewrites or removes.
    const QString start = Path(QStringLiteral("start"));
    ASSERT_TRUE(QDir().mkpath(start));
    const struct {
        const char* name;
        const char* file; // null: no ExambryWIN.ini
        QString folder;
    } cases[] = {
        {"no settings file", nullptr, start + u'/'},
        {"no key", "[Exambry for Windows]\r\nDatabasePassword=\r\n", start + u'/'},
        {"an empty key", "[Exambry for Windows]\r\nDataBasePath=  \r\n", start + u'/'},
        {"an absolute folder", "[exambry for windows]\ndatabasepath=/srv/exambry\n",
         QStringLiteral("/srv/exambry/")},
        {"a relative folder", "[Exambry for Windows]\nDataBasePath=data\n", start + QStringLiteral("/data/")},
        {"backslashes", "[Exambry for Windows]\nDataBasePath=shared\\data\\\n",
         start + QStringLiteral("/shared/data/")},
        {"backslashes, absolute", "[Exambry for Windows]\nDataBasePath=\\srv\\exambry\n",
         QStringLiteral("/srv/exambry/")},
    };
    const QString settings = start + QStringLiteral("/ExambryWIN.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file; the result is ignored, since the first case finds
        // none.
        QFile::remove(settings);
        if (c.file)
            ASSERT_TRUE(testing_support::WriteFileBytes(settings, QByteArray(c.file)));
        const ToolRun run = RunTool({QStringLiteral("where"), start});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The trailing newline is trimmed away; the expected folder always ends in "/". The cases
        // show that the section and key match regardless of letter case and that a blank value
        // counts as missing.
        EXPECT_EQ(run.out.trimmed(), c.folder);
        // The tool and the program's own DataFolderOfStartupFolder must give the same folder for
        // every case.
        EXPECT_EQ(DataFolderOfStartupFolder(start), c.folder) << "the program's rule";
    }
}

} // namespace
