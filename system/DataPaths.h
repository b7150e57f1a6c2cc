#pragma once

#include <QString>
#include <optional>

// Files and folders named by stored paths relative to the data folder (the item-bank and test paths
// of the database rows, the users' folders of the administration database). A stored path uses "\"
// separators; every part of it must be a plain name, so that no stored value can name a file
// outside the data folder (an absolute path, a drive or a ".." part is refused), and no part below
// the data folder may be a symbolic link (see platform::IsInsideFolderWithoutLinks). Each part is
// matched without regard to case, as the file system of the data folder does.
namespace data_paths {

// The native path of data folder + stored path, or no value when the stored path is not made of
// plain names or leads through a link. An empty stored path names the data folder itself. Trailing
// separators are allowed.
std::optional<QString> Resolve(const QString& dataFolder, const QString& storedPath);

// Resolve for stored path + suffix (such as ".MDB"): the file of an item bank or test.
std::optional<QString> ResolveFile(const QString& dataFolder, const QString& storedPath,
                                   const QString& suffix);

// The text shown for such a file in messages: data folder + stored path + suffix, as stored.
QString DisplayPath(const QString& dataFolder, const QString& storedPath, const QString& suffix);

} // namespace data_paths
