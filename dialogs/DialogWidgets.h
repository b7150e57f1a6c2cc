#pragma once

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <initializer_list>

// Small pieces the dialog widgets share: controls carry object names made of their kind and their
// control id ("edit903", "btn1", "combo896"), as the tests and the end-to-end runner find them.
namespace dialog_widgets {

inline QString ControlName(const char* kind, int id) {
    return QString::fromLatin1(kind) + QString::number(id);
}

// Wide enough to show `characters` average characters without scrolling.
inline void ShowCharacters(QWidget* widget, int characters) {
    widget->setMinimumWidth(widget->fontMetrics().averageCharWidth() * characters);
}

// An edit (edit<id>) that takes at most `limit` characters; a password edit shows none of them.
inline QLineEdit* LimitedEdit(QWidget* parent, int id, int limit,
                              QLineEdit::EchoMode echo = QLineEdit::Normal) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(ControlName("edit", id));
    edit->setMaxLength(limit);
    edit->setEchoMode(echo);
    return edit;
}

// A read-only edit (edit<id>) showing the text from its start, the whole text as its tool tip.
inline QLineEdit* ReadOnlyEdit(QWidget* parent, int id, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(ControlName("edit", id));
    edit->setReadOnly(true);
    edit->setCursorPosition(0);
    edit->setToolTip(text);
    return edit;
}

// A read-only edit (edit<id>) for a file's path, wide enough to show the whole path up to about 90
// average characters (and never narrower than 40); a longer path shows its end, the file's name.
// The whole path is its tool tip.
inline QLineEdit* ReadOnlyPathEdit(QWidget* parent, int id, const QString& path) {
    constexpr int kNarrowest = 40;
    constexpr int kWidest = 90;
    QLineEdit* edit = ReadOnlyEdit(parent, id, path);
    const QFontMetrics metrics = edit->fontMetrics();
    const int character = metrics.averageCharWidth();
    // The frame and the text margins take about two characters.
    const int wanted = metrics.horizontalAdvance(path) + 2 * character;
    edit->setMinimumWidth(qBound(kNarrowest * character, wanted, kWidest * character));
    if (wanted > kWidest * character)
        edit->setCursorPosition(static_cast<int>(path.size()));
    return edit;
}

// A value shown for information (static<id>), which the user may select and copy.
inline QLabel* InformationValue(QWidget* parent, int id, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(ControlName("static", id));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// One line of an information group: its label, the value's control id and the value.
struct InformationLine {
    const char* label;
    int id;
    QString value;
};

// The "Information" group of the information dialogs: a label beside each value, in order.
inline QGroupBox* InformationGroup(QWidget* parent, std::initializer_list<InformationLine> lines) {
    auto* group = new QGroupBox(QStringLiteral("Information"), parent);
    auto* layout = new QFormLayout(group);
    for (const InformationLine& line : lines)
        layout->addRow(QString::fromLatin1(line.label), InformationValue(group, line.id, line.value));
    return group;
}

// A check box (check<id>) with its text on the left of the box, as "Public Read Access:".
inline QCheckBox* TextFirstCheckBox(QWidget* parent, const QString& text, int id, bool checked) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(ControlName("check", id));
    box->setLayoutDirection(Qt::RightToLeft);
    box->setChecked(checked);
    return box;
}

// A radio button (radio<id>), checked or not.
inline QRadioButton* RadioButton(QWidget* parent, const QString& text, int id, bool checked) {
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(ControlName("radio", id));
    radio->setChecked(checked);
    return radio;
}

// A push button (btn<id>) with an optional tool tip that Enter never presses for being the default
// button (where Enter breaks a line in a rich-text control, or should press nothing).
inline QPushButton* CommandButton(QWidget* parent, const QString& text, int id,
                                  const QString& tip = QString()) {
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

// The layout of the login-like boxes: `fields` on the left, OK (btn<okId>) over Cancel (btn2) on
// the right, neither of them the default button, so that the dialog decides what Enter does. OK
// runs `onOk`, Cancel rejects the dialog. The box keeps the size of its contents, as a dialog
// template would. Gives OK.
template <typename OnOk>
QPushButton* FieldsBesideOkCancel(QDialog* dialog, QLayout* fields, int okId, OnOk onOk) {
    QPushButton* ok = CommandButton(dialog, QStringLiteral("OK"), okId);
    QPushButton* cancel = CommandButton(dialog, QStringLiteral("Cancel"), 2);
    QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(dialog);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return ok;
}

// The end of a login-like OK with its status: 1 ends the dialog with Accepted; a refusal selects
// `retry` (the password) for another try. Gives the status.
inline int AcceptOrRetry(QDialog* dialog, int status, QLineEdit* retry) {
    if (status == 1) {
        dialog->accept();
        return status;
    }
    retry->selectAll();
    retry->setFocus();
    return status;
}

} // namespace dialog_widgets
