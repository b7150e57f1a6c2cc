/*
 * Reads and writes the QUESTIONS rows of a test file. A plain entry is one row with match_index 0,
 * and a matching entry is one row per response row (match_index 1, 2, ...) sharing test_ques_no
 * and the keys. Each entry's positions and answers for every version are packed into fixed-width
 * digit text by FormatVersionSlots and read back by ParseVersionSlots. Reads fill a CTestQuestion
 * from the first row and, for a matching entry, from its further rows; writes set fields through
 * SetEntryFields and SetMatchingRowFields. After writes through a temporary recordset the held
 * questions_ is refreshed, and a matching entry is rewritten by deleting and re-adding all its
 * rows in one transaction.
 */
#include "database/MidTest.h"
#include "model/Question.h"
#include "model/TestQuestion.h"
#include "platform/Numbers.h"
#include "platform/Services.h"

#include <algorithm>

// The entries of a test file: one QUESTIONS row per entry, one per response row of a matching
// question, each with its position and answer in every version.

namespace {

// Sorting by match_index puts the entry's first row (match_index 0 or 1) first, and that is the
// row single-row reads and updates use.
const QString kByKeys = QStringLiteral(
    "select * from QUESTIONS where bank_index=?1 and obj_index=?2 and ques_index=?3 ORDER BY match_index");
// Selects only the second and later rows of a matching entry; the first row is read from the row
// already positioned.
const QString kFurtherMatchingRows =
    QStringLiteral("select * from QUESTIONS where bank_index=?1 and obj_index=?2 and ques_index=?3 and "
                   "match_index > 1 ORDER BY match_index");
const QString kByNumber =
    QStringLiteral("select * from QUESTIONS where test_ques_no=?1 ORDER BY match_index");

QVariantList KeysOf(const CTestQuestion& entry) {
    return {entry.GetItemBankId(), entry.GetObjectiveId(), entry.GetQuestionIndex()};
}

// Builds the column name for a keyword category, e.g. 2 gives keyword2.
QString KeywordColumn(int category) {
    return QStringLiteral("keyword%1").arg(category);
}

CMidTest::VersionSlots PositionsOf(const CTestQuestion& entry) {
    CMidTest::VersionSlots values{};
    for (int v = 0; v < CMidTest::kVersionCount; ++v)
        values[v] = entry.GetVersionPosition(v);
    return values;
}

CMidTest::VersionSlots AnswersOf(const CTestQuestion& entry) {
    CMidTest::VersionSlots values{};
    for (int v = 0; v < CMidTest::kVersionCount; ++v)
        values[v] = entry.GetVersionAnswer(v);
    return values;
}

void SetPositions(CTestQuestion& entry, const CMidTest::VersionSlots& values) {
    for (int v = 0; v < CMidTest::kVersionCount; ++v)
        entry.SetVersionPosition(v, values[v]);
}

// The slots of the entry's first row: its positions, and its answers (a matching entry: the
// answers and pair flag of its first response row).
void ReadSlotFields(const CAdoHelper& ado, const AdoRecordsetPtr& rs, CTestQuestion& entry, bool matching) {
    QString text;
    ado.GetFieldString(rs, QStringLiteral("ques_pos"), text);
    SetPositions(entry, CMidTest::ParseVersionSlots(text));
    ado.GetFieldString(rs, QStringLiteral("ques_ans"), text);
    const CMidTest::VersionSlots answers = CMidTest::ParseVersionSlots(text);
    if (matching) {
        entry.Rows().rowAnswers[0] = answers;
        entry.Rows().isPair[0] = ado.GetFieldBool(rs, QStringLiteral("notoddmatchingques")) ? 1 : 0;
        return;
    }
    for (int v = 0; v < CMidTest::kVersionCount; ++v)
        entry.SetVersionAnswer(v, answers[v]);
}

} // namespace

// Gives at least one row and at most kLetterCount, whatever rowCount holds: 0 gives 1, and a value
// above kLetterCount gives kLetterCount.
int CMidTest::MatchingRowCount(const CTestQuestion& entry) {
    return std::clamp(static_cast<int>(entry.Rows().rowCount), 1, kLetterCount);
}

