// The logged-in user's lists, the objectives and questions loaded on demand, the access states and
// the checks that run before another owner's item bank or test is used.
#include "database/MidAdminEx.h"
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestListEx.h"
#include "model/AttributePack.h"
#include "model/KeywordPack.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/Status.h"
#include "model/UserIds.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"

// --- Lists ---------------------------------------------------------------------------------------

void CBankSystem::DeleteItemBankList() {
    // Nothing may keep pointing into the list that goes.
    if (openItemBank_)
        CloseItemBank(openItemBank_);
    // Cleared even if the close fails, so nothing points into the array destroyed below.
    openItemBank_ = nullptr;
    // The print preference holds a raw pointer into the array, so it must be cleared before the
    // reset frees the entries.
    if (userPreference_ && itemBankArray_) {
        for (const CItemBank& itemBank : *itemBankArray_)
            if (userPreference_->GetPrintItemBank() == &itemBank)
                userPreference_->SetPrintItemBank(nullptr);
    }
    itemBankArray_.reset();
}

void CBankSystem::DeleteTestList() {
    if (currentTest_)
        CloseTest(currentTest_);
    currentTest_ = nullptr;
    // The print preference holds a pointer into the test array and is cleared for the same reason
    // before the reset.
    if (userPreference_ && testArray_) {
        for (CTest& test : *testArray_)
            if (userPreference_->GetPrintTest() == &test)
                userPreference_->SetPrintTest(nullptr);
    }
    testArray_.reset();
}

int CBankSystem::LoadItemBankList() {
    if (!midMainBankEx_)
        return status::kInternalLogicError;
    // Deleting first closes the open bank and clears the preference pointers before the array is
    // replaced.
    DeleteItemBankList();
    itemBankArray_ = std::make_unique<CItemBankArray>();
    const int status = midMainBankEx_->LoadItemBankList(*itemBankArray_);
    // On a failed load, the array keeps whatever was read and no access states are computed.
    if (status != 1)
        return status;
    // The list is loaded even when no user is logged in, but the call then reports an internal
    // error.
    if (!currentUser_)
        return status::kInternalLogicError;
    return UpdateItemBankAccessStates(currentUser_->GetUserId());
}

int CBankSystem::RefreshItemBankRecord(const CSelectionCriteria& criteria, CItemBank* /*itemBank*/) {
    if (!currentUser_ || !midMainBankEx_)
        return status::kInternalLogicError;
    // Unlike LoadItemBankList, the existing array and the open bank are kept and the list is
    // refreshed in place. The item bank parameter is not used.
    if (!itemBankArray_)
        itemBankArray_ = std::make_unique<CItemBankArray>();
    const int status = midMainBankEx_->RefreshItemBankList(*itemBankArray_, criteria);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error refreshing item bank list."), status);
    return UpdateItemBankAccessStates(currentUser_->GetUserId());
}

int CBankSystem::LoadTestList() {
    if (!midTestListEx_)
        return status::kInternalLogicError;
    DeleteTestList();
    testArray_ = std::make_unique<CTestArray>();
    const int status = midTestListEx_->LoadTestList(*testArray_);
    if (status != 1)
        return status;
    // An empty test list returns before the user check, so it succeeds even when no user is logged
    // in.
    if (testArray_->IsEmpty())
        return 1;
    if (!currentUser_)
        return status::kInternalLogicError;
    return UpdateTestAccessStates(currentUser_->GetUserId());
}

int CBankSystem::LoadInstructionList() {
    if (!midMainBankEx_)
        return status::kInternalLogicError;
    // The old array is replaced directly, with no close or preference clearing as the item bank
    // and test lists have.
    instructionArray_ = std::make_unique<CInstructionArray>();
    const int status = midMainBankEx_->LoadInstructionList(*instructionArray_);
    if (status != 1)
        return status;
    if (!currentUser_)
        return status::kInternalLogicError;
    return instructionArray_->UpdateAccessStates(currentUser_->GetUserId());
}

