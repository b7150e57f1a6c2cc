// Item-bank and test files: made from the templates, deleted, opened and closed one at a time
// through the single item-bank and test database objects, and their date stamps.
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestEx.h"
#include "database/MidTestListEx.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/FileUtilities.h"
#include "model/KeywordPack.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "platform/Files.h"
#include "platform/InterruptionPoint.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/DataPaths.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kAllInfoFields = 7;
// The date mask of the test-list and information writes of a saved test: accessed and modified.
constexpr int kSavedTestDates = CTest::kDateAccessed | CTest::kDateModified;

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The questions-used flag of an open item bank is its first run-time word.
void SetQuestionsUsed(CItemBank& itemBank, bool used) {
    itemBank.SetRuntimeWord1(used ? 1 : 0);
}

} // namespace

QString CBankSystem::ItemBankFile(const CItemBank& itemBank) const {
    return data_paths::ResolveFile(dataFolder_, itemBank.GetPath(), kDatabaseExtension).value_or(QString());
}

QString CBankSystem::TestFile(const CTest& test) const {
    return data_paths::ResolveFile(dataFolder_, test.GetPath(), kDatabaseExtension).value_or(QString());
}

QString CBankSystem::DisplayedItemBankFile(const CItemBank& itemBank) const {
    return data_paths::DisplayPath(dataFolder_, itemBank.GetPath(), kDatabaseExtension);
}

// --- Item banks ----------------------------------------------------------------------------------

int CBankSystem::OpenItemBank(CItemBank* itemBank, bool stampAccessed) {
    // Only one item bank is open at a time, because openItemBank_ and midItemBankEx_ are shared,
    // so opening a bank first closes the one that is open. The result is 1 on success, or a status
    // code that is often returned after ShowMessage has displayed the text.
    if (!itemBank || !midItemBankEx_)
        return status::kInternalLogicError;
    // An open bank is already served by midItemBankEx_, so it is not reopened and no accessed date
    // is stamped.
    if (itemBank->IsOpen())
        return 1;
    const QString file = ItemBankFile(*itemBank);
    if (!FileExists(file))
        return ShowMessage(
            QStringLiteral("Item Bank %1 is not found.\nThis may be due to a path or file name "
                           "change.\nPlease verify and try again.")
                .arg(DisplayedItemBankFile(*itemBank)),
            kItemBankFileMissing);
    // The close must come before Open because midItemBankEx_ holds one connection. If the previous
    // bank will not close, this bank is not opened.
    if (openItemBank_ && CloseItemBank(openItemBank_) != 1)
        return kPreviousItemBankNotClosed;
    if (midItemBankEx_->Open(file, CurrentUserId()) != 1) {
        // Whatever the failed open left open goes with it.
        midItemBankEx_->Close();
        return kItemBankNotOpened;
    }
    // The bank keeps a pointer to the shared database object. CloseItemBank clears it again, so
    // the pointer is meaningful only while openItemBank_ names this bank.
    itemBank->SetOpen(true, midItemBankEx_.get());
    openItemBank_ = itemBank;
    // The flag is 1 when the database reports at least one accessed question, and 0 otherwise. It
    // is refreshed on every open.
    SetQuestionsUsed(*itemBank, !midItemBankEx_->HasNoAccessedQuestions());
    // Public-access banks are never stamped here, and StampItemBankDates also skips banks whose
    // primary user is not the current user. A failed stamp still leaves the bank open and recorded
    // in openItemBank_.
    if (!itemBank->IsPublicAccess() && stampAccessed &&
        StampItemBankDates(itemBank, CItemBank::kDateAccessed) != 1)
        return kOpenStepFailed;
    return 1;
}

int CBankSystem::CloseItemBank(CItemBank* itemBank) {
    // A null or closed bank counts as closed, so callers can close without checking first.
    if (!itemBank || !itemBank->IsOpen())
        return 1;
    // A bank that says it is open but is not openItemBank_ breaks the single-open rule, so the
    // database is left alone.
    if (itemBank != openItemBank_)
        return status::kInternalLogicError;
    // The bookkeeping is cleared before the database close, so even a failed close leaves no bank
    // marked open.
    itemBank->SetOpen(false, nullptr);
    openItemBank_ = nullptr;
    if (midItemBankEx_ && midItemBankEx_->Close() != 1)
        return kPreviousItemBankNotClosed;
    return 1;
}

