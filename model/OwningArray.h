#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// An ordered list that owns its elements: removing an element or emptying the list deletes it.
// Positions are 0-based; a position outside the list reads as "none" (null, -1 or false), never as
// undefined behaviour.
template <typename T>
class COwningArray {
public:
    using Element = T;

    COwningArray() = default;
    virtual ~COwningArray() = default;
    COwningArray(const COwningArray&) = delete;
    COwningArray& operator=(const COwningArray&) = delete;
    COwningArray(COwningArray&&) noexcept = default;
    COwningArray& operator=(COwningArray&&) noexcept = default;

    int GetSize() const { return static_cast<int>(elements_.size()); }
    bool IsEmpty() const { return elements_.empty(); }
    bool IsValidPosition(int position) const { return position >= 0 && position < GetSize(); }

    // The element at `position`; null outside the list.
    T* GetAt(int position) const { return IsValidPosition(position) ? elements_[position].get() : nullptr; }

    // Appends an element and returns its position; a null element is refused with -1.
    int Append(std::unique_ptr<T> element) {
        if (!element)
            return -1;
        elements_.push_back(std::move(element));
        return GetSize() - 1;
    }

    // Inserts an element before `position` (clamped to the list) and returns its position.
    int InsertAt(int position, std::unique_ptr<T> element) {
        if (!element)
            return -1;
        position = std::clamp(position, 0, GetSize());
        elements_.insert(elements_.begin() + position, std::move(element));
        return position;
    }

    // The position of this very element; -1 when it is not in the list.
    int PositionOf(const T* element) const {
        for (int i = 0; i < GetSize(); ++i)
            if (elements_[i].get() == element)
                return i;
        return -1;
    }

    // Takes the element at `position` out of the list and hands it to the caller; null outside.
    std::unique_ptr<T> DetachAt(int position) {
        if (!IsValidPosition(position))
            return nullptr;
        std::unique_ptr<T> element = std::move(elements_[position]);
        elements_.erase(elements_.begin() + position);
        return element;
    }

    // Takes this very element out of the list; null when it is not in it.
    std::unique_ptr<T> Detach(const T* element) { return DetachAt(PositionOf(element)); }

    // Removes and deletes the element at `position`; false outside the list.
    bool RemoveAt(int position) { return DetachAt(position) != nullptr; }

    // Removes and deletes this very element; false when it is not in the list.
    bool RemoveElement(const T* element) { return RemoveAt(PositionOf(element)); }

    // Deletes every element and empties the list.
    void RemoveAll() { elements_.clear(); }

    // The first element for which `match` holds, with its position (-1 when none) in `position`.
    template <typename Predicate>
    T* FindFirst(Predicate match, int* position = nullptr) const {
        for (int i = 0; i < GetSize(); ++i) {
            if (match(*elements_[i])) {
                if (position)
                    *position = i;
                return elements_[i].get();
            }
        }
        if (position)
            *position = -1;
        return nullptr;
    }

    // Iteration over the elements (as references) in list order.
    class const_iterator {
    public:
        using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit const_iterator(Base it) : it_(it) {}
        T& operator*() const { return **it_; }
        T* operator->() const { return it_->get(); }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        Base it_;
    };
    const_iterator begin() const { return const_iterator(elements_.cbegin()); }
    const_iterator end() const { return const_iterator(elements_.cend()); }

protected:
    std::vector<std::unique_ptr<T>> elements_;
};
