// The administration database on real files built from its schema, with a second connection that
// stands for another workstation.
#include "database/MidAdminEx.h"

#include "model/PasswordHash.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/UserInfo.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <sqlite3.h>

using database_testing::DatabaseTest;

namespace {

// Tests the administration database class against real database files built from its schema, with
// a second connection, other, that acts as another workstation using the same file. Each test
// builds the file through the fixture and usually opens the class under test on the data folder.
// It then seeds or changes rows through the second connection and checks the return codes, the
// rows read back through that connection, the folders in the temporary directory and the texts
// recorded by the faked prompt. The fake clock is pinned to kLoginTime, so every login and logout
// stamp is predictable. A return of 1 means success throughout.
const QDateTime kLoginTime(QDate(2006, 12, 14), QTime(9, 30, 5));

// The exact text of the Yes/No question asked when the login write keeps finding the file busy.
// The busy tests compare the recorded prompt texts with this string in full, so any change to the
// wording in the class must be made here too.
const QString kBusyQuestion = QStringLiteral(
    "A conflict has occurred while opening the administration database.\nThis occurs when two or "
    "more users try to open the administration\ndatabase at the same time.\nDo you want to retry?");

// Lets a test make the login connection give up on a lock at once instead of after the engine's
// short wait, so that many busy tries cost nothing.
class AdminDatabase : public CMidAdminEx {
public:
    // Sets the busy timeout of the login connection's SQLite handle to zero. Each locked attempt
    // then fails at once, so the retry loop's count of waits, and not the engine's own waiting,
    // decides how long a busy save lasts.
    void DoNotWaitForLocks() const { sqlite3_busy_timeout(LoginConnection()->Handle(), 0); }
};

// Fixture with two views of one file: admin is the object under test, and other is a separate
// connection that seeds rows, holds locks and reads results back.
class AdminTest : public DatabaseTest {
protected:
    // folder is the test directory in the stored form with a trailing backslash, the form
    // OpenInFolder and ApplyUserListChanges take. path names ADMIN.mdb for building, and
    // BuildAndOpen relies on OpenInFolder(folder) reaching that same file.
    AdminTest() : folder(platform::ToStoredPath(dir.path()) + u'\\'), path(At(QStringLiteral("ADMIN.mdb"))) {
        // Sets the password hash cost to the minimum the hashing code allows, so the many hashes
        // made by AddUser and UpdateAdminRecord stay cheap.
        password::SetHashCost(password::MinimumHashCost());
        // Every StampLogin and StampLogout stamp reads this fake clock. Tests that need a later
        // stamp move it with Advance.
        fakes.clock.SetNow(kLoginTime);
    }

    // Builds the file (an older layout when columns are left out) and connects "the other
    // workstation" to it.
    void Build(const QStringList& omittedColumns = {}) {
        // Default options build the current layout, with nine ADMIN fields. Naming columns to
        // leave out gives an older file; leaving out three gives the six fields checked in the
        // upgrade test.
        database::SchemaBuildOptions options;
        if (!omittedColumns.isEmpty())
            options.omittedColumns.insert(QStringLiteral("ADMIN"), omittedColumns);
        QString error;
        // ASSERT inside a void helper leaves only this helper on failure. The test itself goes on,
        // with other left unconnected.
        ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::Admin, path, options, &error))
            << error.toStdString();
        // The second connection is made only after the file exists, because Connect opens a file
        // that is already there.
        other = Connect(path);
    }
    void BuildAndOpen(const QStringList& omittedColumns = {}) {
        Build(omittedColumns);
        // Opening goes through the data folder, not the file path, so this also checks that the
        // folder form leads to the built file.
        ASSERT_EQ(admin.OpenInFolder(folder), 1);
    }

    // Runs a write on the other connection and fails the test unless ExecuteSQL reports 1.
    void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_EQ(ado.ExecuteSQL(other, sql, params), 1) << sql.toStdString();
    }
    // Reads the first column of the first row through the other connection, so results are seen as
    // another workstation would see them.
    QVariant Value(const QString& sql, const QVariantList& params = {}) { return Scalar(other, sql, params); }
    QVariant Column(int userId, const QString& column) {
        // The column name is spliced into the text and only the id is bound. A missing row gives
        // an invalid QVariant, which the delete checks test with isValid.
        return Value(QStringLiteral("select %1 from ADMIN where userid = ?1").arg(column), {userId});
    }
    // A DATETIME column as the moment it holds.
    QDateTime StoredDate(int userId, const QString& column) {
        // An empty or non-ISO value gives an invalid QDateTime, which never equals kLoginTime.
        return QDateTime::fromString(Column(userId, column).toString(), Qt::ISODate);
    }
    // The count includes the Administrator row that the schema build adds with id 0, so a freshly
    // built file gives 1.
    int Rows() { return Value(QStringLiteral("select count(*) from ADMIN")).toInt(); }

    // Inserts straight through the other connection, bypassing AddUser. The id is taken as given,
    // MAXID is left untouched and the password is stored exactly as passed.
    void InsertUser(int id, const QString& name, const QString& password = {}, const QString& userPath = {},
                    const QString& signature = {}) {
        Exec(QStringLiteral("INSERT INTO ADMIN (userid, name, password, userpath) VALUES (?1, ?2, ?3, ?4)"),
             {id, name, password, userPath});
        // The signature goes in a second statement and only when one is given. An empty signature
        // leaves the column at its default, which counts as not logged in.
        if (!signature.isEmpty())
            Exec(QStringLiteral("UPDATE ADMIN SET csSignatureLogin = ?1 WHERE userid = ?2"), {signature, id});
    }
    // A user folder inside the data folder with a settings file.
    QString MakeUserFolder(const QString& name) {
        // The folder is made in the native form inside dir. The settings file gives it the one
        // entry that the deletion rules allow to be removed.
        const QString native = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(native));
        EXPECT_TRUE(
            testing_support::WriteFileBytes(native + QStringLiteral("/ExambryWIN.ini"), "[Preference]\n"));
        return native;
    }
    // Loads one account by id into a new record. EXPECT rather than ASSERT lets the record come
    // back even when the lookup fails, so callers still get an object.
    std::unique_ptr<CUserInfo> Read(int id) {
        auto user = std::make_unique<CUserInfo>();
        user->SetUserId(id);
        EXPECT_EQ(admin.GetAdminRecordByUserID(*user), 1);
        return user;
    }

    QString folder; // the data folder as settings store it
    QString path;
    // Declared after folder and path, so those are set before the object under test is built. It
    // is the only object in the tests that calls DoNotWaitForLocks.
    AdminDatabase admin;
    // The other connection stays open for the whole test, so locks it takes stay in force until it
    // commits or rolls back.
    AdoConnectionPtr other;
};

