/*
 * Emulates an ADO recordset over a SQLite connection. Open asks the connection for the statement's
 * layout, and Load reads either just the rowids of an updatable result (a keyset) or every row of
 * any other result (a snapshot). The cursor pos_ walks that list: -1 is BOF and Size() is EOF.
 * Keyset rows are fetched in cached blocks, which are reread when the connection's total change
 * count moves. Edits collect in pending_ until Update writes them by rowid as one INSERT or
 * UPDATE; every move, AddNew and Requery first writes pending changes through SavePending. Errors
 * are thrown as CAdoError with ADO-style codes and descriptions.
 */
#include "database/AdoRecordset.h"

#include <optional>
#include <sqlite3.h>

namespace {

// The source text of every error this layer raises, so a report names a recordset error.
const QString kRecordsetSource = QStringLiteral("ADODB.Recordset");

CAdoError LayerError(int hresult, const QString& description) {
    return CAdoError(hresult, description, kRecordsetSource);
}

CAdoError NoCurrentRecord() {
    return LayerError(ado::adErrNoCurrentRecord,
                      QStringLiteral("Either BOF or EOF is True, or the current record has "
                                     "been deleted. Requested operation requires a current "
                                     "record."));
}

} // namespace

// Throws adErrObjectClosed for an empty or closed connection. Otherwise it constructs through the
// Private tag and loads at once, so Load's errors reach the caller and no unloaded recordset is
// returned.
AdoRecordsetPtr CAdoRecordset::Open(const AdoConnectionPtr& connection, const QString& sql,
                                    const QVariantList& params) {
    if (!connection || !connection->IsOpen())
        throw LayerError(ado::adErrObjectClosed,
                         QStringLiteral("The connection cannot be used to perform this "
                                        "operation. It is either closed or invalid."));
    auto recordset = std::make_shared<CAdoRecordset>(Private{}, connection, sql, params);
    recordset->Load();
    return recordset;
}

CAdoRecordset::CAdoRecordset(Private, AdoConnectionPtr connection, QString sql, QVariantList params)
    : connection_(std::move(connection)), source_(std::move(sql)), params_(std::move(params)) {}

// Pending changes are dropped, not written, because Close only clears state.
CAdoRecordset::~CAdoRecordset() {
    Close();
}

// Leaves the object closed, so every later CheckOpen throws; the connection handle is cleared too.
void CAdoRecordset::Close() {
    open_ = false;
    pending_.clear();
    editMode_ = adEditNone;
    keys_.clear();
    rows_.clear();
    block_ = RowBlock();
    blockValid_ = false;
    connection_.reset();
}

// Reads into locals and assigns only at the end, so a throw from Layout, ReadKeyset or
// ReadSnapshot leaves the previous result, such as Requery's open recordset, unchanged.
void CAdoRecordset::Load() {
    std::shared_ptr<const CRecordsetLayout> layout = connection_->Layout(source_);
    std::vector<CAdoFieldInfo> fields = layout->Fields();
    std::vector<long long> keys;
    std::vector<std::vector<QVariant>> rows;
    // An updatable layout keeps only rowids and reads field values on demand; any other result is
    // copied whole.
    if (layout->IsUpdatable())
        keys = ReadKeyset(*layout);
    else
        rows = ReadSnapshot(fields);

    // Nothing has failed: the recordset takes the new result.
    layout_ = std::move(layout);
    fields_ = std::move(fields);
    keys_ = std::move(keys);
    rows_ = std::move(rows);
    open_ = true;
    currentDeleted_ = false;
    blockValid_ = false;
    // The cursor starts on the first row, or at BOF (-1) when there are none.
    pos_ = Size() > 0 ? 0 : -1;
}

// Runs the layout's keyset query with the recordset's own parameters. Column 0 of each row is a
// rowid, kept in result order, so row N of the recordset is keys_[N].
std::vector<long long> CAdoRecordset::ReadKeyset(const CRecordsetLayout& layout) const {
    database::sqlite::Statement& keyset = connection_->Prepared(layout.KeysetSql());
    database::sqlite::ResetOnExit reset(keyset);
    keyset.Bind(params_);
    std::vector<long long> keys;
    while (keyset.Step())
        keys.push_back(keyset.ColumnInt64(0));
    return keys;
}

