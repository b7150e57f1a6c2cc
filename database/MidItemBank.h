#pragma once

#include "database/AdoHelper.h"
#include "database/KeywordTables.h"
#include "database/ObjectiveTable.h"
#include "database/QuestionTables.h"

#include <QString>
#include <memory>

class CDifficultyDiscriminationLevels;
class CItemBank;
class CSelectionCriteria;

// The database file of one item bank ("I1234567.MDB"): its own information row (IBINFO), its
// counters (MISC), its level settings (DIFFDISCRIM, one row per question type 1..5 in table order,
// and DIFFDISCRIMLABEL), its keyword tables (CKeywordTables) and its objectives and questions.
//
// This base layer owns the connection, the table objects (objectives, keywords and the question
// store, which all work on that connection) and the recordsets of IBINFO, DIFFDISCRIM and
// DIFFDISCRIMLABEL, reads and writes single rows, and installs the question views of the item-bank
// tree as the question store's QUESTIONLINK recordset.
// Files that are not open are read and written by path through connections of their own. The
// object never creates a file: new item banks are copies of the template.
//
// Results: 1 success; 0 a failure already reported, or a recordset that is not open; 4 a position
// past the last row; 9 a table not opened by Open; 42 a connection not opened. A row store that
// another workstation gets in the way of passes its code up unreported (ado::E_FAIL for a locked
// row, ado::DB_E_INTEGRITYVIOLATION for a key just taken). No database error leaves the object as
// an exception.
class CMidItemBank {
public:
    // Field groups of the IBINFO row writer.
    static constexpr int kInfoGeneral = 0x01;     // bank_name .. attrib_8, uReserved
    static constexpr int kInfoAccessDates = 0x02; // last_accessed_date, last_modified_date
    static constexpr int kInfoExtended = 0x04;    // csDateLastDuplicated, csDateLastAdded, uMaskMode
    static constexpr int kInfoAllFields = 0x07;
    // IBINFO column counts: the base layout, and with the 4.X columns; 31 with those of 6.5 too.
    static constexpr int kBaseInfoFieldCount = 23;
    static constexpr int k4XInfoFieldCount = 27;
    // The most questions an item bank may hold (the callers check it).
    static constexpr int kQuestionLimit = 2000;

    CMidItemBank();
    virtual ~CMidItemBank();
    CMidItemBank(const CMidItemBank&) = delete;
    CMidItemBank& operator=(const CMidItemBank&) = delete;

    // --- Open and close ---------------------------------------------------------------------------

    // Opens the file and every table; the keyword tables show the user's values and the shared
    // ones. A failed step ends the open with its status; what was opened before stays open until
    // Close, and a repeated Open leaves it as it is.
    int Open(const QString& path, int userId);
    // Closes every recordset, the table objects and the connection; 1. The object can be opened
    // again.
    int Close();
    bool IsOpen() const { return conn_ != nullptr; }

    // The question view criteria of the item-bank tree, owned by the data system, which sets them
    // right after creating the object. Without them the installed data system's criteria are used.
    void SetQuestionViewCriteria(CSelectionCriteria& criteria) { criteria_ = &criteria; }
    // Null when neither has been given.
    CSelectionCriteria* GetQuestionViewCriteria() const;

    // --- The information row (IBINFO) -------------------------------------------------------------

    // Reads the current row of an IBINFO recordset into the item bank: 0 when rs is not open. The
    // secondary users 2..5 read as -1 from a table without them (27 columns or fewer); the 4.X
    // fields keep their values in the item bank when the table lacks them (23 columns).
    int GetItemBankInfoRecord(const AdoRecordsetPtr& rs, CItemBank& itemBank);
    // Writes the field groups into the current row of an IBINFO recordset and stores it; then the
    // object's own IBINFO recordset is requeried when it is open. Columns the table lacks are left
    // out.
    int UpdateItemBankInfoRecord(const AdoRecordsetPtr& rs, const CItemBank& itemBank, int fieldGroups);
    // UpdateItemBankInfoRecord on the first row of the object's IBINFO recordset.
    int UpdateItemBankInfo(const CItemBank& itemBank, int fieldGroups);
    // The object's IBINFO recordset (empty when the object is not open).
    const AdoRecordsetPtr& ItemBankInfoRecordset() const { return ibInfo_; }

    // The same on a file that is not open.
    int ReadItemBankInfoFromFile(const QString& path, CItemBank& itemBank);
    // Writes every field group.
    int UpdateItemBankInfoInFile(const QString& path, const CItemBank& itemBank);
    // The column count of the file's IBINFO (23, 27 or 31); -1 when the file or the table cannot be
    // opened.
    int GetItemBankInfoFieldCount(const QString& path);
    // Makes the backup copy at path the property of the user who made it and protects it: the
    // password's hash (password::HashPassword) is stored, never the password itself; an empty
    // password stores an empty text (no protection). 0 without a message when IBINFO cannot be
    // opened or the password cannot be hashed (nothing is written).
    int UpdateBackUpItemBankWithPassword(const QString& password, const QString& loginName, int userId,
                                         const QString& path);

