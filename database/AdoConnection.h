#pragma once

#include "database/LruCache.h"
#include "database/RecordsetLayout.h"
#include "database/Sqlite.h"
#include "platform/Files.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

class CAdoConnection;
class CAdoRecordset;

// Handles as the database classes hold them: empty means that nothing is open. The access layer
// (CAdoHelper) opens, replaces, releases and clears the handles it is given.
using AdoConnectionPtr = std::shared_ptr<CAdoConnection>;
using AdoRecordsetPtr = std::shared_ptr<CAdoRecordset>;

// One open connection to a database file. Every call raises CAdoError on failure.
class CAdoConnection {
    struct Private {};

public:
    // Opens an existing file (a missing file is an error) and checks the database password. The
    // file name is matched without regard to case, and a stored path's "\" separators are taken
    // as folder separators.
    static AdoConnectionPtr Open(const QString& path, const QString& password);

    CAdoConnection(Private, database::sqlite::DatabaseHandle db, QString path);
    ~CAdoConnection() = default;
    CAdoConnection(const CAdoConnection&) = delete;
    CAdoConnection& operator=(const CAdoConnection&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    // Closes the file; a transaction still open is rolled back. Recordsets of the connection
    // fail from then on.
    void Close();
    // The file's path on disk.
    const QString& FilePath() const { return path_; }

    // Runs a statement (or several, separated by ";") with its values bound to the parameters ?1,
    // ?2, ...; returns the number of rows the last one changed.
    long long Execute(const QString& sql, const QVariantList& params = {});

    // Transactions nest: the first level takes the file's write lock at once (a lock held by
    // another connection surfaces as E_FAIL), inner levels are savepoints. BeginTrans returns the
    // new nesting level.
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int TransactionLevel() const { return level_; }

    // The SQLite handle; raises adErrObjectClosed when the connection is closed.
    sqlite3* Handle() const;

    // A statement the connection keeps prepared for repeated use (the row reads and writes of its
    // recordsets). The caller resets it as soon as it has run (sqlite::ResetOnExit); it lives
    // until the connection closes.
    database::sqlite::Statement& Prepared(const QString& sql);
    // Runs a kept statement to its end with the values bound; returns the rows it changed.
    long long RunPrepared(const QString& sql, const QVariantList& params);

    // The layout of a query's recordset under the file's current schema. The connection first
    // reads the schema again when another workstation has changed it (a statement is prepared
    // against the schema its connection last read, so a column added since would be missing);
    // the layouts and kept statements of an older schema are dropped then.
    std::shared_ptr<const CRecordsetLayout> Layout(const QString& sql);

private:
    static constexpr int kMaxPrepared = 128;
    static constexpr int kMaxLayouts = 128;

    void RefreshSchema();

    database::sqlite::DatabaseHandle db_;
    // Declared after db_, so that the statements are finalised before the file closes.
    database::LruCache<database::sqlite::Statement> prepared_{kMaxPrepared};
    database::LruCache<const CRecordsetLayout> layouts_{kMaxLayouts};
    long long schemaVersion_ = -1; // of the file when the layouts were made
    QString path_;
    int level_ = 0;
    // Tells other connections that this one has the file open, until it closes.
    std::optional<platform::FileOpenMark> openMark_;
};

// The native path of a database file named by a stored or native path, its file name matched
// without regard to case.
QString DatabaseFilePath(const QString& path);
