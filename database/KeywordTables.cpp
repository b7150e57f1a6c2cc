/*
 * Serves the eight keyword category tables and their label table through per-category views opened
 * for one user. Reads by position go through the views and the label table. Reads, updates and
 * deletes by index open a temporary recordset of the whole category table with SelectByIndex,
 * close it afterwards and then refresh the category view. Adds check for duplicate text and pick
 * the next index with queries on the connection, then append through the view itself. Guarded
 * wraps each operation so that a database error is reported, cancels edits left pending on every
 * view and the label table, and gives 0.
 */
#include "database/KeywordTables.h"

#include "database/PendingEdit.h"
#include "model/Status.h"
#include "platform/Services.h"

namespace {

// For category 3 this gives "KEYW3"; callers pass the clamped number from CategoryNumber.
QString TableName(int category) {
    return QStringLiteral("KEYW%1").arg(category);
}

// The text column carries the category number, for example "data3" in KEYW3.
QString TextColumn(int category) {
    return QStringLiteral("data%1").arg(category);
}

} // namespace

CKeywordTables::CKeywordTables(AdoConnectionPtr* connection) : connection_(connection) {}

CKeywordTables::~CKeywordTables() {
    Close();
}

// Any value outside 1..8 falls back to category 1, so 0 and 9 both give 1, while 5 stays 5.
int CKeywordTables::CategoryNumber(int category) {
    return category >= 1 && category <= kCategoryCount ? category : 1;
}

const AdoRecordsetPtr& CKeywordTables::View(int category) const {
    // Category n maps to views_[n - 1]; a clamped out-of-range category reads views_[0].
    return views_[static_cast<std::size_t>(CategoryNumber(category) - 1)];
}

template <typename Body>
int CKeywordTables::Guarded(const QString& operation, Body&& body) const {
    try {
        return body();
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, operation);
        // No edit may stay pending on a view: the next move would store it.
        for (const AdoRecordsetPtr& view : views_)
            database::CancelPendingEdit(view);
        database::CancelPendingEdit(labels_);
        return 0;
    }
}

// For n = 2 the query is "select * from KEYW2 where (primary_userid = ?1) or (primary_userid = 0)
// ORDER BY data2", with ?1 bound to userId. When one view fails, 9 is returned at once; the views
// opened before it stay open and the later ones and the label table are not tried.
int CKeywordTables::Open(int userId) {
    for (int n = 1; n <= kCategoryCount; ++n) {
        const QString sql =
            QStringLiteral("select * from %1 where (primary_userid = ?1) or (primary_userid = 0) ORDER BY %2")
                .arg(TableName(n), TextColumn(n));
        if (ado_.OpenTable(*connection_, views_[static_cast<std::size_t>(n - 1)], sql, {userId}) != 1) {
            platform::Prompt().Ok(QStringLiteral("Error opening Keyword%1 table.").arg(n));
            return 9;
        }
    }
    // A label table that fails is reported but does not change the result, so the views stay
    // usable.
    if (ado_.OpenTable(*connection_, labels_, QStringLiteral("select * from KEYWLABEL ")) != 1)
        platform::Prompt().Ok(QStringLiteral("Error opening Keyword Label table."));
    return 1;
}

int CKeywordTables::Close() {
    for (AdoRecordsetPtr& view : views_)
        ado_.CloseTable(view);
    ado_.CloseTable(labels_);
    return 1;
}

int CKeywordTables::MoveToLabel(int category) const {
    if (!labels_)
        return 0;
    // The category is not clamped here, so it is used directly as the label row position.
    return ado_.ADO_PutCurrentRecordNumber(labels_, category);
}

int CKeywordTables::GetKeywordRecord(int category, int position, CKeyword& keyword) {
    return Guarded(QStringLiteral("GetKeywordRecord"), [&] {
        int status = MoveToLabel(category);
        if (status != 1)
            return status;
        // The label is read before the value is fetched, so keyword.label is already filled when a
        // later step fails.
        ado_.GetFieldString(labels_, QStringLiteral("key_label"), keyword.label);
        const AdoRecordsetPtr& view = View(category);
        if (!view)
            return 0;
        status = ado_.ADO_PutCurrentRecordNumber(view, position);
        if (status != 1)
            return status;
        // The column comes from the clamped number, so it matches the table that View(category)
        // holds.
        const QString column = TextColumn(CategoryNumber(category));
        ado_.GetFieldString(view, column, keyword.text);
        keyword.index = ado_.GetFieldRawLong(view, QStringLiteral("index"));
        // maxLength is the defined size of the text column, which callers can use to limit the
        // text typed in.
        keyword.maxLength = ado_.GetFieldDefinedSize(view, column);
        return 1;
    });
}

int CKeywordTables::SelectByIndex(int category, int index, AdoRecordsetPtr& rs) const {
    const QString sql =
        QStringLiteral("select * from %1 where \"index\" = ?1").arg(TableName(CategoryNumber(category)));
    // An rs left unset counts as no row with that index and gives 0, like a failed query.
    if (ado_.ADO_GetTableViaSQL(*connection_, rs, sql, {index}) != 1 || !rs)
        return 0;
    return 1;
}

