// What an interrupted compaction or import left in the data folder, put right at the next start
// before anyone logs in.
#include "system/StartupRecovery.h"

#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "platform/Files.h"
#include "tests/support/Interruption.h"
#include "tests/support/TestFiles.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <tuple>

namespace system_testing {
namespace {

// Fixture with one user, Ann, who owns an item bank with one question under one objective, and one
// test. The indices that SetUp stores are used by the cases to find each database file and to log
// in again.
class StartupRecoveryTest : public BankSystemTest {
protected:
    // The base SetUp runs first because it provides the data folder and the system. Ann is added
    // before her bank and test because both take her index as their owner.
    void SetUp() override {
        BankSystemTest::SetUp();
        ann = AddUser(QStringLiteral("Ann"));
        bank = AddItemBank(QStringLiteral("Biology"), ann);
        AddQuestion(bank, AddObjective(bank, QStringLiteral("Cells")), 1, QStringLiteral("Nucleus"));
        quiz = AddTest(QStringLiteral("Quiz"), ann);
    }

    // Parked originals go into this KVTEMP folder; ExpectStartsClean requires it to be gone after
    // recovery.
    QString TemporaryFolder() const { return data.Folder() + QStringLiteral("KVTEMP"); }

    // The rows every start must find again.
    QStringList Rows() {
        // One string for each kind of database: the administration names, bank names and test
        // names joined by group_concat, plus the link count of Ann's bank. Equal lists before and
        // after a kill show that recovery brought back the same contents, not an empty or template
        // file.
        return {Scalar(AdminFile(data), QStringLiteral("select group_concat(name) from ADMIN")).toString(),
                Scalar(MainFile(data), QStringLiteral("select group_concat(bank_name) from MAIN")).toString(),
                Scalar(TestListFile(data), QStringLiteral("select group_concat(test_name) from TESTLIST"))
                    .toString(),
                Scalar(ItemBankFile(bank), QStringLiteral("select count(*) from QUESTIONLINK")).toString()};
    }

