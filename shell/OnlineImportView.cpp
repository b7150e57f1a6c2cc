/*
 * Answers the quiz import's requests against the item-bank tree and the data system. A new item
 * bank's name is trimmed, cut to 50 characters and checked, then the system creates the record,
 * the tree gets its item, the system's list is refreshed and the folder's children are synced to
 * it and sorted. The item bank handed back is looked up again by id in the refreshed list. An
 * objective is added to an item bank the caller holds, and its tree item is found again through
 * tree_records::ItemOf to show its questions.
 */
#include "shell/OnlineImportView.h"

#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "platform/Prompt.h"
#include "platform/Services.h"
#include "shell/TreeItemKinds.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"

#include <QTreeWidgetItem>
#include <memory>

namespace {

constexpr int kSortByQuestionName = 14;
constexpr int kSortByName = 22;
// Name lengths at which ObjectiveNameFor switches from the long suffix to the short one and then
// to cutting.
constexpr int kShortObjectiveName = 10;
constexpr int kMediumObjectiveName = 16;

// Characters no item-bank name holds: they would make trouble in file names, the tree and the
// item-bank lists.
const QString kRefusedCharacters = QStringLiteral("/\\:*?\"<>|.;{}'");

// Shows the text in an OK box and returns the status unchanged, so a refusal is reported and
// returned in one statement.
int Tell(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

} // namespace

// A name of only whitespace counts as empty. Only the first refused character is reported: a
// control character as \x and at least two hex digits (a tab gives \x09), any other as itself.
QString COnlineImportView::CheckItemBankName(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("Item bank name is empty. Please enter an item bank name.");
    for (const QChar c : name) {
        if (kRefusedCharacters.contains(c) || c.category() == QChar::Other_Control)
            return QStringLiteral(
                       "The character (%1) is not allowed in the item bank name. Please try again.")
                .arg(c.category() == QChar::Other_Control
                         ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                         : QString(c));
    }
    return {};
}

// "Algebra" (7) gives "Algebra Objective"; "Trigonometry" (12) gives "Trigonometry Obj"; names of
// 17 to 50 characters come back unchanged and longer ones keep their first 50, so no result is
// longer than 50.
QString COnlineImportView::ObjectiveNameFor(const QString& name) {
    if (name.size() <= kShortObjectiveName)
        return name + QStringLiteral(" Objective");
    if (name.size() <= kMediumObjectiveName)
        return name + QStringLiteral(" Obj");
    return name.left(kMaxObjectiveName);
}

int COnlineImportView::SetDefaultViewForImport() {
    return tree_.SetDefaultViewForImport();
}

int COnlineImportView::CreateImportedItemBank(QString& name, const QString& description,
                                              CItemBank*& itemBank) {
    itemBank = nullptr;
    CBankSystem* system = &system_;
    QTreeWidgetItem* folder = tree_.GetItemBankFolder();
    if (!folder || !system->GetItemBankList())
        return status::kInternalLogicError;
    // Trimmed before the length check and again after the cut, so a cut cannot end in spaces; the
    // caller's name is changed in place and shows the name used.
    name = name.trimmed();
    if (name.size() > kMaxItemBankName) {
        platform::Prompt().Ok(
            QStringLiteral("The imported file name is longer than 50 characters to be used for "
                           "item bank name.\nIt will be truncated to 50 characters."));
        name = name.left(kMaxItemBankName).trimmed();
    }
    if (const QString refused = CheckItemBankName(name); !refused.isEmpty())
        return Tell(refused, kNameRefused);

    CItemBank* created = nullptr;
    // Status 1 with no created object is turned into status::kInternalLogicError.
    if (const int status = system->CreateItemBankForRestore(name, created); status != 1 || !created)
        return status != 1 ? status : status::kInternalLogicError;
    // The description is cut to the same 50 characters as the name.
    created->SetDescription(description.left(kMaxItemBankName));
    tree_.InsertItemBankItem(folder, *created);
    // The id is kept because the item bank handed back is the one found by this id in the list
    // refreshed below, not created.
    const int itemBankId = created->GetId();
    // A failed refresh returns status::kCancelled with the item bank already made and in the tree.
    if (system->RefreshItemBankRecord(system->GetItemBankViewCriteria(), nullptr) != 1)
        return status::kCancelled;
    if (tree_.SyncItemBankItems(folder, *system->GetItemBankList()) != 1)
        return Tell(QStringLiteral("Error redraw the item bank names."), kItemBankItemsNotRedrawn);
    folder->sortChildren(0, Qt::AscendingOrder);
    itemBank = system->GetItemBankList()->FindByBankIndex(itemBankId);
    return itemBank ? 1 : status::kInternalLogicError;
}

int COnlineImportView::CreateImportedObjective(const QString& name, CItemBank& itemBank,
                                               CObjective*& objective) {
    objective = nullptr;
    CBankSystem* system = &system_;
    // The unique_ptr owns the objective until Add takes it, so when creation fails it is freed and
    // the item bank's objectives stay as they were.
    auto made = std::make_unique<CObjective>();
    if (const int status = system->CreateObjectiveForRestore(ObjectiveNameFor(name), itemBank, *made);
        status != 1)
        return status;
    CObjectiveArray& objectives = itemBank.GetObjectives();
    // One past the current count: with two objectives, the new one gets 3.
    made->SetListNumber(objectives.GetSize() + 1);
    CObjective* added = made.get();
    objectives.Add(std::move(made));
    // An item bank with no tree item still gets the objective and returns 1; it is only not shown.
    if (QTreeWidgetItem* itemBankItem = tree_records::ItemOf(itemBank))
        tree_.InsertObjectiveItem(itemBankItem, *added);
    objective = added;
    return 1;
}

bool COnlineImportView::HasObjectiveItem(const CObjective& objective) {
    return tree_records::ItemOf(objective) != nullptr;
}

void COnlineImportView::SwitchToQuestionNameView() {
    tree_.OnViewQuestionName();
}

int COnlineImportView::ShowObjectiveQuestions(CObjective& objective) {
    QTreeWidgetItem* item = tree_records::ItemOf(objective);
    if (!item)
        return kNameRefused;
    if (const int synced = tree_.SyncObjectiveQuestionItems(item, objective.GetQuestions()); synced != 1)
        return synced;
    // The second sort runs only when the first returns 0; kNameRefused comes back only when both
    // return 0.
    if (tree_.SortChildItems(item, kSortByQuestionName) == 0 && tree_.SortChildItems(item, kSortByName) == 0)
        return kNameRefused;
    tree_.setCurrentItem(item);
    return 1;
}
