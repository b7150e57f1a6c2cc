#include "model/ContextHelp.h"

namespace {

// Login.
constexpr ContextHelpPair kLogin[] = {{893, 8002}, {814, 8002}, {1008, 8002}, {1, 8002}, {2, 8002}, {0, 0}};

// Edit Levels of Difficulty Setting: the three level names, the ten bounds, OK and Cancel.
constexpr ContextHelpPair kDifficultyLevels[] = {
    {980, 50}, {981, 50}, {982, 50}, {983, 50},  {984, 50},  {985, 50}, {986, 50}, {987, 50},
    {988, 50}, {989, 50}, {990, 50}, {1717, 50}, {1719, 50}, {1, 50},   {2, 50},   {0, 0}};

// Edit Levels of Discrimination Setting: the same layout.
constexpr ContextHelpPair kDiscriminationLevels[] = {
    {991, 51}, {981, 51}, {992, 51}, {983, 51},  {984, 51},  {985, 51}, {986, 51}, {987, 51},
    {988, 51}, {989, 51}, {990, 51}, {1717, 51}, {1719, 51}, {1, 51},   {2, 51},   {0, 0}};

constexpr ContextHelpPair kDialog418[] = {{1, 2}, {0, 0}};

constexpr ContextHelpPair kDialog7000[] = {{7001, 506}, {7002, 515}, {7003, 5018}, {0, 0}};

struct DialogTable {
    int dialogId;
    const ContextHelpPair* pairs;
};

// The tables known to the program. The help file's context map assigns the numbers; dialogs whose
// topics it does not give here have no table.
constexpr DialogTable kTables[] = {
    {102, kLogin},     {414, kDifficultyLevels}, {415, kDiscriminationLevels},
    {418, kDialog418}, {7000, kDialog7000},
};

} // namespace

const ContextHelpPair* ContextHelpTable(int dialogId) {
    for (const DialogTable& table : kTables)
        if (table.dialogId == dialogId)
            return table.pairs;
    return nullptr;
}

int GetContextHelpId(int dialogId, int controlId) {
    if (controlId == 0)
        return 0;
    const ContextHelpPair* pair = ContextHelpTable(dialogId);
    for (; pair && pair->controlId != 0; ++pair)
        if (pair->controlId == controlId)
            return pair->helpId;
    return 0;
}
