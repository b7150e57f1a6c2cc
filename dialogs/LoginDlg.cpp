/*
 * Shows the login dialog around a CLoginForm. The two edits feed the form's name and password. OK
 * and Enter in the password field both go through TryLogin, and AcceptOrRetry turns the form's
 * Attempt result into closing or staying open. Only the first show brings the window forward, may
 * start the splash screen and warns when the databases wait for an upgrade.
 */
#include "dialogs/LoginDlg.h"

#include "dialogs/DialogWidgets.h"
#include "dialogs/SplashWnd.h"
#include "platform/Services.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

CLoginDlg::CLoginDlg(bool showSplash, QWidget* parent) : QDialog(parent), showSplash_(showSplash) {
    setObjectName(QStringLiteral("dlg102"));
    setWindowTitle(QStringLiteral("Exambry Login"));

    using dialog_widgets::LimitedEdit;
    userName_ = LimitedEdit(this, 893, CLoginForm::kMaxFieldLength);
    password_ = LimitedEdit(this, 814, CLoginForm::kMaxFieldLength, QLineEdit::Password);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("User:"), this), 0, 0);
    fields->addWidget(userName_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Password:"), this), 1, 0);
    fields->addWidget(password_, 1, 1);
    dialog_widgets::FieldsBesideOkCancel(this, fields, 1008, [this] { TryLogin(); });
    dialog_widgets::ShowCharacters(userName_, CLoginForm::kMaxFieldLength + 4);
    userName_->setFocus();
    adjustSize();
}

// Copies the edits into the form right before each attempt, so Attempt always sees the current
// texts.
int CLoginDlg::TryLogin() {
    form_.SetUserName(userName_->text());
    form_.SetPassword(password_->text());
    return dialog_widgets::AcceptOrRetry(this, form_.Attempt(), password_);
}

void CLoginDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // showEvent runs on every show; opened_ limits the activation, splash and upgrade message to
    // the first one.
    if (opened_)
        return;
    opened_ = true;
    activateWindow();
    raise();
    if (showSplash_) {
        CSplashWnd::EnableSplashScreen(true);
        CSplashWnd::ShowSplashScreen(this);
    }
    if (!form_.AreDatabasesCurrent())
        platform::Prompt().Ok(CLoginForm::kUpgradeMessage);
}

void CLoginDlg::keyPressEvent(QKeyEvent* event) {
    // Enter never reaches QDialog, so no default button fires; when neither edit has focus, Enter
    // does nothing.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return QDialog::keyPressEvent(event);
    if (userName_->hasFocus())
        password_->setFocus();
    else if (password_->hasFocus())
        TryLogin();
}
