/*
 * Keeps batches in a chain through bank_.batch_. The constructor links itself in front of the
 * batch it found there only once its transaction has begun, and Finish restores the outer one
 * before the view is installed again. Finish alone chooses between commit and rollback. On
 * rollback, RollBack undoes the file while PutKeptObjectivesBack undoes memory from the copies
 * Keep made. The finished_ flag makes Finish run once, so the destructor's call after an explicit
 * Finish does nothing.
 */
#include "database/QuestionBatch.h"

#include "database/ConflictRetry.h"
#include "database/MidItemBankEx.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"

#include <utility>

namespace {

const QString kConflictNote =
    QStringLiteral("\n\nAnother user was updating the item bank at the same time.\nPlease try again later.");

// The status of a batch destroyed without Finish.
constexpr int kAbandoned = 0;

} // namespace

CQuestionBatch::CQuestionBatch(CMidItemBankEx& bank, const QString& conflictQuestion, QString failureMessage)
    : bank_(bank), outer_(bank.batch_), failureMessage_(std::move(failureMessage)) {
    const AdoConnectionPtr& connection = bank_.Connection();
    // Asked, if at all, before the lock is taken; inside an outer batch this is a savepoint.
    CConflictRetry retry(conflictQuestion, HoldsWriteLock(connection));
    // Only ado::E_FAIL, the refused lock, is tried again, and only while retry.Again() agrees; any
    // other status ends the loop at once.
    for (;;) {
        begin_ = bank_.Ado().BeginTransaction(connection);
        if (begin_ != ado::E_FAIL || !retry.Again())
            break;
    }
    if (begin_ != 1)
        return;
    // The batch registers and holds boxes only after a successful begin, so one that never began
    // leaves bank_.batch_ and the prompts untouched.
    level_ = connection->TransactionLevel();
    bank_.batch_ = this;
    heldBoxes_.emplace();
}

CQuestionBatch::~CQuestionBatch() {
    // Status 0 is not 1, so an unfinished batch rolls back.
    Finish(kAbandoned);
}

void CQuestionBatch::Keep(CObjective& objective) {
    KeptObjective kept;
    kept.objective = &objective;
    kept.fields = std::make_unique<CObjective>();
    kept.fields->CopyFrom(objective, false);
    kept.lastQuestionIndex = objective.GetLastQuestionIndex();
    const CQuestionArray& list = objective.GetQuestions();
    kept.sideIndex = list.GetSideIndex();
    kept.questions.reserve(static_cast<std::size_t>(list.GetSize()));
    for (const CQuestion& question : list)
        kept.questions.push_back({question.GetName(), question.GetQuestionIndex()});
    kept_.push_back(std::move(kept));
}

void CQuestionBatch::WhenStored(std::function<void()> work) {
    whenStored_.push_back(std::move(work));
}

int CQuestionBatch::Commit() {
    try {
        bank_.Connection()->CommitTrans();
        return 1;
    } catch (const CAdoError& error) {
        // Another workstation still reads the file: the lock cannot be made exclusive.
        if (error.Error() == ado::E_FAIL)
            return ado::E_FAIL;
        bank_.Ado().ReportComError(error, QStringLiteral("CommitTransaction"));
        return 21;
    }
}

void CQuestionBatch::RollBack() {
    // The engine may have undone the whole transaction itself already (a full disk, a damaged
    // file), and the savepoint of the failed write has then ended it.
    if (bank_.Connection()->TransactionLevel() >= level_)
        bank_.Ado().RoolbackTransaction(bank_.Connection());
    // The recordsets no longer show rows that are gone.
    bank_.RequeryQuestionTables();
    bank_.RequeryObjectives();
}

// Relies on the list only having grown since Keep. With 3 questions kept and 5 now, the last 2 are
// removed and the first 3 get their kept names and ids back by position.
void CQuestionBatch::PutKeptObjectivesBack() {
    for (KeptObjective& kept : kept_) {
        CObjective& objective = *kept.objective;
        objective.CopyFrom(*kept.fields, false);
        objective.SetLastQuestionIndex(kept.lastQuestionIndex);
        CQuestionArray& list = objective.GetQuestions();
        const int size = static_cast<int>(kept.questions.size());
        while (list.GetSize() > size)
            list.RemoveAt(list.GetSize() - 1);
        for (int i = 0; i < list.GetSize(); ++i) {
            CQuestion& question = *list.GetAt(i);
            question.SetName(kept.questions[static_cast<std::size_t>(i)].name);
            question.SetQuestionIndex(kept.questions[static_cast<std::size_t>(i)].index);
        }
        list.ClearSideIndex();
        for (int entry : kept.sideIndex)
            list.AppendToSideIndex(entry);
    }
}

int CQuestionBatch::Finish(int status) {
    if (finished_)
        return status;
    finished_ = true;
    if (begin_ != 1)
        return begin_;
    // A conflict is either the ado::E_FAIL the writes passed in or a commit refused the same way.
    bool conflict = status == ado::E_FAIL;
    if (status == 1) {
        status = Commit();
        conflict = status == ado::E_FAIL;
    }
    if (status != 1) {
        RollBack();
        PutKeptObjectivesBack();
    }
    bank_.batch_ = outer_;
    if (!outer_)
        bank_.RestoreViewAfterBatch();
    // DeclinedQuestions is read before Release hands the boxes on, while they are still countable
    // here.
    conflict = conflict || heldBoxes_->DeclinedQuestions() > 0;
    heldBoxes_->Release();
    if (status != 1) {
        if (!failureMessage_.isEmpty())
            platform::Prompt().Ok(failureMessage_ + (conflict ? kConflictNote : QString()));
        return status;
    }
    // Inside an outer batch the work moves to it, so it runs only when the outermost batch
    // commits. After a rollback the function has already returned, so the work never runs.
    for (std::function<void()>& work : whenStored_) {
        if (outer_)
            outer_->WhenStored(std::move(work));
        else
            work();
    }
    whenStored_.clear();
    return status;
}