    // --- Counts and level settings ----------------------------------------------------------------

    // The number of questions in the item bank (0 when it cannot be read).
    int GetQuestionCount();

    // The six level names to and from the working labels of the levels.
    int GetDiffDiscrimLabelRecord(CDifficultyDiscriminationLevels& levels);
    int UpdateDiffDiscrimLabelRecord(const CDifficultyDiscriminationLevels& levels);
    // The DIFFDISCRIM row at the 1-based position to and from the levels' edit type and its four
    // edit values (difficulty_L = edit difficulty upper, difficulty_H = edit difficulty lower,
    // discrimination_L/H = edit discrimination lower/upper); 4 past the last row.
    int GetDiffDiscrimRecordRaw(int position, CDifficultyDiscriminationLevels& levels);
    int UpdateDiffDiscrimRecordRaw(int position, const CDifficultyDiscriminationLevels& levels);
    // The row of the levels' edit type; 0 without touching the table when the edit type is 0.
    int GetDiffDiscrimRecordOfType(CDifficultyDiscriminationLevels& levels);
    int UpdateDiffDiscrimRecordOfType(const CDifficultyDiscriminationLevels& levels);

    // --- Questions used ---------------------------------------------------------------------------

    // True when no question of the item bank (of the objective) has a last-used date; also when
    // the query cannot be run.
    bool HasNoAccessedQuestions();
    bool HasNoAccessedQuestionsInObjective(int objectiveIndex);

    // --- Question views ---------------------------------------------------------------------------

    // Opens the view the criteria describe (always limited to the criteria's objective) and makes
    // it the question store's QUESTIONLINK recordset, so that the store's positions walk the view.
    // A view that cannot be opened has been reported and leaves the store without questions; the
    // result is still 1 (the point-biserial views give their own result).
    int BuildQuestionViewQuery(const CSelectionCriteria& criteria);
    // The statement of the compound view with the keyword filter, with its values in params.
    QString BuildCompoundViewQuery(const CSelectionCriteria& criteria, QVariantList& params) const;
    // Orders the questions of the objective by their last (or cumulative) point biserial: writes
    // each question's place into extra_f3 and opens the objective's questions in that order into
    // result. The two conditions (the objective's, and the same with the COMMON join) take their
    // values from params. 1; 9 when a recordset cannot be opened; else the failing step's result.
    int ViewPBCC(AdoRecordsetPtr& result, const QString& objectiveCondition, const QString& joinCondition,
                 const QVariantList& params, bool last);

    // --- Levels of the whole item bank ------------------------------------------------------------

    // Rewrites the difficulty level (difficultyFlag) or the discrimination level of every COMMON
    // row from its cumulative statistics and the levels, in one transaction.
    int CalculateDifficultyDiscriminationLevel(const CDifficultyDiscriminationLevels& levels,
                                               bool difficultyFlag);

    CObjectiveTable& ObjectiveTable() { return *objectives_; }
    const CObjectiveTable& ObjectiveTable() const { return *objectives_; }
    CKeywordTables& KeywordTables() { return *keywords_; }
    const CKeywordTables& KeywordTables() const { return *keywords_; }
    CQuestionTables& QuestionTables() { return *questions_; }
    const CQuestionTables& QuestionTables() const { return *questions_; }

protected:
    // Runs body and returns its status; a database error raised inside is reported under the
    // operation's name, drops what was left pending on the object's recordsets and gives 0.
    template <typename Body>
    int Guarded(const QString& operation, Body&& body) const {
        try {
            return body();
        } catch (const CAdoError& error) {
            ado_.ReportComError(error, operation);
            CancelPendingEdits();
            return 0;
        }
    }
    void CancelPendingEdits() const;

    // Opens a connection of its own to the file and IBINFO on it, runs work on the first row and
    // closes both. When the connection fails: "Error opening connection for Item Bank." and
    // connectionFailure; when the table fails: "Error opening Itembank Info table." (unless
    // tableMessage is false) and tableFailure.
    template <typename Work>
    int WithInfoTableOfFile(const QString& path, int connectionFailure, int tableFailure, bool tableMessage,
                            Work&& work);

    const AdoConnectionPtr& Connection() const { return conn_; }
    const CAdoHelper& Ado() const { return ado_; }

private:
    // Opens the view statement and installs it (an empty handle when it cannot be opened).
    void InstallQuestionView(AdoRecordsetPtr view);

    std::unique_ptr<CObjectiveTable> objectives_;
    std::unique_ptr<CKeywordTables> keywords_;
    std::unique_ptr<CQuestionTables> questions_;
    CAdoHelper ado_;
    AdoConnectionPtr conn_;
    AdoRecordsetPtr ibInfo_;
    AdoRecordsetPtr diffDiscrim_;
    AdoRecordsetPtr diffDiscrimLabel_;
    CSelectionCriteria* criteria_ = nullptr; // owned by the data system
};
