#pragma once

#include "dialogs/SpellCheckForm.h"
#include "richtext/SpellDialogs.h"
#include "richtext/WSpell.h"

#include <QDialog>
#include <memory>

class CRichTextEx;
class QLabel;
class QListWidget;
class QPushButton;

// The widgets of the spell checker dialogs share this: the checker with its prompter (the
// program's dialogs unless a test sets its own), the user's settings folder, and one check of a
// text in the dialog's rich-text control.
class CSpellDialogBase : public QDialog {
    Q_OBJECT

public:
    // The checker's prompter from now on (not owned); null restores the program's dialogs.
    void SetPrompter(ISpellPrompter* prompter);
    CWSpell& Checker() { return checker_; }
    CRichTextEx* Editor() const { return editor_; }

protected:
    CSpellDialogBase(QWidget* parent, QString userFolder);
    // Loads the text into the control, checks it and takes it back, whatever the check's end.
    CSpellPartResult CheckText(QLabel* caption, const QString& name, QString& text);
    // Enter breaks the line in the rich-text control; anywhere else it does nothing (it neither
    // presses a button nor reaches another window).
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    CRichTextEx* MakeEditor(int id);

    QString userFolder_;
    CSpellPrompter ownPrompter_;
    CWSpell checker_;
    CRichTextEx* editor_ = nullptr;
};

// "Spell Checker" (dlg160): checks one question, instruction, matching item, answer or text. The
// caption of the part being checked (static958), the text in a rich-text control (rich914), and
// Start Checking (btn1), Options... (btn949), Edit Dictionaries... (btn953) and Cancel (btn2). A run
// that reaches the end saves the options, says how it went and closes with OK; a cancelled one
// leaves the dialog open without a message.
class CSpellCheckDlg : public CSpellDialogBase {
    Q_OBJECT

public:
    // userFolder: the folder of the user's settings file.
    CSpellCheckDlg(QWidget* parent, QString userFolder);

    CSpellCheckForm& Form() { return form_; }
    int exec() override;
    // Builds the controls from the form and loads the settings; exec does it first.
    void Build();
    // Start Checking.
    void StartChecking();

private:
    CSpellCheckForm form_;
    QLabel* caption_ = nullptr;
    bool built_ = false;
};

// "Spell Checker" (dlg416) over a whole item bank: its name (static971), the objective (static972)
// and question (static973) being checked, the part's caption (static969), the text (rich914,
// enabled while checking), Start Checking (btn1), Options... (btn976), Edit Dictionaries...
// (btn953) and Cancel (btn2). The dialog stays open after a run.
class CSpellCheckItemBankDlg : public CSpellDialogBase, private ISpellWalkView {
    Q_OBJECT

public:
    CSpellCheckItemBankDlg(const QString& itemBankName, CMidItemBankEx* database,
                           CSelectionCriteria* criteria, int accessState, QString userFolder,
                           QWidget* parent = nullptr);

    int exec() override;
    void Build();
    void StartChecking();
    const CSpellCheckItemBankForm& Form() const { return form_; }

private:
    void ShowObjective(const QString& name) override;
    void ShowQuestion(const QString& name) override;

    QString itemBankName_;
    CSpellCheckItemBankForm form_;
    QLabel* caption_ = nullptr;
    QLabel* objective_ = nullptr;
    QLabel* question_ = nullptr;
    bool built_ = false;
};

// "Spell Checker Setup..." (dlg145): the user dictionaries installed (list912), Add (btn918),
// Remove (btn933), Spell Check Options... (btn944), Edit Dictionaries... (btn936) and OK (btn1).
// Every change is stored at once.
class CSpellCheckerSetupDlg : public CSpellDialogBase {
    Q_OBJECT

public:
    CSpellCheckerSetupDlg(QWidget* parent, QString userFolder);

    int exec() override;
    void Build();
    void Add();
    void Remove();
    CSpellCheckerSetupForm& Form() { return form_; }

protected:
    // The dictionary file the user picks; empty when cancelled.
    virtual QString ChooseDictionaryFile();

private:
    CSpellCheckerSetupForm form_;
    QListWidget* list_ = nullptr;
    bool built_ = false;
};
