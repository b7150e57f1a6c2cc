#pragma once

#include "database/AdoHelper.h"
#include "model/UserIds.h"

#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

class CAttributeArray;
class CAttributePack;
class CAttributeSet;
class CDifficultyDiscriminationLevels;
class CInstruction;
class CInstructionArray;
class CItemBank;
class CItemBankArray;
class CKeywordArray;
class CKeywordPack;
class CKeywordSet;
class CSelectionCriteria;
struct CAttributeItem;
struct CKeyword;

// The main database "MAIN.mdb" of the data folder: the item banks of every user (MAIN with its id
// counter MAXID), the shared instructions (INSTRUCTION), the system attribute and keyword
// categories (ATTRIB1-8 with ATTRLABEL, SYSKEYW1-8 with SYSKEYWLABEL) and the default difficulty
// and discrimination levels (DIFFDISCRIM, DIFFDISCRIMLABEL).
//
// This base layer owns the connection and one recordset per table and reads and writes single
// rows. It is opened for one user: the user's MAIN and INSTRUCTION views hold the rows that user
// may see (user -888: every row), and the attribute and keyword views the values of that user and
// the shared ones (owner 0). Positions are 1-based.
//
// Results: 1 success; 0 a failure already reported; 4 no such row or position; 8 the connection
// was not opened; 9 a table was not opened; 10 the item-bank id counter was not updated; 1000 an
// internal logic error. Two engine results come back unreported for the retry wrappers of
// CMidMainBankEx: ado::E_FAIL (a row locked by another workstation) and
// ado::DB_E_INTEGRITYVIOLATION (an id already taken). No operation lets a database error escape.
class CMidMainBank {
public:
    static constexpr int kCategoryCount = 8;

    // Field groups of the item-bank row writers.
    static constexpr int kItemBankGeneralFields = 0x01;  // bank_name .. attrib_8 and uReserved
    static constexpr int kItemBankAccessDates = 0x02;    // last_accessed_date, last_modified_date
    static constexpr int kItemBankExtendedFields = 0x04; // csDateLastDuplicated, csDateLastAdded, uMaskMode
    static constexpr int kItemBankAllFields = 0x07;

    // Parts of an instruction row read by position.
    static constexpr int kInstructionHeader = 0x01;
    static constexpr int kInstructionContents = 0x02;

    CMidMainBank() = default;
    virtual ~CMidMainBank();
    CMidMainBank(const CMidMainBank&) = delete;
    CMidMainBank& operator=(const CMidMainBank&) = delete;

    // --- Open and close ---------------------------------------------------------------------------

    // Opens the file for the user: the user's views ordered by index when the flag is set, else by
    // name. Steps that are open already are left as they are.
    int Open(const QString& path, int userId, bool orderByIndex);
    // Open on "MAIN.mdb" in the folder, ordered by name.
    int OpenInFolder(const QString& folder, int userId);
    // Closes every recordset and the connection; 1.
    int Close();
    bool IsOpen() const { return conn_ != nullptr; }

    // --- Item-bank rows (MAIN, MAXID) ---------------------------------------------------------------

    // Reads the row at the position of the user's MAIN view.
    int GetMainBankRecord(int position, CItemBank& itemBank);
    // Reads the row of the item bank's bank index; 4 when there is none.
    int GetMainBankRecordByIndex(CItemBank& itemBank);
    // Writes the field groups into the row of the item bank's bank index; 4 when there is none.
    int UpdateMainBankRecordByIndex(const CItemBank& itemBank, int fieldGroups);
    // Gives the item bank its reserved word and a new bank index, appends its row and records the
    // index in MAXID.
    int AddMainBankRecord(CItemBank& itemBank);
    // Appends the item bank's row as it is.
    int AddMainBankRecordRaw(const CItemBank& itemBank);
    int DeleteMainBankRecordByIndex(int bankIndex);
    // The largest bank index handed out so far; -1 after a reported failure.
    int GetItemBankMaxID();
    int UpdateItemBankMaxID(int value);
    // Replaces the user's MAIN view by the item banks the criteria select (their user id, and the
    // attribute filter when it is active). A query that cannot be opened has been reported and
    // leaves the view closed; the result is still 1.
    int SearchItemBanks(const CSelectionCriteria& criteria);
    // count = item banks of the user whose attribute of the category (1..8) is the value.
    int CountItemBanksWithAttribute(int userId, int category, int valueIndex, int& count);

    // --- Instruction rows (INSTRUCTION) -----------------------------------------------------------

