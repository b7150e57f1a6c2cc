#pragma once

#include "database/AdoHelper.h"

#include <QString>
#include <QStringList>

class CQuestion;
struct CMatchingStatistics;
struct CQuestionStatistics;

// Writes the question data that online tests (".TOL") and backup tests (".bkt") carry so that they
// stand without the item bank, and reads the choice texts back:
//   QUESCONTENTS (online and backup): the choice texts of True-False and Multiple-Choice questions
//     (data_type 1) and the responses (1) and stimuli (2) of matching questions, one text per
//     letter column choice_A .. choice_Z;
//   COMMON and RESPONSEFREQ (backup): the item-bank item-analysis rows with bank_index in front.
// At most 26 texts or rows are written per list: one per letter.
//
// None of these operations catches engine errors: a failing field access raises CAdoError to the
// test database object, which reports it.
class CAdoTestDataHelper : public CAdoHelper {
public:
    // QUESCONTENTS data_type values.
    static constexpr int kAnswerTexts = 1;
    static constexpr int kStimulusTexts = 2;
    // Result when the connection or the recordset is missing.
    static constexpr int kNotOpen = 5;

    // Appends the question's QUESCONTENTS rows (none for Essay/Problem, Fill-In and instructions):
    // 1; 5 when conn or rs is empty; else the status of the row that failed (a matching question's
    // second row is not written when its first fails).
    int AddQuestionContents(const AdoConnectionPtr& conn, const AdoRecordsetPtr& rs,
                            const CQuestion& question) const;
    // Appends the question's COMMON rows (one per response row of a matching question), then
    // requeries rs: 1, or the status of the first row that failed.
    int AddCommonRecord(const AdoRecordsetPtr& rs, const CQuestion& question) const;
    // Appends the question's RESPONSEFREQ rows, then requeries rs: 1, or the first failure.
    int AddRFreqRecord(const AdoRecordsetPtr& rs, const CQuestion& question) const;
    // Reads the choices of a Multiple-Choice question, or the responses and stimuli of a matching
    // one, back from QUESCONTENTS: 1; 4 when a needed row is missing. Other types read nothing.
    int ReadQuestionContents(const AdoConnectionPtr& conn, CQuestion& question) const;

    // The item-analysis columns of a COMMON row (all but the keys and `reference`).
    void SetStatisticsFields(const AdoRecordsetPtr& rs, const CQuestionStatistics& statistics) const;
    void GetStatisticsFields(const AdoRecordsetPtr& rs, CQuestionStatistics& statistics) const;
    // Row r (0-based) of a matching statistics block as a statistics part, and back.
    static CQuestionStatistics MatchingRowStatistics(const CMatchingStatistics& block, int row);
    static void StoreMatchingRowStatistics(CMatchingStatistics& block, int row,
                                           const CQuestionStatistics& statistics);

    // COMMON tables of files made before the reference column lack it.
    static bool HasReferenceColumn(const AdoRecordsetPtr& rs);

    // "choice_A", "current_C", ...: the prefix followed by the letter A + k.
    static QString LetterColumn(const QString& prefix, int k);

private:
    void SetKeyFields(const AdoRecordsetPtr& rs, const CQuestion& question) const;
    int AddContentsRow(const AdoRecordsetPtr& rs, const CQuestion& question, int dataType,
                       const QStringList& texts) const;
    // Reads choice_A .. choice_Z of the question's row of that data type (any data type when 0)
    // until the first empty text: 1, or 4 when there is no row.
    int ReadContentsRow(const AdoConnectionPtr& conn, const CQuestion& question, int dataType,
                        QStringList& texts) const;
};
