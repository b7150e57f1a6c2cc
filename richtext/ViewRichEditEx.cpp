/*
 * Sets up the quick-preview pane as a read-only view whose lines wrap at the printed line width,
 * keeps the key of what it shows, and blocks paste, drops and double clicks. IsPreviewKey compares
 * all five fields through the defaulted equality, so a caller composes again when any one of them
 * differs.
 */
#include "richtext/ViewRichEditEx.h"

#include "richtext/TextDocumentBridge.h"

#include <QKeyEvent>
#include <QMouseEvent>

CViewRichEditEx::CViewRichEditEx(QWidget* parent) : CRichTextEx(parent) {
    Attach(nullptr);
    setReadOnly(true);
    setAcceptDrops(false);
    setViewportMargins(kFormatLeft, kFormatTop, 0, 0);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    // Wrapping at a fixed pixel width taken from this screen's logical DPI makes lines break where
    // the printed sheet would break them.
    setLineWrapColumnOrWidth(LineWidthPixels());
}

int CViewRichEditEx::LineWidthPixels() const {
    // 12240 - 2 * 720 = 10800 twips of line, which is 7.5 inches.
    const int lineTwips = kPaperWidthTwips - 2 * kMarginTwips;
    return static_cast<int>(richtext::TwipsToPixels(lineTwips, logicalDpiX()));
}

void CViewRichEditEx::ShowWelcome() {
    SetRTF(kWelcomeText);
}

void CViewRichEditEx::SetPreviewKey(int itemBankId, int objectiveId, int itemId, int type, int fromTestList) {
    key_ = {itemBankId, objectiveId, itemId, type, fromTestList};
}

bool CViewRichEditEx::IsPreviewKey(int itemBankId, int objectiveId, int itemId, int type,
                                   int fromTestList) const {
    return key_ == PreviewKey{itemBankId, objectiveId, itemId, type, fromTestList};
}

void CViewRichEditEx::ClearPreview() {
    ForgetPreviewKey();
    SetRTF(QString());
}

void CViewRichEditEx::ForgetPreviewKey() {
    key_ = PreviewKey{};
}

void CViewRichEditEx::OnLButtonDblClk(QMouseEvent* event) {
    // Accepting the event without calling the base keeps a double click from selecting a word.
    event->accept();
}

void CViewRichEditEx::OnKeyDown(QKeyEvent* event) {
    // Ctrl+V is dropped here, before CRichTextEx::OnKeyDown runs, whatever the read-only state;
    // every other key goes on to the base.
    if (event->key() == Qt::Key_V && (event->modifiers() & Qt::ControlModifier) != 0) {
        event->accept();
        return;
    }
    CRichTextEx::OnKeyDown(event);
}

bool CViewRichEditEx::canInsertFromMimeData(const QMimeData*) const {
    // Refusing every source turns off paste and drag-and-drop through QTextEdit;
    // insertFromMimeData also does nothing if it is reached anyway.
    return false;
}

void CViewRichEditEx::insertFromMimeData(const QMimeData*) {}
