/*
 * Exercises the recordset wrapper `ado` against a PEOPLE table that the fixture builds fresh for
 * each test. The fixture's three rows are Ann, Bob and Cy with "index" 1 to 3. The tests cover
 * moving between rows, queries that return nothing, field metadata, adding, editing and cancelling
 * rows, the implicit save of a pending row, failed updates, deletion, date and number conversion,
 * which results are updatable, bound parameters, requery and block reads. The last two tests call
 * the free functions that parse declared column types and convert date text. Where a failure is
 * expected to show a report, `fakes.prompt.ExpectOk()` must come before the failing call and
 * `ExpectReport` after it.
 */
#include "tests/database/DatabaseTestSupport.h"

#include <QDateTime>
#include <functional>

using database_testing::DatabaseTest;

namespace {

// Runs the call and returns the code of any CAdoError it throws, or 0 if it returns normally;
// other exception types propagate to the test.
int ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const CAdoError& error) {
        return error.Error();
    }
    return 0;
}

class RecordsetTest : public DatabaseTest {
protected:
    // Members initialise in declaration order, so `path` must stay declared before `conn`, or
    // Connect would receive an empty path.
    RecordsetTest() : path(MakeFile(QStringLiteral("People.mdb"))), conn(Connect(path)) {}

    // Reads the current row's name; it returns an empty string if GetFieldString leaves the output
    // untouched.
    QString NameAt(const AdoRecordsetPtr& rs) {
        QString name;
        ado.GetFieldString(rs, QStringLiteral("name"), name);
        return name;
    }

    // Rewinds before walking, so any earlier position is lost, and the recordset is left at EOF;
    // later checks rely on that.
    QStringList Names(const AdoRecordsetPtr& rs) {
        QStringList names;
        ado.ADO_MoveFirstRecord(rs);
        while (!rs->IsEOF()) {
            names << NameAt(rs);
            ado.ADO_MoveToNextRecord(rs);
        }
        return names;
    }

    // The count starts at -1, so a call that never writes it shows up as -1 rather than a
    // plausible number.
    int CountPeople() {
        int count = -1;
        EXPECT_EQ(ado.GetRecordCountViaSQL(conn, QStringLiteral("select * from PEOPLE"), count), 1);
        return count;
    }

    QString path;
    AdoConnectionPtr conn;
};

// ORDER BY name DESC gives Cy, Bob, Ann, so position 1 is Cy and position 3 is Ann.
TEST_F(RecordsetTest, PositionsAreOneBasedAndAPositionPastTheEndGivesFourWithoutMoving) {
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from PEOPLE ORDER BY name DESC"));
    EXPECT_EQ(ado.ADO_GetRecordCount(rs), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    EXPECT_EQ(NameAt(rs), "Cy");

    EXPECT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 3), 1);
    EXPECT_EQ(NameAt(rs), "Ann");
    // With three rows, position 4 returns 4 and leaves the cursor on row 3, as the next checks
    // show.
    EXPECT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 4), 4);
    // Read as unsigned, -1 is far past the three rows, so it takes the same past-end case as 4.
    EXPECT_EQ(ado.ADO_PutCurrentRecordNumber(rs, -1), 4); // compared unsigned
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    EXPECT_EQ(NameAt(rs), "Ann");

    // Position 0 is rejected as an invalid argument and shows a report naming the function, so the
    // prompt is armed first.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 0), ado::adErrInvalidArgument);
    ExpectReport(QStringLiteral("ADO_PutCurrentRecordNumber"));

    // Names rewinds on its own, so the failed move above does not affect the walk.
    EXPECT_EQ(Names(rs), QStringList({"Cy", "Bob", "Ann"}));
    EXPECT_TRUE(rs->IsEOF());
    // A move at EOF still returns 1, and the position stays adPosEOF.
    EXPECT_EQ(ado.ADO_MoveToNextRecord(rs), 1); // at EOF: nothing happens
    EXPECT_EQ(rs->AbsolutePosition(), CAdoRecordset::adPosEOF);
    // With no current row, a raw read throws rather than returning an empty value.
    EXPECT_EQ(ErrorOf([&] { rs->GetValue(0); }), ado::adErrNoCurrentRecord);
}

