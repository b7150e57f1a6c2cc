/*
 * Stores the swap record as an INI file and replays it. The "Swap" section holds the file count
 * and three lists, and each database gets a section "File1", "File2" and so on, in vector order.
 * Complete goes forward only when every changed database whose working copy remains still has the
 * digest the merge read, and each replacement succeeds. Otherwise it puts the kept copies back
 * over the originals already replaced, then deletes the made files and folders in reverse order.
 * In both cases the working folders go last, each with its record removed after every other file
 * in it.
 */
#include "system/MigrationSwap.h"

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSwap = QStringLiteral("Swap");
const QString kFilePrefix = QStringLiteral("File");

void WriteList(const platform::IniFile& ini, const QString& key, const QStringList& values) {
    // A list is stored as "<key>Count" plus "<key>1" to "<key>N"; ReadList reads that layout back.
    ini.WriteInt(kSwap, key + QStringLiteral("Count"), values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        ini.WriteString(kSwap, key + QString::number(i + 1), values[i]);
}

QStringList ReadList(const platform::IniFile& ini, const QString& key) {
    QStringList values;
    // A missing count reads as 0, which gives an empty list.
    const int count = ini.GetInt(kSwap, key + QStringLiteral("Count"), 0);
    for (int i = 1; i <= count; ++i)
        values << ini.GetString(kSwap, key + QString::number(i));
    return values;
}

bool Exists(const QString& path) {
    return QFileInfo(path).isFile();
}

} // namespace

