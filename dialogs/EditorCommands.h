#pragma once

#include "richtext/FindReplaceForms.h"
#include "richtext/RichTextExListener.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <functional>
#include <map>
#include <vector>

class CFontList;
class CFontSetting;
class CRichTextEx;
class CSpellCheckForm;
class CSymbolMapDlg;
struct CFontEntry;
class QAction;
class QActionGroup;
class QComboBox;
class QKeyEvent;
class QMenu;
class QMenuBar;

// The formatting toolbar of the editor dialogs: the buttons Bold, Italic and Underline (701-703,
// check buttons), Align Left, Center and Right (704-706, one group), Zoom In (707) and the question
// lock (710, a check button), followed by the font-name box (601: the installed TrueType faces,
// sorted) and the font-size box (602: 72 down to 8). A toolbar of n buttons has those of commands
// 701 to 700 + n; Insert Symbol (709) opens the symbol picker, Insert Multimedia File (708) the
// multimedia insertion (MultimediaInsert.h). Buttons appended later stand before the two boxes.
// Buttons and boxes carry the object names "btn701" ... and "cmb601", "cmb602".
class CToolBarCtrlTextFormat : public QToolBar {
    Q_OBJECT

public:
    static constexpr int kBold = 701;
    static constexpr int kItalic = 702;
    static constexpr int kUnderline = 703;
    static constexpr int kAlignLeft = 704;
    static constexpr int kAlignCenter = 705;
    static constexpr int kAlignRight = 706;
    static constexpr int kZoomIn = 707;
    static constexpr int kInsertMultimedia = 708;
    static constexpr int kInsertSymbol = 709;
    static constexpr int kLock = 710;
    static constexpr int kSuperscript = 711;
    static constexpr int kSubscript = 712;
    static constexpr int kFontName = 601;
    static constexpr int kFontSize = 602;
    // The button counts of the editors, the question editor and the Zoom In window.
    static constexpr int kEditorButtons = 7;
    static constexpr int kQuestionEditorButtons = 10;
    static constexpr int kZoomInButtons = 6;
    // The face GetSelectedFontName gives when none is selected.
    inline static const QString kFallbackFace = QStringLiteral("Times New Roman");

    // fonts: the installed faces (may be null: an empty name box); not owned.
    CToolBarCtrlTextFormat(const CFontList* fonts, int buttonCount, QWidget* parent = nullptr);
    // The symbol picker this toolbar opened closes with it.
    ~CToolBarCtrlTextFormat() override;

    // The toolbar of the one- and two-editor dialogs (instruction, matching item, choice): the
    // seven formatting buttons, Insert Multimedia File and Insert Symbol.
    static CToolBarCtrlTextFormat* CreateEditorToolBar(const CFontList* fonts, QWidget* parent);

    // The font-name box lists these faces (null: none).
    void SetFontList(const CFontList* fonts);
    QAction* Button(int command) const;
    QComboBox* FontNameBox() const { return fontName_; }
    QComboBox* FontSizeBox() const { return fontSize_; }
    // Every button is unchecked and, with both boxes, enabled or disabled.
    void EnableAll(bool enable);
    void RemoveLockButton();
    // Appends Insert Multimedia File or Insert Symbol (the Zoom In window's toolbar).
    void AddMultimediaButton();
    void AddSymbolButton();
    // Insert Symbol: the symbol picker this toolbar opened comes to the front, or it opens.
    void InsertSymbol();
    CSymbolMapDlg* SymbolMap() const;
    void SetLockButton(bool locked);
    // The buttons and boxes show a format: each button checked by its style bit, the face selected
    // in the name box (a face not installed: the installed family it is drawn with; none when that
    // is not listed either), and the size int(size + 0.99) in the size box (the first entry it
    // begins, none when there is none).
    void ShowFontSetting(const CFontSetting& setting);
    void ShowFontSetting(CRichTextEx& editor);
    // The selected size (0 when none), face ("Times New Roman" when none) and font-list entry (null
    // when none).
    int GetSelectedFontSize() const;
    QString GetSelectedFontName() const;
    const CFontEntry* GetSelectedFontEntry() const;

signals:
    void CommandTriggered(int command, bool checked);
    void FontNameChosen();
    void FontSizeChosen(int points);

private:
    // Adds the button of a command of the toolbar's table, with its picture and tooltip.
    QAction* AddButton(int command);

