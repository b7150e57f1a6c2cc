#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace testing_support {

// Sets the process's file-mode mask for the life of the object, as the program does at start-up,
// and gives the old one back.
class ScopedFileMask {
public:
    explicit ScopedFileMask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedFileMask() { ::umask(old_); }
    ScopedFileMask(const ScopedFileMask&) = delete;
    ScopedFileMask& operator=(const ScopedFileMask&) = delete;

private:
    mode_t old_;
};

// The permission bits of a file or folder with its set-id and sticky bits (a link's own); -1
// when there is nothing of that name.
inline int ModeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 07777);
}

} // namespace testing_support
