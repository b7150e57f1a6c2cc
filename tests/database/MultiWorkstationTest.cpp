// Two connections to one file stand for two workstations sharing the data folder.
#include "tests/database/DatabaseTestSupport.h"

using database_testing::DatabaseTest;

namespace {

// path is declared before mine and theirs, so it is constructed first and both connections open
// the file MakeFile made; if the members were reordered, Connect would get path before it is
// constructed.
class MultiWorkstationTest : public DatabaseTest {
protected:
    MultiWorkstationTest()
        : path(MakeFile(QStringLiteral("Shared.mdb"))), mine(Connect(path)), theirs(Connect(path)) {}

    QString path;
    AdoConnectionPtr mine;
    AdoConnectionPtr theirs;
};

TEST_F(MultiWorkstationTest, AWriteAgainstAHeldLockIsRecordLockedAndTheRetrySucceeds) {
    AdoRecordsetPtr rs = Query(mine, QStringLiteral("select * from PEOPLE where \"index\" = 1"));

    // The other workstation is in the middle of a write.
    ASSERT_EQ(ado.BeginTransaction(theirs), 1);
    // Updating row 2 inside the open transaction leaves theirs holding the write lock until the
    // commit below.
    ASSERT_EQ(ado.ExecuteSQL(theirs, QStringLiteral("UPDATE PEOPLE SET level = 1 WHERE \"index\" = 2")), 1);

    ado.SetFieldString(rs, QStringLiteral("name"), QStringLiteral("Anne"));
    // Our update is to row 1, a different row from the one theirs changed, yet it still fails with
    // E_FAIL, so the lock does not work per row.
    EXPECT_EQ(ado.UpdateRecord(rs, true, QStringLiteral("UpdatePerson")), ado::E_FAIL);
    EXPECT_TRUE(fakes.prompt.Records().empty());             // passed up without a message
    EXPECT_EQ(rs->GetEditMode(), CAdoRecordset::adEditNone); // the change was cancelled
    EXPECT_EQ(ado.BeginTransaction(mine), ado::E_FAIL);      // so is a transaction of ours
    EXPECT_TRUE(fakes.prompt.Records().empty());

    ASSERT_EQ(ado.CommitTransaction(theirs), 1);
    // The retry sets the field again, as a retry wrapper does.
    ado.SetFieldString(rs, QStringLiteral("name"), QStringLiteral("Anne"));
    // The field has to be set again because the failed update left the recordset out of edit mode;
    // reading through theirs shows that the value reached the file.
    EXPECT_EQ(ado.UpdateRecord(rs, true, QStringLiteral("UpdatePerson")), 1);
    // Concatenating with '' makes the column come back as text, so it compares as a string.
    EXPECT_EQ(Scalar(theirs, QStringLiteral("select name || '' from PEOPLE where \"index\" = 1")).toString(),
              "Anne");
}

TEST_F(MultiWorkstationTest, AKeyTakenByTheOtherWorkstationIsPassedUpSilently) {
    AdoRecordsetPtr rs = Query(mine, QStringLiteral("select * from PEOPLE"));
    // Both computed the same new index; the other one stored it first.
    ASSERT_EQ(
        ado.ExecuteSQL(theirs, QStringLiteral("INSERT INTO PEOPLE (\"index\", name) VALUES (4, 'Theirs')")),
        1);
    rs->AddNew();
    ado.SetFieldLong(rs, QStringLiteral("index"), 4);
    ado.SetFieldString(rs, QStringLiteral("name"), QStringLiteral("Mine"));
    // The clash with the row theirs stored first comes back as DB_E_INTEGRITYVIOLATION and shows
    // no box, so the caller decides whether to retry.
    EXPECT_EQ(ado.UpdateRecord(rs, true, QStringLiteral("AddPerson")), ado::DB_E_INTEGRITYVIOLATION);
    EXPECT_TRUE(fakes.prompt.Records().empty());

    // The retry computes a new index.
    int max = 0;
    ASSERT_EQ(ado.GetFirstRowFieldLong(mine, QStringLiteral("select MAX(\"index\") as maxnum from PEOPLE"),
                                       QStringLiteral("maxnum"), max),
              1);
    rs->AddNew();
    // MAX now counts theirs' row, so max is 4 and the retried row gets index 5, which the check
    // below confirms.
    ado.SetFieldLong(rs, QStringLiteral("index"), max + 1);
    ado.SetFieldString(rs, QStringLiteral("name"), QStringLiteral("Mine"));
    EXPECT_EQ(ado.UpdateRecord(rs, true, QStringLiteral("AddPerson")), 1);
    EXPECT_EQ(Scalar(theirs, QStringLiteral("select \"index\" from PEOPLE where name = 'Mine'")).toInt(), 5);
}

TEST_F(MultiWorkstationTest, ARowDeletedByTheOtherWorkstationIsPassedUpSilently) {
    AdoRecordsetPtr rs = Query(mine, QStringLiteral("select * from PEOPLE ORDER BY \"index\""));
    ASSERT_EQ(ado.ExecuteSQL(theirs, QStringLiteral("DELETE FROM PEOPLE WHERE \"index\" = 1")), 1);
    // The row at the recordset's current position was deleted through theirs; the delete returns
    // DB_E_DELETEDROW and shows no box, and reading that row's fields then throws CAdoError.
    EXPECT_EQ(ado.ADO_DeleteCurrentRecord(rs), ado::DB_E_DELETEDROW);
    EXPECT_TRUE(fakes.prompt.Records().empty());
    EXPECT_THROW(rs->GetValue(QStringLiteral("name")), CAdoError);
}

TEST_F(MultiWorkstationTest, AnOpenRecordsetDoesNotBlockTheOtherWorkstation) {
    AdoRecordsetPtr rs = Query(mine, QStringLiteral("select * from PEOPLE ORDER BY \"index\""));
    ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 2), 1);
    QString name;
    // Record number 2 in this order is the row with index 2, named Bob.
    ado.GetFieldString(rs, QStringLiteral("name"), name);
    ASSERT_EQ(name, "Bob");
    // No read cursor stays open, so the other workstation can write (and commit) at once.
    EXPECT_EQ(ado.ExecuteSQL(theirs, QStringLiteral("UPDATE PEOPLE SET name = 'Rob' WHERE \"index\" = 2")),
              1);
    // Moving to the position again reads the row afresh, so the change theirs committed shows up
    // instead of the old value.
    EXPECT_EQ(ado.ADO_PutCurrentRecordNumber(rs, 2), 1);
    ado.GetFieldString(rs, QStringLiteral("name"), name);
    EXPECT_EQ(name, "Rob");
}

