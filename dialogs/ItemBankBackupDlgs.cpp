/*
 * Qt front ends for the three item-bank backup dialogs, each holding a form that keeps the rules.
 * Each dialog builds its controls in exec, just before showing, from the form's current values, so
 * setters called between construction and exec show up in the controls. OK copies the controls
 * into the form and calls its Submit; only 1 accepts, and any other result leaves the dialog open,
 * except a Save As box closed with no path in the duplicate dialog, which rejects it.
 */
#include "dialogs/ItemBankBackupDlgs.h"

#include "dialogs/DialogWidgets.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using dialog_widgets::ControlName;
using dialog_widgets::InformationValue;
using dialog_widgets::RadioButton;
using dialog_widgets::ReadOnlyEdit;

// The limit on the typed backup password, applied to edit815.
constexpr int kMaxPasswordLength = 20;

} // namespace

// --- Duplicate/Backup Item Bank ----------------------------------------------------------------------

CDuplicateBackupItemBankDlg::CDuplicateBackupItemBankDlg(const QString& itemBankName, QWidget* parent)
    : QDialog(parent), form_(itemBankName) {
    setObjectName(QStringLiteral("dlg167"));
    setWindowTitle(CDuplicateBackupItemBankForm::kCaption);
}

int CDuplicateBackupItemBankDlg::exec() {
    Build();
    return QDialog::exec();
}

