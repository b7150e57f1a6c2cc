// The online-test file: a copy of the online template filled with the test's information, every
// question with its whole contents and the instructions' texts, for the online test program.
#include "database/MidTestEx.h"
#include "model/FileUtilities.h"
#include "model/Instruction.h"
#include "model/Question.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/ChosenFiles.h"

#include <QFileInfo>

namespace {

// Copies the template and writes the file; the caller shows the progress window.
int WriteOnlineTest(CBankSystem& system, CTest& test, const QString& path,
                    platform::ProgressScope& progress) {
    // PrepareOnlineTestFile asks before overwriting and copies the template; a cancel or a failed
    // copy ends here, before the file is opened.
    int status = system.PrepareOnlineTestFile(path);
    if (status != 1)
        return status;
    // The file's own database object; the file is closed however the writing ends.
    CMidTestEx file;
    const chosen_files::ScopeExit closer([&file] { file.CloseOnlineTest(); });
    // The file opened is path with kOnlineTestFileSuffix appended, which is the target the
    // template was copied to.
    if (file.OpenOnlineTest(path + CBankSystem::kOnlineTestFileSuffix) != 1)
        return CBankSystem::kTestOpenFailed;
    if (file.UpdateOnlineTestInfo(test) != 1)
        return CBankSystem::kOnlineInfoNotWritten;

    const CTestQuestionList& entries = test.GetTestQuestions();
    // The running number is used only by the progress text, and instructions never reach that
    // text.
    int number = 0;
    for (int i = 0; i < entries.GetSize(); ++i) {
        CTestQuestion& entry = *entries.GetAt(i);
        // Every entry, instructions too, gets a scratch question. An instruction's contents go
        // into its text, so both kinds are written through AddOnlineTestQuestion.
        auto question = chosen_files::ScratchQuestionOf(entry);
        if (entry.IsInstruction()) {
            CInstruction instruction;
            status = chosen_files::ReadEntryInstruction(system.GetMainDatabase(), entry, instruction);
            if (status != 1)
                return status;
            question->SetText(instruction.GetContents());
            if (file.AddOnlineTestQuestion(entry, *question) != 1)
                return CBankSystem::kOnlineInstructionNotWritten;
            continue;
        }
        progress.SetText(chosen_files::EntryProgressText(
            entry, number, QStringLiteral("Validating Question %1 - %2 \"%3\"..."),
            QStringLiteral("Validating Question %1 - \"%2\"...")));
        // kReadWhole reads the question's whole contents. A stamp flag of 0 opens the item bank
        // with a false flag.
        status = system.FetchItemBankQuestion(&entry, *question, CBankSystem::kReadWhole, 0);
        if (status != 1)
            return status;
        if (file.AddOnlineTestQuestion(entry, *question) != 1)
            return CBankSystem::kOnlineQuestionNotWritten;
    }
    return 1;
}

} // namespace

int CBankSystem::PrepareOnlineTestFile(const QString& path) {
    // A target path that cannot be formed is reported as kCopyFailed.
    const auto target = chosen_files::TargetPath(path, kOnlineTestFileSuffix, true);
    if (!target)
        return kCopyFailed;
    // An existing file is overwritten only on Yes; any other answer returns kCancelled and leaves
    // the file untouched.
    if (QFileInfo::exists(*target) &&
        platform::Prompt().YesNo(QStringLiteral("Online test %1 is already generated.\nDo you want to "
                                                "overwrite the Online test?")
                                     .arg(*target)) != platform::IDYES)
        return status::kCancelled;
    return CopyFileChecked(platform::ResolveFilePath(platform::ToNativePath(GetTemplateOnlineTestPath())),
                           *target, kReportMissingSource | kReportCopyFailure);
}

int CBankSystem::GenerateOnlineTest(CTest* test, const QString& path) {
    // A null test returns before any progress window is shown.
    if (!test)
        return status::kInternalLogicError;
    // The progress window is closed before the closing message.
    const int status = [&] {
        platform::ProgressScope progress(QStringLiteral("Generating Online test..."));
        return WriteOnlineTest(*this, *test, path, progress);
    }();
    // Only status 1 gets a message here; every other status goes back to the caller as it is.
    if (status == 1)
        platform::Prompt().Ok(
            QStringLiteral("Online Test %1 is generated.").arg(path + kOnlineTestFileSuffix),
            platform::PromptIcon::Information);
    return status;
}