int CBankSystem::CreateItemBankFile(CItemBank* itemBank, bool writeDefaults) {
    // The template is copied to the bank's path and opened without an accessed stamp. With
    // writeDefaults, the system keywords, the main bank's difficulty and discrimination levels and
    // the bank information are then written. Any failure after the copy leaves the copied file on
    // disk and the bank open.
    if (!itemBank || !midItemBankEx_)
        return status::kInternalLogicError;
    const QString file = ItemBankFile(*itemBank);
    if (file.isEmpty())
        return ShowMessage(
            QStringLiteral("Item Bank %1 is not found.\nThis may be due to a path or file name "
                           "change.\nPlease verify and try again.")
                .arg(DisplayedItemBankFile(*itemBank)),
            kItemBankFileMissing);
    // The flags make CopyFileChecked report both a missing template and a failed copy. Its status
    // other than 1 is returned unchanged.
    int status = CopyFileChecked(platform::ResolveFilePath(platform::ToNativePath(GetTemplateItemBankPath())),
                                 file, kReportMissingSource | kReportCopyFailure);
    if (status != 1)
        return status;
    // When writeDefaults is false, the freshly opened bank with the template's contents is the
    // whole result.
    status = OpenItemBank(itemBank, false);
    if (status != 1 || !writeDefaults)
        return status;
    platform::InterruptionPoint("item-bank-file-made");

    // The system keyword pack is loaded only when none is held yet, and it is then reused for
    // later banks.
    if (!systemKeywordPack_)
        LoadSystemKeywords();
    status = midItemBankEx_->AddKeywordSet(*systemKeywordPack_);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error saving the Default keyword data to a new item bank."),
                           kDefaultKeywordsNotWritten);
    CDifficultyDiscriminationLevels levels;
    // Without midMainBankEx_, this step counts as an internal logic error and ShowMessage reports
    // it under the retrieval message.
    status = midMainBankEx_ ? midMainBankEx_->LoadDifficultyDiscriminationSettings(levels)
                            : status::kInternalLogicError;
    if (status != 1)
        return ShowMessage(QStringLiteral("Error retrieving Difficulty and Discrimination information from "
                                          "MainBank database."),
                           status);
    status = midItemBankEx_->SaveDifficultyDiscriminationSettings(levels);
    if (status != 1)
        return ShowMessage(
            QStringLiteral("Error updating Difficulty and Discrimination information to an item "
                           "bank database."),
            status);
    status = midItemBankEx_->UpdateItemBankInfoWithRetry(*itemBank, kAllInfoFields);
    if (status != 1)
        return ShowMessage(
            QStringLiteral("Error updating the item bank information to an item bank database."), status);
    return 1;
}

int CBankSystem::DeleteItemBankFile(CItemBank* itemBank) {
    if (!itemBank)
        return status::kInternalLogicError;
    // Deletion starts with a close, so this process holds no connection to the file it removes.
    if (CloseItemBank(itemBank) != 1)
        return kPreviousItemBankNotClosed;
    // Another workstation's connection keeps the file: its later writes would vanish with it.
    const QString file = ItemBankFile(*itemBank);
    // An empty resolved path is reported as not deleted rather than as missing, which differs from
    // DeleteTestFile.
    if (file.isEmpty() || platform::RemoveFileUnlessOpen(file) != platform::FileError::None)
        return kItemBankFileNotDeleted;
    return 1;
}

int CBankSystem::IsItemBankFull(CItemBank* itemBank) {
    // The result is 1 only for a full bank. A bank that cannot be opened reads as 0, the same as
    // not full. The bank stays open as the shared bank afterwards.
    if (OpenItemBank(itemBank, false) != 1)
        return 0;
    if (midItemBankEx_->GetQuestionCount() < kQuestionLimit)
        return 0;
    platform::Prompt().Ok(QStringLiteral("You have reached the 2000 question limit for this item bank."),
                          platform::PromptIcon::Warning);
    return 1;
}