TEST_F(AdminTest, OpensTheFileOfTheDataFolderAndLoadsEveryAccountInRowOrder) {
    Build();
    InsertUser(3, QStringLiteral("Ann"));
    InsertUser(5, QStringLiteral("bob"));
    ASSERT_EQ(admin.OpenInFolder(folder), 1);
    // The current layout has nine ADMIN fields. The older layout in the upgrade test reports six.
    EXPECT_EQ(admin.GetAdminFieldCount(), 9);

    CUserArray users;
    // The list starts with the Administrator row (id 0), then rows 3 and 5 in stored order. Letter
    // case has no effect on the order.
    ASSERT_EQ(admin.LoadUserList(users), 1);
    ASSERT_EQ(users.GetSize(), 3);
    EXPECT_EQ(users.GetAt(0)->GetName(), "Administrator");
    EXPECT_TRUE(users.GetAt(0)->IsAdministrator());
    EXPECT_EQ(users.GetAt(1)->GetUserId(), 3);
    EXPECT_EQ(users.GetAt(2)->GetName(), "bob");

    // Rows added by another workstation appear at the next load.
    InsertUser(6, QStringLiteral("Cy"));
    CUserArray again;
    ASSERT_EQ(admin.LoadUserList(again), 1);
    EXPECT_EQ(again.GetSize(), 4);
    CUserInfo user;
    EXPECT_EQ(admin.GetUserAtPosition(5, user), 4);
}

TEST_F(AdminTest, AMissingFileGivesFortyTwoAfterItsMessage) {
    fakes.prompt.AllowOkBoxes();
    // No Build ran, so there is no file. The OK box is allowed, and its text names the folder plus
    // ADMIN.mdb.
    EXPECT_EQ(admin.OpenInFolder(folder), status::kConnectionNotOpened);
    EXPECT_TRUE(
        fakes.prompt.Texts().contains(QStringLiteral("Error opening connection for Admin Database - ") +
                                      folder + QStringLiteral("ADMIN.mdb")));
    EXPECT_FALSE(admin.IsOpen());
}

