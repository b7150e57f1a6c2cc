// The test-list database on real files built from its schema, with a second connection that stands
// for another workstation.
#include "database/MidTestListEx.h"

#include "model/AccessState.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserIds.h"
#include "tests/database/DatabaseTestSupport.h"

#include <QDateTime>
#include <array>
#include <memory>
#include <sqlite3.h>

using database_testing::DatabaseTest;

namespace {

// The fixed time the fake clock returns; stored columns hold it as ISO text, records as "03/07/24
// 09:05:00".
const QDateTime kNow(QDate(2024, 3, 7), QTime(9, 5, 0));

// Lets a test make the connection give up on a lock at once instead of after the engine's short
// wait, so that many conflicting tries cost nothing.
class TestListDatabase : public CMidTestListEx {
public:
    void DoNotWaitForLocks() const { sqlite3_busy_timeout(Connection()->Handle(), 0); }
};

class TestListTest : public DatabaseTest {
protected:
    // The file is built only by Build, so AMissingFileGivesFortyTwoAfterItsMessage can run with no
    // file in the folder.
    TestListTest() : path(At(QStringLiteral("TLIST.mdb"))) { fakes.clock.SetNow(kNow); }

    void Build(const QStringList& omittedColumns = {}) {
        database::SchemaBuildOptions options;
        if (!omittedColumns.isEmpty())
            options.omittedColumns.insert(QStringLiteral("TESTLIST"), omittedColumns);
        QString error;
        ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::TestList, path, options, &error))
            << error.toStdString();
        // A second connection to the same file stands for another workstation and runs the checks'
        // own SQL.
        other = Connect(path);
    }

    void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_EQ(ado.ExecuteSQL(other, sql, params), 1) << sql.toStdString();
    }
    QVariant Column(int testIndex, const QString& column) {
        // The index is bound as a parameter; the column name is spliced into the text and comes
        // only from the tests' literals.
        return Scalar(other, QStringLiteral("select %1 from TESTLIST where test_index = ?1").arg(column),
                      {testIndex});
    }
    QDateTime StoredDate(int testIndex, const QString& column) {
        // A null or non-ISO column gives an invalid QDateTime, which compares unequal to any real
        // date.
        return QDateTime::fromString(Column(testIndex, column).toString(), Qt::ISODate);
    }
    int Rows() { return Scalar(other, QStringLiteral("select count(*) from TESTLIST")).toInt(); }

    // A row as another workstation (or an older release) left it.
    void InsertRow(int testIndex, const QString& name, int owner,
                   const std::array<int, 5>& secondary = {-1, -1, -1, -1, -1}) {
        Exec(QStringLiteral(
                 "INSERT INTO TESTLIST (test_index, test_name, test_path, primary_userid, secondary_userid, "
                 "secondary2_userid, secondary3_userid, secondary4_userid, secondary5_userid, "
                 "date_created) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, '2024-01-02T03:04:05')"),
             {testIndex, name, QStringLiteral("T%1").arg(testIndex), owner, secondary[0], secondary[1],
              secondary[2], secondary[3], secondary[4]});
    }

    static std::unique_ptr<CTest> MakeTest(const QString& name, int owner) {
        auto test = std::make_unique<CTest>();
        test->SetName(name);
        test->SetBaseName(QStringLiteral("T1234567"));
        test->SetPath(QStringLiteral("U0000001\\T1234567"));
        test->SetDescription(QStringLiteral("Unit test"));
        test->SetQuestionCount(12);
        test->SetPrimaryUserId(owner);
        // Slots are numbered from 1: slot 2 appears second in the read-back array {-1, 9, -1, -1,
        // -1}.
        test->SetSecondaryUserId(2, 9);
        test->SetLastUserId(owner);
        // Makes the owner the primary user of the record, which the stamping and update calls
        // check.
        test->ComputeAccessState(owner);
        return test;
    }

    static QStringList Names(const CTestArray& tests) {
        QStringList names;
        for (const CTest& test : tests)
            names << test.GetName();
        return names;
    }

    QString path;
    TestListDatabase tlist;
    AdoConnectionPtr other;
};

