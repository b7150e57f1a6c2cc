/*
 * Builds the About box: a group holding a standard style icon beside the version line, and an OK
 * button that accepts the dialog.
 */
#include "dialogs/AboutDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg100"));
    setWindowTitle(QStringLiteral("About Exambry"));

    auto* group = new QGroupBox(this);
    auto* icon = new QLabel(group);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    auto* version = new QLabel(kVersionLine, group);
    version->setObjectName(QStringLiteral("versionLine"));
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(icon);
    // Stretch 1 gives the version label all the width the icon does not take.
    groupLayout->addWidget(version, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btn1"));
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
