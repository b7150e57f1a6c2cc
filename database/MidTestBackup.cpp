/*
 * Adds entries to a test file, as online entries or as backup entries that carry a copy of their
 * question, and reads a backup entry's question back for a restore. Each add writes the entry
 * record first and stops there for instructions. Otherwise it writes the question's contents, and
 * then POSTBACK rows for types from true/false to matching. A backup add also writes the
 * question's own columns into its QUESTIONS row, then its COMMON and RESPONSEFREQ records. A
 * restore reads the QUESTIONS columns first, because the type and choice count found there decide
 * how the COMMON and RESPONSEFREQ records are read.
 */
#include "database/MidTest.h"
#include "model/Question.h"
#include "model/TestQuestion.h"
#include "platform/Services.h"

#include <algorithm>

// Online tests and backup tests: entries added with their question's data, and the questions of a
// backup test read back for a restore.

namespace {

// The two backup adds show this message to the user before returning kNoConnection; the online add
// returns the code without a message.
const QString kBackupConnectionMissing =
    QStringLiteral("Connection for Backup Test database is not initialized.");

// The lookups of a question's rows, by its item-bank, objective and question ids.
QString KeyLookup(const char* table) {
    // The three placeholders are bound in the order KeysOf gives them (bank, objective, question).
    // Ordering by match_index makes record 1 the first matching pair, which the row loops below
    // depend on.
    return QStringLiteral("select * from %1 where bank_index=?1 and obj_index=?2 and ques_index=?3 ORDER BY "
                          "match_index")
        .arg(QLatin1String(table));
}

QVariantList KeysOf(const CQuestion& question) {
    return {question.GetItemBankIndex(), question.GetObjectiveIndex(), question.GetQuestionIndex()};
}

// Relies on the type constants being numbered so that every type with POSTBACK rows lies from
// kTrueFalseType to kMatchingType inclusive.
bool HasPostBackRows(int type) {
    return type >= kTrueFalseType && type <= kMatchingType;
}

} // namespace

// --- Online tests ----------------------------------------------------------------------------------

int CMidTest::AddOnlineTestQuestion(CTestQuestion& entry, const CQuestion& question) {
    if (!connection_)
        return kNoConnection;
    if (!questions_)
        return kTableNotOpen;
    // Filled by the record add with the entry's number in the test; AddPostBackRecords needs it to
    // key the POSTBACK rows.
    int number = 0;
    const int status =
        AddTestQuestionRecordByConnectionAndTable(entry, connection_, questions_, number, &question);
    if (status != 1)
        return status;
    if (entry.IsInstruction())
        return 1;
    // Any failure of the contents write, whatever its own code, is reported as
    // kOnlineContentsNotWritten, and the entry record written just before stays in place.
    if (AddOnlineQuestionContents(question) != 1)
        return kOnlineContentsNotWritten;
    return HasPostBackRows(entry.GetType()) ? AddPostBackRecords(entry, number) : 1;
}

int CMidTest::AddOnlineQuestionContents(const CQuestion& question) {
    return Guarded("AddOnlineQuestionContents", [&] {
        if (!connection_)
            return kNoConnection;
        if (!quesContents_)
            return kTableNotOpen;
        return contents_.AddQuestionContents(connection_, quesContents_, question);
    });
}

// --- Backup tests ----------------------------------------------------------------------------------

int CMidTest::AddBackupTestQuestion(CTestQuestion& entry, const CQuestion& question) {
    if (!connection_) {
        platform::Prompt().Ok(kBackupConnectionMissing);
        return kNoConnection;
    }
    int number = 0;
    // The QUESTIONS table is opened before the entry record is added. The question's columns are
    // written last because they go onto the row that add created, which is found by its bank,
    // objective and question ids.
    const int status = RunSteps({[&] { return OpenQuestionsTable(); },
                                 [&] {
                                     return AddTestQuestionRecordByConnectionAndTable(
                                         entry, connection_, questions_, number, &question);
                                 },
                                 [&] { return WriteBackupQuestionColumns(question); }});
    if (status != 1)
        return status;
    if (entry.IsInstruction())
        return 1;
    // Instructions have no contents, common or frequency data, so they return above, before this
    // write.
    if (AddBackupQuestionData(question) != 1)
        return kBackupDataNotWritten;
    return HasPostBackRows(entry.GetType()) ? AddPostBackRecords(entry, number) : 1;
}

int CMidTest::AddBackupQuestionData(const CQuestion& question) {
    if (!connection_) {
        platform::Prompt().Ok(kBackupConnectionMissing);
        return kNoConnection;
    }
    return Guarded("AddBackupQuestionData", [&] {
        // The three tables are opened before any record is written into them; the records then go
        // in the order contents, COMMON, RESPONSEFREQ.
        return RunSteps({[&] { return OpenQuesContentsTable(); }, [&] { return OpenCommonTable(); },
                         [&] { return OpenResponseFreqTable(); },
                         [&] { return contents_.AddQuestionContents(connection_, quesContents_, question); },
                         [&] { return contents_.AddCommonRecord(common_, question); },
                         [&] { return contents_.AddRFreqRecord(responseFreq_, question); }});
    });
}

