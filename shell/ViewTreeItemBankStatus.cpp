// Quick preview, status panes, refresh and view checks of the item-bank tree view.
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestListEx.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/ShellServices.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "platform/Services.h"
#include "shell/ManageCommands.h"
#include "shell/TreeRecords.h"
#include "shell/TreeSync.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchPanes.h"
#include "system/BankSystem.h"

using tree_records::Message;

namespace {

// Keeps the item-bank tree's side panels in step with the caret. The quick preview shows the
// question or instruction under the caret, and the status panes show the caret's text, its item
// bank, its objective and their counts. Refresh re-reads the item banks, question lists,
// instructions and tests through the system object, then reconciles the tree items with them
// through the Sync methods. The view checks decide whether keyword or compound criteria may stay
// in force, given how many item banks are expanded, and ask the user before the views fall back to
// their defaults. Many methods do nothing when system_, frame_ or preview_ is null.
constexpr int kCriteriaViewByKeywords = CSelectionCriteria::kCodeViewByKeywords;
constexpr int kCriteriaCompound = CSelectionCriteria::kCodeCompound;

} // namespace

// --- Quick preview -----------------------------------------------------------------------------------

int CViewTreeItemBank::UpdateQuickPreview(QTreeWidgetItem* item) {
    // Returns 0 only when the preview is off. With the preview on, the result is 1, whether the
    // caret's record was shown or the preview was cleared.
    if (!quickPreviewOn_)
        return 0;
    // A null item falls through both branches to ClearQuickPreview, so a caret on no item empties
    // the preview.
    if (CQuestion* question = item ? GetQuestionOfItem(item) : nullptr) {
        // When the preview already shows this question, the early return avoids reloading and
        // redrawing its texts on every caret event.
        if (preview_ && preview_->IsShowingQuestion(*question))
            return 1;
        ShowQuestionPreview(*question);
        // The tree keeps only the headers of its questions in memory.
        question->ClearTexts();
        return 1;
    }
    if (CInstruction* instruction = item ? GetInstructionOfItem(item) : nullptr) {
        if (preview_ && preview_->IsShowingInstruction(instruction->GetId()))
            return 1;
        // Like the question texts above, the instruction's contents are released once the preview
        // has them.
        ShowInstructionPreview(*instruction);
        instruction->ReleaseContents();
        return 1;
    }
    return ClearQuickPreview();
}

void CViewTreeItemBank::ShowQuestionPreview(CQuestion& question) {
    // ShowQuestionPreview and ShowInstructionPreview can be called directly, so they check the
    // preview switch and pane again.
    if (!quickPreviewOn_ || !preview_)
        return;
    preview_->ShowQuestion(question);
}

void CViewTreeItemBank::ShowInstructionPreview(CInstruction& instruction) {
    if (!quickPreviewOn_ || !preview_)
        return;
    preview_->ShowInstruction(instruction);
}

int CViewTreeItemBank::ClearQuickPreview() {
    if (!quickPreviewOn_)
        return 0;
    // Returns 1 whenever the preview is on, even when there is no preview_ to clear.
    if (preview_)
        preview_->Clear();
    return 1;
}

void CViewTreeItemBank::ShowPreviewPane(bool show) {
    if (frame_)
        frame_->ShowPreviewPane(show);
}

void CViewTreeItemBank::RecomposeQuickPreview() {
    if (!quickPreviewOn_)
        return;
    // ForgetKey drops the preview's record of what it shows. The IsShowing checks in
    // UpdateQuickPreview then cannot short-circuit, and the caret's record is drawn afresh.
    if (preview_)
        preview_->ForgetKey();
    UpdateQuickPreview(currentItem());
}

// --- Status panes ------------------------------------------------------------------------------------

