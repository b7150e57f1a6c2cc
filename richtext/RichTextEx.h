#pragma once

#include "richtext/RichTextExListener.h"
#include "richtext/rtf/MediaObject.h"
#include "richtext/rtf/RtfDocument.h"
#include "richtext/rtf/RtfReader.h"

#include <QPointer>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>

class CFontSetting;
class CMediaPlayer;
struct CFontEntry;

// The rich-text control of every editor, and the invisible working control that converts between
// RTF and plain text. It holds a QTextDocument filled from the document model (TextDocumentBridge.h)
// and gives the contents back as RTF written by our writer, so that what it reads, including the
// bytes of pictures and objects, comes back unchanged apart from the user's edits.
//
// Positions are those of the text: one per character, paragraph mark, line break and picture or
// object. Texts the control gives out mark a paragraph end with CR LF and a line break inside a
// paragraph with a vertical tab (character 11).
//
// Focus, left-button and key events go first to the listener, when one is set, and then to the
// control's own handling. The control has no context menu of its own: right clicks go to its
// parent.
//
// A double click on a sound or video object plays its clip (MediaPlayer.h) rather than selecting;
// the listener hears it first all the same.
class CRichTextEx : public QTextEdit {
    Q_OBJECT

public:
    // Window styles Create understands.
    static constexpr unsigned kStyleReadOnly = 0x00000800;
    static constexpr unsigned kStyleHScroll = 0x00100000;
    static constexpr unsigned kStyleVScroll = 0x00200000;
    static constexpr unsigned kStyleVisible = 0x10000000;
    static constexpr int kHiddenControlId = 9999;

    // Character effects of SetEffect.
    static constexpr unsigned kEffectBold = 0x00000001;
    static constexpr unsigned kEffectItalic = 0x00000002;
    static constexpr unsigned kEffectUnderline = 0x00000004;
    static constexpr unsigned kEffectSubscript = 0x00010000;
    static constexpr unsigned kEffectSuperscript = 0x00020000;

    // Alignment kinds of SetAlignment.
    static constexpr int kAlignmentLeft = 0;
    static constexpr int kAlignmentRight = 1;
    static constexpr int kAlignmentCenter = 2;

    explicit CRichTextEx(QWidget* parent = nullptr);
    ~CRichTextEx() override;

    // A visible control: a child of the parent with that geometry and id; 0 without a parent.
    virtual int Create(unsigned style, const QRect& rect, QWidget* parent, int id);
    // The invisible working control (id 9999), a child of the main window when one is given.
    virtual int CreateHidden(QWidget* mainWindow = nullptr);
    // Prepares a control an editor has placed itself and sets its listener.
    virtual void Attach(IRichTextExListener* listener);
    int IsCreated() const { return created_; }
    void SetListener(IRichTextExListener* listener) { listener_ = listener; }
    IRichTextExListener* GetListener() const { return listener_; }
    int GetControlId() const { return controlId_; }

    // The selection: start 0 and end -1 select everything, an end of -1 or beyond the text runs to
    // the end, a start of -1 removes the selection.
    void SetSel(int start, int end);
    void GetSel(int& start, int& end) const;
    QString GetSelText() const;
    // Replaces the selection by plain text (CR LF, CR or LF a new paragraph, a vertical tab a line
    // break), undoably, in the format of the selection's first character; the caret goes after it.
    void ReplaceSel(const QString& text);
    // The number of positions before the last paragraph mark.
    int GetTextLength() const;

    // Whole contents. A text that is not RTF is taken as plain text in the default font.
    void SetRTF(const QString& text);
    QString GetRTF() const;
    void ReplaceAllText(const QString& text);
    // The whole text; line breaks and pictures or objects each as a blank. Caret at 0 afterwards.
    QString GetPlainText();
    QString RtfToPlainText(const QString& rtf);
    QString ConvertToPlainText(const QString& rtf) { return RtfToPlainText(rtf); }
    bool IsEmpty();
    void InsertLineBreak();
    void DeleteSelection();
    bool IsMediaOnly() const { return false; }

    // The player that double clicks hand clips to; the desktop's until one is set.
    void SetMediaPlayer(std::unique_ptr<CMediaPlayer> player);
    // The sound or video clip whose object is drawn at a point of the viewport; no value anywhere
    // else, pictures included.
    std::optional<rtf::MediaClip> MediaClipAt(const QPoint& point) const;

