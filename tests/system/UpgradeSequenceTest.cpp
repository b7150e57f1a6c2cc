// The upgrade of a data folder of the oldest layout, whose databases store full paths: compaction
// by those paths, the path remap, then the 4.X layout; and the full paths it refuses to follow.
#include "database/SchemaBuilder.h"
#include "model/UserInfo.h"
#include "platform/Paths.h"
#include "system/MaintenanceFiles.h"
#include "tests/support/datafolder/OldestLayout.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace system_testing {
namespace {

QByteArray Digest(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class UpgradeSequenceTest : public BankSystemTest {
protected:
    bool HasColumn(const QString& file, const QString& table, const QString& column) {
        return Scalar(file,
                      QStringLiteral(
                          "select count(*) from pragma_table_info(?1) where name = ?2 COLLATE NOCASE"),
                      {table, column})
                   .toInt() == 1;
    }
    // Logs the Administrator in on the folder of the oldest layout, as the login does before an upgrade.
    void LogInAdministrator() {
        ASSERT_EQ(system->OpenAdminDatabase(data.Folder()), 1);
        ASSERT_FALSE(system->IsAdminDatabase4X());
        ASSERT_EQ(system->OpenUserData(data.Folder(), UserRecord(0)), 1);
    }
};

TEST_F(UpgradeSequenceTest, TheOldestFolderIsCompactedRemappedAndGivenThe4XLayout) {
    const int ann = AddUser(QStringLiteral("Ann"));
    const int bank = AddItemBank(QStringLiteral("Ann Bank"), ann);
    const int objective = AddObjective(bank, QStringLiteral("Chapter"));
    AddQuestion(bank, objective, 1, QStringLiteral("TF"));
    const int test = AddTest(QStringLiteral("Ann Quiz"), ann);
    const QString annFolder = UserFolderOf(ann);
    const QString bankPath = ItemBankPath(bank);
    const QString testPath = TestPath(test);
    const QString bankFile = ItemBankFile(bank);
    const QString testFile = TestFile(test);
    testing_support::MakeOldestLayout(data, data.Folder());
    LogInAdministrator();

    ASSERT_EQ(system->UpgradeFromBefore4X(), 1);

    EXPECT_TRUE(fakes.prompt.Records().empty());
    // Compaction by the full paths, before the remap; the 4.X steps by the relative ones.
    const QStringList progress = fakes.progress.texts;
    const qsizetype compacted = progress.indexOf(
        QStringLiteral("Compacting item bank '%1'...").arg(data.Folder() + bankPath + ".MDB"));
    const qsizetype remapped =
        progress.indexOf(QStringLiteral("Remapping all users' paths in Admin Database..."));
    const qsizetype upgraded = progress.indexOf(
        QStringLiteral("4.X Upgrade - Adding new table to item bank '%1'...").arg(bankPath + ".MDB"));
    EXPECT_TRUE(
        progress.contains(QStringLiteral("Compacting test '%1'...").arg(data.Folder() + testPath + ".MDB")));
    EXPECT_TRUE(compacted >= 0 && remapped > compacted && upgraded > remapped)
        << progress.join(u'|').toStdString();

    EXPECT_EQ(Scalar(AdminFile(data), QStringLiteral("select userpath from ADMIN where userid = ?1"), {ann})
                  .toString(),
              annFolder);
    EXPECT_EQ(ItemBankPath(bank), bankPath);
    EXPECT_EQ(Scalar(bankFile, QStringLiteral("select bank_path from IBINFO")).toString(), bankPath);
    EXPECT_EQ(TestPath(test), testPath);

    // The 4.X layout, and not yet the 6.5 one (the next login upgrades to it).
    EXPECT_TRUE(HasColumn(AdminFile(data), QStringLiteral("ADMIN"), QStringLiteral("csSignatureLogin")));
    EXPECT_TRUE(HasColumn(MainFile(data), QStringLiteral("MAIN"), QStringLiteral("uMaskMode")));
    EXPECT_TRUE(HasColumn(MainFile(data), QStringLiteral("INSTRUCTION"), QStringLiteral("csReserved")));
    EXPECT_FALSE(
        HasColumn(MainFile(data), QStringLiteral("INSTRUCTION"), QStringLiteral("secondary2_userid")));
    EXPECT_TRUE(
        HasColumn(TestListFile(data), QStringLiteral("TESTLIST"), QStringLiteral("DateTimePostback")));
    EXPECT_EQ(
        Scalar(TestListFile(data), QStringLiteral("select \"unique\" from pragma_index_list('TESTLIST') "
                                                  "where name = 'test_index'"))
            .toInt(),
        1);
    EXPECT_EQ(Scalar(bankFile, QStringLiteral("select nIndexLastForObjective from MISC")).toInt(), -1);
    EXPECT_TRUE(HasColumn(bankFile, QStringLiteral("OBJECTIVE"), QStringLiteral("nIndexLastForQuestion")));
    EXPECT_TRUE(HasColumn(testFile, QStringLiteral("MISC"), QStringLiteral("csPassword")));
    EXPECT_TRUE(HasColumn(testFile, QStringLiteral("INFO"), QStringLiteral("DateTimePostback")));
    // The records are kept, and nothing of the swap is left.
    EXPECT_EQ(Scalar(bankFile, QStringLiteral("select obj_name from OBJECTIVE")).toString(),
              QStringLiteral("Chapter"));
    EXPECT_FALSE(QFileInfo::exists(data.Folder() + QStringLiteral("KVTEMP")));
    EXPECT_TRUE(QDir(QFileInfo(bankFile).path()).entryList({QStringLiteral("*.V40")}, QDir::Files).isEmpty());
    EXPECT_EQ(system->GetCurrentUser()->GetUserId(), 0);
}

// A full path stored for an item bank, made from the data folder and a place outside it.
struct OutsideCase {
    const char* label;
    // Given the data folder, the folder outside (a sibling of it) and the Administrator's folder,
    // the full path stored for the item bank (without ".MDB"); links it needs are made by `prepare`.
    QString (*stored)(const QString& dataFolder, const QString& outside, const QString& userFolder);
    bool (*prepare)(const QString& dataFolder, const QString& outside, const QString& userFolder);
};

bool NothingToPrepare(const QString&, const QString&, const QString&) {
    return true;
}

bool LinkToOutside(const QString& dataFolder, const QString& outside, const QString& userFolder) {
    return QFile::link(outside,
                       dataFolder + platform::ToNativePath(userFolder) + QStringLiteral("elsewhere"));
}

const OutsideCase kOutsideCases[] = {
    {"AnotherFolder",
     [](const QString&, const QString& outside, const QString&) {
         return outside + QStringLiteral("/I0000099");
     },
     &NothingToPrepare},
    {"ClimbingOutWithDotDot",
     [](const QString& dataFolder, const QString& outside, const QString&) {
         return dataFolder + QStringLiteral("..\\") + QFileInfo(outside).fileName() +
                QStringLiteral("\\I0000099");
     },
     &NothingToPrepare},
    {"ThroughALinkInsideTheDataFolder",
     [](const QString& dataFolder, const QString&, const QString& userFolder) {
         return dataFolder + userFolder + QStringLiteral("elsewhere\\I0000099");
     },
     &LinkToOutside},
};

class RefusedFullPathTest : public UpgradeSequenceTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(RefusedFullPathTest, AnItemBankOutsideTheDataFolderIsRefusedAndLeftUntouched) {
    const OutsideCase& c = GetParam();
    // The folder outside is a sibling of the data folder, so that ".." reaches it.
    const QString outside =
        QFileInfo(data.Folder() + QStringLiteral("..")).canonicalFilePath() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    struct Cleanup {
        QString folder;
        ~Cleanup() { QDir(folder).removeRecursively(); }
    } cleanup{outside};
    const QString outsideFile = outside + QStringLiteral("/I0000099.MDB");
    ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::ItemBank, outsideFile));
    const QByteArray before = Digest(outsideFile);
    ASSERT_TRUE(c.prepare(data.Folder(), outside, data.AdministratorFolder()));

