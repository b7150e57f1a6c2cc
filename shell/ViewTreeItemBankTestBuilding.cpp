// Building the current test from the tree: Add Selected Question To Test (the caret's marked
// questions or its instruction), the additions behind it with the test's limits, and Quick Pick,
// which draws questions of an objective at random. The test question list puts the entries into
// the test; the tree checks the limits and stamps the item bank, question and instruction as used.
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestEx.h"
#include "dialogs/QuickPickDlg.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/ScrambleEngine.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "platform/Services.h"
#include "shell/TestBuildingList.h"
#include "shell/TreeRecords.h"
#include "shell/ViewListTestQuestionRefusals.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchPanes.h"
#include "system/BankSystem.h"

#include <algorithm>

using tree_records::Message;

namespace {

// Adds questions and instructions from the tree to the current test, and picks questions of an
// objective at random for Quick Pick. AddToTestAt sends a question caret to
// AddMarkedQuestionsToTest, which walks the marked siblings. Quick Pick draws unused questions
// through AddRandomQuestionsToTest. Both runs call AddItemToTest for each entry and end in
// FinishTestAdditions. AddQuestionToTest checks the 200-item and matching-pair limits, inserts
// through ITestBuildingList, then stamps the question, item bank and objective in both databases.
// QuietPreview keeps windowAlive_ cleared for the length of a run.
const QString kNoTest = QStringLiteral("Please create a new test before inserting question to test.");
const QString kObjectiveNotFound =
    QStringLiteral("The target objective is not found. (Internal Logic error)");
const QString kEmptySlot =
    QStringLiteral("Error retrieving question from question array. (Internal Logic Error)");
const QString kNoTestDatabase =
    QStringLiteral("pcMidTestEx is not available. (Test is not opened) (Internal logic error)");

// Shows the message and hands back the status, so error paths fit in one return.
int Report(const QString& text, int status) {
    Message(text);
    return status;
}

// The results after which a run of additions stops: the test is full, or a matching question has
// a single pair.
bool EndsRun(int result) {
    // Every other result, failures included, lets a run go on to the next question.
    return result == CViewTreeItemBank::kTestFull || result == CViewTreeItemBank::kMatchingWithOnePair;
}

// Puts the window-alive flag back when a run of additions ends.
class QuietPreview {
public:
    // The flag is saved and cleared on construction and restored by the destructor. This holds on
    // early returns too, such as those inside the random draw loop.
    explicit QuietPreview(CViewTreeItemBank& tree) : tree_(tree), alive_(tree.IsWindowAlive()) {
        tree.SetWindowAlive(false);
    }
    ~QuietPreview() { tree_.SetWindowAlive(alive_); }
    QuietPreview(const QuietPreview&) = delete;
    QuietPreview& operator=(const QuietPreview&) = delete;

private:
    CViewTreeItemBank& tree_;
    bool alive_;
};

} // namespace

ITestBuildingList* CViewTreeItemBank::BuildingList() const {
    // Null when testList_ does not implement ITestBuildingList. Every caller then does nothing.
    return dynamic_cast<ITestBuildingList*>(testList_);
}

// --- Add Selected Question To Test -------------------------------------------------------------------

void CViewTreeItemBank::OnAddSelectedQuestionToTest() {
    // The new entries go in at the list's single selected row.
    if (ITestBuildingList* list = BuildingList())
        AddToTestAt(currentItem(), list->GetSingleSelectedRow());
}

void CViewTreeItemBank::AddToTestAt(QTreeWidgetItem* item, int position) {
    const int kind = KindOf(item);
    CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
    ITestBuildingList* list = BuildingList();
    if (!test_edits::TakesNewEntries(test) || !list)
        return;
    if (tree_kind::IsQuestion(kind)) {
        // A question is added only when both its item bank and its objective are found.
        if (!GetItemBankOfItem(item) || !GetObjectiveOfItem(item))
            return;
        // A question caret adds every marked question under the same parent, not just the caret.
        AddMarkedQuestionsToTest(item, position);
    } else if (kind == tree_kind::kInstruction) {
        // An instruction is always added as the last entry of its run.
        AddItemToTest(item, position, true);
    } else {
        return;
    }
    list->EnsureSelectionVisible();
}

