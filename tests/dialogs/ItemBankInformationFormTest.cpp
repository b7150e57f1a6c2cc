// The item-bank information rules: name refusals, the secondary-user and public-access questions,
// duplicates per owner, the owner's view and a new item bank's file name.
#include "dialogs/ItemBankInformationForm.h"

#include "model/AttributePack.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "tests/support/CategoryPacks.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/UserAccounts.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::IDNO;
using platform::IDYES;

// Checks the item bank information rules on the form objects alone, without widgets. Each test
// wires a Fixture's users and banks into a full or brief form, calls Init, edits through setters
// and calls Submit. Submit returns 1 when the edits are stored in the bank and another code when
// they are refused or declined. Each message box is answered through FakeServices and its text is
// compared word for word. Every Prepare call makes kOwner the current user, so the owner's rules
// apply unless a test wires the form up by hand.
constexpr int kOwner = 3;

// Administrator, the owner Ann (3) and the accounts Bo (4), Cy (5), Di (6).
void AddUsers(CUserArray& users) {
    testing_support::AddAccounts(users, {{0, "Administrator"}, {3, "Ann"}, {4, "Bo"}, {5, "Cy"}, {6, "Di"}});
}

// Every bank made here gets the same path. Only the new-bank test relies on a path, and it builds
// its own bank.
std::unique_ptr<CItemBank> MakeBank(int id, const QString& name, int owner) {
    auto bank = std::make_unique<CItemBank>();
    bank->SetId(id);
    bank->SetName(name);
    bank->SetPrimaryUserId(owner);
    bank->SetPath(QStringLiteral("U0000003\\I1234567"));
    return bank;
}

struct Fixture {
    Fixture() {
        AddUsers(users);
        // Algebra belongs to the owner and Geometry to Bo, so a name matching Algebra clashes for
        // the owner while one matching Geometry does not.
        banks.Add(MakeBank(1, QStringLiteral("Algebra"), kOwner));
        banks.Add(MakeBank(2, QStringLiteral("Geometry"), 4));
        bank = banks.GetAt(0);
        // Secondary slots 1 to 3 hold Bo, Cy and Di, the ids 4, 5 and 6.
        bank->SetSecondaryUserId(1, 4);
        bank->SetSecondaryUserId(2, 5);
        bank->SetSecondaryUserId(3, 6);
    }
    // A template, so the same setup serves both the full and the brief form. Init runs only after
    // every input is set.
    template <typename Form>
    void Prepare(Form& form) {
        form.SetItemBank(bank);
        form.SetUserList(&users);
        form.SetItemBankList(&banks);
        form.SetCurrentUserId(kOwner);
        form.Init();
    }
    CUserArray users;
    CItemBankArray banks;
    CItemBank* bank = nullptr;
};