TEST_F(RecordsetTest, QueriesWithoutRowsLeaveTheHandleEmpty) {
    // `?1` is filled from the parameter list, so "Nobody" is never spliced into the statement
    // text.
    const QString none = QStringLiteral("select * from PEOPLE where name = ?1");
    AdoRecordsetPtr rs;
    // The plain call reports 1 even when nothing matches, but it still leaves the handle null; the
    // non-empty variant returns 4 for the same query.
    EXPECT_EQ(ado.ADO_GetTableViaSQL(conn, rs, none, {QStringLiteral("Nobody")}), 1);
    EXPECT_FALSE(rs);
    EXPECT_EQ(ado.GetNonEmptyTableViaSQL(conn, rs, none, {QStringLiteral("Nobody")}), 4);
    EXPECT_FALSE(rs);
    int value = 0;
    EXPECT_EQ(
        ado.GetFirstRowFieldLong(conn, none, QStringLiteral("index"), value, {QStringLiteral("Nobody")}), 1);
    // When no row matches, GetFirstRowFieldLong writes -1.
    EXPECT_EQ(value, -1);
    // Starting at 7 shows that the count is overwritten with 0 rather than left alone.
    int count = 7;
    EXPECT_EQ(ado.GetRecordCountViaSQL(conn, none, count, {QStringLiteral("Nobody")}), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ado.HasRowsViaSQL(conn, none, {QStringLiteral("Nobody")}), 0);
    // Setting a field on a first row that does not exist returns 4.
    EXPECT_EQ(ado.SetFirstRowFieldLong(conn, none, QStringLiteral("level"), 1, {QStringLiteral("Nobody")}),
              4);

    // "index" is quoted because INDEX is an SQL keyword; the maximum over rows 1 to 3 is 3.
    EXPECT_EQ(ado.GetFirstRowFieldLong(conn, QStringLiteral("select MAX(\"index\") as maxnum from PEOPLE"),
                                       QStringLiteral("maxnum"), value),
              1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(ado.GetRecordCountViaSQL(conn, QStringLiteral("select \"index\" from PEOPLE"), count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ado.HasRowsViaSQL(conn, none, {QStringLiteral("bob")}), 1); // names compare without case

    // An empty recordset opened directly sits at BOF and EOF; moving first does nothing.
    AdoRecordsetPtr empty = Query(conn, none, {QStringLiteral("Nobody")});
    EXPECT_TRUE(empty->IsBOF());
    EXPECT_TRUE(empty->IsEOF());
    EXPECT_EQ(ado.ADO_MoveFirstRecord(empty), 1);
    // A null recordset counts as 0 rows instead of failing.
    EXPECT_EQ(ado.ADO_GetRecordCount(AdoRecordsetPtr()), 0);
}

// Opening a handle that is already open returns 1 but keeps the one-row result instead of running
// the new three-row query.
TEST_F(RecordsetTest, OpeningAnOpenHandleKeepsItsResult) {
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from PEOPLE where name = 'Ann'"));
    EXPECT_EQ(ado.OpenTable(conn, rs, QStringLiteral("select * from PEOPLE")), 1);
    EXPECT_EQ(rs->RecordCount(), 1);
    // CloseTable resets the handle, and closing a null handle again still returns 1.
    EXPECT_EQ(ado.CloseTable(rs), 1);
    EXPECT_FALSE(rs);
    EXPECT_EQ(ado.CloseTable(rs), 1);
}

TEST_F(RecordsetTest, FieldsCarryTheirDeclaredTypesAndSizes) {
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from PEOPLE"));
    // ASSERT stops the test here so that Field(i) is never indexed past a shorter field list.
    ASSERT_EQ(ado.GetFieldCount(rs), 8);
    const struct {
        const char* name;
        int type;
        int size;
    } expected[] = {
        {"index", ado::adInteger, 4},
        {"name", ado::adVarWChar, 20},
        {"notes", ado::adLongVarWChar, ado::kMemoDefinedSize},
        {"born", ado::adDate, 8},
        {"active", ado::adBoolean, 2},
        {"score", ado::adSingle, 4},
        {"total", ado::adDouble, 8},
        {"level", ado::adSmallInt, 2},
    };
    // Streaming the expected name makes each failure name its column.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rs->Field(i).name, expected[i].name);
        EXPECT_EQ(rs->Field(i).type, expected[i].type) << expected[i].name;
        EXPECT_EQ(rs->Field(i).definedSize, expected[i].size) << expected[i].name;
    }
    // The declared text is kept as written, next to the mapped type and size.
    EXPECT_EQ(rs->Field(1).declaredType, "VARCHAR(20)");
    EXPECT_EQ(ado.GetFieldDefinedSize(rs, QStringLiteral("NAME")), 20); // names without regard to case
    // Lookup helpers return -1 for an unknown field or a null recordset, while GetValue on an
    // unknown name throws instead.
    EXPECT_EQ(ado.GetFieldType(rs, QStringLiteral("nothing")), -1);
    EXPECT_EQ(ado.GetFieldCount(AdoRecordsetPtr()), -1);
    EXPECT_EQ(ErrorOf([&] { rs->GetValue(QStringLiteral("nothing")); }), ado::adErrItemNotFound);
}

TEST_F(RecordsetTest, AddNewUpdateAndCancelUpdate) {
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from PEOPLE ORDER BY \"index\""));
    rs->AddNew();
    EXPECT_EQ(rs->GetEditMode(), CAdoRecordset::adEditAdd);
    // 4 follows the fixture's keys 1 to 3; "index" is set by hand.
    ado.SetFieldLong(rs, QStringLiteral("index"), 4);
    ado.SetFieldString(rs, QStringLiteral("name"), QStringLiteral("Dee"));
    // The label is the text that appears in any report, as the later "UpdatePerson - UpdateRecord"
    // check shows.
    EXPECT_EQ(ado.UpdateRecord(rs, false, QStringLiteral("AddPerson")), 1);
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->AbsolutePosition(), 4); // the new row is current
    EXPECT_EQ(NameAt(rs), "Dee");
    // "active" was never set, so the column default is read back as false.
    EXPECT_FALSE(ado.GetFieldBool(rs, QStringLiteral("active"))); // the column's default
    // CountPeople asks the file through separate SQL, which proves the row was written and not
    // only buffered in the recordset.
    EXPECT_EQ(CountPeople(), 4);

    // Changes of the current row are visible while pending and gone after CancelUpdate.
    ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 1), 1);
    ado.SetFieldString(rs, QStringLiteral("name"), QStringLiteral("Zed"));
    // Setting a field on an existing row enters edit mode without an explicit edit call.
    EXPECT_EQ(rs->GetEditMode(), CAdoRecordset::adEditInProgress);
    EXPECT_EQ(NameAt(rs), "Zed");
    rs->CancelUpdate();
    EXPECT_EQ(NameAt(rs), "Ann");

    // A cancelled AddNew goes back to the row that was current.
    ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 2), 1);
    // This AddNew starts from row 2, so cancelling must return to Bob.
    rs->AddNew();
    ado.SetFieldString(rs, QStringLiteral("name"), QStringLiteral("Gone"));
    rs->CancelUpdate();
    EXPECT_EQ(NameAt(rs), "Bob");
    // Still 4: the cancelled row was never written.
    EXPECT_EQ(CountPeople(), 4);
}

