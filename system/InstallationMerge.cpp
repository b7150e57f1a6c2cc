// The merge of a previous installation: the working copies of the system databases, the
// validation of the previous installation, the user merge, the selection, remapping, copying and
// writing of instructions, item banks, tests and lists.
#include "system/InstallationMerge.h"

#include "database/AdoError.h"
#include "database/AdoHelper.h"
#include "database/MidAdminEx.h"
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestEx.h"
#include "database/MidTestListEx.h"
#include "model/ShellServices.h"
#include "model/Status.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/InterruptionPoint.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Services.h"
#include "system/DataPaths.h"
#include "system/MaintenanceFiles.h"
#include "system/MigrationSwap.h"
#include "system/UserSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <vector>

namespace {

// Names of the three system databases in each installation. They are given to
// maintenance::SystemFile and used as the keys of the working copies.
const QString kAdmin = QStringLiteral("Admin.MDB");
const QString kMain = QStringLiteral("Main.MDB");
const QString kTestList = QStringLiteral("TList.MDB");
// Added to the stored item-bank and test paths to name their database files.
const QString kExtension = QStringLiteral(".MDB");
// Made inside each installation folder for the merge's copies. Make refuses to go on if it already
// exists.
const QString kWorkingFolderName = QStringLiteral("KVMIGRATE");
// Folder in each installation where WriteBackups leaves the databases as they were before the
// swap.
const QString kBackupFolderName = QStringLiteral("KVTEMP");
// Suffix of the compacted copy that is taken before any change; the working file starts as a byte
// copy of it.
const QString kPristineSuffix = QStringLiteral(".PRE");

// Shows the text and returns the status, so a failure can be reported and returned in one
// expression.
int Tell(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

// Reports a record the merge expected to have set up but did not find, as kInternalLogicError.
int InternalError(const QString& what) {
    return Tell(QStringLiteral("Error retrieving %1 (Internal Logic Error).").arg(what),
                status::kInternalLogicError);
}

// The part of a stored path after its last backslash; empty without one.
QString AfterLastBackslash(const QString& path) {
    // "U1234567\Biology" gives "Biology", and "Biology" without any backslash gives an empty text.
    const qsizetype last = path.lastIndexOf(u'\\');
    return last < 0 ? QString() : path.mid(last + 1);
}

// The kind-dependent texts of the validation of item banks and tests.
struct RemovalTexts {
    QString kind;   // "item bank", "test"
    QString plural; // "item banks", "tests"
    // Log file names under the previous folder. The full list is offered to them only when more
    // than ten records were found.
    QString missingLog;
    QString inaccessibleLog;
    // The word used in the prompts for records whose file exists but cannot be opened.
    QString inaccessibleWord;
};

const RemovalTexts kItemBankTexts{QStringLiteral("item bank"), QStringLiteral("item banks"),
                                  QStringLiteral("ItemBankMissing.txt"),
                                  QStringLiteral("ItemBankInaccessable.txt"), QStringLiteral("inaccessable")};
const RemovalTexts kTestTexts{QStringLiteral("test"), QStringLiteral("tests"),
                              QStringLiteral("TestMissing.txt"), QStringLiteral("TestInaccessible.txt"),
                              QStringLiteral("inaccessible")};

// The records found missing or inaccessible in one validation pass.
struct FoundRecords {
    int count = 0;
    QString shown; // the first ten lines
    QString full;  // every line
    void Add(const QString& name, const QString& file) {
        ++count;
        const QString line = QStringLiteral("%1, %2\n").arg(name, file);
        full += line;
        if (count <= 10)
            shown += line;
    }
};

// Reports the records, offers the log file, asks, and calls remove: 1 when they were removed,
// 2 declined, 9501 or the removal's status.
int ConfirmRemoval(const RemovalTexts& texts, const QString& word, const QString& logName,
                   const QString& previousFolder, const FoundRecords& found,
                   const std::function<int()>& remove) {
    // Used only when more than ten records were found; the short case asks its own combined
    // question.
    const QString removeQuestion =
        QStringLiteral("To continue the migration, the %1 %2 must be removed\nfrom the migrating Main "
                       "database.\n\nDo you want to remove the %1 %2 and continue the migration?")
            .arg(word, texts.plural);
    // Up to ten records are all listed in a single question. With more, the first ten are shown
    // along with an offer to write the full list to a log file, and then the plain remove question
    // is asked.
    if (found.count <= 10) {
        const QString question =
            QStringLiteral("The following %1 %2 are found %3 during validation for migration:\n\n%4\nTo "
                           "continue the migration, the %3 %5 information must be removed\nfrom the "
                           "migrating Main database.\n\nDo you want to remove the %3 %2 and continue the "
                           "migration?")
                .arg(QString::number(found.count), texts.plural, word, found.shown, texts.kind);
        if (platform::Prompt().YesNo(question) != platform::IDYES)
            return CInstallationMerge::kAborted;
    } else {
        const QString offer =
            QStringLiteral("There is a total of %1 %2 %3 and only 10 %4 names \nare shown in "
                           "the following list:\n\n%5\nDo you want to save the %3 %4 file "
                           "names to\na log file (%6) for verification?")
                .arg(QString::number(found.count), texts.plural, word, texts.kind, found.shown, logName);
        if (platform::Prompt().YesNo(offer) == platform::IDYES) {
            const QString path = previousFolder + logName;
            QString text = QStringLiteral("The following list shows a total of %1 %2 %3 \nduring validation "
                                          "for migration:\n\n%4\n")
                               .arg(QString::number(found.count), texts.plural, word, found.full);
            // Line feeds become CR-LF in the log file, which is written as UTF-8 and replaces any
            // older log of that name.
            text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
            QFile log(path);
            // A log that cannot be written stops the validation with kLogFileNotCreated, before
            // anything is removed.
            if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate) || log.write(text.toUtf8()) < 0) {
                platform::Prompt().Ok(
                    QStringLiteral("Error creating file \"%1\".\n Please verify and try again.").arg(path),
                    platform::PromptIcon::Information);
                return CInstallationMerge::kLogFileNotCreated;
            }
        }
        if (platform::Prompt().YesNo(removeQuestion) != platform::IDYES)
            return CInstallationMerge::kAborted;
    }
    // remove runs only after a yes. Any status other than 1 is returned after the removal error
    // message.
    const int status = remove();
    if (status != 1)
        return Tell(
            QStringLiteral("Error removing the %1 %2 from the migrating Main database.\nPlease verify "
                           "and try again.")
                .arg(word, texts.plural),
            status);
    return 1;
}

// The secondary-user message of a record kind: slot 1 has no number.
QString SecondaryUserMessage(const QString& kind, const QString& name, int slot, const QString& found) {
    // Slot 1 reads "secondary user", and slot 3 reads "secondary user #3".
    const QString number = slot == 1 ? QString() : QStringLiteral(" #%1").arg(slot);
    return QStringLiteral("The secondary user%1 of the %2 \"%3\" may have\nbeen improperly deleted and %4 "
                          "found in the user list.\nThe %2 will be migrated without the secondary\nuser%1 "
                          "setting.")
        .arg(number, kind, name, found);
}

QString NoOwnerMessage(const QString& kind, const QString& name) {
    return QStringLiteral(
               "The %1 \"%2\" do not have a primary owner.\nPlease keep a record of this error.\nThis "
               "incidence occurs when its owner get deleted improperly.\nThis %1 will not be "
               "migrated.")
        .arg(kind, name);
}

