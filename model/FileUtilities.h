#pragma once

#include <QString>

// Copying and deleting files with the program's standard messages and codes, and new file names
// that no file has yet. Paths are given in the stored form (with "\" separators) or natively.

// Flags of CopyFileChecked and DeleteDirectoryFiles: which failures are reported in a message box.
inline constexpr int kReportMissingSource = 0x01;
inline constexpr int kReportCopyFailure = 0x02;
inline constexpr int kReportDeleteFailure = 0x04;

// Results of CopyFileChecked.
inline constexpr int kCopySourceMissing = 99101;
inline constexpr int kCopyFailed = 99103;

// Copies `source` over `target` (replacing it). A failed copy leaves the old target whole; a file
// is never copied onto itself (that fails). 1, 99101 when the source does not exist, 99103 when the
// copy fails.
int CopyFileChecked(const QString& source, const QString& target, int flags);

// Deletes the files directly inside `folder` (not its subfolders, never anything outside it) and,
// with `removeFolder`, the folder itself when that leaves it empty. A folder that is a symbolic link
// is refused. Failures are reported with kReportDeleteFailure; the result is always 1.
int DeleteDirectoryFiles(const QString& folder, bool removeFolder, int flags);

// Generates new file names: prefix + seven random digits + suffix, in upper case, in a directory.
class CUniqueFileName {
public:
    static constexpr int kDefaultDigits = 7;

    void SetPrefix(const QString& prefix) { prefix_ = prefix; }
    void SetSuffix(const QString& suffix) { suffix_ = suffix; }
    void SetExtension(const QString& extension) { extension_ = extension; }
    // Stores the folder with a trailing "\" (added to the caller's text too); empty stays empty.
    void SetDirectory(QString& folder);
    const QString& GetDirectory() const { return directory_; }

    // Draws a name until directory + name + extension names no file or folder (compared without
    // regard to case), and creates that file, empty, exclusively: the name is the caller's even
    // when other workstations draw names in the same folder at the same moment. The caller copies
    // over that file or deletes it. Returns directory + name (without the extension), or the empty
    // text when no file can be created there.
    QString MakeUniquePath();
    // The name of the last path made (without directory and extension), without its first
    // character.
    QString GetNameWithoutFirstChar() const { return lastName_.mid(1); }
    const QString& GetLastName() const { return lastName_; }

private:
    QString prefix_;
    QString suffix_;
    QString extension_;
    QString directory_;
    int digits_ = kDefaultDigits;
    QString lastName_;
};
