// Compaction of the data folder's databases in place (through a ".V40" copy and the temporary
// folder "KVTEMP"), and of a chosen item-bank file into a new file.
#include "database/AdoError.h"
#include "database/AdoHelper.h"
#include "database/MidItemBankEx.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "platform/Files.h"
#include "platform/InterruptionPoint.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/MaintenanceFiles.h"
#include "system/StartupRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

// Name of the folder inside the data folder where an original database is parked while its
// compacted copy takes its place.
const QString kTemporaryFolderName = QStringLiteral("KVTEMP");

// Shows the message, then hands back the status unchanged, so a caller can report and return in
// one statement.
int Tell(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

QString TemporaryFolder(const QString& dataFolder) {
    return platform::AppendSeparator(platform::ToNativePath(dataFolder)) + kTemporaryFolderName;
}

// Makes the temporary folder (one that exists already will do): 1, or 3101 after the message. The
// files parked there are deleted, so a link in its place is refused.
int MakeTemporaryFolder(const QString& folder) {
    // The check runs on the folder's parent before anything is made, so an existing link named
    // KVTEMP is refused rather than reused.
    if (!platform::IsInsideFolderWithoutLinks(QFileInfo(folder).path(), folder))
        return Tell(platform::LinkedFolderMessage(folder), CBankSystem::kCompactionFailed);
    // The result of making the folder is not used; the isDir test below decides, which is why a
    // folder that already exists passes.
    platform::MakeSharedFolder(folder);
    if (!QFileInfo(folder).isDir())
        return Tell(QStringLiteral("Error creating a temporary directory."), CBankSystem::kCompactionFailed);
    return 1;
}

// Removes the temporary folder when it is empty.
void RemoveTemporaryFolder(const QString& folder) {
    // rmdir only removes an empty directory and its result is ignored, so a folder still holding a
    // parked original stays on disk.
    QDir().rmdir(folder);
}

QString TemporaryPath(const QString& folder, const QString& file) {
    // Only the file name of the original is kept. For example, "D:/x/KVTEMP" with
    // "D:/data/Main.MDB" gives "D:/x/KVTEMP/Main.MDB".
    return folder + QStringLiteral("/") + QFileInfo(file).fileName();
}

// The folder part of a path, with its separator.
QString FolderPart(const QString& path) {
    // Only '/' is searched for. For example, "C:/data/Main.MDB" gives "C:/data/", and a path with
    // no '/' gives an empty string.
    const qsizetype last = path.lastIndexOf(u'/');
    return last < 0 ? QString() : path.left(last + 1);
}

// Compaction of one system database: the database object holding the file is closed first.
int CompactSystemFile(const QString& dataFolder, const QString& file, const QString& progressText,
                      const std::function<void()>& closeHolder) {
    const QString copy = maintenance::CompactedCopyPath(file);
    const QString temporaryFolder = TemporaryFolder(dataFolder);
    // FinishCompactedFile runs on the file and the temporary folder before any new copy is made;
    // any failure here returns before the progress window opens or the holder is closed.
    int status = MakeTemporaryFolder(temporaryFolder);
    if (status == 1)
        status = CStartupRecovery::FinishCompactedFile(file, temporaryFolder);
    if (status != 1)
        return status;
    platform::ProgressScope progress(progressText);
    // The holder must be closed before CompactDataBase reads the file. If compaction fails, the
    // temporary folder is left in place.
    closeHolder();
    status = CAdoHelper().CompactDataBase(file, copy);
    if (status != 1)
        return Tell(QStringLiteral("Error compacting '%1'.\nPlease verify and try again.").arg(file), status);
    if (CBankSystem::SwapCompactedFile(file, copy, TemporaryPath(temporaryFolder, file)) != 1)
        return CBankSystem::kCompactionFailed;
    RemoveTemporaryFolder(temporaryFolder);
    return 1;
}

// Compaction of every listed item bank or test.
int CompactListedFiles(const QString& dataFolder, maintenance::Walk walk, const QString& progressFormat,
                       const QString& failureFormat) {
    const QString temporaryFolder = TemporaryFolder(dataFolder);
    // The progress window and the temporary folder are both created at the first listed file, so
    // an empty list shows nothing and makes no folder.
    std::unique_ptr<platform::ProgressScope> progress;
    bool folderMade = false;
    // The status returned by the walk is returned as is. Each callback returns 1 to mean the file
    // was handled.
    const int status = walk(dataFolder, [&](const maintenance::ListedFile& listed) {
        const QString shown = maintenance::DisplayedFile(listed.storedPath, CBankSystem::kDatabaseExtension);
        if (!folderMade) {
            const int made = MakeTemporaryFolder(temporaryFolder);
            if (made != 1)
                return made;
            folderMade = true;
        }
        if (!progress)
            progress = std::make_unique<platform::ProgressScope>(progressFormat.arg(shown));
        else
            progress->SetText(progressFormat.arg(shown));
        const auto file =
            maintenance::ListedFilePath(dataFolder, listed.storedPath, CBankSystem::kDatabaseExtension);
        // A stored path that names no file of the data folder is not followed.
        if (!file)
            return Tell(failureFormat.arg(listed.name, shown), CBankSystem::kCompactionFailed);
        if (CStartupRecovery::FinishCompactedFile(*file, temporaryFolder) != 1)
            return CBankSystem::kCompactionFailed;
        const QString copy = maintenance::CompactedCopyPath(*file);
        const int compacted = CAdoHelper().CompactDataBase(*file, copy);
        // A file locked with another password is not swapped and still counts as success.
        if (compacted == ado::DB_SEC_E_AUTH_FAILED)
            return 1; // another database password: left as it is
        if (compacted != 1)
            return Tell(failureFormat.arg(listed.name, shown), compacted);
        if (CBankSystem::SwapCompactedFile(*file, copy, TemporaryPath(temporaryFolder, *file)) != 1)
            return CBankSystem::kCompactionFailed;
        return 1;
    });
    // The folder is removed only when it was made and the whole walk returned 1.
    if (status == 1 && folderMade)
        RemoveTemporaryFolder(temporaryFolder);
    return status;
}

} // namespace

