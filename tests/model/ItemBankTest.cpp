/*
 * Tests CItemBank and its CObjective children with the fake clock fixed by SetUp, so every date a
 * constructor stamps is known. The cases cover defaults, how the access state follows the owner,
 * the five secondary slots and the public flag, how the file name and its number are cut from a
 * backslash path, range checks on categories and slots, stamping dates by mask, single mask bits,
 * and the two copy operations. CopyFrom takes stored fields in both modes and run-time ones only
 * when asked, while CopyContentsFrom keeps the target's identity. Objectives and their questions
 * are held in lists that take unique_ptr.
 */
#include "model/ItemBank.h"

#include "model/RecordLists.h"
#include "tests/support/FakeServices.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

class ItemBankTest : public ::testing::Test {
protected:
    // Constructors that stamp the current time read this fixed instant, so default dates equal
    // 12/14/06 09:30:05.
    void SetUp() override { fakes.clock.SetNow(QDateTime(QDate(2006, 12, 14), QTime(9, 30, 5))); }
    testing_support::FakeServices fakes;
};

TEST_F(ItemBankTest, NewItemBankDefaults) {
    const CItemBank bank;
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(bank.GetSecondaryUserId(slot), -1);
    // Reserved starts at 6, while mask mode and access state start at 0.
    EXPECT_EQ(bank.GetReserved(), 6);
    EXPECT_EQ(bank.GetMaskMode(), 0u);
    EXPECT_EQ(bank.GetAccessState(), 0);
    // Created, modified and accessed are all stamped at construction; the duplicated and added
    // dates start empty.
    EXPECT_EQ(bank.GetDateCreated(), "12/14/06 09:30:05");
    EXPECT_EQ(bank.GetDateModified(), bank.GetDateCreated());
    EXPECT_EQ(bank.GetDateAccessed(), bank.GetDateCreated());
    EXPECT_TRUE(bank.GetDateLastDuplicated().isEmpty());
    EXPECT_TRUE(bank.GetDateLastAdded().isEmpty());
    EXPECT_EQ(bank.GetObjectives().GetSize(), 0);
    EXPECT_FALSE(bank.IsOpen());
    // No database pointer until SetOpen supplies one.
    EXPECT_EQ(bank.GetDatabase(), nullptr);
    EXPECT_FALSE(bank.HasPassword());
}

TEST_F(ItemBankTest, AccessStatesForOwnerSecondaryPublicAndNone) {
    CItemBank bank;
    bank.SetName("Science");
    bank.SetPrimaryUserId(4);
    bank.SetSecondaryUserId(1, 7);
    struct Case {
        int publicUse;
        int user;
        int state;
        const char* shown;
    } cases[] = {
        {0, 4, 1, "[PR] Science"},  {0, 7, 2, "[SE] Science"},
        {0, 9, -1, "[XX] Science"}, {1, 9, 0, "[PB] Science"},
        {1, 7, 2, "[SE] Science"},  {0, -1, -1, "[XX] Science"}, // a free slot is nobody's
        {1, 4, 1, "[PR] Science"},
    };
    // Each case sets the public flag and user, then checks that state, prefix and the three Is
    // queries agree. Owner gives 1, a secondary slot 2, a stranger 0 only when public and
    // otherwise -1, shown as XX; user -1 matches no free slot even though free slots hold -1.
    for (const Case& c : cases) {
        bank.SetPublicUse(c.publicUse);
        bank.UpdateAccessState(c.user);
        EXPECT_EQ(bank.GetAccessState(), c.state) << c.user << " public " << c.publicUse;
        EXPECT_EQ(bank.GetDisplayName(true), c.shown);
        EXPECT_EQ(bank.GetDisplayName(false), "Science");
        EXPECT_EQ(bank.IsPrimaryOwner(), c.state == 1);
        EXPECT_EQ(bank.IsSecondaryUser(), c.state == 2);
        EXPECT_EQ(bank.IsPublicAccess(), c.state == 0);
    }
    // Owner and secondary user at once: the owner's access.
    bank.SetSecondaryUserId(5, 4);
    bank.UpdateAccessState(4);
    EXPECT_EQ(bank.GetAccessState(), 1);
    // A state with no meaning, such as 5, gives XX just as -1 does.
    bank.SetAccessState(5);
    EXPECT_EQ(bank.GetAccessPrefix(), "XX");
}

