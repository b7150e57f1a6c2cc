/*
 * Builds the three modal spell-check dialogs and the prompter that runs them over a parent widget.
 * In the finding dialog, each action button goes through Decide, which stores a CSpellDecision and
 * accepts the dialog. Cancel, or closing the window, rejects it, and Ask turns a rejection into
 * kCancel. The options dialog maps one check box to each CSpellOptions value by index, and
 * EditOptions copies the values back only on OK. The dictionary dialog calls the engine directly,
 * so every add or delete is written through the engine while the dialog is still open, and the
 * word list is then reread from the engine.
 */
#include "richtext/SpellDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creates a named child button. Auto-default is turned off so that a button does not take Enter
// just because it has focus; Enter then goes only to the button made default on purpose.
QPushButton* Button(QWidget* parent, const QString& text, const char* name) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// The texts of the options, in the order of CSpellOptions.
const std::array<const char*, CSpellOptions::kCount> kOptionTexts = {
    "Ignore words that begin with a capital letter",
    "Ignore words in all capitals",
    "Ignore words with numbers",
    "Ignore words with mixed case",
    "Ignore Internet and e-mail addresses",
    "Catch repeated words",
    "Case sensitive",
    "Change All applies to every text of the check",
    "Suggest words that sound alike",
    "Suggest corrections of typing errors",
    "Suggest splitting run-together words",
};

} // namespace

