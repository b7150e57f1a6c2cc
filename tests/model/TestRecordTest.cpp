/*
 * Exercises the CTest record: defaults of a new test, access state and display names, path
 * splitting, date stamping by bit mask, keyword labels, the owned list of CTestQuestion entries,
 * per-version reset, copying by mask and the stored answer-order check. Each case builds its own
 * CTest. The fixture pins the fake clock before any test is created, so date strings from
 * construction and stamping compare exactly. Entries come from a helper that fills the fields the
 * list needs and places each at a given version-0 position. The last case installs a small
 * IBankSystem so that CTestQuestion can reach the current test through it.
 */
#include "model/Test.h"

#include "model/BankSystemServices.h"
#include "model/Question.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "model/VersionPosition.h"
#include "tests/support/FakeServices.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TestRecordTest : public ::testing::Test {
protected:
    // The clock is set in the constructor, before the test body creates any CTest, so creation
    // stamps read "05/06/24 07:08:09" as NewTestDefaults expects.
    TestRecordTest() { fakes.clock.SetNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))); }

    // Gives every entry bank and objective id 1, the name "E" plus its question index (index 2
    // gives "E2"), and places version 0 at position; all other versions keep their defaults.
    static std::unique_ptr<CTestQuestion> Entry(int type, int questionIndex, int position) {
        auto entry = std::make_unique<CTestQuestion>();
        entry->SetType(type);
        entry->SetItemBankId(1);
        entry->SetObjectiveId(1);
        entry->SetQuestionIndex(questionIndex);
        entry->SetName(QStringLiteral("E%1").arg(questionIndex));
        entry->SetVersionPosition(0, position);
        return entry;
    }

    // Its clock is pinned in the constructor and moved forward in DatesByMask; the fake lives as
    // long as the fixture.
    testing_support::FakeServices fakes;
};

TEST_F(TestRecordTest, NewTestDefaults) {
    CTest test;
    EXPECT_EQ(test.GetPrimaryUserId(), 0);
    // Secondary slots 1 to 5 all start at -1, while the primary user starts at 0.
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(test.GetSecondaryUserId(slot), -1);
    EXPECT_EQ(test.GetLastUserId(), -1);
    EXPECT_EQ(test.GetCurrentVersion(), -1);
    // The access state starts at 1 until ComputeAccessState is called.
    EXPECT_EQ(test.GetAccessState(), 1);
    EXPECT_EQ(test.GetDateCreated(), "05/06/24 07:08:09");
    EXPECT_EQ(test.GetDateAccessed(), test.GetDateCreated());
    EXPECT_EQ(test.GetDateModified(), test.GetDateCreated());
    EXPECT_TRUE(test.GetDatePrinted().isEmpty());
    EXPECT_TRUE(test.GetDatePostback().isEmpty());
    EXPECT_TRUE(test.GetFontType().isEmpty());
    EXPECT_TRUE(test.GetFontSize().isEmpty());
    // Only the lengths of the default signatures are checked, not their text.
    EXPECT_EQ(test.GetSignature().size(), 17);
    EXPECT_EQ(test.GetOnlineSignature().size(), 20);
    EXPECT_FALSE(test.IsOpen());
    EXPECT_FALSE(test.HasValidVersions());
}

TEST_F(TestRecordTest, AccessStateAndDisplayName) {
    CTest test;
    test.SetName("Unit 1");
    test.SetPrimaryUserId(4);
    test.SetSecondaryUserId(2, 7);
    // User 4 is primary and gets "[PR]". User 7 sits in secondary slot 2 and gets "[SE]". User 9
    // is in neither, so the state becomes -1 and the prefix "[XX]"; passing false drops the
    // prefix.
    test.ComputeAccessState(4);
    EXPECT_EQ(test.GetDisplayName(true), "[PR] Unit 1");
    test.ComputeAccessState(7);
    EXPECT_TRUE(test.IsSecondaryAccess());
    EXPECT_EQ(test.GetDisplayName(true), "[SE] Unit 1");
    test.ComputeAccessState(9);
    EXPECT_EQ(test.GetAccessState(), -1);
    EXPECT_EQ(test.GetDisplayName(true), "[XX] Unit 1");
    EXPECT_EQ(test.GetDisplayName(false), "Unit 1");
}