// The five secondary users of a migrated record: each previous user's new record, or -1 with a
// message for a user that was set but has none.
template <typename Record>
void RemapSecondaryUsers(const Record& previous, Record& migrated, const CUserArray& previousUsers,
                         const QString& kind, const QString& found) {
    // All five slots are rewritten. A previous user with a migrated record gives its new id, and
    // any other slot becomes -1. The message appears only when no migrated user was found and the
    // old id was not -1.
    for (int slot = 1; slot <= 5; ++slot) {
        const int id = previous.GetSecondaryUserId(slot);
        const CUserInfo* user = previousUsers.FindMigratedUser(id);
        migrated.SetSecondaryUserId(slot, user ? user->GetUserId() : -1);
        if (!user && id != -1)
            platform::Prompt().Ok(SecondaryUserMessage(kind, migrated.GetName(), slot, found));
    }
}

} // namespace

// --- Working copies of one installation's system databases -----------------------------------------

class CInstallationMerge::WorkingCopies {
public:
    // folder_ always ends in a separator, so file and folder names are appended to it directly.
    explicit WorkingCopies(const QString& folder) : folder_(platform::AppendSeparator(folder)) {}
    // Destroying the copies discards the working folder, so Run's reset cleans up on every path
    // out of the merge.
    ~WorkingCopies() { Discard(); }
    WorkingCopies(const WorkingCopies&) = delete;
    WorkingCopies& operator=(const WorkingCopies&) = delete;

    // Makes the working folder and a consistent copy of each system database in it: 1, or 3101
    // after "Error creating a temporary directory." (also when the folder is there already), or the
    // copy's status.
    int Make() {
        workingFolder_ = folder_ + kWorkingFolderName;
        const platform::FileError made = platform::MakeSharedFolder(workingFolder_);
        // A folder left by a merge that never ended may hold the only copies of the databases.
        if (made == platform::FileError::TargetExists)
            return Tell(
                QStringLiteral("The folder %1 is left from a migration that did not end.\nIt may hold "
                               "copies of the system databases: please verify it and remove it "
                               "before you try again.")
                    .arg(workingFolder_),
                kBackupFolderNotMade);
        if (made != platform::FileError::None)
            return Tell(QStringLiteral("Error creating a temporary directory."), kBackupFolderNotMade);
        // Set only after this call made the folder, so Discard never removes a folder left by an
        // earlier merge.
        madeFolder_ = true;
        // Held while the merge runs: a start of the program elsewhere leaves the folder alone.
        const QString lock = workingFolder_ + u'/' + CMigrationSwap::kLockName;
        // A lock file that cannot be made stops the merge the same way a folder that cannot be
        // made does.
        if (platform::CreateNewFile(lock) != platform::FileError::None)
            return Tell(QStringLiteral("Error creating a temporary directory."), kBackupFolderNotMade);
        lock_ = std::make_unique<platform::FileOpenMark>(lock);
        // For each database, the digest of the original is taken first, then the original is
        // compacted into the pristine copy, and that copy is byte-copied to the working file the
        // merge edits. CheckUnchanged and Swap compare against that first digest.
        for (const QString& name : {kAdmin, kMain, kTestList}) {
            File file;
            file.original = maintenance::SystemFile(folder_, name);
            file.working = workingFolder_ + u'/' + name;
            file.pristine = file.working + kPristineSuffix;
            file.kept = file.working + QStringLiteral(".ORIG");
            file.digest = FileDigest(file.original);
            const int status = CAdoHelper().CompactDataBase(file.original, file.pristine);
            if (status != 1)
                return Tell(
                    QStringLiteral("Error copying %1.\nPlease verify and try again.").arg(file.original),
                    status);
            // Each made file is recorded at once, so Discard removes it even when a later step
            // fails.
            made_ << file.pristine;
            if (platform::CopyFileNoReplace(file.pristine, file.working) != platform::FileError::None)
                return Tell(
                    QStringLiteral("Error copying %1.\nPlease verify and try again.").arg(file.original),
                    99103);
            made_ << file.working;
            files_.emplace(name, file);
        }
        return 1;
    }

    // at() throws for a name that is not one of the three databases, so Make must have succeeded
    // before this is called.
    QString Working(const QString& name) const { return files_.at(name).working; }
    // Only files marked here are checked, recorded as changed and swapped in; an unmarked database
    // keeps its original.
    void MarkChanged(const QString& name) { files_.at(name).changed = true; }

    // The files that will take the place of the system databases are still as the merge read
    // them: 1, or 9533 after a message.
    int CheckUnchanged() const {
        // Only changed files are compared. An original that moved under an unchanged copy is left
        // alone, because nothing replaces it.
        for (const auto& [name, file] : files_) {
            if (file.changed && FileDigest(file.original) != file.digest)
                return Tell(QStringLiteral("The database %1 was changed by another workstation during the "
                                           "migration.\nPlease verify and try again.")
                                .arg(file.original),
                            kSystemDatabaseNotReplaced);
        }
        return 1;
    }

    QString RecordPath() const { return workingFolder_ + u'/' + CMigrationSwap::kRecordName; }

    // Adds this installation's databases and working folder to the record of the swap.
    void Describe(CMigrationSwap& swap) const {
        // Each entry carries the original, working, kept and pristine paths, the backup path in
        // KVTEMP, the first digest and the changed flag.
        for (const auto& [name, file] : files_)
            swap.files.push_back({file.original, file.working, file.kept, file.pristine,
                                  folder_ + kBackupFolderName + u'/' + name, file.digest, file.changed});
        swap.workingFolders << workingFolder_;
    }

    // Copies the databases as they were into "KVTEMP" of the folder: 1, or 3101 / 99103 after a
    // message.
    int WriteBackups() {
        const QString backups = folder_ + kBackupFolderName;
        // Full copies of the databases, password hashes included, go there: never through a link.
        if (!platform::IsInsideFolderWithoutLinks(folder_, backups))
            return Tell(platform::LinkedFolderMessage(backups), kBackupFolderNotMade);
        // backupFolder_ is set only when this call made KVTEMP, so RemoveBackups leaves an
        // existing one in place. A KVTEMP that already exists still passes the isDir check.
        if (platform::MakeSharedFolder(backups) == platform::FileError::None)
            backupFolder_ = backups;
        if (!QFileInfo(backups).isDir())
            return Tell(QStringLiteral("Error creating a temporary directory."), kBackupFolderNotMade);
        for (const auto& [name, file] : files_) {
            const QString target = backups + u'/' + name;
            // Only backups that did not exist before are recorded. An older backup of the same
            // name is overwritten but not removed on undo.
            if (!QFileInfo::exists(target))
                backupsMade_ << target;
            if (platform::CopyFileReplace(file.pristine, target) != platform::FileError::None)
                return Tell(
                    QStringLiteral("Error copying %1.\nPlease verify and try again.").arg(file.pristine),
                    99103);
        }
        return 1;
    }

    // Removes the backups WriteBackups made (and its folder when it made it).
    void RemoveBackups() {
        for (const QString& path : backupsMade_)
            QFile::remove(path);
        backupsMade_.clear();
        if (!backupFolder_.isEmpty())
            QDir().rmdir(backupFolder_);
        backupFolder_.clear();
    }

    // Puts each changed copy in the place of its database, keeping a byte copy of the file it
    // replaces. When one cannot take its place, those replaced before it are put back. 1, or 9533
    // after a message.
    int Swap() {
        // std::map visits the keys in order: Admin.MDB, Main.MDB, TList.MDB. If Main.MDB cannot be
        // replaced, Admin.MDB is put back.
        for (auto& [name, file] : files_) {
            if (!file.changed)
                continue;
            // The kept copy must be a new file. If it cannot be made, or its digest differs from
            // the first one, the swap stops and earlier replacements are undone.
            const bool kept =
                platform::CopyFileNoReplace(file.original, file.kept) == platform::FileError::None;
            if (kept)
                made_ << file.kept;
            // The byte copy must be the file as the merge read it, or it could not be put back.
            if (kept && FileDigest(file.kept) == file.digest &&
                platform::ReplaceFileUnlessOpen(file.working, file.original) == platform::FileError::None) {
                // Pointers into files_ stay valid because std::map never moves its elements.
                replaced_.push_back(&file);
                platform::InterruptionPoint("migration-file-replaced");
                continue;
            }
            // This puts back only this installation's earlier replacements; Run puts back the
            // other installation's.
            PutBackReplaced();
            return Tell(QStringLiteral("The database %1 is in use and cannot be replaced.\nPlease verify "
                                       "and try again.")
                            .arg(file.original),
                        kSystemDatabaseNotReplaced);
        }
        return 1;
    }

