// Schema upgrades and compaction over the whole data folder.
#include "database/AdoError.h"
#include "database/DatabasePassword.h"
#include "database/SchemaBuilder.h"
#include "model/UserInfo.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace system_testing {
namespace {

class BankSystemMaintenanceTest : public BankSystemTest {
protected:
    // Replaces the item bank's file by one of an older layout (as a previous release wrote it).
    void MakeOlderItemBank(int bankIndex, const database::SchemaBuildOptions& options) {
        // The bank's file is deleted and a fresh one of the given layout is built in its place
        // under the same name.
        const QString file = ItemBankFile(bankIndex);
        ASSERT_TRUE(QFile::remove(file));
        QString error;
        ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::ItemBank, file, options, &error))
            << error.toStdString();
    }
    bool HasColumn(const QString& file, const QString& table, const QString& column) {
        return Scalar(file,
                      QStringLiteral("select count(*) from pragma_table_info(?1) where name = ?2 "
                                     "COLLATE NOCASE"),
                      {table, column})
                   .toInt() == 1;
    }
    // Folder that compaction parks files in; data.Folder() ends with a separator, so this is a
    // sibling of the database files.
    QString TemporaryFolder() const { return data.Folder() + QStringLiteral("KVTEMP"); }
};

// Leaves the four secondary2 to secondary5 columns out of IBINFO, giving an item bank from before
// 6.5; the other options stay empty.
const database::SchemaBuildOptions kItemBankBefore65{
    std::nullopt,
    {},
    {{QStringLiteral("IBINFO"),
      {QStringLiteral("secondary2_userid"), QStringLiteral("secondary3_userid"),
       QStringLiteral("secondary4_userid"), QStringLiteral("secondary5_userid")}}}};

TEST_F(BankSystemMaintenanceTest, ItemBankUpgradeStopsAtTheFailingFileAndKeepsTheOnesBefore) {
    const int owner = AddUser(QStringLiteral("ann"));
    const int first = AddItemBank(QStringLiteral("Bank 1"), owner);
    const int second = AddItemBank(QStringLiteral("Bank 2"), owner);
    const int third = AddItemBank(QStringLiteral("Bank 3"), owner);
    const int fourth = AddItemBank(QStringLiteral("Bank 4"), owner);
    // The fourth bank is also made older, so that it can show the upgrade stopped before reaching
    // it.
    for (int bank : {first, second, fourth})
        MakeOlderItemBank(bank, kItemBankBefore65);
    const QString missing = ItemBankFile(third);
    // Removing the third bank's file makes it fail when the walk, in name order from "Bank 1" to
    // "Bank 4", reaches it.
    ASSERT_TRUE(QFile::remove(missing));
    ASSERT_EQ(LogIn(0), 1);
    fakes.prompt.AllowOkBoxes();

    // The item banks are walked in name order; the third one's file is gone.
    EXPECT_NE(system->Upgrade65ItemBanks(), 1);

    EXPECT_TRUE(
        HasColumn(ItemBankFile(first), QStringLiteral("IBINFO"), QStringLiteral("secondary5_userid")));
    // The upgrade filled the new column with -1 for the IBINFO row that was already there.
    EXPECT_EQ(Scalar(ItemBankFile(second), QStringLiteral("select secondary3_userid from IBINFO")).toInt(),
              -1);
    EXPECT_FALSE(
        HasColumn(ItemBankFile(fourth), QStringLiteral("IBINFO"), QStringLiteral("secondary2_userid")));
    EXPECT_TRUE(LastBox().startsWith(QStringLiteral("Error adding new fields to ")));
    EXPECT_TRUE(LastBox().endsWith(QStringLiteral(" during Version 6.5 Upgrade.")));
}