int CBankSystem::GetItemBankQuestionCount(CItemBank* itemBank) {
    // The value -1 tells an open failure apart from a bank with 0 questions.
    if (OpenItemBank(itemBank, false) != 1)
        return -1;
    return midItemBankEx_->GetQuestionCount();
}

int CBankSystem::StampItemBankDates(CItemBank* itemBank, int dateMask) {
    // Dates are stamped first on the object, then on the main bank's row, then in the bank's own
    // file. A mismatch with the current user, or no current user at all, returns 1 with nothing
    // stamped.
    if (!itemBank)
        return status::kInternalLogicError;
    if (!currentUser_ || itemBank->GetPrimaryUserId() != currentUser_->GetUserId())
        return 1;
    itemBank->StampDates(dateMask);
    int status = midMainBankEx_ ? midMainBankEx_->StampItemBankDates(*itemBank, dateMask)
                                : status::kInternalLogicError;
    if (status != 1)
        return ShowMessage(QStringLiteral("Error stamping item bank dates to main database."), status);
    // An open bank is written through its own database object. A closed one is written by file
    // path through midItemBankEx_, which leaves openItemBank_ unchanged.
    if (itemBank->IsOpen() && itemBank->GetDatabase())
        status = itemBank->GetDatabase()->StampItemBankInfoDates(*itemBank, dateMask);
    else if (midItemBankEx_)
        status = midItemBankEx_->StampItemBankInfoDatesInFile(ItemBankFile(*itemBank), *itemBank, dateMask);
    else
        status = status::kInternalLogicError;
    if (status != 1)
        return ShowMessage(QStringLiteral("Error stamping item bank dates to item bank database."), status);
    return 1;
}

// --- Tests ---------------------------------------------------------------------------------------

int CBankSystem::OpenTest(CTest* test) {
    // Tests follow the item-bank rule of one open at a time, through midTestEx_, which is created
    // on first use. Access is checked before the current test is closed, so a refused test leaves
    // the current one open.
    if (!test)
        return status::kInternalLogicError;
    if (test->IsOpen())
        return 1;
    int status = CheckTestAccess(test, false);
    if (status != 1)
        return status;
    // Unlike OpenItemBank, the close's own status is returned.
    if (currentTest_) {
        status = CloseTest(currentTest_);
        if (status != 1)
            return status;
        // This line is needed because CloseTest returns 1 early for a current test that is not
        // open, and then leaves currentTest_ set.
        currentTest_ = nullptr;
    }
    if (!midTestEx_)
        midTestEx_ = std::make_unique<CMidTestEx>();
    const QString file = TestFile(*test);
    if (file.isEmpty())
        return ShowMessage(
            QStringLiteral("Error opening connection to test file %1.\nThis may be due to a path or "
                           "file name change that occurred outside of Exambry's control.\n")
                .arg(data_paths::DisplayPath(dataFolder_, test->GetPath(), kDatabaseExtension)),
            kTestOpenFailed);
    if (midTestEx_->OpenTestForEditing(file) != 1) {
        // Whatever the failed open left open goes with it.
        midTestEx_->CloseTest();
        return kTestOpenFailed;
    }
    // The test keeps a pointer to the shared midTestEx_, and CloseTest clears it again.
    test->SetOpen(true, midTestEx_.get());
    currentTest_ = test;
    return 1;
}

int CBankSystem::CloseTest(CTest* test) {
    // A null or closed test counts as closed.
    if (!test || !test->IsOpen())
        return 1;
    // An open test that is not currentTest_ breaks the single-open rule.
    if (test != currentTest_)
        return status::kInternalLogicError;
    test->SetOpen(false, nullptr);
    currentTest_ = nullptr;
    if (midTestEx_ && midTestEx_->CloseTest() != 1)
        return kTestCloseFailed;
    return 1;
}

