// New and edited questions and objectives of the item-bank tree, and Go to Question.
#include "database/MidItemBankEx.h"
#include "dialogs/FindQuestionDlg.h"
#include "dialogs/ObjectiveInformationDlg.h"
#include "dialogs/PropertySheetQuestionEdit.h"
#include "dialogs/QuestionEditCommand.h"
#include "dialogs/QuestionInfoPages.h"
#include "dialogs/QuestionTypeDlg.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/ShellServices.h"
#include "model/Status.h"
#include "model/ui/FontResources.h"
#include "platform/Services.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/ObjectiveStore.h"
#include "system/UserPreference.h"

using tree_records::Message;

namespace {

const QString kNoObjectiveRightMessage =
    QStringLiteral("You do not have the right to create a new objective in this item bank.");
// Shown by OnNewObjective when the item bank's objective count has reached kObjectiveLimit.
const QString kObjectiveLimitMessage =
    QStringLiteral("You have reach the 200 objective limit for this item bank.");
// Asked through AgreeToQuestionNameView before a new question is made while the tree uses any view
// other than the plain question-name view.
const QString kDefaultViewQuestion =
    QStringLiteral("The current view criteria will be set to the default view (Question Name) after "
                   "adding.\nDo you want to continue?");

} // namespace

// --- The dialogs -------------------------------------------------------------------------------------

int CViewTreeItemBank::RunQuestionSheet(CPropertySheetQuestionEdit& sheet) {
    // Each modal dialog runs through its own member, which returns exec's result. Callers compare
    // that result with QDialog::Accepted.
    return sheet.exec();
}

int CViewTreeItemBank::RunQuestionTypeDialog(CQuestionTypeDlg& dialog) {
    return dialog.exec();
}

int CViewTreeItemBank::RunObjectiveDialog(CObjectiveInformationDlg& dialog) {
    return dialog.exec();
}

int CViewTreeItemBank::RunFindQuestionDialog(CFindQuestionDlg& dialog) {
    return dialog.exec();
}

// --- Selection ids -----------------------------------------------------------------------------------

int CViewTreeItemBank::GetSelectedObjectiveIndex(int& objectiveId) const {
    // Succeeds only when the caret is an objective or a question. objectiveId is left untouched on
    // cancel.
    QTreeWidgetItem* caret = currentItem();
    const int kind = KindOf(caret);
    if (kind != tree_kind::kObjective && !tree_kind::IsQuestion(kind))
        return status::kCancelled;
    const CObjective* objective = GetObjectiveOfItem(caret);
    if (!objective)
        return status::kCancelled;
    objectiveId = objective->GetObjectiveIndex();
    return status::kOk;
}

int CViewTreeItemBank::GetSelectedItemBankIndex(int& itemBankId) const {
    // Any item that can be traced to an item bank will do. itemBankId is left untouched on cancel.
    const CItemBank* itemBank = GetItemBankOfItem(currentItem());
    if (!itemBank)
        return status::kCancelled;
    itemBankId = itemBank->GetId();
    return status::kOk;
}

// --- Objectives --------------------------------------------------------------------------------------

void CViewTreeItemBank::OnNewObjective() {
    CItemBank* itemBank = GetItemBankOfItem();
    if (!itemBank || !system_)
        return;
    // Only primary access to the item bank allows creating objectives.
    if (itemBank->GetAccessState() != kPrimaryAccess) {
        Message(kNoObjectiveRightMessage);
        return;
    }
    if (static_cast<unsigned>(itemBank->GetObjectiveCount()) >= kObjectiveLimit) {
        Message(kObjectiveLimitMessage);
        return;
    }
    int itemBankId = 0;
    if (GetSelectedItemBankIndex(itemBankId) != status::kOk)
        return;
    // newObjective_ owns the objective while the dialog runs. EditObjective takes ownership from
    // it only when handed this same object.
    newObjective_ = std::make_unique<CObjective>();
    newObjective_->SetItemBankId(itemBankId);
    newObjective_->SetState(itemBank->GetAccessState());
    EditObjective(*itemBank, *newObjective_, true);
    // Stored, the objective has moved into the item bank's list; otherwise it goes here.
    newObjective_.reset();
}

