#include "dialogs/LoginDlg.h"

#include "dialogs/SplashWnd.h"
#include "platform/Services.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CLoginDlg::CLoginDlg(bool showSplash, QWidget* parent) : QDialog(parent), showSplash_(showSplash) {
    setObjectName(QStringLiteral("dlg102"));
    setWindowTitle(QStringLiteral("Exambry Login"));

    userName_ = new QLineEdit(this);
    userName_->setObjectName(QStringLiteral("edit893"));
    userName_->setMaxLength(CLoginForm::kMaxFieldLength);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("edit814"));
    password_->setMaxLength(CLoginForm::kMaxFieldLength);
    password_->setEchoMode(QLineEdit::Password);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btn1008"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btn2"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { TryLogin(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("User:"), this), 0, 0);
    fields->addWidget(userName_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Password:"), this), 1, 0);
    fields->addWidget(password_, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    // The box keeps the size of its contents, as a dialog template would.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    userName_->setMinimumWidth(userName_->fontMetrics().averageCharWidth() *
                               (CLoginForm::kMaxFieldLength + 4));
    userName_->setFocus();
    adjustSize();
}

int CLoginDlg::TryLogin() {
    form_.SetUserName(userName_->text());
    form_.SetPassword(password_->text());
    const int status = form_.Attempt();
    if (status == 1) {
        accept();
        return status;
    }
    password_->selectAll();
    password_->setFocus();
    return status;
}

void CLoginDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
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
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return QDialog::keyPressEvent(event);
    if (userName_->hasFocus())
        password_->setFocus();
    else if (password_->hasFocus())
        TryLogin();
}