int CMidTest::DeleteEntryRows(const QString& sql, const CTestQuestion& entry,
                              const AdoRecordsetPtr& held) const {
    AdoRecordsetPtr rs;
    // Rows are found by the entry's row number through the SQL the caller passes. A status other
    // than 1 returns before anything is deleted.
    int status = ado_->GetNonEmptyTableViaSQL(connection_, rs, sql, {entry.GetRowNumber()});
    if (status != 1)
        return status;
    // Only a matching entry has further rows to walk; for any other entry only the first row found
    // is deleted.
    const bool all = entry.GetType() == kMatchingType;
    status = ado_->ADO_DeleteCurrentRecord(rs);
    // Deletes move on one row at a time until the end of the rows or the first failing step, whose
    // status is returned.
    while (all && status == 1) {
        status = ado_->ADO_MoveToNextRecord(rs);
        if (status != 1 || rs->IsEOF())
            break;
        status = ado_->ADO_DeleteCurrentRecord(rs);
    }
    ado_->CloseTable(rs);
    // The held recordset is refreshed only after a full success, so it stops showing the deleted
    // rows; the refresh's status becomes the result.
    if (status != 1 || !held)
        return status;
    return ado_->RefreshRecordset(held);
}

// --- Version slots ---------------------------------------------------------------------------------

QString CMidTest::FormatVersionSlots(const VersionSlots& values) {
    QString text;
    text.reserve(kSlotTextLength);
    // Each version becomes nine zero-padded digits, so values 3 and 12 in the first two slots
    // start the text with "000000003000000012".
    for (const int value : values)
        text += QString::asprintf("%09d", value);
    return text;
}

CMidTest::VersionSlots CMidTest::ParseVersionSlots(const QString& text) {
    VersionSlots values{};
    for (int v = 0; v < kVersionCount; ++v)
        values[v] = static_cast<int>(platform::LeadingInteger(text.mid(v * kSlotWidth, kSlotWidth)));
    return values;
}

// --- Reading ---------------------------------------------------------------------------------------

bool CMidTest::HasScoreMode(const AdoRecordsetPtr& rs) const {
    // Some files lack the score_mode column. Checking for it here restricts reads and writes of
    // the score mode to files that have it.
    return ado_->GetFieldCount(rs) > 29 && rs->FieldIndex(QStringLiteral("score_mode")) >= 0;
}

void CMidTest::ReadEntryFields(const AdoRecordsetPtr& rs, CTestQuestion& entry, bool full,
                               int& matchIndex) const {
    const CAdoHelper& ado = *ado_;
    QString text;
    // The base answer is stored as text and read back by its leading integer.
    ado.GetFieldString(rs, QStringLiteral("correct_ans"), text);
    entry.SetBaseAnswer(static_cast<int>(platform::LeadingInteger(text)));
    ado.GetFieldString(rs, QStringLiteral("ques_name"), text);
    entry.SetName(text);
    ado.GetFieldString(rs, QStringLiteral("ib_name_import"), text);
    entry.SetImportItemBankName(text);
    ado.GetFieldString(rs, QStringLiteral("obj_name"), text);
    entry.SetObjectiveName(text);
    // The date, statistics and keyword fields are read only on a full read; a lookup by keys
    // leaves the entry's own values in place.
    if (full) {
        ado.GetFieldString(rs, QStringLiteral("date_modified"), text);
        entry.SetDateModified(text);
        entry.SetDifficulty(ado.GetFieldRawLong(rs, QStringLiteral("difficulty")));
        entry.SetDiscrimination(ado.GetFieldRawLong(rs, QStringLiteral("discrimination")));
        entry.SetLastPbc(ado.GetFieldFloat(rs, QStringLiteral("last_pbc")));
        entry.SetAllPbc(ado.GetFieldFloat(rs, QStringLiteral("all_pbc")));
    }
    entry.SetRowNumber(ado.GetFieldRawLong(rs, QStringLiteral("test_ques_no")));
    entry.SetItemBankId(ado.GetFieldRawLong(rs, QStringLiteral("bank_index")));
    entry.SetObjectiveId(ado.GetFieldRawLong(rs, QStringLiteral("obj_index")));
    entry.SetQuestionIndex(ado.GetFieldRawLong(rs, QStringLiteral("ques_index")));
    entry.SetType(ado.GetFieldRawLong(rs, QStringLiteral("ques_type")));
    entry.SetPenalty(ado.GetFieldFloat(rs, QStringLiteral("penalty")));
    entry.SetPoints(ado.GetFieldFloat(rs, QStringLiteral("points")));
    // The value is handed back so the caller can tell the first row of a matching entry (1) from a
    // later row or a plain entry (0).
    matchIndex = ado.GetFieldLong(rs, QStringLiteral("match_index"));
    ado.GetFieldString(rs, QStringLiteral("scrambledAnswer"), text);
    entry.SetAnswerOrders(text);
    if (full) {
        for (int category = 1; category <= kKeywordCategoryCount; ++category) {
            ado.GetFieldString(rs, KeywordColumn(category), text);
            entry.SetKeywordText(category, text);
        }
    }
    if (HasScoreMode(rs))
        entry.SetScoreMode(ado.GetFieldRawLong(rs, QStringLiteral("score_mode")));
}

