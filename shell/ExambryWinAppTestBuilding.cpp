// Edit > Add Selected Question To Test and Edit > Quick Pick Question For Test, carried out by the
// item-bank tree; the tree's Insert and F8 keys run the same commands.
#include "model/Test.h"
#include "shell/CommandTable.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"

void CExambryWinApp::BindTestBuildingCommands() {
    mainFrame_->BindCommand(tree_command::kAddSelectedQuestionToTest, [this] {
        if (treeView_)
            treeView_->OnAddSelectedQuestionToTest();
    });
    mainFrame_->BindCommand(tree_command::kQuickPick, [this] {
        if (treeView_ && treeView_->CanQuickPick())
            treeView_->OnQuickPick();
    });
}

void CExambryWinApp::ConnectTestBuildingCommands() {
    CViewTreeItemBank* tree = treeView_.data();
    tree->BindCommand(tree_command::kAddSelectedQuestionToTest,
                      [tree] { tree->OnAddSelectedQuestionToTest(); });
    tree->BindCommand(tree_command::kQuickPick, [tree] {
        if (tree->CanQuickPick())
            tree->OnQuickPick();
    });
    CCommandConditions& conditions = mainFrame_->CommandConditions();
    conditions.canQuickPick = [tree] { return tree->CanQuickPick(); };
    // Whether the current test may take entries (its owner is the user and it has no versions) is
    // answered with the version commands' conditions.
}
