/*
 * Tests the arrangement types behind version generation. These are the entry record and its
 * defaults, and an array of entries that finds runs of movable entries between separators, swaps
 * numbers, copies deeply, resizes and compares by number. They also include a list of per-version
 * arrangements that compares a candidate with its last one. Pattern builds an arrangement from a
 * letter string and Runs gathers every run that NextRun reports, so each case reads as a short
 * string and an expected list of index ranges.
 */
#include "model/VersionPosition.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// An arrangement from a pattern: 'M' a movable question, 'I' an instruction, 'K' a question marked
// "Keep Question Order". Entries are numbered 1, 2, 3... in order.
CVersionPositionArray Pattern(const char* pattern) {
    CVersionPositionArray arrangement;
    int number = 0;
    for (const char* c = pattern; *c; ++c) {
        CVersionPosition entry;
        entry.number = ++number;
        // Only 'I' gives type 0, every other letter gives type 1, and only 'K' sets keepOrder.
        entry.type = *c == 'I' ? 0 : 1;
        entry.keepOrder = *c == 'K' ? 1 : 0;
        arrangement.Add(entry);
    }
    return arrangement;
}

// Calls NextRun repeatedly from index 0 until it sets pos to -1, collecting each first/last index
// pair. The 100-pass guard fails the test instead of looping forever.
std::vector<std::pair<int, int>> Runs(const CVersionPositionArray& arrangement, bool ignoreKeepOrder) {
    std::vector<std::pair<int, int>> runs;
    int pos = 0;
    for (int guard = 0; guard < 100; ++guard) {
        // Starting at 7 shows that NextRun really writes -1 at the end rather than leaving the
        // values untouched.
        int first = 7, last = 7;
        // In these calls NextRun returns 1 every time, including the last one, which finds
        // nothing.
        EXPECT_EQ(arrangement.NextRun(0, pos, first, last, ignoreKeepOrder), 1);
        if (pos == -1) {
            EXPECT_EQ(first, -1);
            EXPECT_EQ(last, -1);
            return runs;
        }
        runs.emplace_back(first, last);
    }
    ADD_FAILURE() << "NextRun never ended";
    return runs;
}

using RunList = std::vector<std::pair<int, int>>;

TEST(VersionPosition, NewEntryDefaults) {
    const CVersionPosition entry;
    EXPECT_EQ(entry.number, 0);
    EXPECT_EQ(entry.type, 0);
    EXPECT_EQ(entry.answer, 0);
    EXPECT_EQ(entry.count, 0);
    EXPECT_TRUE(entry.order.isEmpty());
    // Each row answer starts at -1.
    for (const int row : entry.rowAnswers)
        EXPECT_EQ(row, -1);
    // scrambleChoices is the one field that defaults to 1.
    EXPECT_EQ(entry.scrambleChoices, 1);
    EXPECT_EQ(entry.keepOrder, 0);
}

TEST(VersionPosition, RunsAreTheStretchesBetweenSeparators) {
    // Instructions split runs, and so do kept questions unless ignoreKeepOrder is set. For
    // example, "MMIMM" gives indexes 0 to 1 and 3 to 4, while "MMKMM" with ignoreKeepOrder gives 0
    // to 4.
    struct Case {
        const char* pattern;
        bool ignoreKeepOrder;
        RunList runs;
    } cases[] = {
        {"MMIMM", false, {{0, 1}, {3, 4}}},
        {"MIM", false, {{0, 0}, {2, 2}}},
        {"MMMM", false, {{0, 3}}},
        {"IMMMI", false, {{1, 3}}},
        {"IIMMIIMMM", false, {{2, 3}, {6, 8}}},
        {"MMKMM", false, {{0, 1}, {3, 4}}},
        {"MMKMM", true, {{0, 4}}},
        {"KIK", false, {}},
        {"KIK", true, {{0, 0}, {2, 2}}},
        {"III", false, {}},
        {"M", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Runs(Pattern(c.pattern), c.ignoreKeepOrder), c.runs) << c.pattern;

    // Searching from -1 or past the end finds nothing.
    const CVersionPositionArray arrangement = Pattern("MMM");
    // A start of -1, at the last entry or past the end finds no run and sets pos and first to -1.
    for (int start : {-1, 3, 2, 9}) {
        int pos = start, first = 0, last = 0;
        arrangement.NextRun(0, pos, first, last, false);
        EXPECT_EQ(pos, -1) << start;
        EXPECT_EQ(first, -1) << start;
    }
}

TEST(VersionPosition, SwapMovesOnlyTheNumbers) {
    CVersionPositionArray arrangement = Pattern("MK");
    arrangement.GetAt(0)->order = "AB";
    // Swap exchanges only the numbers: keepOrder and order stay with their slots.
    arrangement.Swap(0, 1);
    EXPECT_EQ(arrangement.GetAt(0)->number, 2);
    EXPECT_EQ(arrangement.GetAt(1)->number, 1);
    EXPECT_EQ(arrangement.GetAt(0)->keepOrder, 0);
    EXPECT_EQ(arrangement.GetAt(1)->keepOrder, 1);
    EXPECT_EQ(arrangement.GetAt(0)->order, "AB");
    // A swap with an index outside the array changes nothing.
    arrangement.Swap(0, 5); // outside: nothing happens
    EXPECT_EQ(arrangement.GetAt(0)->number, 2);
}

TEST(VersionPosition, CopiesAreDeepAndOrdersCompareByNumberOnly) {
    CVersionPositionArray base = Pattern("MMM");
    CVersionPositionArray copy;
    copy.CopyFrom(base);
    ASSERT_EQ(copy.GetSize(), 3);
    // The copy owns separate entries, so changing its order leaves the base untouched.
    EXPECT_NE(copy.GetAt(0), base.GetAt(0));
    copy.GetAt(0)->order = "BA";
    EXPECT_TRUE(base.GetAt(0)->order.isEmpty());
    // HasSameOrder compares only numbers, entry by entry.
    EXPECT_TRUE(copy.HasSameOrder(base)); // orders and answers are not compared

    copy.Swap(0, 2);
    EXPECT_FALSE(copy.HasSameOrder(base));
    // Arrays of different sizes never compare as the same order.
    EXPECT_FALSE(Pattern("MM").HasSameOrder(base));
    // Copying an array into itself keeps its three entries.
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.GetSize(), 3);
    EXPECT_EQ(copy.GetAt(3), nullptr);
    // GetAt past the end gives nullptr, and adding a null entry is refused with -1.
    EXPECT_EQ(copy.Add(nullptr), -1);
    copy.RemoveAll();
    EXPECT_EQ(copy.GetSize(), 0);
}

