#include "tests/database/DatabaseTestSupport.h"

#include <map>

using database::DatabaseKind;
using database_testing::DatabaseTest;

namespace {

// Every table of every kind of file with its number of columns in the newest layout. The readers
// tell layouts apart by these counts.
const std::map<DatabaseKind, std::map<QString, int>>& ExpectedTables() {
    static const std::map<DatabaseKind, std::map<QString, int>> tables = [] {
        std::map<QString, int> keywords;
        for (int n = 1; n <= 8; ++n)
            keywords[QStringLiteral("KEYW%1").arg(n)] = 3;
        std::map<DatabaseKind, std::map<QString, int>> all;
        all[DatabaseKind::ItemBank] = {
            {"IBINFO", 31},    {"MISC", 3},          {"DIFFDISCRIM", 5},   {"DIFFDISCRIMLABEL", 6},
            {"KEYWLABEL", 1},  {"OBJECTIVE", 7},     {"QUESTIONLINK", 20}, {"COMMON", 25},
            {"ESSAY", 8},      {"FILLIN", 8},        {"MATCH", 10},        {"MCHOICE", 12},
            {"TRUEFALSE", 11}, {"EXTENDEDDATA", 29}, {"RESPONSEFREQ", 55},
        };
        all[DatabaseKind::ItemBank].insert(keywords.begin(), keywords.end());
        return all;
    }();
    return tables;
}

class SchemaTest : public DatabaseTest {
protected:
    QString Build(DatabaseKind kind, const database::SchemaBuildOptions& options = {}) {
        const QString path =
            At(QStringLiteral("%1-%2").arg(static_cast<int>(kind)).arg(database::DatabaseFileName(kind)));
        QString error;
        EXPECT_TRUE(database::BuildDatabaseFile(kind, path, options, &error)) << error.toStdString();
        return path;
    }

    std::map<QString, int> Tables(const AdoConnectionPtr& conn) {
        std::map<QString, int> tables;
        AdoRecordsetPtr names =
            Query(conn,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                 "name <> ?1"),
                  {QString::fromLatin1(database::kPasswordTable)});
        while (names && !names->IsEOF()) {
            const QString table = names->GetValue(0).toString();
            tables[table] = FieldCount(conn, table);
            names->MoveNext();
        }
        return tables;
    }

    // The column count as the readers take it: the fields of "select * from" the table.
    int FieldCount(const AdoConnectionPtr& conn, const QString& table) {
        AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from ") + table);
        return ado.GetFieldCount(rs);
    }

    int Rows(const AdoConnectionPtr& conn, const QString& table) {
        int count = -1;
        ado.GetRecordCountViaSQL(conn, QStringLiteral("select * from ") + table, count);
        return count;
    }
};

TEST_F(SchemaTest, EveryFileHasTheTablesAndColumnCountsOfItsKind) {
    for (const auto& [kind, expected] : ExpectedTables()) {
        SCOPED_TRACE(database::DatabaseFileName(kind).toStdString());
        AdoConnectionPtr conn = Connect(Build(kind));
        EXPECT_EQ(Tables(conn), expected);
    }
}

