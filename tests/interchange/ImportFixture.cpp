/*
 * Implements the headless import views and the fixture that prepares them. Each create method
 * builds its record through the system object and keeps what it made in the public itemBank or
 * test pointer, so a test can inspect it after the import. The hooks renameItemBank and
 * afterItemBank let a test change the bank's name before creation or act right after it. Status
 * methods treat 1 as success and pass any other status straight back. SetUp logs the user in
 * before building the views, since CreateImportedTest reads the current user.
 */
#include "tests/interchange/ImportFixture.h"

#include "database/MidTestEx.h"
#include "database/MidTestListEx.h"
#include "model/FileUtilities.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/ScrambleEngine.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/UserInfo.h"
#include "model/VersionPosition.h"
#include "system/BankSystem.h"

#include <memory>

namespace import_testing {

int HeadlessImportViews::SetDefaultViewForImport() {
    calls << QStringLiteral("default view");
    return 1;
}

// The rename hook runs before creation, so the bank is made under the changed name and the caller
// sees that name through the reference. itemBank is set whatever the status, but afterItemBank
// runs only when the status is 1.
int HeadlessImportViews::CreateImportedItemBank(QString& name, const QString&, CItemBank*& created) {
    if (renameItemBank)
        renameItemBank(name);
    const int status = system_.CreateItemBankForRestore(name, created);
    itemBank = created;
    if (status == 1 && afterItemBank)
        afterItemBank(*created);
    return status;
}

int HeadlessImportViews::CreateImportedObjective(const QString& name, CItemBank& bank,
                                                 CObjective*& objective) {
    // The objective goes into the bank only after the system accepts it; on failure the unique_ptr
    // frees it and objective is left untouched.
    auto made = std::make_unique<CObjective>();
    const int status = system_.CreateObjectiveForRestore(name, bank, *made);
    if (status != 1)
        return status;
    objective = made.get();
    bank.GetObjectives().Add(std::move(made));
    return 1;
}

int HeadlessImportViews::CreateImportedTest(QString& name, CTest*& created) {
    const CUserInfo* owner = system_.GetCurrentUser();
    auto made = std::make_unique<CTest>();
    made->SetName(name);
    made->SetPrimaryUserId(owner->GetUserId());
    CUniqueFileName names;
    names.SetPrefix(QStringLiteral("T"));
    names.SetExtension(CBankSystem::kDatabaseExtension);
    // The unique file is made in the user's own folder below the data folder.
    QString folder = system_.GetDataFolder() + owner->GetUserPath();
    names.SetDirectory(folder);
    const QString path = names.MakeUniquePath();
    // Returns 2 when no unique path could be made, before any file or record exists.
    if (path.isEmpty())
        return 2;
    // Stored relative to the data folder, in upper case, with "_" and the name appended: data
    // folder D/ and path D/U/Tx.ext give U/TX.EXT_Quiz for a test named Quiz.
    made->SetPath(path.mid(system_.GetDataFolder().size()).toUpper() + QStringLiteral("_") + name);
    int status = system_.CreateTestFile(made.get());
    if (status != 1)
        return status;
    // The file comes first, then the test-list record; if either fails, the CTest is freed and
    // neither the test list nor the test pointer is changed.
    status = system_.GetTestListDatabase()->CreateTestListRecordWithRetry(*made);
    if (status != 1)
        return status;
    // Both pointers are taken before ownership moves to the system's test list.
    created = test = made.get();
    system_.GetTestList()->Add(std::move(made));
    return 1;
}

int HeadlessImportViews::InsertInstructionToTest(CTest&, CInstruction&, int) {
    calls << QStringLiteral("instruction");
    return 1;
}

int HeadlessImportViews::AddQuestionToTest(CItemBank& bank, CTest& target, CQuestion& question, int position,
                                           bool) {
    auto entry = std::make_unique<CTestQuestion>();
    entry->InitFromQuestion(question, true);
    entry->SetItemBankName(bank.GetName());
    // The reference is taken before the move, so the same entry can be written to the test's
    // database once the test owns it.
    CTestQuestion& added = *entry;
    if (target.AddTestQuestion(std::move(entry), position) != 1)
        return 2;
    return target.GetDatabase()->AddTestQuestion(added);
}

int HeadlessImportViews::SaveTestChanges(CTest& target, bool renumber) {
    // Renumbering comes before saving so that the saved questions carry the new numbers; test info
    // is saved only when saving the questions returned 1.
    if (renumber)
        target.RenumberCurrentVersion();
    const int status = system_.SaveTestQuestions(&target);
    return status == 1 ? system_.SaveTestInfo(&target) : status;
}

int HeadlessImportViews::ShuffleQuestionPositions(CTest& target) {
    CVersionPositionArray base;
    CVersionOrderArray orders;
    // A failure while building positions or orders gives 1000; otherwise the test's own apply
    // status is returned.
    if (target.BuildPositionEntries(base) != 1 ||
        BuildQuestionVersionOrders(base, target.GetVersionCount(), &orders) != 1)
        return 1000;
    return target.ApplyQuestionOrders(orders);
}

int HeadlessImportViews::ShuffleAnswerPositions(CTest& target, bool keep) {
    CVersionPositionArray base;
    CVersionOrderArray arrangements;
    if (target.BuildPositionEntries(base) != 1 ||
        BuildAnswerVersionOrders(base, target.GetVersionCount(), &arrangements, keep) != 1)
        return 1000;
    return target.ApplyAnswerOrders(arrangements);
}

void ImportTest::SetUp() {
    BankSystemTest::SetUp();
    fakes.prompt.AllowOkBoxes();
    user = AddUser(QStringLiteral("teacher"));
    // ASSERT ends SetUp if login does not return 1, so the views are never built without a current
    // user.
    ASSERT_EQ(LogIn(user), 1);
    views = std::make_unique<HeadlessImportViews>(*system);
}

} // namespace import_testing
