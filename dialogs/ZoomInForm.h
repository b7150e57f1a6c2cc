#pragma once

#include <QRect>
#include <QString>

// The rules of the "Zoom In" window: it edits a copy of an editor's text, which goes back to the
// editor only on OK, and refuses a text too large to show.
class CZoomInForm {
public:
    // The longest text the window opens.
    static constexpr qsizetype kMaxTextLength = 1000000;
    inline static const QString kTooLargeMessage =
        QStringLiteral("Current data size is over 300K bytes and cannot be viewed in zoom mode.");

    // Where OK, Cancel and the rich text go in a client area of that size: OK and Cancel 100 x 25
    // at the bottom right when it is wider than 452, else 52 x 14 at fixed places; the text fills
    // the rest.
    struct Layout {
        QRect ok;
        QRect cancel;
        QRect editor;
    };
    static Layout LayoutFor(int width, int height);

    // text: the caller's RTF, written back by Accept; not owned.
    explicit CZoomInForm(QString* text) : text_(text), working_(text ? *text : QString()) {}

    const QString& WorkingText() const { return working_; }
    // The window opens only on a text of at most kMaxTextLength characters; false after saying so.
    bool CheckSize() const;
    // OK: the edited text becomes the caller's.
    void Accept(const QString& rtf);

private:
    QString* text_;
    QString working_;
};
