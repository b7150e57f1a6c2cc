// The logged-in user's lists, the objectives and questions loaded on demand, and the checks before
// another owner's item bank or test is used.
#include "database/MidItemBankEx.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "tests/support/datafolder/SystemTestSupport.h"

namespace {

using system_testing::BankSystemTest;
using system_testing::MainFile;
using system_testing::SecondaryUsers;
using system_testing::TestListFile;

// Pat owns an item bank, a test and an instruction shared with Lee; Lee is logged in.
class AccessTest : public BankSystemTest {
protected:
    // Lee sits in one of Pat's five secondary-user slots for the bank and the test; -1 marks an
    // empty slot. Pat's private instruction is added but not kept, because Lee must never see it.
    void SetUp() override {
        BankSystemTest::SetUp();
        pat = AddUser(QStringLiteral("Pat"));
        lee = AddUser(QStringLiteral("Lee"));
        const SecondaryUsers sharedWithLee{-1, -1, lee, -1, -1};
        patsBank = AddItemBank(QStringLiteral("Biology"), pat, sharedWithLee);
        leesBank = AddItemBank(QStringLiteral("Chemistry"), lee);
        patsTest = AddTest(QStringLiteral("Midterm"), pat, {}, sharedWithLee, 2);
        leesTest = AddTest(QStringLiteral("Quiz"), lee);
        ownInstruction = AddInstruction(QStringLiteral("Own"), lee);
        sharedInstruction = AddInstruction(QStringLiteral("Shared"), pat, {-1, -1, -1, -1, lee});
        publicInstruction =
            AddInstruction(QStringLiteral("Public"), pat, system_testing::kNoSecondaryUsers, true);
        AddInstruction(QStringLiteral("Private"), pat);
        ASSERT_EQ(LogIn(lee), 1);
    }

    // Rewrites the stored row directly, behind the loaded list, so only a check that re-reads the
    // row notices the change.
    void SetBankSharing(int bankIndex, int secondary, bool publicUse) {
        Execute(
            MainFile(data),
            QStringLiteral("UPDATE MAIN SET secondary3_userid = ?1, public_use = ?2 WHERE bank_index = ?3"),
            {secondary, publicUse ? 1 : 0, bankIndex});
    }
    // Does the same for a test's owner and secondary user.
    void SetTestOwners(int testIndex, int owner, int secondary) {
        Execute(TestListFile(data),
                QStringLiteral(
                    "UPDATE TESTLIST SET primary_userid = ?1, secondary3_userid = ?2 WHERE test_index = ?3"),
                {owner, secondary, testIndex});
    }

