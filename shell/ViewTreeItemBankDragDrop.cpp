// Dragging questions and instructions out of the item-bank tree, and copying questions into
// another objective of the same or another item bank.
#include "database/MidItemBankEx.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/ShellServices.h"
#include "model/Status.h"
#include "model/Test.h"
#include "platform/Services.h"
#include "shell/TreeDragDrop.h"
#include "shell/TreeRecords.h"
#include "shell/ViewListTestQuestionRefusals.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

using tree_records::Message;
using tree_records::RecordAs;

namespace {

// Reported together with status::kInternalLogicError whenever the tree item of the source or the
// target cannot be traced to its item bank record.
const QString kNoItemBankMessage =
    QStringLiteral("Error retrieving the item bank information from tree view.");
// Asked once for a whole batch of marked questions before any copy is made; a Yes keeps the
// statistics in every copy of the batch, a No masks them out of all of them.
const QString kKeepStatisticsQuestion =
    QStringLiteral("Do you want to preserve the original item analysis and response frequency data?");
// In-use mark of a question's header.
constexpr int kInUseField = 4;

// Shows the text and hands back the status unchanged, so a caller can report an error and return
// its code in a single statement.
int Report(const QString& text, int status) {
    Message(text);
    return status;
}

// Returns the first direct child that passes the test, searching in tree order and not descending
// further. A null parent yields null, so lookups can be chained level by level without checking
// each one.
QTreeWidgetItem* ChildWhere(QTreeWidgetItem* parent, const std::function<bool(QTreeWidgetItem*)>& test) {
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (test(parent->child(i)))
            return parent->child(i);
    return nullptr;
}

} // namespace

