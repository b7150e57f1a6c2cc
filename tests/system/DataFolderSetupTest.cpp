// The installer step on real folders: every file of a new data folder opens as its kind, the
// Administrator can log in with the given password, the settings files hold the defaults, an
// existing data folder is left alone and a failure leaves nothing behind.
#include "system/DataFolderSetup.h"

#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "database/MidAdminEx.h"
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestEx.h"
#include "database/MidTestListEx.h"
#include "database/SchemaBuilder.h"
#include "model/PasswordHash.h"
#include "model/RecordLists.h"
#include "model/ShellServices.h"
#include "model/UserIds.h"
#include "model/UserInfo.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestFiles.h"
#include "tests/support/datafolder/DataFolderFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using database::DatabaseKind;
using testing_support::DataFolderFixture;

namespace {

// Every entry under the folder (hidden ones too) with the bytes of each file.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    // Keys are paths relative to the folder, so two snapshots of the same folder compare equal.
    // Folders map to a "<folder>" marker, so a leftover empty folder still changes the map.
    QMap<QString, QByteArray> entries;
    // Hidden and System entries are included, so a hidden leftover file or folder shows up in the
    // comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(QDir(folder).relativeFilePath(path),
                       it.fileInfo().isDir() ? QByteArray("<folder>") : testing_support::ReadFileBytes(path));
    }
    return entries;
}

// One file name per database kind, in the order AllDatabaseKinds gives them.
// FindMissingPartsNamesWhatIsGone relies on this order for an empty folder.
QStringList DatabaseNames() {
    QStringList names;
    for (const DatabaseKind kind : database::AllDatabaseKinds())
        names << database::DatabaseFileName(kind);
    return names;
}

// The single row count and column count of a table of a file without a database class.
std::pair<int, int> TableShape(const QString& path, const QString& table) {
    // The file is opened directly as an MDB with the database password. If either the open or the
    // select fails, {-1, -1} is returned, so the comparison fails instead of reading from an
    // unopened recordset.
    CAdoHelper ado;
    AdoConnectionPtr conn;
    AdoRecordsetPtr rs;
    if (ado.OpenConnection(conn, path, QString(), database::DatabasePassword(), CAdoHelper::kFileTypeMdb) !=
            1 ||
        ado.OpenTable(conn, rs, QStringLiteral("select * from %1").arg(table)) != 1)
        return {-1, -1};
    return {ado.ADO_GetRecordCount(rs), ado.GetFieldCount(rs)};
}

class DataFolderSetupTest : public ::testing::Test {
protected:
    // The hash cost is set to the minimum on construction and again on destruction. This keeps
    // hashing fast and stops the raised memory limit in AFailedAccountWriteLeavesNothingBehind
    // from reaching later tests.
    DataFolderSetupTest() { password::SetHashCost(password::MinimumHashCost()); }
    ~DataFolderSetupTest() override { password::SetHashCost(password::MinimumHashCost()); }

    QString Path(const QString& name) const { return dir.filePath(name); }

    testing_support::FakeServices fakes;
    // Each test gets its own temporary directory, which is removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(DataFolderSetupTest, EveryFileOpensAsItsKind) {
    // The fixture builds a complete data folder; IsValid reports whether building it succeeded.
    const DataFolderFixture data;
    ASSERT_TRUE(data.IsValid());
    const QString folder = data.Folder();

    // The names the database layer and the start-up check use, whatever the case.
    for (const QString& name : DatabaseNames())
        EXPECT_TRUE(QFileInfo(data.FilePath(name)).isFile()) << name.toStdString();
    // These fixed spellings are checked as well as the names from DatabaseNames.
    for (const char* name : {"Admin.mdb", "Main.mdb", "TList.mdb"})
        EXPECT_TRUE(QFileInfo(data.FilePath(QString::fromLatin1(name))).isFile()) << name;

