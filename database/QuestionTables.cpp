/*
 * Carries out whole-question reads, writes and deletes as ordered calls on QUESTIONLINK and on the
 * type, COMMON, RESPONSEFREQ and EXTENDEDDATA tables that the question's type needs. Each
 * operation is a chain of lambdas given to RunSteps, so a later table is touched only after every
 * earlier one returned 1. Reads fetch the header first, because the part rows are looked up by the
 * keys it holds, and then let ReadParts follow a ReadPlan chosen from the mode. Adds, full updates
 * and deletes pass their chain to Atomically, which runs it through RunInTransaction with
 * RequeryAll as the second callable and may run it again after E_FAIL.
 */
#include "database/QuestionTables.h"

#include "database/ConflictRetry.h"
#include "model/Question.h"
#include "platform/Services.h"

namespace {

// Runs the steps in order while each returns 1; the status of the last step that ran.
template <typename... Steps>
int RunSteps(Steps&&... steps) {
    // Starts at 1 so that a call with no steps succeeds; the && fold runs the steps left to right
    // and short-circuits, so for steps returning 1, 4 and 1 the third never runs and 4 is
    // returned.
    int status = 1;
    (((status = steps()) == 1) && ...);
    return status;
}

// Builds the retry prompt with the action verb at %1 and the question's name at %2; because it is
// never empty, it switches on the retry loop of Atomically, which callers passing QString() go
// without.
QString ConflictQuestion(const QString& action, const CQuestion& question) {
    return QStringLiteral(
               "A conflict has occurred while %1 the question\n\"%2\".\nThis occurs when two or more "
               "users try to update the\nsame item bank at the same time.\nDo you want to retry?")
        .arg(action, question.GetName());
}

} // namespace

// Every table gets the same connection pointer, which is stored but not owned, so the owner's
// connection member must outlive this object and all nine tables.
CQuestionTables::CQuestionTables(AdoConnectionPtr* connection)
    : connection_(connection), qlink_(connection), common_(connection), extData_(connection),
      responseFreq_(connection), essay_(connection), fillIn_(connection), match_(connection),
      multiC_(connection), trueFalse_(connection) {}

int CQuestionTables::OpenAll() {
    return RunSteps([&] { return trueFalse_.Open(); }, [&] { return multiC_.Open(); },
                    [&] { return match_.Open(); }, [&] { return fillIn_.Open(); },
                    [&] { return essay_.Open(); }, [&] { return qlink_.Open(); },
                    [&] { return common_.Open(); }, [&] { return extData_.Open(); },
                    [&] { return responseFreq_.Open(); });
}

// Closes the nine tables in the order OpenAll opens them, and checks no result.
void CQuestionTables::CloseAll() {
    trueFalse_.Close();
    multiC_.Close();
    match_.Close();
    fillIn_.Close();
    essay_.Close();
    qlink_.Close();
    common_.Close();
    extData_.Close();
    responseFreq_.Close();
}

void CQuestionTables::RequeryAll() {
    qlink_.Requery();
    multiC_.Requery();
    match_.Requery();
    fillIn_.Requery();
    essay_.Requery();
    trueFalse_.Requery();
    common_.Requery();
    responseFreq_.Requery();
    extData_.Requery();
}

template <typename Body>
int CQuestionTables::Atomically(const QString& conflictQuestion, Body&& body) {
    // Inside the caller's transaction this is a savepoint, and a conflict is the caller's to handle.
    CConflictRetry retry(conflictQuestion, HoldsWriteLock(*connection_));
    // Each pass reruns the same body, so state it captures by reference must be set afresh inside
    // it, as DeleteQuestion does with result.
    for (;;) {
        const int status = RunInTransaction(ado_, *connection_, body, [this] { RequeryAll(); });
        // Any status other than E_FAIL returns at once; on E_FAIL an empty conflictQuestion
        // returns before retry.Again() is asked, so UpdateQuestion and DeleteObjectiveQuestions
        // never loop, while the others loop for as long as Again() returns true.
        if (status != ado::E_FAIL || conflictQuestion.isEmpty() || !retry.Again())
            return status;
    }
}

