/*
 * Wraps one SQLite database handle as an ADO-style connection that raises CAdoError on failure.
 * Open resolves the path, opens the file and checks the password; only then does the constructor,
 * reachable only through the private tag, take the handle. Statements and recordset layouts are
 * cached by their exact SQL text, and both caches are dropped together whenever the file's
 * schema_version changes. Transactions nest through level_: the outermost is BEGIN IMMEDIATE and
 * inner ones are savepoints named level2, level3 and so on. Commit and rollback first check
 * whether the engine has already ended the transaction.
 */
#include "database/AdoConnection.h"

#include "database/AdoError.h"
#include "database/DatabasePassword.h"
#include "platform/Paths.h"

#include <sqlite3.h>

namespace {

// Level n gives "leveln"; the outermost level is a plain BEGIN, so no "level1" savepoint is ever
// made.
QString SavepointName(int level) {
    return QStringLiteral("level%1").arg(level);
}

CAdoError NoTransaction() {
    return CAdoError(ado::adErrIllegalOperation, QStringLiteral("No transaction is active."),
                     QStringLiteral("ADODB.Connection"));
}

} // namespace

QString DatabaseFilePath(const QString& path) {
    return platform::ResolveFilePath(platform::ToNativePath(path));
}

// The connection object is built only after the password check has passed, so a failed check
// leaves no connection behind.
AdoConnectionPtr CAdoConnection::Open(const QString& path, const QString& password) {
    const QString native = DatabaseFilePath(path);
    database::sqlite::DatabaseHandle db = database::sqlite::OpenFile(native);
    database::CheckFilePassword(db.get(), password);
    return std::make_shared<CAdoConnection>(Private{}, std::move(db), native);
}

CAdoConnection::CAdoConnection(Private, database::sqlite::DatabaseHandle db, QString path)
    : db_(std::move(db)), path_(std::move(path)) {
    openMark_.emplace(path_);
}

// The cached statements are cleared before the handle is reset, so they are finalised while the
// file is still open. level_ goes back to 0 because closing the handle ends any open transaction.
void CAdoConnection::Close() {
    prepared_.Clear();
    layouts_.Clear();
    schemaVersion_ = -1;
    db_.reset();
    openMark_.reset();
    level_ = 0;
}

sqlite3* CAdoConnection::Handle() const {
    if (!db_)
        throw CAdoError(ado::adErrObjectClosed,
                        QStringLiteral("Operation is not allowed when the object is closed."),
                        QStringLiteral("ADODB.Connection"));
    return db_.get();
}

// Cached by exact SQL text, so two spellings of the same statement are two entries among the 128
// kept.
database::sqlite::Statement& CAdoConnection::Prepared(const QString& sql) {
    if (auto found = prepared_.Find(sql))
        return *found;
    auto statement = std::make_shared<database::sqlite::Statement>(Handle(), sql);
    prepared_.Keep(sql, statement);
    return *statement;
}

long long CAdoConnection::RunPrepared(const QString& sql, const QVariantList& params) {
    database::sqlite::Statement& statement = Prepared(sql);
    // Resets the statement even when binding or stepping throws, so the cached statement can run
    // again.
    database::sqlite::ResetOnExit reset(statement);
    statement.Bind(params);
    while (statement.Step()) {
    }
    return sqlite3_changes64(Handle());
}

void CAdoConnection::RefreshSchema() {
    // The version first: should the schema change in between, the layouts are made from a newer
    // schema than the version they carry and are only made again once more.
    database::sqlite::Statement& version = Prepared(QStringLiteral("PRAGMA schema_version"));
    long long current = -1;
    {
        database::sqlite::ResetOnExit reset(version);
        if (version.Step())
            current = version.ColumnInt64(0);
    }
    if (current == schemaVersion_)
        return;
    // Running a statement that reads the file compares the schema cookie and reloads the schema
    // when another connection has changed it.
    prepared_.Clear();
    layouts_.Clear();
    // A fresh statement, not a cached one, because both caches were just emptied.
    database::sqlite::Statement check(Handle(), QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
    check.Step();
    // Records the version read before the reload. Since schemaVersion_ starts at -1, the first
    // call always passes through here.
    schemaVersion_ = current;
}

std::shared_ptr<const CRecordsetLayout> CAdoConnection::Layout(const QString& sql) {
    // Refreshes first, so a cached layout never outlives the schema it was made from.
    RefreshSchema();
    if (auto found = layouts_.Find(sql))
        return found;
    auto layout = CRecordsetLayout::Make(Handle(), sql);
    layouts_.Keep(sql, layout);
    return layout;
}

// Goes through ExecuteAll rather than the cache, so several statements separated by ";" can run.
long long CAdoConnection::Execute(const QString& sql, const QVariantList& params) {
    return database::sqlite::ExecuteAll(Handle(), sql, params);
}

int CAdoConnection::BeginTrans() {
    if (level_ == 0)
        RunPrepared(QStringLiteral("BEGIN IMMEDIATE"), {});
    else
        RunPrepared(QStringLiteral("SAVEPOINT ") + SavepointName(level_ + 1), {});
    // Example: three calls run BEGIN IMMEDIATE, SAVEPOINT level2 and SAVEPOINT level3, and return
    // 1, 2 and 3. A throw leaves level_ unchanged.
    return ++level_;
}

void CAdoConnection::CommitTrans() {
    // Once the engine is back in autocommit, the counted transaction no longer exists. The commit
    // then raises NoTransaction.
    if (level_ > 0 && sqlite3_get_autocommit(Handle()))
        level_ = 0; // the engine rolled the transaction back after an error
    if (level_ == 0)
        throw NoTransaction();
    if (level_ == 1)
        RunPrepared(QStringLiteral("COMMIT"), {});
    else
        RunPrepared(QStringLiteral("RELEASE ") + SavepointName(level_), {});
    --level_;
}

void CAdoConnection::RollbackTrans() {
    // Unlike commit, this case returns quietly, because the rollback the caller asked for has
    // already happened.
    if (level_ > 0 && sqlite3_get_autocommit(Handle())) {
        level_ = 0; // the engine has rolled it back already
        return;
    }
    if (level_ == 0)
        throw NoTransaction();
    if (level_ == 1) {
        database::sqlite::ExecuteAll(Handle(), QStringLiteral("ROLLBACK"));
    } else {
        const QString name = SavepointName(level_);
        // ROLLBACK TO undoes the savepoint's changes but keeps it open, and RELEASE then removes
        // it. The outer transaction continues.
        database::sqlite::ExecuteAll(Handle(), QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(name));
    }
    --level_;
}