    const CFontList* fonts_ = nullptr;
    std::map<int, QAction*> buttons_;
    QAction* boxes_ = nullptr; // the font-name box's place: appended buttons go before it
    QActionGroup* alignment_ = nullptr;
    QComboBox* fontName_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    bool showing_ = false;
    QPointer<CSymbolMapDlg> symbolMap_;
};

// The editing commands of an editor dialog over its rich-text controls: one active editor that
// every command acts on, the toolbar that follows its format, the dialog's Edit and Tools menus,
// Enter as a line break, Ctrl+F, Ctrl+N and Ctrl+H as Find, Find Next and Replace, F1 as context
// help, and the usual keys of the formatting commands: Ctrl+B, Ctrl+I and Ctrl+U switch bold,
// italic and underline at the caret or over the selection, Ctrl+L, Ctrl+E and Ctrl+R align, Ctrl+=
// and Ctrl+Shift+= switch subscript and superscript. The toolbar and the menus' editing items are
// dead while no editor is active; while one is, the toolbar shows the format at its caret.
class CEditorCommands : public QObject, public IRichTextExListener {
    Q_OBJECT

public:
    // Menu commands besides the toolbar's.
    static constexpr int kUndo = 57643;
    static constexpr int kCut = 57635;
    static constexpr int kCopy = 57634;
    static constexpr int kPaste = 57637;
    static constexpr int kDelete = 32601;
    static constexpr int kFind = 57636;
    static constexpr int kFindNext = 32914;
    static constexpr int kReplace = 57641;
    static constexpr int kSpellCheck = 32878;

    // Opens the context help of a (dialog, control) pair.
    using HelpHandler = std::function<void(int dialog, int control)>;

    // What Spell Check hands the spell checker and takes back from it: fill sets the kind and the
    // texts, takeBack puts every (corrected) text back where it came from, whatever the run's end.
    struct SpellCheckTexts {
        std::function<void(CSpellCheckForm& form)> fill;
        std::function<void(CSpellCheckForm& form)> takeBack;
    };
    // One text of a kind (instruction, answer) in one control.
    static SpellCheckTexts OneText(int kind, CRichTextEx* editor);
    // A matching item: its question (stimulus) and its choice (response).
    static SpellCheckTexts MatchingItem(CRichTextEx* stimulus, CRichTextEx* response);

    explicit CEditorCommands(QWidget* dialog);

    void SetToolBar(CToolBarCtrlTextFormat* toolBar);
    // Adds the Edit and Tools menus to the dialog's menu bar. ownTools adds the dialog's own items
    // to Tools, between the formatting items and Insert Symbol.
    void BuildMenus(QMenuBar* bar, const std::function<void(QMenu* tools)>& ownTools = {});
    // The menu item of a command; null when the menus have none.
    QAction* MenuCommand(int command) const;
    void SetHelpHandler(HelpHandler handler) { helpHandler_ = std::move(handler); }
    // What Zoom In hands its window: the installed fonts (not owned; may be null), the question type
    // and the multimedia folder.
    void SetZoomInContext(const CFontList* fonts, int questionType, const QString& multimediaFolder);
    // The folder Insert Multimedia File starts in (and Zoom In hands on).
    void SetMultimediaFolder(const QString& folder) { zoomIn_.multimediaFolder = folder; }
    const QString& GetMultimediaFolder() const { return zoomIn_.multimediaFolder; }
    // What a failed insertion adds to the insertion's own message.
    void SetMultimediaFailureMessage(const QString& text) { multimediaFailure_ = text; }

    // The folder of the user's settings file, where the spell checker keeps its options and user
    // dictionaries (empty: the defaults, nothing stored).
    void SetSpellCheckFolder(const QString& folder) { spellCheckFolder_ = folder; }
    const QString& GetSpellCheckFolder() const { return spellCheckFolder_; }
    // The texts Spell Check works on; without them, every control of the dialog as a text without
    // caption.
    void SetSpellCheckTexts(SpellCheckTexts texts) { spellTexts_ = std::move(texts); }

