/*
 * Widgets for the three spell checker dialogs, built on one shared base. The base owns a CWSpell
 * checker wired to its own prompter, plus the rich-text editor; CheckText loads one text into the
 * editor, runs the checker and copies any edits back. Both checking dialogs pass CheckText to
 * their form's Run, which walks the parts. The setup dialog forwards its list actions to
 * CSpellCheckerSetupForm, which was given the base's checker_ (built before it). Each dialog
 * builds its controls in Build, which exec and every action call first, and which runs only once
 * because of built_.
 */
#include "dialogs/SpellCheckDlg.h"

#include "dialogs/DialogWidgets.h"
#include "platform/Services.h"
#include "richtext/RichTextEx.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Object id of the rich-text control in both checking dialogs.
constexpr int kEditorId = 914;

using dialog_widgets::CommandButton;

// Names the label through ControlName with the "static" prefix, so it can be found by id like the
// other controls.
QLabel* Label(QWidget* parent, int id, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(dialog_widgets::ControlName("static", id));
    return label;
}

// Accepts both the main Return key and the keypad Enter key. Any event that is not a key press is
// rejected before the cast, so the static_cast only ever sees a QKeyEvent.
bool IsEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The buttons down the right-hand side.
QVBoxLayout* ButtonColumn(std::initializer_list<QPushButton*> buttons) {
    // The stretch added after the buttons pushes them to the top of the column.
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addStretch();
    return column;
}

} // namespace

// Members are built in declaration order, so ownPrompter_ exists before its address is handed to
// checker_.
CSpellDialogBase::CSpellDialogBase(QWidget* parent, QString userFolder)
    : QDialog(parent), userFolder_(std::move(userFolder)), ownPrompter_(this), checker_(&ownPrompter_) {}

void CSpellDialogBase::SetPrompter(ISpellPrompter* prompter) {
    // A null prompter falls back to the dialog's own prompter, so the checker always has one.
    checker_.SetPrompter(prompter ? prompter : &ownPrompter_);
}

CRichTextEx* CSpellDialogBase::MakeEditor(int id) {
    editor_ = new CRichTextEx(this);
    editor_->setObjectName(dialog_widgets::ControlName("rich", id));
    editor_->Attach(nullptr);
    // The minimum size is about 60 average characters wide and 6 lines tall.
    editor_->setMinimumSize(editor_->fontMetrics().averageCharWidth() * 60,
                            editor_->fontMetrics().height() * 6);
    // The filter lets eventFilter see Enter before the editor itself does.
    editor_->installEventFilter(this);
    return editor_;
}

CSpellPartResult CSpellDialogBase::CheckText(QLabel* caption, const QString& name, QString& text) {
    caption->setText(name);
    // The caption and the text are set before the checker is pointed at the editor, so the check
    // runs over this part's text.
    editor_->SetRTF(text);
    checker_.SetWindow(editor_);
    const int result = checker_.Check();
    CSpellPartResult part;
    // A negative result from Check means the user cancelled. The counts are still read afterwards,
    // so a cancelled part reports what it found.
    part.cancelled = result < 0;
    part.misspelled = checker_.GetMisspelledCount();
    part.changes = checker_.GetChangeCount();
    // The text is written back only when the checker changed something, so an untouched part keeps
    // its RTF exactly as it came in.
    if (part.changes > 0)
        text = editor_->GetRTF();
    return part;
}

