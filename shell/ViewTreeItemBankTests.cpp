// The test commands of the item-bank tree view: New Test and the test information editor (also
// run by Properties on a test item).
#include "database/MidTestEx.h"
#include "database/MidTestListEx.h"
#include "dialogs/TestInformationDlg.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "shell/TreeItemKinds.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchPanes.h"
#include "system/BankSystem.h"
#include "system/DataPaths.h"

#include <QFileInfo>

using tree_records::Message;

namespace {

// Shown when OpenTest reports success but the test still has no database object, both before the
// dialog and in WriteTestRows.
const QString kTestDatabaseMissingMessage =
    QStringLiteral("pcMidTestEx is not available. (Test is not opened) (Internal logic error)");

// The font settings the test question list draws the whole test with.
struct TestFont {
    bool sameFont = false;
    QString face;
    QString size;

    // A null test gives the default (not same font, empty face and size), so a null current test
    // compared with a real one counts as a font change.
    static TestFont Of(const CTest* test) {
        return test ? TestFont{test->IsSameFont(), test->GetFontType(), test->GetFontSize()} : TestFont{};
    }
    bool operator==(const TestFont&) const = default;
};

} // namespace

// Returns the exec result; EditTest treats anything other than QDialog::Accepted as a cancel.
int CViewTreeItemBank::RunTestInformationDialog(CTestInformationDlg& dialog) {
    return dialog.exec();
}

// New Test builds a test owned by newTest_, takes its owner, path and access state from the
// current user, and hands it to EditTest. EditTest moves newTest_ into the test list only once the
// file and list record are stored, so an emptied newTest_ afterwards means the test joined the
// list.
int CViewTreeItemBank::OnNewTest() {
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!user || !testFolder_)
        return status::kInternalLogicError;
    setCurrentItem(testFolder_);
    newTest_ = std::make_unique<CTest>();
    newTest_->SetPrimaryUserId(user->GetUserId());
    newTest_->SetPrimaryLoginName(user->GetName());
    // The dialog names the file in the folder of the test's path: the owner's folder.
    newTest_->SetPath(user->GetUserPath());
    newTest_->ComputeAccessState(user->GetUserId());
    // Kept as a raw pointer because, after a successful store, newTest_ is empty and the test
    // lives in the test list.
    CTest* test = newTest_.get();
    const int status = EditTest(*test, true);
    if (newTest_) {
        // Cancelled, refused or not stored (its file undone): it never joined the list.
        newTest_.reset();
        return status;
    }
    // The test can already be in the list while a later step, such as redrawing the tree, failed;
    // that status is returned without showing the test.
    if (status != status::kOk)
        return status;
    if (testList_) {
        testList_->Clear();
        testList_->ShowTest(*test);
    }
    ShowTestQuestionCount(*test);
    return status::kOk;
}

// Serves both New Test (isNew, where the test must be the object held in newTest_) and Properties
// on an existing test. An existing test must be the selected test item and pass the access check;
// its database is then opened and its backup and restore stamps read into it. After acceptance a
// new test is stored and appended, an existing one has its rows rewritten, and both paths redraw
// the tree.
int CViewTreeItemBank::EditTest(CTest& test, bool isNew) {
    CMidTestListEx* testListDatabase = system_ ? system_->GetTestListDatabase() : nullptr;
    CTestArray* list = system_ ? system_->GetTestList() : nullptr;
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!testListDatabase || !list || !user || !testFolder_)
        return status::kInternalLogicError;
    if (isNew && newTest_.get() != &test)
        return status::kInternalLogicError;
    if (!isNew) {
        // A missing test item or a refused access is a cancel, not an error, and shows no message.
        if (!GetItemIfKind(tree_kind::kTest) || system_->CheckTestAccess(&test, false) != status::kOk)
            return status::kCancelled;
        if (const int opened = system_->OpenTest(&test); opened != status::kOk) {
            Message(QStringLiteral("Error opening test database."));
            return opened;
        }
        CMidTestEx* database = test.GetDatabase();
        if (!database) {
            Message(kTestDatabaseMissingMessage);
            return status::kInternalLogicError;
        }
        if (const int read = database->ReadBackupStamp(test); read != status::kOk)
            return read;
        if (const int read = database->ReadRestoreStamp(test); read != status::kOk)
            return read;
    }

    CTestInformationDlg dialog(this);
    dialog.SetUserList(system_->GetUserList());
    dialog.SetTest(&test);
    dialog.SetNewTestFlag(isNew ? 1 : 0);
    dialog.SetTestList(list);
    dialog.SetDataFolder(system_->GetDataFolder());
    dialog.SetFontResources(registry_);
    // The probe resolves a path against the data folder, captured by value here, with the database
    // extension, and answers whether that file exists.
    dialog.Form().SetFileProbe([folder = system_->GetDataFolder()](const QString& path) {
        const auto file = data_paths::ResolveFile(folder, path, CBankSystem::kDatabaseExtension);
        return file && QFileInfo::exists(*file);
    });
    // The font of the current test, which need not be the test being edited, is recorded before
    // the dialog can change it.
    const TestFont fontBefore = TestFont::Of(system_->GetCurrentTest());
    if (RunTestInformationDialog(dialog) != QDialog::Accepted)
        return status::kCancelled;

    if (isNew) {
        if (const int stored = StoreNewTest(test); stored != status::kOk)
            return stored;
        // Numbered one past the list size, so a list of 4 tests gives 5; taken before Add, which
        // moves newTest_ into the list and leaves it empty.
        test.SetListNumber(static_cast<int>(list->GetSize()) + 1);
        list->Add(std::move(newTest_));
        InsertTestItem(test);
    } else if (const int written = WriteTestRows(test); written != status::kOk) {
        return written;
    }

    if (const int redrawn = RedrawTestItems(); redrawn != status::kOk)
        return redrawn;
    // Only an existing test goes on to the font comparison.
    if (isNew)
        return status::kOk;
    // A changed font closes and clears the test question list and refreshes the view so it is
    // drawn again.
    if (TestFont::Of(&test) != fontBefore && testList_) {
        testList_->CloseTest();
        testList_->Clear();
        OnRefresh();
    }
    return status::kOk;
}

