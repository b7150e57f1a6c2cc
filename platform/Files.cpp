#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Read and write for everyone, less the file-mode mask when the file is created.
constexpr mode_t kNewFileMode = 0666;
// Read, write and search for everyone, less the file-mode mask when the folder is created.
constexpr mode_t kNewFolderMode = 0777;
// Names drawn for a file beside a target before giving up.
constexpr int kSiblingDraws = 100;
// The byte that FileOpenMark locks: SQLite locks only the 512 bytes from 0x40000000, so the mark
// never meets the engine's own locks. A lock may lie past the end of the file.
constexpr off_t kOpenMarkByte = 0x40001000;

struct flock OpenMarkLock(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kOpenMarkByte;
    lock.l_len = 1;
    return lock;
}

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

// A new file beside a target, created exclusively as a new file of the program is, that replaces
// the target on Commit and is removed when it goes uncommitted.
class SiblingFile {
public:
    explicit SiblingFile(const QString& target) : target_(target) {
        for (int draw = 0; draw < kSiblingDraws && !file_.isOpen(); ++draw) {
            path_ = QStringLiteral("%1.~%2").arg(target).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                             QLatin1Char('0'));
            const int fd = ::open(QFile::encodeName(path_).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
            if (fd < 0) {
                if (errno != EEXIST)
                    break;
                continue;
            }
            if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
                ::close(fd);
                ::unlink(QFile::encodeName(path_).constData());
                break;
            }
        }
    }
    ~SiblingFile() {
        if (committed_ || !file_.isOpen())
            return;
        file_.close();
        ::unlink(QFile::encodeName(path_).constData());
    }
    SiblingFile(const SiblingFile&) = delete;
    SiblingFile& operator=(const SiblingFile&) = delete;

    bool IsOpen() const { return file_.isOpen(); }
    QFile& File() { return file_; }

    // Writes the data through to the disk and renames the file over the target.
    bool Commit() {
        if (!file_.flush() || ::fsync(file_.handle()) != 0)
            return false;
        if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) != 0)
            return false;
        committed_ = true;
        file_.close();
        return true;
    }

private:
    QString target_;
    QString path_;
    QFile file_;
    bool committed_ = false;
};

} // namespace

void UseSharedFileMask() {
    ::umask(kSharedFileMask);
}

FileError MakeSharedFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), kNewFolderMode) != 0)
        return errno == EEXIST ? FileError::TargetExists : FileError::Io;
    // The mask has been applied by mkdir; the set-group-id bit is added to what it left.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    const bool ok = fd >= 0 && ::fstat(fd, &info) == 0 && ::fchmod(fd, (info.st_mode & 07777) | S_ISGID) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!ok) {
        ::rmdir(name.constData());
        return FileError::Io;
    }
    return FileError::None;
}

