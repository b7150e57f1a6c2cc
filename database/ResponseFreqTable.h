#pragma once

#include "database/ItemBankTable.h"

class CQuestion;

// The item-bank table RESPONSEFREQ: how many students chose each answer letter, in the last
// analysis (current_A..current_Z) and over all analyses (overall_A..overall_Z). A True-False or
// Multiple-Choice question has one row (match_index 0) and uses 2 letters (True-False) or
// choiceCount letters; a matching question has one row per matching row (match_index 1..n, n its
// choiceCount) with choiceCount letters each. Essay/Problem and Fill-In questions have none.
// Columns of letters beyond a question's count are neither written nor read. At most 26 rows and
// 26 letters fit a question.
class CResponseFreqTable : public CItemBankTable {
public:
    explicit CResponseFreqTable(AdoConnectionPtr* connection);

    // Reads the question's rows into its letter-frequency block or row tables (created when a
    // matching question has none): 1, or 4 when it has no row.
    int GetRFreqRecord(CQuestion& question);
    // Writes the counts back: 1, 4 (no row) or the update's failure. A matching question's rows
    // are deleted and added again in one transaction, so that a failure leaves the old rows.
    int UpdateRFreqRecord(const CQuestion& question);
    // Writes row `row` (0-based, match_index row + 1) of a matching question.
    int UpdateRFreqRecordByIndexForMatchingOnly(const CQuestion& question, int row);
    // Deletes the question's rows: 1, 4 when it has none, or the failure of a row delete.
    int DeleteRFreqRecord(const CQuestion& question);
    // Appends the question's rows.
    int AddRFreqRecord(const CQuestion& question);
    int AddRFreqRecordForImport(const CQuestion& question);

private:
    int DeleteRows(const CQuestion& question);
    int AppendRows(const CQuestion& question, const QString& operation);
};
