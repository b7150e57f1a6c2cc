/*
 * Opens a test file's connection and the recordsets of one of its three forms, and closes them.
 * OpenForm checks the path, reconnects through OpenTestConnection (which first drops everything
 * held), then calls the form's openers in order. Every opener goes through OpenTableOf, which
 * leaves a recordset that is already open as it is. The close methods close tables in a fixed
 * order and then the connection. CloseAll, used on destruction and reconnect, closes all seven
 * tables regardless of failures.
 */
#include "database/MidTest.h"

#include "database/RowAccess.h"
#include "model/Status.h"
#include "platform/Services.h"

// Opening and closing a test file in its three forms.

CMidTest::CMidTest() : ado_(std::make_unique<CAdoHelper>()) {}

CMidTest::~CMidTest() {
    CloseAll();
}

// Statuses are ignored so that one table failing to close does not keep the others or the
// connection open.
void CMidTest::CloseAll() {
    for (AdoRecordsetPtr* rs :
         {&info_, &questions_, &postback_, &quesContents_, &common_, &responseFreq_, &misc_})
        ado_->CloseTable(*rs);
    ado_->CloseConnection(connection_);
}

// Covers all seven recordsets; being noexcept, it can run inside Guarded's catch path.
void CMidTest::DropPendingEdits() const noexcept {
    for (const AdoRecordsetPtr* rs :
         {&info_, &questions_, &postback_, &quesContents_, &common_, &responseFreq_, &misc_})
        database::CancelPendingEdit(*rs);
}

int CMidTest::OpenTestConnection(const QString& path) {
    // Every table of the file held goes with its connection, whatever form it was opened in, so
    // that no recordset of the previous file survives into the next one.
    if (connection_)
        CloseAll();
    return ado_->OpenTestFileConnection(connection_, path);
}

// The empty-path check comes before connecting, so a held file is not closed for a call that
// cannot open another.
int CMidTest::OpenForm(const QString& path, std::initializer_list<int (CMidTest::*)()> openers) {
    if (path.isEmpty())
        return kEmptyPath;
    int status = OpenTestConnection(path);
    if (status != 1)
        return status;
    for (const auto opener : openers) {
        status = (this->*opener)();
        if (status != 1)
            return status;
    }
    return 1;
}

int CMidTest::OpenTestForEditing(const QString& path) {
    return OpenForm(path, {&CMidTest::OpenQuestionsTable, &CMidTest::OpenInfoTable, &CMidTest::OpenMiscTable,
                           &CMidTest::OpenPostBackTable});
}

int CMidTest::OpenOnlineTest(const QString& path) {
    return OpenForm(path, {&CMidTest::OpenQuestionsTable, &CMidTest::OpenInfoTable,
                           &CMidTest::OpenQuesContentsTable, &CMidTest::OpenPostBackTable});
}

int CMidTest::OpenBackupTest(const QString& path) {
    return OpenForm(path,
                    {&CMidTest::OpenQuestionsTable, &CMidTest::OpenInfoTable,
                     &CMidTest::OpenQuesContentsTable, &CMidTest::OpenPostBackTable, &CMidTest::OpenMiscTable,
                     &CMidTest::OpenCommonTable, &CMidTest::OpenResponseFreqTable});
}

// Only the editing form's tables are closed here. QUESCONTENTS, COMMON and RESPONSEFREQ stay held
// until the next OpenTestConnection or destruction. A failure leaves the connection open.
int CMidTest::CloseTest() {
    for (AdoRecordsetPtr* rs : {&info_, &questions_, &misc_, &postback_}) {
        const int status = ado_->CloseTable(*rs);
        if (status != 1)
            return status;
    }
    return ado_->CloseConnection(connection_);
}

// A failing close returns without any status and leaves the later tables and the connection open.
void CMidTest::CloseOnlineTest() {
    for (AdoRecordsetPtr* rs : {&info_, &questions_, &postback_, &quesContents_})
        if (ado_->CloseTable(*rs) != 1)
            return;
    ado_->CloseConnection(connection_);
}

void CMidTest::CloseBackupTest() {
    for (AdoRecordsetPtr* rs :
         {&info_, &questions_, &postback_, &quesContents_, &common_, &responseFreq_, &misc_})
        if (ado_->CloseTable(*rs) != 1)
            return;
    ado_->CloseConnection(connection_);
}

// Without a connection the result is 5, with a message. An already open recordset gives 1 silently
// and is not reopened. An open failure gives status::kTableNotOpened, with a message.
int CMidTest::OpenTableOf(AdoRecordsetPtr& rs, const char* sql, const char* message) {
    int status = 1;
    if (!connection_)
        status = kNoConnection;
    else if (rs)
        return 1;
    else if (ado_->OpenTable(connection_, rs, QString::fromLatin1(sql)) != 1)
        status = status::kTableNotOpened;
    if (status != 1)
        platform::Prompt().Ok(QString::fromLatin1(message));
    return status;
}

// Rows are ordered by entry number, then match index, so a matching entry's rows are adjacent and
// in match order for row-position reads.
int CMidTest::OpenQuestionsTable() {
    return OpenTableOf(questions_, "select * from QUESTIONS ORDER BY test_ques_no, match_index",
                       "Error opening Test Questions table.");
}

int CMidTest::OpenInfoTable() {
    return OpenTableOf(info_, "select * from INFO ", "Error opening Test Info table.");
}

// A missing MISC table, or any availability result other than 1, returns 1 with misc_ still null,
// so HasMiscTable reports false. Without a connection, or with MISC already open, OpenTableOf
// decides instead.
int CMidTest::OpenMiscTable() {
    if (connection_ && !misc_ && ado_->IsTableAvailable(connection_, QStringLiteral("MISC")) != 1)
        return 1;
    return OpenTableOf(misc_, "select * from MISC ", "Error opening Test Misc table.");
}

int CMidTest::OpenPostBackTable() {
    return OpenTableOf(postback_, "select * from POSTBACK ", "Error opening Test Postback table.");
}

int CMidTest::OpenQuesContentsTable() {
    return OpenTableOf(quesContents_, "select * from QUESCONTENTS ",
                       "Error opening Test Question Contents table.");
}

int CMidTest::OpenCommonTable() {
    return OpenTableOf(common_, "select * from COMMON ", "Error opening Test Common table.");
}

int CMidTest::OpenResponseFreqTable() {
    return OpenTableOf(responseFreq_, "select * from RESPONSEFREQ ",
                       "Error opening Test Response Frequency table.");
}
