#pragma once

#include "dialogs/KeywordSelectionForm.h"
#include "platform/Prompt.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;

// The Keyword Selection dialog (dlg1558) on its form: combo1085 "Test Version:", the eight boxes
// check3610 to check3617, btn1 OK and btn2 Cancel. A box shows " Keyword n", followed by the
// category's label when the test has one.
class CKeywordSelectionDlg : public QDialog {
    Q_OBJECT

public:
    // labels: the test's keyword labels of categories 1..8 (may be short or empty).
    CKeywordSelectionDlg(CUserPreference& preferences, int mode, const QStringList& labels = {},
                         QWidget* parent = nullptr);

    // IDOK when a version and two categories were stored in the preferences, else IDCANCEL.
    int DoModal();
    // Cancel and Escape end it with IDCANCEL.
    void reject() override { done(platform::IDCANCEL); }

    const CKeywordSelectionForm& Form() const { return form_; }

private:
    void ShowForm();

    CKeywordSelectionForm form_;
    QComboBox* versions_ = nullptr;
    std::array<QCheckBox*, CKeywordSelectionForm::kCategoryCount> boxes_{};
};
