/*
 * Unit tests for the keyword and attribute containers. Their category lists are numbered 1 to 8
 * and own their entries. Out-of-range categories get null, empty, 0 or -1 results. Entries are
 * looked up by position, by stored index or by name ignoring case. The helpers build heap entries,
 * give ownership to a pack and keep raw pointers, so a test can later change fields such as
 * deleted or index on entries the pack still holds. The two packs check duplicate names
 * differently: a keyword with index 0 is compared only with the entries before it, while the
 * attribute tests count every other live entry.
 */
#include "model/KeywordPack.h"

#include "model/AttributePack.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace {

// Builds a keyword with only text and index set; every other field keeps its default.
std::unique_ptr<CKeyword> Keyword(const QString& text, int index) {
    auto k = std::make_unique<CKeyword>();
    k->text = text;
    k->index = index;
    return k;
}

// Fills a category with (text, index) entries and returns the entries in order.
std::vector<CKeyword*> Fill(CKeywordPack& pack, int category,
                            std::initializer_list<std::pair<const char*, int>> entries) {
    std::vector<CKeyword*> made;
    for (const auto& [text, index] : entries) {
        auto k = Keyword(text, index);
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards; it
        // stays usable while the pack holds the entry.
        made.push_back(k.get());
        pack.Add(category, std::move(k));
    }
    return made;
}

// Categories run from 1 to 8, so 0 and 9 give a null list; label writes outside that range are
// dropped and label reads there return an empty string.
TEST(KeywordPack, NewPackHasEightEmptyCategoriesAndLabels) {
    CKeywordPack pack;
    EXPECT_EQ(pack.GetCategoryCount(), 8);
    EXPECT_EQ(pack.GetLabels().size(), 8);
    for (int c = 1; c <= 8; ++c) {
        ASSERT_NE(pack.GetCategoryList(c), nullptr);
        EXPECT_EQ(pack.GetCategorySize(c), 0);
    }
    EXPECT_EQ(pack.GetCategoryList(0), nullptr);
    EXPECT_EQ(pack.GetCategoryList(9), nullptr);
    pack.SetLabel(3, "Topic");
    pack.SetLabel(9, "ignored");
    EXPECT_EQ(pack.GetLabel(3), "Topic");
    EXPECT_EQ(pack.GetLabel(9), "");
    EXPECT_EQ(pack.GetLabel(0), "");
}

TEST(KeywordPack, AddGivesPositionsAndRefusesCategoriesOutsideTheSet) {
    CKeywordPack pack;
    // Add returns the position the entry took in its category list: 0 for the first, 1 for the
    // second.
    EXPECT_EQ(pack.Add(1, Keyword("<None>", 0)), 0);
    EXPECT_EQ(pack.Add(1, Keyword("Algebra", 1)), 1);
    // A refused category also returns 0, so only the size check below shows that neither "Lost"
    // entry was stored.
    EXPECT_EQ(pack.Add(9, Keyword("Lost", 2)), 0);
    EXPECT_EQ(pack.Add(0, Keyword("Lost", 2)), 0);
    EXPECT_EQ(pack.GetCategorySize(1), 2);
    EXPECT_EQ(pack.GetItem(1, 1)->text, "Algebra");
    // Positions run from 0 to size minus 1; 2 is one past the end of this two-entry list and -1 is
    // below it, and both give null.
    EXPECT_EQ(pack.GetItem(1, 2), nullptr);
    EXPECT_EQ(pack.GetItem(1, -1), nullptr);
}

