/*
 * Wraps calls on connections and recordsets so that most operations return an int status instead
 * of throwing. 1 means success; other values are either fixed numbers per operation or the HRESULT
 * itself. A caught CAdoError is shown in an error prompt, except for codes the callers handle
 * themselves, such as E_FAIL for a lock, which pass up silently. The field getters and setters let
 * errors reach the caller. Handles are passed by reference so the helper can open, replace or
 * clear them. CAdoTransaction ties a transaction to a scope and rolls it back on destruction
 * unless it was committed or rolled back explicitly.
 */
#include "database/AdoHelper.h"

#include "database/DatabasePassword.h"
#include "platform/Services.h"

#include <cmath>
#include <new>

namespace {

// Builds the adErrObjectClosed error, naming which kind of handle was empty.
CAdoError ClosedHandle(const char* what) {
    return CAdoError(
        ado::adErrObjectClosed,
        QStringLiteral("Operation is not allowed when the object is closed (%1).").arg(QLatin1String(what)),
        QStringLiteral("ADODB"));
}

// Turns an empty handle into a CAdoError, so the catch blocks below report it like any engine
// failure.
CAdoRecordset& Rs(const AdoRecordsetPtr& rs) {
    if (!rs)
        throw ClosedHandle("recordset");
    return *rs;
}

CAdoConnection& Conn(const AdoConnectionPtr& conn) {
    if (!conn)
        throw ClosedHandle("connection");
    return *conn;
}

} // namespace

// --- Connections -------------------------------------------------------------------------------

int CAdoHelper::OpenConnection(AdoConnectionPtr& conn, const QString& path, const QString& /*user*/,
                               const QString& password, int /*fileType*/) const {
    // An open connection is kept as is, even when path names a different file. The user and file
    // type arguments are not used.
    if (conn && conn->IsOpen())
        return 1;
    try {
        conn = CAdoConnection::Open(path, password);
        return 1;
    } catch (const std::bad_alloc&) {
        conn.reset();
        platform::Prompt().Ok(QStringLiteral("Error creating connection instance."));
        return 41;
    } catch (const CAdoError& error) {
        // The handle is cleared on every failure. A lock (E_FAIL) comes back without a prompt. The
        // HRESULT is returned as a negative int, so callers must test against 1.
        conn.reset();
        if (error.Error() != ado::E_FAIL)
            ReportComError(error, QStringLiteral("OpenConnection"));
        return error.Error();
    }
}

int CAdoHelper::OpenTestFileConnection(AdoConnectionPtr& conn, const QString& path) const {
    // Closes any existing handle first, so this always reopens, unlike OpenConnection, which keeps
    // an open one.
    if (conn) {
        const int closed = CloseConnection(conn);
        if (closed != 1)
            return closed;
    }
    const int status = OpenConnection(conn, path, QString(), database::DatabasePassword(), kFileTypeMdb);
    // This prompt comes in addition to any error report OpenConnection has already shown.
    if (status != 1)
        platform::Prompt().Ok(
            QStringLiteral("Error opening connection to test file %1.\nThis may be due to a path or "
                           "file name change that occurred outside of Exambry's control.\n")
                .arg(path));
    return status;
}

int CAdoHelper::CloseConnection(AdoConnectionPtr& conn) const {
    if (!conn)
        return 1;
    conn->Close();
    conn.reset();
    return 1;
}

int CAdoHelper::OpenFileConnection(AdoConnectionPtr& conn, const QString& path) const {
    // Every open failure becomes 42 after a prompt naming the path.
    if (OpenConnection(conn, path, QString(), database::DatabasePassword(), kFileTypeMdb) != 1) {
        platform::Prompt().Ok(QStringLiteral("Error opening connection for ") + path);
        return 42;
    }
    return 1;
}

// --- Recordsets and queries --------------------------------------------------------------------

