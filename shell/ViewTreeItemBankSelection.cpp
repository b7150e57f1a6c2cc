// Selection, marks, keys and context menus of the item-bank tree view.
#include "shell/CommandTable.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <array>
#include <span>

namespace {

// The commands of the two context menus, in menu order.
constexpr std::array<int, 2> kContextMenuCommands{tree_command::kDelete, tree_command::kProperties};

// A menu text without its shortcut ("&Delete\tDel" -> "&Delete").
QString MenuText(int id) {
    // An unknown id gives an empty text. section keeps only what comes before the first tab.
    const CCommandEntry* entry = FindCommand(id);
    return entry ? entry->text.section(QLatin1Char('\t'), 0, 0) : QString();
}

} // namespace

// Sets the view's eventModifiers_ to the modifiers of the event being handled and restores the
// earlier value when the scope ends. While it is active, IsShiftDown and IsControlDown read the
// event's keys instead of the live keyboard. Scopes nest because the previous value, possibly
// empty, is kept.
class CViewTreeItemBank::ModifierScope {
public:
    ModifierScope(CViewTreeItemBank& view, Qt::KeyboardModifiers modifiers)
        : view_(view), previous_(view.eventModifiers_) {
        view_.eventModifiers_ = modifiers;
    }
    ~ModifierScope() { view_.eventModifiers_ = previous_; }
    ModifierScope(const ModifierScope&) = delete;
    ModifierScope& operator=(const ModifierScope&) = delete;

private:
    CViewTreeItemBank& view_;
    // Empty when no scope was active, so the destructor restores the no-event state.
    std::optional<Qt::KeyboardModifiers> previous_;
};

// --- Selection ---------------------------------------------------------------------------------------

void CViewTreeItemBank::OnCurrentItemChangedSignal(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    // While quiet_ is positive, current-item changes skip all selection handling.
    if (quiet_ > 0)
        return;
    // OnSelChanged takes the old item first, the reverse of the signal's order.
    OnSelChanged(previous, current);
}

int CViewTreeItemBank::OnSelChanged(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) {
    // During a drag nothing is marked, shown or previewed, and 0 is returned.
    if (dragging_)
        return 0;
    // Marks are updated before the status and preview so both see the new marks.
    UpdateMarksOnSelection(oldItem, newItem);
    ShowSelectionStatus();
    if (windowAlive_)
        UpdateQuickPreview(newItem);
    return 1;
}

int CViewTreeItemBank::OnClick(QTreeWidgetItem* item) {
    // Returns 0 only for a null item.
    if (!item)
        return 0;
    setCurrentItem(item);
    ShowSelectionStatus();
    if (windowAlive_)
        UpdateQuickPreview(item);
    return 1;
}

