/*
 * Stores a question's data in three tables and reads part of it back. QUESCONTENTS holds answer
 * and stimulus texts in lettered columns, COMMON holds item-analysis statistics, and RESPONSEFREQ
 * holds per-letter response frequencies. Every row carries the question's bank_index, obj_index
 * and ques_index. Matching questions get one COMMON and one RESPONSEFREQ row per match row,
 * numbered by match_index from 1, and two content rows told apart by data_type. Other question
 * types get a single row. Writers call AddNew, set fields and call UpdateRecord on an open
 * recordset, returning the first status other than 1. The COMMON and RESPONSEFREQ writers end with
 * a Requery.
 */
#include "database/AdoTestDataHelper.h"

#include "model/Question.h"

#include <algorithm>

namespace {

// The whole-number, single and double item-analysis columns of COMMON with their fields.
struct IntColumn {
    const char* name;
    int CQuestionStatistics::*field;
};
struct FloatColumn {
    const char* name;
    float CQuestionStatistics::*field;
};
struct DoubleColumn {
    const char* name;
    double CQuestionStatistics::*field;
};

// SetStatisticsFields and GetStatisticsFields walk these same three arrays, so an entry added here
// is both written and read. The 21 entries across the arrays match the 21 fields that
// ForEachRowField visits. A new statistic has to be added in both places.
constexpr IntColumn kIntColumns[] = {
    {"difficulty", &CQuestionStatistics::difficulty},
    {"discrimination", &CQuestionStatistics::discrimination},
    {"last_numStudent", &CQuestionStatistics::lastStudents},
    {"all_numStudent", &CQuestionStatistics::allStudents},
    {"all_numStudent_DOS", &CQuestionStatistics::allStudentsDOS},
    {"last_freqStudentCorrect", &CQuestionStatistics::lastCorrect},
    {"all_freqStudentCorrect", &CQuestionStatistics::allCorrect},
    {"last_freqUpper27Correct", &CQuestionStatistics::lastUpper27Correct},
    {"all_freqUpper27Correct", &CQuestionStatistics::allUpper27Correct},
    {"last_freqLower27Correct", &CQuestionStatistics::lastLower27Correct},
    {"all_freqLower27Correct", &CQuestionStatistics::allLower27Correct},
    {"last_freq27Range", &CQuestionStatistics::last27Range},
    {"all_freq27Range", &CQuestionStatistics::all27Range},
};
constexpr FloatColumn kFloatColumns[] = {
    {"last_pbc", &CQuestionStatistics::lastPbc},
    {"all_pbc", &CQuestionStatistics::allPbc},
};
constexpr DoubleColumn kDoubleColumns[] = {
    {"last_sum_score2_all", &CQuestionStatistics::lastSumScore2All},
    {"all_sum_score2_all", &CQuestionStatistics::allSumScore2All},
    {"last_sum_score_correct", &CQuestionStatistics::lastSumScoreCorrect},
    {"all_sum_score_correct", &CQuestionStatistics::allSumScoreCorrect},
    {"last_sum_score_wrong", &CQuestionStatistics::lastSumScoreWrong},
    {"all_sum_score_wrong", &CQuestionStatistics::allSumScoreWrong},
};

// A matching row's element of every array of the block, paired with the statistics-part field.
template <typename Block, typename Row, typename Visit>
void ForEachRowField(int r, Block& block, Row& row, Visit&& visit) {
    // Block and Row can each be const or not, so one list of fields serves both copying a block
    // row out and storing it back. r picks the element of each per-row array.
    visit(block.difficulty[r], row.difficulty);
    visit(block.discrimination[r], row.discrimination);
    visit(block.lastStudents[r], row.lastStudents);
    visit(block.allStudents[r], row.allStudents);
    visit(block.allStudentsDOS[r], row.allStudentsDOS);
    visit(block.lastPbc[r], row.lastPbc);
    visit(block.allPbc[r], row.allPbc);
    visit(block.lastCorrect[r], row.lastCorrect);
    visit(block.allCorrect[r], row.allCorrect);
    visit(block.lastUpper27Correct[r], row.lastUpper27Correct);
    visit(block.allUpper27Correct[r], row.allUpper27Correct);
    visit(block.lastLower27Correct[r], row.lastLower27Correct);
    visit(block.allLower27Correct[r], row.allLower27Correct);
    visit(block.last27Range[r], row.last27Range);
    visit(block.all27Range[r], row.all27Range);
    visit(block.lastSumScore2All[r], row.lastSumScore2All);
    visit(block.allSumScore2All[r], row.allSumScore2All);
    visit(block.lastSumScoreCorrect[r], row.lastSumScoreCorrect);
    visit(block.allSumScoreCorrect[r], row.allSumScoreCorrect);
    visit(block.lastSumScoreWrong[r], row.lastSumScoreWrong);
    visit(block.allSumScoreWrong[r], row.allSumScoreWrong);
}

// Rows and letters stay within the 26 letter columns.
int LetterCount(int count) {
    // For example, a count of 30 becomes kLetterCount and a count of -1 becomes 0. Loops bounded
    // by the result never index past the letter columns or the per-row arrays.
    return std::clamp(count, 0, kLetterCount);
}

// ?1 to ?3 take the question's key. ReadContentsRow appends a data_type filter as ?4 when a
// specific row kind is wanted.
const QString kContentsQuery =
    QStringLiteral("select * from QUESCONTENTS where bank_index=?1 and obj_index=?2 and ques_index=?3");

} // namespace

