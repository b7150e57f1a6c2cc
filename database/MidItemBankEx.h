#pragma once

#include "database/MidItemBank.h"
#include "model/ItemStatistics.h"

#include <QStringList>

class CKeywordArray;
class CKeywordPack;
class CKeywordSet;
class CQuestion;
struct CKeyword;

// The item-bank database object as the data system, the item-bank tree, the editors and the
// importers hold it: the base layer with whole-list loading and saving, the retry of writes that
// other workstations get in the way of, the item bank's level settings, the file upgrades and the
// remaps.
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
    CItemStatistics statistics_;
};
