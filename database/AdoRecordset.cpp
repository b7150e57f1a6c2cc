#include "database/AdoRecordset.h"

#include <optional>
#include <sqlite3.h>

namespace {

const QString kRecordsetSource = QStringLiteral("ADODB.Recordset");

CAdoError LayerError(int hresult, const QString& description) {
    return CAdoError(hresult, description, kRecordsetSource);
}

// Reads the words of a statement outside literals, quoted names and comments.
QStringList StatementWords(const QString& sql, qsizetype* afterSelect) {
    QStringList words;
    *afterSelect = -1;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            words << QStringLiteral("'");
        } else if (c.isLetterOrNumber() || c == u'_') {
            const qsizetype start = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'$'))
                ++i;
            words << sql.mid(start, i - start).toUpper();
            if (words.size() == 1 && words.front() == u"SELECT")
                *afterSelect = i;
            else if (words.size() == 2 && words.back() == u"ALL")
                *afterSelect = i;
        } else {
            words << QString(c);
            ++i;
        }
    }
    return words;
}

// Where a rowid column can be put in front of the statement's columns: right after its SELECT
// (and ALL). -1 when the statement is not one plain SELECT whose rows are rows of a table.
qsizetype KeysetInsertionPoint(const QString& sql) {
    qsizetype afterSelect = -1;
    const QStringList words = StatementWords(sql, &afterSelect);
    if (words.isEmpty() || words.front() != u"SELECT")
        return -1;
    for (const QString& word : words)
        if (word == u"DISTINCT" || word == u"GROUP" || word == u"UNION" || word == u"INTERSECT" ||
            word == u"EXCEPT" || word == u"WINDOW" || word == u"OVER")
            return -1;
    return afterSelect;
}

CAdoError NoCurrentRecord() {
    return LayerError(ado::adErrNoCurrentRecord,
                      QStringLiteral("Either BOF or EOF is True, or the current record has "
                                     "been deleted. Requested operation requires a current "
                                     "record."));
}

// True for a table whose rows are stored in the file (not a view or a virtual table).
bool IsStoredTable(sqlite3* db, const QString& table) {
    database::sqlite::Statement stmt(
        db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                           "COLLATE NOCASE AND sql NOT LIKE 'CREATE VIRTUAL%'"));
    stmt.BindValue(1, table);
    return stmt.Step();
}

