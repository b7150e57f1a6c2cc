/*
 * Reads and writes TESTLIST rows of a test-list database through two recordsets on one connection.
 * The user view is filtered to the tests a user owns or shares; the master view holds every row
 * ordered by test index. Positions are read and new rows appended through the user view, while a
 * single row is fetched by test index through a fresh parameterised query. New indexes come from
 * the largest index in the table, so the master view is requeried before an index is chosen and
 * after rows are added or deleted. Raised CAdoError failures are reported and turned into a
 * status.
 */
#include "database/MidTestList.h"

#include "database/DatabasePassword.h"
#include "database/RowAccess.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/UserIds.h"
#include "platform/DateText.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

// Its single parameter ?1 is bound to the test index by SelectTest.
const QString kSelectTest = QStringLiteral("select * from TESTLIST where test_index = ?1");

// The five secondary-user columns, in slot order.
const char* const kSecondaryColumns[kSecondaryUserCount] = {
    "secondary_userid", "secondary2_userid", "secondary3_userid", "secondary4_userid", "secondary5_userid",
};

QString Column(const char* name) {
    return QString::fromLatin1(name);
}

void Show(const QString& text) {
    platform::Prompt().Ok(text);
}

} // namespace

CMidTestList::~CMidTestList() {
    Close();
}

int CMidTestList::Open(const QString& path, int userId, bool orderByIndex) {
    // A failed connection returns before either view is opened.
    if (ado_.OpenConnection(connection_, path, QString(), database::DatabasePassword(),
                            CAdoHelper::kFileTypeMdb) != 1) {
        Show(QStringLiteral("Error opening connection for TestList."));
        return status::kConnectionNotOpened;
    }
    QString condition;
    QVariantList params;
    // The owner column and every secondary column are compared with the same ?1, so one bound
    // value serves them all. For user 7 the condition reads " where (primary_userid = ?1) or
    // (secondary_userid = ?1) or ..." through secondary5_userid, with 7 bound once. For kAllUsers
    // the condition is empty and no parameter is passed.
    if (userId != user_id::kAllUsers) {
        condition = QStringLiteral(" where (primary_userid = ?1)");
        for (const char* column : kSecondaryColumns)
            condition += QStringLiteral(" or (%1 = ?1)").arg(Column(column));
        condition += u' ';
        params << userId;
    }
    const QString order =
        orderByIndex ? QStringLiteral(" ORDER BY test_index") : QStringLiteral(" ORDER BY test_name");
    if (ado_.OpenTable(connection_, userView_, QStringLiteral("select * from TESTLIST ") + condition + order,
                       params) != 1) {
        Show(QStringLiteral("Error opening TestList table."));
        return status::kTableNotOpened;
    }
    // The master view ignores the user and always covers the whole table in index order.
    if (ado_.OpenTable(connection_, masterView_,
                       QStringLiteral("select * from TESTLIST  ORDER BY test_index")) != 1) {
        Show(QStringLiteral("Error opening Master TestList table."));
        return status::kTableNotOpened;
    }
    return 1;
}

int CMidTestList::OpenInFolder(const QString& folder, int userId) {
    return Open(platform::AppendSeparator(folder) + kFileName, userId, false);
}

int CMidTestList::Close() {
    ado_.CloseTable(userView_);
    ado_.CloseTable(masterView_);
    ado_.CloseConnection(connection_);
    return 1;
}

int CMidTestList::RequeryUserView() {
    return ado_.RefreshRecordset(userView_);
}

int CMidTestList::GetUserViewCount() const {
    return ado_.ADO_GetRecordCount(userView_);
}

QString CMidTestList::DateText(const AdoRecordsetPtr& rs, const QString& column) const {
    const std::optional<QDateTime> when = ado_.GetFieldDate(rs, column);
    return when ? platform::FormatDateText(*when) : QString();
}