TEST_F(TestRecordTest, PathParts) {
    CTest test;
    // The file name is what follows the last backslash, and the folder keeps its trailing
    // backslash. The prefix removed is the leading "T". A path with no backslash gives an empty
    // name and folder, and "U\\T" leaves nothing once the prefix is removed.
    test.SetPath("U0000001\\T1234567_Unit");
    EXPECT_EQ(test.GetFileName(), "T1234567_Unit");
    EXPECT_EQ(test.GetFileNameWithoutPrefix(), "1234567_Unit");
    EXPECT_EQ(test.GetFolder(), "U0000001\\");
    test.SetPath("T1234567");
    EXPECT_EQ(test.GetFileName(), "");
    EXPECT_EQ(test.GetFileNameWithoutPrefix(), "");
    EXPECT_EQ(test.GetFolder(), "");
    test.SetPath("U\\T");
    EXPECT_EQ(test.GetFileNameWithoutPrefix(), "");
}

TEST_F(TestRecordTest, DatesByMask) {
    CTest test;
    // One second forward makes stamped dates read 07:08:10 against the creation time of 07:08:09.
    // Only the masked dates move, and the modified date keeps the creation stamp.
    fakes.clock.Advance(1);
    test.StampDates(CTest::kDatePrinted | CTest::kDatePostback | CTest::kDateLastAdded);
    EXPECT_EQ(test.GetDatePrinted(), "05/06/24 07:08:10");
    EXPECT_EQ(test.GetDatePostback(), "05/06/24 07:08:10");
    EXPECT_EQ(test.GetDateLastAdded(), "05/06/24 07:08:10");
    EXPECT_TRUE(test.GetDateLastDuplicated().isEmpty());
    EXPECT_EQ(test.GetDateModified(), "05/06/24 07:08:09");
    // kDatePostback is left out of the clear mask, so the postback stamp from above survives while
    // the others empty.
    test.ClearDates(CTest::kDateCreated | CTest::kDateAccessed | CTest::kDateModified | CTest::kDatePrinted |
                    CTest::kDateLastDuplicated | CTest::kDateLastAdded);
    EXPECT_TRUE(test.GetDateCreated().isEmpty());
    EXPECT_TRUE(test.GetDateLastAdded().isEmpty());
    EXPECT_FALSE(test.GetDatePostback().isEmpty());
    EXPECT_EQ(CTest::CountSetBits(0x1ff), 8);
    EXPECT_EQ(CTest::CountSetBits(0x88), 2);
}

TEST_F(TestRecordTest, KeywordLabels) {
    CTest test;
    // With no labels every slot is empty. With eight labels the slots run 1 to 8, and 0 or 9
    // return an empty string rather than failing. After DeleteKeywordLabels every lookup is empty
    // again.
    EXPECT_EQ(test.GetKeywordLabel(1), "");
    test.SetKeywordLabels(std::make_unique<QStringList>(QStringList{"a", "b", "c", "d", "e", "f", "g", "h"}));
    EXPECT_EQ(test.GetKeywordLabel(1), "a");
    EXPECT_EQ(test.GetKeywordLabel(8), "h");
    EXPECT_EQ(test.GetKeywordLabel(0), "");
    EXPECT_EQ(test.GetKeywordLabel(9), "");
    test.DeleteKeywordLabels();
    EXPECT_EQ(test.GetKeywordLabel(8), "");
}

