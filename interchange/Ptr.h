#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace XmlStuff {

// Shared ownership of one heap object. Every pointer that shares the object shares one count
// block, and the count is the number of those pointers; the last one to go frees the count block
// and then the object. The count changes atomically, so copies of one object may be made and
// dropped on different threads (a single pointer is not for two threads at once).
//
// PtrBase holds the untyped fields and the sharing rules; Ptr<T> supplies DeleteObject, so the
// object is destroyed as the class it was made as.
class PtrBase {
public:
    PtrBase(const PtrBase&) = delete;

    // The object, null when empty.
    void* Get() const { return object_; }
    bool IsEmpty() const { return object_ == nullptr; }
    // How many pointers share the object (0 when empty).
    std::int32_t UseCount() const { return count_ ? count_->load() : 0; }

protected:
    using Count = std::atomic<std::int32_t>;

    PtrBase() = default;
    ~PtrBase() = default; // the derived destructor runs Release

    virtual void DeleteObject(void* object) const = 0;

    // Takes ownership of `object` (null makes the pointer empty) with a new count of 1. When the
    // count block cannot be made, the object is destroyed and the failure propagates.
    void Attach(void* object);
    // Drops this pointer's share; the last share frees the count block, then the object. The
    // fields are left as they were (the destructor's work).
    void Release();
    // Shares the other's object, without releasing a current share (construction only).
    void CopyFrom(const PtrBase& other);
    // Copy assignment: nothing when both already share one count block (both empty included).
    void Assign(const PtrBase& other);
    // Drops the current share and takes ownership of `object`. Resetting to the object already
    // held changes nothing.
    void Reset(void* object);
    // Takes the other's share and leaves it empty.
    void MoveFrom(PtrBase& other) noexcept;
    void Swap(PtrBase& other) noexcept;

private:
    void Clear() noexcept {
        object_ = nullptr;
        count_ = nullptr;
    }

    void* object_ = nullptr;
    Count* count_ = nullptr;
};

template <typename T>
class Ptr final : public PtrBase {
public:
    Ptr() = default;
    // Takes ownership of an object made with new (or null).
    explicit Ptr(T* object) { Attach(object); }
    explicit Ptr(std::unique_ptr<T> object) { Attach(object.release()); }
    Ptr(const Ptr& other) : PtrBase() { CopyFrom(other); }
    Ptr(Ptr&& other) noexcept : PtrBase() { MoveFrom(other); }
    ~Ptr() { Release(); }

    Ptr& operator=(const Ptr& other) {
        Assign(other);
        return *this;
    }
    Ptr& operator=(Ptr&& other) noexcept {
        if (this != &other) {
            Ptr taken(std::move(other));
            Swap(taken);
        }
        return *this;
    }

    T* Get() const { return static_cast<T*>(PtrBase::Get()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return !IsEmpty(); }

    void Reset(T* object = nullptr) { PtrBase::Reset(object); }

    friend bool operator==(const Ptr& a, const Ptr& b) { return a.Get() == b.Get(); }

protected:
    void DeleteObject(void* object) const override { delete static_cast<T*>(object); }
};

// A new T made from the arguments, owned by a new pointer.
template <typename T, typename... Args>
Ptr<T> MakePtr(Args&&... args) {
    return Ptr<T>(std::make_unique<T>(std::forward<Args>(args)...));
}

} // namespace XmlStuff
