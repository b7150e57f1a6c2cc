#pragma once

#include "platform/DeferredPrompt.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CMidItemBankEx;
class CObjective;
class CQuestion;

// Many question writes on one open item bank as one unit: the writer of a whole objective's
// questions (CMidItemBankEx::AddObjectiveQuestions, used when an objective is copied, pasted or
// imported) and any other path that adds, replaces or deletes many questions at once (the restore
// of a backup, the importers) run their writes between the construction of a batch and its
// Finish. The file is then synchronised once for the whole batch instead of once per question.
//
// Beginning. The constructor opens one transaction on the item bank's connection, which takes the
// file's write lock. While another workstation holds it, this is tried again at once; after 68
// refusals in a row the user is asked `conflictQuestion` (no lock is held yet). When the user
// answers No, BeginStatus() is ado::E_FAIL; any other failure to begin has been reported (20).
// Either way nothing has been written, nothing is held back and Finish only returns that status.
//
// While it runs:
// - every write of the item bank's tables runs inside the batch's transaction: the transaction of
//   each question write is a savepoint of it;
// - nothing waits for the user while the lock is held against every workstation: each message
//   box is kept back (platform::DeferredPrompt), and a question is not shown but answered No (or
//   Cancel);
// - a conflict with another workstation is not waited out: the write gives up at once without
//   asking (CConflictRetry with the lock held) and its ado::E_FAIL, passed to Finish like any
//   other failure, rolls the batch back. The user hears of it once the lock is gone and can run
//   the whole operation again;
// - the question writes of the item bank install the default view of the objective they write to
//   once, not around every write (CMidItemBankEx), and the tree's view is installed again once,
//   when the batch ends.
//
// Finish(status) ends it. Status 1 commits. Any other status, or a commit that fails, rolls the
// whole batch back: nothing of it stays in the file, the recordsets of the question store and of
// the objective table are requeried, and every objective kept with Keep is put back as it was when
// kept. A commit that another workstation's read keeps from taking place is a conflict too. Then,
// with the lock gone, the tree's view is installed again, the kept boxes are shown in the order
// they came, and after a rollback `failureMessage`, followed by a note on the conflict when another
// workstation was in the way (an ado::E_FAIL status, a refused commit, or a question answered No).
// Finish returns 1, or the status that made the batch roll back (ado::E_FAIL for a refused commit,
// 21 when the commit failed otherwise). A batch destroyed without Finish is rolled back as a
// failure (0).
//
// Work that must wait until the batch is stored for good (dropping from memory what the file now
// holds) is handed to WhenStored.
//
// Batches nest: a batch begun inside another is a savepoint of it; its boxes, and its work to do
// once stored, go to the outer batch, and only the outermost installs the tree's view again.
class CQuestionBatch {
public:
    CQuestionBatch(CMidItemBankEx& bank, const QString& conflictQuestion, QString failureMessage);
    ~CQuestionBatch();
    CQuestionBatch(const CQuestionBatch&) = delete;
    CQuestionBatch& operator=(const CQuestionBatch&) = delete;

    // 1 when the batch runs.
    int BeginStatus() const { return begin_; }
    // Records the objective as it is now, so that a batch that rolls back puts it back: its fields
    // (question count and last question index included), the length and side index of its question
    // list, and the name and id of every question in the list. The writers of the batch may
    // change those questions and append to the list, but neither remove nor reorder its questions.
    void Keep(CObjective& objective);
    // Runs work once the batch is stored for good: after the commit of the outermost batch (and
    // never after a rollback). What work touches must outlive that batch.
    void WhenStored(std::function<void()> work);
    // Ends the batch with the status of its writes (see above); later calls return their status.
    int Finish(int status);

private:
    struct KeptQuestion {
        QString name;
        int index = 0;
    };
    struct KeptObjective {
        CObjective* objective = nullptr;
        std::unique_ptr<CObjective> fields;
        int lastQuestionIndex = 0;
        std::vector<int> sideIndex;
        std::vector<KeptQuestion> questions; // in list order
    };

    // The commit: 1, ado::E_FAIL (unreported) while another workstation reads the file, or 21
    // after the report.
    int Commit();
    void RollBack();
    void PutKeptObjectivesBack();

    CMidItemBankEx& bank_;
    CQuestionBatch* outer_; // the batch this one runs in, or null
    QString failureMessage_;
    int begin_ = 0;
    int level_ = 0; // of the batch's transaction on the connection
    bool finished_ = false;
    std::optional<platform::DeferredPrompt> heldBoxes_;
    std::vector<KeptObjective> kept_;
    std::vector<std::function<void()>> whenStored_;
};
