#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

// Small pieces the dialog widgets share: controls carry object names made of their kind and their
// control id ("edit903", "btn1", "combo896"), as the tests and the end-to-end runner find them.
namespace dialog_widgets {

inline QString ControlName(const char* kind, int id) {
    return QString::fromLatin1(kind) + QString::number(id);
}

// A button named btn<id> with an optional tool tip that Enter never presses (where Enter breaks a
// line in a rich-text control, or should press nothing).
inline QPushButton* Button(const QString& text, int id, QWidget* parent, const QString& tip = QString()) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(ControlName("btn", id));
    if (!tip.isEmpty())
        button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

// OK (btn<okId>) and Cancel (btn2) in a row; OK runs `onOk`, Cancel rejects the dialog.
template <typename OnOk>
QDialogButtonBox* OkCancel(QDialog* dialog, OnOk onOk, int okId = 1) {
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(ControlName("btn", okId));
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(ControlName("btn", 2));
    QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return box;
}

} // namespace dialog_widgets
