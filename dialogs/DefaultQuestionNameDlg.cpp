/*
 * Builds a one-field dialog whose name is set by SetName before exec and read back through GetName
 * after it closes.
 */
#include "dialogs/DefaultQuestionNameDlg.h"

#include "dialogs/DialogWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CDefaultQuestionNameDlg::CDefaultQuestionNameDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg180"));
    setWindowTitle(QStringLiteral("Default Question Name"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("edit1250"));
    edit_->setMinimumWidth(edit_->fontMetrics().averageCharWidth() * 24);
    QDialogButtonBox* buttons = dialog_widgets::OkCancel(this, [this] { Ok(); });

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Question name:"), this));
    row->addWidget(edit_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CDefaultQuestionNameDlg::SetName(const QString& name) {
    // name_ is set as well, so GetName gives the starting name when the dialog is cancelled.
    name_ = name;
    edit_->setText(name);
}

void CDefaultQuestionNameDlg::Ok() {
    // The text is taken exactly as typed, with no trimming.
    name_ = edit_->text();
    accept();
}
