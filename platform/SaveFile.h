#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace platform {

// Writes the bytes to a file opened with QSaveFile and renames it into place, but only when every
// byte reached the disk: QSaveFile alone can commit a file that a full disk or a size limit cut
// short (a short write and a failed flush go unnoticed by its commit). On failure the new file is
// dropped and the file of that name, if any, stays as it was.
bool WriteSaveFile(QSaveFile& file, const QByteArray& bytes);

// The same for a new file at the path: false when it cannot be written whole.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

// After writing `written` bytes through the open file: flushes it and renames it into place when
// it holds them all; otherwise drops it. True when committed.
bool CommitSaveFile(QSaveFile& file, qint64 written);

} // namespace platform
