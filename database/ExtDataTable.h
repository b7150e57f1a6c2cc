#pragma once

#include "database/ItemBankTable.h"

#include <QStringList>

class CQuestion;

// The item-bank table EXTENDEDDATA: the choice texts of Multiple-Choice and Matching questions,
// one text per letter in choice_A .. choice_Z. A Multiple-Choice question has one row (data_type
// 1: its choices); a matching question two (data_type 1: its responses, data_type 2: the text of
// each of its rows). Other questions have none. A row holds as many texts as its list had when it
// was written (at most 26); columns beyond that keep what they held.
class CExtDataTable : public CItemBankTable {
public:
    // data_type of the rows.
    static constexpr int kAnswersRow = 1;
    static constexpr int kStimuliRow = 2;

    explicit CExtDataTable(AdoConnectionPtr* connection);

    // Fills the question's lists with choiceCount texts each (a column without text reads as an
    // empty text): 1, or 4 when a row is missing. Other types: 1, nothing read.
    int GetExtDataRecord(CQuestion& question);
    // Writes the lists into the question's rows: 1, 4 (a row is missing), 5 (no connection or
    // table), 0 after a reported error, or the record update's failure.
    int UpdateExtDataRecord(const CQuestion& question);
    int UpdateExtDataRecordByConnectionAndTable(const CQuestion& question, const AdoConnectionPtr& connection,
                                                const AdoRecordsetPtr& table);
    // Deletes the question's rows: 1, 4 when one is missing, or the failure of a row delete.
    int DeleteExtDataRecord(const CQuestion& question);
    // Appends the question's rows: 1, or the first failure.
    int AddExtDataRecord(const CQuestion& question);
    int AddExtDataRecordForImport(const CQuestion& question);
    // Appends one row with the texts of the list: 1, 0 after a reported error, or the record
    // update's failure.
    int AddExtDataRecordData(const CQuestion& question, const QStringList& texts, int dataType, bool requery);
};
