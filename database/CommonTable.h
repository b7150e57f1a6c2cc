#pragma once

#include "database/ItemBankTable.h"

class CQuestion;
struct CQuestionStatistics;

// The item-bank table COMMON: the item-analysis statistics of every question, one row per
// question and one per row of a matching question (told apart by match_index 1..n, n being the
// question's choice count). Essay/Problem and Fill-In questions have a row too.
//
// A matching question's rows fill its matching statistics block (created when a read finds it
// missing); element r belongs to the (r + 1)-th row. Only the first 26 rows fit the block: rows
// beyond them are neither read nor written.
class CCommonTable : public CItemBankTable {
public:
    explicit CCommonTable(AdoConnectionPtr* connection);

    // Reads the question's rows into its statistics part or matching block: 1, or 4 when it has
    // no row (the question is left unchanged).
    int GetCommonRecord(CQuestion& question);
    // Writes the statistics back: 1, 4 (no row), or the failure of the row update. A matching
    // question's rows are deleted and added again in one transaction, so that a failure leaves
    // the old rows in place.
    int UpdateCommonRecord(const CQuestion& question);
    // Writes row `row` (0-based, match_index row + 1) of a matching question; with levelsOnly
    // just its difficulty and discrimination. 1, 4 (no such row) or the update's failure.
    int UpdateCommonRecordByIndexForMatching(const CQuestion& question, int row, bool levelsOnly);
    // Deletes the question's rows: 1, 4 when it has none, or the failure of a row delete.
    int DeleteCommonRecord(const CQuestion& question);
    // Appends the question's rows (a matching question: choiceCount rows, none when it is 0).
    int AddCommonRecord(const CQuestion& question);
    int AddCommonRecordForImport(const CQuestion& question);

    // Reads the statistics of the question at `position` of a view of COMMON joined with
    // QUESTIONLINK (its obj_index, ques_index, ques_type and ques_name first) into the question,
    // whose header takes those four columns, and moves position past the question's rows. 4 when
    // the position is past the last row.
    int GetCommonRecordFromView(const AdoRecordsetPtr& view, int& position, CQuestion& question);
    // Reads ques_type and the statistics (not the reference) of the view row at position.
    int GetLevelRecordByRecordset(const AdoRecordsetPtr& view, int position, int& questionType,
                                  CQuestionStatistics& statistics);
    // Writes the level of the COMMON row at position of the recordset (stored without requery):
    // 1, 4 past the last row, the update's failure, or 10 after a reported error.
    int UpdateDifficultyLevelByRecordset(const AdoRecordsetPtr& rs, int position, int level);
    int UpdateDiscriminationLevelByRecordset(const AdoRecordsetPtr& rs, int position, int level);

private:
    int DeleteRows(const CQuestion& question);
    int AppendRows(const CQuestion& question, const QString& operation);
    int UpdateLevelByRecordset(const AdoRecordsetPtr& rs, int position, const QString& column, int level,
                               const QString& operation);
};
