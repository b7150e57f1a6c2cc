#pragma once

#include "database/MidItemBank.h"
#include "model/ItemStatistics.h"

#include <QStringList>
#include <optional>

class CKeywordArray;
class CKeywordPack;
class CKeywordSet;
class CObjective;
class CObjectiveArray;
class CQuestion;
class CQuestionArray;
class CQuestionBatch;
struct CKeyword;

// The item-bank database object as the data system, the item-bank tree, the editors and the
// importers hold it: the base layer with whole-list loading and saving, the retry of writes that
// other workstations get in the way of, the item bank's level settings, the file upgrades and the
// remaps.
//
// Every question write works on the default view of the question's objective (by name) and puts
// the view of the tree's criteria back afterwards, also when the write fails; the result of a
// write that succeeds is that of the restore. A write that another workstation holds up is tried
// again at once; after 68 refusals in a row the user is asked whether to go on (No: ado::E_FAIL).
// Inside a batch of question writes (CQuestionBatch) the default view stays installed from one
// write to the next and the tree's view comes back once, when the batch ends; a write held up by
// another workstation there fails at once, without asking, for the batch to roll back.
class CMidItemBankEx : public CMidItemBank {
public:
    // Bits of the date mask of the IBINFO date stamping (those of CItemBank::StampDates).
    static constexpr int kDateMaskBits = 0x01 | 0x02 | 0x04 | 0x10 | 0x20;

    CMidItemBankEx() = default;

    // --- The information row ----------------------------------------------------------------------

    // UpdateItemBankInfo, tried again at once while another workstation holds the row; after 68
    // refusals in a row the user is asked whether to go on (No: ado::E_FAIL).
    int UpdateItemBankInfoWithRetry(const CItemBank& itemBank, int fieldGroups);
    // The UPDATE of IBINFO's date columns that the mask selects (bits 0x02 last accessed, 0x04 last
    // modified, 0x10 last duplicated, 0x20 last added, 0x01 created, in that order), with the item
    // bank's dates as the values in params; empty when the mask selects none.
    QString BuildItemBankInfoDateUpdate(const CItemBank& itemBank, int dateMask, QVariantList& params) const;
    // Writes the selected dates into the open file's IBINFO; 1 without writing when none is
    // selected.
    int StampItemBankInfoDates(const CItemBank& itemBank, int dateMask);
    // The same on a file that is not open; a file without the 4.X columns takes only the created,
    // accessed and modified dates. 0 when the file's IBINFO cannot be read.
    int StampItemBankInfoDatesInFile(const QString& path, const CItemBank& itemBank, int dateMask);

    // --- Question views ---------------------------------------------------------------------------

    // Installs the default view of the objective (restore false), or the view of the tree's
    // criteria again (restore true); nothing when the criteria are the objective's default view.
    int SwitchQuestionView(bool restore, int objectiveIndex);
    // Installs the criteria's view and brings the objective's question list up to date from it:
    // every question the view shows gets its place as list number and in the side index (new ones
    // are appended), the others list number -1.
    int LoadQuestionListForView(CQuestionArray& list, const CSelectionCriteria& criteria, int accessState);

    // --- Objectives -------------------------------------------------------------------------------

    int RequeryObjectives();
    // Rows of the objective table (in name order); the positions are the objectives' list numbers.
    int GetObjectiveCount() const;
    int GetObjective(int position, CObjective& objective);
    int GetObjectiveByIndex(CObjective& objective);
    int GetObjectiveByName(CObjective& objective);
    int UpdateObjective(int position, const CObjective& objective);
    int UpdateObjectiveByIndex(const CObjective& objective);
    // 2 when the name exists; otherwise the objective gets a new id and its row.
    int AddObjective(CObjective& objective);
    // 7003 with "Error retrieving objective from the item bank for Test Question." when there is
    // no objective of that id.
    int GetObjectiveNameByIndex(int objectiveIndex, QString& name);
    // Opens on rs every question with the texts of its eight keywords (columns data1 to data8),
    // sorted by the keyword of the category (1..8), the question name and the objective: 1 (rs
    // empty when there is no question), 9 when the query fails, 0 for a category outside 1..8.
    int OpenCrossReferenceQuery(int category, AdoRecordsetPtr& rs) const;
    // Appends every objective of the file to the item bank's list, numbered by position, with its
    // run-time word 1 when some question of it has been used.
    int LoadObjectiveList(CItemBank& itemBank);
    // Brings the list up to date with the table: stored fields copied, new objectives appended,
    // list numbers and side index renewed (-1 for an objective whose row is gone).
    int RefreshObjectiveList(CObjectiveArray& list);
    // Appends the headers of the questions of the installed view to the objective's list.
    int LoadObjectiveQuestions(CObjective& objective);
    // Stores every question of the objective's list (as an import, or as new questions), with a
    // progress window, then the objective's question count, all in one batch (CQuestionBatch):
    // either everything is stored, and the questions' texts are then dropped from memory, or
    // nothing is, the objective in memory is as it was before (names and ids of its questions
    // included) and the user is told so after the boxes of the failure.
    int AddObjectiveQuestions(CObjective& objective, bool import);
    // Deletes every question row of the objective (nothing when its question count is 0).
    int DeleteObjectiveQuestions(CObjective& objective);
    // Deletes the objective's questions, then its row.
    int DeleteObjective(CObjective& objective);

    // --- Questions --------------------------------------------------------------------------------

