// The data folder is shared by the users of one group: under the program's file-mode mask what the
// installer and the program make there (databases, copies, journals, user folders) is readable and
// writable by its owner and the folder's group and by no one else, and folders pass their group on.
// As root, other users of the group open and write every file, those made later included.
#include "database/AdoError.h"
#include "database/MidAdminEx.h"
#include "database/SchemaBuilder.h"
#include "database/Sqlite.h"
#include "model/FileUtilities.h"
#include "model/ItemBank.h"
#include "model/PasswordHash.h"
#include "model/ShellServices.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "system/DataFolderSetup.h"
#include "tests/support/FileModes.h"
#include "tests/support/TestFiles.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using system_testing::AdminFile;
using testing_support::ModeOf;

constexpr int kSharedFile = 0660;
constexpr int kSharedFolder = 02770;

// The folder and everything in it (hidden entries too), folders first.
QStringList EverythingIn(const QString& folder) {
    QStringList entries{QDir::cleanPath(folder)};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    return entries;
}

// Entries whose mode is not the shared one of their kind, with their modes.
QStringList NotShared(const QString& folder) {
    QStringList wrong;
    for (const QString& path : EverythingIn(folder)) {
        const int expected = QFileInfo(path).isDir() ? kSharedFolder : kSharedFile;
        const int mode = ModeOf(path);
        if (mode != expected)
            wrong << QStringLiteral("%1 has the mode %2").arg(path).arg(mode, 0, 8);
    }
    return wrong;
}

// The program's mask is set before the data folder is made, as the program's start-up does.
class ProgramFileMask {
protected:
    testing_support::ScopedFileMask mask_{platform::kSharedFileMask};
};

class SharedDataFolderTest : private ProgramFileMask, public system_testing::BankSystemTest {};

TEST_F(SharedDataFolderTest, ANewDataFolderIsTheGroupsAlone) {
    EXPECT_EQ(NotShared(data.Folder()), QStringList());
    // The administration database holds password hashes: no one outside the group reads it.
    EXPECT_EQ(ModeOf(AdminFile(data)) & 0007, 0);
}

TEST_F(SharedDataFolderTest, WhatTheProgramMakesLaterIsTheGroupsToo) {
    const int pat = AddUser(QStringLiteral("Pat"));
    const int bankIndex = AddItemBank(QStringLiteral("Geology"), pat);
    ASSERT_EQ(LogIn(pat), 1);

    // A new item bank is a copy of the template under a name claimed with an empty file.
    CUniqueFileName names;
    QString folder = data.Folder() + UserFolderOf(pat);
    names.SetDirectory(folder);
    names.SetPrefix(QStringLiteral("I"));
    names.SetExtension(QStringLiteral(".MDB"));
    const QString claimed = names.MakeUniquePath();
    ASSERT_FALSE(claimed.isEmpty());
    CItemBank* bank = Bank(bankIndex);
    bank->SetPath(claimed.mid(data.Folder().size()));
    ASSERT_EQ(system->CreateItemBankFile(bank, true), 1);
    ASSERT_EQ(system->CloseItemBank(bank), 1);

    // A copy over a file that only its owner could read and write.
    const QString copy = data.FilePath(UserFolderOf(pat) + QStringLiteral("Copy.MDB"));
    ASSERT_TRUE(testing_support::WriteFileBytes(copy, "private"));
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_EQ(CopyFileChecked(claimed + QStringLiteral(".MDB"), copy, 0), 1);

    // The main database replaced by its compacted copy, through the temporary folder.
    ASSERT_EQ(system->CompactMainDatabase(), 1);
    ASSERT_EQ(system->OpenMainDatabase(pat), 1);

    // The journal of a write in progress.
    database::sqlite::DatabaseHandle db = database::sqlite::OpenFile(AdminFile(data));
    database::sqlite::ExecuteAll(db.get(), QStringLiteral("BEGIN; UPDATE ADMIN SET userid = userid"));
    ASSERT_TRUE(QFileInfo::exists(AdminFile(data) + QStringLiteral("-journal")));

    EXPECT_EQ(NotShared(data.Folder()), QStringList());
    database::sqlite::ExecuteAll(db.get(), QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(fakes.prompt.Records().empty()) << LastBox().toStdString();
}

// --- Other users of the group (only root can be them) ---------------------------------------------

// Users and groups that are no one's on the machine.
constexpr uid_t kMaker = 54311;
constexpr uid_t kColleague = 54312;
constexpr gid_t kShared = 54313;        // the data folder's group, the maker's own
constexpr gid_t kColleaguesOwn = 54314; // the colleague's own group; the shared one is an extra

// Runs the work in a child process as the user with these groups (the first its own); the
// problems the work finds are printed there and fail the test here.
void AsUser(uid_t user, std::initializer_list<gid_t> groups, const std::function<QStringList()>& work) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::vector<gid_t> list(groups);
        int code = 2;
        if (::setgroups(list.size(), list.data()) == 0 && ::setgid(list.front()) == 0 &&
            ::setuid(user) == 0) {
            const QStringList problems = work();
            for (const QString& problem : problems)
                std::fprintf(stderr, "user %u: %s\n", user, problem.toLocal8Bit().constData());
            code = problems.isEmpty() ? 0 : 1;
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the work of user " << user << " failed";
}

// Every file opened for reading and writing, and a file and a folder made and removed in every
// folder.
QStringList OpenAndWriteEverything(const QString& folder) {
    QStringList problems;
    for (const QString& path : EverythingIn(folder)) {
        if (QFileInfo(path).isDir()) {
            const QString file = path + QStringLiteral("/probe-%1").arg(::getuid());
            if (platform::CreateNewFile(file) != platform::FileError::None ||
                platform::MakeSharedFolder(file + QStringLiteral("-folder")) != platform::FileError::None)
                problems << QStringLiteral("nothing can be made in %1").arg(path);
            QFile::remove(file);
            QDir().rmdir(file + QStringLiteral("-folder"));
            continue;
        }
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            problems << QStringLiteral("%1 cannot be opened: %2")
                            .arg(path, QString::fromLocal8Bit(strerror(errno)));
        else
            ::close(fd);
    }
    return problems;
}

// Entries that do not belong to the group.
QStringList NotOfGroup(const QString& folder, gid_t group) {
    QStringList wrong;
    for (const QString& path : EverythingIn(folder)) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || info.st_gid != group)
            wrong << QStringLiteral("%1 belongs to the group %2").arg(path).arg(info.st_gid);
    }
    return wrong;
}