QString CAdoTestDataHelper::LetterColumn(const QString& prefix, int k) {
    // For example, k = 0 gives prefixA and k = 2 gives prefixC. Callers keep k below kLetterCount,
    // because larger values would run past Z.
    return prefix + QChar(u'A' + k);
}

void CAdoTestDataHelper::SetKeyFields(const AdoRecordsetPtr& rs, const CQuestion& question) const {
    SetFieldLong(rs, QStringLiteral("bank_index"), question.GetItemBankIndex());
    SetFieldLong(rs, QStringLiteral("obj_index"), question.GetObjectiveIndex());
    SetFieldLong(rs, QStringLiteral("ques_index"), question.GetQuestionIndex());
}

// --- QUESCONTENTS ----------------------------------------------------------------------------------

int CAdoTestDataHelper::AddContentsRow(const AdoRecordsetPtr& rs, const CQuestion& question, int dataType,
                                       const QStringList& texts) const {
    // Texts beyond kLetterCount are dropped. The first text goes to choice_A, the next to
    // choice_B, and so on.
    rs->AddNew();
    SetKeyFields(rs, question);
    SetFieldLong(rs, QStringLiteral("data_type"), dataType);
    const int count = LetterCount(static_cast<int>(texts.size()));
    for (int k = 0; k < count; ++k)
        SetFieldString(rs, LetterColumn(QStringLiteral("choice_"), k), texts.at(k));
    return UpdateRecord(rs, true, QStringLiteral("AddQuestionContents"));
}

int CAdoTestDataHelper::AddQuestionContents(const AdoConnectionPtr& conn, const AdoRecordsetPtr& rs,
                                            const CQuestion& question) const {
    // Nothing is written when either the connection or the recordset is missing.
    if (!conn || !rs)
        return kNotOpen;
    switch (question.GetType()) {
    case kTrueFalseType:
        // A true/false question always fills two columns: choice_A with the true text and choice_B
        // with the false text.
        return AddContentsRow(rs, question, kAnswerTexts, {question.GetTrueText(), question.GetFalseText()});
    case kMultipleChoiceType:
        return AddContentsRow(rs, question, kAnswerTexts, question.AnswersList());
    case kMatchingType: {
        // The answers row is written before the stimuli row. If the first write fails, the second
        // is not attempted.
        const int status = AddContentsRow(rs, question, kAnswerTexts, question.AnswersList());
        if (status != 1)
            return status;
        return AddContentsRow(rs, question, kStimulusTexts, question.StimuliList());
    }
    default:
        // Other question types have no contents row, so they count as success.
        return 1;
    }
}

