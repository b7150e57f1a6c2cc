// Edit > Delete in the item-bank tree: instructions, questions (the marked ones), objectives, item
// banks and tests. Files go only through the data system; every failure is one message and its
// status, and what was deleted before it stays deleted.
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestListEx.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/ShellServices.h"
#include "model/Status.h"
#include "model/Test.h"
#include "platform/Services.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchPanes.h"
#include "system/BankSystem.h"

using tree_records::Message;

namespace {

// Status codes the delete methods below return when a check stops them. kTestFileMissing is
// instead compared against the data system's result in DeleteTest.
constexpr int kNoRightItemBank = 3001;
constexpr int kNoRightObjective = 3002;
constexpr int kNoRightQuestion = 3003;
constexpr int kNoRightTest = 3004;
constexpr int kNoRightInstruction = 3005;
constexpr int kQuestionLocked = 3007;
constexpr int kObjectiveDeclined = 3009;
constexpr int kItemBankDeclined = 3010;
constexpr int kUsedQuestionSecondary = 3012;
constexpr int kLockedQuestionSecondary = 3013;
constexpr int kItemBankLocked = 3014;
constexpr int kItemBankItemsNotRedrawn = 1101;
constexpr int kTestFileMissing = 5015;
// Index of the question extra field that DeleteMarkedQuestions reads as the question's in-use lock
// state.
constexpr int kInUseField = 4;

// Shown when OpenItemBank succeeded but the item bank still has no database object.
const QString kNotOpenedMessage =
    QStringLiteral("The target item bank is not opened. (Internal Logic error)");

// True only for a Yes answer; any other answer counts as declining.
bool Yes(const QString& text) {
    return platform::Prompt().YesNo(text) == platform::IDYES;
}

// Shows the message and hands back the given status, so each error path is a single return
// statement.
int Report(const QString& text, int status) {
    Message(text);
    return status;
}

} // namespace

// Dispatches on the kind of the current tree item. The three folders are refused with a message,
// and an item whose model object cannot be found does nothing. When the test question list is the
// active pane, it handles the delete and the tree is not touched.
void CViewTreeItemBank::OnEditDelete() {
    // The test question list deletes its own rows while it is the active pane.
    if (GetActivePaneKind() == 2) {
        if (testList_)
            testList_->DeleteSelectedRows();
        return;
    }
    QTreeWidgetItem* caret = currentItem();
    // Every branch below breaks instead of returning, so the re-enable at the end runs on every
    // path past this point.
    setUpdatesEnabled(false);
    switch (KindOf(caret)) {
    case tree_kind::kInstructionFolder:
        Message(QStringLiteral(
            "The Instruction Folder is \nan integral part of the \nsystem and will not be deleted."));
        break;
    case tree_kind::kItemBankFolder:
        Message(QStringLiteral(
            "The Item Bank Folder is \nan integral part of the \nsystem and will not be deleted."));
        break;
    case tree_kind::kTestFolder:
        Message(
            QStringLiteral("The Test Folder is \nan integral part of the \nsystem and will not be deleted."));
        break;
    case tree_kind::kInstruction:
        if (CInstruction* instruction = GetInstructionOfItem(caret))
            DeleteInstruction(*instruction, caret);
        break;
    case tree_kind::kItemBank:
        // OnDeleteItemBank looks up the item bank item itself instead of using caret.
        OnDeleteItemBank();
        break;
    case tree_kind::kObjective:
        if (CObjective* objective = GetObjectiveOfItem(caret))
            DeleteObjective(*objective, caret);
        break;
    case tree_kind::kQuestion:
    case tree_kind::kLockedQuestion:
        // Both question kinds take the marked-question path, which deletes every marked sibling,
        // not only the caret.
        DeleteMarkedQuestions(caret);
        break;
    case tree_kind::kTest:
        if (CTest* test = GetTestOfItem(caret))
            DeleteTest(*test, caret);
        break;
    default:
        break;
    }
    setUpdatesEnabled(true);
}

// --- Instructions ------------------------------------------------------------------------------------

