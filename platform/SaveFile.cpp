/*
 * Writes a byte array through QSaveFile and renames it into place only after the write count, the
 * flush, the device error and the file size all check out. Any failure cancels the write and drops
 * the new file.
 */
#include "platform/SaveFile.h"

#include <QSaveFile>

namespace platform {

bool CommitSaveFile(QSaveFile& file, qint64 written) {
    if (!file.flush() || file.error() != QFileDevice::NoError || file.size() != written) {
        file.cancelWriting();
        file.commit(); // removes the new file
        return false;
    }
    return file.commit();
}

bool WriteSaveFile(QSaveFile& file, const QByteArray& bytes) {
    if (!file.isOpen() && !file.open(QIODevice::WriteOnly))
        return false;
    // A short write fails here, before any flush or commit is tried.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return CommitSaveFile(file, bytes.size());
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return WriteSaveFile(file, bytes);
}

} // namespace platform
