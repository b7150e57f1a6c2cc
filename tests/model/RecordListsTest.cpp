/*
 * Exercises the record list containers for item banks, instructions, objectives, questions, tests
 * and users. Small factory helpers build heap records with an id or index, a name, an owner and a
 * list number. Most tests hand these records to Add and then probe the list: lookups by key, name,
 * owner or path, duplicate-name rules, and removal with upkeep of the side index that orders
 * positions by list number. Other tests cover migration links through counterparts, level
 * classification, access states and user-specific checks. The fixture holds the fake services
 * because the records take their dates from its clock.
 */
#include "model/RecordLists.h"

#include "model/DifficultyDiscriminationLevels.h"
#include "model/PasswordHash.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

namespace {

// The owner is stored as the primary user id, and the list number decides where this bank's
// position lands in the list's side index.
std::unique_ptr<CItemBank> Bank(int id, const QString& name, int owner, int listNumber = 0) {
    auto b = std::make_unique<CItemBank>();
    b->SetId(id);
    b->SetName(name);
    b->SetPrimaryUserId(owner);
    b->SetListNumber(listNumber);
    return b;
}

std::unique_ptr<CInstruction> Instruction(int id, const QString& name, int owner) {
    auto i = std::make_unique<CInstruction>();
    i->SetId(id);
    i->SetName(name);
    i->SetPrimaryUserId(owner);
    return i;
}

std::unique_ptr<CObjective> Objective(int index, const QString& name, int listNumber = 0) {
    auto o = std::make_unique<CObjective>();
    o->SetObjectiveIndex(index);
    o->SetName(name);
    o->SetListNumber(listNumber);
    return o;
}

// For questions the link value plays the list-number role: the side index orders positions by it,
// and ResetListNumbers sets it to -1.
std::unique_ptr<CQuestion> Question(int index, const QString& name, int listNumber = 0) {
    auto q = std::make_unique<CQuestion>(1);
    q->SetQuestionIndex(index);
    q->SetName(name);
    q->SetLinkValue(listNumber);
    return q;
}

std::unique_ptr<CTest> MakeTest(int index, const QString& name, int owner, const QString& path = {}) {
    auto t = std::make_unique<CTest>();
    t->SetIndex(index);
    t->SetName(name);
    t->SetPrimaryUserId(owner);
    t->SetPath(path);
    return t;
}

std::unique_ptr<CUserInfo> User(int id, const QString& name) {
    auto u = std::make_unique<CUserInfo>();
    u->SetUserId(id);
    u->SetName(name);
    return u;
}

class RecordListsTest : public ::testing::Test {
protected:
    testing_support::FakeServices fakes; // the records stamp their dates from the fake clock
};

// The position out-parameter is preset to 7 before each lookup, so each check proves the empty
// list writes -1 rather than leaving the value alone.
TEST_F(RecordListsTest, LookupsOnEmptyListsFindNothing) {
    int position = 7;
    EXPECT_EQ(CItemBankArray().FindByBankIndex(1, &position), nullptr);
    EXPECT_EQ(position, -1);
    position = 7;
    EXPECT_EQ(CInstructionArray().FindByIndex(1, &position), nullptr);
    EXPECT_EQ(position, -1);
    position = 7;
    EXPECT_EQ(CObjectiveArray().FindByIndex(1, &position), nullptr);
    EXPECT_EQ(position, -1);
    position = 7;
    EXPECT_EQ(CQuestionArray().FindByIndex(1, &position), nullptr);
    EXPECT_EQ(position, -1);
    // Reads through the side index of an empty question list give null rather than failing.
    EXPECT_EQ(CQuestionArray().GetAtIndexPosition(0), nullptr);
    EXPECT_EQ(CUserArray().FindById(0), nullptr);
    EXPECT_EQ(CItemBankArray().FindByName("x"), nullptr);
}

TEST_F(RecordListsTest, NameLookupsIgnoreCaseAndFindTheFirst) {
    CItemBankArray banks;
    banks.Add(Bank(1, "Unit 1", 4));
    banks.Add(Bank(2, "unit 1", 5));
    // The two banks share a name apart from letter case; the case-insensitive search stops at the
    // first one, so id 1 and position 0 come back.
    int position = -1;
    EXPECT_EQ(banks.FindByName("UNIT 1", &position)->GetId(), 1);
    EXPECT_EQ(position, 0);
    // Adding the owner picks the second same-named bank; an owner with no bank of that name gives
    // null.
    EXPECT_EQ(banks.FindByNameAndOwner("unit 1", 5)->GetId(), 2);
    EXPECT_EQ(banks.FindByNameAndOwner("unit 1", 6), nullptr);
    EXPECT_EQ(banks.FindByBankIndex(2, &position)->GetName(), "unit 1");
    EXPECT_EQ(position, 1);

    CInstructionArray instructions;
    instructions.Add(Instruction(1, "Unit 1", 4));
    instructions.Add(Instruction(2, "unit 1", 5));
    EXPECT_EQ(instructions.FindByName("unit 1")->GetId(), 1);
    // Access states are set for user 5 first; the owned lookup then returns the record of owner 5
    // and passes over the same-named one of owner 4.
    instructions.UpdateAccessStates(5);
    EXPECT_EQ(instructions.FindOwnedByName("UNIT 1")->GetId(), 2);
    EXPECT_EQ(instructions.FindOwnedByName("Unit 2"), nullptr);
}

TEST_F(RecordListsTest, DuplicateNamesByOwnerForItemBanksAndInstructions) {
    CItemBankArray banks;
    banks.Add(Bank(1, "Science", 4));
    CItemBank sameOwner;
    sameOwner.SetId(2);
    sameOwner.SetName("SCIENCE");
    sameOwner.SetPrimaryUserId(4);
    // A name counts as a duplicate only when it matches ignoring case, the owner is the same and
    // the id differs; changing the owner to 5 clears it, and a listed record is never its own
    // duplicate.
    EXPECT_TRUE(banks.IsDuplicateName(sameOwner));
    sameOwner.SetPrimaryUserId(5);
    EXPECT_FALSE(banks.IsDuplicateName(sameOwner));
    EXPECT_FALSE(banks.IsDuplicateName(*banks.GetAt(0))); // itself

    CInstructionArray instructions;
    instructions.Add(Instruction(1, "Directions", 4));
    CInstruction other;
    other.SetId(2);
    other.SetName("directions");
    other.SetPrimaryUserId(4);
    EXPECT_TRUE(instructions.IsDuplicateName(other));
    other.SetPrimaryUserId(5);
    EXPECT_FALSE(instructions.IsDuplicateName(other));
    other.SetPrimaryUserId(4);
    // Same owner and name, but with the id of the listed record: it is the record itself, so it is
    // not a duplicate.
    other.SetId(1);
    EXPECT_FALSE(instructions.IsDuplicateName(other));
}

TEST_F(RecordListsTest, DuplicateNamesOfObjectivesAndQuestionsIgnoreTheOwner) {
    CObjectiveArray objectives;
    objectives.Add(Objective(1, "Fractions"));
    CObjective objective;
    objective.SetObjectiveIndex(2);
    objective.SetName("fractions");
    // Objectives carry no owner here: the name alone, ignoring case, decides, and a matching
    // objective index marks the record itself.
    EXPECT_TRUE(objectives.IsDuplicateName(objective));
    objective.SetObjectiveIndex(1);
    EXPECT_FALSE(objectives.IsDuplicateName(objective));

    CQuestionArray questions;
    questions.Add(Question(1, "Capitals"));
    const auto other = Question(2, "CAPITALS");
    EXPECT_TRUE(questions.IsDuplicateName(*other));
    EXPECT_FALSE(questions.IsDuplicateName(*questions.GetAt(0)));
}

TEST_F(RecordListsTest, RemoveByKeyDeletesOneRecordOr1000) {
    CObjectiveArray objectives;
    objectives.Add(Objective(1, "a", 1));
    objectives.Add(Objective(2, "b", 3));
    objectives.Add(Objective(3, "c", 2));
    // The side index lists positions in list-number order: list numbers 1, 3, 2 at positions 0, 1,
    // 2 give {0, 2, 1}.
    ASSERT_EQ(objectives.GetSideIndex(), (std::vector<int>{0, 2, 1}));
    // No objective has index 9, so Remove reports 1000 and touches neither the records nor the
    // side index.
    EXPECT_EQ(objectives.Remove(*Objective(9, "x")), 1000);
    EXPECT_EQ(objectives.GetSize(), 3);
    EXPECT_EQ(objectives.GetSideIndex().size(), 3u);
    // A scratch record with the key removes the listed one; its side-index entry goes with it.
    EXPECT_EQ(objectives.Remove(*Objective(2, "scratch")), 1);
    EXPECT_EQ(objectives.GetSize(), 2);
    EXPECT_EQ(objectives.FindByIndex(2), nullptr);
    // The dropped entry was position 1; the entry naming the old position 2 shifts down to 1, so
    // {0, 2, 1} becomes {0, 1}.
    EXPECT_EQ(objectives.GetSideIndex(), (std::vector<int>{0, 1}));
}

TEST_F(RecordListsTest, QuestionSideIndexMapsShownPlacesToPositions) {
    CQuestionArray questions;
    questions.Add(Question(10, "a", 2));
    questions.Add(Question(11, "b", 1));
    questions.Add(Question(12, "c", 3));
    // Link values 2, 1, 3 make the side index {1, 0, 2}, so shown place 0 is question 11 at
    // position 1.
    EXPECT_EQ(questions.GetAtIndexPosition(0)->GetQuestionIndex(), 11);
    EXPECT_EQ(questions.GetAtIndexPosition(1)->GetQuestionIndex(), 10);
    // Places outside the side index, above or below it, give null.
    EXPECT_EQ(questions.GetAtIndexPosition(3), nullptr);
    EXPECT_EQ(questions.GetAtIndexPosition(-1), nullptr);

    // Removing a question drops the entry naming its position and keeps the others pointing at
    // the same questions.
    EXPECT_EQ(questions.Remove(*questions.GetAt(0)), 1);
    // Question 10 sat at position 0: its entry goes and entry 2 becomes 1, so {1, 0, 2} turns into
    // {0, 1} for questions 11 and 12.
    ASSERT_EQ(questions.GetSideIndex().size(), 2u);
    EXPECT_EQ(questions.GetAtIndexPosition(0)->GetQuestionIndex(), 11);
    EXPECT_EQ(questions.GetAtIndexPosition(1)->GetQuestionIndex(), 12);

    // A loader's stale entry names no question.
    questions.AppendToSideIndex(7);
    EXPECT_EQ(questions.GetAtIndexPosition(2), nullptr);

    // Resetting rebuilds the side index as the identity over the current records, which discards
    // the stale 7.
    questions.ResetSideIndex();
    for (int n = 0; n < questions.GetSize(); ++n)
        EXPECT_EQ(questions.GetAtIndexPosition(n), questions.GetAt(n));
    EXPECT_EQ(questions.GetSideIndex().size(), 2u);

    // ResetListNumbers reports 1 and sets the link values to -1, as seen on the second question.
    EXPECT_EQ(questions.ResetListNumbers(), 1);
    EXPECT_EQ(questions.GetAt(1)->GetLinkValue(), -1);
    // Once the side index is cleared, every shown place gives null even though the records remain.
    questions.ClearSideIndex();
    EXPECT_EQ(questions.GetAtIndexPosition(0), nullptr);
    questions.RemoveAllKeepIndex();
    EXPECT_TRUE(questions.IsEmpty());
}

TEST_F(RecordListsTest, ItemBankRemovalKeepsTheSideIndexPointingRight) {
    CItemBankArray banks;
    banks.Add(Bank(1, "a", 4, 1));
    banks.Add(Bank(2, "b", 4, 2));
    banks.Add(Bank(3, "c", 4, 3));
    // Bank 9 is not listed, so the result is 1000 and nothing is removed.
    EXPECT_EQ(banks.Remove(*Bank(9, "none", 4)), 1000);
    // Removing the middle bank (list number 2, position 1) drops its entry and shifts position 2
    // down, which gives {0, 1}.
    EXPECT_EQ(banks.Remove(*banks.GetAt(1)), 1);
    EXPECT_EQ(banks.GetSideIndex(), (std::vector<int>{0, 1}));
    EXPECT_EQ(banks.ResetListNumbers(), 1);
    EXPECT_EQ(banks.GetAt(0)->GetListNumber(), -1);
}

TEST_F(RecordListsTest, FindQuestionWalksItemBankObjectiveAndQuestion) {
    CItemBankArray banks;
    banks.Add(Bank(1, "a", 4));
    banks.Add(Bank(2, "b", 4));
    // The question hangs off the second bank's objective 5. The probe carries a bank id, an
    // objective index and a question index, and FindQuestion must match all three in turn.
    CItemBank* bank = banks.GetAt(1);
    bank->GetObjectives().Add(Objective(5, "o"));
    bank->FindObjective(5)->GetQuestions().Add(Question(8, "q"));
    CQuestion probe(1);
    probe.SetItemBankIndex(2);
    probe.SetObjectiveIndex(5);
    probe.SetQuestionIndex(8);
    EXPECT_EQ(banks.FindQuestion(probe), bank->FindObjective(5)->GetQuestions().GetAt(0));
    probe.SetQuestionIndex(9);
    EXPECT_EQ(banks.FindQuestion(probe), nullptr);
    probe.SetQuestionIndex(8);
    probe.SetObjectiveIndex(6);
    EXPECT_EQ(banks.FindQuestion(probe), nullptr);
    probe.SetObjectiveIndex(5);
    // Bank 1 has no objectives, so even correct objective and question indexes give null.
    probe.SetItemBankIndex(1);
    EXPECT_EQ(banks.FindQuestion(probe), nullptr);
}

TEST_F(RecordListsTest, RemapValuesFollowTheMigrationLinks) {
    CItemBankArray previous;
    previous.Add(Bank(3, "a", 4));
    previous.Add(Bank(4, "b", 4));
    CItemBank carried;
    carried.SetId(12);
    // Only bank 3 gets a counterpart. GetRemapValue returns that counterpart's id, and 0 both for
    // a bank without one and for an id not in the list.
    previous.GetAt(0)->SetCounterpart(&carried);
    EXPECT_EQ(previous.GetRemapValue(3), 12);
    EXPECT_EQ(previous.GetRemapValue(4), 0);
    EXPECT_EQ(previous.GetRemapValue(5), 0);

    CInstructionArray instructions;
    instructions.Add(Instruction(3, "a", 4));
    CInstruction newInstruction;
    newInstruction.SetId(21);
    instructions.GetAt(0)->SetCounterpart(&newInstruction);
    EXPECT_EQ(instructions.GetRemapValue(3), 21);
    EXPECT_EQ(instructions.GetRemapValue(4), 0);
}

TEST_F(RecordListsTest, TestNamesAndPathsCompareWithLetterCase) {
    CTestArray tests;
    tests.Add(MakeTest(1, "Unit 1", 4, "Users\\T1_Unit 1"));
    tests.Add(MakeTest(2, "unit 1", 5, "Users\\T2_unit 1"));
    int position = -1;
    // Unlike the other lists, test names match with letter case: the exact "unit 1" finds the
    // second test, while "UNIT 1" finds nothing and resets the position to -1.
    EXPECT_EQ(tests.FindByName("unit 1", &position)->GetIndex(), 2);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(tests.FindByName("UNIT 1", &position), nullptr);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(tests.FindByPath("Users\\T1_Unit 1")->GetIndex(), 1);
    // Paths are case-sensitive as well.
    EXPECT_EQ(tests.FindByPath("users\\t1_unit 1"), nullptr);
    // The name-and-owner lookup does ignore case, as does the duplicate check below.
    EXPECT_EQ(tests.FindByNameAndOwner("UNIT 1", 5)->GetIndex(), 2);
    EXPECT_EQ(tests.FindByIndex(1, &position)->GetName(), "Unit 1");
    EXPECT_EQ(position, 0);

    const auto sameOwner = MakeTest(3, "UNIT 1", 4);
    EXPECT_TRUE(tests.IsDuplicateName(*sameOwner));
    const auto otherOwner = MakeTest(3, "UNIT 1", 6);
    EXPECT_FALSE(tests.IsDuplicateName(*otherOwner));
    EXPECT_FALSE(tests.IsDuplicateName(*tests.GetAt(0)));

    // Remove matches by index: a scratch test with index 1 removes the listed test and its
    // side-index entry, while an unknown index returns 1000.
    EXPECT_EQ(tests.Remove(*MakeTest(9, "none", 4)), 1000);
    EXPECT_EQ(tests.Remove(*MakeTest(1, "scratch", 4)), 1);
    EXPECT_EQ(tests.GetSize(), 1);
    EXPECT_EQ(tests.GetSideIndex().size(), 1u);
}

TEST_F(RecordListsTest, ClassifyAllLevelsClassifiesEveryQuestion) {
    CDifficultyDiscriminationLevels levels;
    // Types 1 to 5 all get the same bounds: difficulty 30 to 70 and discrimination 20 to 40.
    for (int type = 1; type <= 5; ++type) {
        levels.SetDifficultyLowerBound(type, 30.0f);
        levels.SetDifficultyUpperBound(type, 70.0f);
        levels.SetDiscriminationLowerBound(type, 20.0f);
        levels.SetDiscriminationUpperBound(type, 40.0f);
    }
    CQuestionArray questions;
    questions.Add(Question(1, "easy"));
    questions.Add(Question(2, "difficult"));
    // 8 of 10 correct comes out at difficulty level 0 and 1 of 10 at level 2; the second question
    // also gets discrimination level 2 with allPbc at 0.5.
    questions.GetAt(0)->Statistics().allStudents = 10;
    questions.GetAt(0)->Statistics().allCorrect = 8;
    questions.GetAt(1)->Statistics().allStudents = 10;
    questions.GetAt(1)->Statistics().allCorrect = 1;
    questions.GetAt(1)->Statistics().allPbc = 0.5f;
    questions.ClassifyAllLevels(levels);
    EXPECT_EQ(questions.GetAt(0)->GetDifficultyLevel(), 0);
    EXPECT_EQ(questions.GetAt(1)->GetDifficultyLevel(), 2);
    EXPECT_EQ(questions.GetAt(1)->GetDiscriminationLevel(), 2);
}

TEST_F(RecordListsTest, InstructionAccessStates) {
    CInstructionArray instructions;
    instructions.Add(Instruction(1, "a", 4));
    instructions.Add(Instruction(2, "b", 5));
    // User 4 is added as a secondary user of instruction 2.
    instructions.GetAt(1)->SetSecondaryUserId(2, 4);
    instructions.Add(Instruction(3, "c", 6));
    // For user 4, an owned record gets state 1, secondary access gets 2 and neither gets 0; the
    // call returns 1.
    EXPECT_EQ(instructions.UpdateAccessStates(4), 1);
    EXPECT_EQ(instructions.GetAt(0)->GetAccessState(), 1);
    EXPECT_EQ(instructions.GetAt(1)->GetAccessState(), 2);
    EXPECT_EQ(instructions.GetAt(2)->GetAccessState(), 0);
}

TEST_F(RecordListsTest, UserLookups) {
    CUserArray users;
    users.Add(User(0, "Administrator"));
    users.Add(User(4, "teacher1"));
    EXPECT_EQ(users.FindById(4)->GetName(), "teacher1");
    EXPECT_EQ(users.FindByName("TEACHER1")->GetUserId(), 4);
    EXPECT_TRUE(users.ContainsId(0));
    EXPECT_FALSE(users.ContainsId(5));
    CUserInfo current;
    users.GetAt(1)->SetCounterpart(&current);
    // FindMigratedUser follows the counterpart of the user with that id; a user with no
    // counterpart, or an unknown id, gives null.
    EXPECT_EQ(users.FindMigratedUser(4), &current);
    EXPECT_EQ(users.FindMigratedUser(0), nullptr);
    EXPECT_EQ(users.FindMigratedUser(9), nullptr);
}

TEST_F(RecordListsTest, SamePasswordGoesThroughTheStoredHash) {
    const password::HashCost saved = password::CurrentHashCost();
    // The cheapest hash cost keeps hashing fast; the saved cost is put back at the end.
    password::SetHashCost(password::MinimumHashCost());
    CUserArray users;
    users.Add(User(4, "teacher1"));
    users.GetAt(0)->SetStoredPasswordHash(password::HashPassword("Apple"));
    CUserInfo typed;
    typed.SetName("Teacher1");
    typed.SetTypedPassword("APPLE");
    // The typed name finds the stored user ignoring case, and the typed password is checked
    // against that user's stored hash; here "APPLE" passes against a hash made from "Apple".
    EXPECT_TRUE(users.HasSamePassword(typed));
    typed.SetTypedPassword("pear");
    EXPECT_FALSE(users.HasSamePassword(typed));
    typed.SetName("teacher2");
    typed.SetTypedPassword("Apple");
    // A name with no stored user fails even with the right password.
    EXPECT_FALSE(users.HasSamePassword(typed));
    password::SetHashCost(saved);
}

TEST_F(RecordListsTest, UserDuplicateNames) {
    CUserArray users;
    users.Add(User(0, "Administrator"));
    users.Add(User(4, "teacher1"));
    users.Add(User(5, "Teacher1"));
    users.Add(User(-1, "TEACHER1")); // a new account, appended by the dialog
    users.Add(User(-1, "newcomer"));
    EXPECT_TRUE(users.IsDuplicateName(*users.GetAt(1))); // stored: compared with all others
    EXPECT_TRUE(users.IsDuplicateName(*users.GetAt(2)));
    EXPECT_TRUE(users.IsDuplicateName(*users.GetAt(3))); // new: compared with those before it
    EXPECT_FALSE(users.IsDuplicateName(*users.GetAt(4)));
    EXPECT_FALSE(users.IsDuplicateName(*users.GetAt(0))); // the Administrator: only those before
    // With both other spellings deleted, teacher1 has no remaining rival.
    users.GetAt(2)->SetDeleted(1);
    users.GetAt(3)->SetDeleted(1);
    EXPECT_FALSE(users.IsDuplicateName(*users.GetAt(1))); // deleted users never count
    // A new account not yet in the list is compared with everyone.
    const auto outside = User(-1, "administrator");
    EXPECT_TRUE(users.IsDuplicateName(*outside));
}

TEST_F(RecordListsTest, CountAppendAndRemoveUsers) {
    CUserArray users;
    users.Add(User(1, "a"));
    users.Add(User(2, "b"));
    users.Add(User(3, "c"));
    users.GetAt(1)->SetDeleted(1);
    // The deleted user is not counted, so 2 of the 3 remain.
    EXPECT_EQ(users.CountRemainingUsers(), 2);

    CUserArray more;
    more.Add(User(7, "g"));
    CUserInfo* moved = more.GetAt(0);
    // AppendAll takes the records by move: the pointer stays valid and the source list ends empty.
    users.AppendAll(std::move(more));
    EXPECT_EQ(users.GetSize(), 4);
    EXPECT_EQ(users.GetAt(3), moved); // taken over, not shared
    EXPECT_TRUE(more.IsEmpty());

    const CUserInfo stranger;
    // Remove by pointer matches the record itself: a record not in the list returns 0 and changes
    // nothing, and the appended one returns 1.
    EXPECT_EQ(users.Remove(&stranger), 0);
    EXPECT_EQ(users.Remove(moved), 1);
    EXPECT_EQ(users.GetSize(), 3);
}

} // namespace
