/*
 * Stores the one row a question has in its type table (ESSAY, FILLIN, MATCH, MCHOICE or
 * TRUEFALSE), found by objective and question index. CQuestionTypeTable does all the work in
 * ReadRow, UpdateRow, DeleteRow and AddRow, each run inside Guarded under an operation label. The
 * five tables only choose the table name, the open-failure text and the QuestionTypeColumns flags
 * for their optional columns, and forward their named methods with that name as the label. Reads,
 * updates and deletes open a parameterized lookup on the keys, while adds append to the table's
 * main recordset, which is ordered by ques_name.
 */
#include "database/QuestionTypeTables.h"

#include "model/Question.h"
#include "model/ShellServices.h"
#include "platform/Services.h"

namespace {

// Every type table's main recordset selects all its rows ordered by ques_name; the row lookups
// below use their own query.
CItemBankTable::Layout TypeTableLayout(const QString& table, const QString& openFailure) {
    return {table, QStringLiteral("select * from %1 ORDER by ques_name ").arg(table), openFailure};
}

// MATCH carries num_choice and num_ques but no answer column; Essay and Fill-In pass {} instead of
// a column set.
QuestionTypeColumns MatchColumns() {
    QuestionTypeColumns columns;
    columns.choiceCount = true;
    columns.pairCount = true;
    return columns;
}

// MCHOICE is the only table with option and user_scramble.
QuestionTypeColumns MultiCColumns() {
    QuestionTypeColumns columns;
    columns.answer = true;
    columns.choiceCount = true;
    columns.option = true;
    columns.userScramble = true;
    return columns;
}

// Only TRUEFALSE has ans_true and ans_false, which, like the other texts, are read and written
// only with richText.
QuestionTypeColumns TrueFalseColumns() {
    QuestionTypeColumns columns;
    columns.trueFalseTexts = true;
    columns.answer = true;
    return columns;
}

// Shown by UpdateRow before it returns 2.
const QString kEditGuardMessage =
    QStringLiteral("%1\n%2\n")
        .arg(QStringLiteral("Another user is currently editing this question.\n\n"),
             QStringLiteral("Please try again later."));

} // namespace

CQuestionTypeTable::CQuestionTypeTable(AdoConnectionPtr* connection, Layout layout,
                                       QuestionTypeColumns columns)
    : CItemBankTable(connection, std::move(layout)), columns_(columns) {}

// The two placeholders take the values that QuestionKeys(question) yields, so a row is found by
// objective and question index, not by name.
QString CQuestionTypeTable::Lookup() const {
    return QStringLiteral("select * from %1 where obj_index=?1 and ques_index=?2").arg(TableName());
}

int CQuestionTypeTable::ReadRow(CQuestion& question, bool richText, const QString& operation) {
    return Guarded(operation, [&] {
        AdoRecordsetPtr rs;
        // A failed lookup, whether there is no row or the open failed, reads as 4, the status that
        // callers take for a missing part.
        if (OpenLookup(rs, Lookup(), QuestionKeys(question)) != 1)
            return 4;
        const CAdoHelper& ado = Ado();
        CQuestionAnswer& answer = question.AnswerPart();
        // The name stored in the type row overwrites the header's name in the question.
        ado.GetFieldString(rs, QStringLiteral("ques_name"), question.Header().name);
        if (columns_.answer)
            answer.answer = ado.GetFieldRawLong(rs, QStringLiteral("answer"));
        if (columns_.choiceCount)
            answer.choiceCount = ado.GetFieldRawLong(rs, QStringLiteral("num_choice"));
        if (columns_.pairCount)
            answer.pairCount = ado.GetFieldRawLong(rs, QStringLiteral("num_ques"));
        if (columns_.option)
            answer.option = ado.GetFieldRawLong(rs, QStringLiteral("option"));
        if (columns_.userScramble)
            answer.userScramble = ado.GetFieldBool(rs, QStringLiteral("user_scramble")) ? 1 : 0;
        // Points, penalty and score mode are in every type table and are always read.
        answer.points = ado.GetFieldFloat(rs, QStringLiteral("points"));
        answer.penalty = ado.GetFieldFloat(rs, QStringLiteral("penalty"));
        answer.scoreMode = ado.GetFieldRawLong(rs, QStringLiteral("score_mode"));
        // Without richText the texts already in the question are left unchanged, not cleared.
        if (richText) {
            ado.GetFieldString(rs, QStringLiteral("question"), answer.text);
            ado.GetFieldString(rs, QStringLiteral("explain"), answer.explanation);
            if (columns_.trueFalseTexts) {
                ado.GetFieldString(rs, QStringLiteral("ans_true"), answer.trueText);
                ado.GetFieldString(rs, QStringLiteral("ans_false"), answer.falseText);
            }
        }
        return 1;
    });
}

