#pragma once

#include "dialogs/GenerateTestVersionsForm.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Generate Test Versions" (dialog 112) on its form: edit806 with the up-down buttons btn1703up and
// btn1703down, check1704 and check1706, radio855 and radio859, btn1 Generate, btn2 Cancel and btn14
// Undo Generated. exec() gives IDOK, IDCANCEL (0 as QDialog::Rejected is mapped to it by the
// opener) or 14.
class CGenerateTestVersionsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CGenerateTestVersionsDlg(QWidget* parent = nullptr);

    void SetResultTargets(int& versionCount, int& questionsScrambled, int& answersScrambled) {
        form_.SetResultTargets(versionCount, questionsScrambled, answersScrambled);
    }
    void SetLocked(bool locked) { form_.SetLocked(locked); }
    // Shows the dialog modally: IDOK, IDCANCEL or CGenerateTestVersionsForm::kUndoGenerated.
    int DoModal();

    const CGenerateTestVersionsForm& Form() const { return form_; }

private:
    // The controls from the form's state.
    void ShowForm();
    void EndWith(int result);

    CGenerateTestVersionsForm form_;
    QLineEdit* number_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QCheckBox* questions_ = nullptr;
    QCheckBox* answers_ = nullptr;
    QRadioButton* single_ = nullptr;
    QRadioButton* several_ = nullptr;
    QPushButton* generate_ = nullptr;
    QPushButton* undo_ = nullptr;
};
