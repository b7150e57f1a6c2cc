// The instruction and item-bank editors of the item-bank tree view, New Instruction and New Item
// Bank.
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "dialogs/EditInstructionDlg.h"
#include "dialogs/ItemBankInformationDlg.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "model/ui/FontResources.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"

#include <QDialog>
#include <algorithm>

using tree_records::Message;

namespace {

// The dialog's result as the editors report it.
bool Accepted(int result) {
    return result == QDialog::Accepted;
}

} // namespace

int CViewTreeItemBank::RunInstructionDialog(CEditInstructionDlg& dialog) {
    return dialog.exec();
}

int CViewTreeItemBank::RunItemBankDialog(CItemBankInformationDlg& dialog) {
    return dialog.exec();
}

// --- Instructions ------------------------------------------------------------------------------------

int CViewTreeItemBank::EditInstruction(CInstruction& instruction, bool isNew) {
    CMidMainBankEx* mainBank = system_ ? system_->GetMainDatabase() : nullptr;
    CInstructionArray* list = system_ ? system_->GetInstructionList() : nullptr;
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!mainBank || !list || !user)
        return status::kInternalLogicError;
    // A new instruction must be the very object held in newInstruction_, because on success that
    // pointer is moved into the list; any other object would leave the list owning a different
    // record from the one edited.
    if (isNew && newInstruction_.get() != &instruction)
        return status::kInternalLogicError;
    // An existing instruction is read again from the main database by its id, so the dialog edits
    // the stored row. If the read fails, for example because the row was deleted elsewhere, the
    // method stops with the database's status and shows no dialog.
    if (!isNew) {
        const int status = mainBank->GetInstructionRecordByIndex(instruction.GetId(), instruction);
        if (status != status::kOk) {
            Message(
                QStringLiteral("Error retrieving instruction from main database.\nIt may have been deleted "
                               "by another user.\nPlease press F5 to refresh your screen."));
            return status;
        }
    }

    CEditInstructionDlg dialog(this);
    dialog.setWindowTitle(QStringLiteral("Instruction Edit"));
    // Fonts come from the registry only when one is set; otherwise the dialog keeps its own
    // defaults.
    if (registry_) {
        dialog.SetFontList(registry_->GetFontList());
        if (const QFont* font = registry_->GetDialogFont())
            dialog.setFont(*font);
    }
    dialog.SetSpellCheckFolder(system_->GetSettingsFolders().userFolder);
    CEditInstructionForm& form = dialog.GetForm();
    form.SetInstruction(&instruction);
    form.SetInstructionList(list);
    form.SetUserArray(system_->GetUserList());
    CTest* test = system_->GetCurrentTest();
    // The form gets the current test only when that test is open; a closed test is passed as null.
    form.SetCurrentTest(test && test->IsOpen() ? test : nullptr);
    if (const CUserPreference* preferences = system_->GetPreferences())
        form.SetMultimediaPath(preferences->GetMultimediaFolder());
    form.SetCurrentUserId(user->GetUserId());
    form.Init();
    // The record as it was: the dialog may have rewritten the open test's entry on OK, and when the
    // row cannot be written both are put back.
    const CInstruction before = instruction;
    // On cancel the instruction's contents are released and kCancelled is returned; nothing is
    // written to the database.
    if (!Accepted(RunInstructionDialog(dialog))) {
        instruction.ReleaseContents();
        return status::kCancelled;
    }
    // The undo lambda puts things back in order: first the test-entry rewrite, then the saved copy
    // over the instruction, then its contents are released. It is called only after a failed
    // create or update.
    const auto undo = [&instruction, &before, &form] {
        form.UndoTestEntryRewrite();
        instruction = before;
        instruction.ReleaseContents();
    };

    if (isNew) {
        const int status = mainBank->CreateInstructionWithRetry(instruction);
        if (status != status::kOk) {
            Message(QStringLiteral("Error adding instruction information to main database."));
            undo();
            return status;
        }
        // The list number is one past the size read before the Add: with 7 instructions listed,
        // the new one gets 8. After the move newInstruction_ is empty, and that is how
        // OnNewInstruction knows the instruction joined the list.
        instruction.SetListNumber(static_cast<int>(list->GetSize()) + 1);
        list->Add(std::move(newInstruction_));
        InsertInstructionItem(instruction);
    } else {
        const int status = mainBank->UpdateInstructionWithRetry(instruction);
        if (status != status::kOk) {
            Message(QStringLiteral("Error updating instruction information to main database."));
            undo();
            return status;
        }
        // An edited instruction whose tree item exists gets its label rebuilt, with or without
        // access codes as WithAccessCodes decides, and is scrolled into view. An instruction with
        // no item is left as it is.
        if (QTreeWidgetItem* item = tree_records::ItemOf(instruction)) {
            item->setText(0, instruction.GetDisplayName(WithAccessCodes()));
            scrollToItem(item);
        }
    }

    // Once the row is stored, the list is reloaded for the current user and the tree items are
    // synced to it. A failure from here on returns its status without undoing the stored row.
    int status = mainBank->RefreshInstructionList(*list, user->GetUserId());
    if (status != status::kOk) {
        Message(QStringLiteral("Error refreshing instruction list."));
        return status;
    }
    // SyncInstructionItems reports success as 1, not as status::kOk, so any other value is treated
    // as a redraw failure.
    if (SyncInstructionItems(*list) != 1) {
        Message(QStringLiteral("Error redraw the Instruction names."));
        return status::kInternalLogicError;
    }
    SortInstructionItemsByLabel();
    return status::kOk;
}

