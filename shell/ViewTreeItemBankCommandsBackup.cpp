// The backup commands of the item-bank tree view: item banks and tests duplicated into backup files
// and added or restored from them, and the instructions shown again after a restore.
#include "database/MidItemBank.h"
#include "database/MidTestEx.h"
#include "database/MidTestListEx.h"
#include "dialogs/ItemBankBackupDlgs.h"
#include "dialogs/TestBackupDlgs.h"
#include "dialogs/TestInformationDlg.h"
#include "model/FileUtilities.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "shell/TreeItemKinds.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"

#include <QFile>
#include <QFileDialog>

namespace {

// A name question or dialog answered No: a plain cancellation.
constexpr int kDeclined = 2;
// Filters for the backup file dialogs; each one matches both the upper-case and the lower-case
// extension.
const QString kItemBankBackupFilter = QStringLiteral("Exambry Item Bank (*.BKP *.bkp)");
const QString kTestBackupFilter = QStringLiteral("Exambry Test Bank (*.BKT *.bkt)");

// Returns true only for an explicit IDYES; any other answer counts as No.
bool Yes(const QString& text) {
    return platform::Prompt().YesNo(text) == platform::IDYES;
}

// Shows an OK prompt and hands back the status it was given, so a caller can report and return in
// one statement. The icon defaults to a warning.
int Tell(const QString& text, int status, platform::PromptIcon icon = platform::PromptIcon::Warning) {
    platform::Prompt().Ok(text, icon);
    return status;
}

// Shows the specific message and then the system's generic failure message as an error, and
// returns the status unchanged.
int TellWithGenericFailure(const QString& text, int status) {
    platform::Prompt().Ok(text);
    platform::Prompt().Ok(CBankSystem::kGenericFailureMessage, platform::PromptIcon::Error);
    return status;
}

// Compares only the last four characters of the path with the whole extension, ignoring case, so
// an extension longer than four characters never matches.
bool EndsWith(const QString& path, const QString& extension) {
    return path.right(4).compare(extension, Qt::CaseInsensitive) == 0;
}

} // namespace

// Reloads the instruction items and refreshes the whole view with painting switched off. It then
// selects the Instructions folder if it is expanded, or expands it if not.
void CViewTreeItemBank::ShowRestoredInstructions() {
    if (!instructionFolder_)
        return;
    RefreshInstructionItems();
    setUpdatesEnabled(false);
    OnRefresh();
    setUpdatesEnabled(true);
    setFocus();
    if (instructionFolder_->isExpanded())
        setCurrentItem(instructionFolder_);
    else
        instructionFolder_->setExpanded(true);
}

// --- Item-bank and test backup files -------------------------------------------------------------------