    // Puts the databases Swap replaced back as they were.
    void PutBackReplaced() {
        // Each kept copy replaces the original again. A failure is only reported, and the message
        // names the pristine copy as the file to copy back by hand.
        for (const File* file : replaced_) {
            if (platform::ReplaceFileUnlessOpen(file->kept, file->original) != platform::FileError::None)
                platform::Prompt().Ok(
                    QStringLiteral("Error recovering the original file %1\nto %2.Please mannually "
                                   "copy it back to %2 before retry again.")
                        .arg(file->pristine, file->original));
        }
        replaced_.clear();
    }

    // Removes the working folder with what was made in it; the record of the swap, then the lock,
    // go last.
    void Discard() {
        // Discard also runs after a successful merge, so the kept and pristine copies go with the
        // working folder, while the backups in KVTEMP stay.
        for (const QString& path : made_)
            QFile::remove(path);
        made_.clear();
        // Only a folder that Make created is cleared, together with its record and lock.
        if (madeFolder_) {
            QFile::remove(RecordPath());
            lock_.reset();
            QFile::remove(workingFolder_ + u'/' + CMigrationSwap::kLockName);
            QDir().rmdir(workingFolder_);
        }
        madeFolder_ = false;
    }

private:
    struct File {
        QString original;
        QString working;
        QString pristine;
        QString kept; // the byte copy of the original that Swap replaced
        // Digest of the original, taken by Make before compacting; CheckUnchanged and Swap compare
        // against it.
        QByteArray digest;
        // Set by MarkChanged; unchanged files are neither checked nor swapped.
        bool changed = false;
    };

    QString folder_;
    QString workingFolder_;
    // True only when Make created the working folder itself.
    bool madeFolder_ = false;
    std::unique_ptr<platform::FileOpenMark> lock_;
    std::map<QString, File> files_;
    // The files Swap has replaced, in swap order, for PutBackReplaced.
    std::vector<File*> replaced_;
    // KVTEMP when WriteBackups created it; empty otherwise.
    QString backupFolder_;
    QStringList backupsMade_;
    // Every file Make and Swap made in the working folder, for Discard.
    QStringList made_;
};

// --- The merge -----------------------------------------------------------------------------------

CInstallationMerge::CInstallationMerge(QString currentFolder, QString previousFolder,
                                       AskNewUserName askNewUserName)
    : currentFolder_(platform::AppendSeparator(currentFolder)),
      previousFolder_(platform::AppendSeparator(previousFolder)), askNewUserName_(std::move(askNewUserName)) {
}

CInstallationMerge::~CInstallationMerge() = default;

// The migrated copy of a previous test, or null when the test was never selected or
// MigrateTestFiles dropped it.
CTest* CInstallationMerge::MigratedTest(const CTest& previous) const {
    const auto link = testLinks_.find(&previous);
    return link == testLinks_.end() ? nullptr : link->second;
}

// Strips the folder as a prefix, in either its stored form or its native form, ignoring case. With
// the prefix "D:\Old\", "d:\old\U1\Math" becomes "U1\Math". A path under neither form stays as it
// is.
QString CInstallationMerge::RelativeToFolder(const QString& storedPath, const QString& folder) {
    for (const QString& prefix : {platform::AppendSeparator(platform::ToStoredPath(folder)),
                                  platform::AppendSeparator(platform::ToNativePath(folder))}) {
        // Prefixes shorter than two characters are skipped, so a bare separator never strips a
        // character from a path.
        if (prefix.size() > 1 && storedPath.startsWith(prefix, Qt::CaseInsensitive))
            return storedPath.mid(prefix.size());
    }
    return storedPath;
}

// The order is: both working copies, the merge on them, the check that no changed original moved
// underneath, the swap record, then the swap of each installation and finally the backups. The
// backups are copied from the pristine copies, so they hold the databases as the merge first read
// them.
int CInstallationMerge::Run() {
    current_ = std::make_unique<WorkingCopies>(currentFolder_);
    previous_ = std::make_unique<WorkingCopies>(previousFolder_);
    int status = current_->Make();
    if (status == 1)
        status = previous_->Make();
    if (status == 1)
        status = MergeInstallationData();
    if (status == 1)
        status = current_->CheckUnchanged();
    if (status == 1)
        status = previous_->CheckUnchanged();
    // The record is written before anything is replaced, so the swap never starts without it.
    if (status == 1)
        status = WriteSwapRecord();
    if (status == 1) {
        status = current_->Swap();
        if (status == 1)
            status = previous_->Swap();
        if (status == 1)
            status = current_->WriteBackups();
        if (status == 1)
            status = previous_->WriteBackups();
        // Whatever was replaced goes back.
        if (status != 1) {
            // previous_ comes first because it was swapped last. Each RemoveBackups removes only
            // what its own WriteBackups made.
            for (WorkingCopies* copies : {previous_.get(), current_.get()}) {
                copies->PutBackReplaced();
                copies->RemoveBackups();
            }
        }
    }
    // Resetting runs each Discard and removes the working folders, records and locks, after
    // success as well.
    current_.reset();
    previous_.reset();
    // Files and folders made in the current data folder are removed only on failure; after success
    // they belong to the migrated data.
    if (status != 1)
        RemoveMadeFiles();
    return status;
}

// The record lists both installations' databases together with the user folders and files the
// merge made. It is written to both RecordPath()s, and if the write fails the merge stops before
// any swap.
int CInstallationMerge::WriteSwapRecord() {
    CMigrationSwap swap;
    current_->Describe(swap);
    previous_->Describe(swap);
    swap.madeFiles = madeFiles_;
    swap.madeFolders = madeFolders_;
    if (!swap.Write({current_->RecordPath(), previous_->RecordPath()}))
        return Tell(
            QStringLiteral("Error writing the record of the migration to %1.").arg(current_->RecordPath()),
            kSystemDatabaseNotReplaced);
    return 1;
}

void CInstallationMerge::RemoveMadeFiles() {
    // All files are removed before any folder, and each list is processed newest first, so the
    // folders are empty when rmdir runs. A folder is reported only if it still exists after rmdir.
    for (auto it = madeFiles_.crbegin(); it != madeFiles_.crend(); ++it)
        QFile::remove(*it);
    for (auto it = madeFolders_.crbegin(); it != madeFolders_.crend(); ++it) {
        if (!QDir().rmdir(*it) && QFileInfo::exists(*it))
            platform::Prompt().Ok(QStringLiteral("Error deleting user path for \"%1\".").arg(*it));
    }
    madeFiles_.clear();
    madeFolders_.clear();
}

