// Objective and question lists, question writes around the view switch, and their retry.
#include "database/ConflictRetry.h"
#include "database/MidItemBankEx.h"
#include "database/QuestionBatch.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "platform/Services.h"

#include <memory>

namespace {

constexpr int kCodeByName = 22;

QString BatchConflictQuestion(bool import, const CObjective& objective) {
    return QStringLiteral("A conflict has occurred while %1 the questions of the objective\n\"%2\".\nThis "
                          "occurs when two or more users try to update the\nsame item bank at the same "
                          "time.\nDo you want to retry?")
        .arg(import ? QStringLiteral("importing") : QStringLiteral("adding"), objective.GetName());
}

QString BatchUndoneMessage(const CObjective& objective) {
    return QStringLiteral("The questions of the objective \"%1\" could not all be stored.\nNone of them has "
                          "been added: the item bank is as it was before.")
        .arg(objective.GetName());
}

} // namespace

// --- Question views ------------------------------------------------------------------------------

int CMidItemBankEx::SwitchQuestionView(bool restore, int objectiveIndex) {
    // When the installed criteria already are the default view of this objective (code
    // kCodeByName, same objective id), nothing is rebuilt and 1 is returned, in either direction.
    // For example, with that view of objective 5 installed, both (false, 5) and (true, 5) return
    // 1.
    const CSelectionCriteria* current = GetQuestionViewCriteria();
    if (current && current->GetCode() == kCodeByName && current->GetObjectiveId() == objectiveIndex)
        return 1;
    // Restoring rebuilds the tree's own criteria. With restore true but no criteria installed, the
    // call falls through and installs the default view instead.
    if (restore && current)
        return BuildQuestionViewQuery(*current);
    // The default view of an objective is criteria with only the code and the objective id set.
    CSelectionCriteria byName;
    byName.SetCode(kCodeByName);
    byName.SetObjectiveId(objectiveIndex);
    return BuildQuestionViewQuery(byName);
}

int CMidItemBankEx::LoadQuestionListForView(CQuestionArray& list, const CSelectionCriteria& criteria,
                                            int accessState) {
    BuildQuestionViewQuery(criteria);
    const int count = GetViewQuestionCount();
    // Side index and list numbers are emptied first. Questions that no view row matches end with
    // list number -1, and the side index then follows view order only.
    list.ClearSideIndex();
    list.ResetListNumbers();
    platform::ProgressScope progress{QString()};
    for (int i = 1; i <= count; ++i) {
        progress.SetText(QStringLiteral("Processing question %1 for viewing...").arg(i));
        // Each view row is read, header only, into a scratch question.
        CQuestion scratch(1);
        scratch.SetItemBankIndex(list.GetItemBankId());
        const int status = GetQuestionByPosition(i, scratch, CQuestionTables::kReadHeader);
        if (status != 1)
            return status;
        int position = -1;
        // Matching by question index keeps the objects the tree already holds. Only unknown
        // questions are appended, and position is where Append put them.
        CQuestion* question = list.FindByIndex(scratch.GetQuestionIndex(), &position);
        if (!question) {
            auto added = std::make_unique<CQuestion>(1);
            question = added.get();
            position = list.Append(std::move(added));
        }
        question->CopyFrom(scratch, CQuestion::kCopyIdentity);
        // The extra words carry the edit lock the tree shows; the identity copy leaves them out.
        question->Header().extra = scratch.Header().extra;
        // The list number is the view row. For example, if row 2 matches the list entry at
        // position 7, that question gets list number 2 and 7 becomes the second side-index entry.
        record_list::SetListNumberOf(*question, i);
        list.AppendToSideIndex(position);
        question->SetAccessState(accessState);
    }
    return 1;
}

// --- Objectives ----------------------------------------------------------------------------------

int CMidItemBankEx::RequeryObjectives() {
    // Requerying makes the count and positions read next reflect the table as it is now.
    return Ado().RefreshRecordset(ObjectiveTable().Recordset());
}

int CMidItemBankEx::GetObjectiveCount() const {
    return Ado().ADO_GetRecordCount(ObjectiveTable().Recordset());
}

int CMidItemBankEx::GetObjective(int position, CObjective& objective) {
    return ObjectiveTable().GetObjectiveRecord(position, objective);
}

int CMidItemBankEx::GetObjectiveByIndex(CObjective& objective) {
    return ObjectiveTable().GetObjectiveRecordByIndex(objective);
}

int CMidItemBankEx::GetObjectiveByName(CObjective& objective) {
    return ObjectiveTable().GetObjectiveRecordByName(objective);
}