int CBankSystem::CompactSystemDatabases() {
    // Steps run in this order: main, test list, tests, item banks, then admin. The first status
    // other than 1 stops the remaining steps.
    for (const auto step : {&CBankSystem::CompactMainDatabase, &CBankSystem::CompactTestListDatabase,
                            &CBankSystem::CompactAllTests, &CBankSystem::CompactAllItemBanks,
                            &CBankSystem::CompactAdminDatabase}) {
        const int status = (this->*step)();
        if (status != 1)
            return status;
    }
    return 1;
}

int CBankSystem::CompactMainDatabase() {
    if (systemFolder_.isEmpty())
        return status::kInternalLogicError;
    const QString file = maintenance::SystemFile(systemFolder_, QStringLiteral("Main.MDB"));
    return CompactSystemFile(dataFolder_, file, QStringLiteral("Compacting main bank '%1'...").arg(file),
                             [this] { DeleteMainDatabase(); });
}

int CBankSystem::CompactTestListDatabase() {
    if (systemFolder_.isEmpty())
        return status::kInternalLogicError;
    const QString file = maintenance::SystemFile(systemFolder_, QStringLiteral("TList.MDB"));
    return CompactSystemFile(dataFolder_, file, QStringLiteral("Compacting test list '%1'...").arg(file),
                             [this] { DeleteTestListDatabase(); });
}

int CBankSystem::CompactAdminDatabase() {
    if (systemFolder_.isEmpty())
        return status::kInternalLogicError;
    const QString file = maintenance::SystemFile(systemFolder_, QStringLiteral("Admin.MDB"));
    // The id is read before the admin database is closed, so currentUser_ can be found again in
    // userArray_ afterwards. closed records whether the close actually ran, since
    // CompactSystemFile can fail before calling it.
    const int userId = CurrentUserId();
    bool closed = false;
    const int status =
        CompactSystemFile(dataFolder_, file, QStringLiteral("Compacting admin bank '%1'...").arg(file), [&] {
            closed = true;
            DeleteAdminDatabase();
        });
    // If userArray_ is null, currentUser_ keeps its earlier value.
    if (closed && userArray_)
        currentUser_ = userArray_->FindById(userId);
    return status;
}