int CViewTreeItemBank::DeleteInstruction(CInstruction& instruction, QTreeWidgetItem* item) {
    const QString name = instruction.GetName();
    // Only the primary owner may delete. Anyone else gets a message and kNoRightInstruction
    // without being prompted.
    if (!instruction.IsPrimaryOwner())
        return Report(
            QStringLiteral("You do not have the right to delete the selected instruction \"%1\".").arg(name),
            kNoRightInstruction);
    // An instruction with a use date gets the PROTECTED wording. Either way, No leaves everything
    // untouched and returns kOk.
    const QString question =
        instruction.HasDateUsed()
            ? QStringLiteral("The selected instruction \"%1\" is PROTECTED. Do you want to delete it anyway?")
            : QStringLiteral("Do you want to delete the selected instruction %1?");
    if (!Yes(question.arg(name)))
        return status::kOk;
    CMidMainBankEx* main = system_ ? system_->GetMainDatabase() : nullptr;
    CInstructionArray* list = system_ ? system_->GetInstructionList() : nullptr;
    if (!main || !list)
        return status::kInternalLogicError;
    const int id = instruction.GetId();
    // The preview is cleared first so it does not keep showing an instruction whose record is
    // about to go.
    if (preview_ && preview_->IsShowingInstruction(id))
        ClearQuickPreview();
    // From here each step is permanent. A failure below returns with the tree item already
    // removed.
    DeleteItem(item);
    // The main database record is removed by the instruction's id before the in-memory list entry.
    int result = main->DeleteInstructionRecordByIndex(id);
    if (result != status::kOk)
        return Report(QStringLiteral("Error deleting selected instruction %1 from main database.").arg(name),
                      result);
    result = list->Remove(instruction);
    if (result != status::kOk)
        return Report(
            QStringLiteral("Error deleting selected instruction %1 from instruction array.").arg(name),
            result);
    // Once the last instruction is gone, the folder loses its expand marker.
    if (main->GetInstructionCount() == 0 && instructionFolder_)
        SetItemHasChildren(instructionFolder_, false);
    RefreshInstructionItems();
    return status::kOk;
}

// --- Questions ---------------------------------------------------------------------------------------

int CViewTreeItemBank::DeleteMarkedQuestions(QTreeWidgetItem* item) {
    // Works on the siblings of the given item. A null item, an empty parent, a missing or locked
    // item bank, or no data system returns kCancelled.
    QTreeWidgetItem* parent = item ? item->parent() : nullptr;
    CItemBank* itemBank = GetItemBankOfItem(item);
    if (!parent || parent->childCount() == 0 || !itemBank || itemBank->IsLocked() || !system_)
        return status::kCancelled;
    const int marked = CountMarkedSiblings(item);
    if (marked == 0)
        return status::kCancelled;
    // With one marked question, the prompt inside DeleteQuestion is the only confirmation. With
    // two or more, one group prompt here replaces it and DeleteQuestion gets ask false. For
    // example, 3 marked gives "Do you want to delete these 3 selected questions" and no further
    // plain prompts.
    const bool ask = marked == 1;
    if (!ask && !Yes(QStringLiteral("Do you want to delete these %1 selected questions").arg(marked)))
        return status::kCancelled;

    QList<QTreeWidgetItem*> collected;
    // First pass: it only collects the deletable marked items, so the tree is not changed while it
    // is walked by index.
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        const int kind = KindOf(child);
        if ((kind != tree_kind::kQuestion && kind != tree_kind::kLockedQuestion) || !IsMarked(child))
            continue;
        CQuestion* question = GetQuestionOfItem(child);
        // The whole question is read back from the item bank to get its current extra fields. A
        // failed read skips this question with a message and the loop goes on.
        if (!question ||
            system_->FetchItemBankQuestion(nullptr, *question, CBankSystem::kReadWhole, 1) != status::kOk) {
            Message(QStringLiteral("Unable to retrieve question from itembank."));
            continue;
        }
        // The texts loaded by the read are cleared again; only the extra field is used below.
        question->ClearTexts();
        const int lock = question->GetExtraField(kInUseField);
        const int access = itemBank->GetAccessState();
        // A question held by the other side of the sharing is skipped with a message. That means a
        // secondary user when we have primary access, or the owner when we have secondary access.
        if ((access == kPrimaryAccess && lock == kQuestionInUseBySecondaryUser) ||
            (access == kSecondaryAccess && lock == kQuestionInUseByOwner)) {
            Message(QStringLiteral("%1%2%3\n%4\n")
                        .arg(QStringLiteral("Another user was updating question "), question->GetName(),
                             QStringLiteral(" in the database."),
                             QStringLiteral("This question will not be deleted.")));
            continue;
        }
        collected << child;
    }

    // OnSelChanged previews only while windowAlive_ is set. Turning it off stops each item removal
    // from refreshing the preview, and the earlier value is restored afterwards.
    const bool alive = windowAlive_;
    windowAlive_ = false;
    int result = status::kOk;
    // Second pass: deletes in collection order and stops at the first non-kOk result, leaving the
    // rest in place. A declined prompt in DeleteQuestion returns kOk, so the loop continues.
    for (QTreeWidgetItem* child : collected) {
        CQuestion* question = GetQuestionOfItem(child);
        if (!question) {
            result =
                Report(QStringLiteral("Error retrieving question from Tree Item. (Internal Logic Error)"),
                       status::kInternalLogicError);
            break;
        }
        result = DeleteQuestion(*question, child, ask);
        if (result != status::kOk)
            break;
    }
    windowAlive_ = alive;
    // With the flag restored, the preview is brought up to date once for whatever item is current
    // now.
    UpdateQuickPreview(currentItem());
    return result;
}

