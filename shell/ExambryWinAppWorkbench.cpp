// The work window of the application object: its panes made and connected, the commands the tree
// carries out, and the work window set aside and made again around a log-out.
#include "model/ItemBank.h"
#include "model/Test.h"
#include "model/ui/FontResources.h"
#include "richtext/ViewRichEditEx.h"
#include "shell/CommandTable.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/QuickPreview.h"
#include "shell/TreeDragDrop.h"
#include "shell/TreeItemKinds.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchFrames.h"
#include "system/BankSystem.h"

namespace {

// Properties of the View menu and the context menus.
constexpr int kPropertiesCommand = 3338;

} // namespace

CViewTreeItemBank* CExambryWinApp::GetTreeView() const {
    return treeView_.data();
}

CViewListTestQuestion* CExambryWinApp::GetTestQuestionList() const {
    return testList_.data();
}

// Builds the work window through factories whose lambdas record each pane as it is made, then
// wires the tree, the list and the preview to one another and to the frame. Returns 1 on success.
int CExambryWinApp::CreateInitialDocuments() {
    CWorkbenchPaneFactory panes;
    // Each factory keeps a non-owning pointer to its pane before it hands ownership to the
    // overload; that pointer is how the panes are reached afterwards.
    panes.createTreeView = [this] {
        auto tree = std::make_unique<CViewTreeItemBank>();
        treeView_ = tree.get();
        return std::unique_ptr<QWidget>(std::move(tree));
    };
    panes.createTestQuestionList = [this] {
        auto list = std::make_unique<CViewListTestQuestion>(*system_);
        testList_ = list.get();
        return std::unique_ptr<QWidget>(std::move(list));
    };
    panes.createQuickPreview = [this] {
        auto pane = std::make_unique<CViewRichEditEx>();
        // The preview object is owned here, while its rich-edit pane goes to the frame like the
        // other panes.
        quickPreview_ = std::make_unique<CQuickPreview>(*system_, *pane);
        return std::unique_ptr<QWidget>(std::move(pane));
    };
    AdjustWorkbenchPanes(panes);
    const int created = CreateInitialDocuments(panes);
    // When creation reports success but a pane is missing, the method returns 0. Any other result
    // of the overload is passed back unchanged, and nothing is wired.
    if (created != 1 || !treeView_ || !testList_ || !quickPreview_)
        return created == 1 ? 0 : created;

    treeView_->SetBankSystem(system_.get());
    treeView_->SetFontResources(fontResources_.get());
    treeView_->SetQuickPreview(quickPreview_.get());
    treeView_->SetTestQuestionList(testList_.data());
    // Drops from the tree on the test question list (the filter belongs to the list's viewport).
    new CTreeDropFilter(*testList_, [tree = treeView_](const TreeDragRecord& record, int row) {
        if (tree)
            tree->DropOnTestList(record, row);
    });
    treeView_->SetWorkbenchFrame(mainFrame_.get());
    testList_->SetFrame(mainFrame_.get());
    testList_->SetQuickPreview(quickPreview_.get());
    // The list follows the preview only while the tree window is alive and Quick Preview is on.
    // ClearWorkbench marks the window as not alive.
    testList_->SetPreviewFollowing(
        [tree = treeView_.data()] { return tree->IsWindowAlive() && tree->IsQuickPreviewOn(); });
    // The conditions capture the tree pointer, so they are answered only once the panes exist.
    AnswerCommandConditions();
    ConnectQuestionCommands();
    ConnectTestBuildingCommands();
    testList_->InitializeView();
    treeView_->BuildTree();
    return 1;
}

// Leaves the factory as it is; CreateInitialDocuments calls it before any pane is made.
void CExambryWinApp::AdjustWorkbenchPanes(CWorkbenchPaneFactory&) {}

void CExambryWinApp::BindWorkbenchCommands() {
    mainFrame_->BindCommand(command_id::kRefresh, [this] {
        if (treeView_)
            treeView_->OnRefresh();
    });
    mainFrame_->BindCommand(kPropertiesCommand, [this] {
        if (treeView_)
            treeView_->OnProperties();
    });
    BindQuestionCommands();
    BindTestBuildingCommands();
}

