#pragma once

#include "dialogs/ObjectiveInformationForm.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Objective Information" (dialog 105): name (edit837), description (edit838), date created
// (static233) and total questions (static232); OK (btn1) and Cancel (btn2). The hidden mastery edit
// of the template is carried through by the form. The rules are the form's.
class CObjectiveInformationDlg : public QDialog {
    Q_OBJECT

public:
    explicit CObjectiveInformationDlg(QWidget* parent = nullptr);

    // The opener's inputs.
    void SetObjective(CObjective* objective) { form_.SetObjective(objective); }
    void SetObjectiveList(const CObjectiveArray* list) { form_.SetObjectiveList(list); }
    void SetItemBank(const CItemBank* itemBank) { form_.SetItemBank(itemBank); }
    CObjectiveInformationForm& Form() { return form_; }

    // The dialog's start (exec does it first): the form's values into the controls, OK's state, the
    // name edit's limit or read-only state, and the focus.
    void ShowValues();
    int exec() override;
    int Ok();

private:
    CObjectiveInformationForm form_;
    QLineEdit* name_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLabel* dateCreated_ = nullptr;
    QLabel* totalQuestions_ = nullptr;
    QPushButton* ok_ = nullptr;
};