// Runs the steps in nine numbered stages, in order, each under its progress text when it has one.
// The first status other than 1 ends the merge. stepCheck_, when set, is called after each stage
// with its number and can stop the merge the same way. Later stages read the counterparts, ids and
// paths that earlier ones set, so the stages cannot be reordered.
int CInstallationMerge::MergeInstallationData() {
    using Step = int (CInstallationMerge::*)();
    struct Stage {
        int number;
        const char* progress;
        std::vector<Step> steps;
    };
    const Stage stages[] = {
        {1,
         nullptr,
         {&CInstallationMerge::ValidateItemBanksForMigration,
          &CInstallationMerge::ValidateTestsForMigration}},
        {2, "Processing Administration database...", {&CInstallationMerge::MergeUsers}},
        {3,
         "Processing Main database...",
         {&CInstallationMerge::SelectInstructionsToMigrate, &CInstallationMerge::SelectItemBanksToMigrate,
          &CInstallationMerge::MergeAttributeLists, &CInstallationMerge::MergeSystemKeywordLists}},
        {4, "Processing Test List database...", {&CInstallationMerge::SelectTestsToMigrate}},
        {5,
         nullptr,
         {&CInstallationMerge::RemapInstructionUsers, &CInstallationMerge::RemapItemBankUsers,
          &CInstallationMerge::RemapItemBankAttributes, &CInstallationMerge::RemapTestUsers}},
        {6,
         "Migrating Administration database...",
         {&CInstallationMerge::WriteMigratedUsers, &CInstallationMerge::MigrateUserSettings}},
        {7, nullptr, {&CInstallationMerge::MigrateItemBankFiles}},
        {8, "Migrating all test database files...", {&CInstallationMerge::MigrateTestFiles}},
        {9,
         nullptr,
         {&CInstallationMerge::WriteMigratedInstructions, &CInstallationMerge::WriteMigratedItemBanks,
          &CInstallationMerge::WriteMigratedAttributes, &CInstallationMerge::WriteMigratedSystemKeywords,
          &CInstallationMerge::WriteMigratedTests}},
    };
    for (const Stage& stage : stages) {
        // The progress scope lives only for its stage.
        std::unique_ptr<platform::ProgressScope> progress;
        if (stage.progress)
            progress = std::make_unique<platform::ProgressScope>(QString::fromLatin1(stage.progress));
        for (const Step step : stage.steps) {
            const int status = (this->*step)();
            if (status != 1)
                return status;
        }
        if (stepCheck_) {
            const int status = stepCheck_(stage.number);
            if (status != 1)
                return status;
        }
    }
    return 1;
}

// --- Validation of the previous installation --------------------------------------------------------

int CInstallationMerge::ValidateItemBanksForMigration() {
    // Checks each item-bank record of the previous working Main for a blank name, a file that
    // cannot be resolved or is not a regular file, or a file that cannot be opened. Missing and
    // then inaccessible records are removed after the user agrees; blank-name records are removed
    // without asking.
    CMidMainBankEx main;
    int status = main.Open(previous_->Working(kMain), user_id::kAllUsers, true);
    CItemBankArray list;
    if (status == 1)
        status = main.LoadItemBankList(list);
    if (status != 1)
        return status;
    if (list.GetSize() == 0)
        return 1;
    platform::ProgressScope progress(QString{});
    std::vector<const CItemBank*> nameless, missing, inaccessible;
    FoundRecords missingFound, inaccessibleFound;
    for (const CItemBank& itemBank : list) {
        if (itemBank.GetName().isEmpty()) {
            nameless.push_back(&itemBank);
            continue;
        }
        // A stored absolute path under the previous folder becomes relative first, so ResolveFile
        // can accept it. A path outside that folder is refused and counts as missing.
        const QString relative = RelativeToFolder(itemBank.GetPath(), previousFolder_);
        const QString shown = data_paths::DisplayPath(previousFolder_, relative, kExtension);
        progress.SetText(QStringLiteral("Validating item bank '%1'...").arg(shown));
        const auto file = data_paths::ResolveFile(previousFolder_, relative, kExtension);
        if (!file || !QFileInfo(*file).isFile()) {
            missing.push_back(&itemBank);
            missingFound.Add(itemBank.GetName(), shown);
            continue;
        }
        CMidItemBankEx database;
        if (database.Open(*file, user_id::kAllUsers) != 1) {
            inaccessible.push_back(&itemBank);
            inaccessibleFound.Add(itemBank.GetName(), shown);
            continue;
        }
        // Opening was only the test; the database is closed straight away.
        database.Close();
    }
    // The inner lambda keeps a reference to the vector it was given, which works because all three
    // vectors are locals that outlive every call. A successful delete marks Main changed, so Swap
    // replaces it.
    const auto removeRecords = [&](const std::vector<const CItemBank*>& records) {
        return [&main, &records, this] {
            const int removed = main.DeleteItemBankRecords(records);
            if (removed == 1)
                previous_->MarkChanged(kMain);
            return removed;
        };
    };
    // Missing records are handled first. Declining here returns kAborted before the inaccessible
    // ones are looked at.
    if (missingFound.count > 0) {
        status = ConfirmRemoval(kItemBankTexts, QStringLiteral("missing"), kItemBankTexts.missingLog,
                                previousFolder_, missingFound, removeRecords(missing));
        if (status != 1)
            return status;
    }
    if (inaccessibleFound.count > 0) {
        status =
            ConfirmRemoval(kItemBankTexts, kItemBankTexts.inaccessibleWord, kItemBankTexts.inaccessibleLog,
                           previousFolder_, inaccessibleFound, removeRecords(inaccessible));
        if (status != 1)
            return status;
    }
    // A failed removal of blank-name records is reported with their count.
    if (!nameless.empty() && removeRecords(nameless)() != 1)
        return Tell(QStringLiteral("Error removing %1 blank-name item bank records from main bank "
                                   "database.Please verify and try again.")
                        .arg(nameless.size()),
                    kNamelessItemBanksNotRemoved);
    return 1;
}

int CInstallationMerge::ValidateTestsForMigration() {
    // Same checks as for item banks, on the previous working Test List; a test counts as
    // inaccessible when it cannot be opened for editing.
    CMidTestListEx testList;
    int status = testList.Open(previous_->Working(kTestList), user_id::kAllUsers, true);
    CTestArray list;
    if (status == 1)
        status = testList.LoadTestList(list);
    if (status != 1)
        return status;
    if (list.GetSize() == 0)
        return 1;
    platform::ProgressScope progress(QString{});
    std::vector<const CTest*> nameless, missing, inaccessible;
    FoundRecords missingFound, inaccessibleFound;
    for (const CTest& test : list) {
        if (test.GetName().isEmpty()) {
            nameless.push_back(&test);
            continue;
        }
        const QString relative = RelativeToFolder(test.GetPath(), previousFolder_);
        const QString shown = data_paths::DisplayPath(previousFolder_, relative, kExtension);
        progress.SetText(QStringLiteral("Validating test '%1'...").arg(shown));
        const auto file = data_paths::ResolveFile(previousFolder_, relative, kExtension);
        if (!file || !QFileInfo(*file).isFile()) {
            missing.push_back(&test);
            missingFound.Add(test.GetName(), shown);
            continue;
        }
        CMidTestEx database;
        if (database.OpenTestForEditing(*file) != 1) {
            inaccessible.push_back(&test);
            inaccessibleFound.Add(test.GetName(), shown);
            continue;
        }
        database.CloseTest();
    }
    const auto removeRecords = [&](const std::vector<const CTest*>& records) {
        // A successful delete marks the Test List changed, so Swap replaces it.
        return [&testList, &records, this] {
            const int removed = testList.DeleteTestRecords(records);
            if (removed == 1)
                previous_->MarkChanged(kTestList);
            return removed;
        };
    };
    if (missingFound.count > 0) {
        status = ConfirmRemoval(kTestTexts, QStringLiteral("missing"), kTestTexts.missingLog, previousFolder_,
                                missingFound, removeRecords(missing));
        if (status != 1)
            return status;
    }
    if (inaccessibleFound.count > 0) {
        status = ConfirmRemoval(kTestTexts, kTestTexts.inaccessibleWord, kTestTexts.inaccessibleLog,
                                previousFolder_, inaccessibleFound, removeRecords(inaccessible));
        if (status != 1)
            return status;
    }
    if (!nameless.empty() && removeRecords(nameless)() != 1)
        return Tell(QStringLiteral("Error removing %1 blank-name test records from test list database.Please "
                                   "verify and try again.")
                        .arg(nameless.size()),
                    kNamelessTestsNotRemoved);
    return 1;
}