    CMidAdminEx admin;
    ASSERT_EQ(admin.OpenInFolder(folder), 1);
    EXPECT_EQ(admin.GetAdminFieldCount(), 9); // with the login columns
    // Only the Administrator exists, at id 0, so the highest user id is 0.
    EXPECT_EQ(admin.GetMaxUserID(), 0);

    CMidMainBankEx main;
    ASSERT_EQ(main.OpenInFolder(folder, user_id::kAllUsers), 1);
    EXPECT_EQ(main.GetInstructionFieldCount(), 15); // the 6.5 layout

    CMidTestListEx testList;
    EXPECT_EQ(testList.OpenInFolder(folder, user_id::kAdministrator), 1);

    CMidItemBankEx itemBank;
    // The item bank template is opened by its path rather than through a folder.
    EXPECT_EQ(itemBank.Open(data.FilePath(QStringLiteral("TemplateItemBank.MDB")), 1), 1);
    EXPECT_EQ(itemBank.GetItemBankInfoFieldCount(data.FilePath(QStringLiteral("TemplateItemBank.MDB"))), 31);

    // Each test template is paired with the opener it must work with: editing, online or backup.
    const std::pair<const char*, std::function<int(CMidTestEx&, const QString&)>> tests[] = {
        {"TemplateTest.MDB", [](CMidTestEx& t, const QString& p) { return t.OpenTestForEditing(p); }},
        {"TemplateTestOL.MDB", [](CMidTestEx& t, const QString& p) { return t.OpenOnlineTest(p); }},
        {"TemplateTestBackup.MDB", [](CMidTestEx& t, const QString& p) { return t.OpenBackupTest(p); }},
    };
    for (const auto& [name, open] : tests) {
        CMidTestEx test;
        EXPECT_EQ(open(test, data.FilePath(QString::fromLatin1(name))), 1) << name;
    }

    // Instruction backups are opened like a main database.
    CMidMainBankEx instructions;
    EXPECT_EQ(instructions.Open(data.FilePath(QStringLiteral("TemplateInstructionBank.MDB")),
                                user_id::kAllUsers, false),
              1);

    // The report template's DATA table has no rows and 12 columns; ASRPT's NUMQUESTION table has
    // one row with one column.
    EXPECT_EQ(TableShape(data.FilePath(QStringLiteral("TemplateReport.mdb")), QStringLiteral("DATA")),
              std::make_pair(0, 12));
    EXPECT_EQ(TableShape(data.FilePath(QStringLiteral("ASRPT.mdb")), QStringLiteral("NUMQUESTION")),
              std::make_pair(1, 1));

    // Nothing but the parts and the Administrator's folder; no staging folder is left.
    QStringList expected = DatabaseNames();
    // chopped(1) drops the trailing separator from the Administrator's folder path, so it matches
    // the name that entryList reports.
    expected << kSettingsFileName << CDataFolderSetup::PackageSchemaFileName()
             << data.AdministratorFolder().chopped(1);
    // Hidden entries are listed too, so a hidden staging folder left behind would break the
    // equality; both lists are sorted, so order does not matter.
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.sort();
    expected.sort();
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(CDataFolderSetup::FindMissingParts(folder).isEmpty());
}

