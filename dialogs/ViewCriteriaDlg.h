#pragma once

#include "dialogs/ViewCriteriaForm.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// "View by Attributes" (dlg148), "View by Keywords" (dlg109) and "View by Compound Criteria"
// (dlg1537): a check box, a list and a label per category, And/Or (radio1750/radio1751), and in the
// compound dialog the type, level and date conditions. A category's list is enabled while its box
// is checked.
class CViewCriteriaDlg : public QDialog {
public:
    explicit CViewCriteriaDlg(CViewCriteriaForm::Kind kind, QWidget* parent = nullptr);

    CViewCriteriaForm& GetForm() { return form_; }
    int exec() override;
    void Build();
    int Ok();

private:
    CViewCriteriaForm form_;
    std::array<QCheckBox*, 8> checks_{};
    std::array<QComboBox*, 8> lists_{};
    QRadioButton* and_ = nullptr;
    QComboBox* type_ = nullptr;
    QComboBox* difficulty_ = nullptr;
    QComboBox* discrimination_ = nullptr;
    QLineEdit* date_ = nullptr;
};

class CViewByAttributesDlg : public CViewCriteriaDlg {
public:
    explicit CViewByAttributesDlg(QWidget* parent = nullptr)
        : CViewCriteriaDlg(CViewCriteriaForm::Kind::Attributes, parent) {}
};

class CViewByKeywordsDlg : public CViewCriteriaDlg {
public:
    explicit CViewByKeywordsDlg(QWidget* parent = nullptr)
        : CViewCriteriaDlg(CViewCriteriaForm::Kind::Keywords, parent) {}
};

class CViewByCompoundCriteriaDlg : public CViewCriteriaDlg {
public:
    explicit CViewByCompoundCriteriaDlg(QWidget* parent = nullptr)
        : CViewCriteriaDlg(CViewCriteriaForm::Kind::Compound, parent) {}
};
