/*
 * Exercises CTestQuestionList, the owning list of a test's entries. It covers insertion and
 * removal with renumbering, version positions and question orders, and lookups by identity. It
 * also covers counts, shuffle groups, stored answer orders, access messages for secondary users,
 * and the keyword index. Every entry built here is identified by item bank, objective and question
 * index. Instructions get bank 0 and objective 0, which keeps them out of any objective count.
 */
#include "model/TestQuestionList.h"

#include "model/AnswerLetterSet.h"
#include "model/Question.h"
#include "model/VersionPosition.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

// Non-instruction entries share bank 1 and objective 2, so only the question index tells them
// apart; the name defaults to "Q" plus that index.
std::unique_ptr<CTestQuestion> MakeEntry(int type, int questionIndex, const QString& name = {}) {
    auto entry = std::make_unique<CTestQuestion>();
    entry->SetType(type);
    entry->SetItemBankId(type == kInstructionType ? 0 : 1);
    entry->SetObjectiveId(type == kInstructionType ? 0 : 2);
    entry->SetQuestionIndex(questionIndex);
    entry->SetName(name.isEmpty() ? QStringLiteral("Q%1").arg(questionIndex) : name);
    return entry;
}

// A list of the given types; each entry's version-A position is its place.
std::unique_ptr<CTestQuestionList> MakeList(std::initializer_list<int> types) {
    auto list = std::make_unique<CTestQuestionList>();
    int index = 0;
    // The index is pre-incremented, so question indexes start at 1; position -1 appends.
    for (int type : types)
        list->Add(MakeEntry(type, ++index), -1);
    // RenumberVersion(0) gives each entry its version-A position from its place in the list.
    list->RenumberVersion(0);
    return list;
}

std::vector<int> ListNumbers(const CTestQuestionList& list) {
    std::vector<int> numbers;
    for (int i = 0; i < list.GetSize(); ++i)
        numbers.push_back(list.GetAt(i)->GetListNumber());
    return numbers;
}

std::vector<int> QuestionIndexes(const CTestQuestionList& list) {
    std::vector<int> indexes;
    for (int i = 0; i < list.GetSize(); ++i)
        indexes.push_back(list.GetAt(i)->GetQuestionIndex());
    return indexes;
}

