// Schema upgrades of every database of the data folder: the system databases through short-lived
// database objects, and every listed item bank and test file in turn.
#include "database/MidAdminEx.h"
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "database/MidTestEx.h"
#include "database/MidTestListEx.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/MaintenanceFiles.h"

#include <functional>
#include <initializer_list>

namespace {

const QString kMainFile = QStringLiteral("Main.MDB");
const QString kTestListFile = QStringLiteral("TList.MDB");

// A listed file that cannot be upgraded because its stored path names no file of the data folder.
constexpr int kFileNotReached = 0;

int Tell(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

// Runs the steps in order; the first that does not give 1 ends the run with its status.
int RunSteps(std::initializer_list<std::function<int()>> steps) {
    for (const auto& step : steps) {
        const int status = step();
        if (status != 1)
            return status;
    }
    return 1;
}

// One upgrade operation on a file and the message shown when it fails.
struct FileOperation {
    std::function<int(const QString& file)> run;
    QString failure;
};

// Runs the operations on the file of a system database in order; a failure shows its message.
int UpgradeSystemFile(const QString& file, const QString& progressText,
                      std::initializer_list<FileOperation> operations) {
    platform::ProgressScope progress(progressText);
    for (const FileOperation& operation : operations) {
        const int status = operation.run(file);
        if (status != 1)
            return Tell(operation.failure, status);
    }
    return 1;
}

// The message of a failed operation on a listed item bank or test, from its name and its
// displayed file.
using ListedFailure = std::function<QString(const QString& name, const QString& file)>;

// The failure of an upgrade operation that adds to a listed file: "<release> Upgrade - Error adding
// new <added> '<name>'\n<file>.\nPlease verify and try again."
ListedFailure AddingFailure(const QString& release, const QString& added) {
    return [release, added](const QString& name, const QString& file) {
        return QStringLiteral("%1 Upgrade - Error adding new %2 '%3'\n%4.\nPlease verify and try again.")
            .arg(release, added, name, file);
    };
}

// The per-file step over every listed item bank or test: the operations run on each file in
// order; a failure shows its message, filled with the name and the file, and ends the step.
struct ListedOperation {
    std::function<int(const QString& file)> run;
    ListedFailure failure;
};

int UpgradeListedFiles(const QString& dataFolder, maintenance::Walk walk, const QString& progressFormat,
                       std::initializer_list<ListedOperation> operations) {
    std::unique_ptr<platform::ProgressScope> progress;
    return walk(dataFolder, [&](const maintenance::ListedFile& listed) {
        const auto suffix = CBankSystem::kDatabaseExtension;
        const QString shown = maintenance::DisplayedFile(listed.storedPath, suffix);
        if (!progressFormat.isEmpty()) {
            if (!progress)
                progress = std::make_unique<platform::ProgressScope>(progressFormat.arg(shown));
            else
                progress->SetText(progressFormat.arg(shown));
        }
        const auto file = maintenance::ListedFilePath(dataFolder, listed.storedPath, suffix);
        for (const ListedOperation& operation : operations) {
            const int status = file ? operation.run(*file) : kFileNotReached;
            if (status != 1)
                return Tell(operation.failure(listed.name, shown), status);
        }
        return 1;
    });
}

// The upgrade of every listed test to a release by one operation of the test database object.
int UpgradeEveryTest(const QString& dataFolder, const QString& release, const QString& progressFormat,
                     int (CMidTestEx::*upgrade)(const QString& file)) {
    if (dataFolder.isEmpty())
        return status::kInternalLogicError;
    CMidTestEx tests;
    return UpgradeListedFiles(dataFolder, &maintenance::ForEachTest, progressFormat,
                              {{[&](const QString& file) { return (tests.*upgrade)(file); },
                                AddingFailure(release, QStringLiteral("field to test"))}});
}

} // namespace

// --- Sequences -----------------------------------------------------------------------------------

int CBankSystem::UpgradeFromBefore4X() {
    if (dataFolder_.isEmpty())
        return status::kInternalLogicError;
    // The compaction finds the files by the full paths these databases store; the remap then makes
    // the paths relative, which the 4.X steps read.
    return RunSteps({[this] { return CompactSystemDatabases(); },
                     [this] { return RemapUserPaths(dataFolder_, dataFolder_); },
                     [this] { return Upgrade4X(); }});
}

int CBankSystem::UpgradeInstructionsAndTestsTo4X() {
    return RunSteps({[this] { return UpgradeMainInstructionTable(); }, [this] { return Upgrade4XTests(); }});
}

int CBankSystem::UpgradeTo65() {
    return RunSteps({[this] { return Upgrade65Main(); }, [this] { return Upgrade65ItemBanks(); },
                     [this] { return Upgrade65TestList(); }, [this] { return Upgrade65Tests(); },
                     [this] { return UpgradeMainInstructionTable(); }});
}

int CBankSystem::Upgrade4X() {
    return RunSteps({[this] { return Upgrade4XItemBanks(); }, [this] { return Upgrade4XTests(); },
                     [this] { return Upgrade4XMain(); }, [this] { return Upgrade4XTestList(); },
                     [this] { return Upgrade4XTestListIndex(); }, [this] { return Upgrade4XAdmin(); }});
}

// --- Item banks and tests ------------------------------------------------------------------------

int CBankSystem::Upgrade4XItemBanks() {
    if (dataFolder_.isEmpty())
        return status::kInternalLogicError;
    CMidItemBankEx itemBanks;
    const QString release = QStringLiteral("4.X");
    return UpgradeListedFiles(dataFolder_, &maintenance::ForEachItemBank,
                              QStringLiteral("4.X Upgrade - Adding new table to item bank '%1'..."),
                              {{[&](const QString& file) { return itemBanks.Upgrade4XAddMiscTable(file); },
                                AddingFailure(release, QStringLiteral("table to"))},
                               {[&](const QString& file) { return itemBanks.Upgrade4XAddFields(file); },
                                AddingFailure(release, QStringLiteral("fields to item bank"))}});
}

int CBankSystem::Upgrade4XTests() {
    return UpgradeEveryTest(dataFolder_, QStringLiteral("4.X"),
                            QStringLiteral("4.X Upgrade - Adding new table to test '%1'..."),
                            &CMidTestEx::Upgrade4X);
}

int CBankSystem::Upgrade65ItemBanks() {
    if (dataFolder_.isEmpty())
        return status::kInternalLogicError;
    CMidItemBankEx itemBanks;
    return UpgradeListedFiles(
        dataFolder_, &maintenance::ForEachItemBank, QString(),
        {{[&](const QString& file) { return itemBanks.Upgrade65AddSecondaryUsers(file, false); },
          [](const QString&, const QString& file) {
              return QStringLiteral("Error adding new fields to %1 during Version 6.5 Upgrade.").arg(file);
          }}});
}

int CBankSystem::Upgrade65Tests() {
    return UpgradeEveryTest(dataFolder_, QStringLiteral("6.5"),
                            QStringLiteral("6.5 Upgrade - Adding new table fields to test '%1'..."),
                            &CMidTestEx::Upgrade65AddInfoFields);
}

// --- System databases ----------------------------------------------------------------------------

int CBankSystem::Upgrade4XMain() {
    if (systemFolder_.isEmpty())
        return status::kInternalLogicError;
    DeleteMainDatabase();
    CMidMainBankEx mainDatabase;
    return UpgradeSystemFile(
        maintenance::SystemFile(systemFolder_, kMainFile),
        QStringLiteral("4.X Upgrade - Adding new fields to Main Database..."),
        {{[&](const QString& file) { return mainDatabase.Upgrade4XMainFields(file); },
          QStringLiteral("4.X Upgrade - Error adding new fields to database table.")},
         {[&](const QString& file) { return mainDatabase.Upgrade4XInstructionFields(file); },
          QStringLiteral("4.X Upgrade - Error adding new fields to instruction database table.")}});
}

int CBankSystem::Upgrade4XTestList() {
    if (systemFolder_.isEmpty())
        return status::kInternalLogicError;
    DeleteTestListDatabase();
    CMidTestListEx testList;
    return UpgradeSystemFile(maintenance::SystemFile(systemFolder_, kTestListFile),
                             QStringLiteral("4.X Upgrade - Adding new fields to Test List Database..."),
                             {{[&](const QString& file) { return testList.Upgrade4XTestListFields(file); },
                               QStringLiteral("4.X Upgrade - Error adding new fields to database table.")}});
}

int CBankSystem::Upgrade4XTestListIndex() {
    if (systemFolder_.isEmpty())
        return status::kInternalLogicError;
    DeleteTestListDatabase();
    CMidTestListEx testList;
    return UpgradeSystemFile(
        maintenance::SystemFile(systemFolder_, kTestListFile),
        QStringLiteral("4.X Upgrade - Setting Indexed Unique (No Duplicate) in Test List Database..."),
        {{[&](const QString& file) { return testList.SetTestIndexUnique(file); },
          QStringLiteral("4.X Upgrade - Error setting Indexed Unique (No Duplicate) in database table.")}});
}

int CBankSystem::Upgrade4XAdmin() {
    if (systemFolder_.isEmpty())
        return status::kInternalLogicError;
    const int userId = CurrentUserId();
    DeleteAdminDatabase();
    CMidAdminEx admin;
    const int status =
        UpgradeSystemFile(systemFolder_, QStringLiteral("4.X Upgrade - Adding new fields to Admin..."),
                          {{[&](const QString& folder) { return admin.UpgradeAdminTo4X(folder); },
                            QStringLiteral("4.X Upgrade - Error adding new fields to database table.")}});
    if (status == 1 && userArray_)
        currentUser_ = userArray_->FindById(userId);
    return status;
}

int CBankSystem::Upgrade65Main() {
    if (systemFolder_.isEmpty())
        return status::kInternalLogicError;
    DeleteMainDatabase();
    CMidMainBankEx mainDatabase;
    return UpgradeSystemFile(
        maintenance::SystemFile(systemFolder_, kMainFile),
        QStringLiteral("6.5 Upgrade - Adding new fields to Main Database..."),
        {{[&](const QString& file) { return mainDatabase.Upgrade65MainFields(file); },
          QStringLiteral("6.5 Upgrade - Error adding new fields to Main database Main table.")},
         {[&](const QString& file) { return mainDatabase.Upgrade65InstructionFields(file); },
          QStringLiteral("6.5 Upgrade - Error adding new fields to Main database Instruction table.")}});
}

int CBankSystem::Upgrade65TestList() {
    if (systemFolder_.isEmpty())
        return status::kInternalLogicError;
    DeleteTestListDatabase();
    CMidTestListEx testList;
    return UpgradeSystemFile(
        maintenance::SystemFile(systemFolder_, kTestListFile),
        QStringLiteral("6.5 Upgrade - Adding new fields to Test List Database..."),
        {{[&](const QString& file) { return testList.Upgrade65TestListFields(file); },
          QStringLiteral("6.5 Upgrade - Error adding new fields to TList database TestList table.")}});
}

int CBankSystem::UpgradeMainInstructionTable() {
    if (systemFolder_.isEmpty())
        return status::kInternalLogicError;
    DeleteMainDatabase();
    CMidMainBankEx mainDatabase;
    return UpgradeSystemFile(
        maintenance::SystemFile(systemFolder_, kMainFile),
        QStringLiteral("Adding new fields to Main Database..."),
        {{[&](const QString& file) { return mainDatabase.Upgrade4XInstructionFields(file); },
          QStringLiteral("Error adding new fields to instruction database table.")}});
}
