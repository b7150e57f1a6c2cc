// The system object's state and lifetime: the administration database at start-up, the opening
// of a user's data at login, its closing at logout, the preferences and the version probes.
#include "system/BankSystem.h"

#include "database/MidAdminEx.h"
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestEx.h"
#include "database/MidTestListEx.h"
#include "model/AttributePack.h"
#include "model/KeywordPack.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/Status.h"
#include "model/UserIds.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/DataPaths.h"
#include "system/UserPreference.h"

namespace {

// Criteria codes of the item-bank list and of an objective's questions listed by name.
constexpr int kItemBankListCode = 2;
constexpr int kQuestionsByNameCode = 22;

// INSTRUCTION columns of the base layout and of the 4.X layout.
constexpr int kBaseInstructionFields = 7;
constexpr int k4XInstructionFields = 11;
// ADMIN columns without the login columns.
constexpr int kAdminFieldsWithoutLogin = 6;

} // namespace

// The two criteria objects are made once here and afterwards only reassigned in place, never
// replaced, so a pointer handed to a database object (as in OpenMainDatabase) keeps naming the
// live object.
CBankSystem::CBankSystem()
    : itemBankViewCriteria_(std::make_unique<CSelectionCriteria>()),
      questionViewCriteria_(std::make_unique<CSelectionCriteria>()) {}

// The open item bank is closed while the database objects still exist; the raw pointers are
// cleared before the lists are dropped, as currentTest_ can point into the test list
// (ReloadLastTest sets it from there).
CBankSystem::~CBankSystem() {
    if (openItemBank_)
        CloseItemBank(openItemBank_);
    DeleteAdminDatabase();
    DeleteMainDatabase();
    DeleteItemBankDatabase();
    DeleteTestListDatabase();
    DeleteTestDatabase();
    currentTest_ = nullptr;
    currentUser_ = nullptr;
    administrator_ = nullptr;
    attributePack_.reset();
    itemBankKeywordPack_.reset();
    systemKeywordPack_.reset();
    itemBankArray_.reset();
    userArray_.reset();
    instructionArray_.reset();
    testArray_.reset();
    userPreference_.reset();
}