TEST_F(ItemBankTest, FileNameAndFileNumberFromThePath) {
    struct Case {
        const char* path;
        const char* file;
        const char* number;
    } cases[] = {
        {"C:\\Data\\I1234567.MDB", "I1234567.MDB", "1234567.MDB"},
        {"Users\\U4\\I7654321", "I7654321", "7654321"},
        {"I1234567.MDB", "", ""},
        {"C:\\Data\\I", "I", ""},
        {"C:\\Data\\", "", ""},
    };
    CItemBank bank;
    for (const Case& c : cases) {
        bank.SetPath(c.path);
        EXPECT_EQ(bank.GetFileName(), c.file) << c.path;
        EXPECT_EQ(bank.GetFileNameWithoutPrefix(), c.number) << c.path;
    }
}

TEST_F(ItemBankTest, CategoryAndSlotRangesAreChecked) {
    CItemBank bank;
    // Categories run 1 to 8: index 8 is stored, 0 and 9 are ignored and read back as -1, and an
    // unset valid one reads 0.
    bank.SetAttributeIndex(8, 3);
    bank.SetAttributeIndex(9, 5);
    bank.SetAttributeIndex(0, 5);
    EXPECT_EQ(bank.GetAttributeIndex(8), 3);
    EXPECT_EQ(bank.GetAttributeIndex(1), 0);
    EXPECT_EQ(bank.GetAttributeIndex(0), -1);
    EXPECT_EQ(bank.GetAttributeIndex(9), -1);
    // Slot 6 is refused like slot 0.
    bank.SetSecondaryUserId(6, 3);
    EXPECT_EQ(bank.GetSecondaryUserId(6), -1);
    EXPECT_EQ(bank.GetSecondaryUserId(0), -1);
}

TEST_F(ItemBankTest, StampDatesByMask) {
    CItemBank bank;
    // One hour on, only the two masked dates move to 10:30:05; the construction dates stay.
    fakes.clock.Advance(3600);
    bank.StampDates(CItemBank::kDateLastDuplicated | CItemBank::kDateLastAdded);
    EXPECT_EQ(bank.GetDateCreated(), "12/14/06 09:30:05");
    EXPECT_EQ(bank.GetDateAccessed(), "12/14/06 09:30:05");
    EXPECT_EQ(bank.GetDateModified(), "12/14/06 09:30:05");
    EXPECT_EQ(bank.GetDateLastDuplicated(), "12/14/06 10:30:05");
    EXPECT_EQ(bank.GetDateLastAdded(), "12/14/06 10:30:05");
    fakes.clock.Advance(60);
    bank.StampDates(CItemBank::kDateAccessed | CItemBank::kDateModified);
    EXPECT_EQ(bank.GetDateAccessed(), "12/14/06 10:31:05");
    EXPECT_EQ(bank.GetDateModified(), "12/14/06 10:31:05");
    EXPECT_EQ(bank.GetDateCreated(), "12/14/06 09:30:05");
}

TEST_F(ItemBankTest, LockAndRuntimeFlagsTouchOnlyTheirBits) {
    CItemBank bank;
    bank.SetMaskMode(0x6);
    // Lock is bit 0: set on 0x6 it gives 0x7, and clearing it restores 0x6.
    bank.SetLocked(true);
    EXPECT_EQ(bank.GetMaskMode(), 0x7u);
    EXPECT_TRUE(bank.IsLocked());
    bank.SetLocked(false);
    EXPECT_EQ(bank.GetMaskMode(), 0x6u);
    bank.SetPendingMainUpdate(true);
    // Clearing one runtime flag leaves the other set.
    bank.SetSkippedInMigration(true);
    bank.SetPendingMainUpdate(false);
    EXPECT_FALSE(bank.IsPendingMainUpdate());
    EXPECT_TRUE(bank.IsSkippedInMigration());
}

// Fills every field of an item bank with values that differ from the defaults.
void Fill(CItemBank& b, int seed) {
    b.SetName(QString("Name%1").arg(seed));
    b.SetBaseName(QString("Base%1").arg(seed));
    b.SetDescription(QString("Desc%1").arg(seed));
    b.SetPath(QString("Users\\I%1").arg(seed));
    b.SetPublicUse(1);
    // With seed 2 the id is 2 and the counts 3 and 4, the values the copy test expects.
    b.SetId(seed);
    b.SetObjectiveCount(seed + 1);
    b.SetQuestionCount(seed + 2);
    b.SetPrimaryUserId(seed + 3);
    b.SetSecondaryUserId(2, seed + 4);
    b.SetPrimaryLoginName(QString("owner%1").arg(seed));
    b.SetPassword(QString("pw%1").arg(seed));
    // The seed becomes the day digit, so these dates are well formed only for seeds 1 to 9.
    b.SetDateCreated(QString("01/0%1/06 00:00:00").arg(seed));
    b.SetDateModified(QString("02/0%1/06 00:00:00").arg(seed));
    b.SetDateAccessed(QString("03/0%1/06 00:00:00").arg(seed));
    b.SetAttributeIndex(3, seed + 5);
    b.SetDateLastDuplicated(QString("04/0%1/06 00:00:00").arg(seed));
    b.SetDateLastAdded(QString("05/0%1/06 00:00:00").arg(seed));
    b.SetMaskMode(1);
    b.SetReserved(0);
    // The copy test only compares this pointer with null.
    b.SetOpen(true, reinterpret_cast<CMidItemBankEx*>(&b));
    b.SetListNumber(seed + 6);
    b.SetTreeItem(seed + 7);
    b.SetAccessState(2);
    b.SetRuntimeWord1(seed + 8);
    b.SetRuntimeWord2(seed + 9);
    b.SetPendingMainUpdate(true);
}