    // Reads the row at the position of the user's INSTRUCTION view: kInstructionHeader (every
    // column but the contents) and/or kInstructionContents.
    int GetInstructionRecord(int position, CInstruction& instruction, int parts);
    // Reads the whole row of the index; 4 (the record unchanged) when there is none.
    int GetInstructionRecordByIndex(int instructionIndex, CInstruction& instruction);
    // Gives the instruction a new index and appends its row.
    int AddInstructionRecord(CInstruction& instruction);
    int AddInstructionRecordRaw(const CInstruction& instruction);
    // Rewrites the row of the instruction's index; 4 when there is none.
    int UpdateInstructionRecordByIndex(const CInstruction& instruction);
    int DeleteInstructionRecordByIndex(int instructionIndex);
    // Rows of the user's INSTRUCTION view.
    int GetInstructionCount();
    // Rows of the whole table; -1 after a message.
    int GetInstructionRowCount();
    // The largest index (0 for an empty table); -1 when it cannot be read.
    int GetMaxInstructionIndex();
    // Fields of the user's INSTRUCTION view: 7 base layout, 11 "4.X", 15 "6.5"; -1 when not open.
    int GetInstructionFieldCount() const;
    // Instructions the user owns (every instruction for user_id::kAllUsers); -1 after a message.
    int CountUserInstructions(int userId);

    // --- Attribute categories (ATTRIB1-8, ATTRLABEL) ----------------------------------------------

    // Opens the eight category views for the user and the label view: 9 when a category view fails;
    // a label view that fails is reported and still gives 1.
    int OpenAttributeTables(int userId);
    int OpenAttributeTable(int userId, int category);
    // Closes the eight category views (not the label view), to open them for another user.
    void CloseAttributeTables();
    // Reads the value at the position of the category view, with its category's label.
    int GetAttributeRecord(int category, int position, CAttributeItem& entry);
    // Rewrites the text and owner of the value of that index; 0 when there is none.
    int UpdateAttributeRecord(int category, int index, const CAttributeItem& entry);
    int DeleteAttributeRecord(int category, int index);
    // Gives the value a new index and appends it (a name already used is allowed).
    int AddAttributeRecord(int category, CAttributeItem& entry);
    int AddAttributeRecordRaw(int category, const CAttributeItem& entry);
    int GetAttributeCount(int category);
    int GetAttributeLabelRecord(int category, CAttributeItem& entry);
    int UpdateAttributeLabelRecord(int category, const CAttributeItem& entry);
    // Rows of the whole category table; -1 after a message.
    int GetAttributeRowCount(int category);
    // The largest index of the category table (0 when empty); -1 when it cannot be read.
    int GetMaxAttributeIndex(int category);

    // --- System keyword categories (SYSKEYW1-8, SYSKEYWLABEL) -------------------------------------

    int OpenSystemKeywordTables(int userId);
    int OpenSystemKeywordTable(int userId, int category);
    int GetSysKeywordRecord(int category, int position, CKeyword& entry);
    int UpdateSysKeywordRecord(int category, int index, const CKeyword& entry);
    int DeleteSysKeywordRecord(int category, int index);
    // 2 when the category already has a keyword of that text (ignoring case).
    int AddSysKeywordRecord(int category, CKeyword& entry);
    int AddSysKeywordRecordRaw(int category, const CKeyword& entry);
    // -1 when the category view is not open.
    int GetSysKeywordCount(int category);
    int GetSysKeywordLabelRecord(int category, CKeyword& entry);
    int UpdateSysKeywordLabelRecord(int category, const CKeyword& entry);

    // --- Level settings (DIFFDISCRIM, DIFFDISCRIMLABEL) -------------------------------------------

    // The bounds of the levels' edit type (row t of DIFFDISCRIM) to and from its edit values: 0 for
    // edit type 0, 4 beyond the last row.
    int GetDiffDiscrimRecord(CDifficultyDiscriminationLevels& levels);
    int UpdateDiffDiscrimRecord(const CDifficultyDiscriminationLevels& levels);
    // The six level names to and from the working labels.
    int GetDiffDiscrimLabelRecord(CDifficultyDiscriminationLevels& levels);
    int UpdateDiffDiscrimLabelRecord(const CDifficultyDiscriminationLevels& levels);

protected:
    enum class Family { Attributes, SystemKeywords };

    // The question of a retry wrapper after every kConflictTries conflicts in a row.
    static constexpr int kConflictTries = 68;
    // Tries the operation while it returns the conflict code, waiting the given time after each
    // conflict; every kConflictTries conflicts the question is asked (Yes/No): No gives the
    // conflict code.
    static int RetryOnConflict(int conflictCode, int waitMilliseconds, const QString& question,
                               const std::function<int()>& attempt);