int CAdoTestDataHelper::ReadContentsRow(const AdoConnectionPtr& conn, const CQuestion& question, int dataType,
                                        QStringList& texts) const {
    QVariantList params{question.GetItemBankIndex(), question.GetObjectiveIndex(),
                        question.GetQuestionIndex()};
    QString sql = kContentsQuery;
    // A dataType of 0 adds no data_type filter. That is how multiple-choice contents are read.
    if (dataType != 0) {
        sql += QStringLiteral(" and data_type=?4");
        params << dataType;
    }
    AdoRecordsetPtr rs;
    // Any status other than 1 is passed back unchanged.
    const int status = GetNonEmptyTableViaSQL(conn, rs, sql, params);
    if (status != 1)
        return status;
    // Reading stops at the first empty column. For example, columns holding A, B, "" and D give
    // the list A, B.
    for (int k = 0; k < kLetterCount; ++k) {
        QString text;
        GetFieldString(rs, LetterColumn(QStringLiteral("choice_"), k), text);
        if (text.isEmpty())
            break;
        texts << text;
    }
    CloseTable(rs);
    return 1;
}

int CAdoTestDataHelper::ReadQuestionContents(const AdoConnectionPtr& conn, CQuestion& question) const {
    if (question.GetType() == kMultipleChoiceType) {
        // The lists are cleared first because ReadContentsRow appends to them.
        question.AnswersList().clear();
        const int status = ReadContentsRow(conn, question, 0, question.AnswersList());
        if (status != 1)
            return status;
        // The choice count is taken from the number of texts read. The pair count below is taken
        // from the stimuli in the same way.
        question.SetChoiceCount(static_cast<int>(question.AnswersList().size()));
    } else if (question.GetType() == kMatchingType) {
        question.AnswersList().clear();
        question.StimuliList().clear();
        int status = ReadContentsRow(conn, question, kAnswerTexts, question.AnswersList());
        if (status != 1)
            return status;
        question.SetChoiceCount(static_cast<int>(question.AnswersList().size()));
        status = ReadContentsRow(conn, question, kStimulusTexts, question.StimuliList());
        if (status != 1)
            return status;
        question.SetPairCount(static_cast<int>(question.StimuliList().size()));
    }
    return 1;
}

// --- COMMON ----------------------------------------------------------------------------------------

void CAdoTestDataHelper::SetStatisticsFields(const AdoRecordsetPtr& rs,
                                             const CQuestionStatistics& statistics) const {
    for (const IntColumn& column : kIntColumns)
        SetFieldLong(rs, QLatin1String(column.name), statistics.*column.field);
    for (const FloatColumn& column : kFloatColumns)
        SetFieldFloat(rs, QLatin1String(column.name), statistics.*column.field);
    for (const DoubleColumn& column : kDoubleColumns)
        SetFieldDouble(rs, QLatin1String(column.name), statistics.*column.field);
}

void CAdoTestDataHelper::GetStatisticsFields(const AdoRecordsetPtr& rs,
                                             CQuestionStatistics& statistics) const {
    // GetFieldRawLong is used for whole numbers, while the write side uses SetFieldLong.
    for (const IntColumn& column : kIntColumns)
        statistics.*column.field = GetFieldRawLong(rs, QLatin1String(column.name));
    for (const FloatColumn& column : kFloatColumns)
        statistics.*column.field = GetFieldFloat(rs, QLatin1String(column.name));
    for (const DoubleColumn& column : kDoubleColumns)
        statistics.*column.field = GetFieldDouble(rs, QLatin1String(column.name));
}

CQuestionStatistics CAdoTestDataHelper::MatchingRowStatistics(const CMatchingStatistics& block, int row) {
    CQuestionStatistics statistics;
    // A row outside 0..kLetterCount-1 yields default-constructed statistics.
    // StoreMatchingRowStatistics ignores such a row.
    if (row < 0 || row >= kLetterCount)
        return statistics;
    // Copies the row's element of each block array into the matching statistics field. The lambda
    // at 564 copies the other way.
    ForEachRowField(row, block, statistics, [](const auto& element, auto& field) { field = element; });
    return statistics;
}

void CAdoTestDataHelper::StoreMatchingRowStatistics(CMatchingStatistics& block, int row,
                                                    const CQuestionStatistics& statistics) {
    if (row < 0 || row >= kLetterCount)
        return;
    ForEachRowField(row, block, statistics, [](auto& element, const auto& field) { element = field; });
}

