#pragma once

#include "dialogs/ReportPrintForm.h"
#include "platform/Prompt.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The Print dialog (dlg1557) on its form: radio1098 to radio1103, the header edit1105 (label
// static1218) and footer edit1106 (label static1219), check1107 "Print Date:", check1108 "Print
// Page Number:", the read-only names edit1709 (item bank) and edit1719 (test), btn1 OK and btn2
// Cancel.
class CReportPrintDlg : public QDialog {
    Q_OBJECT

public:
    CReportPrintDlg(CUserPreference& preferences, IReportPrintHost& host, int mode,
                    QWidget* parent = nullptr);

    // IDOK when the test or item-bank details are to be printed or previewed, else IDCANCEL.
    int DoModal();
    // Cancel and Escape end it with IDCANCEL.
    void reject() override { done(platform::IDCANCEL); }

    const CReportPrintForm& Form() const { return form_; }

private:
    // The controls from the form's state, and the edits back into it.
    void ShowForm();
    void TakeFields();

    CReportPrintForm form_;
    std::array<QRadioButton*, CReportPrintForm::kKindCount> kinds_{};
    QLineEdit* header_ = nullptr;
    QLineEdit* footer_ = nullptr;
    QLabel* headerLabel_ = nullptr;
    QLabel* footerLabel_ = nullptr;
    QCheckBox* date_ = nullptr;
    QCheckBox* pageNumber_ = nullptr;
    QLineEdit* itemBank_ = nullptr;
    QLineEdit* test_ = nullptr;
};
