#include "database/AdoConnection.h"

#include "database/AdoError.h"
#include "database/DatabasePassword.h"
#include "platform/Paths.h"

#include <sqlite3.h>

namespace {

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

AdoConnectionPtr CAdoConnection::Open(const QString& path, const QString& password) {
    const QString native = DatabaseFilePath(path);
    database::sqlite::DatabaseHandle db = database::sqlite::OpenFile(native);
    database::CheckFilePassword(db.get(), password);
    return std::make_shared<CAdoConnection>(Private{}, std::move(db), native);
}

CAdoConnection::CAdoConnection(Private, database::sqlite::DatabaseHandle db, QString path)
    : db_(std::move(db)), path_(std::move(path)) {}

void CAdoConnection::Close() {
    prepared_.clear();
    db_.reset();
    level_ = 0;
}

sqlite3* CAdoConnection::Handle() const {
    if (!db_)
        throw CAdoError(ado::adErrObjectClosed,
                        QStringLiteral("Operation is not allowed when the object is closed."),
                        QStringLiteral("ADODB.Connection"));
    return db_.get();
}

database::sqlite::Statement& CAdoConnection::Prepared(const QString& sql) {
    auto found = prepared_.constFind(sql);
    if (found != prepared_.constEnd())
        return **found;
    sqlite3* db = Handle();
    if (prepared_.size() >= kMaxPrepared)
        prepared_.clear();
    auto statement = std::make_shared<database::sqlite::Statement>(db, sql);
    prepared_.insert(sql, statement);
    return *statement;
}

long long CAdoConnection::RunPrepared(const QString& sql, const QVariantList& params) {
    database::sqlite::Statement& statement = Prepared(sql);
    database::sqlite::ResetOnExit reset(statement);
    statement.Bind(params);
    while (statement.Step()) {
    }
    return sqlite3_changes64(Handle());
}

long long CAdoConnection::Execute(const QString& sql, const QVariantList& params) {
    return database::sqlite::ExecuteAll(Handle(), sql, params);
}

int CAdoConnection::BeginTrans() {
    if (level_ == 0)
        database::sqlite::ExecuteAll(Handle(), QStringLiteral("BEGIN IMMEDIATE"));
    else
        database::sqlite::ExecuteAll(Handle(), QStringLiteral("SAVEPOINT ") + SavepointName(level_ + 1));
    return ++level_;
}

void CAdoConnection::CommitTrans() {
    if (level_ > 0 && sqlite3_get_autocommit(Handle()))
        level_ = 0; // the engine rolled the transaction back after an error
    if (level_ == 0)
        throw NoTransaction();
    if (level_ == 1)
        database::sqlite::ExecuteAll(Handle(), QStringLiteral("COMMIT"));
    else
        database::sqlite::ExecuteAll(Handle(), QStringLiteral("RELEASE ") + SavepointName(level_));
    --level_;
}

void CAdoConnection::RollbackTrans() {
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
        database::sqlite::ExecuteAll(Handle(), QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(name));
    }
    --level_;
}