int CViewTreeItemBank::AddQuestionToTest(CItemBank* itemBank, CObjective* objective, CQuestion& question,
                                         int position, bool isLast) {
    CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
    ITestBuildingList* list = BuildingList();
    if (!test || !list)
        return Report(kNoTest, 1);
    int status = system_->CheckItemBankAccess(itemBank);
    if (status != 1)
        return status;
    const int count = test->GetItemCount();
    // Only the current count is checked here. The check for matching questions, which add several
    // items, comes after the question is re-read.
    if (count >= kTestItemLimit)
        return Report(QStringLiteral("You have reach the maximum 200 questions limit for this test."),
                      kTestFull);
    // The question is re-read without texts, to find out whether another user has deleted it.
    if (system_->FetchItemBankQuestion(nullptr, question, IBankSystem::kReadWithoutTexts, 0) != 1)
        return Report(QStringLiteral("Error retrieving question from item bank.\nIt may have been deleted by "
                                     "another user.\nPlease press F5 to refresh your screen(8)."),
                      kQuestionGoneFromItemBank);
    const bool matching = question.GetType() == kMatchingType;
    // A matching question adds its pair count, any other question adds 1. With 195 items, a
    // matching question of 6 pairs gives 201, which is over the limit. A plain question cannot
    // exceed it, because count is already below 200.
    const int newCount = count + (matching ? question.GetPairCount() : 1);
    if (matching && newCount > kTestItemLimit)
        return Report(QStringLiteral("You will exceed the 200 question maximum if \"%1\" is added to the "
                                     "test.\nPlease verify and try again.")
                          .arg(question.GetName()),
                      kTestLimitExceeded);
    // The single-pair check comes after the limit check, so an oversized question is reported as
    // over the limit.
    if (matching && question.GetPairCount() <= 1)
        return Report(
            QStringLiteral("Unable to add the matching question \"%1\" because it contains only one "
                           "stimulus and response pair.\nPlease modify this question and try again.")
                .arg(question.GetName()),
            kMatchingWithOnePair);
    status = list->InsertTestQuestion(*itemBank, *test, question, position, isLast);
    if (status != 1)
        return status;
    CMidItemBankEx* bankDatabase = itemBank->GetDatabase();
    if (!bankDatabase || bankDatabase->UpdateQuestionStamped(question, CQuestion::kDateLastUsed) != 1)
        return Report(QStringLiteral("Error stamp last used date to the question in item bank database."),
                      kLastUsedNotStamped);
    itemBank->SetRuntimeWord1(1);
    itemBank->StampDates(CItemBank::kDateAccessed | CItemBank::kDateModified);
    CMidMainBankEx* main = system_->GetMainDatabase();
    // The access dates are written to the main database first and then to the item bank's own
    // database. Each write has its own message.
    status = main ? main->UpdateMainBankRecordWithRetry(*itemBank, CMidMainBankEx::kItemBankAccessDates)
                  : status::kInternalLogicError;
    if (status != 1)
        return Report(QStringLiteral("Error updating item bank information to main database."), status);
    status = bankDatabase->UpdateItemBankInfoWithRetry(*itemBank, CMidMainBankEx::kItemBankAccessDates);
    if (status != 1)
        return Report(QStringLiteral("Error updating the item bank information to an item bank database."),
                      status);
    if (objective)
        objective->SetRuntimeWord(1);
    question.ClearTexts();
    // The count is raised by the same amount used in the limit check.
    test->SetItemCount(newCount);
    return 1;
}

void CViewTreeItemBank::AddInstructionToTest(CInstruction& instruction, int position) {
    // The name is cut to its first 20 characters before the insert.
    instruction.SetName(instruction.GetName().left(20));
    CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
    ITestBuildingList* list = BuildingList();
    if (!test || !list) {
        Message(kNoTest);
        return;
    }
    if (list->InsertTestInstruction(*test, instruction, position) != 1)
        return;
    CMidMainBankEx* main = system_->GetMainDatabase();
    // The instruction is re-read from the main database after the insert, then stamped with its
    // used date.
    if (!main || main->GetInstructionRecordByIndex(instruction.GetId(), instruction) != 1) {
        Message(
            QStringLiteral("Error retrieving instruction from main database.\nIt may have been deleted by "
                           "another user.\nPlease press F5 to refresh your screen."));
        return;
    }
    if (main->StampAndUpdateInstruction(instruction, CInstruction::kDateUsed) != 1) {
        Message(QStringLiteral("Error stamp last used date to the instruction in main bank database."));
        return;
    }
    instruction.ReleaseContents();
}

int CViewTreeItemBank::AddItemToTest(QTreeWidgetItem* item, int position, bool isLast) {
    const int kind = KindOf(item);
    if (tree_kind::IsQuestion(kind)) {
        CQuestion* question = GetQuestionOfItem(item);
        CObjective* objective = GetObjectiveOfItem(item);
        // A question item with no record returns 1, so a run goes on to its next question.
        if (!question || !objective)
            return 1;
        return AddQuestionToTest(GetItemBankOfItem(item), objective, *question, position, isLast);
    }
    if (kind == tree_kind::kInstruction) {
        if (CInstruction* instruction = GetInstructionOfItem(item))
            AddInstructionToTest(*instruction, position);
    }
    return 1;
}

