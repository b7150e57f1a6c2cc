/*
 * Builds the Edit User dialog: three line edits, plus a label that shares the name edit's grid
 * cell. The controls are filled from the form the first time the dialog is shown. On OK, or on
 * Enter from the confirmation, the edits are copied back into the form, and the dialog is accepted
 * only when Validate returns 1. The opener must configure the form before the first show, because
 * the controls read it only once.
 */
#include "dialogs/EditUserDlg.h"

#include "dialogs/DialogWidgets.h"
#include "model/ui/HelpWindow.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

CEditUserDlg::CEditUserDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg412"));
    setWindowTitle(CEditUserForm::kEditCaption);

    using dialog_widgets::LimitedEdit;
    // Each edit is given the form's field length as its limit, matching the truncation the form's
    // setters apply.
    name_ = LimitedEdit(this, 893, CEditUserForm::kMaxFieldLength);
    nameText_ = new QLabel(this);
    nameText_->setObjectName(QStringLiteral("static894"));
    nameText_->hide();
    password_ = LimitedEdit(this, 900, CEditUserForm::kMaxFieldLength, QLineEdit::Password);
    confirmation_ = LimitedEdit(this, 901, CEditUserForm::kMaxFieldLength, QLineEdit::Password);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("User Name:"), this), 0, 0);
    fields->addWidget(name_, 0, 1);
    // The name edit and the name label sit in the same cell; FillControls shows exactly one of
    // them.
    fields->addWidget(nameText_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Password:"), this), 1, 0);
    fields->addWidget(password_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Confirm Password:"), this), 2, 0);
    fields->addWidget(confirmation_, 2, 1);
    ok_ = dialog_widgets::FieldsBesideOkCancel(this, fields, 1, [this] { TryAccept(); });
    dialog_widgets::ShowCharacters(name_, CEditUserForm::kMaxFieldLength + 4);
}

void CEditUserDlg::FillControls() {
    setWindowTitle(form_.Caption());
    // The help context depends on whether the dialog is in its Change Password form.
    help::SetHelpDialog(*this, form_.IsChangePasswordMode() ? 413 : 412);
    name_->setText(form_.GetName());
    nameText_->setText(form_.GetNameText());
    name_->setVisible(form_.IsNameEditable());
    nameText_->setVisible(!form_.IsNameEditable());
    password_->setText(form_.GetPassword());
    confirmation_->setText(form_.GetConfirmation());
    // The focus goes to the first field the user can type in: the name for a new account,
    // otherwise the password.
    if (form_.IsNameEditable())
        name_->setFocus();
    else
        password_->setFocus();
}

int CEditUserDlg::TryAccept() {
    // An existing account's name is not read back from the hidden edit, so the form keeps the name
    // it took from the account.
    if (form_.IsNameEditable())
        form_.SetName(name_->text());
    form_.SetPassword(password_->text());
    form_.SetConfirmation(confirmation_->text());
    const int status = form_.Validate();
    if (status == 1)
        accept();
    return status;
}

void CEditUserDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The controls are filled only on the first show, so values typed before a hide and a later
    // show are not overwritten.
    if (opened_)
        return;
    opened_ = true;
    FillControls();
}

void CEditUserDlg::keyPressEvent(QKeyEvent* event) {
    // Enter walks through the fields in order instead of pressing the default button; every other
    // key goes to QDialog.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return QDialog::keyPressEvent(event);
    if (name_->hasFocus())
        password_->setFocus();
    else if (password_->hasFocus())
        confirmation_->setFocus();
    else if (confirmation_->hasFocus() || ok_->hasFocus())
        TryAccept();
}