TEST_F(AdminTest, NewAccountsTakeTheNextIdAfterTheLastOneHandedOut) {
    BuildAndOpen();
    // With the counter at 7, the next two AddUser calls take ids 8 and 9 and leave 9 in MAXID.
    Exec(QStringLiteral("UPDATE MAXID SET lastMaxID = 7"));

    CUserInfo ann;
    ann.SetName(QStringLiteral("Ann"));
    ASSERT_EQ(admin.AddUser(ann), 1);
    EXPECT_EQ(ann.GetUserId(), 8);
    CUserInfo quote;
    // An apostrophe in the name must reach the row unchanged.
    quote.SetName(QStringLiteral("O'Brien"));
    ASSERT_EQ(admin.AddUser(quote), 1);
    EXPECT_EQ(quote.GetUserId(), 9);
    EXPECT_EQ(Value(QStringLiteral("select lastMaxID from MAXID")).toInt(), 9);
    EXPECT_EQ(Column(9, QStringLiteral("name")).toString(), "O'Brien");

    // A name in use, whatever its letter case, is refused and nothing is written.
    for (const char* taken : {"ANN", "o'brien", "administrator"}) {
        CUserInfo again;
        again.SetName(QString::fromLatin1(taken));
        EXPECT_EQ(admin.AddUser(again), status::kNameAlreadyUsed) << taken;
        EXPECT_EQ(again.GetUserId(), CUserInfo::kNewUserId);
    }
    // Three rows: Administrator plus the two accounts added above.
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(Value(QStringLiteral("select lastMaxID from MAXID")).toInt(), 9);
    // A refused name produces a return code only, with no message box.
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(AdminTest, TheFirstAccountOfAnEmptyTableGetsIdOneWhateverTheCounterHolds) {
    Build();
    // Deleting every row, Administrator included, makes the table empty. AddUser then starts over
    // at id 1 and resets MAXID from 41 to 1.
    Exec(QStringLiteral("DELETE FROM ADMIN"));
    Exec(QStringLiteral("UPDATE MAXID SET lastMaxID = 41"));
    // Opened only after the table has been emptied through the other connection.
    ASSERT_EQ(admin.OpenInFolder(folder), 1);
    CUserInfo first;
    first.SetName(QStringLiteral("First"));
    ASSERT_EQ(admin.AddUser(first), 1);
    EXPECT_EQ(first.GetUserId(), 1);
    EXPECT_EQ(Value(QStringLiteral("select lastMaxID from MAXID")).toInt(), 1);
    CUserInfo second;
    second.SetName(QStringLiteral("Second"));
    ASSERT_EQ(admin.AddUser(second), 1);
    EXPECT_EQ(second.GetUserId(), 2);
}

TEST_F(AdminTest, PasswordsReachTheRowOnlyAsTheirHash) {
    BuildAndOpen();
    // Whatever a typed password looks like, it is hashed.
    for (const char* text : {"Secret", "$argon2id$v=19$Open1"}) {
        CUserInfo typed;
        // The name is the last six characters of the password text, so the two loop accounts
        // differ and neither is refused as a duplicate.
        typed.SetName(QString::fromLatin1(text).right(6));
        typed.SetTypedPassword(QString::fromLatin1(text));
        ASSERT_EQ(admin.AddUser(typed), 1) << text;
        const QString stored = Column(typed.GetUserId(), QStringLiteral("password")).toString();
        EXPECT_TRUE(password::IsPasswordHash(stored)) << text;
        EXPECT_FALSE(stored.contains(QString::fromLatin1(text), Qt::CaseInsensitive)) << text;
        // The check passes with the upper-cased text, so password matching does not depend on
        // letter case.
        EXPECT_TRUE(password::CheckPassword(QString::fromLatin1(text).toUpper(), stored)) << text;
    }
    CUserInfo ann;
    ann.SetName(QStringLiteral("Ann"));
    ann.SetTypedPassword(QStringLiteral("Secret"));
    ASSERT_EQ(admin.AddUser(ann), 1);
    const QString stored = Column(ann.GetUserId(), QStringLiteral("password")).toString();
    // After AddUser, the record holds the same hash that was written to the row.
    EXPECT_EQ(ann.GetStoredPasswordHash(), stored);
    EXPECT_TRUE(ann.GetTypedPassword().isEmpty()); // the typed text is not kept in the record

    // A record read back and rewritten keeps its hash as it is.
    std::unique_ptr<CUserInfo> read = Read(ann.GetUserId());
    // Gives the rewrite something to change, so the password column is written back while the hash
    // is expected to stay the same.
    read->SetTestFilePath(QStringLiteral("T\\"));
    ASSERT_EQ(admin.UpdateAdminRecord(*read, CMidAdmin::kAccountFields), 1);
    EXPECT_EQ(Column(ann.GetUserId(), QStringLiteral("password")).toString(), stored);

    // The password group writes the password and nothing else.
    read->SetName(QStringLiteral("Renamed in memory"));
    read->SetTypedPassword(QStringLiteral("other"));
    // kPasswordField writes only the password. The new name set in memory never reaches the row.
    ASSERT_EQ(admin.UpdateAdminRecord(*read, CMidAdmin::kPasswordField), 1);
    EXPECT_EQ(Column(ann.GetUserId(), QStringLiteral("name")).toString(), "Ann");
    const QString changed = Column(ann.GetUserId(), QStringLiteral("password")).toString();
    // The password was typed as "other" and is checked as "OTHER", which the case-independent
    // check accepts.
    EXPECT_TRUE(password::CheckPassword(QStringLiteral("OTHER"), changed));

    // An empty password typed in the account dialog leaves the stored one as it is.
    std::unique_ptr<CUserInfo> unchanged = Read(ann.GetUserId());
    unchanged->SetTypedPassword(QString());
    // Both the password-only group and the full account group are tried with an empty typed
    // password. Neither may replace the stored hash.
    for (const int mask : {CMidAdmin::kPasswordField, CMidAdmin::kAccountFields})
        ASSERT_EQ(admin.UpdateAdminRecord(*unchanged, mask), 1);
    EXPECT_EQ(Column(ann.GetUserId(), QStringLiteral("password")).toString(), changed);
}

TEST_F(AdminTest, APasswordStoredInTheClearStillChecksAndIsHashedWhenTheAccountIsRewritten) {
    BuildAndOpen();
    // The password column holds plain text, as a file written before hashing would.
    InsertUser(4, QStringLiteral("Old"), QStringLiteral("apple"));
    std::unique_ptr<CUserInfo> stored = Read(4);
    CUserInfo typed;
    typed.SetTypedPassword(QStringLiteral("APPLE"));
    // A plain-text stored password is still compared, and letter case is ignored: APPLE matches
    // apple.
    EXPECT_TRUE(typed.HasSamePasswordAs(*stored));
    typed.SetTypedPassword(QStringLiteral("pear"));
    EXPECT_FALSE(typed.HasSamePasswordAs(*stored));

    // Rewriting the record with no typed password turns the plain text into a hash. The hash still
    // matches any casing of the same word.
    ASSERT_EQ(admin.UpdateAdminRecord(*stored, CMidAdmin::kAccountFields), 1);
    const QString hash = Column(4, QStringLiteral("password")).toString();
    EXPECT_TRUE(password::IsPasswordHash(hash));
    EXPECT_TRUE(password::CheckPassword(QStringLiteral("Apple"), hash));
}

TEST_F(AdminTest, RowsReadBackWithTheLastLoginDateTwoBlanksBeforeTheTime) {
    BuildAndOpen();
    InsertUser(2, QStringLiteral("Ann"), QString(), QStringLiteral("U0000002\\"), QStringLiteral("Ann - x"));
    // last_login_date is stored in ISO form. The login and logout columns hold free text that is
    // read back unchanged.
    Exec(QStringLiteral("UPDATE ADMIN SET testfilePath = 'T\\', last_login_date = '2006-12-14T09:30:05', "
                        "csDateTimeLogin = '12/14/06 09:30:05', csDateTimeLogout = 'out' WHERE userid = 2"));
    InsertUser(3, QStringLiteral("Bob"));
    Exec(QStringLiteral("UPDATE ADMIN SET last_login_date = 'Invalid' WHERE userid = 3"));

    std::unique_ptr<CUserInfo> ann = Read(2);
    EXPECT_EQ(ann->GetName(), "Ann");
    EXPECT_EQ(ann->GetUserPath(), "U0000002\\");
    EXPECT_EQ(ann->GetTestFilePath(), "T\\");
    // When read back, the ISO value becomes the display form with two blanks between the date and
    // the time, unlike the single blank of csDateTimeLogin.
    EXPECT_EQ(ann->GetLastLoginDate(), "12/14/06  09:30:05");
    EXPECT_EQ(ann->GetLoginTime(), "12/14/06 09:30:05");
    EXPECT_EQ(ann->GetLogoutTime(), "out");
    EXPECT_EQ(ann->GetSignatureLogin(), "Ann - x");
    // A value that does not parse reads back as empty, as does the Administrator row, which has no
    // date.
    EXPECT_EQ(Read(3)->GetLastLoginDate(), "");
    EXPECT_EQ(Read(0)->GetLastLoginDate(), "");

    // The text read back is accepted when it is written again.
    ASSERT_EQ(admin.UpdateAdminRecord(*ann, CMidAdmin::kLoginFields), 1);
    // Writing the login group parses the two-blank display text back into the same moment.
    EXPECT_EQ(StoredDate(2, QStringLiteral("last_login_date")), kLoginTime);

    CUserInfo missing;
    missing.SetUserId(77);
    // Id 77 has no row. Read, update and delete each return kNotFound, and none of them shows a
    // message.
    EXPECT_EQ(admin.GetAdminRecordByUserID(missing), status::kNotFound);
    EXPECT_EQ(admin.UpdateAdminRecord(missing, CMidAdmin::kAccountFields), status::kNotFound);
    EXPECT_EQ(admin.DeleteAdminRecord(missing), status::kNotFound);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(AdminTest, TheLoginWritesItsColumnsOnlyWhileTheRowKeepsTheExpectedSignature) {
    BuildAndOpen();
    InsertUser(2, QStringLiteral("Ann"));
    std::unique_ptr<CUserInfo> ann = Read(2);
    // A freshly inserted row has no signature, so the expected signature is empty.
    const QString expected = ann->GetSignatureLogin();
    ann->StampLogin();
    ASSERT_EQ(admin.SaveLoginWithRetry(*ann, folder, expected), 1);
    // The signature is the name, a dash and the login stamp from the fake clock.
    EXPECT_EQ(Column(2, QStringLiteral("csSignatureLogin")).toString(), "Ann - 12/14/06 09:30:05");
    EXPECT_EQ(Column(2, QStringLiteral("csDateTimeLogin")).toString(), "12/14/06 09:30:05");
    EXPECT_EQ(StoredDate(2, QStringLiteral("last_login_date")), kLoginTime);

    // Another workstation expects the row to be free: it is not, and nothing changes.
    CUserInfo elsewhere;
    // Copies the account fields from a fresh read. After the clock moves 60 seconds, this login's
    // stamp is one minute later than the first.
    elsewhere.CopyAccountFields(*Read(2));
    fakes.clock.Advance(60);
    elsewhere.StampLogin();
    // Expecting an empty signature while the row holds one gives kSignatureChanged. There is no
    // message, the in-memory signature is cleared and the row keeps the first login.
    EXPECT_EQ(admin.SaveLoginWithRetry(elsewhere, folder, QString()), CMidAdmin::kSignatureChanged);
    EXPECT_TRUE(fakes.prompt.Records().empty());
    EXPECT_TRUE(elsewhere.GetSignatureLogin().isEmpty());
    EXPECT_EQ(Column(2, QStringLiteral("csSignatureLogin")).toString(), "Ann - 12/14/06 09:30:05");

    // The workstation that holds the signature (in other letter case) may log in again.
    elsewhere.StampLogin();
    // The expected signature matches the row apart from letter case, so the write goes through and
    // the stamp moves forward one minute.
    EXPECT_EQ(admin.SaveLoginWithRetry(elsewhere, folder, QStringLiteral("ANN - 12/14/06 09:30:05")), 1);
    EXPECT_EQ(Column(2, QStringLiteral("csSignatureLogin")).toString(), "Ann - 12/14/06 09:31:05");
}

TEST_F(AdminTest, ALoginWhoseRowIsGoneFailsWithTheDeletedRowCode) {
    BuildAndOpen();
    InsertUser(2, QStringLiteral("Ann"));
    std::unique_ptr<CUserInfo> ann = Read(2);
    // The row disappears after the record was read, so the login write finds nothing to update.
    Exec(QStringLiteral("DELETE FROM ADMIN WHERE userid = 2"));
    ann->StampLogin();
    fakes.prompt.ExpectOk();
    // A vanished row gives the deleted-row code with one OK message, and the record's signature is
    // left empty.
    EXPECT_EQ(admin.SaveLoginWithRetry(*ann, folder, QString()), ado::DB_E_DELETEDROW);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{"Error updating user login signature to Admin Database"});
    EXPECT_TRUE(ann->GetSignatureLogin().isEmpty());
}

TEST_F(AdminTest, ABusyFileIsTriedAgainEveryTwoSecondsUntilItIsFree) {
    BuildAndOpen();
    InsertUser(2, QStringLiteral("Ann"));
    std::unique_ptr<CUserInfo> ann = Read(2);
    admin.DoNotWaitForLocks();
    // An open transaction on the other connection keeps the login write busy until it ends.
    ASSERT_EQ(ado.BeginTransaction(other), 1); // the other workstation is writing
    // The fake delay calls this hook on each pause. Committing on the third pause frees the file,
    // so the next attempt succeeds.
    fakes.delay.onSleep = [this](int waits) {
        if (waits == 3)
            ado.CommitTransaction(other);
    };
    ann->StampLogin();
    EXPECT_EQ(admin.SaveLoginWithRetry(*ann, folder, QString()), 1);
    EXPECT_EQ(fakes.delay.calls, 3);
    // Three pauses of 2000 ms each make 6000 ms. Retries that end in success show no message.
    EXPECT_EQ(fakes.delay.totalMilliseconds, 6000);
    EXPECT_TRUE(fakes.prompt.Records().empty());
    EXPECT_EQ(Column(2, QStringLiteral("csSignatureLogin")).toString(), "Ann - 12/14/06 09:30:05");
}

TEST_F(AdminTest, AfterSixtyEightBusyTriesTheUserIsAskedWhetherToGoOn) {
    BuildAndOpen();
    InsertUser(2, QStringLiteral("Ann"));
    std::unique_ptr<CUserInfo> ann = Read(2);
    admin.DoNotWaitForLocks();
    ASSERT_EQ(ado.BeginTransaction(other), 1);
    // Answers are used in order: Yes to the first question lets the retries go on, and No to the
    // second ends them with kFileBusy.
    fakes.prompt.ExpectYesNo(platform::IDYES);
    fakes.prompt.ExpectYesNo(platform::IDNO);
    ann->StampLogin();
    EXPECT_EQ(admin.SaveLoginWithRetry(*ann, folder, QString()), CMidAdmin::kFileBusy);
    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{kBusyQuestion, kBusyQuestion}));
    // 67 waits before each question, and one before the tries that Yes allowed.
    EXPECT_EQ(fakes.delay.calls, 67 + 1 + 67);
    // Rolling back frees the file, so the check below reads the row exactly as the failed login
    // left it.
    ASSERT_EQ(ado.RoolbackTransaction(other), 1);
    // No retry ever got through, so the signature column is still empty.
    EXPECT_TRUE(Column(2, QStringLiteral("csSignatureLogin")).toString().isEmpty());
}

