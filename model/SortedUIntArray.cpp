/*
 * Keeps unsigned values in descending signed order: AddSorted scans from the front, returns at an
 * equal value, inserts before the first smaller one, or appends at the end.
 */
#include "model/SortedUIntArray.h"

std::int32_t CSortedUIntArray::AddSorted(std::uint32_t value) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (values_[i] == value)
            return static_cast<std::int32_t>(i);
        if (static_cast<std::int32_t>(values_[i]) < static_cast<std::int32_t>(value)) {
            values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(i), value);
            return static_cast<std::int32_t>(i);
        }
    }
    values_.push_back(value);
    return GetSize() - 1;
}

std::uint32_t CSortedUIntArray::GetAt(std::int32_t index) const {
    return index >= 0 && index < GetSize() ? values_[index] : 0;
}