// Reads the current row of rs into the test. A CAdoError from a field read is not caught here and
// reaches the caller, which reports it. test_basename is written by WriteRow but not read back.
void CMidTestList::ReadRow(const AdoRecordsetPtr& rs, CTest& test) const {
    test.SetName(database::FieldText(ado_, rs, QStringLiteral("test_name")));
    test.SetPath(database::FieldText(ado_, rs, QStringLiteral("test_path")));
    test.SetIndex(ado_.GetFieldLong(rs, QStringLiteral("test_index")));
    test.SetDescription(database::FieldText(ado_, rs, QStringLiteral("test_desc")));
    test.SetQuestionCount(ado_.GetFieldLong(rs, QStringLiteral("num_ques")));
    test.SetPrimaryUserId(ado_.GetFieldLong(rs, QStringLiteral("primary_userid")));
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
        // A list older than the five secondary users keeps only the first; the others stay unset.
        const QString column = Column(kSecondaryColumns[slot - 1]);
        // A GetFieldType of -1 is taken as a column the table lacks.
        if (slot == 1 || ado_.GetFieldType(rs, column) != -1)
            test.SetSecondaryUserId(slot, ado_.GetFieldLong(rs, column));
    }
    test.SetLastUserId(ado_.GetFieldLong(rs, QStringLiteral("last_userid")));
    test.SetDateCreated(DateText(rs, QStringLiteral("date_created")));
    test.SetDateModified(DateText(rs, QStringLiteral("date_modified")));
    test.SetDateAccessed(DateText(rs, QStringLiteral("date_accessed")));
    test.SetDatePrinted(DateText(rs, QStringLiteral("date_printed")));
}

void CMidTestList::WriteRow(const AdoRecordsetPtr& rs, const CTest& test) const {
    ado_.SetFieldString(rs, QStringLiteral("test_name"), test.GetName());
    ado_.SetFieldString(rs, QStringLiteral("test_basename"), test.GetBaseName());
    ado_.SetFieldString(rs, QStringLiteral("test_path"), test.GetPath());
    ado_.SetFieldLong(rs, QStringLiteral("test_index"), test.GetIndex());
    ado_.SetFieldString(rs, QStringLiteral("test_desc"), test.GetDescription());
    ado_.SetFieldLong(rs, QStringLiteral("num_ques"), test.GetQuestionCount());
    ado_.SetFieldLong(rs, QStringLiteral("primary_userid"), test.GetPrimaryUserId());
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        ado_.SetFieldLong(rs, Column(kSecondaryColumns[slot - 1]), test.GetSecondaryUserId(slot));
    ado_.SetFieldLong(rs, QStringLiteral("last_userid"), test.GetLastUserId());
    ado_.SetFieldString(rs, QStringLiteral("date_created"), test.GetDateCreated());
    ado_.SetFieldString(rs, QStringLiteral("date_modified"), test.GetDateModified());
    ado_.SetFieldString(rs, QStringLiteral("date_accessed"), test.GetDateAccessed());
    // An empty printed date leaves the stored date unchanged.
    if (!test.GetDatePrinted().isEmpty())
        ado_.SetFieldString(rs, QStringLiteral("date_printed"), test.GetDatePrinted());
}

int CMidTestList::GetTestListRecord(int position, CTest& test) {
    // A position outside the view returns its positioning status without reading.
    const int status = ado_.ADO_PutCurrentRecordNumber(userView_, position);
    if (status != 1)
        return status;
    try {
        ReadRow(userView_, test);
        return 1;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetTestListRecord"));
        return 0;
    }
}

int CMidTestList::SelectTest(AdoRecordsetPtr& rs, int testIndex) const {
    // Returns the query's status; the row, if any, is the current record of rs.
    return ado_.GetNonEmptyTableViaSQL(connection_, rs, kSelectTest, {testIndex});
}

int CMidTestList::GetTestListRecordByIndex(int testIndex, CTest& test) {
    AdoRecordsetPtr rs;
    const int selected = SelectTest(rs, testIndex);
    if (selected != 1)
        return selected;
    try {
        ReadRow(rs, test);
        return 1;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetTestListRecordByIndex"));
        return 0;
    }
}