int CViewTreeItemBank::DeleteQuestion(CQuestion& question, QTreeWidgetItem* item, bool ask) {
    const QString name = question.GetName();
    // A non-empty last-used date makes the question "used", which the prompts call PROTECTED.
    const bool used = !question.GetDateLastUsed().isEmpty();
    // Rights checks run in this order and none of them prompts. Public access may never delete.
    // Secondary access may not delete a used or protected question. Every caller must unlock a
    // protected question first.
    if (question.GetAccessState() == kPublicAccess)
        return Report(QStringLiteral("You do not have the right to delete the selected question \"%1\" from "
                                     "this item bank.")
                          .arg(name),
                      kNoRightQuestion);
    if (question.GetAccessState() == kSecondaryAccess) {
        if (used)
            return Report(
                QStringLiteral("You do not have the right to delete the selected, PROTECTED question "
                               "\"%1\" from this item bank.")
                    .arg(name),
                kUsedQuestionSecondary);
        if (question.IsProtected())
            return Report(QStringLiteral("You do not have the right to delete the selected, LOCKED question "
                                         "\"%1\" from this item bank.")
                              .arg(name),
                          kLockedQuestionSecondary);
    }
    if (question.IsProtected())
        return Report(
            QStringLiteral("The selected question \"%1\" is LOCKED. Please unlock it before deleting.")
                .arg(name),
            kQuestionLocked);
    // Whether the question is in the open current test decides both the warning text and the
    // revalidation at the end.
    CTest* currentTest = system_ ? system_->GetCurrentTest() : nullptr;
    const bool inCurrentTest =
        currentTest && currentTest->IsOpen() && currentTest->ContainsQuestion(question);
    // A used question always asks, even when ask is false; an unused one asks only when ask is
    // true. Declining returns kOk so the caller's loop goes on.
    if (used) {
        const QString text =
            inCurrentTest
                ? QStringLiteral("The selected question \"%1\" is PROTECTED and\nbeing used in current "
                                 "test \"%2\".\nDeleting the question will corrupt the current "
                                 "test.\nDo you want to delete it anyway?")
                      .arg(name, currentTest->GetName())
                : QStringLiteral("The selected question \"%1\" is PROTECTED.\nRemoving it may "
                                 "invalidate existing tests.\n\nDo you want to continue?")
                      .arg(name);
        if (!Yes(text))
            return status::kOk;
    } else if (ask && !Yes(QStringLiteral("Do you want to delete the selected question \"%1\"?").arg(name))) {
        return status::kOk;
    }

    CItemBank* itemBank = GetItemBankOfItem(item);
    QTreeWidgetItem* objectiveItem = GetObjectiveItem(item);
    QTreeWidgetItem* itemBankItem = GetItemBankItem(item);
    CObjective* objective = GetObjectiveOfItem(item);
    if (!itemBank || !objective || !objectiveItem || !system_)
        return status::kInternalLogicError;
    if (preview_ && preview_->IsShowingQuestion(question))
        ClearQuickPreview();
    if (item) {
        // Picks the item to select after removal: the next sibling, else the previous one, else
        // the objective. For example, deleting index 2 of three questions finds child(3) null and
        // selects child(1).
        QTreeWidgetItem* next = objectiveItem->child(objectiveItem->indexOfChild(item) + 1);
        if (!next)
            next = objectiveItem->child(objectiveItem->indexOfChild(item) - 1);
        if (!next)
            next = objectiveItem;
        DeleteItem(item);
        setCurrentItem(next);
    }
    // The item bank is opened for writing before its database object is used.
    int result = system_->OpenItemBank(itemBank, true);
    if (result != status::kOk)
        return Report(QStringLiteral("Error opening item bank for deleting question."), result);
    CMidItemBankEx* database = itemBank->GetDatabase();
    if (!database)
        return Report(kNotOpenedMessage, status::kInternalLogicError);
    // The objective's lowered question count is written before the question record is deleted. A
    // later failure leaves the count already lowered.
    objective->SetQuestionCount(objective->GetQuestionCount() - 1);
    result = database->UpdateObjectiveByIndex(*objective);
    if (result != status::kOk)
        return Report(QStringLiteral("Error udpating objective to item bank database."), result);
    result = database->DeleteQuestion(question);
    if (result != status::kOk)
        return Report(
            QStringLiteral("Error deleting selected question \"%1\" from item bank database.").arg(name),
            result);
    result = objective->GetQuestions().Remove(question);
    if (result != status::kOk)
        return Report(QStringLiteral("Error deleting selected question %1 from question array.").arg(name),
                      result);
    // Rewrites the item bank's rows after the change. A failure returns its status without a
    // message here.
    result = WriteItemBankRows(*itemBank);
    if (result != status::kOk)
        return result;
    if (objective->GetQuestions().IsEmpty())
        SetItemHasChildren(objectiveItem, false);
    // RefilterObjective reports success as 1; any other value becomes kFailed.
    if (RefilterObjective(itemBankItem, objectiveItem) != 1)
        return status::kFailed;
    // The open current test held the deleted question, so it is revalidated and shown again.
    if (inCurrentTest) {
        system_->ValidateTest(*currentTest, true);
        if (testList_)
            testList_->ShowTest(*currentTest);
    }
    return status::kOk;
}