int CBankSystem::LoadUserList(bool keep) {
    if (!midAdminEx_)
        return status::kInternalLogicError;
    int rememberedId = user_id::kNoUser;
    administrator_ = nullptr;
    // With keep, the current user's id is remembered and the same array object is emptied.
    // Otherwise a new array is made and the id stays kNoUser.
    if (userArray_ && keep) {
        rememberedId = CurrentUserId();
        userArray_->RemoveAll();
    } else {
        userArray_ = std::make_unique<CUserArray>();
    }
    // currentUser_ and administrator_ point at entries that are about to be reloaded, so both are
    // cleared and looked up again after the load.
    currentUser_ = nullptr;
    const int status = midAdminEx_->LoadUserList(*userArray_);
    if (status != 1)
        return status;
    FindAdministrator();
    // Without a remembered user, currentUser_ stays null after a successful load.
    if (rememberedId == user_id::kNoUser)
        return 1;
    currentUser_ = userArray_->FindById(rememberedId);
    // If the remembered user is gone from the reloaded list, currentUser_ stays null and
    // kUserRemoved is returned.
    if (!currentUser_)
        return ShowMessage(QStringLiteral("Administrator had removed your user access."), kUserRemoved);
    return 1;
}

int CBankSystem::LoadAttributes() {
    attributePack_ = std::make_unique<CAttributePack>();
    // The load result is ignored, and 1 is always returned, so the pack may be empty.
    if (midMainBankEx_)
        midMainBankEx_->LoadAttributeSet(*attributePack_);
    return 1;
}

int CBankSystem::LoadSystemKeywords() {
    systemKeywordPack_ = std::make_unique<CKeywordPack>();
    // midItemBankEx_ is also required here, although the set is read through the main bank.
    if (midItemBankEx_ && midMainBankEx_)
        midMainBankEx_->LoadSystemKeywordSet(*systemKeywordPack_);
    return 1;
}

int CBankSystem::LoadItemBankKeywords() {
    itemBankKeywordPack_ = std::make_unique<CKeywordPack>();
    // The pack is replaced even when no bank database is open, which leaves it empty.
    if (midItemBankEx_ && midItemBankEx_->IsOpen()) {
        platform::ProgressScope progress(QStringLiteral("Retrieving Keywords from Item Bank..."));
        midItemBankEx_->LoadKeywordSet(*itemBankKeywordPack_, false);
    }
    return 1;
}

int CBankSystem::EditItemBankKeywordList(CItemBank* itemBank, const KeywordListDialog& dialog) {
    if (!itemBank)
        return ShowMessage(QStringLiteral("Please open an item bank for editing keyword list."), 2);
    if (OpenItemBank(itemBank, false) != 1)
        return ShowMessage(QStringLiteral("Error opening item bank for editing question."), 2);
    if (!itemBankKeywordPack_)
        LoadItemBankKeywords();

    // With no dialog or a result other than OK, edits are undone by reloading the pack if it
    // changed. kCancelled is returned even when that reload fails.
    if (!dialog || dialog(*itemBankKeywordPack_, *itemBank, CurrentUserId()) != platform::IDOK) {
        if (itemBankKeywordPack_->IsChanged() && LoadItemBankKeywords() != 1)
            platform::Prompt().Ok(
                QStringLiteral("Error reinitialize the keyword list from item bank database."));
        return status::kCancelled;
    }
    // The bank is opened and its database checked again after the dialog, before anything is
    // saved.
    if (OpenItemBank(itemBank, false) != 1)
        return ShowMessage(QStringLiteral("Error opening item bank for editing objective."), 2);
    if (!itemBank->GetDatabase())
        return ShowMessage(QStringLiteral("The target item bank is not opened. (Internal Logic error)"), 2);
    if (itemBank->GetDatabase()->SaveKeywordSet(*itemBankKeywordPack_) != 1)
        return ShowMessage(QStringLiteral("Error update keyword to item bank database."), 2);
    // The changed flag is cleared only after a successful save, so a failed save keeps the edits
    // marked.
    itemBankKeywordPack_->SetChanged(false);
    return 1;
}

// --- Access states and checks --------------------------------------------------------------------

