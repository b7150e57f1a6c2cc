// Expansion, double click and Properties of the item-bank tree view.
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/ShellServices.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "platform/Services.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchPanes.h"
#include "system/BankSystem.h"

using tree_records::Message;

namespace {

// Editor results besides 1 (saved) and 2 (cancelled or unchanged).
constexpr int kSavedButHidden = 5129;
// The question could not be read again, or another user holds it: the editor did not run.
constexpr int kEditorNotRun = -1;

// A saved or cancelled editor counts as success; the callers report an error for any other result
// that reaches this check.
bool EditorSucceeded(int status) {
    return status == status::kOk || status == status::kCancelled;
}

// Built once at static initialization. The first part ends with its own blank line and the format
// adds another newline, so extra space separates the two sentences.
const QString kQuestionLockedMessage =
    QStringLiteral("%1\n%2\n")
        .arg(QStringLiteral("Another user is currently editing this question.\n\n"),
             QStringLiteral("Please try again later."));

} // namespace

// --- Editors: the dialogs come with their own commands (questions and objectives:
// ViewTreeItemBankQuestions.cpp; instructions and item banks: ViewTreeItemBankCommands.cpp; tests:
// ViewTreeItemBankTests.cpp) -------------------------------------------------------------------------

// --- Expansion ---------------------------------------------------------------------------------------

void CViewTreeItemBank::OnItemExpandedSignal(QTreeWidgetItem* item) {
    // While quiet_ is raised, as around the child deletion in CloseItemBankBranch, the signal is
    // ignored and nothing is loaded or closed.
    if (quiet_ > 0)
        return;
    // A result of 1 refuses the expansion, so the item is folded back at once.
    if (OnItemExpanding(item, true) == 1) {
        SetExpandedQuietly(item, false);
        return;
    }
    // The children arrived after the tree had expanded the item.
    if (item->childCount() > 0 && !item->isExpanded())
        SetExpandedQuietly(item, true);
}

// Collapsing never loads anything; the return value is ignored because a closed item bank ends up
// collapsed in both cases.
void CViewTreeItemBank::OnItemCollapsedSignal(QTreeWidgetItem* item) {
    if (quiet_ > 0)
        return;
    // An item bank is closed instead of collapsed; it stays collapsed either way.
    OnItemExpanding(item, false);
}

