#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Building database files from SQL scripts. One script per kind of file (resources/schema/*.sql,
// compiled into the library) is the single source of its tables, column order, declared types and
// sizes, unique indexes and seed rows; files of a kind are built from it (the templates of the
// data folder, test fixtures).
namespace database {

enum class DatabaseKind {
    Admin,             // "ADMIN.mdb": user accounts and logins
    Main,              // "MAIN.mdb": item-bank list, instructions, attributes, system keywords, levels
    TestList,          // "TLIST.mdb": the list of tests
    ItemBank,          // "TemplateItemBank.MDB": an item bank
    Test,              // "TemplateTest.MDB": a test
    OnlineTest,        // "TemplateTestOL.MDB": an online test (.TOL)
    BackupTest,        // "TemplateTestBackup.MDB": a backup test (.bkt)
    InstructionBank,   // "TemplateInstructionBank.MDB": an instruction backup (.BKI)
    Report,            // "TemplateReport.mdb": the report work database
    AnswerSheetReport, // "ASRPT.mdb": the answer-sheet report database
};

// Every kind, in the order above.
QList<DatabaseKind> AllDatabaseKinds();

// The name of the kind's file in the data folder.
QString DatabaseFileName(DatabaseKind kind);

// The kind's schema script.
QString SchemaScript(DatabaseKind kind);

struct SchemaBuildOptions {
    // The database password of the file; the program's setting when not given.
    std::optional<QString> password;
    // An older layout, for upgrade tests: tables and columns (table -> columns) left out.
    QStringList omittedTables;
    QMap<QString, QStringList> omittedColumns;
};

// Builds a file of the kind at path, which must not exist yet. On failure nothing is left at path,
// the reason goes to `error` and the result is false.
bool BuildDatabaseFile(DatabaseKind kind, const QString& path, const SchemaBuildOptions& options = {},
                       QString* error = nullptr);

// Runs the script on a new file at path (it must not exist yet) in one transaction and gives the
// file the password (none when empty). On failure the file is removed, the error text goes to
// `error` and the result is false.
bool CreateDatabaseFromScript(const QString& path, const QString& script, const QString& password,
                              QString* error = nullptr);

} // namespace database