int CMidTest::ReadMatchingRows(CTestQuestion& entry, int& extraRows) {
    extraRows = 0;
    AdoRecordsetPtr rs;
    const int status = ado_->ADO_GetTableViaSQL(connection_, rs, kFurtherMatchingRows, KeysOf(entry));
    if (status != 1)
        return status;
    CMatchingRows& rows = entry.Rows();
    // A null recordset counts as no further rows.
    const int count = rs ? ado_->ADO_GetRecordCount(rs) : 0;
    for (int k = 1; k <= count; ++k) {
        const int moved = ado_->ADO_PutCurrentRecordNumber(rs, k);
        // A failed positioning closes the table and returns with extraRows still 0, keeping
        // whatever row data was already read.
        if (moved != 1) {
            ado_->CloseTable(rs);
            return moved;
        }
        // Pair flags go by read order: the k-th further row sets slot k, because slot 0 holds the
        // first row's flag.
        if (k < kLetterCount)
            rows.isPair[k] = ado_->GetFieldBool(rs, QStringLiteral("notoddmatchingques")) ? 1 : 0;
        const int pair = ado_->GetFieldLong(rs, QStringLiteral("match_index"));
        // Answers go by the row's own match_index, so match_index 3 fills rowAnswers[2]; values
        // outside 1..kLetterCount are skipped.
        if (pair >= 1 && pair <= kLetterCount) {
            QString text;
            ado_->GetFieldString(rs, QStringLiteral("ques_ans"), text);
            rows.rowAnswers[pair - 1] = ParseVersionSlots(text);
        }
    }
    ado_->CloseTable(rs);
    // extraRows counts every further row read, even those beyond kLetterCount: 3 further rows give
    // extraRows 3 and a rowCount of 4.
    extraRows = count;
    // The rows read are the rows a later rewrite of the entry writes back.
    rows.rowCount = static_cast<std::uint32_t>(std::min(1 + count, kLetterCount));
    return 1;
}

int CMidTest::ReadTestQuestionAtRow(int& row, CTestQuestion& entry) {
    return Guarded("ReadTestQuestionAtRow", [&] {
        // row is the position of the entry's first row; on any failure it keeps its value.
        int status = ado_->ADO_PutCurrentRecordNumber(questions_, row);
        if (status != 1)
            return status;
        int matchIndex = 0;
        ReadEntryFields(questions_, entry, true, matchIndex);
        // An entry is read as matching only when this row is its first (match_index 1); a later
        // matching row read here is filled like a single-row entry.
        const bool matching = entry.GetType() == kMatchingType && matchIndex == 1;
        ReadSlotFields(*ado_, questions_, entry, matching);
        int extraRows = 0;
        if (matching) {
            status = ReadMatchingRows(entry, extraRows);
            if (status != 1)
                return status;
        }
        // row moves past the entry: a matching entry at row 10 with 3 further rows leaves row at
        // 14, and any other entry leaves it at 11.
        row += 1 + extraRows;
        return 1;
    });
}