// Returns 1 to refuse the expansion and 0 otherwise. The first expansion of an item bank reads its
// objectives and keywords, and the first expansion of an objective reads its questions. Later
// expansions only run CheckViewBeforeExpand.
int CViewTreeItemBank::OnItemExpanding(QTreeWidgetItem* item, bool expanding) {
    if (!item)
        return 0;
    // An expansion that reveals the caret (the tree shows a descendant) leaves the caret there.
    bool revealsCaret = false;
    // Walks up from the caret's parent. For example, with the caret on a question under objective
    // O, expanding the item bank above O finds it among the ancestors and leaves the caret on the
    // question.
    for (const QTreeWidgetItem* above = currentItem() ? currentItem()->parent() : nullptr; above;
         above = above->parent())
        revealsCaret = revealsCaret || above == item;
    if (!revealsCaret)
        setCurrentItem(item);
    const int kind = KindOf(item);
    if (!expanding) {
        // Collapsing an item bank that was expanded before closes its whole branch and returns 1.
        // Collapsing any other item returns 0 and changes nothing.
        if (IsExpandedOnce(item) && kind == tree_kind::kItemBank) {
            CloseItemBankBranch(item);
            return 1;
        }
        return 0;
    }
    // An item expanded once before still holds its children, so only the view check runs.
    if (IsExpandedOnce(item))
        return CheckViewBeforeExpand() == 1 ? 1 : 0;

    if (kind == tree_kind::kItemBank) {
        if (CheckViewBeforeExpand() == 1)
            return 1;
        // The mark is set before any read. If a read below fails, a later expansion sees the item
        // as expanded once and does not retry the read.
        SetExpandedOnce(item, true);
        CItemBank* itemBank = tree_records::RecordAs<CItemBank>(item);
        if (!itemBank || !system_)
            return 0;
        // Objectives are read only when the record holds none. CloseItemBankBranch deletes them,
        // so reopening a closed bank reads them again.
        if (itemBank->GetObjectives().IsEmpty()) {
            int status = status::kFailed;
            {
                // The progress scope ends with this block, before any error message is shown.
                platform::ProgressScope progress(
                    QStringLiteral("Opening Item Bank %1 ...").arg(itemBank->GetName()));
                status = system_->LoadItemBankObjectives(*itemBank);
            }
            if (status != status::kOk) {
                Message(QStringLiteral("Error retrieving objectives from the item bank."));
                return 0;
            }
            SetPane(status_pane::kObjectives,
                    QStringLiteral("Objectives: %1").arg(itemBank->GetObjectives().GetSize()));
        }
        // Keywords are reloaded on every first expansion of an item bank, even when the objectives
        // were already held.
        if (system_->LoadItemBankKeywords() != status::kOk) {
            Message(QStringLiteral("Error retrieving keyword list from itembank."));
            return 0;
        }
        RelabelKeywordMenu();
        LoadObjectiveItems(*itemBank, item);
        setFocus();
        return 0;
    }

    // Kinds other than item banks get the mark without the view check.
    SetExpandedOnce(item, true);
    if (kind == tree_kind::kObjective) {
        CObjective* objective = tree_records::RecordAs<CObjective>(item);
        QTreeWidgetItem* itemBankItem = GetItemBankItem(item);
        CItemBank* itemBank = GetItemBankOfItem(item);
        if (!objective || !itemBank || !system_)
            return 0;
        CQuestionArray& questions = objective->GetQuestions();
        // Questions held from an earlier expansion are not read again; only their side index is
        // reset.
        const bool read = questions.IsEmpty();
        if (read) {
            int status = status::kFailed;
            {
                platform::ProgressScope progress(
                    QStringLiteral("Retrieving question(s) for objective \"%1\"...")
                        .arg(objective->GetName()));
                status = system_->LoadObjectiveQuestions(*itemBank, *objective);
            }
            if (status != status::kOk) {
                Message(QStringLiteral("Error retrieving questions from itembank."));
                return 0;
            }
            SetPane(status_pane::kQuestions, QStringLiteral("Questions: %1").arg(questions.GetSize()));
        } else {
            questions.ResetSideIndex();
        }
        // Drawing stays off while question items are built and sorted. It is turned back on even
        // when sorting fails.
        setUpdatesEnabled(false);
        LoadQuestionItems(*objective, item);
        // Questions just read by name need no second read when the view lists them by name.
        const int arranged = read && IsPlainQuestionNameView() ? ArrangeQuestionItems(item, questions)
                                                               : RefilterObjective(itemBankItem, item);
        if (arranged != status::kOk)
            Message(QStringLiteral("Error sorting questions within objective. (Internal Logic Error)"));
        setUpdatesEnabled(true);
        setFocus();
    }
    return 0;
}

// Clearing the expanded-once mark at the end makes the next expansion read the objectives again.
void CViewTreeItemBank::CloseItemBankBranch(QTreeWidgetItem* itemBankItem) {
    CItemBank* itemBank = tree_records::RecordAs<CItemBank>(itemBankItem);
    if (!itemBank)
        return;
    setUpdatesEnabled(false);
    // The item bank becomes the caret before its children go, so that no deleted item is left
    // selected.
    setCurrentItem(itemBankItem);
    SetExpandedQuietly(itemBankItem, false);
    SetExpandedOnce(itemBankItem, false);
    // Deleting the children can emit expand or collapse signals; raising quiet_ makes the handlers
    // ignore them.
    ++quiet_;
    qDeleteAll(itemBankItem->takeChildren());
    --quiet_;
    // The objective count is taken before DeleteObjectives, so a bank that had objectives keeps
    // its expand indicator.
    SetItemHasChildren(itemBankItem, itemBank->GetObjectiveCount() > 0);
    setUpdatesEnabled(true);
    // The objective records are dropped only after every tree item that showed them is gone.
    itemBank->DeleteObjectives();
    if (system_)
        system_->CloseItemBank(itemBank);
}

// --- Double click ------------------------------------------------------------------------------------