// An edit that is still pending is committed by the next move or AddNew, without UpdateRecord.
TEST_F(RecordsetTest, APendingRowIsSavedOnAMoveAndOnTheNextAddNew) {
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from PEOPLE ORDER BY \"index\""));
    ado.SetFieldString(rs, QStringLiteral("name"), QStringLiteral("Anna"));
    // The move to the next row saves "Anna"; concatenating '' makes SQL return the stored value as
    // text.
    EXPECT_EQ(ado.ADO_MoveToNextRecord(rs), 1);
    EXPECT_EQ(Scalar(conn, QStringLiteral("select name || '' from PEOPLE where \"index\" = 1")).toString(),
              "Anna");

    ado.SetFieldString(rs, QStringLiteral("name"), QStringLiteral("Bobby"));
    // An absolute move saves the pending edit the same way a relative move does.
    EXPECT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 3), 1);
    EXPECT_EQ(Scalar(conn, QStringLiteral("select name || '' from PEOPLE where \"index\" = 2")).toString(),
              "Bobby");

    rs->AddNew();
    ado.SetFieldLong(rs, QStringLiteral("index"), 10);
    rs->AddNew(); // saves the first new row
    ado.SetFieldLong(rs, QStringLiteral("index"), 11);
    // The three fixture rows plus the two new ones give 5, both in the file and in the recordset.
    EXPECT_EQ(ado.UpdateRecord(rs, true, QStringLiteral("AddPeople")), 1);
    EXPECT_EQ(CountPeople(), 5);
    EXPECT_EQ(rs->RecordCount(), 5);
}

