// Hiding a row of the work window's splitter and showing it again: the heights the rows take.
#include "shell/WorkbenchRows.h"

#include <gtest/gtest.h>

namespace {

using Heights = std::vector<int>;

// Each case hides a row and then shows it again after a resize. The hidden height goes to the row
// below, or to the row above for the last row or a middle one. On show, the remembered height is
// taken back from that neighbour. For example, {450, 0} shows as {350, 100}, while {60, 0} gives
// {0, 60}, because the neighbour can give no more than it has.
TEST(SplitterRowHeightsTest, HidingGivesTheRowsHeightToItsNeighbourAndShowingTakesItBack) {
    struct Case {
        const char* name;
        Heights before;
        int row;
        Heights hidden;  // after HideRow
        Heights resized; // the user's layout while the row is hidden
        Heights shown;   // after ShowRow
    } cases[] = {
        {"preview row under the panes", {500, 100}, 1, {600, 0}, {600, 0}, {500, 100}},
        {"first row goes to the row below", {120, 480}, 0, {0, 600}, {0, 600}, {120, 480}},
        {"middle row of three goes up", {100, 200, 300}, 1, {300, 0, 300}, {300, 0, 300}, {100, 200, 300}},
        {"window shrank while hidden", {500, 100}, 1, {600, 0}, {450, 0}, {350, 100}},
        {"neighbour smaller than the row", {500, 100}, 1, {600, 0}, {60, 0}, {0, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSplitterRowHeights rows;
        EXPECT_EQ(rows.HideRow(c.row, c.before), c.hidden);
        EXPECT_EQ(rows.GetHiddenRow(), c.row);
        EXPECT_EQ(rows.ShowRow(c.resized), c.shown);
        EXPECT_EQ(rows.GetHiddenRow(), CSplitterRowHeights::kNoRow);
    }
}

// A row index outside 0..size-1, or a splitter with a single row, leaves the heights as they are
// and remembers nothing.
TEST(SplitterRowHeightsTest, RequestsThatCannotBeMetChangeNothing) {
    struct Case {
        const char* name;
        Heights heights;
        int row;
    } cases[] = {
        {"one row only", {600}, 0},
        {"row past the last", {500, 100}, 2},
        {"negative row", {500, 100}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSplitterRowHeights rows;
        EXPECT_EQ(rows.HideRow(c.row, c.heights), c.heights);
        EXPECT_EQ(rows.GetHiddenRow(), CSplitterRowHeights::kNoRow);
        // Nothing hidden: showing changes nothing either.
        EXPECT_EQ(rows.ShowRow(c.heights), c.heights);
    }
}

TEST(SplitterRowHeightsTest, ASecondHideKeepsTheFirstRowsHeight) {
    CSplitterRowHeights rows;
    // Row 2's height of 300 goes to row 1: 200 + 300 = 500.
    const Heights hidden = rows.HideRow(2, {100, 200, 300});
    EXPECT_EQ(hidden, (Heights{100, 500, 0}));
    // Hiding another row while one is away would lose the first one's height.
    EXPECT_EQ(rows.HideRow(0, hidden), hidden);
    EXPECT_EQ(rows.GetHiddenRow(), 2);
    EXPECT_EQ(rows.GetRememberedHeight(), 300);
    EXPECT_EQ(rows.ShowRow(hidden), (Heights{100, 200, 300}));
}

TEST(SplitterRowHeightsTest, HeightsThatNoLongerHoldTheHiddenRowKeepItHidden) {
    CSplitterRowHeights rows;
    // A ShowRow whose list lacks the hidden row's index returns it unchanged and keeps the row and
    // its height, so a later full list restores {500, 100}.
    rows.HideRow(1, {500, 100});
    EXPECT_EQ(rows.ShowRow({600}), (Heights{600}));
    EXPECT_EQ(rows.GetHiddenRow(), 1);
    EXPECT_EQ(rows.ShowRow({600, 0}), (Heights{500, 100}));
}

} // namespace
