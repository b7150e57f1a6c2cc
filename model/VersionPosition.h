#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One entry of a version arrangement. In the question order of a version, entry k describes
// position k + 1 and `number` names the test question shown there (its 1-based place in the base
// order). The scramble engine also uses entries as scratch: `number` is then a choice letter
// (A = 1) or a matching row's answer.
class CVersionPosition {
public:
    static constexpr int kRowCount = 26;
    using RowAnswers = std::array<std::int32_t, kRowCount>;

    static constexpr RowAnswers UnsetRowAnswers() {
        RowAnswers rows{};
        for (std::int32_t& row : rows)
            row = -1;
        return rows;
    }

    std::int32_t number = 0;
    std::int32_t type = 0;   // question type; 0 (instruction) separates the runs that are shuffled
    std::int32_t answer = 0; // True-False and Multiple-Choice: the correct answer, an answer-letter set
    std::int32_t count = 0;  // number of choices (Multiple-Choice) or responses (Matching)
    QString order;           // the base letter of each choice or response in display order ("ABCD" = base)
    RowAnswers rowAnswers = UnsetRowAnswers(); // Matching: the answer-letter set of each row, -1 unset
    std::int32_t scrambleChoices = 1;          // the choices of this Multiple-Choice question may move
    std::int32_t keepOrder = 0;                // "Keep Question Order": the question never moves
};

// The entries of one arrangement in position order. The array owns its entries, each in its own
// block, so that a pointer from GetAt stays valid while the array grows.
class CVersionPositionArray {
public:
    CVersionPositionArray() = default;
    CVersionPositionArray(const CVersionPositionArray& source) { CopyFrom(source); }
    CVersionPositionArray& operator=(const CVersionPositionArray& source) {
        CopyFrom(source);
        return *this;
    }
    virtual ~CVersionPositionArray() = default;

    int GetSize() const { return static_cast<int>(entries_.size()); }
    // The entry at index, or null outside the array.
    CVersionPosition* GetAt(int index) const {
        return index >= 0 && index < GetSize() ? entries_[static_cast<std::size_t>(index)].get() : nullptr;
    }
    // Appends the entry (a null entry is not added) and returns its index, or -1.
    int Add(std::unique_ptr<CVersionPosition> entry);
    int Add(const CVersionPosition& entry) { return Add(std::make_unique<CVersionPosition>(entry)); }
    // Keeps the first count entries, adding new ones (as a new entry is) up to count.
    void SetSize(int count);

    void RemoveAll() { entries_.clear(); }
    // Makes this array a copy of source, entry by entry. The entries it already has are overwritten
    // in place, so that copying between arrays of one size allocates nothing.
    void CopyFrom(const CVersionPositionArray& source);

    // True when both arrays hold the same numbers in the same order; nothing else is compared.
    bool HasSameOrder(const CVersionPositionArray& other) const;

    // Exchanges the numbers of two entries; every other field stays at its position.
    void Swap(int i, int j);

    // Finds the next run of movable entries at or after pos: the entries between separators, a
    // separator being an entry of the separator type or, unless ignoreKeepOrder is set, one marked
    // "Keep Question Order". On return first and last are the run's first and last index (-1 when
    // there is none) and pos is where the search goes on, or -1 once no run is left. Returns 1.
    int NextRun(int separatorType, int& pos, int& first, int& last, bool ignoreKeepOrder) const;

private:
    bool IsSeparator(const CVersionPosition& entry, int separatorType, bool ignoreKeepOrder) const {
        return entry.type == separatorType || (!ignoreKeepOrder && entry.keepOrder != 0);
    }

    std::vector<std::unique_ptr<CVersionPosition>> entries_;
};

// The arrangements of the versions: element 0 is version A, element 1 version B, and so on. The list
// owns its arrangements.
class CVersionOrderArray {
public:
    CVersionOrderArray() = default;
    CVersionOrderArray(const CVersionOrderArray&) = delete;
    CVersionOrderArray& operator=(const CVersionOrderArray&) = delete;
    virtual ~CVersionOrderArray() = default;

    int GetSize() const { return static_cast<int>(versions_.size()); }
    // The arrangement of a version, or null outside the list.
    CVersionPositionArray* GetAt(int index) const {
        return index >= 0 && index < GetSize() ? versions_[static_cast<std::size_t>(index)].get() : nullptr;
    }
    // Appends the arrangement (a null one is not added) and returns its index, or -1.
    int Add(std::unique_ptr<CVersionPositionArray> version);
    void RemoveAll() { versions_.clear(); }

    // True when the last arrangement has the same order as this one; false for an empty list.
    bool IsSameAsLast(const CVersionPositionArray& arrangement) const;

private:
    std::vector<std::unique_ptr<CVersionPositionArray>> versions_;
};