    // Shows a plain message box.
    static void ShowMessage(const QString& text);
    // The open recordset behind the handle (raises when there is none).
    static CAdoRecordset& Require(const AdoRecordsetPtr& rs);
    // Sets the fields of the current row (of a new row with the flag) and stores it with a
    // requery: the store's result. A failure while setting them drops the pending row and is
    // reported under the operation's name with the failure status.
    int StoreRow(const AdoRecordsetPtr& rs, bool addNew, const QString& operation,
                 const std::function<void()>& write, int failure = 0);
    // Drops the pending new or changed row of a recordset after a failed write.
    static void CancelPending(const AdoRecordsetPtr& rs);

    const AdoRecordsetPtr& UserMainView() const { return userMain_; }
    const AdoRecordsetPtr& UserInstructionView() const { return userInstructions_; }

    // Writes the field groups of the item bank into the current or new row of rs; 0 after a
    // reported failure ("UpdateItemBankInfoToRecordset").
    int UpdateItemBankInfoToRecordset(const AdoRecordsetPtr& rs, const CItemBank& itemBank, int fieldGroups);

    CAdoHelper ado_;
    AdoConnectionPtr conn_;

private:
    // The views of a category family; null for a category outside 1..8.
    AdoRecordsetPtr* CategoryView(Family family, int category);
    AdoRecordsetPtr& LabelView(Family family);
    int OpenCategoryTables(Family family, int userId);
    int OpenCategoryTable(Family family, int userId, int category);
    template <typename Entry>
    int ReadCategoryRecord(Family family, int category, int position, Entry& entry);
    template <typename Entry>
    int UpdateCategoryRecord(Family family, int category, int index, const Entry& entry);
    int DeleteCategoryRecord(Family family, int category, int index);
    template <typename Entry>
    int AppendCategoryRecord(Family family, int category, const Entry& entry);
    template <typename Entry>
    int ReadCategoryLabel(Family family, int category, Entry& entry);
    template <typename Entry>
    int UpdateCategoryLabel(Family family, int category, const Entry& entry);
    // The largest index of a category table: 0 when the query gives no row, -1 when it fails.
    int GetMaxCategoryIndex(Family family, int category);

    // The condition of the user's MAIN and INSTRUCTION views; empty for user_id::kAllUsers.
    QString UserCondition() const;
    void ReadItemBank(const AdoRecordsetPtr& rs, CItemBank& itemBank) const;
    void WriteItemBank(const AdoRecordsetPtr& rs, const CItemBank& itemBank, int fieldGroups) const;
    void ReadInstruction(const AdoRecordsetPtr& rs, CInstruction& instruction, int parts) const;
    void WriteInstruction(const AdoRecordsetPtr& rs, const CInstruction& instruction, bool withIndex) const;
    // Deletes the row the query selects, then requeries the views: the delete's result, or the
    // selection's (4 when it selects nothing, 9 when it cannot be opened).
    int DeleteSelectedRow(const QString& sql, const QVariantList& params, const QString& operation,
                          std::initializer_list<const AdoRecordsetPtr*> views);
    // Requeries a view when it is open: 1, or the reported result.
    int RequeryIfOpen(const AdoRecordsetPtr& rs) const;

    int userId_ = user_id::kAllUsers;  // the user the views were opened for
    AdoRecordsetPtr userMain_;         // the user's MAIN view, or the last search
    AdoRecordsetPtr masterMain_;       // every row of MAIN by bank_index
    AdoRecordsetPtr allInstructions_;  // every row of INSTRUCTION by instruct_index
    AdoRecordsetPtr maxId_;            // MAXID
    AdoRecordsetPtr userInstructions_; // the user's INSTRUCTION view
    AdoRecordsetPtr diffDiscrim_;
    AdoRecordsetPtr diffDiscrimLabel_;
    std::array<AdoRecordsetPtr, kCategoryCount> sysKeywords_;
    AdoRecordsetPtr sysKeywordLabel_;
    std::array<AdoRecordsetPtr, kCategoryCount> attributes_;
    AdoRecordsetPtr attributeLabel_;
};

// The main database with the whole-list operations, the retry wrappers that absorb conflicts
// between workstations, and the schema upgrades, which work on a file by path and need no open
// object.
class CMidMainBankEx : public CMidMainBank {
public:
    CMidMainBankEx() = default;
    ~CMidMainBankEx() override = default;