int CAdoHelper::OpenTable(const AdoConnectionPtr& conn, AdoRecordsetPtr& rs, const QString& sql,
                          const QVariantList& params) const {
    // An open recordset is returned unchanged without running sql, so a caller reusing a handle
    // must close it first.
    if (rs && rs->IsOpen())
        return 1;
    try {
        rs = CAdoRecordset::Open(conn, sql, params);
        return 1;
    } catch (const CAdoError& error) {
        rs.reset();
        ReportComError(error, QStringLiteral("OpenTable"));
        return 0;
    }
}

int CAdoHelper::ADO_GetTableViaSQL(const AdoConnectionPtr& conn, AdoRecordsetPtr& rs, const QString& sql,
                                   const QVariantList& params) const {
    // An open failure becomes 9. An empty result closes and clears rs but still returns 1, so
    // callers must test rs for null.
    if (OpenTable(conn, rs, sql, params) != 1)
        return 9;
    try {
        if (rs->RecordCount() == 0) {
            rs->Close();
            rs.reset();
        }
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("ADO_GetTableViaSQL"));
        return 0;
    }
}

int CAdoHelper::GetNonEmptyTableViaSQL(const AdoConnectionPtr& conn, AdoRecordsetPtr& rs, const QString& sql,
                                       const QVariantList& params) const {
    if (OpenTable(conn, rs, sql, params) != 1)
        return 9;
    // An empty result returns 4 with rs cleared. RecordCount is outside any try here, so its
    // errors reach the caller.
    if (rs->RecordCount() == 0) {
        rs->Close();
        rs.reset();
        return 4;
    }
    return 1;
}

int CAdoHelper::OpenSelectQuery(const AdoConnectionPtr& conn, AdoRecordsetPtr& rs, const QString& table,
                                bool withOrder, const QString& orderColumn, bool descending, bool allColumns,
                                const QString& columnList, bool withCondition, const QString& condition,
                                const QVariantList& params) const {
    // Table, columns, condition and order column are pasted in verbatim; only params are bound.
    // Example: table OBJ, order num, descending gives "select * from OBJ Order by num Desc".
    QString sql = allColumns ? QStringLiteral("select * from ") + table
                             : QStringLiteral("select ") + columnList + QStringLiteral(" from ") + table;
    if (withCondition)
        sql += QStringLiteral(" where ") + condition;
    if (withOrder) {
        sql += QStringLiteral(" Order by ") + orderColumn;
        if (descending)
            sql += QStringLiteral(" Desc");
    }
    return OpenTable(conn, rs, sql, params) == 1 ? 1 : 9;
}

// Returns 0 both for an empty handle and for a failed count.
int CAdoHelper::ADO_GetRecordCount(const AdoRecordsetPtr& rs) const {
    if (!rs)
        return 0;
    try {
        return rs->RecordCount();
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("ADO_GetRecordCount"));
        return 0;
    }
}

int CAdoHelper::GetRecordCountViaSQL(const AdoConnectionPtr& conn, const QString& sql, int& count,
                                     const QVariantList& params) const {
    // The count stays 0 when the query fails or yields no rows; the status is that of
    // ADO_GetTableViaSQL.
    count = 0;
    AdoRecordsetPtr rs;
    const int status = ADO_GetTableViaSQL(conn, rs, sql, params);
    if (status == 1 && rs) {
        count = ADO_GetRecordCount(rs);
        CloseTable(rs);
    }
    return status;
}

int CAdoHelper::HasRowsViaSQL(const AdoConnectionPtr& conn, const QString& sql,
                              const QVariantList& params) const {
    AdoRecordsetPtr rs;
    // Returns 1 only when the query yields at least one row, which ADO_GetTableViaSQL signals by
    // leaving rs set.
    if (ADO_GetTableViaSQL(conn, rs, sql, params) == 1 && rs) {
        CloseTable(rs);
        return 1;
    }
    return 0;
}