int CBankSystem::CompactAllTests() {
    if (dataFolder_.isEmpty())
        return status::kInternalLogicError;
    return CompactListedFiles(
        dataFolder_, &maintenance::ForEachTest, QStringLiteral("Compacting test '%1'..."),
        QStringLiteral("Error compacting test '%1'\n%2.\nPlease verify and try again."));
}

int CBankSystem::CompactAllItemBanks() {
    if (dataFolder_.isEmpty())
        return status::kInternalLogicError;
    return CompactListedFiles(
        dataFolder_, &maintenance::ForEachItemBank, QStringLiteral("Compacting item bank '%1'..."),
        QStringLiteral("Error compacting item bank '%1'\n%2.\nPlease verify and try again."));
}

int CBankSystem::SwapCompactedFile(const QString& file, const QString& copy, const QString& temporary) {
    // Step one parks the original under the temporary path; if that rename fails, nothing has
    // moved yet.
    if (platform::RenameNoReplace(file, temporary) != platform::FileError::None)
        return Tell(
            QStringLiteral("Error saving %1\nto temporary directory %2.\nPlease verify and try again.")
                .arg(file, FolderPart(temporary)),
            kCompactedFileNotSwapped);
    // At this point the original is parked and nothing stands at its path.
    platform::InterruptionPoint("compaction-original-parked");
    // Step two moves the compacted copy into place. Only on success is the parked original
    // deleted.
    if (platform::RenameNoReplace(copy, file) == platform::FileError::None) {
        QFile::remove(temporary);
        return 1;
    }
    // If the copy could not be moved in, the original is moved back from the temporary folder.
    // When that also fails, the message asks the user to restore it by hand.
    if (platform::RenameNoReplace(temporary, file) != platform::FileError::None)
        return Tell(
            QStringLiteral("Error recovering the original file %1\nto %2.Please mannually copy it back "
                           "to %3 before retry again.")
                .arg(temporary, FolderPart(file), FolderPart(file)),
            kCompactedFileNotSwapped);
    // Every failure in this method returns kCompactedFileNotSwapped.
    return Tell(QStringLiteral("Error renaming %1\nto %2.Please verify and try again.").arg(copy, file),
                kCompactedFileNotSwapped);
}

int CBankSystem::CompactItemBankFromFile(const QString& source, const QString& target) {
    // The source is compacted into a new target file. A duplicate-data-source status is returned
    // without any message, while E_FAIL gets its own message listing possible causes.
    const int status = CAdoHelper().CompactDataBase(source, target);
    if (status == ado::DB_E_DUPLICATEDATASOURCE)
        return status;
    if (status == ado::E_FAIL)
        return Tell(
            QStringLiteral("Error opening the source database file\n'%1' for compacting.\nPlease verify "
                           "and try again.\n\nPossible causes: The file may be currently opened or the "
                           "file may be corrupt.")
                .arg(source),
            status);
    if (status != 1)
        return Tell(QStringLiteral("Error compacting '%1'. Please verify and try again.").arg(source),
                    status);
    CMidItemBankEx itemBank;
    // The upgrades are applied to the compacted target, not to the source: first the misc table,
    // then the fields. Each step stops the method when it fails.
    int upgraded = itemBank.Upgrade4XAddMiscTable(target);
    if (upgraded != 1)
        return Tell(QStringLiteral("Error adding new table to %1.").arg(target), upgraded);
    upgraded = itemBank.Upgrade4XAddFields(target);
    if (upgraded != 1)
        return Tell(QStringLiteral("Error adding new fields to %1.").arg(target), upgraded);
    return 1;
}
