/*
 * Adds list-level operations on top of the CMidTestList row methods. These cover loading or
 * refreshing a CTestArray from the user view, retrying updates and inserts that meet a conflict,
 * deleting several tests, and stamping dates with one SQL UPDATE. It also upgrades or remaps a
 * test-list file given by path. Load and refresh requery the user view first and walk it by
 * position from 1 to its count, giving each test its position as its list number. The retry
 * wrappers ask again only for the one status code that marks a conflict; any other status ends the
 * loop.
 */
#include "database/MidTestListEx.h"

#include "database/ColumnType.h"
#include "database/ConflictRetry.h"
#include "database/FieldDefinition.h"
#include "database/StoredPathRemap.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "platform/Services.h"

#include <QStringList>
#include <memory>
#include <utility>

namespace {

void Show(const QString& text) {
    platform::Prompt().Ok(text);
}

// Repeats a write while it meets the conflict, as the retry allows (No: the conflict code).
template <typename Write>
int RetryOnConflict(int conflict, const QString& question, Write write) {
    // The write runs at least once. The result is the first status other than the conflict code,
    // or the conflict code itself once retry.Again() declines.
    CConflictRetry retry(question);
    for (;;) {
        const int status = write();
        if (status != conflict || !retry.Again())
            return status;
    }
}

// The columns of a test-list row, copied onto a test of the list by a refresh. The rest of the
// record (header, footer, fonts, file name) comes from the test's own file and is kept.
void CopyRowColumns(const CTest& row, CTest& test) {
    test.SetName(row.GetName());
    test.SetPath(row.GetPath());
    test.SetIndex(row.GetIndex());
    test.SetDescription(row.GetDescription());
    test.SetQuestionCount(row.GetQuestionCount());
    test.SetPrimaryUserId(row.GetPrimaryUserId());
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        test.SetSecondaryUserId(slot, row.GetSecondaryUserId(slot));
    test.SetLastUserId(row.GetLastUserId());
    test.SetDateCreated(row.GetDateCreated());
    test.SetDateModified(row.GetDateModified());
    test.SetDateAccessed(row.GetDateAccessed());
    test.SetDatePrinted(row.GetDatePrinted());
}

// A date text as a DATETIME column stores it; Null for an empty text.
QVariant StoredDate(const QString& text, const QString& column) {
    // A blank or whitespace-only text gives a Null QVariant, so the column is stored as Null
    // instead of failing.
    if (text.trimmed().isEmpty())
        return QVariant();
    if (const auto iso = database::DateTextToIso(text))
        return *iso;
    // A text that is not a date raises DB_E_CANTCONVERTVALUE, which StampTestListDates catches
    // before any SQL runs.
    throw CAdoError(ado::DB_E_CANTCONVERTVALUE,
                    QStringLiteral("The date \"%1\" for %2 is not a date.").arg(text, column));
}

} // namespace

int CMidTestListEx::LoadTestList(CTestArray& tests) {
    int status = RequeryUserView();
    if (status != 1)
        return status;
    const int count = GetUserViewCount();
    // A failed read returns at once, leaving the tests added so far in the array.
    for (int position = 1; position <= count; ++position) {
        auto test = std::make_unique<CTest>();
        status = GetTestListRecord(position, *test);
        if (status != 1)
            return status;
        test->SetListNumber(position);
        tests.Add(std::move(test));
    }
    return 1;
}