    const int ann = AddUser(QStringLiteral("Ann"));
    const int bank = AddItemBank(QStringLiteral("Foreign"), ann);
    const QString stored = c.stored(data.Folder(), outside, data.AdministratorFolder());
    testing_support::MakeOldestLayout(data, data.Folder());
    Execute(MainFile(data), QStringLiteral("UPDATE MAIN SET bank_path = ?1 WHERE bank_index = ?2"),
            {stored, bank});
    LogInAdministrator();
    fakes.prompt.ExpectOk();

    EXPECT_EQ(system->UpgradeFromBefore4X(), CBankSystem::kCompactionFailed);

    EXPECT_EQ(LastBox(),
              QStringLiteral("Error compacting item bank 'Foreign'\n%1.MDB.\nPlease verify and try again.")
                  .arg(stored));
    EXPECT_EQ(Digest(outsideFile), before);
    EXPECT_EQ(QDir(outside).entryList(QDir::Files), QStringList{QStringLiteral("I0000099.MDB")});
    // The sequence stopped before the remap.
    EXPECT_EQ(ItemBankPath(bank), stored);
    EXPECT_TRUE(Scalar(AdminFile(data), QStringLiteral("select userpath from ADMIN where userid = ?1"), {ann})
                    .toString()
                    .startsWith(data.Folder()));
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedFullPathTest, ::testing::ValuesIn(kOutsideCases),
                         [](const ::testing::TestParamInfo<OutsideCase>& info) {
                             return std::string(info.param.label);
                         });

