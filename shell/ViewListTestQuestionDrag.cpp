// Reordering the open test by dragging a row within the list, and the rows' context menu.
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "platform/Services.h"
#include "shell/QuickPreview.h"
#include "shell/ViewListTestQuestion.h"
#include "system/BankSystem.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>

bool CViewListTestQuestion::CanDragRows() const {
    const CTest* test = OpenTest();
    return test && !test->AreAnswersScrambled() && !test->AreQuestionsScrambled() && test->IsPrimaryAccess();
}

void CViewListTestQuestion::startDrag(Qt::DropActions supportedActions) {
    QTreeWidgetItem* item = currentItem();
    if (!item || !CanDragRows())
        return;
    dragSourceRow_ = indexOfTopLevelItem(item);
    QTreeWidget::startDrag(supportedActions);
    dragSourceRow_ = -1;
}

void CViewListTestQuestion::dragEnterEvent(QDragEnterEvent* event) {
    // Only a row of this list is dropped here; the tree's drags are its own business.
    if (event->source() == this && dragSourceRow_ >= 0)
        event->acceptProposedAction();
    else
        QTreeWidget::dragEnterEvent(event);
}

void CViewListTestQuestion::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this && dragSourceRow_ >= 0) {
        QTreeWidget::dragMoveEvent(event);
        event->acceptProposedAction();
        return;
    }
    QTreeWidget::dragMoveEvent(event);
}

void CViewListTestQuestion::dropEvent(QDropEvent* event) {
    if (event->source() != this || dragSourceRow_ < 0) {
        QTreeWidget::dropEvent(event);
        return;
    }
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    DropRow(dragSourceRow_, target ? indexOfTopLevelItem(target) : -1);
    // The list moved the row itself: the view must not remove the source again.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

int CViewListTestQuestion::DropRow(int source, int target) {
    CTest* test = OpenTest();
    // A drop reaches here only from a drag the list began, but the rule holds for every caller.
    if (!test || !CanDragRows() || source < 0 || source >= RowCount())
        return status::kCancelled;
    if (target == source) {
        setCurrentItem(topLevelItem(source));
        topLevelItem(source)->setSelected(true);
        return 1;
    }
    const CTestQuestion* firstEntry = EntryOfRow(0);
    CTestQuestion* entry = EntryOfRow(source);
    if (!entry) {
        platform::Prompt().Ok(QStringLiteral("Error retrieving test question from list view."));
        return kRowWithoutEntry;
    }
    if (RowCount() == 1)
        return 1;
    const int position = target < 0 ? -1 : (source < target ? target - 1 : target);
    setUpdatesEnabled(false);
    delete takeTopLevelItem(source);
    InsertRow(*entry, position, true);
    setUpdatesEnabled(true);
    SetOrderChanged(true);
    const int status = SaveChangedOrder(false);
    if (status != 1)
        return status;
    if (EntryOfRow(0) != firstEntry) {
        system_.LoadTestKeywordLabels(test);
        SetKeywordColumnHeadersOfTest(test);
    }
    if (preview_)
        preview_->ForgetKey();
    ComposeQuickPreview(position < 0 ? RowCount() - 1 : position);
    return 1;
}

std::unique_ptr<QMenu> CViewListTestQuestion::BuildContextMenu() {
    // Owned by the main window, as the menus of the menu bar are.
    auto menu = std::make_unique<QMenu>(window());
    menu->setObjectName(QStringLiteral("menu%1").arg(kContextMenu));
    QAction* remove = menu->addAction(QStringLiteral("&Delete"));
    remove->setData(kDeleteCommand);
    connect(remove, &QAction::triggered, this, [this] { DeleteSelectedRows(); });
    QAction* properties = menu->addAction(QStringLiteral("Properties"));
    properties->setData(kPropertiesCommand);
    connect(properties, &QAction::triggered, this, [this] { EditSelectedRow(false); });
    return menu;
}

void CViewListTestQuestion::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu = BuildContextMenu();
    menu->exec(event->globalPos());
    event->accept();
}