int CMidItemBankEx::UpdateObjective(int position, const CObjective& objective) {
    return ObjectiveTable().UpdateObjectiveRecord(position, objective);
}

int CMidItemBankEx::UpdateObjectiveByIndex(const CObjective& objective) {
    return ObjectiveTable().UpdateObjectiveRecordByIndex(objective);
}

int CMidItemBankEx::AddObjective(CObjective& objective) {
    return ObjectiveTable().AddObjective(objective);
}

int CMidItemBankEx::GetObjectiveNameByIndex(int objectiveIndex, QString& name) {
    CObjective objective;
    objective.SetObjectiveIndex(objectiveIndex);
    // Any read failure, not only a missing id, shows the box and gives 7003.
    if (GetObjectiveByIndex(objective) != 1) {
        platform::Prompt().Ok(
            QStringLiteral("Error retrieving objective from the item bank for Test Question."));
        return 7003;
    }
    name = objective.GetName();
    return 1;
}

// Objectives are appended to what the item bank's list already holds; nothing is cleared. A read
// failure returns at once, leaving the objectives read so far in the list.
int CMidItemBankEx::LoadObjectiveList(CItemBank& itemBank) {
    const int requeried = RequeryObjectives();
    if (requeried != 1)
        return requeried;
    const int count = GetObjectiveCount();
    for (int i = 1; i <= count; ++i) {
        auto objective = std::make_unique<CObjective>();
        objective->SetItemBankId(itemBank.GetId());
        const int status = GetObjective(i, *objective);
        if (status != 1)
            return status;
        // The run-time word is 0 when no question of the objective has been accessed, and 1
        // otherwise.
        objective->SetRuntimeWord(HasNoAccessedQuestionsInObjective(objective->GetObjectiveIndex()) ? 0 : 1);
        objective->SetListNumber(i);
        itemBank.GetObjectives().Add(std::move(objective));
    }
    return 1;
}

int CMidItemBankEx::RefreshObjectiveList(CObjectiveArray& list) {
    const int requeried = RequeryObjectives();
    if (requeried != 1)
        return requeried;
    const int count = GetObjectiveCount();
    // Objectives whose rows are gone stay in the list with the list number -1 that
    // ResetListNumbers leaves. Only rows found again get a number and a side-index entry.
    list.ClearSideIndex();
    list.ResetListNumbers();
    for (int i = 1; i <= count; ++i) {
        CObjective scratch;
        const int status = GetObjective(i, scratch);
        if (status != 1)
            return status;
        int position = -1;
        CObjective* objective = list.FindByIndex(scratch.GetObjectiveIndex(), &position);
        if (!objective) {
            auto added = std::make_unique<CObjective>();
            objective = added.get();
            position = list.Append(std::move(added));
        }
        objective->CopyFrom(scratch, true);
        objective->SetListNumber(i);
        list.AppendToSideIndex(position);
    }
    return 1;
}

int CMidItemBankEx::LoadObjectiveQuestions(CObjective& objective) {
    // Reads whatever view is installed; nothing here switches to the objective's view. With an
    // empty view the list is left untouched, its item bank id included.
    const int count = GetViewQuestionCount();
    if (count == 0)
        return 1;
    CQuestionArray& list = objective.GetQuestions();
    list.SetItemBankId(objective.GetItemBankId());
    for (int i = 1; i <= count; ++i) {
        auto question = std::make_unique<CQuestion>(1);
        question->SetItemBankIndex(objective.GetItemBankId());
        question->SetObjectiveIndex(objective.GetObjectiveIndex());
        const int status = GetQuestionByPosition(i, *question, CQuestionTables::kReadHeader);
        if (status != 1)
            return status;
        record_list::SetListNumberOf(*question, i);
        list.Add(std::move(question));
    }
    return 1;
}