int CMidTestList::UpdateTestListRecordByIndex(const CTest& test) {
    AdoRecordsetPtr rs;
    const int selected = SelectTest(rs, test.GetIndex());
    if (selected != 1)
        return selected;
    try {
        // If setting a field raises, the pending edit is cancelled before the error is reported,
        // so the row is not left half written.
        WriteRow(rs, test);
    } catch (const CAdoError& error) {
        database::CancelPendingEdit(rs);
        ado_.ReportComError(error, QStringLiteral("UpdateTestListRecordByIndex"));
        return 0;
    }
    return ado_.UpdateRecord(rs, true, QStringLiteral("UpdateTestListRecordByIndex"));
}

int CMidTestList::AddTestListRecord(CTest& test) {
    // The master view is requeried first, so rows added since it was opened count toward the empty
    // check.
    const int requeried = ado_.RefreshRecordset(masterView_);
    if (requeried != 1)
        return requeried;
    int newIndex = 1;
    if (ado_.ADO_GetRecordCount(masterView_) > 0) {
        // With a largest index of 41 the new index is 42; -1 from GetMaxTestIndex means the index
        // could not be read.
        const int largest = GetMaxTestIndex();
        if (largest == -1)
            return kIndexNotReadable;
        newIndex = largest + 1;
    }
    test.SetIndex(newIndex);
    return AddTestListRecordRaw(test);
}

int CMidTestList::AddTestListRecordRaw(const CTest& test) {
    try {
        // AddNew starts a new row on the user view and WriteRow fills it; UpdateRecord below
        // commits it.
        database::OpenRecordset(userView_).AddNew();
        WriteRow(userView_, test);
    } catch (const CAdoError& error) {
        database::CancelPendingEdit(userView_);
        ado_.ReportComError(error, QStringLiteral("AddTestListRecordRaw"));
        return 0;
    }
    const int status = ado_.UpdateRecord(userView_, true, QStringLiteral("AddTestListRecordRaw"));
    if (status != 1)
        return status;
    // Requerying afterwards makes the master view include the new row.
    return ado_.RefreshRecordset(masterView_);
}

int CMidTestList::DeleteTestListRecordByIndex(int testIndex) {
    AdoRecordsetPtr rs;
    const int selected = SelectTest(rs, testIndex);
    if (selected != 1)
        return selected;
    // The delete's status is kept while the temporary recordset is closed and both views are
    // requeried; the requery statuses are not checked.
    const int status = ado_.ADO_DeleteCurrentRecord(rs);
    ado_.CloseTable(rs);
    ado_.RefreshRecordset(userView_);
    ado_.RefreshRecordset(masterView_);
    return status;
}

int CMidTestList::GetTestListRowCount() {
    int count = 0;
    try {
        // Both a failed count and a raised error end in the message and -1.
        if (ado_.GetRecordCountViaSQL(connection_, QStringLiteral("select test_index from TESTLIST "),
                                      count) == 1)
            return count;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetTestListRowCount"));
    }
    Show(QStringLiteral("Error retrieving the record count for test list."));
    return -1;
}

int CMidTestList::GetMaxTestIndex() {
    // When the row count is not positive, 0 is returned without running the MAX query.
    if (GetTestListRowCount() <= 0)
        return 0;
    AdoRecordsetPtr rs;
    if (ado_.ADO_GetTableViaSQL(connection_, rs,
                                QStringLiteral("select MAX(test_index) as maxnum from TESTLIST")) != 1)
        return -1;
    if (!rs)
        return 0;
    // Stays -1 when the read raises, so the caller sees an unreadable index.
    int largest = -1;
    try {
        largest = ado_.GetFieldLong(rs, QStringLiteral("maxnum"));
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetMaxTestIndex"));
    }
    ado_.CloseTable(rs);
    return largest;
}
