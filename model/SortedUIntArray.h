#pragma once

#include <cstdint>
#include <vector>

// Unsigned values in descending order without duplicates (the point sizes offered for a font).
class CSortedUIntArray {
public:
    // Returns the index of value, inserting it before the first smaller element (compared as
    // signed 32-bit numbers) or at the end; a value already held is not added again.
    std::int32_t AddSorted(std::uint32_t value);

    std::int32_t GetSize() const { return static_cast<std::int32_t>(values_.size()); }
    // 0 for an index outside the array.
    std::uint32_t GetAt(std::int32_t index) const;
    const std::vector<std::uint32_t>& Values() const { return values_; }
    void RemoveAll() { values_.clear(); }

private:
    std::vector<std::uint32_t> values_;
};