    // The item-bank view criteria of the system object (not owned; null when none). The retry
    // wrappers switch the user's MAIN view away from them and back.
    void SetViewCriteria(const CSelectionCriteria* criteria) { criteria_ = criteria; }
    const CSelectionCriteria* GetViewCriteria() const { return criteria_; }
    const QString& GetFolder() const { return folder_; }
    void SetFolder(const QString& folder) { folder_ = folder; }

    // --- Item banks -------------------------------------------------------------------------------

    // Appends one record per row of the user's MAIN view, numbered by row.
    int LoadItemBankList(CItemBankArray& list);
    // Searches with the criteria and brings the list up to date: rows found update their element
    // or are appended; the side index gets one entry per row; elements without a row keep list
    // number -1.
    int RefreshItemBankList(CItemBankArray& list, const CSelectionCriteria& criteria);
    // Deletes the rows of the item banks, stopping at the first failure; a null slot gives 1000.
    int DeleteItemBankRecords(const std::vector<const CItemBank*>& itemBanks);
    int UpdateMainBankRecordWithRetry(const CItemBank& itemBank, int fieldGroups);
    int CreateItemBankWithRetry(CItemBank& itemBank);
    // Without the restore flag: the user's MAIN view becomes every item bank the criteria's user
    // may see; with it: the view the criteria ask for. 1 at once without criteria or with code 2.
    int SwitchItemBankView(bool restore);
    // Writes the dates the mask selects (CItemBank::kDateCreated, ...) in one statement.
    int StampItemBankDates(const CItemBank& itemBank, int dateMask);
    // Removes the leading folder prefix from every bank_path of the main-database file.
    int RemapBankPaths(const QString& file, const QString& folderPrefix);
    // Creates the row of every item bank whose main-database row is pending.
    int AddPendingItemBanks(CItemBankArray& list);
    int AddPendingItemBanksInFile(const QString& file, CItemBankArray& list);

    // --- Instructions -----------------------------------------------------------------------------

    // Appends one record (header only) per row of the user's INSTRUCTION view, numbered by row.
    int LoadInstructionList(CInstructionArray& list);
    // Brings the list up to date with the user's INSTRUCTION view, as RefreshItemBankList does.
    int RefreshInstructionList(CInstructionArray& list, int userId);
    int CreateInstructionWithRetry(CInstruction& instruction);
    int UpdateInstructionWithRetry(const CInstruction& instruction);
    // Stamps the instruction's dates by the mask, then UpdateInstructionWithRetry.
    int StampAndUpdateInstruction(CInstruction& instruction, int dateMask);
    int Upgrade4XInstructionFields(const QString& file);
    int Upgrade65InstructionFields(const QString& file);

    // --- Attributes and system keywords -----------------------------------------------------------

    // Fills the list with the category's values: "<None>" first, the others in the view's order.
    int LoadAttributeList(int category, CAttributeArray& list);
    int LoadAttributeLabels(CAttributePack& pack);
    // Writes the entries by their change marks: added rows are inserted, deleted rows deleted and
    // dropped from the list, modified rows rewritten; written entries lose their marks.
    int SaveAttributeList(int category, CAttributeArray& list);
    int SaveAttributeLabels(const CAttributePack& pack);
    int LoadAttributeSet(CAttributePack& pack);
    int SaveAttributeSet(CAttributePack& pack);
    // Opens the object on the file when it is not open and saves the eight lists (not the labels).
    int SaveAttributeListsInFile(const QString& file, CAttributeSet& lists);

    int LoadSystemKeywordList(int category, CKeywordArray& list);
    int LoadSystemKeywordLabels(CKeywordPack& pack);
    int SaveSystemKeywordList(int category, CKeywordArray& list);
    int SaveSystemKeywordLabels(const CKeywordPack& pack);
    int LoadSystemKeywordSet(CKeywordPack& pack);
    int SaveSystemKeywordSet(CKeywordPack& pack);
    int SaveSystemKeywordListsInFile(const QString& file, CKeywordSet& lists);

    // --- Level settings and MAIN upgrades ---------------------------------------------------------

    int LoadDifficultyDiscriminationSettings(CDifficultyDiscriminationLevels& levels);
    int SaveDifficultyDiscriminationSettings(CDifficultyDiscriminationLevels& levels);
    int Upgrade4XMainFields(const QString& file);
    int Upgrade65MainFields(const QString& file);

private:
    // Opens the object on the file for user 0, by name, unless it is open.
    int OpenForMaintenance(const QString& file);
    // Runs the operation between a view switch and its restore.
    int WithSwitchedView(const std::function<int()>& operation);

    const CSelectionCriteria* criteria_ = nullptr; // not owned
    QString folder_;
};
