// Item-bank backup files (".bkp"): a consistent copy of an item bank's database marked with the
// user who made it and, optionally, the hash of a protection password; added back as a new item
// bank of the user or put in the place of the user's item bank of the same name.
//
// An open item bank is never copied byte for byte: the copy is the database engine's own snapshot,
// made into a file beside the target that is renamed over it only when complete. A replaced item
// bank is likewise built beside its file and swapped in only while no connection has it open.
#include "database/AdoHelper.h"
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "model/FileUtilities.h"
#include "model/ItemBank.h"
#include "model/PasswordHash.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/UserInfo.h"
#include "platform/Files.h"
#include "platform/InterruptionPoint.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/ChosenFiles.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace {

constexpr int kAllFieldGroups = CMidMainBank::kItemBankAllFields;
// IBINFO of files made before the secondary users 2 to 5.
constexpr int kColumnsBeforeSecondaryUsers = 27;

int Tell(const QString& text, int status, platform::PromptIcon icon = platform::PromptIcon::Warning) {
    platform::Prompt().Ok(text, icon);
    return status;
}

// The generic failure message that follows the messages of a failed backup, add or restore.
void TellGenericFailure() {
    platform::Prompt().Ok(CBankSystem::kGenericFailureMessage, platform::PromptIcon::Error);
}

// A new file in the folder of `file`, made empty and kept for the caller: empty when none can be made.
QString FileBeside(const QString& file, const QString& prefix) {
    CUniqueFileName names;
    names.SetPrefix(prefix);
    names.SetExtension(QStringLiteral(".TMP"));
    QString folder = QFileInfo(file).absolutePath() + u'/';
    names.SetDirectory(folder);
    const QString path = names.MakeUniquePath();
    return path.isEmpty() ? QString() : platform::ToNativePath(path + QStringLiteral(".TMP"));
}

} // namespace

bool CBankSystem::IsItemBankBackupPath(const QString& path) {
    return path.right(4).compare(QStringLiteral(".bkp"), Qt::CaseInsensitive) == 0;
}

bool CBankSystem::CheckBackupPassword(const QString& typed, const QString& stored) {
    return password::CheckPassword(typed, stored);
}

int CBankSystem::BackupItemBank(CItemBank* itemBank, const QString& target, const QString& backupPassword) {
    if (!itemBank || !currentUser_ || !midMainBankEx_)
        return status::kInternalLogicError;
    const QString source = ItemBankFile(*itemBank);
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        Tell(QStringLiteral("The file %1 does not exist.\n").arg(DisplayedItemBankFile(*itemBank)),
             kItemBankFileMissing, platform::PromptIcon::Error);
        TellGenericFailure();
        return kItemBankFileMissing;
    }
    // The engine's snapshot of the file, into a file beside the target that replaces it whole.
    const QString aside = FileBeside(target, QStringLiteral("B"));
    if (aside.isEmpty() || !QFile::remove(aside)) {
        Tell(
            QStringLiteral("The Backup procedure is not complete because the folder of %1 cannot be written.")
                .arg(target),
            kCopyFailed, platform::PromptIcon::Information);
        TellGenericFailure();
        return kCopyFailed;
    }
    // Until it is complete and marked, the copy keeps its temporary name; any failure removes it.
    const chosen_files::ScopeExit removeAside([&aside] { QFile::remove(aside); });
    int status = CAdoHelper().CompactDataBase(source, aside);
    if (status != 1) {
        Tell(QStringLiteral(
                 "The Backup procedure is not complete because the item bank %1 could not be copied.")
                 .arg(source),
             kCopyFailed, platform::PromptIcon::Information);
        TellGenericFailure();
        return kCopyFailed;
    }
    platform::InterruptionPoint("item-bank-backup-copied");
    status = CMidItemBank().UpdateBackUpItemBankWithPassword(backupPassword, currentUser_->GetName(),
                                                             currentUser_->GetUserId(), aside);
    if (status != 1) {
        Tell(QStringLiteral("Error updating information to ") + target, status, platform::PromptIcon::Error);
        TellGenericFailure();
        return status == 0 ? kBackupInfoNotWritten : status;
    }

    itemBank->StampDates(CItemBank::kDateAccessed | CItemBank::kDateLastDuplicated);
    status = midMainBankEx_->UpdateMainBankRecordWithRetry(*itemBank, kAllFieldGroups);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error updating item bank information to main database."), status);
    status = itemBank->IsOpen() && itemBank->GetDatabase()
                 ? itemBank->GetDatabase()->UpdateItemBankInfoWithRetry(*itemBank, kAllFieldGroups)
                 : CMidItemBank().UpdateItemBankInfoInFile(source, *itemBank);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error updating item bank information to %1.").arg(source), status);
    // One rename puts the marked copy in place of an earlier backup of that name.
    std::error_code renamed;
    std::filesystem::rename(QFile::encodeName(aside).toStdString(), QFile::encodeName(target).toStdString(),
                            renamed);
    if (renamed) {
        Tell(
            QStringLiteral("The Backup procedure is not complete because %1 cannot be replaced.").arg(target),
            kCopyFailed, platform::PromptIcon::Information);
        TellGenericFailure();
        return kCopyFailed;
    }
    return 1;
}