int CBankSystem::ReleaseTest(CTest* test) {
    // Any test other than the current one is left alone and yields 1.
    if (!test || test != currentTest_)
        return 1;
    const int status = CloseTest(test);
    // This covers the case where CloseTest returns early for a current test that is not open.
    currentTest_ = nullptr;
    return status;
}

int CBankSystem::LoadTest(CTest* test) {
    // An open test returns 1 without a reload. Otherwise the test is opened, its questions are
    // replaced by those read from the file, version 0 is selected, the accessed date is stamped,
    // and the test is then validated and its keyword labels loaded.
    if (!test)
        return status::kInternalLogicError;
    if (test->IsOpen())
        return 1;
    int status = OpenTest(test);
    if (status != 1)
        return status;
    // The old questions are dropped first so the read does not add to them.
    test->DeleteTestQuestions();
    status = midTestEx_->LoadTestWithCountCheck(*test);
    if (status == 1) {
        if (test->HasVersions())
            test->SetCurrentVersion(0);
        status = StampTestDates(test, CTest::kDateAccessed);
    }
    // A failed load or stamp closes the test. Later failures from ValidateTest or
    // LoadTestKeywordLabels leave it open.
    if (status != 1) {
        CloseTest(test);
        return status;
    }
    status = ValidateTest(*test, true);
    if (status != 1)
        return status;
    return LoadTestKeywordLabels(test);
}

int CBankSystem::ReadTestInformation(CTest* test) {
    // An open test is read through its own database object. Otherwise the test is opened only for
    // the read and closed again. For example, if A is current and open and B is read, A is closed,
    // B is opened, read and closed, and then A is reopened.
    if (!test)
        return status::kInternalLogicError;
    if (test->IsOpen() && test->GetDatabase())
        return test->GetDatabase()->LoadTestInfo(*test);
    CTest* previous = currentTest_;
    const bool previousOpen = previous && previous->IsOpen();
    int status = OpenTest(test);
    if (status != 1)
        return status;
    status = midTestEx_->LoadTestInfo(*test);
    if (status != 1)
        platform::Prompt().Ok(QStringLiteral("Error retrieving test information from test database."));
    // The test is closed even after a failed read. The status is returned only after the previous
    // test is restored.
    CloseTest(test);
    // The previous current test comes back as it was: open again, or only selected.
    if (previousOpen)
        OpenTest(previous);
    else if (previous && previous != test)
        currentTest_ = previous;
    return status;
}

int CBankSystem::CreateTestFile(CTest* test) {
    // The template test is copied, the current test is closed, and the new file is opened and
    // given its information row. An empty path yields kTestOpenFailed without a message.
    if (!test)
        return status::kInternalLogicError;
    const QString file = TestFile(*test);
    if (file.isEmpty())
        return kTestOpenFailed;
    int status = CopyFileChecked(platform::ResolveFilePath(platform::ToNativePath(GetTemplateTestPath())),
                                 file, kReportMissingSource | kReportCopyFailure);
    if (status != 1)
        return status;
    // The close happens before OpenTest's access check, so the current test ends up closed even
    // when the new test is refused.
    if (currentTest_) {
        status = CloseTest(currentTest_);
        if (status != 1)
            return status;
    }
    status = OpenTest(test);
    if (status != 1)
        return status;
    if (midTestEx_->UpdateTestInfoWithRetry(*test) != 1)
        return kTestInfoNotWritten;
    return 1;
}

int CBankSystem::DeleteTestFile(CTest* test) {
    // Unlike item banks, a missing test file is its own status, kTestFileMissing.
    if (!test)
        return status::kInternalLogicError;
    int status = CloseTest(test);
    if (status != 1)
        return status;
    const QString file = TestFile(*test);
    if (!FileExists(file))
        return kTestFileMissing;
    // Another workstation's connection keeps the file: its later writes would vanish with it.
    if (platform::RemoveFileUnlessOpen(file) != platform::FileError::None)
        return kTestFileNotDeleted;
    // The online-test file made beside the test in the data folder, when there is one.
    const QString online =
        data_paths::ResolveFile(dataFolder_, test->GetPath(), kOnlineTestExtension).value_or(QString());
    // A missing online-test file is not an error. If its removal fails, the test file has already
    // been deleted.
    if (FileExists(online) && platform::RemoveFileUnlessOpen(online) != platform::FileError::None)
        return kTestFileNotDeleted;
    return 1;
}

