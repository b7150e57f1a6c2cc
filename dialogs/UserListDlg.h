#pragma once

#include "dialogs/UserListForm.h"

#include <QDialog>
#include <functional>

class CEditUserDlg;
class QPushButton;
class QTreeWidget;

// The "User List" dialog: the accounts in the list list846 (columns "User", "Date Login",
// "Date Logout", "Status"), the buttons Add (btn10), Edit (btn15, also a double click), Delete
// (btn18), Reset Login (btn1112), Refresh (btn3), OK (btn1) and Cancel (btn2). Neither OK nor Cancel
// saves; the opener does.
class CUserListDlg : public QDialog {
    Q_OBJECT

public:
    // Runs the Edit User dialog modally: its result code.
    using EditDialogRunner = std::function<int(CEditUserDlg& dialog)>;

    explicit CUserListDlg(QWidget* parent = nullptr);

    // The rules; the opener sets the user list, the data folder, the main database and the system
    // object before the dialog is shown.
    CUserListForm& Form() { return form_; }
    // Replaces how the Edit User dialog is run (tests drive it here).
    void SetEditDialogRunner(EditDialogRunner runner) { runEditDialog_ = std::move(runner); }

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnResetLogin();
    void OnRefresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int RunEditUser(CUserInfo& user, const CUserArray* users, bool newUser);
    // Shows the form's rows and its selection, and sets the buttons.
    void ShowRows();
    void UpdateButtons();

    CUserListForm form_;
    EditDialogRunner runEditDialog_;
    QTreeWidget* list_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* reset_ = nullptr;
    bool opened_ = false;
    bool showing_ = false;
};