CSpellFindingDlg::CSpellFindingDlg(const CSpellFinding& finding, const QStringList& suggestions, bool canAdd,
                                   QWidget* parent)
    : QDialog(parent), finding_(finding) {
    setObjectName(QStringLiteral("SpellFinding"));
    setWindowTitle(QStringLiteral("Spelling"));

    auto* word = new QLineEdit(finding.word, this);
    word->setObjectName(QStringLiteral("editNotInDictionary"));
    word->setReadOnly(true);
    changeTo_ = new QLineEdit(this);
    changeTo_->setObjectName(QStringLiteral("editChangeTo"));
    suggestions_ = new QListWidget(this);
    suggestions_->setObjectName(QStringLiteral("listSuggestions"));
    suggestions_->addItems(suggestions);
    // A repeated word is removed rather than replaced, so the field starts empty. Otherwise it
    // starts with the first suggestion, or with the word itself when there are no suggestions.
    if (finding.doubled) {
        changeTo_->clear();
    } else if (!suggestions.isEmpty()) {
        // The current row is set before the list is connected to the field below, so this does not
        // reach the field, and the field's text has to be set here by hand.
        suggestions_->setCurrentRow(0);
        changeTo_->setText(suggestions.first());
    } else {
        changeTo_->setText(finding.word);
    }
    // Choosing a suggestion copies it into "Change To:" and overwrites whatever was typed there.
    connect(suggestions_, &QListWidget::currentTextChanged, changeTo_, &QLineEdit::setText);
    connect(suggestions_, &QListWidget::itemDoubleClicked, this, [this] { Decide(CSpellDecision::kChange); });

    auto* fields = new QGridLayout;
    fields->addWidget(
        new QLabel(finding.doubled ? QStringLiteral("Repeated Word:") : QStringLiteral("Not in Dictionary:"),
                   this),
        0, 0);
    fields->addWidget(word, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Change To:"), this), 1, 0);
    fields->addWidget(changeTo_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Suggestions:"), this), 2, 0, Qt::AlignTop);
    fields->addWidget(suggestions_, 2, 1);

    QPushButton* ignore = Button(this, QStringLiteral("&Ignore"), "btnIgnore");
    QPushButton* ignoreAll = Button(this, QStringLiteral("I&gnore All"), "btnIgnoreAll");
    // For a repeated word the button reads Delete but still sends kChange; Decide then clears the
    // replacement, so the caller deletes the word.
    QPushButton* change =
        Button(this, finding.doubled ? QStringLiteral("&Delete") : QStringLiteral("&Change"), "btnChange");
    QPushButton* changeAll = Button(this, QStringLiteral("Change A&ll"), "btnChangeAll");
    QPushButton* add = Button(this, QStringLiteral("&Add"), "btnAdd");
    QPushButton* cancel = Button(this, QStringLiteral("Cancel"), "btn2");
    change->setDefault(true);
    // Change All makes no sense for a repeated word, so it is disabled in that case.
    changeAll->setEnabled(!finding.doubled);
    add->setEnabled(canAdd);
    add->setToolTip(canAdd ? QStringLiteral("Adds the word to the first user dictionary")
                           : QStringLiteral("No user dictionary is installed (Tools > Spell Checker Setup)"));
    connect(ignore, &QPushButton::clicked, this, [this] { Decide(CSpellDecision::kIgnore); });
    connect(ignoreAll, &QPushButton::clicked, this, [this] { Decide(CSpellDecision::kIgnoreAll); });
    connect(change, &QPushButton::clicked, this, [this] { Decide(CSpellDecision::kChange); });
    connect(changeAll, &QPushButton::clicked, this, [this] { Decide(CSpellDecision::kChangeAll); });
    connect(add, &QPushButton::clicked, this, [this] { Decide(CSpellDecision::kAdd); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {ignore, ignoreAll, change, changeAll, add, cancel})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    // Focus is put on the field with its text selected. Typing then replaces the proposed text,
    // and Enter triggers the default Change button.
    changeTo_->setFocus();
    changeTo_->selectAll();
}

void CSpellFindingDlg::Decide(CSpellDecision::Kind kind) {
    // The replacement is the field's current text, or an empty string for a repeated word.
    // accept() ends exec() with Accepted, and Ask then reads this decision.
    decision_ = CSpellDecision{kind, finding_.doubled ? QString() : changeTo_->text()};
    accept();
}

CSpellOptionsDlg::CSpellOptionsDlg(const CSpellOptions& options, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SpellOptions"));
    setWindowTitle(QStringLiteral("Spell Check Options"));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < CSpellOptions::kCount; ++i) {
        // kOptionTexts and CSpellOptions::kKeys follow the same enum order, so box i shows option
        // i's text and is named after its key. For example, option kCatchDW gives the box
        // "checkCatchDW".
        auto* box = new QCheckBox(QString::fromLatin1(kOptionTexts[i]), this);
        box->setObjectName(QStringLiteral("check") + QString::fromLatin1(CSpellOptions::kKeys[i]));
        box->setChecked(options.values[i]);
        layout->addWidget(box);
        boxes_[i] = box;
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btn1"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btn2"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    // A fixed size constraint makes the dialog exactly as large as its check boxes and stops it
    // being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Builds a new CSpellOptions from the boxes. The index of each box equals the option's enum value,
// so the order is kept.
CSpellOptions CSpellOptionsDlg::Options() const {
    CSpellOptions options;
    for (int i = 0; i < CSpellOptions::kCount; ++i)
        options.values[i] = boxes_[i]->isChecked();
    return options;
}

CSpellDictionaryDlg::CSpellDictionaryDlg(CSpellEngine& engine, QWidget* parent)
    : QDialog(parent), engine_(engine) {
    setObjectName(QStringLiteral("SpellDictionaries"));
    setWindowTitle(QStringLiteral("Edit Dictionaries"));
    dictionaries_ = new QComboBox(this);
    dictionaries_->setObjectName(QStringLiteral("comboDictionary"));
    // The combo shows only file names, but its index equals the dictionary's index in the engine,
    // and every engine call uses that index.
    for (int i = 0; i < engine.GetUserDictionaryCount(); ++i)
        dictionaries_->addItem(QFileInfo(engine.GetUserDictionaryPath(i)).fileName());
    words_ = new QListWidget(this);
    words_->setObjectName(QStringLiteral("listWords"));
    word_ = new QLineEdit(this);
    word_->setObjectName(QStringLiteral("editWord"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("staticStatus"));
    QPushButton* add = Button(this, QStringLiteral("&Add Word"), "btnAddWord");
    QPushButton* remove = Button(this, QStringLiteral("&Delete Word"), "btnDeleteWord");
    QPushButton* close = Button(this, QStringLiteral("Close"), "btn1");
    // With no user dictionary, the combo's current index is -1. ShowWords then shows an empty
    // list, because the engine returns no words for an index outside the list.
    const bool any = engine.GetUserDictionaryCount() > 0;
    for (QWidget* control : std::initializer_list<QWidget*>{dictionaries_, words_, word_, add, remove})
        control->setEnabled(any);
    if (!any)
        status_->setText(QStringLiteral("No user dictionary is installed."));
    // Selecting another dictionary reloads the list with that dictionary's words.
    connect(dictionaries_, &QComboBox::currentIndexChanged, this, &CSpellDictionaryDlg::ShowWords);
    connect(add, &QPushButton::clicked, this, &CSpellDictionaryDlg::AddWord);
    connect(word_, &QLineEdit::returnPressed, this, &CSpellDictionaryDlg::AddWord);
    connect(remove, &QPushButton::clicked, this, &CSpellDictionaryDlg::DeleteWord);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("User dictionary:"), this), 0, 0);
    form->addWidget(dictionaries_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Word:"), this), 1, 0);
    form->addWidget(word_, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Words:"), this), 2, 0, Qt::AlignTop);
    form->addWidget(words_, 2, 1);
    form->addWidget(status_, 3, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, remove, close})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    // Items added above may have changed the index before this connection existed, so the list is
    // filled explicitly once here.
    ShowWords();
}

void CSpellDictionaryDlg::ShowWords() {
    words_->clear();
    words_->addItems(engine_.GetUserDictionaryWords(dictionaries_->currentIndex()));
}

void CSpellDictionaryDlg::AddWord() {
    const int index = dictionaries_->currentIndex();
    // Blank input is ignored without a message. Other text goes to the engine untrimmed; the
    // engine trims it, and a word that is already present counts as a success.
    if (word_->text().trimmed().isEmpty())
        return;
    if (!engine_.AddWord(index, word_->text())) {
        // On a failed write, the typed word stays in the field so that it can be tried again.
        status_->setText(QStringLiteral("The dictionary file could not be written."));
        return;
    }
    word_->clear();
    status_->clear();
    ShowWords();
}

void CSpellDictionaryDlg::DeleteWord() {
    const int index = dictionaries_->currentIndex();
    QListWidgetItem* item = words_->currentItem();
    if (!item)
        return;
    // The word is removed from a fresh copy of the engine's list rather than from the widget.
    // removeAll drops every equal entry, and the whole file is then rewritten.
    QStringList words = engine_.GetUserDictionaryWords(index);
    words.removeAll(item->text());
    if (!engine_.SetUserDictionaryWords(index, words)) {
        status_->setText(QStringLiteral("The dictionary file could not be written."));
        return;
    }
    status_->clear();
    ShowWords();
}

CSpellDecision CSpellPrompter::Ask(const CSpellFinding& finding, const QStringList& suggestions,
                                   bool canAdd) {
    CSpellFindingDlg dialog(finding, suggestions, canAdd, parent_);
    // A rejected dialog (Cancel or closing the window) becomes kCancel with no replacement text.
    if (dialog.exec() != QDialog::Accepted)
        return CSpellDecision{CSpellDecision::kCancel, {}};
    return dialog.Decision();
}

bool CSpellPrompter::EditOptions(CSpellOptions& options) {
    CSpellOptionsDlg dialog(options, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The caller's options are overwritten only when OK was pressed.
    options = dialog.Options();
    return true;
}

void CSpellPrompter::EditDictionaries(CSpellEngine& engine) {
    // Returns nothing, because each change was already written to its file while the dialog ran.
    CSpellDictionaryDlg dialog(engine, parent_);
    dialog.exec();
}
