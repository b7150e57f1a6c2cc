#pragma once

#include "database/AdoHelper.h"

#include <QString>
#include <QVariantList>

// What every question and objective table of an item-bank file shares: an access-layer object of
// its own, the address of the owning database object's connection member (so that the table
// always works on the owner's current connection, also after the owner has reopened it) and the
// table recordset opened on the table's base query.
//
// The operations of the derived tables catch the database errors raised inside them, report them
// under the operation's name and return 0, so that no error leaves the database layer.
class CItemBankTable {
public:
    // The constants of one table.
    struct Layout {
        QString table;       // e.g. "COMMON"
        QString baseQuery;   // the query of the table recordset, e.g. "select * from COMMON "
        QString openFailure; // the box shown when the table recordset cannot be opened
    };

    CItemBankTable(AdoConnectionPtr* connection, Layout layout);
    ~CItemBankTable();
    CItemBankTable(const CItemBankTable&) = delete;
    CItemBankTable& operator=(const CItemBankTable&) = delete;

    // Opens the table recordset on the base query: 1, or 9 after the table's own box. A table
    // that is open already stays as it is.
    int Open();
    // Closes and releases the table recordset (nothing when it is closed).
    void Close();
    // Deletes every row of the objective ("Delete from <table> where obj_index = ..."): 1 (also
    // when the table recordset has no rows), 0 when the table is not open or after a report.
    int DeleteRecordsOfObjective(int objectiveIndex);
    // Requeries the table recordset: 1 (also when it is closed), or the reported failure.
    int Requery();

    // The table recordset; the question views put the recordset of their query in its place.
    AdoRecordsetPtr& Recordset() { return recordset_; }
    const AdoRecordsetPtr& Recordset() const { return recordset_; }
    const QString& TableName() const { return layout_.table; }

protected:
    const CAdoHelper& Ado() const { return ado_; }
    const AdoConnectionPtr& Connection() const { return *connection_; }
    AdoConnectionPtr* ConnectionAddress() const { return connection_; }

    // Opens a query into a temporary recordset: 1 with rs open on its first row, or 4 when it has
    // no row (or failed to open; the access layer has reported that).
    int OpenLookup(AdoRecordsetPtr& rs, const QString& sql, const QVariantList& params) const;

    // Starts a new row on the table recordset; raises adErrObjectClosed when the table is not open.
    void AddNewRow();

    // Deletes the rows of a query (only its first row unless allRows) and requeries the table
    // recordset: 1, 4 when the query finds no row, or the status of a failed row delete (a row that
    // another user has deleted already counts as deleted).
    int DeleteLookupRows(const QString& sql, const QVariantList& params, bool allRows);

    // Stores the pending changes of a lookup row (with requery), closes it and requeries the table
    // recordset: 1, or the failure of the store.
    int StoreLookupRow(AdoRecordsetPtr& rs, const QString& operation);

    // Opens a lookup and hands its first row to read(rs) -> status: 4 when it finds no row. A
    // database error is reported under the operation's name and gives 0.
    template <typename Read>
    int ReadLookup(const QString& operation, const QString& sql, const QVariantList& params, Read&& read) {
        return Guarded(operation, [&] {
            AdoRecordsetPtr rs;
            if (OpenLookup(rs, sql, params) != 1)
                return 4;
            return read(rs);
        });
    }

    // Brings the table recordset up to date after rows were appended to it. A table recordset in
    // stored order holds the appended rows at its end already, just where a requery would put
    // them, so only an ordered one is requeried.
    int RequeryAfterAppend() { return ordered_ ? Requery() : 1; }

    // Appends rows (append() -> status) and brings the table recordset up to date.
    template <typename Append>
    int AppendAndRequery(const QString& operation, Append&& append) {
        return Guarded(operation, [&] {
            const int appended = append();
            return appended == 1 ? RequeryAfterAppend() : appended;
        });
    }

    // Replaces a question's rows in one transaction: deletes them (finding none is fine), then
    // appends them again. A failure leaves the old rows in place.
    template <typename Delete, typename Append>
    int ReplaceRows(const QString& operation, Delete&& deleteRows, Append&& append);

    // Runs body and returns its status; a database error raised inside is reported under the
    // operation's name and gives 0.
    template <typename Body>
    int Guarded(const QString& operation, Body&& body) const {
        try {
            return body();
        } catch (const CAdoError& error) {
            ado_.ReportComError(error, operation);
            return 0;
        }
    }

private:
    CAdoHelper ado_;
    AdoConnectionPtr* connection_; // the owner's member, not owned
    AdoRecordsetPtr recordset_;
    Layout layout_;
    bool ordered_; // the base query orders the rows
};

// The keys of a question's rows, bound to ?1 (obj_index) and ?2 (ques_index).
class CQuestion;
QVariantList QuestionKeys(const CQuestion& question);

// Runs body (which returns a status) in one transaction on the connection: committed when the
// body returns 1; otherwise, or when the commit fails, rolled back, after which afterRollback runs
// (to requery the recordsets that showed the undone rows). A transaction that cannot be begun
// gives its status (E_FAIL, unreported, while another workstation writes to the file) and the body
// does not run. Transactions nest: inside another one this is a savepoint.
template <typename Body, typename AfterRollback>
int RunInTransaction(const CAdoHelper& ado, const AdoConnectionPtr& connection, Body&& body,
                     AfterRollback&& afterRollback) {
    CAdoTransaction transaction(ado, connection);
    if (transaction.BeginStatus() != 1)
        return transaction.BeginStatus();
    int status = body();
    if (status == 1) {
        status = transaction.Commit();
        if (status == 1)
            return 1;
    } else {
        transaction.Rollback();
    }
    afterRollback();
    return status;
}

template <typename Delete, typename Append>
int CItemBankTable::ReplaceRows(const QString& operation, Delete&& deleteRows, Append&& append) {
    return RunInTransaction(
        ado_, Connection(),
        [&] {
            return Guarded(operation, [&] {
                const int deleted = deleteRows();
                return deleted == 1 || deleted == 4 ? append() : deleted;
            });
        },
        [this] { Requery(); });
}