int CAdoHelper::CloseTable(AdoRecordsetPtr& rs) const {
    if (!rs)
        return 1;
    rs->Close();
    rs.reset();
    return 1;
}

int CAdoHelper::RefreshRecordset(const AdoRecordsetPtr& rs) const {
    try {
        // On failure the HRESULT is returned, not a fixed code.
        Rs(rs).Requery();
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("RefreshRecordset"));
        return error.Error();
    }
}

// --- Cursor movement ---------------------------------------------------------------------------

int CAdoHelper::ADO_MoveFirstRecord(const AdoRecordsetPtr& rs) const {
    try {
        // At BOF the move is skipped, and 1 is still returned.
        if (!Rs(rs).IsBOF())
            rs->MoveFirst();
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("ADO_MoveFirstRecord"));
        return 0;
    }
}

int CAdoHelper::ADO_MoveToNextRecord(const AdoRecordsetPtr& rs) const {
    try {
        // At EOF nothing moves, and 1 is still returned.
        if (!Rs(rs).IsEOF())
            rs->MoveNext();
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("ADO_MoveToNextRecord"));
        return 0;
    }
}

int CAdoHelper::ADO_PutCurrentRecordNumber(const AdoRecordsetPtr& rs, int position) const {
    try {
        // The unsigned comparison also catches negative positions. With 10 rows, both 11 and -1
        // (0xFFFFFFFF) return 4, while 10 is accepted.
        if (static_cast<unsigned int>(Rs(rs).RecordCount()) < static_cast<unsigned int>(position))
            return 4;
        rs->SetAbsolutePosition(position);
        return 1;
    } catch (const CAdoError& error) {
        if (error.Error() != ado::E_FAIL)
            ReportComError(error, QStringLiteral("ADO_PutCurrentRecordNumber"));
        return error.Error();
    }
}

// --- Field access --------------------------------------------------------------------------------

int CAdoHelper::GetFieldString(const AdoRecordsetPtr& rs, const QString& name, QString& text) const {
    // Cleared first, so text is empty if GetText throws; field errors are not caught here.
    text.clear();
    text = Rs(rs).GetText(name);
    return 1;
}

QString CAdoHelper::VariantToString(const QVariant& value) {
    return database::ValueToText(value);
}

int CAdoHelper::GetFieldLong(const AdoRecordsetPtr& rs, const QString& name) const {
    // Whatever ValueToInteger gives is cut to 32 bits.
    return static_cast<std::int32_t>(database::ValueToInteger(Rs(rs).GetValue(name)));
}

int CAdoHelper::GetFieldRawLong(const AdoRecordsetPtr& rs, const QString& name) const {
    const QVariant value = Rs(rs).GetValue(name);
    // Floating values are truncated toward zero when finite and strictly inside the int32 range.
    // 3.9 gives 3, -2.5 gives -2, and 3e9 or NaN give 0.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        return std::isfinite(d) && std::fabs(d) < 2147483648.0 ? static_cast<std::int32_t>(d) : 0;
    }
    return static_cast<std::int32_t>(database::ValueToInteger(value));
}

float CAdoHelper::GetFieldFloat(const AdoRecordsetPtr& rs, const QString& name) const {
    return static_cast<float>(database::ValueToDouble(Rs(rs).GetValue(name)));
}

double CAdoHelper::GetFieldDouble(const AdoRecordsetPtr& rs, const QString& name) const {
    return database::ValueToDouble(Rs(rs).GetValue(name));
}

bool CAdoHelper::GetFieldBool(const AdoRecordsetPtr& rs, const QString& name) const {
    return database::ValueToBool(Rs(rs).GetValue(name));
}

std::optional<QDateTime> CAdoHelper::GetFieldDate(const AdoRecordsetPtr& rs, const QString& name) const {
    return database::ValueToDate(Rs(rs).GetValue(name));
}

