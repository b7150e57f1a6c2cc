#pragma once

#include "database/AdoConnection.h"
#include "database/ColumnType.h"
#include "database/RecordsetLayout.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <map>
#include <optional>
#include <vector>

// The result of a query, kept the way an ADO keyset recordset with optimistic locking behaves.
//
// A query whose columns all come from one table (no DISTINCT, GROUP BY or compound SELECT) is
// updatable: the recordset takes the keyset (the rowids, in the query's order) when it is opened
// and at every Requery, and reads a row's values from the file when the row is reached, so the
// values are current while the membership and order stay fixed (rows that follow are read along
// with it, for a walk forward through the recordset; any other move, or a change made through the
// same connection, has them read again). Any other query (joins, aggregates) is a read-only
// snapshot taken at open and at Requery. No statement is left running between calls, so the
// recordset never blocks the writes of other workstations. (The keyset is read with the rowid in
// front of the statement's columns: order by column names, not by column numbers. See
// CRecordsetLayout.)
//
// Positions are 1-based. Field values are set on the current row (which starts an edit) or on a
// new row (AddNew), and are written by Update; moving to another row, Requery and AddNew save a
// pending edit first. A failed Update raises the error and keeps the pending changes, so the
// caller decides: retry, or CancelUpdate. Close drops pending changes.
//
// Every operation raises CAdoError on failure: adErrObjectClosed when the recordset or its
// connection is closed, adErrNoCurrentRecord at BOF/EOF, adErrItemNotFound for an unknown field,
// adErrFeatureNotAvailable for a write to a read-only recordset, E_FAIL when another connection
// holds the lock, DB_E_INTEGRITYVIOLATION for a taken unique key, DB_E_DELETEDROW for a row that
// has vanished, DB_E_DATAOVERFLOW for a text longer than its column.
class CAdoRecordset {
    struct Private {};

public:
    enum EditMode { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
    // AbsolutePosition when there is no current row.
    static constexpr int adPosUnknown = -1;
    static constexpr int adPosBOF = -2;
    static constexpr int adPosEOF = -3;

    // Runs the query (its values bound to ?1, ?2, ...) on the connection; positioned on the first
    // row, or at BOF and EOF when there is none.
    static AdoRecordsetPtr Open(const AdoConnectionPtr& connection, const QString& sql,
                                const QVariantList& params = {});

    CAdoRecordset(Private, AdoConnectionPtr connection, QString sql, QVariantList params);
    ~CAdoRecordset();
    CAdoRecordset(const CAdoRecordset&) = delete;
    CAdoRecordset& operator=(const CAdoRecordset&) = delete;

    bool IsOpen() const { return open_; }
    void Close();
    const QString& Source() const { return source_; }
    bool IsUpdatable() const { return layout_ && layout_->IsUpdatable(); }

    int RecordCount() const;
    bool IsBOF() const;
    bool IsEOF() const;
    // 1-based position of the current row; adPosBOF, adPosEOF or adPosUnknown when there is none.
    int AbsolutePosition() const;
    void SetAbsolutePosition(int position);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    int FieldCount() const;
    const CAdoFieldInfo& Field(int index) const;
    // The first field of that name (compared without regard to case); -1 when there is none.
    int FieldIndex(const QString& name) const;

    QVariant GetValue(int index);
    QVariant GetValue(const QString& name);
    // The value as text: Null reads empty, a date as the program's date text ("%m/%d/%y %H:%M:%S").
    QString GetText(int index);
    QString GetText(const QString& name);
    void SetValue(int index, const QVariant& value);
    void SetValue(const QString& name, const QVariant& value);

    EditMode GetEditMode() const { return editMode_; }
    void AddNew();
    void Update();
    void CancelUpdate();
    // Deletes the current row. It stays current (its fields can no longer be read) until the
    // next move; MoveNext then goes to the row that followed it.
    void Delete();
    // Runs the query again and goes to the first row.
    void Requery();

private:
    void Load();
    std::vector<long long> ReadKeyset(const CRecordsetLayout& layout) const;
    std::vector<std::vector<QVariant>> ReadSnapshot(std::vector<CAdoFieldInfo>& fields) const;
    void CheckOpen() const;
    void CheckField(int index) const;
    void CheckCurrentRow() const;
    void CheckUpdatable() const;
    void SavePending();
    void GoTo(long index);
    // The stored values of the current row (as the file holds them).
    const std::vector<QVariant>& CurrentRow();
    const QVariant* PendingValue(int index) const;
    long Size() const;

    AdoConnectionPtr connection_;
    QString source_;
    QVariantList params_;
    bool open_ = false;

    std::shared_ptr<const CRecordsetLayout> layout_; // of the query, as the last Load read it
    std::vector<CAdoFieldInfo> fields_;              // the layout's, with the types of computed columns

    std::vector<long long> keys_;             // updatable: rowids in query order
    std::vector<std::vector<QVariant>> rows_; // snapshot: the values as stored
    long pos_ = -1;                           // index of the current row; -1 BOF, Size() EOF
    bool currentDeleted_ = false;

    // The values of an updatable recordset's rows, read from the file in blocks of keyset entries
    // when the first of them is reached. A block serves the next steps forward; any other move,
    // and any change made through the connection, has the rows read again.
    static constexpr int kBlockRows = CRecordsetLayout::kBlockRows;
    struct RowBlock {
        long start = 0;                                         // keyset index of its first row
        std::vector<std::optional<std::vector<QVariant>>> rows; // no value: the row has vanished
        long long changes = -1;                                 // the connection's change count then
    };
    void ReadBlock(sqlite3* db, long start);
    RowBlock block_;
    bool blockValid_ = false;

    EditMode editMode_ = adEditNone;
    std::map<int, QVariant> pending_;
    long positionBeforeAdd_ = -1;
};
