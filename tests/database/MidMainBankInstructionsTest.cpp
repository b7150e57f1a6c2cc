// The shared instructions of the main database.
#include "model/AccessState.h"
#include "model/Instruction.h"
#include "model/RecordLists.h"
#include "model/UserIds.h"
#include "platform/DateText.h"
#include "tests/database/MidMainBankTestSupport.h"

using main_bank_testing::Layout;
using main_bank_testing::MainBankTest;
using main_bank_testing::TestMainBank;

namespace {

// The user the instruction tests open as and the owner of the instructions they create.
constexpr int kOwner = 3;

class MainBankInstructionsTest : public MainBankTest {
protected:
    // Every field gets its own value so a read-back can tell the columns apart: secondary slots 1
    // to 5 hold 11 to 15.
    static CInstruction Directions() {
        CInstruction instruction;
        instruction.SetName("Directions");
        instruction.SetContents("{\\rtf1 Read each question.}");
        instruction.SetPrimaryUserId(kOwner);
        for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
            instruction.SetSecondaryUserId(slot, 10 + slot);
        instruction.SetPublicUse(1);
        instruction.SetDateUsed("03/07/24 09:05:00");
        instruction.SetMaskMode(1);
        instruction.SetSecondaryUserName(1, "jsmith");
        return instruction;
    }

    // Writes an instruction row straight through SQL. Only secondary slot 1 is given, and the
    // contents are always 'text'.
    void InsertInstruction(int index, const char* name, int owner, int secondary, int publicUse) {
        Exec("INSERT INTO INSTRUCTION (instruct_index, instruct_name, instruct_contents, primary_userid, "
             "secondary_userid, public_use) VALUES (?1, ?2, 'text', ?3, ?4, ?5)",
             {index, QString::fromLatin1(name), owner, secondary, publicUse});
    }
};

TEST_F(MainBankInstructionsTest, AnAddedInstructionReadsBackWhole) {
    ASSERT_EQ(OpenMain(kOwner), 1);
    CInstruction first = Directions();
    // The first instruction on an empty file takes index 1, and the next takes 2.
    ASSERT_EQ(db.AddInstructionRecord(first), 1);
    EXPECT_EQ(first.GetId(), 1);
    CInstruction second = Directions();
    second.SetName("Part B");
    ASSERT_EQ(db.AddInstructionRecord(second), 1);
    EXPECT_EQ(second.GetId(), 2);

    CInstruction read;
    ASSERT_EQ(db.GetInstructionRecordByIndex(1, read), 1);
    EXPECT_EQ(read.GetName(), "Directions");
    EXPECT_EQ(read.GetContents(), "{\\rtf1 Read each question.}");
    EXPECT_EQ(read.GetPrimaryUserId(), kOwner);
    EXPECT_EQ(read.GetSecondaryUserIds(), (std::array<int, 5>{11, 12, 13, 14, 15}));
    EXPECT_TRUE(read.IsPublicUse());
    EXPECT_EQ(read.GetDateUsed(), "03/07/24 09:05:00");
    EXPECT_EQ(read.GetMaskMode(), 1u);
    EXPECT_EQ(read.GetSecondaryUserName(1), "jsmith");
    // Both stored rows have zero in the two uReserved columns.
    EXPECT_EQ(Count("select * from INSTRUCTION where uReserved1 = 0 and uReserved2 = 0"), 2);

    // Reads by position of the user's view (by name): the header, the contents, or both.
    EXPECT_EQ(db.GetInstructionCount(), 2);
    CInstruction header;
    // The view is sorted by name, so position 2 is "Part B". A header read fills the name but
    // leaves the contents empty, and a contents read does the opposite.
    ASSERT_EQ(db.GetInstructionRecord(2, header, CMidMainBank::kInstructionHeader), 1);
    EXPECT_EQ(header.GetName(), "Part B");
    EXPECT_TRUE(header.GetContents().isEmpty());
    CInstruction contents;
    ASSERT_EQ(db.GetInstructionRecord(1, contents, CMidMainBank::kInstructionContents), 1);
    EXPECT_EQ(contents.GetContents(), "{\\rtf1 Read each question.}");
    EXPECT_TRUE(contents.GetName().isEmpty());
    // Position 3 is past the end of the two-row view and reports 4.
    EXPECT_EQ(db.GetInstructionRecord(3, header, CMidMainBank::kInstructionHeader), 4);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankInstructionsTest, UpdatesKeepAStoredDateWhenTheRecordHasNone) {
    ASSERT_EQ(OpenMain(kOwner), 1);
    CInstruction instruction = Directions();
    ASSERT_EQ(db.AddInstructionRecord(instruction), 1);
    instruction.SetName("Renamed");
    // An empty date on the record keeps the stored date, so only the name changes.
    instruction.SetDateUsed(QString());
    ASSERT_EQ(db.UpdateInstructionRecordByIndex(instruction), 1);

    CInstruction read;
    ASSERT_EQ(db.GetInstructionRecordByIndex(instruction.GetId(), read), 1);
    EXPECT_EQ(read.GetName(), "Renamed");
    EXPECT_EQ(read.GetDateUsed(), "03/07/24 09:05:00");

    CInstruction ghost = Directions();
    ghost.SetId(99);
    // Index 99 has no row, so update, read and delete each report 4. The failed read leaves the
    // target record as it was.
    EXPECT_EQ(db.UpdateInstructionRecordByIndex(ghost), 4);
    EXPECT_EQ(db.GetInstructionRecordByIndex(99, read), 4);
    EXPECT_EQ(read.GetName(), "Renamed"); // left as it was
    EXPECT_EQ(db.DeleteInstructionRecordByIndex(99), 4);

    ASSERT_EQ(db.DeleteInstructionRecordByIndex(instruction.GetId()), 1);
    EXPECT_EQ(db.GetInstructionCount(), 0);
    EXPECT_EQ(db.GetInstructionRowCount(), 0);
    // With the only row gone, the view count, the row count and the largest index are all 0.
    EXPECT_EQ(db.GetMaxInstructionIndex(), 0);
}

TEST_F(MainBankInstructionsTest, EachLayoutReadsAndWritesTheColumnsItHas) {
    // Each case gives the layout, the number of instruction fields seen after opening, the
    // secondary ids read back and the mask mode read back.
    const struct {
        Layout layout;
        int fields;
        std::array<int, 5> secondaries; // as read back
        std::uint32_t maskMode;
    } cases[] = {
        {Layout::Newest, 15, {11, 12, 13, 14, 15}, 1},
        {Layout::Version4X, 11, {11, -1, -1, -1, -1}, 1},
        {Layout::Base, 7, {11, -1, -1, -1, -1}, 0},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::Main, folder.filePath("MAIN.mdb"),
                                                main_bank_testing::LayoutOptions(c.layout)));
        TestMainBank bank;
        ASSERT_EQ(bank.OpenInFolder(folder.path() + "/", user_id::kAllUsers), 1);
        // The field count reflects the opened layout: 15, 11 or 7.
        EXPECT_EQ(bank.GetInstructionFieldCount(), c.fields);

