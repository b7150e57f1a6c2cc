/*
 * Carries out the File > Manage commands against the data system, taking the caret's item bank,
 * the tree's deletes and the file and question dialogs from the hooks given at construction. Each
 * command returns status::kCancelled without touching the data system when a hook it needs is
 * unset or the user backs out of a dialog. The backup first copies the instruction template onto
 * the chosen file, then has the data system write into it, and removes the file when that does not
 * end in status::kOk. The restore runs the data system with a prompt whose Yes-to-All question
 * goes to the hooks' dialog.
 */
#include "shell/ManageCommands.h"

#include "model/FileUtilities.h"
#include "model/ItemBank.h"
#include "model/Status.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"

#include <QFile>
#include <utility>

namespace {

// The program's prompt with its Yes-to-All question asked through the caller's dialog; every other
// box goes to the prompt it stands in for.
class CYesToAllPrompt final : public platform::IPrompt {
public:
    // Keeps a reference to the wrapped prompt, so that prompt must outlive this object.
    CYesToAllPrompt(platform::IPrompt& boxes, std::function<int(const QString&)> ask)
        : boxes_(boxes), ask_(std::move(ask)) {}

    int Ok(const QString& text, platform::PromptIcon icon, const QString& caption) override {
        return boxes_.Ok(text, icon, caption);
    }
    int YesNo(const QString& text, int defaultButton, platform::PromptIcon icon,
              const QString& caption) override {
        return boxes_.YesNo(text, defaultButton, icon, caption);
    }
    int YesNoCancel(const QString& text, int defaultButton, platform::PromptIcon icon,
                    const QString& caption) override {
        return boxes_.YesNoCancel(text, defaultButton, icon, caption);
    }
    int YesYesToAllNoCancel(const QString& text, const QString& caption) override {
        // Without an askYesToAll hook, the wrapped prompt asks the question itself.
        return ask_ ? ask_(text) : boxes_.YesYesToAllNoCancel(text, caption);
    }
    int RetryCancel(const QString& text, platform::PromptIcon icon, const QString& caption) override {
        return boxes_.RetryCancel(text, icon, caption);
    }

private:
    platform::IPrompt& boxes_;
    std::function<int(const QString&)> ask_;
};

} // namespace

CManageCommands::CManageCommands(CBankSystem& system, CManageHooks hooks)
    : system_(system), hooks_(std::move(hooks)) {}

// An id of -1 means no secondary user, so the item bank is never held; otherwise any nonzero
// VerifyUserRecord result counts as held.
bool CManageCommands::IsHeldBySecondaryUser(const CItemBank& itemBank, CBankSystem& system) {
    const int secondary = itemBank.GetSecondaryUserId(1);
    return secondary != -1 && system.VerifyUserRecord(secondary) != 0;
}

// With no caret hook, no item bank at the caret or no delete hook, nothing is asked and
// status::kCancelled comes back.
int CManageCommands::DeleteItemBank() {
    CItemBank* itemBank = hooks_.caretItemBank ? hooks_.caretItemBank() : nullptr;
    if (!itemBank || !hooks_.deleteCaretItemBank)
        return status::kCancelled;
    // The menu item is greyed while the secondary user is logged in; he may have logged in since
    // the menu opened.
    if (IsHeldBySecondaryUser(*itemBank, system_)) {
        platform::Prompt().Ok(kHeldBySecondaryUserMessage.arg(itemBank->GetName()));
        return status::kCancelled;
    }
    return hooks_.deleteCaretItemBank();
}

int CManageCommands::DeleteTest() {
    return hooks_.deleteCaretTest ? hooks_.deleteCaretTest() : status::kCancelled;
}

// MAIN.MDB is appended straight onto the data folder, with no separator added, then converted to
// native separators and resolved; backup and restore both use this path.
QString CManageCommands::MainDatabaseFile() const {
    return platform::ResolveFilePath(
        platform::ToNativePath(system_.GetDataFolder() + QStringLiteral("MAIN.MDB")));
}

int CManageCommands::BackupInstructions() {
    if (!system_.GetCurrentUser() || !hooks_.chooseInstructionBankFile)
        return status::kCancelled;
    // True asks for a file to write.
    const QString backupPath = hooks_.chooseInstructionBankFile(true);
    if (backupPath.isEmpty())
        return status::kCancelled;
    // The template is copied onto the chosen file: the main database and the templates are refused
    // before anything is written.
    const QString mainPath = MainDatabaseFile();
    // Any result other than 1 stops the backup before the template is copied.
    if (system_.CheckInstructionBackupTarget(mainPath, backupPath) != 1)
        return status::kCancelled;
    const QString templatePath =
        platform::ResolveFilePath(platform::ToNativePath(system_.GetTemplateInstructionBankPath()));
    // A failed copy returns its own result, and no file is removed then.
    const int copied = CopyFileChecked(templatePath, backupPath, kReportMissingSource | kReportCopyFailure);
    if (copied != 1)
        return copied;
    // A backup that did not finish (the user's abort too) leaves no file behind.
    const int result =
        system_.BackupInstructions(mainPath, backupPath, system_.GetCurrentUser(), system_.GetUserList());
    if (result != status::kOk)
        QFile::remove(backupPath);
    return result;
}

int CManageCommands::RestoreInstructions() {
    if (!system_.GetCurrentUser() || !hooks_.chooseInstructionBankFile)
        return status::kCancelled;
    const QString backupPath = hooks_.chooseInstructionBankFile(false);
    if (backupPath.isEmpty())
        return status::kCancelled;
    int result = status::kCancelled;
    {
        // The braces end prompt and asking right after the restore call, so asking never outlives
        // the prompt it was given, and instructionsRestored runs after both are gone.
        CYesToAllPrompt prompt(platform::Prompt(), hooks_.askYesToAll);
        platform::ScopedPrompt asking(prompt);
        result = system_.RestoreInstructions(backupPath, MainDatabaseFile(), system_.GetCurrentUser(),
                                             system_.GetUserList());
    }
    // The tree is refreshed only on status::kOk and only when the hook is set.
    if (result == status::kOk && hooks_.instructionsRestored)
        hooks_.instructionsRestored();
    return result;
}
