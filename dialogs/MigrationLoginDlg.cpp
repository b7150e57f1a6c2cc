#include "dialogs/MigrationLoginDlg.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CMigrationLoginDlg::CMigrationLoginDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg1561"));
    setWindowTitle(CMigrationLoginForm::kCaption);

    user_ = new QLineEdit(this);
    user_->setObjectName(QStringLiteral("edit893"));
    user_->setReadOnly(true);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("edit814"));
    password_->setMaxLength(CMigrationLoginForm::kMaxFieldLength);
    password_->setEchoMode(QLineEdit::Password);
    directory_ = new QLineEdit(this);
    directory_->setObjectName(QStringLiteral("edit1226"));
    directory_->setReadOnly(true);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btn1008"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btn2"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { TryAccept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(CMigrationLoginForm::kPrompt, this), 0, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("User:"), this), 1, 0);
    fields->addWidget(user_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Password:"), this), 2, 0);
    fields->addWidget(password_, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Exambry Directory:"), this), 3, 0);
    fields->addWidget(directory_, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CMigrationLoginDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (opened_)
        return;
    opened_ = true;
    user_->setText(form_.GetUserName());
    directory_->setText(form_.GetDirectory());
    password_->setFocus();
}

int CMigrationLoginDlg::TryAccept() {
    form_.SetPassword(password_->text());
    const int status = form_.Check();
    if (status == 1) {
        accept();
        return status;
    }
    password_->selectAll();
    password_->setFocus();
    return status;
}

void CMigrationLoginDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return QDialog::keyPressEvent(event);
    if (password_->hasFocus())
        TryAccept();
}
