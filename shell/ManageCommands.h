#pragma once

#include <QString>
#include <functional>

class CBankSystem;
class CItemBank;

// What the File > Manage commands below need of the window they run in: the tree's caret, the
// tree's own deletes (the item and the records go together), the file and question dialogs, and the
// tree's refresh after a restore. The application answers them from the item-bank tree; a test
// answers them itself.
struct CManageHooks {
    // The item bank of the tree's caret item (the item itself, the parent of an objective, the
    // grandparent of a question), or null.
    std::function<CItemBank*()> caretItemBank;
    // The tree deletes the caret's item bank or test with its item and records: a status.
    std::function<int()> deleteCaretItemBank;
    std::function<int()> deleteCaretTest;
    // An instruction-bank file chosen to be written (true) or read; empty when cancelled.
    std::function<QString(bool save)> chooseInstructionBankFile;
    // The Yes / Yes to All / No / Cancel question of the restore: platform::IDYES, IDYESTOALL, IDNO
    // or IDCANCEL.
    std::function<int(const QString& text)> askYesToAll;
    // The tree shows the instructions again after a restore.
    std::function<void()> instructionsRestored;
};

// File > Manage > Delete Item Bank, Delete Test, Duplicate/Backup Instructions and Add/Restore
// Instructions. It holds what decides whether and how they run (the item bank kept while its first
// secondary user is logged in, the backup file that may not be the main database or a template,
// the failed backup removed, the Yes-to-All question of the restore) and calls the data system for
// the file work; the window's parts come through the hooks.
class CManageCommands {
public:
    inline static const QString kHeldBySecondaryUserMessage =
        QStringLiteral("The item bank \"%1\" cannot be deleted while its secondary user is logged "
                       "in.\nPlease try again later.");

    CManageCommands(CBankSystem& system, CManageHooks hooks);

    // True while the item bank's first secondary user is logged in: the item bank may not be
    // deleted then (an item bank without one is never held).
    static bool IsHeldBySecondaryUser(const CItemBank& itemBank, CBankSystem& system);

    // The caret's item bank deleted by the tree, unless its secondary user holds it (a message):
    // the tree's status, or 2 when nothing was deleted.
    int DeleteItemBank();
    // The caret's test deleted by the tree: its status.
    int DeleteTest();
    // The user's own instructions written into a chosen file made from the instruction template;
    // a backup that does not finish leaves no file. The data system's status, 2 when cancelled.
    int BackupInstructions();
    // The instructions of a chosen backup file brought into the main database, each same-named one
    // of the user's asked about with Yes / Yes to All / No / Cancel; the tree shows them after it.
    int RestoreInstructions();

private:
    QString MainDatabaseFile() const;

    CBankSystem& system_;
    CManageHooks hooks_;
};