TEST_F(RecordsetTest, AFailedUpdateDropsTheChanges) {
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from PEOPLE ORDER BY \"index\""));

    // A taken key comes back without a message.
    rs->AddNew();
    // Key 2 already belongs to Bob, so the insert violates integrity; the edit mode returns to
    // none and no prompt is shown.
    ado.SetFieldLong(rs, QStringLiteral("index"), 2);
    ado.SetFieldString(rs, QStringLiteral("name"), QStringLiteral("Twin"));
    EXPECT_EQ(ado.UpdateRecord(rs, true, QStringLiteral("AddPerson")), ado::DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(rs->GetEditMode(), CAdoRecordset::adEditNone);
    EXPECT_EQ(CountPeople(), 3);
    EXPECT_TRUE(fakes.prompt.Records().empty());

    // A text longer than its column fails as Jet's does, after the report; the row is unchanged.
    ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 1), 1);
    // 21 characters exceed VARCHAR(20); the level of 9 set in the same edit is dropped with it, so
    // level reads 0 again.
    ado.SetFieldString(rs, QStringLiteral("name"), QString(21, u'x'));
    ado.SetFieldLong(rs, QStringLiteral("level"), 9);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.UpdateRecord(rs, false, QStringLiteral("UpdatePerson")), ado::DB_E_DATAOVERFLOW);
    ExpectReport(QStringLiteral("UpdatePerson - UpdateRecord"));
    EXPECT_EQ(NameAt(rs), "Ann");
    EXPECT_EQ(ado.GetFieldLong(rs, QStringLiteral("level")), 0);

    // Exactly 20 characters fit the column.
    ado.SetFieldString(rs, QStringLiteral("name"), QString(20, u'x'));
    EXPECT_EQ(ado.UpdateRecord(rs, false, QStringLiteral("UpdatePerson")), 1);
    EXPECT_EQ(NameAt(rs), QString(20, u'x'));

    // A value that does not fit the column's type.
    ado.SetFieldString(rs, QStringLiteral("index"), QStringLiteral("abc"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.UpdateRecord(rs, false, QString()), ado::DB_E_CANTCONVERTVALUE);
    ExpectReport(QStringLiteral(" - UpdateRecord"));
    // 32767 is the largest 16-bit value and fits the SMALLINT column, while 40000 overflows it and
    // leaves the stored 32767 in place.
    ado.SetFieldShort(rs, QStringLiteral("level"), 32767);
    EXPECT_EQ(ado.UpdateRecord(rs, false, QString()), 1);
    ado.SetFieldLong(rs, QStringLiteral("level"), 40000);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.UpdateRecord(rs, false, QString()), ado::DB_E_DATAOVERFLOW);
    EXPECT_EQ(ado.GetFieldLong(rs, QStringLiteral("level")), 32767);
}

TEST_F(RecordsetTest, ADeletedRowStaysCurrentUntilTheNextMove) {
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from PEOPLE ORDER BY \"index\""));
    ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 2), 1);
    // The deleted row stays current, but reading it throws DB_E_DELETEDROW; the record count drops
    // to 2 immediately.
    EXPECT_EQ(ado.ADO_DeleteCurrentRecord(rs), 1);
    EXPECT_EQ(ErrorOf([&] { rs->GetValue(QStringLiteral("name")); }), ado::DB_E_DELETEDROW);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(ado.ADO_MoveToNextRecord(rs), 1);
    EXPECT_EQ(NameAt(rs), "Cy");

    // Deleting record 1 (Ann) leaves Cy as the only row, and the cursor moves to it.
    EXPECT_EQ(ado.ADO_DeleteARecord(1, rs), 1);
    EXPECT_EQ(NameAt(rs), "Cy"); // moved to the first row
    // Record 2 no longer exists, so the call returns 4.
    EXPECT_EQ(ado.ADO_DeleteARecord(2, rs), 4);
    EXPECT_EQ(ado.ADO_DeleteARecord(1, rs), 1); // the last row: nothing left to move to, no error
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_TRUE(rs->IsBOF() || rs->IsEOF());
    EXPECT_EQ(CountPeople(), 0);
    // A null recordset returns 0.
    EXPECT_EQ(ado.ADO_DeleteARecord(1, AdoRecordsetPtr()), 0);
}