    // Every database of the folder passes the engine's check, no compacted copy or parked file is
    // left, and the user logs in.
    void ExpectStartsClean() {
        // Walks every file in every subfolder. A .V40 file is the compacted copy, as in the case
        // table below, so finding one means a copy was left behind.
        QDirIterator it(data.Folder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            EXPECT_FALSE(path.endsWith(QStringLiteral(".V40"), Qt::CaseInsensitive)) << path.toStdString();
            if (path.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
                EXPECT_EQ(Scalar(path, QStringLiteral("PRAGMA integrity_check")).toString(),
                          QStringLiteral("ok"))
                    << path.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(TemporaryFolder()));
        // Returns 1 only when both the administration database and Ann's data open.
        EXPECT_EQ(LogInAfresh(), 1);
    }

    // A login of a system object of its own, closed again: the next child process inherits no
    // connection.
    int LogInAfresh() {
        CBankSystem fresh;
        // Any result other than 1 is returned unchanged, so a failed open shows its own code. A
        // missing user list or a missing Ann gives -1 instead.
        const int opened = fresh.OpenAdminDatabase(data.Folder());
        if (opened != 1)
            return opened;
        CUserInfo* user = fresh.GetUserList() ? fresh.GetUserList()->FindById(ann) : nullptr;
        return user ? fresh.OpenUserData(data.Folder(), user) : -1;
    }

    int ann = 0;
    int bank = 0;
    int quiz = 0;
};

// FinishCompactedFile is tested on bare files. Each case makes or omits the original at its place,
// the original parked in KVTEMP, and the copy MAIN.V40. In the first case there is no original,
// but a parked file and a copy exist: the copy takes the place and neither leftover remains.
TEST(CompactedFileRecovery, TheCopyTakesThePlaceOrTheOriginalGoesBack) {
    const struct {
        const char* name;
        bool file;
        bool parked;
        bool copy;
        const char* inPlace; // the bytes at the file's place afterwards; null: none
        bool parkedStays;
        bool copyStays;
    } cases[] = {
        {"stopped between the renames", false, true, true, "copy", false, false},
        {"the copy gone", false, true, false, "parked", false, false},
        {"finished but for the parked file (a migration backup of that name stays)", true, true, false,
         "file", true, false},
        {"stopped before the original was parked", true, false, true, "file", false, true},
        {"no compaction at all", false, false, false, nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new folder, so files from one case cannot steer the next.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("KVTEMP")));
        const QString file = dir.filePath(QStringLiteral("MAIN.mdb"));
        const QString parked = dir.filePath(QStringLiteral("KVTEMP/MAIN.mdb"));
        const QString copy = dir.filePath(QStringLiteral("MAIN.V40"));
        // Each file holds its own role's name as bytes, so reading the file's place afterwards
        // tells which of the three ended up there.
        for (const auto& [made, path, bytes] :
             {std::tuple{c.file, file, "file"}, std::tuple{c.parked, parked, "parked"},
              std::tuple{c.copy, copy, "copy"}})
            if (made)
                ASSERT_TRUE(testing_support::WriteFileBytes(path, bytes));

        // The result is 1 in every case, including the one with no compaction at all.
        EXPECT_EQ(CStartupRecovery::FinishCompactedFile(file, dir.filePath(QStringLiteral("KVTEMP"))), 1);

        if (c.inPlace)
            EXPECT_EQ(testing_support::ReadFileBytes(file), QByteArray(c.inPlace));
        else
            EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_EQ(QFileInfo::exists(parked), c.parkedStays);
        EXPECT_EQ(QFileInfo::exists(copy), c.copyStays);
    }
}

TEST_F(StartupRecoveryTest, ACompactionKilledBetweenItsRenamesIsFinishedAtTheNextStart) {
    const QStringList rows = Rows();
    const struct {
        const char* name;
        // A pointer to a member function, called through system.get()->*, so one loop drives each
        // of the five compactions.
        int (CBankSystem::*compact)();
        std::function<QString()> file;
    } cases[] = {
        {"main", &CBankSystem::CompactMainDatabase, [&] { return MainFile(data); }},
        {"test list", &CBankSystem::CompactTestListDatabase, [&] { return TestListFile(data); }},
        {"administration", &CBankSystem::CompactAdminDatabase, [&] { return AdminFile(data); }},
        {"item banks", &CBankSystem::CompactAllItemBanks, [&] { return ItemBankFile(bank); }},
        {"tests", &CBankSystem::CompactAllTests, [&] { return TestFile(quiz); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.file();
        // The work is stopped at the point named compaction-original-parked, so the original has
        // been moved away and the compacted copy has not yet taken its place.
        ASSERT_TRUE(testing_support::RunKilledAt("compaction-original-parked", [&] {
            LogIn(ann);
            (system.get()->*c.compact)();
        }));
        // Without this check a kill that landed too early or too late would leave recovery nothing
        // to do, and the case would pass trivially.
        ASSERT_FALSE(QFileInfo::exists(file)) << "killed with the database out of its place";

        // Recovery runs on the folder alone, before any login.
        EXPECT_EQ(CStartupRecovery(data.Folder()).Run(), 1);

        EXPECT_TRUE(QFileInfo(file).isFile());
        EXPECT_EQ(Rows(), rows);
        ExpectStartsClean();
    }
    EXPECT_EQ(fakes.prompt.Texts(), QStringList()) << "nothing is asked of anyone";
}

// No recovery is run here. After a plain login, the next item bank compaction has to complete the
// one that was killed before it starts its own, and the rows must still match.
TEST_F(StartupRecoveryTest, ANewCompactionFirstFinishesTheOneThatWasKilled) {
    const QStringList rows = Rows();
    ASSERT_TRUE(testing_support::RunKilledAt("compaction-original-parked", [&] {
        LogIn(ann);
        system->CompactAllItemBanks();
    }));
    ASSERT_EQ(LogIn(ann), 1);

    EXPECT_EQ(system->CompactAllItemBanks(), 1);

    EXPECT_EQ(Rows(), rows);
    ExpectStartsClean();
}

// Of the five files, only I0000091 is aged, unlisted, not held and named like the bank files, so
// it is the one to go. I0000092 is young, I0000093 is held by a mark, Notes.MDB has another name,
// and Ann's bank is listed.
TEST_F(StartupRecoveryTest, OnlyAnOldUnlistedItemBankFileNoOneHasOpenIsRemoved) {
    const QString folder = data.FilePath(UserFolderOf(ann));
    // Twice the threshold, so the age is clearly past it and clock differences cannot matter.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * CStartupRecovery::kOrphanAgeSeconds);
    const auto make = [&](const QString& name, bool aged) {
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(QFile::copy(data.FilePath(QStringLiteral("TemplateItemBank.MDB")), path));
        if (aged) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            EXPECT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        return path;
    };
    const QString orphan = make(QStringLiteral("I0000091.MDB"), true);
    const QString journal = orphan + QStringLiteral("-journal");
    // A journal beside the orphan; it has to be removed along with the orphan.
    ASSERT_TRUE(testing_support::WriteFileBytes(journal, "hot"));
    const QString young = make(QStringLiteral("I0000092.MDB"), false);
    const QString held = make(QStringLiteral("I0000093.MDB"), true);
    const QString otherName = make(QStringLiteral("Notes.MDB"), true);
    // The mark lives until the end of the test, so it covers the Run call below.
    const platform::FileOpenMark importing(held);
    QFile listed(ItemBankFile(bank));
    ASSERT_TRUE(listed.open(QIODevice::ReadWrite));
    // The listed bank is aged as well, so its survival shows that being listed keeps it, not its
    // age.
    ASSERT_TRUE(listed.setFileTime(old, QFileDevice::FileModificationTime));
    listed.close();

    EXPECT_EQ(CStartupRecovery(data.Folder()).Run(), 1);

    EXPECT_FALSE(QFileInfo::exists(orphan));
    EXPECT_FALSE(QFileInfo::exists(journal));
    for (const QString& kept : {young, held, otherName, ItemBankFile(bank)})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
}

} // namespace
} // namespace system_testing