TEST_F(TestListTest, EachUserSeesTheTestsHeOwnsOrSharesAndUserMinus888SeesAll) {
    Build();
    InsertRow(1, QStringLiteral("b-mine"), 1);
    // User 1 sees this test only through the fourth secondary slot.
    InsertRow(2, QStringLiteral("A-shared"), 2, {-1, -1, -1, 1, -1}); // user 1 is the fourth secondary user
    InsertRow(3, QStringLiteral("c-theirs"), 3, {4, -1, -1, -1, -1});
    const struct {
        int userId;
        bool orderByIndex;
        QStringList names;
    } cases[] = {
        {1, false, {"A-shared", "b-mine"}},
        {1, true, {"b-mine", "A-shared"}},
        {4, false, {"c-theirs"}},
        {5, false, {}},
        {user_id::kAllUsers, false, {"A-shared", "b-mine", "c-theirs"}},
    };
    for (const auto& c : cases) {
        TestListDatabase view;
        ASSERT_EQ(view.Open(path, c.userId, c.orderByIndex), 1);
        CTestArray tests;
        ASSERT_EQ(view.LoadTestList(tests), 1);
        EXPECT_EQ(Names(tests), c.names) << c.userId;
        // After a load the list numbers count from 1 in list order and the side index maps each
        // row to the same array position.
        for (int i = 0; i < tests.GetSize(); ++i) {
            EXPECT_EQ(tests.GetAt(i)->GetListNumber(), i + 1);
            EXPECT_EQ(tests.GetSideIndex().at(static_cast<std::size_t>(i)), i);
        }
    }
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TestListTest, ARowCountThatCannotBeTakenIsReportedBeforeMinusOne) {
    Build();
    ASSERT_EQ(tlist.OpenInFolder(dir.path(), 1), 1);
    // Without a wait on locks, the count fails at once while the other connection holds the file.
    tlist.DoNotWaitForLocks();
    // Another workstation holds the file while it writes.
    Exec(QStringLiteral("BEGIN EXCLUSIVE"));
    fakes.prompt.AllowOkBoxes();
    EXPECT_EQ(tlist.GetTestListRowCount(), -1);
    EXPECT_EQ(fakes.prompt.Texts().constLast(), "Error retrieving the record count for test list.");
    // Committing releases the file so the fixture can close it.
    Exec(QStringLiteral("COMMIT"));
}

TEST_F(TestListTest, AMissingFileGivesFortyTwoAfterItsMessage) {
    fakes.prompt.AllowOkBoxes();
    EXPECT_EQ(tlist.OpenInFolder(dir.path(), 1), status::kConnectionNotOpened);
    EXPECT_EQ(fakes.prompt.Texts().constLast(), "Error opening connection for TestList.");
}