// --- Users ---------------------------------------------------------------------------------------

int CInstallationMerge::MergeUsers() {
    {
        // Loads the current users and the highest user id, which new ids continue from. A negative
        // maximum fails the step with 0.
        CMidAdminEx admin;
        int status = admin.Open(current_->Working(kAdmin));
        if (status == 1)
            status = admin.LoadUserList(currentUsers_);
        if (status != 1)
            return status;
        lastUserId_ = admin.GetMaxUserID();
        if (lastUserId_ < 0)
            return 0;
    }
    {
        CMidAdminEx admin;
        int status = admin.Open(previous_->Working(kAdmin));
        if (status == 1)
            status = admin.LoadUserList(previousUsers_);
        if (status != 1)
            return status;
    }
    // Every previous user except the administrator gets a new record numbered after the current
    // highest id. A name that is already current must be renamed through askNewUserName_ first. If
    // there is no callback, or it does not give 1, the user is asked whether to abort, and
    // answering no asks for a name again.
    for (CUserInfo& user : previousUsers_) {
        if (user.IsAdministrator())
            continue;
        auto migrated = std::make_unique<CUserInfo>();
        migrated->CopyAccountFields(user);
        if (currentUsers_.FindByName(user.GetName())) {
            platform::Prompt().Ok(
                QStringLiteral("User \"%1\" is found existing in both the current\nversion and "
                               "the migrated version.\nPlease rename user \"%1\" from the "
                               "migrated version and\nkeep a record of the new name.\n")
                    .arg(user.GetName()));
            migrated->SetUserId(CUserInfo::kNewUserId);
            // The callback gets copies of the accounts of both installations, so it sees every
            // name in use.
            CUserArray everyone;
            for (const CUserArray* list : {&currentUsers_, &previousUsers_}) {
                for (const CUserInfo& other : *list) {
                    auto copy = std::make_unique<CUserInfo>();
                    copy->CopyAccountFields(other);
                    everyone.Add(std::move(copy));
                }
            }
            while (!askNewUserName_ || askNewUserName_(*migrated, everyone) != 1) {
                if (platform::Prompt().YesNo(QStringLiteral("Do you want to abort the migration?")) ==
                    platform::IDYES)
                    return kAborted;
            }
            user.SetMigrationFlag(1, true);
        } else {
            user.SetCounterpart(nullptr);
            user.SetMigrationFlag(0, true);
        }
        // With a highest current id of 7, the first migrated user gets 8 and the next one 9.
        migrated->SetUserId(++lastUserId_);
        migrated->SetAdded(1);
        migrated->SetMigrationFlag(2, true);
        // Relative to the previous folder for now; WriteMigratedUsers replaces it with the new
        // folder.
        migrated->SetUserPath(RelativeToFolder(user.GetUserPath(), previousFolder_));
        user.SetCounterpart(migrated.get());
        user.SetMigrationFlag(2, true);
        currentUsers_.Add(std::move(migrated));
    }
    return 1;
}

int CInstallationMerge::WriteMigratedUsers() {
    CMidAdminEx admin;
    int status = admin.Open(current_->Working(kAdmin));
    if (status != 1)
        return Tell(QStringLiteral("Error updating user list to administration database."), status);
    // Passed to WriteDefaultSettings for every new settings file; empty when no administrator
    // record is found.
    const CUserInfo* administrator = currentUsers_.FindById(user_id::kAdministrator);
    const QString administratorFolder = administrator ? administrator->GetUserPath() : QString();
    // Only records that MergeUsers added are written.
    for (CUserInfo& user : currentUsers_) {
        if (!user.GetAdded())
            continue;
        const int expectedId = user.GetUserId();
        // Gives a new folder under the current data folder, which is made at once and recorded for
        // RemoveMadeFiles.
        const QString folder = admin.MakeUserFolderPath(currentFolder_);
        const QString native = platform::ToNativePath(folder);
        if (folder.isEmpty() || platform::MakeSharedFolder(native) != platform::FileError::None) {
            platform::Prompt().Ok(
                QStringLiteral("Error creating new user path for \"%1\".").arg(user.GetName()));
            return Tell(QStringLiteral("Error updating user list to administration database."), 0);
        }
        madeFolders_ << native;
        // The stored user path is the new folder relative to the current data folder.
        user.SetUserPath(folder.mid(currentFolder_.size()));
        status = admin.AddUser(user);
        // The migrated records were numbered from the highest id of the copy this merge works on.
        if (status == 1 && user.GetUserId() != expectedId)
            status = status::kInternalLogicError;
        if (status != 1)
            return Tell(QStringLiteral("Error updating user list to administration database."), status);
        const QString settings = native + kSettingsFileName;
        // Recorded before it is written, so a merge that fails later removes it again.
        madeFiles_ << settings;
        WriteDefaultSettings(settings, currentFolder_, administratorFolder);
        user.ClearChangeMarks();
    }
    // Admin is marked changed only after every added user was written.
    current_->MarkChanged(kAdmin);
    return 1;
}

int CInstallationMerge::MigrateUserSettings() {
    // For each migrated user, the old settings file, when there is one, overwrites the default
    // file WriteMigratedUsers wrote. WriteDataBasePath is then called on it with the current
    // folder, and the last loaded test is pointed into the new folder.
    for (const CUserInfo& user : previousUsers_) {
        if (user.IsAdministrator())
            continue;
        const CUserInfo* migrated = user.GetCounterpart();
        if (!migrated)
            return InternalError(QStringLiteral("user New from user array"));
        // A user path that is refused by Resolve, because it leaves the data folder or leads
        // through a link, is treated as an internal error.
        const auto newFolder = data_paths::Resolve(currentFolder_, migrated->GetUserPath());
        if (!newFolder)
            return InternalError(QStringLiteral("user New from user array"));
        const QString target = platform::AppendSeparator(*newFolder) + kSettingsFileName;
        const auto oldFolder =
            data_paths::Resolve(previousFolder_, RelativeToFolder(user.GetUserPath(), previousFolder_));
        // Without a resolvable old folder or settings file, the defaults written earlier stay.
        const auto source =
            oldFolder ? platform::ResolveInFolder(*oldFolder, kSettingsFileName) : std::nullopt;
        if (source && QFileInfo(*source).isFile()) {
            if (platform::CopyFileReplace(*source, target) != platform::FileError::None)
                return Tell(QStringLiteral("Error copying %1 to %2.").arg(*source, target), 99103);
        }
        WriteDataBasePath(currentFolder_, target);
        const platform::IniFile ini(target);
        const QString lastTest =
            ini.GetString(QStringLiteral("Preference"), QStringLiteral("LastLoadedTest"));
        if (!lastTest.isEmpty()) {
            // Test paths are stored relative to the data folder: the migrated test lies in the new
            // folder under its old file name.
            const QString name = AfterLastBackslash(lastTest);
            // A stored value without a backslash clears the entry. "U3\Algebra" with the new
            // folder "U9\" becomes "U9\Algebra".
            ini.WriteString(QStringLiteral("Preference"), QStringLiteral("LastLoadedTest"),
                            name.isEmpty() ? QString() : migrated->GetUserPath() + name);
        }
    }
    return 1;
}

// --- Selection of instructions, item banks and tests -------------------------------------------------

