/*
 * Shows the logged-in user's instructions, item banks and tests under three root folders, building
 * an item bank's objectives and an objective's questions only when LoadObjectiveItems and
 * LoadQuestionItems are called for them. Each item stores its kind, a pointer to its record and a
 * state picture in data roles, and tree_records::SetItemOf links each record back to its item, so
 * lookups go both ways. The quiet_ counter is raised around every clear, delete, expand and sort
 * the tree makes itself. Commands reach handlers through a map keyed by id. BuildTree fills the
 * tree from system_; OnDestroy runs once, saving the last loaded test and emptying the tree.
 */
#include "shell/ViewTreeItemBank.h"

#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/ShellServices.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "model/ui/FontResources.h"
#include "platform/Services.h"
#include "shell/TreeIcons.h"
#include "shell/TreeRecords.h"
#include "shell/TreeSync.h"
#include "shell/WorkbenchPanes.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <cstdint>

using tree_records::CTreeItem;

namespace {

// Labels of the three root folders, built in this order by BuildTree.
const QString kInstructionFolderLabel = QStringLiteral("Instructions");
const QString kItemBankFolderLabel = QStringLiteral("Item Banks");
const QString kTestFolderLabel = QStringLiteral("Tests");

// The sort key of a record of the kind: its list number, read as unsigned.
std::uint32_t SortKeyOf(const void* record, int kind) {
    // A null record or an unknown kind sorts with key 0.
    if (!record)
        return 0;
    int listNumber = 0;
    switch (kind) {
    case tree_kind::kInstruction:
        listNumber = static_cast<const CInstruction*>(record)->GetListNumber();
        break;
    case tree_kind::kItemBank:
        listNumber = static_cast<const CItemBank*>(record)->GetListNumber();
        break;
    case tree_kind::kObjective:
        listNumber = static_cast<const CObjective*>(record)->GetListNumber();
        break;
    case tree_kind::kQuestion:
    case tree_kind::kLockedQuestion:
        // Questions give their list number through the record-list helper rather than a getter of
        // their own.
        listNumber = record_list::ListNumberOf(*static_cast<const CQuestion*>(record));
        break;
    case tree_kind::kTest:
        listNumber = static_cast<const CTest*>(record)->GetListNumber();
        break;
    default:
        return 0;
    }
    // Negative list numbers turn into large keys: -1 becomes 4294967295.
    return static_cast<std::uint32_t>(listNumber);
}

} // namespace

// --- Construction ----------------------------------------------------------------------------------

CViewTreeItemBank::CViewTreeItemBank(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("viewTreeItemBank"));
    setColumnCount(1);
    // A single unnamed column: the label is the only text shown.
    header()->hide();
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Double clicks do not expand items.
    setExpandsOnDoubleClick(false);
    setIconSize(QSize(16, 16));
    setMouseTracking(true);
    connect(this, &QTreeWidget::itemExpanded, this, &CViewTreeItemBank::OnItemExpandedSignal);
    connect(this, &QTreeWidget::itemCollapsed, this, &CViewTreeItemBank::OnItemCollapsedSignal);
    connect(this, &QTreeWidget::currentItemChanged, this, &CViewTreeItemBank::OnCurrentItemChangedSignal);
    // Properties and Refresh are bound through the command map, so RouteCommand reaches them by
    // id.
    BindCommand(tree_command::kProperties, [this] { OnProperties(); });
    BindCommand(tree_command::kRefresh, [this] { OnRefresh(); });
    EnableDragAndDrop();
}

CViewTreeItemBank::~CViewTreeItemBank() {
    // Own connections go first, so the items cleared by OnDestroy reach none of this view's slots.
    DisconnectSignals();
    OnDestroy();
}

void CViewTreeItemBank::DisconnectSignals() {
    // Removes only connections from this view to this view; other receivers stay connected.
    disconnect(this, nullptr, this, nullptr);
}

void CViewTreeItemBank::BindCommand(int id, std::function<void()> handler) {
    // An empty handler unbinds the id instead of storing nothing; binding an id again replaces its
    // handler.
    if (handler)
        commands_.insert(id, std::move(handler));
    else
        commands_.remove(id);
}