TEST_F(TestListTest, AddedTestsTakeTheNextIndexAndReadBackAsWritten) {
    Build();
    ASSERT_EQ(tlist.OpenInFolder(dir.path(), 1), 1);
    // An empty list gives a highest index of 0, so the first new test gets index 1.
    EXPECT_EQ(tlist.GetMaxTestIndex(), 0);
    auto first = MakeTest(QStringLiteral("First"), 1);
    ASSERT_EQ(tlist.CreateTestListRecordWithRetry(*first), 1);
    EXPECT_EQ(first->GetIndex(), 1);
    // A row at 10 from another workstation makes the next index 11, the highest plus one, not 2.
    InsertRow(10, QStringLiteral("Theirs"), 2);
    auto second = MakeTest(QStringLiteral("Second"), 1);
    second->SetDatePrinted(QStringLiteral("03/01/24 10:00:00"));
    ASSERT_EQ(tlist.CreateTestListRecordWithRetry(*second), 1);
    EXPECT_EQ(second->GetIndex(), 11);
    EXPECT_EQ(tlist.GetTestListRowCount(), 3);
    EXPECT_EQ(tlist.GetMaxTestIndex(), 11);

    CTest read;
    ASSERT_EQ(tlist.GetTestListRecordByIndex(11, read), 1);
    EXPECT_EQ(read.GetName(), "Second");
    EXPECT_EQ(read.GetPath(), "U0000001\\T1234567");
    EXPECT_EQ(read.GetDescription(), "Unit test");
    EXPECT_EQ(read.GetQuestionCount(), 12);
    EXPECT_EQ(read.GetPrimaryUserId(), 1);
    EXPECT_EQ(read.GetSecondaryUserIds(), (std::array<int, 5>{-1, 9, -1, -1, -1}));
    EXPECT_EQ(read.GetLastUserId(), 1);
    // The creation date comes from the fake clock, since MakeTest sets none.
    EXPECT_EQ(read.GetDateCreated(), "03/07/24 09:05:00");
    EXPECT_EQ(read.GetDatePrinted(), "03/01/24 10:00:00");
    // The base name is written but never read back.
    EXPECT_EQ(Column(11, QStringLiteral("test_basename")).toString(), "T1234567");
    EXPECT_EQ(read.GetBaseName(), "");

    // A test never printed has no printed date.
    EXPECT_TRUE(Column(1, QStringLiteral("date_printed")).isNull());
    CTest firstRead;
    ASSERT_EQ(tlist.GetTestListRecordByIndex(1, firstRead), 1);
    EXPECT_EQ(firstRead.GetDatePrinted(), "");
    EXPECT_EQ(tlist.GetTestListRecordByIndex(99, firstRead), status::kNotFound);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TestListTest, AnUpdateRewritesTheRowAndKeepsAPrintedDateTheTestLacks) {
    Build();
    InsertRow(7, QStringLiteral("Old name"), 1);
    Exec(QStringLiteral("UPDATE TESTLIST SET date_printed = '2024-02-01T08:00:00' WHERE test_index = 7"));
    ASSERT_EQ(tlist.OpenInFolder(dir.path(), 1), 1);
    CTest test;
    ASSERT_EQ(tlist.GetTestListRecordByIndex(7, test), 1);
    test.SetName(QStringLiteral("New name"));
    // An empty printed date is not written, so the stored 2024-02-01 date must survive the update.
    test.SetDatePrinted(QString());
    fakes.clock.Advance(3600);
    ASSERT_EQ(tlist.UpdateTestListRecordWithRetry(test, CTest::kDateModified), 1);
    EXPECT_EQ(Column(7, QStringLiteral("test_name")).toString(), "New name");
    EXPECT_EQ(StoredDate(7, QStringLiteral("date_printed")), QDateTime(QDate(2024, 2, 1), QTime(8, 0)));
    // kDateModified stamps the clock, advanced an hour to 10:05:00; the creation date is left as
    // it was.
    EXPECT_EQ(StoredDate(7, QStringLiteral("date_modified")), kNow.addSecs(3600));
    EXPECT_EQ(StoredDate(7, QStringLiteral("date_created")), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));

    CTest missing;
    missing.SetIndex(99);
    // An update for an index with no row gives kNotFound.
    EXPECT_EQ(tlist.UpdateTestListRecordByIndex(missing), status::kNotFound);
}

TEST_F(TestListTest, ARowHeldByAnotherWorkstationIsTriedAgainUntilTheUserGivesUp) {
    Build();
    InsertRow(7, QStringLiteral("Algebra"), 1);
    ASSERT_EQ(tlist.OpenInFolder(dir.path(), 1), 1);
    // Each update try meets the other connection's open transaction and fails at once instead of
    // waiting.
    tlist.DoNotWaitForLocks();
    CTest test;
    ASSERT_EQ(tlist.GetTestListRecordByIndex(7, test), 1);
    test.SetName(QStringLiteral("Geometry"));
    ASSERT_EQ(ado.BeginTransaction(other), 1);
    fakes.prompt.ExpectYesNo(platform::IDYES);
    fakes.prompt.ExpectYesNo(platform::IDNO);
    // Yes retries and fails again, No gives up with E_FAIL, so the question appears twice.
    EXPECT_EQ(tlist.UpdateTestListRecordWithRetry(test, 0), ado::E_FAIL);
    const QString question = QStringLiteral("A conflict has occurred while updating the "
                                            "test\n\"Geometry\".\nThis occurs when two or more users try to "
                                            "update the\nsame test at the same time.\nDo you want to retry?");
    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{question, question}));
    EXPECT_EQ(fakes.delay.calls, 0); // tried again at once
    ASSERT_EQ(ado.RoolbackTransaction(other), 1);
    // The refused update left the stored name unchanged.
    EXPECT_EQ(Column(7, QStringLiteral("test_name")).toString(), "Algebra");
}