int CViewTreeItemBank::EditObjective(CItemBank& itemBank, CObjective& objective, bool isNew) {
    QTreeWidgetItem* caret = currentItem();
    // An edit requires the caret to be an objective, while a new objective may be started from any
    // item inside the item bank.
    if (!isNew && KindOf(caret) != tree_kind::kObjective)
        return status::kCancelled;
    QTreeWidgetItem* itemBankItem = GetItemBankItem(caret);
    if (!itemBankItem || !system_)
        return status::kCancelled;
    CObjectiveStore store(*system_);
    const bool listed = IsExpandedOnce(itemBankItem);
    // The objective list is loaded only if the item bank item was never expanded and its list is
    // still empty. The items are then built once, and the item is marked as expanded.
    int result = store.Prepare(itemBank, !listed && itemBank.GetObjectives().IsEmpty());
    if (result != status::kOk)
        return result;
    if (!listed) {
        SetExpandedOnce(itemBankItem, true);
        LoadObjectiveItems(itemBank, itemBankItem);
    }

    CObjectiveInformationDlg dialog(this);
    dialog.SetObjective(&objective);
    dialog.SetObjectiveList(&itemBank.GetObjectives());
    dialog.SetItemBank(&itemBank);
    if (RunObjectiveDialog(dialog) != QDialog::Accepted) {
        // A cancelled dialog returns focus to the tree and changes nothing.
        setFocus();
        return status::kCancelled;
    }

    if (isNew) {
        // Ownership is taken only from newObjective_, and only when it holds this very objective.
        // Any other objective counts as a logic error.
        std::unique_ptr<CObjective> owned =
            newObjective_.get() == &objective ? std::move(newObjective_) : nullptr;
        if (!owned)
            return status::kInternalLogicError;
        CObjective* added = nullptr;
        result = store.AddNew(itemBank, std::move(owned), &added);
        // An objective in the list keeps its item even when a later write failed.
        if (added)
            InsertObjectiveItem(itemBankItem, *added);
        if (result != status::kOk)
            return result;
    } else {
        result = store.Update(itemBank, objective);
        if (result != status::kOk)
            return result;
        // After an edit is stored, only the caret's label is renamed here. Its position is fixed
        // by the arrangement below.
        caret->setText(0, objective.GetName());
    }
    result = ArrangeObjectiveItems(itemBankItem);
    if (result != status::kOk)
        return result;
    setFocus();
    return status::kOk;
}

int CViewTreeItemBank::ArrangeObjectiveItems(QTreeWidgetItem* itemBankItem) {
    CItemBank* itemBank = tree_records::RecordAs<CItemBank>(itemBankItem);
    if (!itemBank || !system_)
        return status::kInternalLogicError;
    // Re-reads the objective list, then brings the child items in line with it, then sorts them.
    // SyncObjectiveItems signals success with 1.
    const int result = CObjectiveStore(*system_).RefreshList(*itemBank);
    if (result != status::kOk)
        return result;
    if (SyncObjectiveItems(itemBankItem, itemBank->GetObjectives()) != 1)
        return kObjectiveItemsNotRedrawn;
    // Sorting is skipped when there are no children. A result of 0 means the sort failed.
    if (itemBankItem->childCount() > 0 && SortChildItems(itemBankItem, tree_kind::kObjective) == 0) {
        Message(QStringLiteral("Error sorting objective list."));
        return status::kCancelled;
    }
    return status::kOk;
}

// --- Questions ---------------------------------------------------------------------------------------

void CViewTreeItemBank::PrepareQuestionEditCommand(CQuestionEditCommand& command, int& lastPage) {
    // system_ is used here without a check, and both callers have already checked it. The command
    // receives the address of the caller's lastPage, so that local must outlive the command's run
    // and is written back to registry_ afterwards.
    command.SetSheetRunner([this](CPropertySheetQuestionEdit& sheet) { return RunQuestionSheet(sheet); });
    command.SetPageFactories(MakeQuestionInfoPageFactories(true));
    command.SetParentWidget(this);
    command.SetKeywordListDialog(KeywordListDialog());
    if (const CUserPreference* preferences = system_->GetPreferences())
        command.SetMultimediaFolder(preferences->GetMultimediaFolder());
    lastPage = registry_ ? registry_->GetLastPage() : 0;
    command.SetLastPage(&lastPage);
    if (registry_)
        command.SetFontList(registry_->GetFontList());
}

