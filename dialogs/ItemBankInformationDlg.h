#pragma once

#include "dialogs/ItemBankInformationForm.h"
#include "dialogs/SecondaryUserBoxes.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QBoxLayout;
class QLineEdit;
class QPushButton;

// "Item Bank Information" in its brief form (dlg421): name (edit1709), description (edit1708),
// path (edit1707) and owner (edit836) read-only, Public Read Access (check801), Lock Item Bank
// (check802), the five secondary users (combo844, combo1260-combo1263) and the information statics
// (static233 created, static230 modified, static231 accessed, static237 duplicated, static238 added,
// static235 reference number, static232 objectives). The form holds the rules.
class CItemBankInformationBriefDlg : public QDialog {
public:
    explicit CItemBankInformationBriefDlg(QWidget* parent = nullptr);

    CItemBankInformationBriefForm& GetForm() { return *form_; }
    int exec() override;
    // Builds the controls from the form's inputs; exec does it before the loop runs.
    void Build();
    int Ok();

protected:
    CItemBankInformationBriefDlg(std::unique_ptr<CItemBankInformationBriefForm> form, int dialogId,
                                 QWidget* parent);
    // The full dialog's attribute area, below the common controls; the values chosen there.
    virtual void AddAttributeArea(QBoxLayout* /*layout*/) {}
    virtual void TakeAttributes() {}
    bool IsBrief() const { return dialogId_ == kBriefDialogId; }

private:
    static constexpr int kBriefDialogId = 421;

    void TakeValues();

    std::unique_ptr<CItemBankInformationBriefForm> form_;
    int dialogId_;
    QLineEdit* name_ = nullptr;
    QLineEdit* description_ = nullptr;
    QCheckBox* public_ = nullptr;
    QCheckBox* lock_ = nullptr;
    CSecondaryUserBoxes secondaryUsers_;
};

// The full "Item Bank Information" dialog (dlg104) of New Item Bank and an item bank's properties:
// the brief dialog's controls and the eight attribute lists (combo309-combo316) with their labels
// (static201-static208), and the earlier-format notice (static1264), shown only for such a file.
class CItemBankInformationDlg : public CItemBankInformationBriefDlg {
public:
    explicit CItemBankInformationDlg(QWidget* parent = nullptr);

    CItemBankInformationForm& GetForm() {
        return static_cast<CItemBankInformationForm&>(CItemBankInformationBriefDlg::GetForm());
    }
    static int CheckNameCharacters(const QString& name) {
        return CItemBankInformationForm::CheckNameCharacters(name);
    }

protected:
    void AddAttributeArea(QBoxLayout* layout) override;
    void TakeAttributes() override;

private:
    std::array<QComboBox*, CItemBankInformationForm::kCategoryCount> attributes_{};
};
