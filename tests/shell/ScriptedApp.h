#pragma once

#include "dialogs/EditUserDlg.h"
#include "dialogs/LoginDlg.h"
#include "dialogs/UserListDlg.h"
#include "shell/ExambryWinApp.h"
#include "shell/WorkbenchFrames.h"

#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace shell_testing {

// The application with its modal dialogs driven through their own widgets. Each run of the login
// dialog takes the next scripted attempts (name, password) and cancels when they are used up; the
// User List and Change Password dialogs are handed to the test's functions (none: Cancel).
class ScriptedApp : public CExambryWinApp {
public:
    using CExambryWinApp::CExambryWinApp;

    // One run of the dialog: the attempts typed one after the other.
    std::deque<std::vector<std::pair<QString, QString>>> runs;
    int dialogRuns = 0;
    std::function<int(CUserListDlg&)> userList;
    std::function<int(CEditUserDlg&)> editUser;
    // Changes the makers of the work window's panes before the start-up makes them.
    std::function<void(CWorkbenchPaneFactory&)> workbenchPanes;

protected:
    int RunLoginDialog(CLoginDlg& dialog) override {
        ++dialogRuns;
        dialog.show();
        if (!runs.empty()) {
            const auto attempts = runs.front();
            runs.pop_front();
            for (const auto& [name, password] : attempts) {
                dialog.findChild<QLineEdit*>(QStringLiteral("edit893"))->setText(name);
                dialog.findChild<QLineEdit*>(QStringLiteral("edit814"))->setText(password);
                dialog.findChild<QPushButton*>(QStringLiteral("btn1008"))->click();
                if (dialog.result() == QDialog::Accepted)
                    break;
            }
        }
        if (dialog.result() != QDialog::Accepted)
            dialog.reject();
        return dialog.result();
    }
    int RunUserListDialog(CUserListDlg& dialog) override {
        return userList ? userList(dialog) : QDialog::Rejected;
    }
    int RunEditUserDialog(CEditUserDlg& dialog) override {
        return editUser ? editUser(dialog) : QDialog::Rejected;
    }
    void AdjustWorkbenchPanes(CWorkbenchPaneFactory& panes) override {
        if (workbenchPanes)
            workbenchPanes(panes);
    }
};

// Drives the User List: Add with the Edit User dialog typed in, then OK or Cancel.
inline std::function<int(CUserListDlg&)> AddAccountThenClose(const QString& name, const QString& password,
                                                             const char* closeButton) {
    return [=](CUserListDlg& dialog) {
        dialog.SetEditDialogRunner([=](CEditUserDlg& edit) {
            edit.show();
            edit.findChild<QLineEdit*>(QStringLiteral("edit893"))->setText(name);
            edit.findChild<QLineEdit*>(QStringLiteral("edit900"))->setText(password);
            edit.findChild<QLineEdit*>(QStringLiteral("edit901"))->setText(password);
            edit.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
            return edit.result();
        });
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("btn10"))->click();
        dialog.findChild<QPushButton*>(QString::fromLatin1(closeButton))->click();
        return dialog.result();
    };
}

} // namespace shell_testing
