#pragma once

#include "database/AdoConnection.h"
#include "database/AdoError.h"
#include "database/AdoRecordset.h"
#include "database/FieldDefinition.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>

// The one place where database connections and recordsets are opened, read, written and closed,
// and where engine errors become integer status codes and are shown to the user. It holds no
// state: every database or table class keeps its own instance and its own handles
// (AdoConnectionPtr, AdoRecordsetPtr) and passes them in by reference; the operations open,
// replace, release and clear them. An empty handle means that nothing is open.
//
// Results: 1 success; 0 failure already reported (or "no" for the yes/no queries); 4 no row or a
// position past the last row; 9 a recordset not opened; 11 a record not deleted; 20 a transaction
// not begun; 21 not committed or rolled back; 22 compaction failed; 24 and 25 schema change failed;
// 30 a whole-table UPDATE failed; 41 no connection object; 42 a file named by path not opened.
// Three engine results are passed up without a message, for the callers' retry loops:
//   ado::E_FAIL (0x80004005)                   a row or the file is locked by another user,
//   ado::DB_E_INTEGRITYVIOLATION (0x80040E2F)  a unique key is already taken (record update),
//   ado::DB_E_DELETEDROW (0x80040E23)          the row was deleted by another user (delete).
// Other failures show the error report "Source: %s\nError: %lx\nMessage: %s\nDescription: %s\n
// Module: %s" (module = the operation's name) through platform::Prompt() before their result.
//
// Operations documented as "raises" do not catch: a CAdoError reaches the caller, whose own
// handler reports it with the caller's operation name (ReportComError).
//
// SQL is SQLite SQL. Values that come from a record, a file or the user are bound as parameters
// (?1, ?2, ... in the statement, `params` in order): QString as text, integers, bool as 0/1,
// double, QDateTime as the ISO text that DATETIME columns hold, a null QVariant as Null. The
// column named "index" must be quoted in statements.
//
// Every file is opened with the database password, a program setting shared by all files
// (database::DatabasePassword(), DatabasePassword.h); a file whose stored password differs gives
// ado::DB_SEC_E_AUTH_FAILED.
class CAdoHelper {
public:
    // File types of OpenConnection. Every file, whatever its extension, is opened the same way.
    static constexpr int kFileTypeMdb = 1;
    static constexpr int kFileTypeTol = 2;
    static constexpr int kFileTypeBkp = 3;

    CAdoHelper() = default;

    // --- Connections ---------------------------------------------------------------------------

    // 1 at once when conn is open. Otherwise opens the file (never creating it) with the
    // password: 1; on failure the result code, reported unless it is E_FAIL (the file is locked),
    // and conn stays empty. The user name is not used (always empty).
    int OpenConnection(AdoConnectionPtr& conn, const QString& path, const QString& user,
                       const QString& password, int fileType) const;
    // Closes conn when open (a result other than 1 is returned), then opens the file with the
    // database password. On failure shows "Error opening connection to test file %s.\nThis may be
    // due to a path or file name change that occurred outside of Exambry's control.\n" and returns
    // the code.
    int OpenTestFileConnection(AdoConnectionPtr& conn, const QString& path) const;
    // 1 when conn is empty; else closes and clears it, 1.
    int CloseConnection(AdoConnectionPtr& conn) const;

    // --- Recordsets and queries ----------------------------------------------------------------

    // 1 at once when rs is open (the statement is not run). Otherwise opens the query on conn:
    // 1, or 0 after the report ("OpenTable"); rs stays empty on failure.
    int OpenTable(const AdoConnectionPtr& conn, AdoRecordsetPtr& rs, const QString& sql,
                  const QVariantList& params = {}) const;
    // OpenTable; 9 when it fails. A result without rows closes rs and leaves it empty with 1:
    // callers test rs to learn that nothing was found.
    int ADO_GetTableViaSQL(const AdoConnectionPtr& conn, AdoRecordsetPtr& rs, const QString& sql,
                           const QVariantList& params = {}) const;
    // As ADO_GetTableViaSQL but 4 when there are no rows.
    int GetNonEmptyTableViaSQL(const AdoConnectionPtr& conn, AdoRecordsetPtr& rs, const QString& sql,
                               const QVariantList& params = {}) const;
    // Builds "select * from " + table (or "select " + columnList + " from " + table), then
    // " where " + condition when asked, then " Order by " + orderColumn (+ " Desc") when asked, and
    // opens it with OpenTable: 1, or 9.
    int OpenSelectQuery(const AdoConnectionPtr& conn, AdoRecordsetPtr& rs, const QString& table,
                        bool withOrder, const QString& orderColumn, bool descending, bool allColumns,
                        const QString& columnList, bool withCondition, const QString& condition,
                        const QVariantList& params = {}) const;
    // The record count; 0 when rs is empty or on failure.
    int ADO_GetRecordCount(const AdoRecordsetPtr& rs) const;
    // count = rows of the query (0 when none): 1, or the failure of the query.
    int GetRecordCountViaSQL(const AdoConnectionPtr& conn, const QString& sql, int& count,
                             const QVariantList& params = {}) const;
    // 1 when the query returns at least one row, else 0.
    int HasRowsViaSQL(const AdoConnectionPtr& conn, const QString& sql,
                      const QVariantList& params = {}) const;
    // 1 when rs is empty; else closes and clears it, 1.
    int CloseTable(AdoRecordsetPtr& rs) const;
    // Requery: 1, or the reported result code ("RefreshRecordset").
    int RefreshRecordset(const AdoRecordsetPtr& rs) const;

