/*
 * Converts between stored paths, which use backslashes, and native ones, which use forward
 * slashes. When the exact name is not found, file names are looked up ignoring case. The folder
 * checks compare cleaned absolute paths, and the stricter one walks each part below the folder to
 * refuse links.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString ToNativePath(const QString& stored) {
    QString native = stored;
    native.replace(u'\\', u'/');
    return native;
}

QString ToStoredPath(const QString& native) {
    QString stored = native;
    stored.replace(u'/', u'\\');
    return stored;
}

QString AppendSeparator(const QString& path) {
    if (path.endsWith(u'\\') || path.endsWith(u'/'))
        return path;
    // The separator added matches the path's own: "a/b" gets '/', while "a\b" or "a" gets '\'.
    const bool slashOnly = path.contains(u'/') && !path.contains(u'\\');
    return path + (slashOnly ? u'/' : u'\\');
}

QString StripSeparator(const QString& path) {
    QString out = path;
    // At least one character is kept, so a root such as "/" stays.
    while (out.size() > 1 && (out.endsWith(u'\\') || out.endsWith(u'/')))
        out.chop(1);
    return out;
}

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() == 0)
            return false;
    return true;
}

std::optional<QString> ResolveInFolder(const QString& folder, const QString& name) {
    if (!IsPlainFileName(name))
        return std::nullopt;
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    // The exact name is tried first, then the first entry equal to it ignoring case, and otherwise
    // the exact path, so a new file gets the name asked for.
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return exact;
}

QString ResolveFilePath(const QString& path) {
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const auto resolved = ResolveInFolder(info.path(), info.fileName());
    // Only the last part is matched ignoring case; the folders above it are used as spelled.
    return resolved ? *resolved : path;
}

namespace {

// The parts of `path` below `folder` once both are absolute and "." and ".." are resolved; no value
// when the path does not lie inside the folder.
std::optional<QStringList> PartsInsideFolder(const QString& folder, const QString& path, QString& base) {
    base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString target = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    // The prefix must be the folder plus '/', so "/data2" is not inside "/data", and the folder
    // itself does not count as inside.
    if (!target.startsWith(base + u'/') || target.size() <= base.size() + 1)
        return std::nullopt;
    return target.mid(base.size() + 1).split(u'/', Qt::SkipEmptyParts);
}

} // namespace

bool IsInsideFolder(const QString& folder, const QString& path) {
    QString base;
    return PartsInsideFolder(folder, path, base).has_value();
}

bool IsInsideFolderWithoutLinks(const QString& folder, const QString& path) {
    QString current;
    const auto parts = PartsInsideFolder(folder, path, current);
    if (!parts)
        return false;
    // Each part below the folder in turn; a dangling link counts as a link too.
    for (const QString& part : *parts) {
        current += u'/' + part;
        const QFileInfo info(current);
        if (info.isSymLink())
            return false;
        // Once a part does not exist, nothing below it can be a link, so the rest is not examined.
        if (!info.exists())
            return true;
    }
    return true;
}

QString LinkedFolderMessage(const QString& path) {
    return QStringLiteral("The folder \"%1\" is a symbolic link, or lies behind one.\nExambry reads and "
                          "deletes files only in the data folder's own folders, never through a link.\n"
                          "Please replace the link by a folder.")
        .arg(path);
}

} // namespace platform
