#pragma once

#include "database/AdoHelper.h"
#include "model/Status.h"

#include <QString>

class CTest;

// The test-list database "TLIST.mdb" of the data folder: table TESTLIST, one row per test of any
// user with its owner, its five secondary users, its dates and the path of its own test file.
// Row operations over two views: the user's view (the tests the user owns or shares, every test
// for user -888), through which positions are read and rows appended, and the master view (every
// row, ordered by test index).
class CMidTestList {
public:
    // Status codes besides those of the access layer and model/Status.h.
    static constexpr int kIndexNotReadable = 12;

    static inline const QString kFileName = QStringLiteral("TLIST.mdb");

    CMidTestList() = default;
    virtual ~CMidTestList();
    CMidTestList(const CMidTestList&) = delete;
    CMidTestList& operator=(const CMidTestList&) = delete;

    // Opens the connection and both views, the user's view ordered by test index when the flag is
    // set, else by name: 1; 42 when the connection fails, 9 when a view fails (after its message).
    // What is open already stays as it is.
    int Open(const QString& path, int userId, bool orderByIndex);
    // Open on folder + "TLIST.mdb", ordered by name.
    int OpenInFolder(const QString& folder, int userId);
    // Closes both views and the connection; 1.
    int Close();
    bool IsOpen() const { return userView_ != nullptr; }

    // Reads the row at the 1-based position of the user's view: 1, 4 past the end, 0 after a
    // reported failure.
    int GetTestListRecord(int position, CTest& test);
    // Reads the row of a test index: 1, 4 when there is none.
    int GetTestListRecordByIndex(int testIndex, CTest& test);
    // Rewrites the row of the test's index: 1, 4 when there is none, E_FAIL when another
    // workstation holds the row, else the reported failure.
    int UpdateTestListRecordByIndex(const CTest& test);
    // Gives the test a new index (the largest so far plus 1, or 1 for an empty table) and appends
    // its row: 1; 12 when the largest index cannot be read; DB_E_INTEGRITYVIOLATION when another
    // workstation has just taken the index.
    int AddTestListRecord(CTest& test);
    // Appends the test's row as it is: 1, DB_E_INTEGRITYVIOLATION for a taken index, 0 after a
    // reported failure.
    int AddTestListRecordRaw(const CTest& test);
    // Deletes the row of a test index: 1, 4 when there is none, else the delete's status.
    int DeleteTestListRecordByIndex(int testIndex);
    // Rows of the whole table; -1 after its message when they cannot be counted.
    int GetTestListRowCount();
    // The largest test index, 0 for an empty table, -1 when it cannot be read.
    int GetMaxTestIndex();

protected:
    const CAdoHelper& Ado() const { return ado_; }
    const AdoConnectionPtr& Connection() const { return connection_; }
    // Requeries the user's view: 1 or the reported status.
    int RequeryUserView();
    // Rows of the user's view.
    int GetUserViewCount() const;

private:
    // The row of one test index: 1 (rs empty when there is none), or 9.
    int SelectTest(AdoRecordsetPtr& rs, int testIndex) const;
    // Read and write the current row; raise.
    void ReadRow(const AdoRecordsetPtr& rs, CTest& test) const;
    void WriteRow(const AdoRecordsetPtr& rs, const CTest& test) const;
    QString DateText(const AdoRecordsetPtr& rs, const QString& column) const;

    CAdoHelper ado_;
    AdoConnectionPtr connection_;
    AdoRecordsetPtr userView_;
    AdoRecordsetPtr masterView_;
};
