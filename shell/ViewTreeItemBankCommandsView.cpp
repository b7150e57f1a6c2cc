// The View commands of the item-bank tree view that choose how item banks and questions are listed,
// the Quick Preview switch, and the close commands.
#include "model/ItemBank.h"
#include "model/SelectionCriteria.h"
#include "model/Status.h"
#include "model/Test.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchPanes.h"
#include "system/BankSystem.h"

using tree_records::Message;

namespace {

// The question views of the View menu and their criteria codes.
struct QuestionView {
    int command;
    int code;
};
constexpr QuestionView kQuestionViews[] = {
    {3324, 22},                                                // Question Name
    {3310, 4},  {3311, 5},  {3312, 6},  {3313, 7},  {3315, 8}, // Question Type: All ... Fill - In
    {3314, 9},                                                 // Essay - Problem
    {3316, 10}, {3317, 11}, {3318, 12}, {3319, 13},            // Level of Difficulty
    {3320, 14}, {3321, 15}, {3322, 16}, {3323, 17},            // Level of Discrimination
    {3326, 18}, {3327, 19},                                    // Discrimination Index
};

// The panes that compose a preview of their own selection.
constexpr int kTestQuestionListPane = 2;

} // namespace

// --- Quick Preview -----------------------------------------------------------------------------------

void CViewTreeItemBank::OnQuickPreview() {
    if (quickPreviewOn_)
        ClearQuickPreview();
    quickPreviewOn_ = !quickPreviewOn_;
    ShowPreviewPane(quickPreviewOn_);
    windowAlive_ = quickPreviewOn_;
    RefreshQuickPreview();
    if (frame_)
        frame_->SetQuickPreviewCheck(quickPreviewOn_);
}

void CViewTreeItemBank::RefreshQuickPreview() {
    if (!quickPreviewOn_)
        return;
    // The test question list composes the preview of its own selection while it is active.
    if (!hasFocus() && frame_ && frame_->GetActivePaneKind() == kTestQuestionListPane)
        return;
    RecomposeQuickPreview();
}

// --- Item-bank views ---------------------------------------------------------------------------------

void CViewTreeItemBank::OnViewAttribute(int attribute) {
    ViewItemBanksByAttribute(attribute, kCriteriaItemBankAttributes,
                             tree_command::kFirstAttributeItem - 1 + attribute);
}

void CViewTreeItemBank::ViewItemBanksByAttribute(int attribute, int criteriaCode, int command) {
    if (!system_)
        return;
    // Choosing the view in force again changes nothing; the name view and the options re-read.
    if (command == itemBankViewCommand_ && command != tree_command::kViewItemBankOptions &&
        command != tree_command::kViewItemBankName)
        return;
    CSelectionCriteria& criteria = system_->GetItemBankViewCriteria();
    criteria.ClearKeywords();
    if (attribute > 0) {
        criteria.SetCategory(attribute - 1, true);
        criteria.SetKeywordValue(attribute - 1, -1);
    }
    criteria.SetFilterActive(criteriaCode != kCriteriaItemBankName);
    if (ApplyItemBankView(criteriaCode, command) == status::kInternalLogicError)
        Message(QStringLiteral("Error redraw the item bank names."));
}

// --- Question views ----------------------------------------------------------------------------------

int CViewTreeItemBank::QuestionViewCode(int command) {
    for (const QuestionView& view : kQuestionViews)
        if (view.command == command)
            return view.code;
    return 0;
}

void CViewTreeItemBank::OnViewQuestionCode(int command) {
    const int code = QuestionViewCode(command);
    if (code == 0 || command == questionViewCommand_)
        return;
    ApplyQuestionView(code, command);
}

void CViewTreeItemBank::OnViewKeyword(int category) {
    if (!system_ || category < 1 || category > CSelectionCriteria::kCategoryCount)
        return;
    const int command = tree_command::kFirstKeywordItem - 1 + category;
    if (command == questionViewCommand_)
        return;
    CSelectionCriteria& criteria = system_->GetQuestionViewCriteria();
    criteria.ClearKeywords();
    criteria.SetCategory(category - 1, true);
    criteria.SetKeywordValue(category - 1, -1);
    ApplyQuestionView(CSelectionCriteria::kCodeViewByKeywords, command, true);
}

void CViewTreeItemBank::ApplyQuestionView(int criteriaCode, int command, bool oneItemBank) {
    if (!system_)
        return;
    QTreeWidgetItem* itemBankItem = oneItemBank ? GetItemBankItem() : nullptr;
    if (oneItemBank && !itemBankItem)
        return;
    questionViewCommand_ = command;
    CSelectionCriteria& criteria = system_->GetQuestionViewCriteria();
    if (criteriaCode != kCriteriaItemBankAttributes &&
        criteriaCode != CSelectionCriteria::kCodeViewByKeywords &&
        criteriaCode != CSelectionCriteria::kCodeCompound)
        criteria.ClearKeywords();
    criteria.SetCode(criteriaCode);

    QTreeWidgetItem* caret = currentItem();
    QTreeWidgetItem* parent = caret ? caret->parent() : nullptr;
    QTreeWidgetItem* grandparent = parent ? parent->parent() : nullptr;
    QTreeWidgetItem* greatGrandparent = grandparent ? grandparent->parent() : nullptr;
    // The flag is put back as it was: with Quick Preview off it stays down.
    const bool alive = windowAlive_;
    windowAlive_ = false;
    setUpdatesEnabled(false);
    if (itemBankItem)
        criteria.SetTargetItem(ToTreeItemHandle(itemBankItem));
    if ((itemBankItem ? RefilterItemBank(itemBankItem) : RefilterAllItemBanks()) != 1)
        Message(QStringLiteral("Error sorting question by criteria."));
    setUpdatesEnabled(true);
    QTreeWidgetItem* intact = GetDeepestIntactItem(caret, parent, grandparent, greatGrandparent);
    if (intact)
        setCurrentItem(intact);
    windowAlive_ = alive;
    if (intact)
        UpdateQuickPreview(intact);
}

// --- Close commands ----------------------------------------------------------------------------------

void CViewTreeItemBank::ClearTree() {
    ++quiet_;
    clear();
    --quiet_;
    instructionFolder_ = itemBankFolder_ = testFolder_ = nullptr;
}

void CViewTreeItemBank::OnCloseItemBank() {
    if (QTreeWidgetItem* item = GetItemBankItem())
        CloseItemBankBranch(item);
}

bool CViewTreeItemBank::CanCloseItemBank() const {
    const QTreeWidgetItem* item = GetItemBankItem();
    return item && IsExpandedOnce(item);
}

bool CViewTreeItemBank::CanCloseTest() const {
    const CTest* test = GetTestOfItem();
    return test && test->IsOpen();
}