void RefreshSchema(sqlite3* db) {
    // Running any statement that reads the file compares the schema cookie and reloads the
    // schema when another connection changed it.
    database::sqlite::Statement check(db, QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
    check.Step();
}

QString Utf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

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

CAdoRecordset::~CAdoRecordset() {
    Close();
}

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

void CAdoRecordset::Load() {
    sqlite3* db = connection_->Handle();
    // A statement is prepared against the schema its connection last read, so a column another
    // workstation has added since would be missing: read the schema first when it has changed.
    RefreshSchema(db);
    database::sqlite::Statement probe(db, source_);
    const int columns = probe.ColumnCount();
    if (columns == 0 || !probe.ReadOnly())
        throw LayerError(ado::adErrIllegalOperation,
                         QStringLiteral("The statement returns no rows: %1").arg(source_));

    // The table every column comes from, when there is exactly one.
    QString table;
    bool oneTable = true;
    std::vector<CAdoFieldInfo> fields(static_cast<std::size_t>(columns));
    sqlite3_stmt* stmt = probe.Handle();
    for (int i = 0; i < columns; ++i) {
        CAdoFieldInfo& field = fields[static_cast<std::size_t>(i)];
        field.name = probe.ColumnName(i);
        field.column = Utf8(sqlite3_column_origin_name(stmt, i));
        field.declaredType = Utf8(sqlite3_column_decltype(stmt, i));
        const QString columnTable = Utf8(sqlite3_column_table_name(stmt, i));
        const QString database = Utf8(sqlite3_column_database_name(stmt, i));
        if (field.column.isEmpty() || columnTable.isEmpty() || database != u"main")
            oneTable = false;
        else if (table.isEmpty())
            table = columnTable;
        else if (table.compare(columnTable, Qt::CaseInsensitive) != 0)
            oneTable = false;
    }

    // An updatable recordset needs the rowid of every row: put it in front of the columns.
    QString keysetSql;
    const qsizetype insertAt = oneTable && IsStoredTable(db, table) ? KeysetInsertionPoint(source_) : -1;
    if (insertAt >= 0) {
        const QStringList candidates = {
            QStringLiteral(" rowid,"),
            QStringLiteral(" %1.rowid,").arg(database::sqlite::QuoteIdentifier(table))};
        for (const QString& rowid : candidates) {
            const QString text = source_.left(insertAt) + rowid + source_.mid(insertAt);
            sqlite3_stmt* test = nullptr;
            const QByteArray utf8 = text.toUtf8();
            const int rc =
                sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &test, nullptr);
            sqlite3_finalize(test);
            if (rc == SQLITE_OK) {
                keysetSql = text;
                break;
            }
        }
    }

    QString fetchSql;
    if (!keysetSql.isEmpty()) {
        QStringList selected;
        const QByteArray tableUtf8 = table.toUtf8();
        for (CAdoFieldInfo& field : fields) {
            const char* declared = nullptr;
            const QByteArray columnUtf8 = field.column.toUtf8();
            if (sqlite3_table_column_metadata(db, "main", tableUtf8.constData(), columnUtf8.constData(),
                                              &declared, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK)
                field.declaredType = Utf8(declared);
            selected << database::sqlite::QuoteIdentifier(field.column);
        }
        QStringList keys;
        for (int i = 1; i <= kBlockRows; ++i)
            keys << QStringLiteral("?%1").arg(i);
        fetchSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
                       .arg(selected.join(QStringLiteral(", ")), database::sqlite::QuoteIdentifier(table),
                            keys.join(QStringLiteral(", ")));
    }

    QHash<QString, int> fieldIndex;
    for (int i = 0; i < columns; ++i) {
        CAdoFieldInfo& field = fields[static_cast<std::size_t>(i)];
        const database::ColumnType type = database::ParseDeclaredType(field.declaredType);
        field.type = type.adoType;
        field.definedSize = type.definedSize;
        const QString key = field.name.toLower();
        if (!fieldIndex.contains(key))
            fieldIndex.insert(key, i);
    }

    std::vector<long long> keys;
    std::vector<std::vector<QVariant>> rows;
    if (!keysetSql.isEmpty())
        keys = ReadKeyset(db, keysetSql);
    else
        rows = ReadSnapshot(probe, fields);

    // Nothing has failed: the recordset takes the new result.
    table_ = keysetSql.isEmpty() ? QString() : table;
    keysetSql_ = keysetSql;
    fetchSql_ = fetchSql;
    fields_ = std::move(fields);
    fieldIndex_ = std::move(fieldIndex);
    keys_ = std::move(keys);
    rows_ = std::move(rows);
    open_ = true;
    currentDeleted_ = false;
    blockValid_ = false;
    pos_ = Size() > 0 ? 0 : -1;
}

std::vector<long long> CAdoRecordset::ReadKeyset(sqlite3* db, const QString& keysetSql) const {
    database::sqlite::Statement keyset(db, keysetSql);
    keyset.Bind(params_);
    std::vector<long long> keys;
    while (keyset.Step())
        keys.push_back(keyset.ColumnInt64(0));
    return keys;
}

std::vector<std::vector<QVariant>> CAdoRecordset::ReadSnapshot(database::sqlite::Statement& statement,
                                                               std::vector<CAdoFieldInfo>& fields) const {
    statement.Bind(params_);
    std::vector<std::vector<QVariant>> stored;
    const std::size_t columns = fields.size();
    while (statement.Step()) {
        std::vector<QVariant> row(columns);
        for (std::size_t i = 0; i < columns; ++i)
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

long CAdoRecordset::Size() const {
    return static_cast<long>(IsUpdatable() ? keys_.size() : rows_.size());
}

void CAdoRecordset::CheckOpen() const {
    if (!open_ || !connection_ || !connection_->IsOpen())
        throw LayerError(ado::adErrObjectClosed,
                         QStringLiteral("Operation is not allowed when the object is closed."));
}

void CAdoRecordset::CheckField(int index) const {
    if (index < 0 || index >= FieldCount())
        throw LayerError(ado::adErrItemNotFound,
                         QStringLiteral("Item cannot be found in the collection "
                                        "corresponding to the requested name or ordinal."));
}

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

bool CAdoRecordset::IsBOF() const {
    CheckOpen();
    return Size() == 0 || (!currentDeleted_ && pos_ < 0);
}

bool CAdoRecordset::IsEOF() const {
    CheckOpen();
    return Size() == 0 || (!currentDeleted_ && pos_ >= Size());
}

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

void CAdoRecordset::MoveNext() {
    CheckOpen();
    if (!currentDeleted_ && IsEOF())
        throw NoCurrentRecord();
    SavePending();
    // After a delete the row that followed the deleted one already has its index.
    GoTo(currentDeleted_ ? pos_ : pos_ + 1);
}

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
    return fieldIndex_.value(name.toLower(), -1);
}

const std::vector<QVariant>& CAdoRecordset::CurrentRow() {
    CheckCurrentRow();
    if (!IsUpdatable())
        return rows_[static_cast<std::size_t>(pos_)];
    sqlite3* db = connection_->Handle();
    const long offset = pos_ - block_.start;
    if (!blockValid_ || block_.changes != sqlite3_total_changes64(db) || offset < 0 ||
        offset >= static_cast<long>(block_.rows.size()))
        ReadBlock(db, pos_);
    const auto& row = block_.rows[static_cast<std::size_t>(pos_ - block_.start)];
    if (!row)
        throw LayerError(ado::DB_E_DELETEDROW, QStringLiteral("The row has been deleted by another user."));
    return *row;
}

void CAdoRecordset::ReadBlock(sqlite3* db, long start) {
    const long count = std::min<long>(kBlockRows, Size() - start);
    database::sqlite::Statement& fetch = connection_->Prepared(fetchSql_);
    database::sqlite::ResetOnExit reset(fetch);
    for (long i = 0; i < count; ++i)
        fetch.BindValue(static_cast<int>(i + 1),
                        static_cast<qlonglong>(keys_[static_cast<std::size_t>(start + i)]));
    QHash<long long, std::vector<QVariant>> found;
    while (fetch.Step()) {
        std::vector<QVariant> values(fields_.size());
        for (std::size_t i = 0; i < fields_.size(); ++i)
            values[i] = fetch.Column(static_cast<int>(i + 1));
        found.insert(fetch.ColumnInt64(0), std::move(values));
    }
    RowBlock block;
    block.start = start;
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
    return database::FromStorage(CurrentRow()[i], fields_[i].type);
}

QString CAdoRecordset::GetText(int index) {
    CheckOpen();
    CheckField(index);
    if (const QVariant* pending = PendingValue(index))
        return database::ValueToText(*pending);
    const std::size_t i = static_cast<std::size_t>(index);
    const QVariant& stored = CurrentRow()[i];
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

void CAdoRecordset::Update() {
    CheckOpen();
    if (editMode_ == adEditNone)
        return;
    // Convert every value first: a value that does not fit fails before anything is written.
    QStringList columns;
    QVariantList values;
    for (const auto& [index, value] : pending_) {
        const CAdoFieldInfo& field = fields_[static_cast<std::size_t>(index)];
        const database::ColumnType type{field.type, field.definedSize};
        values << database::ToStorage(value, type, field.name);
        columns << database::sqlite::QuoteIdentifier(field.column);
    }
    sqlite3* db = connection_->Handle();
    const QString table = database::sqlite::QuoteIdentifier(table_);
    if (editMode_ == adEditAdd) {
        QString sql;
        if (columns.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList marks;
            for (qsizetype i = 1; i <= columns.size(); ++i)
                marks << QStringLiteral("?%1").arg(i);
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        connection_->RunPrepared(sql, values);
        keys_.push_back(sqlite3_last_insert_rowid(db));
        pos_ = Size() - 1;
    } else if (!columns.isEmpty()) {
        QStringList assignments;
        for (qsizetype i = 0; i < columns.size(); ++i)
            assignments << QStringLiteral("%1 = ?%2").arg(columns[i]).arg(i + 1);
        values << static_cast<qlonglong>(keys_[static_cast<std::size_t>(pos_)]);
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                .arg(table, assignments.join(QStringLiteral(", ")))
                                .arg(values.size());
        if (connection_->RunPrepared(sql, values) == 0)
            throw LayerError(ado::DB_E_DELETEDROW,
                             QStringLiteral("The row to update has been deleted by another "
                                            "user."));
    }
    pending_.clear();
    editMode_ = adEditNone;
    currentDeleted_ = false;
    blockValid_ = false;
}

void CAdoRecordset::CancelUpdate() {
    CheckOpen();
    if (editMode_ == adEditAdd)
        pos_ = positionBeforeAdd_;
    pending_.clear();
    editMode_ = adEditNone;
}

void CAdoRecordset::Delete() {
    CheckOpen();
    CheckUpdatable();
    if (editMode_ != adEditNone)
        CancelUpdate();
    CheckCurrentRow();
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(database::sqlite::QuoteIdentifier(table_));
    if (connection_->RunPrepared(sql, {static_cast<qlonglong>(keys_[static_cast<std::size_t>(pos_)])}) == 0)
        throw LayerError(ado::DB_E_DELETEDROW, QStringLiteral("The row has been deleted by another user."));
    keys_.erase(keys_.begin() + pos_);
    currentDeleted_ = true;
    blockValid_ = false;
}

void CAdoRecordset::Requery() {
    CheckOpen();
    SavePending();
    Load();
}
