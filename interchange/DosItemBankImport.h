#pragma once

#include <QString>
#include <functional>

class CBankSystem;
class CDOSImport;
class CItemBank;
class CObjective;
class CTest;

// Stores what the DOS import (CDOSImport, DosImport.h) reads: a DOS item bank as a new item bank
// of the logged-in user or appended to an objective of one of his item banks, and a DOS test as
// the entries of a test made for it. The commands that ask for the file, the names and the choice
// of target, and that show the results in the tree, call these after the importer has read the
// file (CDOSImport::OpenItemBankFile or CDOSImport::OpenDOSTest) and release the importer after.
//
// Contract:
// - Every failure is reported in a message box where it happens and its status returned; nothing
//   here reports success, and a caller shows no success notice for a result other than 1.
// - Nothing half-made stays behind. A new item bank's file is built and filled completely before
//   its main-database row is written, and removed again when anything fails: no row without its
//   file, no file without its row. The writes into an existing item bank (keywords, questions
//   with all their parts, the objective's count) are one unit of its file: all or nothing. A
//   test's information and entries are written in one unit too.
// - No item bank gets more than CBankSystem::kQuestionLimit questions: questions beyond the limit
//   are left out after the message that says how many are taken.
// - The importer's question records are used up by a successful import.
class CDOSItemBankImport {
public:
    // Statuses besides 1 and the statuses passed up from the steps.
    static constexpr int kAppendCancelled = 0;
    static constexpr int kNameInUse = 2000;
    static constexpr int kItemBankFull = 2001;
    static constexpr int kNameRefused = 5105;
    static constexpr int kNoUniqueQuestionName = 9302;

    // Asks the name of the appended questions (the Default Question Name dialog, proposing "New
    // Question"): false when the user cancels.
    using AskQuestionName = std::function<bool(QString& name)>;

    CDOSItemBankImport(CBankSystem& system, CDOSImport& importer);

    // The characters an item-bank name may not hold, refused with the message naming the first
    // one: 1, or kNameRefused after the message.
    static int CheckItemBankName(const QString& name);
    // The name of the objective made for an imported item bank: " Objective" appended to a name
    // of at most 10 characters, " Obj" to one of 11 to 16, a longer one cut to 50 characters.
    static QString ImportedObjectiveName(const QString& name);

    // A new item bank of the logged-in user named `name` (cut to 50 characters, after the message
    // that says so; the caller has settled any clash with his other item banks, and a clash left is
    // refused with kNameInUse), its description the whole name, holding one
    // objective named after it with every question of the importer, the DOS categories as its
    // keywords and labels and the DOS level bounds as its levels. On success the item bank has
    // joined the item-bank list and is the open item bank, `created` points at it and `objective`
    // at its objective (in its objective list); on failure both are null and nothing is left.
    int ImportAsNewItemBank(const QString& name, CItemBank*& created, CObjective*& objective);

    // Appends the importer's questions to the objective `target` of the item bank (which the user
    // owns), named after the name the user gives (`askName`), with the DOS categories the item bank
    // lacks added to its keywords. 1 after the notice that the keywords were merged; kItemBankFull
    // when the item bank is full; kAppendCancelled when the name is not given; kNoUniqueQuestionName
    // when no names can be made of it; else the failing step's status. On success the target's
    // count and question list are read again from the file.
    int AppendToItemBank(CItemBank& itemBank, CObjective& target, const AskQuestionName& askName);

private:
    int FillNewItemBank(CItemBank& itemBank, CObjective& objective);
    int AppendInBatch(CItemBank& itemBank, CObjective& target, const QString& format, int start);
    // Leaves at most `room` questions in the importer, saying so when any are left out.
    void LimitToRoom(int room);

    CBankSystem& system_;
    CDOSImport& importer_;
};

// The DOS test read by the importer into a test just made for it (its file open as the current
// test, no entries yet): the entries are built, checked against the user's item banks (the
// check's messages are shown, its result does not stop the import), generated versions are
// dropped after the regenerate notice, and the information and the entries are written in one
// unit. 1, or the failing step's status after its message.
int ImportDOSTestInto(CBankSystem& system, CDOSImport& importer, CTest& test);