    int GetQuestionByPosition(int position, CQuestion& question, int mode);
    // Rows of the installed view.
    int GetViewQuestionCount() const;
    int AddQuestionForImport(CQuestion& question);
    int GetKeywordUseCount(int category, int keywordIndex, int& count);
    // Reads the question of its keys (or its name); a matching question gets its matching tables
    // first for the modes that read statistics.
    int GetQuestion(CQuestion& question, int mode);
    int GetQuestionByName(CQuestion& question, int mode);
    void RequeryQuestionTables();
    // The alphabetically last question name of the objective; "Question 0000" when it has none.
    int GetLastQuestionName(int objectiveIndex, QString& name);

    int UpdateQuestionWithRetry(const CQuestion& question, int writeMode);
    // Writes only the question's in-use mark.
    int UpdateQuestionInUseMarkWithRetry(const CQuestion& question);
    // Stamps the dates of the mask with the current time, then writes the question's header.
    int UpdateQuestionStamped(CQuestion& question, int dateMask);
    int DeleteQuestion(const CQuestion& question);
    int AddQuestion(CQuestion& question, bool keepIndex);

    // --- Keywords ---------------------------------------------------------------------------------

    int GetKeywordRecord(int category, int position, CKeyword& keyword);
    int GetKeywordRecordByIndex(int category, int index, CKeyword& keyword);
    int UpdateKeywordRecord(int category, int index, const CKeyword& keyword);
    int DeleteKeywordRecord(int category, int index);
    int AddKeywordRecord(int category, CKeyword& keyword);
    int GetKeywordCount(int category) const;
    int GetKeywordLabelRecord(int category, CKeyword& keyword);
    int UpdateKeywordLabelRecord(int category, const CKeyword& keyword);

    // Appends the values of the category view to the list, the "<None>" entry (exactly that text)
    // in front. The lists of a set are categories 1..8 in order.
    int LoadKeywordList(int category, CKeywordArray& list);
    int LoadKeywordLists(CKeywordSet& set);
    // Empties the array and appends the labels of categories 1..8.
    int LoadKeywordLabels(QStringList& labels);
    // The lists (unless labelsOnly), then the labels.
    int LoadKeywordSet(CKeywordPack& pack, bool labelsOnly);
    // Writes what the change marks ask for: entries marked added are added, those marked deleted
    // deleted and dropped from the list (an entry added and deleted again before the save is just
    // dropped), those marked modified rewritten; the marks of written entries are cleared. The
    // first failure ends the walk.
    int SaveKeywordList(int category, CKeywordArray& list);
    int SaveKeywordLists(CKeywordSet& set);
    // Element n - 1 is the label of category n.
    int SaveKeywordLabels(const QStringList& labels);
    int SaveKeywordSet(CKeywordPack& pack);
    // Adds every entry but the first (the "<None>" entry) as a new value: the default keyword
    // lists of a new item bank.
    int AddKeywordListEntries(int category, CKeywordArray& list);
    int AddKeywordLists(CKeywordSet& set);
    int AddKeywordSet(CKeywordPack& pack);
    // Hangs the keyword records of the question's keywords on the question (CQuestionKeywordList,
    // replacing its attachment).
    int LoadQuestionKeywords(CQuestion& question);

    // --- Level settings ---------------------------------------------------------------------------

    // Reads the item bank's labels and the bounds of types 1..5 into the levels (stored labels
    // and tables); a failure shows "Error getting Difficulty and Discrimination information from
    // Item Bank Database." and is returned.
    int LoadDifficultyDiscriminationSettings(CDifficultyDiscriminationLevels& levels);
    // Writes the stored labels and the bounds of types 1..5; the first failure is returned.
    int SaveDifficultyDiscriminationSettings(CDifficultyDiscriminationLevels& levels);
    // Sets the question's levels (of every pair of a matching question) in memory from its
    // cumulative statistics and the item bank's settings.
    int RecalculateQuestionLevels(CQuestion& question);

    // --- Upgrades and remaps ----------------------------------------------------------------------

    // The 4.X upgrade of a file: MISC (created when missing, its row's counter set to -1), then
    // OBJECTIVE.nIndexLastForQuestion (-1) and the four 4.X columns of IBINFO (0 and Null).
    int Upgrade4XAddMiscTable(const QString& path);
    int Upgrade4XAddFields(const QString& path);
    // The 6.5 upgrade: secondary users 2..5 of IBINFO, -1 in every row. With addExtension ".MDB"
    // is appended to the path.
    int Upgrade65AddSecondaryUsers(const QString& path, bool addExtension);
    // Makes the file's bank_path relative to the folder prefix when it starts with it (compared
    // without regard to case); other paths stay as they are.
    int RemapItemBankInfoPath(const QString& path, const QString& folderPrefix);
    // Gives the open item bank its new owner, secondary users and bank index.
    int RemapItemBankInfoUsers(int ownerId, int secondary1, int secondary2, int secondary3, int secondary4,
                               int secondary5, int bankIndex);

protected:
    const CItemStatistics& Statistics() const { return statistics_; }

private:
    friend class CQuestionBatch;

    // Runs write on the default view of the objective and restores the tree's view (inside a
    // batch: installs the default view unless it is installed already, and leaves it).
    template <typename Write>
    int WithObjectiveView(int objectiveIndex, Write&& write);
    // The write, tried again while another workstation holds the question's rows.
    template <typename Write>
    int RetryQuestionWrite(const CQuestion& question, Write&& write);
    // The objective's position in the objective table: its list number when the row there is
    // still the objective's, else where the requeried table has it; 4 when it is gone.
    int FindObjectivePosition(const CObjective& objective, int& position);
    // The end of the outermost batch: the tree's view again, when a write of the batch changed it.
    int RestoreViewAfterBatch();

    CItemStatistics statistics_;
    CQuestionBatch* batch_ = nullptr; // the innermost batch running, not owned
    bool batchViewChanged_ = false;   // a write of the running batch has switched the view
    std::optional<int> batchView_;    // the objective whose default view the batch has installed
};