TEST_F(SchemaTest, OlderItemBankLayoutsAreMadeByLeavingColumnsOut) {
    const QStringList v65 = {"secondary2_userid", "secondary3_userid", "secondary4_userid",
                             "secondary5_userid"};
    const QStringList v4x = {"csDateLastDuplicated", "csDateLastAdded", "uMaskMode", "uReserved"};
    database::SchemaBuildOptions layout4x;
    layout4x.omittedColumns[QStringLiteral("IBINFO")] = v65;
    database::SchemaBuildOptions base;
    base.omittedColumns[QStringLiteral("IBINFO")] = v65 + v4x;
    base.omittedColumns[QStringLiteral("OBJECTIVE")] = QStringList{"nIndexLastForQuestion"};
    base.omittedTables = QStringList{"MISC"};

    EXPECT_EQ(FieldCount(Connect(Build(DatabaseKind::ItemBank)), QStringLiteral("IBINFO")), 31);
    const QString older = At(QStringLiteral("I0000001.MDB"));
    ASSERT_TRUE(database::BuildDatabaseFile(DatabaseKind::ItemBank, older, layout4x));
    EXPECT_EQ(FieldCount(Connect(older), QStringLiteral("IBINFO")), 27);
    const QString oldest = At(QStringLiteral("I0000002.MDB"));
    ASSERT_TRUE(database::BuildDatabaseFile(DatabaseKind::ItemBank, oldest, base));
    AdoConnectionPtr conn = Connect(oldest);
    EXPECT_EQ(FieldCount(conn, QStringLiteral("IBINFO")), 23);
    EXPECT_EQ(FieldCount(conn, QStringLiteral("OBJECTIVE")), 6);
    EXPECT_EQ(ado.IsTableAvailable(conn, QStringLiteral("misc")), 0);

    // A file is never built over an existing one.
    QString error;
    EXPECT_FALSE(database::BuildDatabaseFile(DatabaseKind::ItemBank, oldest, {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SchemaTest, ItemBankSeedRowsAndDeclaredSizes) {
    AdoConnectionPtr conn = Connect(Build(DatabaseKind::ItemBank));
    EXPECT_EQ(Rows(conn, QStringLiteral("IBINFO")), 1);
    EXPECT_EQ(Rows(conn, QStringLiteral("MISC")), 1);
    EXPECT_EQ(Rows(conn, QStringLiteral("DIFFDISCRIMLABEL")), 1);
    EXPECT_EQ(Rows(conn, QStringLiteral("KEYWLABEL")), 8);
    for (int n = 1; n <= 8; ++n) {
        AdoRecordsetPtr rs = Query(conn, QStringLiteral("select * from KEYW%1").arg(n));
        ASSERT_EQ(rs->RecordCount(), 1);
        QString text;
        ado.GetFieldString(rs, QStringLiteral("data%1").arg(n), text);
        EXPECT_EQ(text, "<None>");
        EXPECT_EQ(ado.GetFieldLong(rs, QStringLiteral("index")), 0);
        EXPECT_EQ(ado.GetFieldLong(rs, QStringLiteral("primary_userid")), 0);
        EXPECT_EQ(ado.GetFieldDefinedSize(rs, QStringLiteral("data%1").arg(n)), 50);
    }

    // The rows of DIFFDISCRIM belong to question types 1 to 5 in order.
    AdoRecordsetPtr levels = Query(conn, QStringLiteral("select * from DIFFDISCRIM "));
    ASSERT_EQ(levels->RecordCount(), 5);
    for (int type = 1; type <= 5; ++type) {
        ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(levels, type), 1);
        EXPECT_EQ(ado.GetFieldLong(levels, QStringLiteral("ques_type")), type);
        EXPECT_GT(ado.GetFieldFloat(levels, QStringLiteral("difficulty_L")),
                  ado.GetFieldFloat(levels, QStringLiteral("difficulty_H")));
        EXPECT_LT(ado.GetFieldFloat(levels, QStringLiteral("discrimination_L")),
                  ado.GetFieldFloat(levels, QStringLiteral("discrimination_H")));
    }

    AdoRecordsetPtr info = Query(conn, QStringLiteral("select * from IBINFO"));
    EXPECT_EQ(ado.GetFieldDefinedSize(info, QStringLiteral("csDateLastAdded")), 20);
    EXPECT_GE(ado.GetFieldDefinedSize(info, QStringLiteral("passwordprotected")),
              128); // a password hash fits
    EXPECT_EQ(ado.GetFieldLong(info, QStringLiteral("secondary5_userid")), -1);
    EXPECT_EQ(ado.GetFieldType(info, QStringLiteral("public_use")), ado::adBoolean);
    EXPECT_EQ(ado.GetFieldType(info, QStringLiteral("created_date")), ado::adDate);
}

TEST_F(SchemaTest, ADuplicateIdIsDetectable) {
    AdoConnectionPtr conn = Connect(Build(DatabaseKind::ItemBank));
    const struct {
        const char* insert;
    } cases[] = {
        {R"(INSERT INTO QUESTIONLINK (obj_index, ques_index, ques_name) VALUES (1, 1, 'Q'))"},
        {R"(INSERT INTO MCHOICE (obj_index, ques_index, ques_name) VALUES (1, 1, 'Q'))"},
        {R"(INSERT INTO OBJECTIVE (obj_index, obj_name) VALUES (1, 'O'))"},
        {R"(INSERT INTO KEYW3 ("index", data3) VALUES (1, 'Algebra'))"},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromLatin1(c.insert);
        ASSERT_EQ(ado.ExecuteSQL(conn, sql), 1) << c.insert;
        fakes.prompt.ExpectOk();
        EXPECT_EQ(ado.ExecuteSQL(conn, sql), ado::DB_E_INTEGRITYVIOLATION) << c.insert;
    }
    // Another question of the same objective is no duplicate.
    EXPECT_EQ(ado.ExecuteSQL(
                  conn, QStringLiteral("INSERT INTO QUESTIONLINK (obj_index, ques_index) VALUES (1, 2)")),
              1);
}

TEST_F(SchemaTest, ScriptsAreCompiledIntoTheProgram) {
    for (DatabaseKind kind : database::AllDatabaseKinds()) {
        if (ExpectedTables().count(kind) == 0)
            continue;
        EXPECT_TRUE(database::SchemaScript(kind).contains(QStringLiteral("CREATE TABLE")))
            << database::DatabaseFileName(kind).toStdString();
    }
}

} // namespace
