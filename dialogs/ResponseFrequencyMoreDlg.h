#pragma once

#include "dialogs/AnalysisPageForms.h"

#include <QDialog>

class QTableWidget;

// "More Response Frequencies" (dialog 142): the list list1031 with the columns "Choice", "Last" and
// "Cumulative", one row per choice of the question; OK (btn1) and Cancel (btn2). It only displays.
class CResponseFrequencyMoreDlg : public QDialog {
    Q_OBJECT

public:
    explicit CResponseFrequencyMoreDlg(QWidget* parent = nullptr);

    // The question and the Response Frequencies page's row (0 when it shows none).
    void SetQuestion(CQuestion* question, int position) { form_.SetQuestion(question, position); }
    // Fills the list (exec does it first).
    void ShowValues();
    int exec() override;

private:
    CResponseFrequencyMoreForm form_;
    QTableWidget* list_ = nullptr;
};