int CViewTreeItemBank::EditQuestionItem(QTreeWidgetItem* item, const QString& fetchFailure, bool properties) {
    // Returns kEditorNotRun when there is no question, the fetch fails or the lock refuses;
    // otherwise returns the editor's result.
    CQuestion* question = GetQuestionOfItem(item);
    if (!question || !system_)
        return kEditorNotRun;
    // The whole question is read again before editing, so the editor starts from the stored
    // contents.
    if (system_->FetchItemBankQuestion(nullptr, *question, CBankSystem::kReadWhole, 1) != status::kOk) {
        Message(fetchFailure);
        return kEditorNotRun;
    }
    if (KindOf(item) == tree_kind::kLockedQuestion) {
        if (const CItemBank* itemBank = GetItemBankOfItem(item))
            SetEditGuardFromAccess(itemBank->GetAccessState());
        // The guard is first set from the item bank's access state and then checked against extra
        // field 4. A refusal drops the texts that were just fetched.
        if (EditGuardRefuses(question->GetExtraField(4))) {
            question->ClearTexts();
            Message(kQuestionLockedMessage);
            return kEditorNotRun;
        }
    }
    // A double click relabels the keyword menu before the editor runs, while Properties relabels
    // it afterwards.
    if (!properties)
        RelabelKeywordMenu();
    const int status = EditQuestion(*question, false);
    if (properties)
        RelabelKeywordMenu();
    // This result returns before ClearTexts, because the hidden question is no longer reached
    // through its item.
    if (status == kSavedButHidden) {
        // The hidden question's record has left the objective's list with its item.
        ClearQuickPreview();
        return status;
    }
    if (status == status::kOk)
        ShowQuestionPreview(*question);
    // The preview is built first and the fetched texts are dropped after it.
    question->ClearTexts();
    if (!EditorSucceeded(status))
        Message(QStringLiteral("Error editing question."));
    return status;
}

// Returns 1 when the caret is an instruction, question or test, whatever the editor's outcome, and
// 0 for any other kind.
int CViewTreeItemBank::OnDoubleClick() {
    QTreeWidgetItem* caret = currentItem();
    const QString deleted = QStringLiteral("Error retrieving question from item bank.\nIt may have been "
                                           "deleted by another user.\nPlease press F5 "
                                           "to refresh your screen(5).");
    switch (KindOf(caret)) {
    case tree_kind::kInstruction: {
        CInstruction* instruction = GetInstructionOfItem(caret);
        if (!instruction)
            return 1;
        const int status = EditInstruction(*instruction, false);
        if (status == status::kOk)
            ShowInstructionPreview(*instruction);
        instruction->ReleaseContents();
        if (!EditorSucceeded(status))
            Message(QStringLiteral("Error editing instruction."));
        return 1;
    }
    case tree_kind::kQuestion:
        EditQuestionItem(caret, deleted, false);
        return 1;
    case tree_kind::kLockedQuestion:
        EditQuestionItem(caret, QStringLiteral("Unable to retrieve question from itembank."), false);
        return 1;
    // Double clicking a test toggles it: an open test is closed, and any other test is opened.
    case tree_kind::kTest:
        if (CTest* test = GetTestOfItem(caret))
            OpenTestItem(*test);
        return 1;
    default:
        return 0;
    }
}

int CViewTreeItemBank::CloseTestInList() {
    return testList_ ? testList_->CloseTest() : status::kInternalLogicError;
}

int CViewTreeItemBank::OpenTestItem(CTest& test) {
    if (!system_ || !testList_)
        return status::kInternalLogicError;
    if (test.IsOpen()) {
        const int status = CloseTestInList();
        if (status == status::kOk)
            SetPane(status_pane::kTestQuestions, QString());
        setFocus();
        return status;
    }
    // Changes to the list's order are saved first; a failure stops the open before anything is
    // loaded.
    int status = testList_->SaveChangedOrder(true);
    if (status != status::kOk)
        return status;
    {
        platform::ProgressScope progress(QStringLiteral("Opening test \"%1\"...").arg(test.GetName()));
        status = system_->LoadTest(&test);
    }
    // A test whose sources are missing is still shown. Any other failure empties the list and
    // returns the error.
    if (status != status::kOk && status != CBankSystem::kSourcesMissing) {
        testList_->Clear();
        return status;
    }
    testList_->ShowTest(test);
    if (frame_)
        frame_->FillVersionCombo(test.GetVersionCount());
    ShowTestQuestionCount(test);
    const CUserInfo* user = system_->GetCurrentUser();
    // With no current user, -1 matches no primary or secondary id.
    const int userId = user ? user->GetUserId() : -1;
    // The primary user checks every secondary slot. A secondary user checks only the first slot
    // holding their own id.
    if (test.GetPrimaryUserId() == userId) {
        for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
            CheckTestSecondaryUser(test.GetSecondaryUserId(slot), slot + 1);
    } else {
        for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
            if (test.GetSecondaryUserId(slot) == userId) {
                CheckTestSecondaryUser(userId, slot + 1);
                break;
            }
        }
    }
    return status;
}

