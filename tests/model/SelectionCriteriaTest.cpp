/*
 * Exercises CSelectionCriteria, a set of item-selection conditions. A new record holds no
 * condition. SetCode decides whether the compound fields survive. ClearKeywords empties only the
 * keyword part. Category bits and keyword slots exist only for indexes 0 to 7.
 */
#include "model/SelectionCriteria.h"

#include <gtest/gtest.h>

namespace {

// Ids, mask and keyword values start at 0, while the compound fields start at -1, which marks them
// as unset; with both at their start values HasConditions is false.
TEST(SelectionCriteria, NewRecordHasNoConditions) {
    const CSelectionCriteria c;
    EXPECT_EQ(c.GetCode(), 0);
    EXPECT_EQ(c.GetUserId(), 0);
    EXPECT_EQ(c.GetObjectiveId(), 0);
    EXPECT_EQ(c.GetCategoryMask(), 0u);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(c.GetKeywordValue(k), 0);
    EXPECT_FALSE(c.IsMatchAll());
    EXPECT_FALSE(c.IsFilterActive());
    EXPECT_EQ(c.GetQuestionType(), -1);
    EXPECT_EQ(c.GetDifficulty(), -1);
    EXPECT_EQ(c.GetDiscrimination(), -1);
    EXPECT_EQ(c.GetTargetItem(), -1);
    EXPECT_FALSE(c.HasConditions());
}

// Sets code 23 and every compound field, so a later SetCode shows which codes wipe them.
CSelectionCriteria WithCompoundConditions() {
    CSelectionCriteria c;
    c.SetCode(23);
    c.SetQuestionType(2);
    c.SetDifficulty(1);
    c.SetDiscrimination(0);
    c.SetDateLimit("01/02/06 00:00:00");
    c.SetTargetItem(42);
    return c;
}

// Codes 21 and 23 keep every compound value. Codes 2, 3 and 22 reset them to -1 and an empty date,
// after which nothing counts as a condition.
TEST(SelectionCriteria, OnlyKeywordAndCompoundCodesKeepTheConditions) {
    for (const int code : {21, 23}) {
        CSelectionCriteria c = WithCompoundConditions();
        c.SetCode(code);
        EXPECT_TRUE(c.HasCode(code));
        EXPECT_EQ(c.GetQuestionType(), 2) << code;
        EXPECT_EQ(c.GetDifficulty(), 1) << code;
        EXPECT_EQ(c.GetDiscrimination(), 0) << code;
        EXPECT_EQ(c.GetDateLimit(), "01/02/06 00:00:00") << code;
        EXPECT_EQ(c.GetTargetItem(), 42) << code;
    }
    for (const int code : {2, 3, 22}) {
        CSelectionCriteria c = WithCompoundConditions();
        c.SetCode(code);
        EXPECT_EQ(c.GetQuestionType(), -1) << code;
        EXPECT_EQ(c.GetDifficulty(), -1) << code;
        EXPECT_EQ(c.GetDiscrimination(), -1) << code;
        EXPECT_TRUE(c.GetDateLimit().isEmpty()) << code;
        EXPECT_EQ(c.GetTargetItem(), -1) << code; // no tree item
        EXPECT_FALSE(c.HasConditions()) << code;
    }
}

// ClearKeywords drops the category mask, the keyword values and the filter-active flag, but keeps
// match-all, the code and the compound fields.
TEST(SelectionCriteria, ClearKeywordsLeavesTheOtherConditions) {
    CSelectionCriteria c = WithCompoundConditions();
    c.SetMatchAll(true);
    c.SetFilterActive(true);
    c.SetCategory(2, true);
    c.SetKeywordValue(2, 7);
    c.ClearKeywords();
    EXPECT_TRUE(c.HasNoCategories());
    EXPECT_EQ(c.GetKeywordValue(2), 0);
    EXPECT_FALSE(c.IsFilterActive());
    EXPECT_TRUE(c.IsMatchAll());
    EXPECT_TRUE(c.HasCode(23));
    EXPECT_EQ(c.GetDifficulty(), 1);
}

// Category index 2 sets bit 1 << 2 = 0x4. That single bit is enough for HasConditions to be true.
TEST(SelectionCriteria, ACategoryBitIsACondition) {
    CSelectionCriteria c;
    c.SetCategory(2, true);
    EXPECT_EQ(c.GetCategoryMask(), 0x4u);
    EXPECT_FALSE(c.HasNoCategories());
    EXPECT_TRUE(c.HasConditions());
    c.SetCategory(2, false);
    EXPECT_TRUE(c.HasNoCategories());
    EXPECT_FALSE(c.HasConditions());
}

// Index 8 and index -1 fall outside 0..7, so setting them stores nothing and reading them gives 0.
TEST(SelectionCriteria, KeywordSlotsOutsideTheEightCategoriesAreIgnored) {
    CSelectionCriteria c;
    c.SetKeywordValue(8, 5);
    c.SetKeywordValue(-1, 5);
    c.SetCategory(8, true);
    EXPECT_EQ(c.GetKeywordValue(8), 0);
    EXPECT_EQ(c.GetKeywordValue(-1), 0);
    EXPECT_TRUE(c.HasNoCategories());
}

} // namespace
