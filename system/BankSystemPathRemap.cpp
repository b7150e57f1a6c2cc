// The path remap of a data folder: the stored paths of the users' folders, the item banks (in the
// main database and in each item bank's own information record) and the tests lose a root folder
// from their front, so that they are relative to the data folder.
#include "database/MidAdminEx.h"
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestListEx.h"
#include "model/Status.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/DataPaths.h"
#include "system/MaintenanceFiles.h"

#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <memory>

namespace {

// The spellings of the root a stored path may begin with: as given, with the other separators,
// and, when the folder exists, its real path (a data folder reached through a link was stored by
// its real path). Each ends in a separator, so that only whole folder names are removed.
QStringList RootSpellings(const QString& root) {
    QStringList spellings;
    const auto add = [&spellings](const QString& folder) {
        if (folder.isEmpty())
            return;
        for (const QString& spelling : {platform::AppendSeparator(platform::ToNativePath(folder)),
                                        platform::AppendSeparator(platform::ToStoredPath(folder))}) {
            if (!spellings.contains(spelling, Qt::CaseInsensitive))
                spellings.append(spelling);
        }
    };
    add(root);
    if (!root.isEmpty())
        add(QFileInfo(platform::ToNativePath(root)).canonicalFilePath());
    return spellings;
}

// Runs the remap of one file for every spelling of the root: 1, or the first failing status.
int RemapEverySpelling(const QString& root, const std::function<int(const QString& prefix)>& remap) {
    for (const QString& prefix : RootSpellings(root)) {
        const int status = remap(prefix);
        if (status != 1)
            return status;
    }
    return 1;
}

} // namespace

int CBankSystem::RemapUserPaths(const QString& folder, const QString& root) {
    for (const auto step : {&CBankSystem::RemapAdminUserPaths, &CBankSystem::RemapMainBankPaths,
                            &CBankSystem::RemapItemBankPaths, &CBankSystem::RemapTestListPaths}) {
        const int status = (this->*step)(folder, root);
        if (status != 1)
            return status;
    }
    return 1;
}

int CBankSystem::RemapAdminUserPaths(const QString& folder, const QString& root) {
    if (folder.isEmpty())
        return status::kInternalLogicError;
    DeleteAdminDatabase();
    platform::ProgressScope progress(QStringLiteral("Remapping all users' paths in Admin Database..."));
    const QString file = maintenance::SystemFile(folder, QStringLiteral("Admin.MDB"));
    CMidAdminEx admin;
    return RemapEverySpelling(root,
                              [&](const QString& prefix) { return admin.RemapUserPaths(file, prefix); });
}

int CBankSystem::RemapMainBankPaths(const QString& folder, const QString& root) {
    if (folder.isEmpty())
        return status::kInternalLogicError;
    DeleteMainDatabase();
    platform::ProgressScope progress(QStringLiteral("Remapping all users' paths in Main Database..."));
    const QString file = maintenance::SystemFile(folder, QStringLiteral("Main.MDB"));
    CMidMainBankEx mainDatabase;
    const int status = RemapEverySpelling(
        root, [&](const QString& prefix) { return mainDatabase.RemapBankPaths(file, prefix); });
    if (status != 1)
        return ShowMessage(QStringLiteral("Error remapping all users' paths in Main Database."), status);
    return 1;
}

int CBankSystem::RemapItemBankPaths(const QString& folder, const QString& root) {
    if (folder.isEmpty())
        return status::kInternalLogicError;
    CMidItemBankEx itemBanks;
    std::unique_ptr<platform::ProgressScope> progress;
    return maintenance::ForEachItemBank(folder, [&](const maintenance::ListedFile& listed) {
        const QString shown = data_paths::DisplayPath(folder, listed.storedPath, kDatabaseExtension);
        const QString text = QStringLiteral("Remapping the user's path in item bank '%1'...").arg(shown);
        if (!progress)
            progress = std::make_unique<platform::ProgressScope>(text);
        else
            progress->SetText(text);
        // A stored path that names no file inside the data folder is not followed.
        const auto file = maintenance::ListedFilePath(folder, listed.storedPath, kDatabaseExtension);
        const int status = file
                               ? RemapEverySpelling(root,
                                                    [&](const QString& prefix) {
                                                        return itemBanks.RemapItemBankInfoPath(*file, prefix);
                                                    })
                               : status::kFailed;
        if (status != 1)
            return ShowMessage(
                QStringLiteral("Error remapping the user's path in item bank '%1'\n%2.\nPlease "
                               "verify and try again.")
                    .arg(listed.name, shown),
                status);
        return 1;
    });
}

int CBankSystem::RemapTestListPaths(const QString& folder, const QString& root) {
    if (folder.isEmpty())
        return status::kInternalLogicError;
    DeleteTestListDatabase();
    platform::ProgressScope progress(
        QStringLiteral("Remapping all users' paths in the Test List Database..."));
    const QString file = maintenance::SystemFile(folder, QStringLiteral("TList.MDB"));
    CMidTestListEx testList;
    return RemapEverySpelling(root,
                              [&](const QString& prefix) { return testList.RemapTestPaths(file, prefix); });
}
