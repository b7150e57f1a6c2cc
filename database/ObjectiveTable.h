#pragma once

#include "database/ItemBankTable.h"

class CObjective;

// The item-bank table OBJECTIVE: one row per objective (name, description, id, question count,
// mastery, creation date and the last question index handed out in it). The table recordset is
// in name order; the objective list of an item bank is numbered by its 1-based positions. A new
// objective takes the next id of the item bank's counter (MISC.nIndexLastForObjective), so ids of
// deleted objectives are not given out again.
//
// Every operation reports a database error under its name and returns 0.
class CObjectiveTable : public CItemBankTable {
public:
    explicit CObjectiveTable(AdoConnectionPtr* connection);

    // Reads the row at the position of the table recordset: 1, or 4 past the last row.
    int GetObjectiveRecord(int position, CObjective& objective);
    // Reads the current row of a recordset: 1.
    int GetObjectiveRecordData(const AdoRecordsetPtr& rs, CObjective& objective);
    // Reads the row of the objective's id, or of its name (compared without regard to case): 1, 4.
    int GetObjectiveRecordByIndex(CObjective& objective);
    int GetObjectiveRecordByName(CObjective& objective);
    // Writes the row at the position, or of the objective's id; the last question index is left
    // as it is. 1, 4, or the update's failure.
    int UpdateObjectiveRecord(int position, const CObjective& objective);
    int UpdateObjectiveRecordByIndex(const CObjective& objective);
    // Deletes the row at the position: 1, 4 past the last row, or the delete's failure.
    int DeleteObjectiveRecord(int position);
    // Appends the row, last question index included: 1, or the update's failure.
    int AddObjectiveRecordData(const CObjective& objective);
    // Adds a new objective under the next id (set in the objective): 2 when the name is taken
    // (nothing written, no box); otherwise the append's failure, or the status of writing the id
    // back to MISC (4 when MISC has no row, although the objective has been added).
    int AddObjective(CObjective& objective);

private:
    int WriteRow(const AdoRecordsetPtr& rs, const CObjective& objective, bool withLastQuestionIndex);
    int ReadLargestObjectiveIndex(int& value);
};
