/*
 * Moves a question's answer-letter counts between the CQuestion and its RESPONSEFREQ rows, found
 * by obj_index and ques_index and, for one matching row, by match_index. A non-matching question
 * maps to one row and its LetterFrequencies block. A matching question maps one row per matching
 * row into its row tables, read in match_index order. Every read and write covers only the first
 * LetterCount letters, through column names built once. Each public method runs in Guarded,
 * AppendAndRequery or ReplaceRows of CItemBankTable.
 */
#include "database/ResponseFreqTable.h"

#include "model/Question.h"

#include <algorithm>
#include <array>

namespace {

// ?1 and ?2 take the two values of QuestionKeys; kLookupRow binds the match_index as a third value
// after them.
const QString kLookup = QStringLiteral("select * from RESPONSEFREQ where obj_index=?1 and ques_index=?2");
const QString kLookupOrdered = kLookup + QStringLiteral(" ORDER BY match_index");
const QString kLookupRow = kLookup + QStringLiteral(" and match_index=?3");

// "current_A" .. "current_Z" and "overall_A" .. "overall_Z".
struct LetterColumns {
    std::array<QString, kLetterCount> current;
    std::array<QString, kLetterCount> overall;
    // Letter k gets the column suffix u'A' + k, so k = 2 gives "current_C" and "overall_C".
    LetterColumns() {
        for (int k = 0; k < kLetterCount; ++k) {
            const QChar letter(u'A' + k);
            current[k] = QStringLiteral("current_") + letter;
            overall[k] = QStringLiteral("overall_") + letter;
        }
    }
};

// A function-local static, so the 52 names are built on first use and then shared by every call.
const LetterColumns& Columns() {
    static const LetterColumns columns;
    return columns;
}

bool IsMatching(const CQuestion& question) {
    return question.GetType() == kMatchingType;
}

// The letters of the question's rows: 2 for True-False, else choiceCount (at most 26); for a
// matching question also the number of rows.
int LetterCount(const CQuestion& question) {
    // True-False ignores choiceCount; any other count is clamped to 0..kLetterCount, so a negative
    // count reads and writes no letters.
    if (question.GetType() == kTrueFalseType)
        return 2;
    return std::clamp(question.GetChoiceCount(), 0, kLetterCount);
}

// Stands in an empty static set of tables when the question has none, so the writers below never
// dereference a null pointer.
const CRowFrequencyTables& RowTables(const CQuestion& question) {
    static const CRowFrequencyTables empty;
    const CRowFrequencyTables* tables = question.RowFrequencies();
    return tables != nullptr ? *tables : empty;
}

void WriteLetters(const CAdoHelper& ado, const AdoRecordsetPtr& rs, const LetterArray<int>& current,
                  const LetterArray<int>& overall, int letters) {
    for (int k = 0; k < letters; ++k) {
        ado.SetFieldLong(rs, Columns().current[k], current[k]);
        ado.SetFieldLong(rs, Columns().overall[k], overall[k]);
    }
}

void ReadLetters(const CAdoHelper& ado, const AdoRecordsetPtr& rs, LetterArray<int>& current,
                 LetterArray<int>& overall, int letters) {
    for (int k = 0; k < letters; ++k) {
        current[k] = ado.GetFieldRawLong(rs, Columns().current[k]);
        overall[k] = ado.GetFieldRawLong(rs, Columns().overall[k]);
    }
}

} // namespace

CResponseFreqTable::CResponseFreqTable(AdoConnectionPtr* connection)
    : CItemBankTable(connection,
                     {QStringLiteral("RESPONSEFREQ"), QStringLiteral("select * from RESPONSEFREQ "),
                      QStringLiteral("Error opening Response Frequency table.")}) {}

int CResponseFreqTable::GetRFreqRecord(CQuestion& question) {
    return Guarded(QStringLiteral("GetRFreqRecord"), [&] {
        const int letters = LetterCount(question);
        AdoRecordsetPtr rs;
        if (!IsMatching(question)) {
            if (OpenLookup(rs, kLookup, QuestionKeys(question)) != 1)
                return 4;
            CLetterFrequencies& block = question.LetterFrequencies();
            ReadLetters(Ado(), rs, block.current, block.overall, letters);
            return 1;
        }
        // Ordered by match_index so that record i lands in table i - 1 whatever order the rows
        // were stored in.
        if (OpenLookup(rs, kLookupOrdered, QuestionKeys(question)) != 1)
            return 4;
        question.CreateMatchingTables();
        CRowFrequencyTables& tables = *question.RowFrequencies();
        // Rows beyond kLetterCount are left unread because the tables hold no more than that.
        const int count = std::min(Ado().ADO_GetRecordCount(rs), kLetterCount);
        for (int i = 1; i <= count; ++i) {
            // Positions are 1-based; a failure to move returns that result and leaves the tables
            // partly filled.
            const int positioned = Ado().ADO_PutCurrentRecordNumber(rs, i);
            if (positioned != 1)
                return positioned;
            ReadLetters(Ado(), rs, tables.current[i - 1], tables.overall[i - 1], letters);
        }
        return 1;
    });
}