int CInstallationMerge::SelectInstructionsToMigrate() {
    // Loads the current instructions and their highest index. It then copies every previous
    // instruction whose owner is among the previous users, numbering the copies after that index.
    // An owner of 0 or an unknown owner skips the instruction with a message.
    int highest = 0;
    {
        CMidMainBankEx main;
        int status = main.Open(current_->Working(kMain), user_id::kAllUsers, true);
        if (status == 1)
            status = main.LoadInstructionList(currentInstructions_);
        if (status != 1)
            return status;
        highest = main.GetMaxInstructionIndex();
        if (highest < 0)
            return 0;
    }
    CMidMainBankEx main;
    int status = main.Open(previous_->Working(kMain), user_id::kAllUsers, true);
    if (status == 1)
        status = main.LoadInstructionList(previousInstructions_);
    if (status != 1)
        return status;
    for (CInstruction& instruction : previousInstructions_) {
        const int owner = instruction.GetPrimaryUserId();
        if (owner == 0 || !previousUsers_.ContainsId(owner)) {
            platform::Prompt().Ok(NoOwnerMessage(QStringLiteral("instruction"), instruction.GetName()));
            instruction.SetSkippedInMigration(true);
            continue;
        }
        auto migrated = std::make_unique<CInstruction>();
        migrated->CopyFrom(instruction);
        // With a highest index of 40, the copies get 41, 42 and so on.
        migrated->SetId(++highest);
        // The pending flag is cleared again by WriteMigratedInstructions once the record is
        // written.
        migrated->SetPendingMainUpdate(true);
        instruction.SetCounterpart(migrated.get());
        currentInstructions_.Add(std::move(migrated));
    }
    return 1;
}

int CInstallationMerge::SelectItemBanksToMigrate() {
    // Works like the instruction selection, on item banks and the current highest item-bank id.
    int highest = 0;
    {
        CMidMainBankEx main;
        int status = main.Open(current_->Working(kMain), user_id::kAllUsers, true);
        if (status == 1)
            status = main.LoadItemBankList(currentItemBanks_);
        if (status != 1)
            return status;
        highest = main.GetItemBankMaxID();
        if (highest < 0)
            return 0;
    }
    CMidMainBankEx main;
    int status = main.Open(previous_->Working(kMain), user_id::kAllUsers, true);
    if (status == 1)
        status = main.LoadItemBankList(previousItemBanks_);
    if (status != 1)
        return status;
    for (CItemBank& itemBank : previousItemBanks_) {
        const int owner = itemBank.GetPrimaryUserId();
        if (owner == 0 || !previousUsers_.ContainsId(owner)) {
            platform::Prompt().Ok(NoOwnerMessage(QStringLiteral("item bank"), itemBank.GetName()));
            itemBank.SetSkippedInMigration(true);
            continue;
        }
        // The previous record's path is made relative before the copy, so the copy starts with it
        // too. MigrateItemBankFiles resolves the old file from this form.
        itemBank.SetPath(RelativeToFolder(itemBank.GetPath(), previousFolder_));
        auto migrated = std::make_unique<CItemBank>();
        migrated->CopyFrom(itemBank, true);
        migrated->SetId(++highest);
        migrated->SetPendingMainUpdate(true);
        itemBank.SetCounterpart(migrated.get());
        currentItemBanks_.Add(std::move(migrated));
    }
    return 1;
}

int CInstallationMerge::SelectTestsToMigrate() {
    // Works like the instruction selection on the Test List, except that the previous-to-migrated
    // link is kept in testLinks_.
    int highest = 0;
    {
        CMidTestListEx testList;
        int status = testList.Open(current_->Working(kTestList), user_id::kAllUsers, true);
        if (status == 1)
            status = testList.LoadTestList(currentTests_);
        if (status != 1)
            return status;
        highest = testList.GetMaxTestIndex();
        if (highest < 0)
            return 0;
    }
    CMidTestListEx testList;
    int status = testList.Open(previous_->Working(kTestList), user_id::kAllUsers, true);
    if (status == 1)
        status = testList.LoadTestList(previousTests_);
    if (status != 1)
        return status;
    for (CTest& test : previousTests_) {
        const int owner = test.GetPrimaryUserId();
        if (owner == 0 || !previousUsers_.ContainsId(owner)) {
            platform::Prompt().Ok(NoOwnerMessage(QStringLiteral("test"), test.GetName()));
            test.SetSkippedInMigration(true);
            continue;
        }
        test.SetPath(RelativeToFolder(test.GetPath(), previousFolder_));
        auto migrated = std::make_unique<CTest>();
        migrated->CopyFrom(test, CTest::kCopyStored | CTest::kCopyScrambleAndSignatures);
        migrated->SetIndex(++highest);
        migrated->SetListUpdatePending(true);
        testLinks_[&test] = migrated.get();
        currentTests_.Add(std::move(migrated));
    }
    return 1;
}

// --- Attribute and system keyword lists ----------------------------------------------------------

int CInstallationMerge::MergeAttributeLists() {
    CMidMainBankEx currentMain;
    CMidMainBankEx previousMain;
    int status = currentMain.Open(current_->Working(kMain), user_id::kAllUsers, true);
    if (status == 1)
        status = previousMain.Open(previous_->Working(kMain), user_id::kAllUsers, true);
    if (status == 1)
        status = currentMain.LoadAttributeSet(currentAttributes_);
    if (status == 1)
        status = previousMain.LoadAttributeSet(previousAttributes_);
    if (status != 1)
        return status;
    // An entry owned by a previous user is added with its owner's new id, or dropped when that
    // owner is no longer listed. A shared entry (owner 0) reuses a current entry with the same
    // text, ignoring case, and is added only if none exists. Added entries are numbered after the
    // category's highest index.
    for (int category = 1; category <= CMidMainBank::kCategoryCount; ++category) {
        int highest = currentMain.GetMaxAttributeIndex(category);
        if (highest < 0)
            return 0;
        CAttributeArray* currentList = currentAttributes_.GetCategoryList(category);
        for (CAttributeItem& entry : *previousAttributes_.GetCategoryList(category)) {
            int ownerId = 0;
            if (entry.ownerId != 0) {
                const CUserInfo* owner = previousUsers_.FindById(entry.ownerId);
                if (!owner)
                    continue;
                // A listed owner must already have its migrated account from MergeUsers.
                if (!owner->GetCounterpart())
                    return InternalError(QStringLiteral("user New from user array"));
                ownerId = owner->GetCounterpart()->GetUserId();
            } else {
                CAttributeItem* same = currentList->FindFirst([&entry](const CAttributeItem& item) {
                    return item.text.compare(entry.text, Qt::CaseInsensitive) == 0;
                });
                if (same) {
                    // The counterpart lets RemapItemBankAttributes turn an old attribute index
                    // into the current one.
                    entry.counterpart = same;
                    continue;
                }
            }
            auto added = std::make_unique<CAttributeItem>();
            added->CopyFrom(entry);
            added->index = ++highest;
            added->ownerId = ownerId;
            added->added = 1;
            entry.counterpart = added.get();
            entry.SetMigrated(true);
            currentList->Add(std::move(added));
        }
    }
    return 1;
}

int CInstallationMerge::MergeSystemKeywordLists() {
    CMidMainBankEx currentMain;
    CMidMainBankEx previousMain;
    int status = currentMain.Open(current_->Working(kMain), user_id::kAllUsers, true);
    if (status == 1)
        status = previousMain.Open(previous_->Working(kMain), user_id::kAllUsers, true);
    if (status == 1)
        status = currentMain.LoadSystemKeywordSet(currentKeywords_);
    if (status == 1)
        status = previousMain.LoadSystemKeywordSet(previousKeywords_);
    if (status != 1)
        return status;
    for (int category = 1; category <= CMidMainBank::kCategoryCount; ++category) {
        CKeywordArray* currentList = currentKeywords_.GetCategoryList(category);
        // Keywords have no owner and no counterpart. A previous keyword whose text is not in the
        // current category, ignoring case, is added with index 0 and marked added.
        for (const CKeyword& keyword : *previousKeywords_.GetCategoryList(category)) {
            const bool known = currentList->FindFirst([&keyword](const CKeyword& k) {
                return k.text.compare(keyword.text, Qt::CaseInsensitive) == 0;
            }) != nullptr;
            if (known)
                continue;
            auto added = std::make_unique<CKeyword>();
            added->CopyFrom(keyword);
            added->index = 0;
            added->added = 1;
            currentList->Add(std::move(added));
        }
    }
    return 1;
}

