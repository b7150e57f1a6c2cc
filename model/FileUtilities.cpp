/*
 * Wraps platform file calls with the program's message texts and result codes, and draws file
 * names not yet taken. A failure is shown only when the caller's flags include its report bit;
 * silent callers still get the code. CUniqueFileName keeps prefix, suffix, extension, directory
 * and digit count between calls. Its setters come before MakeUniquePath, which records the name it
 * made in lastName_.
 */
#include "model/FileUtilities.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// Enough draws to get past any number of names taken in one folder; more means the folder cannot
// take a new file.
constexpr int kMaxDraws = 1000;

void Report(int flags, int flag, const QString& text) {
    if (flags & flag)
        platform::Prompt().Ok(text);
}

QString Native(const QString& path) {
    return platform::ToNativePath(path);
}

} // namespace

int CopyFileChecked(const QString& source, const QString& target, int flags) {
    const platform::FileError error = platform::CopyFileReplace(Native(source), Native(target));
    if (error == platform::FileError::None)
        return 1;
    // A missing source has its own code and report flag. Every other error falls through to
    // kCopyFailed.
    if (error == platform::FileError::SourceMissing) {
        Report(
            flags, kReportMissingSource,
            QStringLiteral("Source file '%1' is not found for duplication.\nPlease verify and try again.\n\n")
                .arg(source));
        return kCopySourceMissing;
    }
    Report(
        flags, kReportCopyFailure,
        QStringLiteral("Error copying source file %1\nto target file '%2'.\nPlease verify and try again.\n\n"
                       "Possible causes: The file(s) may be opened or the file path(s) may be invalid.")
            .arg(source, target));
    return kCopyFailed;
}

int DeleteDirectoryFiles(const QString& folder, bool removeFolder, int flags) {
    // An empty folder name does nothing and still returns 1, like every other path through here.
    if (folder.isEmpty())
        return 1;
    const QString native = Native(folder);
    // The files behind a link are not the folder's own.
    if (QFileInfo(platform::StripSeparator(native)).isSymLink()) {
        Report(flags, kReportDeleteFailure, platform::LinkedFolderMessage(folder));
        return 1;
    }
    if (!QFileInfo(native).isDir())
        return 1;
    const platform::DeleteResult result = platform::DeleteFilesInFolder(native);
    for (const QString& path : result.failedPaths)
        Report(flags, kReportDeleteFailure,
               QStringLiteral(
                   "Error deleting file %1.\nPossible causes: The file may be opened or the file path "
                   "may be invalid.")
                   .arg(platform::ToStoredPath(path)));
    // QDir::rmdir removes only an empty folder, so a file that failed to delete above also makes
    // this step fail and report.
    if (removeFolder && !QDir().rmdir(native))
        Report(flags, kReportDeleteFailure,
               QStringLiteral(
                   "Error deleting directory %1.\nPossible causes: The directory may contain files or "
                   "subdirectories, \nor the path may be invalid.")
                   .arg(folder));
    return 1;
}

void CUniqueFileName::SetDirectory(QString& folder) {
    if (!folder.isEmpty() && !folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    directory_ = folder;
}

QString CUniqueFileName::MakeUniquePath() {
    const QString folder = Native(directory_.isEmpty() ? QStringLiteral(".") : directory_);
    // limit is 10 to the power digits_; with 7 digits the draws run 0..9999999.
    const quint32 limit = [this] {
        quint32 n = 1;
        for (int i = 0; i < digits_; ++i)
            n *= 10;
        return n;
    }();
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const quint32 number = QRandomGenerator::global()->bounded(limit);
        // Zero padding keeps every name the same length: prefix "t" and number 42 give "T0000042".
        const QString name =
            (prefix_ + QStringLiteral("%1").arg(number, digits_, 10, QLatin1Char('0')) + suffix_).toUpper();
        const std::optional<QString> resolved = platform::ResolveInFolder(folder, name + extension_);
        if (!resolved)
            return {}; // the prefix or suffix holds a separator
        // A dangling link fails exists() yet still holds the name, so it is skipped too.
        if (QFileInfo::exists(*resolved) || QFileInfo(*resolved).isSymLink())
            continue;
        const platform::FileError created = platform::CreateNewFile(QDir(folder).filePath(name + extension_));
        // Another process taking the name between the check and the creation shows up as
        // TargetExists, and a new draw follows.
        if (created == platform::FileError::TargetExists)
            continue;
        if (created != platform::FileError::None)
            return {};
        lastName_ = name;
        return directory_ + name;
    }
    // After kMaxDraws taken names the folder counts as unable to take a new file.
    return {};
}