// Sorts the instruction folder's children by their column-0 label, ignoring case; stable_sort
// keeps items with equal labels in their previous order.
void CViewTreeItemBank::SortInstructionItemsByLabel() {
    if (!instructionFolder_)
        return;
    QTreeWidgetItem* caret = currentItem();
    // quiet_ is raised before the children are detached and lowered only after the caret is
    // restored, so across the call it returns to its earlier value.
    ++quiet_;
    // takeChildren detaches every child, which takes the current item out of the tree. The item
    // saved in caret is selected again once addChildren has put the sorted items back.
    QList<QTreeWidgetItem*> children = instructionFolder_->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
                         return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
                     });
    instructionFolder_->addChildren(children);
    if (caret)
        setCurrentItem(caret);
    --quiet_;
}

// Builds a blank instruction owned by the current user, with all five secondary slots set to -1,
// and runs the shared editor in new mode.
int CViewTreeItemBank::OnNewInstruction() {
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!user || !instructionFolder_)
        return status::kInternalLogicError;
    // The Instructions folder is made current before the edit begins.
    setCurrentItem(instructionFolder_);
    newInstruction_ = std::make_unique<CInstruction>();
    newInstruction_->SetPrimaryUserId(user->GetUserId());
    for (int slot = 1; slot <= 5; ++slot)
        newInstruction_->SetSecondaryUserId(slot, -1);
    newInstruction_->UpdateAccessState(user->GetUserId());
    CInstruction& instruction = *newInstruction_;
    const int status = EditInstruction(instruction, true);
    // EditInstruction moves newInstruction_ into the list only after a successful create. If the
    // pointer is still set, the instruction was cancelled or failed, so it is discarded here and
    // the status is returned.
    if (newInstruction_) {
        // It never joined the list.
        newInstruction_.reset();
        return status;
    }
    // Here the list owns the instruction, and the reference still points at that same object, so
    // only its loaded contents are released.
    instruction.ReleaseContents();
    return status;
}

// --- Item banks --------------------------------------------------------------------------------------

