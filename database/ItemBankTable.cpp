/*
 * Implements the operations shared by the item-bank tables: opening and closing the table
 * recordset on the base query, deleting an objective's rows by command, and lookup helpers that
 * open a temporary recordset, change or delete its rows and then requery the table recordset so
 * that it shows the change. Every call reaches the database through Connection(), which reads the
 * owner's connection member at the moment of the call.
 */
#include "database/ItemBankTable.h"

#include "model/Question.h"
#include "platform/Services.h"

#include <utility>

// ordered_ is fixed once, here: "order by" anywhere in the base query, in any case, makes
// RequeryAfterAppend requery.
CItemBankTable::CItemBankTable(AdoConnectionPtr* connection, Layout layout)
    : connection_(connection), layout_(std::move(layout)),
      ordered_(layout_.baseQuery.contains(QStringLiteral("order by"), Qt::CaseInsensitive)) {}

CItemBankTable::~CItemBankTable() {
    Close();
}

int CItemBankTable::Open() {
    if (ado_.OpenTable(Connection(), recordset_, layout_.baseQuery) == 1)
        return 1;
    platform::Prompt().Ok(layout_.openFailure);
    return 9;
}

void CItemBankTable::Close() {
    ado_.CloseTable(recordset_);
}

int CItemBankTable::DeleteRecordsOfObjective(int objectiveIndex) {
    return ado_.ADO_DeleteAllRecords_Command(
        Connection(), recordset_, QStringLiteral("Delete from %1 where obj_index = ?1").arg(layout_.table),
        {objectiveIndex});
}

int CItemBankTable::Requery() {
    if (!recordset_)
        return 1;
    return ado_.RefreshRecordset(recordset_);
}

int CItemBankTable::OpenLookup(AdoRecordsetPtr& rs, const QString& sql, const QVariantList& params) const {
    ado_.ADO_GetTableViaSQL(Connection(), rs, sql, params);
    // The result rests only on whether rs was set, not on the status of ADO_GetTableViaSQL; an
    // unset rs counts as no row.
    return rs ? 1 : 4;
}

int CItemBankTable::StoreLookupRow(AdoRecordsetPtr& rs, const QString& operation) {
    const int updated = ado_.UpdateRecord(rs, true, operation);
    if (updated != 1)
        return updated;
    ado_.CloseTable(rs);
    return Requery();
}

void CItemBankTable::AddNewRow() {
    if (!recordset_)
        throw CAdoError(ado::adErrObjectClosed,
                        QStringLiteral("The %1 table is not open.").arg(layout_.table),
                        QStringLiteral("ADODB.Recordset"));
    recordset_->AddNew();
}

int CItemBankTable::DeleteLookupRows(const QString& sql, const QVariantList& params, bool allRows) {
    AdoRecordsetPtr rs;
    if (OpenLookup(rs, sql, params) != 1)
        return 4;
    // Without allRows the loop deletes the first row only. With allRows it runs once per counted
    // row, for example three times for a count of 3, moving forward between deletes but not after
    // the last one.
    const int count = allRows ? ado_.ADO_GetRecordCount(rs) : 1;
    for (int i = 1; i <= count; ++i) {
        const int deleted = ado_.ADO_DeleteCurrentRecord(rs);
        // DB_E_DELETEDROW means another user removed the row first, so the loop carries on as if
        // this delete had worked.
        if (deleted != 1 && deleted != ado::DB_E_DELETEDROW)
            return deleted;
        // A failed move gives 0 without the requery of the table recordset.
        if (i < count && ado_.ADO_MoveToNextRecord(rs) != 1)
            return 0;
    }
    ado_.CloseTable(rs);
    return Requery();
}

QVariantList QuestionKeys(const CQuestion& question) {
    return {question.GetObjectiveIndex(), question.GetQuestionIndex()};
}
