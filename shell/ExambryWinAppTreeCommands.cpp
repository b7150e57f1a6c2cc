// The commands of the main menu that the item-bank tree carries out: New Instruction, New Item
// Bank and New Test, the item-bank and question views with their option dialogs, Quick Preview, the
// attribute, keyword and levels commands and the close commands.
#include "model/ItemBank.h"
#include "model/SelectionCriteria.h"
#include "shell/CommandTable.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/ViewTreeItemBank.h"

#include <QAction>

namespace {

namespace id {
constexpr int kNewInstruction = 32610;
constexpr int kNewItemBank = 32611;
constexpr int kNewTest = 32619;
constexpr int kCloseItemBank = 32846;
constexpr int kCloseTest = 32862;
constexpr int kKeywordLabels = 32832;
constexpr int kKeywordList = 32870;
constexpr int kItemBankDifficultyLevels = 32879;
constexpr int kItemBankDiscriminationLevels = 32884;
constexpr int kDefaultDifficultyLevels = 32888;
constexpr int kDefaultDiscriminationLevels = 32887;
constexpr int kAttributeList = 32869;
constexpr int kDefaultAttributeLabels = 32883;
constexpr int kDefaultKeywordLabels = 32877;
constexpr int kDefaultKeywordList = 32875;
// Bound below to an empty handler, so the menu item exists but does nothing.
constexpr int kViewModifiedDate = 3325;
constexpr int kViewCompoundCriteria = 3340;
constexpr int kViewKeywordOptions = 3309;
// Inclusive range. Only the commands for which QuestionViewCode returns nonzero get a handler.
constexpr int kFirstQuestionView = 3310;
constexpr int kLastQuestionView = 3327;
} // namespace id

} // namespace