TEST_F(DataFolderSetupTest, AdministratorHasAHashedPasswordAndAFolder) {
    // The password given to the fixture becomes the Administrator's password.
    const DataFolderFixture data(QStringLiteral("Tr0ub4dor"));
    ASSERT_TRUE(data.IsValid());

    CMidAdminEx admin;
    ASSERT_EQ(admin.OpenInFolder(data.Folder()), 1);
    CUserArray users;
    ASSERT_EQ(admin.LoadUserList(users), 1);
    ASSERT_EQ(users.GetSize(), 1);
    const CUserInfo& administrator = *users.GetAt(0);
    EXPECT_EQ(administrator.GetUserId(), user_id::kAdministrator);
    EXPECT_EQ(administrator.GetName(), QStringLiteral("Administrator"));
    EXPECT_FALSE(administrator.HasSignatureLogin());

    // The stored value is a hash rather than the typed text. The all-capitals spelling also
    // passes, so the check ignores letter case, while a password one character short fails.
    EXPECT_TRUE(password::IsPasswordHash(administrator.GetStoredPasswordHash()));
    EXPECT_TRUE(password::CheckPassword(QStringLiteral("Tr0ub4dor"), administrator.GetStoredPasswordHash()));
    EXPECT_TRUE(password::CheckPassword(QStringLiteral("TR0UB4DOR"), administrator.GetStoredPasswordHash()));
    EXPECT_FALSE(password::CheckPassword(QStringLiteral("Tr0ub4do"), administrator.GetStoredPasswordHash()));

    // The folder is relative to the data folder and ends in "\", as the account dialog makes them.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^U[0-9]{7}\\\\$")).match(administrator.GetUserPath()).hasMatch())
        << administrator.GetUserPath().toStdString();
    // The path stored for the user is the one the fixture reports.
    EXPECT_EQ(administrator.GetUserPath(), data.AdministratorFolder());
    // The folder exists on disk under the data folder.
    EXPECT_TRUE(QFileInfo(data.FilePath(administrator.GetUserPath().chopped(1))).isDir());

    // The next account gets id 1 beside the Administrator.
    auto user = std::make_unique<CUserInfo>();
    user->SetName(QStringLiteral("Teacher"));
    user->SetTypedPassword(QStringLiteral("pw"));
    // SetAdded(1) marks the row as new, so ApplyUserListChanges inserts it and gives it the next
    // id.
    user->SetAdded(1);
    users.Add(std::move(user));
    ASSERT_EQ(admin.ApplyUserListChanges(users, data.Folder()), 1);
    EXPECT_EQ(users.GetAt(1)->GetUserId(), 1);
}

TEST_F(DataFolderSetupTest, SettingsFilesHoldTheDefaults) {
    const DataFolderFixture data;
    ASSERT_TRUE(data.IsValid());

    // Each entry is a section, a key and the text that both settings files must hold.
    const std::tuple<const char*, const char*, const char*> defaults[] = {
        {"Spell Check Options", "IgnoreCap", "false"},
        {"Spell Check Options", "IgnoreDomain", "true"},
        {"Spell Check Options", "SuggestSplitWords", "true"},
        {"Spell Check User Dictionaries", "TotalUserDictionary", "0"},
        {"Print Layout", "PrintPageNumber", "false"},
        {"Print Layout", "PrintDate", "false"},
        {"Preference", "MaskSelectionForGeneral", "6"},
        {"Preference", "DefaultFontType", "Times New Roman"},
        {"Preference", "DefaultFontSize", "10"},
        {"Last Report Type Selected", "ReportType", "0"},
    };
    // The Administrator's own settings file and the data folder's settings file are both checked
    // against the same defaults.
    for (const QString& path : {data.AdministratorSettingsFile(), data.FilePath(kSettingsFileName)}) {
        ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
        const platform::IniFile file(path);
        for (const auto& [section, key, value] : defaults)
            EXPECT_EQ(
                file.GetString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("?")),
                QString::fromLatin1(value))
                << path.toStdString() << " " << key;
        // The section holds 11 keys in all, more than the three checked above.
        EXPECT_EQ(file.Keys(QStringLiteral("Spell Check Options")).size(), 11);
    }
}