    int pat = 0;
    int lee = 0;
    int patsBank = 0;
    int leesBank = 0;
    int patsTest = 0;
    int leesTest = 0;
    int ownInstruction = 0;
    int sharedInstruction = 0;
    int publicInstruction = 0;
};

// The expected states trace a mapping: an own item gives 1, one shared with Lee gives 2, a public
// one gives 0, and an item with no access for that user gives -1.
TEST_F(AccessTest, EveryListCarriesTheUsersAccessState) {
    EXPECT_EQ(Bank(patsBank)->GetAccessState(), 2);
    EXPECT_EQ(Bank(leesBank)->GetAccessState(), 1);
    EXPECT_EQ(Test(patsTest)->GetAccessState(), 2);
    EXPECT_EQ(Test(leesTest)->GetAccessState(), 1);
    const CInstructionArray& instructions = *system->GetInstructionList();
    // Three of the four instructions are listed, because Pat's private one is left out for Lee.
    ASSERT_EQ(instructions.GetSize(), 3) << "the private instruction of another user is not listed";
    EXPECT_EQ(instructions.FindByIndex(ownInstruction)->GetAccessState(), 1);
    EXPECT_EQ(instructions.FindByIndex(sharedInstruction)->GetAccessState(), 2);
    EXPECT_EQ(instructions.FindByIndex(publicInstruction)->GetAccessState(), 0);

    // The states follow whatever user they are computed for.
    EXPECT_EQ(system->UpdateItemBankAccessStates(pat), 1);
    // Recomputed for Pat, Biology becomes his own (1) and Lee's unshared Chemistry drops to -1.
    EXPECT_EQ(Bank(patsBank)->GetAccessState(), 1);
    EXPECT_EQ(Bank(leesBank)->GetAccessState(), -1);
    EXPECT_EQ(system->UpdateTestAccessStates(pat), 1);
    EXPECT_EQ(Test(leesTest)->GetAccessState(), -1);
}

// With no current user, an empty test list still loads (1), while the item bank and instruction
// lists refuse with 1000.
TEST_F(AccessTest, AnEmptyTestListNeedsNoUser) {
    Execute(TestListFile(data), QStringLiteral("DELETE FROM TESTLIST"));
    system->SetCurrentUser(nullptr);
    EXPECT_EQ(system->LoadTestList(), 1);
    EXPECT_TRUE(system->GetTestList()->IsEmpty());
    EXPECT_EQ(system->LoadItemBankList(), 1000);
    EXPECT_EQ(system->LoadInstructionList(), 1000);
}

// The second OpenTest succeeds only if the reload really closed the test file.
TEST_F(AccessTest, ReloadingTheTestListClosesTheCurrentTestFirst) {
    ASSERT_EQ(system->OpenTest(Test(leesTest)), 1);
    EXPECT_EQ(system->LoadTestList(), 1);
    EXPECT_FALSE(system->GetCurrentTest());
    ASSERT_EQ(system->OpenTest(Test(leesTest)), 1) << "the test file was closed with its old record";
}

TEST_F(AccessTest, ReloadingTheItemBankListClosesTheOpenItemBankFirst) {
    ASSERT_EQ(system->OpenItemBank(Bank(leesBank), false), 1);
    EXPECT_EQ(system->LoadItemBankList(), 1);
    EXPECT_FALSE(system->GetOpenItemBank());
    EXPECT_FALSE(system->GetItemBankDatabase()->IsOpen());
}

// The refresh keeps both the list object and the existing record pointers and appends the new
// bank. Lee is in its first slot, so its state is 2.
TEST_F(AccessTest, ARefreshAddsTheItemBanksSharedMeanwhileToTheSameList) {
    CItemBankArray* before = system->GetItemBankList();
    CItemBank* biology = Bank(patsBank);
    const int newBank = AddItemBank(QStringLiteral("Geology"), pat, {lee, -1, -1, -1, -1});
    EXPECT_EQ(system->RefreshItemBankRecord(system->GetItemBankViewCriteria(), nullptr), 1);
    EXPECT_EQ(system->GetItemBankList(), before);
    EXPECT_EQ(Bank(patsBank), biology);
    ASSERT_TRUE(Bank(newBank));
    EXPECT_EQ(Bank(newBank)->GetAccessState(), 2);
}

// --- Item banks before use -----------------------------------------------------------------------

TEST_F(AccessTest, ASharedItemBankStaysUsableWhileShared) {
    EXPECT_EQ(system->CheckItemBankAccess(Bank(patsBank)), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// The re-read finds Lee gone from every slot, so the check returns 2 with the revoked box.
TEST_F(AccessTest, AWithdrawnSecondaryUserIsToldHisAccessWasRevoked) {
    SetBankSharing(patsBank, -1, false);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->CheckItemBankAccess(Bank(patsBank)), 2);
    EXPECT_EQ(LastBox(),
              QStringLiteral("Your access right to item bank \"Biology\"\nhas been revoked by primary "
                             "user.\nYou are not permitted to access this item bank anymore.\nTo "
                             "refresh the Selection window, please press <F5>\nor select from the "
                             "menu option View - Refresh."));
    EXPECT_EQ(Bank(patsBank)->GetAccessState(), -1) << "the record is left as re-read";
}

// A public bank stays usable (1), and its re-read state becomes 0.
TEST_F(AccessTest, AnItemBankMadePublicMeanwhileStaysUsable) {
    SetBankSharing(patsBank, -1, true);
    EXPECT_EQ(system->CheckItemBankAccess(Bank(patsBank)), 1);
    EXPECT_EQ(Bank(patsBank)->GetAccessState(), 0);
}

// The bank's row is gone, so the check returns 4 and names the bank in the box.
TEST_F(AccessTest, ARemovedItemBankIsReported) {
    Execute(MainFile(data), QStringLiteral("DELETE FROM MAIN WHERE bank_index = ?1"), {patsBank});
    fakes.prompt.AllowOkBoxes();
    EXPECT_EQ(system->CheckItemBankAccess(Bank(patsBank)), 4);
    EXPECT_EQ(LastBox(), QStringLiteral("ItemBank \"Biology\" had been removed by primary user."));
}

// Lee's own bank passes (1) even with its row deleted, which shows no re-read happens. A null bank
// gives 1000 with an internal-logic box.
TEST_F(AccessTest, TheOwnerUsesHisItemBankWithoutARead) {
    Execute(MainFile(data), QStringLiteral("DELETE FROM MAIN WHERE bank_index = ?1"), {leesBank});
    EXPECT_EQ(system->CheckItemBankAccess(Bank(leesBank)), 1);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->CheckItemBankAccess(nullptr), 1000);
    EXPECT_EQ(LastBox(), QStringLiteral("Item bank pointer is not valid. (Internal Logic Error)"));
}

// --- Tests before use ----------------------------------------------------------------------------

TEST_F(AccessTest, ATestOfAnotherOwnerIsReReadBeforeUse) {
    // The cases run one after another on the same fixture, each rewriting the shared row.
    // "removed" comes last because the row it deletes is never restored.
    enum Owner { PatSharing, PatAlone, LeeNow, Removed };
    struct Case {
        const char* name;
        Owner owner;
        int versions;
        bool checkGenerated;
        int expected;
        const char* box;
    };
    const Case cases[] = {
        {"shared", PatSharing, 2, true, 1, nullptr},
        {"revoked", PatAlone, 2, false, 2,
         "Cannot open test.  Your access to test Midterm\nhas been revoked by primary user.  To refresh the "
         "Selection\nwindow, please press F5 or select Refresh from the View menu.\n"},
        // The check keeps access only for a secondary user, even one who is now the owner.
        {"now owner", LeeNow, 2, false, 2, nullptr},
        {"ungenerated", PatSharing, 0, true, 5, "Test \"Midterm\" has been ungenerated by primary user."},
        {"ungenerated, not checked", PatSharing, 0, false, 1, nullptr},
        {"removed", Removed, 2, false, 3,
         "Test \"Midterm\" may have been removed by primary user.\nPlease verify and try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner == Removed)
            Execute(TestListFile(data), QStringLiteral("DELETE FROM TESTLIST WHERE test_index = ?1"),
                    {patsTest});
        else
            SetTestOwners(patsTest, c.owner == LeeNow ? lee : pat, c.owner == PatSharing ? lee : -1);
        CTest* test = Test(patsTest);
        // Each case starts as if Lee still had secondary access, whatever the previous check left
        // in the record.
        test->SetAccessState(2);
        // A version count of 0 marks the test ungenerated: with checkGenerated it yields 5,
        // without it 1.
        test->SetVersionCount(c.versions);
        // Every expected result other than 1 shows a box. For "now owner" the box is expected but
        // its text is not compared.
        if (c.expected != 1)
            fakes.prompt.ExpectOk();
        EXPECT_EQ(system->CheckTestAccess(test, c.checkGenerated), c.expected);
        if (c.box) {
            EXPECT_EQ(LastBox(), QString::fromLatin1(c.box));
        }
    }
}

TEST_F(AccessTest, OwnTestsAreUsedWithoutARead) {
    Execute(TestListFile(data), QStringLiteral("DELETE FROM TESTLIST WHERE test_index = ?1"), {leesTest});
    EXPECT_EQ(system->CheckTestAccess(Test(leesTest), true), 1);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->CheckTestAccess(nullptr, false), 1000);
    EXPECT_EQ(LastBox(), QStringLiteral("Test pointer is not valid. (Internal Logic Error)"));
}

// A revoked test returns 2 from OpenTest and leaves neither the test open nor a current test set.
TEST_F(AccessTest, ARevokedTestIsNeverOpened) {
    SetTestOwners(patsTest, pat, -1);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->OpenTest(Test(patsTest)), 2);
    EXPECT_FALSE(Test(patsTest)->IsOpen());
    EXPECT_FALSE(system->GetCurrentTest());
}