int CResponseFreqTable::UpdateRFreqRecord(const CQuestion& question) {
    const QString operation = QStringLiteral("UpdateRFreqRecord");
    // A matching question's rows are deleted and appended again rather than edited in place,
    // because its row count follows choiceCount.
    if (IsMatching(question))
        return ReplaceRows(
            operation, [&] { return DeleteRows(question); }, [&] { return AppendRows(question, operation); });
    return Guarded(operation, [&] {
        AdoRecordsetPtr rs;
        if (OpenLookup(rs, kLookup, QuestionKeys(question)) != 1)
            return 4;
        const CLetterFrequencies& block = question.LetterFrequencies();
        WriteLetters(Ado(), rs, block.current, block.overall, LetterCount(question));
        return StoreLookupRow(rs, operation);
    });
}

int CResponseFreqTable::UpdateRFreqRecordByIndexForMatchingOnly(const CQuestion& question, int row) {
    const QString operation = QStringLiteral("UpdateRFreqRecordByIndexForMatchingOnly");
    return Guarded(operation, [&] {
        // A row outside the tables is answered like a missing row (4), before any lookup runs.
        if (row < 0 || row >= kLetterCount)
            return 4;
        AdoRecordsetPtr rs;
        // `<<` binds after `+`, so row + 1 is appended as the match_index; row 0 updates
        // match_index 1.
        if (OpenLookup(rs, kLookupRow, QuestionKeys(question) << row + 1) != 1)
            return 4;
        const CRowFrequencyTables& tables = RowTables(question);
        WriteLetters(Ado(), rs, tables.current[row], tables.overall[row], LetterCount(question));
        return StoreLookupRow(rs, operation);
    });
}

int CResponseFreqTable::DeleteRFreqRecord(const CQuestion& question) {
    return Guarded(QStringLiteral("DeleteRFreqRecord"), [&] { return DeleteRows(question); });
}

int CResponseFreqTable::DeleteRows(const CQuestion& question) {
    // The lookup without match_index selects every row of the question, all matching rows
    // included.
    return DeleteLookupRows(kLookup, QuestionKeys(question), IsMatching(question));
}

int CResponseFreqTable::AddRFreqRecord(const CQuestion& question) {
    const QString operation = QStringLiteral("AddRFreqRecord");
    return AppendAndRequery(operation, [&] { return AppendRows(question, operation); });
}

int CResponseFreqTable::AddRFreqRecordForImport(const CQuestion& question) {
    return AddRFreqRecord(question);
}

int CResponseFreqTable::AppendRows(const CQuestion& question, const QString& operation) {
    const AdoRecordsetPtr& rs = Recordset();
    const int letters = LetterCount(question);
    const bool matching = IsMatching(question);
    // A matching question gets one row per letter: choiceCount 4 gives rows with match_index 1..4,
    // each carrying 4 letter pairs.
    const int rows = matching ? letters : 1;
    for (int r = 1; r <= rows; ++r) {
        AddNewRow();
        Ado().SetFieldLong(rs, QStringLiteral("obj_index"), question.GetObjectiveIndex());
        Ado().SetFieldLong(rs, QStringLiteral("ques_index"), question.GetQuestionIndex());
        // A non-matching question's single row always takes match_index 0.
        Ado().SetFieldShort(rs, QStringLiteral("match_index"), static_cast<std::int16_t>(matching ? r : 0));
        if (matching) {
            const CRowFrequencyTables& tables = RowTables(question);
            WriteLetters(Ado(), rs, tables.current[r - 1], tables.overall[r - 1], letters);
        } else {
            const CLetterFrequencies& block = question.LetterFrequencies();
            WriteLetters(Ado(), rs, block.current, block.overall, letters);
        }
        // Stops at the first failed update; any rows already appended in this call stay on the
        // recordset.
        const int updated = Ado().UpdateRecord(rs, false, operation);
        if (updated != 1)
            return updated;
    }
    return 1;
}
