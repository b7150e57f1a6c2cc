/*
 * Builds and runs the item bank information dialog in two variants sharing one class: the brief
 * one and the full one, which adds an earlier-format notice and an attribute area of combo boxes.
 * Both build their controls in exec from the form after its Init, and OK copies every control back
 * into the form before Submit, accepting only on 1. The form is held by pointer so the full dialog
 * can supply its derived form while the shared code reads and writes through the brief form's
 * interface.
 */
#include "dialogs/ItemBankInformationDlg.h"

#include "dialogs/DialogWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using dialog_widgets::ControlName;
using dialog_widgets::ReadOnlyEdit;
using dialog_widgets::ShowCharacters;

} // namespace

// The brief variant owns a brief form and names itself from kBriefDialogId.
CItemBankInformationBriefDlg::CItemBankInformationBriefDlg(QWidget* parent)
    : CItemBankInformationBriefDlg(std::make_unique<CItemBankInformationBriefForm>(), kBriefDialogId,
                                   parent) {}

CItemBankInformationBriefDlg::CItemBankInformationBriefDlg(
    std::unique_ptr<CItemBankInformationBriefForm> form, int dialogId, QWidget* parent)
    : QDialog(parent), form_(std::move(form)), dialogId_(dialogId) {
    setObjectName(ControlName("dlg", dialogId));
    setWindowTitle(CItemBankInformationBriefForm::kCaption);
}

int CItemBankInformationBriefDlg::exec() {
    Build();
    return QDialog::exec();
}

void CItemBankInformationBriefDlg::Build() {
    CItemBankInformationBriefForm& form = *form_;
    // Init must run before any getter, since the owner flag, the name's limit and OK's enabled
    // state all come from it.
    form.Init();
    // For a user who is not the owner, the two check boxes and the secondary-user list are built
    // disabled.
    const bool owner = form.AreOwnerControlsEnabled();

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    name_ = new QLineEdit(form.GetName(), this);
    name_->setObjectName(QStringLiteral("edit1709"));
    name_->setMaxLength(form.GetNameLimit());
    name_->setReadOnly(form.IsNameReadOnly());
    ShowCharacters(name_, CItemBankInformationBriefForm::kMaxNameLength);
    fields->addRow(QStringLiteral("Name:"), name_);
    description_ = new QLineEdit(form.GetDescription(), this);
    description_->setObjectName(QStringLiteral("edit1708"));
    description_->setMaxLength(CItemBankInformationBriefForm::kMaxDescriptionLength);
    fields->addRow(QStringLiteral("Description:"), description_);
    fields->addRow(QStringLiteral("Path:"), ReadOnlyEdit(this, 1707, form.GetPath()));
    fields->addRow(QStringLiteral("Owner:"), ReadOnlyEdit(this, 836, form.GetOwnerName()));
    layout->addLayout(fields);
    // Only the full variant adds the earlier-format notice, and it stays hidden unless the form
    // reports it.
    if (!IsBrief()) {
        auto* notice = new QLabel(CItemBankInformationForm::kEarlierFormatNotice, this);
        notice->setObjectName(QStringLiteral("static1264"));
        notice->setVisible(form.IsEarlierFormatNoticeShown());
        layout->addWidget(notice);
    }

    auto* checks = new QHBoxLayout;
    using dialog_widgets::TextFirstCheckBox;
    public_ = TextFirstCheckBox(this, QStringLiteral("Public Read Access:"), 801, form.GetPublicReadAccess());
    public_->setEnabled(owner);
    lock_ = TextFirstCheckBox(this, QStringLiteral("Lock Item Bank:"), 802, form.GetLockItemBank());
    lock_->setEnabled(owner);
    checks->addWidget(public_);
    checks->addWidget(lock_);
    checks->addStretch();
    layout->addLayout(checks);

    auto* middle = new QHBoxLayout;
    QGroupBox* users = secondaryUsers_.Create(this, form.SecondaryUsers(), owner);
    middle->addWidget(users);

    middle->addWidget(dialog_widgets::InformationGroup(
        this,
        {
            {"Date Created:", 233, form.GetDateCreated()},
            {"Date Last Modified:", 230, form.GetDateModified()},
            {"Date Last Accessed:", 231, form.GetDateAccessed()},
            {"Date Last Duplicated:", 237, form.GetDateLastDuplicated()},
            {IsBrief() ? "Date Last Added:" : "Date Last Added/Restored:", 238, form.GetDateLastAdded()},
            {"Reference Number:", 235, form.GetReferenceNumber()},
            {"Total Objectives:", 232, form.GetTotalObjectives()},
        }));
    layout->addLayout(middle);

    // The full dialog overrides this to add one combo box per attribute category.
    AddAttributeArea(layout);

    QDialogButtonBox* buttons = dialog_widgets::OkCancel(this, [this] { Ok(); });
    // OK's enabled state is fixed from the form when the dialog is built and does not change while
    // it is open.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(form.IsOkEnabled());
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Every control is read back, including the secondary users and the attributes through their own
// helpers, so Submit sees all edits at once.
void CItemBankInformationBriefDlg::TakeValues() {
    form_->SetName(name_->text());
    form_->SetDescription(description_->text());
    form_->SetPublicReadAccess(public_->isChecked());
    form_->SetLockItemBank(lock_->isChecked());
    secondaryUsers_.TakeSelections(form_->SecondaryUsers());
    TakeAttributes();
}

int CItemBankInformationBriefDlg::Ok() {
    TakeValues();
    const int status = form_->Submit();
    if (status == 1)
        accept();
    return status;
}

// --- Full dialog ---------------------------------------------------------------------------------

CItemBankInformationDlg::CItemBankInformationDlg(QWidget* parent)
    : CItemBankInformationBriefDlg(std::make_unique<CItemBankInformationForm>(), 104, parent) {}

void CItemBankInformationDlg::AddAttributeArea(QBoxLayout* layout) {
    CItemBankInformationForm& form = GetForm();
    auto* area = new QGroupBox(QStringLiteral("Attributes"), this);
    auto* rows = new QFormLayout(area);
    // Categories are numbered from 1, giving label ids from 201, combo ids from 309 and array
    // slots from 0. Example: category 3 becomes static203, combo311 and attributes_[2].
    for (int category = 1; category <= CItemBankInformationForm::kCategoryCount; ++category) {
        auto* label = new QLabel(form.GetAttributeLabel(category), area);
        label->setObjectName(ControlName("static", 200 + category));
        auto* box = new QComboBox(area);
        box->setObjectName(ControlName("combo", 308 + category));
        for (const CItemBankInformationForm::AttributeChoice& choice : form.GetAttributeChoices(category))
            box->addItem(choice.name, choice.index);
        box->setCurrentIndex(form.GetAttributeSelection(category));
        rows->addRow(label, box);
        attributes_[category - 1] = box;
    }
    layout->addWidget(area);
}

void CItemBankInformationDlg::TakeAttributes() {
    // Stores each combo's position as its category's selection; attributes_ is filled by
    // AddAttributeArea during Build, which runs before OK can be pressed.
    for (int category = 1; category <= CItemBankInformationForm::kCategoryCount; ++category)
        GetForm().SetAttributeSelection(category, attributes_[category - 1]->currentIndex());
}