bool CViewTreeItemBank::RouteCommand(int id) {
    const auto it = commands_.constFind(id);
    if (it == commands_.constEnd())
        return false;
    // The handler may rebind commands: run a copy.
    const std::function<void()> handler = it.value();
    handler();
    return true;
}

void CViewTreeItemBank::OnDestroy() {
    // destroyed_ makes OnDestroy run once, from the destructor or before it; BuildTree clears the
    // flag again.
    if (destroyed_)
        return;
    destroyed_ = true;
    windowAlive_ = false;
    // The registry is cleared only while it still points at this tree, so a newer tree registered
    // there is left alone.
    if (registry_ && registry_->GetTreeView() == this)
        registry_->SetTreeView(nullptr);
    if (system_)
        system_->SaveLastLoadedTest();
    ++quiet_;
    clear();
    --quiet_;
    // clear deleted the folder items, so their pointers would dangle.
    instructionFolder_ = itemBankFolder_ = testFolder_ = nullptr;
}

// --- Small helpers ---------------------------------------------------------------------------------

QTreeWidgetItem* CViewTreeItemBank::ItemOrCaret(QTreeWidgetItem* item) const {
    // A null item stands for the caret.
    return item ? item : currentItem();
}

void CViewTreeItemBank::SetPane(int indicatorId, const QString& text) const {
    if (frame_)
        frame_->SetStatusPaneText(indicatorId, text);
}

bool CViewTreeItemBank::WithAccessCodes() const {
    return system_ && system_->GetPreferences() && system_->GetPreferences()->IsShowAccessRights();
}

bool CViewTreeItemBank::IsCurrentUserAdministrator() const {
    return !system_ || !system_->GetCurrentUser() || system_->GetCurrentUser()->IsAdministrator();
}

void CViewTreeItemBank::SetIcon(QTreeWidgetItem* item, int image, int selectedImage) {
    // Image and selected image share one key: images 3 and 4 give 304. Keys stay distinct only
    // while the selected image is below 100.
    const int key = image * 100 + selectedImage;
    auto it = icons_.find(key);
    if (it == icons_.end())
        it = icons_.insert(key, TreeItemIcon(image, selectedImage));
    item->setIcon(0, it.value());
}