QString CViewTreeItemBank::ChooseBackupFile(const QString& filter, const QString& suffix, bool save,
                                            const QString& proposed) {
    // Open mode accepts only an existing file. Save mode accepts any name and adds the default
    // suffix when none is typed. On cancel or an empty selection the result is an empty string,
    // and every caller stops on that.
    QFileDialog dialog(this);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// Each Run method runs its dialog modally through exec and returns the result, which the callers
// compare with QDialog::Accepted.
int CViewTreeItemBank::RunDuplicateBackupItemBankDialog(CDuplicateBackupItemBankDlg& dialog) {
    return dialog.exec();
}
int CViewTreeItemBank::RunItemBankPasswordDialog(CItemBankPasswordDlg& dialog) {
    return dialog.exec();
}
int CViewTreeItemBank::RunAddRestoreItemBankDialog(CAddRestoreItemBankDlg& dialog) {
    return dialog.exec();
}
int CViewTreeItemBank::RunDuplicateBackupTestDialog(CDuplicateBackupTestDlg& dialog) {
    return dialog.exec();
}
int CViewTreeItemBank::RunAddRestoreTestDialog(CAddRestoreTestDlg& dialog) {
    return dialog.exec();
}

// With no item bank given, the item bank of the selected tree item is used; a missing system or
// item bank cancels. The backup path and the password to write come from the dialog, and the
// system's status is returned.
int CViewTreeItemBank::OnDuplicateBackupItemBank(CItemBank* itemBank) {
    if (!itemBank)
        itemBank = GetItemBankOfItem();
    if (!system_ || !itemBank)
        return status::kCancelled;
    CDuplicateBackupItemBankDlg dialog(itemBank->GetName(), this);
    if (RunDuplicateBackupItemBankDialog(dialog) != QDialog::Accepted)
        return status::kCancelled;
    return system_->BackupItemBank(itemBank, dialog.GetBackupPath(), dialog.GetPasswordToWrite());
}

void CViewTreeItemBank::OnAddRestoreItemBank() {
    // The command needs a current user, and SetDefaultViewForImport must report success as 1.
    if (!system_ || !system_->GetCurrentUser() || SetDefaultViewForImport() != 1)
        return;
    const QString path = ChooseBackupFile(kItemBankBackupFilter, QStringLiteral("bkp"), false, QString());
    if (path.isEmpty())
        return;
    // The path's type is checked before anything is read; a wrong file ends the command with an
    // error prompt.
    if (!CBankSystem::IsItemBankBackupPath(path)) {
        Tell(QStringLiteral("Invalid file type. No item bank can be added."), 0, platform::PromptIcon::Error);
        return;
    }
    CItemBank backupInfo;
    // Only the item bank's information is read from the backup, into a temporary record; the read
    // must return 1.
    if (CMidItemBank().ReadItemBankInfoFromFile(path, backupInfo) != 1) {
        Tell(QStringLiteral("Error retrieving item bank information from %1.").arg(path), 0);
        return;
    }
    // kBackupPasswordAsked calls for the password dialog, loaded with the backup's stored
    // password, and that dialog must be accepted. A result of 1 lets the command go on without it,
    // and any other value ends the command here.
    const int access = system_->CheckItemBankBackupAccess(backupInfo);
    if (access == CBankSystem::kBackupPasswordAsked) {
        CItemBankPasswordDlg password(this);
        password.SetMode(CItemBankPasswordForm::kItemBankMode);
        password.SetFilePath(path);
        password.SetName(backupInfo.GetName());
        password.SetStoredPassword(backupInfo.GetPassword());
        if (RunItemBankPasswordDialog(password) != QDialog::Accepted)
            return;
    } else if (access != 1) {
        return;
    }
    const int userId = system_->GetCurrentUser()->GetUserId();
    // choice starts as kAddNew, and the dialog writes the user's pick through the pointer. Restore
    // is allowed only when the current user already owns an item bank with the backup's name.
    int choice = CAddRestoreItemBankForm::kAddNew;
    CAddRestoreItemBankDlg dialog(this);
    dialog.SetItemBankName(backupInfo.GetName());
    dialog.SetFileName(path);
    dialog.SetDateLastDuplicated(backupInfo.GetDateLastDuplicated());
    dialog.SetDateLastAddedRestored(backupInfo.GetDateLastAdded());
    dialog.SetRestoreAllowed(
        system_->GetItemBankList()->FindByNameAndOwner(backupInfo.GetName(), userId) ? 1 : 0);
    dialog.SetResultPointer(&choice);
    if (RunAddRestoreItemBankDialog(dialog) != QDialog::Accepted)
        return;
    // Whatever status the add or the replace returns is dropped here.
    if (choice == CAddRestoreItemBankForm::kRestoreExisting)
        ReplaceItemBankFromBackup(path, backupInfo);
    else
        AddItemBankFromBackup(path, backupInfo);
}

// Builds a new item bank from the backup record. On a name clash the user may rename it in the
// brief editor; otherwise a new file is assigned to it. kDeclined is returned when the user
// answers No or rejects the editor.
int CViewTreeItemBank::AddItemBankFromBackup(const QString& backupPath, const CItemBank& backupInfo) {
    CItemBankArray* list = system_ ? system_->GetItemBankList() : nullptr;
    if (!list || !itemBankFolder_)
        return status::kInternalLogicError;
    auto itemBank = system_->NewItemBankFromBackup(backupInfo);
    if (list->IsDuplicateName(*itemBank)) {
        if (!Yes(QStringLiteral(
                "The item bank name is already in use.\nDo you want to change the item bank name?")))
            return kDeclined;
        const int edited = EditItemBankBrief(*itemBank, true);
        // Any editor result other than Accepted or Rejected is passed back as it is.
        if (edited != QDialog::Accepted)
            return edited == QDialog::Rejected ? kDeclined : edited;
    } else if (const int named = system_->AssignNewItemBankFile(*itemBank); named != 1) {
        return named;
    }
    CItemBank* added = nullptr;
    // Ownership of the new item bank moves to the system, which reports the stored one through
    // added; added is used only when the status is 1.
    const int status = system_->AddItemBankFromBackupFile(backupPath, std::move(itemBank), &added);
    if (status != 1)
        return status;
    InsertItemBankItem(itemBankFolder_, *added);
    // When the refresh fails after a successful add, the method still returns 1 and the inserted
    // item stays in the tree.
    if (system_->RefreshItemBankRecord(system_->GetItemBankViewCriteria(), nullptr) != 1)
        return 1;
    if (SyncItemBankItems(itemBankFolder_, *list) != 1)
        return Tell(QStringLiteral("Error redraw the item bank names."), kItemBankItemsNotRedrawn);
    // Children are sorted by column 0 in ascending order, not through SortChildItems as in
    // RedrawItemBankItems.
    itemBankFolder_->sortChildren(0, Qt::AscendingOrder);
    return 1;
}

// If the current user owns a listed item bank with the backup's name and it has a tree item, that
// branch is closed before the system replaces the item bank from the file. The system's status is
// returned.
int CViewTreeItemBank::ReplaceItemBankFromBackup(const QString& backupPath, const CItemBank& backupInfo) {
    CItemBankArray* list = system_ ? system_->GetItemBankList() : nullptr;
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!list || !user)
        return status::kInternalLogicError;
    if (CItemBank* existing = list->FindByNameAndOwner(backupInfo.GetName(), user->GetUserId()))
        if (QTreeWidgetItem* item = tree_records::ItemOf(*existing))
            CloseItemBankBranch(item);
    return system_->ReplaceItemBankFromBackupFile(backupPath, backupInfo);
}

