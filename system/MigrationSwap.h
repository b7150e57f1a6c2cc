#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The record of a migration's final swap. Before the first system database is replaced, the merge
// writes it (aside, then renamed) into the working folder "KVMIGRATE" of both installations, and
// holds a FileOpenMark on it until it is done; it is the last file removed. A record that no one
// holds open is left by a merge that was interrupted: Complete finishes its swap, or puts the
// originals back and removes what the merge made, so that the installations hold either all of
// the migration or none of it.
class CMigrationSwap {
public:
    inline static const QString kRecordName = QStringLiteral("SWAP.INI");
    // The file the merge holds open while it works: a working folder whose lock no one holds is
    // left by a merge that was interrupted.
    inline static const QString kLockName = QStringLiteral("MIGRATE.LCK");

    // One system database of either installation.
    struct File {
        QString original;  // the database in its data folder
        QString working;   // the merged copy that takes its place; gone once it has
        QString kept;      // the byte copy of the original made just before it is replaced
        QString pristine;  // the database as the merge read it
        QString backup;    // where the pristine copy is kept afterwards ("KVTEMP")
        QByteArray digest; // of the original as the merge read it
        bool changed = false;
    };

    enum class Outcome { Finished, Undone, Stuck };

    std::vector<File> files;
    QStringList workingFolders;
    // What the merge made in the current installation, in the order made.
    QStringList madeFiles;
    QStringList madeFolders;

    // Writes the record to each path (aside, then renamed): false when one cannot be written.
    bool Write(const QStringList& paths) const;
    static std::optional<CMigrationSwap> Read(const QString& path);

    // Finishes the swap when every database still to be replaced is as the merge read it and can
    // be replaced; otherwise puts back those replaced and removes what the merge made. Then writes
    // the backups (finished) and removes the working folders. Stuck when an original cannot go
    // back: the working folders then stay.
    Outcome Complete() const;

    // Removes the working folders with every file in them.
    void RemoveWorkingFolders() const;
};

// The SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray FileDigest(const QString& path);