// Files whose COMMON table predates the reference column have 24 fields or fewer.
bool CAdoTestDataHelper::HasReferenceColumn(const AdoRecordsetPtr& rs) {
    return rs->FieldIndex(QStringLiteral("reference")) >= 0;
}

int CAdoTestDataHelper::AddCommonRecord(const AdoRecordsetPtr& rs, const CQuestion& question) const {
    const QString operation = QStringLiteral("AddCommonRecord");
    if (question.GetType() == kMatchingType) {
        const CMatchingStatistics empty;
        // When the question has no matching statistics block, a default-constructed one is
        // written, so every row still gets its fields.
        const CMatchingStatistics& block =
            question.MatchingStatistics() ? *question.MatchingStatistics() : empty;
        const int rows = LetterCount(question.GetChoiceCount());
        // match_index runs from 1 while the block arrays start at 0, hence r - 1. The reference is
        // stored only on the first row, and only when the column exists.
        for (int r = 1; r <= rows; ++r) {
            rs->AddNew();
            SetKeyFields(rs, question);
            SetFieldLong(rs, QStringLiteral("match_index"), r);
            if (r == 1 && HasReferenceColumn(rs))
                SetFieldString(rs, QStringLiteral("reference"), block.reference);
            SetStatisticsFields(rs, MatchingRowStatistics(block, r - 1));
            const int status = UpdateRecord(rs, false, operation);
            if (status != 1)
                return status;
        }
    } else {
        rs->AddNew();
        SetKeyFields(rs, question);
        // Only recordsets with more than 24 fields that also have a column named reference get the
        // question's reference.
        if (GetFieldCount(rs) > 24 && HasReferenceColumn(rs))
            SetFieldString(rs, QStringLiteral("reference"), question.GetReference());
        SetStatisticsFields(rs, question.Statistics());
        const int status = UpdateRecord(rs, false, operation);
        if (status != 1)
            return status;
    }
    // Requery runs only after all rows are written. An early failure return skips it.
    rs->Requery();
    return 1;
}

// --- RESPONSEFREQ ----------------------------------------------------------------------------------

int CAdoTestDataHelper::AddRFreqRecord(const AdoRecordsetPtr& rs, const CQuestion& question) const {
    const QString operation = QStringLiteral("AddRFreqRecord");
    const QString current = QStringLiteral("current_");
    const QString overall = QStringLiteral("overall_");
    if (question.GetType() == kMatchingType) {
        const CRowFrequencyTables empty;
        const CRowFrequencyTables& tables = question.RowFrequencies() ? *question.RowFrequencies() : empty;
        const int rows = LetterCount(question.GetChoiceCount());
        for (int r = 1; r <= rows; ++r) {
            rs->AddNew();
            SetKeyFields(rs, question);
            // match_index is written as a short here, while COMMON writes it as a long.
            SetFieldShort(rs, QStringLiteral("match_index"), static_cast<std::int16_t>(r));
            // The match row count bounds both the rows and the columns. For example, with 3 rows,
            // row 2 writes current_A..current_C from tables.current[1][0..2] and likewise for
            // overall_.
            for (int k = 0; k < rows; ++k) {
                SetFieldLong(rs, LetterColumn(current, k), tables.current[r - 1][k]);
                SetFieldLong(rs, LetterColumn(overall, k), tables.overall[r - 1][k]);
            }
            const int status = UpdateRecord(rs, false, operation);
            if (status != 1)
                return status;
        }
    } else {
        const CLetterFrequencies& frequencies = question.LetterFrequencies();
        // True/false always writes two letters, A and B. Other types write their clamped choice
        // count.
        const int letters = question.GetType() == kTrueFalseType ? 2 : LetterCount(question.GetChoiceCount());
        rs->AddNew();
        SetKeyFields(rs, question);
        // match_index 0 marks the single row of a question that is not matching.
        SetFieldShort(rs, QStringLiteral("match_index"), 0);
        for (int k = 0; k < letters; ++k) {
            SetFieldLong(rs, LetterColumn(current, k), frequencies.current[k]);
            SetFieldLong(rs, LetterColumn(overall, k), frequencies.overall[k]);
        }
        const int status = UpdateRecord(rs, false, operation);
        if (status != 1)
            return status;
    }
    rs->Requery();
    return 1;
}