// --- Users ---------------------------------------------------------------------------------------

TEST_F(AccessTest, VerifyingAUserTellsWhetherHeIsLoggedInNow) {
    // 0 while Pat's signature field is unset, and 1 once it holds a login. A deleted row gives 4
    // and an unknown id gives 1000, each with its own box.
    EXPECT_EQ(system->VerifyUserRecord(pat), 0);
    Execute(system_testing::AdminFile(data),
            QStringLiteral("UPDATE ADMIN SET csSignatureLogin = 'Pat - 01/02/24 10:00:00' WHERE userid = ?1"),
            {pat});
    EXPECT_EQ(system->VerifyUserRecord(pat), 1);

    Execute(system_testing::AdminFile(data), QStringLiteral("DELETE FROM ADMIN WHERE userid = ?1"), {pat});
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->VerifyUserRecord(pat), 4);
    EXPECT_EQ(LastBox(), QStringLiteral("User \"Pat\" had been removed."));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->VerifyUserRecord(77), 1000);
    EXPECT_EQ(LastBox(), QStringLiteral("Error retrieving user from user array (Internal Logic Error)."));
}

// The reload fills the same list object, finds the current user again by id (Lee) and the
// administrator as id 0, and includes the newly added user.
TEST_F(AccessTest, ReloadingTheUserListKeepsTheCurrentUserByHisId) {
    CUserArray* list = system->GetUserList();
    const int added = AddUser(QStringLiteral("Kim"));
    EXPECT_EQ(system->LoadUserList(true), 1);
    EXPECT_EQ(system->GetUserList(), list);
    ASSERT_TRUE(system->GetCurrentUser());
    EXPECT_EQ(system->GetCurrentUser()->GetUserId(), lee);
    EXPECT_TRUE(list->FindById(added));
    ASSERT_TRUE(system->GetAdministrator());
    EXPECT_EQ(system->GetAdministrator()->GetUserId(), 0);
}

