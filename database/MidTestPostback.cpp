/*
 * Reads, adds and deletes the POSTBACK rows of the open test file through the held postback_
 * recordset. Adding writes only an entry's key columns: one row per response row of a matching
 * entry, and one row for any other entry. Reading positions the recordset at a row and copies its
 * key and result columns into a CPostbackResult. Deleting goes through the shared entry-row
 * delete, which refreshes postback_ afterwards.
 */
#include "database/MidTest.h"
#include "model/BankSystemServices.h"
#include "model/QuestionParts.h"
#include "model/TestQuestion.h"

// The POSTBACK rows of a test file: one per scored entry (one per response row of a matching
// question). The program writes their keys; the scoring program fills in the results.

int CMidTest::GetPostBackRecordCount() const {
    // Rows that cannot be counted never read as none: a caller deletes a file without rows.
    if (!postback_ || !postback_->IsOpen())
        return -1;
    // A database error is reported under this method's name and gives the same -1 as a closed
    // table.
    try {
        return postback_->RecordCount();
    } catch (const CAdoError& error) {
        ado_->ReportComError(error, QStringLiteral("GetPostBackRecordCount"));
        return -1;
    }
}

int CMidTest::ReadPostBackRecord(int row, CPostbackResult& result) {
    return Guarded("ReadPostBackRecord", [&] {
        // Any status but 1 from positioning is passed back, and result is left untouched.
        const int status = ado_->ADO_PutCurrentRecordNumber(postback_, row);
        if (status != 1)
            return status;
        const CAdoHelper& ado = *ado_;
        const auto value = [&](const char* column) {
            return ado.GetFieldRawLong(postback_, QLatin1String(column));
        };
        result.testQuesNo = value("test_ques_no");
        result.bankIndex = value("bank_index");
        result.objIndex = value("obj_index");
        result.quesIndex = value("ques_index");
        result.matchIndex = ado.GetFieldLong(postback_, QStringLiteral("match_index"));
        // The type is derived from the row, not stored in it: a nonzero match_index (e.g. 2, the
        // second response row) marks a matching entry, and 0 marks a multiple-choice one.
        result.questionType = result.matchIndex != 0 ? kMatchingType : kMultipleChoiceType;
        result.numStds = value("num_stds");
        result.stdCorrect = value("stdcorrect");
        result.freqU27 = value("freqU27");
        result.freqL27 = value("freqL27");
        result.freq27Range = value("freq27Range");
        result.sumScore2 = ado.GetFieldDouble(postback_, QStringLiteral("sumscore2"));
        result.scoreCorr = ado.GetFieldDouble(postback_, QStringLiteral("scorecorr"));
        result.scoreWrong = ado.GetFieldDouble(postback_, QStringLiteral("scorewrong"));
        // There is one frequency column per letter k, from 0 to kLetterCount - 1, named by
        // LetterColumn from the "freq" stem.
        for (int k = 0; k < kLetterCount; ++k)
            result.letterFrequencies[k] =
                ado.GetFieldRawLong(postback_, CAdoTestDataHelper::LetterColumn(QStringLiteral("freq"), k));
        return 1;
    });
}

int CMidTest::AddPostBackRecords(const CTestQuestion& entry, int number) {
    return AddPostBackRecordByTable(entry, number, postback_);
}

int CMidTest::AddPostBackRecordByTable(const CTestQuestion& entry, int number, const AdoRecordsetPtr& rs) {
    return Guarded("AddPostBackRecordByTable", [&] {
        // Without a recordset nothing is added and the result is 0.
        if (!rs)
            return 0;
        const bool matching = entry.GetType() == kMatchingType;
        // A matching entry gets MatchingRowCount rows, so a rowCount of 3 writes match_index 1, 2
        // and 3; every other entry gets one row with match_index 0.
        const int rows = matching ? MatchingRowCount(entry) : 1;
        for (int k = 1; k <= rows; ++k) {
            rs->AddNew();
            ado_->SetFieldLong(rs, QStringLiteral("test_ques_no"), number);
            ado_->SetFieldLong(rs, QStringLiteral("bank_index"), entry.GetItemBankId());
            ado_->SetFieldLong(rs, QStringLiteral("obj_index"), entry.GetObjectiveId());
            ado_->SetFieldLong(rs, QStringLiteral("ques_index"), entry.GetQuestionIndex());
            ado_->SetFieldShort(rs, QStringLiteral("match_index"),
                                static_cast<std::int16_t>(matching ? k : 0));
            // The second argument is true only for the last row. A failing row stops the loop, and
            // the rows added before it are not removed here.
            const int status = ado_->UpdateRecord(rs, k == rows, QStringLiteral("AddPostBackRecordByTable"));
            if (status != 1)
                return status;
        }
        return 1;
    });
}

int CMidTest::DeletePostBackRecords(const CTestQuestion& entry) {
    return Guarded("DeletePostBackRecords", [&] {
        // Rows are selected by the entry's row number. A matching entry loses all its POSTBACK
        // rows and any other entry loses only the first; postback_ is refreshed afterwards.
        return DeleteEntryRows(QStringLiteral("select * from POSTBACK where test_ques_no=?1"), entry,
                               postback_);
    });
}
