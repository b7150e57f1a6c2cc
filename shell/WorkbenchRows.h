#pragma once

#include <vector>

// The heights of the panes of a splitter one of whose rows can be put away and brought back, as
// the work window does with its quick-preview row. Heights are given one per row, top to bottom,
// a hidden row counting 0. A hidden row's height goes to its neighbour (the row above it, or the
// row below for the first one) and is remembered; showing the row takes that height back from the
// same neighbour, so that hiding and showing again restores the layout the user had.
class CSplitterRowHeights {
public:
    static constexpr int kNoRow = -1;

    int GetHiddenRow() const { return hiddenRow_; }
    int GetRememberedHeight() const { return hiddenHeight_; }

    // The heights after hiding `row`. Nothing changes (the heights come back as given) when fewer
    // than two rows are shown, a row is hidden already or `row` is not one of the rows.
    std::vector<int> HideRow(int row, std::vector<int> heights);
    // The heights after showing the hidden row again: it takes its remembered height back from its
    // neighbour, as far as the neighbour has it. Nothing changes when no row is hidden or the
    // heights do not cover the hidden row.
    std::vector<int> ShowRow(std::vector<int> heights);

private:
    static int Neighbour(int row) { return row > 0 ? row - 1 : row + 1; }

    int hiddenRow_ = kNoRow;
    int hiddenHeight_ = 0;
};
