/*
 * Exercises the schema-changing calls of the fixture's ado object on files made by
 * database::BuildDatabaseFile: adding columns and whole tables, rebuilding the test_index index as
 * unique or not, and compacting a file into a new one under a new password. SchemaChangeTest
 * builds a reduced item bank, with no MISC table and eight IBINFO columns left out, so that the
 * added columns and tables have somewhere to go. CompactionTest starts each test from a PEOPLE
 * file protected by kOld. Each case checks the return code, where 1 is success, and uses
 * fakes.prompt to check which failures reach the user: ExpectOk comes before a failing call, and
 * ExpectReport names the reporting method after it.
 */
#include "tests/database/DatabaseTestSupport.h"

#include <QDir>
#include <QFileInfo>

using database::DatabaseKind;
using database_testing::DatabaseTest;

namespace {

// The four IBINFO columns that BaseItemBank leaves out besides the secondary user ids; the third
// value of each row is the defined size, 20 for the text columns and 0 for the integers.
const CFieldDefinitionArray::Row kIbinfo4x[] = {
    {"csDateLastDuplicated", ado::adVarWChar, 20},
    {"csDateLastAdded", ado::adVarWChar, 20},
    {"uMaskMode", ado::adInteger, 0},
    {"uReserved", ado::adInteger, 0},
};

// Exactly the columns, in this order, that a created MISC table must end up with, since MISC is
// left out of the base item bank.
const CFieldDefinitionArray::Row kMisc[] = {
    {"nIndexLastForObjective", ado::adInteger, 0},
    {"csHeader", ado::adVarWChar, 40},
    {"csFooter", ado::adVarWChar, 40},
};

class SchemaChangeTest : public DatabaseTest {
protected:
    // An item bank of the base layout with one row in IBINFO.
    QString BaseItemBank() {
        // Without MISC and these IBINFO columns the file has IBINFO at 23 columns instead of 31,
        // so adding kIbinfo4x brings it to 27.
        database::SchemaBuildOptions base;
        base.omittedTables = QStringList{"MISC"};
        base.omittedColumns[QStringLiteral("IBINFO")] = QStringList{
            "csDateLastDuplicated", "csDateLastAdded",   "uMaskMode",         "uReserved",
            "secondary2_userid",    "secondary3_userid", "secondary4_userid", "secondary5_userid"};
        // files_ gives each call its own name, I1.MDB, I2.MDB and so on, because BuildDatabaseFile
        // refuses to build over an existing file.
        const QString path = At(QStringLiteral("I%1.MDB").arg(++files_));
        EXPECT_TRUE(database::BuildDatabaseFile(DatabaseKind::ItemBank, path, base));
        return path;
    }

    // Opens a fresh connection on every call, so the recordset shows the schema as it stands after
    // the change just made.
    AdoRecordsetPtr Table(const QString& path, const QString& table) {
        return Query(Connect(path), QStringLiteral("select * from ") + table);
    }

    // Column names in recordset order, so the new columns can be checked as appended at the end.
    QStringList FieldNames(const AdoRecordsetPtr& rs) {
        QStringList names;
        for (int i = 0; i < rs->FieldCount(); ++i)
            names << rs->Field(i).name;
        return names;
    }