void CViewTreeItemBank::ShowSelectionStatus() {
    QTreeWidgetItem* caret = currentItem();
    // The highlight pane takes column 0 of the caret, or an empty text when there is no caret.
    SetPane(status_pane::kHighlight, caret ? caret->text(0) : QString());
    const CItemBank* itemBank = GetItemBankOfItem(caret);
    // Without a caret, or without an item bank above it, all four bank panes are blanked so they
    // do not keep showing an earlier selection.
    if (!caret || !itemBank) {
        SetPane(status_pane::kItemBank, QString());
        SetPane(status_pane::kObjectives, QString());
        SetPane(status_pane::kObjective, QString());
        SetPane(status_pane::kQuestions, QString());
        return;
    }
    SetPane(status_pane::kItemBank, itemBank->GetName());
    SetPane(status_pane::kObjectives, QStringLiteral("Objectives: %1").arg(itemBank->GetObjectiveCount()));
    // The objective panes are filled only when GetObjectiveOfItem finds an objective for the
    // caret. Otherwise they are blanked while the item bank panes stay filled.
    if (const CObjective* objective = GetObjectiveOfItem(caret)) {
        SetPane(status_pane::kObjective, objective->GetName());
        SetPane(status_pane::kQuestions, QStringLiteral("Questions: %1").arg(objective->GetQuestionCount()));
    } else {
        SetPane(status_pane::kObjective, QString());
        SetPane(status_pane::kQuestions, QString());
    }
}

void CViewTreeItemBank::ShowTestQuestionCount(const CTest& test) {
    SetPane(status_pane::kTestQuestions, QStringLiteral("Test questions: %1").arg(test.GetItemCount()));
}

int CViewTreeItemBank::GetActivePaneKind() const {
    // Without a frame, pane kind 1 is reported.
    return frame_ ? frame_->GetActivePaneKind() : 1;
}

// --- Refresh -----------------------------------------------------------------------------------------

void CViewTreeItemBank::OnRefresh() {
    // Refresh is skipped entirely for an administrator.
    if (IsCurrentUserAdministrator())
        return;
    // The progress scope spans all four refreshes. The item bank view goes first, so that the
    // question refilter runs over the item bank items it has just reconciled.
    const platform::ProgressScope progress(QStringLiteral("Refreshing..."));
    RefreshItemBankView();
    RefreshQuestionView();
    RefreshInstructionItems();
    RefreshTestItems();
}

void CViewTreeItemBank::RefreshItemBankView() {
    if (!system_)
        return;
    // An item bank view criteria with no categories goes back to the name view. Any other criteria
    // re-applies the attribute view under the options command.
    if (system_->GetItemBankViewCriteria().HasNoCategories())
        OnViewItemBankName();
    else
        ApplyItemBankView(kCriteriaItemBankAttributes, tree_command::kViewItemBankOptions);
}

void CViewTreeItemBank::RefreshQuestionView() {
    // RefilterAllItemBanksQuietly puts windowAlive_ back to the value it found. The flag is then
    // forced to true before the preview is redrawn for the caret.
    RefilterAllItemBanksQuietly();
    windowAlive_ = true;
    UpdateQuickPreview(currentItem());
}

void CViewTreeItemBank::RefreshInstructionItems() {
    CMidMainBankEx* main = system_ ? system_->GetMainDatabase() : nullptr;
    CInstructionArray* list = system_ ? system_->GetInstructionList() : nullptr;
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    // A missing object and a failed database refresh give the same message, and the tree items are
    // left untouched.
    if (!main || !list || !user || !instructionFolder_ ||
        main->RefreshInstructionList(*list, user->GetUserId()) != 1) {
        Message(QStringLiteral("Error refreshing Instruction list."));
        return;
    }
    if (SyncInstructionItems(*list) != 1) {
        Message(QStringLiteral("Error redraw the Instruction names."));
        return;
    }
    // An emptied list clears the folder's expand indicator. A non-empty list leaves the indicator
    // as it was.
    if (list->IsEmpty())
        SetItemHasChildren(instructionFolder_, false);
    SortChildItems(instructionFolder_, tree_kind::kInstruction);
}