void CAdoHelper::SetFieldString(const AdoRecordsetPtr& rs, const QString& name, const QString& value) const {
    // The setters only change the current row through SetValue. UpdateRecord then writes it, as
    // SetFirstRowFieldLong does.
    Rs(rs).SetValue(name, QVariant(value));
}

void CAdoHelper::SetFieldLong(const AdoRecordsetPtr& rs, const QString& name, std::int32_t value) const {
    Rs(rs).SetValue(name, QVariant(static_cast<int>(value)));
}

void CAdoHelper::SetFieldShort(const AdoRecordsetPtr& rs, const QString& name, std::int16_t value) const {
    Rs(rs).SetValue(name, QVariant(static_cast<int>(value)));
}

void CAdoHelper::SetFieldBool(const AdoRecordsetPtr& rs, const QString& name, bool value) const {
    Rs(rs).SetValue(name, QVariant(value));
}

void CAdoHelper::SetFieldFloat(const AdoRecordsetPtr& rs, const QString& name, float value) const {
    Rs(rs).SetValue(name, QVariant(value));
}

void CAdoHelper::SetFieldDouble(const AdoRecordsetPtr& rs, const QString& name, double value) const {
    Rs(rs).SetValue(name, QVariant(value));
}

int CAdoHelper::GetFieldCount(const AdoRecordsetPtr& rs) const {
    // -1 marks a missing or closed recordset.
    return rs && rs->IsOpen() ? rs->FieldCount() : -1;
}

int CAdoHelper::GetFieldType(const AdoRecordsetPtr& rs, const QString& name) const {
    if (!rs || !rs->IsOpen())
        return -1;
    const int index = rs->FieldIndex(name);
    // -1 for a closed recordset or an unknown field name; otherwise the ado::DataType number.
    return index < 0 ? -1 : rs->Field(index).type;
}

int CAdoHelper::GetFieldDefinedSize(const AdoRecordsetPtr& rs, const QString& name) const {
    if (!rs || !rs->IsOpen())
        return -1;
    const int index = rs->FieldIndex(name);
    return index < 0 ? -1 : rs->Field(index).definedSize;
}

// --- First-row helpers ---------------------------------------------------------------------------

int CAdoHelper::GetFirstRowFieldLong(const AdoConnectionPtr& conn, const QString& sql, const QString& name,
                                     int& value, const QVariantList& params) const {
    AdoRecordsetPtr rs;
    const int status = ADO_GetTableViaSQL(conn, rs, sql, params);
    if (status != 1)
        return status;
    // A query with no rows sets value to -1 and still returns 1.
    if (!rs) {
        value = -1;
        return 1;
    }
    value = GetFieldLong(rs, name);
    CloseTable(rs);
    return 1;
}

int CAdoHelper::SetFirstRowFieldLong(const AdoConnectionPtr& conn, const QString& sql, const QString& name,
                                     std::int32_t value, const QVariantList& params) const {
    AdoRecordsetPtr rs;
    const int status = ADO_GetTableViaSQL(conn, rs, sql, params);
    if (status != 1)
        return status;
    // No rows returns 4. Otherwise the status of UpdateRecord is returned, which requeries after
    // writing.
    if (!rs)
        return 4;
    SetFieldLong(rs, name, value);
    const int updated = UpdateRecord(rs, true, QString());
    CloseTable(rs);
    return updated;
}

// --- Updates and deletes -------------------------------------------------------------------------

int CAdoHelper::UpdateRecord(const AdoRecordsetPtr& rs, bool requery, const QString& operation) const {
    try {
        Rs(rs).Update();
        if (requery)
            rs->Requery();
        return 1;
    } catch (const CAdoError& error) {
        // Unique-key violations and locks are returned silently for the caller to handle. Any
        // failure cancels the pending changes, so the recordset is not left mid-edit.
        if (error.Error() != ado::DB_E_INTEGRITYVIOLATION && error.Error() != ado::E_FAIL)
            ReportComError(error, operation + QStringLiteral(" - UpdateRecord"));
        if (rs && rs->IsOpen()) {
            try {
                rs->CancelUpdate();
            } catch (const CAdoError& cancel) {
                // A failed cancel gets its own report, and the original error code is still
                // returned.
                ReportComError(cancel, QStringLiteral("CancelUpdate"));
            }
        }
        return error.Error();
    }
}