int CViewTreeItemBank::EditItemBank(CItemBank& itemBank, bool isNew) {
    // Besides the database, list and user, the item-bank folder must exist, because a new item
    // bank is inserted under it.
    CMidMainBankEx* mainBank = system_ ? system_->GetMainDatabase() : nullptr;
    CItemBankArray* list = system_ ? system_->GetItemBankList() : nullptr;
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!mainBank || !list || !user || !itemBankFolder_)
        return status::kInternalLogicError;
    if (isNew && newItemBank_.get() != &itemBank)
        return status::kInternalLogicError;
    // An existing item bank needs the selected item to be an item bank, a passing access check and
    // a successful open. Any failure returns kCancelled, and this method shows no message for it.
    if (!isNew) {
        if (!GetItemIfKind(tree_kind::kItemBank) || system_->CheckItemBankAccess(&itemBank) != status::kOk ||
            system_->OpenItemBank(&itemBank, false) != status::kOk)
            return status::kCancelled;
    }

    // owner decides whether the attribute tables are switched. publicBefore and usersBefore keep
    // the sharing settings from before the dialog, so AfterItemBankDialog can tell whether the
    // edit changed them.
    const bool owner = itemBank.GetPrimaryUserId() == user->GetUserId();
    const bool publicBefore = itemBank.IsPublicUse();
    std::array<int, 5> usersBefore{};
    for (int slot = 1; slot <= 5; ++slot)
        usersBefore[static_cast<std::size_t>(slot - 1)] = itemBank.GetSecondaryUserId(slot);

    // A secondary user sees the owner's attribute lists.
    const auto switchAttributes = [this](int userId) {
        // Reopens the attribute tables for the given user and then loads the attributes. Each
        // failure shows its own message and returns its status, and the load is skipped when the
        // reopen fails.
        int status = system_->ReopenAttributeTables(userId);
        if (status != status::kOk) {
            Message(QStringLiteral("Error initializing main bank."));
            return status;
        }
        status = system_->LoadAttributes();
        if (status != status::kOk)
            Message(QStringLiteral("Error retrieving attribute information from main bank."));
        return status;
    };
    // For a non-owner, the owner's attributes are loaded before the dialog and the current user's
    // are loaded again straight after it, before the result is checked. So accept and cancel both
    // end with the user's own attributes, and a failed switch back returns that status.
    if (!owner) {
        if (const int status = switchAttributes(itemBank.GetPrimaryUserId()); status != status::kOk)
            return status;
    }
    CItemBankInformationDlg dialog(this);
    CItemBankInformationForm& form = dialog.GetForm();
    form.SetItemBank(&itemBank);
    form.SetUserList(system_->GetUserList());
    form.SetAttributeSet(system_->GetAttributes());
    // SetNewItemBank takes an int flag, 1 for a new item bank and 0 for an existing one.
    form.SetNewItemBank(isNew ? 1 : 0);
    form.SetItemBankList(list);
    form.SetDataFolder(system_->GetDataFolder());
    form.SetCurrentUserId(user->GetUserId());
    const int result = RunItemBankDialog(dialog);
    if (!owner) {
        if (const int status = switchAttributes(user->GetUserId()); status != status::kOk)
            return status;
    }
    // An existing item bank was opened above, so even a cancelled edit stamps its accessed date.
    if (!Accepted(result)) {
        if (!isNew)
            system_->StampItemBankDates(&itemBank, CItemBank::kDateAccessed);
        return status::kCancelled;
    }

    if (isNew) {
        // Duplicate names are checked only after the dialog is accepted. On a clash the item bank
        // is still held in newItemBank_, so OnNewItemBank discards it.
        if (list->IsDuplicateName(itemBank)) {
            Message(QStringLiteral("Itembank name is already used."));
            return kItemBankNameUsed;
        }
        // A failed create returns kCancelled, not the database's status.
        if (mainBank->CreateItemBankWithRetry(itemBank) != status::kOk) {
            Message(QStringLiteral("Error adding new item bank information to main database."));
            return status::kCancelled;
        }
        // The row gives the item bank its id, which the file records; the item bank joins the list
        // and the tree only once its file is there, and a file that cannot be made takes the row
        // with it, so that no item bank is listed without a file.
        if (const int status = system_->CreateItemBankFile(&itemBank, true); status != status::kOk) {
            Message(QStringLiteral("Error creating new itembank."));
            // The file that was partly made is deleted before the row, so neither of them remains.
            system_->DeleteItemBankFile(&itemBank);
            mainBank->DeleteMainBankRecordByIndex(itemBank.GetId());
            return status;
        }
        // The list number is one past the current size, as for instructions. The move empties
        // newItemBank_, which tells OnNewItemBank that the item bank was stored.
        itemBank.SetListNumber(static_cast<int>(list->GetSize()) + 1);
        list->Add(std::move(newItemBank_));
        InsertItemBankItem(itemBankFolder_, itemBank);
    } else {
        // An existing item bank is written to both its main-database row and its own database by
        // WriteItemBankRows; its tree label is then rebuilt.
        if (const int status = WriteItemBankRows(itemBank); status != status::kOk)
            return status;
        if (QTreeWidgetItem* item = tree_records::ItemOf(itemBank))
            item->setText(0, itemBank.GetDisplayName(WithAccessCodes()));
    }

    // The id is kept so that the item bank can be found in the list again after the redraw. The
    // entry found there, not itemBank, is what gets passed on.
    const int itemBankId = itemBank.GetId();
    if (const int status = RedrawItemBankItems(); status != status::kOk)
        return status;
    const CItemBank* listed = list->FindByBankIndex(itemBankId);
    // When the id is not in the refreshed list, or its list number is below 1, the item bank
    // counts as hidden by the view. The folder is selected and kItemBankHiddenByView is returned,
    // which OnNewItemBank still treats as stored.
    if (!listed || listed->GetListNumber() < 1) {
        setCurrentItem(itemBankFolder_);
        return kItemBankHiddenByView;
    }
    AfterItemBankDialog(*listed, publicBefore, usersBefore);
    return status::kOk;
}