// A test must be selected. An open current test is closed only after the user agrees, and
// declining ends the command.
void CViewTreeItemBank::OnDuplicateBackupTest() {
    CTest* test = GetTestOfItem(GetItemIfKind(tree_kind::kTest));
    if (!system_ || !test)
        return;
    if (CTest* current = system_->GetCurrentTest()) {
        if (!Yes(
                QStringLiteral("The current test \"%1\" will be closed before backup begins.\nDo you want to "
                               "continue?")
                    .arg(current->GetName())))
            return;
        CloseTestInList();
    }
    CDuplicateBackupTestDlg dialog(test->GetName(), this);
    if (RunDuplicateBackupTestDialog(dialog) != QDialog::Accepted)
        return;
    // The save dialog proposes the test name with the backup suffix added.
    const QString path = ChooseBackupFile(kTestBackupFilter, QStringLiteral("bkt"), true,
                                          test->GetName() + CBankSystem::kBackupTestFileSuffix);
    // The test is loaded only after a file has been chosen; a cancel or a failed load ends the
    // command before any backup is written.
    if (path.isEmpty() || system_->LoadTest(test) != 1)
        return;
    // The backup password is set on the test only for the backup and cleared afterwards, whether
    // or not the backup succeeded.
    test->SetBackupPassword(dialog.GetPasswordToWrite());
    // On failure the written file is removed: under the chosen path if it already ends with the
    // suffix, otherwise under that path with the suffix added.
    if (system_->GenerateBackupTest(test, path) != 1)
        QFile::remove(path.endsWith(CBankSystem::kBackupTestFileSuffix, Qt::CaseInsensitive)
                          ? path
                          : path + CBankSystem::kBackupTestFileSuffix);
    test->SetBackupPassword(QString());
    // Once loaded, the test is closed in every case; only a failed close is reported.
    if (system_->CloseTest(test) != 1)
        Tell(QStringLiteral("Error closing test database."), 0);
}

