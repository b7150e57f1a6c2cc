#pragma once

#include "database/ItemBankTable.h"

class CQuestion;

// The item-bank table QUESTIONLINK: one header row per question (objective and question index,
// name, type, protection, three dates, the keyword of each category and the extra words, of which
// extra_f4 is the in-use mark). Lists of questions are built from it alone. A new question gets a
// name unique within its objective and the next index of its objective's counter.
//
// The table recordset is ordered by name; the question views put the recordset of the current
// view in its place (Recordset()), and the row count, the read by position and the requery after
// every write then apply to that view.
class CQLinkTable : public CItemBankTable {
public:
    explicit CQLinkTable(AdoConnectionPtr* connection);

    // Copies the current row of the recordset into the question's header (a matching question
    // also takes its choice and pair counts from its MATCH row when there is one): 1.
    int ReadQLinkRecord(const AdoRecordsetPtr& rs, CQuestion& question);
    // The name of the current row: 1, or 0 after a reported error.
    int GetQuestionNameFromRecordData(const AdoRecordsetPtr& rs, QString& name);
    // Reads the header of the question's keys: 1, or 4 when there is no such row.
    int GetQLinkRecordByKey(CQuestion& question);
    // Reads the header at the 1-based position of the table recordset: 1, or 4 past the last row.
    int GetQLinkRecordByPosition(int position, CQuestion& question);
    // Reads the header of the question named as the question's name in its objective (compared
    // without regard to case), keys included: 1, or 4 when there is none.
    int GetQLinkRecordByName(CQuestion& question);
    // The alphabetically last question name of the objective: 1, 4 when it has no question.
    int GetLastQuestionName(int objectiveIndex, QString& name);

    // Writes the header (not the keys and not extra_f3): 1, 4 (no row) or the update's failure
    // (E_FAIL, unreported, while another user holds the row).
    int UpdateQLinkRecord(const CQuestion& question);
    // Writes only the in-use mark (extra_f4).
    int UpdateQLinkExtra_f4(const CQuestion& question);
    // Writes extra_f3 of the row at the position of the caller's recordset (without requery): 1,
    // 4 past the last row, the update's failure, or 10 after a reported error.
    int UpdateExtra_f3ByRecordset(const AdoRecordsetPtr& rs, int position, int value);
    // Deletes the question's row: 1, 4 when there is none, or the failure of the row delete.
    int DeleteQLinkRecord(const CQuestion& question);

    // Appends the header of a new question. The name is made unique in the objective first: a
    // taken name gets "-a" (before its last two characters when it is 20 characters long) and
    // the user is told; when that name is taken too the result is 2 and nothing is written.
    // Unless keepIndex is set the question takes the next index of its objective's counter
    // (indexes of deleted questions are not given out again), which is written back. An index
    // another workstation has just taken is replaced by a fresh one and tried again.
    int AddQLinkRecord(CQuestion& question, bool keepIndex);
    int AddQLinkRecordForImport(CQuestion& question);
    // Appends the row as the question's header holds it: 1, or the update's failure.
    int AddQLinkRecordData(const CQuestion& question);

    // The rows of the table recordset (0 when it is closed).
    int GetMainRecordsetCount() const;
    // How many questions use keyword `keywordIndex` of category 1..8: always 1.
    int GetKeywordUseCount(int category, int keywordIndex, int& count);

private:
    // The name the question gets in its objective: 1 with the name set, or 2 (see AddQLinkRecord).
    int MakeNameUnique(CQuestion& question);
    bool NameTaken(const CQuestion& question);
    // The last index handed out in the objective: 1 with value set (-1 when the objective has no
    // row), or the failure after its box.
    int ReadLastQuestionIndex(int objectiveIndex, int& value);
    // The objective's largest question index (0 without questions): 1, or the failure after its box.
    int ReadLargestQuestionIndex(int objectiveIndex, int& value);
    void WriteHeaderColumns(const AdoRecordsetPtr& rs, const CQuestion& question);
    int UpdateRow(const CQuestion& question, bool markOnly);
};
