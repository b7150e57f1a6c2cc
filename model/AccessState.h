#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

// Display prefix of an access state, shared by item banks, tests and instructions: "PB" public
// (0), "PR" primary owner (1), "SE" secondary user (2), "XX" anything else.
QString AccessStatePrefix(int accessState);

// Handle of a record's node in the item-bank tree; set by the tree.
using TreeItemHandle = std::intptr_t;

// Element `slot` (1-based) of a fixed array, as the records number their secondary users and keyword
// categories; `fallback` for a slot outside 1..N, where a write is ignored.
template <typename T, std::size_t N>
T GetSlot(const std::array<T, N>& values, int slot, const T& fallback) {
    return slot >= 1 && slot <= static_cast<int>(N) ? values[static_cast<std::size_t>(slot - 1)] : fallback;
}

template <typename T, std::size_t N>
void SetSlot(std::array<T, N>& values, int slot, const T& value) {
    if (slot >= 1 && slot <= static_cast<int>(N))
        values[static_cast<std::size_t>(slot - 1)] = value;
}