int CMidTest::ReadTestQuestionByKeys(CTestQuestion& entry, int bankIndex, int objIndex, int quesIndex) {
    return Guarded("ReadTestQuestionByKeys", [&] {
        AdoRecordsetPtr rs;
        // This is a lookup by keys, and a status other than 1 from opening is returned as it is.
        int status = ado_->GetNonEmptyTableViaSQL(connection_, rs, kByKeys, {bankIndex, objIndex, quesIndex});
        if (status != 1)
            return status;
        int matchIndex = 0;
        // This is a lighter read: the date, statistics and keyword fields are skipped.
        ReadEntryFields(rs, entry, false, matchIndex);
        const bool matching = entry.GetType() == kMatchingType && matchIndex == 1;
        ReadSlotFields(*ado_, rs, entry, matching);
        ado_->CloseTable(rs);
        int extraRows = 0;
        // The lookup table is already closed here; the further rows of a matching entry are opened
        // again by the same keys.
        return matching ? ReadMatchingRows(entry, extraRows) : 1;
    });
}

// --- Writing ---------------------------------------------------------------------------------------

void CMidTest::SetEntryFields(const AdoRecordsetPtr& rs, const CTestQuestion& entry, bool plain) const {
    const CAdoHelper& ado = *ado_;
    ado.SetFieldLong(rs, QStringLiteral("ques_type"), entry.GetType());
    ado.SetFieldLong(rs, QStringLiteral("bank_index"), entry.GetItemBankId());
    ado.SetFieldLong(rs, QStringLiteral("obj_index"), entry.GetObjectiveId());
    ado.SetFieldLong(rs, QStringLiteral("ques_index"), entry.GetQuestionIndex());
    ado.SetFieldFloat(rs, QStringLiteral("penalty"), entry.GetPenalty());
    ado.SetFieldFloat(rs, QStringLiteral("points"), entry.GetPoints());
    if (HasScoreMode(rs))
        ado.SetFieldLong(rs, QStringLiteral("score_mode"), entry.GetScoreMode());
    // The base answer is stored as nine zero-padded digits, which the leading-integer read in
    // ReadEntryFields turns back into the number.
    ado.SetFieldString(rs, QStringLiteral("correct_ans"), QString::asprintf("%09d", entry.GetBaseAnswer()));
    ado.SetFieldString(rs, QStringLiteral("ques_name"), entry.GetName());
    ado.SetFieldString(rs, QStringLiteral("ib_name_import"), entry.GetImportItemBankName());
    ado.SetFieldString(rs, QStringLiteral("obj_name"), entry.GetObjectiveName());
    ado.SetFieldString(rs, QStringLiteral("date_modified"), entry.GetDateModified());
    for (int category = 1; category <= kKeywordCategoryCount; ++category)
        ado.SetFieldString(rs, KeywordColumn(category), entry.GetKeywordText(category));
    ado.SetFieldString(rs, QStringLiteral("ques_pos"), FormatVersionSlots(PositionsOf(entry)));
    // plain is false for the rows of a matching entry, which get their statistics and answers per
    // row from SetMatchingRowFields. Those fields are written here only for a single-row entry.
    if (!plain)
        return;
    ado.SetFieldLong(rs, QStringLiteral("difficulty"), entry.GetDifficulty());
    ado.SetFieldLong(rs, QStringLiteral("discrimination"), entry.GetDiscrimination());
    ado.SetFieldFloat(rs, QStringLiteral("last_pbc"), entry.GetLastPbc());
    ado.SetFieldFloat(rs, QStringLiteral("all_pbc"), entry.GetAllPbc());
    ado.SetFieldString(rs, QStringLiteral("ques_ans"), FormatVersionSlots(AnswersOf(entry)));
    // Answer orders are written here only for multiple choice; matching rows write them in
    // SetMatchingRowFields.
    if (entry.GetType() == kMultipleChoiceType)
        ado.SetFieldString(rs, QStringLiteral("scrambledAnswer"), entry.GetAnswerOrders());
}

