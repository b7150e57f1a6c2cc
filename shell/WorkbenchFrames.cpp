/*
 * Builds the work window's frames: a splitter that hides one row and brings it back at its old
 * height, and the MDI child frames for the print view and the three-pane work window.
 * CMDIChildFrameSplitter gets its panes from a factory in OnCreateClient, nests a horizontal
 * splitter holding the tree and the test question list as the upper row of a vertical splitter
 * above the preview, and follows the focus through the application's focusChanged signal to keep
 * the active pane. An event filter on the outer splitter sizes the rows until the user makes a
 * choice. Both frames ignore close events.
 */
#include "shell/WorkbenchFrames.h"

#include "model/ui/HelpWindow.h"
#include "richtext/ViewRichEdit.h"
#include "richtext/ViewRichEditEx.h"

#include <QApplication>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// QSplitter deals in QList sizes, the row-height helper in vectors; these two convert between
// them.
std::vector<int> ToHeights(const QList<int>& sizes) {
    return {sizes.begin(), sizes.end()};
}

QList<int> ToSizes(const std::vector<int>& heights) {
    return {heights.begin(), heights.end()};
}

// The preview pane starts read-only with its first characters replaced by the welcome text.
void ShowWelcome(QWidget* preview) {
    auto* edit = qobject_cast<QTextEdit*>(preview);
    if (!edit)
        return;
    edit->setReadOnly(true);
    QTextCursor cursor(edit->document());
    // Selects up to ten characters from the start so insertText replaces them with the welcome
    // text.
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 10);
    cursor.insertText(CViewRichEditEx::kWelcomeText);
}

bool Contains(const QWidget* pane, const QWidget* widget) {
    // A pane counts as containing itself.
    return pane && widget && (pane == widget || pane->isAncestorOf(widget));
}

} // namespace

CSplitterWndHide::CSplitterWndHide(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent) {
    // Dragging cannot collapse a pane to zero; hiding a row goes only through HideRow.
    setChildrenCollapsible(false);
}

void CSplitterWndHide::HideRow(int row) {
    // rows_ computes the new heights and records the hidden row; if it declined, the widget and
    // sizes stay as they were.
    const std::vector<int> heights = rows_.HideRow(row, ToHeights(sizes()));
    if (rows_.GetHiddenRow() != row)
        return;
    widget(row)->hide();
    setSizes(ToSizes(heights));
}

void CSplitterWndHide::ShowRow() {
    const int row = rows_.GetHiddenRow();
    if (row == CSplitterRowHeights::kNoRow)
        return;
    const std::vector<int> heights = rows_.ShowRow(ToHeights(sizes()));
    // If rows_ still reports a hidden row, the show was refused and nothing changes.
    if (rows_.GetHiddenRow() != CSplitterRowHeights::kNoRow)
        return;
    widget(row)->show();
    setSizes(ToSizes(heights));
}

void PrepareChildFrame(QMdiSubWindow& frame) {
    frame.setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    frame.setSystemMenu(nullptr);
    // Closing does not delete the frame.
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
}

CMDIChildFrameRichEdit::CMDIChildFrameRichEdit(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName(QStringLiteral("rtfDocument"));
    PrepareChildFrame(*this);
    auto view = std::make_unique<CViewRichEdit>();
    view_ = view.get();
    // The frame owns the view through setWidget; view_ only points at it.
    setWidget(view.release());
}

void CMDIChildFrameRichEdit::closeEvent(QCloseEvent* event) {
    event->ignore();
}