// --- Reading ------------------------------------------------------------------------------------

int CQuestionTables::ReadParts(CQuestion& question, const ReadPlan& plan) {
    const bool richText = plan.richText;
    const auto common = [&] { return common_.GetCommonRecord(question); };
    // A part the plan skips counts as 1, so the chain goes on to the next part.
    const auto frequencies = [&] { return plan.frequencies ? responseFreq_.GetRFreqRecord(question) : 1; };
    const auto choices = [&] { return plan.choices ? extData_.GetExtDataRecord(question) : 1; };
    // Kept apart from common because kReadScoring drops COMMON only for Essay/Problem and Fill-In.
    const auto essayCommon = [&] { return plan.essayFillInCommon ? common() : 1; };
    switch (question.GetType()) {
    case kTrueFalseType: {
        // Set only by GetQuestionByPosition, where a missing RESPONSEFREQ row makes the read fail
        // with its status.
        if (plan.trueFalseFrequenciesDecide)
            return RunSteps([&] { return trueFalse_.GetTrueFalseRecord(question, richText); }, common,
                            frequencies);
        // Read even when its response frequencies are missing.
        const int status =
            RunSteps([&] { return trueFalse_.GetTrueFalseRecord(question, richText); }, common);
        // RESPONSEFREQ is read only after the type row and COMMON succeeded, and its status is
        // dropped, so the result stays 1.
        if (status == 1)
            frequencies();
        return status;
    }
    case kMultipleChoiceType:
        return RunSteps([&] { return multiC_.GetMultiCRecord(question, richText); }, common, frequencies,
                        choices);
    case kMatchingType:
        return RunSteps([&] { return match_.GetMatchRecord(question, richText); }, common, frequencies,
                        choices);
    case kEssayProblemType:
        return RunSteps([&] { return essay_.GetEssayRecord(question, richText); }, essayCommon);
    case kFillInType:
        return RunSteps([&] { return fillIn_.GetFillInRecord(question, richText); }, essayCommon);
    default:
        return 1;
    }
}

// Any mode other than kReadHeader reads every part of the type: unlike in GetQuestion,
// kReadScoring and kReadStatistics here still read RESPONSEFREQ and EXTENDEDDATA, only without
// rich texts.
int CQuestionTables::GetQuestionByPosition(int position, CQuestion& question, int mode) {
    const int status = qlink_.GetQLinkRecordByPosition(position, question);
    if (status != 1 || mode == kReadHeader)
        return status;
    platform::WaitCursorScope waitCursor;
    // Every part of the type; the rich texts only with kReadAll.
    ReadPlan plan;
    plan.richText = mode == kReadAll;
    plan.trueFalseFrequenciesDecide = true;
    return ReadParts(question, plan);
}

// The wait cursor is set before the key lookup, so it covers header-only reads too, unlike in
// GetQuestionByPosition.
int CQuestionTables::GetQuestion(CQuestion& question, int mode) {
    platform::WaitCursorScope waitCursor;
    const int status = qlink_.GetQLinkRecordByKey(question);
    if (status != 1)
        return status;
    ReadPlan plan;
    switch (mode) {
    case kReadAll:
        plan.richText = true;
        break;
    case kReadStatistics:
        plan.choices = false;
        break;
    // For a Multiple-Choice question this reads MCHOICE and then COMMON; for Fill-In it reads
    // FILLIN alone.
    case kReadScoring:
        plan.frequencies = false;
        plan.choices = false;
        plan.essayFillInCommon = false;
        break;
    // kReadHeader, 0 or any unknown mode stops after the header and returns its status, 1.
    default:
        return status;
    }
    return ReadParts(question, plan);
}

// GetQuestion then reads QUESTIONLINK again, by key, before the parts, so a successful name lookup
// costs two header reads.
int CQuestionTables::GetQuestionByName(CQuestion& question, int mode) {
    const int status = qlink_.GetQLinkRecordByName(question);
    if (status != 1)
        return status;
    return GetQuestion(question, mode);
}

// --- Writing ------------------------------------------------------------------------------------