void CMidTest::SetMatchingRowFields(const AdoRecordsetPtr& rs, const CTestQuestion& entry, int k,
                                    const CQuestion* question) const {
    const CAdoHelper& ado = *ado_;
    const CMatchingRows& rows = entry.Rows();
    // Row k (1-based) takes slot k - 1 of each per-row array.
    const int r = k - 1;
    ado.SetFieldLong(rs, QStringLiteral("test_ques_no"), entry.GetRowNumber());
    ado.SetFieldShort(rs, QStringLiteral("match_index"), static_cast<std::int16_t>(k));
    SetEntryFields(rs, entry, false);
    ado.SetFieldString(rs, QStringLiteral("scrambledAnswer"), entry.GetAnswerOrders());
    ado.SetFieldBool(rs, QStringLiteral("notoddmatchingques"), rows.isPair[r] != 0);
    ado.SetFieldLong(rs, QStringLiteral("difficulty"), rows.rowDifficulty[r]);
    ado.SetFieldLong(rs, QStringLiteral("discrimination"), rows.rowDiscrimination[r]);
    ado.SetFieldFloat(rs, QStringLiteral("last_pbc"), rows.rowLastPbc[r]);
    ado.SetFieldFloat(rs, QStringLiteral("all_pbc"), rows.rowAllPbc[r]);
    ado.SetFieldString(rs, QStringLiteral("ques_ans"), FormatVersionSlots(rows.rowAnswers[r]));
    if (!question)
        return;
    // This is written after SetEntryFields, so in files that have the column the question's score
    // mode replaces the entry's.
    if (HasScoreMode(rs))
        ado.SetFieldLong(rs, QStringLiteral("score_mode"), question->GetScoreMode());
    // The question's text, explanation and reference go only on the first row. A question without
    // a matching statistics block gets an empty reference.
    if (k == 1) {
        ado.SetFieldString(rs, QStringLiteral("ques_contents"), question->GetText());
        ado.SetFieldString(rs, QStringLiteral("ques_explain"), question->GetExplanation());
        const CMatchingStatistics* block = question->MatchingStatistics();
        ado.SetFieldString(rs, QStringLiteral("ques_reference"), block ? block->reference : QString());
    }
}

int CMidTest::AddMatchingRows(const CTestQuestion& entry, const AdoRecordsetPtr& rs,
                              const CQuestion* question, const QString& operation) const {
    const int rows = MatchingRowCount(entry);
    for (int k = 1; k <= rows; ++k) {
        rs->AddNew();
        SetMatchingRowFields(rs, entry, k, question);
        // Only the last row is flagged true, and a failure stops at that row.
        const int status = ado_->UpdateRecord(rs, k == rows, operation);
        if (status != 1)
            return status;
    }
    return 1;
}

int CMidTest::NextEntryNumber(const AdoConnectionPtr& conn, const AdoRecordsetPtr& rs, int& number) const {
    number = 1;
    // An empty table numbers the first entry 1; otherwise the number is one above the largest in
    // use, e.g. a largest of 17 gives 18.
    if (ado_->ADO_GetRecordCount(rs) == 0)
        return 1;
    AdoRecordsetPtr maximum;
    if (ado_->OpenTable(conn, maximum, QStringLiteral("select MAX(test_ques_no) as maxnum from QUESTIONS")) !=
        1) {
        // If the MAX query cannot be opened, the user is told and 0 is returned, with number left
        // at 1.
        platform::Prompt().Ok(QStringLiteral("Error opening temporary table for QUESTIONS."));
        return 0;
    }
    number = ado_->GetFieldLong(maximum, QStringLiteral("maxnum")) + 1;
    ado_->CloseTable(maximum);
    return 1;
}

int CMidTest::AddTestQuestionRecordByConnectionAndTable(CTestQuestion& entry, const AdoConnectionPtr& conn,
                                                        const AdoRecordsetPtr& rs, int& number,
                                                        const CQuestion* question) {
    const QString operation = QStringLiteral("AddTestQuestionRecordByConnectionAndTable");
    return Guarded("AddTestQuestionRecordByConnectionAndTable", [&] {
        // Both the connection and the recordset are required.
        if (!conn || !rs)
            return kNoConnection;
        const int status = NextEntryNumber(conn, rs, number);
        if (status != 1)
            return status;
        // The number is given to the entry before any row is written, so the entry holds it even
        // when a write then fails.
        entry.SetRowNumber(number);
        if (entry.GetType() == kMatchingType)
            return AddMatchingRows(entry, rs, question, operation);
        rs->AddNew();
        ado_->SetFieldLong(rs, QStringLiteral("test_ques_no"), number);
        // A single-row entry is marked by match_index 0. SetEntryFields with plain true also
        // writes its statistics and answers.
        ado_->SetFieldShort(rs, QStringLiteral("match_index"), 0);
        SetEntryFields(rs, entry, true);
        if (question) {
            ado_->SetFieldString(rs, QStringLiteral("ques_contents"), question->GetText());
            ado_->SetFieldString(rs, QStringLiteral("ques_explain"), question->GetExplanation());
            ado_->SetFieldString(rs, QStringLiteral("ques_reference"), question->GetReference());
            if (HasScoreMode(rs))
                ado_->SetFieldLong(rs, QStringLiteral("score_mode"), question->GetScoreMode());
        }
        return ado_->UpdateRecord(rs, true, operation);
    });
}

