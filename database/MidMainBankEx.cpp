/*
 * Opens the main database for one user, closes it, and provides the row helpers the higher layers
 * build on. Open connects first, then opens seven views in a fixed order, then the attribute
 * tables and the keyword tables, and stops at the first step that fails. Close releases every
 * recordset and then the connection, and the destructor calls it. StoreRow, DeleteSelectedRow and
 * RetryOnConflict are the shared write, delete and retry paths. Their results follow the class's
 * codes: 1 for success and 0 for a failure that has already been reported.
 */
#include "database/MidMainBankEx.h"

#include "database/DatabasePassword.h"
#include "model/ShellServices.h"
#include "model/UserIds.h"
#include "platform/Services.h"

namespace {

const QString kMainFileName = QStringLiteral("MAIN.mdb");

} // namespace

CMidMainBank::~CMidMainBank() {
    Close();
}

// --- Open and close ------------------------------------------------------------------------------

QString CMidMainBank::UserCondition() const {
    // For the all-users id the condition is empty, so Open binds no parameter and the user views
    // hold every row.
    if (userId_ == user_id::kAllUsers)
        return QString();
    // The newest schema checks four more secondary owner columns. Every ?1 refers to the same
    // single bound parameter, the user id.
    if (ShellFlags().newestSchemaFlag)
        return QStringLiteral(
            " where (primary_userid=?1) or (secondary_userid=?1) or (secondary2_userid=?1) or "
            "(secondary3_userid=?1) or (secondary4_userid=?1) or (secondary5_userid=?1) or "
            "(public_use<>0) ");
    return QStringLiteral(" where (primary_userid=?1) or (secondary_userid=?1) or (public_use<>0) ");
}

int CMidMainBank::Open(const QString& path, int userId, bool orderByIndex) {
    // Any result other than 1 from the connection counts as failure and gives 8. No table is
    // opened in that case.
    if (ado_.OpenConnection(conn_, path, QString(), database::DatabasePassword(), CAdoHelper::kFileTypeMdb) !=
        1) {
        ShowMessage(QStringLiteral("Error opening connection for MainBank."));
        return 8;
    }
    userId_ = userId;
    const QString condition = UserCondition();
    const QVariantList params = condition.isEmpty() ? QVariantList() : QVariantList{userId};

    struct Step {
        AdoRecordsetPtr& view;
        QString sql;
        QVariantList params;
        const char* failure;
    };
    // The MAXID, master MAIN and full INSTRUCTION views ignore the user condition. Steps run in
    // array order, and views opened before a failing step stay open until Close.
    const Step steps[] = {
        {userMain_,
         QStringLiteral("select * from MAIN ") + condition +
             (orderByIndex ? QStringLiteral("ORDER by bank_index") : QStringLiteral("ORDER by bank_name")),
         params, "Error opening Main table."},
        {maxId_, QStringLiteral("select * from MAXID "), {}, "Error opening MaxID table."},
        {masterMain_,
         QStringLiteral("select * from MAIN  ORDER by bank_index"),
         {},
         "Error opening Master Main table."},
        {userInstructions_,
         QStringLiteral("select * from INSTRUCTION ") + condition +
             (orderByIndex ? QStringLiteral("ORDER BY instruct_index")
                           : QStringLiteral("ORDER BY instruct_name")),
         params, "Error opening instruction table."},
        {allInstructions_,
         QStringLiteral("select * from INSTRUCTION ORDER BY instruct_index"),
         {},
         "Error opening Instruction table."},
        {diffDiscrim_,
         QStringLiteral("select * from DIFFDISCRIM "),
         {},
         "Error opening DifficultyDiscrimination table."},
        {diffDiscrimLabel_,
         QStringLiteral("select * from DIFFDISCRIMLABEL "),
         {},
         "Error opening DifficultyDiscrimination Label table."},
    };
    for (const Step& step : steps) {
        if (ado_.OpenTable(conn_, step.view, step.sql, step.params) != 1) {
            ShowMessage(QString::fromLatin1(step.failure));
            return 9;
        }
    }
    // A result from the attribute tables other than 1 is returned unchanged. Otherwise the keyword
    // tables' result becomes Open's result.
    const int attributes = OpenAttributeTables(userId);
    if (attributes != 1)
        return attributes;
    return OpenSystemKeywordTables(userId);
}