int CViewTreeItemBank::EditQuestion(CQuestion& question, bool isNew) {
    QTreeWidgetItem* caret = currentItem();
    if (!isNew && !tree_kind::IsQuestion(KindOf(caret)))
        return status::kCancelled;
    QTreeWidgetItem* objectiveItem = GetObjectiveItem(caret);
    QTreeWidgetItem* itemBankItem = GetItemBankItem(caret);
    CObjective* objective = GetObjectiveOfItem(caret);
    CItemBank* itemBank = GetItemBankOfItem(caret);
    if (!objectiveItem || !itemBankItem || !objective || !itemBank || !system_)
        return status::kCancelled;

    CQuestionEditCommand command(*system_);
    int lastPage = 0;
    PrepareQuestionEditCommand(command, lastPage);

    // The index is taken before editing, because an existing question is found again by it once
    // the dialog is done.
    const int questionId = question.GetQuestionIndex();
    int result = status::kCancelled;
    if (isNew) {
        // The same ownership rule as for objectives: a new question must be the one held by
        // newQuestion_.
        std::unique_ptr<CQuestion> owned =
            newQuestion_.get() == &question ? std::move(newQuestion_) : nullptr;
        if (!owned)
            return status::kInternalLogicError;
        // The name saved in the previous pass of NewQuestion's loop is handed to the editor. It is
        // empty for the first question.
        command.SetSavedBefore(savedNewQuestion_);
        result = command.NewQuestion(*itemBank, *objective, std::move(owned));
    } else {
        result = command.EditQuestion(*itemBank, *objective, question);
    }
    if (registry_)
        registry_->SetLastPage(lastPage);
    // The stored question: a new one is in the objective's list once it was added (it keeps its
    // item even when a later write failed), an existing one may have been renamed.
    CQuestion* stored = isNew ? (objective->GetQuestions().PositionOf(&question) >= 0 ? &question : nullptr)
                              : objective->GetQuestions().FindByIndex(questionId);
    if (stored) {
        if (QTreeWidgetItem* item = ItemOfQuestion(*stored))
            item->setText(0, stored->GetDisplayName());
        else if (isNew)
            InsertQuestionItem(objectiveItem, *stored);
    }
    // On failure the tree item has already been updated to match whatever was stored.
    if (result != status::kOk)
        return result;
    const int storedId = stored ? stored->GetQuestionIndex() : questionId;
    setUpdatesEnabled(false);
    // The list read again drops the records the view criteria hide: the question is looked up anew.
    const int arranged = RefilterObjective(itemBankItem, objectiveItem);
    setUpdatesEnabled(true);
    if (arranged != 1)
        return status::kFailed;
    // If the question is still shown, its keywords are loaded and it becomes the caret. Otherwise
    // the caret goes to the objective and kQuestionHiddenByView is returned.
    CQuestion* shown = objective->GetQuestions().FindByIndex(storedId);
    if (shown && ItemOfQuestion(*shown)) {
        result = system_->LoadQuestionKeywords(*shown);
        if (result != status::kOk)
            return result;
        ShowAsCaret(ItemOfQuestion(*shown));
        return status::kOk;
    }
    setCurrentItem(objectiveItem);
    return kQuestionHiddenByView;
}