    // The control joins the commands: this object listens to it and catches its keys.
    void AttachEditor(CRichTextEx* editor, int helpDialog, int helpControl);
    CRichTextEx* ActiveEditor() const { return active_; }
    // Sets the active editor only: no refresh, no focus.
    void SetActiveEditor(CRichTextEx* editor) { active_ = editor; }
    // Makes the control the active editor, refreshes the toolbar and the menu, and focuses it.
    void Activate(CRichTextEx* editor);
    // The toolbar, the menus' editing items and their check marks follow the active editor.
    void RefreshFormatControls();
    // The toolbar and the menus' editing items go dead.
    void DisableFormatControls();

    // The commands, on the active editor; none does anything while no editor is active.
    void RunCommand(int command, bool checked);
    // Superscript (711) or Subscript (712) switched as their menu item now says; switching one on
    // clears the other's mark.
    void ToggleScript(int command);
    // Find: the "Find" dialog on the selection or the word at the caret, from the start.
    void Find();
    // Find Next: on from the last match, round to the start; Find when nothing was looked for yet.
    void FindNext();
    // Replace: the "Find and Replace" dialog on the selection or the word at the caret.
    void Replace();
    // Zoom In: the "Zoom In" window on the active editor's text; OK puts its text back.
    void ZoomIn();
    // Spell Check: the "Spell Checker" on the dialog's texts (SetSpellCheckTexts), each put back
    // where it came from whatever the run's end.
    void SpellCheck();
    // A formatting key (Ctrl+B ...) on the control: true when it was one and has been run.
    bool RunFormattingKey(CRichTextEx* editor, const QKeyEvent& key);

    // Insert Multimedia File: a picture, sound or video file chosen in the file dialog goes in at
    // the active editor's selection; a failure the insertion leaves unexplained adds the failure
    // message.
    void InsertMultimedia();
    const CFindState& FindState() const { return find_; }

    // The listener events.
    void OnRichTextSetFocus(QWidget* lostFocus, CRichTextEx* control) override;
    void OnRichTextKillFocus(CRichTextEx* control, QWidget* newFocus) override;
    void OnRichTextLButtonDblClk(CRichTextEx*, unsigned, int, int) override {}
    void OnRichTextLButtonDown(CRichTextEx*, unsigned, int, int) override {}
    void OnRichTextLButtonUp(CRichTextEx* control, unsigned flags, int x, int y) override;
    void OnRichTextKeyDown(CRichTextEx* control, unsigned virtualKey, unsigned repeat,
                           unsigned flags) override;
    void OnRichTextKeyUp(CRichTextEx* control, unsigned virtualKey, unsigned repeat, unsigned flags) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Help {
        int dialog = 0;
        int control = 0;
    };
    struct ZoomInContext {
        const CFontList* fonts = nullptr;
        int questionType = 0;
        QString multimediaFolder;
    };
    bool IsOwn(const QObject* object) const;
    // A window that keeps the toolbar alive when it takes the focus from an editor.
    bool KeepsToolbar(const QWidget* window) const;
    QAction* AddMenuCommand(QMenu* menu, const QString& text, int command, bool checkable = false);
    void SetEditMenuEnabled(bool enable);
    // The texts of every control of the dialog, each a text without caption.
    SpellCheckTexts EveryControl();
    // The editor back in front after a dialog: active, refreshed and focused.
    void Return(CRichTextEx* editor);

    QWidget* dialog_ = nullptr;
    QPointer<CToolBarCtrlTextFormat> toolBar_;
    std::map<int, QAction*> menuCommands_;
    std::map<const CRichTextEx*, Help> editors_;
    std::vector<CRichTextEx*> joined_; // the controls in the order they joined (none destroyed)
    QString spellCheckFolder_;
    SpellCheckTexts spellTexts_;
    CRichTextEx* active_ = nullptr;
    CFindState find_;
    HelpHandler helpHandler_;
    ZoomInContext zoomIn_;
    QString multimediaFailure_ = QStringLiteral("Error inserting multimedia file.");
};
