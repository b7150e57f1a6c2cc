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

// One end of a transfer: the file, the user whose access states its instructions are read with,
// and how the messages name it ("main database", "database file\n<path>").
struct TransferEnd {
    QString path;
    int userId = user_id::kAllUsers;
    QString shownAs;
};

// What a backup does otherwise than a restore. The backup takes only the instructions the user
// owns and replaces a same-named one of any owner, which keeps its owner; the restore takes every
// instruction of the file, replaces only a same-named one the user owns, and makes the user the
// owner.
struct TransferPolicy {
    QString progressText;
    TransferEnd source;
    TransferEnd target;
    bool onlyOwnedSources = false;
    bool onlyOwnedCounterparts = false;
    // The question before a same-named instruction is replaced ("%1" the name), whether it offers
    // Yes to All, and the question after its Cancel.
    QString replaceQuestion;
    bool offerYesToAll = false;
    QString abortQuestion;
    // Gives the record read from the source the owner and secondary users it has in the target
    // (the instruction tells whether it is added or replaces its counterpart): 1, or a status
    // after the message.
    std::function<int(CInstruction& record, const CInstruction& instruction)> placeUsers;
};

struct TransferCounts {
    int added = 0;
    int replaced = 0;
    bool nothingToDo = false;
};

// A failure to move an instruction: "Error <doing> instruction "<name>" <where>." and the request
// to verify, then the status.
int ShowTransferFailure(const QString& doing, const QString& name, const QString& where, int status) {
    return ShowFailure(QStringLiteral("Error %1 instruction \"%2\" %3.\nPlease verify and try again.")
                           .arg(doing, name, where),
                       status);
}

// Copies the instructions of the source into the target as the policy says: first every
// instruction is marked to be added, to replace its counterpart (after the question) or to be
// skipped, then the marked ones are written. 1, 2 aborted, 1000, or the status of a failing step.
int TransferInstructions(const TransferPolicy& policy, TransferCounts& counts) {
    platform::ProgressScope progress(policy.progressText);
    CMidMainBankEx source;
    CInstructionArray sources;
    int result = LoadInstructions(source, policy.source.path, policy.source.userId, sources);
    counts.nothingToDo = sources.GetSize() == 0;
    if (result != 1 || counts.nothingToDo)
        return result;
    CMidMainBankEx target;
    CInstructionArray targets;
    result = LoadInstructions(target, policy.target.path, policy.target.userId, targets);
    if (result != 1)
        return result;

    bool replaceAll = false;
    result = ForEachInstruction(sources, kFirstPassElementMissing, [&](CInstruction& instruction) {
        instruction.SetTransferAdd(false);
        if (policy.onlyOwnedSources && !instruction.IsPrimaryOwner())
            return 1;
        CInstruction* existing = policy.onlyOwnedCounterparts ? targets.FindOwnedByName(instruction.GetName())
                                                              : targets.FindByName(instruction.GetName());
        instruction.SetCounterpart(existing);
        if (!existing) {
            instruction.SetTransferAdd(true);
            return 1;
        }
        if (replaceAll) {
            instruction.SetTransferReplace(true);
            return 1;
        }
        const QString question = policy.replaceQuestion.arg(instruction.GetName());
        const int answer = AskReplace(
            [&] {
                return policy.offerYesToAll ? platform::Prompt().YesYesToAllNoCancel(question)
                                            : platform::Prompt().YesNoCancel(question);
            },
            policy.abortQuestion);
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
        const QString& name = instruction.GetName();
        CInstruction record;
        int step = source.GetInstructionRecordByIndex(instruction.GetId(), record);
        if (step != 1)
            return ShowTransferFailure(QStringLiteral("retrieving"), name,
                                       QStringLiteral("from ") + policy.source.shownAs, step);
        step = policy.placeUsers(record, instruction);
        if (step != 1)
            return step;
        const QString into = QStringLiteral("to ") + policy.target.shownAs;
        if (instruction.IsTransferAdd()) {
            step = target.CreateInstructionWithRetry(record);
            if (step != 1)
                return ShowTransferFailure(QStringLiteral("adding"), name, into, step);
            ++counts.added;
            return 1;
        }
        record.SetId(instruction.GetCounterpart()->GetId());
        step = target.UpdateInstructionWithRetry(record);
        if (step != 1)
            return ShowTransferFailure(QStringLiteral("updating"), name, into, step);
        ++counts.replaced;
        return 1;
    });
}

} // namespace

