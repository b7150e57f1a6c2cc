// The backup test file: a copy of the backup template carrying a test with complete copies of its
// questions and instructions, so that it can be restored when the item banks or the instruction
// list have changed.
#include "database/MidTestEx.h"
#include "model/FileUtilities.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "model/UserInfo.h"
#include "platform/DateText.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/ChosenFiles.h"

namespace {

const QString kBackupInfoFailure = QStringLiteral("Error updating test backup information.");

// The question record that carries an instruction through a backup file. The date used (now when
// the instruction has none) is its date text; the instruction list keeps its own record as it is.
// The first secondary user goes by the name of his account (the name the row keeps when the
// account is not in the list).
void FillFromInstruction(CQuestion& question, const CInstruction& instruction, const CUserArray* users) {
    question.SetType(kInstructionType);
    question.SetText(instruction.GetContents());
    question.SetProtected(instruction.IsPublicUse() ? 1 : 0);
    const QString dateUsed = instruction.HasDateUsed() ? instruction.GetDateUsed()
                                                       : platform::FormatDateText(platform::Clock().Now());
    question.SetDateCreated(dateUsed);
    question.SetDateModified(dateUsed);
    question.SetName(instruction.GetName());
    const CUserInfo* secondary = users ? users->FindById(instruction.GetSecondaryUserId(1)) : nullptr;
    question.SetReference(secondary ? secondary->GetName() : instruction.GetSecondaryUserName(1));
    question.SetScoreMode(static_cast<int>(instruction.GetMaskMode()));
}

int ShowFailure(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

// Writes every entry with its question or instruction into the open backup file.
int WriteBackupEntries(CBankSystem& system, const CTest& test, CMidTestEx& file,
                       platform::ProgressScope& progress) {
    const CTestQuestionList& entries = test.GetTestQuestions();
    int number = 0;
    for (int i = 0; i < entries.GetSize(); ++i) {
        CTestQuestion& entry = *entries.GetAt(i);
        auto question = chosen_files::ScratchQuestionOf(entry);
        if (entry.IsInstruction()) {
            CInstruction instruction;
            const int status =
                chosen_files::ReadEntryInstruction(system.GetMainDatabase(), entry, instruction);
            if (status != 1)
                return status;
            FillFromInstruction(*question, instruction, system.GetUserList());
            if (file.AddBackupTestQuestion(entry, *question) != 1)
                return CBankSystem::kBackupInstructionNotWritten;
            continue;
        }
        progress.SetText(chosen_files::EntryProgressText(
            entry, number, QStringLiteral("Writing Question %1 - %2 \"%3\" to test..."),
            QStringLiteral("Writing Question %1 - \"%2\" to test...")));
        const int status = system.FetchItemBankQuestion(&entry, *question, CBankSystem::kReadWhole, 0);
        if (status != 1)
            return status;
        const CItemBank* itemBank = system.GetOpenItemBank();
        if (!itemBank)
            return ShowFailure(QStringLiteral("Invalid item bank pointer (Internal Logic Error)."),
                               status::kInternalLogicError);
        entry.SetImportItemBankName(itemBank->GetName());
        if (file.AddBackupTestQuestion(entry, *question) != 1)
            return ShowFailure(QStringLiteral("Error adding test question to backup test."),
                               CBankSystem::kBackupQuestionNotWritten);
    }
    return 1;
}

} // namespace

int CBankSystem::PrepareBackupTestFile(const QString& path) {
    const auto target = chosen_files::TargetPath(path, kBackupTestFileSuffix, false);
    if (!target)
        return kCopyFailed;
    return CopyFileChecked(platform::ResolveFilePath(platform::ToNativePath(GetTemplateBackupTestPath())),
                           *target, kReportMissingSource | kReportCopyFailure);
}

int CBankSystem::GenerateBackupTest(CTest* test, const QString& path) {
    if (!test)
        return status::kInternalLogicError;
    int status = ValidateTest(*test, false);
    if (status != 1)
        return ShowMessage(QStringLiteral("This test is corrupted. Please verify and try again."), status);
    const QString target = chosen_files::WithSuffix(path, kBackupTestFileSuffix, false);
    // The progress window is closed before the closing message.
    status = [&] {
        platform::ProgressScope progress(QStringLiteral("Generating Backup test..."));
        int result = PrepareBackupTestFile(path);
        if (result != 1)
            return result;
        result = OpenTest(test);
        if (result != 1)
            return result;
        test->StampDates(CTest::kDateLastDuplicated);
        if (!test->GetDatabase() || test->GetDatabase()->UpdateTestBackupInfo(*test) != 1)
            return ShowMessage(kBackupInfoFailure, kBackupInfoNotWritten);

        CMidTestEx file;
        const chosen_files::ScopeExit closer([&file] { file.CloseBackupTest(); });
        if (file.OpenBackupTest(target) != 1)
            return kTestOpenFailed;
        test->SetPrimaryLoginName(currentUser_ ? currentUser_->GetName() : QString());
        if (file.UpdateTestInfoWithRetry(*test) != 1)
            return kTestInfoNotWritten;
        if (file.UpdateTestBackupInfo(*test) != 1)
            return ShowMessage(kBackupInfoFailure, kBackupInfoNotWritten);
        if (file.UpdateTestHeaderAndFooter(*test) != 1)
            return ShowMessage(QStringLiteral("Error updating header and footer information."),
                               kBackupHeaderNotWritten);
        return WriteBackupEntries(*this, *test, file, progress);
    }();
    if (status == 1)
        platform::Prompt().Ok(QStringLiteral("Backup Test %1 is generated.").arg(target),
                              platform::PromptIcon::Information);
    return status;
}
