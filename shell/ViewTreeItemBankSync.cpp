// Keeping the items of the item-bank tree in step with the lists, the label-driven View menu items
// and the default views.
#include "database/MidItemBankEx.h"
#include "model/AttributePack.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "platform/Services.h"
#include "shell/TreeRecords.h"
#include "shell/TreeSync.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchPanes.h"
#include "system/BankSystem.h"

#include <vector>

using tree_records::Message;

namespace {

// Reconciles the tree items under a folder, an item bank or an objective with record lists the
// database has just refreshed. tree_sync::PlanSync decides for each record whether its item is
// inserted, updated, left alone or removed with the record. Each Sync method passes lambdas for
// its kind: item banks are closed and tests released before their records go, and records not
// under primary ownership or access get their labels or expand indicators redrawn. The Refilter
// methods reload objectives and question lists under the shared question view criteria, for each
// item bank and objective that was expanded once. The Relabel and default-view methods rewrite
// item and View menu texts and reset the criteria. windowAlive_ is cleared around bulk changes and
// restored afterwards.
const QString kItemBankArrayMessage =
    QStringLiteral("Error retrieving an item bank information from Item Bank array. (Internal Logic Error)");

// Carries out the reconcile of a list with the items under one parent: items of records gone from
// the database are deleted with their records, records without an item get one, the others are
// updated. beforeRemove runs before a record is destroyed. The number of entries left, or -1 after
// the internal-logic message.
template <typename List, typename Delete, typename BeforeRemove, typename Insert, typename Update>
int ReconcileList(List& list, const QString& message, Delete deleteItem, BeforeRemove beforeRemove,
                  Insert insert, Update update) {
    using Record = typename List::Element;
    // records and states are built in the same order, so plan.steps[i] applies to records[i].
    std::vector<Record*> records;
    std::vector<tree_sync::RecordState> states;
    for (Record& record : list) {
        records.push_back(&record);
        // Each state holds a present flag (always true here), the record's list number, and
        // whether the record already has a tree item.
        states.push_back({true, record_list::ListNumberOf(record), tree_records::ItemOf(record) != nullptr});
    }
    const tree_sync::Plan plan = tree_sync::PlanSync(states);
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        Record& record = *records[i];
        switch (plan.steps[i]) {
        case tree_sync::Step::Fail:
            Message(message);
            return -1;
        case tree_sync::Step::RemoveItemAndRecord:
            // The item is deleted and its link cleared before beforeRemove runs, so the callback
            // sees a record with no item.
            deleteItem(tree_records::ItemOf(record));
            tree_records::SetItemOf(record, nullptr);
            beforeRemove(record);
            list.Remove(record);
            break;
        case tree_sync::Step::Leave:
            break;
        case tree_sync::Step::Insert:
            insert(record);
            break;
        case tree_sync::Step::Update:
            update(record, tree_records::ItemOf(record));
            break;
        }
    }
    // The count comes from the plan, not from the list's size after removals.
    return plan.remaining;
}

} // namespace

// --- Synchronisation ---------------------------------------------------------------------------------

int CViewTreeItemBank::SyncObjectiveQuestionItems(QTreeWidgetItem* objectiveItem, CQuestionArray& questions) {
    // wasEmpty is taken before the reconcile, because the reconcile changes the list.
    const bool wasEmpty = questions.IsEmpty();
    const CItemBank* itemBank = GetItemBankOfItem(objectiveItem);
    const int remaining = ReconcileList(
        questions, QStringLiteral("Error retrieving question from question array. (Internal Logic Error)"),
        [this](QTreeWidgetItem* item) { DeleteItem(item); }, [](CQuestion&) {},
        [this, objectiveItem](CQuestion& question) { InsertQuestionItem(objectiveItem, question); },
        [](CQuestion&, QTreeWidgetItem*) {});
    if (remaining < 0)
        return 0;
    // The primary-owner flag comes from the item bank above the objective item, and is false when
    // there is none.
    ApplyParentUpdate(objectiveItem, wasEmpty, itemBank && itemBank->IsPrimaryOwner(), remaining);
    return 1;
}