// Needs a current user and a test list. The current test is closed with the user's consent before
// the file is chosen.
void CViewTreeItemBank::OnAddRestoreTest() {
    if (!system_ || !system_->GetCurrentUser() || !system_->GetTestList())
        return;
    if (CTest* current = system_->GetCurrentTest()) {
        if (!Yes(QStringLiteral(
                     "The current test \"%1\" will be closed before restoring test.\nDo you want to "
                     "continue?")
                     .arg(current->GetName())))
            return;
        CloseTestInList();
    }
    const QString path = ChooseBackupFile(kTestBackupFilter, QStringLiteral("bkt"), false, QString());
    // The default view is set only after a file has been chosen.
    if (path.isEmpty() || SetDefaultViewForImport() != 1)
        return;
    // The suffix is checked with EndsWith, which looks only at the last four characters.
    if (!EndsWith(path, CBankSystem::kBackupTestFileSuffix)) {
        Tell(QStringLiteral("Invalid test file."), 0, platform::PromptIcon::Error);
        return;
    }
    CTest backup;
    CMidTestEx backupFile;
    if (backupFile.ReadTestInfoFromFile(path, backup) != 1) {
        Tell(QStringLiteral("Error retrieving test information from %1.").arg(path), 0);
        return;
    }
    const CUserInfo& user = *system_->GetCurrentUser();
    // A backup with its own password needs the password dialog. Without one, only a user whose
    // name matches the backup's primary login name, ignoring case, may add it.
    if (backup.HasBackupPassword()) {
        CItemBankPasswordDlg password(this);
        password.SetMode(CItemBankPasswordForm::kTestMode);
        password.SetFilePath(path);
        password.SetName(backup.GetName());
        password.SetStoredPassword(backup.GetBackupPassword());
        if (RunItemBankPasswordDialog(password) != QDialog::Accepted)
            return;
    } else if (user.GetName().compare(backup.GetPrimaryLoginName(), Qt::CaseInsensitive) != 0) {
        Tell(QStringLiteral("You have no access right to add the selected test.\nContact test owner or your "
                            "administrator to establish\naccess rights and try again."),
             0, platform::PromptIcon::Error);
        return;
    }
    // choice defaults to adding a new test. Restoring is offered only when the current user owns a
    // test with the backup's name.
    int choice = CAddRestoreTestForm::kAddNewTest;
    CAddRestoreTestDlg dialog(this);
    dialog.SetFileName(path);
    dialog.SetTestName(backup.GetName());
    dialog.SetDateLastDuplicated(backup.GetDateLastDuplicated());
    dialog.SetDateLastAddedRestored(backup.GetDateLastAdded());
    dialog.SetTestExists(system_->GetTestList()->FindByNameAndOwner(backup.GetName(), user.GetUserId()) ? 1
                                                                                                        : 0);
    dialog.SetResultPointer(&choice);
    if (RunAddRestoreTestDialog(dialog) != QDialog::Accepted)
        return;
    // The backup is opened for the restore and closed again after the add or replace, whatever
    // their result.
    if (system_->OpenBackupTestForRestore(backup, backupFile, path) != 1)
        return;
    // name is passed to AddTestFromBackup, which sets it to the test's final name after any
    // rename, so the lookup below finds the added test.
    QString name = backup.GetName();
    const int status = choice == CAddRestoreTestForm::kRestoreExistingTest
                           ? ReplaceTestFromBackup(backup, path)
                           : AddTestFromBackup(backup, path, name);
    system_->CloseBackupTestForRestore(backup);
    if (status != 1)
        return;
    // After a successful restore the whole view is refreshed. The test is then found again by name
    // and owner, scrolled to and selected; if it cannot be found, that is reported as an internal
    // error.
    setUpdatesEnabled(false);
    OnRefresh();
    setUpdatesEnabled(true);
    CTest* restored = system_->GetTestList()->FindByNameAndOwner(name, user.GetUserId());
    QTreeWidgetItem* item = restored ? tree_records::ItemOf(*restored) : nullptr;
    if (!item) {
        Tell(QStringLiteral("Error locating test \"%1\"\nin the testlist database for highlight. (Internal "
                            "Logic error)")
                 .arg(name),
             0);
        return;
    }
    scrollToItem(item);
    setCurrentItem(item);
}