TEST_F(RecordsetTest, DeleteAllRecordsRunsOnlyWhenTheRecordsetHasRows) {
    // This recordset has no rows, so the delete statement against a missing table is skipped and
    // reports nothing.
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from PEOPLE where name = 'none'"));
    // Not run: the statement would fail.
    EXPECT_EQ(ado.ADO_DeleteAllRecords_Command(conn, rs, QStringLiteral("Delete from NOWHERE")), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());

    AdoRecordsetPtr all = Query(conn, QStringLiteral("select * from PEOPLE"));
    // The bound `true` removes the active rows; afterwards the recordset is requeried and holds
    // only Bob.
    EXPECT_EQ(ado.ADO_DeleteAllRecords_Command(
                  conn, all, QStringLiteral("Delete from PEOPLE where active = ?1"), {true}),
              1);
    EXPECT_EQ(all->RecordCount(), 1); // requeried
    EXPECT_EQ(NameAt(all), "Bob");
    // A null recordset returns 0 without running the statement.
    EXPECT_EQ(ado.ADO_DeleteAllRecords_Command(conn, AdoRecordsetPtr(), QStringLiteral("Delete from PEOPLE")),
              0);
}

TEST_F(RecordsetTest, NullTextReadsEmptyAndDatesTravelAsTheProgramsText) {
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from PEOPLE ORDER BY \"index\""));
    // Starting as "junk" shows that a NULL memo overwrites the output with empty text.
    QString notes = QStringLiteral("junk");
    ado.GetFieldString(rs, QStringLiteral("notes"), notes);
    EXPECT_TRUE(notes.isEmpty());
    // A NULL date yields an empty result.
    EXPECT_FALSE(ado.GetFieldDate(rs, QStringLiteral("born")));

    // The program's month/day/year text is stored as ISO text and read back in the program's form,
    // or as a local-time QDateTime.
    ado.SetFieldString(rs, QStringLiteral("born"), QStringLiteral("03/07/24 09:05:00"));
    ASSERT_EQ(ado.UpdateRecord(rs, false, QString()), 1);
    EXPECT_EQ(Scalar(conn, QStringLiteral("select born || '' from PEOPLE where \"index\" = 1")).toString(),
              "2024-03-07T09:05:00");
    QString born;
    ado.GetFieldString(rs, QStringLiteral("born"), born);
    EXPECT_EQ(born, "03/07/24 09:05:00");
    EXPECT_EQ(*ado.GetFieldDate(rs, QStringLiteral("born")),
              QDateTime(QDate(2024, 3, 7), QTime(9, 5, 0), Qt::LocalTime));

    // ISO text sorts across the turn of the century where the program's text would not.
    ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 2), 1);
    // Row 2 gets a date from the 1900s and row 3 one from the 2000s; moving to row 3 saves row 2's
    // edit. Ordered as ISO text, the result is Bob, Cy, then Ann with the later date.
    ado.SetFieldString(rs, QStringLiteral("born"), QStringLiteral("12/31/99 23:00:00"));
    ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 3), 1);
    ado.SetFieldString(rs, QStringLiteral("born"), QStringLiteral("01/01/00 00:00:00"));
    ASSERT_EQ(ado.UpdateRecord(rs, false, QString()), 1);
    AdoRecordsetPtr byDate = Query(conn, QStringLiteral("select * from PEOPLE ORDER BY born"));
    EXPECT_EQ(Names(byDate), QStringList({"Bob", "Cy", "Ann"}));
    // A date bound as a value compares as a date.
    EXPECT_EQ(ado.HasRowsViaSQL(conn, QStringLiteral("select * from PEOPLE where born > ?1"),
                                {QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::LocalTime)}),
              1);

    ado.SetFieldString(rs, QStringLiteral("born"), QString()); // empty text: no date
    ASSERT_EQ(ado.UpdateRecord(rs, false, QString()), 1);
    EXPECT_FALSE(ado.GetFieldDate(rs, QStringLiteral("born")));

    // Text that is not a date cannot convert, so the update fails and shows a report.
    ado.SetFieldString(rs, QStringLiteral("born"), QStringLiteral("soon"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.UpdateRecord(rs, false, QStringLiteral("Stamp")), ado::DB_E_CANTCONVERTVALUE);
}

