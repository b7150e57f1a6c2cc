#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace testing_support {

// The kinds of thing that can stand where a reader expects a file. A FIFO with no writer would
// make a blocking open or read wait for ever, so a reader that does not refuse it hangs the test.
enum class SpecialFile { Fifo, Folder, Device, LinkToFifo };

inline const char* NameOf(SpecialFile kind) {
    switch (kind) {
    case SpecialFile::Fifo:
        return "a FIFO";
    case SpecialFile::Folder:
        return "a folder";
    case SpecialFile::Device:
        return "a device";
    case SpecialFile::LinkToFifo:
        return "a link to a FIFO";
    }
    return "?";
}

inline constexpr SpecialFile kSpecialFiles[] = {SpecialFile::Fifo, SpecialFile::Folder, SpecialFile::Device,
                                                SpecialFile::LinkToFifo};

// Makes one at the path (which must not exist); false when it cannot be made.
inline bool MakeSpecialFile(SpecialFile kind, const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case SpecialFile::Fifo:
        return ::mkfifo(native.constData(), 0600) == 0;
    case SpecialFile::Folder:
        return ::mkdir(native.constData(), 0700) == 0;
    case SpecialFile::Device:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case SpecialFile::LinkToFifo:
        return ::mkfifo(QFile::encodeName(path + QStringLiteral(".fifo")).constData(), 0600) == 0 &&
               QFile::link(path + QStringLiteral(".fifo"), path);
    }
    return false;
}

} // namespace testing_support