// Full paths as the oldest layout stores them: the file inside the data folder they name, or none.
TEST(ListedFullPathTest, AFullPathIsFollowedOnlyWhenItsRealFileLiesInsideTheDataFolder) {
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QString real = top.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(real + QStringLiteral("/U1")) && QDir().mkpath(real + QStringLiteral("/U2")));
    ASSERT_TRUE(QDir().mkpath(top.filePath(QStringLiteral("other"))));
    for (const char* file : {"data/U1/I1.MDB", "data/U2/I2.MDB", "other/I3.MDB"}) {
        QFile f(top.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(real + QStringLiteral("/U2"), real + QStringLiteral("/U1/toU2")));
    ASSERT_TRUE(QFile::link(top.filePath(QStringLiteral("other")), real + QStringLiteral("/U1/out")));
    // The data folder as the settings name it: through a link to the real one.
    const QString linked = top.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(real, linked));

    const struct Case {
        const char* label;
        QString dataFolder;
        QString stored;
        QString expected; // the file, relative to the real data folder; empty: refused
    } cases[] = {
        {"data folder and stored path", real + "/", real + "/U1\\I1", "U1/I1.MDB"},
        {"in the stored spelling", real + "/", platform::ToStoredPath(real) + "\\U1\\I1", "U1/I1.MDB"},
        {"the real path of a linked data folder", linked + "/", real + "/U1\\I1", "U1/I1.MDB"},
        {"dot-dot that stays inside", real + "/", real + "/U1\\..\\U2\\I2", "U2/I2.MDB"},
        {"a link that stays inside", real + "/", real + "/U1\\toU2\\I2", "U2/I2.MDB"},
        {"dot-dot out of the folder", real + "/", real + "/..\\other\\I3", ""},
        {"a link out of the folder", real + "/", real + "/U1\\out\\I3", ""},
        {"another folder", real + "/", top.filePath(QStringLiteral("other")) + "/I3", ""},
        {"a drive", real + "/", "C:\\DATA\\U1\\I1", ""},
    };
    for (const Case& c : cases) {
        const auto file = maintenance::ListedFilePath(c.dataFolder, c.stored, QStringLiteral(".MDB"));
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(file) << c.label << ": " << file.value_or(QString()).toStdString();
        } else {
            ASSERT_TRUE(file) << c.label;
            EXPECT_EQ(QFileInfo(*file).canonicalFilePath(),
                      QFileInfo(real).canonicalFilePath() + "/" + c.expected)
                << c.label;
        }
    }
}

} // namespace
} // namespace system_testing
