#pragma once

#include "database/MidTest.h"

#include <QString>
#include <array>

class CInstructionArray;
class CItemBankArray;
class CTest;

// The whole-test layer of a test file: loading a test with the check of its stored entry count,
// saving its information with a retry on lock conflicts, saving or adding all its entries, stamping
// its dates, and the maintenance of test files (the 4.X and 6.5 schema upgrades of a closed file,
// and the remapping of users and indexes when tests are migrated).
//
// The load and save operations refuse a test record that is not open: 5011 load information, 5012
// load entries, 5013 save information, 5014 save or add entries.
class CMidTestEx : public CMidTest {
public:
    static constexpr int kInfoNotLoaded = 5011;
    static constexpr int kEntriesNotLoaded = 5012;
    static constexpr int kInfoNotSaved = 5013;
    static constexpr int kEntriesNotSaved = 5014;
    static constexpr int kStoredCountDiffers = 7028;
    // Tries of the information write before the user is asked.
    static constexpr int kRetryTries = 68;

    CMidTestEx() = default;
    ~CMidTestEx() override = default;

    // Header and footer, INFO, backup and restore stamps, then the item count (entries without
    // instructions).
    int LoadTestInfo(CTest& test);
    // Reads the record's num_ques entries into its (empty) entry list; a failed read keeps the
    // entries read before it.
    int LoadTestQuestions(CTest& test);
    // LoadTestInfo, then the entries only when the stored entry count agrees with num_ques;
    // otherwise a message and 7028.
    int LoadTestWithCountCheck(CTest& test);
    // Stamps the dates the mask selects, writes header and footer, then INFO with the retry.
    int SaveTestInfo(CTest& test, int dateMask);
    // Writes INFO; a row locked by another workstation is tried again at once, and after 68 tries
    // the user is asked whether to go on (No gives ado::E_FAIL).
    int UpdateTestInfoWithRetry(const CTest& test);
    // Rewrites the version slots, or the whole rows, of every entry in list order.
    int SaveTestVersionPositions(const CTest& test);
    // Rewrites every entry in list order, in one transaction: a failure leaves all of them as they
    // were.
    int SaveTestQuestions(const CTest& test);
    // The version slots of every entry, then SaveTestInfo with the date mask, in one transaction: a
    // failure anywhere leaves the file's versions and generation state as they were.
    int SaveGeneratedVersions(CTest& test, int dateMask);
    // Adds every entry of a new or imported test, then sets the item count.
    int AddAllTestQuestions(CTest& test);
    // --- imported tests ---
    // An imported test's INFO (with the retry), then every entry added, in one transaction: 1, or
    // kInfoNotSaved / kEntriesNotSaved (unreported) with nothing of either written.
    int SaveImportedTest(CTest& test);
    // --- end of imported tests ---
    // Writes the record's dates chosen by the mask (2 accessed, 4 modified, 8 printed, 0x80
    // postback, 1 created) into INFO; nothing unless the user owns the test.
    int StampTestDates(const CTest& test, int dateMask);

    // Schema upgrades of a closed test file.
    int Upgrade4X(const QString& path);
    int Upgrade65AddInfoFields(const QString& path);

    // Migration of an open test: the owner and the five secondary users in INFO.
    int RemapTestUsers(int primaryUserId, const std::array<int, 5>& secondaryUserIds);
    // Migration of an open test: every question row (and its POSTBACK row) takes the index of the
    // item bank its old item bank was carried into, every instruction row the index of its carried
    // instruction; -1 where the list has none. All rows change, or none.
    int RemapItemBankAndInstructionIndexes(const CItemBankArray& itemBanks,
                                           const CInstructionArray& instructions);
};