// Deleting Lee's own row makes the reload return 3016, show the box and clear the current user.
TEST_F(AccessTest, AUserWhoseAccountWasDeletedLosesHisAccess) {
    Execute(system_testing::AdminFile(data), QStringLiteral("DELETE FROM ADMIN WHERE userid = ?1"), {lee});
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->LoadUserList(true), 3016);
    EXPECT_EQ(LastBox(), QStringLiteral("Administrator had removed your user access."));
    EXPECT_FALSE(system->GetCurrentUser());
}

// --- Keyword lists -------------------------------------------------------------------------------

class KeywordListTest : public AccessTest {
protected:
    // Opens Lee's bank and loads its keywords, so each test starts with category 2 both in memory
    // and in the bank file.
    void SetUp() override {
        AccessTest::SetUp();
        AddKeyword(leesBank, 2, 1, QStringLiteral("Cells"));
        ASSERT_EQ(system->OpenItemBank(Bank(leesBank), false), 1);
        ASSERT_EQ(system->LoadItemBankKeywords(), 1);
    }
    // A dialog that adds a keyword to category 2 and answers with the button.
    CBankSystem::KeywordListDialog AddingDialog(int button) {
        // The dialog checks the bank and user it is given, adds "Atoms" to category 2, marks the
        // set changed and returns the chosen button.
        return [button](CKeywordPack& keywords, CItemBank& itemBank, int userId) {
            EXPECT_EQ(itemBank.GetName(), QStringLiteral("Chemistry"));
            EXPECT_GT(userId, 0);
            auto keyword = std::make_unique<CKeyword>();
            keyword->text = QStringLiteral("Atoms");
            keyword->category = 2;
            keyword->added = 1;
            keywords.Add(2, std::move(keyword));
            keywords.SetChanged(true);
            return button;
        };
    }
    // Counts the rows of the KEYW<category> table in Lee's bank file.
    int StoredKeywords(int category) {
        return Scalar(ItemBankFile(leesBank), QStringLiteral("select count(*) from KEYW%1").arg(category))
            .toInt();
    }
};

// IDOK writes the added keyword (2 stored rows become 3) and clears the set's changed flag.
TEST_F(KeywordListTest, ConfirmedEditsAreWrittenIntoTheItemBank) {
    EXPECT_TRUE(fakes.progress.texts.contains(QStringLiteral("Retrieving Keywords from Item Bank...")));
    EXPECT_EQ(system->GetItemBankKeywords()->GetCategorySize(2), 2);
    EXPECT_EQ(system->EditItemBankKeywordList(Bank(leesBank), AddingDialog(platform::IDOK)), 1);
    EXPECT_EQ(StoredKeywords(2), 3);
    EXPECT_FALSE(system->GetItemBankKeywords()->IsChanged());
}

// IDCANCEL returns 2 and writes nothing, and the in-memory set is reloaded so "Atoms" is gone
// again.
TEST_F(KeywordListTest, CancelledEditsAreDroppedByReloadingTheSet) {
    EXPECT_EQ(system->EditItemBankKeywordList(Bank(leesBank), AddingDialog(platform::IDCANCEL)), 2);
    EXPECT_EQ(StoredKeywords(2), 2);
    EXPECT_EQ(system->GetItemBankKeywords()->GetCategorySize(2), 2);
    EXPECT_FALSE(system->GetItemBankKeywords()->FindByName(2, QStringLiteral("Atoms")));
}