TEST_F(DataFolderSetupTest, FindMissingPartsNamesWhatIsGone) {
    const DataFolderFixture data;
    ASSERT_TRUE(data.IsValid());
    ASSERT_TRUE(QFile::remove(data.FilePath(QStringLiteral("TemplateTest.MDB"))));
    ASSERT_TRUE(QFile::remove(data.AdministratorSettingsFile()));
    // Missing database files are named by their file names. A missing settings file is described
    // with the Administrator's folder in native form, and it comes after the databases.
    EXPECT_EQ(CDataFolderSetup::FindMissingParts(data.Folder()),
              (QStringList{QStringLiteral("TemplateTest.MDB"),
                           QStringLiteral("the Administrator's settings file \"%1ExambryWIN.ini\"")
                               .arg(platform::ToNativePath(data.AdministratorFolder()))}));

    // With the Administrator's folder gone, its own entry appears; contains is used because the
    // settings file inside it is reported missing as well.
    ASSERT_TRUE(QDir(data.FilePath(data.AdministratorFolder().chopped(1))).removeRecursively());
    EXPECT_TRUE(CDataFolderSetup::FindMissingParts(data.Folder())
                    .contains(QStringLiteral("the Administrator's folder \"%1\"")
                                  .arg(platform::ToNativePath(data.AdministratorFolder()))));

    QStringList everything = DatabaseNames();
    everything << kSettingsFileName << CDataFolderSetup::PackageSchemaFileName();
    // An empty folder lacks every part; they are listed in DatabaseNames order, then the settings
    // file, then the schema.
    EXPECT_EQ(CDataFolderSetup::FindMissingParts(dir.path()), everything);
    // A folder that does not exist gives a single entry rather than one per part.
    EXPECT_EQ(CDataFolderSetup::FindMissingParts(Path(QStringLiteral("none"))).size(), 1);
}

TEST_F(DataFolderSetupTest, TheInstalledPackageSchemaIsTheProgramsOwn) {
    const DataFolderFixture data;
    ASSERT_TRUE(data.IsValid());
    const QByteArray installed =
        testing_support::ReadFileBytes(data.FilePath(CDataFolderSetup::PackageSchemaFileName()));
    EXPECT_TRUE(installed.contains("urn:schema-exambry-com:testpackage"));
    // The installed file matches, byte for byte, the schema the program carries.
    EXPECT_EQ(installed, CDataFolderSetup::PackageSchemaBytes());
}

TEST_F(DataFolderSetupTest, AddPackageSchemaFillsOnlyADataFolderThatLacksIt) {
    const QByteArray ownSchema = "<xs:schema/> kept as the site made it";
    const struct {
        const char* name;
        bool dataFolder;          // the folder holds a complete data folder
        const char* existingName; // a schema file there before, under this name
        int result;
        bool programsSchema; // "exambry.xsd" then holds the program's schema
    } cases[] = {
        {"lacking the schema", true, nullptr, CDataFolderSetup::kSchemaAdded, true},
        {"holding one", true, "exambry.xsd", CDataFolderSetup::kSchemaPresent, false},
        {"holding one in capitals", true, "EXAMBRY.XSD", CDataFolderSetup::kSchemaPresent, false},
        {"no data folder", false, nullptr, CDataFolderSetup::kSchemaFailed, false},
    };
    // Each case builds a fresh data folder. The "no data folder" case points at an empty temporary
    // directory instead.
    for (const auto& c : cases) {
        const DataFolderFixture data;
        ASSERT_TRUE(data.IsValid());
        QString folder = data.Folder();
        QTemporaryDir empty;
        if (!c.dataFolder)
            folder = empty.path();
        // The program's schema is removed from the fixture in every case, so the data-folder cases
        // start without it.
        ASSERT_TRUE(QFile::remove(data.FilePath(CDataFolderSetup::PackageSchemaFileName())));
        if (c.existingName) {
            // The site's own schema is written under the given spelling; the capitalised case
            // shows that the presence check ignores letter case.
            ASSERT_TRUE(testing_support::WriteFileBytes(
                QDir(folder).filePath(QString::fromLatin1(c.existingName)), ownSchema));
        }

        CDataFolderSetup setup;
        EXPECT_EQ(setup.AddPackageSchema(folder), c.result) << c.name;
        const QString path = QDir(folder).filePath(CDataFolderSetup::PackageSchemaFileName());
        // There are three outcomes: the program's schema was written, a site's schema was kept
        // untouched, or no schema file exists.
        if (c.programsSchema)
            EXPECT_EQ(testing_support::ReadFileBytes(path), CDataFolderSetup::PackageSchemaBytes()) << c.name;
        else if (c.existingName)
            EXPECT_EQ(
                testing_support::ReadFileBytes(QDir(folder).filePath(QString::fromLatin1(c.existingName))),
                ownSchema)
                << c.name;
        else
            EXPECT_FALSE(QFileInfo::exists(path)) << c.name;
        // Error text is set only when the result is kSchemaFailed.
        EXPECT_EQ(setup.GetErrorText().isEmpty(), c.result != CDataFolderSetup::kSchemaFailed) << c.name;
        if (c.dataFolder) {
            // Afterwards the data folder counts as complete, including when its schema is present
            // under another letter case.
            EXPECT_TRUE(CDataFolderSetup::FindMissingParts(folder).isEmpty()) << c.name;
        }
    }
}