TEST_F(TestRecordTest, EntriesKeepTheCountAndModifiedFlag) {
    CTest test;
    EXPECT_EQ(test.GetTestQuestion(0), nullptr);
    // Passing -1 appends, and each successful add returns 1 and raises the count and the modified
    // flag. Lookups are 0-based, so index 2 of two entries gives null and an empty name.
    EXPECT_EQ(test.AddTestQuestion(Entry(kTrueFalseType, 1, 1), -1), 1);
    EXPECT_EQ(test.AddTestQuestion(Entry(kMatchingType, 2, 2), -1), 1);
    EXPECT_EQ(test.GetQuestionCount(), 2);
    EXPECT_TRUE(test.IsModified());
    EXPECT_EQ(test.GetTestQuestion(2), nullptr);
    EXPECT_EQ(test.GetEntryName(1), "E2");
    EXPECT_EQ(test.GetEntryTypeCode(1), "MT");
    EXPECT_EQ(test.GetEntryName(2), "");

    // The flag is cleared so the test can show that a failed removal leaves it unset.
    test.SetModified(0);
    // Removal looks for a stored entry matching the given one. Index 9 finds nothing and returns
    // kEntryNotFound. Index 1 removes the first entry although its position (0) differs from the
    // stored one (1).
    EXPECT_EQ(test.RemoveTestQuestion(*Entry(kTrueFalseType, 9, 0)), CTestQuestionList::kEntryNotFound);
    EXPECT_FALSE(test.IsModified());
    EXPECT_EQ(test.RemoveTestQuestion(*Entry(kTrueFalseType, 1, 0)), 1);
    EXPECT_EQ(test.GetQuestionCount(), 1);
    EXPECT_TRUE(test.IsModified());

    EXPECT_EQ(test.FindByVersionPosition(0, 2), nullptr); // beyond the list
    // The caller takes ownership of the remaining entries, and the test is left with an empty list
    // and a count of 0.
    std::vector<std::unique_ptr<CTestQuestion>> detached = test.DetachTestQuestions();
    EXPECT_EQ(detached.size(), 1u);
    EXPECT_EQ(test.GetQuestionCount(), 0);
    EXPECT_TRUE(test.GetTestQuestions().IsEmpty());
}

TEST_F(TestRecordTest, FirstQuestionEntryInVersionAOrder) {
    CTest test;
    // Two instruction entries alone give no first question, so instructions are skipped. The essay
    // (index 3, position 3) is inserted at list index 0 after the fill-in at position 4. It still
    // becomes first by version-A position. Moving it to position 7 leaves position 3 empty, and
    // the lookup returns null instead of moving on to position 4.
    test.AddTestQuestion(Entry(kInstructionType, 1, 1), -1);
    test.AddTestQuestion(Entry(kInstructionType, 2, 2), -1);
    EXPECT_EQ(test.GetFirstQuestionEntry(), nullptr);
    test.AddTestQuestion(Entry(kFillInType, 4, 4), -1);
    test.AddTestQuestion(Entry(kEssayProblemType, 3, 3), 0);
    EXPECT_EQ(test.GetFirstQuestionEntry()->GetQuestionIndex(), 3);
    test.GetTestQuestion(0)->SetVersionPosition(0, 7); // a gap at position 3
    EXPECT_EQ(test.GetFirstQuestionEntry(), nullptr);
}

TEST_F(TestRecordTest, ResetVersionDataKeepsVersionsBelowTheCount) {
    CTest test;
    test.AddTestQuestion(Entry(kMultipleChoiceType, 1, 1), -1);
    test.AddTestQuestion(Entry(kFillInType, 2, 2), -1);
    // Both entries get base answer 3, two stored orders and the value 9 for every version from 1
    // to 25, so any value the reset leaves untouched stays visible.
    for (int i = 0; i < 2; ++i) {
        CTestQuestion* entry = test.GetTestQuestion(i);
        entry->SetBaseAnswer(3);
        entry->SetAnswerOrders("ABC;BCA;");
        for (int v = 1; v < 26; ++v) {
            entry->SetVersionPosition(v, 9);
            entry->SetVersionAnswer(v, 9);
        }
    }
    // With a count of 2, version 1 takes its position from version 0 (1 and 2) and, for the
    // multiple-choice entry, its answer from the base answer (3). Later versions are zeroed, and
    // the stored orders are cleared. The fill-in entry has no answers to reset, so its version
    // answers and orders keep their values.
    test.ResetVersionData(2);
    const CTestQuestion* mc = test.GetTestQuestion(0);
    EXPECT_EQ(mc->GetVersionPosition(1), 1);
    EXPECT_EQ(mc->GetVersionPosition(2), 0);
    EXPECT_EQ(mc->GetVersionAnswer(1), 3);
    EXPECT_EQ(mc->GetVersionAnswer(25), 0);
    EXPECT_TRUE(mc->GetAnswerOrders().isEmpty());
    const CTestQuestion* fillIn = test.GetTestQuestion(1);
    EXPECT_EQ(fillIn->GetVersionPosition(1), 2);
    EXPECT_EQ(fillIn->GetVersionAnswer(1), 9); // no answers to reset
    EXPECT_EQ(fillIn->GetAnswerOrders(), "ABC;BCA;");
}

