/*
 * Builds the "Find Question in Objective" dialog on a CFindQuestionForm. exec first copies the
 * form's texts and method into the controls. The radio buttons switch which edit is enabled. OK
 * copies the controls back and asks the form to accept, and the dialog closes only when the form
 * returns 1.
 */
#include "dialogs/FindQuestionDlg.h"

#include "dialogs/DialogWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CFindQuestionDlg::CFindQuestionDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg185"));
    setWindowTitle(QStringLiteral("Find Question in Objective"));

    auto* group = new QGroupBox(QStringLiteral("Method to Find Question"), this);
    byPosition_ = new QRadioButton(QStringLiteral("By Position"), group);
    byPosition_->setObjectName(QStringLiteral("radio1251"));
    byName_ = new QRadioButton(QStringLiteral("By Question Name"), group);
    byName_->setObjectName(QStringLiteral("radio858"));
    position_ = new QLineEdit(group);
    position_->setObjectName(QStringLiteral("edit1252"));
    name_ = new QLineEdit(group);
    name_->setObjectName(QStringLiteral("edit1253"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(byPosition_, 0, 0);
    grid->addWidget(position_, 0, 1);
    grid->addWidget(byName_, 1, 0);
    grid->addWidget(name_, 1, 1);
    // Wide enough for about 24 average characters of the dialog's font.
    name_->setMinimumWidth(name_->fontMetrics().averageCharWidth() * 24);

    // The OK button runs Ok, which decides whether the dialog closes.
    QDialogButtonBox* buttons = dialog_widgets::OkCancel(this, [this] { Ok(); });
    connect(byPosition_, &QRadioButton::clicked, this,
            [this] { ShowEditStates(CFindQuestionForm::kByPosition); });
    connect(byName_, &QRadioButton::clicked, this, [this] { ShowEditStates(CFindQuestionForm::kByName); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CFindQuestionDlg::ShowValues() {
    position_->setText(form_.GetPositionText());
    name_->setText(form_.GetNameText());
    // When the form's method is neither kind, both buttons are left unchecked.
    byPosition_->setChecked(form_.GetMethod() == CFindQuestionForm::kByPosition);
    byName_->setChecked(form_.GetMethod() == CFindQuestionForm::kByName);
    // The dialog always opens with the edits in the "By Position" state.
    ShowEditStates(CFindQuestionForm::kByPosition);
}

int CFindQuestionDlg::exec() {
    ShowValues();
    return QDialog::exec();
}

void CFindQuestionDlg::ShowEditStates(int method) {
    const bool byName = method == CFindQuestionForm::kByName;
    position_->setEnabled(!byName);
    name_->setEnabled(byName);
    (byName ? name_ : position_)->setFocus();
}

int CFindQuestionDlg::Ok() {
    form_.SetPositionText(position_->text());
    form_.SetNameText(name_->text());
    // -1 when neither button is checked. The form then searches by position, because FindIn treats
    // every method other than kByName that way.
    form_.SetMethod(byName_->isChecked()       ? CFindQuestionForm::kByName
                    : byPosition_->isChecked() ? CFindQuestionForm::kByPosition
                                               : -1);
    // Accept parses the position text even when "By Question Name" is chosen, so a bad position
    // refuses either method.
    const int status = form_.Accept();
    if (status == 1) {
        accept();
        return status;
    }
    // Accept refuses only over the position text, so that edit gets the focus with its text
    // selected for retyping.
    position_->setFocus();
    position_->selectAll();
    return status;
}
