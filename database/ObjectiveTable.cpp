/*
 * Reads and writes rows of the OBJECTIVE table, either through the held recordset by position or
 * through one-off lookups by obj_index or obj_name, on top of CItemBankTable. A new objective gets
 * its index from the counter in MISC. AddObjective first checks that the name is unused, then
 * reads the counter. It hands AddUnderNextId a callback that reads the largest stored index and
 * one that writes the row under a candidate index, then writes the counter back. Writes by
 * position requery the held recordset afterwards.
 */
#include "database/ObjectiveTable.h"

#include "database/ConflictRetry.h"
#include "model/ItemBank.h"
#include "model/Status.h"
#include "platform/DateText.h"
#include "platform/Services.h"

#include <cstdint>

namespace {

const QString kLookupByIndex = QStringLiteral("select * from OBJECTIVE where obj_index=?1");
// The same name is used as the alias of the MAX query in ReadLargestObjectiveIndex, so both reads
// take their value from one column name.
const QString kCounterColumn = QStringLiteral("nIndexLastForObjective");
const QString kCounter = QStringLiteral("select nIndexLastForObjective from MISC");
const QString kWriteOperation = QStringLiteral("AddObjectiveRecordData");

} // namespace

// Passes the table name, the select ordered by obj_name and the message for a failed open to
// CItemBankTable.
CObjectiveTable::CObjectiveTable(AdoConnectionPtr* connection)
    : CItemBankTable(connection, {QStringLiteral("OBJECTIVE"),
                                  QStringLiteral("select * from OBJECTIVE ORDER by obj_name "),
                                  QStringLiteral("Error opening Objective table.")}) {}

int CObjectiveTable::GetObjectiveRecordData(const AdoRecordsetPtr& rs, CObjective& objective) {
    return Guarded(QStringLiteral("GetObjectiveRecordData"), [&] {
        QString text;
        Ado().GetFieldString(rs, QStringLiteral("obj_name"), text);
        objective.SetName(text);
        Ado().GetFieldString(rs, QStringLiteral("obj_desc"), text);
        objective.SetDescription(text);
        objective.SetObjectiveIndex(Ado().GetFieldRawLong(rs, QStringLiteral("obj_index")));
        objective.SetQuestionCount(Ado().GetFieldRawLong(rs, QStringLiteral("num_ques")));
        objective.SetMastery(Ado().GetFieldRawLong(rs, QStringLiteral("mastery")));
        const std::optional<QDateTime> created = Ado().GetFieldDate(rs, QStringLiteral("date_created"));
        // A date that cannot be read is stored as the text "Invalid DateTime." rather than left
        // empty.
        objective.SetDateCreated(created ? platform::FormatDateText(*created)
                                         : QStringLiteral("Invalid DateTime."));
        objective.SetLastQuestionIndex(Ado().GetFieldRawLong(rs, QStringLiteral("nIndexLastForQuestion")));
        return 1;
    });
}

int CObjectiveTable::GetObjectiveRecord(int position, CObjective& objective) {
    return Guarded(QStringLiteral("GetObjectiveRecord"), [&] {
        // A status other than 1 from positioning is returned, and the objective is left as it was.
        const int positioned = Ado().ADO_PutCurrentRecordNumber(Recordset(), position);
        if (positioned != 1)
            return positioned;
        return GetObjectiveRecordData(Recordset(), objective);
    });
}

int CObjectiveTable::GetObjectiveRecordByIndex(CObjective& objective) {
    return ReadLookup(QStringLiteral("GetObjectiveRecordByIndex"), kLookupByIndex,
                      {objective.GetObjectiveIndex()},
                      [&](const AdoRecordsetPtr& rs) { return GetObjectiveRecordData(rs, objective); });
}

int CObjectiveTable::GetObjectiveRecordByName(CObjective& objective) {
    return Guarded(QStringLiteral("GetObjectiveRecordByName"), [&] {
        AdoRecordsetPtr rs;
        if (OpenLookup(rs, QStringLiteral("select * from OBJECTIVE where obj_name=?1"),
                       {objective.GetName()}) != 1)
            return 4;
        return GetObjectiveRecordData(rs, objective);
    });
}

int CObjectiveTable::WriteRow(const AdoRecordsetPtr& rs, const CObjective& objective,
                              bool withLastQuestionIndex) {
    return Guarded(kWriteOperation, [&] {
        Ado().SetFieldString(rs, QStringLiteral("obj_name"), objective.GetName());
        Ado().SetFieldString(rs, QStringLiteral("obj_desc"), objective.GetDescription());
        Ado().SetFieldLong(rs, QStringLiteral("obj_index"), objective.GetObjectiveIndex());
        Ado().SetFieldLong(rs, QStringLiteral("num_ques"), objective.GetQuestionCount());
        // Mastery is stored as a 16-bit value.
        Ado().SetFieldShort(rs, QStringLiteral("mastery"), static_cast<std::int16_t>(objective.GetMastery()));
        Ado().SetFieldString(rs, QStringLiteral("date_created"), objective.GetDateCreated());
        // The last question index is written only when adding; updates leave the stored column as
        // it is.
        if (withLastQuestionIndex)
            Ado().SetFieldLong(rs, QStringLiteral("nIndexLastForQuestion"), objective.GetLastQuestionIndex());
        return Ado().UpdateRecord(rs, true, kWriteOperation);
    });
}

