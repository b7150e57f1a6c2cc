/*
 * Table-driven checks of SuperscriptChange and SubscriptChange. Each takes a run's height and
 * vertical offset in twips and whether the script is being switched on, and returns the new pair
 * or nullopt when nothing should be written. Switching on from 240 gives two thirds of the height
 * (160), raised by half the full height (+120) or lowered by a fifth of it (-48), truncating, so
 * 250 gives 166 and -50. Switching off, or to the other script, first recovers the full height
 * (160 back to 240); the same script again shrinks the current height, 160 to 106.
 */
#include "richtext/ScriptArithmetic.h"

#include <gtest/gtest.h>
#include <ostream>

using richtext::HeightOffset;
using richtext::SubscriptChange;
using richtext::SuperscriptChange;

namespace {

// Picks which of the two functions a case calls.
enum class Script { Super, Sub };

struct ScriptCase {
    const char* what;
    Script script;
    int height;
    int offset;
    bool on;
    // nullopt means the function must report that no change is to be written.
    std::optional<HeightOffset> expected;
};

// Test names show what the case is about.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.what;
}

class ScriptArithmeticTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptArithmeticTest, GivesTheHeightAndOffset) {
    const ScriptCase& c = GetParam();
    const auto result = c.script == Script::Super ? SuperscriptChange(c.height, c.offset, c.on)
                                                  : SubscriptChange(c.height, c.offset, c.on);
    EXPECT_EQ(result, c.expected) << c.what;
}

// Heights and offsets in twips; 12-point text is 240 high.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptArithmeticTest,
    ::testing::Values(
        ScriptCase{"superscript on 12-point text", Script::Super, 240, 0, true, HeightOffset{160, 120}},
        ScriptCase{"superscript off restores the height", Script::Super, 160, 120, false,
                   HeightOffset{240, 0}},
        ScriptCase{"subscript on 12-point text", Script::Sub, 240, 0, true, HeightOffset{160, -48}},
        ScriptCase{"subscript off restores the height", Script::Sub, 160, -48, false, HeightOffset{240, 0}},
        ScriptCase{"superscript on subscripted text takes its full height", Script::Super, 160, -48, true,
                   HeightOffset{160, 120}},
        ScriptCase{"subscript on superscripted text takes its full height", Script::Sub, 160, 120, true,
                   HeightOffset{160, -48}},
        ScriptCase{"superscript twice shrinks again", Script::Super, 160, 120, true, HeightOffset{106, 80}},
        ScriptCase{"subscript twice shrinks again", Script::Sub, 160, -48, true, HeightOffset{106, -32}},
        ScriptCase{"superscript off on plain text writes nothing", Script::Super, 240, 0, false,
                   std::nullopt},
        ScriptCase{"superscript off leaves lowered text", Script::Super, 160, -48, false, std::nullopt},
        ScriptCase{"subscript off leaves raised text", Script::Sub, 160, 120, false, std::nullopt},
        ScriptCase{"odd heights truncate toward zero", Script::Sub, 250, 0, true, HeightOffset{166, -50}},
        ScriptCase{"odd offsets truncate toward zero", Script::Sub, 200, 0, true, HeightOffset{133, -40}}));

} // namespace
