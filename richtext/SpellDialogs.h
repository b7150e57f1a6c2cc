#pragma once

#include "richtext/WSpell.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// The spell checker's box for one finding ("Spelling"): the word, a "Change To:" field with the
// suggestions under it, and Ignore, Ignore All, Change, Change All, Add and Cancel. A repeated word
// offers Delete in place of Change. Change is the default button: Enter in "Change To:" changes.
class CSpellFindingDlg : public QDialog {
    Q_OBJECT

public:
    CSpellFindingDlg(const CSpellFinding& finding, const QStringList& suggestions, bool canAdd,
                     QWidget* parent = nullptr);
    const CSpellDecision& Decision() const { return decision_; }

private:
    void Decide(CSpellDecision::Kind kind);

    CSpellFinding finding_;
    QLineEdit* changeTo_ = nullptr;
    QListWidget* suggestions_ = nullptr;
    CSpellDecision decision_{CSpellDecision::kCancel, {}};
};

// The spell checker's options: the eleven check boxes, OK and Cancel.
class CSpellOptionsDlg : public QDialog {
    Q_OBJECT

public:
    explicit CSpellOptionsDlg(const CSpellOptions& options, QWidget* parent = nullptr);
    CSpellOptions Options() const;

private:
    std::array<QCheckBox*, CSpellOptions::kCount> boxes_{};
};

// The dictionary editor: a user dictionary chosen in a list, its words, a field to add one and
// Delete for the selected one. Every change is written to the dictionary's file at once.
class CSpellDictionaryDlg : public QDialog {
    Q_OBJECT

public:
    explicit CSpellDictionaryDlg(CSpellEngine& engine, QWidget* parent = nullptr);

private:
    void ShowWords();
    void AddWord();
    void DeleteWord();

    CSpellEngine& engine_;
    QComboBox* dictionaries_ = nullptr;
    QListWidget* words_ = nullptr;
    QLineEdit* word_ = nullptr;
    QLabel* status_ = nullptr;
};

// The program's prompter: the three dialogs above, modal over the parent.
class CSpellPrompter : public ISpellPrompter {
public:
    explicit CSpellPrompter(QWidget* parent) : parent_(parent) {}
    CSpellDecision Ask(const CSpellFinding& finding, const QStringList& suggestions, bool canAdd) override;
    bool EditOptions(CSpellOptions& options) override;
    void EditDictionaries(CSpellEngine& engine) override;

private:
    QPointer<QWidget> parent_;
};
