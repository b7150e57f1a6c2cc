/*
 * Wraps the SQLite C interface for the database layer: it opens files with fixed connection
 * settings, prepares and steps statements, binds Qt values, reads columns back as Qt values and
 * runs multi-statement scripts. Failures are raised as CAdoError, with codes that ResultToHresult
 * derives from SQLite result codes. Statement owns one prepared statement for its whole life,
 * while ExecuteAll prepares, runs and finalises each statement of a text in turn.
 */
#include "database/Sqlite.h"

#include "database/AdoError.h"
#include "database/ColumnType.h"
#include "platform/DateText.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace database::sqlite {
namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

void BindTo(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value) {
    int rc = SQLITE_OK;
    // An invalid or null QVariant binds SQL NULL. Bool is tested before the integer case, so a
    // bool binds as 0 or 1.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else if (value.typeId() == QMetaType::Bool) {
        rc = sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
    } else if (IsIntegerValue(value)) {
        rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
    } else if (IsFloatValue(value)) {
        rc = sqlite3_bind_double(stmt, index, value.toDouble());
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because bytes is destroyed
        // when this branch ends.
        rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                 SQLITE_TRANSIENT);
    } else {
        // Dates go in as the ISO text that DATETIME columns hold.
        QString text;
        if (value.typeId() == QMetaType::QDateTime)
            text = platform::ToIsoText(value.toDateTime());
        else if (value.typeId() == QMetaType::QDate)
            text = platform::ToIsoText(value.toDate().startOfDay());
        else
            text = value.toString();
        const QByteArray utf8 = text.toUtf8();
        rc = sqlite3_bind_text64(stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        ThrowLastError(db, rc);
}

void BindAll(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& params) {
    const int count = sqlite3_bind_parameter_count(stmt);
    // Only min(parameter count, params.size()) slots are bound. With two parameters and three
    // values, the third value is ignored; with three parameters and two values, ?3 stays NULL.
    for (int i = 0; i < count && i < params.size(); ++i)
        BindTo(db, stmt, i + 1, params[i]);
}

void Exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        ThrowLastError(db, rc);
}

} // namespace

void DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

DatabaseHandle OpenFile(const QString& nativePath) {
    const QFileInfo info(nativePath);
    // The open below has no SQLITE_OPEN_CREATE flag, so a missing path or a folder is caught here
    // first and gets a file-not-found error instead of the engine's can't-open code.
    if (!info.isFile())
        throw CAdoError(ado::STG_E_FILENOTFOUND, QStringLiteral("Could not find file '%1'.").arg(nativePath));
    sqlite3* raw = nullptr;
    // Only one thread uses a connection, so the engine need not lock it for every call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(nativePath).constData(), &raw, flags, nullptr);
    // SQLite usually returns a handle even when the open fails, so it is owned at once and closed
    // on the throw below. Only a null raw leaves no message to read.
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK) {
        const int hresult = rc == SQLITE_CANTOPEN ? ado::STG_E_ACCESSDENIED : ResultToHresult(rc);
        const QString text = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory");
        throw CAdoError(hresult, QStringLiteral("%1 (%2)").arg(text, nativePath));
    }
    // Extended codes let ResultToHresult tell a unique or primary-key violation apart from other
    // constraint failures.
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMilliseconds);
    // Reading the journal mode reads the file header, so a file that is not a database fails here.
    Exec(db.get(), "PRAGMA journal_mode=DELETE");
    Exec(db.get(), "PRAGMA synchronous=FULL");
    return db;
}

int ResultToHresult(int sqliteCode) {
    switch (sqliteCode) {
    // Exact extended codes are matched first; any other code falls to its primary code in the low
    // 8 bits. For example, SQLITE_CONSTRAINT_NOTNULL becomes SQLITE_CONSTRAINT and so
    // DB_E_ERRORSINCOMMAND, while SQLITE_CONSTRAINT_UNIQUE stops here as DB_E_INTEGRITYVIOLATION.
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return ado::DB_E_INTEGRITYVIOLATION;
    default:
        break;
    }
    switch (sqliteCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ado::E_FAIL;
    case SQLITE_CONSTRAINT:
    case SQLITE_ERROR:
        return ado::DB_E_ERRORSINCOMMAND;
    case SQLITE_CANTOPEN:
        return ado::STG_E_ACCESSDENIED;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ado::STG_E_INVALIDHEADER;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ado::DB_SEC_E_PERMISSIONDENIED;
    case SQLITE_FULL:
        return ado::STG_E_MEDIUMFULL;
    case SQLITE_MISMATCH:
        return ado::DB_E_CANTCONVERTVALUE;
    case SQLITE_TOOBIG:
        return ado::DB_E_DATAOVERFLOW;
    default:
        return ado::E_UNEXPECTED;
    }
}

