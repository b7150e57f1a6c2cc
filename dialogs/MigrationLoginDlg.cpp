/*
 * Builds the login dialog for a previous installation around a CMigrationLoginForm. The user and
 * directory edits are read-only and show the form's values. The password edit is masked and
 * limited to the form's field length. The values are copied into the controls on the first show
 * only, and focus then goes to the password. TryAccept gives the typed password to the form and
 * passes the form's result to AcceptOrRetry together with the password edit.
 */
#include "dialogs/MigrationLoginDlg.h"

#include "dialogs/DialogWidgets.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

CMigrationLoginDlg::CMigrationLoginDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg1561"));
    setWindowTitle(CMigrationLoginForm::kCaption);

    user_ = new QLineEdit(this);
    user_->setObjectName(QStringLiteral("edit893"));
    user_->setReadOnly(true);
    password_ =
        dialog_widgets::LimitedEdit(this, 814, CMigrationLoginForm::kMaxFieldLength, QLineEdit::Password);
    directory_ = new QLineEdit(this);
    directory_->setObjectName(QStringLiteral("edit1226"));
    directory_->setReadOnly(true);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(CMigrationLoginForm::kPrompt, this), 0, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("User:"), this), 1, 0);
    fields->addWidget(user_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Password:"), this), 2, 0);
    fields->addWidget(password_, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Exambry Directory:"), this), 3, 0);
    fields->addWidget(directory_, 3, 1);
    dialog_widgets::FieldsBesideOkCancel(this, fields, 1008, [this] { TryAccept(); });
}

void CMigrationLoginDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later show events leave the controls' texts and the focus as they are.
    if (opened_)
        return;
    opened_ = true;
    user_->setText(form_.GetUserName());
    directory_->setText(form_.GetDirectory());
    password_->setFocus();
}

int CMigrationLoginDlg::TryAccept() {
    // SetPassword cuts the text to kMaxFieldLength characters before Check compares it.
    form_.SetPassword(password_->text());
    return dialog_widgets::AcceptOrRetry(this, form_.Check(), password_);
}

void CMigrationLoginDlg::keyPressEvent(QKeyEvent* event) {
    // Only Return and Enter are intercepted; every other key gets QDialog's handling.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return QDialog::keyPressEvent(event);
    // Return and Enter are consumed here, so they never reach the default button; outside the
    // password edit they do nothing.
    if (password_->hasFocus())
        TryAccept();
}