// Every command bound through bind does nothing without a tree. After the handler runs, the View
// check marks are redrawn, because any tree command may change the current view.
void CExambryWinApp::BindTreeCommands() {
    CMainFrame* frame = mainFrame_.get();
    // Runs a command of the tree when there is one; the View menu's check marks follow.
    const auto bind = [this, frame](int command, std::function<void(CViewTreeItemBank&)> handler) {
        frame->BindCommand(command, [this, handler = std::move(handler)] {
            if (!treeView_)
                return;
            handler(*treeView_);
            ShowViewChecks();
        });
    };
    bind(id::kNewInstruction, [](CViewTreeItemBank& tree) { tree.OnNewInstruction(); });
    bind(id::kNewItemBank, [](CViewTreeItemBank& tree) { tree.OnNewItemBank(); });
    bind(id::kNewTest, [](CViewTreeItemBank& tree) { tree.OnNewTest(); });
    bind(command_id::kQuickPreview, [](CViewTreeItemBank& tree) { tree.OnQuickPreview(); });
    bind(id::kCloseItemBank, [](CViewTreeItemBank& tree) { tree.OnCloseItemBank(); });
    bind(id::kCloseTest, [](CViewTreeItemBank& tree) { tree.CloseTestInList(); });
    bind(id::kKeywordLabels, [](CViewTreeItemBank& tree) { tree.OnKeywordLabels(); });
    bind(id::kKeywordList, [](CViewTreeItemBank& tree) { tree.OnKeywordList(); });
    bind(id::kItemBankDifficultyLevels, [](CViewTreeItemBank& tree) { tree.OnItemBankDifficultyLevels(); });
    bind(id::kItemBankDiscriminationLevels,
         [](CViewTreeItemBank& tree) { tree.OnItemBankDiscriminationLevels(); });
    bind(id::kDefaultDifficultyLevels, [](CViewTreeItemBank& tree) { tree.OnDefaultDifficultyLevels(); });
    bind(id::kDefaultDiscriminationLevels,
         [](CViewTreeItemBank& tree) { tree.OnDefaultDiscriminationLevels(); });
    bind(tree_command::kViewItemBankName, [](CViewTreeItemBank& tree) {
        tree.ViewItemBanksByAttribute(0, CViewTreeItemBank::kCriteriaItemBankName,
                                      tree_command::kViewItemBankName);
    });
    bind(tree_command::kViewItemBankOptions, [](CViewTreeItemBank& tree) { tree.OnViewAttributeOptions(); });
    bind(id::kViewKeywordOptions, [](CViewTreeItemBank& tree) { tree.OnViewByKeywords(); });
    bind(id::kViewCompoundCriteria, [](CViewTreeItemBank& tree) { tree.OnViewByCompoundCriteria(); });
    bind(id::kAttributeList, [](CViewTreeItemBank& tree) { tree.OnAttributeList(); });
    bind(id::kDefaultAttributeLabels, [](CViewTreeItemBank& tree) { tree.OnDefaultAttributeLabels(); });
    bind(id::kDefaultKeywordLabels, [](CViewTreeItemBank& tree) { tree.OnDefaultKeywordLabels(); });
    bind(id::kDefaultKeywordList, [](CViewTreeItemBank& tree) { tree.OnDefaultKeywordList(); });
    // Attributes are numbered from 1, so attribute 1 maps to kFirstAttributeItem and attribute 3
    // to kFirstAttributeItem + 2.
    for (int attribute = 1; attribute <= CItemBank::kAttributeCount; ++attribute)
        bind(tree_command::kFirstAttributeItem - 1 + attribute,
             [attribute](CViewTreeItemBank& tree) { tree.OnViewAttribute(attribute); });
    // Keyword categories follow the same scheme from kFirstKeywordItem: category 2 maps to
    // kFirstKeywordItem + 1.
    for (int category = 1; category <= CSelectionCriteria::kCategoryCount; ++category)
        bind(tree_command::kFirstKeywordItem - 1 + category,
             [category](CViewTreeItemBank& tree) { tree.OnViewKeyword(category); });
    // Question Name (3324) lies among them.
    for (int command = id::kFirstQuestionView; command <= id::kLastQuestionView; ++command)
        if (CViewTreeItemBank::QuestionViewCode(command) != 0)
            bind(command, [command](CViewTreeItemBank& tree) { tree.OnViewQuestionCode(command); });
    // View > Modified Date lists nothing differently: the item is there and does nothing.
    frame->BindCommand(id::kViewModifiedDate, [] {});
}

// The enabled state of the two close commands is asked from the tree each time it is needed.
void CExambryWinApp::AnswerTreeCommandConditions() {
    CCommandConditions& conditions = mainFrame_->CommandConditions();
    CViewTreeItemBank* tree = treeView_.data();
    conditions.canCloseItemBank = [tree] { return tree->CanCloseItemBank(); };
    conditions.canCloseTest = [tree] { return tree->CanCloseTest(); };
}

// A View command is checked only when it equals the tree's current item-bank view or question view
// command; every other command in the ranges is unchecked. At most two distinct commands end up
// checked.
void CExambryWinApp::ShowViewChecks() const {
    if (!mainFrame_ || !treeView_)
        return;
    const int itemBankView = treeView_->GetItemBankViewCommand();
    const int questionView = treeView_->GetQuestionViewCommand();
    const auto show = [this, itemBankView, questionView](int command) {
        // Commands without an action in the frame are skipped.
        if (QAction* action = mainFrame_->FindAction(command))
            action->setChecked(command == itemBankView || command == questionView);
    };
    // The ranges are: attribute items through View Item Bank Name, keyword items through keyword
    // options, then the question views. Compound criteria stands outside these ranges and is
    // handled on its own.
    for (int command = tree_command::kFirstAttributeItem; command <= tree_command::kViewItemBankName;
         ++command)
        show(command);
    for (int command = tree_command::kFirstKeywordItem; command <= id::kViewKeywordOptions; ++command)
        show(command);
    for (int command = id::kFirstQuestionView; command <= id::kLastQuestionView; ++command)
        show(command);
    show(id::kViewCompoundCriteria);
}