void CViewTreeItemBank::ApplyParentUpdate(QTreeWidgetItem* parent, bool listWasEmpty, bool primaryOwner,
                                          int remaining) {
    // ParentAfterSync decides the parent's state from four inputs: whether the list was empty,
    // primary ownership, whether the parent is expanded, and how many records remain.
    const tree_sync::ParentUpdate update =
        tree_sync::ParentAfterSync(listWasEmpty, primaryOwner, parent->isExpanded(), remaining);
    if (update.collapse) {
        // Collapsing clears both the expanded state, without signals, and the expanded-once mark
        // that the Refilter methods test.
        SetExpandedQuietly(parent, false);
        SetExpandedOnce(parent, false);
    }
    if (update.changeExpand)
        SetItemHasChildren(parent, update.hasChildren);
}

int CViewTreeItemBank::SyncObjectiveItems(QTreeWidgetItem* itemBankItem, CObjectiveArray& objectives) {
    const bool wasEmpty = objectives.IsEmpty();
    const CItemBank* itemBank = tree_records::RecordAs<CItemBank>(itemBankItem);
    const bool owner = itemBank && itemBank->IsPrimaryOwner();
    const int remaining = ReconcileList(
        objectives, kItemBankArrayMessage, [this](QTreeWidgetItem* item) { DeleteItem(item); },
        [](CObjective&) {},
        [this, itemBankItem](CObjective& objective) { InsertObjectiveItem(itemBankItem, objective); },
        [this, owner](CObjective& objective, QTreeWidgetItem* item) {
            // For a non-owner, a collapsed objective item's indicator follows its question count:
            // 0 questions removes the indicator and 3 shows it. Expanded items are left alone.
            if (!owner && !item->isExpanded())
                SetItemHasChildren(item, objective.GetQuestionCount() > 0);
        });
    if (remaining < 0)
        return 0;
    ApplyParentUpdate(itemBankItem, wasEmpty, owner, remaining);
    return 1;
}

int CViewTreeItemBank::SyncItemBankItems(QTreeWidgetItem* folder, CItemBankArray& itemBanks) {
    // The access-code setting is read once and used for every label in this pass.
    const bool codes = WithAccessCodes();
    const int remaining = ReconcileList(
        itemBanks, kItemBankArrayMessage, [this](QTreeWidgetItem* item) { DeleteItem(item); },
        [this](CItemBank& itemBank) {
            // The system object must not keep the item bank open once its record is gone.
            if (system_ && itemBank.IsOpen())
                system_->CloseItemBank(&itemBank);
        },
        [this, folder](CItemBank& itemBank) { InsertItemBankItem(folder, itemBank); },
        [this, codes](CItemBank& itemBank, QTreeWidgetItem* item) {
            // Items of item banks under primary ownership are not touched by an update.
            if (itemBank.IsPrimaryOwner())
                return;
            // Here the indicator is only ever turned on, never off.
            if (!ItemHasChildren(item) && itemBank.GetObjectiveCount() > 0)
                SetItemHasChildren(item, true);
            item->setText(0, itemBank.GetDisplayName(codes));
        });
    return remaining < 0 ? 0 : 1;
}

int CViewTreeItemBank::SyncTestItems(CTestArray& tests) {
    // The caret and up to three of its ancestors are remembered before the reconcile, so the caret
    // can move to the deepest one that survives.
    QTreeWidgetItem* caret = currentItem();
    QTreeWidgetItem* parent = caret ? caret->parent() : nullptr;
    QTreeWidgetItem* grandparent = parent ? parent->parent() : nullptr;
    QTreeWidgetItem* greatGrandparent = grandparent ? grandparent->parent() : nullptr;
    std::vector<QTreeWidgetItem*> deleted;
    const bool codes = WithAccessCodes();
    const int remaining = ReconcileList(
        tests, QStringLiteral("Error retrieving test information from test array. (Internal Logic Error)"),
        [this, &deleted](QTreeWidgetItem* item) {
            // Deleted items are only compared afterwards, never dereferenced.
            deleted.push_back(item);
            DeleteItem(item);
        },
        [this](CTest& test) {
            // A test another user deleted while it was open here is closed first.
            if (test.IsOpen())
                CloseTestInList();
            // The system object must not keep the record as its current test.
            if (system_)
                system_->ReleaseTest(&test);
        },
        [this](CTest& test) { InsertTestItem(test); },
        [codes](CTest& test, QTreeWidgetItem* item) {
            // Tests under primary access keep their labels. All others are relabelled with the
            // current access-code setting.
            if (test.GetAccessState() != kPrimaryAccess)
                item->setText(0, test.GetDisplayName(codes));
        });
    if (remaining < 0)
        return 0;
    // The remembered items may be gone: only those still in the tree count.
    const auto gone = [&deleted](QTreeWidgetItem* item) {
        return std::find(deleted.begin(), deleted.end(), item) != deleted.end();
    };
    // Only the caret is checked against the deleted items. Its ancestors are judged by
    // GetDeepestIntactItem.
    if (gone(caret))
        caret = nullptr;
    QTreeWidgetItem* target = GetDeepestIntactItem(caret, parent, grandparent, greatGrandparent);
    // When no remembered item is left in the tree, the method returns 1000 and does not move the
    // caret.
    if (!target)
        return 1000;
    // quiet_ is raised only for the length of the setCurrentItem call.
    ++quiet_;
    setCurrentItem(target);
    --quiet_;
    return 1;
}