// A null bank and a bank whose file is missing both return 2, each with its own box.
TEST_F(KeywordListTest, WithoutAnItemBankThereIsNothingToEdit) {
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->EditItemBankKeywordList(nullptr, AddingDialog(platform::IDOK)), 2);
    EXPECT_EQ(LastBox(), QStringLiteral("Please open an item bank for editing keyword list."));
    QFile::remove(ItemBankFile(patsBank));
    fakes.prompt.AllowOkBoxes();
    EXPECT_EQ(system->EditItemBankKeywordList(Bank(patsBank), AddingDialog(platform::IDOK)), 2);
    EXPECT_EQ(LastBox(), QStringLiteral("Error opening item bank for editing question."));
}

// --- Objectives and questions --------------------------------------------------------------------

TEST_F(AccessTest, AWholeItemBankIsLoadedWithTheBanksAccessState) {
    // A whole load gives every objective the bank's state, 2 for a bank shared with Lee. Such
    // objectives are not editable and each question is marked as secondary access.
    const int cells = AddObjective(patsBank, QStringLiteral("Cells"));
    const int plants = AddObjective(patsBank, QStringLiteral("Plants"));
    AddQuestion(patsBank, cells, 1, QStringLiteral("Nucleus"));
    AddQuestion(patsBank, cells, 2, QStringLiteral("Membrane"));
    AddQuestion(patsBank, plants, 5, QStringLiteral("Leaves"));
    CItemBank& biology = *Bank(patsBank);
    ASSERT_EQ(system->LoadWholeItemBank(biology), 1);
    EXPECT_TRUE(biology.IsOpen());
    ASSERT_EQ(biology.GetObjectives().GetSize(), 2);
    const CObjective& first = *biology.GetObjectives().FindByIndex(cells);
    EXPECT_EQ(first.GetName(), QStringLiteral("Cells"));
    EXPECT_EQ(first.GetState(), 2);
    EXPECT_FALSE(first.IsEditable());
    ASSERT_EQ(first.GetQuestions().GetSize(), 2);
    for (const CQuestion& question : first.GetQuestions())
        EXPECT_TRUE(question.IsSecondaryAccess());
    EXPECT_EQ(biology.GetObjectives().FindByIndex(plants)->GetQuestions().GetSize(), 1);

    // A second load replaces what the first one read.
    AddQuestion(patsBank, plants, 4, QStringLiteral("Roots"));
    // Reloading one objective picks up "Roots" (2 questions). Reloading the objectives replaces
    // them, leaving their questions unloaded.
    ASSERT_EQ(system->LoadObjectiveQuestions(biology, *biology.GetObjectives().FindByIndex(plants)), 1);
    EXPECT_EQ(biology.GetObjectives().FindByIndex(plants)->GetQuestions().GetSize(), 2);
    ASSERT_EQ(system->LoadItemBankObjectives(biology), 1);
    EXPECT_EQ(biology.GetObjectives().GetSize(), 2);
    EXPECT_TRUE(biology.GetObjectives().FindByIndex(plants)->GetQuestions().IsEmpty());
}

// Question view criteria are set, yet both questions still load, and Lee's own objective is
// editable.
TEST_F(AccessTest, TheQuestionsOfAnObjectiveIgnoreTheTreesViewCriteria) {
    const int cells = AddObjective(leesBank, QStringLiteral("Cells"));
    AddQuestion(leesBank, cells, 1, QStringLiteral("Nucleus"));
    AddQuestion(leesBank, cells, 2, QStringLiteral("Membrane"));
    system->GetQuestionViewCriteria().SetCode(23);
    system->GetQuestionViewCriteria().SetQuestionType(5);
    CItemBank& chemistry = *Bank(leesBank);
    ASSERT_EQ(system->LoadItemBankObjectives(chemistry), 1);
    CObjective& objective = *chemistry.GetObjectives().GetAt(0);
    ASSERT_EQ(system->LoadObjectiveQuestions(chemistry, objective), 1);
    EXPECT_EQ(objective.GetQuestions().GetSize(), 2);
    EXPECT_TRUE(objective.IsEditable());
}

// The bank's file is removed, so the whole load fails with 4014.
TEST_F(AccessTest, LoadingTheObjectivesOfAMissingItemBankFails) {
    QFile::remove(ItemBankFile(patsBank));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->LoadWholeItemBank(*Bank(patsBank)), 4014);
}

} // namespace
