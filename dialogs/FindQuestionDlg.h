#pragma once

#include "dialogs/FindQuestionForm.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

// "Find Question in Objective" (dialog 185): the method radio buttons "By Position" (radio1251) and
// "By Question Name" (radio858), the position (edit1252) and name (edit1253) edits, OK (btn1) and
// Cancel (btn2). The chosen method's edit is enabled and takes the focus.
class CFindQuestionDlg : public QDialog {
    Q_OBJECT

public:
    explicit CFindQuestionDlg(QWidget* parent = nullptr);

    // The opener sets the values before exec and reads them after Accepted.
    CFindQuestionForm& Form() { return form_; }

    // Shows the form's values in the controls (exec does it first).
    void ShowValues();
    int exec() override;
    // OK: the form takes the controls' values; Accepted when they pass.
    int Ok();

private:
    // Enables the edit of the method, gives it the focus and disables the other.
    void ShowEditStates(int method);

    CFindQuestionForm form_;
    QRadioButton* byPosition_ = nullptr;
    QRadioButton* byName_ = nullptr;
    QLineEdit* position_ = nullptr;
    QLineEdit* name_ = nullptr;
};