int CObjectiveTable::UpdateObjectiveRecord(int position, const CObjective& objective) {
    return Guarded(QStringLiteral("UpdateObjectiveRecord"), [&] {
        const int positioned = Ado().ADO_PutCurrentRecordNumber(Recordset(), position);
        if (positioned != 1)
            return positioned;
        const int written = WriteRow(Recordset(), objective, false);
        // After a successful write the held recordset is requeried, and the requery's status is
        // the result.
        return written == 1 ? Requery() : written;
    });
}

int CObjectiveTable::UpdateObjectiveRecordByIndex(const CObjective& objective) {
    return ReadLookup(QStringLiteral("UpdateObjectiveRecordByIndex"), kLookupByIndex,
                      {objective.GetObjectiveIndex()},
                      [&](const AdoRecordsetPtr& rs) { return WriteRow(rs, objective, false); });
}

int CObjectiveTable::DeleteObjectiveRecord(int position) {
    return Guarded(QStringLiteral("DeleteObjectiveRecord"), [&] {
        const int deleted = Ado().ADO_DeleteARecord(position, Recordset());
        // A row that is already deleted (DB_E_DELETEDROW) counts as success.
        return deleted == ado::DB_E_DELETEDROW ? 1 : deleted;
    });
}

int CObjectiveTable::AddObjectiveRecordData(const CObjective& objective) {
    return Guarded(kWriteOperation, [&] {
        // The new row is started in the held recordset, then filled and saved by WriteRow,
        // including the last question index.
        AddNewRow();
        return WriteRow(Recordset(), objective, true);
    });
}

int CObjectiveTable::ReadLargestObjectiveIndex(int& value) {
    int count = 0;
    int status =
        Ado().GetRecordCountViaSQL(Connection(), QStringLiteral("select obj_index from OBJECTIVE"), count);
    // If counting fails, the user is told and value is left untouched.
    if (status != 1) {
        platform::Prompt().Ok(QStringLiteral("Error retrieving the record count from objective."));
        return status;
    }
    value = 0;
    // An empty table gives 0 as the largest index without running the MAX query.
    if (count == 0)
        return 1;
    status = Ado().GetFirstRowFieldLong(
        Connection(), QStringLiteral("select MAX(obj_index) as nIndexLastForObjective from OBJECTIVE"),
        kCounterColumn, value);
    if (status != 1)
        platform::Prompt().Ok(
            QStringLiteral("Error retrieving the last used objective index from among objective records."));
    return status;
}

int CObjectiveTable::AddObjective(CObjective& objective) {
    return Guarded(QStringLiteral("AddObjective"), [&] {
        // A name already in the table stops the add with kNameAlreadyUsed before any index is
        // taken.
        if (Ado().HasRowsViaSQL(Connection(),
                                QStringLiteral("select obj_index from OBJECTIVE where obj_name=?1"),
                                {objective.GetName()}) == 1)
            return status::kNameAlreadyUsed;
        int last = -1;
        // The counter in MISC is the starting point for the new index; if it cannot be read, the
        // user is told and the add ends.
        int status = Ado().GetFirstRowFieldLong(Connection(), kCounter, kCounterColumn, last);
        if (status != 1) {
            platform::Prompt().Ok(
                QStringLiteral("Error retrieving the last used objective index of the item bank."));
            return status;
        }
        // This is the question put to the user, naming the objective, when the add runs into
        // conflicts with other users.
        CConflictRetry retry(
            QStringLiteral("A conflict has occurred while creating the objective\n\"%1\".\nThis "
                           "occurs when two or more users try to create\nobjectives at the same "
                           "time.\nDo you want to retry?")
                .arg(objective.GetName()));
        status = AddUnderNextId(
            last, retry, [&](int& largest) { return ReadLargestObjectiveIndex(largest); },
            [&](int index) {
                // Each try stores the candidate index in the objective before writing, so the
                // objective ends with the last index tried.
                objective.SetObjectiveIndex(index);
                return AddObjectiveRecordData(objective);
            });
        // The counter is written only after the objective row has been added.
        if (status != 1)
            return status;
        // Written whole: a 16-bit counter would wrap to negative ids after 32767 objectives.
        return Ado().SetFirstRowFieldLong(Connection(), kCounter, kCounterColumn, last);
    });
}