TEST_F(TestListTest, AnIndexTakenOnEveryTryIsTriedAgainUntilTheUserGivesUp) {
    Build();
    // Another workstation stores a row under the same index just before each of ours.
    Exec(QStringLiteral(
        "CREATE TRIGGER steal BEFORE INSERT ON TESTLIST WHEN NEW.test_name = 'Mine' BEGIN "
        "INSERT INTO TESTLIST (test_index, test_name) VALUES (NEW.test_index, 'Theirs'); END"));
    ASSERT_EQ(tlist.OpenInFolder(dir.path(), 1), 1);
    auto test = MakeTest(QStringLiteral("Mine"), 1);
    fakes.prompt.ExpectYesNo(platform::IDNO);
    // No at the first question ends the retry and returns the integrity error.
    EXPECT_EQ(tlist.CreateTestListRecordWithRetry(*test), ado::DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(
        fakes.prompt.Texts(),
        QStringList{"A conflict has occurred while creating a new test\n\"Mine\".\nThis occurs when two or "
                    "more users try to create a new\ntest at the same time.\nDo you want to retry?"});
    // SQLite undoes the whole failing statement, the trigger's insert included, so no row is left.
    EXPECT_EQ(Rows(), 0);
}

TEST_F(TestListTest, DeletingStopsAtTheFirstFailure) {
    Build();
    for (int i = 1; i <= 3; ++i)
        InsertRow(i, QStringLiteral("T%1").arg(i), 1);
    ASSERT_EQ(tlist.OpenInFolder(dir.path(), 1), 1);
    CTestArray tests;
    ASSERT_EQ(tlist.LoadTestList(tests), 1);
    // Both rows are deleted and only row 3 remains.
    EXPECT_EQ(tlist.DeleteTestRecords({tests.GetAt(0), tests.GetAt(1)}), 1);
    EXPECT_EQ(Rows(), 1);

    fakes.prompt.ExpectOk();
    // The null entry fails after row 3 was already deleted: deletions before a failure stay and
    // the rest are not tried.
    EXPECT_EQ(tlist.DeleteTestRecords({tests.GetAt(2), nullptr}), status::kInternalLogicError);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{"Error retrieving Test from Test array (Internal Logic Error)."});
    EXPECT_EQ(Rows(), 0);
    // Deleting a row that is gone gives kNotFound.
    EXPECT_EQ(tlist.DeleteTestRecords({tests.GetAt(0)}), status::kNotFound);
}

TEST_F(TestListTest, ARefreshUpdatesAddsAndNumbersTheTestsByRowAndKeepsWhatTheRowDoesNotHold) {
    Build();
    InsertRow(1, QStringLiteral("Bravo"), 1);
    InsertRow(2, QStringLiteral("Delta"), 2, {1, -1, -1, -1, -1});
    ASSERT_EQ(tlist.OpenInFolder(dir.path(), 1), 1);
    CTestArray tests;
    ASSERT_EQ(tlist.LoadTestList(tests), 1);
    CTest* bravo = tests.FindByIndex(1);
    // Header and base name are not held in TESTLIST rows, so the refresh must leave them as set
    // here.
    bravo->SetHeader(QStringLiteral("{\\rtf1 header}"));
    bravo->SetBaseName(QStringLiteral("T0000001"));

    // Meanwhile: Bravo renamed, Delta deleted, Alpha added.
    Exec(QStringLiteral("UPDATE TESTLIST SET test_name = 'Charlie' WHERE test_index = 1"));
    Exec(QStringLiteral("DELETE FROM TESTLIST WHERE test_index = 2"));
    InsertRow(3, QStringLiteral("Alpha"), 4, {-1, -1, 1, -1, -1});

    // The refresh updates existing tests in place, keeps the deleted Delta in the array and
    // appends the new Alpha.
    ASSERT_EQ(tlist.RefreshTestList(tests, 1), 1);
    EXPECT_EQ(Names(tests), (QStringList{"Charlie", "Delta", "Alpha"}));
    // The same object is updated, so pointers held elsewhere stay valid.
    EXPECT_EQ(tests.FindByIndex(1), bravo);
    EXPECT_EQ(bravo->GetHeader(), "{\\rtf1 header}");
    EXPECT_EQ(bravo->GetBaseName(), "T0000001");
    // List numbers follow name order of the rows still present: Alpha 1, Charlie 2; Delta has no
    // row and gets -1.
    EXPECT_EQ(bravo->GetListNumber(), 2);
    EXPECT_EQ(bravo->GetAccessState(), kPrimaryAccess);
    EXPECT_EQ(tests.FindByIndex(2)->GetListNumber(), -1);
    CTest* alpha = tests.FindByIndex(3);
    EXPECT_EQ(alpha->GetListNumber(), 1);
    // Alpha is shared with user 1 through secondary slot 3, so user 1 gets secondary access.
    EXPECT_EQ(alpha->GetAccessState(), kSecondaryAccess);
    // One side-index entry per row, in row order: the place of each test in the list.
    EXPECT_EQ(tests.GetSideIndex(), (std::vector<int>{2, 0}));
}