// Position 10 lies beyond the three entries, so the entry is appended; position 1 inserts it
// before the second entry. After every change the list numbers run 1..n and NumberIndex runs
// 0..n-1, so a removal followed by an append still reads 1..5.
TEST(TestQuestionListTest, AddAppendsOrInsertsAndKeepsListNumbersWhole) {
    auto list = MakeList({kTrueFalseType, kTrueFalseType, kTrueFalseType});
    EXPECT_EQ(list->Add(MakeEntry(kFillInType, 4), 10), 1);
    EXPECT_EQ(QuestionIndexes(*list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list->GetAt(3)->GetListNumber(), 4);
    EXPECT_EQ(list->NumberIndex(), (std::vector<std::uint32_t>{0, 1, 2, 3}));

    EXPECT_EQ(list->Add(MakeEntry(kFillInType, 5), 1), 1);
    EXPECT_EQ(QuestionIndexes(*list), (std::vector<int>{1, 5, 2, 3, 4}));
    EXPECT_EQ(ListNumbers(*list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(list->NumberIndex(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));

    // Remove is given a newly made lookalike, not a pointer into the list; it matches on the ids
    // alone.
    EXPECT_EQ(list->Remove(*MakeEntry(kTrueFalseType, 1)), 1);
    EXPECT_EQ(list->Add(MakeEntry(kFillInType, 6), -1), 1);
    EXPECT_EQ(ListNumbers(*list), (std::vector<int>{1, 2, 3, 4, 5}));
    // A null entry is refused with 0.
    EXPECT_EQ(list->Add(nullptr, -1), 0);
}

// After these steps the list holds question indexes 9, 1, 3 and 10. Reversing the base positions
// and applying them as version 1 gives index 10 position 1 and index 9 position 4, and no two
// entries share a position.
TEST(TestQuestionListTest, VersionPositionsStayDistinctAfterInsertsAndRemoves) {
    auto list = MakeList({kMultipleChoiceType, kMultipleChoiceType, kMultipleChoiceType});
    list->Add(MakeEntry(kMultipleChoiceType, 9), 0);
    list->Remove(*MakeEntry(kMultipleChoiceType, 2));
    list->Add(MakeEntry(kMultipleChoiceType, 10), -1);
    list->RenumberVersion(0);

    CVersionPositionArray positions;
    ASSERT_EQ(list->BuildPositionEntries(positions), 1);
    ASSERT_EQ(positions.GetSize(), list->GetSize());
    // Reverse the base order as a drawn version would.
    CVersionPositionArray reversed;
    for (int i = positions.GetSize() - 1; i >= 0; --i)
        reversed.Add(*positions.GetAt(i));
    ASSERT_EQ(list->ApplyQuestionOrder(1, reversed), 1);
    std::set<int> seen;
    for (int i = 0; i < list->GetSize(); ++i)
        seen.insert(list->GetAt(i)->GetVersionPosition(1));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(list->FindByVersionPosition(1, 1)->GetQuestionIndex(), 10);
    EXPECT_EQ(list->FindByVersionPosition(1, 4)->GetQuestionIndex(), 9);
}

// The lookalike has another type and name but the same ids (bank 1, objective 2, index 2), and it
// still removes the entry. A probe with unmatched ids returns kEntryNotFound and leaves the size
// at 2.
TEST(TestQuestionListTest, RemoveDeletesTheEntryFoundByIds) {
    auto list = MakeList({kTrueFalseType, kMultipleChoiceType});
    EXPECT_EQ(list->Remove(*MakeEntry(kTrueFalseType, 7)), CTestQuestionList::kEntryNotFound);
    EXPECT_EQ(list->GetSize(), 2);
    auto lookalike = MakeEntry(kEssayProblemType, 2, "other name");
    EXPECT_EQ(list->Remove(*lookalike), 1);
    EXPECT_EQ(QuestionIndexes(*list), (std::vector<int>{1}));
}

// FindByIds writes the found place into position, or -1 when nothing matches. FindSameEntry finds
// entry 1 although the probe carries index 99 and the name "q2", but not once the probe's type
// differs. ContainsTestQuestion also needs the same primary user id.
TEST(TestQuestionListTest, FindsEntriesByIdentity) {
    auto list = MakeList({kInstructionType, kTrueFalseType, kMatchingType});
    list->GetAt(1)->SetPrimaryUserId(4);
    int position = 7;
    EXPECT_EQ(list->FindByIds(1, 2, 3, position), list->GetAt(2));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(list->FindByIds(1, 2, 9, position), nullptr);
    EXPECT_EQ(position, -1);

    auto same = MakeEntry(kTrueFalseType, 99, "q2");
    EXPECT_EQ(list->FindSameEntry(*same), list->GetAt(1));
    EXPECT_FALSE(list->ContainsTestQuestion(*same)); // other owner
    same->SetPrimaryUserId(4);
    EXPECT_TRUE(list->ContainsTestQuestion(*same));
    same->SetType(kFillInType);
    EXPECT_EQ(list->FindSameEntry(*same), nullptr);

    CQuestion question(kMatchingType);
    question.SetName("q3");
    question.SetItemBankIndex(1);
    question.SetObjectiveIndex(2);
    question.SetQuestionIndex(3);
    // ContainsQuestion matches a CQuestion on its ids, so changing only the question index from 3
    // to 4 misses.
    EXPECT_TRUE(list->ContainsQuestion(question));
    question.SetQuestionIndex(4);
    EXPECT_FALSE(list->ContainsQuestion(question));
}

// The return value is fill-in plus essay, 2 + 1 = 3. The instruction has bank 0 and objective 0,
// so objective (1, 2) counts the other 4 entries.
TEST(TestQuestionListTest, Counts) {
    auto list = MakeList({kFillInType, kEssayProblemType, kFillInType, kTrueFalseType, kInstructionType});
    int fillIn = 0;
    int essay = 0;
    EXPECT_EQ(list->CountFillInAndEssay(fillIn, essay), 3);
    EXPECT_EQ(fillIn, 2);
    EXPECT_EQ(essay, 1);
    EXPECT_EQ(list->CountQuestionsFromObjective(1, 2), 4);
    EXPECT_EQ(list->CountQuestionsFromObjective(1, 3), 0);
}

// Instructions split the list into runs, and only a run of two or more entries counts as a group.
// Here the runs are TF,TF and FI,FI,FI, which makes 2 groups. Passing true makes the keep-order
// mark stop splitting, so the count returns to 2. An empty list has 0 groups.
TEST(TestQuestionListTest, ShuffleGroupsAreRunsOfTwoOrMoreBetweenSeparators) {
    EXPECT_EQ(MakeList({kTrueFalseType, kInstructionType, kTrueFalseType, kInstructionType})
                  ->CountShuffleGroups(false),
              0);
    auto list =
        MakeList({kTrueFalseType, kTrueFalseType, kInstructionType, kFillInType, kFillInType, kFillInType});
    EXPECT_EQ(list->CountShuffleGroups(false), 2);
    list->GetAt(4)->SetKeepOrder(1); // splits the second run into runs of 1 and 1
    EXPECT_EQ(list->CountShuffleGroups(false), 1);
    EXPECT_EQ(list->CountShuffleGroups(true), 2);
    EXPECT_EQ(CTestQuestionList().CountShuffleGroups(false), 0);
}

// Only each position's number is set; the other fields keep their defaults.
CVersionPositionArray Arrangement(std::initializer_list<int> numbers) {
    CVersionPositionArray array;
    for (int number : numbers) {
        CVersionPosition entry;
        entry.number = number;
        array.Add(entry);
    }
    return array;
}

// An order array holding only version A returns 1 but leaves version 1 unset at 0. A single
// arrangement that is too short, repeats a number, or names a number above the list size is
// refused with kEntryNotFound before anything is stored. With two arrangements the second is
// version 1: the order {3,1,2} gives list number 3 position 1, number 1 position 2 and number 2
// position 3.
TEST(TestQuestionListTest, QuestionOrdersAreCheckedBeforeTheyAreStored) {
    auto list = MakeList({kTrueFalseType, kTrueFalseType, kTrueFalseType});
    CVersionOrderArray onlyA;
    onlyA.Add(std::make_unique<CVersionPositionArray>(Arrangement({3, 2, 1})));
    EXPECT_EQ(list->ApplyQuestionOrders(onlyA), 1);
    EXPECT_EQ(list->GetAt(0)->GetVersionPosition(1), 0);

    EXPECT_EQ(list->ApplyQuestionOrder(1, Arrangement({2, 1})), CTestQuestionList::kEntryNotFound);
    EXPECT_EQ(list->ApplyQuestionOrder(1, Arrangement({2, 2, 1})), CTestQuestionList::kEntryNotFound);
    EXPECT_EQ(list->ApplyQuestionOrder(1, Arrangement({2, 4, 1})), CTestQuestionList::kEntryNotFound);
    EXPECT_EQ(list->GetAt(0)->GetVersionPosition(1), 0);

    CVersionOrderArray two;
    two.Add(std::make_unique<CVersionPositionArray>(Arrangement({1, 2, 3})));
    two.Add(std::make_unique<CVersionPositionArray>(Arrangement({3, 1, 2})));
    EXPECT_EQ(list->ApplyQuestionOrders(two), 1);
    EXPECT_EQ(list->GetAt(2)->GetVersionPosition(1), 1);
    EXPECT_EQ(list->GetAt(0)->GetVersionPosition(1), 2);
    EXPECT_EQ(list->GetAt(1)->GetVersionPosition(1), 3);
}

// Builds one position entry for list number 1. Each row's answer is parsed from the letter at that
// row of the order string.
CVersionPositionArray AnswerArrangement(int type, const QString& order, AnswerLetterSet answer) {
    CVersionPositionArray array;
    CVersionPosition entry;
    entry.number = 1;
    entry.type = type;
    entry.count = static_cast<int>(order.size());
    entry.order = order;
    entry.answer = static_cast<int>(answer);
    for (int r = 0; r < entry.count; ++r)
        entry.rowAnswers[r] = static_cast<int>(ParseAnswerLetterSet(QString(order[r])));
    array.Add(entry);
    return array;
}

// Each call writes one version's arrangement and answer into the entry. The stale text is replaced
// rather than appended to.
TEST(TestQuestionListTest, StoredAnswerOrdersKeepOneArrangementPerVersion) {
    auto list = MakeList({kMultipleChoiceType});
    list->GetAt(0)->SetChoiceCount(4);
    list->GetAt(0)->SetAnswerOrders("stale;");
    EXPECT_EQ(list->StoreAnswerOrders(0, AnswerArrangement(kMultipleChoiceType, "ABCD", 1)), 1);
    EXPECT_EQ(list->StoreAnswerOrders(1, AnswerArrangement(kMultipleChoiceType, "CADB", 2)), 1);
    EXPECT_EQ(list->StoreAnswerOrders(2, AnswerArrangement(kMultipleChoiceType, "", 4)), 1);
    // Version 2 passed an empty order, and a four-choice entry writes the unscrambled ABCD in its
    // place.
    EXPECT_EQ(list->GetAt(0)->GetAnswerOrders(), "ABCD;CADB;ABCD;");
    EXPECT_EQ(list->GetAt(0)->GetVersionAnswer(1), 2);
    EXPECT_EQ(list->GetAt(0)->GetVersionAnswer(2), 4);

    auto matching = MakeList({kMatchingType});
    matching->GetAt(0)->SetChoiceCount(3);
    CVersionOrderArray orders;
    orders.Add(std::make_unique<CVersionPositionArray>(AnswerArrangement(kMatchingType, "BCA", 0)));
    orders.Add(std::make_unique<CVersionPositionArray>(AnswerArrangement(kMatchingType, "CAB", 0)));
    // ApplyAnswerOrders stores one arrangement per version in array order, and it also copies each
    // row's answer into rowAnswers[row][version].
    EXPECT_EQ(matching->ApplyAnswerOrders(orders), 1);
    EXPECT_EQ(matching->GetAt(0)->GetAnswerOrders(), "BCA;CAB;");
    // In version 1 the order CAB puts C at row 0; in version 0 the order BCA puts A at row 2.
    EXPECT_EQ(matching->GetAt(0)->Rows().rowAnswers[0][1], static_cast<int>(ParseAnswerLetterSet("C")));
    EXPECT_EQ(matching->GetAt(0)->Rows().rowAnswers[2][0], static_cast<int>(ParseAnswerLetterSet("A")));
}

// The second entry's version-A position is moved to 5, so the arrangement's number 1 reaches only
// the first entry. The second keeps answer 0, and an empty arrangement still returns 1.
TEST(TestQuestionListTest, StoringSkipsPositionsWithoutAnEntryOrArrangement) {
    auto list = MakeList({kTrueFalseType, kTrueFalseType});
    list->GetAt(1)->SetVersionPosition(0, 5); // no entry at version-A position 2
    CVersionPositionArray one = AnswerArrangement(kTrueFalseType, "", 2);
    EXPECT_EQ(list->StoreAnswerOrders(1, one), 1);
    EXPECT_EQ(list->GetAt(0)->GetVersionAnswer(1), 2);
    EXPECT_EQ(list->GetAt(1)->GetVersionAnswer(1), 0);
    EXPECT_EQ(list->StoreAnswerOrders(1, CVersionPositionArray()), 1);
}

// Every version below 3 takes the base answer, but only for the true/false entry here.
// Instruction, essay and fill-in entries keep the 9 they were given.
TEST(TestQuestionListTest, ResetAnswersSkipsTypesWithoutAnswers) {
    auto list = MakeList({kInstructionType, kTrueFalseType, kEssayProblemType, kFillInType});
    for (int i = 0; i < list->GetSize(); ++i) {
        list->GetAt(i)->SetBaseAnswer(1);
        list->GetAt(i)->SetVersionAnswer(2, 9);
    }
    list->ResetAnswers(3);
    EXPECT_EQ(list->GetAt(0)->GetVersionAnswer(2), 9);
    EXPECT_EQ(list->GetAt(1)->GetVersionAnswer(2), 1);
    EXPECT_EQ(list->GetAt(2)->GetVersionAnswer(2), 9);
    EXPECT_EQ(list->GetAt(3)->GetVersionAnswer(2), 9);
}

// The header counts all 12 entries, but only the first 11 are named, each as "name of objective,
// bank", before the "...". Once every entry lists user 7 in a secondary slot, the check passes and
// leaves the message untouched.
TEST(TestQuestionListTest, SecondaryUserMessageListsElevenEntries) {
    CTestQuestionList list;
    for (int i = 1; i <= 12; ++i) {
        auto entry = MakeEntry(kMultipleChoiceType, i);
        entry->SetObjectiveName("Obj");
        entry->SetItemBankName("Bank");
        list.Add(std::move(entry), -1);
    }
    QString message = "untouched";
    EXPECT_FALSE(list.CheckSecondaryUserAccess(7, "Pat", message));
    QString expected =
        "Secondary User \"Pat\" does not have access rights\nto the following 12 test question(s):\n\n";
    for (int i = 1; i <= 11; ++i)
        expected += QStringLiteral("Q%1 of Obj, Bank\n").arg(i);
    expected += "...\n\nPlease verify and try again.";
    EXPECT_EQ(message, expected);

    for (int i = 0; i < list.GetSize(); ++i)
        list.GetAt(i)->SetSecondaryUserId(3, 7);
    message = "untouched";
    EXPECT_TRUE(list.CheckSecondaryUserAccess(7, "Pat", message));
    EXPECT_EQ(message, "untouched");
}

// Instructions are listed by name alone, and the invalid entry is left out of both the count and
// the list. The count of instructions comes before the count of questions. A "%" in a name or user
// name appears literally. A question with only an import bank name prints an empty objective name.
TEST(TestQuestionListTest, SecondaryUserMessageKindsAndInvalidEntries) {
    CTestQuestionList list;
    list.Add(MakeEntry(kInstructionType, 1, "Directions"), -1);
    auto invalid = MakeEntry(kTrueFalseType, 2);
    invalid->SetInvalid(1);
    list.Add(std::move(invalid), -1);
    QString message;
    EXPECT_FALSE(list.CheckSecondaryUserAccess(7, "Pat", message));
    EXPECT_EQ(message,
              "Secondary User \"Pat\" does not have access rights\nto the following 1 instruction(s):\n\n"
              "Directions\n\nPlease verify and try again.");

    auto question = MakeEntry(kTrueFalseType, 3, "Q%2");
    question->SetImportItemBankName("Imported");
    list.Add(std::move(question), -1);
    list.Add(MakeEntry(kInstructionType, 4, "More"), -1);
    EXPECT_FALSE(list.CheckSecondaryUserAccess(7, "%1", message));
    EXPECT_EQ(message,
              "Secondary User \"%1\" does not have access rights\nto the following 2 instruction(s) and 1 "
              "test question(s):\n\nDirections\nMore\nQ%2 of , Imported\n\nPlease verify and try again.");
}

// Only entries of item bank 1 are changed, so the instruction (bank 0) and the entry moved to bank
// 5 keep primary user 0. The value 9 at array index 4 lands in secondary slot 5, so the slots are
// counted from 1.
TEST(TestQuestionListTest, AssignUserAccessSecurityToTheEntriesOfOneItemBank) {
    auto list = MakeList({kTrueFalseType, kInstructionType, kFillInType});
    list->GetAt(2)->SetItemBankId(5);
    list->AssignUserAccessSecurity(1, 4, {5, 6, -1, -1, 9}, 1);
    EXPECT_EQ(list->GetAt(0)->GetPrimaryUserId(), 4);
    EXPECT_EQ(list->GetAt(0)->GetSecondaryUserId(5), 9);
    EXPECT_TRUE(list->GetAt(0)->IsPublic());
    EXPECT_EQ(list->GetAt(1)->GetPrimaryUserId(), 0);
    EXPECT_EQ(list->GetAt(2)->GetPrimaryUserId(), 0);
}

// Keyword slot 2 sorts as Apple, banana, pear, which are list entries 1, 2 and 0. Before building,
// past the end, or after the list changes, the lookup gives null. Building on an empty list still
// returns 1.
TEST(TestQuestionListTest, KeywordIndexSortsByKeywordTextIgnoringCase) {
    auto list = MakeList({kTrueFalseType, kTrueFalseType, kTrueFalseType});
    list->GetAt(0)->SetKeywordText(2, "pear");
    list->GetAt(1)->SetKeywordText(2, "Apple");
    list->GetAt(2)->SetKeywordText(2, "banana");
    EXPECT_EQ(list->GetByKeywordOrder(0), nullptr); // not built yet
    EXPECT_EQ(list->BuildKeywordIndex(2), 1);
    EXPECT_EQ(list->GetByKeywordOrder(0), list->GetAt(1));
    EXPECT_EQ(list->GetByKeywordOrder(1), list->GetAt(2));
    EXPECT_EQ(list->GetByKeywordOrder(2), list->GetAt(0));
    EXPECT_EQ(list->GetByKeywordOrder(3), nullptr);
    list->Remove(*MakeEntry(kTrueFalseType, 2));
    EXPECT_EQ(list->GetByKeywordOrder(0), nullptr); // an index of a changed list is dropped
    EXPECT_EQ(CTestQuestionList().BuildKeywordIndex(1), 1);
}

} // namespace