int CBankSystem::CheckItemBankBackupAccess(const CItemBank& backupInfo) const {
    if (!backupInfo.GetPassword().isEmpty())
        return kBackupPasswordAsked;
    if (currentUser_ &&
        currentUser_->GetName().compare(backupInfo.GetPrimaryLoginName(), Qt::CaseInsensitive) == 0)
        return 1;
    return Tell(
        QStringLiteral("You have no access right to add the selected item bank.\nContact test owner or "
                       "your administrator to establish\naccess rights and try again."),
        kNoBackupAccess, platform::PromptIcon::Error);
}

std::unique_ptr<CItemBank> CBankSystem::NewItemBankFromBackup(const CItemBank& backupInfo) const {
    auto itemBank = std::make_unique<CItemBank>();
    itemBank->CopyFrom(backupInfo, true);
    itemBank->SetId(0);
    itemBank->SetPrimaryUserId(CurrentUserId());
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        itemBank->SetSecondaryUserId(slot, -1);
    itemBank->SetPrimaryLoginName(currentUser_ ? currentUser_->GetName() : QString());
    itemBank->UpdateAccessState(CurrentUserId());
    itemBank->SetPassword(QString());
    itemBank->SetPath(currentUser_ ? currentUser_->GetUserPath() : QString());
    return itemBank;
}

int CBankSystem::AssignNewItemBankFile(CItemBank& itemBank) const {
    CUniqueFileName names;
    names.SetPrefix(QStringLiteral("I"));
    names.SetExtension(kDatabaseExtension);
    QString folder = dataFolder_ + (currentUser_ ? currentUser_->GetUserPath() : QString());
    names.SetDirectory(folder);
    const QString path = names.MakeUniquePath();
    if (path.isEmpty())
        return ShowMessage(QStringLiteral("Error getting a unique file name for the item bank."),
                           kCopyFailed);
    // Only a leading data folder is taken off.
    itemBank.SetPath((path.startsWith(dataFolder_) ? path.mid(dataFolder_.size()) : path).toUpper());
    itemBank.SetBaseName(names.GetNameWithoutFirstChar());
    return 1;
}

int CBankSystem::AddItemBankFromBackupFile(const QString& backupPath, std::unique_ptr<CItemBank> itemBank,
                                           CItemBank** added) {
    if (added)
        *added = nullptr;
    if (!itemBank || !midMainBankEx_ || !itemBankArray_)
        return status::kInternalLogicError;
    platform::ProgressScope progress(QStringLiteral("Adding Item Bank \"%1\"...").arg(itemBank->GetName()));
    const QString target = ItemBankFile(*itemBank);
    const auto dropFile = [&target] { QFile::remove(target); };
    // The backup records when it was added: one that cannot be written is refused before anything
    // is made.
    int status = CheckBackupFileWritable(backupPath);
    if (status != 1 || target.isEmpty()) {
        dropFile();
        return status != 1 ? status : static_cast<int>(kItemBankFileMissing);
    }
    QFile::remove(target); // the empty file that reserved the name
    status = CompactItemBankFromFile(backupPath, target);
    if (status != 1) {
        dropFile();
        Tell(QStringLiteral("Error adding new item bank \"%1\"\nfrom %2.\n")
                 .arg(itemBank->GetName(), backupPath),
             status);
        TellGenericFailure();
        return status;
    }
    // The secondary users 2 to 5 go into the new file; the user's backup stays as it is.
    CMidItemBankEx upgrader;
    if (upgrader.GetItemBankInfoFieldCount(target) <= kColumnsBeforeSecondaryUsers) {
        status = upgrader.Upgrade65AddSecondaryUsers(target, false);
        if (status != 1) {
            dropFile();
            return ShowMessage(
                QStringLiteral("Error adding new fields to %1 to adjust for Version 6.5 Upgrade.")
                    .arg(target),
                status);
        }
    }
    itemBank->StampDates(CItemBank::kDateLastAdded);
    status = midMainBankEx_->CreateItemBankWithRetry(*itemBank);
    if (status != 1) {
        dropFile();
        return ShowMessage(QStringLiteral("Error adding new item bank information to main database."),
                           status);
    }
    itemBank->SetReserved(itemBank->GetReserved() != 0 ? CItemBank::kCurrentFormat : 0);
    status = midMainBankEx_->UpdateMainBankRecordWithRetry(*itemBank, kAllFieldGroups);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error updating item bank information to main database."), status);
    status = CMidItemBank().UpdateItemBankInfoInFile(target, *itemBank);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error updating item bank information to %1.").arg(target), status);
    status = CMidItemBankEx().StampItemBankInfoDatesInFile(backupPath, *itemBank, CItemBank::kDateLastAdded);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error updating item bank information to %1.").arg(backupPath),
                           status);
    CItemBank* stored = itemBank.get();
    itemBankArray_->Add(std::move(itemBank));
    if (added)
        *added = stored;
    return 1;
}

