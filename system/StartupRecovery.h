#pragma once

#include <QString>

// What an operation interrupted by a kill or a power cut left in the data folder, put right at
// start-up before anyone logs in, so that nothing needs a hand:
// - a compaction stopped between its two renames: the database is missing, the original is parked
//   in "KVTEMP" and the compacted ".V40" copy lies beside its place. The copy (complete once the
//   original was parked) takes the place; without it the original goes back. The system
//   databases come first, then the item banks and tests they list.
// - a migration stopped during its final swap: its record in "KVMIGRATE" says which files it
//   replaces; the swap is finished, or, when a database changed meanwhile or cannot be replaced,
//   the originals go back and what the migration made is removed. A message says which.
// - an import stopped before its item bank got its row: an item-bank file in a user's folder that
//   no row of the main database names, no connection has open and that has not been written for
//   a while (an import of another workstation may be filling it) is removed.
class CStartupRecovery {
public:
    static constexpr int kNotRecovered = 3103;
    // An unlisted item-bank file younger than this may be one another workstation is importing.
    static constexpr int kOrphanAgeSeconds = 600;

    explicit CStartupRecovery(QString dataFolder);

    // All of the above: 1, or the status of the first step that could not finish (after its
    // message).
    int Run();

    int FinishMigration();
    int FinishCompactions();
    int RemoveOrphanedItemBankFiles();

    // One database whose compaction was interrupted: a missing `file` whose original lies in the
    // temporary folder is put in place (see above). 1 when the file is in place or nothing of a
    // compaction is there, else kNotRecovered after a message.
    static int FinishCompactedFile(const QString& file, const QString& temporaryFolder);

private:
    QString dataFolder_;
};
