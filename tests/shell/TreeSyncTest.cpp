// The rules that keep the tree's items in step with the lists, on plain values.
#include "shell/TreeSync.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tree_sync::RecordState;
using tree_sync::Step;

// CompareListNumbers returns -1, 0 or 1 and ranks -1 above every other number, as an unsigned
// comparison would. So {-1, 1} gives 1 and {2000, -1} gives -1, and a record whose list number is
// -1 sorts after every numbered one.
TEST(TreeSyncCompare, ListNumbersCompareUnsignedSoRecordsInNoListComeLast) {
    struct Case {
        int a;
        int b;
        int expected;
    };
    const Case cases[] = {
        {1, 2, -1}, {2, 1, 1}, {3, 3, 0}, {0, 1, -1}, {-1, 1, 1}, {1, -1, -1}, {-1, -1, 0}, {2000, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tree_sync::CompareListNumbers(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

// SortedOrder returns record indices in the order their list numbers sort, with ties kept in input
// order. In "equal numbers keep their order", {2,1,2,-1,1} puts the two 1s first (index 1, then
// 4), the two 2s next (0, then 2) and the -1 last (3), giving {1,4,0,2,3}.
TEST(TreeSyncCompare, SortedOrderIsStableAndPutsMinusOneLast) {
    struct Case {
        std::string name;
        std::vector<int> listNumbers;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {"already in order", {1, 2, 3}, {0, 1, 2}},
        {"reordered by another user", {3, 1, 2}, {1, 2, 0}},
        {"gone record last", {-1, 2, 1}, {2, 1, 0}},
        {"equal numbers keep their order", {2, 1, 2, -1, 1}, {1, 4, 0, 2, 3}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tree_sync::SortedOrder(c.listNumbers), c.order) << c.name;
}

// Going by the case names, each RecordState holds whether the entry was found, the list number and
// whether an item is shown. A number other than -1 gives Update when an item exists and Insert
// when none does. A -1 gives RemoveItemAndRecord with an item and Leave without one.
TEST(TreeSyncPlan, EachRecordGetsTheStepOfItsState) {
    struct Case {
        std::string name;
        std::vector<RecordState> records;
        std::vector<Step> steps;
        bool failed;
        int remaining;
    };
    const std::vector<Case> cases = {
        {"added: a record without an item gets one",
         {{true, 1, true}, {true, 2, false}},
         {Step::Update, Step::Insert},
         false,
         2},
        {"renamed or unchanged: the item is updated", {{true, 1, true}}, {Step::Update}, false, 1},
        {"removed by another user: item and record go",
         {{true, 1, true}, {true, -1, true}, {true, 2, true}},
         {Step::Update, Step::RemoveItemAndRecord, Step::Update},
         false,
         2},
        {"gone and never shown: left alone", {{true, -1, false}}, {Step::Leave}, false, 1},
        {"reordered: every record keeps its item",
         {{true, 3, true}, {true, 1, true}, {true, 2, true}},
         {Step::Update, Step::Update, Step::Update},
         false,
         3},
        {"a missing entry stops the reconcile there",
         {{true, 1, false}, {false, 0, false}, {true, 2, false}},
         {Step::Insert, Step::Fail},
         true,
         1},
        {"every record gone",
         {{true, -1, true}, {true, -1, true}},
         {Step::RemoveItemAndRecord, Step::RemoveItemAndRecord},
         false,
         0},
        {"empty list", {}, {}, false, 0},
    };
    // remaining counts the records still kept after the plan. In "removed by another user", three
    // records less one removal give 2. A record that is left alone also counts, so "gone and never
    // shown" gives 1.
    for (const Case& c : cases) {
        const tree_sync::Plan plan = tree_sync::PlanSync(c.records);
        EXPECT_EQ(plan.steps, c.steps) << c.name;
        EXPECT_EQ(plan.failed, c.failed) << c.name;
        // Once a Fail is planned the steps stop at that record, as in the missing-entry case with
        // only Insert and Fail, so remaining is not compared.
        if (!c.failed) {
            EXPECT_EQ(plan.remaining, c.remaining) << c.name;
        }
    }
}

// ParentAfterSync collapses the parent only for a non-owner whose expanded list ended with no
// entries. When the expand button changes, hasChildren is true exactly when remaining is above
// zero. An owner, or a list that was empty before the sync, leaves both untouched.
TEST(TreeSyncPlan, ParentFollowsTheListUnlessTheOwnerKeepsIt) {
    struct Case {
        std::string name;
        bool wasEmpty;
        bool owner;
        bool expanded;
        int remaining;
        bool collapse;
        bool changeExpand;
        bool hasChildren;
    };
    const std::vector<Case> cases = {
        {"secondary user loses the last question", false, false, true, 0, true, true, false},
        {"secondary user keeps questions", false, false, true, 2, false, true, true},
        {"collapsed parent that still has entries", false, false, false, 1, false, true, true},
        {"collapsed parent that lost all", false, false, false, 0, false, true, false},
        {"the owner's expand buttons are left alone", false, true, true, 0, false, false, false},
        {"a list empty from the start changes nothing", true, false, true, 0, false, false, false},
    };
    for (const Case& c : cases) {
        const tree_sync::ParentUpdate update =
            tree_sync::ParentAfterSync(c.wasEmpty, c.owner, c.expanded, c.remaining);
        EXPECT_EQ(update.collapse, c.collapse) << c.name;
        EXPECT_EQ(update.changeExpand, c.changeExpand) << c.name;
        // hasChildren is compared only when the expand button is changed, since otherwise the
        // result does not apply it.
        if (c.changeExpand) {
            EXPECT_EQ(update.hasChildren, c.hasChildren) << c.name;
        }
    }
}

// DeepestIntactItem walks the remembered chain from the caret item upwards and returns the first
// member still a child of the next one up. When it reaches a member whose remembered parent is 0,
// it returns that member. In "the parent went", 4 is no longer under 3 and 3 is not under 2, but 2
// is still under 1, so 2 comes back.
TEST(TreeSyncPlan, DeepestIntactItemClimbsToTheFirstAncestorStillInPlace) {
    // A small tree of numbers: 1 has child 2, 2 has child 3, 3 has child 4. Removed items are no
    // longer children of anything.
    struct Case {
        std::string name;
        std::vector<std::pair<int, int>> links; // child, parent
        int item, parent, grandparent, greatGrandparent;
        int expected;
    };
    const std::vector<Case> cases = {
        {"everything intact", {{2, 1}, {3, 2}, {4, 3}}, 4, 3, 2, 1, 4},
        {"the caret item went", {{2, 1}, {3, 2}}, 4, 3, 2, 1, 3},
        {"the parent went", {{2, 1}}, 4, 3, 2, 1, 2},
        {"the grandparent went", {}, 4, 3, 2, 1, 1},
        {"a root caret", {}, 1, 0, 0, 0, 1},
        {"a child of a root whose item went", {}, 2, 1, 0, 0, 1},
        {"nothing remembered", {}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // childOf answers only from the links of the case, so those pairs stand for the tree as it
        // is after the removals.
        const auto childOf = [&c](int child, int parent) {
            for (const auto& [k, p] : c.links)
                if (k == child && p == parent)
                    return true;
            return false;
        };
        EXPECT_EQ(tree_sync::DeepestIntactItem(c.item, c.parent, c.grandparent, c.greatGrandparent, childOf),
                  c.expected)
            << c.name;
    }
}

} // namespace
