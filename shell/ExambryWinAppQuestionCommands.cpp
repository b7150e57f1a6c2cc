// The question, objective and delete commands of the menus and the toolbar, carried out by the
// item-bank tree.
#include "model/Question.h"
#include "shell/CommandTable.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"

#include <utility>

namespace {

constexpr int kNewObjectiveCommand = 32612;
constexpr int kGoToQuestionCommand = 32923;
constexpr int kImportItemBankCommand = 32607;
constexpr int kImportTestCommand = 32608;

// File > New > Question: the command of each question type.
constexpr std::pair<int, int> kNewQuestionCommands[] = {{32615, kTrueFalseType},
                                                        {32616, kMultipleChoiceType},
                                                        {32617, kMatchingType},
                                                        {32618, kFillInType},
                                                        {32614, kEssayProblemType}};

} // namespace

void CExambryWinApp::BindQuestionCommands() {
    CMainFrame* frame = mainFrame_.get();
    const auto onTree = [this](void (*action)(CViewTreeItemBank&)) {
        return [this, action] {
            if (treeView_)
                action(*treeView_);
        };
    };
    frame->BindCommand(kNewObjectiveCommand, onTree([](CViewTreeItemBank& tree) { tree.OnNewObjective(); }));
    frame->BindCommand(command_id::kNewQuestion,
                       onTree([](CViewTreeItemBank& tree) { tree.OnNewQuestion(); }));
    for (const auto& [id, type] : kNewQuestionCommands) {
        frame->BindCommand(id, [this, type = type] {
            if (treeView_)
                treeView_->NewQuestion(type);
        });
    }
    frame->BindCommand(tree_command::kDelete, onTree([](CViewTreeItemBank& tree) { tree.OnEditDelete(); }));
    frame->BindCommand(kGoToQuestionCommand, onTree([](CViewTreeItemBank& tree) { tree.OnGoToQuestion(); }));
    // --- File > Import > Item Bank... and Test... ---
    frame->BindCommand(kImportItemBankCommand,
                       onTree([](CViewTreeItemBank& tree) { tree.OnImportItemBank(); }));
    frame->BindCommand(kImportTestCommand, onTree([](CViewTreeItemBank& tree) { tree.OnImportTest(); }));
}

void CExambryWinApp::ConnectQuestionCommands() {
    CViewTreeItemBank* tree = treeView_.data();
    // The tree's Delete key and its context menus' Delete.
    tree->BindCommand(tree_command::kDelete, [tree] { tree->OnEditDelete(); });
    // The test question list edits its questions through the tree and shows its count there.
    if (CViewListTestQuestion* list = testList_.data()) {
        list->SetQuestionEditor(
            [tree](CQuestion& question) { return tree->EditQuestionFromTestList(question); });
        // Its instruction rows go to the tree's instruction editor.
        list->SetInstructionEditor(
            [tree](CInstruction& instruction) { return tree->EditInstruction(instruction, false); });
        list->SetEntriesDeletedHandler([tree](const CTest& test) { tree->ShowTestQuestionCount(test); });
    }
    mainFrame_->CommandConditions().canGoToQuestion = [tree] { return tree->CanGoToQuestion(); };
}
