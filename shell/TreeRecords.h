#pragma once

#include "model/Question.h"
#include "platform/Services.h"
#include "shell/TreeItemKinds.h"

#include <QTreeWidgetItem>
#include <cstdint>

// What the parts of the item-bank tree view share about records and items.
namespace tree_records {

// Item data beyond the shared roles: the item was expanded once since its children were last
// dropped (bool); the sort key of the last sort (quint32).
inline constexpr int kExpandedOnceRole = Qt::UserRole + 8;
inline constexpr int kSortKeyRole = Qt::UserRole + 9;

// An item of the tree, ordered among its siblings by its sort key.
class CTreeItem final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        return data(0, kSortKeyRole).toUInt() < other.data(0, kSortKeyRole).toUInt();
    }
};

// The record at index position n of a list (the order the list was read in); null beyond the
// index.
template <typename List>
typename List::Element* AtIndexPosition(const List& list, int n) {
    const auto& side = list.GetSideIndex();
    if (n < 0 || n >= static_cast<int>(side.size()))
        return nullptr;
    return list.GetAt(side[static_cast<std::size_t>(n)]);
}

// The item a record is shown with; questions keep it as their link object.
inline QTreeWidgetItem* ItemOf(const CQuestion& question) {
    return static_cast<QTreeWidgetItem*>(question.GetLinkObject());
}
inline void SetItemOf(CQuestion& question, QTreeWidgetItem* item) {
    question.SetLinkObject(item);
}
template <typename Record>
QTreeWidgetItem* ItemOf(const Record& record) {
    return FromTreeItemHandle(record.GetTreeItem());
}
template <typename Record>
void SetItemOf(Record& record, QTreeWidgetItem* item) {
    record.SetTreeItem(ToTreeItemHandle(item));
}

// The tree's message boxes: OK, with the program's caption.
inline void Message(const QString& text) {
    platform::Prompt().Ok(text);
}

template <typename Record>
Record* RecordAs(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<Record*>(item->data(0, tree_role::kRecord).value<quintptr>()) : nullptr;
}

} // namespace tree_records
