#pragma once

#include "dialogs/MigrationLoginForm.h"

#include <QDialog>

class QLineEdit;

// The "Exambry Login" box before a migration: the previous Administrator's name (read-only
// edit893), the password (edit814), the previous installation's directory (read-only edit1226), OK
// (btn1008) and Cancel (btn2). OK, or Enter in the password, checks the password; a wrong one is
// selected for another try. Enter elsewhere does nothing.
class CMigrationLoginDlg : public QDialog {
    Q_OBJECT

public:
    explicit CMigrationLoginDlg(QWidget* parent = nullptr);

    // The rules; the opener sets the directory and the account before the dialog is shown.
    CMigrationLoginForm& Form() { return form_; }

    // OK with the password typed: the form's result (1 ends the dialog with Accepted).
    int TryAccept();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CMigrationLoginForm form_;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* directory_ = nullptr;
    bool opened_ = false;
};