TEST(ItemBankInformationFormTest, NameRefusals) {
    struct Case {
        const char* name;
        bool brief;
        QString typed;
        int status;
        QString message;
    };
    const QString empty = "Item bank name is empty. Please enter an item bank name.";
    const QString quote = "Single quote (') is not allowed in the item bank name. Please try again.";
    // Status 5104 is the empty-name refusal, 5105 a forbidden character, 5106 the brief form's
    // pipe refusal, 0 a name over 50 characters, and 1 a stored name. The brace and full-stop
    // cases show that the first forbidden character in the text is the one named. The brief form
    // checks only blanks, quotes and pipes, so "a.b" passes.
    const Case cases[] = {
        {"blank", false, "   ", 5104, empty},
        {"full stop", false, "Unit 1.2", 5105,
         "The character (.) is not allowed in the item bank name. Please try again."},
        {"first forbidden character", false, "a{b}c/d", 5105,
         "The character ({) is not allowed in the item bank name. Please try again."},
        {"double quote", false, "say \"hi\"", 5105,
         "The character (\") is not allowed in the item bank name. Please try again."},
        {"quote", false, "Ann's", 5105, quote},
        {"other owner's name is free", false, "geometry", 1, {}},
        {"own duplicate in other case", false, " ALGEBRA2 ", 1, {}},
        {"too long", false, QString(51, u'n'), 0, "Please enter no more than 50 characters."},
        {"brief blank", true, "", 5104, empty},
        {"brief quote", true, "x'", 5105, quote},
        {"brief pipe", true, "a|b", 5106, "Pip (|) is not allowed in the item bank name. Please try again."},
        {"brief leaves other characters to its caller", true, "a.b", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeServices fakes;
        Fixture f;
        // Algebra2 belongs to account 9, not the owner, so " ALGEBRA2 " is free. Only a clash with
        // the current owner's own banks is refused.
        f.banks.Add(MakeBank(3, QStringLiteral("Algebra2"), 9));
        // A box is queued only when a message is expected; the Texts check below then confirms
        // that no other box appeared.
        if (!c.message.isEmpty())
            fakes.prompt.ExpectOk();
        // CItemBankInformationForm converts to a pointer to the brief form, so one pointer holds
        // either kind. The full-form cases still expect the full form's own refusals through it.
        std::unique_ptr<CItemBankInformationBriefForm> form;
        if (c.brief)
            form = std::make_unique<CItemBankInformationBriefForm>();
        else
            form = std::make_unique<CItemBankInformationForm>();
        f.Prepare(*form);
        form->SetName(c.typed);
        EXPECT_EQ(form->Submit(), c.status);
        EXPECT_EQ(fakes.prompt.Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        // A stored name is the typed text trimmed, so " ALGEBRA2 " becomes "ALGEBRA2". Any refusal
        // keeps "Algebra".
        EXPECT_EQ(f.bank->GetName(), c.status == 1 ? c.typed.trimmed() : QStringLiteral("Algebra"));
    }
}

TEST(ItemBankInformationFormTest, ADuplicateOfTheSameOwnerPutsTheOldNameBack) {
    testing_support::FakeServices fakes;
    Fixture f;
    f.banks.Add(MakeBank(3, QStringLiteral("Calculus"), kOwner));
    CItemBankInformationForm form;
    f.Prepare(form);
    // CALCULUS matches the owner's own Calculus bank regardless of case, so it is refused.
    form.SetName(QStringLiteral("CALCULUS"));
    // The description is set together with the name to show that a refused OK stores neither.
    form.SetDescription(QStringLiteral("not stored"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Submit(), form.kNameAlreadyUsed);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CItemBankInformationForm::kDuplicateNameMessage});
    EXPECT_EQ(f.bank->GetName(), QStringLiteral("Algebra"));
    EXPECT_TRUE(f.bank->GetDescription().isEmpty());
}

TEST(ItemBankInformationFormTest, SecondaryUserChangesAskOneQuestionWithTheResetListFirst) {
    testing_support::FakeServices fakes;
    Fixture f;
    CItemBankInformationForm form;
    f.Prepare(form);
    // Boxes hold "<None>", Bo, Cy, Di: neither the owner nor the Administrator.
    ASSERT_EQ(form.SecondaryUsers().GetChoices().size(), 4u);
    EXPECT_EQ(form.SecondaryUsers().GetChoices()[1].name, QStringLiteral("Bo"));
    EXPECT_EQ(form.GetOwnerName(), QStringLiteral("Ann"));
    // SetSelection takes a slot number and a position in the choices, where position 0 is <None>
    // and position 1 is Bo.
    form.SecondaryUsers().SetSelection(1, 0); // Bo reset
    form.SecondaryUsers().SetSelection(2, 0); // Cy reset
    form.SecondaryUsers().SetSelection(3, 1); // Di changed to Bo
    fakes.prompt.ExpectYesNo(IDNO);
    // All three edits produce a single question: the reset users come first, then the changed one.
    // One No leaves every slot as it was.
    EXPECT_EQ(form.Submit(), form.kDeclined);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{
                  "Resetting this secondary user will invalidate\nany test using this item bank.  Secondary "
                  "user:\nBo\nCy\nChanging this secondary user will invalidate\nthe test using this item "
                  "bank.  Secondary user:\nDi\nDo you want to continue?"});
    EXPECT_EQ(f.bank->GetSecondaryUserId(1), 4);
    // Yes on the second Submit stores all three edits: slots 1 and 2 become -1, and slot 3 becomes
    // Bo's id 4.
    fakes.prompt.ExpectYesNo(IDYES);
    EXPECT_EQ(form.Submit(), 1);
    EXPECT_EQ(f.bank->GetSecondaryUserId(1), -1);
    EXPECT_EQ(f.bank->GetSecondaryUserId(2), -1);
    EXPECT_EQ(f.bank->GetSecondaryUserId(3), 4);
}

