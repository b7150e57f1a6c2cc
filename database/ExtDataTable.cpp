/*
 * Reads and writes the choice texts of a question in EXTENDEDDATA through the CItemBankTable
 * helpers. Multiple-Choice questions use the two-key lookup; matching questions repeat each step
 * for the answers row and then the stimuli row, stopping at the first failure. ChoiceColumn maps
 * list index k to a letter column and TextCount caps a list at kLetterCount. Reads take the
 * question's choice count, not the stored length, as the number of columns. Appends requery the
 * table only after a question's last row, and updates refresh the recordset they are given.
 */
#include "database/ExtDataTable.h"

#include "model/Question.h"

#include <algorithm>
#include <cstdint>

namespace {

const QString kLookup = QStringLiteral("select * from EXTENDEDDATA where obj_index = ?1 and ques_index = ?2");
const QString kLookupRow = kLookup + QStringLiteral(" and data_type = ?3");

// k 0 gives choice_A and k 25 gives choice_Z; callers keep k below kLetterCount.
QString ChoiceColumn(int k) {
    return QStringLiteral("choice_") + QChar(u'A' + k);
}

// How many texts of a list fit a row.
int TextCount(qsizetype count) {
    // A list of 30 texts writes 26; a negative count reads nothing.
    return static_cast<int>(std::clamp<qsizetype>(count, 0, kLetterCount));
}

// Texts are appended, so callers clear the list first.
void ReadTexts(const CAdoHelper& ado, const AdoRecordsetPtr& rs, int count, QStringList& texts) {
    for (int k = 0; k < count; ++k) {
        QString text;
        ado.GetFieldString(rs, ChoiceColumn(k), text);
        texts.append(text);
    }
}

void WriteTexts(const CAdoHelper& ado, const AdoRecordsetPtr& rs, const QStringList& texts) {
    const int count = TextCount(texts.size());
    for (int k = 0; k < count; ++k)
        ado.SetFieldString(rs, ChoiceColumn(k), texts[k]);
}

QVariantList RowKeys(const CQuestion& question, int dataType) {
    return QuestionKeys(question) << dataType;
}

} // namespace

CExtDataTable::CExtDataTable(AdoConnectionPtr* connection)
    : CItemBankTable(connection,
                     {QStringLiteral("EXTENDEDDATA"), QStringLiteral("select * from EXTENDEDDATA "),
                      QStringLiteral("Error opening Extended Data table.")}) {}

int CExtDataTable::GetExtDataRecord(CQuestion& question) {
    return Guarded(QStringLiteral("GetExtDataRecord"), [&] {
        const int count = TextCount(question.GetChoiceCount());
        AdoRecordsetPtr rs;
        switch (question.GetType()) {
        case kMultipleChoiceType:
            // kLookup does not filter data_type, so the row the lookup finds is read.
            if (OpenLookup(rs, kLookup, QuestionKeys(question)) != 1)
                return 4;
            question.AnswersList().clear();
            ReadTexts(Ado(), rs, count, question.AnswersList());
            return 1;
        case kMatchingType:
            // Both lists are cleared before either lookup: a missing answers row leaves both
            // empty, and a missing stimuli row leaves the answers filled and the stimuli empty.
            question.AnswersList().clear();
            question.StimuliList().clear();
            if (OpenLookup(rs, kLookupRow, RowKeys(question, kAnswersRow)) != 1)
                return 4;
            ReadTexts(Ado(), rs, count, question.AnswersList());
            // The recordset is closed before rs is reused for the second lookup.
            Ado().CloseTable(rs);
            if (OpenLookup(rs, kLookupRow, RowKeys(question, kStimuliRow)) != 1)
                return 4;
            ReadTexts(Ado(), rs, count, question.StimuliList());
            return 1;
        default:
            return 1;
        }
    });
}

int CExtDataTable::UpdateExtDataRecord(const CQuestion& question) {
    return UpdateExtDataRecordByConnectionAndTable(question, Connection(), Recordset());
}

