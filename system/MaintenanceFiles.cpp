/*
 * Resolves the native paths of a data folder's system databases and of the item-bank and test
 * files its lists name, and walks those lists. ListedFilePath strips a leading data-folder prefix
 * and hands the rest to data_paths::ResolveFile. Only a full path that fails that check gets a
 * second chance through its canonical file, which must lie inside the canonical data folder.
 * ForEachItemBank and ForEachTest open their database for all users and read rows by position
 * until the database reports the end.
 */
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
    // When Resolve finds no match, the plain concatenation in native spelling is returned, so a
    // caller always gets a path, even for a file that is not there yet.
    return data_paths::Resolve(folder, name).value_or(platform::ToNativePath(folder + name));
}

namespace {

// A full path of the file system (not a drive letter: no such path lies inside the data folder).
bool IsFullPath(const QString& storedPath) {
    return storedPath.startsWith(u'/') || storedPath.startsWith(u'\\');
}

// The file a full path names once "." and ".." parts and links are resolved, when it exists and
// lies inside the real path of the data folder; its place inside then passes the checks of a
// stored path.
std::optional<QString> RealFileInside(const QString& dataFolder, const QString& fullPath) {
    // canonicalFilePath is empty for a path that does not exist, so a missing data folder or file
    // gives no value below.
    const QString root = QFileInfo(platform::ToNativePath(dataFolder)).canonicalFilePath();
    const QString real = QFileInfo(platform::ToNativePath(fullPath)).canonicalFilePath();
    if (root.isEmpty() || real.isEmpty())
        return std::nullopt;
    // The separator keeps a sibling out: with root "/data", "/data2/x" fails against "/data/". A
    // root that already ends in "/" is left as it is.
    const QString inside = root.endsWith(u'/') ? root : root + u'/';
    if (!real.startsWith(inside))
        return std::nullopt;
    // The part below the root is checked again as a stored path, so the real file must also pass
    // Resolve's rules.
    return data_paths::Resolve(dataFolder, platform::ToStoredPath(real.mid(inside.size())));
}

} // namespace

std::optional<QString> ListedFilePath(const QString& dataFolder, const QString& storedPath,
                                      const QString& suffix) {
    QString relative = platform::ToStoredPath(storedPath);
    // Tries the folder with a separator in stored spelling, then in native spelling; only the
    // first prefix that matches is removed.
    for (const QString& prefix : {platform::ToStoredPath(platform::AppendSeparator(dataFolder)),
                                  platform::AppendSeparator(dataFolder)}) {
        // An empty prefix is skipped, because startsWith of an empty string would match every
        // path.
        if (!prefix.isEmpty() && relative.startsWith(prefix, Qt::CaseInsensitive)) {
            relative = relative.mid(prefix.size());
            break;
        }
    }
    if (auto file = data_paths::ResolveFile(dataFolder, relative, suffix))
        return file;
    // A stored path that ends in a separator gets no canonical fallback.
    if (IsFullPath(storedPath) && !storedPath.endsWith(u'\\') && !storedPath.endsWith(u'/'))
        return RealFileInside(dataFolder, storedPath + suffix);
    return std::nullopt;
}

QString DisplayedFile(const QString& storedPath, const QString& suffix) {
    return storedPath + suffix;
}

int ForEachItemBank(const QString& folder, const Visitor& visit) {
    CMidMainBankEx mainDatabase;
    int status = mainDatabase.OpenInFolder(platform::AppendSeparator(folder), user_id::kAllUsers);
    if (status != 1)
        return status;
    // Positions start at 1. A status::kNotFound past the last row ends the walk with 1, so an
    // empty database gives 1 without any visit.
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
    // completeBaseName drops only the last suffix, so "/d/a.b.MDB" gives "/d/a.b.V40".
    return info.path() + QStringLiteral("/") + info.completeBaseName() + QStringLiteral(".V40");
}

} // namespace maintenance
