#include "database/RecordsetLayout.h"

#include "database/AdoError.h"
#include "database/Sqlite.h"

#include <QStringList>
#include <sqlite3.h>

namespace {

using database::sqlite::QuoteIdentifier;
using database::sqlite::Statement;

// The alias of the rowid in a keyset statement's subquery: a name no table of ours has.
const QString kKeyAlias = QStringLiteral("\"exambry_keyset_rowid\"");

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

// True for a table whose rows are stored in the file (not a view or a virtual table).
bool IsStoredTable(sqlite3* db, const QString& table) {
    Statement stmt(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                                      "COLLATE NOCASE AND sql NOT LIKE 'CREATE VIRTUAL%'"));
    stmt.BindValue(1, table);
    return stmt.Step();
}

QString Utf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

bool Prepares(sqlite3* db, const QString& sql) {
    sqlite3_stmt* test = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &test, nullptr);
    sqlite3_finalize(test);
    return rc == SQLITE_OK && test != nullptr;
}

// The engine's plan of a statement, one line per step indented by its depth. Whether an index
// covers the columns is left out: it changes what is read, not the order of the rows. Empty when
// the statement does not prepare.
QStringList QueryPlan(sqlite3* db, const QString& sql) {
    try {
        Statement plan(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QHash<long long, int> depths;
        QStringList lines;
        while (plan.Step()) {
            const long long parent = plan.ColumnInt64(1);
            const int depth = parent == 0 ? 0 : depths.value(parent) + 1;
            depths.insert(plan.ColumnInt64(0), depth);
            QString detail = plan.Column(3).toString();
            detail.remove(QStringLiteral("COVERING "));
            lines << QString(depth, u' ') + detail;
        }
        return lines;
    } catch (const CAdoError&) {
        return {};
    }
}

} // namespace

std::shared_ptr<const CRecordsetLayout> CRecordsetLayout::Make(sqlite3* db, const QString& sql) {
    auto layout = std::make_shared<CRecordsetLayout>(Private{});
    layout->ReadFields(db, sql);
    if (layout->IsUpdatable())
        layout->MakeKeysetStatements(db, sql);
    layout->IndexFields();
    return layout;
}

int CRecordsetLayout::FieldIndex(const QString& name) const {
    const auto exact = byName_.constFind(name);
    if (exact != byName_.constEnd())
        return *exact;
    return byLowerName_.value(name.toLower(), -1);
}

void CRecordsetLayout::ReadFields(sqlite3* db, const QString& sql) {
    Statement probe(db, sql);
    const int columns = probe.ColumnCount();
    if (columns == 0 || !probe.ReadOnly())
        throw CAdoError(ado::adErrIllegalOperation,
                        QStringLiteral("The statement returns no rows: %1").arg(sql),
                        QStringLiteral("ADODB.Recordset"));

    // The table every column comes from, when there is exactly one.
    QString table;
    bool oneTable = true;
    fields_.resize(static_cast<std::size_t>(columns));
    sqlite3_stmt* stmt = probe.Handle();
    for (int i = 0; i < columns; ++i) {
        CAdoFieldInfo& field = fields_[static_cast<std::size_t>(i)];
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
    if (oneTable && IsStoredTable(db, table) && KeysetInsertionPoint(sql) >= 0)
        table_ = table;
}

void CRecordsetLayout::IndexFields() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        CAdoFieldInfo& field = fields_[i];
        const database::ColumnType type = database::ParseDeclaredType(field.declaredType);
        field.type = type.adoType;
        field.definedSize = type.definedSize;
        const QString lower = field.name.toLower();
        const int first = byLowerName_.value(lower, static_cast<int>(i));
        byLowerName_.insert(lower, first);
        if (!byName_.contains(field.name))
            byName_.insert(field.name, first);
    }
}