TEST_F(MultiWorkstationTest, AFileHeldExclusivelyIsBusyWhenOpened) {
    ASSERT_EQ(ado.ExecuteSQL(theirs, QStringLiteral("BEGIN EXCLUSIVE")), 1);
    AdoConnectionPtr conn;
    // While theirs holds the exclusive lock, the open fails at once with E_FAIL, leaves conn null
    // and shows no box; the same call succeeds after the commit.
    EXPECT_EQ(ado.OpenConnection(conn, path, QString(), QString(), 1), ado::E_FAIL);
    EXPECT_FALSE(conn);
    EXPECT_TRUE(fakes.prompt.Records().empty());
    ASSERT_EQ(ado.ExecuteSQL(theirs, QStringLiteral("COMMIT")), 1);
    EXPECT_EQ(ado.OpenConnection(conn, path, QString(), QString(), 1), 1);
}

} // namespace

namespace {

TEST_F(MultiWorkstationTest, ARecordsetSeesColumnsTheOtherWorkstationAdded) {
    AdoRecordsetPtr before = Query(mine, QStringLiteral("select * from PEOPLE"));
    const int columns = ado.GetFieldCount(before);
    // The first recordset is closed before the schema changes, so only the one opened afterwards
    // is checked for the new column.
    ASSERT_EQ(ado.CloseTable(before), 1);

    ASSERT_EQ(ado.ExecuteSQL(theirs, QStringLiteral("ALTER TABLE PEOPLE ADD COLUMN extra INTEGER")), 1);

    AdoRecordsetPtr after = Query(mine, QStringLiteral("select * from PEOPLE"));
    EXPECT_EQ(ado.GetFieldCount(after), columns + 1);
    // A type other than -1 shows that the new recordset knows the extra column by name.
    EXPECT_NE(ado.GetFieldType(after, QStringLiteral("extra")), -1);
}

} // namespace