TEST(KeywordPack, LookupsByIndexAndName) {
    CKeywordPack pack;
    Fill(pack, 2, {{"<None>", 0}, {"Algebra", 1}, {"Geometry", 4}});
    // FindByIndex and FindPosition search the stored index, not the position: index 4 sits at
    // position 2, and absent index 5 gives null and -1.
    EXPECT_EQ(pack.FindByIndex(2, 4)->text, "Geometry");
    EXPECT_EQ(pack.FindByIndex(2, 5), nullptr);
    EXPECT_EQ(pack.FindPosition(2, 4), 2);
    EXPECT_EQ(pack.FindPosition(2, 5), -1);
    // Name lookup ignores case, so "GEOMETRY" finds "Geometry"; category 3 holds nothing and gives
    // null.
    EXPECT_EQ(pack.FindByName(2, "GEOMETRY")->index, 4);
    EXPECT_EQ(pack.FindByName(3, "Geometry"), nullptr);
    EXPECT_EQ(pack.GetKeywordName(2, 1), "Algebra");
    EXPECT_EQ(pack.GetKeywordName(2, 9), "");
    // Category 12 is outside 1 to 8, so the name comes back empty.
    EXPECT_EQ(pack.GetKeywordName(12, 1), "");
}

TEST(KeywordPack, RemoveDeletesOnlyEntriesOfTheCategory) {
    CKeywordPack pack;
    const auto first = Fill(pack, 1, {{"<None>", 0}, {"Algebra", 1}});
    const auto other = Fill(pack, 2, {{"Algebra", 1}});
    // Remove matches by pointer, not content: other[0] has the same text and index as first[1] but
    // lives in category 2, so removing it from category 1 returns 0 and both lists keep their
    // entries.
    EXPECT_EQ(pack.Remove(1, other[0]), 0);
    EXPECT_EQ(pack.Remove(1, first[1]), 1);
    EXPECT_EQ(pack.GetCategorySize(1), 1);
    EXPECT_EQ(pack.GetCategorySize(2), 1);
    EXPECT_EQ(pack.Remove(9, other[0]), 0);
}

TEST(KeywordPack, NextFreeIndexFillsTheFirstGap) {
    CKeywordPack pack;
    // An empty category gives 1 rather than 0.
    EXPECT_EQ(pack.GetNextFreeIndex(1), 1);
    Fill(pack, 1, {{"<None>", 0}, {"a", 4}, {"b", 1}, {"c", 2}});
    // Indexes 0, 4, 1 and 2 are scanned whatever their order; 3 is the lowest missing value above
    // 0, so it is returned even though 4 is taken.
    EXPECT_EQ(pack.GetNextFreeIndex(1), 3);
    Fill(pack, 1, {{"d", 3}});
    // With 0 to 4 all taken there is no gap, so the result is one past the highest, 5.
    EXPECT_EQ(pack.GetNextFreeIndex(1), 5);
    EXPECT_EQ(pack.GetNextFreeIndex(9), -1);
}

TEST(KeywordPack, MarkAllUsedSparesTheFirstEntryAndTouchesNoChangeMark) {
    CKeywordPack pack;
    const auto single = Fill(pack, 1, {{"<None>", 0}});
    // MarkAllUsed skips position 0, so a category holding only its first entry ends with nothing
    // marked.
    pack.MarkAllUsed(1);
    EXPECT_EQ(single[0]->used, 0);

    const auto entries = Fill(pack, 2, {{"<None>", 0}, {"Algebra", 1}, {"Geometry", 2}});
    pack.MarkAllUsed(2);
    EXPECT_EQ(entries[0]->used, 0);
    for (const CKeyword* k : {entries[1], entries[2]}) {
        EXPECT_EQ(k->used, 1);
        // A save deletes, adds or rewrites only entries with change marks: these stay as they are.
        EXPECT_EQ(k->deleted + k->added + k->modified, 0);
    }
    pack.MarkAllUsed(9); // refused quietly
}