void ThrowLastError(sqlite3* db, int sqliteCode) {
    const QString text =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(sqliteCode));
    throw CAdoError(ResultToHresult(sqliteCode), text);
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db) {
    if (!db)
        throw CAdoError(ado::adErrObjectClosed, QStringLiteral("The connection is closed."),
                        QStringLiteral("ADODB"));
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // The statement is finalised and cleared before the throw, because the destructor does not
        // run when a constructor throws.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        ThrowLastError(db, rc);
    }
    // SQL made only of blanks or comments prepares successfully but yields no statement. It is
    // rejected here, so every Statement holds a real one.
    if (!stmt_)
        throw CAdoError(ado::DB_E_ERRORSINCOMMAND, QStringLiteral("The statement is empty."));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::Bind(const QVariantList& params) {
    BindAll(db_, stmt_, params);
}

void Statement::BindValue(int index, const QVariant& value) {
    BindTo(db_, stmt_, index, value);
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is kept by the statement until it is reset; take its text first.
    const QString text = QString::fromUtf8(sqlite3_errmsg(db_));
    // The extended code is taken so that unique and primary-key violations map to
    // DB_E_INTEGRITYVIOLATION.
    const int code = sqlite3_extended_errcode(db_);
    sqlite3_reset(stmt_);
    throw CAdoError(ResultToHresult(code), text);
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    // Clearing the bindings sets every parameter back to NULL, so a reused statement keeps no
    // values from its last run.
    sqlite3_clear_bindings(stmt_);
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::ColumnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QVariant Statement::Column(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                          sqlite3_column_bytes(stmt_, column)));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(stmt_, column);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, column)));
    }
    default:
        return QVariant();
    }
}

long long Statement::ColumnInt64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::ReadOnly() const {
    return sqlite3_stmt_readonly(stmt_) != 0;
}

long long ExecuteAll(sqlite3* db, const QString& sql, const QVariantList& params) {
    if (!db)
        throw CAdoError(ado::adErrObjectClosed, QStringLiteral("The connection is closed."),
                        QStringLiteral("ADODB"));
    const QByteArray text = sql.toUtf8();
    const char* next = text.constData();
    const char* const end = text.constData() + text.size();
    long long changed = 0;
    // Each pass prepares one statement starting at next and moves next to its tail. So "CREATE
    // TABLE a(x); INSERT INTO a VALUES(1);" runs as two statements, and an empty text runs none
    // and returns 0.
    while (next < end) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, next, static_cast<int>(end - next), &raw, &tail);
        // The statement is owned before the error check, so it is finalised on every path, throws
        // included.
        StatementHandle stmt(raw);
        if (rc != SQLITE_OK)
            ThrowLastError(db, rc);
        next = tail ? tail : end;
        if (!stmt) // only blanks or comments were left
            continue;
        BindAll(db, stmt.get(), params);
        int step = SQLITE_ROW;
        // Rows that a statement returns are stepped past and dropped; only its completion matters.
        while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        }
        if (step != SQLITE_DONE)
            ThrowLastError(db, sqlite3_extended_errcode(db));
        // The count is read after each statement, so the result reflects the last one run; two
        // UPDATEs return the second one's count.
        changed = sqlite3_changes64(db);
    }
    return changed;
}

QString QuoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString FindTable(sqlite3* db, const QString& table) {
    // NOCASE matches ASCII letters without regard to case, and the name returned is the spelling
    // stored in the schema, so asking for items finds Items.
    Statement stmt(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                                      "COLLATE NOCASE"));
    stmt.BindValue(1, table);
    return stmt.Step() ? stmt.Column(0).toString() : QString();
}

QStringList TableColumns(sqlite3* db, const QString& table) {
    // A table that does not exist yields no rows and so an empty list.
    Statement stmt(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    stmt.BindValue(1, table);
    QStringList columns;
    while (stmt.Step())
        columns << stmt.Column(0).toString();
    return columns;
}

} // namespace database::sqlite