TEST_F(RecordsetTest, NumbersAndBooleansKeepTheirColumnTypes) {
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from PEOPLE ORDER BY \"index\""));
    // The `true` argument to UpdateRecord is used here without a report label.
    ado.SetFieldBool(rs, QStringLiteral("active"), true);
    ado.SetFieldFloat(rs, QStringLiteral("score"), 0.1f);
    ado.SetFieldDouble(rs, QStringLiteral("total"), 1234.5678901234);
    ASSERT_EQ(ado.UpdateRecord(rs, true, QString()), 1);
    // Adding 0 returns the stored boolean as the integer 1.
    EXPECT_EQ(Scalar(conn, QStringLiteral("select active + 0 from PEOPLE where \"index\" = 1")).toLongLong(),
              1);
    EXPECT_TRUE(ado.GetFieldBool(rs, QStringLiteral("active")));
    // 0.1f goes through a single-precision column and comes back equal as a float; the double
    // keeps all of its digits.
    EXPECT_EQ(ado.GetFieldFloat(rs, QStringLiteral("score")), 0.1f);
    EXPECT_EQ(ado.GetFieldDouble(rs, QStringLiteral("total")), 1234.5678901234);
    EXPECT_EQ(ado.GetFieldRawLong(rs, QStringLiteral("index")), 1);

    // Any non-zero value reads as true.
    ASSERT_EQ(ado.ExecuteSQL(conn, QStringLiteral("UPDATE PEOPLE SET active = -1 WHERE \"index\" = 2")), 1);
    ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 2), 1);
    EXPECT_TRUE(ado.GetFieldBool(rs, QStringLiteral("active")));

    // The fixture score of row 2 is formatted as "1.5".
    QString score;
    ado.GetFieldString(rs, QStringLiteral("score"), score);
    EXPECT_EQ(score, "1.5");
}

TEST_F(RecordsetTest, JoinsAndAggregatesAreReadOnlyAndOneTablesRowsAreUpdatable) {
    AdoRecordsetPtr joined =
        Query(conn, QStringLiteral("SELECT PEOPLE.name, TEAMS.team FROM PEOPLE, TEAMS "
                                   "WHERE PEOPLE.\"index\" = TEAMS.person ORDER BY team, name"));
    // The join spans two tables, so the result is read-only; setting a field on it throws
    // adErrFeatureNotAvailable.
    EXPECT_FALSE(joined->IsUpdatable());
    EXPECT_EQ(Names(joined), QStringList({"Bob", "Ann", "Cy"}));
    // Names left the cursor at EOF, so the test moves back to a row before attempting the write.
    joined->MoveFirst();
    EXPECT_EQ(ErrorOf([&] { ado.SetFieldString(joined, QStringLiteral("name"), QStringLiteral("x")); }),
              ado::adErrFeatureNotAvailable);

    AdoRecordsetPtr max = Query(conn, QStringLiteral("select MAX(score) as top from PEOPLE"));
    // The MAX result is reported as adDouble, although the score column itself maps to adSingle.
    EXPECT_EQ(max->Field(0).type, ado::adDouble);
    EXPECT_EQ(ado.GetFieldDouble(max, QStringLiteral("top")), 2.5);

    // Only one table's columns, through a join: its rows can be written.
    AdoRecordsetPtr red = Query(conn,
                                QStringLiteral("SELECT PEOPLE.* FROM TEAMS, PEOPLE WHERE PEOPLE.\"index\" = "
                                               "TEAMS.person AND TEAMS.team = ?1 ORDER BY PEOPLE.name"),
                                {QStringLiteral("Red")});
    // Only PEOPLE columns are selected, so the rows can be written. The Red team has two people;
    // sorted by name, Ann is first and receives level 3.
    EXPECT_TRUE(red->IsUpdatable());
    EXPECT_EQ(red->RecordCount(), 2);
    ado.SetFieldLong(red, QStringLiteral("level"), 3);
    EXPECT_EQ(ado.UpdateRecord(red, true, QString()), 1);
    EXPECT_EQ(Scalar(conn, QStringLiteral("select level + 0 from PEOPLE where name = 'Ann'")).toLongLong(),
              3);
}

