#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

// The access of the logged-in user to a record with an owner and secondary users: item banks,
// questions (copied from their item bank), tests and instructions. The records store and return it
// as an int with these values.
enum AccessState : int {
    kNoAccess = -1,       // neither owner nor secondary user (tests, and item banks that are not public)
    kPublicAccess = 0,    // a public record of another user
    kPrimaryAccess = 1,   // the owner
    kSecondaryAccess = 2, // one of the secondary users
};

// Secondary users of a record.
inline constexpr int kSecondaryUserCount = 5;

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

// The access of a user to a record with an owner and five secondary users: kPrimaryAccess for the
// owner, kSecondaryAccess for a secondary user (tested in order 1 to 5), `otherwise` for anyone else.
template <std::size_t N>
int OwnerAccessState(int userId, int ownerId, const std::array<int, N>& secondaryIds, int otherwise) {
    if (userId == ownerId)
        return kPrimaryAccess;
    for (int id : secondaryIds) {
        if (id == userId)
            return kSecondaryAccess;
    }
    return otherwise;
}

// Sets or clears one bit of a flag word.
inline void SetFlagBit(std::uint32_t& flags, std::uint32_t bit, bool set) {
    if (set)
        flags |= bit;
    else
        flags &= ~bit;
}
