#pragma once

#include "dialogs/LoginForm.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The "Exambry Login" dialog: user name (edit893) and password (edit814), OK (btn1008, not the
// default button) and Cancel (btn2). Enter in the user-name field moves to the password field,
// Enter in the password field or OK tries the login; a failed attempt keeps the dialog open with
// the password selected. The dialog ends with Accepted only after a successful login.
class CLoginDlg : public QDialog {
    Q_OBJECT

public:
    explicit CLoginDlg(bool showSplash, QWidget* parent = nullptr);

    // The rules and the fields' values; the login sequence fills its user list, database, data
    // folder, databases-current flag and result place before the dialog runs.
    CLoginForm& Form() { return form_; }

    // The login attempt with the fields' values (what OK does): the form's result.
    int TryLogin();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CLoginForm form_;
    bool showSplash_ = false;
    bool opened_ = false;
    QLineEdit* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
};