std::vector<std::vector<QVariant>> CAdoRecordset::ReadSnapshot(std::vector<CAdoFieldInfo>& fields) const {
    database::sqlite::Statement& statement = connection_->Prepared(source_);
    database::sqlite::ResetOnExit reset(statement);
    statement.Bind(params_);
    std::vector<std::vector<QVariant>> stored;
    // If the statement returns fewer columns than the layout lists, the remaining slots stay
    // invalid QVariants; extra statement columns are ignored.
    const std::size_t columns = fields.size();
    const std::size_t returned =
        std::min<std::size_t>(columns, static_cast<std::size_t>(statement.ColumnCount()));
    while (statement.Step()) {
        std::vector<QVariant> row(columns);
        for (std::size_t i = 0; i < returned; ++i)
            row[i] = statement.Column(static_cast<int>(i));
        stored.push_back(std::move(row));
    }
    // A computed column takes its type from its first value.
    for (std::size_t i = 0; i < columns; ++i) {
        if (fields[i].type != ado::adEmpty)
            continue;
        for (const auto& row : stored) {
            if (row[i].isValid() && !row[i].isNull()) {
                const database::ColumnType type = database::TypeOfStoredValue(row[i]);
                fields[i].type = type.adoType;
                fields[i].definedSize = type.definedSize;
                break;
            }
        }
    }
    return stored;
}

// Counts the keyset for updatable results and the snapshot otherwise; the other vector stays
// empty.
long CAdoRecordset::Size() const {
    return static_cast<long>(IsUpdatable() ? keys_.size() : rows_.size());
}

void CAdoRecordset::CheckOpen() const {
    if (!open_ || !connection_ || !connection_->IsOpen())
        throw LayerError(ado::adErrObjectClosed,
                         QStringLiteral("Operation is not allowed when the object is closed."));
}

// Any negative index is rejected too, which is why the by-name accessors pass the looked-up index
// through here before use.
void CAdoRecordset::CheckField(int index) const {
    if (index < 0 || index >= FieldCount())
        throw LayerError(ado::adErrItemNotFound,
                         QStringLiteral("Item cannot be found in the collection "
                                        "corresponding to the requested name or ordinal."));
}

// A row deleted through this recordset reports DB_E_DELETEDROW before the range check, because
// pos_ then names the following row.
void CAdoRecordset::CheckCurrentRow() const {
    if (currentDeleted_)
        throw LayerError(ado::DB_E_DELETEDROW, QStringLiteral("The current row has been deleted."));
    if (pos_ < 0 || pos_ >= Size())
        throw NoCurrentRecord();
}

void CAdoRecordset::CheckUpdatable() const {
    if (!IsUpdatable())
        throw LayerError(
            ado::adErrFeatureNotAvailable,
            QStringLiteral("Current Recordset does not support updating. This may be a limitation of "
                           "the provider, or of the selected locktype."));
}

int CAdoRecordset::RecordCount() const {
    CheckOpen();
    return static_cast<int>(Size());
}

// An empty recordset is both BOF and EOF. Right after Delete, neither holds even when pos_ is out
// of range.
bool CAdoRecordset::IsBOF() const {
    CheckOpen();
    return Size() == 0 || (!currentDeleted_ && pos_ < 0);
}

bool CAdoRecordset::IsEOF() const {
    CheckOpen();
    return Size() == 0 || (!currentDeleted_ && pos_ >= Size());
}

// Example: pos_ 2 of 5 rows gives position 3.
int CAdoRecordset::AbsolutePosition() const {
    CheckOpen();
    if (currentDeleted_ || editMode_ == adEditAdd)
        return adPosUnknown;
    if (pos_ < 0 || Size() == 0)
        return adPosBOF;
    if (pos_ >= Size())
        return adPosEOF;
    return static_cast<int>(pos_ + 1);
}

// position is 1-based and must lie in 1..Size(): with 5 rows, 0 or 6 throws adErrInvalidArgument.
// Pending edits are written before the move.
void CAdoRecordset::SetAbsolutePosition(int position) {
    CheckOpen();
    if (position < 1 || position > Size())
        throw LayerError(ado::adErrInvalidArgument,
                         QStringLiteral("Arguments are of the wrong type, are out of "
                                        "acceptable range, or are in conflict with one "
                                        "another."));
    SavePending();
    GoTo(position - 1);
}

// Clearing currentDeleted_ here makes any move leave the deleted-row state.
void CAdoRecordset::GoTo(long index) {
    if (index != pos_ + 1 || currentDeleted_)
        blockValid_ = false; // only a step forward keeps the rows read along with the current one
    pos_ = index;
    currentDeleted_ = false;
}

void CAdoRecordset::MoveFirst() {
    CheckOpen();
    if (Size() == 0)
        throw NoCurrentRecord();
    SavePending();
    GoTo(0);
}

void CAdoRecordset::MoveLast() {
    CheckOpen();
    if (Size() == 0)
        throw NoCurrentRecord();
    SavePending();
    GoTo(Size() - 1);
}

// After a delete the cursor may move even at pos_ == Size(). Example: deleting the last of 3 rows
// leaves pos_ 2 with 2 rows, and MoveNext then lands on EOF.
void CAdoRecordset::MoveNext() {
    CheckOpen();
    if (!currentDeleted_ && IsEOF())
        throw NoCurrentRecord();
    SavePending();
    // After a delete the row that followed the deleted one already has its index.
    GoTo(currentDeleted_ ? pos_ : pos_ + 1);
}

