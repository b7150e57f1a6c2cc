/*
 * Checks the files that database::BuildDatabaseFile makes from each kind's compiled schema script:
 * which tables exist with how many columns, how leaving columns or tables out produces older
 * layouts, which tables kinds share, the seed rows each script inserts, and the unique keys that
 * turn a repeated id into DB_E_INTEGRITYVIOLATION. ExpectedTables is the reference the tests
 * compare against, and SchemaTest numbers each built file so several files of one kind can share
 * the test folder. Column counts are taken as the readers take them, from "select * from" through
 * the ado wrapper.
 */
#include "tests/database/DatabaseTestSupport.h"

#include <map>

using database::DatabaseKind;
using database_testing::DatabaseTest;

namespace {

// Every table of every kind of file with its number of columns in the newest layout. The readers
// tell layouts apart by these counts.
const std::map<DatabaseKind, std::map<QString, int>>& ExpectedTables() {
    // Built once, on first use, by a lambda called at once; every later call returns the same map.
    static const std::map<DatabaseKind, std::map<QString, int>> tables = [] {
        // Makes the eight category tables of a prefix, each with 3 columns: categories("KEYW")
        // gives KEYW1 to KEYW8.
        auto categories = [](const char* prefix) {
            std::map<QString, int> eight;
            for (int n = 1; n <= 8; ++n)
                eight[QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n)] = 3;
            return eight;
        };
        std::map<DatabaseKind, std::map<QString, int>> all;
        all[DatabaseKind::Admin] = {{"ADMIN", 9}, {"MAXID", 1}};
        all[DatabaseKind::Main] = {
            {"MAIN", 30},        {"MAXID", 1},       {"INSTRUCTION", 15},     {"ATTRLABEL", 1},
            {"SYSKEYWLABEL", 1}, {"DIFFDISCRIM", 5}, {"DIFFDISCRIMLABEL", 6},
        };
        // merge moves the sixteen ATTRIB and SYSKEYW tables into MAIN's map; none of their names
        // is already there.
        all[DatabaseKind::Main].merge(categories("ATTRIB"));
        all[DatabaseKind::Main].merge(categories("SYSKEYW"));
        // Copied after both merges, so an instruction bank expects every main table including the
        // categories.
        all[DatabaseKind::InstructionBank] = all[DatabaseKind::Main];
        all[DatabaseKind::TestList] = {{"TESTLIST", 18}};
        all[DatabaseKind::ItemBank] = {
            {"IBINFO", 31},    {"MISC", 3},          {"DIFFDISCRIM", 5},   {"DIFFDISCRIMLABEL", 6},
            {"KEYWLABEL", 1},  {"OBJECTIVE", 7},     {"QUESTIONLINK", 20}, {"COMMON", 25},
            {"ESSAY", 8},      {"FILLIN", 8},        {"MATCH", 10},        {"MCHOICE", 12},
            {"TRUEFALSE", 11}, {"EXTENDEDDATA", 29}, {"RESPONSEFREQ", 55},
        };
        all[DatabaseKind::ItemBank].merge(categories("KEYW"));
        // Test, online test and backup test differ: the online test has no MISC and 33 QUESTIONS
        // columns, the backup test 43 and two statistics tables.
        all[DatabaseKind::Test] = {{"QUESTIONS", 30}, {"INFO", 24}, {"MISC", 7}, {"POSTBACK", 39}};
        all[DatabaseKind::OnlineTest] = {
            {"QUESTIONS", 33}, {"INFO", 24}, {"POSTBACK", 39}, {"QUESCONTENTS", 30}};
        all[DatabaseKind::BackupTest] = {
            {"QUESTIONS", 43},    {"INFO", 24},   {"MISC", 7},          {"POSTBACK", 39},
            {"QUESCONTENTS", 30}, {"COMMON", 26}, {"RESPONSEFREQ", 56},
        };
        all[DatabaseKind::Report] = {{"DATA", 12}};
        all[DatabaseKind::AnswerSheetReport] = {{"NUMQUESTION", 1}};
        return all;
    }();
    return tables;
}

// The four secondary user-id columns, which the older-layout cases always leave out together.
const QStringList kSecondaryUsers = {"secondary2_userid", "secondary3_userid", "secondary4_userid",
                                     "secondary5_userid"};

