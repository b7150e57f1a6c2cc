/*
 * Turns stored paths into native paths under a data folder. Resolve walks the path one
 * backslash-separated part at a time with platform::ResolveInFolder, then refuses the result if it
 * leads through a link below the root. ResolveFile first refuses a path that ends in a separator,
 * then adds its suffix and resolves the result. DisplayPath only joins the texts for messages.
 */
#include "system/DataPaths.h"

#include "platform/Paths.h"

#include <QDir>
#include <QStringList>

namespace data_paths {

std::optional<QString> Resolve(const QString& dataFolder, const QString& storedPath) {
    if (dataFolder.isEmpty())
        return std::nullopt;
    QString parts = platform::ToStoredPath(storedPath);
    // Trailing separators are dropped, so "U1\" resolves like "U1" and a path made only of
    // separators names the data folder itself.
    while (parts.endsWith(u'\\'))
        parts.chop(1);
    const QString root = platform::StripSeparator(platform::ToNativePath(dataFolder));
    if (parts.isEmpty())
        return root;
    QString current = root;
    // Each part must resolve inside the folder reached so far, and the first part that does not
    // ends the walk with no value.
    for (const QString& part : parts.split(u'\\')) {
        const auto resolved = platform::ResolveInFolder(current, part);
        if (!resolved)
            return std::nullopt;
        current = *resolved;
    }
    // A link would lead whatever opens, writes or deletes the file to a place elsewhere.
    if (!platform::IsInsideFolderWithoutLinks(root, current))
        return std::nullopt;
    return current;
}

std::optional<QString> ResolveFile(const QString& dataFolder, const QString& storedPath,
                                   const QString& suffix) {
    // A path ending in a separator would name a folder, and with the suffix appended it would
    // become a different name, so it is refused before the suffix is added.
    if (storedPath.isEmpty() || storedPath.endsWith(u'\\') || storedPath.endsWith(u'/'))
        return std::nullopt;
    return Resolve(dataFolder, storedPath + suffix);
}

QString DisplayPath(const QString& dataFolder, const QString& storedPath, const QString& suffix) {
    return dataFolder + storedPath + suffix;
}

} // namespace data_paths