int CMidTest::ReadBackupQuestion(CQuestion& question) {
    // Must run first: it sets the question's type and choice count, which the later reads use to
    // pick their layout.
    const int status = ReadBackupQuestionColumns(question);
    if (status != 1 || question.GetType() == kInstructionType)
        return status;
    // Runs the three reads in the order common statistics, response frequencies, contents.
    return RunSteps({[&] { return ReadBackupCommonRecords(question); },
                     [&] { return ReadBackupRFreqRecords(question); },
                     [&] { return ReadBackupQuestionContents(question); }});
}

// --- Backup question columns -----------------------------------------------------------------------

int CMidTest::WriteBackupQuestionColumns(const CQuestion& question) {
    return Guarded("WriteBackupQuestionColumns", [&] {
        AdoRecordsetPtr rs;
        // A lookup status other than 1 is returned before any field is set, so the question's row
        // is left unchanged.
        int status = ado_->GetNonEmptyTableViaSQL(connection_, rs, KeyLookup("QUESTIONS"), KeysOf(question));
        if (status != 1)
            return status;
        const CAdoHelper& ado = *ado_;
        ado.SetFieldString(rs, QStringLiteral("ques_name"), question.GetName());
        ado.SetFieldLong(rs, QStringLiteral("ques_type"), question.GetType());
        ado.SetFieldString(rs, QStringLiteral("date_created"), question.GetDateCreated());
        ado.SetFieldString(rs, QStringLiteral("date_modified"), question.GetDateModified());
        ado.SetFieldBool(rs, QStringLiteral("ques_lock"), question.IsProtected());
        ado.SetFieldLong(rs, QStringLiteral("extra_f1"), question.GetExtraField(1));
        ado.SetFieldLong(rs, QStringLiteral("extra_f2"), question.GetExtraField(2));
        // Only extra fields 1, 2 and 4 are stored; the read below restores the same three.
        ado.SetFieldLong(rs, QStringLiteral("extra_f4"), question.GetExtraField(4));
        ado.SetFieldLong(rs, QStringLiteral("num_choice"), question.GetChoiceCount());
        ado.SetFieldLong(rs, QStringLiteral("num_ques"), question.GetPairCount());
        ado.SetFieldLong(rs, QStringLiteral("option"), question.GetOption());
        ado.SetFieldLong(rs, QStringLiteral("answer"), question.GetAnswer());
        ado.SetFieldFloat(rs, QStringLiteral("points"), question.GetPoints());
        ado.SetFieldFloat(rs, QStringLiteral("penalty"), question.GetPenalty());
        ado.SetFieldLong(rs, QStringLiteral("score_mode"), question.GetScoreMode());
        ado.SetFieldBool(rs, QStringLiteral("user_scramble"), question.GetUserScramble());
        ado.SetFieldString(rs, QStringLiteral("ques_contents"), question.GetText());
        ado.SetFieldString(rs, QStringLiteral("ques_explain"), question.GetExplanation());
        const CMatchingStatistics* block = question.MatchingStatistics();
        // A matching question keeps its reference in its matching statistics block; with no block
        // an empty reference is written.
        ado.SetFieldString(rs, QStringLiteral("ques_reference"),
                           question.GetType() == kMatchingType ? (block ? block->reference : QString())
                                                               : question.GetReference());
        status = ado.UpdateRecord(rs, true, QStringLiteral("AddTestQuestionRecordByConnectionAndTable"));
        ado.CloseTable(rs);
        return status;
    });
}

int CMidTest::ReadBackupQuestionColumns(CQuestion& question) {
    return Guarded("ReadBackupQuestionColumns", [&] {
        AdoRecordsetPtr rs;
        const int status =
            ado_->GetNonEmptyTableViaSQL(connection_, rs, KeyLookup("QUESTIONS"), KeysOf(question));
        if (status != 1)
            return status;
        const CAdoHelper& ado = *ado_;
        // Returns an empty string when the read does not fill the value.
        const auto text = [&](const char* column) {
            QString value;
            ado.GetFieldString(rs, QLatin1String(column), value);
            return value;
        };
        const auto number = [&](const char* column) {
            return ado.GetFieldRawLong(rs, QLatin1String(column));
        };
        question.SetName(text("ques_name"));
        question.SetType(number("ques_type"));
        question.SetDateCreated(ReadDateText(rs, QStringLiteral("date_created")));
        question.SetDateModified(ReadDateText(rs, QStringLiteral("date_modified")));
        // The stored booleans become 1 or 0 for the question's integer setters.
        question.SetProtected(ado.GetFieldBool(rs, QStringLiteral("ques_lock")) ? 1 : 0);
        question.SetExtraField(1, number("extra_f1"));
        question.SetExtraField(2, number("extra_f2"));
        question.SetExtraField(4, number("extra_f4"));
        question.SetChoiceCount(number("num_choice"));
        question.SetPairCount(number("num_ques"));
        question.SetOption(number("option"));
        question.SetAnswer(number("answer"));
        question.SetPoints(ado.GetFieldFloat(rs, QStringLiteral("points")));
        question.SetPenalty(ado.GetFieldFloat(rs, QStringLiteral("penalty")));
        question.SetScoreMode(number("score_mode"));
        question.SetUserScramble(ado.GetFieldBool(rs, QStringLiteral("user_scramble")) ? 1 : 0);
        question.SetText(text("ques_contents"));
        question.SetExplanation(text("ques_explain"));
        // The tables are created before MatchingStatistics() is dereferenced on the next line.
        if (question.GetType() == kMatchingType) {
            question.CreateMatchingTables();
            question.MatchingStatistics()->reference = text("ques_reference");
        } else {
            question.SetReference(text("ques_reference"));
        }
        ado.CloseTable(rs);
        // Returns 1 once the lookup succeeds; the individual field reads do not change the result.
        return 1;
    });
}

