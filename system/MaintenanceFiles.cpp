#include "system/MaintenanceFiles.h"

#include "database/MidMainBankEx.h"
#include "database/MidTestList.h"
#include "model/ItemBank.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserIds.h"
#include "platform/Paths.h"
#include "system/DataPaths.h"

#include <QFileInfo>

namespace maintenance {

QString SystemFile(const QString& folder, const QString& name) {
    return data_paths::Resolve(folder, name).value_or(platform::ToNativePath(folder + name));
}

std::optional<QString> ListedFilePath(const QString& dataFolder, const QString& storedPath,
                                      const QString& suffix) {
    QString relative = platform::ToStoredPath(storedPath);
    for (const QString& prefix : {platform::ToStoredPath(platform::AppendSeparator(dataFolder)),
                                  platform::AppendSeparator(dataFolder)}) {
        if (!prefix.isEmpty() && relative.startsWith(prefix, Qt::CaseInsensitive)) {
            relative = relative.mid(prefix.size());
            break;
        }
    }
    return data_paths::ResolveFile(dataFolder, relative, suffix);
}

QString DisplayedFile(const QString& storedPath, const QString& suffix) {
    return storedPath + suffix;
}

int ForEachItemBank(const QString& folder, const Visitor& visit) {
    CMidMainBankEx mainDatabase;
    int status = mainDatabase.OpenInFolder(platform::AppendSeparator(folder), user_id::kAllUsers);
    if (status != 1)
        return status;
    for (int position = 1;; ++position) {
        CItemBank itemBank;
        status = mainDatabase.GetMainBankRecord(position, itemBank);
        if (status == status::kNotFound)
            return 1;
        if (status != 1)
            return status;
        status = visit({itemBank.GetName(), itemBank.GetPath()});
        if (status != 1)
            return status;
    }
}

int ForEachTest(const QString& folder, const Visitor& visit) {
    CMidTestList testList;
    int status = testList.OpenInFolder(platform::AppendSeparator(folder), user_id::kAllUsers);
    if (status != 1)
        return status;
    for (int position = 1;; ++position) {
        CTest test;
        status = testList.GetTestListRecord(position, test);
        if (status == status::kNotFound)
            return 1;
        if (status != 1)
            return status;
        status = visit({test.GetName(), test.GetPath()});
        if (status != 1)
            return status;
    }
}

QString CompactedCopyPath(const QString& file) {
    const QFileInfo info(file);
    return info.path() + QStringLiteral("/") + info.completeBaseName() + QStringLiteral(".V40");
}

} // namespace maintenance