void CViewTreeItemBank::CheckTestSecondaryUser(int userId, int slot) {
    // -1 marks an empty slot or no current user, and nothing is checked.
    if (userId == -1 || !system_)
        return;
    const CUserArray* users = system_->GetUserList();
    const CUserInfo* user = users ? users->FindById(userId) : nullptr;
    if (!user) {
        Message(QStringLiteral(
                    "Secondary user #%1 has been deleted by the Administrator and no longer\nhas access "
                    "rights to this test.  Please remove this secondary user\nin the test properties "
                    "and save the test information.")
                    .arg(slot - 1));
        return;
    }
    const CTest* test = system_->GetCurrentTest();
    QString message;
    // CheckSecondaryUserAccess fills message when it refuses access, and that text is shown as it
    // is.
    if (test && !test->CheckSecondaryUserAccess(userId, user->GetName(), message))
        Message(message);
}

// --- Properties --------------------------------------------------------------------------------------

void CViewTreeItemBank::OnProperties() {
    // The test question list edits the entry of its selected row.
    if (GetActivePaneKind() == 2) {
        if (testList_)
            testList_->EditSelectedItemProperties();
        return;
    }
    // Every other pane edits the tree item under the caret.
    EditItemProperties();
}

// Each case that breaks sets the highlight pane to its text. A missing record breaks with empty
// text and clears the pane. Early returns leave the pane and focus as they were.
void CViewTreeItemBank::EditItemProperties() {
    QTreeWidgetItem* caret = currentItem();
    QString pane;
    switch (KindOf(caret)) {
    case tree_kind::kInstruction: {
        CInstruction* instruction = GetInstructionOfItem(caret);
        if (!instruction)
            break;
        const int status = EditInstruction(*instruction, false);
        if (status == status::kOk)
            ShowInstructionPreview(*instruction);
        instruction->ReleaseContents();
        if (!EditorSucceeded(status)) {
            Message(QStringLiteral("Error editing instruction."));
            return;
        }
        pane = instruction->GetName();
        break;
    }
    case tree_kind::kItemBank:
        if (CItemBank* itemBank = GetItemBankOfItem(caret))
            EditItemBank(*itemBank, false);
        // The item bank's label is shown whatever the editor's result.
        pane = caret->text(0);
        break;
    case tree_kind::kObjective: {
        CItemBank* itemBank = GetItemBankOfItem(caret);
        CObjective* objective = GetObjectiveOfItem(caret);
        if (!itemBank || !objective)
            break;
        if (!EditorSucceeded(EditObjective(*itemBank, *objective, false))) {
            Message(QStringLiteral("Error editing objective."));
            return;
        }
        pane = objective->GetName();
        break;
    }
    case tree_kind::kQuestion:
    case tree_kind::kLockedQuestion: {
        const bool locked = KindOf(caret) == tree_kind::kLockedQuestion;
        // The message ends in (6) for a locked question and in (7) for a plain one.
        const QString failure =
            QStringLiteral("Error retrieving question from item bank.\nIt may have been deleted by another "
                           "user.\nPlease press F5 to refresh your screen(%1).")
                .arg(locked ? 6 : 7);
        // The record is taken before the editor runs, because a hidden question loses its item
        // during the edit.
        CQuestion* question = GetQuestionOfItem(caret);
        const int status = EditQuestionItem(caret, failure, true);
        if (status == kEditorNotRun || !question)
            return;
        // A question the view hides has lost its item; the objective is the caret then.
        pane = status == kSavedButHidden && currentItem() ? currentItem()->text(0) : question->GetName();
        break;
    }
    case tree_kind::kTest: {
        CTest* test = GetTestOfItem(caret);
        if (!test || !system_ || system_->ReadTestInformation(test) != status::kOk)
            return;
        // The editor opens the edited test's file, which closes the open test's: whatever the
        // editor's result, the test that was open before is the open one again afterwards.
        CTest* current = system_->GetCurrentTest();
        CTest* openBefore = current && current->IsOpen() ? current : nullptr;
        const int status = EditTest(*test, false);
        // When no test was open before, the edited test is closed again if the editor left it
        // open.
        if (!openBefore) {
            if (test->IsOpen() && system_->CloseTest(test) != status::kOk)
                Message(QStringLiteral("Error closing test database."));
        } else if (openBefore != test && !openBefore->IsOpen() &&
                   system_->OpenTest(openBefore) != status::kOk) {
            Message(QStringLiteral("Error opening current opened test database."));
        }
        if (!EditorSucceeded(status)) {
            Message(QStringLiteral("Error editing test."));
            return;
        }
        // The test list is shown again from the reopened test, so it matches that test's file.
        if (testList_ && openBefore && openBefore->IsOpen())
            testList_->ShowTest(*openBefore);
        // A cancelled edit leaves the highlight pane unchanged.
        if (status == status::kCancelled)
            return;
        pane = test->GetName();
        break;
    }
    default:
        break;
    }
    SetPane(status_pane::kHighlight, pane);
    setFocus();
}