// --- Objectives --------------------------------------------------------------------------------------

int CViewTreeItemBank::DeleteObjective(CObjective& objective, QTreeWidgetItem* item) {
    // Only primary access may delete an objective.
    if (objective.GetState() != kPrimaryAccess)
        return Report(
            QStringLiteral("You do not have the right to delete the selected objective from this item "
                           "bank."),
            kNoRightObjective);
    CItemBank* itemBank = GetItemBankOfItem(item);
    QTreeWidgetItem* itemBankItem = GetItemBankItem(item);
    if (!itemBank || !itemBankItem || !system_)
        return status::kInternalLogicError;
    // A locked item bank returns kItemBankLocked without a message.
    if (itemBank->IsLocked())
        return kItemBankLocked;
    int result = system_->OpenItemBank(itemBank, true);
    if (result != status::kOk) {
        platform::Prompt().Ok(QStringLiteral("Error open the selected item bank."),
                              platform::PromptIcon::Error);
        return result;
    }
    CMidItemBankEx* database = itemBank->GetDatabase();
    if (!database)
        return Report(kNotOpenedMessage, status::kInternalLogicError);
    // If no question in the objective has been accessed, a plain prompt is shown and No returns
    // kOk. Otherwise the protected warning is shown and No returns kObjectiveDeclined.
    if (database->HasNoAccessedQuestionsInObjective(objective.GetObjectiveIndex())) {
        if (!Yes(QStringLiteral("Do you want to delete the selected objective?")))
            return status::kOk;
    } else if (!Yes(QStringLiteral("This objective contains protected questions.\nRemoving it may invalidate "
                                   "existing tests.\n\nDo you want to continue?"))) {
        return kObjectiveDeclined;
    }
    {
        // The progress indicator lasts only for this braced block, on success and on every early
        // return inside it.
        platform::ProgressScope progress(QStringLiteral("Deleting questions from objective..."));
        if (preview_)
            ClearQuickPreview();
        // The tree item is removed and the selection moves to the parent item bank before any data
        // changes.
        DeleteItem(item);
        setCurrentItem(itemBankItem);
        result = system_->OpenItemBank(itemBank, true);
        if (result != status::kOk)
            return Report(QStringLiteral("Error opening an item bank for editing objective."), result);
        // The objective count is lowered and the rows are written before the objective leaves the
        // database and then the in-memory list.
        itemBank->AddToObjectiveCount(-1);
        result = WriteItemBankRows(*itemBank);
        if (result != status::kOk)
            return result;
        result = database->DeleteObjective(objective);
        if (result != status::kOk)
            return Report(QStringLiteral("Error deleting an objective from item bank database."), result);
        result = itemBank->GetObjectives().Remove(objective);
        if (result != status::kOk)
            return Report(QStringLiteral("Error deleting objective from objective array."), result);
    }
    if (itemBank->GetObjectives().IsEmpty())
        SetItemHasChildren(itemBankItem, false);
    // The final status is whatever ArrangeObjectiveItems reports.
    return ArrangeObjectiveItems(itemBankItem);
}