CItemBank* CBankSystem::FindItemBankByIndex(int bankIndex) const {
    return itemBankArray_ ? itemBankArray_->FindByBankIndex(bankIndex) : nullptr;
}

int CBankSystem::UpdateItemBankAccessStates(int userId) {
    if (itemBankArray_)
        for (CItemBank& itemBank : *itemBankArray_)
            itemBank.UpdateAccessState(userId);
    return 1;
}

int CBankSystem::UpdateTestAccessStates(int userId) {
    if (testArray_)
        for (CTest& test : *testArray_)
            test.ComputeAccessState(userId);
    return 1;
}

int CBankSystem::CheckItemBankAccess(CItemBank* itemBank) {
    if (!itemBank)
        return ShowMessage(QStringLiteral("Item bank pointer is not valid. (Internal Logic Error)"),
                           status::kInternalLogicError);
    // The primary owner never needs the fresh database read that every other user goes through.
    if (itemBank->IsPrimaryOwner())
        return 1;
    // The record is read again by its index. A failed read is reported as removal by the primary
    // user, whatever caused it.
    if (!midMainBankEx_ || midMainBankEx_->GetMainBankRecordByIndex(*itemBank) != 1)
        return ShowMessage(
            QStringLiteral("ItemBank \"%1\" had been removed by primary user.").arg(itemBank->GetName()),
            kItemBankRemoved);
    // The access state is recomputed from the fresh record. Being a secondary user or having
    // public access keeps access.
    itemBank->UpdateAccessState(CurrentUserId());
    if (!itemBank->IsSecondaryUser() && !itemBank->IsPublicAccess())
        return ShowMessage(
            QStringLiteral("Your access right to item bank \"%1\"\nhas been revoked by primary "
                           "user.\nYou are not permitted to access this item bank anymore.\nTo "
                           "refresh the Selection window, please press <F5>\nor select from the "
                           "menu option View - Refresh.")
                .arg(itemBank->GetName()),
            kAccessRevoked);
    return 1;
}

int CBankSystem::CheckTestAccess(CTest* test, bool checkGenerated) {
    if (!test)
        return ShowMessage(QStringLiteral("Test pointer is not valid. (Internal Logic Error)"),
                           status::kInternalLogicError);
    if (test->IsPrimaryAccess())
        return 1;
    // A failed read of the test record is reported as a possible removal, which the message asks
    // the user to verify.
    if (!midTestListEx_ || midTestListEx_->GetTestListRecordByIndex(test->GetIndex(), *test) != 1)
        return ShowMessage(
            QStringLiteral("Test \"%1\" may have been removed by primary user.\nPlease verify and "
                           "try again.")
                .arg(test->GetName()),
            kTestRemoved);
    test->ComputeAccessState(CurrentUserId());
    if (!test->IsSecondaryAccess())
        return ShowMessage(
            QStringLiteral("Cannot open test.  Your access to test %1\nhas been revoked by primary "
                           "user.  To refresh the Selection\nwindow, please press F5 or select "
                           "Refresh from the View menu.\n")
                .arg(test->GetName()),
            kAccessRevoked);
    // Only when checkGenerated is set, a test with no versions is refused.
    if (checkGenerated && !test->HasVersions())
        return ShowMessage(
            QStringLiteral("Test \"%1\" has been ungenerated by primary user.").arg(test->GetName()),
            kTestNotGenerated);
    return 1;
}

int CBankSystem::VerifyUserRecord(int userId) {
    CUserInfo* user = userArray_ ? userArray_->FindById(userId) : nullptr;
    if (!user)
        return ShowMessage(QStringLiteral("Error retrieving user from user array (Internal Logic Error)."),
                           status::kInternalLogicError);
    if (!midAdminEx_)
        return status::kInternalLogicError;
    const int status = midAdminEx_->GetAdminRecordByUserID(*user);
    if (status != 1)
        return ShowMessage(QStringLiteral("User \"%1\" had been removed.").arg(user->GetName()), status);
    // The result is 1 for a user who has a signature login, 0 for one who does not, and an error
    // status otherwise.
    return user->HasSignatureLogin() ? 1 : 0;
}