TEST_F(DataFolderSetupTest, AFolderHoldingADatabaseIsRefusedAndLeftAlone) {
    // A complete data folder, and folders holding one database under another letter case.
    const DataFolderFixture data;
    ASSERT_TRUE(data.IsValid());
    const QMap<QString, QByteArray> before = Snapshot(data.Folder());
    CDataFolderSetup setup;
    // A complete folder is refused with kAlreadyInstalled: the error names the administration
    // database, no file changes and no Administrator folder is reported.
    EXPECT_EQ(setup.Create(data.Folder(), QStringLiteral("another")), CDataFolderSetup::kAlreadyInstalled);
    EXPECT_TRUE(setup.GetErrorText().contains(QStringLiteral("ADMIN.mdb")))
        << setup.GetErrorText().toStdString();
    EXPECT_EQ(Snapshot(data.Folder()), before);
    EXPECT_TRUE(setup.GetAdministratorFolder().isEmpty());

    // One database under any letter case is enough for a refusal. The error names the file as
    // spelled, and the folder still holds only that file.
    for (const char* name : {"admin.MDB", "tlist.mdb", "templatetestbackup.mdb", "asrpt.MDB"}) {
        QTemporaryDir other;
        ASSERT_TRUE(testing_support::WriteFileBytes(other.filePath(QString::fromLatin1(name)), "old data"));
        EXPECT_EQ(setup.Create(other.path(), QStringLiteral("another")), CDataFolderSetup::kAlreadyInstalled)
            << name;
        EXPECT_TRUE(setup.GetErrorText().contains(QString::fromLatin1(name))) << name;
        EXPECT_EQ(QDir(other.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QString::fromLatin1(name)});
    }
}

TEST_F(DataFolderSetupTest, AnExistingFolderKeepsItsOtherFilesAndItsSettingsFile) {
    const QString data = Path(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkdir(data));
    ASSERT_TRUE(testing_support::WriteFileBytes(data + QStringLiteral("/notes.txt"), "keep me"));
    const QByteArray settings = "[Exambry for Windows]\r\nDataBasePath=/srv/exambry\r\n";
    ASSERT_TRUE(testing_support::WriteFileBytes(data + QStringLiteral("/exambrywin.INI"), settings));

    CDataFolderSetup setup;
    // Streaming the error text shows the reason when the creation fails.
    ASSERT_EQ(setup.Create(data, QStringLiteral("secret")), CDataFolderSetup::kCreated)
        << setup.GetErrorText().toStdString();
    EXPECT_EQ(testing_support::ReadFileBytes(data + QStringLiteral("/notes.txt")), "keep me");
    EXPECT_EQ(testing_support::ReadFileBytes(data + QStringLiteral("/exambrywin.INI")), settings);
    // No second settings file under the default spelling is made beside the existing one, and the
    // folder still counts as complete, so settings names are matched regardless of case.
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/ExambryWIN.ini")));
    EXPECT_TRUE(CDataFolderSetup::FindMissingParts(data).isEmpty());
}

