// The level dialogs' row texts, label and range checks, and the view-criteria dialogs' category
// rows, type-list order, date rule and Cancel.
#include "dialogs/LevelsForm.h"
#include "dialogs/ViewCriteriaForm.h"
#include "model/AttributePack.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "tests/support/CategoryPacks.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <gtest/gtest.h>

namespace {

// Tests two groups of form objects without widgets. CLevelsForm edits one kind of level setting,
// difficulty or discrimination, across five question types: Init copies labels and bounds into
// text rows, Refresh rebuilds the derived row texts, and Submit checks labels and then ranges. A
// refused Submit writes nothing. CViewCriteriaForm edits a CSelectionCriteria for the attribute,
// keyword or compound view: Init loads criteria only when their code matches the view, and Submit
// copies the edits back. Empty keyword or compound criteria and bad dates are refused.
// SampleLevels gives every type bounds of 40.7 to 80.2 and 20 to 40.
CDifficultyDiscriminationLevels SampleLevels() {
    CDifficultyDiscriminationLevels levels;
    levels.SetEasyLabel(QStringLiteral("Easy"));
    levels.SetMediumDifficultyLabel(QStringLiteral("Medium"));
    levels.SetDifficultLabel(QStringLiteral("Difficult"));
    levels.SetLowDiscriminationLabel(QStringLiteral("Low"));
    levels.SetMediumDiscriminationLabel(QStringLiteral("Medium"));
    levels.SetHighDiscriminationLabel(QStringLiteral("High"));
    for (int type = 1; type <= 5; ++type) {
        levels.SetDifficultyLowerBound(type, 40.7f);
        levels.SetDifficultyUpperBound(type, 80.2f);
        levels.SetDiscriminationLowerBound(type, 20.0f);
        levels.SetDiscriminationUpperBound(type, 40.0f);
    }
    return levels;
}

// Every label and bound of both kinds, to compare a levels object with what it was.
QStringList Contents(const CDifficultyDiscriminationLevels& levels) {
    QStringList contents{levels.GetEasyLabel(),
                         levels.GetMediumDifficultyLabel(),
                         levels.GetDifficultLabel(),
                         levels.GetLowDiscriminationLabel(),
                         levels.GetMediumDiscriminationLabel(),
                         levels.GetHighDiscriminationLabel()};
    for (int type = 1; type <= 5; ++type)
        contents << QString::number(levels.GetDifficultyLowerBound(type))
                 << QString::number(levels.GetDifficultyUpperBound(type))
                 << QString::number(levels.GetDiscriminationLowerBound(type))
                 << QString::number(levels.GetDiscriminationUpperBound(type));
    return contents;
}

TEST(LevelsFormTest, RowsShowTheTruncatedBoundsAndFollowTheEdits) {
    CDifficultyDiscriminationLevels levels = SampleLevels();
    CLevelsForm form(CLevelsForm::Kind::Difficulty);
    form.SetLevels(&levels);
    form.Init();
    // Rows show a bound with its fraction cut off, so 40.7 appears as 40.
    EXPECT_EQ(form.GetLowerBoundText(1), QStringLiteral("40"));
    EXPECT_EQ(form.GetBelowText(1), QStringLiteral("Below 40"));
    form.SetLowerBoundText(1, QStringLiteral("65"));
    form.SetUpperBoundText(1, QStringLiteral("79"));
    form.SetLowerBoundText(2, QStringLiteral("5"));
    // Refresh rebuilds the "Below" and "to less than" texts from the edited rows.
    form.Refresh();
    EXPECT_EQ(form.GetBelowText(1), QStringLiteral("Below 65"));
    EXPECT_EQ(form.GetToLessThanText(1), QStringLiteral("to less than 79"));
    // A one-digit bound is padded to two places, so 5 gives "Below" followed by two spaces and the
    // 5.
    EXPECT_EQ(form.GetBelowText(2), QStringLiteral("Below  5"));
    // With no item bank set, the kind text is the administrative default and the bank name is
    // empty.
    EXPECT_EQ(form.GetKindText(), QStringLiteral("Administrative Default"));
    EXPECT_TRUE(form.GetItemBankName().isEmpty());
}

TEST(LevelsFormTest, ALockedItemBankDisablesOk) {
    CDifficultyDiscriminationLevels levels = SampleLevels();
    CItemBank bank;
    bank.SetName(QStringLiteral("Chemistry"));
    bank.SetLocked(true);
    CLevelsForm form(CLevelsForm::Kind::Discrimination);
    form.SetLevels(&levels);
    form.SetItemBank(&bank);
    form.Init();
    // A locked bank disables OK. Once a bank is given, the kind text becomes "ItemBank:" and the
    // bank's name is shown.
    EXPECT_FALSE(form.IsOkEnabled());
    EXPECT_EQ(form.GetKindText(), QStringLiteral("ItemBank:"));
    EXPECT_EQ(form.GetItemBankName(), QStringLiteral("Chemistry"));
    EXPECT_EQ(form.GetCaption(), QStringLiteral("Edit Levels of Discrimination Setting"));
}

TEST(LevelsFormTest, OkRefusalsInTheirOrder) {
    using Kind = CLevelsForm::Kind;
    struct Case {
        const char* name;
        Kind kind;
        std::function<void(CLevelsForm&)> edit;
        QStringList messages;
    };
    const QString between = "Please enter an integer between 1 and 99.";
    // Labels are indexed 0 to 2 from the lowest level: 0 is Easy or Low, 2 is Difficult or High.
    // Bound rows are numbered by question type: 1 is True False, 2 Multiple Choice, 3 Matching.
    // Labels are checked from index 0 upward, so two blanks report Easy. A lower bound of 90 above
    // the upper bound of 80 is refused.
    const Case cases[] = {
        {"first blank label is easy",
         Kind::Difficulty,
         [](CLevelsForm& f) {
             f.SetLabel(2, QStringLiteral(" "));
             f.SetLabel(0, QString());
         },
         {"Label for Easy Level cannot be blank. Please try again."}},
        {"a typed label is not kept when a bound is refused",
         Kind::Difficulty,
         [](CLevelsForm& f) {
             f.SetLabel(0, QStringLiteral("Simple"));
             f.SetLowerBoundText(1, QStringLiteral("90"));
         },
         {"Invalid range entered for True False difficulty setting.\nThe Easy value must be greater than "
          "the Medium value.\nPlease try again."}},
        {"discrimination high blank",
         Kind::Discrimination,
         [](CLevelsForm& f) { f.SetLabel(2, QString()); },
         {"Label for High Level cannot be blank. Please try again."}},
        {"equal bounds of multiple choice",
         Kind::Difficulty,
         [](CLevelsForm& f) {
             // Equal bounds are refused too, so the lower bound must be strictly below the upper
             // one.
             f.SetLowerBoundText(2, QStringLiteral("50"));
             f.SetUpperBoundText(2, QStringLiteral("50"));
         },
         {"Invalid range entered for Multiple Choice difficulty setting.\nThe Easy value must be greater "
          "than the "
          "Medium value.\nPlease try again."}},
        {"matching discrimination order",
         Kind::Discrimination,
         [](CLevelsForm& f) { f.SetLowerBoundText(3, QStringLiteral("60")); },
         {"Invalid range entered for Matching discrimination setting. The High value must be greater than "
          "the "
          "Medium value.\nPlease try again."}},
        {"zero",
         Kind::Difficulty,
         [](CLevelsForm& f) { f.SetLowerBoundText(1, QStringLiteral("0")); },
         {between, "Invalid range entered for True False difficulty setting.\nPlease try again."}},
        {"hundred",
         Kind::Discrimination,
         [](CLevelsForm& f) { f.SetUpperBoundText(3, QStringLiteral("100")); },
         {between, "Invalid range entered for Matching discrimination setting.\nPlease try again."}},
        {"not a number keeps the old value",
         Kind::Difficulty,
         [](CLevelsForm& f) { f.SetUpperBoundText(1, QStringLiteral("abc")); },
         {"Please enter an integer."}},
        {"fill-in bounds are not tested",
         Kind::Difficulty,
         [](CLevelsForm& f) {
             // Row 5 is not range-checked, so a lower bound of 70 above an upper bound of 20
             // passes without a message.
             f.SetLowerBoundText(5, QStringLiteral("70"));
             f.SetUpperBoundText(5, QStringLiteral("20"));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeServices fakes;
        // OK boxes are allowed here rather than queued one at a time, because a case can show
        // none, one or two.
        fakes.prompt.AllowOkBoxes();
        CDifficultyDiscriminationLevels levels = SampleLevels();
        CLevelsForm form(c.kind);
        form.SetLevels(&levels);
        form.Init();
        c.edit(form);
        // A case counts as accepted when it shows no message or a single "Please" message. A
        // non-numeric entry is reported and keeps its old value without stopping OK. A 0 or 100
        // also fails its type's range check and so is refused.
        const bool accepted =
            c.messages.isEmpty() || (c.messages.size() == 1 && c.messages[0].startsWith("Please"));
        EXPECT_EQ(form.Submit(), accepted ? 1 : 0);
        EXPECT_EQ(fakes.prompt.Texts(), c.messages);
        // A refused OK writes nothing, not even the values that passed.
        if (!accepted) {
            EXPECT_EQ(Contents(levels), Contents(SampleLevels()));
        }
    }
}

TEST(LevelsFormTest, AcceptedValuesAreWrittenWithTheLabels) {
    testing_support::FakeServices fakes;
    CDifficultyDiscriminationLevels levels = SampleLevels();
    CLevelsForm form(CLevelsForm::Kind::Discrimination);
    form.SetLevels(&levels);
    form.Init();
    // The label is trimmed when stored, so " Weak " becomes "Weak", the Low discrimination label.
    form.SetLabel(0, QStringLiteral(" Weak "));
    form.SetLowerBoundText(2, QStringLiteral("25"));
    form.SetUpperBoundText(5, QStringLiteral("45"));
    ASSERT_EQ(form.Submit(), 1);
    EXPECT_EQ(levels.GetLowDiscriminationLabel(), QStringLiteral("Weak"));
    // Discrimination row 2 had a lower bound of 20; the typed 25 is stored as 25.0.
    EXPECT_EQ(levels.GetDiscriminationLowerBound(2), 25.0f);
    EXPECT_EQ(levels.GetDiscriminationUpperBound(5), 45.0f);
    EXPECT_EQ(levels.GetDifficultyLowerBound(2), 40.7f); // the other kind is untouched
}

// --- View criteria -------------------------------------------------------------------------------

TEST(NotUsedSinceDateTest, TheDateRule) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Month and day may have one or two digits, and the year must have exactly two. The date must
    // exist: 2/30 is refused, and 2/29 passes for 04 but not for 01. 12/31/99 and 1/19/38 pass,
    // while 1/20/38, 2/1/38 and 1/5/45 are refused. A four-digit year, letters, dashes, a doubled
    // slash and a three-digit month are refused as well.
    const Case cases[] = {
        {"1/5/01", true},   {"01/05/01", true},  {"12/31/99", true},    {"1/19/38", true},
        {"1/5/1", false},   {"13/01/01", false}, {"0/01/01", false},    {"2/30/01", false},
        {"2/29/01", false}, {"2/29/04", true},   {"01/05/2001", false}, {"1/5/45", false},
        {"2/1/38", false},  {"1/20/38", false},  {"a1/5/01", false},    {"1/5/0a", false},
        {"1//5/01", false}, {"123/5/01", false}, {"1/32/01", false},    {"1-5-01", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidNotUsedSinceDate(QString::fromLatin1(c.text)), c.valid) << c.text;
}

CKeywordPack SampleKeywords() {
    CKeywordPack pack;
    // Labels follow "Cat %1", and the entries <None>, Alpha and Beta carry the values 0, 3 and 7.
    testing_support::FillCategories(pack, QStringLiteral("Cat %1"),
                                    {{"<None>", 0}, {"Alpha", 3}, {"Beta", 7}});
    return pack;
}

TEST(ViewCriteriaFormTest, CategoryRowsShowTheCriteria) {
    CKeywordPack pack = SampleKeywords();
    CSelectionCriteria criteria;
    criteria.SetCode(CSelectionCriteria::kCodeViewByKeywords);
    criteria.SetCategory(1, true);
    // Value 7 is Beta. The form lists <All>, <None>, Alpha and Beta, so Beta sits at position 3.
    criteria.SetKeywordValue(1, 7);
    criteria.SetCategory(2, true);
    // Value 99 matches no keyword, so the form shows this category at position 0, <All>.
    criteria.SetKeywordValue(2, 99); // no such keyword any more
    CViewCriteriaForm form(CViewCriteriaForm::Kind::Keywords);
    form.SetKeywordPack(&pack);
    form.SetCriteria(&criteria);
    form.Init();
    EXPECT_EQ(form.GetLabel(2), QStringLiteral("Cat 2:"));
    EXPECT_EQ(form.GetChoices(2).front().name, QStringLiteral("<All>"));
    EXPECT_EQ(form.GetChoices(2).size(), 4u);
    EXPECT_TRUE(form.IsCategoryChecked(2));
    EXPECT_EQ(form.GetSelection(2), 3);
    EXPECT_EQ(form.GetSelection(3), 0);
    // Form categories are numbered one above the criteria's indexes: criteria index 1 is form
    // category 2, so form category 1 stays unchecked.
    EXPECT_FALSE(form.IsCategoryChecked(1));
}

TEST(ViewCriteriaFormTest, CriteriaOfAnotherViewStartCleared) {
    CKeywordPack pack = SampleKeywords();
    CSelectionCriteria criteria;
    // Criteria saved under the compound code are not loaded into the keywords view, so that view
    // starts with nothing checked.
    criteria.SetCode(CSelectionCriteria::kCodeCompound);
    criteria.SetCategory(0, true);
    CViewCriteriaForm form(CViewCriteriaForm::Kind::Keywords);
    form.SetKeywordPack(&pack);
    form.SetCriteria(&criteria);
    form.Init();
    EXPECT_FALSE(form.IsCategoryChecked(1));
    EXPECT_TRUE(criteria.IsCategorySet(0)); // the caller's copy is untouched until OK
}

TEST(ViewCriteriaFormTest, OkOfEachDialog) {
    using Kind = CViewCriteriaForm::Kind;
    struct Case {
        const char* name;
        Kind kind;
        std::function<void(CViewCriteriaForm&)> edit;
        int status;
        QStringList messages;
    };
    // The attributes view may be submitted with nothing checked, but the keyword and compound
    // views need at least one criterion. A category checked at <All> counts, and so does a valid
    // date alone. A bad date is refused even when a question type is also chosen.
    const Case cases[] = {
        {"attributes with nothing checked", Kind::Attributes, [](CViewCriteriaForm&) {}, 1, {}},
        {"keywords with nothing checked",
         Kind::Keywords,
         [](CViewCriteriaForm&) {},
         0,
         {"Please select at least one criterion for viewing."}},
        {"keywords with All checked",
         Kind::Keywords,
         [](CViewCriteriaForm& f) { f.SetCategoryChecked(4, true); },
         1,
         {}},
        {"compound with nothing",
         Kind::Compound,
         [](CViewCriteriaForm&) {},
         0,
         {"Please select at least one criterion for viewing."}},
        {"compound with only a date",
         Kind::Compound,
         [](CViewCriteriaForm& f) { f.SetDateText("1/5/01"); },
         1,
         {}},
        {"compound with a bad date",
         Kind::Compound,
         [](CViewCriteriaForm& f) {
             f.SetDateText("2/30/01");
             f.SetQuestionTypePosition(1);
         },
         0,
         {"Invalid date. Please try again."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeServices fakes;
        if (!c.messages.isEmpty())
            fakes.prompt.ExpectOk();
        CKeywordPack keywords = SampleKeywords();
        CAttributePack attributes;
        CSelectionCriteria criteria;
        CViewCriteriaForm form(c.kind);
        form.SetKeywordPack(&keywords);
        form.SetAttributePack(&attributes);
        form.SetCriteria(&criteria);
        form.Init();
        c.edit(form);
        EXPECT_EQ(form.Submit(), c.status);
        EXPECT_EQ(fakes.prompt.Texts(), c.messages);
    }
}

TEST(ViewCriteriaFormTest, CompoundValuesAreStoredAndShownAgain) {
    struct Case {
        int typePosition;
        int storedType;
    };
    // Type positions map to stored types with 4 and 5 swapped: position 4 stores 5, position 5
    // stores 4, and position 0 stores -1.
    const Case cases[] = {{0, -1}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typePosition);
        testing_support::FakeServices fakes;
        CKeywordPack pack = SampleKeywords();
        CSelectionCriteria criteria;
        criteria.SetCode(CSelectionCriteria::kCodeCompound);
        CViewCriteriaForm form(CViewCriteriaForm::Kind::Compound);
        form.SetKeywordPack(&pack);
        form.SetCriteria(&criteria);
        form.Init();
        form.SetQuestionTypePosition(c.typePosition);
        // Difficulty position 3 is stored as 2. The untouched discrimination stays -1.
        form.SetDifficultyPosition(3);
        form.SetCategoryChecked(8, true);
        form.SetSelection(8, 2); // "Alpha" after "<All>" and "<None>"
        form.SetMatchAll(false);
        ASSERT_EQ(form.Submit(), 1);
        EXPECT_EQ(criteria.GetQuestionType(), c.storedType);
        EXPECT_EQ(criteria.GetDifficulty(), 2);
        EXPECT_EQ(criteria.GetDiscrimination(), -1);
        EXPECT_TRUE(criteria.IsCategorySet(7));
        EXPECT_EQ(criteria.GetKeywordValue(7), 3);
        EXPECT_FALSE(criteria.IsMatchAll());
        // Any chosen criterion makes the filter active.
        EXPECT_TRUE(criteria.IsFilterActive());

        // A second form over the stored criteria shows the same positions again, so Init inverts
        // each mapping Submit applied.
        CViewCriteriaForm again(CViewCriteriaForm::Kind::Compound);
        again.SetKeywordPack(&pack);
        again.SetCriteria(&criteria);
        again.Init();
        EXPECT_EQ(again.GetQuestionTypePosition(), c.typePosition);
        EXPECT_EQ(again.GetDifficultyPosition(), 3);
        EXPECT_EQ(again.GetSelection(8), 2);
    }
}

TEST(ViewCriteriaFormTest, ARefusedOkLeavesTheCallersCriteriaAsTheyWere) {
    testing_support::FakeServices fakes;
    CKeywordPack pack = SampleKeywords();
    CSelectionCriteria criteria;
    criteria.SetCode(CSelectionCriteria::kCodeCompound);
    criteria.SetDifficulty(1);
    CViewCriteriaForm form(CViewCriteriaForm::Kind::Compound);
    form.SetKeywordPack(&pack);
    form.SetCriteria(&criteria);
    form.Init();
    form.SetCategoryChecked(1, true);
    // There is no month 13, so OK is refused. Neither the checked category nor any other edit
    // reaches the caller's criteria.
    form.SetDateText(QStringLiteral("13/1/01"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Submit(), 0);
    EXPECT_TRUE(criteria.HasNoCategories());
    // The difficulty set before Init is still 1.
    EXPECT_EQ(criteria.GetDifficulty(), 1);
}

} // namespace