    // --- Cursor movement -----------------------------------------------------------------------

    // Moves to the first record unless rs is at BOF (as an empty recordset is): 1, or 0 after the
    // report. Does not tell whether it moved.
    int ADO_MoveFirstRecord(const AdoRecordsetPtr& rs) const;
    // Moves to the next record unless rs is at EOF: 1, or 0 after the report.
    int ADO_MoveToNextRecord(const AdoRecordsetPtr& rs) const;
    // Positions are 1-based: 4 when the record count is less than the position (compared
    // unsigned, so a negative position is past the end) and nothing moves; else 1. A failure
    // returns its result code, reported unless it is E_FAIL.
    int ADO_PutCurrentRecordNumber(const AdoRecordsetPtr& rs, int position) const;

    // --- Field access on the current record (raises) -------------------------------------------

    // text = the value as text (Null reads empty; a date in the program's date text); 1.
    int GetFieldString(const AdoRecordsetPtr& rs, const QString& name, QString& text) const;
    static QString VariantToString(const QVariant& value);
    // The value as a 32-bit integer (Null and non-numeric text read as 0).
    int GetFieldLong(const AdoRecordsetPtr& rs, const QString& name) const;
    // The 32-bit word of an integer column as stored.
    int GetFieldRawLong(const AdoRecordsetPtr& rs, const QString& name) const;
    float GetFieldFloat(const AdoRecordsetPtr& rs, const QString& name) const;
    double GetFieldDouble(const AdoRecordsetPtr& rs, const QString& name) const;
    // True for any non-zero value.
    bool GetFieldBool(const AdoRecordsetPtr& rs, const QString& name) const;
    // The date of a DATETIME column; no value for Null or a value that is not a date.
    std::optional<QDateTime> GetFieldDate(const AdoRecordsetPtr& rs, const QString& name) const;

    // Setters: assign the field of the current record (starting an edit) or of the new record.
    // A DATETIME column takes the program's date text (empty text stores Null). Conversion and
    // size checks happen at the update.
    void SetFieldString(const AdoRecordsetPtr& rs, const QString& name, const QString& value) const;
    void SetFieldLong(const AdoRecordsetPtr& rs, const QString& name, std::int32_t value) const;
    void SetFieldShort(const AdoRecordsetPtr& rs, const QString& name, std::int16_t value) const;
    void SetFieldBool(const AdoRecordsetPtr& rs, const QString& name, bool value) const;
    void SetFieldFloat(const AdoRecordsetPtr& rs, const QString& name, float value) const;
    void SetFieldDouble(const AdoRecordsetPtr& rs, const QString& name, double value) const;

    // Column metadata: the number of fields (-1 when rs is not open); a field's ADO type and
    // defined size (characters of a text column); -1 when there is no such field.
    int GetFieldCount(const AdoRecordsetPtr& rs) const;
    int GetFieldType(const AdoRecordsetPtr& rs, const QString& name) const;
    int GetFieldDefinedSize(const AdoRecordsetPtr& rs, const QString& name) const;

    // --- First-row helpers (each opens and closes a recordset of its own; raises) -------------

    // The query's failure code; or 1 with value = the field of the first row, or -1 when there is
    // no row.
    int GetFirstRowFieldLong(const AdoConnectionPtr& conn, const QString& sql, const QString& name,
                             int& value, const QVariantList& params = {}) const;
    // 4 when there is no row; else sets the field of the first row to the 32-bit value and returns
    // UpdateRecord (with requery, no operation name).
    int SetFirstRowFieldLong(const AdoConnectionPtr& conn, const QString& sql, const QString& name,
                             std::int32_t value, const QVariantList& params = {}) const;

    // --- Updates and deletes --------------------------------------------------------------------

    // Writes the pending changes of rs (then requeries when asked): 1. On failure the error is
    // reported with the module "<operation> - UpdateRecord" unless it is a duplicate key or a
    // lock; the pending changes are always cancelled (a failing cancel is reported as
    // "CancelUpdate"), so a caller that retries sets the fields again; the result code is
    // returned.
    int UpdateRecord(const AdoRecordsetPtr& rs, bool requery, const QString& operation) const;
    // Deletes the current record: 1; E_FAIL or DB_E_DELETEDROW unreported; else reported, 11.
    int ADO_DeleteCurrentRecord(const AdoRecordsetPtr& rs) const;
    // 0 when rs is empty; positions, deletes (the first result other than 1 is returned), then
    // moves to the first record: 1, or 0 after the report.
    int ADO_DeleteARecord(int position, const AdoRecordsetPtr& rs) const;
    // 0 when rs is empty; 1 without running anything when rs has no rows; else runs the statement
    // (a delete on rs's table) and requeries rs: 1, or 0 after the report.
    int ADO_DeleteAllRecords_Command(const AdoConnectionPtr& conn, const AdoRecordsetPtr& rs,
                                     const QString& sql, const QVariantList& params = {}) const;

