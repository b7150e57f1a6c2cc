/*
 * Shows the "Generate Test Versions" dialog over a CGenerateTestVersionsForm that holds its rules.
 * Each control's signal changes the form, and then ShowForm copies the form's whole state back
 * into the controls, so the form decides what every control shows and which can be used. DoModal
 * initializes the form before the first show. Generate, Cancel and Undo Generated pass their
 * results through EndWith, which closes the dialog only on a result other than kStayOpen.
 */
#include "dialogs/GenerateTestVersionsDlg.h"

#include "dialogs/DialogWidgets.h"
#include "platform/Prompt.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

CGenerateTestVersionsDlg::CGenerateTestVersionsDlg(QWidget* parent) : QDialog(parent) {
    using dialog_widgets::ControlName;
    setObjectName(QStringLiteral("dlg112"));
    setWindowTitle(CGenerateTestVersionsForm::kCaption);

    single_ = new QRadioButton(QStringLiteral(" Generate Single Test Version"), this);
    single_->setObjectName(ControlName("radio", 855));
    several_ = new QRadioButton(QStringLiteral(" Generate Two or More Test Versions:"), this);
    several_->setObjectName(ControlName("radio", 859));
    // The group makes the two radio buttons exclusive of each other.
    auto* choice = new QButtonGroup(this);
    choice->addButton(single_);
    choice->addButton(several_);

    number_ = new QLineEdit(this);
    number_->setObjectName(ControlName("edit", 806));
    // The edit is sized to show four characters.
    dialog_widgets::ShowCharacters(number_, 4);
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("btn1703up"));
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("btn1703down"));
    down_->setArrowType(Qt::DownArrow);
    questions_ = dialog_widgets::TextFirstCheckBox(this, QStringLiteral("Scramble Questions:"), 1704, false);
    answers_ = dialog_widgets::TextFirstCheckBox(this, QStringLiteral("Scramble Answers:"), 1706, false);

    generate_ = dialog_widgets::CommandButton(this, QStringLiteral("Generate"), 1);
    // As the default button, Generate is the one Enter presses.
    generate_->setDefault(true);
    auto* cancel = dialog_widgets::CommandButton(this, QStringLiteral("Cancel"), 2);
    // Its id 14 is the same number Undo returns as kUndoGenerated.
    undo_ = dialog_widgets::CommandButton(this, QStringLiteral("Undo Generated"), 14);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(number_);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    numberRow->addLayout(arrows);
    numberRow->addStretch(1);
    auto* grid = new QGridLayout;
    grid->addWidget(single_, 0, 0, 1, 2);
    grid->addWidget(several_, 1, 0);
    grid->addLayout(numberRow, 1, 1);
    grid->addWidget(questions_, 2, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(answers_, 3, 0, 1, 2, Qt::AlignLeft);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(generate_);
    buttons->addWidget(cancel);
    buttons->addWidget(undo_);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // textEdited fires only for the user's typing, not for setText, so writing the corrected text
    // back does not re-enter. With "5" shown, typing "5x" is refused, "5" is put back and the
    // caret goes to its end.
    connect(number_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString shown = form_.EditNumber(text);
        if (shown != text) {
            number_->setText(shown);
            number_->setCursorPosition(static_cast<int>(shown.size()));
        }
    });
    // The arrows step the form's number with wrap-around. ShowForm then shows the new number.
    connect(up_, &QToolButton::clicked, this, [this] {
        form_.StepUp();
        ShowForm();
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        form_.StepDown();
        ShowForm();
    });
    // ShowForm may check a box again that the form kept set. For example, clearing Scramble
    // Questions while answers are not scrambled leaves questions checked.
    connect(questions_, &QCheckBox::clicked, this, [this](bool on) {
        form_.SetScrambleQuestions(on);
        ShowForm();
    });
    connect(answers_, &QCheckBox::clicked, this, [this](bool on) {
        form_.SetScrambleAnswers(on);
        ShowForm();
    });
    connect(single_, &QRadioButton::clicked, this, [this] {
        form_.ChooseSingle();
        ShowForm();
    });
    connect(several_, &QRadioButton::clicked, this, [this] {
        form_.ChooseTwoOrMore();
        ShowForm();
    });
    connect(generate_, &QPushButton::clicked, this, [this] {
        const int result = form_.Generate();
        // kStayOpen covers the locked form, the empty-number message and a No to the regeneration
        // question. In each case the number edit gets the focus.
        if (result == CGenerateTestVersionsForm::kStayOpen)
            number_->setFocus();
        EndWith(result);
    });
    // Cancel, Escape and the close button all end with IDCANCEL.
    connect(cancel, &QPushButton::clicked, this, [this] { EndWith(platform::IDCANCEL); });
    connect(undo_, &QPushButton::clicked, this, [this] { EndWith(form_.Undo()); });
}

int CGenerateTestVersionsDlg::DoModal() {
    // Initialize needs the targets and lock set beforehand, since it reads the count and scramble
    // flags taken from them.
    form_.Initialize();
    ShowForm();
    const int result = exec();
    // Escape or the window's close button give QDialog::Rejected, which is reported as IDCANCEL.
    return result == QDialog::Rejected ? platform::IDCANCEL : result;
}

void CGenerateTestVersionsDlg::ShowForm() {
    // Keeps the number edit's signals quiet while its text is rewritten.
    const QSignalBlocker quietNumber(number_);
    // The text is set only when it differs, so an accepted edit keeps its caret where the user
    // left it.
    if (number_->text() != form_.NumberText())
        number_->setText(form_.NumberText());
    questions_->setChecked(form_.ScramblesQuestions());
    answers_->setChecked(form_.ScramblesAnswers());
    single_->setChecked(!form_.IsTwoOrMore());
    several_->setChecked(form_.IsTwoOrMore());
    for (QWidget* control :
         {static_cast<QWidget*>(number_), static_cast<QWidget*>(up_), static_cast<QWidget*>(down_),
          static_cast<QWidget*>(questions_), static_cast<QWidget*>(answers_)})
        control->setEnabled(form_.VersionControlsEnabled());
    single_->setEnabled(form_.ChoiceEnabled());
    several_->setEnabled(form_.ChoiceEnabled());
    generate_->setEnabled(form_.GenerateEnabled());
    undo_->setEnabled(form_.UndoEnabled());
}

void CGenerateTestVersionsDlg::EndWith(int result) {
    // kStayOpen is 0, the same value as QDialog::Rejected, so it must never reach done().
    if (result != CGenerateTestVersionsForm::kStayOpen)
        done(result);
}
