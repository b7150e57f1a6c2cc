/*
 * Runs one question edit from start to store: it opens the item bank, loads its keywords and
 * difficulty levels, checks for another user's edit, shows the question sheet and writes the
 * result back. Three entry points each choose a Mode. Existing is the tree's edit: it marks the
 * question in use while the sheet is open and clears the mark on cancel or before the rewrite.
 * TestEntry edits a test's question without any mark. New adds a question that pendingNew_ owns
 * until it is stored. The sheet is destroyed before any write, and only an accepted sheet reaches
 * a store step; new and existing edits then stamp the item bank's access and modified dates.
 */
#include "dialogs/QuestionEditCommand.h"

#include "database/MidItemBankEx.h"
#include "database/QuestionTables.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/ShellServices.h"
#include "model/Status.h"
#include "platform/Services.h"

namespace {

constexpr int kInUseField = 4;
constexpr int kOwnerUpdatingWait = 7000;

} // namespace

CQuestionEditCommand::CQuestionEditCommand(CBankSystem& system) : system_(system) {
    // The default runner shows the sheet modally; Run only compares its result with
    // QDialog::Accepted.
    runner_ = [](CPropertySheetQuestionEdit& sheet) { return sheet.exec(); };
}

int CQuestionEditCommand::EditQuestion(CItemBank& itemBank, CObjective& objective, CQuestion& question) {
    return Run(itemBank, objective, question, Mode::Existing);
}

int CQuestionEditCommand::EditTestQuestion(CItemBank& itemBank, CObjective& objective, CQuestion& question) {
    return Run(itemBank, objective, question, Mode::TestEntry);
}

int CQuestionEditCommand::NewQuestion(CItemBank& itemBank, CObjective& objective,
                                      std::unique_ptr<CQuestion> question) {
    // A null question returns kInternalLogicError before anything is opened.
    if (!question)
        return status::kInternalLogicError;
    // pendingNew_ owns the question during Run so that StoreNew can move it into the objective's
    // list. If the question was not stored, the reset below destroys it.
    pendingNew_ = std::move(question);
    const int result = Run(itemBank, objective, *pendingNew_, Mode::New);
    pendingNew_.reset();
    return result;
}

int CQuestionEditCommand::WriteInUseMark(CItemBank& itemBank, CQuestion& question, int mark) {
    CMidItemBankEx* database = itemBank.GetDatabase();
    if (!database) {
        platform::Prompt().Ok(kNotOpenedMessage);
        return -1;
    }
    // The mark is set on the in-memory question before the write, so the question carries it even
    // when the write fails.
    question.SetExtraField(kInUseField, mark);
    return database->UpdateQuestionInUseMarkWithRetry(question);
}

int CQuestionEditCommand::Run(CItemBank& itemBank, CObjective& objective, CQuestion& question, Mode mode) {
    const bool isNew = mode == Mode::New;
    // Only the tree's edits mark the question in use and honour another user's mark.
    const bool marked = mode == Mode::Existing;
    // Each failure before the sheet opens shows its message and returns the status, before any
    // mark has been written.
    int result = system_.OpenItemBank(&itemBank, true);
    if (result != status::kOk) {
        platform::Prompt().Ok(kOpenFailedMessage);
        return result;
    }
    result = system_.LoadItemBankKeywords();
    if (result != status::kOk) {
        platform::Prompt().Ok(kKeywordsFailedMessage);
        return result;
    }
    CMidItemBankEx* database = itemBank.GetDatabase();
    if (!database) {
        platform::Prompt().Ok(kNotOpenedMessage);
        return kNotOpened;
    }
    CDifficultyDiscriminationLevels levels;
    result = database->LoadDifficultyDiscriminationSettings(levels);
    if (result != status::kOk) {
        platform::Prompt().Ok(kLevelsFailedMessage);
        return result;
    }

    question.SetItemBankLocked(itemBank.IsLocked() ? 1 : 0);
    // The question writers refuse a question another user is editing; the guard is this item
    // bank's, whichever item bank was edited before. A question edited from a test is not marked,
    // but it is not opened while another user edits it either: one of the two edits would be lost.
    SetEditGuardFromAccess(itemBank.GetAccessState());
    // A refused question returns kCancelled without the sheet being shown.
    if (EditGuardRefuses(question.GetExtraField(kInUseField))) {
        platform::Prompt().Ok(kInUseMessage);
        return status::kCancelled;
    }
    // Only an unmarked question is marked; a mark the guard lets through is not rewritten here,
    // though a cancel below still clears it.
    if (marked && question.GetExtraField(kInUseField) == kQuestionNotInUse) {
        result = WriteInUseMark(itemBank, question, InUseMarkForAccess(itemBank.GetAccessState()));
        if (result != status::kOk)
            return result;
    }

    QuestionSheetInputs inputs;
    inputs.question = &question;
    inputs.keywordPack = system_.GetItemBankKeywords();
    inputs.fontList = fonts_;
    inputs.caption = mode == Mode::TestEntry
                         ? CQuestionSheetForm::TestCaption(question.IsProtected())
                         : CQuestionSheetForm::Caption(question.GetType(), question.IsItemBankLocked(),
                                                       question.IsProtected());
    inputs.levels = &levels;
    inputs.questions = &objective.GetQuestions();
    inputs.multimediaFolder = multimediaFolder_;
    inputs.lastPage = lastPage_;
    inputs.editable = true;
    inputs.shownFromTest = mode == Mode::TestEntry;
    if (isNew)
        inputs.savedBefore = savedBefore_;
    inputs.system = &system_;
    inputs.keywordListDialog = keywordListDialog_;
    inputs.factories = factories_;
    int sheetResult = QDialog::Rejected;
    {
        // The sheet, along with its pages, lives only in this scope, so it is gone before the
        // question is stored or unmarked.
        CPropertySheetQuestionEdit sheet(std::move(inputs), parent_);
        sheetResult = runner_(sheet);
    }
    // After a new question, the next editor always opens on its first tab.
    if (isNew)
        *lastPage_ = 0;

    if (sheetResult != QDialog::Accepted) {
        // Cancelling a tree edit clears its in-use mark, and a failure of that write is returned
        // instead of kCancelled.
        if (marked) {
            result = WriteInUseMark(itemBank, question, kQuestionNotInUse);
            if (result != status::kOk)
                return result;
        }
        return status::kCancelled;
    }
    // A test question is written back without an in-use mark and without stamping the item bank's
    // dates.
    if (mode == Mode::TestEntry)
        return StoreTestEntry(itemBank, question);
    result = isNew ? StoreNew(itemBank, objective, question) : StoreExisting(itemBank, question);
    if (result != status::kOk)
        return result;
    return system_.StampItemBankDates(&itemBank, CItemBank::kDateAccessed | CItemBank::kDateModified);
}