int CMidTest::ReadBackupCommonRecords(CQuestion& question) {
    return Guarded("ReadBackupCommonRecords", [&] {
        AdoRecordsetPtr rs;
        int status = ado_->GetNonEmptyTableViaSQL(connection_, rs, KeyLookup("COMMON"), KeysOf(question));
        if (status != 1)
            return status;
        if (question.GetType() == kMatchingType) {
            question.CreateMatchingTables();
            // At most kLetterCount records are read, since each fills one pair slot of the
            // matching tables.
            const int rows = std::min(ado_->ADO_GetRecordCount(rs), kLetterCount);
            // Record numbers start at 1 and slots at 0. For example, the third record, the third
            // pair by match_index, fills slot 2.
            for (int i = 1; i <= rows && status == 1; ++i) {
                status = ado_->ADO_PutCurrentRecordNumber(rs, i);
                if (status != 1)
                    break;
                CQuestionStatistics row;
                contents_.GetStatisticsFields(rs, row);
                CAdoTestDataHelper::StoreMatchingRowStatistics(*question.MatchingStatistics(), i - 1, row);
            }
        } else {
            // Without a reference column the question keeps the one of its QUESTIONS row.
            if (CAdoTestDataHelper::HasReferenceColumn(rs)) {
                QString reference;
                ado_->GetFieldString(rs, QStringLiteral("reference"), reference);
                question.SetReference(reference);
            }
            // A non-matching question has one COMMON row, so only the current record is read.
            contents_.GetStatisticsFields(rs, question.Statistics());
        }
        ado_->CloseTable(rs);
        return status;
    });
}

int CMidTest::ReadBackupRFreqRecords(CQuestion& question) {
    return Guarded("ReadBackupRFreqRecords", [&] {
        AdoRecordsetPtr rs;
        int status =
            ado_->GetNonEmptyTableViaSQL(connection_, rs, KeyLookup("RESPONSEFREQ"), KeysOf(question));
        if (status != 1)
            return status;
        const QString current = QStringLiteral("current_");
        const QString overall = QStringLiteral("overall_");
        // Clamped so a negative or oversized choice count cannot index past the frequency arrays.
        // For example, a count of -1 gives 0 and no letters are read.
        const int choices = std::clamp(question.GetChoiceCount(), 0, kLetterCount);
        if (question.GetType() == kMatchingType) {
            question.CreateMatchingTables();
            CRowFrequencyTables& tables = *question.RowFrequencies();
            const int rows = std::min(ado_->ADO_GetRecordCount(rs), kLetterCount);
            for (int i = 1; i <= rows && status == 1; ++i) {
                status = ado_->ADO_PutCurrentRecordNumber(rs, i);
                if (status != 1)
                    break;
                // Row i-1 of both the current and overall tables takes one column per choice
                // letter from the record at number i.
                for (int k = 0; k < choices; ++k) {
                    tables.current[i - 1][k] =
                        ado_->GetFieldRawLong(rs, CAdoTestDataHelper::LetterColumn(current, k));
                    tables.overall[i - 1][k] =
                        ado_->GetFieldRawLong(rs, CAdoTestDataHelper::LetterColumn(overall, k));
                }
            }
        } else {
            CLetterFrequencies& frequencies = question.LetterFrequencies();
            // A true/false question always reads two letters, whatever its stored choice count.
            const int letters = question.GetType() == kTrueFalseType ? 2 : choices;
            for (int k = 0; k < letters; ++k) {
                frequencies.current[k] =
                    ado_->GetFieldRawLong(rs, CAdoTestDataHelper::LetterColumn(current, k));
                frequencies.overall[k] =
                    ado_->GetFieldRawLong(rs, CAdoTestDataHelper::LetterColumn(overall, k));
            }
        }
        ado_->CloseTable(rs);
        return status;
    });
}

int CMidTest::ReadBackupQuestionContents(CQuestion& question) {
    // This read checks the connection itself; the other restore reads do not.
    if (!connection_)
        return kNoConnection;
    return Guarded("ReadBackupQuestionContents",
                   [&] { return contents_.ReadQuestionContents(connection_, question); });
}