TEST_F(ItemBankTest, CopyTakesStoredFieldsAndOnRequestTheRunTimeOnes) {
    CItemBank source;
    Fill(source, 2);
    source.GetObjectives().Add(std::make_unique<CObjective>());
    for (const bool storedOnly : {true, false}) {
        CItemBank copy;
        // storedOnly true leaves run-time fields at 0 and the copy closed with no database; false
        // also takes list number, tree item, access state, runtime words and the open state.
        copy.CopyFrom(source, storedOnly);
        EXPECT_EQ(copy.GetName(), "Name2");
        EXPECT_EQ(copy.GetBaseName(), "Base2");
        EXPECT_EQ(copy.GetDescription(), "Desc2");
        EXPECT_EQ(copy.GetPath(), "Users\\I2");
        EXPECT_TRUE(copy.IsPublicUse());
        EXPECT_EQ(copy.GetId(), 2);
        EXPECT_EQ(copy.GetObjectiveCount(), 3);
        EXPECT_EQ(copy.GetQuestionCount(), 4);
        EXPECT_EQ(copy.GetPrimaryUserId(), 5);
        EXPECT_EQ(copy.GetSecondaryUserId(2), 6);
        EXPECT_EQ(copy.GetPrimaryLoginName(), "owner2");
        EXPECT_EQ(copy.GetPassword(), "pw2");
        EXPECT_EQ(copy.GetDateCreated(), "01/02/06 00:00:00");
        EXPECT_EQ(copy.GetDateModified(), "02/02/06 00:00:00");
        EXPECT_EQ(copy.GetDateAccessed(), "03/02/06 00:00:00");
        EXPECT_EQ(copy.GetAttributeIndex(3), 7);
        EXPECT_EQ(copy.GetDateLastDuplicated(), "04/02/06 00:00:00");
        EXPECT_EQ(copy.GetDateLastAdded(), "05/02/06 00:00:00");
        EXPECT_EQ(copy.GetMaskMode(), 1u);
        EXPECT_EQ(copy.GetReserved(), 0);
        EXPECT_EQ(copy.IsOpen(), !storedOnly);
        EXPECT_EQ(copy.GetDatabase() != nullptr, !storedOnly);
        EXPECT_EQ(copy.GetListNumber(), storedOnly ? 0 : 8);
        EXPECT_EQ(copy.GetTreeItem(), storedOnly ? 0 : 9);
        EXPECT_EQ(copy.GetAccessState(), storedOnly ? 0 : 2);
        EXPECT_EQ(copy.GetRuntimeWord1(), storedOnly ? 0 : 10);
        EXPECT_EQ(copy.GetRuntimeWord2(), storedOnly ? 0 : 11);
        // Neither mode carries the pending-update flag or the objectives.
        EXPECT_FALSE(copy.IsPendingMainUpdate());
        EXPECT_EQ(copy.GetObjectives().GetSize(), 0);
    }
}

TEST_F(ItemBankTest, RestoredContentsKeepTheTargetsIdentityAndDropThePassword) {
    CItemBank source;
    Fill(source, 2);
    CItemBank target;
    Fill(target, 7);
    // Source seed 2 into target seed 7: name, base name, path, id, owner (7 + 3 = 10) and login
    // stay the target's, the password is cleared, and description, slots, counts, dates and
    // categories come from the source.
    target.CopyContentsFrom(source);
    EXPECT_EQ(target.GetName(), "Name7");
    EXPECT_EQ(target.GetBaseName(), "Base7");
    EXPECT_EQ(target.GetPath(), "Users\\I7");
    EXPECT_EQ(target.GetId(), 7);
    EXPECT_EQ(target.GetPrimaryUserId(), 10);
    EXPECT_EQ(target.GetPrimaryLoginName(), "owner7");
    EXPECT_FALSE(target.HasPassword());
    EXPECT_EQ(target.GetDescription(), "Desc2");
    EXPECT_EQ(target.GetSecondaryUserId(2), 6);
    EXPECT_EQ(target.GetQuestionCount(), 4);
    EXPECT_EQ(target.GetDateLastAdded(), "05/02/06 00:00:00");
    EXPECT_EQ(target.GetAttributeIndex(3), 7);
}