int CMidItemBankEx::AddObjectiveQuestions(CObjective& objective, bool import) {
    CQuestionArray& list = objective.GetQuestions();
    const int count = list.GetSize();
    // An empty list returns 1 before any progress window or batch exists.
    if (count == 0)
        return 1;
    const QString progressText =
        import ? QStringLiteral("Importing Question %1") : QStringLiteral("Adding Question %1");
    platform::ProgressScope progress{QString()};
    CQuestionBatch batch(*this, BatchConflictQuestion(import, objective), BatchUndoneMessage(objective));
    // If the batch cannot start, its status is returned and nothing is written.
    if (batch.BeginStatus() != 1)
        return batch.BeginStatus();
    // The batch keeps the objective so a failed batch can hand it back unchanged.
    batch.Keep(objective);
    // The first failing store ends the walk. Its status, or that of the objective update, is what
    // Finish receives; the progress text counts only stored questions.
    const auto addAll = [&] {
        int k = 0;
        for (CQuestion& question : list) {
            const int status = import ? AddQuestionForImport(question) : AddQuestion(question, false);
            if (status != 1)
                return status;
            progress.SetText(progressText.arg(++k));
        }
        if (import)
            RequeryQuestionTables();
        // The count written is the list's size, since every question of the list has been stored
        // by this point.
        objective.SetQuestionCount(count);
        // By id: the objective's place in the table may have moved since its list was numbered.
        const int status = UpdateObjectiveByIndex(objective);
        if (status != 1)
            platform::Prompt().Ok(QStringLiteral("Error updating objective to item bank database."));
        return status;
    };
    // The texts are in the file then; the list keeps only what the tree shows.
    batch.WhenStored([&list] {
        for (CQuestion& question : list)
            question.ClearTexts();
    });
    // addAll runs before Finish, so every write happens inside the batch.
    return batch.Finish(addAll());
}

int CMidItemBankEx::RestoreViewAfterBatch() {
    if (!batchViewChanged_)
        return 1;
    // The batch flags are cleared before switching, so a failing restore does not leave them set
    // for the next batch.
    const std::optional<int> installed = batchView_;
    batchViewChanged_ = false;
    batchView_.reset();
    // The installed objective's default view is swapped for the tree's criteria. If those criteria
    // are that same view, nothing is rebuilt.
    if (installed)
        return SwitchQuestionView(true, *installed);
    // A switch failed: what is installed is unknown, so the tree's view is built again.
    const CSelectionCriteria* current = GetQuestionViewCriteria();
    // With no tree criteria there is nothing to put back, and 1 is returned.
    return current ? BuildQuestionViewQuery(*current) : 1;
}

int CMidItemBankEx::DeleteObjectiveQuestions(CObjective& objective) {
    // A question count of 0 skips the view switch and the delete altogether.
    if (objective.GetQuestionCount() == 0)
        return 1;
    const int objectiveIndex = objective.GetObjectiveIndex();
    return WithObjectiveView(objectiveIndex,
                             [&] { return QuestionTables().DeleteObjectiveQuestions(objectiveIndex); });
}

int CMidItemBankEx::FindObjectivePosition(const CObjective& objective, int& position) {
    CObjective atPosition;
    position = objective.GetListNumber();
    // Fast path: the row at the objective's list number is checked first.
    if (GetObjective(position, atPosition) == 1 &&
        atPosition.GetObjectiveIndex() == objective.GetObjectiveIndex())
        return 1;
    // When that row belongs to another objective, the table is requeried and scanned. For example,
    // list number 3 now holding another objective after an earlier delete leads to a scan that
    // finds it at 2.
    const int requeried = RequeryObjectives();
    if (requeried != 1)
        return requeried;
    const int count = GetObjectiveCount();
    for (position = 1; position <= count; ++position) {
        const int status = GetObjective(position, atPosition);
        if (status != 1)
            return status;
        if (atPosition.GetObjectiveIndex() == objective.GetObjectiveIndex())
            return 1;
    }
    // 4 means no row of the requeried table has the objective's id. Read failures during the scan
    // are returned as they are instead.
    return 4;
}

int CMidItemBankEx::DeleteObjective(CObjective& objective) {
    // Questions go first. If deleting them fails, the objective's row stays.
    const int deleted = DeleteObjectiveQuestions(objective);
    if (deleted != 1)
        return deleted;
    int position = 0;
    const int found = FindObjectivePosition(objective, position);
    if (found != 1)
        return found;
    return ObjectiveTable().DeleteObjectiveRecord(position);
}

// --- Questions -----------------------------------------------------------------------------------

int CMidItemBankEx::GetQuestionByPosition(int position, CQuestion& question, int mode) {
    return QuestionTables().GetQuestionByPosition(position, question, mode);
}

int CMidItemBankEx::GetViewQuestionCount() const {
    return QuestionTables().GetQuestionCount();
}

int CMidItemBankEx::AddQuestionForImport(CQuestion& question) {
    return QuestionTables().AddQuestionForImport(question);
}

int CMidItemBankEx::GetKeywordUseCount(int category, int keywordIndex, int& count) {
    return QuestionTables().GetKeywordUseCount(category, keywordIndex, count);
}