class SchemaTest : public DatabaseTest {
protected:
    QString Build(DatabaseKind kind, const database::SchemaBuildOptions& options = {}) {
        const QString path = At(QStringLiteral("%1-%2").arg(++built_).arg(database::DatabaseFileName(kind)));
        QString error;
        EXPECT_TRUE(database::BuildDatabaseFile(kind, path, options, &error)) << error.toStdString();
        return path;
    }

    // Every table except the password table, with its column count, so comparing the whole map
    // catches extra and missing tables as well as wrong counts.
    std::map<QString, int> Tables(const AdoConnectionPtr& conn) {
        std::map<QString, int> tables;
        AdoRecordsetPtr names =
            Query(conn,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                 "name <> ?1"),
                  {QString::fromLatin1(database::kPasswordTable)});
        // A failed query leaves names null and yields an empty map, which then fails the
        // comparison.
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
        // GetFieldCount counts the recordset's fields.
        return ado.GetFieldCount(rs);
    }

    // Count of files built in this test, used only for their names.
    int built_ = 0;

    int Rows(const AdoConnectionPtr& conn, const QString& table) {
        // count starts at -1, so a count the call leaves unset cannot match any expected number of
        // rows.
        int count = -1;
        ado.GetRecordCountViaSQL(conn, QStringLiteral("select * from ") + table, count);
        return count;
    }
};

TEST_F(SchemaTest, EveryFileHasTheTablesAndColumnCountsOfItsKind) {
    for (const auto& [kind, expected] : ExpectedTables()) {
        // Names the file kind in any failure inside the loop.
        SCOPED_TRACE(database::DatabaseFileName(kind).toStdString());
        AdoConnectionPtr conn = Connect(Build(kind));
        EXPECT_EQ(Tables(conn), expected);
    }
}

