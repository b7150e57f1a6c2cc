#pragma once

#include "dialogs/SelectQuizForm.h"

#include <QDialog>

class QComboBox;

// The choice of a course or quiz of the online service: the label (static12509) beside the sorted
// drop-down list (combo12508), OK (btn1) and Cancel (btn2), under the given caption.
class CSelectQuizDlg : public QDialog {
    Q_OBJECT

public:
    CSelectQuizDlg(CSelectQuizForm& form, const QString& title, const QString& label,
                   QWidget* parent = nullptr);

    // What OK does: keeps the chosen entry's position in the form and closes.
    void Choose();

private:
    CSelectQuizForm& form_;
    QComboBox* list_ = nullptr;
};
