#pragma once

#include <span>
#include <vector>

// The rules that keep the items under one parent of the item-bank tree in step with a list of
// records, written apart from any widget so that they can be checked on plain values. The tree
// view gathers what it knows of each record, asks for a plan and carries it out.
namespace tree_sync {

// The place of a record among its siblings: its list number compared as an unsigned number, so
// that a record that is in no list (list number -1) comes after all the others. -1, 0 or 1.
int CompareListNumbers(int listNumber1, int listNumber2);

// The order in which records with these list numbers are shown: positions into the given span,
// smallest list number first; records with equal numbers keep their order.
std::vector<int> SortedOrder(std::span<const int> listNumbers);

// What the reconcile knows of one entry of a list.
struct RecordState {
    // False for a missing record (an empty entry of the list).
    bool present = true;
    // -1: the record has gone from the database.
    int listNumber = 0;
    // The record is shown by an item of the tree.
    bool hasItem = false;
};

enum class Step {
    // A missing record: the internal-logic message is shown and the reconcile stops here.
    Fail,
    // A record gone from the database that has an item: the item is deleted, the record removed
    // from its list and destroyed.
    RemoveItemAndRecord,
    // A record gone from the database without an item: left alone.
    Leave,
    // A record without an item: it gets one under the parent.
    Insert,
    // Any other record: its item's text and expand button are brought up to date.
    Update,
};

struct Plan {
    // One step per entry, in list order, up to and including a Fail.
    std::vector<Step> steps;
    bool failed = false;
    // Entries left in the list afterwards (all but the removed ones); meaningful when not failed.
    int remaining = 0;
};

Plan PlanSync(std::span<const RecordState> records);

// What becomes of the parent item after the questions of an objective or the objectives of an
// item bank were brought in line.
struct ParentUpdate {
    bool collapse = false;     // clear the expanded and expanded-once states
    bool changeExpand = false; // set the expand button to hasChildren
    bool hasChildren = false;
};

// listWasEmpty: the list held nothing before the reconcile. primaryOwner: the user owns the item
// bank, whose commands keep the expand buttons themselves.
ParentUpdate ParentAfterSync(bool listWasEmpty, bool primaryOwner, bool parentExpanded, int remaining);

// The item to select again after items were deleted and inserted: the deepest of the remembered
// caret item and its ancestors that is still in place. childOf(item, parent) tells whether item is
// one of parent's children (false for a null parent). Handles are opaque; 0 means none.
template <typename Handle, typename ChildOf>
Handle DeepestIntactItem(Handle item, Handle parent, Handle grandparent, Handle greatGrandparent,
                         ChildOf childOf) {
    if (greatGrandparent && !(grandparent && childOf(grandparent, greatGrandparent)))
        return greatGrandparent;
    if (grandparent && !(parent && childOf(parent, grandparent)))
        return grandparent;
    if (parent && !(item && childOf(item, parent)))
        return parent;
    return item;
}

} // namespace tree_sync