// Creates the test's database file, then its record in the test list database. On either failure
// undo deletes the file and reopens the test that was open before, unless that was this test.
int CViewTreeItemBank::StoreNewTest(CTest& test) {
    CTest* previous = system_->GetCurrentTest();
    const bool previousOpen = previous && previous->IsOpen();
    // Making the file closes the current test; a failure gives it back.
    const auto undo = [&] {
        system_->DeleteTestFile(&test);
        if (previousOpen && previous != &test)
            system_->OpenTest(previous);
    };
    if (const int created = system_->CreateTestFile(&test); created != status::kOk) {
        Message(QStringLiteral("Error creating new test database."));
        undo();
        return created;
    }
    if (system_->GetTestListDatabase()->CreateTestListRecordWithRetry(test) != status::kOk) {
        Message(QStringLiteral("Error adding new test information to test list."));
        undo();
        // A failed list record returns kCancelled, not the database status.
        return status::kCancelled;
    }
    return status::kOk;
}

// Updates the test list record with the accessed and modified dates, relabels the selected test
// item, then opens the test and writes its information into its own database. A later failure
// leaves the list record already updated.
int CViewTreeItemBank::WriteTestRows(CTest& test) {
    int status = system_->GetTestListDatabase()->UpdateTestListRecordWithRetry(
        test, CTest::kDateAccessed | CTest::kDateModified);
    if (status != status::kOk) {
        Message(QStringLiteral("Error updating test information to test list database."));
        return status;
    }
    if (QTreeWidgetItem* item = GetItemIfKind(tree_kind::kTest))
        item->setText(0, test.GetDisplayName(WithAccessCodes()));
    status = system_->OpenTest(&test);
    if (status != status::kOk) {
        Message(QStringLiteral("Error opening test database."));
        return status;
    }
    CMidTestEx* database = test.GetDatabase();
    if (!database) {
        Message(kTestDatabaseMissingMessage);
        return status::kInternalLogicError;
    }
    status = database->UpdateTestInfoWithRetry(test);
    if (status != status::kOk) {
        Message(QStringLiteral("Error updating test information to test database."));
        return status;
    }
    return status::kOk;
}

// Reloads the test list for the current user's id, syncs the tree items with it and sorts the test
// folder's children. A zero from the sync is an error with its own status; a zero from the sort is
// a cancel with no message.
int CViewTreeItemBank::RedrawTestItems() {
    CTestArray* list = system_->GetTestList();
    const int status =
        system_->GetTestListDatabase()->RefreshTestList(*list, system_->GetCurrentUser()->GetUserId());
    if (status != status::kOk) {
        Message(QStringLiteral("Error refreshing test list."));
        return status;
    }
    if (SyncTestItems(*list) == 0) {
        Message(QStringLiteral("Error redraw the test names."));
        return kTestItemsNotRedrawn;
    }
    if (SortChildItems(testFolder_, tree_kind::kTest) == 0)
        return status::kCancelled;
    return status::kOk;
}
