#pragma once

#include <QString>
#include <QStringList>

class QFile;

namespace platform {

enum class FileError {
    None,          // done
    SourceMissing, // the file to copy or rename does not exist
    SameFile,      // source and target are one file
    TargetExists,  // the target exists and may not be replaced
    Io,            // reading, writing or renaming failed
    InUse,         // the file is open elsewhere and may not be removed
};

// The data folder is shared by the users of one group, and the administration database holds
// password hashes: what the program makes is readable and writable by its owner and its group and
// by no one else. The program runs with this file-mode mask, and files are created with read and
// write for everyone less the mask (0660); folders with read, write and search less the mask and
// the set-group-id bit (2770), so that what is made in them keeps the folder's group.
inline constexpr unsigned kSharedFileMask = 007;

// Sets the process's file-mode mask to kSharedFileMask; called once at start-up.
void UseSharedFileMask();

// Creates a folder (its parent must exist) as described above. TargetExists when something of
// that name exists already.
FileError MakeSharedFolder(const QString& path);

// The name of the group that owns the file or folder, its number when the group has no name, or
// the empty text when the file cannot be examined.
QString FileGroupName(const QString& path);

// --- Files read ---
// A file someone else can put in the data folder or hand the program (a user's settings file, an
// import file) may be a FIFO, a device or a socket rather than a file: opening one for reading can
// wait for ever for a writer, and reading one may never end. Every file the program reads is
// opened through OpenForReading: without blocking, and refused unless it is a regular file (a link
// to a regular file is followed).
enum class ReadOpen {
    Ok,         // open for reading
    Missing,    // no such file, or it could not be opened
    NotRegular, // a FIFO, device, socket or folder: refused, and the file is left closed
};

// Opens `file` (its name set) for reading as described above.
ReadOpen OpenForReading(QFile& file);

// True when `path` names a regular file (after links). Examining a FIFO never blocks.
bool IsRegularFile(const QString& path);

// The rest of an open file, but never more than cap + 1 bytes, so that a file over the cap shows
// as longer than it. What is allocated follows what the file holds, not the cap.
QByteArray ReadAtMost(QFile& file, qint64 cap);

// The text shown for a file refused because it is not a regular file.
QString NotRegularFileMessage(const QString& path);
// --- end of files read ---

// Copies a file over the target: the copy is written to a new file beside the target and renamed
// into place, so a failed copy leaves the old target whole. The target then has the mode of a new
// file, whatever the mode of the file it replaced; a link in its place is replaced, never
// followed. Copying a file onto itself is refused.
FileError CopyFileReplace(const QString& source, const QString& target);

// Copies a file to a target that must not exist yet; it is created as a new file.
FileError CopyFileNoReplace(const QString& source, const QString& target);

// Renames a file; fails with TargetExists when the target exists, as MoveFile does.
FileError RenameNoReplace(const QString& source, const QString& target);

// Creates an empty file that must not exist yet (O_EXCL), readable and writable by everyone less
// the file-mode mask.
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

// While it lives, tells other connections, of this process or of another workstation, that its
// holder has the file open: a shared lock on a byte far past any that the database engine locks,
// taken through a descriptor of its own. The lock belongs to that descriptor (an open file
// description lock), so the engine closing its own descriptors of the file does not drop it. An
// open file could not be removed on the system the program was first written for, and the item
// bank and test deletes rely on that; RemoveFileUnlessOpen asks for this mark instead.
class FileOpenMark {
public:
    explicit FileOpenMark(const QString& path);
    ~FileOpenMark();
    FileOpenMark(const FileOpenMark&) = delete;
    FileOpenMark& operator=(const FileOpenMark&) = delete;

    // False when the file could not be opened or the lock not taken (a delete holds it).
    bool IsHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// True when a FileOpenMark is held on the file, by this process or another workstation.
bool IsMarkedOpen(const QString& path);

// Removes a file unless a FileOpenMark is held on it: InUse then, and the file stays.
// SourceMissing when there is no such file, Io when the file cannot be examined or removed.
FileError RemoveFileUnlessOpen(const QString& path);

// --- Files built aside and swapped in (backup restores) ---
// Puts `replacement` in the place of `target` in one rename, while holding the exclusive form of
// the lock FileOpenMark takes, so that no connection of this process or another workstation has
// the target open when it is replaced (InUse then, and both files stay as they are). A missing
// target is simply created. SourceMissing when there is no replacement, Io when the rename fails.
FileError ReplaceFileUnlessOpen(const QString& replacement, const QString& target);
// --- end of files built aside ---

} // namespace platform