TEST(ItemBankInformationFormTest, PublicAccessDecidesWhichQuestionIsAsked) {
    {
        SCOPED_TRACE("turned on: no secondary-user question");
        testing_support::FakeServices fakes;
        Fixture f;
        CItemBankInformationForm form;
        f.Prepare(form);
        form.SecondaryUsers().SetSelection(1, 0);
        // With public read access turned on, resetting a secondary user asks nothing, and Submit
        // stores both edits.
        form.SetPublicReadAccess(true);
        EXPECT_EQ(form.Submit(), 1);
        EXPECT_TRUE(f.bank->IsPublicUse());
        EXPECT_EQ(f.bank->GetSecondaryUserId(1), -1);
    }
    {
        SCOPED_TRACE("turned off: the public-access question");
        testing_support::FakeServices fakes;
        Fixture f;
        // The bank starts public, so turning access off raises the public-access question instead.
        // No keeps the bank public.
        f.bank->SetPublicUse(1);
        CItemBankInformationForm form;
        f.Prepare(form);
        form.SetPublicReadAccess(false);
        fakes.prompt.ExpectYesNo(IDNO);
        EXPECT_EQ(form.Submit(), form.kDeclined);
        EXPECT_EQ(fakes.prompt.Texts(), QStringList{CItemBankInformationForm::kPublicAccessQuestion});
        EXPECT_TRUE(f.bank->IsPublicUse());
    }
}

TEST(ItemBankInformationFormTest, TheOwnerIsToldOfDeletedSecondaryUsersAndOnlyOkResetsThem) {
    struct Case {
        const char* what;
        bool ok;
        int stored; // slot 4 afterwards
    };
    const Case cases[] = {{"cancel keeps the slot", false, 42}, {"OK resets it without asking", true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FakeServices fakes;
        Fixture f;
        // Id 42 belongs to no listed account, so Init treats slot 4 as a deleted account.
        f.bank->SetSecondaryUserId(4, 42); // an account no longer listed
        CItemBankInformationForm form;
        // The box is queued before Prepare because Init, not Submit, shows this notice to the
        // owner.
        fakes.prompt.ExpectOk();
        f.Prepare(form);
        EXPECT_EQ(fakes.prompt.Texts(),
                  QStringList{"Secondary user #4 has been deleted by the Administrator\nand is no longer "
                              "associated to this item bank.\nPlease verify the new secondary user setting "
                              "and\nsave the new item bank information.\n"});
        EXPECT_TRUE(form.IsOkEnabled());
        // The form already shows slot 4 as empty, while the bank keeps 42 until a Submit stores
        // the reset.
        EXPECT_EQ(form.SecondaryUsers().GetChosenUserId(4), -1);
        if (c.ok) {
            EXPECT_EQ(form.Submit(), 1);
        }
        EXPECT_EQ(f.bank->GetSecondaryUserId(4), c.stored);
        EXPECT_EQ(f.bank->GetSecondaryUserId(1), 4); // the other slots as they were
        // Only the notice appeared in either case; storing the reset on OK asks no question.
        EXPECT_EQ(fakes.prompt.Texts().size(), 1);
    }
}

TEST(ItemBankInformationFormTest, ANonOwnerSeesTheRecordReadOnly) {
    testing_support::FakeServices fakes;
    Fixture f;
    f.bank->SetSecondaryUserId(4, 42);
    CItemBankInformationForm form;
    // This test skips Prepare so the current user can be Bo (4) rather than the owner, and it
    // gives no item bank list.
    form.SetItemBank(f.bank);
    form.SetUserList(&f.users);
    form.SetCurrentUserId(4);
    form.Init();
    EXPECT_TRUE(fakes.prompt.Records().empty()); // only the owner is told of deleted accounts
    EXPECT_FALSE(form.IsOkEnabled());
    EXPECT_TRUE(form.IsNameReadOnly());
    EXPECT_FALSE(form.AreOwnerControlsEnabled());

    // The brief form also disables OK for a non-owner.
    CItemBankInformationBriefForm brief;
    brief.SetItemBank(f.bank);
    brief.SetUserList(&f.users);
    brief.SetCurrentUserId(4);
    brief.Init();
    EXPECT_FALSE(brief.IsOkEnabled());
}

TEST(ItemBankInformationFormTest, AnEarlierFormatKeepsTwentyCharacters) {
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "earlier" : "current");
        testing_support::FakeServices fakes;
        Fixture f;
        // Reserved value 5 marks an earlier format, and kCurrentFormat marks the current one.
        f.bank->SetReserved(earlier ? 5 : CItemBank::kCurrentFormat);
        CItemBankInformationForm form;
        f.Prepare(form);
        EXPECT_EQ(form.GetNameLimit(), earlier ? 20 : 50);
        EXPECT_EQ(form.IsEarlierFormatNoticeShown(), earlier);
        // Twenty-one characters exceed the earlier limit of 20 but fit the current limit of 50.
        // Only the earlier format refuses the name, with one OK box.
        form.SetName(QString(21, u'n'));
        if (earlier)
            fakes.prompt.ExpectOk();
        EXPECT_EQ(form.Submit(), earlier ? form.kEarlierFormatNameTooLong : 1);
    }
}