    // Count of base item banks built in this test, used only for their file names.
    int files_ = 0;
};

TEST_F(SchemaChangeTest, AddingColumnsTwiceIsHarmless) {
    const QString path = BaseItemBank();
    const CFieldDefinitionArray fields(kIbinfo4x);
    // Adds the four columns to the 23-column base table.
    EXPECT_EQ(ado.AddNewFieldToTable(path, QStringLiteral("IBINFO"), false, fields), 1);
    // Same columns again, with the table named in lower case: every column exists already, nothing
    // changes, and the call still returns 1 without prompting.
    EXPECT_EQ(ado.AddNewFieldToTable(path, QStringLiteral("ibinfo"), false, fields), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());

    AdoRecordsetPtr rs = Table(path, QStringLiteral("IBINFO"));
    // 23 base columns plus 4 added make 27, and the new ones follow the old in array order, hence
    // mid(23).
    ASSERT_EQ(rs->FieldCount(), 27);
    EXPECT_EQ(FieldNames(rs).mid(23),
              QStringList({"csDateLastDuplicated", "csDateLastAdded", "uMaskMode", "uReserved"}));
    EXPECT_EQ(ado.GetFieldDefinedSize(rs, QStringLiteral("csDateLastAdded")), 20);
    // The existing row has nothing in the new columns until the upgrade sets them.
    QString text = QStringLiteral("x");
    // text starts as "x" so the check proves GetFieldString overwrote it; a column the existing
    // row leaves empty reads back as an empty string.
    ado.GetFieldString(rs, QStringLiteral("csDateLastAdded"), text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(rs->GetValue(QStringLiteral("uMaskMode")).isNull());

    // A column that exists already, whatever its case, is skipped; the others are still added.
    CFieldDefinitionArray more;
    // UMASKMODE matches uMaskMode regardless of case and is skipped, while secondary2_userid was
    // left out by BaseItemBank and is added, taking 27 columns to 28.
    more.Add(QStringLiteral("UMASKMODE"), ado::adInteger, 0);
    more.Add(QStringLiteral("secondary2_userid"), ado::adInteger, 0);
    EXPECT_EQ(ado.AddNewFieldToTable(path, QStringLiteral("IBINFO"), false, more), 1);
    EXPECT_EQ(Table(path, QStringLiteral("IBINFO"))->FieldCount(), 28);
}

TEST_F(SchemaChangeTest, AMissingTableIsCreatedOnlyWithTheFlag) {
    const QString path = BaseItemBank();
    const CFieldDefinitionArray fields(kMisc);
    // Without the create flag a missing table is an error: the call returns 25 and a report names
    // the method.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.AddNewFieldToTable(path, QStringLiteral("MISC"), false, fields), 25);
    ExpectReport(QStringLiteral("AddNewFieldToTable"));
    AdoConnectionPtr conn = Connect(path);
    // IsTableAvailable answers 0 for an absent table and 1 for a present one, in any case of the
    // name.
    EXPECT_EQ(ado.IsTableAvailable(conn, QStringLiteral("MISC")), 0);

    // With the flag the table is created from the definitions, keeping their order, type and
    // defined size.
    EXPECT_EQ(ado.AddNewFieldToTable(path, QStringLiteral("MISC"), true, fields), 1);
    EXPECT_EQ(ado.IsTableAvailable(conn, QStringLiteral("misc")), 1);
    AdoRecordsetPtr misc = Table(path, QStringLiteral("MISC"));
    EXPECT_EQ(FieldNames(misc), QStringList({"nIndexLastForObjective", "csHeader", "csFooter"}));
    EXPECT_EQ(misc->Field(1).type, ado::adVarWChar);
    EXPECT_EQ(misc->Field(1).definedSize, 40);

    // The upgrade then gives the new table its row.
    EXPECT_EQ(ado.AddNewBlankRecordToTable(path, QStringLiteral("MISC"), -1), 1);
    // After the blank row is added, the new row's nIndexLastForObjective reads back as -1, the
    // same value passed to AddNewBlankRecordToTable.
    int last = 0;
    EXPECT_EQ(ado.GetFirstRowFieldLong(conn, QStringLiteral("select nIndexLastForObjective from MISC"),
                                       QStringLiteral("nIndexLastForObjective"), last),
              1);
    EXPECT_EQ(last, -1);

    // No table without columns, and an unknown file is an error of its own.
    fakes.prompt.ExpectOk();
    // An empty definition array fails even with the create flag, so no table without columns is
    // made.
    EXPECT_EQ(ado.AddNewFieldToTable(path, QStringLiteral("EMPTY"), true, CFieldDefinitionArray()), 25);
    fakes.prompt.ExpectOk();
    // A path with no file behind it fails with the same return value.
    EXPECT_EQ(ado.AddNewFieldToTable(At(QStringLiteral("none.mdb")), QStringLiteral("MISC"), true, fields),
              25);
}

TEST_F(SchemaChangeTest, AddedColumnsFollowTheirTypes) {
    const QString path = BaseItemBank();
    CFieldDefinitionArray fields;
    // One column of each of four types, so their defaults for the existing row can be compared.
    fields.Add(QStringLiteral("same_font"), ado::adBoolean, 0);
    fields.Add(QStringLiteral("font_size"), ado::adVarWChar, 2);
    fields.Add(QStringLiteral("DateTimePostback"), ado::adDate, 0);
    fields.Add(QStringLiteral("counter"), ado::adInteger, 0);
    // ASSERT, since every later check reads these columns.
    ASSERT_EQ(ado.AddNewFieldToTable(path, QStringLiteral("IBINFO"), false, fields), 1);

    AdoRecordsetPtr rs = Table(path, QStringLiteral("IBINFO"));
    // A Yes/No column is never Null; the other kinds are nullable.
    EXPECT_EQ(rs->GetValue(QStringLiteral("same_font")), QVariant(false));
    EXPECT_TRUE(rs->GetValue(QStringLiteral("font_size")).isNull());
    EXPECT_TRUE(rs->GetValue(QStringLiteral("DateTimePostback")).isNull());
    EXPECT_TRUE(rs->GetValue(QStringLiteral("counter")).isNull());
    EXPECT_EQ(ado.GetFieldType(rs, QStringLiteral("DateTimePostback")), ado::adDate);

    // A text column takes a zero-length string and refuses more than its size.
    ado.SetFieldString(rs, QStringLiteral("font_size"), QString());
    EXPECT_EQ(ado.UpdateRecord(rs, true, QString()), 1);
    EXPECT_EQ(rs->GetValue(QStringLiteral("font_size")), QVariant(QString()));
    // Three characters into a column sized 2: UpdateRecord fails with DB_E_DATAOVERFLOW rather
    // than storing a cut-down value.
    ado.SetFieldString(rs, QStringLiteral("font_size"), QStringLiteral("120"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.UpdateRecord(rs, true, QString()), ado::DB_E_DATAOVERFLOW);

    CFieldDefinitionArray unknown;
    // A type value the call does not handle makes it fail with 25, as for a missing table.
    unknown.Add(QStringLiteral("money"), 6, 0);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.AddNewFieldToTable(path, QStringLiteral("IBINFO"), false, unknown), 25);
}

TEST(FieldDefinition, NamesHoldAtMostTwentySevenCharacters) {
    // A default definition has an empty name and zero type and size.
    const CFieldDefinition blank;
    EXPECT_TRUE(blank.GetName().isEmpty());
    EXPECT_EQ(blank.GetType(), 0);
    EXPECT_EQ(blank.GetSize(), 0);
    const QString name27(27, u'n');
    // 27 characters are kept whole, both by the constructor and by SetName.
    CFieldDefinition field(name27, ado::adInteger, 0);
    EXPECT_EQ(field.GetName(), name27);
    // Thirty characters: SetName keeps only the first 27, so the name equals name27 again.
    field.SetName(name27 + QStringLiteral("xyz"));
    EXPECT_EQ(field.GetName(), name27);
    // An array built from a Row table keeps the rows' order and sizes.
    const CFieldDefinitionArray list(kMisc);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.GetAt(2).GetName(), "csFooter");
    EXPECT_EQ(list.GetAt(2).GetSize(), 40);
}

TEST_F(SchemaChangeTest, TheTestIndexIsRebuiltUniqueOrNot) {
    // A test list of an older release: no index on test_index.
    const QString path = MakeFile(QStringLiteral("TLIST.mdb"), R"sql(
        CREATE TABLE TESTLIST (test_index INTEGER, test_name VARCHAR(50));
        INSERT INTO TESTLIST VALUES (1, 'a'), (2, 'b');
    )sql");
    AdoConnectionPtr conn = Connect(path);
    const QString insert = QStringLiteral("INSERT INTO TESTLIST VALUES (1, 'again')");
    // Reads SQLite's unique flag for the index named test_index on TESTLIST, so the check depends
    // on the rebuilt index carrying that name.
    auto indexIsUnique = [&] {
        return Scalar(conn,
                      QStringLiteral("SELECT \"unique\" FROM pragma_index_list('TESTLIST') WHERE name = "
                                     "'test_index'"));
    };

    // The table name is accepted in mixed case; 1 asks for a unique index.
    EXPECT_EQ(ado.SetIndexUniqueType(path, QStringLiteral("TestList"), 1), 1);
    EXPECT_EQ(indexIsUnique().toInt(), 1);
    fakes.prompt.ExpectOk();
    // With the index unique, a second row with test_index 1 is refused.
    EXPECT_EQ(ado.ExecuteSQL(conn, insert), ado::DB_E_INTEGRITYVIOLATION);

    EXPECT_EQ(ado.SetIndexUniqueType(path, QStringLiteral("TESTLIST"), 0), 1);
    EXPECT_EQ(indexIsUnique().toInt(), 0);
    // After rebuilding the index as non-unique the same insert succeeds, leaving two rows with
    // test_index 1.
    EXPECT_EQ(ado.ExecuteSQL(conn, insert), 1);

    // With duplicates in the table the unique index cannot be made; the old one stays.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(ado.SetIndexUniqueType(path, QStringLiteral("TestList"), 1), ado::DB_E_INTEGRITYVIOLATION);
    ExpectReport(QStringLiteral("SetIndexUniqueType"));
    EXPECT_EQ(indexIsUnique().toInt(), 0);

    fakes.prompt.ExpectOk();
    // An unknown table returns DB_E_NOTABLE.
    EXPECT_EQ(ado.SetIndexUniqueType(path, QStringLiteral("NOWHERE"), 1), ado::DB_E_NOTABLE);
}

TEST_F(SchemaChangeTest, TableProbeIgnoresCase) {
    AdoConnectionPtr conn = Connect(BaseItemBank());
    EXPECT_EQ(ado.IsTableAvailable(conn, QStringLiteral("ibinfo")), 1);
    // QuesContents belongs to online and backup tests, not to item banks, so the probe finds
    // nothing and reports nothing.
    EXPECT_EQ(ado.IsTableAvailable(conn, QStringLiteral("QuesContents")), 0);
    EXPECT_TRUE(fakes.prompt.Records().empty());
    fakes.prompt.ExpectOk();
    // A null connection also answers 0, but unlike a missing table it is reported.
    EXPECT_EQ(ado.IsTableAvailable(AdoConnectionPtr(), QStringLiteral("IBINFO")), 0);
    ExpectReport(QStringLiteral("IsTableAvailable"));
}

class CompactionTest : public DatabaseTest {
protected:
    // Each test gets a fresh Source.mdb built from the shared people script and protected by kOld.
    CompactionTest()
        : source(MakeFile(QStringLiteral("Source.mdb"), database_testing::kPeopleScript, kOld)) {}