// From the first row this goes to -1 (BOF) rather than throwing; only a further MovePrevious at
// BOF throws.
void CAdoRecordset::MovePrevious() {
    CheckOpen();
    if (!currentDeleted_ && IsBOF())
        throw NoCurrentRecord();
    SavePending();
    GoTo(pos_ > 0 ? pos_ - 1 : -1);
}

int CAdoRecordset::FieldCount() const {
    CheckOpen();
    return static_cast<int>(fields_.size());
}

const CAdoFieldInfo& CAdoRecordset::Field(int index) const {
    CheckField(index);
    return fields_[static_cast<std::size_t>(index)];
}

int CAdoRecordset::FieldIndex(const QString& name) const {
    CheckOpen();
    return layout_->FieldIndex(name);
}

// Snapshot rows are indexed directly. For a keyset, the block is reread in four cases: it was
// never read, it was invalidated, sqlite3_total_changes64 differs from the count stamped when it
// was read (any write on this connection), or pos_ lies outside it.
const std::vector<QVariant>& CAdoRecordset::CurrentRow() {
    CheckCurrentRow();
    if (!IsUpdatable())
        return rows_[static_cast<std::size_t>(pos_)];
    sqlite3* db = connection_->Handle();
    const long offset = pos_ - block_.start;
    if (!blockValid_ || block_.changes != sqlite3_total_changes64(db) || offset < 0 ||
        offset >= static_cast<long>(block_.rows.size()))
        ReadBlock(db, pos_);
    // A key that the fetch no longer returned leaves an empty slot, meaning that row was deleted
    // after the keyset was read.
    const auto& row = block_.rows[static_cast<std::size_t>(pos_ - block_.start)];
    if (!row)
        throw LayerError(ado::DB_E_DELETEDROW, QStringLiteral("The row has been deleted by another user."));
    return *row;
}

// Reads up to kBlockRows rows from key index start in one statement, binding their rowids as
// ?1..?count; each result row has its rowid in column 0 and the fields from column 1. Example:
// with 5 keys and start 4, count is min(kBlockRows, 1) and the one-row fetch is used.
void CAdoRecordset::ReadBlock(sqlite3* db, long start) {
    const long count = std::min<long>(kBlockRows, Size() - start);
    // A lookup's one row is read by its rowid alone.
    database::sqlite::Statement& fetch =
        connection_->Prepared(count == 1 ? layout_->FetchOneSql() : layout_->FetchSql());
    database::sqlite::ResetOnExit reset(fetch);
    for (long i = 0; i < count; ++i)
        fetch.BindValue(static_cast<int>(i + 1),
                        static_cast<qlonglong>(keys_[static_cast<std::size_t>(start + i)]));
    // Results are matched back by rowid, so the fetch may return rows in any order.
    QHash<long long, std::vector<QVariant>> found;
    while (fetch.Step()) {
        std::vector<QVariant> values(fields_.size());
        for (std::size_t i = 0; i < fields_.size(); ++i)
            values[i] = fetch.Column(static_cast<int>(i + 1));
        found.insert(fetch.ColumnInt64(0), std::move(values));
    }
    RowBlock block;
    block.start = start;
    // The change count is stamped here so CurrentRow can tell whether this connection has written
    // since.
    block.changes = sqlite3_total_changes64(db);
    block.rows.resize(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        const auto it = found.constFind(keys_[static_cast<std::size_t>(start + i)]);
        if (it != found.constEnd())
            block.rows[static_cast<std::size_t>(i)] = *it;
    }
    block_ = std::move(block);
    blockValid_ = true;
}

// A pending value wins while editing. During AddNew, a field not yet set reads as Null (a shared
// static); during an edit, it falls through to the stored row.
const QVariant* CAdoRecordset::PendingValue(int index) const {
    if (editMode_ == adEditNone)
        return nullptr;
    const auto pending = pending_.find(index);
    if (pending != pending_.end())
        return &pending->second;
    static const QVariant null;
    return editMode_ == adEditAdd ? &null : nullptr;
}

QVariant CAdoRecordset::GetValue(int index) {
    CheckOpen();
    CheckField(index);
    if (const QVariant* pending = PendingValue(index))
        return *pending;
    const std::size_t i = static_cast<std::size_t>(index);
    // FromStorage converts the stored value back to the field's ADO type.
    return database::FromStorage(CurrentRow()[i], fields_[i].type);
}