int CViewTreeItemBank::SyncInstructionItems(CInstructionArray& instructions) {
    const bool codes = WithAccessCodes();
    const int remaining = ReconcileList(
        instructions, kItemBankArrayMessage, [this](QTreeWidgetItem* item) { DeleteItem(item); },
        [](CInstruction&) {}, [this](CInstruction& instruction) { InsertInstructionItem(instruction); },
        [codes](CInstruction& instruction, QTreeWidgetItem* item) {
            if (instruction.GetAccessState() != kPrimaryAccess)
                item->setText(0, instruction.GetDisplayName(codes));
        });
    return remaining < 0 ? 0 : 1;
}

// --- Re-reading under the view criteria --------------------------------------------------------------

int CViewTreeItemBank::RefilterObjective(QTreeWidgetItem* itemBankItem, QTreeWidgetItem* objectiveItem) {
    // Returns 0 after a message on any failure. Otherwise it returns the result of
    // ArrangeQuestionItems.
    if (!itemBankItem || !objectiveItem) {
        Message(QStringLiteral(
            "Error no item bank or objective tree handle for sorting tree question. (Internal Logic Error)"));
        return 0;
    }
    CItemBank* itemBank = tree_records::RecordAs<CItemBank>(itemBankItem);
    if (!system_ || !itemBank || system_->OpenItemBank(itemBank, false) != status::kOk) {
        Message(QStringLiteral("Error opening an item bank for editing question."));
        return 0;
    }
    CObjective* objective = tree_records::RecordAs<CObjective>(objectiveItem);
    if (!objective) {
        Message(QStringLiteral("The target objective is not found. (Internal Logic error)"));
        return 0;
    }
    CQuestionArray& questions = objective->GetQuestions();
    CSelectionCriteria& criteria = system_->GetQuestionViewCriteria();
    // The objective index is written into the shared question view criteria before the load, and
    // the criteria keep it afterwards.
    criteria.SetObjectiveId(objective->GetObjectiveIndex());
    CMidItemBankEx* database = itemBank->GetDatabase();
    if (!database ||
        database->LoadQuestionListForView(questions, criteria, itemBank->GetAccessState()) != 1) {
        Message(QStringLiteral("Error refreshing question list."));
        return 0;
    }
    return ArrangeQuestionItems(objectiveItem, questions);
}

int CViewTreeItemBank::ArrangeQuestionItems(QTreeWidgetItem* objectiveItem, CQuestionArray& questions) {
    if (SyncObjectiveQuestionItems(objectiveItem, questions) != 1) {
        Message(QStringLiteral("Error redraw question to tree."));
        return 0;
    }
    // Sorting is skipped for an objective with no children. A failure is reported only when both
    // the question sort and the locked-question sort return 0.
    if (objectiveItem->childCount() > 0 && SortChildItems(objectiveItem, tree_kind::kQuestion) == 0 &&
        SortChildItems(objectiveItem, tree_kind::kLockedQuestion) == 0) {
        Message(QStringLiteral("Error sorting question list."));
        return 0;
    }
    return 1;
}

bool CViewTreeItemBank::IsPlainQuestionNameView() const {
    if (!system_)
        return false;
    const CSelectionCriteria& criteria = system_->GetQuestionViewCriteria();
    // True only for the name code with no conditions and no active filter.
    return criteria.HasCode(kCriteriaQuestionName) && !criteria.HasConditions() && !criteria.IsFilterActive();
}