    // Searches from..to (to -1: the end) forward with the flags of TextSearch.h, selects the match
    // and returns its position; -1 when there is none.
    int FindText(const QString& text, int from, int to, int flags);
    // Replaces every match from the start in one pass and one undo step (PlanReplaceAll); the
    // number of replacements.
    int ReplaceAll(const QString& text, const QString& replacement, int flags);
    QString GetWordAtCaret() const;
    QString GetSelectionOrWord() const;
    // The font-table declaration of a face in the control's RTF (rtf::FontTableEntry).
    QString GetFontTableEntry(const QString& face) const;

    // Formatting of the selection, or of what is typed next when nothing is selected. Each change
    // is made run by run, so a selection of mixed formats keeps what the change does not touch.
    void SetEffect(unsigned effect, bool on);
    void SetBold(bool on) { SetEffect(kEffectBold, on); }
    void SetItalic(bool on) { SetEffect(kEffectItalic, on); }
    void SetUnderline(bool on) { SetEffect(kEffectUnderline, on); }
    // The effect with the height and offset of ScriptArithmetic.h.
    void SetSuperscript(bool on);
    void SetSubscript(bool on);
    // 0 left, 1 right, 2 centre for the paragraphs of the selection; other kinds change nothing.
    void SetAlignment(int kind);
    void SetFontSize(int points);
    void SetFontFace(const QString& face);
    // The effects, alignment, face, size and character set of the selection's first character.
    void GetFontSetting(CFontSetting& setting) const;
    void ApplyFontSetting(const CFontSetting& setting);
    // The installed face's name and character set with a size; effects and alignment stay.
    void SetFontFromRecord(const CFontEntry& entry, int points);

    // The format of text typed into the empty control and of text that names no font.
    int SetDefaultFont(const QString& face, int points);
    void ResetToDefaultFont();
    const QString& GetDefaultFace() const { return defaultFace_; }
    int GetDefaultSize() const { return defaultSize_; }

protected:
    // The window events, each passed to the listener first.
    virtual void OnKillFocus(QFocusEvent* event);
    virtual void OnSetFocus(QFocusEvent* event);
    virtual void OnLButtonDblClk(QMouseEvent* event);
    virtual void OnLButtonDown(QMouseEvent* event);
    virtual void OnLButtonUp(QMouseEvent* event);
    virtual void OnKeyDown(QKeyEvent* event);
    virtual void OnKeyUp(QKeyEvent* event);

    void focusInEvent(QFocusEvent* event) override { OnSetFocus(event); }
    void focusOutEvent(QFocusEvent* event) override { OnKillFocus(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override { OnKeyDown(event); }
    void keyReleaseEvent(QKeyEvent* event) override { OnKeyUp(event); }
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Prepare();
    rtf::ReadOptions ReadOptions() const;
    rtf::CharFormat FallbackFormat() const;
    // The text in position form (TextSearch.h).
    QString PositionText() const;
    // The format of the character at a position, of the selection's first character (or what is
    // typed at the caret), never a picture's: a picture gives its paragraph's.
    QTextCharFormat FormatAt(int position) const;
    QTextCharFormat InsertionFormat() const;
    QTextCharFormat TextFormat(const QTextCharFormat& format, int position) const;
    void ChangeSelectionFormat(const std::function<void(QTextCharFormat&)>& change);
    // Superscript or subscript (kEffectSuperscript, kEffectSubscript) with its height and offset.
    void SetScript(unsigned effect, bool on);
    void ListenToMouse(QMouseEvent* event,
                       void (IRichTextExListener::*handler)(CRichTextEx*, unsigned, int, int));

    QString defaultFace_;
    int defaultSize_ = 0;
    int created_ = 0;
    IRichTextExListener* listener_ = nullptr;
    int controlId_ = 0;
    QPointer<QWidget> focusWidget_;             // the widget the application last gave the focus to
    QMetaObject::Connection focusTracking_;     // keeps focusWidget_ up to date
    std::unique_ptr<CMediaPlayer> mediaPlayer_; // made when a clip is first played
};
