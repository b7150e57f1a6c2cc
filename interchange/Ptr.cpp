/*
 * Implements PtrBase's sharing: copies share one atomic count block, and the last share to drop
 * frees the block, then the object.
 */
#include "interchange/Ptr.h"

namespace XmlStuff {

void PtrBase::Attach(void* object) {
    Clear();
    if (object == nullptr)
        return;
    try {
        count_ = new Count(1);
    } catch (...) {
        DeleteObject(object);
        throw;
    }
    object_ = object;
}

void PtrBase::Release() {
    if (count_ == nullptr)
        return;
    // fetch_sub returns the old count, so 1 means this was the last share.
    if (count_->fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete count_;
        DeleteObject(object_);
    }
}

void PtrBase::CopyFrom(const PtrBase& other) {
    object_ = other.object_;
    count_ = other.count_;
    if (count_ != nullptr)
        count_->fetch_add(1, std::memory_order_relaxed);
}

void PtrBase::Assign(const PtrBase& other) {
    // Also covers self-assignment and two empty pointers.
    if (count_ == other.count_)
        return;
    Release();
    Clear();
    CopyFrom(other);
}

void PtrBase::Reset(void* object) {
    // Without this check, releasing the last share would delete the object before Attach took it
    // again.
    if (object != nullptr && object == object_)
        return;
    try {
        Release();
    } catch (...) {
        Clear();
        if (object != nullptr)
            DeleteObject(object);
        throw;
    }
    Attach(object);
}

void PtrBase::MoveFrom(PtrBase& other) noexcept {
    object_ = other.object_;
    count_ = other.count_;
    other.Clear();
}

void PtrBase::Swap(PtrBase& other) noexcept {
    std::swap(object_, other.object_);
    std::swap(count_, other.count_);
}

} // namespace XmlStuff
