#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A fixed number of (key, value) pairs, filled by index and sorted with the caller's comparison
// (used to order questions by a computed sort key).
class CIndexPairArray {
public:
    struct Pair {
        std::int32_t key = 0;
        std::int32_t value = 0;
    };
    // Negative, zero or positive as a comes before, with or after b (the order of qsort).
    using Compare = std::function<int(const Pair& a, const Pair& b)>;

    // Makes count pairs, all (0, 0), in place of any earlier ones; no pairs for a count below 1.
    void Allocate(std::int32_t count);
    // Drops the pairs.
    void Free();

    std::int32_t GetCount() const { return static_cast<std::int32_t>(pairs_.size()); }
    // 1, or 0 for an index outside 0..count-1.
    int SetPair(std::int32_t index, std::int32_t key, std::int32_t value);
    // 0 for an index outside 0..count-1.
    std::int32_t GetKey(std::int32_t index) const;
    std::int32_t GetValue(std::int32_t index) const;

    // Sorts the pairs in place; pairs that compare equal keep their order. Returns 1.
    int Sort(const Compare& compare);

private:
    bool IsValidIndex(std::int32_t index) const { return index >= 0 && index < GetCount(); }

    std::vector<Pair> pairs_;
};