namespace {

// The restore's steps shared by adding and replacing: the check against the item banks, the entries
// put back, the new test file. Each failure has told its messages.
int RestoreInto(CBankSystem& system, CTest& backup, const QString& backupPath, CTest& target) {
    // The steps run in order and stop at the first that does not return 1: validate the backup,
    // put its questions back into the item banks, then write the target test. The copy errors
    // kCopySourceMissing and kCopyFailed get a message naming the target test and its path.
    int status = system.CheckRestoredTest(backup);
    if (status != 1)
        return TellWithGenericFailure(QStringLiteral("Error validating restore test \"%1\"\nof %2.\n")
                                          .arg(backup.GetName(), backupPath),
                                      status);
    status = system.RestoreTestQuestionsToItemBanks(backup);
    if (status != 1)
        return TellWithGenericFailure(QStringLiteral("Error restoring test \"%1\"\n%2\nto corresponding item "
                                                     "bank(s).\n")
                                          .arg(backup.GetName(), backupPath),
                                      status);
    status = system.WriteRestoredTest(backup, target);
    if (status == kCopySourceMissing || status == kCopyFailed)
        return TellWithGenericFailure(QStringLiteral("Error creating new test \"%1\"\nto %2.\n")
                                          .arg(target.GetName(), target.GetPath()),
                                      status);
    if (status != 1)
        return TellWithGenericFailure(
            QStringLiteral("Error restoring test \"%1\"\nfrom %2\nto new test %3 of "
                           "%4.\n")
                .arg(backup.GetName(), backupPath, target.GetName(), target.GetPath()),
            status);
    return 1;
}

} // namespace

// Adds the backup as a new test of the current user. The fresh record has index 0, no secondary
// users, no backup password and the user's path, and it joins the list only after every step
// succeeds. name receives the test's final name.
int CViewTreeItemBank::AddTestFromBackup(CTest& backup, const QString& backupPath, QString& name) {
    CTestArray* list = system_->GetTestList();
    CMidTestListEx* testList = system_->GetTestListDatabase();
    const CUserInfo* user = system_->GetCurrentUser();
    if (!list || !testList || !user)
        return status::kInternalLogicError;
    // The backup records when it was added: one that cannot be written is refused first.
    int status = CBankSystem::CheckBackupFileWritable(backupPath);
    if (status != 1)
        return status;
    auto test = std::make_unique<CTest>();
    // Copies the stored fields, scramble and signatures, then sets the owner, users and access
    // state for the current user.
    test->CopyFrom(backup, CTest::kCopyStored | CTest::kCopyScrambleAndSignatures);
    test->SetIndex(0);
    test->SetPrimaryUserId(user->GetUserId());
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        test->SetSecondaryUserId(slot, -1);
    test->SetPrimaryLoginName(user->GetName());
    test->ComputeAccessState(user->GetUserId());
    test->SetBackupPassword(QString());
    test->SetPath(user->GetUserPath());
    const QString dataFolder = system_->GetDataFolder();
    // On a name clash the user must agree and then accept the test information dialog to rename
    // the test; either refusal returns kDeclined.
    if (list->IsDuplicateName(*test)) {
        if (!Yes(QStringLiteral("The test name is already in use.\nDo you want to change the test name?")))
            return kDeclined;
        CTestInformationDlg dialog(this);
        dialog.SetUserList(system_->GetUserList());
        dialog.SetTest(test.get());
        dialog.SetNewTestFlag(1);
        dialog.SetTestList(list);
        dialog.SetDataFolder(dataFolder);
        dialog.SetFontResources(registry_);
        if (RunTestInformationDialog(dialog) != QDialog::Accepted)
            return kDeclined;
    } else {
        // Otherwise a unique file name with the prefix T and the database extension is made in the
        // user's folder under the data folder. An empty result fails with kCopyFailed.
        CUniqueFileName names;
        names.SetPrefix(QStringLiteral("T"));
        names.SetExtension(CBankSystem::kDatabaseExtension);
        QString folder = dataFolder + user->GetUserPath();
        names.SetDirectory(folder);
        const QString path = names.MakeUniquePath();
        if (path.isEmpty())
            return Tell(QStringLiteral("Error getting a unique file name for the test."), kCopyFailed);
        // The reserved empty file gives way to the named one; only a leading data folder is taken off.
        QFile::remove(platform::ToNativePath(path + CBankSystem::kDatabaseExtension));
        // The stored path loses a leading data folder, is upper-cased and has an underscore and
        // the test name added. For example, data folder C:/Data/ and path C:/Data/u1/t0001 give
        // U1/T0001_ followed by the name.
        test->SetPath((path.startsWith(dataFolder) ? path.mid(dataFolder.size()) : path).toUpper() +
                      QStringLiteral("_") + test->GetName());
    }
    platform::ProgressScope progress(QStringLiteral("Adding test \"%1\"...").arg(test->GetName()));
    // target is the native path of the new test file: data folder, then test path, then database
    // extension. It is removed when the restore or the list record fails.
    const QString target =
        platform::ToNativePath(dataFolder + test->GetPath() + CBankSystem::kDatabaseExtension);
    status = RestoreInto(*system_, backup, backupPath, *test);
    if (status != 1) {
        QFile::remove(target);
        return status;
    }
    test->StampDates(CTest::kDateLastAdded);
    status = testList->CreateTestListRecordWithRetry(*test);
    if (status != 1) {
        QFile::remove(target);
        return Tell(QStringLiteral("Error adding new test information to main database."), status);
    }
    // Once the list record exists, the backup's added date is saved and then the new file's
    // information. A failure here returns 0 after its message, and the record stays although the
    // test never joins the list.
    backup.StampDates(CTest::kDateLastAdded);
    CMidTestEx files;
    if (files.SaveBackupStampToFile(backupPath, backup, false) != 1)
        return Tell(QStringLiteral("Error updating test restore information to %1.").arg(target), 0);
    if (files.SaveTestInfoToFile(target, *test, false) != 1)
        return Tell(QStringLiteral("Error updating test information to %1.").arg(target), 0);
    // The test joins the list closed, numbered one past the current size.
    test->SetOpen(false, nullptr);
    name = test->GetName();
    test->SetListNumber(list->GetSize() + 1);
    list->Add(std::move(test));
    return 1;
}