TEST_F(TestListTest, OnlyTheOwnerStampsTheChosenDatesOfHisTest) {
    Build();
    InsertRow(7, QStringLiteral("Seven"), 1, {2, -1, -1, -1, -1});
    InsertRow(8, QStringLiteral("Eight"), 1);
    ASSERT_EQ(tlist.OpenInFolder(dir.path(), 1), 1);
    CTest test;
    ASSERT_EQ(tlist.GetTestListRecordByIndex(7, test), 1);
    // StampDates puts the clock time into the three chosen fields of the record; the modified date
    // is set by hand so it can be told apart from the clock.
    test.StampDates(CTest::kDateAccessed | CTest::kDatePrinted | CTest::kDatePostback);
    test.SetDateModified(QStringLiteral("01/01/24 00:00:00"));

    // A secondary user writes nothing.
    test.ComputeAccessState(2);
    // User 2 is only a secondary user of row 7, so the call succeeds and writes nothing.
    EXPECT_EQ(tlist.StampTestListDates(test, CTest::kDateAccessed), 1);
    EXPECT_TRUE(Column(7, QStringLiteral("date_accessed")).isNull());

    test.ComputeAccessState(1);
    // The owner writes just the chosen columns of row 7: modified and postback stay null, and row
    // 8 is untouched.
    EXPECT_EQ(tlist.StampTestListDates(test, CTest::kDateAccessed | CTest::kDatePrinted), 1);
    EXPECT_EQ(StoredDate(7, QStringLiteral("date_accessed")), kNow);
    EXPECT_EQ(StoredDate(7, QStringLiteral("date_printed")), kNow);
    EXPECT_TRUE(Column(7, QStringLiteral("date_modified")).isNull());
    EXPECT_TRUE(Column(7, QStringLiteral("DateTimePostback")).isNull());
    EXPECT_TRUE(Column(8, QStringLiteral("date_accessed")).isNull());

    EXPECT_EQ(tlist.StampTestListDates(test, CTest::kDatePostback | CTest::kDateModified), 1);
    EXPECT_EQ(StoredDate(7, QStringLiteral("DateTimePostback")), kNow);
    // The modified date is written from the record, not from the clock.
    EXPECT_EQ(StoredDate(7, QStringLiteral("date_modified")), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TestListTest, TheUpgradesBringAnOldFileToTheNewestLayout) {
    // The file lacks the four newer secondary columns and DateTimePostback, the oldest layout the
    // upgrades accept.
    Build({QStringLiteral("secondary2_userid"), QStringLiteral("secondary3_userid"),
           QStringLiteral("secondary4_userid"), QStringLiteral("secondary5_userid"),
           QStringLiteral("DateTimePostback")});
    Exec(QStringLiteral("INSERT INTO TESTLIST (test_index, test_name, primary_userid, secondary_userid) "
                        "VALUES (1, 'Old', 1, 3)"));
    TestListDatabase upgrader;
    ASSERT_EQ(upgrader.Upgrade4XTestListFields(path), 1);
    ASSERT_EQ(upgrader.Upgrade65TestListFields(path), 1);
    ASSERT_EQ(upgrader.SetTestIndexUnique(path), 1);

    ASSERT_EQ(tlist.OpenInFolder(dir.path(), 1), 1);
    CTest old;
    ASSERT_EQ(tlist.GetTestListRecord(1, old), 1);
    // After the upgrades the old row keeps its one secondary user and reads -1 in the four new
    // slots.
    EXPECT_EQ(old.GetSecondaryUserIds(), (std::array<int, 5>{3, -1, -1, -1, -1}));

    // Run again, the upgrade keeps the secondary users given since.
    Exec(QStringLiteral("UPDATE TESTLIST SET secondary3_userid = 8"));
    // A second run does not reset the new columns, so a secondary user set since then survives
    // while untouched slots stay -1.
    ASSERT_EQ(upgrader.Upgrade65TestListFields(path), 1);
    EXPECT_EQ(Column(1, QStringLiteral("secondary3_userid")).toInt(), 8);
    EXPECT_EQ(Column(1, QStringLiteral("secondary2_userid")).toInt(), -1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TestListTest, ARowOfAListOlderThanFiveSecondaryUsersReadsForTheUpgradeWalk) {
    // The walk over every test of an upgrade reads the rows before any column is added.
    Build({QStringLiteral("secondary2_userid"), QStringLiteral("secondary3_userid"),
           QStringLiteral("secondary4_userid"), QStringLiteral("secondary5_userid"),
           QStringLiteral("DateTimePostback")});
    Exec(QStringLiteral(
        "INSERT INTO TESTLIST (test_index, test_name, test_path, primary_userid, secondary_userid) "
        "VALUES (1, 'Old', 'U0000001\\T0000001', 1, 3)"));
    // Opened for all users so the old row is visible whatever its owner.
    ASSERT_EQ(tlist.OpenInFolder(dir.path(), user_id::kAllUsers), 1);
    CTest old;
    ASSERT_EQ(tlist.GetTestListRecord(1, old), 1);
    EXPECT_EQ(old.GetName(), QStringLiteral("Old"));
    EXPECT_EQ(old.GetPath(), QStringLiteral("U0000001\\T0000001"));
    EXPECT_EQ(old.GetSecondaryUserIds(), (std::array<int, 5>{3, -1, -1, -1, -1}));
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TestListTest, ATestIndexThatCannotBeMadeUniqueIsReported) {
    Build();
    // Uniqueness is first removed so that two rows with index 1 can be inserted.
    ASSERT_EQ(ado.SetIndexUniqueType(path, QStringLiteral("TESTLIST"), 0), 1);
    InsertRow(1, QStringLiteral("One"), 1);
    InsertRow(1, QStringLiteral("Again"), 1);
    fakes.prompt.AllowOkBoxes();
    // The duplicate index makes the unique setting fail, and its message is shown.
    EXPECT_NE(tlist.SetTestIndexUnique(path), 1);
    EXPECT_EQ(fakes.prompt.Texts().constLast(), "Error setting Indexed Unique (No Duplicate) to "
                                                "\"test_index\" field in database table \"TestList\".");
}

TEST_F(TestListTest, AnUpgradeOfAFileWithoutTheTableShowsItsMessage) {
    fakes.prompt.AllowOkBoxes();
    // A file without a TESTLIST table, so the upgrade has nothing to add columns to.
    const QString empty = MakeFile(QStringLiteral("Other.mdb"));
    EXPECT_NE(tlist.Upgrade4XTestListFields(empty), 1);
    EXPECT_EQ(fakes.prompt.Texts().constLast(), "Error adding new fields to database table.");
}

TEST_F(TestListTest, RemapDropsTheOldRootOnlyFromTestPathsThatStartWithIt) {
    Build();
    const struct {
        int index;
        const char* before;
        const char* after;
    } rows[] = {
        {1, "C:\\Old\\U1\\T1", "U1\\T1"},
        {2, "c:\\OLD\\U2\\T2", "U2\\T2"},
        {3, "U3\\T3", "U3\\T3"},
        {4, "X:\\Copy\\C:\\Old\\U4\\T4", "X:\\Copy\\C:\\Old\\U4\\T4"}, // holds the root, not at its start
    };
    for (const auto& row : rows) {
        InsertRow(row.index, QStringLiteral("T%1").arg(row.index), 1);
        Exec(QStringLiteral("UPDATE TESTLIST SET test_path = ?1 WHERE test_index = ?2"),
             {QString::fromLatin1(row.before), row.index});
    }
    // The root is removed only as a leading prefix and regardless of case: "c:\OLD\U2\T2" becomes
    // "U2\T2".
    ASSERT_EQ(tlist.RemapTestPaths(path, QStringLiteral("C:\\Old\\")), 1);
    for (const auto& row : rows)
        EXPECT_EQ(Column(row.index, QStringLiteral("test_path")).toString(), row.after) << row.index;
    ASSERT_EQ(tlist.RemapTestPaths(path, QStringLiteral("it's'")), 1); // a quote is only a character
    // No row is removed or added by the odd root.
    EXPECT_EQ(Rows(), 4);
}

TEST_F(TestListTest, PendingTestsAreAddedToTheFileAndLoseTheirMark) {
    Build();
    CTestArray tests;
    auto waiting = MakeTest(QStringLiteral("Waiting"), 3);
    // Only tests marked pending are added; "Stored" carries no mark and is skipped.
    waiting->SetListUpdatePending(true);
    tests.Add(std::move(waiting));
    tests.Add(MakeTest(QStringLiteral("Stored"), 3));
    ASSERT_EQ(tlist.AddPendingTestsInFile(path, tests), 1);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Column(1, QStringLiteral("test_name")).toString(), "Waiting");
    // The added test loses its pending mark, so a later call does not add it twice.
    EXPECT_FALSE(tests.GetAt(0)->IsListUpdatePending());
}

} // namespace
