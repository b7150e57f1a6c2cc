#pragma once

#include "richtext/RichTextEx.h"
#include "richtext/SpellEngine.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

// What the user decides about one finding of the checker.
struct CSpellDecision {
    enum Kind {
        kIgnore,    // leave this one
        kIgnoreAll, // leave the word wherever it comes, for the rest of the checker's life
        kChange,    // replace this one by the replacement (a doubled word: an empty one deletes it)
        kChangeAll, // replace this one and every later one of the same word
        kAdd,       // add the word to the first user dictionary
        kCancel,    // stop checking
    };
    Kind kind = kIgnore;
    QString replacement;
};

// The spell checker's own windows: the box that shows one finding, the options and the dictionary
// editor. The program's are dialogs (SpellDialogs.h); tests script the answers.
class ISpellPrompter {
public:
    virtual ~ISpellPrompter() = default;
    // One finding in the control (already selected there): what to do with it. canAdd is false when
    // no user dictionary is installed.
    virtual CSpellDecision Ask(const CSpellFinding& finding, const QStringList& suggestions, bool canAdd) = 0;
    // Edits the options; true when the user confirmed them.
    virtual bool EditOptions(CSpellOptions& options) = 0;
    // Edits the words of the engine's user dictionaries.
    virtual void EditDictionaries(CSpellEngine& engine) = 0;
};

// The spell checker the dialogs hold: it checks the text of the rich-text control it is pointed at,
// asking the prompter about each finding, and counts what it met and what it changed. Replacements
// go through the control's text cursor, so pictures and media objects of the text stay as they
// were.
class CWSpell {
public:
    // A check the user cancelled gives this (bit 15 set).
    static constexpr int kCancelled = -32768;

    // prompter: not owned; null checks nothing and reports no finding.
    explicit CWSpell(ISpellPrompter* prompter,
                     const QString& dictionaryBase = CSpellEngine::kDefaultDictionary);

    CSpellEngine& Engine() { return engine_; }
    const CSpellEngine& Engine() const { return engine_; }
    void SetPrompter(ISpellPrompter* prompter) { prompter_ = prompter; }

    // The control whose text Check works on.
    void SetWindow(CRichTextEx* control) { window_ = control; }
    CRichTextEx* GetWindow() const { return window_; }
    // Checks the window's text from its start: 0 when the end was reached, kCancelled when the user
    // cancelled (the changes made before stay).
    int Check();
    // What the last check met (findings) and changed (replacements).
    int GetMisspelledCount() const { return misspelled_; }
    int GetChangeCount() const { return changes_; }

    bool GetOption(CSpellOptions::Option option) const { return engine_.Options().Get(option); }
    void SetOption(CSpellOptions::Option option, bool on);
    const CSpellOptions& GetOptions() const { return engine_.Options(); }
    void SetOptions(const CSpellOptions& options) { engine_.SetOptions(options); }

    int GetUserDictionaryCount() const { return engine_.GetUserDictionaryCount(); }
    // The file name (without its folder) of user dictionary `index`; empty outside the list.
    QString GetUserDictionaryName(int index) const;
    bool AddUserDictionary(const QString& path) { return engine_.AddUserDictionary(path); }
    bool RemoveUserDictionary(const QString& path) { return engine_.RemoveUserDictionary(path); }

    // The checker's own options dialog and dictionary editor.
    void ShowOptionsDialog();
    void EditDictionaries();

private:
    // Replaces [start, start + length) of the window's text, as one undo step.
    void Replace(int start, int length, const QString& replacement);

    CSpellEngine engine_;
    ISpellPrompter* prompter_ = nullptr;
    QPointer<CRichTextEx> window_;
    int misspelled_ = 0;
    int changes_ = 0;
    // Change All: word -> replacement. With AutoCorrect on it holds for every check of this
    // checker; without it, for the one check.
    QHash<QString, QString> changeAll_;
};