int CAdoHelper::ADO_DeleteCurrentRecord(const AdoRecordsetPtr& rs) const {
    try {
        Rs(rs).Delete();
        return 1;
    } catch (const CAdoError& error) {
        // Locked rows and rows already deleted come back as their HRESULT; every other failure is
        // reported and becomes 11.
        if (error.Error() == ado::E_FAIL || error.Error() == ado::DB_E_DELETEDROW)
            return error.Error();
        ReportComError(error, QStringLiteral("ADO_DeleteCurrentRecord"));
        return 11;
    }
}

int CAdoHelper::ADO_DeleteARecord(int position, const AdoRecordsetPtr& rs) const {
    if (!rs)
        return 0;
    // Positioning failures such as 4 for an out-of-range row are passed straight up.
    int status = ADO_PutCurrentRecordNumber(rs, position);
    if (status != 1)
        return status;
    status = ADO_DeleteCurrentRecord(rs);
    if (status != 1)
        return status;
    try {
        // Deleting the last row leaves nothing to move to; that is not an error.
        if (rs->RecordCount() > 0)
            rs->MoveFirst();
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("ADO_DeleteARecord"));
        return 0;
    }
}

int CAdoHelper::ADO_DeleteAllRecords_Command(const AdoConnectionPtr& conn, const AdoRecordsetPtr& rs,
                                             const QString& sql, const QVariantList& params) const {
    if (!rs)
        return 0;
    try {
        // An empty recordset returns 1 without running sql. Otherwise the caller's statement runs
        // on conn, and the requery makes rs show its effect.
        if (rs->RecordCount() == 0)
            return 1;
        Conn(conn).Execute(sql, params);
        rs->Requery();
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("ADO_DeleteAllRecords_Command"));
        return 0;
    }
}

// --- Transactions --------------------------------------------------------------------------------

int CAdoHelper::BeginTransaction(const AdoConnectionPtr& conn) const {
    try {
        // BeginTrans returns at least 1 whenever it does not throw, so 20 comes only from the
        // error path below.
        return Conn(conn).BeginTrans() >= 1 ? 1 : 20;
    } catch (const CAdoError& error) {
        // E_FAIL is another connection's write lock and is returned without a prompt.
        if (error.Error() == ado::E_FAIL)
            return error.Error();
        // The module text shows 1 or 0 for whether a connection handle was given.
        ReportComError(error, QString::asprintf("BeginTransaction %lx", conn ? 1L : 0L));
        return 20;
    }
}

int CAdoHelper::CommitTransaction(const AdoConnectionPtr& conn) const {
    try {
        Conn(conn).CommitTrans();
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("CommitTransaction"));
        // A failed commit is reported and becomes 21.
        return 21;
    }
}

int CAdoHelper::RoolbackTransaction(const AdoConnectionPtr& conn) const {
    try {
        Conn(conn).RollbackTrans();
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("RoolbackTransaction"));
        // A failed rollback also becomes 21.
        return 21;
    }
}

// --- Statements ----------------------------------------------------------------------------------

int CAdoHelper::ExecuteSQL(const AdoConnectionPtr& conn, const QString& sql,
                           const QVariantList& params) const {
    try {
        Conn(conn).Execute(sql, params);
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("ExecuteSQL"));
        // Failures return the HRESULT itself.
        return error.Error();
    }
}

