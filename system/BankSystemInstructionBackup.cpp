// Instruction backup files (".BKI"): a user's own instructions copied into a file laid out like
// the main database, and brought back from such a file into the main database of this or another
// installation. Secondary users travel by name and are matched to the accounts where they land.
#include "database/MidMainBankEx.h"
#include "model/Instruction.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/UserIds.h"
#include "model/UserInfo.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/ChosenFiles.h"

#include <functional>

namespace {

const QString kFirstPassElementMissing =
    QStringLiteral("Error retrieving Instruction from Instruction array (Internal Logic Error).");
const QString kSecondPassElementMissing =
    QStringLiteral("Error retrieving instruction from instruction array (Internal Logic Error).");

int ShowFailure(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

// Opens the file as a main database for the user and reads the user's instructions with their
// access states.
int LoadInstructions(CMidMainBankEx& database, const QString& path, int userId, CInstructionArray& list) {
    int status = database.Open(path, userId, false);
    if (status == 1)
        status = database.LoadInstructionList(list);
    if (status == 1)
        list.UpdateAccessStates(userId);
    return status;
}

// Asks the replace question until it is answered with something else than a Cancel taken back:
// the answer, or IDCANCEL when the user aborts.
int AskReplace(const std::function<int()>& question, const QString& abortQuestion) {
    for (;;) {
        const int answer = question();
        if (answer != platform::IDCANCEL)
            return answer;
        if (platform::Prompt().YesNo(abortQuestion) == platform::IDYES)
            return platform::IDCANCEL;
    }
}

// The message of a secondary user of the instruction without an account.
QString MissingSecondaryUserText(int slot, const QString& name) {
    const QString which = slot == 1 ? QString() : QStringLiteral("#%1 ").arg(slot);
    return QStringLiteral(
               "Error retrieving secondary user %1information for instruction %2.\nPlease verify and "
               "try again.")
        .arg(which, name);
}

// Runs the action on every instruction of the list (a null slot stops with the message and 1000).
int ForEachInstruction(const CInstructionArray& list, const QString& missingText,
                       const std::function<int(CInstruction&)>& action) {
    for (int i = 0; i < list.GetSize(); ++i) {
        CInstruction* instruction = list.GetAt(i);
        if (!instruction)
            return ShowFailure(missingText, status::kInternalLogicError);
        const int status = action(*instruction);
        if (status != 1)
            return status;
    }
    return 1;
}

} // namespace

int CBankSystem::BackupInstructions(const QString& mainDatabasePath, const QString& backupPath,
                                    const CUserInfo* user, const CUserArray* users) {
    if (!user || !users)
        return status::kInternalLogicError;
    // The backup is written into; it must be neither the main database nor one of the templates.
    for (const QString& kept :
         {mainDatabasePath, GetTemplateItemBankPath(), GetTemplateTestPath(), GetTemplateOnlineTestPath(),
          GetTemplateInstructionBankPath(), GetTemplateBackupTestPath()}) {
        if (chosen_files::IsSameFile(backupPath, platform::ResolveFilePath(platform::ToNativePath(kept))))
            return ShowFailure(QStringLiteral("The instruction backup file %1 cannot be the main database or "
                                              "a template.\nPlease verify and try again.")
                                   .arg(backupPath),
                               0);
    }
    int added = 0;
    bool nothingToDo = false;
    const int status = [&] {
        platform::ProgressScope progress(QStringLiteral("Backup instructions..."));
        const int userId = user->GetUserId();
        CMidMainBankEx source;
        CInstructionArray sources;
        int result = LoadInstructions(source, mainDatabasePath, userId, sources);
        nothingToDo = sources.GetSize() == 0;
        if (result != 1 || nothingToDo)
            return result;
        CMidMainBankEx target;
        CInstructionArray targets;
        result = LoadInstructions(target, backupPath, user_id::kAllUsers, targets);
        if (result != 1)
            return result;

        result = ForEachInstruction(sources, kFirstPassElementMissing, [&](CInstruction& instruction) {
            instruction.SetTransferAdd(false);
            if (!instruction.IsPrimaryOwner())
                return 1;
            CInstruction* existing = targets.FindByName(instruction.GetName());
            instruction.SetCounterpart(existing);
            if (!existing) {
                instruction.SetTransferAdd(true);
                return 1;
            }
            const QString question =
                QStringLiteral("An instruction \"%1\" already exists in the target "
                               "database.\nDo you want to replace the existing instruction?")
                    .arg(instruction.GetName());
            const int answer =
                AskReplace([&] { return platform::Prompt().YesNoCancel(question); },
                           QStringLiteral("Do you want to abort the instruction backup process?"));
            if (answer == platform::IDCANCEL)
                return status::kCancelled;
            instruction.SetTransferReplace(answer == platform::IDYES);
            return 1;
        });
        if (result != 1)
            return result;

        return ForEachInstruction(sources, kSecondPassElementMissing, [&](CInstruction& instruction) {
            if (instruction.IsTransferSkipped())
                return 1;
            CInstruction record;
            int step = source.GetInstructionRecordByIndex(instruction.GetId(), record);
            if (step != 1)
                return ShowFailure(
                    QStringLiteral("Error retrieving instruction \"%1\" from main database.\nPlease "
                                   "verify and try again.")
                        .arg(instruction.GetName()),
                    step);
            for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
                const int id = record.GetSecondaryUserId(slot);
                if (id == -1)
                    continue;
                const CUserInfo* account = users->FindById(id);
                if (!account)
                    return ShowFailure(MissingSecondaryUserText(slot, instruction.GetName()),
                                       kSecondaryUserMissing + slot - 1);
                record.SetSecondaryUserName(slot, account->GetName());
            }
            if (instruction.IsTransferAdd()) {
                step = target.CreateInstructionWithRetry(record);
                if (step != 1)
                    return ShowFailure(
                        QStringLiteral("Error adding instruction \"%1\" to the target database "
                                       "file\n%2.\nPlease verify and try again.")
                            .arg(instruction.GetName(), backupPath),
                        step);
                ++added;
                return 1;
            }
            const CInstruction& existing = *instruction.GetCounterpart();
            record.SetPrimaryUserId(existing.GetPrimaryUserId());
            record.SetId(existing.GetId());
            step = target.UpdateInstructionWithRetry(record);
            if (step != 1)
                return ShowFailure(QStringLiteral("Error updating instruction \"%1\" to the target database "
                                                  "file\n%2.\nPlease verify and try again.")
                                       .arg(instruction.GetName(), backupPath),
                                   step);
            return 1;
        });
    }();
    if (status == 1 && !nothingToDo)
        platform::Prompt().Ok(
            QStringLiteral("Instruction backup is complete.\nTotal instructions backup: %1\n").arg(added),
            platform::PromptIcon::Information);
    return status;
}