int CBankSystem::CheckInstructionBackupTarget(const QString& mainDatabasePath,
                                              const QString& backupPath) const {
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
    return 1;
}

int CBankSystem::BackupInstructions(const QString& mainDatabasePath, const QString& backupPath,
                                    const CUserInfo* user, const CUserArray* users) {
    if (!user || !users)
        return status::kInternalLogicError;
    if (CheckInstructionBackupTarget(mainDatabasePath, backupPath) != 1)
        return 0;
    TransferPolicy policy;
    policy.progressText = QStringLiteral("Backup instructions...");
    policy.source = {mainDatabasePath, user->GetUserId(), QStringLiteral("main database")};
    policy.target = {backupPath, user_id::kAllUsers,
                     QStringLiteral("the target database file\n") + backupPath};
    policy.onlyOwnedSources = true;
    policy.replaceQuestion = QStringLiteral("An instruction \"%1\" already exists in the target "
                                            "database.\nDo you want to replace the existing instruction?");
    policy.abortQuestion = QStringLiteral("Do you want to abort the instruction backup process?");
    // Secondary users travel by name; a replaced instruction keeps its owner in the backup.
    policy.placeUsers = [users](CInstruction& record, const CInstruction& instruction) {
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
        if (!instruction.IsTransferAdd())
            record.SetPrimaryUserId(instruction.GetCounterpart()->GetPrimaryUserId());
        return 1;
    };
    TransferCounts counts;
    const int status = TransferInstructions(policy, counts);
    if (status == 1 && !counts.nothingToDo)
        platform::Prompt().Ok(
            QStringLiteral("Instruction backup is complete.\nTotal instructions backup: %1\n")
                .arg(counts.added),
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
    const int userId = user->GetUserId();
    TransferPolicy policy;
    policy.progressText = QStringLiteral("Restoring instructions...");
    policy.source = {backupPath, user_id::kAllUsers, QStringLiteral("database file\n") + backupPath};
    policy.target = {mainDatabasePath, userId, QStringLiteral("main database")};
    policy.onlyOwnedCounterparts = true;
    policy.replaceQuestion = QStringLiteral("An instruction \"%1\" already exists in the system "
                                            "database.\nDo you want to replace the existing instruction?");
    policy.offerYesToAll = true;
    policy.abortQuestion = QStringLiteral("Do you want to abort the instruction restore process?");
    // The user owns what he restores; secondary users are matched to the accounts by name.
    policy.placeUsers = [users, userId](CInstruction& record, const CInstruction&) {
        record.SetPrimaryUserId(userId);
        for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
            const QString name = record.GetSecondaryUserName(slot);
            const CUserInfo* account = name.isEmpty() ? nullptr : users->FindByName(name);
            record.SetSecondaryUserId(slot, account ? account->GetUserId() : -1);
        }
        return 1;
    };
    TransferCounts counts;
    const int status = TransferInstructions(policy, counts);
    if (status == 1 && !counts.nothingToDo) {
        QString text = QStringLiteral("Instruction restore is complete.\n");
        if (counts.replaced > 0)
            text += QStringLiteral("Total instructions restored: %1\n").arg(counts.replaced);
        if (counts.added > 0)
            text += QStringLiteral("Total new instructions added: %1\n").arg(counts.added);
        platform::Prompt().Ok(text, platform::PromptIcon::Information);
    }
    return status;
}
