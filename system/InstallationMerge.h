#pragma once

#include "model/AttributePack.h"
#include "model/KeywordPack.h"
#include "model/RecordLists.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

// The merge of a previous installation (data folder P) into the current one (data folder A): its
// users, instructions, item banks, tests, attribute and system keyword lists and the users'
// settings files.
//
// Nothing of either installation is changed until the whole merge has succeeded. The system
// databases of both are copied (through the engine, so that a file another workstation has open is
// read consistently) into a working folder "KVMIGRATE" of their installation; every step reads and
// writes those copies. What the merge makes in A (the folders of the migrated users, their settings
// files, the copied item-bank and test files) is recorded as it is made. At the end the untouched
// copies go into "KVTEMP" of each installation, and the changed copies take the place of the system
// databases, each under the file's lock (never while a connection has it open) and only when the
// file is still as it was when the merge read it. A failure anywhere removes exactly what the merge
// made, the working folders included, and both installations are as they were.
class CInstallationMerge {
public:
    // Status codes besides those of the database layer.
    static constexpr int kAborted = 2;
    static constexpr int kBackupFolderNotMade = 3101;
    static constexpr int kLogFileNotCreated = 9501;
    static constexpr int kNamelessItemBanksNotRemoved = 9531;
    static constexpr int kNamelessTestsNotRemoved = 9532;
    // A system database changed while the merge ran, or could not take the merged copy's place.
    static constexpr int kSystemDatabaseNotReplaced = 9533;

    // Runs the Edit User dialog on the record (name editable) for a name that no user of the list
    // has: 1 (OK) with the name and typed password written into the record.
    using AskNewUserName = std::function<int(CUserInfo& user, const CUserArray& everyone)>;
    // Called after each numbered step of the merge (1 to 9); a result other than 1 stops the merge
    // with that status, as the step's own failure would.
    using StepCheck = std::function<int(int step)>;

    // Both folders are native paths of existing data folders.
    CInstallationMerge(QString currentFolder, QString previousFolder, AskNewUserName askNewUserName);
    ~CInstallationMerge();
    CInstallationMerge(const CInstallationMerge&) = delete;
    CInstallationMerge& operator=(const CInstallationMerge&) = delete;

    void SetStepCheck(StepCheck check) { stepCheck_ = std::move(check); }

    // The whole merge: 1; 2 aborted by the user; else the failing step's status after its message.
    int Run();

    // A stored path without a leading previous data folder (matched without regard to case, in the
    // stored or the native spelling); other paths stay as they are.
    static QString RelativeToFolder(const QString& storedPath, const QString& folder);

private:
    class WorkingCopies;

    int MergeInstallationData();
    int ValidateItemBanksForMigration();
    int ValidateTestsForMigration();
    int MergeUsers();
    int SelectInstructionsToMigrate();
    int SelectItemBanksToMigrate();
    int SelectTestsToMigrate();
    int MergeAttributeLists();
    int MergeSystemKeywordLists();
    int RemapInstructionUsers();
    int RemapItemBankUsers();
    int RemapItemBankAttributes();
    int RemapTestUsers();
    int WriteMigratedUsers();
    int MigrateUserSettings();
    int MigrateItemBankFiles();
    int MigrateTestFiles();
    int WriteMigratedInstructions();
    int WriteMigratedItemBanks();
    int WriteMigratedAttributes();
    int WriteMigratedSystemKeywords();
    int WriteMigratedTests();
    // Writes the record that lets the next start finish or undo an interrupted swap.
    int WriteSwapRecord();
    // Removes what the merge made in the current installation.
    void RemoveMadeFiles();
    // The new record of a previous test; null when it has none.
    CTest* MigratedTest(const CTest& previous) const;

    QString currentFolder_;
    QString previousFolder_;
    AskNewUserName askNewUserName_;
    StepCheck stepCheck_;
    std::unique_ptr<WorkingCopies> current_;
    std::unique_ptr<WorkingCopies> previous_;

    CUserArray currentUsers_;
    CUserArray previousUsers_;
    int lastUserId_ = 0;
    CInstructionArray currentInstructions_;
    CInstructionArray previousInstructions_;
    CItemBankArray currentItemBanks_;
    CItemBankArray previousItemBanks_;
    CTestArray currentTests_;
    CTestArray previousTests_;
    std::map<const CTest*, CTest*> testLinks_;
    CAttributePack currentAttributes_;
    CAttributePack previousAttributes_;
    CKeywordPack currentKeywords_;
    CKeywordPack previousKeywords_;

    // What the merge made in the current installation, in the order made.
    QStringList madeFiles_;
    QStringList madeFolders_;
};