void CViewTreeItemBank::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(position);
    if (event->button() == Qt::RightButton) {
        // A right press only sets the current item; the menu opens on release.
        OnRButtonDown(item);
        event->accept();
        return;
    }
    // A click on the picture, check box or label selects the item and nothing more; a click on
    // the expand button (left of them) keeps the tree's own behaviour.
    if (event->button() == Qt::LeftButton && item && position.x() >= visualItemRect(item).left()) {
        // The scope lets the marking code see this click's Shift and Ctrl state.
        const ModifierScope keys(*this, event->modifiers());
        OnClick(item);
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CViewTreeItemBank::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        OnRButtonUp(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CViewTreeItemBank::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (!item || event->button() != Qt::LeftButton) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    const ModifierScope keys(*this, event->modifiers());
    setCurrentItem(item);
    // When OnDoubleClick returns 0 and the item has children, the double click expands or
    // collapses the item instead.
    if (OnDoubleClick() == 0 && ItemHasChildren(item))
        item->setExpanded(!item->isExpanded());
    event->accept();
}

void CViewTreeItemBank::keyPressEvent(QKeyEvent* event) {
    const ModifierScope keys(*this, event->modifiers());
    // The key is consumed if it is a tree command or a key the view blocks; otherwise the tree's
    // default handling runs.
    if (OnTreeKeyDown(event->key()) == 1 || OnKeyDown(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

int CViewTreeItemBank::OnTreeKeyDown(int key) {
    if (dragging_)
        return 0;
    switch (key) {
    case Qt::Key_Insert:
        RouteCommand(tree_command::kAddSelectedQuestionToTest);
        break;
    case Qt::Key_Delete:
        RouteCommand(tree_command::kDelete);
        break;
    case Qt::Key_F5:
        OnRefresh();
        break;
    case Qt::Key_F8:
        RouteCommand(tree_command::kQuickPick);
        break;
    default:
        return 0;
    }
    // After a routed command, focus returns to the tree.
    setFocus();
    return 1;
}

bool CViewTreeItemBank::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) const {
    // During a drag every key is swallowed.
    if (dragging_)
        return true;
    // The space bar would toggle a check box; Ctrl+F4 would close the work window.
    return key == Qt::Key_Space || (key == Qt::Key_F4 && (modifiers & Qt::ControlModifier));
}

void CViewTreeItemBank::OnRButtonDown(QTreeWidgetItem* item) {
    if (dragging_ || !item)
        return;
    setCurrentItem(item);
}

int CViewTreeItemBank::ContextMenuId() const {
    // Tests get the test menu id and every other kind gets the item menu. Both are built from the
    // same command list.
    return KindOf(currentItem()) == tree_kind::kTest ? kTestContextMenu : kItemContextMenu;
}

std::unique_ptr<QMenu> CViewTreeItemBank::BuildContextMenu(int menuId) {
    // Owned by the main window, as the menus of the menu bar are.
    auto menu = std::make_unique<QMenu>(window());
    menu->setObjectName(QStringLiteral("menu%1").arg(menuId));
    for (int id : kContextMenuCommands) {
        // Each action carries its command id and is enabled from HasCommand at the moment the menu
        // is built.
        QAction* action = menu->addAction(MenuText(id));
        action->setData(id);
        action->setEnabled(HasCommand(id));
        connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    }
    return menu;
}

void CViewTreeItemBank::OnRButtonUp(const QPoint& globalPosition) {
    // The menu runs modally and is destroyed when exec returns.
    const std::unique_ptr<QMenu> menu = BuildContextMenu(ContextMenuId());
    menu->exec(globalPosition);
}

// --- Marks -------------------------------------------------------------------------------------------

bool CViewTreeItemBank::HaveSameParent(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const {
    // Two top-level items, both with null parents, count as siblings; a null item never does.
    return item1 && item2 && item1->parent() == item2->parent();
}

bool CViewTreeItemBank::IsShiftDown() const {
    // Inside a ModifierScope the event's modifiers are used; otherwise the live keyboard state is
    // queried.
    const Qt::KeyboardModifiers keys =
        eventModifiers_ ? *eventModifiers_ : QGuiApplication::queryKeyboardModifiers();
    return keys.testFlag(Qt::ShiftModifier);
}

bool CViewTreeItemBank::IsControlDown() const {
    const Qt::KeyboardModifiers keys =
        eventModifiers_ ? *eventModifiers_ : QGuiApplication::queryKeyboardModifiers();
    return keys.testFlag(Qt::ControlModifier);
}

void CViewTreeItemBank::UpdateMarksOnSelection(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) {
    // Old marks are cleared before the new one is set, so a plain click among siblings leaves only
    // the new item marked.
    ClearMarksOnSelection(oldItem, newItem);
    MarkOnSelection(oldItem, newItem);
}

void CViewTreeItemBank::ClearMarksOnSelection(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) {
    if (!tree_kind::IsQuestion(KindOf(oldItem)))
        return;
    // Shift or Ctrl within the same parent keeps the existing marks. Any other move clears the
    // marks under the old item's parent.
    if (HaveSameParent(oldItem, newItem) && (IsShiftDown() || IsControlDown()))
        return;
    if (QTreeWidgetItem* parent = oldItem->parent())
        SetMarksOfChildren(parent, false);
}

void CViewTreeItemBank::MarkOnSelection(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) {
    if (!tree_kind::IsQuestion(KindOf(newItem)))
        return;
    if (HaveSameParent(oldItem, newItem) && IsShiftDown()) {
        MarkRange(oldItem, newItem);
        return;
    }
    // Without Shift the new item's mark flips, so Ctrl+click on a marked question unmarks it.
    // After a plain click the clear above has already unmarked it, so it becomes marked.
    ToggleMark(newItem);
}

void CViewTreeItemBank::MarkRange(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) {
    if (!oldItem || !newItem || !IsShiftDown() || oldItem == newItem)
        return;
    QTreeWidgetItem* parent = oldItem->parent();
    if (!parent || newItem->parent() != parent)
        return;
    const int from = parent->indexOfChild(oldItem);
    const int to = parent->indexOfChild(newItem);
    // Marks from oldItem up to but not including newItem, in either direction, then both ends. For
    // example, from 5 to 2 it marks 5, 4 and 3, then 2 and 5.
    const int step = to > from ? 1 : -1;
    for (int i = from; i != to; i += step)
        SetMark(parent->child(i), true);
    SetMark(newItem, true);
    SetMark(oldItem, true);
}

void CViewTreeItemBank::SetMark(QTreeWidgetItem* item, bool marked) {
    if (!tree_kind::IsQuestion(KindOf(item)))
        return;
    // The state image and the check box are kept in step.
    const int state = marked ? tree_state::kMarked : tree_state::kUnmarked;
    item->setData(0, tree_role::kStateImage, state);
    item->setData(0, Qt::CheckStateRole, marked ? Qt::Checked : Qt::Unchecked);
}

void CViewTreeItemBank::ToggleMark(QTreeWidgetItem* item) {
    if (!tree_kind::IsQuestion(KindOf(item)))
        return;
    SetMark(item, item->data(0, tree_role::kStateImage).toInt() != tree_state::kMarked);
}

bool CViewTreeItemBank::IsMarked(const QTreeWidgetItem* item) {
    if (!item)
        return false;
    const int state = item->data(0, tree_role::kStateImage).toInt();
    // State images 1 and 3 share their lowest bit.
    return (state & 1) != 0;
}

void CViewTreeItemBank::SetMarksOfChildren(QTreeWidgetItem* parent, bool marked) {
    if (!parent)
        return;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        // Stops at the first non-question child, leaving the later children unchanged.
        if (!tree_kind::IsQuestion(KindOf(child)))
            return;
        SetMark(child, marked);
    }
}

int CViewTreeItemBank::CountMarkedSiblings(QTreeWidgetItem* item) const {
    item = ItemOrCaret(item);
    QTreeWidgetItem* parent = item ? item->parent() : nullptr;
    // Only a parent whose first child is a question is counted; otherwise the result is 0.
    if (!parent || parent->childCount() == 0 || !tree_kind::IsQuestion(KindOf(parent->child(0))))
        return 0;
    int count = 0;
    // Counts every marked child by the low bit of its state image.
    for (int i = 0; i < parent->childCount(); ++i)
        if (IsMarked(parent->child(i)))
            ++count;
    return count;
}