// Returning the status unchanged lets a caller report and fail in one statement, as
// OpenUserDataSteps does.
int CBankSystem::ShowMessage(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

// --- Database objects ----------------------------------------------------------------------------

void CBankSystem::DeleteAdminDatabase() {
    // Each of these deletes does nothing when there is no object, and closes an object before
    // destroying it; the test database object is closed through CloseTest instead.
    if (midAdminEx_)
        midAdminEx_->Close();
    midAdminEx_.reset();
}

void CBankSystem::DeleteMainDatabase() {
    if (midMainBankEx_)
        midMainBankEx_->Close();
    midMainBankEx_.reset();
}

void CBankSystem::DeleteItemBankDatabase() {
    if (midItemBankEx_)
        midItemBankEx_->Close();
    midItemBankEx_.reset();
}

void CBankSystem::DeleteTestListDatabase() {
    if (midTestListEx_)
        midTestListEx_->Close();
    midTestListEx_.reset();
}

void CBankSystem::DeleteTestDatabase() {
    if (midTestEx_)
        midTestEx_->CloseTest();
    midTestEx_.reset();
}

int CBankSystem::OpenAdminDatabase(const QString& dataFolder) {
    DeleteAdminDatabase();
    midAdminEx_ = std::make_unique<CMidAdminEx>();
    const int status = midAdminEx_->OpenInFolder(dataFolder);
    // On a failed open the new, unopened object stays in place and the user list is not reloaded.
    if (status != 1)
        return status;
    return LoadUserList(false);
}

int CBankSystem::OpenMainDatabase(int userId) {
    DeleteMainDatabase();
    midMainBankEx_ = std::make_unique<CMidMainBankEx>();
    midMainBankEx_->SetViewCriteria(itemBankViewCriteria_.get());
    // The folder comes from systemFolder_, so this needs OpenUserData to have set the folders
    // first.
    midMainBankEx_->SetFolder(systemFolder_);
    return midMainBankEx_->OpenInFolder(systemFolder_, userId);
}

int CBankSystem::OpenTestListDatabase(int userId) {
    DeleteTestListDatabase();
    midTestListEx_ = std::make_unique<CMidTestListEx>();
    return midTestListEx_->OpenInFolder(systemFolder_, userId);
}

int CBankSystem::ReopenAttributeTables(int userId) {
    if (!midMainBankEx_)
        return status::kInternalLogicError;
    midMainBankEx_->CloseAttributeTables();
    return midMainBankEx_->OpenAttributeTables(userId);
}

// --- Users and preferences -----------------------------------------------------------------------

CUserInfo* CBankSystem::FindAdministrator() {
    // The previous Administrator pointer is overwritten, with null when there is no user list or
    // no user of that id.
    administrator_ = userArray_ ? userArray_->FindById(user_id::kAdministrator) : nullptr;
    return administrator_;
}

int CBankSystem::CurrentUserId() const {
    return currentUser_ ? currentUser_->GetUserId() : user_id::kNoUser;
}

CSettingsFolders CBankSystem::GetSettingsFolders() const {
    const auto folderOf = [this](const CUserInfo* user) {
        if (!user)
            return QString();
        // A missing user, or one whose stored path does not resolve under the data folder, yields
        // an empty folder.
        return data_paths::Resolve(dataFolder_, user->GetUserPath()).value_or(QString());
    };
    return {dataFolder_, folderOf(currentUser_), folderOf(administrator_)};
}

int CBankSystem::LoadPreferences() {
    userPreference_ = std::make_unique<CUserPreference>(GetSettingsFolders());
    userPreference_->Load();
    return 1;
}

int CBankSystem::ReloadLastTest() {
    if (!userPreference_ || !userPreference_->IsAutoLoadTest() || !testArray_)
        return 1;
    // The stored value is compared in upper case, as test paths are generated; a data folder in
    // front of it (as older versions wrote it) is dropped whatever its letter case.
    QString path = userPreference_->GetLastLoadedTest().toUpper();
    // Example: a stored "c:\data\tests\t1.mdb" with dataFolder_ "C:\Data\" becomes "TESTS\T1.MDB"
    // before the lookup; a path not in the list leaves currentTest_ unchanged.
    if (!dataFolder_.isEmpty())
        path.remove(dataFolder_, Qt::CaseInsensitive);
    if (CTest* test = testArray_->FindByPath(path))
        currentTest_ = test;
    return 1;
}

void CBankSystem::SaveLastLoadedTest() {
    if (!userPreference_ || !userPreference_->IsAutoLoadTest())
        return;
    userPreference_->SetLastLoadedTest(currentTest_ ? currentTest_->GetPath() : QString());
    userPreference_->SaveLastLoadedTest();
}

// --- A user's data -------------------------------------------------------------------------------

int CBankSystem::OpenUserData(const QString& dataFolder, CUserInfo* user) {
    currentUser_ = user;
    // Both folders become the given folder with a separator appended, so the template getters can
    // append file names directly; the Administrator is found before the steps so that
    // LoadPreferences can resolve his settings folder.
    systemFolder_ = platform::AppendSeparator(dataFolder);
    dataFolder_ = systemFolder_;
    FindAdministrator();
    return OpenUserDataSteps(user);
}

int CBankSystem::ReopenUserData(CUserInfo* user) {
    currentUser_ = user;
    return OpenUserDataSteps(user);
}

int CBankSystem::OpenUserDataSteps(CUserInfo* user) {
    // A null user fails before anything is loaded, though the caller has already made it the
    // current user.
    if (!user)
        return status::kInternalLogicError;
    // Preferences are loaded before the databases, so they exist even when a later step fails.
    LoadPreferences();

    *itemBankViewCriteria_ = CSelectionCriteria();
    *questionViewCriteria_ = CSelectionCriteria();
    DeleteItemBankDatabase();
    midItemBankEx_ = std::make_unique<CMidItemBankEx>();
    // A fresh item-bank database object is made for each login and given the question criteria
    // just reset.
    midItemBankEx_->SetQuestionViewCriteria(*questionViewCriteria_);

    int status = OpenMainDatabase(user->GetUserId());
    if (status != 1)
        return ShowMessage(QStringLiteral("Error initializing main bank."), status);
    // The attribute and system keyword loads do not stop the steps; the Administrator needs
    // nothing further, so he gets no test list, lists or last test.
    LoadAttributes();
    LoadSystemKeywords();
    if (user->IsAdministrator())
        return 1;

    status = OpenTestListDatabase(user->GetUserId());
    // A failed test-list open is returned without a message of its own here.
    if (status != 1)
        return status;
    // The criteria get the user and their codes before the lists are loaded, as the item-bank list
    // is read through them.
    itemBankViewCriteria_->SetUserId(user->GetUserId());
    itemBankViewCriteria_->SetCode(kItemBankListCode);
    questionViewCriteria_->SetUserId(user->GetUserId());
    questionViewCriteria_->SetCode(kQuestionsByNameCode);

    status = LoadItemBankList();
    if (status != 1)
        return ShowMessage(QStringLiteral("Error retrieving item bank list from main database."), status);
    status = LoadInstructionList();
    if (status != 1)
        return ShowMessage(QStringLiteral("Error retrieving instruction information from main database."),
                           status);
    status = LoadTestList();
    if (status != 1)
        return ShowMessage(QStringLiteral("Error retrieving test information from test list database."),
                           status);
    // The last test is looked up in the test list, so this needs LoadTestList to have run.
    return ReloadLastTest();
}

void CBankSystem::CloseUserData() {
    // The open item bank is closed before the item-bank database object goes; the administration
    // and main databases, the user list and the folders stay, which is all ReopenUserData needs
    // besides the user.
    if (openItemBank_)
        CloseItemBank(openItemBank_);
    attributePack_.reset();
    itemBankKeywordPack_.reset();
    systemKeywordPack_.reset();
    DeleteItemBankList();
    instructionArray_.reset();
    DeleteTestList();
    DeleteTestListDatabase();
    DeleteTestDatabase();
    DeleteItemBankDatabase();
    *itemBankViewCriteria_ = CSelectionCriteria();
    *questionViewCriteria_ = CSelectionCriteria();
    userPreference_.reset();
    // The raw pointers are cleared last; currentTest_ may point into the test list just dropped.
    currentTest_ = nullptr;
    openItemBank_ = nullptr;
    currentUser_ = nullptr;
}

// --- Version probes ------------------------------------------------------------------------------

bool CBankSystem::IsAdminDatabase4X() const {
    return midAdminEx_ && midAdminEx_->GetAdminFieldCount() > kAdminFieldsWithoutLogin;
}

int CBankSystem::MainInstructionFieldCount(const QString& dataFolder) {
    // An existing main database object answers for its own file, whatever folder is passed.
    if (midMainBankEx_)
        return midMainBankEx_->GetInstructionFieldCount();
    // A short-lived object for the probe: the file is closed again when it goes.
    CMidMainBankEx probe;
    // A failed probe gives -1, which makes both IsMainDatabase4X and IsMainDatabase65 false.
    if (probe.OpenInFolder(platform::AppendSeparator(dataFolder), user_id::kAllUsers) != 1)
        return -1;
    return probe.GetInstructionFieldCount();
}

bool CBankSystem::IsMainDatabase4X(const QString& dataFolder) {
    return MainInstructionFieldCount(dataFolder) > kBaseInstructionFields;
}

// Example: 11 INSTRUCTION columns count as 4.X (11 > 7) but not 6.5 (11 > 11 fails); 12 columns
// count as both.
bool CBankSystem::IsMainDatabase65(const QString& dataFolder) {
    return MainInstructionFieldCount(dataFolder) > k4XInstructionFields;
}
