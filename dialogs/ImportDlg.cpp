/*
 * Builds two dialogs. The Import dialog shows the file being imported and a choice between a new
 * item bank and appending to the current one. Its exec has the CImportForm work out its state,
 * then copies the enabled choices, the names and the file into the controls. OK hands the chosen
 * option back to the form and closes. The second dialog asks a question beside the style's
 * question icon with four answer buttons, each ending it with its own answer value.
 */
#include "dialogs/ImportDlg.h"

#include "dialogs/DialogWidgets.h"

#include <QGridLayout>
#include <QStyle>

using dialog_widgets::ControlName;

CImportDlg::CImportDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg1559"));
    setWindowTitle(QStringLiteral("Import"));

    auto* group = new QGroupBox(QStringLiteral("Import Into"), this);
    newItemBank_ = dialog_widgets::RadioButton(group, QStringLiteral("New Item Bank"), 1114, true);
    append_ = dialog_widgets::RadioButton(group, QStringLiteral("Append to Current Item Bank:"), 1115, false);
    itemBankName_ = new QLabel(group);
    itemBankName_->setObjectName(ControlName("static", 1091));
    objectiveLabel_ = new QLabel(QStringLiteral("Objective:"), group);
    objectiveLabel_->setObjectName(ControlName("static", 1216));
    objectiveName_ = new QLabel(group);
    objectiveName_->setObjectName(ControlName("static", 1092));
    dialog_widgets::ShowCharacters(itemBankName_, 30);
    // These start disabled. InitDialog enables them from the form's state.
    for (QWidget* starting : {static_cast<QWidget*>(append_), static_cast<QWidget*>(itemBankName_),
                              static_cast<QWidget*>(objectiveLabel_), static_cast<QWidget*>(objectiveName_)})
        starting->setEnabled(false);

    auto* grid = new QGridLayout(group);
    grid->addWidget(newItemBank_, 0, 0, 1, 2);
    grid->addWidget(append_, 1, 0);
    grid->addWidget(itemBankName_, 1, 1);
    grid->addWidget(objectiveLabel_, 2, 0, Qt::AlignRight);
    grid->addWidget(objectiveName_, 2, 1);
    grid->setColumnStretch(1, 1);

    // The file name is shown read-only in an edit, so it can be scrolled and selected.
    importFile_ = dialog_widgets::ReadOnlyEdit(this, 1220, QString());
    dialog_widgets::ShowCharacters(importFile_, 40);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Import File:"), this));
    fileRow->addWidget(importFile_, 1);

    QDialogButtonBox* buttons = dialog_widgets::OkCancel(this, [this] { Ok(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(group);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CImportDlg::InitDialog() {
    form_.InitDialog();
    append_->setEnabled(form_.IsAppendEnabled());
    itemBankName_->setEnabled(form_.IsAppendEnabled());
    objectiveLabel_->setEnabled(form_.IsObjectiveEnabled());
    objectiveName_->setEnabled(form_.IsObjectiveEnabled());
    itemBankName_->setText(form_.GetItemBankName());
    objectiveName_->setText(form_.GetObjectiveName());
    importFile_->setText(form_.GetImportFile());
    // The caret goes to 0 so a long path shows its start. The tooltip holds the whole path.
    importFile_->setCursorPosition(0);
    importFile_->setToolTip(form_.GetImportFile());
    newItemBank_->setChecked(form_.GetChoice() == CImportForm::kNewItemBank);
    append_->setChecked(form_.GetChoice() == CImportForm::kAppend);
}

int CImportDlg::exec() {
    InitDialog();
    return QDialog::exec();
}

void CImportDlg::Ok() {
    // The choice is read from the append button alone, so anything else counts as a new item bank.
    form_.SetChoice(append_->isChecked() ? CImportForm::kAppend : CImportForm::kNewItemBank);
    form_.Accept();
    // The dialog closes as accepted once the form has taken the choice.
    accept();
}

CYesToAllDlg::CYesToAllDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg178"));
    setWindowTitle(QStringLiteral("Exambry"));

    auto* picture = new QLabel(this);
    picture->setObjectName(ControlName("static", 6027));
    // The icon is sized by the style's message-box icon metric, so it matches the platform's
    // message boxes.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    picture->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
    text_ = new QLabel(this);
    text_->setObjectName(ControlName("static", 2031));
    // Without wrapping the label widens to fit the prompt, and the fixed-size layout grows the
    // dialog with it.
    text_->setWordWrap(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Each row gives a caption, the id used in the button's object name and the value done() ends
    // exec with.
    const struct {
        const char* text;
        int id;
        int answer;
    } answers[] = {{"Yes", 1, kYes}, {"Yes to All", 4, kYesToAll}, {"No", 7, kNo}, {"Cancel", 2, kCancel}};
    for (const auto& a : answers) {
        QPushButton* button = dialog_widgets::CommandButton(this, QString::fromLatin1(a.text), a.id);
        const int answer = a.answer;
        // The answer is copied into the lambda, since the loop reference does not outlive the
        // constructor.
        connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
        buttons->addWidget(button);
        // Yes is the default button, so Enter answers Yes.
        if (a.answer == kYes) {
            button->setAutoDefault(true);
            button->setDefault(true);
        }
    }
    buttons->addStretch();

    auto* question = new QHBoxLayout;
    question->addWidget(picture, 0, Qt::AlignTop);
    question->addWidget(text_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CYesToAllDlg::SetPrompt(const QString& prompt) {
    prompt_ = prompt;
    text_->setText(prompt);
}

// Escape and the close button call reject, so they give kCancel instead of QDialog::Rejected.
void CYesToAllDlg::reject() {
    done(kCancel);
}
