/*
 * Carries out, for the XML imports, the steps that touch the item-bank tree and the test question
 * list. CTreeImportViews makes the item banks, objectives and tests an import asks for, stores
 * them through the system object and its databases, and inserts and sorts their tree items. Most
 * other requests go straight to the tree view or, when the font registry has one, to the test
 * question list. The second half is the tree view's own share: the name checks and rename dialogs
 * an imported name passes through, and the hand-over of a new instruction to the instruction
 * editor. Methods answer 1 on success and another status otherwise.
 */
#include "shell/TreeImportViews.h"

#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestListEx.h"
#include "dialogs/ItemBankInformationDlg.h"
#include "dialogs/ItemBankInformationForm.h"
#include "dialogs/TestInformationDlg.h"
#include "dialogs/TestInformationForm.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "model/ui/FontResources.h"
#include "platform/Prompt.h"
#include "shell/TreeItemKinds.h"
#include "shell/TreeRecords.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/DataPaths.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>

namespace {

// Field-group argument given to the main-bank record update of a newly imported item bank.
constexpr int kAllFieldGroups = 7;

// Shows text in an OK box and hands back status, so a failure can be reported and returned in one
// statement.
int Tell(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

} // namespace

CTreeImportViews::CTreeImportViews(CViewTreeItemBank& tree, CBankSystem& system, CFontResources* registry)
    : tree_(tree), system_(system), registry_(registry) {}

// Worked: "Algebra" (7) becomes "Algebra Objective"; "Linear Equations" (16) becomes "Linear
// Equations Obj"; a name of 17 to 50 characters passes unchanged, and only a longer one is cut to
// its first 50.
QString CTreeImportViews::ShapeObjectiveName(const QString& name) {
    if (name.size() <= 10)
        return name + QStringLiteral(" Objective");
    if (name.size() <= 16)
        return name + QStringLiteral(" Obj");
    return name.left(kMaxObjectiveName);
}

// The test question list comes from the font registry. It is null when there is no registry or the
// registry holds no list, and the methods below then skip the list, answering 1 for saves, sorts
// and loads and 0 for shuffles.
CViewListTestQuestion* CTreeImportViews::TestList() const {
    return registry_ ? registry_->GetTestListView() : nullptr;
}

int CTreeImportViews::SetDefaultViewForImport() {
    return tree_.SetDefaultViewForImport();
}

// Order of work: cut to 50, character rules, then the owner's duplicate name, each of which may
// send the user to the rename dialog. Only then is the item bank created, its description written
// to the main database and its tree item inserted and sorted. itemBank is set only at the very
// end.
int CTreeImportViews::CreateImportedItemBank(QString& name, const QString& description,
                                             CItemBank*& itemBank) {
    itemBank = nullptr;
    if (name.size() > kMaxItemBankName) {
        platform::Prompt().Ok(
            QStringLiteral("The imported file name is longer than 50 characters to be used for "
                           "item bank name.\nIt will be truncated to 50 characters."));
        name = name.left(kMaxItemBankName);
    }
    // A name the item-bank rules refuse is changed by the user before any file or row is made.
    if (const int checked = tree_.CheckImportedItemBankName(name); checked != 1)
        return checked;
    // Without a current user or an item-bank list, nothing is created and kRefused results.
    const CUserInfo* user = system_.GetCurrentUser();
    CItemBankArray* list = system_.GetItemBankList();
    if (!user || !list)
        return kRefused;
    // The duplicate test uses the name and the current user's id together, so another user's item
    // bank of the same name does not bring up the rename prompt.
    if (list->FindByNameAndOwner(name, user->GetUserId()))
        if (const int changed = tree_.ChangeImportedItemBankName(name); changed != 1)
            return changed;
    CItemBank* created = nullptr;
    // A creation that reports 1 but yields no item bank becomes kRefused, so a caller never gets 1
    // with a null item bank.
    if (const int status = system_.CreateItemBankForRestore(name, created); status != 1 || !created)
        return status == 1 ? kRefused : status;
    created->SetDescription(description);
    // The main-database update runs before any tree item exists, so when it fails the tree shows
    // nothing of the new item bank.
    if (CMidMainBankEx* main = system_.GetMainDatabase();
        !main || main->UpdateMainBankRecordWithRetry(*created, kAllFieldGroups) != 1)
        return Tell(QStringLiteral("Error updating item bank information to main database."), kRefused);
    // Without an item-bank folder the item bank is still returned, just without a tree item.
    QTreeWidgetItem* folder = tree_.GetItemBankFolder();
    if (folder) {
        tree_.InsertItemBankItem(folder, *created);
        // A sort answering 0 is reported as status 1100 after the item bank and its item already
        // exist; itemBank then stays null.
        if (tree_.SortChildItems(folder, tree_kind::kItemBank) == 0)
            return Tell(QStringLiteral("Error sorting the item bank names."), 1100);
    }
    itemBank = created;
    return 1;
}

int CTreeImportViews::CreateImportedObjective(const QString& name, CItemBank& itemBank,
                                              CObjective*& objective) {
    objective = nullptr;
    const QString shaped = ShapeObjectiveName(name);
    CObjectiveArray& objectives = itemBank.GetObjectives();
    // Duplicates are found case-insensitively against the shaped name, so an existing "algebra
    // Objective" blocks an import named "Algebra".
    for (const CObjective& other : objectives)
        if (other.GetName().compare(shaped, Qt::CaseInsensitive) == 0)
            return Tell(QStringLiteral("objective name is already used."), kNameDeclined);
    // Made on the heap so the reference taken below stays valid after the unique_ptr is moved into
    // the objective list.
    auto made = std::make_unique<CObjective>();
    if (const int status = system_.CreateObjectiveForRestore(shaped, itemBank, *made); status != 1)
        return status;
    CObjective& stored = *made;
    objectives.Add(std::move(made));
    // An item bank without a tree item still gets the objective in its list, only without an item.
    if (QTreeWidgetItem* itemBankItem = tree_records::ItemOf(itemBank)) {
        tree_.InsertObjectiveItem(itemBankItem, stored);
        tree_.SortChildItems(itemBankItem, tree_kind::kObjective);
    }
    objective = &stored;
    return 1;
}

int CTreeImportViews::CreateImportedTest(QString& name, CTest*& test) {
    // Without a current user, test list or test-list database, nothing is made and kRefused
    // results.
    test = nullptr;
    const CUserInfo* user = system_.GetCurrentUser();
    CTestArray* list = system_.GetTestList();
    CMidTestListEx* testList = system_.GetTestListDatabase();
    if (!user || !list || !testList)
        return kRefused;
    auto made = std::make_unique<CTest>();
    if (name.size() > kMaxTestName) {
        platform::Prompt().Ok(
            QStringLiteral("The imported file name is longer than 50 characters to be used for "
                           "test name.\nIt will be truncated to 50 characters."));
        // The full, uncut name is kept as the test's description only when it had to be cut.
        made->SetDescription(name);
        name = name.left(kMaxTestName);
    }
    // Owner, login name, path and access state are set before the name checks because the rename
    // dialog opened for a refused or duplicate name edits this very test.
    made->SetPrimaryUserId(user->GetUserId());
    made->SetPrimaryLoginName(user->GetName());
    made->SetPath(user->GetUserPath());
    made->SetName(name);
    made->ComputeAccessState(user->GetUserId());
    // The name becomes part of the test's file name: one the test name rules refuse is changed by
    // the user before any file is made.
    if (const int checked = tree_.CheckImportedTestName(*made); checked != 1)
        return checked;
    // The dialogs may have changed the name, so it is read back and handed to the caller through
    // name.
    name = made->GetName();
    if (list->FindByNameAndOwner(name, user->GetUserId())) {
        if (const int changed = tree_.ChangeImportedTestName(*made); changed != 1)
            return changed;
        name = made->GetName();
    }

    // The form is used only to derive a file path. Its probe tells whether the file that a
    // candidate path resolves to, in the data folder with the database extension, already exists.
    // An empty result is reported with the form's no-unique-file-name message.
    CTestInformationForm paths;
    paths.SetTest(made.get());
    paths.SetTestList(list);
    paths.SetFileProbe([folder = system_.GetDataFolder()](const QString& path) {
        const auto file = data_paths::ResolveFile(folder, path, CBankSystem::kDatabaseExtension);
        return file && QFileInfo::exists(*file);
    });
    const QString path = paths.MakeTestFilePath(name);
    if (path.isEmpty())
        return Tell(CTestInformationForm::kNoUniqueFileNameMessage, kRefused);
    made->SetPath(path);

    if (const int status = system_.CreateTestFile(made.get()); status != 1)
        return Tell(QStringLiteral("Error creating new test database."), status);
    // When the test list row cannot be written, the test file just made is deleted again, so no
    // file is left without its row.
    if (testList->CreateTestListRecordWithRetry(*made) != 1) {
        system_.DeleteTestFile(made.get());
        return Tell(QStringLiteral("Error adding new test information to test list."), kRefused);
    }
    CTest& stored = *made;
    // The list number comes from the size before the Add, so with 4 tests listed the new test gets
    // 5.
    stored.SetListNumber(static_cast<int>(list->GetSize()) + 1);
    list->Add(std::move(made));
    // The new test then replaces whatever the test question list was showing.
    tree_.InsertTestItem(stored);
    if (CViewListTestQuestion* testList = TestList()) {
        testList->Clear();
        testList->ShowTest(stored);
    }
    test = &stored;
    return 1;
}

int CTreeImportViews::InsertInstructionToTest(CTest&, CInstruction& instruction, int position) {
    tree_.AddInstructionToTest(instruction, position);
    return 1;
}

void CTreeImportViews::OnViewQuestionName() {
    tree_.OnViewQuestionName();
}

bool CTreeImportViews::HasObjectiveItem(const CObjective& objective) const {
    return tree_records::ItemOf(objective) != nullptr;
}

// 0 when the objective has no tree item; otherwise the tree's own result.
int CTreeImportViews::SyncObjectiveQuestionItems(const CObjective& objective, CQuestionArray& questions) {
    QTreeWidgetItem* item = tree_records::ItemOf(objective);
    return item ? tree_.SyncObjectiveQuestionItems(item, questions) : 0;
}

// Plain questions are sorted first. The locked-question sort runs only when that sort answered 0,
// and 1 results if either sort answered nonzero.
int CTreeImportViews::SortObjectiveChildren(const CObjective& objective) {
    QTreeWidgetItem* item = tree_records::ItemOf(objective);
    if (!item)
        return 0;
    if (tree_.SortChildItems(item, tree_kind::kQuestion) != 0)
        return 1;
    return tree_.SortChildItems(item, tree_kind::kLockedQuestion) != 0 ? 1 : 0;
}

void CTreeImportViews::SelectObjectiveItem(const CObjective& objective) {
    if (QTreeWidgetItem* item = tree_records::ItemOf(objective))
        tree_.setCurrentItem(item);
}

void CTreeImportViews::SetRedraw(bool on) {
    tree_.setUpdatesEnabled(on);
}

void CTreeImportViews::ShowTestQuestionCount(const CTest& test) {
    tree_.ShowTestQuestionCount(test);
}

void CTreeImportViews::UpdateQuickPreview() {
    tree_.UpdateQuickPreview(tree_.currentItem());
}

int CTreeImportViews::AddQuestionToTest(CItemBank& itemBank, CTest&, CQuestion& question, int position,
                                        bool saveOrder) {
    return tree_.AddQuestionToTest(&itemBank, nullptr, question, position, saveOrder);
}

// The list works on its open test, saving its information along with the changed order.
int CTreeImportViews::SaveTestChanges(CTest&, bool) {
    CViewListTestQuestion* list = TestList();
    return list ? list->SaveChangedOrder(true) : 1;
}

int CTreeImportViews::SortByDisplayedVersion(CTest& test) {
    CViewListTestQuestion* list = TestList();
    return list ? list->SortRowsByDisplayedVersion(test) : 1;
}

int CTreeImportViews::LoadTestRows(CTest& test) {
    CViewListTestQuestion* list = TestList();
    return list ? list->LoadTestRows(test) : 1;
}

void CTreeImportViews::RefreshKeywordColumns(const CTest& test) {
    if (CViewListTestQuestion* list = TestList())
        list->SetKeywordColumnHeadersOfTest(&test);
}

int CTreeImportViews::ShuffleQuestionPositions(CTest& test) {
    CViewListTestQuestion* list = TestList();
    return list ? list->ShuffleQuestionPositions(test) : 0;
}

int CTreeImportViews::ShuffleAnswerPositions(CTest& test, bool keep) {
    CViewListTestQuestion* list = TestList();
    return list ? list->ShuffleAnswerPositions(test, keep) : 0;
}

void CTreeImportViews::FillVersionCombo(int count) {
    tree_.FillVersionComboForImport(count);
}

int CTreeImportViews::EditNewInstruction(std::unique_ptr<CInstruction> instruction, CInstruction*& stored) {
    return tree_.EditImportedInstruction(std::move(instruction), stored);
}

void CTreeImportViews::InsertInstructionItem(CInstruction& instruction) {
    tree_.InsertInstructionItem(instruction);
}

void CTreeImportViews::RefreshInstructionNames() {
    // Instruction items are brought in line with the system's instruction list; with no list
    // nothing changes.
    if (CInstructionArray* list = system_.GetInstructionList())
        tree_.SyncInstructionItems(*list);
}

bool CTreeImportViews::HasObjectiveItem(const CObjective& objective) {
    return tree_records::ItemOf(objective) != nullptr;
}

void CTreeImportViews::SwitchToQuestionNameView() {
    tree_.OnViewQuestionName();
}

// Questions are synced, then sorted. A failed sync passes its own status on, and a failed sort
// becomes kRefused.
int CTreeImportViews::ShowObjectiveQuestions(CObjective& objective) {
    const int synced = SyncObjectiveQuestionItems(objective, objective.GetQuestions());
    if (synced != 1)
        return synced;
    return SortObjectiveChildren(objective) == 1 ? 1 : kRefused;
}

// --- The tree's part ------------------------------------------------------------------------------

int CViewTreeItemBank::EditImportedInstruction(std::unique_ptr<CInstruction> instruction,
                                               CInstruction*& stored) {
    stored = nullptr;
    if (!instruction)
        return status::kInternalLogicError;
    // The new instruction is parked in newInstruction_ for the editor. If newInstruction_ is still
    // set afterwards, the instruction was not stored: it is dropped and an OK result is turned
    // into kCancelled. Otherwise stored points at the edited instruction.
    newInstruction_ = std::move(instruction);
    CInstruction& edited = *newInstruction_;
    const int result = EditInstruction(edited, true);
    if (newInstruction_) {
        // Cancelled or not stored: it never joined the list.
        newInstruction_.reset();
        return result == status::kOk ? status::kCancelled : result;
    }
    stored = &edited;
    return result;
}

// Answering No returns kImportNameDeclined; Yes opens the rename dialog.
int CViewTreeItemBank::ChangeImportedItemBankName(QString& name) {
    if (platform::Prompt().YesNo(QStringLiteral("The item bank name is already in use.\nDo you want to "
                                                "change the item bank name?")) != platform::IDYES)
        return kImportNameDeclined;
    return RenameImportedItemBank(name);
}

// A name that passes the character rules is kept as is; otherwise the rename dialog opens at once,
// without a prompt.
int CViewTreeItemBank::CheckImportedItemBankName(QString& name) {
    if (CItemBankInformationForm::CheckNameCharacters(name) == 1)
        return 1;
    return RenameImportedItemBank(name);
}

// The dialog edits a scratch item bank owned by the current user and carrying the proposed name.
// It reopens until the user cancels or enters a name that passes the character rules, and only the
// name is copied back.
int CViewTreeItemBank::RenameImportedItemBank(QString& name) {
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!user)
        return status::kInternalLogicError;
    CItemBank named;
    named.SetPrimaryUserId(user->GetUserId());
    named.SetPrimaryLoginName(user->GetName());
    named.UpdateAccessState(user->GetUserId());
    named.SetName(name);
    for (;;) {
        // The path is reset to the user's path on every round, so the dialog never starts from the
        // file it reserved the round before.
        named.SetPath(user->GetUserPath());
        const int edited = EditItemBankBrief(named, true);
        // The dialog reserves a file for a new item bank; the importer makes its own.
        if (edited == QDialog::Accepted)
            if (const auto reserved = data_paths::ResolveFile(system_->GetDataFolder(), named.GetPath(),
                                                              CBankSystem::kDatabaseExtension);
                reserved && QFileInfo(*reserved).size() == 0)
                QFile::remove(*reserved);
        if (edited != QDialog::Accepted)
            return kImportNameDeclined;
        if (CItemBankInformationForm::CheckNameCharacters(named.GetName()) == 1)
            break;
    }
    name = named.GetName();
    return 1;
}