int CViewTreeItemBank::AddMarkedQuestionsToTest(QTreeWidgetItem* item, int position) {
    QTreeWidgetItem* parent = item ? item->parent() : nullptr;
    ITestBuildingList* list = BuildingList();
    if (!parent || parent->childCount() == 0 || !list)
        return 1;
    // The first row's entry is remembered so FinishTestAdditions can see whether the head of the
    // list changed.
    const void* firstEntry = list->RowCount() > 0 ? list->EntryOfRow(0) : nullptr;
    // No marked question leaves the test as it was: nothing is written.
    int lastResult = 1;
    bool added = false;
    {
        const QuietPreview quiet(*this);
        platform::ProgressScope progress{QString()};
        // remaining counts down over the marked siblings so the last one is passed isLast. With 3
        // marked, remaining is 3, 2, 1, and only the third gets true.
        int remaining = CountMarkedSiblings(item);
        // A negative position appends after the last row. Each addition then takes the next row.
        int insertAt = position < 0 ? list->RowCount() : position;
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* child = parent->child(i);
            if (!tree_kind::IsQuestion(KindOf(child)) || !IsMarked(child))
                continue;
            const CQuestion* question = GetQuestionOfItem(child);
            progress.SetText(QStringLiteral("Adding Question \"%1\" to test...")
                                 .arg(question ? question->GetName() : QString()));
            lastResult = AddItemToTest(child, insertAt, remaining <= 1);
            added = true;
            ++insertAt;
            if (EndsRun(lastResult))
                break;
            --remaining;
        }
    }
    // When nothing was marked, nothing is added and the finishing step does not run.
    if (!added)
        return 1;
    FinishTestAdditions(lastResult, firstEntry);
    return lastResult;
}

int CViewTreeItemBank::FinishTestAdditions(int lastResult, const void* firstEntry) {
    ITestBuildingList* list = BuildingList();
    CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
    if (!list || !test)
        return 1;
    list->EnsureSelectionVisible();
    // A run that ended early never wrote the order of the entries it did add.
    if (lastResult != 1) {
        list->SetOrderChanged(true);
        testList_->SaveChangedOrder(false);
    }
    CMidTestEx* testDatabase = test->GetDatabase();
    if (!testDatabase)
        return Report(kNoTestDatabase, status::kInternalLogicError);
    // The in-memory count is replaced by the entry count read back from the test database.
    test->SetItemCount(testDatabase->GetTestEntryCount(false));
    ShowTestQuestionCount(*test);
    const void* first = list->RowCount() > 0 ? list->EntryOfRow(0) : nullptr;
    // The test's keyword labels are reloaded when it has none, or when the first row now holds a
    // different entry than before the run.
    if (!test->HasKeywordLabels() || (first && firstEntry && first != firstEntry))
        system_->LoadTestKeywordLabels(test);
    list->SetKeywordColumnHeadersOfTest(test);
    // The test info and list are saved only when the run ended early.
    if (lastResult != 1)
        list->SaveTestInfoAndList(*test);
    return 1;
}

// --- Quick Pick --------------------------------------------------------------------------------------

bool CViewTreeItemBank::IsQuickPickPossible() const {
    const CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
    if (!test_edits::TakesNewEntries(test))
        return false;
    const int kind = KindOf(currentItem());
    // Quick Pick works from a question or objective caret on a test that takes new entries.
    return tree_kind::IsQuestion(kind) || kind == tree_kind::kObjective;
}

int CViewTreeItemBank::GetQuickPickLimit() const {
    const CObjective* objective = GetObjectiveOfItem();
    if (!objective)
        return Report(kObjectiveNotFound, 0);
    const int questions = objective->GetQuestions().GetSize();
    const CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
    if (questions == 0 || !test)
        return 0;
    const int entries = test->GetQuestionCount();
    if (entries >= kTestItemLimit)
        return 0;
    const int inTest =
        test->CountQuestionsFromObjective(objective->GetItemBankId(), objective->GetObjectiveIndex());
    // The limit is the smaller of the free test places and the objective's questions not yet in
    // the test, never below 0. With 10 questions, 3 of them in the test and 195 entries, it is
    // min(5, 7) = 5.
    return std::max(0, std::min(kTestItemLimit - entries, questions - inTest));
}

bool CViewTreeItemBank::CanQuickPick() const {
    return IsQuickPickPossible() && GetQuickPickLimit() > 0;
}

int CViewTreeItemBank::SetMarksOfObjective(bool marked) {
    QTreeWidgetItem* objectiveItem = GetObjectiveItem();
    if (!objectiveItem)
        return 1;
    CObjective* objective = GetObjectiveOfItem(objectiveItem);
    if (!objective)
        return Report(kObjectiveNotFound, 0);
    const CQuestionArray& questions = objective->GetQuestions();
    for (int i = 0; i < questions.GetSize(); ++i) {
        const CQuestion* question = questions.GetAt(i);
        if (!question)
            return Report(kEmptySlot, 0);
        // Questions with no tree item are skipped.
        if (QTreeWidgetItem* item = ItemOfQuestion(*question))
            SetMark(item, marked);
    }
    return 1;
}