// Restores over the current user's test with the backup's name, keeping its index, path and
// secondary users.
int CViewTreeItemBank::ReplaceTestFromBackup(CTest& backup, const QString& backupPath) {
    CTestArray* list = system_->GetTestList();
    CMidTestListEx* testList = system_->GetTestListDatabase();
    const CUserInfo* user = system_->GetCurrentUser();
    if (!list || !testList || !user)
        return status::kInternalLogicError;
    CTest* existing = list->FindByNameAndOwner(backup.GetName(), user->GetUserId());
    if (!existing)
        return Tell(
            QStringLiteral("Error locating test \"%1\"\nin the testlist database. (Internal Logic error)")
                .arg(backup.GetName()),
            status::kInternalLogicError);
    int status = CBankSystem::CheckBackupFileWritable(backupPath);
    if (status != 1)
        return status;
    platform::ProgressScope progress(QStringLiteral("Replacing test \"%1\"...").arg(existing->GetName()));
    // The existing test is released before its record is overwritten; a failed release returns
    // kTestCloseFailed.
    if (system_->ReleaseTest(existing) != 1)
        return CBankSystem::kTestCloseFailed;
    // The index, path and secondary users are saved before CopyFrom and written back after it; the
    // owner becomes the current user.
    const int id = existing->GetIndex();
    const QString path = existing->GetPath();
    const auto secondary = existing->GetSecondaryUserIds();
    existing->CopyFrom(backup, CTest::kCopyStored | CTest::kCopyScrambleAndSignatures);
    existing->SetIndex(id);
    existing->SetPath(path);
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        existing->SetSecondaryUserId(slot, secondary[slot - 1]);
    existing->SetPrimaryUserId(user->GetUserId());
    existing->SetPrimaryLoginName(user->GetName());
    existing->ComputeAccessState(user->GetUserId());
    existing->SetBackupPassword(QString());
    // The test's own file is replaced only when the new one is complete.
    status = RestoreInto(*system_, backup, backupPath, *existing);
    if (status != 1)
        return status;
    existing->StampDates(CTest::kDateLastAdded);
    // The list row is updated by index. The backup and test-file stamps then follow as in
    // AddTestFromBackup, and their failures return 0.
    status = testList->UpdateTestListRecordByIndex(*existing);
    if (status != 1)
        return Tell(QStringLiteral("Error updating test information of %1 to test list database.")
                        .arg(existing->GetName()),
                    status);
    const QString target =
        platform::ToNativePath(system_->GetDataFolder() + path + CBankSystem::kDatabaseExtension);
    backup.StampDates(CTest::kDateLastAdded);
    CMidTestEx files;
    if (files.SaveBackupStampToFile(backupPath, backup, false) != 1)
        return Tell(QStringLiteral("Error updating test restore information to %1.").arg(target), 0);
    if (files.SaveTestInfoToFile(target, *existing, false) != 1)
        return Tell(QStringLiteral("Error updating test information to %1.").arg(target), 0);
    // The replaced test is left closed, like an added one.
    existing->SetOpen(false, nullptr);
    return 1;
}
