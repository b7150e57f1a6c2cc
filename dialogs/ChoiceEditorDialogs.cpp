/*
 * Qt dialogs that edit Multiple-Choice choices and Matching pairs. Each editing dialog builds its
 * widgets plus a CEditorCommands, which supplies the Edit and Tools menu, the toolbar link, spell
 * check and multimedia insertion for its editors. The rules come from the ChoiceEditorForms
 * classes: on OK the editors' text goes through a form's Accept before the caller's strings are
 * written. CMultipleChoiceMoreDlg keeps its checked list in step with a CMultipleChoiceMoreForm.
 * For each added or edited choice it opens CMultipleChoiceEditDlg, or the editor set for tests.
 */
#include "dialogs/ChoiceEditorDialogs.h"

#include "dialogs/AnswerPages.h"
#include "dialogs/DialogWidgets.h"
#include "dialogs/EditorCommands.h"
#include "dialogs/SpellCheckForm.h"
#include "model/Question.h"
#include "richtext/RichTextEx.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDialogButtonBox* OkCancel(QDialog* dialog) {
    QDialogButtonBox* buttons = dialog_widgets::OkCancel(dialog, &QDialog::accept);
    // Enter in an editor breaks the line; it never presses OK.
    for (QAbstractButton* button : buttons->buttons())
        static_cast<QPushButton*>(button)->setAutoDefault(false);
    return buttons;
}

// The menu of the editor dialogs (menu 138): Edit and Tools.
QMenuBar* EditorMenu(QDialog* dialog, CEditorCommands& commands) {
    auto* menu = new QMenuBar(dialog);
    menu->setObjectName(QStringLiteral("menu138"));
    commands.BuildMenus(menu);
    return menu;
}

} // namespace

CMultipleChoiceEditDlg::CMultipleChoiceEditDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialog417"));
    setWindowTitle(QStringLiteral("Edit Multiple Choice"));
    label_ = new QLabel(QStringLiteral("Choice:"), this);
    label_->setObjectName(QStringLiteral("static941"));
    correctBox_ = new QCheckBox(this);
    correctBox_->setObjectName(QStringLiteral("check945"));
    editor_ = new CRichTextEx(this);
    editor_->setObjectName(QStringLiteral("edit930"));
    editor_->setToolTip(QStringLiteral("Choice Content"));
    commands_ = new CEditorCommands(this);
    // The editor is registered under dialog 417 and control 930. Spell check is given only this
    // one editor, as the answer text.
    commands_->AttachEditor(editor_, 417, 930);
    commands_->SetSpellCheckTexts(CEditorCommands::OneText(CSpellCheckForm::kAnswer, editor_));
    commands_->SetMultimediaFailureMessage(
        QStringLiteral("Error inserting multimedia file to multiple choice question."));
    toolBar_ = CToolBarCtrlTextFormat::CreateEditorToolBar(nullptr, this);
    commands_->SetToolBar(toolBar_);

    auto* layout = new QGridLayout(this);
    layout->setMenuBar(EditorMenu(this, *commands_));
    layout->addWidget(toolBar_, 0, 0, 1, 3);
    layout->addWidget(label_, 1, 0);
    layout->addWidget(correctBox_, 1, 1);
    layout->setColumnStretch(2, 1);
    layout->addWidget(editor_, 2, 0, 1, 3);
    layout->addWidget(OkCancel(this), 3, 0, 1, 3);
    // This runs after the toolbar is attached, so the first refresh can show the editor's
    // formatting on it.
    commands_->SetActiveEditor(editor_);
    commands_->RefreshFormatControls();
}

// The label is always updated. The editor and check box are loaded only when both pointers are
// given, and accept writes back through whichever pointer is non-null. The pointers are kept as
// given, so they must stay valid until the dialog closes.
void CMultipleChoiceEditDlg::SetChoice(QChar letter, QString* choice, bool* correct) {
    label_->setText(CMultipleChoiceEditForm::Label(letter));
    choice_ = choice;
    correct_ = correct;
    if (choice_ && correct_) {
        editor_->SetRTF(*choice_);
        correctBox_->setChecked(*correct_);
        commands_->RefreshFormatControls();
    }
}

void CMultipleChoiceEditDlg::SetFontList(const CFontList* fonts) {
    toolBar_->SetFontList(fonts);
    SetEditorDefaultFont(*editor_, fonts);
    commands_->RefreshFormatControls();
    // The zoom context is handed the multimedia folder that the commands hold at this call.
    commands_->SetZoomInContext(fonts, kMultipleChoiceType, commands_->GetMultimediaFolder());
}

void CMultipleChoiceEditDlg::SetMultimediaPath(const QString& folder) {
    commands_->SetMultimediaFolder(folder);
}

void CMultipleChoiceEditDlg::SetSpellCheckFolder(const QString& folder) {
    commands_->SetSpellCheckFolder(folder);
}

