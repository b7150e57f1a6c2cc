/*
 * Tests CAdoHelper's connection layer on database files in the fixture's folder. They cover
 * opening missing, differently named, non-database and password-protected files, the engine
 * settings and file modes every connection gets, nested and scoped transactions, and the codes and
 * report texts of failing operations. Each fakes.prompt.ExpectOk before a call stands for one
 * message that call shows, so the count of them is part of each expectation. Files come from
 * MakeFile or At, connections from Connect, and Scalar reads one value back for the checks.
 */
#include "platform/Files.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/FileModes.h"

#include <QFileInfo>

using database_testing::DatabaseTest;

namespace {

class ConnectionTest : public DatabaseTest {};

TEST_F(ConnectionTest, AMissingFileIsAnErrorAndIsNotCreated) {
    AdoConnectionPtr conn;
    const QString path = At(QStringLiteral("Missing.mdb"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.OpenConnection(conn, path, QString(), QString(), CAdoHelper::kFileTypeMdb),
              ado::STG_E_FILENOTFOUND);
    const QString report = ExpectReport(QStringLiteral("OpenConnection"));
    EXPECT_TRUE(report.contains(QStringLiteral("Error: 80030002"))) << report.toStdString();
    EXPECT_FALSE(conn);
    // Guards against an open that would leave an empty database behind at the missing path.
    EXPECT_FALSE(QFileInfo::exists(path));

    // The test-file open adds its own message.
    fakes.prompt.ExpectOk();
    // Two messages are expected here: the general error report, then the test-file open's own
    // message, which is the last text and is checked by its prefix.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.OpenTestFileConnection(conn, path), ado::STG_E_FILENOTFOUND);
    EXPECT_TRUE(fakes.prompt.Texts().back().startsWith(
        QStringLiteral("Error opening connection to test file ") + path));

    // So do the operations on a file named by path.
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    // ExecuteSQLOnFile turns the failed open into its own code, 42, after the same pair of
    // messages.
    EXPECT_EQ(ado.ExecuteSQLOnFile(path, QStringLiteral("DELETE FROM PEOPLE")), 42);
    EXPECT_EQ(fakes.prompt.Texts().back(), QStringLiteral("Error opening connection for ") + path);
}

TEST_F(ConnectionTest, FileNamesMatchWithoutRegardToCaseAndStoredSeparators) {
    MakeFile(QStringLiteral("Admin.mdb"));
    // The stored form uses '\' separators and a different case ("ADMIN.mdb" for "Admin.mdb");
    // FilePath gives back the file as it is on disk.
    QString stored = dir.path();
    stored.replace(u'/', u'\\');
    AdoConnectionPtr conn;
    EXPECT_EQ(ado.OpenConnection(conn, stored + QStringLiteral("\\ADMIN.mdb"), QString(), QString(),
                                 CAdoHelper::kFileTypeMdb),
              1);
    ASSERT_TRUE(conn);
    EXPECT_EQ(conn->FilePath(), At(QStringLiteral("Admin.mdb")));

    // An open handle is left as it is; closing empties it.
    const AdoConnectionPtr same = conn;
    // Already open, so the call returns 1 without touching the handle, even though Other.mdb does
    // not exist.
    EXPECT_EQ(ado.OpenConnection(conn, At(QStringLiteral("Other.mdb")), QString(), QString(), 1), 1);
    EXPECT_EQ(conn, same);
    // Closing empties this handle and closes the connection that same still shares. Closing the
    // now empty handle again still returns 1.
    EXPECT_EQ(ado.CloseConnection(conn), 1);
    EXPECT_FALSE(conn);
    EXPECT_FALSE(same->IsOpen());
    EXPECT_EQ(ado.CloseConnection(conn), 1);
}

TEST_F(ConnectionTest, AFileThatIsNotADatabaseIsReported) {
    const QString path = At(QStringLiteral("Junk.mdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    AdoConnectionPtr conn;
    fakes.prompt.ExpectOk();
    // 4096 bytes of 'x' are not a database header: one message and STG_E_INVALIDHEADER, with no
    // handle.
    EXPECT_EQ(ado.OpenConnection(conn, path, QString(), QString(), 1), ado::STG_E_INVALIDHEADER);
    EXPECT_FALSE(conn);
}

TEST_F(ConnectionTest, EveryConnectionUsesTheSharedFileSettings) {
    AdoConnectionPtr conn = Connect(MakeFile(QStringLiteral("People.mdb")));
    EXPECT_EQ(Scalar(conn, QStringLiteral("SELECT journal_mode FROM pragma_journal_mode")).toString(),
              "delete");
    // Journal mode "delete" keeps a separate "-journal" file beside the database during a write,
    // which the file-mode test below relies on.
    EXPECT_EQ(Scalar(conn, QStringLiteral("SELECT synchronous FROM pragma_synchronous")).toInt(), 2); // FULL
    EXPECT_EQ(Scalar(conn, QStringLiteral("SELECT timeout FROM pragma_busy_timeout")).toInt(),
              database::sqlite::kBusyTimeoutMilliseconds);
}

TEST_F(ConnectionTest, NewFilesJournalsAndCompactedCopiesAreSharedWithTheGroup) {
    // Under the program's mask a new file is readable and writable by owner and group; the engine
    // would make one that only its owner can write.
    const testing_support::ScopedFileMask mask(platform::kSharedFileMask);
    // Read and write for owner and group, nothing for others.
    constexpr int kShared = 0660;
    const QString built = At(QStringLiteral("Built.mdb"));
    ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::ItemBank, built));
    const QString made = MakeFile(QStringLiteral("People.mdb"));
    const QString compacted = At(QStringLiteral("Compacted.mdb"));
    ASSERT_EQ(ado.CompactDataBase(made, compacted), 1);

    // The journal of a write in progress.
    AdoConnectionPtr conn = Connect(made);
    // The open transaction after an update keeps the journal on disk while its mode is read. The
    // rollback afterwards leaves the data unchanged.
    conn->BeginTrans();
    conn->Execute(QStringLiteral("UPDATE PEOPLE SET level = 2"));
    const QString journal = made + QStringLiteral("-journal");

    for (const QString& path : {built, made, compacted, journal})
        EXPECT_EQ(testing_support::ModeOf(path), kShared) << path.toStdString();
    conn->RollbackTrans();
}

TEST_F(ConnectionTest, TheDatabasePasswordIsCheckedWithItsOwnStatus) {
    const QString path = MakeFile(QStringLiteral("Locked.mdb"), database_testing::kPeopleScript,
                                  QStringLiteral("ABCDEFGHIJKLM"));
    // The file holds a salted hash, not the password.
    EXPECT_FALSE(FileBytes(path).contains("ABCDEFGHIJKLM"));

    const struct {
        const char* password;
        int expected;
    } cases[] = {
        {"ABCDEFGHIJKLM", 1}, {"abcdefghijklm", ado::DB_SEC_E_AUTH_FAILED}, {"", ado::DB_SEC_E_AUTH_FAILED}};
    for (const auto& c : cases) {
        AdoConnectionPtr conn;
        // Only a failing open shows a message, so only then is an answer queued.
        if (c.expected != 1)
            fakes.prompt.ExpectOk();
        EXPECT_EQ(ado.OpenConnection(conn, path, QString(), QString::fromLatin1(c.password), 1), c.expected)
            << c.password;
        EXPECT_EQ(static_cast<bool>(conn), c.expected == 1);
    }

    // The operations on a file by path use the program's setting.
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    // ExecuteSQLOnFile takes no password, so before SetDatabasePassword it fails with 42 and two
    // messages; after it, the same call returns 1.
    EXPECT_EQ(ado.ExecuteSQLOnFile(path, QStringLiteral("DELETE FROM PEOPLE")), 42);
    database::SetDatabasePassword(QStringLiteral("ABCDEFGHIJKLM"));
    EXPECT_EQ(ado.ExecuteSQLOnFile(path, QStringLiteral("DELETE FROM PEOPLE")), 1);

    // A file without a password opens with any.
    AdoConnectionPtr open;
    EXPECT_EQ(
        ado.OpenConnection(open, MakeFile(QStringLiteral("Open.mdb")), QString(), QStringLiteral("x"), 1), 1);
}

TEST_F(ConnectionTest, TransactionsCommitRollBackAndNest) {
    AdoConnectionPtr conn = Connect(MakeFile(QStringLiteral("People.mdb")));
    auto count = [&] { return Scalar(conn, QStringLiteral("select count(*) from PEOPLE")).toInt(); };

    // Worked count: PEOPLE starts with 3 rows. Deleting Ann leaves 2, and Bob's inner delete is
    // rolled back, so 2 remain after the commit.
    ASSERT_EQ(ado.BeginTransaction(conn), 1);
    ASSERT_EQ(ado.ExecuteSQL(conn, QStringLiteral("DELETE FROM PEOPLE WHERE name = 'Ann'")), 1);
    ASSERT_EQ(ado.BeginTransaction(conn), 1); // nested
    ASSERT_EQ(ado.ExecuteSQL(conn, QStringLiteral("DELETE FROM PEOPLE WHERE name = 'Bob'")), 1);
    EXPECT_EQ(ado.RoolbackTransaction(conn), 1); // only the inner level
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(ado.CommitTransaction(conn), 1);
    EXPECT_EQ(count(), 2);

    {
        // The scope begins a transaction; leaving it without Commit rolls back, so deleting every
        // row leaves the count at 2.
        CAdoTransaction scope(ado, conn);
        ASSERT_TRUE(scope.Active());
        ASSERT_EQ(ado.ExecuteSQL(conn, QStringLiteral("DELETE FROM PEOPLE")), 1);
    } // not committed: rolled back
    EXPECT_EQ(count(), 2);
    {
        CAdoTransaction scope(ado, conn);
        ASSERT_EQ(ado.ExecuteSQL(conn, QStringLiteral("DELETE FROM PEOPLE WHERE name = 'Bob'")), 1);
        // Committed inside the scope, so Bob's delete stays and the count drops to 1.
        EXPECT_EQ(scope.Commit(), 1);
    }
    EXPECT_EQ(count(), 1);

    fakes.prompt.ExpectOk();
    // With no transaction left open, a commit fails with 21 and a report. A begin on a null handle
    // fails with 20, and its report module reads "BeginTransaction 0".
    EXPECT_EQ(ado.CommitTransaction(conn), 21);
    ExpectReport(QStringLiteral("CommitTransaction"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.BeginTransaction(AdoConnectionPtr()), 20);
    ExpectReport(QStringLiteral("BeginTransaction 0"));
}

TEST_F(ConnectionTest, StatementFailuresAreReportedWithTheOperationsName) {
    AdoConnectionPtr conn = Connect(MakeFile(QStringLiteral("People.mdb")));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.ExecuteSQL(conn, QStringLiteral("UPDATE NOWHERE SET x = 1")), ado::DB_E_ERRORSINCOMMAND);
    // The report has one line each for source, status in hex, message, description and module, and
    // it is shown with the error icon.
    EXPECT_EQ(fakes.prompt.Texts().back(), "Source: SQLite\nError: 80040e14\nMessage: IDispatch error #3092\n"
                                           "Description: no such table: NOWHERE\nModule: ExecuteSQL");
    EXPECT_EQ(fakes.prompt.Records().back().icon, platform::PromptIcon::Error);

    fakes.prompt.ExpectOk();
    // An unknown column gives 30. A failed ADO_GetTableViaSQL gives 9 and reports under
    // "OpenTable" rather than its own name.
    EXPECT_EQ(ado.UpdateAllFieldDataToTable(conn, QStringLiteral("PEOPLE"), QStringLiteral("nothing"), 1),
              30);
    ExpectReport(QStringLiteral("UpdateAllFieldDataToTable"));

    fakes.prompt.ExpectOk();
    AdoRecordsetPtr rs;
    EXPECT_EQ(ado.ADO_GetTableViaSQL(conn, rs, QStringLiteral("select * from NOWHERE")), 9);
    ExpectReport(QStringLiteral("OpenTable"));

    // ErrorReportText builds the same layout from a CAdoError's code, description and source plus
    // the module; a code with no system text reads "Unknown error 0x…".
    EXPECT_EQ(
        CAdoHelper::ErrorReportText(
            CAdoError(ado::adErrItemNotFound, QStringLiteral("d"), QStringLiteral("s")), QStringLiteral("m")),
        "Source: s\nError: 800a0cc1\nMessage: Unknown error 0x800A0CC1\nDescription: d\nModule: m");
    EXPECT_EQ(ado::SystemMessage(ado::E_FAIL), "Unspecified error");
}

TEST_F(ConnectionTest, WholeColumnUpdatesAndBlankRowsOnAFileByPath) {
    const QString path = MakeFile(QStringLiteral("Bank.mdb"), R"sql(
        CREATE TABLE MISC (nIndexLastForObjective INTEGER, csHeader VARCHAR(40), other INTEGER);
        CREATE TABLE OBJECTIVE (obj_index INTEGER, nIndexLastForQuestion INTEGER);
        INSERT INTO OBJECTIVE VALUES (1, 5), (2, 6);
    )sql");
    // Every row's column is set to the value: two rows of -1 sum to -2.
    EXPECT_EQ(ado.UpdateAllFieldDataInFile(path, QStringLiteral("OBJECTIVE"),
                                           QStringLiteral("nIndexLastForQuestion"), -1),
              1);
    AdoConnectionPtr conn = Connect(path);
    EXPECT_EQ(Scalar(conn, QStringLiteral("select sum(nIndexLastForQuestion) from OBJECTIVE")).toInt(), -2);

    // On an empty table one row is added.
    EXPECT_EQ(ado.AddNewBlankRecordToTable(path, QStringLiteral("MISC"), -1), 1);
    EXPECT_EQ(Scalar(conn, QStringLiteral("select count(*) from MISC")).toInt(), 1);
    ASSERT_EQ(
        ado.ExecuteSQL(conn, QStringLiteral("UPDATE MISC SET nIndexLastForObjective = 7, csHeader = 'h'")),
        1);
    // On a table that already has a row, no row is added; its integer columns get the value, so -1
    // + -1 gives -2, and the text column keeps 'h'.
    EXPECT_EQ(ado.AddNewBlankRecordToTable(path, QStringLiteral("MISC"), -1),
              1); // overwrites the row's integers
    EXPECT_EQ(Scalar(conn, QStringLiteral("select count(*) from MISC")).toInt(), 1);
    EXPECT_EQ(Scalar(conn, QStringLiteral("select nIndexLastForObjective + other from MISC")).toInt(), -2);
    EXPECT_EQ(Scalar(conn, QStringLiteral("select csHeader || '' from MISC")).toString(), "h");
}

} // namespace