int CKeywordTables::GetKeywordRecordByIndex(int category, int index, CKeyword& keyword) {
    // rs is declared outside Guarded so that it is closed even after an error raised inside.
    AdoRecordsetPtr rs;
    const int status = Guarded(QStringLiteral("GetKeywordRecordByIndex"), [&] {
        if (SelectByIndex(category, index, rs) != 1)
            return 0;
        ado_.GetFieldString(rs, TextColumn(CategoryNumber(category)), keyword.text);
        keyword.index = ado_.GetFieldRawLong(rs, QStringLiteral("index"));
        return 1;
    });
    ado_.CloseTable(rs);
    return status;
}

int CKeywordTables::UpdateKeywordRecord(int category, int index, const CKeyword& keyword) {
    AdoRecordsetPtr rs;
    const int status = Guarded(QStringLiteral("UpdateKeywordRecord"), [&] {
        if (SelectByIndex(category, index, rs) != 1)
            return 0;
        ado_.SetFieldString(rs, TextColumn(CategoryNumber(category)), keyword.text);
        return ado_.UpdateRecord(rs, true, QStringLiteral("UpdateKeywordRecord"));
    });
    ado_.CloseTable(rs);
    // The change went through a separate recordset, so the view is refreshed to show the new text;
    // an unopened view is not refreshed, and the update's status is kept.
    if (status == 1 && View(category))
        return ado_.RefreshRecordset(View(category));
    return status;
}

int CKeywordTables::DeleteKeywordRecord(int category, int index) {
    AdoRecordsetPtr rs;
    int status = Guarded(QStringLiteral("DeleteKeywordRecord"), [&] {
        if (SelectByIndex(category, index, rs) != 1)
            return 0;
        return ado_.ADO_DeleteCurrentRecord(rs);
    });
    ado_.CloseTable(rs);
    // A row already deleted by another user counts as deleted, so the view is still refreshed.
    if (status == ado::DB_E_DELETEDROW)
        status = 1;
    if (status == 1 && View(category))
        return ado_.RefreshRecordset(View(category));
    return status;
}

int CKeywordTables::AddKeywordRecord(int category, CKeyword& keyword) {
    const AdoRecordsetPtr& view = View(category);
    // Without an open view nothing is checked or written, and the result is 0.
    if (!view)
        return 0;
    const int n = CategoryNumber(category);
    return Guarded(QStringLiteral("AddKeywordRecord"), [&] {
        int found = 0;
        // The count query has no user filter, so a text held by another user's value also counts
        // as already used.
        int status = ado_.GetRecordCountViaSQL(
            *connection_, QStringLiteral("select * from %1 where %2 = ?1").arg(TableName(n), TextColumn(n)),
            found, {keyword.text});
        if (status != 1)
            return status;
        if (found > 0)
            return status::kNameAlreadyUsed;
        int largest = -1;
        status = ado_.GetFirstRowFieldLong(
            *connection_, QStringLiteral("select MAX(\"index\") as maxnum from %1").arg(TableName(n)),
            QStringLiteral("maxnum"), largest);
        if (status != 1)
            return status;
        // MAX over an empty table is Null, which reads as 0.
        keyword.index = largest < 0 ? 1 : largest + 1;
        // The new row is appended through the view itself, and UpdateRecord is called with true,
        // as StoreLookupRow does.
        view->AddNew();
        ado_.SetFieldString(view, TextColumn(n), keyword.text);
        ado_.SetFieldLong(view, QStringLiteral("index"), keyword.index);
        return ado_.UpdateRecord(view, true, QStringLiteral("AddKeywordRecord"));
    });
}

int CKeywordTables::GetKeywordCount(int category) const {
    // A view that is not open gives 0, as the header states.
    return ado_.ADO_GetRecordCount(View(category));
}

int CKeywordTables::GetKeywordLabelRecord(int category, CKeyword& keyword) {
    return Guarded(QStringLiteral("GetKeywordLabelRecord"), [&] {
        const int status = MoveToLabel(category);
        if (status != 1)
            return status;
        ado_.GetFieldString(labels_, QStringLiteral("key_label"), keyword.label);
        return 1;
    });
}

int CKeywordTables::UpdateKeywordLabelRecord(int category, const CKeyword& keyword) {
    return Guarded(QStringLiteral("UpdateKeywordLabelRecord"), [&] {
        const int status = MoveToLabel(category);
        if (status != 1)
            return status;
        // The label is written on the row that MoveToLabel reached, so an out-of-range category
        // changes no other category's label.
        ado_.SetFieldString(labels_, QStringLiteral("key_label"), keyword.label);
        return ado_.UpdateRecord(labels_, true, QStringLiteral("UpdateKeywordLabelRecord"));
    });
}