QString CAdoRecordset::GetText(int index) {
    CheckOpen();
    CheckField(index);
    if (const QVariant* pending = PendingValue(index))
        return database::ValueToText(*pending);
    const std::size_t i = static_cast<std::size_t>(index);
    const QVariant& stored = CurrentRow()[i];
    // A date column stored as ISO text is shown in the program's date text; text that
    // IsoToDateText cannot read falls back to the generic conversion.
    if (fields_[i].type == ado::adDate && stored.typeId() == QMetaType::QString) {
        if (const auto text = database::IsoToDateText(stored.toString()))
            return *text;
    }
    return database::ValueToText(database::FromStorage(stored, fields_[i].type));
}

QString CAdoRecordset::GetText(const QString& name) {
    const int index = FieldIndex(name);
    CheckField(index);
    return GetText(index);
}

QVariant CAdoRecordset::GetValue(const QString& name) {
    const int index = FieldIndex(name);
    CheckField(index);
    return GetValue(index);
}

// The first assignment on a row starts an edit and needs a current row. Later assignments only
// overwrite pending_, so setting the same field twice keeps the last value.
void CAdoRecordset::SetValue(int index, const QVariant& value) {
    CheckOpen();
    CheckField(index);
    CheckUpdatable();
    if (editMode_ == adEditNone) {
        CheckCurrentRow();
        editMode_ = adEditInProgress;
    }
    pending_[index] = value;
}

void CAdoRecordset::SetValue(const QString& name, const QVariant& value) {
    const int index = FieldIndex(name);
    CheckField(index);
    SetValue(index, value);
}

// Writes any earlier edit first, then remembers pos_ so CancelUpdate can return to it.
void CAdoRecordset::AddNew() {
    CheckOpen();
    CheckUpdatable();
    SavePending();
    positionBeforeAdd_ = pos_;
    editMode_ = adEditAdd;
    pending_.clear();
}

void CAdoRecordset::SavePending() {
    if (editMode_ != adEditNone)
        Update();
}

// Writes pending_ as one statement keyed by rowid. If a conversion or the statement throws,
// pending_ and the edit mode stay as they were, so the caller can cancel or retry.
void CAdoRecordset::Update() {
    CheckOpen();
    if (editMode_ == adEditNone)
        return;
    // Convert every value first: a value that does not fit fails before anything is written.
    QList<int> columns;
    QVariantList values;
    columns.reserve(static_cast<qsizetype>(pending_.size()));
    values.reserve(static_cast<qsizetype>(pending_.size()) + 1);
    for (const auto& [index, value] : pending_) {
        const CAdoFieldInfo& field = fields_[static_cast<std::size_t>(index)];
        const database::ColumnType type{field.type, field.definedSize};
        values << database::ToStorage(value, type, field.name);
        columns << index;
    }
    // An insert appends the new rowid to the keyset and puts the cursor on it, as the last row.
    if (editMode_ == adEditAdd) {
        connection_->RunPrepared(layout_->InsertSql(columns), values);
        keys_.push_back(sqlite3_last_insert_rowid(connection_->Handle()));
        pos_ = Size() - 1;
    } else if (!columns.isEmpty()) {
        values << static_cast<qlonglong>(keys_[static_cast<std::size_t>(pos_)]);
        if (connection_->RunPrepared(layout_->UpdateSql(columns), values) == 0)
            throw LayerError(ado::DB_E_DELETEDROW,
                             QStringLiteral("The row to update has been deleted by another "
                                            "user."));
    }
    pending_.clear();
    editMode_ = adEditNone;
    currentDeleted_ = false;
    // The cached block is dropped so the next read sees the written values.
    blockValid_ = false;
}

// Discards pending_; after AddNew the cursor returns to where it was.
void CAdoRecordset::CancelUpdate() {
    CheckOpen();
    if (editMode_ == adEditAdd)
        pos_ = positionBeforeAdd_;
    pending_.clear();
    editMode_ = adEditNone;
}

// An open edit is discarded, not written, before the delete.
void CAdoRecordset::Delete() {
    CheckOpen();
    CheckUpdatable();
    if (editMode_ != adEditNone)
        CancelUpdate();
    CheckCurrentRow();
    if (connection_->RunPrepared(layout_->DeleteSql(),
                                 {static_cast<qlonglong>(keys_[static_cast<std::size_t>(pos_)])}) == 0)
        throw LayerError(ado::DB_E_DELETEDROW, QStringLiteral("The row has been deleted by another user."));
    // Example: with keys 10, 20, 30 and pos_ 1, deleting 20 leaves 10, 30. pos_ stays 1, now on
    // rowid 30, and reads throw until a move; MoveNext then goes to index 1.
    keys_.erase(keys_.begin() + pos_);
    currentDeleted_ = true;
    blockValid_ = false;
}

// Writes pending edits, then rereads the layout and rows with the same statement and parameters;
// the cursor returns to the first row.
void CAdoRecordset::Requery() {
    CheckOpen();
    SavePending();
    Load();
}