// --- Item banks --------------------------------------------------------------------------------------

int CViewTreeItemBank::OnDeleteItemBank() {
    // Returns kCancelled when no item bank item or item bank is found; otherwise DeleteItemBank
    // decides.
    QTreeWidgetItem* item = GetItemIfKind(tree_kind::kItemBank);
    CItemBank* itemBank = GetItemBankOfItem(item);
    if (!item || !itemBank)
        return status::kCancelled;
    return DeleteItemBank(*itemBank, item);
}

int CViewTreeItemBank::DeleteItemBank(CItemBank& itemBank, QTreeWidgetItem* item) {
    const QString name = itemBank.GetName();
    // The owner and lock checks come before any prompt.
    if (!itemBank.IsPrimaryOwner())
        return Report(QStringLiteral("You do not have the right to delete the selected item bank."),
                      kNoRightItemBank);
    if (itemBank.IsLocked())
        return Report(
            QStringLiteral("The selected item bank \"%1\" is LOCKED.\nPlease unlock it before deleting.")
                .arg(name),
            kItemBankLocked);
    CMidMainBankEx* main = system_ ? system_->GetMainDatabase() : nullptr;
    CItemBankArray* list = system_ ? system_->GetItemBankList() : nullptr;
    if (!main || !list || !itemBankFolder_)
        return status::kInternalLogicError;
    // Opening read-only tests whether the file is usable. A bank that opens goes through the full
    // confirmations. One that does not is only offered for removal from the folder.
    if (system_->OpenItemBank(&itemBank, false) == status::kOk) {
        if (!Yes(QStringLiteral("Are you sure you want to delete the item bank %1?").arg(name)))
            return status::kOk;
        CMidItemBankEx* database = itemBank.GetDatabase();
        // The protected warning is added only when a database exists and reports accessed
        // questions.
        if (database && !database->HasNoAccessedQuestions() &&
            !Yes(QStringLiteral(
                "Exambry detected protected questions in this item bank.\nRemoving the item bank "
                "may invalidate existing tests.\nDo you want to continue?")))
            return kItemBankDeclined;
        // The optional backup copy is made before the file is deleted; its outcome does not stop
        // the delete.
        if (Yes(QStringLiteral("Would you like to make a copy of the item bank before\ndeleting it?")))
            OnDuplicateBackupItemBank(&itemBank);
        const int result = system_->DeleteItemBankFile(&itemBank);
        if (result != status::kOk) {
            // The failure text depends on sharing. A secondary user id other than -1 in slot 1, or
            // public use, points at other users holding the bank open.
            const bool shared = itemBank.GetSecondaryUserId(1) != -1 || itemBank.IsPublicUse();
            Message(QStringLiteral("Error deleting the selected item bank \"%1\".\n").arg(name) +
                    (shared
                         ? QStringLiteral("Possible causes:\nThe item bank may be opened by the secondary "
                                          "user\nor the public user(s),\nor the item bank may be opened by "
                                          "other application(s).\n")
                         : QStringLiteral("Possible cause: The item bank file may be opened by other "
                                          "application(s).\n")) +
                    QStringLiteral("Please verify and try again."));
            return result;
        }
    } else {
        if (!Yes(QStringLiteral(
                "The selected item bank may be corrupted or missing.\nDo you want to remove the "
                "selected item bank from the Item Bank folder?")))
            return status::kOk;
        // A file that is there but does not open goes; a missing one is no failure.
        system_->DeleteItemBankFile(&itemBank);
    }
    // From here the bank leaves the tree, the main database and the in-memory list, in that order.
    // The list is then re-read with the current view criteria and the folder items are synced to
    // it.
    ClearQuickPreview();
    DeleteItem(item);
    const int id = itemBank.GetId();
    int result = main->DeleteMainBankRecordByIndex(id);
    if (result != status::kOk)
        return Report(QStringLiteral("Error deleting an item bank from main bank database."), result);
    result = list->Remove(itemBank);
    if (result != status::kOk)
        return Report(QStringLiteral("Error deleting item bank from item bank array."), result);
    result = system_->RefreshItemBankRecord(system_->GetItemBankViewCriteria(), nullptr);
    if (result != status::kOk)
        return result;
    // SyncItemBankItems reports success as 1.
    if (SyncItemBankItems(itemBankFolder_, *list) != 1)
        return Report(QStringLiteral("Error redraw the item bank names."), kItemBankItemsNotRedrawn);
    if (list->IsEmpty())
        SetItemHasChildren(itemBankFolder_, false);
    return status::kOk;
}