int CBankSystem::ReplaceItemBankFromBackupFile(const QString& backupPath, const CItemBank& backupInfo) {
    if (!midMainBankEx_ || !itemBankArray_)
        return status::kInternalLogicError;
    CItemBank* existing = itemBankArray_->FindByNameAndOwner(backupInfo.GetName(), CurrentUserId());
    if (!existing)
        return ShowMessage(
            QStringLiteral("Error locating item bank \"%1\"\nin the main database. (Internal Logic "
                           "error)")
                .arg(backupInfo.GetName()),
            status::kInternalLogicError);
    platform::ProgressScope progress(
        QStringLiteral("Replacing Item Bank \"%1\"...").arg(existing->GetName()));
    int status = CloseItemBank(existing);
    if (status != 1)
        return status;
    existing->DeleteObjectives();
    const QString target = ItemBankFile(*existing);
    if (target.isEmpty())
        return ShowMessage(QStringLiteral("Item Bank %1 is not found.").arg(DisplayedItemBankFile(*existing)),
                           kItemBankFileMissing);

    // The new contents are built beside the item bank's file and take its place in one rename, and
    // only while no workstation has the file open: a failure leaves the item bank as it was.
    const QString aside = FileBeside(target, QStringLiteral("R"));
    const chosen_files::ScopeExit removeAside([&aside] {
        if (!aside.isEmpty())
            QFile::remove(aside);
    });
    if (!aside.isEmpty())
        QFile::remove(aside);
    status = aside.isEmpty() ? static_cast<int>(kCopyFailed) : CompactItemBankFromFile(backupPath, aside);
    if (status == 1) {
        switch (platform::ReplaceFileUnlessOpen(aside, target)) {
        case platform::FileError::None:
            break;
        case platform::FileError::InUse:
            platform::Prompt().Ok(
                QStringLiteral("The item bank \"%1\" is in use by another user.").arg(existing->GetName()));
            status = kItemBankInUse;
            break;
        default:
            status = kCopyFailed;
            break;
        }
    }
    if (status != 1) {
        Tell(QStringLiteral("Error restoring the item bank \"%1\"\nfrom %2\nto %3\n")
                 .arg(existing->GetName(), backupPath, target),
             status);
        TellGenericFailure();
        return status;
    }

    existing->SetDescription(backupInfo.GetDescription());
    existing->SetPublicUse(backupInfo.GetPublicUse());
    existing->SetObjectiveCount(backupInfo.GetObjectiveCount());
    existing->SetQuestionCount(backupInfo.GetQuestionCount());
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        existing->SetSecondaryUserId(slot, backupInfo.GetSecondaryUserId(slot));
    existing->SetDateCreated(backupInfo.GetDateCreated());
    existing->SetDateModified(backupInfo.GetDateModified());
    existing->SetDateAccessed(backupInfo.GetDateAccessed());
    for (int category = 1; category <= CItemBank::kAttributeCount; ++category)
        existing->SetAttributeIndex(category, backupInfo.GetAttributeIndex(category));
    existing->SetDateLastDuplicated(backupInfo.GetDateLastDuplicated());
    existing->SetDateLastAdded(backupInfo.GetDateLastAdded());
    existing->SetMaskMode(backupInfo.GetMaskMode());
    existing->SetReserved(backupInfo.GetReserved());
    existing->SetPassword(QString());

    existing->StampDates(CItemBank::kDateAccessed | CItemBank::kDateLastAdded);
    status = midMainBankEx_->UpdateMainBankRecordWithRetry(*existing, kAllFieldGroups);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error updating item bank information to main database."), status);
    status = CMidItemBank().UpdateItemBankInfoInFile(target, *existing);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error updating item bank information to %1.").arg(target), status);
    return 1;
}