bool CSpellDialogBase::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the key, so neither the editor's own handling nor the dialog's
    // default button sees Enter.
    if (watched == editor_ && IsEnter(event)) {
        editor_->InsertLineBreak();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CSpellDialogBase::keyPressEvent(QKeyEvent* event) {
    // QDialog would otherwise press the default button on Enter. Other keys, Escape included,
    // still reach QDialog.
    if (IsEnter(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- Spell Checker (one text) ----------------------------------------------------------------------

CSpellCheckDlg::CSpellCheckDlg(QWidget* parent, QString userFolder)
    : CSpellDialogBase(parent, std::move(userFolder)) {
    setObjectName(dialog_widgets::ControlName("dlg", 160));
    setWindowTitle(QStringLiteral("Spell Checker"));
}

int CSpellCheckDlg::exec() {
    // Build runs first, so the controls and the loaded settings exist before the dialog is shown.
    Build();
    return QDialog::exec();
}

void CSpellCheckDlg::Build() {
    // This guard lets exec and each action call Build freely without duplicating controls.
    if (built_)
        return;
    built_ = true;
    // The caption follows the form's kind. CaptionOfKind gives an empty caption for kinds other
    // than question, matching item, instruction and answer.
    caption_ = Label(this, 958, CSpellCheckForm::CaptionOfKind(form_.GetKind()));
    MakeEditor(kEditorId);
    // Before any check, the editor shows the form's ShownText.
    editor_->SetRTF(form_.ShownText());
    QPushButton* start = CommandButton(this, QStringLiteral("Start Checking"), 1);
    QPushButton* options = CommandButton(this, QStringLiteral("Options..."), 949);
    QPushButton* dictionaries = CommandButton(this, QStringLiteral("Edit Dictionaries..."), 953);
    QPushButton* cancel = CommandButton(this, QStringLiteral("Cancel"), 2);
    connect(start, &QPushButton::clicked, this, &CSpellCheckDlg::StartChecking);
    connect(options, &QPushButton::clicked, this, [this] {
        checker_.ShowOptionsDialog();
        // The options are saved as soon as the options dialog closes, whether or not anything was
        // changed.
        CSpellSettings(userFolder_).SaveOptions(checker_.GetOptions());
    });
    connect(dictionaries, &QPushButton::clicked, this, [this] { checker_.EditDictionaries(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* text = new QVBoxLayout;
    text->addWidget(caption_);
    text->addWidget(editor_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(text, 1);
    layout->addLayout(ButtonColumn({start, options, dictionaries, cancel}));
    // The stored settings are loaded into the checker once, while the controls are built.
    CSpellSettings(userFolder_).LoadInto(checker_);
    start->setFocus();
}

void CSpellCheckDlg::StartChecking() {
    Build();
    const CSpellPartResult result =
        form_.Run([this](const QString& name, QString& text) { return CheckText(caption_, name, text); });
    if (result.cancelled)
        return;
    editor_->SetSel(-1, 0);
    CSpellSettings(userFolder_).SaveOptions(checker_.GetOptions());
    // FinishMessage picks the closing text from the number of misspelled words found.
    platform::Prompt().Ok(CSpellCheckForm::FinishMessage(result.misspelled),
                          platform::PromptIcon::Information);
    // A finished run closes the dialog, so exec returns Accepted.
    accept();
}

// --- Spell Checker (item bank) ---------------------------------------------------------------------

CSpellCheckItemBankDlg::CSpellCheckItemBankDlg(const QString& itemBankName, CMidItemBankEx* database,
                                               CSelectionCriteria* criteria, int accessState,
                                               QString userFolder, QWidget* parent)
    : CSpellDialogBase(parent, std::move(userFolder)), itemBankName_(itemBankName),
      form_(database, criteria, accessState) {
    setObjectName(dialog_widgets::ControlName("dlg", 416));
    setWindowTitle(QStringLiteral("Spell Checker"));
}

int CSpellCheckItemBankDlg::exec() {
    Build();
    return QDialog::exec();
}

void CSpellCheckItemBankDlg::Build() {
    if (built_)
        return;
    built_ = true;
    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("Item Bank:"), this), 0, 0);
    names->addWidget(Label(this, 971, itemBankName_), 0, 1);
    names->addWidget(new QLabel(QStringLiteral("Objective:"), this), 1, 0);
    objective_ = Label(this, 972);
    names->addWidget(objective_, 1, 1);
    names->addWidget(new QLabel(QStringLiteral("Question:"), this), 2, 0);
    question_ = Label(this, 973);
    names->addWidget(question_, 2, 1);
    // Column 1 takes the spare width, so long item bank, objective and question names have room.
    names->setColumnStretch(1, 1);
    caption_ = Label(this, 969);
    MakeEditor(kEditorId);
    // The editor stays disabled between runs, so the user can type into it only while a check is
    // running.
    editor_->setEnabled(false);

    QPushButton* start = CommandButton(this, QStringLiteral("Start Checking"), 1);
    // Its id, 976, differs from the single-text dialog's Options button (949).
    QPushButton* options = CommandButton(this, QStringLiteral("Options..."), 976);
    QPushButton* dictionaries = CommandButton(this, QStringLiteral("Edit Dictionaries..."), 953);
    QPushButton* cancel = CommandButton(this, QStringLiteral("Cancel"), 2);
    connect(start, &QPushButton::clicked, this, &CSpellCheckItemBankDlg::StartChecking);
    connect(options, &QPushButton::clicked, this, [this] {
        checker_.ShowOptionsDialog();
        CSpellSettings(userFolder_).SaveOptions(checker_.GetOptions());
    });
    connect(dictionaries, &QPushButton::clicked, this, [this] { checker_.EditDictionaries(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* text = new QVBoxLayout;
    text->addLayout(names);
    text->addWidget(caption_);
    text->addWidget(editor_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(text, 1);
    layout->addLayout(ButtonColumn({start, options, dictionaries, cancel}));
    CSpellSettings(userFolder_).LoadInto(checker_);
    start->setFocus();
}

// The form's Run calls this through ISpellWalkView as it moves to each objective.
void CSpellCheckItemBankDlg::ShowObjective(const QString& name) {
    objective_->setText(name);
}

// The form's Run calls this before checking each question's parts.
void CSpellCheckItemBankDlg::ShowQuestion(const QString& name) {
    question_->setText(name);
}

void CSpellCheckItemBankDlg::StartChecking() {
    Build();
    editor_->setEnabled(true);
    // Passing this as the view keeps the objective and question labels current. The form's Run
    // shows its own closing message, and its result is not used here, so the dialog stays open.
    form_.Run([this](const QString& name, QString& text) { return CheckText(caption_, name, text); }, this);
    editor_->SetSel(-1, 0);
    editor_->setEnabled(false);
    // The options are saved after every run, cancelled or not.
    CSpellSettings(userFolder_).SaveOptions(checker_.GetOptions());
}

// --- Spell Checker Setup ---------------------------------------------------------------------------

CSpellCheckerSetupDlg::CSpellCheckerSetupDlg(QWidget* parent, QString userFolder)
    : CSpellDialogBase(parent, userFolder), form_(checker_, userFolder) {
    setObjectName(dialog_widgets::ControlName("dlg", 145));
    setWindowTitle(QStringLiteral("Spell Checker Setup..."));
}

int CSpellCheckerSetupDlg::exec() {
    Build();
    return QDialog::exec();
}

void CSpellCheckerSetupDlg::Build() {
    if (built_)
        return;
    built_ = true;
    list_ = new QListWidget(this);
    list_->setObjectName(dialog_widgets::ControlName("list", 912));
    // Init registers each stored dictionary with the checker and returns only the file names, so
    // the list shows names, not paths. Because Build runs once, the dictionaries are registered
    // once.
    list_->addItems(form_.Init());
    // The list is at least about 36 average characters wide.
    list_->setMinimumWidth(list_->fontMetrics().averageCharWidth() * 36);
    QPushButton* add = CommandButton(this, QStringLiteral("Add"), 918);
    QPushButton* remove = CommandButton(this, QStringLiteral("Remove"), 933);
    QPushButton* options = CommandButton(this, QStringLiteral("Spell Check Options..."), 944);
    QPushButton* dictionaries = CommandButton(this, QStringLiteral("Edit Dictionaries..."), 936);
    QPushButton* ok = CommandButton(this, QStringLiteral("OK"), 1);
    connect(add, &QPushButton::clicked, this, &CSpellCheckerSetupDlg::Add);
    connect(remove, &QPushButton::clicked, this, &CSpellCheckerSetupDlg::Remove);
    connect(options, &QPushButton::clicked, this, [this] { form_.EditOptions(); });
    connect(dictionaries, &QPushButton::clicked, this, [this] { checker_.EditDictionaries(); });
    // OK only closes the dialog; nothing is left to save, because Add, Remove and the options
    // dialog store their changes as they happen.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("User Dictionaries Installed:"), this));
    listColumn->addWidget(list_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addLayout(ButtonColumn({ok, add, remove, options, dictionaries}));
}

QString CSpellCheckerSetupDlg::ChooseDictionaryFile() {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Add User Dictionary"), QString(),
                                        CSpellCheckerSetupForm::kFilter);
}

void CSpellCheckerSetupDlg::Add() {
    Build();
    const QString path = ChooseDictionaryFile();
    // An empty path means the file dialog was cancelled, so nothing happens.
    if (path.isEmpty())
        return;
    // Add returns 1 only for a new dictionary. For a duplicate the form has already shown its
    // message, and the list stays unchanged.
    if (form_.Add(path) == 1)
        list_->addItem(QFileInfo(path).fileName());
}

void CSpellCheckerSetupDlg::Remove() {
    Build();
    QListWidgetItem* selected = list_->currentItem();
    // An item can be current without being selected; it then counts as no selection, so the form
    // shows its no-selection error.
    if (selected && !selected->isSelected())
        selected = nullptr;
    // An empty name together with the row count lets the form tell an empty list from a list with
    // nothing selected.
    form_.Remove(selected ? selected->text() : QString(), list_->count());
    if (selected)
        delete list_->takeItem(list_->row(selected));
}