TEST_F(BankSystemMaintenanceTest, AListedFileThatCannotBeUpgradedIsNamedInTheFailure) {
    // Each case holds an upgrade run through a pointer to a CBankSystem member, whether it walks
    // item banks or tests, and the text of its failure box.
    struct Case {
        const char* upgrade;
        int (CBankSystem::*run)();
        bool itemBank;
        // "%1" the item bank's or test's name, "%2" its file as stored with ".MDB".
        const char* failure;
    } cases[] = {
        {"4.X item banks", &CBankSystem::Upgrade4XItemBanks, true,
         "4.X Upgrade - Error adding new table to '%1'\n%2.\nPlease verify and try again."},
        {"6.5 item banks", &CBankSystem::Upgrade65ItemBanks, true,
         "Error adding new fields to %2 during Version 6.5 Upgrade."},
        {"4.X tests", &CBankSystem::Upgrade4XTests, false,
         "4.X Upgrade - Error adding new field to test '%1'\n%2.\nPlease verify and try again."},
        {"6.5 tests", &CBankSystem::Upgrade65Tests, false,
         "6.5 Upgrade - Error adding new field to test '%1'\n%2.\nPlease verify and try again."},
    };
    const int owner = AddUser(QStringLiteral("ann"));
    const int bank = AddItemBank(QStringLiteral("Gone Bank"), owner);
    const int test = AddTest(QStringLiteral("Gone Quiz"), owner);
    ASSERT_TRUE(QFile::remove(ItemBankFile(bank)));
    ASSERT_TRUE(QFile::remove(TestFile(test)));
    ASSERT_EQ(LogIn(0), 1);
    fakes.prompt.AllowOkBoxes();
    for (const Case& c : cases) {
        const QString name = c.itemBank ? QStringLiteral("Gone Bank") : QStringLiteral("Gone Quiz");
        // The box shows the stored path with ".MDB" appended, e.g. ItemBankPath(bank) followed by
        // ".MDB" for "Gone Bank".
        const QString shown = (c.itemBank ? ItemBankPath(bank) : TestPath(test)) + QStringLiteral(".MDB");
        QString expected = QString::fromLatin1(c.failure);
        expected.replace(QStringLiteral("%1"), name).replace(QStringLiteral("%2"), shown);
        // The member pointer is called on the system object; each upgrade must fail on the removed
        // file and name it in its last box.
        EXPECT_NE(((*system).*c.run)(), 1) << c.upgrade;
        EXPECT_EQ(LastBox(), expected) << c.upgrade;
    }
}

