// The File > Manage commands: item-bank and test backup files, carried out by the item-bank tree;
// Delete Item Bank, Delete Test and the instruction backup, whose rules the manage commands hold.
#include "dialogs/ImportDlg.h"
#include "model/Status.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/ManageCommands.h"
#include "shell/TreeItemKinds.h"
#include "shell/ViewTreeItemBank.h"

#include <QFileDialog>

namespace {

namespace id {
// Command identifiers the main frame answers; the first group below sends its four straight to the
// tree, and the four in the manage group go through CManageCommands.
constexpr int kDeleteItemBank = 32602;
constexpr int kAddRestoreItemBank = 32603;
constexpr int kDuplicateBackupItemBank = 32604;
constexpr int kDuplicateBackupTest = 32891;
constexpr int kBackupInstructions = 32915;
constexpr int kRestoreInstructions = 32916;
constexpr int kAddRestoreTest = 32917;
constexpr int kDeleteTest = 32918;
} // namespace id

// The instruction-bank file to write (save) or read; empty when the user cancelled.
QString ChooseInstructionBankFile(QWidget* parent, bool save) {
    QFileDialog dialog(parent);
    dialog.setNameFilter(QStringLiteral("Exambry Instruction Bank (*.BKI *.bki)"));
    dialog.setDefaultSuffix(QStringLiteral("bki"));
    // Save mode accepts any name and appends "bki" when the user types no suffix; open mode
    // accepts only a file that already exists.
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A cancelled dialog, or one that returns no file, gives the empty string, which the caller
    // reads as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// The tree's work with its redrawing off: its status.
int WithoutRedraw(CViewTreeItemBank& tree, const std::function<int()>& work) {
    // Painting stays off for the whole work, so a deletion that removes many items is drawn once
    // when updates come back on; the work's status is returned unchanged.
    tree.setUpdatesEnabled(false);
    const int result = work();
    tree.setUpdatesEnabled(true);
    return result;
}

// The tree's side of the manage commands; the tree is not redrawn while it deletes.
CManageHooks TreeHooks(CViewTreeItemBank& tree, QWidget* parent) {
    CManageHooks hooks;
    // Each hook reads the tree's caret when it is called, not when the hooks are built; the tree
    // is held by reference, so the hooks serve only while that tree lives.
    hooks.caretItemBank = [&tree] { return tree.GetItemBankOfItem(); };
    hooks.deleteCaretItemBank = [&tree] {
        QTreeWidgetItem* item = tree.GetItemBankItem();
        CItemBank* itemBank = tree.GetItemBankOfItem(item);
        // Both the item-bank node and its item bank must be found; otherwise the hook returns
        // kCancelled and nothing is deleted.
        return item && itemBank ? WithoutRedraw(tree, [&] { return tree.DeleteItemBank(*itemBank, item); })
                                : status::kCancelled;
    };
    hooks.deleteCaretTest = [&tree] {
        QTreeWidgetItem* item = tree.GetItemIfKind(tree_kind::kTest);
        CTest* test = tree.GetTestOfItem(item);
        return item && test ? WithoutRedraw(tree, [&] { return tree.DeleteTest(*test, item); })
                            : status::kCancelled;
    };
    hooks.chooseInstructionBankFile = [parent](bool save) { return ChooseInstructionBankFile(parent, save); };
    hooks.askYesToAll = [parent](const QString& text) {
        CYesToAllDlg dialog(parent);
        dialog.SetPrompt(text);
        return dialog.exec();
    };
    hooks.instructionsRestored = [&tree] { tree.ShowRestoredInstructions(); };
    return hooks;
}

} // namespace

void CExambryWinApp::BindBackupCommands() {
    CMainFrame* frame = mainFrame_.get();
    const auto bind = [this, frame](int command, std::function<void(CViewTreeItemBank&)> handler) {
        // treeView_ is checked when the command runs, not when it is bound: as a QPointer it reads
        // null while no tree exists or after it was destroyed, and the command then does nothing.
        frame->BindCommand(command, [this, handler = std::move(handler)] {
            if (treeView_)
                handler(*treeView_);
        });
    };
    bind(id::kAddRestoreItemBank, [](CViewTreeItemBank& tree) { tree.OnAddRestoreItemBank(); });
    bind(id::kDuplicateBackupItemBank, [](CViewTreeItemBank& tree) { tree.OnDuplicateBackupItemBank(); });
    bind(id::kDuplicateBackupTest, [](CViewTreeItemBank& tree) { tree.OnDuplicateBackupTest(); });
    bind(id::kAddRestoreTest, [](CViewTreeItemBank& tree) { tree.OnAddRestoreTest(); });

    const auto manage = [this, frame](int command, int (CManageCommands::*run)()) {
        // A fresh CManageCommands is made on every run, over the system object and hooks built for
        // the current tree, and the chosen member is called through its pointer; its status is
        // dropped.
        frame->BindCommand(command, [this, frame, run] {
            if (treeView_ && system_)
                (CManageCommands(*system_, TreeHooks(*treeView_, frame)).*run)();
        });
    };
    manage(id::kDeleteItemBank, &CManageCommands::DeleteItemBank);
    manage(id::kDeleteTest, &CManageCommands::DeleteTest);
    manage(id::kBackupInstructions, &CManageCommands::BackupInstructions);
    manage(id::kRestoreInstructions, &CManageCommands::RestoreInstructions);
}