TEST_F(AdminTest, StampLogoutWritesTheStampAndEmptiesTheSignature) {
    BuildAndOpen();
    InsertUser(2, QStringLiteral("Ann"), QString(), QString(), QStringLiteral("Ann - 12/14/06 08:00:00"));
    std::unique_ptr<CUserInfo> ann = Read(2);
    // The record gets the logout stamp and loses its signature, and the row gets the same two
    // values.
    EXPECT_EQ(admin.StampLogout(*ann), 1);
    EXPECT_EQ(ann->GetLogoutTime(), "12/14/06 09:30:05");
    EXPECT_FALSE(ann->HasSignatureLogin());
    EXPECT_EQ(Column(2, QStringLiteral("csDateTimeLogout")).toString(), "12/14/06 09:30:05");
    EXPECT_EQ(Column(2, QStringLiteral("csSignatureLogin")).toString(), "");
}

TEST_F(AdminTest, AFileWithoutTheLoginColumnsIsLeftAloneUntilItIsUpgraded) {
    BuildAndOpen({QStringLiteral("csDateTimeLogin"), QStringLiteral("csDateTimeLogout"),
                  QStringLiteral("csSignatureLogin")});
    // Three of the nine fields are missing, so six are counted.
    EXPECT_EQ(admin.GetAdminFieldCount(), 6);
    InsertUser(2, QStringLiteral("Ann"));
    std::unique_ptr<CUserInfo> ann = Read(2);
    ann->StampLogin();
    // Without the login columns, the save still succeeds and writes last_login_date.
    EXPECT_EQ(admin.SaveLoginWithRetry(*ann, folder, QString()), 1);
    EXPECT_EQ(StoredDate(2, QStringLiteral("last_login_date")), kLoginTime);
    // Logout returns success even though this layout has no column for its stamp.
    EXPECT_EQ(admin.StampLogout(*ann), 1);
    CUserArray users;
    ASSERT_EQ(admin.LoadUserList(users), 1);
    // Entry 1 follows Administrator. Without a signature column, no account reads as logged in.
    EXPECT_FALSE(users.GetAt(1)->HasSignatureLogin());

    // Closed before upgrading. The upgrade works on the folder, not on the open object.
    admin.Close();
    ASSERT_EQ(admin.UpgradeAdminTo4X(folder), 1);
    ASSERT_EQ(admin.UpgradeAdminTo4X(folder), 1); // a second run adds nothing
    ASSERT_EQ(admin.OpenInFolder(folder), 1);
    // After the upgrade and a reopen, all nine fields are present, and the logout stamp now
    // reaches its column.
    EXPECT_EQ(admin.GetAdminFieldCount(), 9);
    EXPECT_EQ(admin.StampLogout(*ann), 1);
    EXPECT_EQ(Column(2, QStringLiteral("csDateTimeLogout")).toString(), "12/14/06 09:30:05");
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(AdminTest, AnUpgradeThatFailsShowsItsMessage) {
    fakes.prompt.AllowOkBoxes();
    // No file was built, so adding the columns fails, and the last message explains why.
    EXPECT_NE(admin.UpgradeAdminTo4X(folder), 1);
    EXPECT_EQ(fakes.prompt.Texts().constLast(), "Error adding new fields to database table.");
}

TEST_F(AdminTest, AnAccountThatIsLoggedInIsNotDeleted) {
    BuildAndOpen();
    // The signature marks this account as logged in, so it must not be deleted.
    InsertUser(2, QStringLiteral("Ann"), QString(), QString(), QStringLiteral("Ann - 12/14/06 08:00:00"));
    InsertUser(3, QStringLiteral("Bob"));
    CUserInfo ann;
    ann.SetUserId(2);
    ann.SetName(QStringLiteral("Ann"));
    fakes.prompt.ExpectOk();
    // Refusing a logged-in account shows one OK message with the name from the record and removes
    // nothing.
    EXPECT_EQ(admin.DeleteUserIfNotLoggedIn(ann), CMidAdminEx::kUserLoggedIn);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{"Unable to delete user \"Ann\" who is currently logged in."});
    EXPECT_EQ(Rows(), 3);

    CUserInfo bob;
    bob.SetUserId(3);
    // With no signature, the row is removed, leaving Administrator and the logged-in account.
    EXPECT_EQ(admin.DeleteUserIfNotLoggedIn(bob), 1);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(admin.GetUserCount(), 2);
}