const QString& CMultipleChoiceEditDlg::GetMultimediaPath() const {
    return commands_->GetMultimediaFolder();
}

// CMultipleChoiceEditForm::Accept judges the editor's text. On refusal the dialog stays open and
// the caller's text and flag are untouched. The stored RTF is read from the editor again, not
// taken from the text given to Accept.
void CMultipleChoiceEditDlg::accept() {
    if (!CMultipleChoiceEditForm::Accept(ReadEditor(*editor_)))
        return;
    if (choice_)
        *choice_ = editor_->GetRTF();
    if (correct_)
        *correct_ = correctBox_->isChecked();
    QDialog::accept();
}

CMultipleChoiceMoreDlg::CMultipleChoiceMoreDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialog139"));
    setWindowTitle(QStringLiteral("More Multiple Choices"));
    add_ = dialog_widgets::CommandButton(this, QStringLiteral("Add"), 1715, QStringLiteral("Add"));
    del_ = dialog_widgets::CommandButton(this, QStringLiteral("Del"), 1321, QStringLiteral("Delete"));
    edit_ = dialog_widgets::CommandButton(this, QStringLiteral("Edit"), 1341, QStringLiteral("Edit"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("list700"));
    preview_ = new CRichTextEx(this);
    preview_->setObjectName(QStringLiteral("edit930"));
    preview_->Attach(nullptr);

    auto* layout = new QGridLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(del_);
    buttons->addWidget(edit_);
    layout->addLayout(buttons, 0, 0, 1, 2);
    layout->addWidget(list_, 1, 0);
    layout->addWidget(preview_, 1, 1);
    layout->addWidget(OkCancel(this), 2, 0, 1, 2);

    // Selecting a row tells the form which choice is selected, together with that row's check
    // mark. The filling_ flag keeps Fill's rebuild from reporting the rows it creates. A row of
    // -1, as for an emptied list, is ignored.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_ || row < 0)
            return;
        form_.Select(row, list_->item(row)->checkState() == Qt::Checked);
        ShowSelection();
    });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // A check mark counts at once, on whichever entry it was changed.
        if (!filling_)
            form_.SetCorrect(list_->row(item), item->checkState() == Qt::Checked);
    });
    connect(list_, &QListWidget::itemDoubleClicked, edit_, &QPushButton::click);
    // Add always rebuilds the list, whatever the editor returned. Edit and Delete rebuild it only
    // when the form returns 1.
    connect(add_, &QPushButton::clicked, this, [this] {
        form_.Add([this](QChar letter, QString& text, bool& correct) {
            return RunChoiceEditor(letter, text, correct);
        });
        Fill();
    });
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (form_.Edit([this](QChar letter, QString& text, bool& correct) {
                return RunChoiceEditor(letter, text, correct);
            }) == 1)
            Fill();
    });
    connect(del_, &QPushButton::clicked, this, [this] {
        if (form_.Delete() == 1)
            Fill();
    });
}