int CMidTest::AddTestQuestion(CTestQuestion& entry) {
    int number = 0;
    const int status =
        AddTestQuestionRecordByConnectionAndTable(entry, connection_, questions_, number, nullptr);
    if (status != 1)
        return status;
    const int type = entry.GetType();
    // Only types from kTrueFalseType to kMatchingType get POSTBACK rows; any other entry is done
    // once its QUESTIONS row is added.
    if (type < kTrueFalseType || type > kMatchingType)
        return 1;
    return AddPostBackRecords(entry, number);
}

void CMidTest::RequeryHeldTables() {
    // Each held recordset that is open is refreshed, and the refresh statuses are ignored.
    for (const AdoRecordsetPtr* rs : {&questions_, &postback_})
        if (*rs)
            ado_->RefreshRecordset(*rs);
}

int CMidTest::RunInTransaction(const std::function<int()>& body) {
    CAdoTransaction transaction(*ado_, connection_);
    // If the transaction cannot begin, its status is returned and body is not run.
    if (transaction.BeginStatus() != 1)
        return transaction.BeginStatus();
    int status = 1;
    try {
        status = body();
    } catch (const CAdoError&) {
        // The half-set row must not be saved by the requery.
        DropPendingEdits();
        transaction.Rollback();
        RequeryHeldTables();
        // The error goes on to the caller once the rollback and refresh are done.
        throw;
    }
    // The transaction commits only when body succeeds. A failing body or a failed commit has the
    // held recordsets refreshed before the status is returned.
    if (status == 1)
        status = transaction.Commit();
    else
        transaction.Rollback();
    if (status != 1)
        RequeryHeldTables();
    return status;
}

// A matching entry's rows are replaced as a whole: its old rows and POSTBACK rows go and its
// current rows come, or, when any step fails, the file keeps the old ones.
int CMidTest::ReplaceMatchingEntry(CTestQuestion& entry) {
    // kNoConnection and kTableNotOpen are returned before a transaction is started.
    if (!connection_)
        return kNoConnection;
    if (!questions_)
        return kTableNotOpen;
    return RunInTransaction([&] {
        // Deleting first frees the entry's row number, which the new rows and POSTBACK rows reuse.
        // DeleteTestQuestion also removes the old POSTBACK rows, because kMatchingType lies in the
        // range it covers.
        return RunSteps({[&] { return DeleteTestQuestion(entry); },
                         [&] {
                             return AddMatchingRows(entry, questions_, nullptr,
                                                    QStringLiteral("UpdateTestQuestionRecord"));
                         },
                         [&] { return AddPostBackRecords(entry, entry.GetRowNumber()); }});
    });
}

int CMidTest::UpdateTestQuestionRecord(CTestQuestion& entry) {
    return Guarded("UpdateTestQuestionRecord", [&] {
        // A matching entry is rewritten as a whole because its row count may change; every other
        // entry is updated in place.
        if (entry.GetType() == kMatchingType)
            return ReplaceMatchingEntry(entry);
        AdoRecordsetPtr rs;
        // The row is found by its keys, and with kByKeys ordering the first row found is the one
        // written.
        int status = ado_->GetNonEmptyTableViaSQL(connection_, rs, kByKeys, KeysOf(entry));
        if (status != 1)
            return status;
        SetEntryFields(rs, entry, true);
        status = ado_->UpdateRecord(rs, true, QStringLiteral("UpdateTestQuestionRecord"));
        ado_->CloseTable(rs);
        if (status != 1)
            return status;
        // The held recordset is refreshed to show the write; without one the result is 1.
        return questions_ ? ado_->RefreshRecordset(questions_) : 1;
    });
}