TEST_F(AdminTest, ARowLockedByAnotherWorkstationIsReportedOnDelete) {
    BuildAndOpen();
    InsertUser(3, QStringLiteral("Bob"));
    // The open transaction on the other connection locks the table, so this delete cannot proceed.
    ASSERT_EQ(ado.BeginTransaction(other), 1);
    CUserInfo bob;
    bob.SetUserId(3);
    fakes.prompt.ExpectOk();
    // The lock gives E_FAIL and a message asking the user to try again. After the rollback both
    // rows remain.
    EXPECT_EQ(admin.DeleteAdminRecord(bob), ado::E_FAIL);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{"User data has been locked.  Please verify and try again."});
    ASSERT_EQ(ado.RoolbackTransaction(other), 1);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(AdminTest, ApplyingTheListStoresNewAccountsDeletesAndRewritesTheMarkedOnes) {
    BuildAndOpen();
    // The Administrator's settings hold the default font for new accounts.
    const QString administratorFolder = MakeUserFolder(QStringLiteral("ADM"));
    platform::IniFile(administratorFolder + QStringLiteral("/ExambryWIN.ini"))
        .WriteString(QStringLiteral("Preference"), QStringLiteral("DefaultFontType"),
                     QStringLiteral("Arial"));
    Exec(QStringLiteral("UPDATE ADMIN SET userpath = 'ADM\\' WHERE userid = 0"));
    // With the counter at 4, the account added below gets id 5.
    Exec(QStringLiteral("UPDATE MAXID SET lastMaxID = 4"));
    const QString bobFolder = MakeUserFolder(QStringLiteral("U0000002"));
    const QString cyFolder = MakeUserFolder(QStringLiteral("U0000003"));
    InsertUser(2, QStringLiteral("Bob"), QString(), QStringLiteral("U0000002\\"));
    InsertUser(3, QStringLiteral("Cy"), QString(), QStringLiteral("U0000003\\"), QStringLiteral("Cy - x"));
    InsertUser(4, QStringLiteral("Dee"), QString(), QString(), QStringLiteral("Dee - x"));

    CUserArray users;
    ASSERT_EQ(admin.LoadUserList(users), 1);
    // Account 2 has no signature and is removed with its folder. Account 3 has a signature, so it
    // is refused as logged in.
    users.FindById(2)->SetDeleted(1);
    users.FindById(3)->SetDeleted(1);
    CUserInfo* dee = users.FindById(4);
    dee->SetName(QStringLiteral("Dee2"));
    dee->SetModified(1);
    // Account 4 is rewritten with a new name, a cleared signature and the given logout stamp.
    dee->SetResetLogin(1);
    dee->SetSignatureLogin(QString());
    dee->SetLogoutTime(QStringLiteral("12/14/06 09:00:00"));
    auto fresh = std::make_unique<CUserInfo>();
    fresh->SetName(QStringLiteral("Ann"));
    fresh->SetTypedPassword(QStringLiteral("pw"));
    fresh->SetAdded(1);
    // The raw pointer is taken before the move, because after the move the list owns the record
    // and fresh is empty.
    CUserInfo* ann = fresh.get();
    users.Add(std::move(fresh));

    fakes.prompt.ExpectOk();
    ASSERT_EQ(admin.ApplyUserListChanges(users, folder), 1);
    // Only the logged-in account causes a message. The other changes are silent.
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{"Unable to delete user \"Cy\" who is currently logged in."});

    QStringList names;
    for (const CUserInfo& user : users)
        names << user.GetName();
    // Account 2 has left the list. Account 3 stays because it was refused, and the new account is
    // last.
    EXPECT_EQ(names, (QStringList{"Administrator", "Cy", "Dee2", "Ann"}));

    // The new account: the next id, a folder of its own with the default settings, a hashed password.
    EXPECT_EQ(ann->GetUserId(), 5);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^U\\d{7}\\\\$")).match(ann->GetUserPath()).hasMatch())
        << ann->GetUserPath().toStdString();
    EXPECT_EQ(Column(5, QStringLiteral("userpath")).toString(), ann->GetUserPath());
    EXPECT_TRUE(
        password::CheckPassword(QStringLiteral("PW"), Column(5, QStringLiteral("password")).toString()));
    // chopped(1) drops the trailing backslash of the stored user path, so the folder can be joined
    // under dir.
    const QString settings = dir.filePath(ann->GetUserPath().chopped(1) + QStringLiteral("/ExambryWIN.ini"));
    EXPECT_EQ(platform::IniFile(settings).GetString(QStringLiteral("Preference"),
                                                    QStringLiteral("DefaultFontType")),
              "Arial");
    // Applying the list clears the added mark, just as it clears the modified mark on the
    // rewritten account.
    EXPECT_EQ(ann->GetAdded(), 0);

    // The deleted account is gone with its folder; the logged-in one keeps its row, folder and mark.
    EXPECT_FALSE(Column(2, QStringLiteral("name")).isValid());
    EXPECT_FALSE(QFileInfo::exists(bobFolder));
    EXPECT_EQ(Column(3, QStringLiteral("name")).toString(), "Cy");
    EXPECT_TRUE(QFileInfo::exists(cyFolder + QStringLiteral("/ExambryWIN.ini")));
    // The refused account keeps its deleted mark, so it is still flagged for the next pass.
    EXPECT_EQ(users.FindById(3)->GetDeleted(), 1);

    // The modified account is rewritten with its login reset.
    EXPECT_EQ(Column(4, QStringLiteral("name")).toString(), "Dee2");
    EXPECT_EQ(Column(4, QStringLiteral("csSignatureLogin")).toString(), "");
    // The logout stamp set in memory reaches the row along with the cleared signature.
    EXPECT_EQ(Column(4, QStringLiteral("csDateTimeLogout")).toString(), "12/14/06 09:00:00");
    EXPECT_EQ(dee->GetModified(), 0);
}

