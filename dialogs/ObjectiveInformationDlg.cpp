/*
 * Builds the Objective Information dialog around a CObjectiveInformationForm. exec first calls
 * ShowValues, which has the form load the objective. ShowValues then copies the form's values and
 * states into the controls: the texts, the name limit, whether OK is enabled, whether the name is
 * read-only, and the focus. OK runs Ok, which hands the edited name and description to the form
 * and closes with Accepted only when Accept returns 1.
 */
#include "dialogs/ObjectiveInformationDlg.h"

#include "dialogs/DialogWidgets.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

CObjectiveInformationDlg::CObjectiveInformationDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg105"));
    setWindowTitle(QStringLiteral("Objective Information"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("edit837"));
    // The width allows kMaxNameLength + 2 average characters; the name edit's maximum length is
    // set later, in ShowValues.
    name_->setMinimumWidth(name_->fontMetrics().averageCharWidth() *
                           (CObjectiveInformationForm::kMaxNameLength + 2));
    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("edit838"));
    description_->setMaxLength(CObjectiveInformationForm::kMaxDescriptionLength);
    dateCreated_ = new QLabel(this);
    dateCreated_->setObjectName(QStringLiteral("static233"));
    totalQuestions_ = new QLabel(this);
    totalQuestions_->setObjectName(QStringLiteral("static232"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Name:"), name_);
    fields->addRow(QStringLiteral("Description:"), description_);
    fields->addRow(QStringLiteral("Date Created:"), dateCreated_);
    fields->addRow(QStringLiteral("Total Questions:"), totalQuestions_);
    QDialogButtonBox* buttons = dialog_widgets::OkCancel(this, [this] { Ok(); });
    // The OK button is found by its object name and kept so that ShowValues can enable or disable
    // it.
    ok_ = buttons->findChild<QPushButton*>(QStringLiteral("btn1"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CObjectiveInformationDlg::ShowValues() {
    // Init can show the earlier-format message before the dialog appears.
    form_.Init();
    // A longer name than the limit (from elsewhere) is shown whole, for OK to refuse it.
    name_->setMaxLength(std::max<int>(form_.GetNameLimit(), form_.GetName().size()));
    name_->setText(form_.GetName());
    description_->setText(form_.GetDescription());
    dateCreated_->setText(form_.GetDateCreated());
    totalQuestions_->setText(form_.GetTotalQuestions());
    ok_->setEnabled(form_.IsOkEnabled());
    name_->setReadOnly(form_.IsNameReadOnly());
    (form_.IsNameReadOnly() ? description_ : name_)->setFocus();
}

// ShowValues must run before QDialog::exec, which blocks until the dialog closes; this makes every
// exec refresh the controls from the form.
int CObjectiveInformationDlg::exec() {
    ShowValues();
    return QDialog::exec();
}

int CObjectiveInformationDlg::Ok() {
    form_.SetName(name_->text());
    form_.SetDescription(description_->text());
    const int status = form_.Accept();
    // On refusal the dialog stays open. Accept has shown its message in every refusal except the
    // one for a missing objective.
    if (status == 1)
        accept();
    return status;
}