int CAdoHelper::UpdateAllFieldDataToTable(const AdoConnectionPtr& conn, const QString& table,
                                          const QString& column, int value) const {
    try {
        Conn(conn).Execute(
            QStringLiteral("UPDATE %1 SET %2 = ?1")
                .arg(database::sqlite::QuoteIdentifier(table), database::sqlite::QuoteIdentifier(column)),
            {value});
        return 1;
    } catch (const CAdoError& error) {
        ReportComError(error, QStringLiteral("UpdateAllFieldDataToTable"));
        return 30;
    }
}

int CAdoHelper::ExecuteSQLOnFile(const QString& path, const QString& sql, const QVariantList& params) const {
    AdoConnectionPtr conn;
    // Uses a connection of its own for this one statement and closes it afterwards; 42 if the file
    // cannot be opened.
    if (OpenFileConnection(conn, path) != 1)
        return 42;
    const int status = ExecuteSQL(conn, sql, params);
    CloseConnection(conn);
    return status;
}

int CAdoHelper::UpdateAllFieldDataInFile(const QString& path, const QString& table, const QString& column,
                                         int value) const {
    AdoConnectionPtr conn;
    if (OpenFileConnection(conn, path) != 1)
        return 42;
    const int status = UpdateAllFieldDataToTable(conn, table, column, value);
    const int closed = CloseConnection(conn);
    // A successful update returns the close status, which CloseConnection always gives as 1.
    return status == 1 ? closed : status;
}

int CAdoHelper::AddNewBlankRecordToTable(const QString& path, const QString& table, int value) const {
    AdoConnectionPtr conn;
    if (OpenFileConnection(conn, path) != 1)
        return 42;
    AdoRecordsetPtr rs;
    if (OpenTable(conn, rs, QStringLiteral("Select * From ") + database::sqlite::QuoteIdentifier(table)) != 1)
        return 9;
    if (rs->RecordCount() == 0)
        rs->AddNew();
    for (int i = 0; i < rs->FieldCount(); ++i)
        if (rs->Field(i).type == ado::adInteger)
            rs->SetValue(i, value);
    const int status = UpdateRecord(rs, true, QString());
    CloseTable(rs);
    CloseConnection(conn);
    return status;
}

// --- Reporting -----------------------------------------------------------------------------------

QString CAdoHelper::ErrorReportText(const CAdoError& error, const QString& module) {
    // The code appears in hex without leading zeros, e.g. "80004005" for E_FAIL, followed by the
    // system message text.
    return QStringLiteral("Source: %1\nError: %2\nMessage: %3\nDescription: %4\nModule: %5")
        .arg(error.Source(), QString::number(static_cast<unsigned int>(error.Error()), 16),
             ado::SystemMessage(error.Error()), error.Description(), module);
}

void CAdoHelper::ReportComError(const CAdoError& error, const QString& module) const {
    // Every report is shown as an error prompt.
    platform::Prompt().Ok(ErrorReportText(error, module), platform::PromptIcon::Error);
}

// --- Transaction scope ---------------------------------------------------------------------------

CAdoTransaction::CAdoTransaction(const CAdoHelper& ado, const AdoConnectionPtr& conn)
    : ado_(ado), conn_(conn), begin_(ado.BeginTransaction(conn)) {}

CAdoTransaction::~CAdoTransaction() {
    // Rolls back while Active() still reports the scope open, e.g. when an early return skips
    // Commit.
    if (Active())
        ado_.RoolbackTransaction(conn_);
}

int CAdoTransaction::Commit() {
    if (!Active())
        return 21;
    // Marked done before committing, so the destructor never acts again; a failed commit is rolled
    // back on the next line instead.
    done_ = true;
    const int status = ado_.CommitTransaction(conn_);
    if (status != 1)
        ado_.RoolbackTransaction(conn_);
    return status;
}

int CAdoTransaction::Rollback() {
    if (!Active())
        return 21;
    // Marked done so the destructor does not roll back a second time.
    done_ = true;
    return ado_.RoolbackTransaction(conn_);
}