TEST_F(RecordsetTest, ValuesAreBoundNeverSpliced) {
    // The quote would break a statement built by splicing; bound as a value, it is stored and
    // matched as written.
    const QString name = QStringLiteral("O'Brien");
    ASSERT_EQ(ado.ExecuteSQL(conn, QStringLiteral("INSERT INTO PEOPLE (\"index\", name) VALUES (?1, ?2)"),
                             {7, name}),
              1);
    EXPECT_EQ(ado.HasRowsViaSQL(conn, QStringLiteral("select * from PEOPLE where name = ?1"), {name}), 1);
    // Bound as a value, this text matches no name instead of widening the WHERE clause.
    EXPECT_EQ(ado.HasRowsViaSQL(conn, QStringLiteral("select * from PEOPLE where name = ?1"),
                                {QStringLiteral("x' OR '1'='1")}),
              0);
}

TEST_F(RecordsetTest, RequeryTakesTheNewKeysetAndMovesReadCurrentValues) {
    AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from PEOPLE ORDER BY \"index\""));
    // A second connection stands in for another workstation writing the same file.
    AdoConnectionPtr other = Connect(path);
    ASSERT_EQ(ado.ExecuteSQL(other, QStringLiteral("INSERT INTO PEOPLE (\"index\", name) VALUES (9, 'Ida')")),
              1);
    ASSERT_EQ(ado.ExecuteSQL(other, QStringLiteral("UPDATE PEOPLE SET name = 'Bea' WHERE \"index\" = 2")), 1);
    EXPECT_EQ(rs->RecordCount(), 3); // the keyset was taken at open
    ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 2), 1);
    EXPECT_EQ(NameAt(rs), "Bea"); // the row's values are read when it is reached
    // Requerying takes the new keyset with Ida, giving 4 rows, and returns the cursor to the first
    // row.
    EXPECT_EQ(ado.RefreshRecordset(rs), 1);
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
}

} // namespace

namespace {

TEST_F(RecordsetTest, AWalkForwardReadsRowsInBlocksAndSeesChangesMadeOnTheConnection) {
    // The recursive query inserts keys 10 to 209, which is 200 rows named P10 to P209.
    ASSERT_EQ(
        ado.ExecuteSQL(conn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n "
                                            "WHERE i < 209) INSERT INTO PEOPLE (\"index\", name) "
                                            "SELECT i, 'P' || i FROM n")),
        1);
    AdoRecordsetPtr rs =
        Query(conn, QStringLiteral("select * from PEOPLE where \"index\" >= 10 ORDER BY \"index\""));
    ASSERT_EQ(rs->RecordCount(), 200);

    // A change made through the connection is seen by the next row read, even within a block.
    EXPECT_EQ(NameAt(rs), "P10");
    // The change is made through the same connection, and the very next row read sees it, even
    // though that row's block was already fetched.
    ASSERT_EQ(ado.ExecuteSQL(conn, QStringLiteral("UPDATE PEOPLE SET name = 'changed' WHERE \"index\" = 11")),
              1);
    ASSERT_EQ(ado.ADO_MoveToNextRecord(rs), 1);
    EXPECT_EQ(NameAt(rs), "changed");