// A copy into an array that already has entries (the engine reuses its arrays) leaves exactly the
// source's entries, whether the array was shorter, as long or longer.
TEST(VersionPosition, CopyIntoAFilledArrayGivesTheSourceExactly) {
    CVersionPositionArray source = Pattern("MKI");
    source.GetAt(0)->order = "CAB";
    // Giving a row answer a value other than -1 lets the comparison below catch a copy that leaves
    // the defaults in place.
    source.GetAt(0)->rowAnswers[3] = 8;
    // These targets are empty, shorter, the same length and longer than the three-entry source.
    for (const char* before : {"", "MM", "IKM", "MMMMM"}) {
        CVersionPositionArray copy = Pattern(before);
        copy.CopyFrom(source);
        ASSERT_EQ(copy.GetSize(), 3) << before;
        for (int k = 0; k < 3; ++k) {
            const CVersionPosition& at = *copy.GetAt(k);
            const CVersionPosition& original = *source.GetAt(k);
            EXPECT_NE(&at, &original) << before;
            EXPECT_EQ(at.number, original.number) << before;
            EXPECT_EQ(at.type, original.type) << before;
            EXPECT_EQ(at.keepOrder, original.keepOrder) << before;
            EXPECT_EQ(at.order, original.order) << before;
            EXPECT_EQ(at.rowAnswers, original.rowAnswers) << before;
        }
    }
}

TEST(VersionPosition, SetSizeKeepsTheFirstEntriesAndAddsNewOnes) {
    CVersionPositionArray arrangement = Pattern("MKM");
    // Shrinking keeps the first two entries, including the kept one.
    arrangement.SetSize(2);
    ASSERT_EQ(arrangement.GetSize(), 2);
    EXPECT_EQ(arrangement.GetAt(1)->keepOrder, 1);
    // Growing keeps the existing entries and appends entries with default values.
    arrangement.SetSize(4);
    ASSERT_EQ(arrangement.GetSize(), 4);
    EXPECT_EQ(arrangement.GetAt(1)->number, 2);
    const CVersionPosition& added = *arrangement.GetAt(3);
    EXPECT_EQ(added.number, 0);
    EXPECT_EQ(added.scrambleChoices, 1);
    EXPECT_EQ(added.rowAnswers, CVersionPosition::UnsetRowAnswers());
    // A negative size empties the array.
    arrangement.SetSize(-1);
    EXPECT_EQ(arrangement.GetSize(), 0);
}

TEST(VersionPosition, OrderListComparesWithItsLastVersion) {
    CVersionOrderArray versions;
    const CVersionPositionArray base = Pattern("MMM");
    // An empty list has no last version, so nothing matches it.
    EXPECT_FALSE(versions.IsSameAsLast(base));
    // The list takes ownership of each arrangement it is given.
    versions.Add(std::make_unique<CVersionPositionArray>(base));
    CVersionPositionArray swapped = base;
    swapped.Swap(0, 1);
    versions.Add(std::make_unique<CVersionPositionArray>(swapped));
    EXPECT_EQ(versions.GetSize(), 2);
    EXPECT_TRUE(versions.IsSameAsLast(swapped));
    // Only the most recently added arrangement is compared.
    EXPECT_FALSE(versions.IsSameAsLast(base)); // only the last version counts
    // An index past the end gives nullptr.
    EXPECT_EQ(versions.GetAt(2), nullptr);
    versions.RemoveAll();
    EXPECT_EQ(versions.GetSize(), 0);
}

} // namespace