// The editor set by SetChoiceEditor is used when there is one. Otherwise a modal Edit Multiple
// Choice dialog gets the fonts and both folders and edits text and correct in place. The result is
// 1 when accepted and 2 when cancelled.
int CMultipleChoiceMoreDlg::RunChoiceEditor(QChar letter, QString& text, bool& correct) {
    if (editor_)
        return editor_(letter, text, correct);
    CMultipleChoiceEditDlg dialog(this);
    dialog.SetFontList(fonts_);
    dialog.SetMultimediaPath(multimediaFolder_);
    dialog.SetSpellCheckFolder(spellCheckFolder_);
    dialog.SetChoice(letter, &text, &correct);
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

void CMultipleChoiceMoreDlg::SetChoices(QStringList* choices, AnswerLetterSet* mask) {
    form_.SetChoices(choices, mask);
    Fill();
}

// Rebuilds the list from the form: one checkable row per choice, labelled by Letter(i), so three
// choices give rows A, B and C. filling_ stays true through setCurrentRow, so neither the new
// check states nor the row change are sent back to the form. ShowSelection then runs once, after
// the rebuild.
void CMultipleChoiceMoreDlg::Fill() {
    filling_ = true;
    list_->clear();
    for (int i = 0; i < form_.Count(); ++i) {
        auto* item = new QListWidgetItem(QString(CMultipleChoiceMoreForm::Letter(i)), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(form_.IsCorrect(i) ? Qt::Checked : Qt::Unchecked);
    }
    // A selection of -1 leaves no current row, and EnableButtons then turns Edit off.
    list_->setCurrentRow(form_.Selected());
    filling_ = false;
    ShowSelection();
}

void CMultipleChoiceMoreDlg::ShowSelection() {
    preview_->SetRTF(form_.SelectedText());
    EnableButtons();
}

// Add and Del follow the form's rules, while Edit needs a selected choice.
void CMultipleChoiceMoreDlg::EnableButtons() {
    add_->setEnabled(form_.CanAdd());
    del_->setEnabled(form_.CanDelete());
    edit_->setEnabled(form_.Selected() >= 0);
}

void CMultipleChoiceMoreDlg::accept() {
    // Every entry's check mark as the list shows it now, however it was changed.
    for (int row = 0; row < list_->count(); ++row)
        form_.SetCorrect(row, list_->item(row)->checkState() == Qt::Checked);
    // The form's Accept runs only after every row's mark has been copied into it.
    form_.Accept();
    QDialog::accept();
}

// Both editors are attached to the same commands, so the toolbar and menu act on the editor last
// made active. The hint label stays hidden until SetPairsAdded gives it a text.
CMatchingItemDlg::CMatchingItemDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dialog143"));
    setWindowTitle(QStringLiteral("Matching Item"));
    stimulus_ = new CRichTextEx(this);
    stimulus_->setObjectName(QStringLiteral("edit2076"));
    response_ = new CRichTextEx(this);
    response_->setObjectName(QStringLiteral("edit2077"));
    commands_ = new CEditorCommands(this);
    commands_->AttachEditor(stimulus_, 143, 2076);
    commands_->AttachEditor(response_, 143, 2077);
    commands_->SetSpellCheckTexts(CEditorCommands::MatchingItem(stimulus_, response_));
    commands_->SetMultimediaFailureMessage(
        QStringLiteral("Error inserting multimedia file to Matching question."));
    toolBar_ = CToolBarCtrlTextFormat::CreateEditorToolBar(nullptr, this);
    commands_->SetToolBar(toolBar_);
    auto* answer = new QLabel(this);
    answer->setObjectName(QStringLiteral("static3603"));
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("staticHint"));
    hint_->setWordWrap(true);
    hint_->hide();

    auto* layout = new QGridLayout(this);
    layout->setMenuBar(EditorMenu(this, *commands_));
    layout->addWidget(toolBar_, 0, 0, 1, 2);
    layout->addWidget(hint_, 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Question/\nStimulus:"), this), 2, 0, Qt::AlignTop);
    layout->addWidget(stimulus_, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Choice/\nResponse:"), this), 3, 0, Qt::AlignTop);
    layout->addWidget(response_, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Answer:"), this), 4, 0);
    layout->addWidget(answer, 4, 1);
    buttons_ = OkCancel(this);
    layout->addWidget(buttons_, 5, 0, 1, 2);
    commands_->SetActiveEditor(stimulus_);
    commands_->RefreshFormatControls();
}

// An empty hint from AddedHint hides the label. The Cancel button's text also follows the pair
// count, as CancelText gives it.
void CMatchingItemDlg::SetPairsAdded(int pairs) {
    const QString hint = CMatchingItemForm::AddedHint(pairs);
    hint_->setText(hint);
    hint_->setVisible(!hint.isEmpty());
    if (QPushButton* cancel = buttons_->button(QDialogButtonBox::Cancel))
        cancel->setText(CMatchingItemForm::CancelText(pairs));
}

// A null pointer shows an empty editor, and accept then skips writing that side.
void CMatchingItemDlg::SetTexts(QString* stimulus, QString* response) {
    stimulusResult_ = stimulus;
    responseResult_ = response;
    stimulus_->SetRTF(stimulus ? *stimulus : QString());
    response_->SetRTF(response ? *response : QString());
    commands_->RefreshFormatControls();
}

void CMatchingItemDlg::SetFontList(const CFontList* fonts) {
    toolBar_->SetFontList(fonts);
    SetEditorDefaultFont(*stimulus_, fonts);
    SetEditorDefaultFont(*response_, fonts);
    commands_->RefreshFormatControls();
    // The zoom context gets multimediaFolder_ as it is at this call, so a folder set afterwards is
    // not passed here.
    commands_->SetZoomInContext(fonts, kMatchingType, multimediaFolder_);
}

void CMatchingItemDlg::SetMultimediaPath(const QString& folder) {
    multimediaFolder_ = folder;
    commands_->SetMultimediaFolder(folder);
}

void CMatchingItemDlg::SetSpellCheckFolder(const QString& folder) {
    commands_->SetSpellCheckFolder(folder);
}

// A saved rectangle replaces the position chosen by the base showEvent. An empty one, as before
// the first OK, leaves that position.
void CMatchingItemDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!savedRect_.isEmpty())
        setGeometry(savedRect_);
}

// Accept turns the two editors' text into the texts to store and returns 1 to allow OK. Any other
// result keeps the dialog open with the caller's strings untouched. The geometry is saved only on
// OK, so the next show reopens the dialog there.
void CMatchingItemDlg::accept() {
    QString stimulus;
    QString response;
    if (CMatchingItemForm::Accept(ReadEditor(*stimulus_), ReadEditor(*response_), stimulus, response) != 1)
        return;
    if (stimulusResult_)
        *stimulusResult_ = stimulus;
    if (responseResult_)
        *responseResult_ = response;
    savedRect_ = geometry();
    QDialog::accept();
}