TEST(Keyword, NoneEntryAndCopy) {
    CKeyword k;
    k.text = "<none>";
    // IsNone ignores case but does not trim, so "<None> " with a trailing space is not the none
    // entry.
    EXPECT_TRUE(k.IsNone());
    k.text = "<None> ";
    EXPECT_FALSE(k.IsNone());

    CKeyword source;
    source.text = "Algebra";
    source.index = 3;
    source.category = 2;
    source.ownerId = 5;
    source.label = "Subject";
    source.used = 1;
    source.maxLength = 50;
    source.deleted = source.modified = source.added = 1;
    CKeyword copy;
    // CopyFrom takes text, index, category, owner, label and used. The target's maxLength stays 0
    // instead of taking 50, and its three change marks end at 0 though the source had all three
    // set.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.text, "Algebra");
    EXPECT_EQ(copy.index, 3);
    EXPECT_EQ(copy.category, 2);
    EXPECT_EQ(copy.ownerId, 5);
    EXPECT_EQ(copy.label, "Subject");
    EXPECT_EQ(copy.used, 1);
    EXPECT_EQ(copy.maxLength, 0);
    EXPECT_EQ(copy.deleted + copy.modified + copy.added, 0);
    // ClearChangeMarks resets deleted, modified and added together.
    source.ClearChangeMarks();
    EXPECT_EQ(source.deleted + source.modified + source.added, 0);
}

TEST(KeywordDuplicates, StoredEntriesCompareWithAllOthers) {
    CKeywordPack pack;
    const auto e = Fill(pack, 1, {{"<None>", 0}, {"Algebra", 1}, {"algebra", 2}});
    // Stored entries (index not 0) are compared with every other entry ignoring case, so "Algebra"
    // and "algebra" each flag the other; "<None>" has no match.
    EXPECT_TRUE(pack.IsDuplicateName(1, *e[1]));
    EXPECT_TRUE(pack.IsDuplicateName(1, *e[2]));
    EXPECT_FALSE(pack.IsDuplicateName(1, *e[0]));
    // An entry marked deleted never counts.
    e[2]->deleted = 1;
    EXPECT_FALSE(pack.IsDuplicateName(1, *e[1]));
    // An entry not in the list is compared with every entry.
    CKeyword outside;
    outside.text = "ALGEBRA";
    EXPECT_TRUE(pack.IsDuplicateName(1, outside));
    // Category 9 is out of range and yields false without comparing.
    EXPECT_FALSE(pack.IsDuplicateName(9, outside));
}

TEST(KeywordDuplicates, NewEntriesCompareOnlyWithThoseBeforeThem) {
    CKeywordPack pack;
    // All three entries have index 0, so each is compared only with the entries before it in the
    // list.
    const auto e = Fill(pack, 1, {{"<None>", 0}, {"algebra", 0}, {"Algebra", 0}});
    // "algebra" has no earlier match, so it is not a duplicate; "Algebra" finds it and is.
    EXPECT_FALSE(pack.IsDuplicateName(1, *e[1]));
    EXPECT_TRUE(pack.IsDuplicateName(1, *e[2]));
}

// Builds an attribute item with text, index and owner, the owner defaulting to 0.
std::unique_ptr<CAttributeItem> Attribute(const QString& text, int index, int owner = 0) {
    auto a = std::make_unique<CAttributeItem>();
    a->text = text;
    a->index = index;
    a->ownerId = owner;
    return a;
}

TEST(AttributePack, LabelsStartEmptyAndGrowWithTheLoader) {
    CAttributePack pack;
    EXPECT_EQ(pack.GetCategoryCount(), 8);
    // An attribute pack's label list starts empty, so label 1 reads as empty and SetLabel on it is
    // dropped.
    EXPECT_EQ(pack.GetLabel(1), "");
    pack.SetLabel(1, "ignored: no labels loaded");
    EXPECT_EQ(pack.GetLabel(1), "");
    // GetLabels returns the list itself, so appending through it fills labels by 1-based position:
    // 1 is "State", 2 is "Subject", 3 is past the end.
    pack.GetLabels() << "State"
                     << "Subject";
    EXPECT_EQ(pack.GetLabel(2), "Subject");
    EXPECT_EQ(pack.GetLabel(3), "");
}

