#pragma once

#include "richtext/RichTextExListener.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <functional>
#include <map>

class CFontList;
class CRichTextEx;
class QAction;
class QActionGroup;
class QComboBox;
class QMenu;

// Find and Find Next over one editor: the text last looked for and the position of the last
// match (0 after Find is opened, -1 after a search found nothing).
class CFindState {
public:
    // Find: the position goes back to 0 and the text becomes the one to look for.
    void Start(const QString& text);
    const QString& GetText() const { return text_; }
    int GetPosition() const { return position_; }
    void SetPosition(int position) { position_ = position; }
    // Find Next: from one past the last match (a negative position is kept as it is) to the end,
    // then again from the start; the match becomes the position (-1 when there is none). search
    // looks from a position and gives the match or -1.
    int Next(const std::function<int(const QString& text, int from)>& search);

private:
    QString text_;
    int position_ = 0;
};

// The formatting toolbar of the editor dialogs: Bold, Italic and Underline (701-703, check
// buttons), Align Left, Center and Right (704-706, one group), the question lock (710, a check
// button; the question editor only), and the font-name and font-size boxes (601, 602). Actions
// and boxes carry the object names "btn701" ... and "cmb601", "cmb602".
class CToolBarCtrlTextFormat : public QToolBar {
    Q_OBJECT

public:
    static constexpr int kBold = 701;
    static constexpr int kItalic = 702;
    static constexpr int kUnderline = 703;
    static constexpr int kAlignLeft = 704;
    static constexpr int kAlignCenter = 705;
    static constexpr int kAlignRight = 706;
    static constexpr int kLock = 710;
    static constexpr int kFontName = 601;
    static constexpr int kFontSize = 602;

    // withLock: the toolbar of the question editor, with the lock button.
    CToolBarCtrlTextFormat(const CFontList* fonts, bool withLock, QWidget* parent = nullptr);

    QAction* Button(int command) const;
    QComboBox* FontNameBox() const { return fontName_; }
    QComboBox* FontSizeBox() const { return fontSize_; }
    // Every button and both boxes.
    void EnableAll(bool enable);
    void RemoveLockButton();
    void SetLockButton(bool locked);
    // The buttons and boxes show the format of the editor's selection.
    void ShowFontSetting(CRichTextEx& editor);

signals:
    void CommandTriggered(int command, bool checked);
    void FontNameChosen(const QString& face);
    void FontSizeChosen(int points);

private:
    QAction* AddButton(int command, const QString& text, bool checkable);

    std::map<int, QAction*> buttons_;
    QActionGroup* alignment_ = nullptr;
    QComboBox* fontName_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    bool showing_ = false;
};

// The editing commands of an editor dialog over its rich-text controls: one active editor that
// every command acts on, the toolbar that follows its format, Enter as a line break, Ctrl+F, Ctrl+N
// and Ctrl+H as Find, Find Next and Replace, F1 as context help, and the editing items of the
// dialog's menu, which are gray while no editor is active.
class CEditorCommands : public QObject, public IRichTextExListener {
    Q_OBJECT

public:
    // Asks for the text to find, starting from the given one: false when cancelled.
    using FindAsker = std::function<bool(QString& text)>;
    // Opens the context help of a (dialog, control) pair.
    using HelpHandler = std::function<void(int dialog, int control)>;

    explicit CEditorCommands(QWidget* dialog);

    void SetToolBar(CToolBarCtrlTextFormat* toolBar);
    // The menu items that work only while an editor is active.
    void SetEditActions(const QList<QAction*>& actions) { editActions_ = actions; }
    void SetFindAsker(FindAsker asker) { findAsker_ = std::move(asker); }
    void SetHelpHandler(HelpHandler handler) { helpHandler_ = std::move(handler); }

    // The control joins the commands: this object listens to it and catches its keys.
    void AttachEditor(CRichTextEx* editor, int helpDialog, int helpControl);
    CRichTextEx* ActiveEditor() const { return active_; }
    // Sets the active editor only: no refresh, no focus.
    void SetActiveEditor(CRichTextEx* editor) { active_ = editor; }
    // Makes the control the active editor, refreshes the toolbar and the menu, and focuses it.
    void Activate(CRichTextEx* editor);
    void RefreshFormatControls();
    // The toolbar and the menu's editing items go dead.
    void DisableFormatControls();

    // The commands, on the active editor.
    void RunCommand(int command, bool checked);
    void SetSuperscript(bool on);
    void SetSubscript(bool on);
    void Find();
    void FindNext();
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
    bool IsOwn(const QObject* object) const;
    // A window that keeps the toolbar alive when it takes the focus from an editor.
    bool KeepsToolbar(const QWidget* window) const;

    QWidget* dialog_ = nullptr;
    QPointer<CToolBarCtrlTextFormat> toolBar_;
    QList<QAction*> editActions_;
    std::map<const CRichTextEx*, Help> editors_;
    CRichTextEx* active_ = nullptr;
    CFindState find_;
    FindAsker findAsker_;
    HelpHandler helpHandler_;
};