void CRecordsetLayout::MakeKeysetStatements(sqlite3* db, const QString& sql) {
    const qsizetype insertAt = KeysetInsertionPoint(sql);
    const QString before = sql.left(insertAt);
    const QString after = sql.mid(insertAt);
    // The rowid is named plainly, or by its table where a join makes the plain name ambiguous.
    const QStringList rowids = {QStringLiteral("rowid"), QuoteIdentifier(table_) + QStringLiteral(".rowid")};
    const QStringList plan = QueryPlan(db, sql);
    for (const QString& rowid : rowids) {
        // The closing parenthesis goes on a line of its own, after any comment that ends the query.
        const QString keyset =
            QStringLiteral("SELECT %1 FROM (%2 %3 AS %1,%4\n)").arg(kKeyAlias, before, rowid, after);
        // A query without ORDER BY lists its rows as its scan finds them; when the rowids alone
        // would be scanned in an index, asking for rowid order keeps the table's scan.
        const QString inRowidOrder = keyset + QStringLiteral(" ORDER BY ") + kKeyAlias;
        for (const QString& candidate : {keyset, inRowidOrder}) {
            if (!plan.isEmpty() && QueryPlan(db, candidate) == plan) {
                keysetSql_ = candidate;
                break;
            }
        }
        if (!keysetSql_.isEmpty())
            break;
    }
    if (keysetSql_.isEmpty()) {
        for (const QString& rowid : rowids) {
            const QString keyset = before + u' ' + rowid + u',' + after;
            if (Prepares(db, keyset)) {
                keysetSql_ = keyset;
                break;
            }
        }
    }
    if (keysetSql_.isEmpty()) {
        table_.clear(); // no keyset: a snapshot
        return;
    }

    // A keyset recordset takes the declared types of the table's columns.
    const QByteArray tableUtf8 = table_.toUtf8();
    for (CAdoFieldInfo& field : fields_) {
        const char* declared = nullptr;
        const QByteArray columnUtf8 = field.column.toUtf8();
        if (sqlite3_table_column_metadata(db, "main", tableUtf8.constData(), columnUtf8.constData(),
                                          &declared, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK)
            field.declaredType = Utf8(declared);
        quotedColumns_ << QuoteIdentifier(field.column);
    }
    quotedTable_ = QuoteIdentifier(table_);
    const QString fetch = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid ")
                              .arg(quotedColumns_.join(QStringLiteral(", ")), quotedTable_);
    QStringList keys;
    for (int i = 1; i <= kBlockRows; ++i)
        keys << u'?' + QString::number(i);
    fetchSql_ = fetch + QStringLiteral("IN (") + keys.join(QStringLiteral(", ")) + u')';
    fetchOneSql_ = fetch + QStringLiteral("= ?1");
    deleteSql_ = QStringLiteral("DELETE FROM ") + quotedTable_ + QStringLiteral(" WHERE rowid = ?1");
}

const QString& CRecordsetLayout::InsertSql(const QList<int>& fields) const {
    auto found = insertSql_.constFind(fields);
    if (found != insertSql_.constEnd())
        return *found;
    QString sql = QStringLiteral("INSERT INTO ") + quotedTable_;
    if (fields.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList columns;
        QStringList marks;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            columns << quotedColumns_[fields[i]];
            marks << u'?' + QString::number(i + 1);
        }
        sql += QStringLiteral(" (%1) VALUES (%2)")
                   .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    return *insertSql_.insert(fields, sql);
}

const QString& CRecordsetLayout::UpdateSql(const QList<int>& fields) const {
    auto found = updateSql_.constFind(fields);
    if (found != updateSql_.constEnd())
        return *found;
    QStringList assignments;
    for (qsizetype i = 0; i < fields.size(); ++i)
        assignments << quotedColumns_[fields[i]] + QStringLiteral(" = ?") + QString::number(i + 1);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                            .arg(quotedTable_, assignments.join(QStringLiteral(", ")))
                            .arg(fields.size() + 1);
    return *updateSql_.insert(fields, sql);
}
