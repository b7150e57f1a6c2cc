#pragma once

#include <cstdint>

// The handle of a node of the item-bank tree as the records keep it. Only the tree view knows what
// it stands for; the records store and copy it.
using TreeItemHandle = std::intptr_t;

inline constexpr TreeItemHandle kNoTreeItem = 0;