QTreeWidgetItem* CViewTreeItemBank::NewItem(QTreeWidgetItem* parent, int kind, int selectedImage,
                                            const QString& label, void* record, bool hasChildren,
                                            int stateImage) {
    // The parent (or the tree, for a root item) owns the item.
    QTreeWidgetItem* item = parent ? new CTreeItem(parent) : new CTreeItem(this);
    item->setText(0, label);
    item->setData(0, tree_role::kKind, kind);
    // The record is stored as an integer pointer; the tree never owns or deletes it.
    item->setData(0, tree_role::kRecord, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    item->setData(0, tree_role::kStateImage, stateImage);
    // Only marked and unmarked items get a check state; kOther items show no check box.
    if (stateImage != tree_state::kOther)
        item->setData(0, Qt::CheckStateRole, stateImage == tree_state::kMarked ? Qt::Checked : Qt::Unchecked);
    // The kind doubles as the item's picture index.
    SetIcon(item, kind, selectedImage);
    // The indicator is set explicitly because children may not be loaded yet.
    SetItemHasChildren(item, hasChildren);
    return item;
}

void CViewTreeItemBank::ShowAsCaret(QTreeWidgetItem* item) {
    scrollToItem(item);
    setCurrentItem(item);
}

void CViewTreeItemBank::DeleteItem(QTreeWidgetItem* item) {
    if (!item)
        return;
    // The counter is raised around the delete like every other change the tree makes itself.
    ++quiet_;
    delete item;
    --quiet_;
}

void CViewTreeItemBank::SetItemHasChildren(QTreeWidgetItem* item, bool hasChildren) {
    // ShowIndicator is the tree's own has-children flag.
    if (item)
        item->setChildIndicatorPolicy(hasChildren ? QTreeWidgetItem::ShowIndicator
                                                  : QTreeWidgetItem::DontShowIndicator);
}

bool CViewTreeItemBank::ItemHasChildren(const QTreeWidgetItem* item) {
    // Reads the indicator, not the child count, so an item bank whose objectives are not loaded
    // yet still reports children.
    return item && item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

bool CViewTreeItemBank::IsExpandedOnce(const QTreeWidgetItem* item) {
    // Stored in a role of the item, read as false for an item never set.
    return item && item->data(0, tree_records::kExpandedOnceRole).toBool();
}

void CViewTreeItemBank::SetExpandedOnce(QTreeWidgetItem* item, bool once) {
    if (item)
        item->setData(0, tree_records::kExpandedOnceRole, once);
}

void CViewTreeItemBank::SetExpandedQuietly(QTreeWidgetItem* item, bool expanded) {
    // Nothing happens when the item is already in that state, so the counter moves only around a
    // real change.
    if (!item || item->isExpanded() == expanded)
        return;
    ++quiet_;
    item->setExpanded(expanded);
    --quiet_;
}

// --- Building ----------------------------------------------------------------------------------------

void CViewTreeItemBank::BuildTree() {
    ++quiet_;
    clear();
    --quiet_;
    // The folders died with clear; the Load functions set them again.
    instructionFolder_ = itemBankFolder_ = testFolder_ = nullptr;
    destroyed_ = false;
    windowAlive_ = true;
    if (registry_)
        registry_->SetTreeView(this);
    itemBankViewCommand_ = 0;
    questionViewCommand_ = 0;
    // The Administrator works with an empty tree.
    if (IsCurrentUserAdministrator())
        return;

    // Root folders are added in this order: instructions, item banks, tests.
    LoadInstructionItems();
    LoadItemBankItems();
    LoadTestItems();

    OnViewQuestionName();
    quickPreviewOn_ = true;
    RelabelAttributeMenu();
    RelabelKeywordMenuDefaults();
    if (frame_)
        frame_->SetQuickPreviewCheck(true);
    // system_ is set here: the Administrator check above returns early without it.
    const CUserPreference* preferences = system_->GetPreferences();
    if (registry_ && registry_->GetFontList() && preferences) {
        registry_->GetFontList()->SetDefaultFontName(preferences->GetDefaultFontType());
        registry_->GetFontList()->SetDefaultFontSize(preferences->GetDefaultFontSize());
    }
    setFocus();
}

void CViewTreeItemBank::LoadInstructionItems() {
    // Each folder starts with an indicator; it is corrected below from the count of records
    // inserted. Selected pictures are the kind plus 1.
    instructionFolder_ = NewItem(nullptr, tree_kind::kInstructionFolder, tree_kind::kInstructionFolder + 1,
                                 kInstructionFolderLabel, nullptr, true, tree_state::kOther);
    int inserted = 0;
    if (CInstructionArray* list = system_ ? system_->GetInstructionList() : nullptr) {
        const bool codes = WithAccessCodes();
        // Instructions follow the list's own order, while item banks follow index position below.
        for (CInstruction& instruction : *list) {
            QTreeWidgetItem* item =
                NewItem(instructionFolder_, tree_kind::kInstruction, tree_kind::kInstruction + 1,
                        instruction.GetDisplayName(codes), &instruction, false, tree_state::kOther);
            tree_records::SetItemOf(instruction, item);
            ++inserted;
        }
    }
    SetItemHasChildren(instructionFolder_, inserted > 0);
}

void CViewTreeItemBank::LoadItemBankItems() {
    itemBankFolder_ = NewItem(nullptr, tree_kind::kItemBankFolder, tree_kind::kItemBankFolder + 1,
                              kItemBankFolderLabel, nullptr, true, tree_state::kOther);
    int inserted = 0;
    if (CItemBankArray* list = system_ ? system_->GetItemBankList() : nullptr) {
        const bool codes = WithAccessCodes();
        // Index order: the order the main database listed the item banks in.
        for (int n = 0;; ++n) {
            // The walk ends at the first position with no item bank.
            CItemBank* itemBank = tree_records::AtIndexPosition(*list, n);
            if (!itemBank)
                break;
            // An item bank with objectives gets an indicator although its objectives are not
            // loaded yet.
            QTreeWidgetItem* item = NewItem(itemBankFolder_, tree_kind::kItemBank, tree_kind::kItemBank + 1,
                                            itemBank->GetDisplayName(codes), itemBank,
                                            itemBank->GetObjectiveCount() > 0, tree_state::kOther);
            tree_records::SetItemOf(*itemBank, item);
            ++inserted;
        }
    }
    SetItemHasChildren(itemBankFolder_, inserted > 0);
}

void CViewTreeItemBank::LoadTestItems() {
    testFolder_ = NewItem(nullptr, tree_kind::kTestFolder, tree_kind::kTestFolder + 1, kTestFolderLabel,
                          nullptr, true, tree_state::kOther);
    int inserted = 0;
    if (CTestArray* list = system_ ? system_->GetTestList() : nullptr) {
        const bool codes = WithAccessCodes();
        for (CTest& test : *list) {
            QTreeWidgetItem* item = NewItem(testFolder_, tree_kind::kTest, tree_kind::kTest + 1,
                                            test.GetDisplayName(codes), &test, false, tree_state::kOther);
            tree_records::SetItemOf(test, item);
            ++inserted;
        }
    }
    SetItemHasChildren(testFolder_, inserted > 0);
}

void CViewTreeItemBank::LoadObjectiveItems(CItemBank& itemBank, QTreeWidgetItem* itemBankItem) {
    // Loads once: an item that already has children is left as it is.
    if (!itemBankItem || itemBankItem->childCount() > 0)
        return;
    CObjectiveArray& list = itemBank.GetObjectives();
    const int count = itemBank.GetObjectiveCount();
    // At most the objective count is read, stopping at the first empty position.
    for (int n = 0; n < count; ++n) {
        CObjective* objective = tree_records::AtIndexPosition(list, n);
        if (!objective)
            break;
        QTreeWidgetItem* item =
            NewItem(itemBankItem, tree_kind::kObjective, tree_kind::kObjective + 1, objective->GetName(),
                    objective, objective->GetQuestionCount() > 0, tree_state::kOther);
        tree_records::SetItemOf(*objective, item);
    }
    // The indicator is only ever set here; an item bank with no objectives keeps what it had.
    if (count > 0)
        SetItemHasChildren(itemBankItem, true);
}

bool CViewTreeItemBank::IsQuestionLockedForUser(const CQuestion& question) {
    // Extra field 4 holds the question's lock: locked when the other party holds it for the
    // caret's edit mode, as the flags record it.
    const int lock = question.GetExtraField(4);
    const CShellFlags& flags = ShellFlags();
    return (flags.editAsPrimaryOwner && lock == kQuestionInUseBySecondaryUser) ||
           (flags.editAsSecondaryUser && lock == kQuestionInUseByOwner);
}

void CViewTreeItemBank::LoadQuestionItems(CObjective& objective, QTreeWidgetItem* objectiveItem) {
    // The questions about to be listed belong to the caret's item bank: its access decides which
    // locks the question writers respect.
    if (const CItemBank* itemBank = GetItemBankOfItem(GetObjectiveItem(currentItem())))
        SetEditGuardFromAccess(itemBank->GetAccessState());
    if (!objectiveItem || objectiveItem->childCount() > 0)
        return;
    const CQuestionArray& list = objective.GetQuestions();
    for (int n = 0; n < list.GetSize(); ++n) {
        CQuestion* question = list.GetAtIndexPosition(n);
        // A missing question ends the whole load, skipping the indicator set below.
        if (!question)
            return;
        const bool locked = IsQuestionLockedForUser(*question);
        const int kind = locked ? tree_kind::kLockedQuestion : tree_kind::kQuestion;
        // A locked question keeps its own picture while selected; others switch to the next
        // picture.
        QTreeWidgetItem* item = NewItem(objectiveItem, kind, locked ? kind : tree_kind::kQuestion + 1,
                                        question->GetDisplayName(), question, false, tree_state::kUnmarked);
        tree_records::SetItemOf(*question, item);
    }
    // As with objectives, the indicator is only ever set, never cleared.
    if (list.GetSize() > 0)
        SetItemHasChildren(objectiveItem, true);
}

// --- Single inserts ----------------------------------------------------------------------------------

QTreeWidgetItem* CViewTreeItemBank::AppendShownItem(QTreeWidgetItem* parent, int kind, int selectedImage,
                                                    const QString& label, void* record, bool hasChildren,
                                                    int stateImage) {
    // With no parent nothing is made; otherwise the parent gains an indicator and the new item
    // becomes the scrolled-to caret.
    if (!parent)
        return nullptr;
    if (!ItemHasChildren(parent))
        SetItemHasChildren(parent, true);
    QTreeWidgetItem* item = NewItem(parent, kind, selectedImage, label, record, hasChildren, stateImage);
    ShowAsCaret(item);
    return item;
}

QTreeWidgetItem* CViewTreeItemBank::InsertInstructionItem(CInstruction& instruction) {
    QTreeWidgetItem* item = AppendShownItem(
        instructionFolder_, tree_kind::kInstruction, tree_kind::kInstruction + 1,
        instruction.GetDisplayName(WithAccessCodes()), &instruction, false, tree_state::kOther);
    if (item)
        tree_records::SetItemOf(instruction, item);
    return item;
}

QTreeWidgetItem* CViewTreeItemBank::InsertItemBankItem(QTreeWidgetItem* parent, CItemBank& itemBank) {
    QTreeWidgetItem* item = AppendShownItem(parent, tree_kind::kItemBank, tree_kind::kItemBank + 1,
                                            itemBank.GetDisplayName(WithAccessCodes()), &itemBank,
                                            itemBank.GetObjectiveCount() > 0, tree_state::kOther);
    if (item)
        tree_records::SetItemOf(itemBank, item);
    return item;
}

QTreeWidgetItem* CViewTreeItemBank::InsertObjectiveItem(QTreeWidgetItem* itemBankItem,
                                                        CObjective& objective) {
    // The item bank's expand button follows the insertion (the others precede it); the two
    // orders show alike.
    QTreeWidgetItem* item =
        AppendShownItem(itemBankItem, tree_kind::kObjective, tree_kind::kObjective + 1, objective.GetName(),
                        &objective, objective.GetQuestionCount() > 0, tree_state::kOther);
    if (item)
        tree_records::SetItemOf(objective, item);
    return item;
}

QTreeWidgetItem* CViewTreeItemBank::InsertQuestionItem(QTreeWidgetItem* objectiveItem, CQuestion& question) {
    // Checked with the edit guard currently set, which LoadQuestionItems takes from the caret's
    // item bank.
    const bool locked = IsQuestionLockedForUser(question);
    // A question inserted alone shows the ordinary picture while it is selected.
    QTreeWidgetItem* item = AppendShownItem(
        objectiveItem, locked ? tree_kind::kLockedQuestion : tree_kind::kQuestion, tree_kind::kQuestion + 1,
        question.GetDisplayName(), &question, false, tree_state::kUnmarked);
    if (item)
        tree_records::SetItemOf(question, item);
    return item;
}

QTreeWidgetItem* CViewTreeItemBank::InsertTestItem(CTest& test) {
    QTreeWidgetItem* item =
        AppendShownItem(testFolder_, tree_kind::kTest, tree_kind::kTest + 1,
                        test.GetDisplayName(WithAccessCodes()), &test, false, tree_state::kOther);
    if (item)
        tree_records::SetItemOf(test, item);
    return item;
}

// --- Sorting -----------------------------------------------------------------------------------------

int CViewTreeItemBank::CompareItems(const void* record1, const void* record2, int kind) {
    const std::uint32_t key1 = SortKeyOf(record1, kind);
    const std::uint32_t key2 = SortKeyOf(record2, kind);
    // The cast back to int undoes the unsigned read, so -1 reaches CompareListNumbers as -1 again.
    return tree_sync::CompareListNumbers(static_cast<int>(key1), static_cast<int>(key2));
}

int CViewTreeItemBank::SortChildItems(QTreeWidgetItem* parent, int kind) {
    // A null parent gives 0; a parent with no children counts as sorted and gives 1.
    if (!parent)
        return 0;
    if (!ItemHasChildren(parent))
        return 1;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        // Every child gets its key stored before the sort.
        child->setData(0, tree_records::kSortKeyRole, SortKeyOf(RecordOf(child), kind));
    }
    // A stable sort on the keys: expansion and the caret stay with their items.
    ++quiet_;
    parent->sortChildren(0, Qt::AscendingOrder);
    --quiet_;
    return 1;
}

// --- Lookups -----------------------------------------------------------------------------------------

int CViewTreeItemBank::KindOf(const QTreeWidgetItem* item) {
    // A null item is kind kNone.
    return item ? item->data(0, tree_role::kKind).toInt() : tree_kind::kNone;
}

void* CViewTreeItemBank::RecordOf(const QTreeWidgetItem* item) {
    return tree_records::RecordAs<void>(item);
}

QTreeWidgetItem* CViewTreeItemBank::GetItemBankItem(QTreeWidgetItem* item) const {
    item = ItemOrCaret(item);
    // Climbs from an objective or question to its item bank: a question's parent is its objective,
    // whose parent is the bank. Folders, instructions and tests give null.
    switch (KindOf(item)) {
    case tree_kind::kItemBank:
        return item;
    case tree_kind::kObjective:
        return item->parent();
    case tree_kind::kQuestion:
    case tree_kind::kLockedQuestion:
        return item->parent() ? item->parent()->parent() : nullptr;
    default:
        return nullptr;
    }
}

CItemBank* CViewTreeItemBank::GetItemBankOfItem(QTreeWidgetItem* item) const {
    QTreeWidgetItem* bankItem = GetItemBankItem(item);
    // The kind is checked again, so anything but an item bank item yields null.
    return KindOf(bankItem) == tree_kind::kItemBank ? tree_records::RecordAs<CItemBank>(bankItem) : nullptr;
}

QTreeWidgetItem* CViewTreeItemBank::GetObjectiveItem(QTreeWidgetItem* item) const {
    item = ItemOrCaret(item);
    switch (KindOf(item)) {
    case tree_kind::kObjective:
        return item;
    case tree_kind::kQuestion:
    case tree_kind::kLockedQuestion:
        return item->parent();
    default:
        return nullptr;
    }
}

CObjective* CViewTreeItemBank::GetObjectiveOfItem(QTreeWidgetItem* item) const {
    QTreeWidgetItem* objectiveItem = GetObjectiveItem(item);
    // Only an objective item gives a record; a question climbs to its objective first.
    return KindOf(objectiveItem) == tree_kind::kObjective ? tree_records::RecordAs<CObjective>(objectiveItem)
                                                          : nullptr;
}

QTreeWidgetItem* CViewTreeItemBank::GetCaretQuestionItem() const {
    // Unlike the lookups taking an item, this one reads the caret only.
    QTreeWidgetItem* caret = currentItem();
    return tree_kind::IsQuestion(KindOf(caret)) ? caret : nullptr;
}

CQuestion* CViewTreeItemBank::GetQuestionOfItem(QTreeWidgetItem* item) const {
    item = ItemOrCaret(item);
    return tree_kind::IsQuestion(KindOf(item)) ? tree_records::RecordAs<CQuestion>(item) : nullptr;
}

QTreeWidgetItem* CViewTreeItemBank::GetItemIfKind(int kind, QTreeWidgetItem* item) const {
    item = ItemOrCaret(item);
    // Null when the item, or the caret for null, is of another kind.
    return item && KindOf(item) == kind ? item : nullptr;
}

void* CViewTreeItemBank::GetItemDataIfKind(int kind, QTreeWidgetItem* item) const {
    // The record is handed out only for an item of the asked kind.
    return RecordOf(GetItemIfKind(kind, item));
}

CInstruction* CViewTreeItemBank::GetInstructionOfItem(QTreeWidgetItem* item) const {
    return static_cast<CInstruction*>(GetItemDataIfKind(tree_kind::kInstruction, item));
}

CTest* CViewTreeItemBank::GetTestOfItem(QTreeWidgetItem* item) const {
    return static_cast<CTest*>(GetItemDataIfKind(tree_kind::kTest, item));
}

QTreeWidgetItem* CViewTreeItemBank::GetTestItem(QTreeWidgetItem* item) const {
    return GetItemIfKind(tree_kind::kTest, item);
}

QTreeWidgetItem* CViewTreeItemBank::ItemOfQuestion(const CQuestion& question) {
    // Uses the record-to-item link that SetItemOf stored when the question's item was made.
    return tree_records::ItemOf(question);
}
