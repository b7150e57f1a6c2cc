#include "system/StartupRecovery.h"

#include "database/MidMainBankEx.h"
#include "model/ItemBank.h"
#include "model/Status.h"
#include "model/UserIds.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/DataPaths.h"
#include "system/MaintenanceFiles.h"
#include "system/MigrationSwap.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString kTemporaryFolderName = QStringLiteral("KVTEMP");
const QString kMigrationFolderName = QStringLiteral("KVMIGRATE");

int Tell(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

// The files of a system database, named as the data folder holds them.
QStringList SystemFiles(const QString& folder) {
    QStringList files;
    for (const char* name : {"Admin.MDB", "Main.MDB", "TList.MDB"})
        files << maintenance::SystemFile(folder, QString::fromLatin1(name));
    return files;
}

// The canonical path of a file, for comparing the files rows name with the files found.
QString Canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

CStartupRecovery::CStartupRecovery(QString dataFolder)
    : dataFolder_(platform::AppendSeparator(platform::ToNativePath(std::move(dataFolder)))) {}

int CStartupRecovery::Run() {
    int status = FinishMigration();
    if (status == 1)
        status = FinishCompactions();
    if (status == 1)
        status = RemoveOrphanedItemBankFiles();
    return status;
}

int CStartupRecovery::FinishCompactedFile(const QString& file, const QString& temporaryFolder) {
    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink())
        return 1;
    const QString parked =
        platform::ResolveInFolder(temporaryFolder, QFileInfo(file).fileName()).value_or(QString());
    if (parked.isEmpty() || !QFileInfo(parked).isFile())
        return 1;
    // The name as the parked file has it (the file's place is matched without regard to case).
    const QString place = QFileInfo(file).path() + u'/' + QFileInfo(parked).fileName();
    // The original is parked only once its compacted copy is complete.
    const QString copy = platform::ResolveFilePath(maintenance::CompactedCopyPath(file));
    if (QFileInfo(copy).isFile() && platform::RenameNoReplace(copy, place) == platform::FileError::None) {
        QFile::remove(parked);
        return 1;
    }
    if (platform::RenameNoReplace(parked, place) == platform::FileError::None)
        return 1;
    return Tell(QStringLiteral("Error recovering the original file %1\nto %2.").arg(parked, file),
                kNotRecovered);
}

int CStartupRecovery::FinishCompactions() {
    const QString temporaryFolder = dataFolder_ + kTemporaryFolderName;
    if (!QFileInfo(temporaryFolder).isDir() ||
        !platform::IsInsideFolderWithoutLinks(platform::StripSeparator(dataFolder_), temporaryFolder))
        return 1;
    for (const QString& file : SystemFiles(dataFolder_)) {
        const int status = FinishCompactedFile(file, temporaryFolder);
        if (status != 1)
            return status;
    }
    const auto finishListed = [&](const maintenance::ListedFile& listed) {
        const auto file =
            maintenance::ListedFilePath(dataFolder_, listed.storedPath, CBankSystem::kDatabaseExtension);
        return file ? FinishCompactedFile(*file, temporaryFolder) : 1;
    };
    for (const maintenance::Walk walk : {&maintenance::ForEachItemBank, &maintenance::ForEachTest}) {
        const int status = walk(dataFolder_, finishListed);
        if (status != 1)
            return status;
    }
    QDir().rmdir(temporaryFolder); // when nothing else is kept there
    return 1;
}

int CStartupRecovery::FinishMigration() {
    const QString folder = dataFolder_ + kMigrationFolderName;
    if (!QFileInfo(folder).isDir() ||
        !platform::IsInsideFolderWithoutLinks(platform::StripSeparator(dataFolder_), folder))
        return 1;
    // A merge running on another workstation holds its lock.
    const QString lock = folder + u'/' + CMigrationSwap::kLockName;
    if (platform::IsMarkedOpen(lock))
        return 1;
    const QString record = folder + u'/' + CMigrationSwap::kRecordName;
    const std::optional<CMigrationSwap> swap = CMigrationSwap::Read(record);
    if (!swap) {
        // Stopped before the swap: the system databases were never replaced, and the folder holds
        // nothing but copies.
        CMigrationSwap leftover;
        leftover.workingFolders << folder;
        leftover.RemoveWorkingFolders();
        return 1;
    }
    switch (swap->Complete()) {
    case CMigrationSwap::Outcome::Finished:
        platform::Prompt().Ok(
            QStringLiteral("Administrator: the migration of the previous ExambryWIN version was "
                           "interrupted while it replaced the system databases.\nIt has now been "
                           "completed."));
        return 1;
    case CMigrationSwap::Outcome::Undone:
        platform::Prompt().Ok(
            QStringLiteral("Administrator: the migration of the previous ExambryWIN version was "
                           "interrupted while it replaced the system databases.\nIt has been undone: "
                           "both installations are as they were before it. Please run it again."));
        return 1;
    case CMigrationSwap::Outcome::Stuck:
        break;
    }
    return Tell(QStringLiteral("The migration of the previous ExambryWIN version was interrupted and "
                               "cannot be completed or undone, because a system database is in use.\n"
                               "Please close ExambryWIN on every workstation and start it again."),
                kNotRecovered);
}

int CStartupRecovery::RemoveOrphanedItemBankFiles() {
    // The folder is looked at before the rows are read: a file that gets its row meanwhile is then
    // found in the rows.
    static const QRegularExpression generatedName(QStringLiteral("^I\\d{7}\\.MDB$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    // File times are the file system's own: compared with the real clock.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-kOrphanAgeSeconds);
    QStringList candidates;
    const QDir root(dataFolder_);
    for (const QString& userFolder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = root.filePath(userFolder);
        if (!platform::IsInsideFolderWithoutLinks(platform::StripSeparator(dataFolder_), folder))
            continue;
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
            if (!info.isSymLink() && generatedName.match(info.fileName()).hasMatch() &&
                info.lastModified() < written)
                candidates << info.filePath();
        }
    }
    if (candidates.isEmpty())
        return 1;
    QSet<QString> listed;
    const int status = maintenance::ForEachItemBank(dataFolder_, [&](const maintenance::ListedFile& row) {
        if (const auto file =
                maintenance::ListedFilePath(dataFolder_, row.storedPath, CBankSystem::kDatabaseExtension))
            listed.insert(Canonical(*file));
        return 1;
    });
    if (status != 1)
        return 1; // without the rows nothing is known to be an orphan
    for (const QString& file : candidates) {
        // The journal of a transaction the kill cut short goes with it.
        if (!listed.contains(Canonical(file)) &&
            platform::RemoveFileUnlessOpen(file) == platform::FileError::None)
            QFile::remove(file + QStringLiteral("-journal"));
    }
    return 1;
}
