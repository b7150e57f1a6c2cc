#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool SameFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CopyData(QFile& in, QIODevice& out) {
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (out.write(buffer, n) != n)
            return false;
    }
}

} // namespace

FileError CopyFileReplace(const QString& source, const QString& target) {
    QFile in(source);
    if (!QFileInfo(source).isFile())
        return FileError::SourceMissing;
    if (SameFile(source, target))
        return FileError::SameFile;
    if (!in.open(QIODevice::ReadOnly))
        return FileError::Io;
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return FileError::Io;
    if (!CopyData(in, out)) {
        out.cancelWriting();
        return FileError::Io;
    }
    return out.commit() ? FileError::None : FileError::Io;
}

FileError CopyFileNoReplace(const QString& source, const QString& target) {
    QFile in(source);
    if (!QFileInfo(source).isFile())
        return FileError::SourceMissing;
    if (!in.open(QIODevice::ReadOnly))
        return FileError::Io;
    const FileError created = CreateNewFile(target);
    if (created != FileError::None)
        return created;
    QFile out(target);
    const bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && CopyData(in, out) && out.flush();
    out.close();
    if (!ok) {
        QFile::remove(target);
        return FileError::Io;
    }
    return FileError::None;
}

FileError RenameNoReplace(const QString& source, const QString& target) {
    if (!QFileInfo::exists(source) && !QFileInfo(source).isSymLink())
        return FileError::SourceMissing;
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return FileError::None;
    if (errno == EEXIST)
        return FileError::TargetExists;
    if (errno != EINVAL && errno != ENOSYS)
        return FileError::Io;
    // The file system cannot rename without replacing: check, then rename.
    if (QFileInfo::exists(target))
        return FileError::TargetExists;
    return ::rename(from.constData(), to.constData()) == 0 ? FileError::None : FileError::Io;
}

FileError CreateNewFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? FileError::TargetExists : FileError::Io;
    ::close(fd);
    return FileError::None;
}

DeleteResult DeleteFilesInFolder(const QString& folder, const QString& pattern) {
    DeleteResult result;
    const QDir dir(folder);
    if (!dir.exists()) {
        result.failed = 1;
        return result;
    }
    const QFileInfoList entries =
        dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is removed as a link; its target is never touched.
        if (QFile::remove(entry.filePath()))
            ++result.deleted;
        else {
            ++result.failed;
            result.failedPaths << entry.filePath();
        }
    }
    return result;
}

} // namespace platform