// With no item banks or tests, all four upgrades succeed and no box is shown.
TEST_F(BankSystemMaintenanceTest, FolderWithoutItemBanksOrTestsUpgradesWithoutABox) {
    ASSERT_EQ(LogIn(0), 1);
    EXPECT_EQ(system->Upgrade4XItemBanks(), 1);
    EXPECT_EQ(system->Upgrade4XTests(), 1);
    EXPECT_EQ(system->Upgrade65ItemBanks(), 1);
    EXPECT_EQ(system->Upgrade65Tests(), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(BankSystemMaintenanceTest, FourXItemBankUpgradeAddsMiscTableAndColumns) {
    const int owner = AddUser(QStringLiteral("ann"));
    const int bank = AddItemBank(QStringLiteral("Old"), owner);
    database::SchemaBuildOptions older;
    older.omittedTables = {QStringLiteral("MISC")};
    older.omittedColumns = {{QStringLiteral("OBJECTIVE"), {QStringLiteral("nIndexLastForQuestion")}}};
    MakeOlderItemBank(bank, older);
    ASSERT_EQ(LogIn(0), 1);

    ASSERT_EQ(system->Upgrade4XItemBanks(), 1);

    EXPECT_EQ(Scalar(ItemBankFile(bank), QStringLiteral("select nIndexLastForObjective from MISC")).toInt(),
              -1);
    EXPECT_TRUE(
        HasColumn(ItemBankFile(bank), QStringLiteral("OBJECTIVE"), QStringLiteral("nIndexLastForQuestion")));
}

TEST_F(BankSystemMaintenanceTest, StoredPathOutsideTheDataFolderIsNotFollowed) {
    const int owner = AddUser(QStringLiteral("ann"));
    const int test = AddTest(QStringLiteral("Quiz"), owner);
    // The stored path climbs out of the data folder; the 6.5 test upgrade fails on it and names
    // the test in its box.
    Execute(TestListFile(data), QStringLiteral("UPDATE TESTLIST SET test_path = ?1 WHERE test_index = ?2"),
            {QStringLiteral("..\\elsewhere\\T0000001_Quiz"), test});
    ASSERT_EQ(LogIn(0), 1);
    fakes.prompt.ExpectOk();

    EXPECT_NE(system->Upgrade65Tests(), 1);
    EXPECT_TRUE(
        LastBox().startsWith(QStringLiteral("6.5 Upgrade - Error adding new field to test 'Quiz'\n")));
}

TEST_F(BankSystemMaintenanceTest, AdminUpgradeKeepsTheCurrentUser) {
    ASSERT_EQ(LogIn(0), 1);
    // The current user is set again before the upgrade, which must keep it while releasing the
    // administration database object.
    system->SetCurrentUser(UserRecord(0));
    ASSERT_EQ(system->Upgrade4XAdmin(), 1);
    ASSERT_NE(system->GetCurrentUser(), nullptr);
    EXPECT_EQ(system->GetCurrentUser()->GetUserId(), 0);
    EXPECT_EQ(system->GetAdminDatabase(), nullptr);
}

TEST_F(BankSystemMaintenanceTest, TestListIndexUpgradeRefusesADuplicateIndex) {
    const int owner = AddUser(QStringLiteral("ann"));
    const int test = AddTest(QStringLiteral("Quiz"), owner);
    ASSERT_EQ(LogIn(0), 1);
    // After the index upgrade the test list rejects a second row with an existing test_index.
    ASSERT_EQ(system->Upgrade4XTestListIndex(), 1);
    fakes.prompt.AllowOkBoxes();
    AdoConnectionPtr connection;
    CAdoHelper ado;
    // A connection of its own, opened with the database password, writes to the test list outside
    // the system object.
    ASSERT_EQ(ado.OpenConnection(connection, TestListFile(data), QString(), database::DatabasePassword(),
                                 CAdoHelper::kFileTypeMdb),
              1);
    EXPECT_NE(ado.ExecuteSQL(connection,
                             QStringLiteral("INSERT INTO TESTLIST (test_name, test_index) VALUES "
                                            "('Copy', ?1)"),
                             {test}),
              1);
}

TEST_F(BankSystemMaintenanceTest, SixFiveSequenceUpgradesEveryDatabase) {
    const int owner = AddUser(QStringLiteral("ann"));
    const int bank = AddItemBank(QStringLiteral("Old"), owner);
    MakeOlderItemBank(bank, kItemBankBefore65);
    ASSERT_EQ(LogIn(0), 1);
    // The full 6.5 sequence upgrades the older bank and leaves neither the main nor the test list
    // database object open.
    EXPECT_EQ(system->UpgradeTo65(), 1);
    EXPECT_EQ(Scalar(ItemBankFile(bank), QStringLiteral("select secondary5_userid from IBINFO")).toInt(), -1);
    EXPECT_EQ(system->GetMainDatabase(), nullptr);
    EXPECT_EQ(system->GetTestListDatabase(), nullptr);
}

// --- Compaction ----------------------------------------------------------------------------------

TEST_F(BankSystemMaintenanceTest, CompactionOfTheWholeFolderKeepsEveryFileAndTheCurrentUser) {
    // An objective and a test supply rows whose survival after compaction can be checked.
    const int owner = AddUser(QStringLiteral("ann"));
    const int bank = AddItemBank(QStringLiteral("Bank"), owner);
    AddObjective(bank, QStringLiteral("Chapter"));
    const int test = AddTest(QStringLiteral("Quiz"), owner);
    ASSERT_EQ(LogIn(0), 1);

    ASSERT_EQ(system->CompactSystemDatabases(), 1);

    // Compaction keeps the current user and removes the temporary folder afterwards.
    EXPECT_EQ(system->GetCurrentUser()->GetUserId(), 0);
    EXPECT_FALSE(QFileInfo::exists(TemporaryFolder()));
    EXPECT_EQ(Scalar(ItemBankFile(bank), QStringLiteral("select obj_name from OBJECTIVE")).toString(),
              QStringLiteral("Chapter"));
    EXPECT_EQ(Scalar(TestListFile(data),
                     QStringLiteral("select test_name from TESTLIST where test_index = ?1"), {test})
                  .toString(),
              QStringLiteral("Quiz"));
    // A leftover .V40 file would mean a swap was not completed, as
    // SwapThatCannotParkTheFileLeavesItAndTheCopy shows.
    EXPECT_TRUE(QDir(data.Folder()).entryList({QStringLiteral("*.V40")}, QDir::Files).isEmpty());
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(BankSystemMaintenanceTest, ItemBankWithAnotherPasswordIsPassedOver) {
    const int owner = AddUser(QStringLiteral("ann"));
    const int other = AddItemBank(QStringLiteral("Foreign"), owner);
    const int bank = AddItemBank(QStringLiteral("Own"), owner);
    // Rebuilding the bank with a different password makes it one that compaction cannot open.
    database::SchemaBuildOptions foreign;
    foreign.password = QStringLiteral("another password");
    MakeOlderItemBank(other, foreign);
    ASSERT_EQ(LogIn(0), 1);
    ASSERT_TRUE(QDir().mkdir(TemporaryFolder())); // a temporary folder left over will do

    // The foreign bank is skipped without a box, both files remain, and the leftover temporary
    // folder is removed.
    EXPECT_EQ(system->CompactAllItemBanks(), 1);
    EXPECT_TRUE(QFileInfo::exists(ItemBankFile(other)));
    EXPECT_TRUE(QFileInfo::exists(ItemBankFile(bank)));
    EXPECT_FALSE(QFileInfo::exists(TemporaryFolder()));
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(BankSystemMaintenanceTest, EmptyTestListIsCompactedWithoutATemporaryFolder) {
    ASSERT_EQ(LogIn(0), 1);
    // Creating and removing the folder ensures it does not exist; compacting an empty test list
    // must not create it.
    ASSERT_TRUE(QDir().mkdir(TemporaryFolder()));
    ASSERT_TRUE(QDir().rmdir(TemporaryFolder()));
    EXPECT_EQ(system->CompactAllTests(), 1);
    EXPECT_FALSE(QFileInfo::exists(TemporaryFolder()));
}

TEST_F(BankSystemMaintenanceTest, ATemporaryFolderThatIsALinkIsRefused) {
    const int owner = AddUser(QStringLiteral("ann"));
    const int bank = AddItemBank(QStringLiteral("Bank"), owner);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(platform::CreateNewFile(elsewhere.filePath(QStringLiteral("notes.txt"))) ==
                platform::FileError::None);
    // KVTEMP is made a link to a folder outside the data folder, holding one file.
    ASSERT_TRUE(QFile::link(elsewhere.path(), TemporaryFolder()));
    ASSERT_EQ(LogIn(0), 1);
    fakes.prompt.ExpectOk();

    // Compaction refuses the linked folder: the box is LinkedFolderMessage, the bank stays, the
    // linked folder's content is untouched, and the link itself is left.
    EXPECT_EQ(system->CompactAllItemBanks(), CBankSystem::kCompactionFailed);

    EXPECT_EQ(LastBox(), platform::LinkedFolderMessage(TemporaryFolder()));
    EXPECT_TRUE(QFileInfo::exists(ItemBankFile(bank)));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
    EXPECT_TRUE(QFileInfo(TemporaryFolder()).isSymLink());
}

TEST_F(BankSystemMaintenanceTest, SwapThatCannotParkTheFileLeavesItAndTheCopy) {
    const int owner = AddUser(QStringLiteral("ann"));
    const int bank = AddItemBank(QStringLiteral("Bank"), owner);
    const QString file = ItemBankFile(bank);
    ASSERT_TRUE(QDir().mkdir(TemporaryFolder()));
    // A file with the bank's name already sits in the temporary folder, so the original cannot be
    // parked there.
    const QString parked = TemporaryFolder() + QStringLiteral("/") + QFileInfo(file).fileName();
    ASSERT_TRUE(QFile::copy(file, parked));
    ASSERT_EQ(LogIn(0), 1);
    fakes.prompt.ExpectOk();

    EXPECT_EQ(system->CompactAllItemBanks(), CBankSystem::kCompactionFailed);

    EXPECT_TRUE(LastBox().startsWith(
        QStringLiteral("Error saving %1\nto temporary directory %2/").arg(file, TemporaryFolder())));
    EXPECT_TRUE(QFileInfo::exists(file));
    const QFileInfo info(file);
    // The compacted copy is left beside the original with a .V40 extension, e.g. for X.MDB it is
    // X.V40 in the same folder.
    EXPECT_TRUE(QFileInfo::exists(info.path() + QStringLiteral("/") + info.completeBaseName() +
                                  QStringLiteral(".V40")));
}

TEST_F(BankSystemMaintenanceTest, SwapPutsTheFileBackWhenTheCopyCannotTakeItsPlace) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("A.MDB"));
    const QString temporary = dir.filePath(QStringLiteral("parked.MDB"));
    ASSERT_EQ(platform::CreateNewFile(file), platform::FileError::None);
    fakes.prompt.ExpectOk();
    // SwapCompactedFile is called directly with a compacted copy that does not exist; the parked
    // original is moved back and the temporary name is gone.
    EXPECT_EQ(CBankSystem::SwapCompactedFile(file, dir.filePath(QStringLiteral("missing.V40")), temporary),
              CBankSystem::kCompactedFileNotSwapped);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_TRUE(LastBox().startsWith(QStringLiteral("Error renaming ")));
}

// Runs without a login; a source lacking the MISC table is compacted into a target that has it,
// with -1 in nIndexLastForObjective, and the source is kept.
TEST_F(BankSystemMaintenanceTest, ItemBankFromFileGetsThe4XLayout) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("backup.bkp"));
    database::SchemaBuildOptions older;
    older.omittedTables = {QStringLiteral("MISC")};
    ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::ItemBank, source, older));
    const QString target = dir.filePath(QStringLiteral("I0000009.MDB"));

    ASSERT_EQ(system->CompactItemBankFromFile(source, target), 1);
    EXPECT_EQ(Scalar(target, QStringLiteral("select nIndexLastForObjective from MISC")).toInt(), -1);
    EXPECT_TRUE(QFileInfo::exists(source));
}

} // namespace
} // namespace system_testing