TEST_F(TestRecordTest, VersionOperationsOnAnEmptyListSucceedWithoutTouchingTheArray) {
    // On an empty question list each call returns 1, the one-element position array keeps its
    // size, and no shuffle groups are counted.
    CTest test;
    CVersionPositionArray positions;
    positions.Add(CVersionPosition());
    EXPECT_EQ(test.BuildPositionEntries(positions), 1);
    EXPECT_EQ(positions.GetSize(), 1);
    CVersionOrderArray orders;
    EXPECT_EQ(test.ApplyQuestionOrders(orders), 1);
    EXPECT_EQ(test.ApplyAnswerOrders(orders), 1);
    EXPECT_EQ(test.CountShuffleGroups(false), 0);
}

TEST_F(TestRecordTest, CopyByMaskAndSameTest) {
    // The source fills fields from both copy groups, so each mask can be checked both for what it
    // carries and for what it leaves at defaults.
    CTest source;
    source.SetName("Final");
    source.SetPath("U1\\T1");
    source.SetIndex(8);
    source.SetQuestionCount(3);
    source.SetPrimaryUserId(4);
    source.SetSecondaryUserId(1, 5);
    source.SetFontType("Arial");
    source.SetHeader("head");
    source.SetDatePrinted("01/01/24 00:00:00");
    source.SetQuestionsScrambled(1);
    source.SetAnswersScrambled(1);
    source.SetSignature("sig");
    source.SetOnlineSignature("online");
    source.SetVersionCount(4);
    source.SetBackupPassword("pw");
    source.SetDatePostback("02/02/24 00:00:00");

    CTest stored;
    // kCopyStored carries the name, index, users, font, header and printed date. The scramble
    // flags, version count, backup password and postback date stay at defaults, and the signatures
    // stay at the class constants.
    stored.CopyFrom(source, CTest::kCopyStored);
    EXPECT_EQ(stored.GetName(), "Final");
    EXPECT_EQ(stored.GetIndex(), 8);
    EXPECT_EQ(stored.GetSecondaryUserId(1), 5);
    EXPECT_EQ(stored.GetFontType(), "Arial");
    EXPECT_EQ(stored.GetHeader(), "head");
    EXPECT_EQ(stored.GetDatePrinted(), "01/01/24 00:00:00");
    EXPECT_FALSE(stored.AreQuestionsScrambled());
    EXPECT_EQ(stored.GetSignature(), CTest::kTestSignature);
    EXPECT_EQ(stored.GetOnlineSignature(), CTest::kOnlineTestSignature);
    EXPECT_EQ(stored.GetVersionCount(), 0);
    EXPECT_FALSE(stored.HasBackupPassword());
    EXPECT_TRUE(stored.GetDatePostback().isEmpty());

    CTest flags;
    // kCopyScrambleAndSignatures carries only the two scramble flags and the two signatures; the
    // name and primary user stay at defaults.
    flags.CopyFrom(source, CTest::kCopyScrambleAndSignatures);
    EXPECT_TRUE(flags.AreQuestionsScrambled());
    EXPECT_TRUE(flags.AreAnswersScrambled());
    EXPECT_EQ(flags.GetSignature(), "sig");
    EXPECT_EQ(flags.GetOnlineSignature(), "online");
    EXPECT_TRUE(flags.GetName().isEmpty());
    EXPECT_EQ(flags.GetPrimaryUserId(), 0);

    CTest same;
    // IsSameTest ignores the case of the name ("FINAL" against "Final") but compares the version
    // count, which neither mask copies. A count of 4 matches the source and 5 does not.
    same.CopyFrom(source, CTest::kCopyStored | CTest::kCopyScrambleAndSignatures);
    same.SetVersionCount(4);
    same.SetName("FINAL");
    EXPECT_TRUE(same.IsSameTest(source));
    same.SetVersionCount(5);
    EXPECT_FALSE(same.IsSameTest(source));
}