int CQuestionTables::UpdateQuestion(const CQuestion& question, int mode) {
    if (mode == kWriteHeader)
        return qlink_.UpdateQLinkRecord(question);
    // Any mode other than kWriteAll and kWriteHeader leaves the rich-text columns of the type row
    // as they are stored.
    const bool richText = mode == kWriteAll;
    // A locked row is tried again by the caller's retry loop.
    return Atomically(QString(), [&] {
        const auto header = [&] { return qlink_.UpdateQLinkRecord(question); };
        const auto common = [&] { return common_.UpdateCommonRecord(question); };
        const auto frequencies = [&] { return responseFreq_.UpdateRFreqRecord(question); };
        const auto choices = [&] { return extData_.UpdateExtDataRecord(question); };
        // The header is written before the type row's edit guard is consulted, so a refusal (2)
        // depends on the transaction to take the header write back.
        switch (question.GetType()) {
        case kTrueFalseType:
            return RunSteps(
                header, [&] { return trueFalse_.UpdateTrueFalseRecord(question, richText); }, common,
                frequencies);
        case kMultipleChoiceType:
            return RunSteps(
                header, [&] { return multiC_.UpdateMultiCRecord(question, richText); }, common, frequencies,
                choices);
        case kMatchingType:
            return RunSteps(
                header, [&] { return match_.UpdateMatchRecord(question, richText); }, common, frequencies,
                choices);
        case kEssayProblemType:
            return RunSteps(
                header, [&] { return essay_.UpdateEssayRecord(question, richText); }, common);
        case kFillInType:
            return RunSteps(
                header, [&] { return fillIn_.UpdateFillInRecord(question, richText); }, common);
        default:
            return header();
        }
    });
}

// A single QUESTIONLINK write outside any transaction; the field 4 written here is the mark that
// UpdateRow of the type tables reads through GetExtraField(4).
int CQuestionTables::UpdateQuestionInUseMark(const CQuestion& question) {
    return qlink_.UpdateQLinkExtra_f4(question);
}

// Runs after the QUESTIONLINK row was added, in the same transaction, and writes the type row
// first and then COMMON, RESPONSEFREQ and EXTENDEDDATA as the type needs; import picks each
// table's ForImport variant.
int CQuestionTables::AddParts(CQuestion& question, bool import) {
    const auto common = [&] {
        return import ? common_.AddCommonRecordForImport(question) : common_.AddCommonRecord(question);
    };
    const auto frequencies = [&] {
        return import ? responseFreq_.AddRFreqRecordForImport(question)
                      : responseFreq_.AddRFreqRecord(question);
    };
    const auto choices = [&] {
        return import ? extData_.AddExtDataRecordForImport(question) : extData_.AddExtDataRecord(question);
    };
    switch (question.GetType()) {
    case kTrueFalseType:
        return RunSteps(
            [&] {
                return import ? trueFalse_.AddTrueFalseRecordForImport(question)
                              : trueFalse_.AddTrueFalseRecord(question);
            },
            common, frequencies);
    case kMultipleChoiceType:
        return RunSteps(
            [&] {
                return import ? multiC_.AddMultiCRecordForImport(question)
                              : multiC_.AddMultiCRecord(question);
            },
            common, frequencies, choices);
    case kMatchingType:
        return RunSteps(
            [&] {
                return import ? match_.AddMatchRecordForImport(question) : match_.AddMatchRecord(question);
            },
            common, frequencies, choices);
    case kEssayProblemType:
        return RunSteps(
            [&] {
                return import ? essay_.AddEssayRecordForImport(question) : essay_.AddEssayRecord(question);
            },
            common);
    case kFillInType:
        return RunSteps(
            [&] {
                return import ? fillIn_.AddFillInRecordForImport(question)
                              : fillIn_.AddFillInRecord(question);
            },
            common);
    default:
        return 1;
    }
}

// The header goes first because AddQLinkRecord sets the name and, unless keepIndex, the index in
// the question, and AddRow of the type table then writes these into the part row.
int CQuestionTables::AddQuestion(CQuestion& question, bool keepIndex) {
    return Atomically(ConflictQuestion(QStringLiteral("adding"), question), [&] {
        return RunSteps([&] { return qlink_.AddQLinkRecord(question, keepIndex); },
                        [&] { return AddParts(question, false); });
    });
}