bool CViewTreeItemBank::RunQuickPickDialog(CQuickPickDlg& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

int CViewTreeItemBank::OnQuickPick() {
    CItemBank* itemBank = GetItemBankOfItem();
    CObjective* objective = GetObjectiveOfItem();
    CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
    if (!itemBank || !objective || objective->GetQuestions().GetSize() == 0 || !test ||
        !IsQuickPickPossible())
        return 1;
    const int limit = GetQuickPickLimit();
    if (limit <= 0)
        return 1;
    // The objective's marks are cleared before the dialog opens.
    SetMarksOfObjective(false);
    QTreeWidgetItem* caret = currentItem();
    QTreeWidgetItem* objectiveItem = GetObjectiveItem(caret);
    CQuickPickDlg dialog(this);
    dialog.SetItemBankName(itemBank->GetName());
    dialog.SetObjectiveName(objective->GetName());
    dialog.SetTestName(test->GetName());
    dialog.SetAvailableCount(limit);
    if (RunQuickPickDialog(dialog)) {
        // Asking for more than the limit shows the message and adds nothing.
        if (dialog.GetCount() > limit) {
            Message(
                QStringLiteral("You only have %1 question(s) in this objective \nthat have not been used in "
                               "the current test.")
                    .arg(limit));
        } else {
            // Tree painting is switched off only for the draw.
            setUpdatesEnabled(false);
            AddRandomQuestionsToTest(objectiveItem, dialog.GetCount());
            setUpdatesEnabled(true);
        }
    }
    // The caret is restored, and a question caret is marked again after the marks were cleared
    // above.
    setCurrentItem(caret);
    if (tree_kind::IsQuestion(KindOf(caret)))
        SetMark(caret, true);
    return 1;
}

int CViewTreeItemBank::AddRandomQuestionsToTest(QTreeWidgetItem* objectiveItem, int count) {
    CObjective* objective = objectiveItem ? GetObjectiveOfItem(objectiveItem) : nullptr;
    ITestBuildingList* list = BuildingList();
    CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
    if (!objective || objectiveItem->childCount() == 0 || !list || !test)
        return 1;
    const CQuestionArray& questions = objective->GetQuestions();
    const int size = questions.GetSize();
    // The draw ends at the questions not yet in the test, however many were asked for: a test
    // that already holds the others would otherwise be drawn against forever.
    int free = 0;
    for (int i = 0; i < size; ++i) {
        const CQuestion* question = questions.GetAt(i);
        if (question && !test->ContainsQuestion(*question))
            ++free;
    }
    // The count never goes above the free questions, so the loop below can finish.
    count = std::min(count, free);
    const void* firstEntry = list->RowCount() > 0 ? list->EntryOfRow(0) : nullptr;
    int lastResult = 1;
    bool added = false;
    {
        const QuietPreview quiet(*this);
        platform::ProgressScope progress{QString()};
        const int selected = list->GetSingleSelectedRow();
        // New entries go at the single selected row, or at the end when no row is selected.
        int insertAt = selected >= 0 ? selected : list->RowCount();
        // A fresh draw: the picker resets the seed, so the generator is seeded from the clock.
        const CRandomPicker picker;
        SeedRandom();
        ClearUsedNumbers();
        int counted = 0;
        while (counted < count) {
            // PickUniqueRandom gives numbers from 1. With 8 questions, picks 1 to 8 map to indices
            // 0 to 7.
            CQuestion* question = questions.GetAt(picker.PickUniqueRandom(size) - 1);
            if (!question)
                return Report(kEmptySlot, status::kInternalLogicError);
            // A question already in the test is drawn again without counting toward the total.
            if (test->ContainsQuestion(*question))
                continue;
            QTreeWidgetItem* item = ItemOfQuestion(*question);
            if (!item)
                return Report(kEmptySlot, status::kInternalLogicError);
            progress.SetText(QStringLiteral("Adding Question \"%1\" to test...").arg(question->GetName()));
            // The last question needed is passed isLast: with count 3, this is the draw where
            // counted is 2.
            lastResult = AddItemToTest(item, insertAt, counted + 1 == count);
            added = true;
            if (EndsRun(lastResult))
                break;
            ++counted;
            ++insertAt;
        }
    }
    if (!added)
        return 1;
    // All rows are redrawn before the shared finishing step.
    list->RefreshAllRows();
    FinishTestAdditions(lastResult, firstEntry);
    return lastResult;
}