TEST_F(DataFolderSetupTest, MissingParentFoldersAreMade) {
    const QString data = Path(QStringLiteral("a/b/data"));
    CDataFolderSetup setup;
    // Create makes every missing parent folder of the path.
    ASSERT_EQ(setup.Create(data, QStringLiteral("secret")), CDataFolderSetup::kCreated);
    EXPECT_TRUE(CDataFolderSetup::FindMissingParts(data).isEmpty());

    // A path that is a plain file fails with kFailed, and so does a blank name.
    ASSERT_TRUE(testing_support::WriteFileBytes(Path(QStringLiteral("plain")), "x"));
    EXPECT_EQ(setup.Create(Path(QStringLiteral("plain")), QStringLiteral("secret")),
              CDataFolderSetup::kFailed);
    EXPECT_EQ(setup.Create(QStringLiteral(" "), QStringLiteral("secret")), CDataFolderSetup::kFailed);
}

TEST_F(DataFolderSetupTest, PasswordRules) {
    // Accepted passwords are 2 to 20 characters long, with no leading or trailing space and no
    // tab. Inner spaces and non-ASCII letters are allowed.
    const struct {
        QString password;
        bool accepted;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("a"), false},
        {QStringLiteral("ab"), true},
        {QString(20, u'x'), true},
        {QString(21, u'x'), false},
        {QStringLiteral(" lead"), false},
        {QStringLiteral("trail "), false},
        {QStringLiteral("in side"), true},
        {QStringLiteral("tab\tin"), false},
        {QStringLiteral("Grüße-€"), true},
    };
    // An empty text from CheckAdministratorPassword means accepted; otherwise the text gives the
    // reason.
    for (const auto& c : cases)
        EXPECT_EQ(CDataFolderSetup::CheckAdministratorPassword(c.password).isEmpty(), c.accepted)
            << c.password.toStdString();

    // A refused password makes nothing at all.
    CDataFolderSetup setup;
    // The password is checked before any folder is made.
    EXPECT_EQ(setup.Create(Path(QStringLiteral("data")), QStringLiteral("a")),
              CDataFolderSetup::kPasswordRefused);
    EXPECT_FALSE(setup.GetErrorText().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("data"))));
}

TEST_F(DataFolderSetupTest, AFailedAccountWriteLeavesNothingBehind) {
    // The hash cannot be made (its memory limit is beyond what the library allows): every file
    // has been built when the Administrator's row fails.
    password::SetHashCost({password::MinimumHashCost().opsLimit, std::numeric_limits<std::size_t>::max()});
    fakes.prompt.ExpectOk(); // the database layer's error box

    CDataFolderSetup setup;
    EXPECT_EQ(setup.Create(Path(QStringLiteral("new/data")), QStringLiteral("secret")),
              CDataFolderSetup::kFailed);
    // The failure names the account write. No Administrator folder is reported, and the "new"
    // parent that Create made is removed again.
    EXPECT_EQ(setup.GetErrorText(), QStringLiteral("The Administrator's account could not be written."));
    EXPECT_TRUE(setup.GetAdministratorFolder().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("new"))));

    const QString data = Path(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkdir(data));
    ASSERT_TRUE(testing_support::WriteFileBytes(data + QStringLiteral("/notes.txt"), "keep me"));
    const QMap<QString, QByteArray> before = Snapshot(data);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(setup.Create(data, QStringLiteral("secret")), CDataFolderSetup::kFailed);
    // In a folder that already existed, the rollback leaves exactly the earlier snapshot, with the
    // unrelated file kept.
    EXPECT_EQ(Snapshot(data), before);
}

// Makes the n-th move into the data folder fail, and optionally every move back too.
class FailingMoves : public CDataFolderSetup {
public:
    FailingMoves(int failAt, bool failBack) : failAt_(failAt), failBack_(failBack) {}

protected:
    // Every call is counted, including moves back during the rollback. The failAt-th call fails,
    // and with failBack every later call fails too, so the rollback's own moves fail.
    platform::FileError MoveIntoPlace(const QString& source, const QString& target) override {
        ++calls_;
        if (calls_ == failAt_ || (failBack_ && calls_ > failAt_))
            return platform::FileError::Io;
        return CDataFolderSetup::MoveIntoPlace(source, target);
    }

private:
    // This is 1-based: the first move counts as 1.
    int failAt_;
    bool failBack_;
    int calls_ = 0;
};