TEST(AttributeDuplicates, EveryOtherLiveEntryCounts) {
    CAttributePack pack;
    pack.Add(1, Attribute("<None>", 0));
    pack.Add(1, Attribute("Ohio", 1));
    pack.Add(1, Attribute("ohio", 2));
    CAttributeItem* ohio = pack.GetItem(1, 1);
    CAttributeItem* lower = pack.GetItem(1, 2);
    EXPECT_TRUE(pack.IsDuplicateName(1, *ohio));
    EXPECT_TRUE(pack.IsDuplicateName(1, *lower));
    lower->deleted = 1;
    // With "ohio" marked deleted, "Ohio" has no live match left.
    EXPECT_FALSE(pack.IsDuplicateName(1, *ohio));
    // A new entry (index 0) is compared with the entries after it too.
    lower->deleted = 0;
    lower->index = 0;
    pack.Add(1, Attribute("Texas", 0));
    EXPECT_TRUE(pack.IsDuplicateName(1, *lower));
    // "Texas" at position 3 has no namesake, so it is not a duplicate.
    EXPECT_FALSE(pack.IsDuplicateName(1, *pack.GetItem(1, 3)));
}

TEST(AttributeArray, OwnerNameCounterpartAndPositionLookups) {
    CAttributeArray list;
    list.Add(Attribute("Ohio", 1, 0));
    list.Add(Attribute("Ohio", 2, 7));
    CAttributeItem other;
    // Only the entry at position 1 (index 2) gets a counterpart, so the lookups below can tell the
    // two entries apart.
    list.GetAt(1)->counterpart = &other;
    // Both entries are named "Ohio", so the owner id picks the one with index 2; the name match
    // ignores case, and owner 8 matches nothing.
    EXPECT_EQ(list.FindByOwnerAndName(7, "OHIO")->index, 2);
    EXPECT_EQ(list.FindByOwnerAndName(8, "Ohio"), nullptr);
    // GetCounterpartByIndex finds by stored index and returns that entry's counterpart: index 2
    // gives &other, index 1 has none, index 3 is absent.
    EXPECT_EQ(list.GetCounterpartByIndex(2), &other);
    EXPECT_EQ(list.GetCounterpartByIndex(1), nullptr);
    EXPECT_EQ(list.GetCounterpartByIndex(3), nullptr);
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    // FindPosition maps stored index 2 to position 1.
    EXPECT_EQ(list.FindPosition(2), 1);
    // other was never added, so Remove returns 0; removing a held entry returns 1 and shrinks the
    // list to one.
    EXPECT_EQ(list.Remove(&other), 0);
    EXPECT_EQ(list.Remove(list.GetAt(0)), 1);
    EXPECT_EQ(list.GetSize(), 1);
}

TEST(AttributeItem, CopyAndMigrationFlag) {
    CAttributeItem source;
    source.text = "Ohio";
    source.index = 3;
    source.category = 1;
    source.ownerId = 4;
    source.label = "State";
    source.deleted = 1;
    source.flags = CAttributeItem::kMigratedFlag;
    CAttributeItem copy;
    // CopyFrom takes the identifying fields but leaves the copy's deleted mark and flags at 0,
    // though the source is marked deleted and migrated.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.text, "Ohio");
    EXPECT_EQ(copy.index, 3);
    EXPECT_EQ(copy.category, 1);
    EXPECT_EQ(copy.ownerId, 4);
    EXPECT_EQ(copy.label, "State");
    EXPECT_EQ(copy.deleted, 0);
    EXPECT_EQ(copy.flags, 0);
    copy.flags = 1;
    // SetMigrated sets or clears only the migration bit: starting from 1, turning it on gives 5
    // and turning it off returns to 1.
    copy.SetMigrated(true);
    EXPECT_EQ(copy.flags, 5);
    EXPECT_TRUE(copy.IsMigrated());
    copy.SetMigrated(false);
    EXPECT_EQ(copy.flags, 1);
}

} // namespace
