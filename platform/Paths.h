#pragma once

#include <QString>
#include <optional>

namespace platform {

// Stored paths (database rows, settings) keep "\" separators; the file system gets "/".
QString ToNativePath(const QString& stored);
QString ToStoredPath(const QString& native);

// A path with exactly one trailing separator added (the path's own kind: "\" unless it only has "/").
QString AppendSeparator(const QString& path);
// The path without trailing separators; a lone root separator stays.
QString StripSeparator(const QString& path);

// True for a plain file name: not empty, not "." or "..", no separator, no drive, no NUL.
bool IsPlainFileName(const QString& name);

// The native path of `name` inside `folder`: the exact name when it exists, else an entry of the
// folder whose name matches without regard to case, else the exact name (for files about to be
// created). No value when `name` is not a plain file name.
std::optional<QString> ResolveInFolder(const QString& folder, const QString& name);

// A native path whose last part is matched as ResolveInFolder does (the folders are taken as given).
QString ResolveFilePath(const QString& path);

// True when `path` lies inside `folder` once "." and ".." are resolved.
bool IsInsideFolder(const QString& folder, const QString& path);

// True when `path` lies inside `folder` (as IsInsideFolder) and neither it nor any folder between
// them is a symbolic link, so that its real path lies inside the real path of `folder` (which may
// itself be reached through links). Parts of `path` that do not exist yet pass. Every folder under
// the data folder that the program walks or deletes from must pass this check: a link placed there
// would lead the walk, or the deletion, to files elsewhere.
bool IsInsideFolderWithoutLinks(const QString& folder, const QString& path);

// The message that refuses such a link (the path as the caller shows it).
QString LinkedFolderMessage(const QString& path);

} // namespace platform