void CDuplicateBackupItemBankDlg::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* name = new QFormLayout;
    name->addRow(QStringLiteral("Item Bank:"), InformationValue(this, 2032, form_.GetItemBankName()));
    layout->addLayout(name);
    auto* byOwner = RadioButton(this, QStringLiteral(" Duplicate/Backup By Owner Name"), 854,
                                form_.GetMode() == CDuplicateBackupItemBankForm::kByOwnerName);
    auto* byPassword = RadioButton(this, QStringLiteral(" Duplicate/Backup By Protected Password:"), 858,
                                   form_.GetMode() == CDuplicateBackupItemBankForm::kByPassword);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("edit815"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(kMaxPasswordLength);
    // The password edit starts enabled only when the form's starting mode is by password.
    password_->setEnabled(form_.IsPasswordEnabled());
    connect(byOwner, &QRadioButton::clicked, this,
            [this] { OnModeChosen(CDuplicateBackupItemBankForm::kByOwnerName); });
    connect(byPassword, &QRadioButton::clicked, this,
            [this] { OnModeChosen(CDuplicateBackupItemBankForm::kByPassword); });
    layout->addWidget(byOwner);
    layout->addWidget(byPassword);
    layout->addWidget(password_);
    layout->addWidget(dialog_widgets::OkCancel(this, [this] { Ok(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Either radio button lands here; the edit follows the form's rule, and focus moves only when the
// password becomes editable, so choosing owner name leaves focus where it was.
void CDuplicateBackupItemBankDlg::OnModeChosen(int mode) {
    form_.SetMode(mode);
    password_->setEnabled(form_.IsPasswordEnabled());
    if (form_.IsPasswordEnabled())
        password_->setFocus();
}

// A chooser set through SetFileChooser replaces the Save As box entirely. Otherwise a modal save
// box limited to .bkp files appends "bkp" to a name typed without a suffix and asks before
// overwriting. Cancelling, or accepting with nothing selected, returns empty, which Submit treats
// as keeping the previous path.
QString CDuplicateBackupItemBankDlg::ChooseFile() {
    if (chooser_)
        return chooser_();
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Exambry Item Bank (*.BKP *.bkp)"));
    dialog.setDefaultSuffix(QStringLiteral("bkp"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// The password is copied in first because the form checks it before the Save As box opens. Status
// 1 accepts and kCancelled rejects; an invalid path or a password refusal keeps the dialog open
// for another try. The status is returned so callers can see which case occurred.
int CDuplicateBackupItemBankDlg::Ok() {
    form_.SetPassword(password_->text());
    const int status = form_.Submit([this] { return ChooseFile(); });
    if (status == 1)
        accept();
    else if (status == CDuplicateBackupItemBankForm::kCancelled)
        reject();
    return status;
}

// --- Item Bank Password ------------------------------------------------------------------------------

CItemBankPasswordDlg::CItemBankPasswordDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg172"));
}

int CItemBankPasswordDlg::exec() {
    Build();
    return QDialog::exec();
}

// The caption and the name's label depend on the form's mode, so SetMode must be called before
// exec.
void CItemBankPasswordDlg::Build() {
    setWindowTitle(form_.GetCaption());
    auto* fields = new QFormLayout;
    typed_ = new QLineEdit(this);
    typed_->setObjectName(QStringLiteral("edit813"));
    typed_->setEchoMode(QLineEdit::Password);
    fields->addRow(QStringLiteral("Password:"), typed_);
    fields->addRow(QStringLiteral("File:"), ReadOnlyEdit(this, 816, form_.GetFilePath()));
    auto* nameLabel = new QLabel(form_.GetNameLabel(), this);
    nameLabel->setObjectName(ControlName("static", 1246));
    fields->addRow(nameLabel, ReadOnlyEdit(this, 1247, form_.GetName()));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(dialog_widgets::OkCancel(this, [this] { Ok(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// After a wrong password (the form has already shown its message) the typed text is selected and
// focused, so the next keystrokes replace it.
int CItemBankPasswordDlg::Ok() {
    const int status = form_.Submit(typed_->text());
    if (status == 1) {
        accept();
        return status;
    }
    typed_->selectAll();
    typed_->setFocus();
    return status;
}

// --- Add/Restore Item Bank ---------------------------------------------------------------------------

CAddRestoreItemBankDlg::CAddRestoreItemBankDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg1563"));
    setWindowTitle(CAddRestoreItemBankForm::kCaption);
}

int CAddRestoreItemBankDlg::exec() {
    Build();
    return QDialog::exec();
}

void CAddRestoreItemBankDlg::Build() {
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("File:"), dialog_widgets::ReadOnlyPathEdit(this, 816, form_.GetFileName()));
    fields->addRow(QStringLiteral("Item Bank Name:"), ReadOnlyEdit(this, 1709, form_.GetItemBankName()));
    fields->addRow(QStringLiteral("Date Last Duplicated:"),
                   InformationValue(this, 237, form_.GetDateLastDuplicated()));
    fields->addRow(QStringLiteral("Date Last Added/Restored:"),
                   InformationValue(this, 238, form_.GetDateLastAddedRestored()));
    auto* choices = new QGroupBox(this);
    auto* choiceLayout = new QVBoxLayout(choices);
    auto* add = RadioButton(choices, QStringLiteral("Add New Item Bank"), 1224,
                            form_.GetChoice() == CAddRestoreItemBankForm::kAddNew);
    restore_ = RadioButton(choices, QStringLiteral("Restore Existing Item Bank"), 1225,
                           form_.GetChoice() == CAddRestoreItemBankForm::kRestoreExisting);
    // When restoring is not allowed the button is disabled, and SetChoice never stores the restore
    // choice, so the add button stays the only option.
    restore_->setEnabled(form_.IsRestoreAllowed());
    choiceLayout->addWidget(add);
    choiceLayout->addWidget(restore_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(choices);
    layout->addWidget(dialog_widgets::OkCancel(this, [this] { Ok(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The choice is read from the restore button alone; if the user declines the replace warning,
// Submit returns kDeclined and the dialog stays open.
int CAddRestoreItemBankDlg::Ok() {
    form_.SetChoice(restore_->isChecked() ? CAddRestoreItemBankForm::kRestoreExisting
                                          : CAddRestoreItemBankForm::kAddNew);
    const int status = form_.Submit();
    if (status == 1)
        accept();
    return status;
}
