#include "model/ContextHelp.h"

#include <gtest/gtest.h>

namespace {

TEST(ContextHelp, LooksUpTheControlsOfADialog) {
    const struct {
        int dialog;
        int control;
        int help;
    } cases[] = {
        {102, 893, 8002},  {102, 814, 8002},   {102, 1008, 8002}, {102, 1, 8002}, {102, 2, 8002},
        {102, 9999, 0},    {103, 1, 0},        {418, 1, 2},       {418, 2, 0},    {7000, 7001, 506},
        {7000, 7002, 515}, {7000, 7003, 5018}, {414, 1719, 50},   {414, 1, 50},   {415, 992, 51},
        {415, 980, 0},     {102, 0, 0},        {0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetContextHelpId(c.dialog, c.control), c.help) << c.dialog << "/" << c.control;
}

TEST(ContextHelp, TablesEndWithAZeroControl) {
    EXPECT_EQ(ContextHelpTable(103), nullptr);
    const struct {
        int dialog;
        int pairs;
    } sizes[] = {{102, 5}, {414, 15}, {415, 15}, {418, 1}, {7000, 3}};
    for (const auto& s : sizes) {
        const ContextHelpPair* table = ContextHelpTable(s.dialog);
        ASSERT_NE(table, nullptr) << s.dialog;
        int n = 0;
        while (table[n].controlId != 0)
            ++n;
        EXPECT_EQ(n, s.pairs) << s.dialog;
    }
}

} // namespace