// Stamps both the accessed and modified dates, then writes all fields first to the main-database
// row and then to the item bank's own database. The first failure shows its message and returns,
// so the main row may be updated while the item bank's database is not.
int CViewTreeItemBank::WriteItemBankRows(CItemBank& itemBank) {
    itemBank.StampDates(CItemBank::kDateAccessed | CItemBank::kDateModified);
    CMidMainBankEx* main = system_ ? system_->GetMainDatabase() : nullptr;
    int status = main ? main->UpdateMainBankRecordWithRetry(itemBank, CMidMainBankEx::kItemBankAllFields)
                      : status::kInternalLogicError;
    if (status != status::kOk) {
        Message(QStringLiteral("Error updating item bank information to main database."));
        return status;
    }
    CMidItemBankEx* database = itemBank.GetDatabase();
    status = database ? database->UpdateItemBankInfoWithRetry(itemBank, CMidMainBankEx::kItemBankAllFields)
                      : status::kInternalLogicError;
    if (status != status::kOk) {
        Message(QStringLiteral("Error updating the item bank information to an item bank database."));
        return status;
    }
    return status::kOk;
}

// Refreshes the item bank list with the current view criteria, syncs the folder's items to it and
// sorts them by kind. A refresh failure returns its status with no message. A sync failure, which
// is any result other than 1, shows a message and returns kItemBankItemsNotRedrawn.
int CViewTreeItemBank::RedrawItemBankItems() {
    CItemBankArray* list = system_->GetItemBankList();
    const int status = system_->RefreshItemBankRecord(system_->GetItemBankViewCriteria(), nullptr);
    if (status != status::kOk)
        return status;
    if (!list || SyncItemBankItems(itemBankFolder_, *list) != 1) {
        Message(QStringLiteral("Error redraw the item bank names."));
        return kItemBankItemsNotRedrawn;
    }
    SortChildItems(itemBankFolder_, tree_kind::kItemBank);
    return status::kOk;
}