int CBankSystem::RestoreInstructions(const QString& backupPath, const QString& mainDatabasePath,
                                     const CUserInfo* user, const CUserArray* users) {
    if (!user || !users)
        return status::kInternalLogicError;
    if (chosen_files::IsSameFile(backupPath, mainDatabasePath))
        return ShowFailure(
            QStringLiteral("The instruction backup file %1 is the main database.\nPlease verify "
                           "and try again.")
                .arg(backupPath),
            0);
    int added = 0;
    int replaced = 0;
    bool nothingToDo = false;
    const int status = [&] {
        platform::ProgressScope progress(QStringLiteral("Restoring instructions..."));
        const int userId = user->GetUserId();
        CMidMainBankEx backup;
        CInstructionArray sources;
        int result = LoadInstructions(backup, backupPath, user_id::kAllUsers, sources);
        nothingToDo = sources.GetSize() == 0;
        if (result != 1 || nothingToDo)
            return result;
        CMidMainBankEx target;
        CInstructionArray owned;
        result = LoadInstructions(target, mainDatabasePath, userId, owned);
        if (result != 1)
            return result;

        bool replaceAll = false;
        result = ForEachInstruction(sources, kFirstPassElementMissing, [&](CInstruction& instruction) {
            CInstruction* existing = owned.FindOwnedByName(instruction.GetName());
            instruction.SetCounterpart(existing);
            if (!existing) {
                instruction.SetTransferAdd(true);
                return 1;
            }
            if (replaceAll) {
                instruction.SetTransferReplace(true);
                return 1;
            }
            const QString question =
                QStringLiteral("An instruction \"%1\" already exists in the system "
                               "database.\nDo you want to replace the existing instruction?")
                    .arg(instruction.GetName());
            const int answer =
                AskReplace([&] { return platform::Prompt().YesYesToAllNoCancel(question); },
                           QStringLiteral("Do you want to abort the instruction restore process?"));
            if (answer == platform::IDCANCEL)
                return status::kCancelled;
            replaceAll = answer == platform::IDYESTOALL;
            instruction.SetTransferReplace(answer == platform::IDYES || replaceAll);
            return 1;
        });
        if (result != 1)
            return result;

        return ForEachInstruction(sources, kSecondPassElementMissing, [&](CInstruction& instruction) {
            if (instruction.IsTransferSkipped())
                return 1;
            CInstruction record;
            int step = backup.GetInstructionRecordByIndex(instruction.GetId(), record);
            if (step != 1)
                return ShowFailure(
                    QStringLiteral("Error retrieving instruction \"%1\" from database file\n%2.\n"
                                   "Please verify and try again.")
                        .arg(instruction.GetName(), backupPath),
                    step);
            record.SetPrimaryUserId(userId);
            for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
                const QString name = record.GetSecondaryUserName(slot);
                const CUserInfo* account = name.isEmpty() ? nullptr : users->FindByName(name);
                record.SetSecondaryUserId(slot, account ? account->GetUserId() : -1);
            }
            if (instruction.IsTransferAdd()) {
                step = target.CreateInstructionWithRetry(record);
                if (step != 1)
                    return ShowFailure(
                        QStringLiteral("Error adding instruction \"%1\" to main database.\nPlease "
                                       "verify and try again.")
                            .arg(instruction.GetName()),
                        step);
                ++added;
                return 1;
            }
            record.SetId(instruction.GetCounterpart()->GetId());
            step = target.UpdateInstructionWithRetry(record);
            if (step != 1)
                return ShowFailure(
                    QStringLiteral("Error updating instruction \"%1\" to main database.\nPlease "
                                   "verify and try again.")
                        .arg(instruction.GetName()),
                    step);
            ++replaced;
            return 1;
        });
    }();
    if (status == 1 && !nothingToDo) {
        QString text = QStringLiteral("Instruction restore is complete.\n");
        if (replaced > 0)
            text += QStringLiteral("Total instructions restored: %1\n").arg(replaced);
        if (added > 0)
            text += QStringLiteral("Total new instructions added: %1\n").arg(added);
        platform::Prompt().Ok(text, platform::PromptIcon::Information);
    }
    return status;
}
