/*
 * Two modal Qt dialogs over the backup forms. Each one copies its form's values into controls when
 * exec runs, and on OK copies the controls back into the form so that the form's Submit decides
 * the outcome. Because Build reads the form only once, the opener's forwarded setters must be
 * called before exec. A Submit result of 1 accepts the dialog. Any other result leaves it open for
 * another try, after the form has shown its own message or question.
 */
#include "dialogs/TestBackupDlgs.h"

#include "dialogs/DialogWidgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using dialog_widgets::InformationValue;
using dialog_widgets::RadioButton;
using dialog_widgets::ReadOnlyEdit;

} // namespace

// --- Add/Restore Test --------------------------------------------------------------------------------

CAddRestoreTestDlg::CAddRestoreTestDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg24331"));
    setWindowTitle(CAddRestoreTestForm::kCaption);
}

// Building here rather than in the constructor lets the setters called between construction and
// exec reach the controls.
int CAddRestoreTestDlg::exec() {
    Build();
    return QDialog::exec();
}

void CAddRestoreTestDlg::Build() {
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("File:"), dialog_widgets::ReadOnlyPathEdit(this, 816, form_.GetFileName()));
    fields->addRow(QStringLiteral("Test Name:"), ReadOnlyEdit(this, 1719, form_.GetTestName()));
    fields->addRow(QStringLiteral("Date Last Added/Restored:"),
                   InformationValue(this, 238, form_.GetDateLastAddedRestored()));
    fields->addRow(QStringLiteral("Date Last Duplicated:"),
                   InformationValue(this, 237, form_.GetDateLastDuplicated()));
    auto* choices = new QGroupBox(this);
    auto* choiceLayout = new QVBoxLayout(choices);
    auto* add = RadioButton(choices, QStringLiteral("Add New Test"), 1242,
                            form_.GetChoice() == CAddRestoreTestForm::kAddNewTest);
    // Only the restore button is kept as a member, because Ok reads the choice from it alone and
    // treats an unchecked restore as adding.
    restore_ = RadioButton(choices, QStringLiteral("Restore Existing Test"), 1243,
                           form_.GetChoice() == CAddRestoreTestForm::kRestoreExistingTest);
    // The button is disabled when no test of that name exists, and SetChoice also refuses the
    // restore choice then, so the control and the form cannot disagree.
    restore_->setEnabled(form_.IsRestoreEnabled());
    choiceLayout->addWidget(add);
    choiceLayout->addWidget(restore_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(choices);
    layout->addWidget(dialog_widgets::OkCancel(this, [this] { Ok(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CAddRestoreTestDlg::Ok() {
    form_.SetChoice(restore_->isChecked() ? CAddRestoreTestForm::kRestoreExistingTest
                                          : CAddRestoreTestForm::kAddNewTest);
    // For a restore, Submit asks a Yes/No question first; answering No gives kDeclined, and the
    // dialog stays open with the choice intact.
    const int status = form_.Submit();
    if (status == 1)
        accept();
    return status;
}

// --- Duplicate/Backup Test ---------------------------------------------------------------------------

CDuplicateBackupTestDlg::CDuplicateBackupTestDlg(const QString& testName, QWidget* parent)
    : QDialog(parent), form_(testName) {
    setObjectName(QStringLiteral("dlg24332"));
    setWindowTitle(CDuplicateBackupTestForm::kCaption);
}

int CDuplicateBackupTestDlg::exec() {
    Build();
    return QDialog::exec();
}

void CDuplicateBackupTestDlg::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* name = new QFormLayout;
    name->addRow(QStringLiteral("Test:"), InformationValue(this, 1245, form_.GetTestName()));
    layout->addLayout(name);
    auto* byOwner = RadioButton(this, QStringLiteral(" Duplicate/Backup By Owner Name"), 854,
                                form_.GetMode() == CDuplicateBackupTestForm::kByOwnerName);
    auto* byPassword = RadioButton(this, QStringLiteral(" Duplicate/Backup By Protected Password:"), 858,
                                   form_.GetMode() == CDuplicateBackupTestForm::kByPassword);
    password_ = new QLineEdit(form_.GetPassword(), this);
    password_->setObjectName(QStringLiteral("edit900"));
    password_->setEchoMode(QLineEdit::Password);
    // The form starts in owner-name mode unless changed, so the edit normally starts disabled.
    password_->setEnabled(form_.IsPasswordEnabled());
    connect(byOwner, &QRadioButton::clicked, this,
            [this] { OnModeChosen(CDuplicateBackupTestForm::kByOwnerName); });
    connect(byPassword, &QRadioButton::clicked, this,
            [this] { OnModeChosen(CDuplicateBackupTestForm::kByPassword); });
    layout->addWidget(byOwner);
    layout->addWidget(byPassword);
    layout->addWidget(password_);
    layout->addWidget(dialog_widgets::OkCancel(this, [this] { Ok(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDuplicateBackupTestDlg::OnModeChosen(int mode) {
    form_.SetMode(mode);
    // Disabled, not cleared: the opener takes the text in either mode.
    password_->setEnabled(form_.IsPasswordEnabled());
    // Focus moves to the edit only when it has just become usable, so choosing password mode lets
    // the user type at once.
    if (form_.IsPasswordEnabled())
        password_->setFocus();
}

int CDuplicateBackupTestDlg::Ok() {
    // The text is copied in both modes; Submit checks it only in password mode, and
    // GetPasswordToWrite drops it in the other mode.
    form_.SetPassword(password_->text());
    const int status = form_.Submit();
    if (status == 1)
        accept();
    return status;
}