int CQuestionTables::AddQuestionForImport(CQuestion& question) {
    // For example, type 0 or 6 returns 1 at once, with no transaction opened and nothing written.
    if (question.GetType() < kTrueFalseType || question.GetType() > kFillInType)
        return 1;
    return Atomically(ConflictQuestion(QStringLiteral("importing"), question), [&] {
        return RunSteps([&] { return qlink_.AddQLinkRecordForImport(question); },
                        [&] { return AddParts(question, true); });
    });
}

int CQuestionTables::DeleteQuestion(const CQuestion& question) {
    int result = 1;
    const int status = Atomically(ConflictQuestion(QStringLiteral("deleting"), question), [&] {
        result = qlink_.DeleteQLinkRecord(question);
        if (result != 1)
            return result;
        // A part the question lacks has nothing to delete; the other parts are deleted all the same.
        const auto step = [&](int partStatus) {
            // Example: for a True-False question without a COMMON row, TRUEFALSE gives 1, COMMON
            // gives 4, which step turns into 1 while setting result to 4, RESPONSEFREQ is still
            // deleted, the transaction commits and the call returns 4.
            if (partStatus == 4 && result == 1)
                result = 4;
            return partStatus == 4 ? 1 : partStatus;
        };
        const auto common = [&] { return step(common_.DeleteCommonRecord(question)); };
        const auto frequencies = [&] { return step(responseFreq_.DeleteRFreqRecord(question)); };
        const auto choices = [&] { return step(extData_.DeleteExtDataRecord(question)); };
        switch (question.GetType()) {
        case kTrueFalseType:
            return RunSteps([&] { return step(trueFalse_.DeleteTrueFalseRecord(question)); }, common,
                            frequencies);
        case kMultipleChoiceType:
            return RunSteps([&] { return step(multiC_.DeleteMultiCRecord(question)); }, common, frequencies,
                            choices);
        case kMatchingType:
            return RunSteps([&] { return step(match_.DeleteMatchRecord(question)); }, common, frequencies,
                            choices);
        case kEssayProblemType:
            return RunSteps([&] { return step(essay_.DeleteEssayRecord(question)); }, common);
        case kFillInType:
            return RunSteps([&] { return step(fillIn_.DeleteFillInRecord(question)); }, common);
        default:
            return 1;
        }
    });
    // A failed transaction wins over result; otherwise the first missing part, if there is one,
    // shows through as 4.
    return status == 1 ? result : status;
}

// Deletes from all nine tables whatever the questions' types, and stops at the first table that
// does not return 1.
int CQuestionTables::DeleteObjectiveQuestions(int objectiveIndex) {
    return Atomically(QString(), [&] {
        return RunSteps([&] { return qlink_.DeleteRecordsOfObjective(objectiveIndex); },
                        [&] { return trueFalse_.DeleteRecordsOfObjective(objectiveIndex); },
                        [&] { return multiC_.DeleteRecordsOfObjective(objectiveIndex); },
                        [&] { return match_.DeleteRecordsOfObjective(objectiveIndex); },
                        [&] { return fillIn_.DeleteRecordsOfObjective(objectiveIndex); },
                        [&] { return essay_.DeleteRecordsOfObjective(objectiveIndex); },
                        [&] { return common_.DeleteRecordsOfObjective(objectiveIndex); },
                        [&] { return responseFreq_.DeleteRecordsOfObjective(objectiveIndex); },
                        [&] { return extData_.DeleteRecordsOfObjective(objectiveIndex); });
    });
}

// --- Counts and names ---------------------------------------------------------------------------

int CQuestionTables::GetQuestionCount() const {
    return qlink_.GetMainRecordsetCount();
}

int CQuestionTables::GetKeywordUseCount(int category, int keywordIndex, int& count) {
    return qlink_.GetKeywordUseCount(category, keywordIndex, count);
}

int CQuestionTables::GetLastQuestionName(int objectiveIndex, QString& name) {
    return qlink_.GetLastQuestionName(objectiveIndex, name);
}
