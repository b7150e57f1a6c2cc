/*
 * Maps each database kind to its data-folder file name and to the resource scripts that make up
 * its schema, and builds new files from them. SchemaScript joins a kind's scripts into one text.
 * BuildDatabaseFile and CreateDatabaseFromScript both pass a script to Build, which makes the
 * empty file, opens it and, in one transaction, runs the script, drops the omitted columns and
 * tables, writes the password and commits. Any failure after the file exists removes it, so a
 * failed build leaves nothing at the path.
 */
#include "database/SchemaBuilder.h"

#include "database/AdoError.h"
#include "database/DatabasePassword.h"
#include "database/Sqlite.h"
#include "platform/Files.h"

#include <QFile>
#include <array>

namespace database {
namespace {

// A kind's script is its scripts run in order: tables that several kinds of file share live in one
// script of their own, so their copies cannot drift apart.
struct KindInfo {
    DatabaseKind kind;
    const char* fileName;
    // Entries not given are null, because aggregate initialisation fills the rest of the array.
    // SchemaScript stops at the first null, so Test, with four scripts, reads four.
    std::array<const char*, 5> scripts;
};

constexpr KindInfo kKinds[] = {
    {DatabaseKind::Admin, "ADMIN.mdb", {"admin.sql"}},
    {DatabaseKind::Main, "MAIN.mdb", {"main.sql"}},
    {DatabaseKind::TestList, "TLIST.mdb", {"test_list.sql"}},
    {DatabaseKind::ItemBank, "TemplateItemBank.MDB", {"item_bank.sql"}},
    {DatabaseKind::Test,
     "TemplateTest.MDB",
     {"test.sql", "test_info.sql", "test_misc.sql", "test_postback.sql"}},
    {DatabaseKind::OnlineTest,
     "TemplateTestOL.MDB",
     {"online_test.sql", "test_info.sql", "test_postback.sql", "test_contents.sql"}},
    {DatabaseKind::BackupTest,
     "TemplateTestBackup.MDB",
     {"backup_test.sql", "test_info.sql", "test_misc.sql", "test_postback.sql", "test_contents.sql"}},
    // An instruction backup is opened like a main database, so it has the main database's tables.
    {DatabaseKind::InstructionBank, "TemplateInstructionBank.MDB", {"main.sql"}},
    {DatabaseKind::Report, "TemplateReport.mdb", {"report.sql"}},
    {DatabaseKind::AnswerSheetReport, "ASRPT.mdb", {"answer_sheet_report.sql"}},
};

const KindInfo& Info(DatabaseKind kind) {
    for (const KindInfo& info : kKinds)
        if (info.kind == kind)
            return info;
    // A kind missing from kKinds falls back to the first entry, Admin.
    return kKinds[0];
}

// Leaves out what an older layout lacks.
void Omit(sqlite3* db, const SchemaBuildOptions& options) {
    // Columns are dropped before tables, so a table named in both lists still exists when its
    // columns go. Every name is quoted, so a space or a quote in a name cannot break the
    // statement.
    for (auto it = options.omittedColumns.cbegin(); it != options.omittedColumns.cend(); ++it)
        for (const QString& column : it.value())
            sqlite::ExecuteAll(db,
                               QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                                   .arg(sqlite::QuoteIdentifier(it.key()), sqlite::QuoteIdentifier(column)));
    for (const QString& table : options.omittedTables)
        sqlite::ExecuteAll(db, QStringLiteral("DROP TABLE %1").arg(sqlite::QuoteIdentifier(table)));
}

bool Build(const QString& path, const QString& script, const SchemaBuildOptions& options, QString* error) {
    // An empty file is an empty database; made first, it has the mode of the program's new files.
    const platform::FileError created = platform::CreateNewFile(path);
    if (created != platform::FileError::None) {
        if (error)
            *error = created == platform::FileError::TargetExists
                         ? QStringLiteral("The file %1 exists already.").arg(path)
                         : QStringLiteral("The file %1 cannot be created.").arg(path);
        return false;
    }
    try {
        // db lives only inside the try block. On a throw it is closed, which discards the open
        // transaction, before the handler removes the file.
        sqlite::DatabaseHandle db = sqlite::OpenFile(path);
        sqlite::ExecuteAll(db.get(), QStringLiteral("BEGIN"));
        sqlite::ExecuteAll(db.get(), script);
        Omit(db.get(), options);
        // With no password given, the value that DatabasePassword() makes is written.
        WriteFilePassword(db.get(), options.password.value_or(DatabasePassword()));
        sqlite::ExecuteAll(db.get(), QStringLiteral("COMMIT"));
        return true;
    } catch (const CAdoError& failure) {
        QFile::remove(path);
        if (error)
            *error = failure.Description();
        return false;
    }
}

} // namespace

QList<DatabaseKind> AllDatabaseKinds() {
    QList<DatabaseKind> kinds;
    for (const KindInfo& info : kKinds)
        kinds << info.kind;
    return kinds;
}

QString DatabaseFileName(DatabaseKind kind) {
    return QString::fromLatin1(Info(kind).fileName);
}

QString SchemaScript(DatabaseKind kind) {
    QString script;
    for (const char* name : Info(kind).scripts) {
        if (!name)
            break;
        QFile file(QStringLiteral(":/schema/") + QString::fromLatin1(name));
        // One unreadable resource empties the whole result, which BuildDatabaseFile reports as a
        // missing schema.
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        // The newline keeps the last line of one script from running into the first line of the
        // next.
        script += QString::fromUtf8(file.readAll()) + u'\n';
    }
    return script;
}

bool BuildDatabaseFile(DatabaseKind kind, const QString& path, const SchemaBuildOptions& options,
                       QString* error) {
    const QString script = SchemaScript(kind);
    if (script.isEmpty()) {
        if (error)
            *error = QStringLiteral("The schema of %1 is missing.").arg(DatabaseFileName(kind));
        return false;
    }
    return Build(path, script, options, error);
}

bool CreateDatabaseFromScript(const QString& path, const QString& script, const QString& password,
                              QString* error) {
    SchemaBuildOptions options;
    // The password is always set here, so an empty one is passed on as empty rather than replaced
    // by the default.
    options.password = password;
    return Build(path, script, options, error);
}

} // namespace database
