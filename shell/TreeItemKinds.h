#pragma once

#include "model/AccessState.h"

#include <Qt>

class QTreeWidgetItem;

// What an item of the item-bank tree shows. An item's kind is the index of its picture in the
// tree's normal image list, so the picture and the kind can never disagree.
namespace tree_kind {
inline constexpr int kNone = -1;
inline constexpr int kInstructionFolder = 0;
inline constexpr int kItemBankFolder = 2;
inline constexpr int kTestFolder = 4;
inline constexpr int kInstruction = 6;
inline constexpr int kItemBank = 10;
inline constexpr int kObjective = 12;
inline constexpr int kQuestion = 14;
inline constexpr int kTest = 18;
// A question another user is editing (shown with its own picture).
inline constexpr int kLockedQuestion = 22;

inline constexpr bool IsQuestion(int kind) {
    return kind == kQuestion || kind == kLockedQuestion;
}
} // namespace tree_kind

// The data an item of the tree carries (column 0 of a QTreeWidgetItem).
namespace tree_role {
// int: the item's kind (tree_kind).
inline constexpr int kKind = Qt::UserRole;
// quintptr: the record shown (CInstruction, CItemBank, CObjective, CQuestion or CTest), owned by
// the system object's lists; 0 for the folders.
inline constexpr int kRecord = Qt::UserRole + 1;
// int: the state image: 1 a marked question, 2 an unmarked question, 3 any other item.
inline constexpr int kStateImage = Qt::UserRole + 2;
} // namespace tree_role

namespace tree_state {
inline constexpr int kMarked = 1;
inline constexpr int kUnmarked = 2;
inline constexpr int kOther = 3;
} // namespace tree_state

// Records keep their tree item as a TreeItemHandle; these convert between the two.
inline TreeItemHandle ToTreeItemHandle(const QTreeWidgetItem* item) {
    return reinterpret_cast<TreeItemHandle>(item);
}
inline QTreeWidgetItem* FromTreeItemHandle(TreeItemHandle handle) {
    return reinterpret_cast<QTreeWidgetItem*>(handle);
}