TEST_F(AdminTest, ANewAccountWhoseFolderCannotBeMadeLeavesTheListAndTheWalkGoesOn) {
    BuildAndOpen();
    InsertUser(2, QStringLiteral("Bob"));
    CUserArray users;
    ASSERT_EQ(admin.LoadUserList(users), 1);
    auto fresh = std::make_unique<CUserInfo>();
    fresh->SetName(QStringLiteral("Ann"));
    fresh->SetAdded(1);
    users.InsertAt(1, std::move(fresh));
    users.FindById(2)->SetName(QStringLiteral("Robert"));
    users.FindById(2)->SetModified(1);

    fakes.prompt.ExpectOk();
    // The data folder passed does not exist, so the new account's folder cannot be made.
    EXPECT_EQ(admin.ApplyUserListChanges(users, folder + QStringLiteral("missing\\")), 1);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{"Error creating new user path for \"Ann\"."});
    // Only the new account drops out of the list. The rename of account 2 is still written, and no
    // row is added, leaving two rows.
    EXPECT_EQ(users.GetSize(), 2);
    EXPECT_EQ(users.FindByName(QStringLiteral("Ann")), nullptr);
    EXPECT_EQ(Column(2, QStringLiteral("name")).toString(), "Robert");
    EXPECT_EQ(Rows(), 2);
}