int CMidTestListEx::RefreshTestList(CTestArray& tests, int userId) {
    int status = RequeryUserView();
    if (status != 1)
        return status;
    // Side index and list numbers are reset, then rebuilt in view order. A test no longer in the
    // view keeps the reset list number and gets no side-index entry.
    tests.ClearSideIndex();
    tests.ResetListNumbers();
    const int count = GetUserViewCount();
    for (int position = 1; position <= count; ++position) {
        auto row = std::make_unique<CTest>();
        status = GetTestListRecord(position, *row);
        if (status != 1)
            return status;
        int place = -1;
        // Tests are matched by test index. A known test gets only the row's columns, keeping what
        // came from its own file. An unknown one is appended, and place becomes its new position
        // in the array.
        CTest* test = tests.FindByIndex(row->GetIndex(), &place);
        if (test) {
            CopyRowColumns(*row, *test);
        } else {
            place = tests.Append(std::move(row));
            test = tests.GetAt(place);
        }
        test->SetListNumber(position);
        tests.AppendToSideIndex(place);
        // Access state is recomputed for each test found in the view, for the given user.
        test->ComputeAccessState(userId);
    }
    return 1;
}

int CMidTestListEx::UpdateTestListRecordWithRetry(CTest& test, int dateMask) {
    // Dates are stamped once, before the first attempt, so every retry writes the same stamps.
    test.StampDates(dateMask);
    return RetryOnConflict(
        ado::E_FAIL,
        QStringLiteral("A conflict has occurred while updating the test\n\"%1\".\nThis occurs "
                       "when two or more users try to update the\nsame test at the same "
                       "time.\nDo you want to retry?")
            .arg(test.GetName()),
        [&] { return UpdateTestListRecordByIndex(test); });
}

int CMidTestListEx::CreateTestListRecordWithRetry(CTest& test) {
    // Each attempt calls AddTestListRecord, which requeries the master view and takes the largest
    // index plus 1 again, so a retry after the index was taken tries the next one.
    return RetryOnConflict(
        ado::DB_E_INTEGRITYVIOLATION,
        QStringLiteral("A conflict has occurred while creating a new test\n\"%1\".\nThis "
                       "occurs when two or more users try to create a new\ntest at the same "
                       "time.\nDo you want to retry?")
            .arg(test.GetName()),
        [&] { return AddTestListRecord(test); });
}

int CMidTestListEx::DeleteTestRecords(const std::vector<const CTest*>& tests) {
    int status = RequeryUserView();
    if (status != 1)
        return status;
    // Tests are deleted in the given order and the loop stops at the first failure; rows deleted
    // before it stay deleted.
    for (const CTest* test : tests) {
        if (!test) {
            Show(QStringLiteral("Error retrieving Test from Test array (Internal Logic Error)."));
            return status::kInternalLogicError;
        }
        status = DeleteTestListRecordByIndex(test->GetIndex());
        if (status != 1)
            return status;
    }
    return 1;
}

int CMidTestListEx::StampTestListDates(const CTest& test, int dateMask) {
    // Only a test with primary access writes its dates; any other returns 1 without touching the
    // table.
    if (!test.IsPrimaryAccess())
        return 1;
    // Parts in this order; values are parameters.
    const std::pair<int, std::pair<const char*, const QString*>> parts[] = {
        {CTest::kDateAccessed, {"date_accessed", &test.GetDateAccessed()}},
        {CTest::kDateModified, {"date_modified", &test.GetDateModified()}},
        {CTest::kDatePrinted, {"date_printed", &test.GetDatePrinted()}},
        {CTest::kDatePostback, {"DateTimePostback", &test.GetDatePostback()}},
        {CTest::kDateCreated, {"date_created", &test.GetDateCreated()}},
    };
    QStringList assignments;
    QVariantList params;
    try {
        // Parameters are numbered in the order they are added. With the accessed and printed bits
        // set, the statement becomes "UPDATE TESTLIST SET date_accessed = ?1, date_printed = ?2
        // WHERE test_index = ?3;" with the index bound last.
        for (const auto& [bit, part] : parts) {
            if (!(dateMask & bit))
                continue;
            const QString column = QString::fromLatin1(part.first);
            params << StoredDate(*part.second, column);
            assignments << QStringLiteral(" %1 = ?%2").arg(column).arg(params.size());
        }
    } catch (const CAdoError& error) {
        Ado().ReportComError(error, QStringLiteral("StampTestListDates"));
        return error.Error();
    }
    // A mask that selects none of the five dates runs no statement.
    if (assignments.isEmpty())
        return 1;
    params << test.GetIndex();
    const QString sql = QStringLiteral("UPDATE TESTLIST SET") + assignments.join(u',') +
                        QStringLiteral(" WHERE test_index = ?%1;").arg(params.size());
    return Ado().ExecuteSQL(Connection(), sql, params);
}