namespace {

void PrepareMatchingTables(CQuestion& question, int mode) {
    // Matching tables are created only for a matching question and only in the three modes that
    // read scoring or statistics. A header read creates none.
    if (question.GetType() == kMatchingType &&
        (mode == CQuestionTables::kReadAll || mode == CQuestionTables::kReadScoring ||
         mode == CQuestionTables::kReadStatistics))
        question.CreateMatchingTables();
}

} // namespace

int CMidItemBankEx::GetQuestion(CQuestion& question, int mode) {
    PrepareMatchingTables(question, mode);
    return QuestionTables().GetQuestion(question, mode);
}

int CMidItemBankEx::GetQuestionByName(CQuestion& question, int mode) {
    PrepareMatchingTables(question, mode);
    return QuestionTables().GetQuestionByName(question, mode);
}

void CMidItemBankEx::RequeryQuestionTables() {
    QuestionTables().RequeryAll();
}

int CMidItemBankEx::GetLastQuestionName(int objectiveIndex, QString& name) {
    const int status = QuestionTables().GetLastQuestionName(objectiveIndex, name);
    // 4 from the tables means the objective has no question. That case becomes the placeholder
    // name with 1, and other failures pass through.
    if (status == 4) {
        name = QStringLiteral("Question 0000");
        return 1;
    }
    return status;
}

template <typename Write>
int CMidItemBankEx::WithObjectiveView(int objectiveIndex, Write&& write) {
    // Inside a batch the view stays as it is between writes. An empty batchView_ never equals an
    // index, so the first write of a batch always switches.
    if (batch_) {
        if (batchView_ != objectiveIndex) {
            // The change mark is set before switching, so even a failed switch makes the batch's
            // end rebuild the tree's view.
            batchViewChanged_ = true;
            const int switched = SwitchQuestionView(false, objectiveIndex);
            // After a failed switch batchView_ is emptied. The next write switches again, and the
            // end of the batch rebuilds the tree's criteria rather than restoring from a known
            // view.
            batchView_ = switched == 1 ? std::optional<int>(objectiveIndex) : std::nullopt;
            if (switched != 1)
                return switched;
        }
        return write();
    }
    // Outside a batch, a failed switch returns before the write and without any restore.
    const int switched = SwitchQuestionView(false, objectiveIndex);
    if (switched != 1)
        return switched;
    const int written = write();
    // The restore runs even when the write failed. A failed write's status wins over the
    // restore's.
    const int restored = SwitchQuestionView(true, objectiveIndex);
    return written == 1 ? restored : written;
}

template <typename Write>
int CMidItemBankEx::RetryQuestionWrite(const CQuestion& question, Write&& write) {
    CConflictRetry retry(
        QStringLiteral(
            "A conflict has occurred while updating the question\n\"%1\".\nThis occurs when two or more "
            "users try to update the\nsame question at the same time.\nDo you want to retry?")
            .arg(question.GetName()),
        HoldsWriteLock(Connection()));
    // The view is switched once around all attempts, not once per attempt.
    return WithObjectiveView(question.GetObjectiveIndex(), [&] {
        for (;;) {
            const int status = write();
            // Only ado::E_FAIL counts as a write held up by another workstation. Any other status,
            // or a refusal from retry.Again, ends the loop with that status.
            if (status != ado::E_FAIL || !retry.Again())
                return status;
        }
    });
}

int CMidItemBankEx::UpdateQuestionWithRetry(const CQuestion& question, int writeMode) {
    return RetryQuestionWrite(question, [&] { return QuestionTables().UpdateQuestion(question, writeMode); });
}

int CMidItemBankEx::UpdateQuestionInUseMarkWithRetry(const CQuestion& question) {
    return RetryQuestionWrite(question, [&] { return QuestionTables().UpdateQuestionInUseMark(question); });
}

int CMidItemBankEx::UpdateQuestionStamped(CQuestion& question, int dateMask) {
    // The dates stay stamped in memory even when the write that follows fails.
    question.StampDates(dateMask);
    return UpdateQuestionWithRetry(question, CQuestionTables::kWriteHeader);
}

int CMidItemBankEx::DeleteQuestion(const CQuestion& question) {
    // Deletes and adds run on the objective's view but are not retried, unlike the updates.
    return WithObjectiveView(question.GetObjectiveIndex(),
                             [&] { return QuestionTables().DeleteQuestion(question); });
}

int CMidItemBankEx::AddQuestion(CQuestion& question, bool keepIndex) {
    return WithObjectiveView(question.GetObjectiveIndex(),
                             [&] { return QuestionTables().AddQuestion(question, keepIndex); });
}