        CInstruction instruction = Directions();
        ASSERT_EQ(bank.AddInstructionRecord(instruction), 1) << c.fields;
        // Older layouts store only secondary slot 1, so slots 2 to 5 read back as -1. Base also
        // has no mask mode column, so it reads back as 0.
        ASSERT_EQ(bank.UpdateInstructionRecordByIndex(instruction), 1) << c.fields;
        CInstruction read;
        ASSERT_EQ(bank.GetInstructionRecordByIndex(1, read), 1);
        EXPECT_EQ(read.GetSecondaryUserIds(), c.secondaries) << c.fields;
        EXPECT_EQ(read.GetMaskMode(), c.maskMode) << c.fields;
        EXPECT_EQ(read.GetName(), "Directions");
    }
    EXPECT_TRUE(fakes.prompt.Records().empty());

    CMidMainBank unopened;
    // An object that was never opened reports -1 fields.
    EXPECT_EQ(unopened.GetInstructionFieldCount(), -1);
}

TEST_F(MainBankInstructionsTest, OnlyOwnersCountAsHavingInstructions) {
    BuildMain();
    InsertInstruction(1, "A", kOwner, 5, 0);
    InsertInstruction(2, "B", kOwner, -1, 1);
    InsertInstruction(3, "C", 4, 5, 0);
    ASSERT_EQ(db.Open(At("MAIN.mdb"), kOwner, false), 1);
    // Only the primary owner counts. kOwner owns A and B, giving 2. User 5 is only secondary on A
    // and C, giving 0. kAllUsers counts all three rows.
    EXPECT_EQ(db.CountUserInstructions(kOwner), 2);
    EXPECT_EQ(db.CountUserInstructions(5), 0);
    EXPECT_EQ(db.CountUserInstructions(user_id::kAllUsers), 3);
}