int CViewTreeItemBank::ChangeImportedTestName(CTest& test) {
    if (platform::Prompt().YesNo(QStringLiteral(
            "The test name is already in use.\nDo you want to change the test name?")) != platform::IDYES)
        return kImportNameDeclined;
    return RenameImportedTest(test);
}

int CViewTreeItemBank::CheckImportedTestName(CTest& test) {
    if (CTestInformationForm::CheckNameCharacters(test.GetName()) == 1)
        return 1;
    return RenameImportedTest(test);
}

// The dialog is set up as for a new test and edits the given test in place; Accepted counts as
// renamed.
int CViewTreeItemBank::RenameImportedTest(CTest& test) {
    if (!system_)
        return status::kInternalLogicError;
    CTestInformationDlg dialog(this);
    dialog.SetUserList(system_->GetUserList());
    dialog.SetTest(&test);
    dialog.SetNewTestFlag(1);
    dialog.SetTestList(system_->GetTestList());
    dialog.SetDataFolder(system_->GetDataFolder());
    dialog.SetFontResources(registry_);
    return RunTestInformationDialog(dialog) == QDialog::Accepted ? 1 : kImportNameDeclined;
}

// Without a frame there is no version combo to fill, and nothing happens.
void CViewTreeItemBank::FillVersionComboForImport(int count) {
    if (frame_)
        frame_->FillVersionCombo(count);
}