// Builds an objective with the given index and name for the lookup tests.
std::unique_ptr<CObjective> Objective(int index, const QString& name = {}) {
    auto o = std::make_unique<CObjective>();
    o->SetObjectiveIndex(index);
    o->SetName(name);
    return o;
}

// Builds a question with the given index and name for filling question lists.
std::unique_ptr<CQuestion> Question(int index, const QString& name = {}) {
    auto q = std::make_unique<CQuestion>(1);
    q->SetQuestionIndex(index);
    q->SetName(name);
    return q;
}

TEST_F(ItemBankTest, ObjectiveLookupsStayInsideTheList) {
    CItemBank bank;
    EXPECT_EQ(bank.GetObjectiveAt(0), nullptr);
    bank.GetObjectives().Add(Objective(3));
    bank.GetObjectives().Add(Objective(5));
    // Two objectives share index 5; FindObjective returns the first, at position 1.
    bank.GetObjectives().Add(Objective(5));
    EXPECT_EQ(bank.GetObjectiveAt(1)->GetObjectiveIndex(), 5);
    // Positions past the end or below zero give null.
    EXPECT_EQ(bank.GetObjectiveAt(3), nullptr);
    EXPECT_EQ(bank.GetObjectiveAt(-1), nullptr);
    EXPECT_EQ(bank.FindObjective(5), bank.GetObjectiveAt(1));
    EXPECT_EQ(bank.FindObjective(4), nullptr);
    bank.GetObjectiveAt(0)->GetQuestions().Add(Question(1));
    // Deletes every objective, including one that owns a question.
    bank.DeleteObjectives();
    EXPECT_EQ(bank.GetObjectives().GetSize(), 0);
}

TEST_F(ItemBankTest, ObjectiveDefaultsCopyAndItemBankId) {
    CObjective objective;
    EXPECT_EQ(objective.GetState(), 1);
    EXPECT_TRUE(objective.IsEditable());
    // A new objective is editable with state 1 and dated from the fake clock.
    EXPECT_EQ(objective.GetDateCreated(), "12/14/06 09:30:05");
    EXPECT_EQ(objective.GetLastQuestionIndex(), 0);
    objective.SetItemBankId(12);
    // Setting the item bank id also passes it to the question list.
    EXPECT_EQ(objective.GetQuestions().GetItemBankId(), 12);
    objective.SetState(0);
    EXPECT_FALSE(objective.IsEditable());

    CObjective source;
    source.SetName("Fractions");
    source.SetDescription("d");
    source.SetObjectiveIndex(4);
    source.SetQuestionCount(9);
    source.SetMastery(80);
    source.SetDateCreated("01/01/06 00:00:00");
    source.SetItemBankId(3);
    source.SetListNumber(2);
    source.SetTreeItem(77);
    source.SetState(0);
    source.SetRuntimeWord(5);
    source.SetLastQuestionIndex(9);
    source.GetQuestions().Add(Question(1));
    for (const bool storedOnly : {true, false}) {
        CObjective copy;
        // storedOnly leaves item bank id, list number, tree item and runtime word at 0 and the
        // state at the default 1; the last question index and the questions are not copied in
        // either mode.
        copy.CopyFrom(source, storedOnly);
        EXPECT_EQ(copy.GetName(), "Fractions");
        EXPECT_EQ(copy.GetDescription(), "d");
        EXPECT_EQ(copy.GetObjectiveIndex(), 4);
        EXPECT_EQ(copy.GetQuestionCount(), 9);
        EXPECT_EQ(copy.GetMastery(), 80);
        EXPECT_EQ(copy.GetDateCreated(), "01/01/06 00:00:00");
        EXPECT_EQ(copy.GetItemBankId(), storedOnly ? 0 : 3);
        EXPECT_EQ(copy.GetListNumber(), storedOnly ? 0 : 2);
        EXPECT_EQ(copy.GetTreeItem(), storedOnly ? 0 : 77);
        EXPECT_EQ(copy.GetState(), storedOnly ? 1 : 0);
        EXPECT_EQ(copy.GetRuntimeWord(), storedOnly ? 0 : 5);
        EXPECT_EQ(copy.GetLastQuestionIndex(), 0);
        EXPECT_EQ(copy.GetQuestions().GetSize(), 0);
    }
}

} // namespace