CMDIChildFrameSplitter::CMDIChildFrameSplitter(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName(QStringLiteral("treeDocument"));
    PrepareChildFrame(*this);
    // Stored so the destructor can cut this connection before the members it writes are destroyed.
    focusTracking_ = connect(qApp, &QApplication::focusChanged, this,
                             [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

CMDIChildFrameSplitter::~CMDIChildFrameSplitter() {
    // Deleting the panes moves the focus, and the application announces that before QObject
    // drops this connection, when the members FocusChanged writes are already gone.
    disconnect(focusTracking_);
}

bool CMDIChildFrameSplitter::OnCreateClient(const CWorkbenchPaneFactory& panes) {
    // Fails when the client is already built or any factory function is missing.
    if (outer_ || !panes.createTreeView || !panes.createTestQuestionList || !panes.createQuickPreview)
        return false;
    std::unique_ptr<QWidget> tree = panes.createTreeView();
    // Each pane is made only after the one before it succeeds; on failure the panes already made
    // are destroyed by their unique_ptr.
    std::unique_ptr<QWidget> testList = tree ? panes.createTestQuestionList() : nullptr;
    std::unique_ptr<QWidget> preview = testList ? panes.createQuickPreview() : nullptr;
    if (!preview)
        return false;

    auto outer = std::make_unique<CSplitterWndHide>(Qt::Vertical);
    outer->setObjectName(QStringLiteral("outerSplitter"));
    auto* inner = new CSplitterWndHide(Qt::Horizontal, outer.get());
    inner->setObjectName(QStringLiteral("innerSplitter"));
    outer->addWidget(inner);
    tree_ = tree.get();
    testList_ = testList.get();
    preview_ = preview.get();
    inner->addWidget(tree.release());
    inner->addWidget(testList.release());
    outer->addWidget(preview.release());
    for (QWidget* pane : {tree_.data(), testList_.data(), preview_.data()})
        pane->setMinimumSize(0, 0);
    // Help: the three panes are the controls 7001 to 7003 of the work window's context-help table.
    help::SetHelpContext(*tree_, 7000, 7001);
    help::SetHelpContext(*testList_, 7000, 7002);
    help::SetHelpContext(*preview_, 7000, 7003);

    // The tree and the upper row keep their size when the window grows; the test question list and
    // the preview take the rest.
    outer->setStretchFactor(0, 0);
    outer->setStretchFactor(1, 1);
    // These starting sizes are replaced by the event filter on the first resize.
    outer->setSizes({kPaneHeight, kPaneHeight});
    inner->setStretchFactor(0, 0);
    inner->setStretchFactor(1, 1);
    inner->setSizes({kTreeWidth, kTestListWidth});

    outer->installEventFilter(this);
    // Once the bar is dragged, the event filter stops resizing the rows.
    connect(outer.get(), &QSplitter::splitterMoved, this, [this] { splitChosen_ = true; });
    outer_ = outer.get();
    inner_ = inner;
    setWidget(outer.release());
    ShowWelcome(preview_);
    activePane_ = testList_;
    return true;
}

QWidget* CMDIChildFrameSplitter::PaneOf(const QWidget* widget) const {
    for (QWidget* pane : {tree_.data(), testList_.data(), preview_.data()})
        if (Contains(pane, widget))
            return pane;
    return nullptr;
}

void CMDIChildFrameSplitter::SetActivePane(QWidget* pane) {
    // Any widget inside a pane is accepted; the focus goes to that widget, the activity to its
    // pane.
    QWidget* found = PaneOf(pane);
    if (!found)
        return;
    activePane_ = found;
    pane->setFocus(Qt::OtherFocusReason);
}

int CMDIChildFrameSplitter::GetActivePaneKind() const {
    if (!activePane_)
        return pane_kind::kOther;
    if (activePane_ == testList_)
        return pane_kind::kTestQuestionList;
    if (activePane_ == tree_)
        return pane_kind::kTreeView;
    // The preview has no kind of its own and reports kOther.
    return pane_kind::kOther;
}

void CMDIChildFrameSplitter::ShowPreviewPane(bool show) {
    if (!outer_)
        return;
    // Toggling the preview also ends the automatic five-sixths sizing.
    splitChosen_ = true;
    if (show) {
        outer_->ShowRow();
        return;
    }
    // The activity moves to the tree before row 1, the preview, is hidden.
    if (activePane_ && activePane_ == preview_)
        SetActivePane(tree_);
    outer_->HideRow(1);
}

void CMDIChildFrameSplitter::FocusChanged(QWidget* now) {
    // Focus going to a widget outside the panes keeps the last active pane.
    if (QWidget* pane = PaneOf(now))
        activePane_ = pane;
}

bool CMDIChildFrameSplitter::eventFilter(QObject* watched, QEvent* event) {
    // Until the user moves the bar or switches the preview, the upper row keeps five sixths of
    // whatever height the start-up's layout gives the window.
    if (watched == outer_ && event->type() == QEvent::Resize && !splitChosen_) {
        // For example, a height of 600 with a 6-pixel handle leaves 594: an upper row of 495 and a
        // lower of 99.
        const int height = static_cast<QResizeEvent*>(event)->size().height() - outer_->handleWidth();
        const int upper = height * 5 / 6;
        outer_->setSizes({upper, height - upper});
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void CMDIChildFrameSplitter::closeEvent(QCloseEvent* event) {
    event->ignore();
}