void CExambryWinApp::AnswerCommandConditions() {
    CCommandConditions& conditions = mainFrame_->CommandConditions();
    CViewTreeItemBank* tree = treeView_.data();
    CMainFrame* frame = mainFrame_.get();
    CBankSystem* system = system_.get();
    // Each condition keeps the tree, frame and system pointers taken at this moment. All but
    // treeKnown assume those pointers are valid, which holds until DestroyWorkbench resets the
    // conditions.
    conditions.treeKnown = [tree] { return tree != nullptr; };
    conditions.caretKind = [tree] {
        const QTreeWidgetItem* item = tree->currentItem();
        return item ? item->data(0, tree_role::kKind).toInt() : tree_kind::kNone;
    };
    conditions.caretBankAccess = [tree] {
        const CItemBank* bank = tree->GetItemBankOfItem();
        // kNoAccess is returned when the caret is not inside an item bank.
        return bank ? bank->GetAccessState() : static_cast<int>(kNoAccess);
    };
    conditions.caretBankLocked = [tree] {
        const CItemBank* bank = tree->GetItemBankOfItem();
        return bank && bank->IsLocked();
    };
    conditions.caretTestAccess = [tree] {
        const CTest* test = tree->GetTestOfItem();
        return test ? test->GetAccessState() : static_cast<int>(kNoAccess);
    };
    conditions.activePaneKind = [frame] { return frame->GetActivePaneKind(); };
    conditions.currentTestOpen = [system] {
        const CTest* test = system->GetCurrentTest();
        return test && test->IsOpen();
    };
    conditions.expandedItemBankCount = [tree] { return tree->CountExpandedItemBanks(); };
    conditions.canDeleteItemBank = [tree] { return !tree->CanDeleteItemBank(); };
    conditions.canViewByKeyword = [tree] { return tree->CanViewByKeyword(); };
    conditions.caretQuestionLocked = [tree] { return tree->IsCaretQuestionLocked(); };
    AnswerTreeCommandConditions();
}

// Empties the panes but keeps their widgets; RebuildWorkbench fills them again.
void CExambryWinApp::ClearWorkbench() {
    if (!treeView_)
        return;
    if (!treeView_->IsQuickPreviewOn())
        treeView_->ShowPreviewPane(true);
    else
        treeView_->ClearQuickPreview();
    // The window is marked not alive before the clearing, so the list's preview-following test set
    // in CreateInitialDocuments answers false while the tree empties.
    treeView_->SetWindowAlive(false);
    treeView_->ClearTree();
    // testList_ is taken to exist whenever treeView_ does, because CreateInitialDocuments reports
    // success only with both.
    testList_->ClearList();
    testList_->DeleteAllColumns();
}

void CExambryWinApp::RebuildWorkbench() {
    if (!treeView_)
        return;
    if (fontResources_)
        fontResources_->SetTreeView(nullptr);
    treeView_->BuildTree();
    testList_->InitializeView();
    treeView_->viewport()->repaint();
    // The window is marked alive again only after both the tree and the list are rebuilt.
    treeView_->SetWindowAlive(true);
}

// Detaches the tree from the preview, the list and the frame before dropping it, then empties the
// command conditions and frees the preview object.
void CExambryWinApp::DestroyWorkbench() {
    if (treeView_) {
        treeView_->OnDestroy();
        treeView_->SetQuickPreview(nullptr);
        treeView_->SetTestQuestionList(nullptr);
        treeView_->SetWorkbenchFrame(nullptr);
        treeView_ = nullptr;
    }
    if (testList_)
        testList_->SetQuickPreview(nullptr);
    testList_ = nullptr;
    if (mainFrame_)
        mainFrame_->CommandConditions() = CCommandConditions{};
    // Freed last, after both panes have let go of it.
    quickPreview_.reset();
}
