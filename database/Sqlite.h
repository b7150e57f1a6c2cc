#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// Thin RAII wrappers over the SQLite C interface, used inside the database layer only. Every
// failure is raised as a CAdoError carrying the result code the layer passes up.
namespace database::sqlite {

struct DatabaseCloser {
    void operator()(sqlite3* db) const;
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;

// Opens a database file with the connection settings every connection uses: never created (a
// missing file is an error), rollback journal (journal_mode=DELETE, never WAL, since files are
// copied whole and live in shared folders), synchronous=FULL and a busy timeout of 200 ms, after
// which a lock held by another connection surfaces as E_FAIL. A connection is used by one thread
// at a time (the engine does not serialise the calls made on it).
//
// A new database is an empty file made first with platform::CreateNewFile and then opened: the
// engine would make it readable and writable by its owner alone, while its journals take the
// database file's mode, so the group that shares the data folder can write both.
DatabaseHandle OpenFile(const QString& nativePath);

inline constexpr int kBusyTimeoutMilliseconds = 200;

// The result code passed up for an SQLite result code (extended codes included).
int ResultToHresult(int sqliteCode);

// Raises the connection's last error as a CAdoError.
[[noreturn]] void ThrowLastError(sqlite3* db, int sqliteCode);

// A prepared statement, finalised when the object goes. A statement that is kept for reuse is
// reset as soon as it has run, so that no read cursor blocks the writes of other workstations.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values to the parameters in order (?1, ?2, ...). Values beyond the statement's
    // parameter count are ignored; missing ones stay Null.
    void Bind(const QVariantList& params);
    void BindValue(int index, const QVariant& value); // index from 1

    // One step: true with a row, false when the statement is done. A failure resets the statement.
    bool Step();
    // Ends the run (releasing what the engine holds for it) and clears the bound values.
    void Reset();

    int ColumnCount() const;
    QString ColumnName(int column) const;
    // The column's value as stored: qlonglong, double, QString, QByteArray, or Null.
    QVariant Column(int column) const;
    long long ColumnInt64(int column) const;
    bool ReadOnly() const;

    sqlite3_stmt* Handle() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when it goes out of scope.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& statement) : statement_(statement) {}
    ~ResetOnExit() { statement_.Reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& statement_;
};

// Runs every statement of the text in turn, binding the values to each statement that has
// parameters. Returns the number of rows the last statement changed.
long long ExecuteAll(sqlite3* db, const QString& sql, const QVariantList& params = {});

// The name as a quoted SQL identifier.
QString QuoteIdentifier(const QString& name);

// The real name of a table, found without regard to case; empty when there is none.
QString FindTable(sqlite3* db, const QString& table);

// The column names of a table in order.
QStringList TableColumns(sqlite3* db, const QString& table);

} // namespace database::sqlite
