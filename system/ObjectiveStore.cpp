/*
 * Carries out the item-bank work around the Objective Information dialog through the bank system
 * given at construction. Prepare opens the item bank and can also load its objectives. AddNew
 * stores a new objective, Update writes a changed one, and RefreshList re-reads the list. Every
 * data call treats 1 as success, and any other status is shown through Report's OK prompt and
 * returned unchanged. AddNew, Update and RefreshList all get the database through Database, so the
 * item bank must already be open, as Prepare leaves it.
 */
#include "system/ObjectiveStore.h"

#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "platform/Services.h"
#include "system/BankSystem.h"

namespace {

// Shows the message in an OK prompt and hands the status back, so a failure path can report and
// return in one expression.
int Report(const QString& message, int status) {
    platform::Prompt().Ok(message);
    return status;
}

} // namespace

int CObjectiveStore::Prepare(CItemBank& itemBank, bool readObjectives) {
    // A failed open returns its own status after the open message, and no objectives are read.
    int status = system_.OpenItemBank(&itemBank, true);
    if (status != 1)
        return Report(kOpenFailedMessage, status);
    if (!readObjectives)
        return 1;
    status = system_.LoadItemBankObjectives(itemBank);
    return status == 1 ? 1 : Report(kReadFailedMessage, status);
}

CMidItemBankEx* CObjectiveStore::Database(const CItemBank& itemBank) const {
    // A closed item bank yields null without being asked for its database, and any null result
    // gets the internal-logic message.
    CMidItemBankEx* database = itemBank.IsOpen() ? itemBank.GetDatabase() : nullptr;
    if (!database)
        platform::Prompt().Ok(kNotOpenMessage);
    return database;
}

int CObjectiveStore::AddNew(CItemBank& itemBank, std::unique_ptr<CObjective> objective, CObjective** added) {
    // The out-pointer is cleared first, so every early return leaves it null; it is set only once
    // the objective has joined the list.
    if (added)
        *added = nullptr;
    if (!objective)
        return status::kInternalLogicError;
    CMidItemBankEx* database = Database(itemBank);
    if (!database)
        return status::kInternalLogicError;
    // The name check runs against the in-memory list before anything is written, so a clashing
    // name leaves the file and the list untouched and returns 2000.
    if (itemBank.GetObjectives().IsDuplicateName(*objective))
        return Report(kNameUsedMessage, kNameAlreadyUsed);
    // The item-bank id is set before AddObjective, so the stored row belongs to this item bank.
    objective->SetItemBankId(itemBank.GetId());
    int status = database->AddObjective(*objective);
    if (status != 1)
        return Report(kAddFailedMessage, status);
    // The raw pointer is taken before the move because objective is empty afterwards; from here on
    // the list owns the object.
    CObjective* stored = objective.get();
    itemBank.GetObjectives().Add(std::move(objective));
    if (added)
        *added = stored;
    // Count and dates change in memory before the two row writes, and a failure in either write
    // returns its status with the objective already added to the file and the list.
    itemBank.AddToObjectiveCount(1);
    itemBank.StampDates(CItemBank::kDateAccessed | CItemBank::kDateModified);
    CMidMainBankEx* main = system_.GetMainDatabase();
    // With no main database, this step counts as an internal-logic failure and is reported with
    // the main-row message.
    status = main ? main->UpdateMainBankRecordWithRetry(itemBank, CMidMainBank::kItemBankAllFields)
                  : status::kInternalLogicError;
    if (status != 1)
        return Report(kMainRowFailedMessage, status);
    // The information row inside the item-bank file is written only after the main-database row
    // has succeeded.
    status = database->UpdateItemBankInfoWithRetry(itemBank, CMidMainBank::kItemBankAllFields);
    return status == 1 ? 1 : Report(kInfoRowFailedMessage, status);
}

int CObjectiveStore::Update(CItemBank& itemBank, const CObjective& objective) {
    CMidItemBankEx* database = Database(itemBank);
    if (!database)
        return status::kInternalLogicError;
    // By id: another workstation's objectives may have moved the row since the list was numbered.
    const int status = database->UpdateObjectiveByIndex(objective);
    return status == 1 ? 1 : Report(kUpdateFailedMessage, status);
}

int CObjectiveStore::RefreshList(CItemBank& itemBank) {
    CMidItemBankEx* database = Database(itemBank);
    if (!database)
        return status::kInternalLogicError;
    const int status = database->RefreshObjectiveList(itemBank.GetObjectives());
    if (status != 1)
        return Report(kRefreshFailedMessage, status);
    // Every objective in the refreshed list gets the item bank's current access state, not only
    // the one that was edited.
    for (CObjective& objective : itemBank.GetObjectives())
        objective.SetState(itemBank.GetAccessState());
    return 1;
}