TEST_F(AdminTest, AFailedSaveIsReportedAndLeavesNoFolderBehind) {
    Build();
    CUserArray users;
    auto fresh = std::make_unique<CUserInfo>();
    fresh->SetName(QStringLiteral("ADMINISTRATOR"));
    fresh->SetAdded(1);
    users.Add(std::move(fresh));
    fakes.prompt.ExpectOk();
    // The object is not open yet: the file is opened by its path.
    EXPECT_EQ(admin.ApplyUserListChangesAndReport(path, users, folder), status::kNameAlreadyUsed);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{"Error updating user list to administration database."});
    // No U-prefixed folder is left in the directory after the failed save.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("U*")}, QDir::AllEntries).isEmpty());
    // Only the Administrator row remains.
    EXPECT_EQ(Rows(), 1);
}

// A deleted account's folder is only touched when it is one folder directly inside the data folder
// (not a link to a folder elsewhere), and only removed when nothing but its settings file is in it.
TEST_F(AdminTest, ADeletedAccountTouchesNoFolderOutsideTheDataFolderAndNoOtherFile) {
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/U0000003")));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(testing_support::WriteFileBytes(outside + QStringLiteral("/ExambryWIN.ini"), "x"));
    ASSERT_TRUE(testing_support::WriteFileBytes(data + QStringLiteral("/ExambryWIN.ini"), "x"));
    ASSERT_TRUE(testing_support::WriteFileBytes(data + QStringLiteral("/U0000003/ExambryWIN.ini"), "x"));
    ASSERT_TRUE(testing_support::WriteFileBytes(data + QStringLiteral("/U0000003/notes.txt"), "keep"));
    // A link inside the data folder that points to the outside folder.
    ASSERT_TRUE(QFile::link(outside, data + QStringLiteral("/U0000005")));
    path = data + QStringLiteral("/ADMIN.mdb");
    Build();
    // Opened by path, because this file lives in the data subfolder and not in folder.
    ASSERT_EQ(admin.Open(path), 1);
    // The data subfolder in stored form. It is the base for every expected message below.
    const QString dataFolder = platform::ToStoredPath(data) + u'\\';

    const struct {
        int id;
        const char* userPath;
    } cases[] = {{2, "..\\outside\\"}, {3, "U0000003\\"}, {4, ""}, {5, "U0000005\\"}};
    CUserArray users;
    for (const auto& c : cases) {
        InsertUser(c.id, QStringLiteral("User%1").arg(c.id), QString(), QString::fromLatin1(c.userPath));
        auto user = std::make_unique<CUserInfo>();
        user->SetUserId(c.id);
        user->SetName(QStringLiteral("User%1").arg(c.id));
        user->SetUserPath(QString::fromLatin1(c.userPath));
        user->SetDeleted(1);
        users.Add(std::move(user));
    }
    fakes.prompt.AllowOkBoxes();
    // Every row is deleted even though every folder removal is refused, so the call still returns
    // 1.
    ASSERT_EQ(admin.ApplyUserListChanges(users, dataFolder), 1);
    EXPECT_EQ(
        fakes.prompt.Texts(),
        (QStringList{QStringLiteral("Error deleting user path for \"%1..\\outside\\\".").arg(dataFolder),
                     QStringLiteral("Error deleting user path for \"%1U0000003\\\".").arg(dataFolder),
                     QStringLiteral("Error deleting user path for \"%1\".").arg(dataFolder),
                     platform::LinkedFolderMessage(dataFolder + QStringLiteral("U0000005\\"))}));
    EXPECT_TRUE(users.IsEmpty());
    // Only the Administrator row is left, and the list is empty.
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/ExambryWIN.ini")));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/ExambryWIN.ini")));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/U0000003/notes.txt")));
    // A refused link is neither followed nor removed.
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/U0000005")).isSymLink()) << "the link stays, refused";
}

