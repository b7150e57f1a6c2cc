/*
 * Maps COMMON rows to a question's statistics and back. Every public read and write runs inside
 * Guarded and finds its rows with OpenLookup on the question's keys, adding match_index for a
 * single row. ForEachStatistic pairs each column with a record member: Whole or Row picks the
 * scalar or one array element, and Reader or Writer picks the ADO accessor by that member's type.
 * A non-matching question is one row, read or written in place. A matching question spans rows
 * ordered by match_index, and its whole-question update deletes and appends them rather than
 * editing them.
 */
#include "database/CommonTable.h"

#include "model/Question.h"

#include <algorithm>
#include <type_traits>

namespace {

// ?1 and ?2 are bound from QuestionKeys; appending one more key to that list binds the ?3 of the
// row lookups below.
const QString kLookup = QStringLiteral("select * from COMMON where obj_index = ?1 and ques_index = ?2");
// The order by match_index decides which block element each record fills: record position, not the
// match_index value itself, picks the element.
const QString kLookupOrdered = kLookup + QStringLiteral(" ORDER BY match_index");
// Narrows the lookup to a single matching row; ?3 is the 1-based match_index.
const QString kLookupRow = kLookup + QStringLiteral(" and match_index = ?3");
const QString kReference = QStringLiteral("reference");

// Visits the 21 statistics columns of a row in the table's order with the value they hold in
// `stats`: a CQuestionStatistics (pick returns the member) or a CMatchingStatistics (pick returns
// the element of one row). Both records name their members alike.
template <typename Stats, typename Pick, typename Visit>
void ForEachStatistic(Stats& stats, Pick pick, Visit visit) {
    visit(QStringLiteral("difficulty"), pick(stats.difficulty));
    visit(QStringLiteral("discrimination"), pick(stats.discrimination));
    visit(QStringLiteral("last_numStudent"), pick(stats.lastStudents));
    visit(QStringLiteral("all_numStudent"), pick(stats.allStudents));
    visit(QStringLiteral("all_numStudent_DOS"), pick(stats.allStudentsDOS));
    visit(QStringLiteral("last_pbc"), pick(stats.lastPbc));
    visit(QStringLiteral("all_pbc"), pick(stats.allPbc));
    visit(QStringLiteral("last_freqStudentCorrect"), pick(stats.lastCorrect));
    visit(QStringLiteral("all_freqStudentCorrect"), pick(stats.allCorrect));
    visit(QStringLiteral("last_freqUpper27Correct"), pick(stats.lastUpper27Correct));
    visit(QStringLiteral("all_freqUpper27Correct"), pick(stats.allUpper27Correct));
    visit(QStringLiteral("last_freqLower27Correct"), pick(stats.lastLower27Correct));
    visit(QStringLiteral("all_freqLower27Correct"), pick(stats.allLower27Correct));
    visit(QStringLiteral("last_freq27Range"), pick(stats.last27Range));
    visit(QStringLiteral("all_freq27Range"), pick(stats.all27Range));
    visit(QStringLiteral("last_sum_score2_all"), pick(stats.lastSumScore2All));
    visit(QStringLiteral("all_sum_score2_all"), pick(stats.allSumScore2All));
    visit(QStringLiteral("last_sum_score_correct"), pick(stats.lastSumScoreCorrect));
    visit(QStringLiteral("all_sum_score_correct"), pick(stats.allSumScoreCorrect));
    visit(QStringLiteral("last_sum_score_wrong"), pick(stats.lastSumScoreWrong));
    visit(QStringLiteral("all_sum_score_wrong"), pick(stats.allSumScoreWrong));
}

// Picker for a non-matching record: each member is itself the value of its column.
auto Whole() {
    return [](auto& value) -> auto& {
        return value;
    };
}

// Picker for a matching block: takes element `row` of each member's array, so Row(2) reads or
// writes the third row's values; the caller keeps row within 0..kLetterCount-1.
auto Row(int row) {
    return [row](auto& values) -> auto& {
        return values[row];
    };
}

// Each numeric column is written and read in the value type its record holds.
auto Writer(const CAdoHelper& ado, const AdoRecordsetPtr& rs) {
    // Captures the helper and recordset by reference, so the lambda must not outlive the call that
    // builds it; every use here hands it straight to ForEachStatistic.
    return [&ado, &rs](const QString& column, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int>)
            ado.SetFieldLong(rs, column, value);
        else if constexpr (std::is_same_v<T, float>)
            ado.SetFieldFloat(rs, column, value);
        else
            ado.SetFieldDouble(rs, column, value);
    };
}