// The cases fail the first move, moves in the middle, the last move (the administration database),
// and the last move or the seventh move with every move back failing too. In each case the parent
// folder must match its earlier snapshot.
TEST_F(DataFolderSetupTest, AFailedMoveTakesBackWhatWasMoved) {
    // Ten databases, the data folder's settings file and the Administrator's folder: twelve moves,
    // the administration database last.
    const struct {
        int failAt;
        bool failBack;
    } cases[] = {{1, false}, {6, false}, {11, false}, {12, false}, {12, true}, {7, true}};
    for (const auto& c : cases) {
        QTemporaryDir parent;
        const QString data = parent.filePath(QStringLiteral("data"));
        ASSERT_TRUE(QDir().mkdir(data));
        ASSERT_TRUE(testing_support::WriteFileBytes(data + QStringLiteral("/notes.txt"), "keep me"));
        // The snapshot covers the parent, so a staging folder left beside the data folder would be
        // noticed.
        const QMap<QString, QByteArray> before = Snapshot(parent.path());

        FailingMoves setup(c.failAt, c.failBack);
        EXPECT_EQ(setup.Create(data, QStringLiteral("secret")), CDataFolderSetup::kFailed) << c.failAt;
        EXPECT_TRUE(setup.GetErrorText().contains(QStringLiteral("could not be moved"))) << c.failAt;
        EXPECT_EQ(Snapshot(parent.path()), before) << c.failAt << " " << c.failBack;

        // A folder that was made for the data folder goes too.
        FailingMoves again(c.failAt, c.failBack);
        EXPECT_EQ(again.Create(parent.filePath(QStringLiteral("made/data")), QStringLiteral("secret")),
                  CDataFolderSetup::kFailed);
        EXPECT_FALSE(QFileInfo::exists(parent.filePath(QStringLiteral("made"))));
    }
}

// When the last move fails, a link to a folder elsewhere has taken the place of the Administrator's
// folder moved before it, and nothing can be moved back.
class LinkInPlaceOfTheMovedFolder : public CDataFolderSetup {
public:
    explicit LinkInPlaceOfTheMovedFolder(QString elsewhere) : elsewhere_(std::move(elsewhere)) {}

protected:
    // Once failing is set, every later move fails, including moves back. Moves to other targets
    // are recorded and carried out. The administration database's move, which comes last, first
    // replaces each moved folder with a link to elsewhere_.
    platform::FileError MoveIntoPlace(const QString& source, const QString& target) override {
        if (failing_)
            return platform::FileError::Io;
        if (QFileInfo(target).fileName().compare(database::DatabaseFileName(DatabaseKind::Admin),
                                                 Qt::CaseInsensitive) != 0) {
            moved_ << target;
            return CDataFolderSetup::MoveIntoPlace(source, target);
        }
        failing_ = true;
        for (const QString& path : moved_) {
            // The moved folder is deleted and a symbolic link to the outside folder is made at its
            // path.
            if (QFileInfo(path).isDir() && QDir(path).removeRecursively()) {
                EXPECT_TRUE(QFile::link(elsewhere_, path));
            }
        }
        return platform::FileError::Io;
    }

private:
    QString elsewhere_;
    QStringList moved_;
    bool failing_ = false;
};

// The rollback must not delete the outside folder's file by following the link.
TEST_F(DataFolderSetupTest, TakingBackAMoveNeverDeletesThroughALink) {
    QTemporaryDir parent;
    const QString data = parent.filePath(QStringLiteral("data"));
    const QString elsewhere = parent.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(data));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ASSERT_TRUE(testing_support::WriteFileBytes(elsewhere + QStringLiteral("/notes.txt"), "keep me"));

    LinkInPlaceOfTheMovedFolder setup(elsewhere);
    EXPECT_EQ(setup.Create(data, QStringLiteral("secret")), CDataFolderSetup::kFailed);

    EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/notes.txt")));
    // System is included so that a link left in the data folder would be listed; the folder must
    // end up empty.
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
