/*
 * Reads and changes single style bits through an unsigned copy, so bit 31 shifts and masks without
 * touching the sign.
 */
#include "model/FontSetting.h"

namespace {

// Bits outside 0..31 read as clear and are never written.
bool IsStyleBit(int bit) {
    return bit >= 0 && bit < 32;
}

} // namespace

int CFontSetting::IsStyleSet(int bit) const {
    return IsStyleBit(bit) && (static_cast<std::uint32_t>(style_) & (1u << bit)) != 0 ? 1 : 0;
}

void CFontSetting::SetStyleBit(int bit, bool on) {
    if (!IsStyleBit(bit))
        return;
    const std::uint32_t mask = 1u << bit;
    const std::uint32_t style = static_cast<std::uint32_t>(style_);
    style_ = static_cast<std::int32_t>(on ? (style | mask) : (style & ~mask));
}
