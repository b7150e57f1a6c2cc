/*
 * Shows the form's sorted entries in a drop-down list, each item carrying its position in the
 * caller's list as data, and starts on the form's initial row. OK passes the list's current row to
 * the form, which maps it back to the caller's position. Cancel leaves the form's chosen index as
 * the constructor set it.
 */
#include "dialogs/SelectQuizDlg.h"

#include "dialogs/DialogWidgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kEntryCharacters = 56;

} // namespace

CSelectQuizDlg::CSelectQuizDlg(CSelectQuizForm& form, const QString& title, const QString& label,
                               QWidget* parent)
    : QDialog(parent), form_(form) {
    setObjectName(QStringLiteral("dlg12005"));
    setWindowTitle(title.isEmpty() ? CSelectQuizForm::kDefaultCaption : title);

    list_ = new QComboBox(this);
    list_->setObjectName(dialog_widgets::ControlName("combo", 12508));
    for (const CSelectQuizForm::Entry& entry : form.SortedEntries())
        list_->addItem(entry.text, entry.position);
    list_->setCurrentIndex(form.InitialRow());
    list_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Half the entry width, in characters, is the least width the list keeps.
    list_->setMinimumContentsLength(kEntryCharacters / 2);
    auto* caption = new QLabel(label.isEmpty() ? CSelectQuizForm::kDefaultLabel : label, this);
    caption->setObjectName(dialog_widgets::ControlName("static", 12509));
    caption->setBuddy(list_);

    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(list_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(dialog_widgets::OkCancel(this, [this] { Choose(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CSelectQuizDlg::Choose() {
    form_.Choose(list_->currentIndex());
    accept();
}
