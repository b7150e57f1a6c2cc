#pragma once

#include <QString>
#include <QStringList>

namespace platform {

enum class FileError {
    None,          // done
    SourceMissing, // the file to copy or rename does not exist
    SameFile,      // source and target are one file
    TargetExists,  // the target exists and may not be replaced
    Io,            // reading, writing or renaming failed
};

// Copies a file over the target: the copy is written to a temporary file beside the target and
// renamed into place, so a failed copy leaves the old target whole. Copying a file onto itself
// is refused.
FileError CopyFileReplace(const QString& source, const QString& target);

// Copies a file to a target that must not exist yet.
FileError CopyFileNoReplace(const QString& source, const QString& target);

// Renames a file; fails with TargetExists when the target exists, as MoveFile does.
FileError RenameNoReplace(const QString& source, const QString& target);

// Creates an empty file that must not exist yet (O_EXCL).
FileError CreateNewFile(const QString& path);

struct DeleteResult {
    int deleted = 0;
    int failed = 0;
    QStringList failedPaths; // the files that could not be deleted
    bool ok() const { return failed == 0; }
};

// Deletes the files (not folders) directly inside `folder` whose names match the wildcard
// pattern ("*", "*.tmp"), without recursing and without following links out of it.
DeleteResult DeleteFilesInFolder(const QString& folder, const QString& pattern = QStringLiteral("*"));

} // namespace platform