// --- Owners, secondary users and attribute values ----------------------------------------------------

int CInstallationMerge::RemapInstructionUsers() {
    // The owner must have a migrated account, since the selection already skipped records without
    // a listed owner; otherwise it is an internal error.
    for (const CInstruction& instruction : previousInstructions_) {
        if (instruction.IsSkippedInMigration())
            continue;
        CInstruction* migrated = instruction.GetCounterpart();
        const CUserInfo* owner = previousUsers_.FindMigratedUser(instruction.GetPrimaryUserId());
        if (!migrated || !owner)
            return InternalError(QStringLiteral("user from user array"));
        migrated->SetPrimaryUserId(owner->GetUserId());
        RemapSecondaryUsers(instruction, *migrated, previousUsers_, QStringLiteral("instruction"),
                            QStringLiteral("was not"));
    }
    return 1;
}

int CInstallationMerge::RemapItemBankUsers() {
    for (const CItemBank& itemBank : previousItemBanks_) {
        if (itemBank.IsSkippedInMigration())
            continue;
        CItemBank* migrated = itemBank.GetCounterpart();
        const CUserInfo* owner = previousUsers_.FindMigratedUser(itemBank.GetPrimaryUserId());
        if (!migrated || !owner)
            return InternalError(QStringLiteral("new user from user array"));
        // Item-bank records also carry the owner's login name, which is taken from the migrated
        // account.
        migrated->SetPrimaryUserId(owner->GetUserId());
        migrated->SetPrimaryLoginName(owner->GetName());
        RemapSecondaryUsers(itemBank, *migrated, previousUsers_, QStringLiteral("item bank"),
                            QStringLiteral("was not"));
    }
    return 1;
}

int CInstallationMerge::RemapItemBankAttributes() {
    for (const CItemBank& itemBank : previousItemBanks_) {
        if (itemBank.IsSkippedInMigration())
            continue;
        CItemBank* migrated = itemBank.GetCounterpart();
        if (!migrated)
            return InternalError(QStringLiteral("Item Bank New from Item Bank object"));
        // A value of 0 is left as it is, and so is a value with no counterpart. If value 3 in
        // category 2 belongs to an entry added as index 15, the migrated value becomes 15.
        for (int category = 1; category <= CItemBank::kAttributeCount; ++category) {
            const int value = itemBank.GetAttributeIndex(category);
            if (value == 0)
                continue;
            const CAttributeItem* linked =
                previousAttributes_.GetCategoryList(category)->GetCounterpartByIndex(value);
            if (linked)
                migrated->SetAttributeIndex(category, linked->index);
        }
    }
    return 1;
}

int CInstallationMerge::RemapTestUsers() {
    for (const CTest& test : previousTests_) {
        if (test.IsSkippedInMigration())
            continue;
        CTest* migrated = MigratedTest(test);
        const CUserInfo* owner = previousUsers_.FindMigratedUser(test.GetPrimaryUserId());
        if (!migrated || !owner)
            return InternalError(QStringLiteral("new user from user array"));
        migrated->SetPrimaryUserId(owner->GetUserId());
        RemapSecondaryUsers(test, *migrated, previousUsers_, QStringLiteral("test"),
                            QStringLiteral("is not"));
    }
    return 1;
}

// --- Item-bank and test files ------------------------------------------------------------------------

int CInstallationMerge::MigrateItemBankFiles() {
    platform::ProgressScope progress(QString{});
    // Each selected item bank's file is compacted into its new owner's folder under its old file
    // name, its tables are upgraded, and the user ids and item-bank id inside it are rewritten.
    for (CItemBank& itemBank : previousItemBanks_) {
        if (itemBank.IsSkippedInMigration())
            continue;
        CItemBank* migrated = itemBank.GetCounterpart();
        if (!migrated)
            return InternalError(QStringLiteral("item bank New from item bank array"));
        const CUserInfo* owner = previousUsers_.FindMigratedUser(itemBank.GetPrimaryUserId());
        if (!owner)
            return InternalError(QStringLiteral("new user from user array"));
        const QString sourceShown = data_paths::DisplayPath(previousFolder_, itemBank.GetPath(), kExtension);
        progress.SetText(QStringLiteral("Migrating item bank %1...").arg(sourceShown));
        // Old path "U2\Bio" with owner folder "U9\" gives "U9\Bio", so the file becomes U9\Bio.MDB
        // in the current folder.
        migrated->SetPath(owner->GetUserPath() + AfterLastBackslash(itemBank.GetPath()));
        const QString targetShown = data_paths::DisplayPath(currentFolder_, migrated->GetPath(), kExtension);
        const auto source = data_paths::ResolveFile(previousFolder_, itemBank.GetPath(), kExtension);
        const auto target = data_paths::ResolveFile(currentFolder_, migrated->GetPath(), kExtension);
        const QString failed =
            QStringLiteral("Error migrating item bank '%1'\nFrom %2\nTo %3\nPlease verify and try again.")
                .arg(itemBank.GetName(), sourceShown, targetShown);
        // An existing target is never overwritten; the merge stops as an internal logic error.
        if (!source || !target || QFileInfo::exists(*target))
            return Tell(failed, status::kInternalLogicError);
        // Recorded before compacting, so a file that is partly written is removed when the merge
        // fails.
        madeFiles_ << *target;
        const int compacted = CAdoHelper().CompactDataBase(*source, *target);
        if (compacted == ado::DB_SEC_E_AUTH_FAILED) {
            // A file this program cannot open is left out, and so is its record: a migrated record
            // without its file would name an item bank that is not there.
            itemBank.SetCounterpart(nullptr);
            itemBank.SetSkippedInMigration(true);
            // With the pending flag cleared, WriteMigratedItemBanks does not expect this record.
            migrated->SetPendingMainUpdate(false);
            continue;
        }
        if (compacted != 1)
            return Tell(failed, compacted);
        CMidItemBankEx database;
        const QString name = migrated->GetName();
        // The upgrades run on the closed file, in this order, before it is opened for the remap.
        int status = database.Upgrade4XAddMiscTable(*target);
        if (status != 1)
            return Tell(QStringLiteral("Error adding new table to '%1'\n%2.\nPlease verify and try again.")
                            .arg(name, targetShown),
                        status);
        status = database.Upgrade4XAddFields(*target);
        if (status == 1)
            status = database.Upgrade65AddSecondaryUsers(*target, false);
        if (status != 1)
            return Tell(
                QStringLiteral("Error adding new fields to item bank '%1'\n%2.\nPlease verify and try again.")
                    .arg(name, targetShown),
                status);
        status = database.Open(*target, user_id::kAllUsers);
        if (status != 1)
            return Tell(
                QStringLiteral("Error opening item bank \"%1\"\n(%2) for migrating.").arg(name, targetShown),
                status);
        // The migrated record's new ids from RemapItemBankUsers and the selection are written into
        // the file.
        status = database.RemapItemBankInfoUsers(
            migrated->GetPrimaryUserId(), migrated->GetSecondaryUserId(1), migrated->GetSecondaryUserId(2),
            migrated->GetSecondaryUserId(3), migrated->GetSecondaryUserId(4), migrated->GetSecondaryUserId(5),
            migrated->GetId());
        database.Close();
        if (status != 1)
            return Tell(
                QStringLiteral("Error remapping primary and secondary user ID's and item bank index\nin "
                               "item bank \"%1\"\n(%2).")
                    .arg(name, targetShown),
                status);
    }
    return 1;
}

