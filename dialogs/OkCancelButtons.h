#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

// The OK (btn1) and Cancel (btn2) row of a dialog: OK runs onOk, which decides whether the dialog
// ends; Cancel rejects it. Gives the row for the dialog's layout.
template <typename OnOk>
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog, OnOk onOk) {
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btn1"));
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btn2"));
    QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return box;
}
