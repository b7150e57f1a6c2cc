// The File > Manage commands of item-bank and test backup files, carried out by the item-bank tree.
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/ViewTreeItemBank.h"

namespace {

namespace id {
constexpr int kAddRestoreItemBank = 32603;
constexpr int kDuplicateBackupItemBank = 32604;
constexpr int kDuplicateBackupTest = 32891;
constexpr int kAddRestoreTest = 32917;
} // namespace id

} // namespace

void CExambryWinApp::BindBackupCommands() {
    CMainFrame* frame = mainFrame_.get();
    const auto bind = [this, frame](int command, std::function<void(CViewTreeItemBank&)> handler) {
        frame->BindCommand(command, [this, handler = std::move(handler)] {
            if (treeView_)
                handler(*treeView_);
        });
    };
    bind(id::kAddRestoreItemBank, [](CViewTreeItemBank& tree) { tree.OnAddRestoreItemBank(); });
    bind(id::kDuplicateBackupItemBank, [](CViewTreeItemBank& tree) { tree.OnDuplicateBackupItemBank(); });
    bind(id::kDuplicateBackupTest, [](CViewTreeItemBank& tree) { tree.OnDuplicateBackupTest(); });
    bind(id::kAddRestoreTest, [](CViewTreeItemBank& tree) { tree.OnAddRestoreTest(); });
}