TEST(ItemBankInformationFormTest, AttributesShowAndStoreTheChosenEntries) {
    testing_support::FakeServices fakes;
    Fixture f;
    CAttributePack attributes;
    testing_support::FillCategories(attributes, QStringLiteral("Label %1"),
                                    {{"<None>", 0}, {"Ohio", 5}, {"Texas", 9}});
    // Attribute slots hold stored values, not positions: 9 is Texas, which the form shows at
    // position 2.
    f.bank->SetAttributeIndex(2, 9);
    f.bank->SetAttributeIndex(3, 77); // no such entry: nothing selected, the value kept
    CItemBankInformationForm form;
    form.SetAttributeSet(&attributes);
    f.Prepare(form);
    EXPECT_EQ(form.GetAttributeLabel(2), QStringLiteral("Label 2:"));
    EXPECT_EQ(form.GetAttributeSelection(1), 0);
    EXPECT_EQ(form.GetAttributeSelection(2), 2);
    // -1 means no entry is selected, because 77 matches none of the values 0, 5 and 9.
    EXPECT_EQ(form.GetAttributeSelection(3), -1);
    // Position 1 is Ohio, so category 1 is stored as 5.
    form.SetAttributeSelection(1, 1);
    ASSERT_EQ(form.Submit(), 1);
    EXPECT_EQ(f.bank->GetAttributeIndex(1), 5);
    EXPECT_EQ(f.bank->GetAttributeIndex(2), 9);
    // The unmatched value 77 comes back unchanged because its selection was never touched.
    EXPECT_EQ(f.bank->GetAttributeIndex(3), 77);
}

TEST(ItemBankInformationFormTest, ANewItemBankGetsAFileNameInItsFolder) {
    testing_support::FakeServices fakes;
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("U0000003")));
    const QString dataFolder = data.path() + u'/';
    Fixture f;
    CItemBank fresh;
    fresh.SetPrimaryUserId(kOwner);
    // A path ending at the owner's folder tells the form where to create the new file.
    fresh.SetPath(QStringLiteral("U0000003\\"));
    CItemBankInformationBriefForm form;
    form.SetItemBank(&fresh);
    form.SetUserList(&f.users);
    form.SetItemBankList(&f.banks);
    form.SetCurrentUserId(kOwner);
    form.SetNewItemBank(1);
    form.SetDataFolder(dataFolder);
    form.Init();
    // GetPath shows the absolute folder: the data folder plus the relative path with forward
    // slashes.
    EXPECT_EQ(form.GetPath(), dataFolder + QStringLiteral("U0000003/"));
    form.SetName(QStringLiteral("Imported"));
    ASSERT_EQ(form.Submit(), 1);
    EXPECT_TRUE(fresh.GetPath().startsWith(QStringLiteral("U0000003\\I"))) << fresh.GetPath().toStdString();
    // The generated path has the same length as the fixture's "U0000003\I1234567".
    EXPECT_EQ(fresh.GetPath().size(), QStringLiteral("U0000003\\I1234567").size());
    EXPECT_EQ(u'I' + fresh.GetBaseName(), fresh.GetPath().mid(9));
    EXPECT_TRUE(QFileInfo::exists(dataFolder + QStringLiteral("U0000003/I") + fresh.GetBaseName() +
                                  QStringLiteral(".MDB")));
}

} // namespace