// Mirrors ReadRow column for column, driven by the same flags, so a column is written exactly when
// it is read; the keys are not written here.
void CQuestionTypeTable::WriteColumns(const AdoRecordsetPtr& rs, const CQuestion& question,
                                      bool richText) const {
    const CAdoHelper& ado = Ado();
    const CQuestionAnswer& answer = question.AnswerPart();
    ado.SetFieldString(rs, QStringLiteral("ques_name"), question.GetName());
    if (columns_.choiceCount)
        ado.SetFieldLong(rs, QStringLiteral("num_choice"), answer.choiceCount);
    if (columns_.pairCount)
        ado.SetFieldLong(rs, QStringLiteral("num_ques"), answer.pairCount);
    if (columns_.option)
        ado.SetFieldLong(rs, QStringLiteral("option"), answer.option);
    if (columns_.answer)
        ado.SetFieldLong(rs, QStringLiteral("answer"), answer.answer);
    ado.SetFieldFloat(rs, QStringLiteral("points"), answer.points);
    ado.SetFieldFloat(rs, QStringLiteral("penalty"), answer.penalty);
    ado.SetFieldLong(rs, QStringLiteral("score_mode"), answer.scoreMode);
    if (columns_.userScramble)
        ado.SetFieldBool(rs, QStringLiteral("user_scramble"), answer.userScramble != 0);
    // With richText false the row's text columns keep their stored values.
    if (richText) {
        ado.SetFieldString(rs, QStringLiteral("question"), answer.text);
        ado.SetFieldString(rs, QStringLiteral("explain"), answer.explanation);
        if (columns_.trueFalseTexts) {
            ado.SetFieldString(rs, QStringLiteral("ans_true"), answer.trueText);
            ado.SetFieldString(rs, QStringLiteral("ans_false"), answer.falseText);
        }
    }
}

int CQuestionTypeTable::UpdateRow(const CQuestion& question, bool richText, const QString& operation) {
    return Guarded(operation, [&] {
        AdoRecordsetPtr rs;
        // A missing row gives 4 before the guard is tested, so no prompt appears for it.
        if (OpenLookup(rs, Lookup(), QuestionKeys(question)) != 1)
            return 4;
        // The mark tested is the one of the caller's copy of the question.
        if (EditGuardRefuses(question.GetExtraField(4))) {
            // The user is told, and nothing in the row is changed, before 2 is returned.
            platform::Prompt().Ok(kEditGuardMessage);
            return 2;
        }
        WriteColumns(rs, question, richText);
        // Columns are set only after the guard passed; StoreLookupRow then saves the lookup row
        // under the operation label.
        return StoreLookupRow(rs, operation);
    });
}

int CQuestionTypeTable::DeleteRow(const CQuestion& question, const QString& operation) {
    // Deletes through the key lookup; DeleteQuestion reads a 4 from here as a missing row and
    // carries on.
    return Guarded(operation, [&] { return DeleteLookupRows(Lookup(), QuestionKeys(question), false); });
}

int CQuestionTypeTable::AddRow(const CQuestion& question, const QString& operation) {
    return Guarded(operation, [&] {
        // Appends to the table's main recordset rather than a lookup, and sets obj_index and
        // ques_index from the question, which AddQuestion has filled from the header add.
        const AdoRecordsetPtr& rs = Recordset();
        AddNewRow();
        Ado().SetFieldLong(rs, QStringLiteral("obj_index"), question.GetObjectiveIndex());
        Ado().SetFieldLong(rs, QStringLiteral("ques_index"), question.GetQuestionIndex());
        // The rich texts are always written on add, whatever the mode.
        WriteColumns(rs, question, true);
        return Ado().UpdateRecord(rs, true, operation);
    });
}

// --- The five tables ----------------------------------------------------------------------------

CEssayTable::CEssayTable(AdoConnectionPtr* connection)
    : CQuestionTypeTable(
          connection,
          TypeTableLayout(QStringLiteral("ESSAY"), QStringLiteral("Error opening Essay-Problem table.")),
          {}) {}

int CEssayTable::GetEssayRecord(CQuestion& question, bool richText) {
    return ReadRow(question, richText, QStringLiteral("GetEssayRecord"));
}

int CEssayTable::UpdateEssayRecord(const CQuestion& question, bool richText) {
    return UpdateRow(question, richText, QStringLiteral("UpdateEssayRecord"));
}

int CEssayTable::DeleteEssayRecord(const CQuestion& question) {
    return DeleteRow(question, QStringLiteral("DeleteEssayRecord"));
}

int CEssayTable::AddEssayRecord(const CQuestion& question) {
    return AddRow(question, QStringLiteral("AddEssayRecord"));
}