// Any type that is neither int nor float is read as a double, matching Writer, so a member's
// declared type alone decides the accessor in both directions.
auto Reader(const CAdoHelper& ado, const AdoRecordsetPtr& rs) {
    return [&ado, &rs](const QString& column, auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int>)
            value = ado.GetFieldRawLong(rs, column);
        else if constexpr (std::is_same_v<T, float>)
            value = ado.GetFieldFloat(rs, column);
        else
            value = ado.GetFieldDouble(rs, column);
    };
}

bool IsMatching(const CQuestion& question) {
    return question.GetType() == kMatchingType;
}

// The rows of a matching question that are written: choiceCount, at most 26.
int MatchingRowCount(const CQuestion& question) {
    // A negative choice count writes no rows; a count of 30 is cut to kLetterCount.
    return std::clamp(question.GetChoiceCount(), 0, kLetterCount);
}

// A question without a matching block writes the values of a default-constructed block instead of
// dereferencing null; the shared static is const and never changed.
const CMatchingStatistics& MatchingBlock(const CQuestion& question) {
    static const CMatchingStatistics empty;
    const CMatchingStatistics* block = question.MatchingStatistics();
    return block != nullptr ? *block : empty;
}

} // namespace

CCommonTable::CCommonTable(AdoConnectionPtr* connection)
    : CItemBankTable(connection, {QStringLiteral("COMMON"), QStringLiteral("select * from COMMON "),
                                  QStringLiteral("Error opening Common Data table.")}) {}

int CCommonTable::GetCommonRecord(CQuestion& question) {
    return Guarded(QStringLiteral("GetCommonRecord"), [&] {
        AdoRecordsetPtr rs;
        // A non-matching question has one row; nothing is copied into the question until the
        // lookup succeeds, so a 4 leaves it untouched.
        if (!IsMatching(question)) {
            if (OpenLookup(rs, kLookup, QuestionKeys(question)) != 1)
                return 4;
            CQuestionStatistics& stats = question.Statistics();
            Ado().GetFieldString(rs, kReference, stats.reference);
            ForEachStatistic(stats, Whole(), Reader(Ado(), rs));
            return 1;
        }
        if (OpenLookup(rs, kLookupOrdered, QuestionKeys(question)) != 1)
            return 4;
        // The block is created before MatchingStatistics() is dereferenced on the next line.
        question.CreateMatchingTables();
        CMatchingStatistics& block = *question.MatchingStatistics();
        // Records past kLetterCount have no element to land in and are not visited: with 30 rows,
        // positions 1..26 are read.
        const int count = std::min(Ado().ADO_GetRecordCount(rs), kLetterCount);
        for (int i = 1; i <= count; ++i) {
            // Record positions are 1-based; a failed move returns its status with the earlier rows
            // already copied into the block.
            const int positioned = Ado().ADO_PutCurrentRecordNumber(rs, i);
            if (positioned != 1)
                return positioned;
            // Only the first row's reference is kept; AppendRows writes the reference on that row
            // alone.
            if (i == 1)
                Ado().GetFieldString(rs, kReference, block.reference);
            // Position i fills element i - 1: three rows fill elements 0, 1 and 2.
            ForEachStatistic(block, Row(i - 1), Reader(Ado(), rs));
        }
        return 1;
    });
}

int CCommonTable::UpdateCommonRecord(const CQuestion& question) {
    const QString operation = QStringLiteral("UpdateCommonRecord");
    // Matching rows are replaced wholesale, DeleteRows before AppendRows, so a changed choice
    // count adds or drops rows as well.
    if (IsMatching(question))
        return ReplaceRows(
            operation, [&] { return DeleteRows(question); }, [&] { return AppendRows(question, operation); });
    return Guarded(operation, [&] {
        AdoRecordsetPtr rs;
        if (OpenLookup(rs, kLookup, QuestionKeys(question)) != 1)
            return 4;
        const CQuestionStatistics& stats = question.Statistics();
        Ado().SetFieldString(rs, kReference, stats.reference);
        ForEachStatistic(stats, Whole(), Writer(Ado(), rs));
        return Ado().UpdateRecord(rs, true, operation);
    });
}