int CQuestionEditCommand::StoreNew(CItemBank& itemBank, CObjective& objective, CQuestion& question) {
    CMidItemBankEx* database = itemBank.GetDatabase();
    if (!database) {
        platform::Prompt().Ok(kNotOpenedMessage);
        return kNotOpened;
    }
    // While the owner is logged in, a secondary user's new question waits for the owner's writes.
    if (itemBank.GetAccessState() == kSecondaryAccess &&
        system_.VerifyUserRecord(itemBank.GetPrimaryUserId()) == status::kOk) {
        platform::Progress().Show(kOwnerUpdatingMessage);
        platform::Delay().Sleep(kOwnerUpdatingWait);
        platform::Progress().Hide();
    }
    int result = database->AddQuestion(question, false);
    // A duplicate name gets its own message; any other failure gets the general add message.
    if (result == status::kNameAlreadyUsed) {
        platform::Prompt().Ok(kNameUsedMessage);
        return result;
    }
    if (result != status::kOk) {
        platform::Prompt().Ok(kAddFailedMessage);
        return result;
    }
    // The index is read after AddQuestion and before the question can be moved into the
    // objective's list.
    const int questionIndex = question.GetQuestionIndex();
    // Only the question NewQuestion handed in is moved. pendingNew_ is then empty, so
    // NewQuestion's reset no longer destroys it.
    if (pendingNew_.get() == &question)
        objective.GetQuestions().Add(std::move(pendingNew_));
    // The count and last index are written only after the question is added; if this update fails,
    // the question stays added.
    objective.SetQuestionCount(objective.GetQuestionCount() + 1);
    objective.SetLastQuestionIndex(questionIndex);
    result = database->UpdateObjectiveByIndex(objective);
    if (result != status::kOk) {
        platform::Prompt().Ok(kObjectiveFailedMessage);
        return result;
    }
    return status::kOk;
}

int CQuestionEditCommand::StoreExisting(CItemBank& itemBank, CQuestion& question) {
    CMidItemBankEx* database = itemBank.GetDatabase();
    if (!database) {
        platform::Prompt().Ok(kNotOpenedMessage);
        return kNotOpened;
    }
    // The modified date is stamped before either write, so the rewrite carries it.
    question.StampDates(CQuestion::kDateModified);
    // The mark goes first: the rewrite itself is refused while the stored mark tells that someone
    // is editing the question.
    int result = WriteInUseMark(itemBank, question, kQuestionNotInUse);
    if (result != status::kOk) {
        platform::Prompt().Ok(kInUseWriteFailedMessage);
        return result;
    }
    result = database->UpdateQuestionWithRetry(question, CQuestionTables::kWriteAll);
    if (result != status::kOk) {
        platform::Prompt().Ok(kUpdateFailedMessage);
        return result;
    }
    return status::kOk;
}

// Opens the item bank again and then rewrites the question with the same kWriteAll as
// StoreExisting, but a failure shows a message naming the test list.
int CQuestionEditCommand::StoreTestEntry(CItemBank& itemBank, CQuestion& question) {
    int result = system_.OpenItemBank(&itemBank, true);
    if (result != status::kOk) {
        platform::Prompt().Ok(kOpenFailedMessage);
        return result;
    }
    CMidItemBankEx* database = itemBank.GetDatabase();
    if (!database) {
        platform::Prompt().Ok(kNotOpenedMessage);
        return kNotOpened;
    }
    result = database->UpdateQuestionWithRetry(question, CQuestionTables::kWriteAll);
    if (result != status::kOk) {
        platform::Prompt().Ok(kTestListUpdateFailedMessage);
        return result;
    }
    return status::kOk;
}