QString FileGroupName(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    const long suggested = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    struct group entry {};
    struct group* found = nullptr;
    int rc = 0;
    while ((rc = ::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (rc == 0 && found && found->gr_name)
        return QString::fromLocal8Bit(found->gr_name);
    return QString::number(info.st_gid);
}

ReadOpen OpenForReading(QFile& file) {
    const QByteArray native = QFile::encodeName(file.fileName());
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return ReadOpen::Missing;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return ReadOpen::Missing;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadOpen::NotRegular;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ReadOpen::Missing;
    }
    return ReadOpen::Ok;
}

bool IsRegularFile(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QByteArray ReadAtMost(QFile& file, qint64 cap) {
    // What the file says it holds is read in one go; a file that grows meanwhile (or says nothing)
    // is read on in steps, so that the buffer grows only as far as the bytes go.
    constexpr qint64 kStep = 64 * 1024;
    QByteArray bytes;
    qint64 want = std::min(std::max<qint64>(file.size() - file.pos(), 0), cap) + 1;
    while (bytes.size() <= cap) {
        const qsizetype before = bytes.size();
        bytes.resize(before + static_cast<qsizetype>(want));
        const qint64 got = file.read(bytes.data() + before, want);
        bytes.resize(before + static_cast<qsizetype>(std::max<qint64>(got, 0)));
        if (got < want) // the end of the file
            break;
        want = std::min(kStep, cap + 1 - bytes.size());
    }
    return bytes;
}

QString NotRegularFileMessage(const QString& path) {
    return QStringLiteral("%1 is not a file that can be read (it is a folder, a device or a pipe).")
        .arg(path);
}

namespace {

// The source of a copy opened for reading: anything but a regular file counts as missing.
FileError OpenSource(QFile& in) {
    switch (OpenForReading(in)) {
    case ReadOpen::Ok:
        return FileError::None;
    case ReadOpen::NotRegular:
        return FileError::SourceMissing;
    case ReadOpen::Missing:
        break;
    }
    return QFileInfo::exists(in.fileName()) ? FileError::Io : FileError::SourceMissing;
}

} // namespace

FileError CopyFileReplace(const QString& source, const QString& target) {
    QFile in(source);
    if (SameFile(source, target))
        return FileError::SameFile;
    if (const FileError opened = OpenSource(in); opened != FileError::None)
        return opened;
    SiblingFile out(target);
    if (!out.IsOpen())
        return FileError::Io;
    return CopyData(in, out.File()) && out.Commit() ? FileError::None : FileError::Io;
}

FileError CopyFileNoReplace(const QString& source, const QString& target) {
    QFile in(source);
    if (const FileError opened = OpenSource(in); opened != FileError::None)
        return opened;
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
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd < 0)
        return errno == EEXIST ? FileError::TargetExists : FileError::Io;
    ::close(fd);
    return FileError::None;
}

FileOpenMark::FileOpenMark(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct flock lock = OpenMarkLock(F_RDLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

FileOpenMark::~FileOpenMark() {
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// Whether a FileOpenMark is held on the file: None (no mark), InUse, SourceMissing, Io when the
// file cannot be examined, or SameFile for a link or a file this user may not read (nothing can
// hold a mark through it here).
FileError ExamineOpenMark(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? FileError::SourceMissing : FileError::SameFile;
    struct flock lock = OpenMarkLock(F_WRLCK);
    const bool examined = ::fcntl(fd, F_OFD_GETLK, &lock) == 0;
    ::close(fd);
    if (!examined)
        return FileError::Io;
    return lock.l_type != F_UNLCK ? FileError::InUse : FileError::None;
}

} // namespace

bool IsMarkedOpen(const QString& path) {
    return ExamineOpenMark(QFile::encodeName(path)) == FileError::InUse;
}

FileError RemoveFileUnlessOpen(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    switch (const FileError examined = ExamineOpenMark(name)) {
    case FileError::None:
    case FileError::SameFile:
        return ::unlink(name.constData()) == 0 ? FileError::None : FileError::Io;
    default:
        return examined;
    }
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

// --- Files built aside and swapped in (backup restores) ---
FileError ReplaceFileUnlessOpen(const QString& replacement, const QString& target) {
    const QByteArray from = QFile::encodeName(replacement);
    const QByteArray to = QFile::encodeName(target);
    if (!QFileInfo::exists(replacement))
        return FileError::SourceMissing;
    // Open for writing: the exclusive lock needs it.
    const int fd = ::open(to.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno != ENOENT)
            return FileError::Io;
        return ::rename(from.constData(), to.constData()) == 0 ? FileError::None : FileError::Io;
    }
    // Held until the rename is done: a connection opened meanwhile cannot take its mark.
    struct flock lock = OpenMarkLock(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const bool busy = errno == EAGAIN || errno == EACCES;
        ::close(fd);
        return busy ? FileError::InUse : FileError::Io;
    }
    const bool renamed = ::rename(from.constData(), to.constData()) == 0;
    ::close(fd);
    return renamed ? FileError::None : FileError::Io;
}
// --- end of files built aside ---

} // namespace platform
