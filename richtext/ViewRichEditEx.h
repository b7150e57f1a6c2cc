#pragma once

#include "richtext/RichTextEx.h"

#include <QString>

class QMimeData;

// The quick-preview pane below the item-bank tree and the test question list: a rich-text view
// that only shows a composed question or instruction. It never edits: it is read-only, and paste
// and double clicks do nothing, whatever the read-only state.
//
// It remembers a key naming what it shows: item-bank id, objective id, item id (question id, or
// instruction id for an instruction), question type (0 for an instruction), and 1 when the item
// was selected in the test question list (0 in the tree). (-1, -1, -1, -1, 0) means nothing is
// shown. A view that composes the selection first asks IsPreviewKey and composes only when the
// key differs; then SetPreviewKey and SetRTF.
//
// The text is laid out as on the printed page: a letter-size sheet (12240 x 15840 twips) with
// margins of 720 twips, so lines wrap where the printer would wrap them.
class CViewRichEditEx : public CRichTextEx {
    Q_OBJECT

public:
    static constexpr int kNothingShown = -1;
    static constexpr int kPaperWidthTwips = 12240;
    static constexpr int kPaperHeightTwips = 15840;
    static constexpr int kMarginTwips = 720;
    // The formatting rectangle starts this far inside the window (pixels).
    static constexpr int kFormatLeft = 15;
    static constexpr int kFormatTop = 5;

    // The line the work window writes into the new pane.
    inline static const QString kWelcomeText = QStringLiteral("Welcome to the ExambryWIN World.");

    explicit CViewRichEditEx(QWidget* parent = nullptr);

    // Replaces the whole contents by the welcome line.
    void ShowWelcome();

    void SetPreviewKey(int itemBankId, int objectiveId, int itemId, int type, int fromTestList);
    bool IsPreviewKey(int itemBankId, int objectiveId, int itemId, int type, int fromTestList) const;
    // Key (-1, -1, -1, -1, 0) and an empty pane.
    void ClearPreview();
    // Key (-1, -1, -1, -1, 0); the text stays, so the next selection composes whatever it is.
    void ForgetPreviewKey();

    // The width lines wrap at (the sheet less its margins), in pixels of this screen.
    int LineWidthPixels() const;

protected:
    // A double click neither selects a word nor reaches anyone else.
    void OnLButtonDblClk(QMouseEvent* event) override;
    // Ctrl+V is dropped before the control sees it.
    void OnKeyDown(QKeyEvent* event) override;
    // Nothing is ever pasted or dropped in.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    struct PreviewKey {
        int itemBankId = kNothingShown;
        int objectiveId = kNothingShown;
        int itemId = kNothingShown;
        int type = kNothingShown;
        int fromTestList = 0;
        bool operator==(const PreviewKey&) const = default;
    };

    PreviewKey key_;
};