int CCommonTable::UpdateCommonRecordByIndexForMatching(const CQuestion& question, int row, bool levelsOnly) {
    const QString operation = QStringLiteral("UpdateCommonRecordByIndexForMatching");
    return Guarded(operation, [&] {
        // Checked before any lookup: only rows 0..kLetterCount-1 have an element in the block.
        if (row < 0 || row >= kLetterCount)
            return 4;
        AdoRecordsetPtr rs;
        // << binds after +, so row + 1 is appended as ?3: row 0 looks up match_index 1.
        if (OpenLookup(rs, kLookupRow, QuestionKeys(question) << row + 1) != 1)
            return 4;
        const CMatchingStatistics& block = MatchingBlock(question);
        // With levelsOnly every other column, the reference included, keeps what the row held.
        if (levelsOnly) {
            Ado().SetFieldLong(rs, QStringLiteral("difficulty"), block.difficulty[row]);
            Ado().SetFieldLong(rs, QStringLiteral("discrimination"), block.discrimination[row]);
        } else {
            Ado().SetFieldString(rs, kReference, block.reference);
            ForEachStatistic(block, Row(row), Writer(Ado(), rs));
        }
        return StoreLookupRow(rs, operation);
    });
}

int CCommonTable::DeleteCommonRecord(const CQuestion& question) {
    return Guarded(QStringLiteral("DeleteCommonRecord"), [&] { return DeleteRows(question); });
}

int CCommonTable::DeleteRows(const CQuestion& question) {
    // kLookup has no match_index filter, so one call removes every row of a matching question.
    return DeleteLookupRows(kLookup, QuestionKeys(question), IsMatching(question));
}

int CCommonTable::AddCommonRecord(const CQuestion& question) {
    const QString operation = QStringLiteral("AddCommonRecord");
    // AppendAndRequery runs the appends; AppendRows itself never requeries.
    return AppendAndRequery(operation, [&] { return AppendRows(question, operation); });
}

int CCommonTable::AddCommonRecordForImport(const CQuestion& question) {
    return AddCommonRecord(question);
}

int CCommonTable::AppendRows(const CQuestion& question, const QString& operation) {
    const AdoRecordsetPtr& rs = Recordset();
    // Both branches append to the table's own recordset, set the key columns themselves and store
    // each row with UpdateRecord.
    if (!IsMatching(question)) {
        AddNewRow();
        Ado().SetFieldLong(rs, QStringLiteral("obj_index"), question.GetObjectiveIndex());
        Ado().SetFieldLong(rs, QStringLiteral("ques_index"), question.GetQuestionIndex());
        const CQuestionStatistics& stats = question.Statistics();
        Ado().SetFieldString(rs, kReference, stats.reference);
        ForEachStatistic(stats, Whole(), Writer(Ado(), rs));
        return Ado().UpdateRecord(rs, false, operation);
    }
    const CMatchingStatistics& block = MatchingBlock(question);
    // A choice count of 0 appends nothing and still returns 1.
    const int count = MatchingRowCount(question);
    for (int i = 1; i <= count; ++i) {
        AddNewRow();
        Ado().SetFieldLong(rs, QStringLiteral("obj_index"), question.GetObjectiveIndex());
        Ado().SetFieldLong(rs, QStringLiteral("ques_index"), question.GetQuestionIndex());
        Ado().SetFieldLong(rs, QStringLiteral("match_index"), i);
        // The reference goes on the first row only, where GetCommonRecord reads it back.
        if (i == 1)
            Ado().SetFieldString(rs, kReference, block.reference);
        ForEachStatistic(block, Row(i - 1), Writer(Ado(), rs));
        const int updated = Ado().UpdateRecord(rs, false, operation);
        // The first failed row stops the loop; rows appended before it stay in the recordset.
        if (updated != 1)
            return updated;
    }
    return 1;
}