void CViewTreeItemBank::RefreshTestItems() {
    CMidTestListEx* testList = system_ ? system_->GetTestListDatabase() : nullptr;
    CTestArray* list = system_ ? system_->GetTestList() : nullptr;
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!testList || !list || !user || !testFolder_ ||
        testList->RefreshTestList(*list, user->GetUserId()) != 1) {
        Message(QStringLiteral("Error refreshing test list."));
        return;
    }
    // SyncTestItems returns 0, 1 or 1000. The 1000 it gives when no remembered item survives is
    // not 0, so it passes this check as success.
    if (SyncTestItems(*list) == 0) {
        Message(QStringLiteral("Error redraw the test names."));
        return;
    }
    if (list->IsEmpty())
        SetItemHasChildren(testFolder_, false);
    SortChildItems(testFolder_, tree_kind::kTest);
}

// Returns status::kOk on success. Otherwise it returns the open status, the raw database result
// (tested against 1), kObjectiveItemsNotRedrawn or status::kCancelled.
int CViewTreeItemBank::RefreshObjectives(QTreeWidgetItem* itemBankItem) {
    CItemBank* itemBank = tree_records::RecordAs<CItemBank>(itemBankItem);
    if (!system_ || !itemBank)
        return status::kInternalLogicError;
    int status = system_->OpenItemBank(itemBank, false);
    if (status != status::kOk)
        return status;
    CMidItemBankEx* database = itemBank->GetDatabase();
    status =
        database ? database->RefreshObjectiveList(itemBank->GetObjectives()) : status::kInternalLogicError;
    if (status != 1) {
        Message(QStringLiteral("Error refreshing objective list."));
        return status;
    }
    // After the reload, each objective takes the access state of its item bank.
    for (CObjective& objective : itemBank->GetObjectives())
        objective.SetState(itemBank->GetAccessState());
    // A failed reconcile returns without a message of its own, because ReconcileList has already
    // shown one.
    if (SyncObjectiveItems(itemBankItem, itemBank->GetObjectives()) != 1)
        return kObjectiveItemsNotRedrawn;
    // A failed sort is reported as status::kCancelled, not as an internal error.
    if (SortChildItems(itemBankItem, tree_kind::kObjective) == 0) {
        Message(QStringLiteral("Error sorting objective list."));
        return status::kCancelled;
    }
    return status::kOk;
}

// --- View checks -------------------------------------------------------------------------------------

int CViewTreeItemBank::CheckViewBeforeExpand() {
    // Returns 0 to let the expand go ahead and 1 to stop it.
    if (!system_)
        return 0;
    const CSelectionCriteria& criteria = system_->GetQuestionViewCriteria();
    // Only keyword and compound criteria are tied to one item bank. Any other question view lets
    // the expand proceed.
    if (!criteria.HasCode(kCriteriaViewByKeywords) && !criteria.HasCode(kCriteriaCompound))
        return 0;
    // The criteria may stay when at most one item bank is expanded and the criteria's target item
    // is the one GetItemBankItem(nullptr) returns. With two banks expanded, the user is always
    // asked.
    if (CountExpandedItemBanks() <= 1 && GetItemBankItem(nullptr) &&
        ToTreeItemHandle(GetItemBankItem(nullptr)) == criteria.GetTargetItem())
        return 0;
    // Agreeing resets the question view and returns 0, so the expand proceeds. Declining returns
    // 1.
    return AgreeToQuestionNameView(QStringLiteral("The current view criteria will be set to the default view "
                                                  "(Question Name) after opening (expanding) selected item "
                                                  "bank.\nDo you want to continue?"))
               ? 0
               : 1;
}