int CMidTestListEx::RemapTestPaths(const QString& file, const QString& prefix) {
    // Only a path that starts with the folder is made relative to it (without regard to case, as
    // the file system of the data folder compares); the prefix is a value.
    return Ado().ExecuteSQLOnFile(
        file, stored_path::RemapStatement(QStringLiteral("TESTLIST"), QStringLiteral("test_path")), {prefix});
}

int CMidTestListEx::AddPendingTests(CTestArray& tests) {
    for (CTest& test : tests) {
        // The pending mark is cleared after each success. On a failure, the failing test and those
        // after it stay pending for a later call.
        if (!test.IsListUpdatePending())
            continue;
        const int status = CreateTestListRecordWithRetry(test);
        if (status != 1)
            return status;
        test.SetListUpdatePending(false);
    }
    return 1;
}

int CMidTestListEx::AddPendingTestsInFile(const QString& file, CTestArray& tests) {
    // An already open list is used as it is; otherwise the file is opened for user 0, ordered by
    // name. A failure of the open or of an addition shows the same message.
    int status = IsOpen() ? 1 : Open(file, 0, false);
    if (status == 1)
        status = AddPendingTests(tests);
    if (status != 1)
        Show(QStringLiteral("Error updating Test list to Main Bank database."));
    return status;
}

int CMidTestListEx::Upgrade4XTestListFields(const QString& file) {
    const CFieldDefinitionArray::Row columns[] = {{"DateTimePostback", ado::adDate, 0}};
    const int status =
        Ado().AddNewFieldToTable(file, QStringLiteral("TESTLIST"), false, CFieldDefinitionArray(columns));
    if (status != 1)
        Show(QStringLiteral("Error adding new fields to database table."));
    return status;
}

int CMidTestListEx::Upgrade65TestListFields(const QString& file) {
    const CFieldDefinitionArray::Row columns[] = {
        {"secondary2_userid", ado::adInteger, 0},
        {"secondary3_userid", ado::adInteger, 0},
        {"secondary4_userid", ado::adInteger, 0},
        {"secondary5_userid", ado::adInteger, 0},
    };
    // A failure to add the columns is shown but does not stop the initialisation below, whose
    // status decides the result.
    if (Ado().AddNewFieldToTable(file, QStringLiteral("TESTLIST"), false, CFieldDefinitionArray(columns)) !=
        1)
        Show(QStringLiteral("Error adding new fields to database table."));
    // A new column holds no user yet: -1 (none) goes into the rows that have no value, so that an
    // upgrade run again keeps the secondary users given since.
    for (const auto& column : columns) {
        const QString name = QString::fromLatin1(column.name);
        const int status = Ado().ExecuteSQLOnFile(
            file, QStringLiteral("UPDATE TESTLIST SET %1 = -1 WHERE %1 IS NULL").arg(name));
        // The first column whose initialisation fails ends the upgrade with that status; the
        // columns before it keep their -1.
        if (status != 1) {
            Show(QStringLiteral("Error initializing the field \"%1\" in database table \"TESTLIST\".")
                     .arg(name));
            return status;
        }
    }
    return 1;
}

int CMidTestListEx::SetTestIndexUnique(const QString& file) {
    const int status = Ado().SetIndexUniqueType(file, QStringLiteral("TestList"), 1);
    // A failure is shown, naming test_index, and its status is returned unchanged.
    if (status != 1)
        Show(QStringLiteral("Error setting Indexed Unique (No Duplicate) to \"%1\" field in database table "
                            "\"%2\".")
                 .arg(QStringLiteral("test_index"), QStringLiteral("TestList")));
    return status;
}