int CViewTreeItemBank::RefilterItemBank(QTreeWidgetItem* itemBankItem) {
    // Objectives are refreshed first. Then only objective items that were expanded once and have
    // children are reloaded, and the loop stops at the first failure.
    if (RefreshObjectives(itemBankItem) != 1)
        return 0;
    for (int i = 0; i < itemBankItem->childCount(); ++i) {
        QTreeWidgetItem* objectiveItem = itemBankItem->child(i);
        if (IsExpandedOnce(objectiveItem) && objectiveItem->childCount() > 0 &&
            RefilterObjective(itemBankItem, objectiveItem) == 0)
            return 0;
    }
    return 1;
}

int CViewTreeItemBank::RefilterAllItemBanks() {
    if (!itemBankFolder_ || itemBankFolder_->childCount() == 0 || !system_)
        return 1;
    // The open item bank is remembered, because RefilterItemBank opens the others. It is reopened
    // with true at the end.
    CItemBank* open = system_->GetOpenItemBank();
    for (int i = 0; i < itemBankFolder_->childCount(); ++i) {
        QTreeWidgetItem* item = itemBankFolder_->child(i);
        // Item banks never expanded, or with no children, are not re-read.
        if (IsExpandedOnce(item) && item->childCount() > 0 && RefilterItemBank(item) == 0)
            return 0;
    }
    if (open && system_->OpenItemBank(open, true) != status::kOk)
        return 0;
    return 1;
}

void CViewTreeItemBank::RefilterAllItemBanksQuietly() {
    // windowAlive_ and tree painting are both restored whether or not the refilter succeeded.
    const bool alive = windowAlive_;
    windowAlive_ = false;
    setUpdatesEnabled(false);
    if (RefilterAllItemBanks() != 1)
        Message(QStringLiteral("Error sorting question by criteria."));
    setUpdatesEnabled(true);
    windowAlive_ = alive;
}

int CViewTreeItemBank::RelabelFolderItems(int folderKind) {
    // An unknown folder kind gives a null folder, and the method returns 1 without relabelling
    // anything.
    QTreeWidgetItem* folder = folderKind == tree_kind::kInstructionFolder ? instructionFolder_
                              : folderKind == tree_kind::kItemBankFolder  ? itemBankFolder_
                              : folderKind == tree_kind::kTestFolder      ? testFolder_
                                                                          : nullptr;
    if (!folder || !ItemHasChildren(folder))
        return 1;
    const bool codes = WithAccessCodes();
    for (int i = 0; i < folder->childCount(); ++i) {
        QTreeWidgetItem* child = folder->child(i);
        // Only instruction, item bank and test children are relabelled. Other kinds keep their
        // text.
        switch (KindOf(child)) {
        case tree_kind::kInstruction:
            child->setText(0, tree_records::RecordAs<CInstruction>(child)->GetDisplayName(codes));
            break;
        case tree_kind::kItemBank:
            child->setText(0, tree_records::RecordAs<CItemBank>(child)->GetDisplayName(codes));
            break;
        case tree_kind::kTest:
            child->setText(0, tree_records::RecordAs<CTest>(child)->GetDisplayName(codes));
            break;
        default:
            break;
        }
    }
    return 1;
}

void CViewTreeItemBank::OnPreferencesChanged() {
    // All three folders are relabelled so that every label follows the current access-code
    // setting.
    RelabelFolderItems(tree_kind::kItemBankFolder);
    RelabelFolderItems(tree_kind::kTestFolder);
    RelabelFolderItems(tree_kind::kInstructionFolder);
}

// --- View menu labels --------------------------------------------------------------------------------

void CViewTreeItemBank::RelabelAttributeMenu() {
    const CAttributePack* attributes = system_ ? system_->GetAttributes() : nullptr;
    if (!frame_ || !attributes)
        return;
    // Labels are numbered from 1 and commands run on from kFirstAttributeItem: label 1 goes to
    // kFirstAttributeItem, and label kAttributeCount goes to kFirstAttributeItem plus
    // kAttributeCount minus 1.
    for (int i = 1; i <= CItemBank::kAttributeCount; ++i)
        frame_->SetCommandText(tree_command::kFirstAttributeItem + i - 1, attributes->GetLabel(i));
}