TEST_F(AdminTest, RemapDropsTheOldRootOnlyFromFoldersThatStartWithIt) {
    Build();
    const struct {
        int id;
        const char* before;
        const char* after;
    } rows[] = {
        {1, "C:\\Old\\U1\\", "U1\\"},
        {2, "c:\\OLD\\U2\\", "U2\\"},
        {3, "U3\\", "U3\\"},
        {4, "D:\\O'Neil\\U4\\", "D:\\O'Neil\\U4\\"},
        {5, "X:\\Copy\\C:\\Old\\U5\\", "X:\\Copy\\C:\\Old\\U5\\"}, // holds the root, not at its start
    };
    for (const auto& row : rows)
        InsertUser(row.id, QStringLiteral("User%1").arg(row.id), QString(), QString::fromLatin1(row.before));
    // The object was never opened. RemapUserPaths works on the file given by path.
    CMidAdminEx unopened;
    // Only paths that start with the root are changed, and letter case is ignored, so rows 1 and 2
    // become relative. Rows 3, 4 and 5 stay as they are.
    ASSERT_EQ(unopened.RemapUserPaths(path, QStringLiteral("C:\\Old\\")), 1);
    for (const auto& row : rows)
        EXPECT_EQ(Column(row.id, QStringLiteral("userpath")).toString(), row.after) << row.id;
    // A quote in the root is matched as it is.
    ASSERT_EQ(unopened.RemapUserPaths(path, QStringLiteral("D:\\O'Neil\\")), 1);
    // A second root containing an apostrophe now matches row 4 and turns its path into U4\.
    EXPECT_EQ(Column(4, QStringLiteral("userpath")).toString(), "U4\\");
}

TEST_F(AdminTest, ReadUserFromFileReadsOneAccountAndClosesTheFile) {
    Build();
    CUserInfo administrator;
    administrator.SetUserId(0);
    // Reads account 0 by opening the file at path and closing it again, so the object is not left
    // open.
    ASSERT_EQ(admin.ReadUserFromFile(path, administrator), 1);
    EXPECT_EQ(administrator.GetName(), "Administrator");
    EXPECT_FALSE(admin.IsOpen());

    CUserInfo missing;
    missing.SetUserId(9);
    fakes.prompt.ExpectOk();
    // Id 9 has no row. The result is kNotFound and a message naming the file.
    EXPECT_EQ(admin.ReadUserFromFile(path, missing), status::kNotFound);
    EXPECT_EQ(
        fakes.prompt.Texts(),
        QStringList{
            QStringLiteral("Error retrieving user information from Admin database file %1.").arg(path)});
}

TEST_F(AdminTest, ReadUserFromAMissingFileNamesIt) {
    fakes.prompt.AllowOkBoxes();
    CUserInfo administrator;
    administrator.SetUserId(0);
    // No file was built, so the open fails with kConnectionNotOpened. The last message names the
    // path.
    EXPECT_EQ(admin.ReadUserFromFile(path, administrator), status::kConnectionNotOpened);
    EXPECT_EQ(fakes.prompt.Texts().constLast(),
              QStringLiteral("Error opening Admin database file %1.").arg(path));
}

TEST_F(AdminTest, NewFolderNamesAreUAndSevenDigitsInTheDataFolder) {
    // Works on the data folder alone. The object is not open and no database is read.
    const QString made = admin.MakeUserFolderPath(folder);
    ASSERT_TRUE(made.startsWith(folder));
    // Drops the data folder prefix, leaving U, seven digits and a backslash.
    const QString name = made.mid(folder.size());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^U\\d{7}\\\\$")).match(name).hasMatch())
        << name.toStdString();
    // Nothing is left under that name: the caller makes the folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(name.chopped(1))));
}

} // namespace