// Acts only when there is an open current test and the public flag or any of the five secondary
// users differs from the values kept before the dialog. For example, slot 3 going from -1 to 12
// counts as a change.
void CViewTreeItemBank::AfterItemBankDialog(const CItemBank& itemBank, bool publicBefore,
                                            const std::array<int, 5>& usersBefore) {
    CTest* test = system_->GetCurrentTest();
    if (!test || !test->IsOpen())
        return;
    std::array<int, 5> users{};
    bool changed = itemBank.IsPublicUse() != publicBefore;
    for (int slot = 1; slot <= 5; ++slot) {
        users[static_cast<std::size_t>(slot - 1)] = itemBank.GetSecondaryUserId(slot);
        changed = changed || users[static_cast<std::size_t>(slot - 1)] !=
                                 usersBefore[static_cast<std::size_t>(slot - 1)];
    }
    if (!changed)
        return;
    // The open test's access for this item bank is assigned again from the item bank's owner, its
    // five users and its public setting.
    test->AssignUserAccessSecurity(itemBank.GetId(), itemBank.GetPrimaryUserId(), users,
                                   itemBank.GetPublicUse());
    // A public item bank needs no per-user check. Otherwise each test secondary user that is set
    // (id >= 0) and differs from the item bank's user in the same slot is checked, and each failed
    // check shows the test name with the message it returned.
    if (itemBank.IsPublicUse())
        return;
    const CUserArray* userList = system_->GetUserList();
    for (int slot = 1; slot <= 5; ++slot) {
        const int userId = test->GetSecondaryUserId(slot);
        if (userId < 0 || userId == itemBank.GetSecondaryUserId(slot))
            continue;
        // A user the Administrator has deleted is named by the id.
        const CUserInfo* testUser = userList ? userList->FindById(userId) : nullptr;
        const QString name = testUser ? testUser->GetName() : QStringLiteral("User ID %1").arg(userId);
        QString message;
        if (!test->CheckSecondaryUserAccess(userId, name, message))
            Message(QStringLiteral("From test \"%1\",\n").arg(test->GetName()) + message);
    }
}

// Asks the user to accept switching to the Item Bank Name view when another view is active.
// Declining cancels before anything is built.
int CViewTreeItemBank::OnNewItemBank() {
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!user || !itemBankFolder_)
        return status::kInternalLogicError;
    if (system_->GetItemBankViewCriteria().GetCode() != kCriteriaItemBankName) {
        if (platform::Prompt().YesNo(QStringLiteral(
                "The current view criteria will be set to the default view "
                "(Item Bank Name) after adding.\nDo you want to continue?")) != platform::IDYES)
            return status::kCancelled;
        OnViewItemBankName();
    }
    setCurrentItem(itemBankFolder_);
    // Builds the new item bank owned by the current user, with the user's login name, all five
    // secondary slots set to -1 and the user's path, and then edits it in new mode.
    newItemBank_ = std::make_unique<CItemBank>();
    newItemBank_->SetPrimaryUserId(user->GetUserId());
    for (int slot = 1; slot <= 5; ++slot)
        newItemBank_->SetSecondaryUserId(slot, -1);
    newItemBank_->SetPrimaryLoginName(user->GetName());
    // The dialog makes the file in the folder of the item bank's path: the owner's folder.
    newItemBank_->SetPath(user->GetUserPath());
    newItemBank_->UpdateAccessState(user->GetUserId());
    const int status = EditItemBank(*newItemBank_, true);
    if (newItemBank_) {
        // Cancelled, refused or not stored (its row and file undone): it never joined the list.
        newItemBank_.reset();
        return status;
    }
    // Stored, but its items could not be brought in line: the message has been shown.
    if (status != status::kOk && status != kItemBankHiddenByView)
        return status;
    // Once the item bank is stored, the keyword list is reloaded and the keyword menu relabelled,
    // even when the view hides the item bank.
    if (const int loaded = system_->LoadItemBankKeywords(); loaded != status::kOk) {
        Message(QStringLiteral("Error retrieving keyword list from itembank."));
        return loaded;
    }
    RelabelKeywordMenu();
    // Focus moves only when the selected item is an item bank; otherwise kCancelled is returned
    // even though the item bank was stored.
    QTreeWidgetItem* item = GetItemIfKind(tree_kind::kItemBank);
    if (!item)
        return status::kCancelled;
    setCurrentItem(item);
    setFocus();
    return status::kOk;
}