// The question passed in is the test's record, not the tree's. Its item bank, objectives and
// questions are found by index, and any list that is empty is loaded first.
int CViewTreeItemBank::EditQuestionFromTestList(CQuestion& question) {
    if (!system_)
        return status::kInternalLogicError;
    CItemBankArray* itemBanks = system_->GetItemBankList();
    CItemBank* itemBank = itemBanks ? itemBanks->FindByBankIndex(question.GetItemBankIndex()) : nullptr;
    if (!itemBank) {
        Message(
            QStringLiteral("The target item bank is not found in item bank array. (Internal Logic error)"));
        return status::kInternalLogicError;
    }
    if (itemBank->GetObjectives().IsEmpty() && system_->LoadItemBankObjectives(*itemBank) != status::kOk) {
        Message(QStringLiteral("Error retrieving objectives from the item bank."));
        return status::kFailed;
    }
    CObjective* objective = itemBank->GetObjectives().FindByIndex(question.GetObjectiveIndex());
    if (!objective) {
        Message(QStringLiteral("The target objective is not found. It might have been deleted!"));
        return kTestObjectiveNotFound;
    }
    if (objective->GetQuestions().IsEmpty() &&
        system_->LoadObjectiveQuestions(*itemBank, *objective) != status::kOk) {
        Message(QStringLiteral("Error retrieving questions from itembank."));
        return status::kFailed;
    }

    CQuestionEditCommand command(*system_);
    int lastPage = 0;
    PrepareQuestionEditCommand(command, lastPage);
    const int result = command.EditTestQuestion(*itemBank, *objective, question);
    if (registry_)
        registry_->SetLastPage(lastPage);
    if (result != status::kOk)
        return result;

    // The tree's own record of the question, when the tree shows it.
    CQuestion* shown = objective->GetQuestions().FindByIndex(question.GetQuestionIndex());
    QTreeWidgetItem* item = shown ? ItemOfQuestion(*shown) : nullptr;
    // The question item's parent is its objective item, and that item's parent is the item bank
    // item. The tree is refreshed only when it actually shows the question.
    QTreeWidgetItem* objectiveItem = item ? item->parent() : nullptr;
    QTreeWidgetItem* itemBankItem = objectiveItem ? objectiveItem->parent() : nullptr;
    if (item && itemBankItem) {
        setUpdatesEnabled(false);
        item->setText(0, question.GetDisplayName());
        const int arranged = RefilterObjective(itemBankItem, objectiveItem);
        setUpdatesEnabled(true);
        if (arranged != 1)
            return status::kFailed;
    }
    return status::kOk;
}

void CViewTreeItemBank::OnNewQuestion() {
    if (!system_)
        return;
    // The type last chosen is the default. With auto-prompt on, the dialog writes its choice into
    // type, and the choice becomes the new default. Cancelling makes no question.
    int type = system_->GetNewQuestionType();
    const CUserPreference* preferences = system_->GetPreferences();
    if (preferences && preferences->IsAutoPromptQues()) {
        CQuestionTypeDlg dialog(this);
        dialog.Form().SetResult(&type);
        if (RunQuestionTypeDialog(dialog) != QDialog::Accepted)
            return;
        system_->SetNewQuestionType(type);
    }
    NewQuestion(type);
}