int CInstallationMerge::MigrateTestFiles() {
    // Works like MigrateItemBankFiles, for tests, with their own upgrades and remaps.
    platform::ProgressScope progress(QString{});
    for (CTest& test : previousTests_) {
        if (test.IsSkippedInMigration())
            continue;
        CTest* migrated = MigratedTest(test);
        if (!migrated)
            return InternalError(QStringLiteral("test New from test array"));
        const CUserInfo* owner = previousUsers_.FindMigratedUser(test.GetPrimaryUserId());
        if (!owner)
            return InternalError(QStringLiteral("new user from user array"));
        const QString sourceShown = data_paths::DisplayPath(previousFolder_, test.GetPath(), kExtension);
        progress.SetText(QStringLiteral("Migrating test %1...").arg(sourceShown));
        migrated->SetPath(owner->GetUserPath() + AfterLastBackslash(test.GetPath()));
        const QString targetShown = data_paths::DisplayPath(currentFolder_, migrated->GetPath(), kExtension);
        const auto source = data_paths::ResolveFile(previousFolder_, test.GetPath(), kExtension);
        const auto target = data_paths::ResolveFile(currentFolder_, migrated->GetPath(), kExtension);
        const QString failed = QStringLiteral("Error migrating test '%1'\nFrom %2\nTo %3\n")
                                   .arg(test.GetName(), sourceShown, targetShown) +
                               QStringLiteral("Please verify and try again.");
        if (!source || !target || QFileInfo::exists(*target))
            return Tell(failed, status::kInternalLogicError);
        madeFiles_ << *target;
        const int compacted = CAdoHelper().CompactDataBase(*source, *target);
        if (compacted == ado::DB_SEC_E_AUTH_FAILED) {
            // Erasing the link makes MigratedTest return null for this test. The copied record
            // stays in currentTests_ without its pending flag.
            testLinks_.erase(&test);
            test.SetSkippedInMigration(true);
            migrated->SetListUpdatePending(false);
            continue;
        }
        if (compacted != 1)
            return Tell(failed, compacted);
        CMidTestEx database;
        const QString name = migrated->GetName();
        int status = database.Upgrade4X(*target);
        if (status == 1)
            status = database.Upgrade65AddInfoFields(*target);
        if (status != 1)
            return Tell(
                QStringLiteral("Error adding new field to test '%1'\n%2.\nPlease verify and try again.")
                    .arg(name, targetShown),
                status);
        status = database.OpenTestForEditing(*target);
        if (status != 1)
            return Tell(
                QStringLiteral("Error opening test \"%1\"\n(%2) for migrating.").arg(name, targetShown),
                status);
        status = database.RemapTestUsers(migrated->GetPrimaryUserId(), migrated->GetSecondaryUserIds());
        if (status != 1) {
            // The test is closed before the failure is reported.
            database.CloseTest();
            return Tell(
                QStringLiteral("Error remapping primary and secondary user ID's\nin test \"%1\"\n(%2).")
                    .arg(name, targetShown),
                status);
        }
        // Given the previous lists, whose counterparts hold the new ids. Item-bank files are
        // settled in the stage before, so dropped item banks no longer have a counterpart here.
        status = database.RemapItemBankAndInstructionIndexes(previousItemBanks_, previousInstructions_);
        database.CloseTest();
        if (status != 1)
            return Tell(
                QStringLiteral("Error remapping item bank and instruction index in test \"%1\"\n(%2).")
                    .arg(name, targetShown),
                status);
    }
    return 1;
}

// --- Writing the new records ---------------------------------------------------------------------

int CInstallationMerge::WriteMigratedInstructions() {
    // Instruction contents are not in the loaded lists. Each one is read again from the previous
    // working Main by its old index and set on the migrated record before it is created in the
    // current copy.
    CMidMainBankEx previousMain;
    CMidMainBankEx currentMain;
    int status = previousMain.Open(previous_->Working(kMain), user_id::kAllUsers, true);
    if (status == 1)
        status = currentMain.Open(current_->Working(kMain), user_id::kAllUsers, true);
    if (status != 1)
        return status;
    for (const CInstruction& instruction : previousInstructions_) {
        if (instruction.IsSkippedInMigration())
            continue;
        CInstruction* migrated = instruction.GetCounterpart();
        if (!migrated)
            return InternalError(QStringLiteral("Instruction New from Instruction array"));
        CInstruction stored;
        if (previousMain.GetInstructionRecordByIndex(instruction.GetId(), stored) != 1)
            return Tell(QStringLiteral("Error retrieving Instruction from Main Bank database."), 0);
        migrated->SetContents(stored.GetContents());
        const int expectedId = migrated->GetId();
        status = currentMain.CreateInstructionWithRetry(*migrated);
        // The tests were renumbered with the index the selection gave.
        if (status == 1 && migrated->GetId() != expectedId)
            status = status::kInternalLogicError;
        if (status != 1)
            return Tell(QStringLiteral("Error adding Instruction to Main Bank database."), status);
        // Cleared only after the record was created with the expected id.
        migrated->SetPendingMainUpdate(false);
    }
    current_->MarkChanged(kMain);
    return 1;
}

int CInstallationMerge::WriteMigratedItemBanks() {
    // Ids are noted before the write, so any renumbering is caught. The item-bank files and the
    // test remaps already use these ids.
    std::vector<std::pair<const CItemBank*, int>> expected;
    for (const CItemBank& itemBank : currentItemBanks_)
        if (itemBank.IsPendingMainUpdate())
            expected.emplace_back(&itemBank, itemBank.GetId());
    CMidMainBankEx main;
    const int status = main.AddPendingItemBanksInFile(current_->Working(kMain), currentItemBanks_);
    if (status != 1)
        return status;
    // Main is marked changed before the id check, and a mismatch still fails the merge.
    current_->MarkChanged(kMain);
    for (const auto& [itemBank, id] : expected)
        if (itemBank->GetId() != id)
            return Tell(QStringLiteral("Error updating ItemBank list to Main Bank database."),
                        status::kInternalLogicError);
    return 1;
}

int CInstallationMerge::WriteMigratedAttributes() {
    CMidMainBankEx main;
    // Saves the whole current attribute set, added entries included, into the current working
    // Main.
    const int status = main.SaveAttributeListsInFile(current_->Working(kMain), currentAttributes_.GetSet());
    if (status == 1)
        current_->MarkChanged(kMain);
    return status;
}

int CInstallationMerge::WriteMigratedSystemKeywords() {
    CMidMainBankEx main;
    // Saves the whole current keyword set, added keywords included, into the current working Main.
    const int status = main.SaveSystemKeywordListsInFile(current_->Working(kMain), currentKeywords_.GetSet());
    if (status == 1)
        current_->MarkChanged(kMain);
    return status;
}

int CInstallationMerge::WriteMigratedTests() {
    // Indexes are noted before the write, because the indexes given at selection must come through
    // it unchanged.
    std::vector<std::pair<const CTest*, int>> expected;
    for (const CTest& test : currentTests_)
        if (test.IsListUpdatePending())
            expected.emplace_back(&test, test.GetIndex());
    CMidTestListEx testList;
    const int status = testList.AddPendingTestsInFile(current_->Working(kTestList), currentTests_);
    if (status != 1)
        return status;
    current_->MarkChanged(kTestList);
    for (const auto& [test, index] : expected)
        if (test->GetIndex() != index)
            return Tell(QStringLiteral("Error updating Test list to Main Bank database."),
                        status::kInternalLogicError);
    return 1;
}