// --- Tests -------------------------------------------------------------------------------------------

int CViewTreeItemBank::DeleteTest(CTest& test, QTreeWidgetItem* item) {
    const QString name = test.GetName();
    // Only primary access may delete a test. The prompt comes before the test list is even looked
    // up.
    if (test.GetAccessState() != kPrimaryAccess)
        return Report(QStringLiteral("You do not have the right to delete the selected test."), kNoRightTest);
    if (!Yes(QStringLiteral("Do you want to delete the selected test \"%1\"?").arg(name)))
        return status::kOk;
    CMidTestListEx* testListDatabase = system_ ? system_->GetTestListDatabase() : nullptr;
    CTestArray* list = system_ ? system_->GetTestList() : nullptr;
    if (!testListDatabase || !list)
        return status::kInternalLogicError;
    // Whether this is the current test is read before the file goes, by comparing addresses.
    const bool current = system_->GetCurrentTest() == &test;
    // The data system closes an open test before its file goes.
    int result = system_->DeleteTestFile(&test);
    // A missing file counts as no failure if the user agrees to drop the entry; declining returns
    // kOk. Any other failure shows a message whose cause depends on whether slot 1 holds a
    // secondary user, and returns that status.
    if (result == kTestFileMissing) {
        if (!Yes(QStringLiteral(
                     "Error deleting the selected test \"%1\"\nbecause the test file is missing.\nDo "
                     "you want to remove the selected test from the Test folder?")
                     .arg(name)))
            return status::kOk;
    } else if (result != status::kOk) {
        Message(
            QStringLiteral("Error deleting the selected test \"%1\".\n").arg(name) +
            (test.GetSecondaryUserId(1) == -1
                 ? QStringLiteral("Possible causes: The test file may be opened by other application(s).\n")
                 : QStringLiteral("Possible causes: The test may be opened by the secondary user.\n")) +
            QStringLiteral("Please verify and try again."));
        return result;
    }
    DeleteItem(item);
    // The test question pane is emptied because it belongs to the test being deleted.
    if (current) {
        if (testList_)
            testList_->Clear();
        // The record goes below: the data system must not keep it as its current test.
        system_->ReleaseTest(&test);
    }
    // The test list record is removed by the test's index, then its entry in the in-memory array.
    result = testListDatabase->DeleteTestListRecordByIndex(test.GetIndex());
    if (result != status::kOk)
        return Report(QStringLiteral("Error deleting test from test list database."), result);
    result = list->Remove(test);
    if (result != status::kOk)
        return Report(QStringLiteral("Error deleting test from test array."), result);
    RefreshTestItems();
    return status::kOk;
}
