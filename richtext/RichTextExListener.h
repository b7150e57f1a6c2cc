#pragma once

class CRichTextEx;
class QWidget;

// What an editor hears from its rich-text controls: focus, left-button and key events, each
// before the control handles the event itself. The argument order is part of the contract; note
// that it differs between the two focus events. Mouse positions are in the control's client
// coordinates, mouse flags and keys as in Windows messages (WindowsInput.h).
class IRichTextExListener {
public:
    virtual ~IRichTextExListener() = default;

    virtual void OnRichTextSetFocus(QWidget* lostFocus, CRichTextEx* control) = 0;
    virtual void OnRichTextKillFocus(CRichTextEx* control, QWidget* newFocus) = 0;
    virtual void OnRichTextLButtonDblClk(CRichTextEx* control, unsigned flags, int x, int y) = 0;
    virtual void OnRichTextLButtonDown(CRichTextEx* control, unsigned flags, int x, int y) = 0;
    virtual void OnRichTextLButtonUp(CRichTextEx* control, unsigned flags, int x, int y) = 0;
    virtual void OnRichTextKeyDown(CRichTextEx* control, unsigned virtualKey, unsigned repeat,
                                   unsigned flags) = 0;
    virtual void OnRichTextKeyUp(CRichTextEx* control, unsigned virtualKey, unsigned repeat,
                                 unsigned flags) = 0;
};
