#pragma once

#include "database/ColumnType.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct sqlite3;

// One column of a recordset.
struct CAdoFieldInfo {
    QString name;         // the name the statement gives the column
    QString column;       // the table column behind it (updatable recordsets)
    QString declaredType; // as declared in the table, e.g. "VARCHAR(50)"
    int type = ado::adEmpty;
    int definedSize = 0; // characters for text, bytes for fixed-size types
};

// What a recordset needs to know of its query, read from the statement once for a schema: the
// columns and, when every column comes from one stored table (no DISTINCT, GROUP BY or compound
// SELECT), that table and the statements of a keyset recordset. A connection keeps the layouts
// of the queries it runs until the schema changes (CAdoConnection::Layout).
//
// The keyset statement gives only the rowids, in the query's own order: the query goes in a
// subquery whose rowid alone is selected, which the engine flattens into a scan that carries no
// other column (no rich text is read or sorted). It is taken only when its query plan is the
// query's own, so that rows that tie in the ORDER BY (or a query without one) come in the same
// order; otherwise the rowid goes in front of the query's columns. (Either way the rowid comes
// first: order by column names, not by column numbers.)
class CRecordsetLayout {
    struct Private {};

public:
    // Raises CAdoError when the statement does not prepare or returns no rows.
    static std::shared_ptr<const CRecordsetLayout> Make(sqlite3* db, const QString& sql);

    explicit CRecordsetLayout(Private) {}

    const std::vector<CAdoFieldInfo>& Fields() const { return fields_; }
    // The first field of that name (compared without regard to case); -1 when there is none.
    int FieldIndex(const QString& name) const;

    bool IsUpdatable() const { return !table_.isEmpty(); }
    // Base table of an updatable query; empty for a snapshot.
    const QString& Table() const { return table_; }
    // The rowids of the query's rows in its order, its values bound as the query's.
    const QString& KeysetSql() const { return keysetSql_; }
    // The rowid and the fields of up to kBlockRows rows, their rowids bound to ?1, ?2, ...
    const QString& FetchSql() const { return fetchSql_; }
    // The same for one row, its rowid bound to ?1.
    const QString& FetchOneSql() const { return fetchOneSql_; }
    // The INSERT of a new row that sets the fields (none: DEFAULT VALUES), and the UPDATE of the
    // fields of the row whose rowid is bound after their values; the fields in ascending order,
    // their values bound to ?1, ?2, ... Each text is made once per set of fields.
    const QString& InsertSql(const QList<int>& fields) const;
    const QString& UpdateSql(const QList<int>& fields) const;
    // DELETE of the row whose rowid is bound to ?1.
    const QString& DeleteSql() const { return deleteSql_; }

    static constexpr int kBlockRows = 64;

private:
    void ReadFields(sqlite3* db, const QString& sql);
    // Clears the table when no keyset statement can be made: the query is then a snapshot.
    void MakeKeysetStatements(sqlite3* db, const QString& sql);
    void IndexFields();

    std::vector<CAdoFieldInfo> fields_;
    QHash<QString, int> byName_;      // every field's name as given -> first field of that name
    QHash<QString, int> byLowerName_; // lower-case name -> first field of that name
    QString table_;
    QString keysetSql_;
    QString fetchSql_;
    QString fetchOneSql_;
    QString deleteSql_;
    QString quotedTable_;
    QStringList quotedColumns_;
    mutable QHash<QList<int>, QString> insertSql_;
    mutable QHash<QList<int>, QString> updateSql_;
};