void CViewTreeItemBank::RelabelKeywordMenuDefaults() {
    const CKeywordPack* keywords = system_ ? system_->GetSystemKeywords() : nullptr;
    if (!frame_ || !keywords)
        return;
    for (int i = 1; i <= CSelectionCriteria::kCategoryCount; ++i)
        frame_->SetCommandText(tree_command::kFirstKeywordItem + i - 1, keywords->GetLabel(i));
}

void CViewTreeItemBank::RelabelKeywordMenu() {
    CItemBank* itemBank = GetItemBankOfItem(nullptr);
    if (!itemBank || !system_)
        return;
    // The caret's item bank is opened only when it is not open already.
    if (!itemBank->IsOpen() && system_->OpenItemBank(itemBank, false) != status::kOk) {
        Message(QStringLiteral("Error opening itembank."));
        return;
    }
    QStringList labels;
    CMidItemBankEx* database = itemBank->GetDatabase();
    if (!database || database->LoadKeywordLabels(labels) != 1) {
        Message(QStringLiteral("Error retrieving keyword labels from selected itembank."));
        return;
    }
    if (!frame_)
        return;
    // These labels are indexed from 0. With 3 labels and 5 categories, only the first 3 keyword
    // commands change and the rest keep their text.
    for (int i = 0; i < CSelectionCriteria::kCategoryCount && i < labels.size(); ++i)
        frame_->SetCommandText(tree_command::kFirstKeywordItem + i, labels[i]);
}

// --- Default views -----------------------------------------------------------------------------------

void CViewTreeItemBank::OnViewQuestionName() {
    if (!system_)
        return;
    // The question view command is recorded, then every expanded item bank is re-read under the
    // name criteria.
    system_->GetQuestionViewCriteria().SetCode(kCriteriaQuestionName);
    questionViewCommand_ = tree_command::kViewQuestionName;
    RefilterAllItemBanksQuietly();
}

bool CViewTreeItemBank::AgreeToQuestionNameView(const QString& question) {
    if (platform::Prompt().YesNo(question) != platform::IDYES)
        return false;
    // The caret is remembered and set again after the refilter, which rebuilds the question items.
    QTreeWidgetItem* caret = currentItem();
    OnViewQuestionName();
    if (caret)
        setCurrentItem(caret);
    return true;
}

void CViewTreeItemBank::OnViewItemBankName() {
    if (!system_)
        return;
    CSelectionCriteria& criteria = system_->GetItemBankViewCriteria();
    // The keywords are cleared before the name view is applied.
    criteria.ClearKeywords();
    ApplyItemBankView(kCriteriaItemBankName, tree_command::kViewItemBankName);
}

int CViewTreeItemBank::ApplyItemBankView(int criteriaCode, int command) {
    // Returns status::kInternalLogicError when there is no system, no folder or no current user.
    // Otherwise it returns the refresh status or the sync result.
    if (!system_ || !itemBankFolder_ || !system_->GetCurrentUser())
        return status::kInternalLogicError;
    CSelectionCriteria& criteria = system_->GetItemBankViewCriteria();
    criteria.SetCode(criteriaCode);
    criteria.SetUserId(system_->GetCurrentUser()->GetUserId());
    // The refresh refills the system's item bank list, which is then reconciled with the folder's
    // items.
    int status = system_->RefreshItemBankRecord(criteria, nullptr);
    if (status != status::kOk)
        return status;
    CItemBankArray* list = system_->GetItemBankList();
    if (!list)
        return status::kInternalLogicError;
    const bool alive = windowAlive_;
    windowAlive_ = false;
    status = SyncItemBankItems(itemBankFolder_, *list) == 1 ? status::kOk : status::kInternalLogicError;
    // The folder's indicator follows its actual child count after the reconcile, whatever the sync
    // returned.
    SetItemHasChildren(itemBankFolder_, itemBankFolder_->childCount() > 0);
    SortChildItems(itemBankFolder_, tree_kind::kItemBank);
    windowAlive_ = alive;
    // The command is recorded even when the sync failed, but not when an earlier step returned.
    itemBankViewCommand_ = command;
    return status;
}
