/*
 * Computes the Zoom In window's button and editor rectangles, refuses texts over the length limit
 * with an error prompt, and copies the accepted text back to the caller's string.
 */
#include "dialogs/ZoomInForm.h"

#include "platform/Services.h"

CZoomInForm::Layout CZoomInForm::LayoutFor(int width, int height) {
    Layout layout;
    if (width > 452) {
        // Example: a 600 x 400 area puts OK at (380, 375), Cancel at (490, 375) and the editor at
        // (7, 36) with size 579 x 332.
        layout.ok = QRect(width - 220, height - 25, 100, 25);
        layout.cancel = QRect(width - 110, height - 25, 100, 25);
    } else {
        layout.ok = QRect(317, 229, 52, 14);
        layout.cancel = QRect(373, 229, 52, 14);
    }
    layout.editor = QRect(7, 36, width - 21, height - 68);
    return layout;
}

bool CZoomInForm::CheckSize() const {
    if (working_.size() <= kMaxTextLength)
        return true;
    platform::Prompt().Ok(kTooLargeMessage, platform::PromptIcon::Error);
    return false;
}

void CZoomInForm::Accept(const QString& rtf) {
    // A null text pointer makes Accept do nothing.
    if (text_)
        *text_ = rtf;
}