TEST_F(SchemaTest, OlderLayoutsAreMadeByLeavingColumnsOut) {
    const QStringList ibinfo4x = {"csDateLastDuplicated", "csDateLastAdded", "uMaskMode", "uReserved"};
    const QStringList main4x = {"csDateLastDuplicated", "csDateLastAdded", "uMaskMode", "uReserved"};
    const QStringList instruction4x = {"uMaskMode", "csReserved", "uReserved1", "uReserved2"};
    // INFO loses the secondary users and three font columns: 24 less 7 is 17.
    const QStringList info65 = kSecondaryUsers + QStringList{"same_font", "font_type", "font_size"};
    // Each case names columns left out of one table and the count that remains, e.g. IBINFO's 31
    // less the 4 secondary users is 27, and less 4 more is 23.
    const struct {
        DatabaseKind kind;
        const char* table;
        QStringList omitted;
        int columns;
    } cases[] = {
        {DatabaseKind::ItemBank, "IBINFO", {}, 31},
        {DatabaseKind::ItemBank, "IBINFO", kSecondaryUsers, 27},
        {DatabaseKind::ItemBank, "IBINFO", kSecondaryUsers + ibinfo4x, 23},
        {DatabaseKind::Main, "INSTRUCTION", kSecondaryUsers, 11},
        {DatabaseKind::Main, "INSTRUCTION", kSecondaryUsers + instruction4x, 7},
        {DatabaseKind::Main, "MAIN", kSecondaryUsers, 26},
        {DatabaseKind::Main, "MAIN", kSecondaryUsers + main4x, 22},
        {DatabaseKind::Admin, "ADMIN", {"csDateTimeLogin", "csDateTimeLogout", "csSignatureLogin"}, 6},
        {DatabaseKind::TestList, "TESTLIST", kSecondaryUsers, 14},
        {DatabaseKind::TestList, "TESTLIST", kSecondaryUsers + QStringList{"DateTimePostback"}, 13},
        {DatabaseKind::Test, "INFO", info65, 17},
        {DatabaseKind::Test, "INFO", info65 + QStringList{"DateTimePostback"}, 16},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        database::SchemaBuildOptions layout;
        // The first case omits nothing and so builds the full 31-column layout.
        if (!c.omitted.isEmpty())
            layout.omittedColumns[table] = c.omitted;
        // A new file is built for every case.
        EXPECT_EQ(FieldCount(Connect(Build(c.kind, layout)), table), c.columns) << c.table;
    }

    // The base item bank has no MISC table either, and OBJECTIVE lacks its last question id.
    database::SchemaBuildOptions base;
    base.omittedTables = QStringList{"MISC"};
    // OBJECTIVE drops to 6 of its 7 columns.
    base.omittedColumns[QStringLiteral("OBJECTIVE")] = QStringList{"nIndexLastForQuestion"};
    AdoConnectionPtr conn = Connect(Build(DatabaseKind::ItemBank, base));
    EXPECT_EQ(FieldCount(conn, QStringLiteral("OBJECTIVE")), 6);
    EXPECT_EQ(ado.IsTableAvailable(conn, QStringLiteral("misc")), 0);

    // A file is never built over an existing one.
    QString error;
    // conn's file already exists, so the build fails and explains why in error.
    EXPECT_FALSE(database::BuildDatabaseFile(DatabaseKind::ItemBank, conn->FilePath(), {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SchemaTest, TablesThatKindsShareHaveOneLayout) {
    // Builds a fresh file of the kind and lists the table's columns as "name TYPE" in declared
    // order, so equality checks names, declared types and order together.
    auto layout = [&](DatabaseKind kind, const QString& table) {
        AdoConnectionPtr conn = Connect(Build(kind));
        AdoRecordsetPtr rs =
            Query(conn, QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"), {table});
        QStringList columns;
        while (rs && !rs->IsEOF()) {
            columns << rs->GetValue(0).toString() + u' ' + rs->GetValue(1).toString();
            rs->MoveNext();
        }
        return columns;
    };
    for (const char* table : {"INFO", "POSTBACK"}) {
        const QString name = QString::fromLatin1(table);
        EXPECT_EQ(layout(DatabaseKind::OnlineTest, name), layout(DatabaseKind::Test, name)) << table;
        EXPECT_EQ(layout(DatabaseKind::BackupTest, name), layout(DatabaseKind::Test, name)) << table;
    }
    EXPECT_EQ(layout(DatabaseKind::BackupTest, QStringLiteral("MISC")),
              layout(DatabaseKind::Test, QStringLiteral("MISC")));
    EXPECT_EQ(layout(DatabaseKind::BackupTest, QStringLiteral("QUESCONTENTS")),
              layout(DatabaseKind::OnlineTest, QStringLiteral("QUESCONTENTS")));
    // Online and backup tests extend the test's entries.
    const QStringList questions = layout(DatabaseKind::Test, QStringLiteral("QUESTIONS"));
    // The online test's first 30 columns are the test's 30, and the backup test's first 33 are the
    // online test's 33.
    EXPECT_EQ(layout(DatabaseKind::OnlineTest, QStringLiteral("QUESTIONS")).mid(0, 30), questions);
    EXPECT_EQ(layout(DatabaseKind::BackupTest, QStringLiteral("QUESTIONS")).mid(0, 33),
              layout(DatabaseKind::OnlineTest, QStringLiteral("QUESTIONS")));
    // A backup test carries the item bank's statistics with the item bank's id in front.
    for (const char* table : {"COMMON", "RESPONSEFREQ"}) {
        const QString name = QString::fromLatin1(table);
        // With bank_index in front, COMMON grows from 25 to 26 columns and RESPONSEFREQ from 55 to
        // 56.
        EXPECT_EQ(layout(DatabaseKind::BackupTest, name),
                  QStringList{"bank_index INTEGER"} + layout(DatabaseKind::ItemBank, name))
            << table;
    }
    // An instruction backup is opened like a main database.
    for (const auto& [table, columns] : ExpectedTables().at(DatabaseKind::Main))
        EXPECT_EQ(layout(DatabaseKind::InstructionBank, table), layout(DatabaseKind::Main, table))
            << table.toStdString();
    // DIFFDISCRIM and DIFFDISCRIMLABEL have one layout in item banks and main databases.
    for (const char* table : {"DIFFDISCRIM", "DIFFDISCRIMLABEL"}) {
        const QString name = QString::fromLatin1(table);
        EXPECT_EQ(layout(DatabaseKind::ItemBank, name), layout(DatabaseKind::Main, name)) << table;
    }
}

TEST_F(SchemaTest, SeedRows) {
    // Rows each script inserts into a new file; 0 means the table starts empty.
    const struct {
        DatabaseKind kind;
        const char* table;
        int rows;
    } cases[] = {
        {DatabaseKind::Admin, "ADMIN", 1},
        {DatabaseKind::Admin, "MAXID", 1},
        {DatabaseKind::Main, "MAIN", 0},
        {DatabaseKind::Main, "MAXID", 1},
        {DatabaseKind::Main, "INSTRUCTION", 0},
        {DatabaseKind::Main, "ATTRLABEL", 8},
        {DatabaseKind::Main, "SYSKEYWLABEL", 8},
        {DatabaseKind::Main, "DIFFDISCRIM", 5},
        {DatabaseKind::Main, "DIFFDISCRIMLABEL", 1},
        {DatabaseKind::TestList, "TESTLIST", 0},
        {DatabaseKind::Test, "INFO", 1},
        {DatabaseKind::Test, "MISC", 1},
        {DatabaseKind::Test, "QUESTIONS", 0},
        {DatabaseKind::OnlineTest, "INFO", 1},
        {DatabaseKind::BackupTest, "INFO", 1},
        {DatabaseKind::BackupTest, "MISC", 1},
        {DatabaseKind::Report, "DATA", 0},
        {DatabaseKind::AnswerSheetReport, "NUMQUESTION", 1},
    };
    // Each case builds its own file.
    for (const auto& c : cases)
        EXPECT_EQ(Rows(Connect(Build(c.kind)), QString::fromLatin1(c.table)), c.rows)
            << database::DatabaseFileName(c.kind).toStdString() << " " << c.table;

    AdoConnectionPtr admin = Connect(Build(DatabaseKind::Admin));
    // The administrator's seed row has userid 0.
    AdoRecordsetPtr administrator = Query(admin, QStringLiteral("select * from ADMIN where userid = 0"));
    QString name;
    ado.GetFieldString(administrator, QStringLiteral("name"), name);
    EXPECT_EQ(name, "Administrator");
    EXPECT_GE(ado.GetFieldDefinedSize(administrator, QStringLiteral("password")),
              128); // a password hash fits
    // The login signature column has a declared size of 50.
    EXPECT_EQ(ado.GetFieldDefinedSize(administrator, QStringLiteral("csSignatureLogin")), 50);

    AdoConnectionPtr main = Connect(Build(DatabaseKind::Main));
    // Every one of the sixteen ATTRIB and SYSKEYW tables holds a '<None>' row with index 0.
    for (const char* prefix : {"ATTRIB", "SYSKEYW"}) {
        for (int n = 1; n <= 8; ++n) {
            int index = -1;
            // Both %2 take n, so the query looks in data3 for ATTRIB3, and so on.
            EXPECT_EQ(ado.GetFirstRowFieldLong(main,
                                               QStringLiteral("select * from %1%2 where data%2 = '<None>'")
                                                   .arg(QLatin1String(prefix))
                                                   .arg(n),
                                               QStringLiteral("index"), index),
                      1);
            EXPECT_EQ(index, 0) << prefix << n;
        }
    }
    AdoConnectionPtr test = Connect(Build(DatabaseKind::BackupTest));
    AdoRecordsetPtr misc = Query(test, QStringLiteral("select * from MISC "));
    EXPECT_GE(ado.GetFieldDefinedSize(misc, QStringLiteral("csPassword")), 128);
    AdoRecordsetPtr questions = Query(test, QStringLiteral("select * from QUESTIONS"));
    // QUESTIONS in a backup test declares ques_pos with size 234 and match_index as a small
    // integer.
    EXPECT_EQ(ado.GetFieldDefinedSize(questions, QStringLiteral("ques_pos")), 234);
    EXPECT_EQ(ado.GetFieldType(questions, QStringLiteral("match_index")), ado::adSmallInt);
}

TEST_F(SchemaTest, ItemBankSeedRowsAndDeclaredSizes) {
    AdoConnectionPtr conn = Connect(Build(DatabaseKind::ItemBank));
    EXPECT_EQ(Rows(conn, QStringLiteral("IBINFO")), 1);
    EXPECT_EQ(Rows(conn, QStringLiteral("MISC")), 1);
    EXPECT_EQ(Rows(conn, QStringLiteral("DIFFDISCRIMLABEL")), 1);
    EXPECT_EQ(Rows(conn, QStringLiteral("KEYWLABEL")), 8);
    // KEYW1 to KEYW8 each hold one '<None>' row with index 0, owned by user 0, in a 50-character
    // data column.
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
        // Record numbers count from 1, so record k must be question type k.
        ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(levels, type), 1);
        EXPECT_EQ(ado.GetFieldLong(levels, QStringLiteral("ques_type")), type);
        // In every seed row the low difficulty bound is above the high one, and the low
        // discrimination bound below the high one.
        EXPECT_GT(ado.GetFieldFloat(levels, QStringLiteral("difficulty_L")),
                  ado.GetFieldFloat(levels, QStringLiteral("difficulty_H")));
        EXPECT_LT(ado.GetFieldFloat(levels, QStringLiteral("discrimination_L")),
                  ado.GetFieldFloat(levels, QStringLiteral("discrimination_H")));
    }

    AdoRecordsetPtr info = Query(conn, QStringLiteral("select * from IBINFO"));
    EXPECT_EQ(ado.GetFieldDefinedSize(info, QStringLiteral("csDateLastAdded")), 20);
    EXPECT_GE(ado.GetFieldDefinedSize(info, QStringLiteral("passwordprotected")),
              128); // a password hash fits
    // The seed row sets secondary5_userid to -1.
    EXPECT_EQ(ado.GetFieldLong(info, QStringLiteral("secondary5_userid")), -1);
    EXPECT_EQ(ado.GetFieldType(info, QStringLiteral("public_use")), ado::adBoolean);
    EXPECT_EQ(ado.GetFieldType(info, QStringLiteral("created_date")), ado::adDate);
}

TEST_F(SchemaTest, ADuplicateIdIsDetectable) {
    const struct {
        DatabaseKind kind;
        const char* insert;
    } cases[] = {
        {DatabaseKind::ItemBank,
         R"(INSERT INTO QUESTIONLINK (obj_index, ques_index, ques_name) VALUES (1, 1, 'Q'))"},
        {DatabaseKind::ItemBank,
         R"(INSERT INTO MCHOICE (obj_index, ques_index, ques_name) VALUES (1, 1, 'Q'))"},
        {DatabaseKind::ItemBank, R"(INSERT INTO OBJECTIVE (obj_index, obj_name) VALUES (1, 'O'))"},
        {DatabaseKind::ItemBank, R"(INSERT INTO KEYW3 ("index", data3) VALUES (1, 'Algebra'))"},
        {DatabaseKind::Main, R"(INSERT INTO MAIN (bank_index, bank_name) VALUES (1, 'B'))"},
        {DatabaseKind::Main, R"(INSERT INTO INSTRUCTION (instruct_index, instruct_name) VALUES (1, 'I'))"},
        {DatabaseKind::Main, R"(INSERT INTO ATTRIB8 ("index", data8) VALUES (1, 'Grade 5'))"},
        {DatabaseKind::Main, R"(INSERT INTO SYSKEYW1 ("index", data1) VALUES (1, 'Algebra'))"},
        {DatabaseKind::Admin, R"(INSERT INTO ADMIN (userid, name) VALUES (1, 'Ann'))"},
        {DatabaseKind::TestList, R"(INSERT INTO TESTLIST (test_index, test_name) VALUES (1, 'T'))"},
    };
    // One file per kind, reused across cases; each case writes to a different table, so earlier
    // rows cannot cause a clash.
    std::map<DatabaseKind, AdoConnectionPtr> files;
    for (const auto& c : cases) {
        // A kind not seen yet gets a null pointer from the map, which triggers building its file.
        AdoConnectionPtr& conn = files[c.kind];
        if (!conn)
            conn = Connect(Build(c.kind));
        const QString sql = QString::fromLatin1(c.insert);
        ASSERT_EQ(ado.ExecuteSQL(conn, sql), 1) << c.insert;
        // The expected failure is prompted, so the fake is told to expect it.
        fakes.prompt.ExpectOk();
        EXPECT_EQ(ado.ExecuteSQL(conn, sql), ado::DB_E_INTEGRITYVIOLATION) << c.insert;
    }
    // Another question of the same objective is no duplicate.
    EXPECT_EQ(
        ado.ExecuteSQL(files[DatabaseKind::ItemBank],
                       QStringLiteral("INSERT INTO QUESTIONLINK (obj_index, ques_index) VALUES (1, 2)")),
        1);
}

TEST_F(SchemaTest, ScriptsAreCompiledIntoTheProgram) {
    // Both lists must cover the same number of kinds, or the table check would skip a kind without
    // failing.
    ASSERT_EQ(database::AllDatabaseKinds().size(), ExpectedTables().size());
    for (DatabaseKind kind : database::AllDatabaseKinds()) {
        // Each kind has a schema script that creates tables.
        EXPECT_TRUE(database::SchemaScript(kind).contains(QStringLiteral("CREATE TABLE")))
            << database::DatabaseFileName(kind).toStdString();
    }
}

} // namespace