// Only GetCurrentTest matters here. The criteria getters abort, so any call to them ends the run,
// and FetchItemBankQuestion returns 1 without touching its arguments.
class CurrentTestSystem final : public IBankSystem {
public:
    int FetchItemBankQuestion(CTestQuestion*, CQuestion&, int, int) override { return 1; }
    CTest* GetCurrentTest() override { return current; }
    CSelectionCriteria& GetItemBankViewCriteria() override { std::abort(); }
    CSelectionCriteria& GetQuestionViewCriteria() override { std::abort(); }
    // Set by the test; nullptr stands for no open test.
    CTest* current = nullptr;
};

TEST_F(TestRecordTest, StoredOrderThatNoLongerFitsInvalidatesTheCurrentTestsVersions) {
    CTest test;
    // The test is opened with two valid versions, so the case can see the stored-order check clear
    // that validity.
    test.SetOpen(true, nullptr);
    test.SetVersionCount(2);
    test.SetVersionsValid(1);
    EXPECT_TRUE(test.HasValidVersions());
    CurrentTestSystem system;
    system.current = &test;
    // Installs the fake for the rest of the body, so CheckStoredOrder can find the test through
    // GetCurrentTest.
    ScopedBankSystem installed(&system);

    CQuestion question(kMultipleChoiceType);
    // The bank question has five answers, while the entry records four choices.
    question.AnswersList() << "a"
                           << "b"
                           << "c"
                           << "d"
                           << "e";
    CTestQuestion entry;
    entry.SetType(kMultipleChoiceType);
    entry.SetChoiceCount(4);
    // With no stored orders the check passes. One five-letter order matches the five answers and
    // the versions stay valid. Four-letter orders against five answers return kChoicesChanged,
    // mark the entry invalid and clear the valid versions of the current test.
    EXPECT_EQ(entry.CheckStoredOrder(question), 1); // nothing stored
    entry.SetAnswerOrders("ABCDE;");
    EXPECT_EQ(entry.CheckStoredOrder(question), 1);
    EXPECT_TRUE(test.HasValidVersions());

    entry.SetAnswerOrders("ABCD;CADB;");
    EXPECT_EQ(entry.CheckStoredOrder(question), CTestQuestion::kChoicesChanged);
    EXPECT_TRUE(entry.IsInvalid());
    EXPECT_FALSE(test.HasValidVersions());

    CTestQuestion matching;
    matching.SetType(kMatchingType);
    matching.SetAnswerOrders("AB;");
    // A matching entry with orders "AB;" reports kResponsesChanged against this question.
    EXPECT_EQ(matching.CheckStoredOrder(question), CTestQuestion::kResponsesChanged);

    // With no current test, a true/false entry still passes, and the matching entry still reports
    // kResponsesChanged, so these results do not depend on an open test.
    system.current = nullptr;
    CTestQuestion trueFalse;
    trueFalse.SetType(kTrueFalseType);
    trueFalse.SetAnswerOrders("AB;");
    EXPECT_EQ(trueFalse.CheckStoredOrder(question), 1);
    EXPECT_EQ(matching.CheckStoredOrder(question), CTestQuestion::kResponsesChanged); // no open test
}

} // namespace