// The viewport must accept drops too, because drag events reach the item view through it. Copy is
// made the default action, matching the copy-only drag that startDrag runs.
void CViewTreeItemBank::EnableDragAndDrop() {
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

// --- The dragged data --------------------------------------------------------------------------------

std::unique_ptr<QMimeData> CViewTreeItemBank::DragMimeData(QTreeWidgetItem* item) const {
    // Builds the record that travels with the drag. A question carries its item bank id, objective
    // index and question index, the three levels FindDraggedItem walks to find it again. An
    // instruction carries only its id. Any other kind, or a missing record, gives null, so no drag
    // starts.
    const int kind = KindOf(item);
    TreeDragRecord record;
    record.kind = kind;
    if (tree_kind::IsQuestion(kind)) {
        const CItemBank* itemBank = GetItemBankOfItem(item);
        const CQuestion* question = GetQuestionOfItem(item);
        if (!itemBank || !question)
            return nullptr;
        record.itemBankId = itemBank->GetId();
        record.objectiveId = question->GetObjectiveIndex();
        record.recordId = question->GetQuestionIndex();
    } else if (kind == tree_kind::kInstruction) {
        const CInstruction* instruction = GetInstructionOfItem(item);
        if (!instruction)
            return nullptr;
        record.recordId = instruction->GetId();
    } else {
        return nullptr;
    }
    return record.ToMimeData();
}

// The record holds ids rather than item pointers, so the dragged item is found again by searching
// the tree. An instruction is looked for among the direct children of instructionFolder_. A
// question is found by matching its item bank under itemBankFolder_, then its objective, then the
// question. A missing level yields null.
QTreeWidgetItem* CViewTreeItemBank::FindDraggedItem(const TreeDragRecord& record) const {
    if (record.kind == tree_kind::kInstruction)
        return ChildWhere(instructionFolder_, [&](QTreeWidgetItem* item) {
            const CInstruction* instruction = RecordAs<CInstruction>(item);
            return KindOf(item) == tree_kind::kInstruction && instruction &&
                   instruction->GetId() == record.recordId;
        });
    // Only instructions and questions are ever put into a record by DragMimeData.
    if (!tree_kind::IsQuestion(record.kind))
        return nullptr;
    QTreeWidgetItem* itemBankItem = ChildWhere(itemBankFolder_, [&](QTreeWidgetItem* item) {
        const CItemBank* itemBank = RecordAs<CItemBank>(item);
        return KindOf(item) == tree_kind::kItemBank && itemBank && itemBank->GetId() == record.itemBankId;
    });
    QTreeWidgetItem* objectiveItem = ChildWhere(itemBankItem, [&](QTreeWidgetItem* item) {
        const CObjective* objective = RecordAs<CObjective>(item);
        return KindOf(item) == tree_kind::kObjective && objective &&
               objective->GetObjectiveIndex() == record.objectiveId;
    });
    return ChildWhere(objectiveItem, [&](QTreeWidgetItem* item) {
        const CQuestion* question = RecordAs<CQuestion>(item);
        return tree_kind::IsQuestion(KindOf(item)) && question &&
               question->GetQuestionIndex() == record.recordId;
    });
}

// --- The drag and the drops --------------------------------------------------------------------------

void CViewTreeItemBank::startDrag(Qt::DropActions) {
    QTreeWidgetItem* item = currentItem();
    std::unique_ptr<QMimeData> data = DragMimeData(item);
    if (!data)
        return;
    // exec below blocks until the drag ends, so dragging_ is true exactly for the lifetime of this
    // drag.
    dragging_ = true;
    // The drag owns its data once it is handed over.
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    // The drag image is the item's own icon at the tree's icon size, held 8 pixels right of and
    // below the cursor.
    drag->setPixmap(item->icon(0).pixmap(iconSize()));
    drag->setHotSpot(QPoint(8, 8));
    // Copy is both the only allowed action and the default, so the items are never removed from
    // the tree by the drag.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    dragging_ = false;
}

void CViewTreeItemBank::dragEnterEvent(QDragEnterEvent* event) {
    // Only a drag started by this same tree and carrying a readable record is taken. Drags from
    // other widgets or applications are ignored.
    if (event->source() != this || !TreeDragRecord::FromMimeData(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CViewTreeItemBank::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() != this || !TreeDragRecord::FromMimeData(event->mimeData())) {
        event->ignore();
        return;
    }
    // The base class scrolls the tree near its edges and shows where the drop goes.
    QTreeWidget::dragMoveEvent(event);
    // Set after the base call so that the base class cannot leave the drag refused or change it to
    // another action.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CViewTreeItemBank::dropEvent(QDropEvent* event) {
    const std::optional<TreeDragRecord> record = TreeDragRecord::FromMimeData(event->mimeData());
    // The same checks as on entering, repeated because the drop event is delivered on its own. The
    // record is parsed only once here and then reused.
    if (event->source() != this || !record) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The item under the drop point may be null, for example over empty space, and DropOnTree then
    // cancels. The status it returns is not used here.
    DropOnTree(*record, itemAt(event->position().toPoint()));
}

int CViewTreeItemBank::DropOnTree(const TreeDragRecord& record, QTreeWidgetItem* target) {
    QTreeWidgetItem* dragged = FindDraggedItem(record);
    // Only a question of the normal kind is copied: not one another user holds, not an instruction.
    if (!dragged || !target || KindOf(dragged) != tree_kind::kQuestion)
        return status::kCancelled;
    // Both ends are reduced to objective items. A drop within the question's own objective, such
    // as on a sibling question, is cancelled.
    QTreeWidgetItem* sourceObjective = GetObjectiveItem(dragged);
    QTreeWidgetItem* targetObjective = GetObjectiveItem(target);
    if (!sourceObjective || !targetObjective || sourceObjective == targetObjective)
        return status::kCancelled;
    // This copies every marked question that shares the dragged question's objective, not just the
    // dragged one. Its own status is not passed on.
    CopyMarkedQuestionsToObjective(dragged, targetObjective);
    return status::kOk;
}

bool CViewTreeItemBank::CanDropOnTestList() const {
    // With no system, a null test is passed on and TakesNewEntries decides.
    const CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
    return test_edits::TakesNewEntries(test);
}

int CViewTreeItemBank::DropOnTestList(const TreeDragRecord& record, int row) {
    if (!CanDropOnTestList())
        return status::kCancelled;
    QTreeWidgetItem* dragged = FindDraggedItem(record);
    if (!dragged)
        return status::kCancelled;
    // An installed handler takes the drop in place of the default AddToTestAt. The row is passed
    // to it unchanged.
    if (testDropHandler_)
        testDropHandler_(dragged, row);
    else
        AddToTestAt(dragged, row);
    return status::kOk;
}

// --- Copying questions -------------------------------------------------------------------------------

int CViewTreeItemBank::CopyMarkedQuestionsToObjective(QTreeWidgetItem* item, QTreeWidgetItem* targetItem) {
    QTreeWidgetItem* parent = item ? item->parent() : nullptr;
    // The dragged item's parent is the source objective, whose children are the candidates for
    // copying.
    if (!parent || parent->childCount() == 0 || !system_)
        return status::kCancelled;
    // Checked before the prompt so that the user is not asked about statistics for a target that
    // cannot be resolved.
    if (!GetItemBankOfItem(targetItem))
        return Report(kNoItemBankMessage, status::kInternalLogicError);
    QList<QTreeWidgetItem*> collected;
    // Collection follows tree order and keeps only question-kind children that are marked. The
    // dragged item counts only if it is marked itself. For example, an objective holding 5
    // questions with 2 marked gives 2 copies.
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (tree_kind::IsQuestion(KindOf(child)) && IsMarked(child))
            collected << child;
    }
    if (collected.isEmpty())
        return status::kCancelled;
    const bool keepStatistics = platform::Prompt().YesNo(kKeepStatisticsQuestion) == platform::IDYES;

    // windowAlive_ is cleared for the whole loop and then restored to its earlier value.
    // Repainting is suspended so that the tree is not redrawn after every inserted item.
    const bool alive = windowAlive_;
    windowAlive_ = false;
    setUpdatesEnabled(false);
    int result = status::kOk;
    {
        // The progress scope ends with this block, before repainting is switched back on.
        platform::ProgressScope progress(QString{});
        for (QTreeWidgetItem* child : collected) {
            const CQuestion* question = GetQuestionOfItem(child);
            progress.SetText(QStringLiteral("Adding Question \"%1\" to objective...")
                                 .arg(question ? question->GetName() : QString()));
            result = CopyQuestionToObjective(child, targetItem, keepStatistics);
            // Only these three results stop the batch. Any other result moves on to the next
            // question. The value returned is the result of the last question tried.
            if (result == status::kInternalLogicError || result == kNoRightToAddQuestion ||
                result == kItemBankFull)
                break;
        }
    }
    setUpdatesEnabled(true);
    windowAlive_ = alive;
    // The preview is refreshed only if the flag was set before the loop began.
    if (windowAlive_)
        UpdateQuickPreview(currentItem());
    return result;
}

int CViewTreeItemBank::CopyQuestionToObjective(QTreeWidgetItem* questionItem, QTreeWidgetItem* targetItem,
                                               bool keepStatistics) {
    CItemBank* source = GetItemBankOfItem(questionItem);
    CItemBank* target = GetItemBankOfItem(targetItem);
    if (!source || !target || !system_)
        return Report(kNoItemBankMessage, status::kInternalLogicError);
    // Adding requires the user to be the target's primary owner or one of its secondary users.
    if (!target->IsPrimaryOwner() && !target->IsSecondaryUser())
        return Report(QStringLiteral("You do not have the right to add a question to this item bank."),
                      kNoRightToAddQuestion);
    CQuestion* question = GetQuestionOfItem(questionItem);
    if (!question)
        return Report(QStringLiteral("Error retrieving question from tree view."),
                      status::kInternalLogicError);
    // Reads the whole question, texts included, into the tree's own record so that it can be
    // copied.
    int result = system_->FetchItemBankQuestion(nullptr, *question, CBankSystem::kReadWhole, 0);
    if (result != status::kOk)
        return Report(QStringLiteral("Error retrieving selected question \"%1\" from itembank.")
                          .arg(question->GetName()),
                      result);
    // The tree's record goes back to its header once the copy has its parts.
    struct ReleaseTexts {
        // A reference to the tree's record. The destructor clears its texts on every return from
        // here on, including the error returns.
        CQuestion& question;
        ~ReleaseTexts() { question.ClearTexts(); }
    } release{*question};

    QStringList keywordTexts;
    result = GetQuestionKeywordTexts(*source, *question, keywordTexts);
    if (result != status::kOk)
        return Report(
            QStringLiteral("Error preserving the selected question \"%1\" keyword.").arg(question->GetName()),
            result);

    QTreeWidgetItem* objectiveItem = GetObjectiveItem(targetItem);
    CObjective* objective = objectiveItem ? GetObjectiveOfItem(objectiveItem) : nullptr;
    if (!objective)
        return Report(QStringLiteral("Error retrieving objective from tree view."),
                      status::kInternalLogicError);
    // If the target objective shows children it has never loaded, its questions are loaded (when
    // the list is empty) and their items built. This lets the name check below see the whole list
    // and places the new item among loaded siblings.
    if (!IsExpandedOnce(objectiveItem) && ItemHasChildren(objectiveItem)) {
        if (objective->GetQuestions().IsEmpty() &&
            system_->LoadObjectiveQuestions(*target, *objective) != status::kOk)
            return Report(QStringLiteral("Error refreshing question list."), status::kFailed);
        SetExpandedOnce(objectiveItem, true);
        LoadQuestionItems(*objective, objectiveItem);
    }
    system_->GetQuestionViewCriteria().SetObjectiveId(objective->GetObjectiveIndex());

    // A full target returns kItemBankFull without a message from this method, and that status ends
    // the batch in CopyMarkedQuestionsToObjective.
    if (system_->IsItemBankFull(target) == 1)
        return kItemBankFull;
    result = system_->OpenItemBank(target, false);
    if (result != status::kOk)
        return Report(QStringLiteral("Error opening item bank for copying question."), result);
    if (!target->GetDatabase())
        return Report(QStringLiteral("The target item bank is not opened. (Internal Logic error)"),
                      status::kInternalLogicError);

    auto copy = std::make_unique<CQuestion>(question->GetType());
    // Statistics are left out by masking their bit from kCopyAll unless the user chose to keep
    // them. Question index 0 means the copy has no index in the target yet.
    copy->CopyFrom(*question,
                   keepStatistics ? CQuestion::kCopyAll : CQuestion::kCopyAll & ~CQuestion::kCopyStatistics);
    copy->SetItemBankIndex(target->GetId());
    copy->SetObjectiveIndex(objective->GetObjectiveIndex());
    copy->SetQuestionIndex(0);
    // Whoever edits the original does not hold the copy.
    copy->SetExtraField(kInUseField, kQuestionNotInUse);
    // The copy has not been used yet, so its last-used date is cleared, while its created and
    // modified dates are set to now.
    copy->ClearDates(CQuestion::kDateLastUsed);
    copy->StampDates(CQuestion::kDateCreated | CQuestion::kDateModified);

    const QString nameUsed =
        QStringLiteral(
            "The name of the selected question \"%1\" is already available in the target itembank.")
            .arg(question->GetName());
    // The name is compared case-insensitively against the target objective only, so for example
    // "Q1" clashes with "q1". A clash shows the message but returns kOk, so the batch goes on to
    // the next question.
    for (const CQuestion& other : objective->GetQuestions())
        if (other.GetName().compare(copy->GetName(), Qt::CaseInsensitive) == 0)
            return Report(nameUsed, status::kOk);
    // The keywords are merged and the copy given its new item bank's numbers before it is stored.
    result = system_->AddQuestionCopy(target, *copy, keywordTexts);
    // A clash detected while storing is treated the same way as one found in the list above.
    if (result == status::kNameAlreadyUsed)
        return Report(nameUsed, status::kOk);
    // Any other storing failure is returned without a message from this method.
    if (result != status::kOk)
        return result;
    return AfterQuestionCopied(objectiveItem, *target, *objective, std::move(copy));
}

int CViewTreeItemBank::AfterQuestionCopied(QTreeWidgetItem* targetItem, CItemBank& itemBank,
                                           CObjective& objective, std::unique_ptr<CQuestion> copy) {
    // The reference stays valid after the move below, because moving a unique_ptr transfers only
    // the pointer, and the list then holds the same object.
    CQuestion& stored = *copy;
    // The stored copy is kept as a header only, like the tree's other question records.
    stored.ClearTexts();
    stored.SetAccessState(itemBank.GetAccessState());
    objective.GetQuestions().Add(std::move(copy));
    InsertQuestionItem(targetItem, stored);
    // The objective's count and last index are updated to include the new question. The index read
    // here is the one given to the copy while it was stored. The objective row is then written to
    // the target database.
    objective.SetQuestionCount(objective.GetQuestionCount() + 1);
    objective.SetLastQuestionIndex(stored.GetQuestionIndex());
    int result = itemBank.GetDatabase()->UpdateObjectiveByIndex(objective);
    if (result != status::kOk)
        return Report(QStringLiteral("Error updating objective to item bank database."), result);
    result = WriteItemBankRows(itemBank);
    if (result != status::kOk)
        return result;
    // The list read again under the question view drops the records it hides.
    return RefilterObjective(GetItemBankItem(targetItem), targetItem) == 1 ? status::kOk : status::kFailed;
}

int CViewTreeItemBank::GetQuestionKeywordTexts(CItemBank& itemBank, const CQuestion& question,
                                               QStringList& texts) {
    // Makes the given bank the system's open bank, loads its keyword list, and then names the
    // question's keywords from that list. texts is overwritten only on success.
    int result = system_->OpenItemBank(&itemBank, false);
    if (result != status::kOk)
        return Report(QStringLiteral("Error opening an item bank for copying question."), result);
    result = system_->LoadItemBankKeywords();
    if (result != status::kOk)
        return Report(QStringLiteral("Error retrieving keyword list from itembank"), result);
    texts = system_->QuestionKeywordNames(question);
    return status::kOk;
}