    // Rows another workstation deleted are found missing when their block is read.
    AdoConnectionPtr other = Connect(path);
    ASSERT_EQ(ado.ExecuteSQL(other, QStringLiteral("DELETE FROM PEOPLE WHERE \"index\" = 150")), 1);
    int read = 0;
    int vanished = 0;
    // Position p holds key 9 + p, so the deleted key 150 is at position 141. ASSERT on the move
    // keeps the catch to the read alone.
    for (int position = 1; position <= 200; ++position) {
        ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(rs, position), 1);
        try {
            EXPECT_EQ(ado.GetFieldLong(rs, QStringLiteral("index")), 9 + position);
            ++read;
        } catch (const CAdoError& error) {
            EXPECT_EQ(error.Error(), ado::DB_E_DELETEDROW);
            EXPECT_EQ(position, 141);
            ++vanished;
        }
    }
    EXPECT_EQ(read, 199);
    EXPECT_EQ(vanished, 1);
}

// Case and spaces inside parentheses are ignored. TEXT with a length maps like VARCHAR, bare TEXT
// maps to the memo size, FLOAT maps to adDouble, and an empty declaration gives adEmpty with size
// 0.
TEST(ColumnTypes, DeclaredTypesMapToAdoTypesAndSizes) {
    const struct {
        const char* declared;
        int type;
        int size;
    } cases[] = {
        {"INTEGER", ado::adInteger, 4},
        {"VARCHAR(50)", ado::adVarWChar, 50},
        {"varchar ( 20 )", ado::adVarWChar, 20},
        {"TEXT(40)", ado::adVarWChar, 40},
        {"TEXT", ado::adLongVarWChar, ado::kMemoDefinedSize},
        {"SMALLINT", ado::adSmallInt, 2},
        {"REAL", ado::adSingle, 4},
        {"DOUBLE", ado::adDouble, 8},
        {"FLOAT", ado::adDouble, 8},
        {"DATETIME", ado::adDate, 8},
        {"BOOLEAN", ado::adBoolean, 2},
        {"", ado::adEmpty, 0},
        {"UNSIGNED BIG INT", ado::adInteger, 4},
    };
    for (const auto& c : cases) {
        const database::ColumnType type = database::ParseDeclaredType(QString::fromLatin1(c.declared));
        EXPECT_EQ(type.adoType, c.type) << c.declared;
        EXPECT_EQ(type.definedSize, c.size) << c.declared;
    }
}

// An empty `stored` marks an input that must be refused.
TEST(ColumnTypes, DatesConvertAsWallClockText) {
    const struct {
        const char* written;
        const char* stored; // empty: refused
    } cases[] = {
        {"03/07/24 09:05:00", "2024-03-07T09:05:00"},
        {"3/7/24  9:05:00", "2024-03-07T09:05:00"},
        {"12/31/69 23:59:59", "1969-12-31T23:59:59"},
        {"01/01/68 00:00:00", "2068-01-01T00:00:00"},
        {"03/07/2024", "2024-03-07T00:00:00"},
        {"2024-03-07T09:05:00", "2024-03-07T09:05:00"},
        {"2024-03-07", "2024-03-07T00:00:00"},
        {"03/10/24 02:30:00", "2024-03-10T02:30:00"}, // a wall-clock time that daylight saving skips
        {"02/30/24 00:00:00", ""},
        {"13/01/24 00:00:00", ""},
        {"03/07/24 24:00:00", ""},
        {"soon", ""},
    };
    // Single-digit parts, doubled spaces, four-digit years and ISO input are accepted. A two-digit
    // year of 69 lands in the 1900s and 68 in the 2000s. A date without a time means midnight. A
    // time that daylight saving skips is kept as written, because only text is converted.
    for (const auto& c : cases) {
        const auto iso = database::DateTextToIso(QString::fromLatin1(c.written));
        if (*c.stored == '\0') {
            EXPECT_FALSE(iso) << c.written;
            continue;
        }
        // ASSERT stops the test before dereferencing an empty result.
        ASSERT_TRUE(iso) << c.written;
        EXPECT_EQ(*iso, c.stored) << c.written;
    }
    // The reverse conversion accepts only ISO text and returns nothing for the program's own form.
    EXPECT_EQ(database::IsoToDateText(QStringLiteral("1999-12-31T23:00:00")), "12/31/99 23:00:00");
    EXPECT_FALSE(database::IsoToDateText(QStringLiteral("12/31/99 23:00:00")));
}

} // namespace