// Returns 1 when both views are already the defaults, or after the user agreed and they were
// reset. Returns 0 when there is no system or the user declined.
int CViewTreeItemBank::SetDefaultViewForImport() {
    if (!system_)
        return 0;
    // Each flag is true when that view is not the default and must be reset. With both true, the
    // combined message is shown.
    const bool questionView = !system_->GetQuestionViewCriteria().HasCode(kCriteriaQuestionName);
    const bool itemBankView = !system_->GetItemBankViewCriteria().HasCode(kCriteriaItemBankName);
    if (!questionView && !itemBankView)
        return 1;
    QString text;
    if (questionView && itemBankView)
        text =
            QStringLiteral("The current view criteria will be set to the default view\n(Item Bank Name and "
                           "Question Name) after importing.\nDo you want to continue?");
    else if (questionView)
        text =
            QStringLiteral("The current view criteria will be set to the default view (Question Name) after "
                           "importing.\nDo you want to continue?");
    else
        text =
            QStringLiteral("The current view criteria will be set to the default view (Item Bank Name) after "
                           "importing.\nDo you want to continue?");
    if (platform::Prompt().YesNo(text) != platform::IDYES)
        return 0;
    {
        // The item bank view is reset before the question view, so the question refilter runs over
        // the freshly reconciled item bank items.
        const platform::ProgressScope progress(QStringLiteral("Setting Default View..."));
        if (itemBankView)
            OnViewItemBankName();
        if (questionView)
            OnViewQuestionName();
    }
    // The caret (or the item that took its place) is shown as selected again.
    ShowSelectionStatus();
    return 1;
}

int CViewTreeItemBank::CountExpandedItemBanks() const {
    // A folder marked as having no children counts 0 without its items being looked at.
    if (!itemBankFolder_ || !ItemHasChildren(itemBankFolder_))
        return 0;
    int count = 0;
    // Only direct children of the item bank folder are counted.
    for (int i = 0; i < itemBankFolder_->childCount(); ++i)
        if (itemBankFolder_->child(i)->isExpanded())
            ++count;
    return count;
}

CItemBank* CViewTreeItemBank::GetExpandedItemBank() const {
    if (!itemBankFolder_)
        return nullptr;
    // When several item banks are expanded, the first one in child order is returned.
    for (int i = 0; i < itemBankFolder_->childCount(); ++i)
        if (itemBankFolder_->child(i)->isExpanded())
            return tree_records::RecordAs<CItemBank>(itemBankFolder_->child(i));
    return nullptr;
}

bool CViewTreeItemBank::CanCompoundCriteria() const {
    // Compound criteria need exactly one expanded item bank: both 0 and 2 give false.
    return CountExpandedItemBanks() == 1;
}

bool CViewTreeItemBank::CanViewByKeyword() const {
    const int expanded = CountExpandedItemBanks();
    const CItemBank* caretBank = GetItemBankOfItem(nullptr);
    // With 2 banks expanded the answer is false. With none expanded and the caret inside a bank it
    // is true. With one expanded, the caret's bank must be that one.
    if (expanded > 1 || !caretBank)
        return false;
    return expanded == 0 || caretBank == GetExpandedItemBank();
}

bool CViewTreeItemBank::CanDeleteItemBank() {
    const CItemBank* itemBank = GetItemBankOfItem(nullptr);
    return itemBank && system_ && CManageCommands::IsHeldBySecondaryUser(*itemBank, *system_);
}

bool CViewTreeItemBank::IsCaretQuestionLocked() const {
    QTreeWidgetItem* caret = GetCaretQuestionItem();
    const CQuestion* question = caret ? GetQuestionOfItem(caret) : nullptr;
    return question && IsQuestionLockedForUser(*question);
}

bool CViewTreeItemBank::IsChildOf(const QTreeWidgetItem* item, const QTreeWidgetItem* parent) const {
    if (!parent || !item)
        return false;
    // Only direct children count: a grandchild of parent gives false.
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i) == item)
            return true;
    return false;
}

QTreeWidgetItem* CViewTreeItemBank::GetDeepestIntactItem(QTreeWidgetItem* item, QTreeWidgetItem* parent,
                                                         QTreeWidgetItem* grandparent,
                                                         QTreeWidgetItem* greatGrandparent) const {
    // IsChildOf is the link test handed to DeepestIntactItem, so each step down the remembered
    // chain counts only if the item is still a direct child of the one above it.
    return tree_sync::DeepestIntactItem(
        item, parent, grandparent, greatGrandparent,
        [this](QTreeWidgetItem* child, QTreeWidgetItem* of) { return IsChildOf(child, of); });
}