int CMidTest::UpdateTestQuestionRecordOnPosition(const CTestQuestion& entry) {
    const QString operation = QStringLiteral("UpdateTestQuestionRecordOnPosition");
    return Guarded("UpdateTestQuestionRecordOnPosition", [&] {
        AdoRecordsetPtr rs;
        // The entry is found by its row number. Only the version data is rewritten, and the other
        // columns stay.
        int status = ado_->GetNonEmptyTableViaSQL(connection_, rs, kByNumber, {entry.GetRowNumber()});
        if (status != 1)
            return status;
        const QString positions = FormatVersionSlots(PositionsOf(entry));
        if (entry.GetType() == kMatchingType) {
            const int count = ado_->ADO_GetRecordCount(rs);
            // Every stored row of a matching entry gets the same positions and answer orders but
            // its own answers; rows past kLetterCount get zero slots.
            for (int k = 1; k <= count && status == 1; ++k) {
                status = ado_->ADO_PutCurrentRecordNumber(rs, k);
                if (status != 1)
                    break;
                ado_->SetFieldString(rs, QStringLiteral("scrambledAnswer"), entry.GetAnswerOrders());
                const VersionSlots answers =
                    k <= kLetterCount ? entry.Rows().rowAnswers[k - 1] : VersionSlots{};
                ado_->SetFieldString(rs, QStringLiteral("ques_ans"), FormatVersionSlots(answers));
                ado_->SetFieldString(rs, QStringLiteral("ques_pos"), positions);
                // Each row is saved with the flag false. A failing positioning or save ends the
                // loop, and its status is returned after the table is closed.
                status = ado_->UpdateRecord(rs, false, operation);
            }
        } else {
            // A single-row entry has just its one row rewritten.
            ado_->SetFieldString(rs, QStringLiteral("ques_pos"), positions);
            ado_->SetFieldString(rs, QStringLiteral("ques_ans"), FormatVersionSlots(AnswersOf(entry)));
            if (entry.GetType() == kMultipleChoiceType)
                ado_->SetFieldString(rs, QStringLiteral("scrambledAnswer"), entry.GetAnswerOrders());
            status = ado_->UpdateRecord(rs, false, operation);
        }
        ado_->CloseTable(rs);
        if (status != 1)
            return status;
        return questions_ ? ado_->RefreshRecordset(questions_) : 1;
    });
}

int CMidTest::DeleteTestQuestion(const CTestQuestion& entry) {
    return Guarded("DeleteTestQuestion", [&] {
        // All of the entry's QUESTIONS rows are deleted and questions_ is refreshed.
        const int status = DeleteEntryRows(kByNumber, entry, questions_);
        if (status != 1)
            return status;
        const int type = entry.GetType();
        if (type >= kTrueFalseType && type <= kMatchingType)
            DeletePostBackRecords(entry);
        return 1;
    });
}

// --- Counting --------------------------------------------------------------------------------------

int CMidTest::GetTestEntryCount(bool withInstructions) {
    // A row with ques_type 3 counts only when its notoddmatchingques flag is set. Without
    // withInstructions, rows with ques_type 0 are also left out.
    const QString sql =
        withInstructions
            ? QStringLiteral("select * from QUESTIONS where (ques_type <> 3) or ((ques_type = 3) and "
                             "(notoddmatchingques <> 0))")
            : QStringLiteral("select * from QUESTIONS where ((ques_type <> 3) and (ques_type <> 0)) or "
                             "((ques_type = 3) and (notoddmatchingques <> 0))");
    return Guarded("GetTestEntryCount", [&] {
        int rows = 0;
        // Any failure to count reads as 0 entries.
        return ado_->GetRecordCountViaSQL(connection_, sql, rows) == 1 ? rows : 0;
    });
}

int CMidTest::GetStoredEntryCount() {
    return Guarded(
        "GetStoredEntryCount",
        [&] {
            int rows = 0;
            // Rows with bank_index 0, match_index 0 or match_index 1 are counted, so each matching
            // entry counts once, by its first row.
            const int status = ado_->GetRecordCountViaSQL(
                connection_,
                QStringLiteral(
                    "SELECT test_ques_no FROM QUESTIONS WHERE ((bank_index=0) OR (match_index=0) OR "
                    "(match_index=1))"),
                rows);
            // A failed count gives -1 rather than 0, so it cannot be taken for an empty file.
            return status == 1 ? rows : -1;
        },
        -1);
}