TEST_F(MainBankInstructionsTest, TheListsFollowTheUsersView) {
    BuildMain();
    InsertInstruction(4, "Delta", kOwner, -1, 0);
    InsertInstruction(2, "Alpha", 8, kOwner, 0);
    InsertInstruction(7, "Charlie", 8, -1, 1);
    InsertInstruction(9, "Hidden", 8, -1, 0);
    ASSERT_EQ(db.Open(At("MAIN.mdb"), kOwner, false), 1);

    CInstructionArray list;
    // kOwner sees Delta as owner, Alpha as secondary and Charlie as public, but not Hidden. Sorted
    // by name, they are numbered 1 to 3, and the list is loaded without contents.
    ASSERT_EQ(db.LoadInstructionList(list), 1);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.GetAt(0)->GetName(), "Alpha");
    EXPECT_EQ(list.GetAt(2)->GetListNumber(), 3);
    EXPECT_TRUE(list.GetAt(0)->GetContents().isEmpty());

    // Another workstation renames one, deletes one and adds one.
    Exec("UPDATE INSTRUCTION SET instruct_name = 'Echo' WHERE instruct_index = 2");
    Exec("DELETE FROM INSTRUCTION WHERE instruct_index = 7");
    InsertInstruction(5, "Bravo", kOwner, -1, 0);
    CInstruction* renamed = list.FindByIndex(2);
    // The refresh keeps existing objects, re-reads them and appends Bravo. Charlie is no longer in
    // the view, so it stays in the list with list number -1.
    ASSERT_EQ(db.RefreshInstructionList(list, kOwner), 1);

    // View order: Bravo (5), Delta (4), Echo (2); Charlie (7) is gone from the view.
    ASSERT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list.FindByIndex(2), renamed);
    EXPECT_EQ(renamed->GetName(), "Echo");
    EXPECT_EQ(renamed->GetListNumber(), 3);
    EXPECT_EQ(renamed->GetAccessState(), kSecondaryAccess);
    EXPECT_EQ(list.FindByIndex(7)->GetListNumber(), -1);
    EXPECT_EQ(list.FindByIndex(5)->GetAccessState(), kPrimaryAccess);
    EXPECT_EQ(list.FindByIndex(4)->GetListNumber(), 2);
    // The array holds Alpha (index 2, now Echo) at 0, Charlie at 1, Delta at 2 and Bravo at 3. The
    // view order Bravo, Delta, Echo therefore gives {3, 2, 0}.
    EXPECT_EQ(list.GetSideIndex(), (std::vector<int>{3, 2, 0}));
}

TEST_F(MainBankInstructionsTest, StampingSetsTheDateUsedAndStoresIt) {
    ASSERT_EQ(OpenMain(kOwner), 1);
    CInstruction instruction = Directions();
    ASSERT_EQ(db.AddInstructionRecord(instruction), 1);
    // The fake clock at 1 Feb 2025 08:30 produces "02/01/25 08:30:00", the MM/DD/YY form the dates
    // use.
    fakes.clock.SetNow(QDateTime(QDate(2025, 2, 1), QTime(8, 30, 0)));
    ASSERT_EQ(db.StampAndUpdateInstruction(instruction, CInstruction::kDateUsed), 1);
    EXPECT_EQ(instruction.GetDateUsed(), "02/01/25 08:30:00");
    CInstruction read;
    ASSERT_EQ(db.GetInstructionRecordByIndex(instruction.GetId(), read), 1);
    EXPECT_EQ(read.GetDateUsed(), "02/01/25 08:30:00");
}

TEST_F(MainBankInstructionsTest, AnUpdateOfALockedRowIsRetriedThenAsked) {
    ASSERT_EQ(OpenMain(kOwner), 1);
    CInstruction instruction = Directions();
    ASSERT_EQ(db.AddInstructionRecord(instruction), 1);
    db.FailLocksAtOnce();
    // While this transaction is open, db's update keeps meeting the lock.
    ASSERT_EQ(ado.BeginTransaction(other), 1); // the other workstation holds the file's write lock
    ASSERT_EQ(ado.ExecuteSQL(other, "UPDATE MAXID SET lastMaxID = 0"), 1);

    fakes.prompt.ExpectYesNo(platform::IDYES);
    fakes.prompt.ExpectYesNo(platform::IDNO);
    instruction.SetName("Locked");
    // Yes and then No give two prompts before E_FAIL. No delay was taken in this case.
    EXPECT_EQ(db.UpdateInstructionWithRetry(instruction), ado::E_FAIL);
    ASSERT_EQ(fakes.prompt.Records().size(), 2u);
    EXPECT_EQ(
        fakes.prompt.Texts().front(),
        "A conflict has occurred while updating the instruction\n\"Locked\".\nThis occurs when two or more "
        "users try to update the\ninstruction at the same time.\nDo you want to retry?");
    EXPECT_EQ(fakes.delay.calls, 0);

    // Once the lock is released, the same update succeeds at once.
    ASSERT_EQ(ado.CommitTransaction(other), 1);
    EXPECT_EQ(db.UpdateInstructionWithRetry(instruction), 1);
    EXPECT_EQ(Count("select * from INSTRUCTION where instruct_name = 'Locked'"), 1);
}

