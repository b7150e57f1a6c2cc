#include "richtext/rtf/FragmentCache.h"

#include "richtext/rtf/FontMerge.h"

QString CFragmentCache::Normalised(const QString& stored) {
    std::shared_ptr<Slot> slot;
    {
        const std::lock_guard lock(mutex_);
        std::shared_ptr<Slot>& found = slots_[stored];
        if (!found)
            found = std::make_shared<Slot>();
        slot = found;
    }
    // The reading and writing run outside the lock: other texts are served meanwhile.
    std::call_once(slot->once, [&] { CFontMerge::NormaliseFragment(stored, slot->text, options_); });
    return slot->text;
}
