/*
 * Computes the new height and offset when superscript or subscript is switched on or off,
 * recovering the full height from the current offset; no value means nothing changes.
 */
#include "richtext/ScriptArithmetic.h"

namespace richtext {

std::optional<HeightOffset> SuperscriptChange(int h, int o, bool on) {
    if (o > 0 && !on)
        return HeightOffset{2 * o, 0};
    if (!on)
        return std::nullopt;
    // A subscript offset is a fifth of the full height, negated. Example: height 24 switched on
    // gives height 16 and offset 12.
    const int full = o < 0 ? -5 * o : h;
    return HeightOffset{(2 * full) / 3, full / 2};
}

std::optional<HeightOffset> SubscriptChange(int h, int o, bool on) {
    if (o < 0 && !on)
        return HeightOffset{-5 * o, 0};
    if (!on)
        return std::nullopt;
    const int full = o > 0 ? 2 * o : h;
    return HeightOffset{(2 * full) / 3, full / -5};
}

} // namespace richtext