QByteArray FileDigest(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty digest. It differs from any non-empty stored digest, so an
    // unreadable original blocks the forward path in Complete.
    if (platform::OpenForReading(file) != platform::ReadOpen::Ok)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

bool CMigrationSwap::Write(const QStringList& paths) const {
    for (const QString& path : paths) {
        // Any leftover ".TMP" file is removed first, and the record is renamed into place only
        // once fully written, so a reader never sees a partial record.
        const QString aside = path + QStringLiteral(".TMP");
        QFile::remove(aside);
        const platform::IniFile ini(aside);
        bool written = ini.WriteInt(kSwap, QStringLiteral("Files"), static_cast<long long>(files.size()));
        for (size_t i = 0; written && i < files.size(); ++i) {
            const File& file = files[i];
            const QString section = kFilePrefix + QString::number(i + 1);
            written = ini.WriteString(section, QStringLiteral("Original"), file.original) &&
                      ini.WriteString(section, QStringLiteral("Working"), file.working) &&
                      ini.WriteString(section, QStringLiteral("Kept"), file.kept) &&
                      ini.WriteString(section, QStringLiteral("Pristine"), file.pristine) &&
                      ini.WriteString(section, QStringLiteral("Backup"), file.backup) &&
                      ini.WriteString(section, QStringLiteral("Digest"),
                                      QString::fromLatin1(file.digest.toHex())) &&
                      ini.WriteBool(section, QStringLiteral("Changed"), file.changed);
        }
        WriteList(ini, QStringLiteral("WorkingFolder"), workingFolders);
        WriteList(ini, QStringLiteral("MadeFile"), madeFiles);
        WriteList(ini, QStringLiteral("MadeFolder"), madeFolders);
        // On failure the aside file is removed and false is returned. Records already written to
        // earlier paths stay.
        if (!written || platform::RenameNoReplace(aside, path) != platform::FileError::None) {
            QFile::remove(aside);
            return false;
        }
    }
    return true;
}

// A missing file gives no record. A File section without an original or working path makes the
// whole record unreadable rather than partial.
std::optional<CMigrationSwap> CMigrationSwap::Read(const QString& path) {
    if (!Exists(path))
        return std::nullopt;
    const platform::IniFile ini(path);
    CMigrationSwap swap;
    const int count = ini.GetInt(kSwap, QStringLiteral("Files"), 0);
    for (int i = 1; i <= count; ++i) {
        const QString section = kFilePrefix + QString::number(i);
        File file;
        file.original = ini.GetString(section, QStringLiteral("Original"));
        file.working = ini.GetString(section, QStringLiteral("Working"));
        file.kept = ini.GetString(section, QStringLiteral("Kept"));
        file.pristine = ini.GetString(section, QStringLiteral("Pristine"));
        file.backup = ini.GetString(section, QStringLiteral("Backup"));
        file.digest = QByteArray::fromHex(ini.GetString(section, QStringLiteral("Digest")).toLatin1());
        file.changed = ini.GetBool(section, QStringLiteral("Changed"), false);
        if (file.original.isEmpty() || file.working.isEmpty())
            return std::nullopt;
        swap.files.push_back(file);
    }
    swap.workingFolders = ReadList(ini, QStringLiteral("WorkingFolder"));
    swap.madeFiles = ReadList(ini, QStringLiteral("MadeFile"));
    swap.madeFolders = ReadList(ini, QStringLiteral("MadeFolder"));
    return swap;
}

CMigrationSwap::Outcome CMigrationSwap::Complete() const {
    // A working copy still there has not replaced its database yet; the database must then be as
    // the merge read it, or the copy would undo another workstation's change.
    bool forward = true;
    // Example: two databases are changed. The first is already replaced, so its working copy is
    // gone. The second still has its working copy, but its original's digest differs. Forward
    // turns false, and nothing more is replaced.
    for (const File& file : files)
        if (file.changed && Exists(file.working) && FileDigest(file.original) != file.digest)
            forward = false;
    for (const File& file : files) {
        if (!forward || !file.changed || !Exists(file.working))
            continue;
        // A failed replacement switches to undo. Later files are then skipped, and the ones
        // replaced in this loop are restored below from their kept copies.
        if (platform::ReplaceFileUnlessOpen(file.working, file.original) != platform::FileError::None)
            forward = false;
    }
    if (forward) {
        // The pristine copies are gone only when the merge had kept them and was cleaning up.
        for (const File& file : files) {
            // A database without a pristine copy gets no backup.
            if (!Exists(file.pristine))
                continue;
            // The backups hold every password hash: never written through a link.
            const QString folder = QFileInfo(file.backup).path();
            // A backup folder reached through a link is skipped; the swap still counts as
            // finished.
            if (!platform::IsInsideFolderWithoutLinks(QFileInfo(folder).path(), folder))
                continue;
            platform::MakeSharedFolder(folder);
            platform::CopyFileReplace(file.pristine, file.backup);
        }
        RemoveWorkingFolders();
        return Outcome::Finished;
    }
    bool stuck = false;
    for (const File& file : files) {
        // Only databases already replaced (working copy gone) that have a kept copy are restored.
        // A failed restore leaves the working folders in place for a later start.
        if (file.changed && !Exists(file.working) && Exists(file.kept) &&
            platform::ReplaceFileUnlessOpen(file.kept, file.original) != platform::FileError::None)
            stuck = true;
    }
    if (stuck)
        return Outcome::Stuck;
    // Reverse order removes files before the folders that hold them, and inner folders before
    // outer ones; rmdir removes only empty folders.
    for (auto it = madeFiles.crbegin(); it != madeFiles.crend(); ++it)
        QFile::remove(*it);
    for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
        QDir().rmdir(*it);
    RemoveWorkingFolders();
    return Outcome::Undone;
}

void CMigrationSwap::RemoveWorkingFolders() const {
    for (const QString& folder : workingFolders) {
        // The record goes last: until then a later start can still complete the swap.
        const QString record = folder + u'/' + kRecordName;
        const QDir dir(folder);
        // Hidden and system files are listed too, so that the folder can end up empty.
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name.compare(kRecordName, Qt::CaseInsensitive) != 0)
                QFile::remove(dir.filePath(name));
        QFile::remove(record);
        // rmdir leaves a folder that still holds subfolders.
        QDir().rmdir(folder);
    }
}
