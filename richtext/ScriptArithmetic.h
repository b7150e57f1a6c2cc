#pragma once

#include <optional>

// The size and offset arithmetic of raised and lowered text, in twips (1/20 point), as the
// rich-edit control applies it when superscript or subscript is switched on or off.
namespace richtext {

struct HeightOffset {
    int height = 0; // character height
    int offset = 0; // baseline offset: positive raised, negative lowered
    bool operator==(const HeightOffset&) const = default;
};

// Superscript switched on or off for text of height h and offset o. Off on raised text (o > 0)
// gives back the full height 2o at offset 0. On takes the full height b (-5o for lowered text,
// else h) and gives offset b/2 at height 2b/3. No value when neither applies (nothing to write).
// Divisions truncate toward zero.
std::optional<HeightOffset> SuperscriptChange(int h, int o, bool on);

// Subscript switched on or off. Off on lowered text (o < 0) gives back the full height -5o at
// offset 0. On takes the full height b (2o for raised text, else h) and gives offset b/-5 at height
// 2b/3. No value when neither applies.
std::optional<HeightOffset> SubscriptChange(int h, int o, bool on);

} // namespace richtext