TEST(SharedDataFolderUsersTest, AnotherUserOfTheGroupOpensAndWritesEveryFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as other users";
    ASSERT_EQ(::getgrgid(kShared), nullptr) << "the test's group number is taken on this machine";
    const testing_support::ScopedFileMask mask(platform::kSharedFileMask);
    testing_support::FakeServices fakes;
    password::SetHashCost(password::MinimumHashCost());

    // A place the group can write in; the data folder is made by one of its users.
    QTemporaryDir parent;
    ASSERT_EQ(::chown(QFile::encodeName(parent.path()).constData(), 0, kShared), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(parent.path()).constData(), 0770), 0);
    const QString data = parent.filePath(QStringLiteral("data"));
    AsUser(kMaker, {kShared}, [&data] {
        CDataFolderSetup setup;
        if (setup.Create(data, QStringLiteral("secret")) != CDataFolderSetup::kCreated)
            return QStringList{setup.GetErrorText()};
        return QStringList();
    });
    ASSERT_TRUE(QFileInfo(data).isDir());
    const QString admin = data + QStringLiteral("/ADMIN.mdb");
    const QString journal = admin + QStringLiteral("-journal");

    // A colleague whose own group is another one uses every file, and makes files of their own:
    // a new item bank copied from the template, a folder with a settings file, and a journal left
    // behind by a write that never finished.
    AsUser(kColleague, {kColleaguesOwn, kShared}, [&data] {
        QStringList problems = OpenAndWriteEverything(data);
        const QString folder = data + QStringLiteral("/U7654321");
        if (platform::MakeSharedFolder(folder) != platform::FileError::None)
            problems << QStringLiteral("no folder for the colleague");
        WriteDefaultSettings(folder + QStringLiteral("/") + kSettingsFileName, data + u'/', QString());
        if (CopyFileChecked(data + QStringLiteral("/TemplateItemBank.MDB"),
                            folder + QStringLiteral("/I1234567.MDB"), 0) != 1)
            problems << QStringLiteral("no new item bank");
        try {
            database::sqlite::DatabaseHandle db =
                database::sqlite::OpenFile(data + QStringLiteral("/ADMIN.mdb"));
            database::sqlite::ExecuteAll(db.get(), QStringLiteral("BEGIN; UPDATE ADMIN SET userid = userid"));
            (void)db.release(); // the process ends in the middle of the write
        } catch (const CAdoError& error) {
            problems << error.Description();
        }
        return problems;
    });
    ASSERT_TRUE(QFileInfo::exists(journal));
    EXPECT_EQ(NotShared(data), QStringList());
    EXPECT_EQ(NotOfGroup(data, kShared), QStringList());

    // The maker uses everything the colleague made, and writes through the journal the colleague
    // left behind (the engine reuses it, then deletes it).
    AsUser(kMaker, {kShared}, [&data, &admin, &journal] {
        QStringList problems = OpenAndWriteEverything(data);
        try {
            database::sqlite::DatabaseHandle db = database::sqlite::OpenFile(admin);
            database::sqlite::ExecuteAll(db.get(),
                                         QStringLiteral("BEGIN; UPDATE ADMIN SET userid = userid; COMMIT"));
        } catch (const CAdoError& error) {
            problems << error.Description();
        }
        CMidAdminEx administration;
        if (administration.Open(admin) != 1 || administration.GetMaxUserID() != 0)
            problems << QStringLiteral("the administration database cannot be read");
        administration.Close();
        return problems;
    });
    EXPECT_FALSE(QFileInfo::exists(journal));
}

} // namespace
