// The Edit Instruction rules: name and text refusals, what OK stores, who may change what, the
// Protected switch, and the check of the open test's secondary users before its entry is rewritten.
#include "dialogs/EditInstructionForm.h"

#include "model/Instruction.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/UserAccounts.h"

#include <gtest/gtest.h>

namespace {

using platform::IDNO;
using platform::IDYES;

// Matches Ann's account id in the fixture, so the default user in Prepare is the owner.
constexpr int kOwner = 3;
// The original contents; refusals are checked against this value to prove nothing was written.
const QString kText = QStringLiteral("{\\rtf1 Read each question carefully.\\par}");

// Five accounts and three instructions. The one under edit is "Directions" (id 1, owned by Ann,
// with Bo in slot 1 and Cy in slot 2). "Reading" has the same owner, and "Maps" belongs to Bo.
struct Fixture {
    Fixture() {
        testing_support::AddAccounts(users,
                                     {{0, "Administrator"}, {3, "Ann"}, {4, "Bo"}, {5, "Cy"}, {6, "Di"}});
        instruction = Add(1, "Directions", kOwner);
        instruction->SetContents(kText);
        instruction->SetSecondaryUserId(1, 4);
        instruction->SetSecondaryUserId(2, 5);
        Add(2, "Reading", kOwner);
        Add(3, "Maps", 4);
    }
    // The list takes ownership of the record. The returned raw pointer lets the fixture edit the
    // instruction while the list holds it.
    CInstruction* Add(int id, const char* name, int owner) {
        auto record = std::make_unique<CInstruction>();
        record->SetId(id);
        record->SetName(QString::fromLatin1(name));
        record->SetPrimaryUserId(owner);
        CInstruction* added = record.get();
        instructions.Add(std::move(record));
        return added;
    }
    // Init runs last, after every setter, so the form starts from the prepared instruction, list,
    // users and user.
    void Prepare(CEditInstructionForm& form, int userId = kOwner) {
        form.SetInstruction(instruction);
        form.SetInstructionList(&instructions);
        form.SetUserArray(&users);
        form.SetCurrentUserId(userId);
        form.Init();
    }
    CUserArray users;
    CInstructionArray instructions;
    CInstruction* instruction = nullptr;
};

// Each case also turns on public access, clears slot 1 and supplies new contents. A refusal must
// then write none of those values, and must raise exactly one message with its own status.
TEST(EditInstructionFormTest, RefusedNamesAndTextsLeaveTheInstructionAsItWas) {
    struct Case {
        const char* name;
        QString typed;
        bool textEmpty;
        int status;
        QString message;
    };
    // "Twenty-one characters" is 21 characters, one over the limit, and is refused with status 0.
    // " READING " trims to the name of another instruction of the same owner, ignoring case, so it
    // counts as taken.
    const Case cases[] = {
        {"blanks only", "   ", false, 5110, "Instruction name is empty. Please enter an instruction name."},
        {"single quote", "Ann's", false, 5112,
         "Single quote (') is not allowed in the instruction name. Please try again."},
        {"pipe", "A|B", false, 5113, "Pip (|) is not allowed in the instruction name. Please try again."},
        {"too long", "Twenty-one characters", false, 0, "Please enter no more than 20 characters."},
        {"no text", "Fine", true, 5111, "Instruction is empty. Please enter an instruction."},
        {"own name in other case", " READING ", false, 2,
         "Instruction name has already been used. Please try a different name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeServices fakes;
        Fixture f;
        CEditInstructionForm form;
        f.Prepare(form);
        form.SetName(c.typed);
        form.SetPublicReadAccess(true);
        form.SecondaryUsers().SetSelection(1, 0);
        form.SetContents(c.textEmpty ? QString() : QStringLiteral("{\\rtf1 new\\par}"), c.textEmpty);
        fakes.prompt.ExpectOk();
        EXPECT_EQ(form.Submit(), c.status);
        EXPECT_EQ(fakes.prompt.Texts(), QStringList{c.message});
        EXPECT_EQ(f.instruction->GetName(), QStringLiteral("Directions"));
        EXPECT_EQ(f.instruction->GetContents(), kText);
        EXPECT_FALSE(f.instruction->IsPublicUse());
        EXPECT_EQ(f.instruction->GetSecondaryUserId(1), 4);
    }
}

// A successful OK writes the trimmed name, flags, contents and secondary slots. The owner and the
// date used stay as they were, and no message is shown.
TEST(EditInstructionFormTest, OkStoresTheTrimmedNameAndEveryValueButOwnerAndDate) {
    testing_support::FakeServices fakes;
    Fixture f;
    f.instruction->SetDateUsed(QStringLiteral("02/03/04 05:06:07"));
    CEditInstructionForm form;
    f.Prepare(form);
    EXPECT_EQ(form.GetName(), QStringLiteral("Directions"));
    EXPECT_EQ(form.GetContents(), kText);
    EXPECT_EQ(form.GetOwnerName(), QStringLiteral("Ann"));
    EXPECT_EQ(form.GetDateUsed(), QStringLiteral("02/03/04 05:06:07"));
    QStringList offered;
    for (const auto& choice : form.SecondaryUsers().GetChoices())
        offered << choice.name;
    // The choices leave out the owner Ann and the Administrator, so Bo, Cy and Di sit at indexes 1
    // to 3.
    EXPECT_EQ(offered, (QStringList{"<None>", "Bo", "Cy", "Di"}));
    // Slot 2 holds Cy, shown as choice index 2.
    EXPECT_EQ(form.SecondaryUsers().GetSelection(2), 2);

    form.SetName(QStringLiteral("  Maps  ")); // another owner's name is free
    form.SetPublicReadAccess(true);
    form.SetBeginOnNewPage(true);
    form.SecondaryUsers().SetSelection(1, 0);
    // Slot 1 is cleared and slot 3 gets choice 3, which is Di, id 6. Together these give the ids
    // {-1, 5, 6, -1, -1} checked below.
    form.SecondaryUsers().SetSelection(3, 3);
    form.SetContents(QStringLiteral("{\\rtf1 Use a pencil.\\par}"), false);
    ASSERT_EQ(form.Submit(), 1);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{});
    EXPECT_EQ(f.instruction->GetName(), QStringLiteral("Maps"));
    EXPECT_TRUE(f.instruction->IsPublicUse());
    EXPECT_TRUE(f.instruction->IsBeginOnNewPage());
    EXPECT_EQ(f.instruction->GetContents(), QStringLiteral("{\\rtf1 Use a pencil.\\par}"));
    EXPECT_EQ(f.instruction->GetSecondaryUserIds(), (std::array<int, 5>{-1, 5, 6, -1, -1}));
    EXPECT_EQ(f.instruction->GetPrimaryUserId(), kOwner);
    EXPECT_EQ(f.instruction->GetDateUsed(), QStringLiteral("02/03/04 05:06:07"));
}

// Checks access by role. OK is enabled only for the owner or a secondary user of an unused
// instruction. The owner controls follow ownership alone. The guard button is shown only to the
// owner of a used instruction, unless it was opened from a test that has versions. The guard is on
// exactly when the instruction has been used.
TEST(EditInstructionFormTest, WhoMayChangeWhat) {
    struct Case {
        const char* name;
        int userId;
        bool publicUse;
        bool used;
        bool openedFromTest;
        int testVersions;
        bool okEnabled;
        bool ownerControls;
        bool switchShown;
    };
    const Case cases[] = {
        {"owner", kOwner, false, false, false, 0, true, true, false},
        {"owner of a used instruction", kOwner, false, true, false, 0, false, true, true},
        {"owner from a test without versions", kOwner, false, true, true, 0, false, true, true},
        {"owner from a test with versions", kOwner, false, true, true, 3, false, true, false},
        {"owner of a used one outside the test", kOwner, false, true, false, 3, false, true, true},
        {"secondary user", 4, false, false, false, 0, true, false, false},
        {"secondary user of a used instruction", 4, false, true, false, 0, false, false, false},
        {"public access only", 6, true, false, false, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeServices fakes;
        Fixture f;
        f.instruction->SetPublicUse(c.publicUse ? 1 : 0);
        if (c.used)
            f.instruction->SetDateUsed(QStringLiteral("02/03/04 05:06:07"));
        f.instruction->SetOpenedFromTest(c.openedFromTest);
        // The version count matters only when the instruction is marked as opened from a test, as
        // the last two owner cases show.
        CTest test;
        test.SetVersionCount(c.testVersions);
        CEditInstructionForm form;
        form.SetCurrentTest(&test);
        f.Prepare(form, c.userId);
        EXPECT_EQ(form.IsOkEnabled(), c.okEnabled);
        EXPECT_EQ(form.AreOwnerControlsEnabled(), c.ownerControls);
        EXPECT_EQ(form.IsProtectButtonVisible(), c.switchShown);
        EXPECT_EQ(form.IsProtected(), c.used);
    }
}

// Declining returns 2 and keeps the guard on. Confirming returns 1 and enables OK. Switching the
// guard back on returns 1 with no prompt, so two prompts were queued but only one was raised. No
// is the default button, and the date used is never cleared.
TEST(EditInstructionFormTest, TheOwnerLiftsTheGuardOnlyAfterConfirming) {
    testing_support::FakeServices fakes;
    Fixture f;
    f.instruction->SetDateUsed(QStringLiteral("02/03/04 05:06:07"));
    CEditInstructionForm form;
    f.Prepare(form);
    EXPECT_EQ(form.GetProtectButtonText(), QStringLiteral("Protected"));

    fakes.prompt.ExpectYesNo(IDNO);
    EXPECT_EQ(form.ToggleProtected(), 2);
    EXPECT_TRUE(form.IsProtected());
    EXPECT_FALSE(form.IsOkEnabled());

    fakes.prompt.ExpectYesNo(IDYES);
    EXPECT_EQ(form.ToggleProtected(), 1);
    EXPECT_TRUE(form.IsOkEnabled());
    EXPECT_EQ(form.GetProtectButtonText(), QStringLiteral("Unprotected"));

    EXPECT_EQ(form.ToggleProtected(), 1); // switching the guard back on asks nothing
    EXPECT_FALSE(form.IsOkEnabled());
    EXPECT_EQ(form.GetProtectButtonText(), QStringLiteral("Protected"));

    ASSERT_EQ(fakes.prompt.Records().size(), 2u);
    EXPECT_EQ(fakes.prompt.Records()[0].text, CEditInstructionForm::kUnprotectQuestion);
    EXPECT_EQ(fakes.prompt.Records()[0].defaultButton, IDNO);
    EXPECT_EQ(f.instruction->GetDateUsed(), QStringLiteral("02/03/04 05:06:07"));
}

// The open test "Midterm" holds this instruction and another owner's instruction of the same name.
TEST(EditInstructionFormTest, TheOpenTestsUsersKeepTheirAccess) {
    // Shown when the instruction under edit is an entry of the open test; the user answers Yes or
    // No.
    const QString warning =
        "Warning: The instruction has been used in the test \"Midterm\", that is currently "
        "open.\nSaving changes to the instruction may effect the overall test and will "
        "require modification.\n\nDo you want to continue?";
    // %1 takes the slot number and %2 the user's name.
    const QString reassign =
        "Reassigning secondary user #%1 of this instruction will effect\nthe currently "
        "opened test \"Midterm\",\nbecause the secondary user \"%2\"\nhas access to the "
        "test but not to the instruction.\n\nPlease modify this users test access before "
        "changing their\naccess to the instruction.";
    // A test user who is not an account stops the check with 7023 for slot 1 and 9546 for other
    // slots, and only the latter names the slot. Clearing Cy's slot while Cy can use the test is
    // refused with 2 before any warning. A declined warning also returns 2. When everything passes
    // and Yes is given, a missing test file gives 1000.
    struct Case {
        const char* name;
        int instructionId;
        bool makePublic;
        std::array<int, 5> testUsers;
        int clearedSlot; // the instruction's secondary user the user sets to "<None>" (0: none)
        int answer;      // to the warning, 0 when none is expected
        int status;
        QStringList texts;
    };
    const Case cases[] = {
        {"made public: no check", 1, true, {6, -1, -1, -1, -1}, 0, 0, 1, {}},
        {"not in the test", 2, false, {6, -1, -1, -1, -1}, 0, 0, 1, {}},
        {"test user 2 loses access", 1, false, {4, 5, -1, -1, -1}, 2, 0, 2, {reassign.arg(2).arg("Cy")}},
        {"test user 1 not in the list",
         1,
         false,
         {42, -1, -1, -1, -1},
         0,
         0,
         7023,
         {"Error retrieving secondary user. (Internal Logic error)"}},
        {"test user 3 not in the list",
         1,
         false,
         {4, -1, 42, -1, -1},
         0,
         0,
         9546,
         {"Error retrieving secondary user #3. (Internal Logic error)"}},
        {"warning declined", 1, false, {4, 5, -1, -1, -1}, 0, IDNO, 2, {warning}},
        {"test file not open",
         1,
         false,
         {kOwner, -1, -1, -1, -1},
         1,
         IDYES,
         1000,
         {warning, "pcMidTestEx is not available. (Test is not opened) (Internal logic error)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeServices fakes;
        Fixture f;
        f.instruction->SetId(c.instructionId);
        CTest test;
        test.SetName(QStringLiteral("Midterm"));
        for (int slot = 1; slot <= 5; ++slot)
            test.SetSecondaryUserId(slot, c.testUsers[slot - 1]);
        // Two entries share the name "Directions": one built from this instruction (id 1) and one
        // from Bo's instruction (id 9). An instruction with id 2 is therefore not in the test.
        CInstruction original = *f.instruction;
        original.SetId(1);
        CInstruction others = original;
        others.SetId(9);
        others.SetPrimaryUserId(4);
        for (const CInstruction* source : {&original, &others}) {
            auto entry = std::make_unique<CTestQuestion>();
            entry->InitFromInstruction(*source);
            entry->SetDateModified(QStringLiteral("01/01/01 00:00:00"));
            test.AddTestQuestion(std::move(entry), -1);
        }
        CEditInstructionForm form;
        form.SetCurrentTest(&test);
        f.Prepare(form);
        form.SetName(QStringLiteral("Directions II")); // renamed: still the test's entry
        form.SetPublicReadAccess(c.makePublic);
        if (c.clearedSlot)
            form.SecondaryUsers().SetSelection(c.clearedSlot, 0);
        form.SetContents(kText, false);
        // Queues one answer per expected message: the given Yes or No for the first when a warning
        // is expected, and OK for the rest. "test file not open", for example, queues Yes and then
        // OK.
        for (int i = 0; i < static_cast<int>(c.texts.size()); ++i) {
            if (c.answer && i == 0)
                fakes.prompt.ExpectYesNo(c.answer);
            else
                fakes.prompt.ExpectOk();
        }
        EXPECT_EQ(form.Submit(), c.status);
        EXPECT_EQ(fakes.prompt.Texts(), c.texts);
        // The form writes the new name only when Submit returns 1.
        EXPECT_EQ(f.instruction->GetName(), c.status == 1 ? "Directions II" : "Directions");
        // In every case, accepted ones included, the form itself leaves both entries' names and
        // dates exactly as they were built.
        for (int i = 0; i < 2; ++i) {
            const CTestQuestion* entry = test.GetTestQuestion(i);
            EXPECT_EQ(entry->GetName(), QStringLiteral("Directions")) << i;
            EXPECT_EQ(entry->GetDateModified(), QStringLiteral("01/01/01 00:00:00")) << i;
        }
    }
}

} // namespace