int CExtDataTable::UpdateExtDataRecordByConnectionAndTable(const CQuestion& question,
                                                           const AdoConnectionPtr& connection,
                                                           const AdoRecordsetPtr& table) {
    const QString operation = QStringLiteral("UpdateExtDataRecordByConnectionAndTable");
    // Checked before Guarded, so a missing connection or table returns 5 without any report.
    if (!connection || !table)
        return 5;
    return Guarded(operation, [&] {
        const auto rewrite = [&](const QString& sql, const QVariantList& keys, const QStringList& texts) {
            AdoRecordsetPtr rs;
            // Runs on the given connection rather than the table's own; a query with no row gives
            // 4.
            if (Ado().GetNonEmptyTableViaSQL(connection, rs, sql, keys) != 1)
                return 4;
            WriteTexts(Ado(), rs, texts);
            const int updated = Ado().UpdateRecord(rs, true, operation);
            // The lookup recordset is closed whatever the update returned.
            Ado().CloseTable(rs);
            return updated;
        };
        int status = 1;
        if (question.GetType() == kMultipleChoiceType) {
            status = rewrite(kLookup, QuestionKeys(question), question.AnswersList());
        } else if (question.GetType() == kMatchingType) {
            status = rewrite(kLookupRow, RowKeys(question, kAnswersRow), question.AnswersList());
            // The stimuli row is rewritten only when the answers row succeeded.
            if (status == 1)
                status = rewrite(kLookupRow, RowKeys(question, kStimuliRow), question.StimuliList());
        }
        if (status != 1)
            return status;
        // Other question types write nothing and reach this refresh with status 1.
        return Ado().RefreshRecordset(table);
    });
}

int CExtDataTable::DeleteExtDataRecord(const CQuestion& question) {
    return Guarded(QStringLiteral("DeleteExtDataRecord"), [&] {
        switch (question.GetType()) {
        case kMultipleChoiceType:
            return DeleteLookupRows(kLookup, QuestionKeys(question), false);
        case kMatchingType: {
            const int status = DeleteLookupRows(kLookupRow, RowKeys(question, kAnswersRow), false);
            if (status != 1)
                return status;
            return DeleteLookupRows(kLookupRow, RowKeys(question, kStimuliRow), false);
        }
        default:
            // Questions with no rows only requery the table.
            return Requery();
        }
    });
}

int CExtDataTable::AddExtDataRecord(const CQuestion& question) {
    switch (question.GetType()) {
    case kMultipleChoiceType:
        return AddExtDataRecordData(question, question.AnswersList(), kAnswersRow, true);
    case kMatchingType: {
        // Only the last row of a question requeries, so a matching question's table is requeried
        // once, after its stimuli row.
        const int status = AddExtDataRecordData(question, question.AnswersList(), kAnswersRow, false);
        if (status != 1)
            return status;
        return AddExtDataRecordData(question, question.StimuliList(), kStimuliRow, true);
    }
    default:
        // Other types return 1 without touching the table.
        return 1;
    }
}

int CExtDataTable::AddExtDataRecordForImport(const CQuestion& question) {
    return AddExtDataRecord(question);
}

int CExtDataTable::AddExtDataRecordData(const CQuestion& question, const QStringList& texts, int dataType,
                                        bool requery) {
    const QString operation = QStringLiteral("AddExtDataRecordData");
    return Guarded(operation, [&] {
        const AdoRecordsetPtr& rs = Recordset();
        AddNewRow();
        Ado().SetFieldLong(rs, QStringLiteral("obj_index"), question.GetObjectiveIndex());
        Ado().SetFieldLong(rs, QStringLiteral("ques_index"), question.GetQuestionIndex());
        // data_type is stored as a 16-bit value.
        Ado().SetFieldShort(rs, QStringLiteral("data_type"), static_cast<std::int16_t>(dataType));
        WriteTexts(Ado(), rs, texts);
        const int updated = Ado().UpdateRecord(rs, false, operation);
        if (updated != 1 || !requery)
            return updated;
        return RequeryAfterAppend();
    });
}
