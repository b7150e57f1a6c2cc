#include "model/ContextHelp.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(ContextHelp, LooksUpTheControlsOfADialog) {
    const struct {
        int dialog;
        int control;
        int help;
    } cases[] = {
        {102, 893, 8002},
        {102, 814, 8002},
        {102, 1008, 8002},
        {102, 1, 8002},
        {102, 2, 8002},
        {102, 9999, 0},
        {103, 1, 0},
        {418, 1, 2},
        {418, 2, 0},
        {7000, 7001, 506},
        {7000, 7002, 515},
        {7000, 7003, 5018},
        {414, 1719, 50},
        {414, 1, 50},
        {415, 992, 51},
        {415, 980, 0},
        {102, 0, 0},
        {0, 0, 0},
        // Generate Test Versions: the number of versions, scrambling, and undoing.
        {112, 806, 7001},
        {112, 1704, 7002},
        {112, 1706, 7002},
        {112, 14, 7007},
        {112, 2, 7001},
        // The default levels share the item bank's topics; the keyword dialogs likewise.
        {451, 980, 50},
        {452, 991, 51},
        {454, 5222, GetContextHelpId(155, 5222)},
        // The question editor sheet names the topic of each answer page.
        {409, 405, GetContextHelpId(405, 3210)},
        {409, 457, GetContextHelpId(457, 3210)},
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

// Every table of the map is well formed: it ends with {0, 0}, lists each control once, and gives
// every control a help id; the dialog's own topic is one of its ids.
TEST(ContextHelp, EveryTableIsWellFormed) {
    const std::vector<int> dialogs = ContextHelpDialogs();
    for (const int dialog : {102, 104, 112, 143, 153, 166, 409, 412, 413, 417, 421, 1537, 1539, 7000})
        EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), dialog), dialogs.end()) << dialog;
    for (const int dialog : dialogs) {
        SCOPED_TRACE(dialog);
        const ContextHelpPair* table = ContextHelpTable(dialog);
        ASSERT_NE(table, nullptr);
        std::set<int> controls;
        std::set<int> helpIds;
        for (; table->controlId != 0; ++table) {
            EXPECT_TRUE(controls.insert(table->controlId).second)
                << "control " << table->controlId << " twice";
            EXPECT_GT(table->helpId, 0) << "control " << table->controlId;
            helpIds.insert(table->helpId);
        }
        EXPECT_EQ(table->helpId, 0);
        EXPECT_FALSE(controls.empty());
        EXPECT_TRUE(helpIds.count(GetDialogHelpId(dialog)));
    }
    EXPECT_EQ(GetDialogHelpId(103), 0);
    EXPECT_EQ(GetDialogHelpId(7000), 506) << "without an OK button: the first pair's";
    EXPECT_EQ(GetDialogHelpId(418), 2);
}

} // namespace