    // Opens on a connection of its own; any CAdoError counts as not opening.
    bool OpensWith(const QString& path, const QString& password) {
        try {
            return CAdoConnection::Open(path, password)->IsOpen();
        } catch (const CAdoError&) {
            return false;
        }
    }

    const QString kOld = QStringLiteral("OLDPASSWORDXX");
    const QString kNew = QStringLiteral("NEWPASSWORDXX");
    QString source;
};

TEST_F(CompactionTest, CompactsIntoANewFileUnderTheNewPasswordLeavingTheSourceUntouched) {
    const QString destination = At(QStringLiteral("Source.V40"));
    // Snapshot of the source so the test can prove compaction never writes to it.
    const QByteArray before = FileBytes(source);
    EXPECT_EQ(ado.ChangeDataBasePassword(source, destination, kOld, kNew), 1);
    EXPECT_EQ(FileBytes(source), before);
    EXPECT_TRUE(OpensWith(source, kOld));
    EXPECT_TRUE(OpensWith(destination, kNew));
    // The old password no longer opens the new file.
    EXPECT_FALSE(OpensWith(destination, kOld));
    AdoConnectionPtr conn = CAdoConnection::Open(destination, kNew);
    // The three people rows come through into the new file.
    EXPECT_EQ(Scalar(conn, QStringLiteral("select group_concat(name) from PEOPLE")).toString(), "Ann,Bob,Cy");

    // An existing destination is replaced; the program's password serves both sides.
    database::SetDatabasePassword(kNew);
    // No connection to destination stays open while it is compacted.
    conn.reset();
    const QString again = At(QStringLiteral("Again.mdb"));
    // The second call writes over the Again.mdb the first one made and still returns 1.
    EXPECT_EQ(ado.CompactDataBase(destination, again), 1);
    EXPECT_EQ(ado.CompactDataBase(destination, again), 1);
    // CompactDataBase takes the password set by SetDatabasePassword for both files, so the result
    // opens with kNew.
    EXPECT_TRUE(OpensWith(again, kNew));
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(CompactionTest, CompactionReclaimsTheSpaceOfDeletedRows) {
    // The program password must be kOld here, because Connect and CompactDataBase work on the
    // kOld-protected source.
    database::SetDatabasePassword(kOld);
    AdoConnectionPtr conn = Connect(source);
    // Inserts 1991 rows, with index 10 through 2000, each with 500 'x' characters in notes, to
    // grow the file.
    ASSERT_EQ(
        ado.ExecuteSQL(conn, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n "
                                            "WHERE i < 2000) INSERT INTO PEOPLE (\"index\", notes) "
                                            "SELECT i, printf('%.500c', 'x') FROM n")),
        1);
    // Deleting those rows frees them without shrinking the source file.
    ASSERT_EQ(ado.ExecuteSQL(conn, QStringLiteral("DELETE FROM PEOPLE WHERE \"index\" >= 10")), 1);
    // The connection is closed before compacting the source.
    ado.CloseConnection(conn);
    const QString destination = At(QStringLiteral("Small.mdb"));
    ASSERT_EQ(ado.CompactDataBase(source, destination), 1);
    // The compacted copy must be under a quarter of the source's size.
    EXPECT_LT(QFileInfo(destination).size() * 4, QFileInfo(source).size());
}

TEST_F(CompactionTest, FailuresThatCallersHandleAreNotReported) {
    const QString destination = At(QStringLiteral("Out.mdb"));
    // A wrong source password returns DB_SEC_E_AUTH_FAILED and creates no destination.
    EXPECT_EQ(ado.ChangeDataBasePassword(source, destination, kNew, kNew), ado::DB_SEC_E_AUTH_FAILED);
    EXPECT_FALSE(QFileInfo::exists(destination));

    // A destination that cannot be removed.
    const QString folder = At(QStringLiteral("Busy.mdb"));
    // A directory with contents at the destination path cannot be removed, so the call returns
    // DB_E_DUPLICATEDATASOURCE.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    EXPECT_EQ(ado.ChangeDataBasePassword(source, folder, kOld, kOld), ado::DB_E_DUPLICATEDATASOURCE);

    // The source itself, named in another case: never removed.
    const QByteArray before = FileBytes(source);
    // SOURCE.MDB names the source in another case; the call refuses with the same code, and the
    // byte comparison shows the source was left alone.
    EXPECT_EQ(ado.ChangeDataBasePassword(source, At(QStringLiteral("SOURCE.MDB")), kOld, kOld),
              ado::DB_E_DUPLICATEDATASOURCE);
    EXPECT_EQ(FileBytes(source), before);

    // A source that another user is writing.
    AdoConnectionPtr other = CAdoConnection::Open(source, kOld);
    // An open transaction holding an uncommitted update on another connection makes the call
    // return E_FAIL, and no destination is written.
    other->BeginTrans();
    other->Execute(QStringLiteral("UPDATE PEOPLE SET level = 2"));
    EXPECT_EQ(ado.ChangeDataBasePassword(source, destination, kOld, kOld), ado::E_FAIL);
    EXPECT_FALSE(QFileInfo::exists(destination));
    other->RollbackTrans();
    // None of the failures above reached the prompt.
    EXPECT_TRUE(fakes.prompt.Records().empty());

    fakes.prompt.ExpectOk();
    // A missing source is the one failure here that is reported; it returns 22.
    EXPECT_EQ(ado.ChangeDataBasePassword(At(QStringLiteral("Missing.mdb")), destination, kOld, kOld), 22);
    ExpectReport(QStringLiteral("ChangeDataBasePassword"));
}

} // namespace