int CEssayTable::AddEssayRecordForImport(const CQuestion& question) {
    // The import variant of ESSAY, and likewise of FILLIN, MATCH and MCHOICE, is the plain add and
    // reports under its label; only TRUEFALSE has an import label of its own.
    return AddEssayRecord(question);
}

CFillInTable::CFillInTable(AdoConnectionPtr* connection)
    : CQuestionTypeTable(
          connection,
          TypeTableLayout(QStringLiteral("FILLIN"), QStringLiteral("Error opening Fill-In table.")), {}) {}

int CFillInTable::GetFillInRecord(CQuestion& question, bool richText) {
    return ReadRow(question, richText, QStringLiteral("GetFillInRecord"));
}

int CFillInTable::UpdateFillInRecord(const CQuestion& question, bool richText) {
    return UpdateRow(question, richText, QStringLiteral("UpdateFillInRecord"));
}

int CFillInTable::DeleteFillInRecord(const CQuestion& question) {
    return DeleteRow(question, QStringLiteral("DeleteFillInRecord"));
}

int CFillInTable::AddFillInRecord(const CQuestion& question) {
    return AddRow(question, QStringLiteral("AddFillInRecord"));
}

int CFillInTable::AddFillInRecordForImport(const CQuestion& question) {
    return AddFillInRecord(question);
}

CMatchTable::CMatchTable(AdoConnectionPtr* connection)
    : CQuestionTypeTable(
          connection,
          TypeTableLayout(QStringLiteral("MATCH"), QStringLiteral("Error opening Matching table.")),
          MatchColumns()) {}

int CMatchTable::GetMatchRecord(CQuestion& question, bool richText) {
    return ReadRow(question, richText, QStringLiteral("GetMatchRecord"));
}

int CMatchTable::UpdateMatchRecord(const CQuestion& question, bool richText) {
    return UpdateRow(question, richText, QStringLiteral("UpdateMatchRecord"));
}

int CMatchTable::DeleteMatchRecord(const CQuestion& question) {
    return DeleteRow(question, QStringLiteral("DeleteMatchRecord"));
}

int CMatchTable::AddMatchRecord(const CQuestion& question) {
    return AddRow(question, QStringLiteral("AddMatchRecord"));
}

int CMatchTable::AddMatchRecordForImport(const CQuestion& question) {
    return AddMatchRecord(question);
}

CMultiCTable::CMultiCTable(AdoConnectionPtr* connection)
    : CQuestionTypeTable(
          connection,
          TypeTableLayout(QStringLiteral("MCHOICE"), QStringLiteral("Error opening Multiple Choice table.")),
          MultiCColumns()) {}

int CMultiCTable::GetMultiCRecord(CQuestion& question, bool richText) {
    return ReadRow(question, richText, QStringLiteral("GetMultiCRecord"));
}

int CMultiCTable::UpdateMultiCRecord(const CQuestion& question, bool richText) {
    return UpdateRow(question, richText, QStringLiteral("UpdateMultiCRecord"));
}

int CMultiCTable::DeleteMultiCRecord(const CQuestion& question) {
    return DeleteRow(question, QStringLiteral("DeleteMultiCRecord"));
}

int CMultiCTable::AddMultiCRecord(const CQuestion& question) {
    return AddRow(question, QStringLiteral("AddMultiCRecord"));
}

int CMultiCTable::AddMultiCRecordForImport(const CQuestion& question) {
    return AddMultiCRecord(question);
}

CTrueFalseTable::CTrueFalseTable(AdoConnectionPtr* connection)
    : CQuestionTypeTable(
          connection,
          TypeTableLayout(QStringLiteral("TRUEFALSE"), QStringLiteral("Error opening TrueFalse table.")),
          TrueFalseColumns()) {}

int CTrueFalseTable::GetTrueFalseRecord(CQuestion& question, bool richText) {
    return ReadRow(question, richText, QStringLiteral("GetTrueFalseRecord"));
}

int CTrueFalseTable::UpdateTrueFalseRecord(const CQuestion& question, bool richText) {
    return UpdateRow(question, richText, QStringLiteral("UpdateTrueFalseRecord"));
}

int CTrueFalseTable::DeleteTrueFalseRecord(const CQuestion& question) {
    return DeleteRow(question, QStringLiteral("DeleteTrueFalseRecord"));
}

int CTrueFalseTable::AddTrueFalseRecord(const CQuestion& question) {
    return AddRow(question, QStringLiteral("AddTrueFalseRecord"));
}

int CTrueFalseTable::AddTrueFalseRecordForImport(const CQuestion& question) {
    // Unlike the other four import variants, this calls AddRow directly, so its failures carry the
    // label AddTrueFalseRecordForImport.
    return AddRow(question, QStringLiteral("AddTrueFalseRecordForImport"));
}