// Opens one new-question editor after another in the caret's objective. The loop stops when an
// edit fails, when the editor drops the question, or when the caret no longer resolves to an
// objective or an item bank.
int CViewTreeItemBank::NewQuestion(int type) {
    QTreeWidgetItem* objectiveItem = GetObjectiveItem(currentItem());
    CItemBank* itemBank = GetItemBankOfItem(objectiveItem);
    CObjective* objective = GetObjectiveOfItem(objectiveItem);
    if (!objectiveItem || !itemBank || !objective || !system_)
        return status::kCancelled;
    if (system_->CheckItemBankAccess(itemBank) != status::kOk)
        return status::kCancelled;
    // The user is asked only when another view is active. Refusing cancels the new question.
    if (!IsPlainQuestionNameView() && !AgreeToQuestionNameView(kDefaultViewQuestion))
        return status::kCancelled;
    // 1 after the full item bank's warning.
    if (system_->IsItemBankFull(itemBank) == 1)
        return status::kCancelled;
    // The objective's questions are loaded once, if its list is empty, and its items are built
    // before the first new question is added.
    if (!IsExpandedOnce(objectiveItem)) {
        if (objective->GetQuestions().IsEmpty() &&
            system_->LoadObjectiveQuestions(*itemBank, *objective) != status::kOk) {
            Message(QStringLiteral("Error retrieving the existing questions in the objective."));
            return status::kFailed;
        }
        SetExpandedOnce(objectiveItem, true);
        LoadQuestionItems(*objective, objectiveItem);
    }
    int objectiveId = 0;
    int itemBankId = 0;
    if (GetSelectedObjectiveIndex(objectiveId) != status::kOk)
        return status::kCancelled;
    int result = status::kOk;
    // Cleared so that the first pass has no earlier name to offer the editor.
    savedNewQuestion_.clear();
    while (result == status::kOk) {
        if (GetSelectedItemBankIndex(itemBankId) != status::kOk)
            break;
        // Each pass makes a fresh question. A true/false question starts with its answer set to 1.
        newQuestion_ = std::make_unique<CQuestion>(type);
        newQuestion_->SetItemBankIndex(itemBankId);
        newQuestion_->SetObjectiveIndex(objectiveId);
        newQuestion_->SetAccessState(itemBank->GetAccessState());
        if (type == kTrueFalseType)
            newQuestion_->SetAnswer(1);
        system_->GetQuestionViewCriteria().SetObjectiveId(objectiveId);
        CQuestion* question = newQuestion_.get();
        result = EditQuestion(*question, true);
        // After this reset, question still points to a live object only if the objective's list
        // took it. The check below compares only its address before anything else uses it.
        newQuestion_.reset();
        // Not stored: the editor has dropped the question.
        if (objective->GetQuestions().PositionOf(question) < 0)
            break;
        // Passed to the editor in the next pass through SetSavedBefore.
        savedNewQuestion_ = question->GetName();
        if (result == status::kOk)
            ShowQuestionPreview(*question);
        // The question stays in the list without its texts.
        question->ClearTexts();
        // A pass ending in any other status, such as kQuestionHiddenByView, also ends the loop
        // through the while condition.
        if (result == status::kOk && GetSelectedObjectiveIndex(objectiveId) != status::kOk)
            break;
    }
    return result;
}

// --- Go to Question ----------------------------------------------------------------------------------

bool CViewTreeItemBank::CanGoToQuestion() {
    CItemBank* itemBank = GetItemBankOfItem();
    const CObjective* objective = GetObjectiveOfItem();
    if (!itemBank || !objective || !system_)
        return false;
    // Opens the item bank as part of the check. Go to Question is offered only when the objective
    // has questions.
    return system_->OpenItemBank(itemBank, false) == status::kOk && !objective->GetQuestions().IsEmpty();
}

void CViewTreeItemBank::OnGoToQuestion() {
    CFindQuestionDlg dialog(this);
    // The dialog opens preset to search by position, starting at position 1.
    dialog.Form().SetMethod(CFindQuestionForm::kByPosition);
    dialog.Form().SetPosition(1);
    if (RunFindQuestionDialog(dialog) != QDialog::Accepted)
        return;
    QTreeWidgetItem* caret = currentItem();
    const int kind = KindOf(caret);
    CObjective* objective = GetObjectiveOfItem(caret);
    if ((kind != tree_kind::kObjective && !tree_kind::IsQuestion(kind)) || !objective) {
        Message(CFindQuestionForm::kNoObjectiveMessage);
        return;
    }
    CItemBank* itemBank = GetItemBankOfItem(caret);
    if (!itemBank || !system_ || system_->OpenItemBank(itemBank, false) != status::kOk)
        Message(QStringLiteral("Error opening item bank."));
    const CQuestionArray& list = objective->GetQuestions();
    if (list.IsEmpty()) {
        Message(CFindQuestionForm::kNoObjectiveMessage);
        return;
    }
    QList<CQuestion*> questions;
    // Copies the objective's question pointers into the list form that FindIn searches.
    for (int i = 0; i < list.GetSize(); ++i)
        questions << list.GetAt(i);
    CQuestion* found = dialog.Form().FindIn(questions);
    QTreeWidgetItem* item = found ? ItemOfQuestion(*found) : nullptr;
    if (!item)
        return;
    // Scrolls the found item to the top of the view before making it the caret.
    scrollToItem(item, QAbstractItemView::PositionAtTop);
    setCurrentItem(item);
}