TEST_F(MainBankInstructionsTest, ACreationThatKeepsMeetingATakenIndexAsksTheUser) {
    ASSERT_EQ(OpenMain(kOwner), 1);
    // Another workstation takes every index this one computes, just before it is stored.
    Exec(
        "CREATE TRIGGER taken BEFORE INSERT ON INSTRUCTION WHEN NEW.instruct_name = 'Contested' BEGIN "
        "INSERT INTO INSTRUCTION (instruct_index, instruct_name) VALUES (NEW.instruct_index, 'Theirs'); END");
    // No at the first prompt stops the creation with the integrity-violation result. The table is
    // left empty, the "Theirs" rows included.
    fakes.prompt.ExpectYesNo(platform::IDNO);
    CInstruction instruction = Directions();
    instruction.SetName("Contested");
    EXPECT_EQ(db.CreateInstructionWithRetry(instruction), ado::DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(
        fakes.prompt.Texts(),
        QStringList{"A conflict has occurred while creating a new instruction\n\"Contested\".\nThis occurs "
                    "when two or more users try to create a new\ninstruction at the same time.\nDo you want "
                    "to retry?"});
    EXPECT_EQ(Count("select * from INSTRUCTION"), 0);
}

TEST_F(MainBankInstructionsTest, TheConflictLoopAsksEverySixtyEightConflicts) {
    int attempts = 0;
    fakes.prompt.ExpectYesNo(platform::IDYES);
    fakes.prompt.ExpectYesNo(platform::IDNO);
    // The loop repeats while the attempt returns the conflict code and asks after every 68
    // conflicts. With Yes and then No, that is 2 × 68 = 136 attempts, and the last conflict result
    // is returned.
    EXPECT_EQ(TestMainBank::RetryOnConflict(ado::E_FAIL, 0, "Retry?",
                                            [&] {
                                                ++attempts;
                                                return ado::E_FAIL;
                                            }),
              ado::E_FAIL);
    EXPECT_EQ(attempts, 136);

    // Success or any other result ends the loop at once.
    attempts = 0;
    fakes.prompt.ExpectYesNo(platform::IDYES);
    // One Yes after attempt 68 lets the loop go on, and attempt 70 returns 1, which ends it.
    EXPECT_EQ(TestMainBank::RetryOnConflict(ado::E_FAIL, 0, "Retry?",
                                            [&] { return ++attempts < 70 ? ado::E_FAIL : 1; }),
              1);
    EXPECT_EQ(attempts, 70);
    // A result other than the conflict code ends the loop on the first attempt, before any delay,
    // even with 500 ms given.
    EXPECT_EQ(TestMainBank::RetryOnConflict(ado::E_FAIL, 500, "Retry?", [] { return 11; }), 11);
    EXPECT_EQ(fakes.delay.calls, 0);
}

// --- Upgrades of INSTRUCTION ---------------------------------------------------------------------

TEST_F(MainBankInstructionsTest, TheUpgradesBringABaseTableToTheNewestLayout) {
    const QString path = BuildMain(Layout::Base);
    InsertInstruction(1, "A", kOwner, 5, 0);
    // The 4X upgrade and then the 6.5 upgrade bring a Base INSTRUCTION table to the newest layout.
    ASSERT_EQ(db.Upgrade4XInstructionFields(path), 1);
    ASSERT_EQ(db.Upgrade65InstructionFields(path), 1);
    // The file's tables changed, so the check reads through a new connection.
    other = Connect(path);
    // The existing row keeps secondary slot 1. The added columns take defaults: mask mode and
    // reserved set to 0, csReserved null, and the new secondary slots set to -1.
    EXPECT_EQ(Count("select * from INSTRUCTION where uMaskMode = 0 and uReserved1 = 0 and uReserved2 = 0 and "
                    "csReserved is null and secondary_userid = 5 and secondary2_userid = -1 and "
                    "secondary5_userid = -1"),
              1);
    ASSERT_EQ(db.OpenInFolder(dir.path() + "/", user_id::kAllUsers), 1);
    // After both upgrades the file opens with the newest layout's 15 instruction fields.
    EXPECT_EQ(db.GetInstructionFieldCount(), 15);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

} // namespace