int CCommonTable::GetCommonRecordFromView(const AdoRecordsetPtr& view, int& position, CQuestion& question) {
    return Guarded(QStringLiteral("GetCommonRecordFromView"), [&] {
        const int count = Ado().ADO_GetRecordCount(view);
        // position is 1-based: with 10 rows, position 10 is still read and position 11 gives 4.
        if (count < position)
            return 4;
        const int positioned = Ado().ADO_PutCurrentRecordNumber(view, position);
        if (positioned != 1)
            return positioned;
        CQuestionHeader& header = question.Header();
        header.objectiveIndex = Ado().GetFieldRawLong(view, QStringLiteral("obj_index"));
        header.questionIndex = Ado().GetFieldRawLong(view, QStringLiteral("ques_index"));
        header.type = Ado().GetFieldRawLong(view, QStringLiteral("ques_type"));
        Ado().GetFieldString(view, QStringLiteral("ques_name"), header.name);
        // A non-matching question takes exactly one view row, so position advances by one.
        if (!IsMatching(question)) {
            CQuestionStatistics& stats = question.Statistics();
            Ado().GetFieldString(view, kReference, stats.reference);
            ForEachStatistic(stats, Whole(), Reader(Ado(), view));
            ++position;
            return 1;
        }
        question.CreateMatchingTables();
        CMatchingStatistics& block = *question.MatchingStatistics();
        int rows = 0;
        int p = position;
        // A question's rows must be adjacent in the view: the scan stops at the first row whose
        // obj_index or ques_index differs from the header.
        for (; p <= count; ++p) {
            const int moved = Ado().ADO_PutCurrentRecordNumber(view, p);
            if (moved != 1)
                return moved;
            if (Ado().GetFieldRawLong(view, QStringLiteral("obj_index")) != header.objectiveIndex ||
                Ado().GetFieldRawLong(view, QStringLiteral("ques_index")) != header.questionIndex)
                break;
            if (rows == 0)
                Ado().GetFieldString(view, kReference, block.reference);
            // Rows past kLetterCount are still walked, so position ends past them, but they are
            // not stored.
            if (rows < kLetterCount)
                ForEachStatistic(block, Row(rows), Reader(Ado(), view));
            ++rows;
        }
        // p is the first row of the next question or count + 1: starting at 5 with rows 5-7 for
        // this question, position becomes 8.
        position = p;
        question.SetPairCount(std::min(rows, kLetterCount));
        return 1;
    });
}

int CCommonTable::GetLevelRecordByRecordset(const AdoRecordsetPtr& view, int position, int& questionType,
                                            CQuestionStatistics& statistics) {
    return Guarded(QStringLiteral("GetLevelRecordByRecordset"), [&] {
        const int positioned = Ado().ADO_PutCurrentRecordNumber(view, position);
        if (positioned != 1)
            return positioned;
        questionType = Ado().GetFieldRawLong(view, QStringLiteral("ques_type"));
        // The reference column is not read, so statistics.reference keeps whatever it held.
        ForEachStatistic(statistics, Whole(), Reader(Ado(), view));
        return 1;
    });
}

int CCommonTable::UpdateDifficultyLevelByRecordset(const AdoRecordsetPtr& rs, int position, int level) {
    return UpdateLevelByRecordset(rs, position, QStringLiteral("difficulty"), level,
                                  QStringLiteral("UpdateDifficultyLevelByRecordset"));
}

int CCommonTable::UpdateDiscriminationLevelByRecordset(const AdoRecordsetPtr& rs, int position, int level) {
    return UpdateLevelByRecordset(rs, position, QStringLiteral("discrimination"), level,
                                  QStringLiteral("UpdateDiscriminationLevelByRecordset"));
}

int CCommonTable::UpdateLevelByRecordset(const AdoRecordsetPtr& rs, int position, const QString& column,
                                         int level, const QString& operation) {
    // Not wrapped in Guarded: this method catches CAdoError itself, reports it under the given
    // operation and returns 10.
    try {
        const int positioned = Ado().ADO_PutCurrentRecordNumber(rs, position);
        if (positioned != 1)
            return positioned;
        Ado().SetFieldLong(rs, column, level);
        return Ado().UpdateRecord(rs, false, operation);
    } catch (const CAdoError& error) {
        Ado().ReportComError(error, operation);
        return 10;
    }
}
