#pragma once

#include "dialogs/EditUserForm.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// The "Edit User" dialog, captioned "Change Password" in its password form: the name (edit893,
// shown for a new account only; an existing account's name is the text static894), the password
// (edit900) and its confirmation (edit901), OK (btn1) and Cancel (btn2). Enter in the name moves to
// the password, in the password to the confirmation, in the confirmation (or on OK) validates; a
// refusal keeps the dialog open.
class CEditUserDlg : public QDialog {
    Q_OBJECT

public:
    explicit CEditUserDlg(QWidget* parent = nullptr);

    // The rules; the opener sets the account, the list, the new-account and the password-form
    // flags before the dialog is shown.
    CEditUserForm& Form() { return form_; }

    // OK with the fields' values: the form's result (1 ends the dialog with Accepted).
    int TryAccept();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Fills the controls from the form (the dialog's opening).
    void FillControls();

    CEditUserForm form_;
    QLineEdit* name_ = nullptr;
    QLabel* nameText_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* confirmation_ = nullptr;
    QWidget* ok_ = nullptr;
    bool opened_ = false;
};
