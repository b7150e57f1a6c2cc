#pragma once

#include "dialogs/ServiceLoginForm.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

// "Lesson Harbor Login": user name (edit893), password shown masked (edit900), the service address
// (combo1258, an editable box), Login (btn1, the default button) and Cancel (btn2). Login closes
// the dialog only after the form accepted the login; a refusal keeps it open with the password
// selected.
class CServiceLoginDlg : public QDialog {
    Q_OBJECT

public:
    CServiceLoginDlg(CServiceLoginForm& form, QWidget* parent = nullptr);

    // What Login does: the form's result.
    int TryLogin();

private:
    CServiceLoginForm& form_;
    QLineEdit* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QComboBox* address_ = nullptr;
};