int CMidMainBank::OpenInFolder(const QString& folder, int userId) {
    // The folder is concatenated directly with the file name, so it must already end with a path
    // separator.
    return Open(folder + kMainFileName, userId, false);
}

int CMidMainBank::Close() {
    // Closes the views in an order independent of Open's, so it also serves after a partial open.
    // The result is always 1.
    for (AdoRecordsetPtr* view : {&userMain_, &masterMain_, &allInstructions_, &maxId_, &userInstructions_,
                                  &diffDiscrim_, &diffDiscrimLabel_, &sysKeywordLabel_, &attributeLabel_})
        ado_.CloseTable(*view);
    for (int n = 0; n < kCategoryCount; ++n) {
        ado_.CloseTable(sysKeywords_[n]);
        ado_.CloseTable(attributes_[n]);
    }
    ado_.CloseConnection(conn_);
    return 1;
}

// --- Shared helpers ------------------------------------------------------------------------------

int CMidMainBank::RetryOnConflict(int conflictCode, int waitMilliseconds, const QString& question,
                                  const std::function<int()>& attempt) {
    // Counts consecutive conflicts. With kConflictTries at 68, the question appears after the 68th
    // conflict in a row. Yes resets the count and allows 68 more attempts, while No returns the
    // conflict code.
    int conflicts = 0;
    for (;;) {
        const int status = attempt();
        // Any status other than the conflict code, success or another failure, ends the loop at
        // once.
        if (status != conflictCode)
            return status;
        if (waitMilliseconds > 0)
            platform::Delay().Sleep(waitMilliseconds);
        if (++conflicts >= kConflictTries) {
            if (platform::Prompt().YesNo(question) != platform::IDYES)
                return conflictCode;
            conflicts = 0;
        }
    }
}

void CMidMainBank::ShowMessage(const QString& text) {
    platform::Prompt().Ok(text);
}

CAdoRecordset& CMidMainBank::Require(const AdoRecordsetPtr& rs) {
    if (!rs)
        throw CAdoError(ado::adErrObjectClosed,
                        QStringLiteral("Operation is not allowed when the object is closed."),
                        QStringLiteral("ADODB.Recordset"));
    return *rs;
}

int CMidMainBank::StoreRow(const AdoRecordsetPtr& rs, bool addNew, const QString& operation,
                           const std::function<void()>& write, int failure) {
    // A null recordset raises through Require, so it is reported like any other write error.
    try {
        if (addNew)
            Require(rs).AddNew();
        write();
    } catch (const CAdoError& error) {
        // Drops the half-written new or changed row before reporting, so the recordset is not left
        // in edit mode.
        CancelPending(rs);
        ado_.ReportComError(error, operation);
        return failure;
    }
    // Only reached when every field was set. Its result is the store's own result.
    return ado_.UpdateRecord(rs, true, operation);
}

void CMidMainBank::CancelPending(const AdoRecordsetPtr& rs) {
    // Returns without action when there is no recordset, it is closed, or it has no pending edit.
    if (!rs || !rs->IsOpen() || rs->GetEditMode() == CAdoRecordset::adEditNone)
        return;
    try {
        rs->CancelUpdate();
    } catch (const CAdoError&) {
        // Nothing more can be done about a row that cannot even be dropped; Close drops it.
    }
}

int CMidMainBank::DeleteSelectedRow(const QString& sql, const QVariantList& params, const QString& operation,
                                    std::initializer_list<const AdoRecordsetPtr*> views) {
    int status = 0;
    try {
        AdoRecordsetPtr rs;
        status = ado_.GetNonEmptyTableViaSQL(conn_, rs, sql, params);
        // A selection that finds no row (4) or cannot be opened (9) returns before any requery.
        if (status != 1)
            return status;
        status = ado_.ADO_DeleteCurrentRecord(rs);
        ado_.CloseTable(rs);
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, operation);
        return 0;
    }
    // The views are requeried so they no longer show the deleted row. Their results are ignored
    // and the delete's status is returned.
    for (const AdoRecordsetPtr* view : views)
        RequeryIfOpen(*view);
    return status;
}

int CMidMainBank::RequeryIfOpen(const AdoRecordsetPtr& rs) const {
    return rs && rs->IsOpen() ? ado_.RefreshRecordset(rs) : 1;
}

int CMidMainBankEx::OpenForMaintenance(const QString& file) {
    // An object that is already open returns 1 without reopening, even when the file differs.
    return IsOpen() ? 1 : Open(file, 0, false);
}
