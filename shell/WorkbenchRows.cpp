/*
 * Hides one splitter row by adding its height to a neighbour, and later takes that height back.
 * hiddenRow_ and hiddenHeight_ carry the state between the calls, so ShowRow acts only after a
 * successful HideRow.
 */
#include "shell/WorkbenchRows.h"

#include <algorithm>

std::vector<int> CSplitterRowHeights::HideRow(int row, std::vector<int> heights) {
    const int rows = static_cast<int>(heights.size());
    if (rows < 2 || hiddenRow_ != kNoRow || row < 0 || row >= rows)
        return heights;
    const auto at = [&heights](int index) -> int& { return heights[static_cast<std::size_t>(index)]; };
    hiddenRow_ = row;
    hiddenHeight_ = std::max(at(row), 0);
    at(Neighbour(row)) += hiddenHeight_;
    at(row) = 0;
    return heights;
}

std::vector<int> CSplitterRowHeights::ShowRow(std::vector<int> heights) {
    const int rows = static_cast<int>(heights.size());
    if (hiddenRow_ == kNoRow || hiddenRow_ >= rows || Neighbour(hiddenRow_) >= rows)
        return heights;
    const auto at = [&heights](int index) -> int& { return heights[static_cast<std::size_t>(index)]; };
    const int neighbour = Neighbour(hiddenRow_);
    // The neighbour gives back at most what it has now: {300, 100} with row 1 hidden becomes {400,
    // 0}; if the heights are later {60, 0}, showing gives {0, 60}.
    const int taken = std::clamp(hiddenHeight_, 0, std::max(at(neighbour), 0));
    at(neighbour) -= taken;
    at(hiddenRow_) = taken;
    hiddenRow_ = kNoRow;
    hiddenHeight_ = 0;
    return heights;
}
