/*
 * Plain-value helpers that the tree view uses to reconcile its items with record lists. List
 * numbers give the display order, PlanSync turns what is known of each record into one step, and
 * ParentAfterSync decides the parent item's expand state.
 */
#include "shell/TreeSync.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace tree_sync {

// Casting to unsigned makes -1 the largest value, so CompareListNumbers(-1, 7) is 1 and a gone
// record sorts last.
int CompareListNumbers(int listNumber1, int listNumber2) {
    const auto key1 = static_cast<std::uint32_t>(listNumber1);
    const auto key2 = static_cast<std::uint32_t>(listNumber2);
    if (key1 < key2)
        return -1;
    return key1 == key2 ? 0 : 1;
}

std::vector<int> SortedOrder(std::span<const int> listNumbers) {
    std::vector<int> order(listNumbers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&listNumbers](int a, int b) {
        return CompareListNumbers(listNumbers[a], listNumbers[b]) < 0;
    });
    return order;
}

// The plan stops at the first missing record; entries after it get no step.
Plan PlanSync(std::span<const RecordState> records) {
    Plan plan;
    for (const RecordState& record : records) {
        if (!record.present) {
            plan.steps.push_back(Step::Fail);
            plan.failed = true;
            return plan;
        }
        if (record.listNumber == -1) {
            plan.steps.push_back(record.hasItem ? Step::RemoveItemAndRecord : Step::Leave);
            if (!record.hasItem)
                ++plan.remaining;
            continue;
        }
        plan.steps.push_back(record.hasItem ? Step::Update : Step::Insert);
        ++plan.remaining;
    }
    return plan;
}

// Worked: for a list that was not empty, a user who is not the owner, an expanded parent and 0
// remaining, the result is collapse, changeExpand and no children. With 3 remaining, only the
// button is set to show children.
ParentUpdate ParentAfterSync(bool listWasEmpty, bool primaryOwner, bool parentExpanded, int remaining) {
    ParentUpdate update;
    if (listWasEmpty || primaryOwner)
        return update;
    update.collapse = parentExpanded && remaining == 0;
    update.changeExpand = true;
    update.hasChildren = remaining > 0;
    return update;
}

} // namespace tree_sync
