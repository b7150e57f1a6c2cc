/*
 * Implements storage and traversal of version arrangements. Each entry lives in its own block, so
 * pointers from GetAt survive growth, and CopyFrom overwrites existing entries before appending
 * new ones. Swap exchanges only numbers, so type and keepOrder stay tied to the position. NextRun
 * walks the movable runs between separators for a shuffle, and CVersionOrderArray collects one
 * arrangement per version, with IsSameAsLast detecting a repeat of the previous one.
 */
#include "model/VersionPosition.h"

#include <algorithm>

int CVersionPositionArray::Add(std::unique_ptr<CVersionPosition> entry) {
    if (!entry)
        return -1;
    entries_.push_back(std::move(entry));
    return GetSize() - 1;
}

void CVersionPositionArray::SetSize(int count) {
    // A negative count acts as 0 and empties the array.
    const std::size_t size = static_cast<std::size_t>(std::max(count, 0));
    if (size < entries_.size())
        entries_.resize(size);
    entries_.reserve(size);
    while (entries_.size() < size)
        entries_.push_back(std::make_unique<CVersionPosition>());
}

void CVersionPositionArray::CopyFrom(const CVersionPositionArray& source) {
    if (&source == this)
        return;
    const std::size_t count = source.entries_.size();
    // Example: with 5 entries here and 3 in source, kept is 3 and two entries are dropped; with 2
    // here and 4 in source, two are overwritten and two copies are appended.
    const std::size_t kept = std::min(count, entries_.size());
    entries_.resize(kept);
    entries_.reserve(count);
    for (std::size_t k = 0; k < kept; ++k)
        *entries_[k] = *source.entries_[k];
    for (std::size_t k = kept; k < count; ++k)
        entries_.push_back(std::make_unique<CVersionPosition>(*source.entries_[k]));
}

bool CVersionPositionArray::HasSameOrder(const CVersionPositionArray& other) const {
    if (GetSize() != other.GetSize())
        return false;
    for (std::size_t k = 0; k < entries_.size(); ++k)
        if (entries_[k]->number != other.entries_[k]->number)
            return false;
    return true;
}

void CVersionPositionArray::Swap(int i, int j) {
    // An index outside the array yields null, and the swap then does nothing.
    CVersionPosition* a = GetAt(i);
    CVersionPosition* b = GetAt(j);
    if (a && b)
        std::swap(a->number, b->number);
}

int CVersionPositionArray::NextRun(int separatorType, int& pos, int& first, int& last,
                                   bool ignoreKeepOrder) const {
    first = -1;
    last = -1;
    if (pos == -1)
        return 1;
    const int size = GetSize();
    // A tail of fewer than two entries ends the search without a run.
    if (pos < 0 || pos >= size || size - pos < 2) {
        pos = -1;
        return 1;
    }
    int start = -1;
    // Trace with separator 0 and types [1,0,1,1,0,1,1,1]: the calls return 0..0 (pos 1), then 2..3
    // (pos 4), then 5..7 (pos 8), and the next call sets pos to -1.
    for (int i = pos; i < size; ++i) {
        if (IsSeparator(*entries_[static_cast<std::size_t>(i)], separatorType, ignoreKeepOrder)) {
            if (start != -1) {
                // pos stops on the separator, so the next call resumes there and skips it.
                pos = i;
                first = start;
                last = i - 1;
                return 1;
            }
            continue;
        }
        if (start == -1)
            start = i;
        if (i == size - 1) {
            // Setting pos to size makes the next call end on the short-tail check.
            pos = size;
            first = start;
            last = i;
            return 1;
        }
    }
    // Only separators remained after pos, so there is no run.
    pos = -1;
    return 1;
}

int CVersionOrderArray::Add(std::unique_ptr<CVersionPositionArray> version) {
    if (!version)
        return -1;
    versions_.push_back(std::move(version));
    return GetSize() - 1;
}

bool CVersionOrderArray::IsSameAsLast(const CVersionPositionArray& arrangement) const {
    return !versions_.empty() && versions_.back()->HasSameOrder(arrangement);
}
