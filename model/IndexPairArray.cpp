/*
 * Keeps pairs in a vector sized by Allocate. SetPair fills slots by index, Sort reorders them, and
 * GetKey and GetValue read them back. An out-of-range index gives 0 or is refused rather than
 * touching memory.
 */
#include "model/IndexPairArray.h"

#include <algorithm>

void CIndexPairArray::Allocate(std::int32_t count) {
    pairs_.assign(count > 0 ? count : 0, Pair{});
}

void CIndexPairArray::Free() {
    pairs_.clear();
    // shrink_to_fit asks to release the capacity as well, which clear alone keeps.
    pairs_.shrink_to_fit();
}

int CIndexPairArray::SetPair(std::int32_t index, std::int32_t key, std::int32_t value) {
    if (!IsValidIndex(index))
        return 0;
    pairs_[index] = {key, value};
    return 1;
}

std::int32_t CIndexPairArray::GetKey(std::int32_t index) const {
    return IsValidIndex(index) ? pairs_[index].key : 0;
}

std::int32_t CIndexPairArray::GetValue(std::int32_t index) const {
    return IsValidIndex(index) ? pairs_[index].value : 0;
}

int CIndexPairArray::Sort(const Compare& compare) {
    // A merge sort stays within the array even when the comparison is not consistent.
    std::stable_sort(pairs_.begin(), pairs_.end(),
                     [&](const Pair& a, const Pair& b) { return compare(a, b) < 0; });
    return 1;
}