    // --- Transactions ---------------------------------------------------------------------------

    // 1 when the nesting level is 1 or more. E_FAIL (another user holds the file's write lock) is
    // returned unreported for the caller's retry; any other failure (an empty handle too) is
    // reported with "BeginTransaction %lx" (1 with a handle, 0 without) and gives 20.
    int BeginTransaction(const AdoConnectionPtr& conn) const;
    // 1, or 21 after the report.
    int CommitTransaction(const AdoConnectionPtr& conn) const;
    int RoolbackTransaction(const AdoConnectionPtr& conn) const;

    // --- Statements -----------------------------------------------------------------------------

    // Runs the statement: 1; a failure is reported and its result code returned.
    int ExecuteSQL(const AdoConnectionPtr& conn, const QString& sql, const QVariantList& params = {}) const;
    // "UPDATE <table> SET <column> = <value>" on every row: 1, or 30 after the report.
    int UpdateAllFieldDataToTable(const AdoConnectionPtr& conn, const QString& table, const QString& column,
                                  int value) const;
    // Opens a connection of its own (42 with "Error opening connection for " + path when that
    // fails) and returns ExecuteSQL's result.
    int ExecuteSQLOnFile(const QString& path, const QString& sql, const QVariantList& params = {}) const;
    // Opens the file (42 as above), runs UpdateAllFieldDataToTable and closes: the close's result
    // when the update gave 1, else the update's.
    int UpdateAllFieldDataInFile(const QString& path, const QString& table, const QString& column,
                                 int value) const;
    // Opens the file (42 as above), opens "Select * From <table>" (9 when it fails), adds a record
    // when the table is empty, sets every adInteger field of the current (first) record to value
    // and returns UpdateRecord with requery.
    int AddNewBlankRecordToTable(const QString& path, const QString& table, int value) const;

    // --- Schema changes, compaction, database passwords ------------------------------------------

    // Compacts the source file into the destination under the destination password, leaving the
    // source untouched: 1; unreported DB_SEC_E_AUTH_FAILED (wrong source password),
    // DB_E_DUPLICATEDATASOURCE (the destination exists and cannot be removed, or is the source)
    // and E_FAIL (the source is locked); 22 after the report ("ChangeDataBasePassword") otherwise.
    int ChangeDataBasePassword(const QString& sourcePath, const QString& destinationPath,
                               const QString& sourcePassword, const QString& destinationPassword) const;
    // ChangeDataBasePassword with the database password on both sides.
    int CompactDataBase(const QString& sourcePath, const QString& destinationPath) const;
    // Makes sure the table exists (created with the listed columns when the flag is set) and has
    // every listed column, appending the missing ones in list order (an existing column, matched
    // without regard to case, is skipped). 1; 24 when the table lookup fails for another reason
    // than a missing table while the flag is set; 25 for any other failure, a missing table with
    // the flag clear included. Both after the report ("AddNewFieldToTable"). Columns appended
    // before a failure stay.
    int AddNewFieldToTable(const QString& path, const QString& table, bool createIfMissing,
                           const CFieldDefinitionArray& fields) const;
    // Drops the index "test_index" of the table when there is one and creates it again over the
    // column "test_index", unique when the flag is 1: 1, or the reported result code
    // ("SetIndexUniqueType"). On failure the old index stays.
    int SetIndexUniqueType(const QString& path, const QString& table, int unique) const;
    // 1 when the database of the open connection has the table (name compared without regard to
    // case), else 0; a failure other than a missing table is reported ("IsTableAvailable").
    int IsTableAvailable(const AdoConnectionPtr& conn, const QString& table) const;

    // --- Reporting ------------------------------------------------------------------------------

    // Shows the error report with the module text.
    void ReportComError(const CAdoError& error, const QString& module) const;
    // The report's text.
    static QString ErrorReportText(const CAdoError& error, const QString& module);

private:
    int OpenFileConnection(AdoConnectionPtr& conn, const QString& path) const;
};

// Rolls the transaction back when it goes out of scope without Commit: a multi-step rewrite whose
// partial failure would lose data runs inside one.
class CAdoTransaction {
public:
    CAdoTransaction(const CAdoHelper& ado, const AdoConnectionPtr& conn);
    ~CAdoTransaction();
    CAdoTransaction(const CAdoTransaction&) = delete;
    CAdoTransaction& operator=(const CAdoTransaction&) = delete;

    // The result of BeginTransaction.
    int BeginStatus() const { return begin_; }
    bool Active() const { return begin_ == 1 && !done_; }
    // CommitTransaction's result (21 when the transaction was not begun).
    int Commit();
    int Rollback();

private:
    const CAdoHelper& ado_;
    AdoConnectionPtr conn_;
    int begin_;
    bool done_ = false;
};
