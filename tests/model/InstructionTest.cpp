/*
 * Checks CInstruction as a plain value: its defaults, how the access state follows the current
 * user and prefixes the display name, the bits behind its page and transfer flags, date stamping
 * from the fake clock, and which fields CopyFrom carries and Compare weighs. Secondary user slots
 * run from 1 to 5; anything outside is ignored when set and reads back as -1 or empty.
 */
#include "model/Instruction.h"

#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

namespace {

TEST(InstructionTest, NewInstructionDefaults) {
    CInstruction instruction;
    EXPECT_EQ(instruction.GetPrimaryUserId(), -1);
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(instruction.GetSecondaryUserId(slot), -1);
    EXPECT_EQ(instruction.GetListNumber(), -1);
    EXPECT_EQ(instruction.GetAccessState(), 0);
    EXPECT_EQ(instruction.GetMaskMode(), 0u);
    EXPECT_FALSE(instruction.HasDateUsed());
    // Both runtime words start at 1, not 0, and the transfer choice starts as skipped.
    EXPECT_EQ(instruction.GetRuntimeWord1(), 1);
    EXPECT_EQ(instruction.GetRuntimeWord2(), 1);
    EXPECT_TRUE(instruction.IsTransferSkipped());
}

TEST(InstructionTest, AccessStateAndDisplayName) {
    CInstruction instruction;
    instruction.SetName("Directions");
    instruction.SetPrimaryUserId(4);
    instruction.SetSecondaryUserId(3, 7);
    instruction.SetPublicUse(1);
    struct Case {
        int user;
        int state;
        const char* shown;
    };
    // User 4 owns it (state 1, [PR]), user 7 is in secondary slot 3 (state 2, [SE]), and user 9
    // sees the public instruction with state 0 and [PB].
    const Case cases[] = {{4, 1, "[PR] Directions"}, {7, 2, "[SE] Directions"}, {9, 0, "[PB] Directions"}};
    for (const Case& c : cases) {
        instruction.UpdateAccessState(c.user);
        EXPECT_EQ(instruction.GetAccessState(), c.state) << c.user;
        EXPECT_EQ(instruction.GetDisplayName(true), c.shown);
    }
    // HasNoOwnerAccess holds while the state is 0 from the last case.
    EXPECT_TRUE(instruction.HasNoOwnerAccess());
    instruction.SetPublicUse(0);
    instruction.UpdateAccessState(9);
    EXPECT_EQ(instruction.GetAccessState(), 0); // private: no separate state
    EXPECT_EQ(instruction.GetDisplayName(false), "Directions");
    // A state outside the known ones shows as [XX].
    instruction.SetAccessState(-1);
    EXPECT_EQ(instruction.GetDisplayName(true), "[XX] Directions");
}

TEST(InstructionTest, FlagsTouchOnlyTheirBits) {
    CInstruction instruction;
    // 0x05 sets bits 0 and 2; begin-on-new-page is bit 0, so clearing it leaves 0x04.
    instruction.SetMaskMode(0x05);
    EXPECT_TRUE(instruction.IsBeginOnNewPage());
    instruction.SetBeginOnNewPage(false);
    EXPECT_EQ(instruction.GetMaskMode(), 0x04u);

    instruction.SetTransferAdd(true);
    EXPECT_TRUE(instruction.IsTransferAdd());
    // Clearing replace after setting add returns the choice to skipped, so add and replace are not
    // independent bits.
    instruction.SetTransferReplace(false);
    EXPECT_TRUE(instruction.IsTransferSkipped());
    instruction.SetTransferReplace(true);
    EXPECT_TRUE(instruction.IsTransferReplace());

    instruction.SetPendingMainUpdate(true);
    instruction.SetSkippedInMigration(true);
    // Clearing one runtime flag leaves the other set.
    instruction.SetPendingMainUpdate(false);
    EXPECT_FALSE(instruction.IsPendingMainUpdate());
    EXPECT_TRUE(instruction.IsSkippedInMigration());
}

TEST(InstructionTest, StampDatesOnlyForTheUsedBit) {
    testing_support::FakeServices fakes;
    fakes.clock.SetNow(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
    CInstruction instruction;
    // Every bit except kDateUsed: no date is stamped.
    instruction.StampDates(~CInstruction::kDateUsed);
    EXPECT_FALSE(instruction.HasDateUsed());
    instruction.StampDates(CInstruction::kDateUsed);
    EXPECT_EQ(instruction.GetDateUsed(), "12/31/23 23:59:58");
}

TEST(InstructionTest, CopyAndCompare) {
    CInstruction source;
    source.SetName("Part One");
    source.SetContents("{\\rtf1 Read}");
    source.SetId(12);
    source.SetPrimaryUserId(3);
    source.SetSecondaryUserId(5, 8);
    source.SetPublicUse(1);
    source.SetMaskMode(1);
    source.SetDateUsed("05/06/24 10:00:00");
    source.SetListNumber(4);
    source.SetSecondaryUserName(1, "bob");

    CInstruction copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetName(), "Part One");
    EXPECT_EQ(copy.GetContents(), "{\\rtf1 Read}");
    EXPECT_EQ(copy.GetId(), 12);
    EXPECT_EQ(copy.GetPrimaryUserId(), 3);
    EXPECT_EQ(copy.GetSecondaryUserId(5), 8);
    EXPECT_TRUE(copy.IsPublicUse());
    EXPECT_TRUE(copy.IsBeginOnNewPage());
    EXPECT_EQ(copy.GetDateUsed(), "05/06/24 10:00:00");
    EXPECT_EQ(copy.GetListNumber(), -1);                 // run time: not copied
    EXPECT_TRUE(copy.GetSecondaryUserName(1).isEmpty()); // travel names: not copied
    EXPECT_EQ(copy.Compare(source), CInstruction::kSame);

    copy.SetName("PART ONE");
    copy.SetContents("other");
    // Compare ignores case in the name and ignores the contents.
    EXPECT_EQ(copy.Compare(source), CInstruction::kSame);
    copy.SetDateUsed("5/6/24 10:00:00");
    // Dates compare by their time, so a missing leading zero still matches.
    EXPECT_EQ(copy.Compare(source), CInstruction::kSame);
    copy.SetDateUsed("05/06/24 10:00:01");
    // A date one second apart, or an empty one, gives kDifferentDate.
    EXPECT_EQ(copy.Compare(source), CInstruction::kDifferentDate);
    copy.SetDateUsed("");
    EXPECT_EQ(copy.Compare(source), CInstruction::kDifferentDate);
    copy.SetPublicUse(0);
    // A change in public use, like a change of name, outweighs the date and gives kDifferent.
    EXPECT_EQ(copy.Compare(source), CInstruction::kDifferent);
    copy.SetPublicUse(1);
    copy.SetName("Part Two");
    EXPECT_EQ(copy.Compare(source), CInstruction::kDifferent);
}

TEST(InstructionTest, SlotsOutsideOneToFiveAreRefused) {
    CInstruction instruction;
    instruction.SetSecondaryUserId(0, 5);
    instruction.SetSecondaryUserId(6, 5);
    instruction.SetSecondaryUserName(6, "x");
    EXPECT_EQ(instruction.GetSecondaryUserId(0), -1);
    EXPECT_EQ(instruction.GetSecondaryUserId(6), -1);
    EXPECT_TRUE(instruction.GetSecondaryUserName(6).isEmpty());
    instruction.SetContents("text");
    instruction.ReleaseContents();
    EXPECT_TRUE(instruction.GetContents().isEmpty());
}

} // namespace