int CBankSystem::CheckOpenCurrentTest(const CTest* test, bool& skip) const {
    // This is the shared guard for the save methods. A null or closed test sets skip and returns
    // 1, and the caller then writes nothing. An open test that is not currentTest_, or a missing
    // midTestEx_, is an internal logic error.
    skip = !test || !test->IsOpen();
    if (skip)
        return 1;
    if (test != currentTest_ || !midTestEx_)
        return status::kInternalLogicError;
    return 1;
}

int CBankSystem::SaveTestInfo(CTest* test) {
    bool skip = false;
    const int status = CheckOpenCurrentTest(test, skip);
    if (status != 1 || skip)
        return status;
    return midTestEx_->SaveTestInfo(*test, kSavedTestDates);
}

int CBankSystem::SaveTestQuestions(CTest* test) {
    bool skip = false;
    const int status = CheckOpenCurrentTest(test, skip);
    if (status != 1 || skip)
        return status;
    return midTestEx_->SaveTestQuestions(*test);
}

int CBankSystem::SaveTestVersionPositions(CTest* test) {
    bool skip = false;
    const int status = CheckOpenCurrentTest(test, skip);
    if (status != 1 || skip)
        return status;
    return midTestEx_->SaveTestVersionPositions(*test);
}

int CBankSystem::SaveGeneratedTestVersions(CTest* test) {
    bool skip = false;
    const int status = CheckOpenCurrentTest(test, skip);
    if (status != 1 || skip)
        return status;
    return midTestEx_->SaveGeneratedVersions(*test, kSavedTestDates);
}

int CBankSystem::SaveScrambledTestQuestions(CTest* test) {
    bool skip = false;
    const int status = CheckOpenCurrentTest(test, skip);
    // An unmodified test returns 1 without any write.
    if (status != 1 || skip || !test->IsModified())
        return status;
    // Renumbering comes before the positions are written, so the saved positions follow the
    // current order.
    test->RenumberCurrentVersion();
    test->SetModified(0);
    return midTestEx_->SaveTestVersionPositions(*test);
}

int CBankSystem::RecordTestPrinted(CTest* test) {
    bool skip = false;
    int status = CheckOpenCurrentTest(test, skip);
    if (status != 1 || skip)
        return status;
    // One stamp for both rows: the information row with header and footer, then the test list.
    test->StampDates(CTest::kDatePrinted);
    status = midTestEx_->SaveTestInfo(*test, 0);
    if (status != 1)
        return status;
    if (!midTestListEx_ || midTestListEx_->UpdateTestListRecordWithRetry(*test, 0) != 1)
        return ShowMessage(QStringLiteral("Error updating the test information to test list database."), 0);
    return 1;
}

int CBankSystem::StampTestDates(CTest* test, int dateMask) {
    // The order follows StampItemBankDates: the object, then the test-list row, then the test
    // file. Only the primary user's tests are stamped.
    if (!test)
        return status::kInternalLogicError;
    if (!currentUser_ || test->GetPrimaryUserId() != currentUser_->GetUserId())
        return 1;
    test->StampDates(dateMask);
    int status =
        midTestListEx_ ? midTestListEx_->StampTestListDates(*test, dateMask) : status::kInternalLogicError;
    if (status != 1)
        return ShowMessage(QStringLiteral("Error stamping test dates to main database."), status);
    if (test->IsOpen() && test->GetDatabase()) {
        status = test->GetDatabase()->StampTestDates(*test, dateMask);
    } else {
        // A test that is not open is stamped through a database object of its own.
        CMidTestEx file;
        status = file.OpenTestForEditing(TestFile(*test));
        if (status == 1)
            status = file.StampTestDates(*test, dateMask);
        file.CloseTest();
    }
    if (status != 1)
        return ShowMessage(QStringLiteral("Error stamping test dates to item bank database."), status);
    return 1;
}
