#pragma once

#include "database/MidTestList.h"

#include <QString>
#include <vector>

class CTest;
class CTestArray;

// The test-list database as the program uses it: loading and refreshing the user's test list,
// the writes with their conflict retries, the date stamps, the upgrades of older files and the
// remap of stored test paths.
class CMidTestListEx : public CMidTestList {
public:
    CMidTestListEx() = default;

    // Appends one test per row of the user's view, numbered by its row: 1, or the status of the
    // first row that cannot be read (the tests before it stay in the list).
    int LoadTestList(CTestArray& tests);
    // Brings the list up to date with the user's view: the test of each row is updated (the
    // columns the row holds) or appended, numbered by its row, entered in the side index in row
    // order and given its access state for the user; tests whose row is gone keep list number -1.
    int RefreshTestList(CTestArray& tests, int userId);

    // Stamps the dates of the mask into the test, then rewrites its row, trying again while
    // another workstation holds the row (E_FAIL); after 68 tries in a row the user is asked.
    int UpdateTestListRecordWithRetry(CTest& test, int dateMask);
    // Appends the test under a new index, trying again with a fresh index while another
    // workstation takes the index first; after 68 tries in a row the user is asked.
    int CreateTestListRecordWithRetry(CTest& test);

    // Deletes the row of each test in turn, stopping at the first failure. A missing test is an
    // internal logic error (1000).
    int DeleteTestRecords(const std::vector<const CTest*>& tests);

    // Writes the dates of the mask (0x01 created, 0x02 accessed, 0x04 modified, 0x08 printed,
    // 0x80 postback) from the test into its row, in one statement. Only the test's owner stamps:
    // for anyone else nothing is written and the result is 1.
    int StampTestListDates(const CTest& test, int dateMask);

    // In the file, every test path that starts with the prefix (compared without regard to case)
    // loses it; other paths, also those holding the prefix further on, stay: the statement's status.
    int RemapTestPaths(const QString& file, const QString& prefix);

    // Appends the row of every test marked as still to be written, clearing the mark; stops at the
    // first failure.
    int AddPendingTests(CTestArray& tests);
    // The same on the file (opened for user 0 when this object is not open), with a message on
    // failure.
    int AddPendingTestsInFile(const QString& file, CTestArray& tests);

    // Schema upgrades of the file at path (no open object needed): the postback date column (4.X);
    // the second to fifth secondary-user columns, -1 in every existing row (6.5); the unique index
    // on the test index.
    int Upgrade4XTestListFields(const QString& file);
    int Upgrade65TestListFields(const QString& file);
    int SetTestIndexUnique(const QString& file);
};
