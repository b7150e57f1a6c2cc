#pragma once

#include "shell/WorkbenchRows.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QSplitter>
#include <functional>
#include <memory>

class CViewRichEdit;

// A splitter that can put one of its rows (or, lying horizontally, columns) away and bring it back
// at the height it had: the work window's Quick Preview switch.
class CSplitterWndHide : public QSplitter {
    Q_OBJECT

public:
    explicit CSplitterWndHide(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Hides a row; nothing when only one row is shown or a row is hidden already.
    void HideRow(int row);
    // Shows the hidden row again at its previous height; nothing when none is hidden.
    void ShowRow();
    // The hidden row, or CSplitterRowHeights::kNoRow.
    int GetHiddenRow() const { return rows_.GetHiddenRow(); }

private:
    CSplitterRowHeights rows_;
};

// Makes the three panes of the work window. Each returns the pane, or null when it cannot be made.
struct CWorkbenchPaneFactory {
    std::function<std::unique_ptr<QWidget>()> createTreeView;
    std::function<std::unique_ptr<QWidget>()> createTestQuestionList;
    std::function<std::unique_ptr<QWidget>()> createQuickPreview;
};

// What the active pane of the work window is.
namespace pane_kind {
inline constexpr int kOther = 0;
inline constexpr int kTreeView = 1;
inline constexpr int kTestQuestionList = 2;
} // namespace pane_kind

// Gives a child frame of the main window the look both children share: no system menu, no close,
// minimise or maximise box, a title that does not follow its contents. The user cannot close it.
void PrepareChildFrame(QMdiSubWindow& frame);

// The child frame of the print document: the hidden print view, maximised behind the work window.
class CMDIChildFrameRichEdit : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit CMDIChildFrameRichEdit(QWidget* parent = nullptr);
    CViewRichEdit* GetView() const { return view_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CViewRichEdit* view_ = nullptr;
};

// The work window: an outer splitter whose upper row holds the item-bank tree beside the test
// question list and whose lower row holds the quick-preview pane.
class CMDIChildFrameSplitter : public QMdiSubWindow {
    Q_OBJECT

public:
    static constexpr int kTreeWidth = 280;
    static constexpr int kPaneHeight = 50;
    static constexpr int kTestListWidth = 130;

    explicit CMDIChildFrameSplitter(QWidget* parent = nullptr);
    ~CMDIChildFrameSplitter() override;

    // Builds the panes: the tree 280 wide, the upper row five sixths of the client height, the
    // preview read-only with the welcome text, the test question list the
    // active pane. False when a pane is missing.
    bool OnCreateClient(const CWorkbenchPaneFactory& panes);

    CSplitterWndHide* GetOuterSplitter() const { return outer_; }
    CSplitterWndHide* GetInnerSplitter() const { return inner_; }
    QWidget* GetTreeView() const { return tree_; }
    QWidget* GetTestQuestionList() const { return testList_; }
    QWidget* GetQuickPreview() const { return preview_; }

    // Makes the pane holding this widget the active one and gives the widget the focus.
    void SetActivePane(QWidget* pane);
    QWidget* GetActivePane() const { return activePane_; }
    // pane_kind of the active pane.
    int GetActivePaneKind() const;
    // Shows or hides the quick-preview row; hiding it moves the activity off the preview.
    void ShowPreviewPane(bool show);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pane that is or holds the widget, or null.
    QWidget* PaneOf(const QWidget* widget) const;
    void FocusChanged(QWidget* now);

    CSplitterWndHide* outer_ = nullptr;
    CSplitterWndHide* inner_ = nullptr;
    QPointer<QWidget> tree_;
    QPointer<QWidget> testList_;
    QPointer<QWidget> preview_;
    QPointer<QWidget> activePane_;
    bool splitChosen_ = false;
    QMetaObject::Connection focusTracking_; // keeps activePane_ up to date
};
