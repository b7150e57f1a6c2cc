#pragma once

#include <QString>
#include <cstdint>

// Display prefix of an access state, shared by item banks, tests and instructions: "PB" public
// (0), "PR" primary owner (1), "SE" secondary user (2), "XX" anything else.
QString AccessStatePrefix(int accessState);

// Handle of a record's node in the item-bank tree; set by the tree.
using TreeItemHandle = std::intptr_t;
