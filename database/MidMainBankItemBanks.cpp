// The item banks of every user in the main database: table MAIN and its id counter MAXID.
#include "database/MidMainBankEx.h"
#include "database/StoredPathRemap.h"
#include "model/ItemBank.h"
#include "model/SelectionCriteria.h"
#include "platform/DateText.h"

namespace {

// A MAIN table of the base layout has exactly this many columns; more means the "4.X" columns
// (uReserved, csDateLastDuplicated, csDateLastAdded, uMaskMode) are there.
constexpr int kBaseMainFields = 22;
// The criteria code of the plain item-bank list: every item bank the user may see, by name.
constexpr int kPlainListCode = 2;
// The wait after a conflicting creation before the next try.
constexpr int kCreateRetryWaitMilliseconds = 500;

// Finds one item bank by its index, bound to ?1; reading, updating and deleting by index all share
// it.
const QString kSelectMainByIndex = QStringLiteral("select * from MAIN where bank_index=?1");

// Slot 1 has an unnumbered column; slot 4 gives "secondary4_userid".
QString SecondaryUserColumn(int slot) {
    return slot == 1 ? QStringLiteral("secondary_userid") : QStringLiteral("secondary%1_userid").arg(slot);
}

// Category 3 gives "attrib_3"; categories count from 1.
QString AttributeColumn(int category) {
    return QStringLiteral("attrib_%1").arg(category);
}

// A field type of -1 is taken as an absent column, which lets the reader and writer skip columns
// older tables lack.
bool HasField(const CAdoHelper& ado, const AdoRecordsetPtr& rs, const QString& name) {
    return ado.GetFieldType(rs, name) != -1;
}

// Both tests must pass: more than 22 columns and a uMaskMode column present.
bool HasExtendedFields(const CAdoHelper& ado, const AdoRecordsetPtr& rs) {
    return ado.GetFieldCount(rs) > kBaseMainFields && HasField(ado, rs, QStringLiteral("uMaskMode"));
}

// The text columns of a MAIN row (dates as the program's date text), with the field group that
// writes each.
const struct {
    // The column name, kept as Latin-1 text and turned into a QString when used.
    const char* column;
    // The field-group bit of the writer's fieldGroups that must be set for this column to be
    // written.
    int group;
    // Member-function pointers let one loop read and write every text column through the matching
    // accessor.
    const QString& (CItemBank::*get)() const;
    void (CItemBank::*set)(const QString&);
} kTextColumns[] = {
    {"bank_name", CMidMainBank::kItemBankGeneralFields, &CItemBank::GetName, &CItemBank::SetName},
    {"bank_path", CMidMainBank::kItemBankGeneralFields, &CItemBank::GetPath, &CItemBank::SetPath},
    {"bank_desc", CMidMainBank::kItemBankGeneralFields, &CItemBank::GetDescription,
     &CItemBank::SetDescription},
    {"bank_basename", CMidMainBank::kItemBankGeneralFields, &CItemBank::GetBaseName, &CItemBank::SetBaseName},
    {"primary_loginName", CMidMainBank::kItemBankGeneralFields, &CItemBank::GetPrimaryLoginName,
     &CItemBank::SetPrimaryLoginName},
    {"created_date", CMidMainBank::kItemBankGeneralFields, &CItemBank::GetDateCreated,
     &CItemBank::SetDateCreated},
    {"last_accessed_date", CMidMainBank::kItemBankAccessDates, &CItemBank::GetDateAccessed,
     &CItemBank::SetDateAccessed},
    {"last_modified_date", CMidMainBank::kItemBankAccessDates, &CItemBank::GetDateModified,
     &CItemBank::SetDateModified},
    {"csDateLastDuplicated", CMidMainBank::kItemBankExtendedFields, &CItemBank::GetDateLastDuplicated,
     &CItemBank::SetDateLastDuplicated},
    {"csDateLastAdded", CMidMainBank::kItemBankExtendedFields, &CItemBank::GetDateLastAdded,
     &CItemBank::SetDateLastAdded},
};

// Every item bank the user owns, uses as a secondary user, or that is public; the user id is ?1.
QString SixUserCondition(const QString& table) {
    // All six user terms share the single parameter ?1, so one bound user id serves them all; with
    // "main." the first term is "(main.primary_userid=?1)".
    QStringList terms;
    for (const char* column : {"primary_userid", "secondary_userid", "secondary2_userid", "secondary3_userid",
                               "secondary4_userid", "secondary5_userid"})
        terms << QStringLiteral("(%1%2=?1)").arg(table, QLatin1String(column));
    terms << QStringLiteral("(%1public_use<>0)").arg(table);
    return terms.join(QStringLiteral(" or "));
}

// The attribute filter of the item-bank list: item banks joined with the names of their eight
// attribute values, the chosen values as a condition (all of them or any one), ordered by the
// names of the chosen categories. The values are bound after the user id.
QString FilteredSearch(const CSelectionCriteria& criteria, QVariantList& params) {
    // Each of the kCategoryCount categories adds a selected column, a table and a join, whether or
    // not it is chosen; for n = 2 the join is (main.attrib_2 = attrib2."index").
    QStringList data;
    QStringList tables;
    QStringList joins;
    for (int n = 1; n <= CMidMainBank::kCategoryCount; ++n) {
        data << QStringLiteral("data%1").arg(n);
        tables << QStringLiteral("attrib%1").arg(n);
        joins << QStringLiteral("(main.attrib_%1 = attrib%1.\"index\")").arg(n);
    }
    QStringList terms;
    QStringList order;
    for (int n = 1; n <= CMidMainBank::kCategoryCount; ++n) {
        // The criteria count categories from 0 while columns count from 1, so category n - 1
        // belongs to column n.
        if (!criteria.IsCategorySet(n - 1))
            continue;
        // A chosen category orders the list even when its value is kAny and so adds no condition.
        order << QStringLiteral("data%1").arg(n);
        const int value = criteria.GetKeywordValue(n - 1);
        if (value == CSelectionCriteria::kAny)
            continue;
        // Parameter numbers follow the list size, and the caller's list already holds the user id
        // as ?1, so the first chosen value becomes ?2, the next ?3.
        params << value;
        terms << QStringLiteral("( attrib%1.\"index\" = ?%2 )").arg(n).arg(params.size());
    }
    // With no category chosen the list is ordered by item-bank name.
    if (order.isEmpty())
        order << QStringLiteral("main.bank_name");
    QString sql = QStringLiteral("SELECT main.*, %1 FROM main, %2 WHERE (%3) and ")
                      .arg(data.join(QStringLiteral(", ")), tables.join(QStringLiteral(", ")),
                           joins.join(QStringLiteral(" and ")));
    // Without any concrete value there is no attribute condition; otherwise the terms are joined
    // with "and" for match-all and with "or" for match-any.
    if (!terms.isEmpty())
        sql += QStringLiteral("(%1) and ")
                   .arg(terms.join(criteria.IsMatchAll() ? QStringLiteral(" and ") : QStringLiteral(" or ")));
    // The user condition comes last, so every path ends as "... and (user terms) ORDER by ...".
    sql += QStringLiteral("(%1) ORDER by %2")
               .arg(SixUserCondition(QStringLiteral("main.")), order.join(QStringLiteral(", ")));
    return sql;
}

// A date text bound to a DATETIME column: Null when it is empty or not a date.
QVariant DateValue(const QString& text) {
    // A text that does not parse binds a Null value rather than an invalid date.
    const std::optional<QDateTime> date = platform::ParseDateText(text);
    return date ? QVariant(*date) : QVariant();
}

} // namespace

// --- Row reader and writer -----------------------------------------------------------------------

void CMidMainBank::ReadItemBank(const AdoRecordsetPtr& rs, CItemBank& itemBank) const {
    // The layout is checked on each call because the same reader serves recordsets of tables old
    // and new.
    const bool extended = HasExtendedFields(ado_, rs);
    QString text;
    // Text columns are read from the table; the two extended dates are skipped on an older table
    // and keep their previous values in itemBank.
    for (const auto& column : kTextColumns) {
        if (column.group == kItemBankExtendedFields && !extended)
            continue;
        ado_.GetFieldString(rs, QString::fromLatin1(column.column), text);
        (itemBank.*column.set)(text);
    }
    itemBank.SetId(ado_.GetFieldRawLong(rs, QStringLiteral("bank_index")));
    itemBank.SetQuestionCount(ado_.GetFieldRawLong(rs, QStringLiteral("bank_num_ques")));
    itemBank.SetObjectiveCount(ado_.GetFieldRawLong(rs, QStringLiteral("bank_num_objs")));
    itemBank.SetPrimaryUserId(ado_.GetFieldRawLong(rs, QStringLiteral("primary_userid")));
    // Slot 1 exists in every layout; slots 2 and up are read only where their column is present.
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
        // A table older than the five secondary users keeps only the first.
        if (slot == 1 || HasField(ado_, rs, SecondaryUserColumn(slot)))
            itemBank.SetSecondaryUserId(slot, ado_.GetFieldRawLong(rs, SecondaryUserColumn(slot)));
    }
    // The boolean column is kept as 1 or 0 in the item bank.
    itemBank.SetPublicUse(ado_.GetFieldBool(rs, QStringLiteral("public_use")) ? 1 : 0);
    // Columns attrib_1 to attrib_kAttributeCount hold the index of each chosen attribute value.
    for (int category = 1; category <= CItemBank::kAttributeCount; ++category)
        itemBank.SetAttributeIndex(category, ado_.GetFieldLong(rs, AttributeColumn(category)));
    // Mask mode and the reserved number exist only in the extended layout; otherwise the item bank
    // keeps its previous values.
    if (extended) {
        itemBank.SetMaskMode(static_cast<std::uint32_t>(ado_.GetFieldLong(rs, QStringLiteral("uMaskMode"))));
        itemBank.SetReserved(ado_.GetFieldLong(rs, QStringLiteral("uReserved")));
    }
}

void CMidMainBank::WriteItemBank(const AdoRecordsetPtr& rs, const CItemBank& itemBank,
                                 int fieldGroups) const {
    // On an older table the extended bit is cleared, so no group ever writes a column that table
    // lacks.
    const bool extended = HasExtendedFields(ado_, rs);
    if (!extended)
        fieldGroups &= ~kItemBankExtendedFields;
    // Only columns whose group bit is set are written; fieldGroups of kItemBankAccessDates alone
    // writes just the two access dates.
    for (const auto& column : kTextColumns) {
        if ((fieldGroups & column.group) != 0)
            ado_.SetFieldString(rs, QString::fromLatin1(column.column), (itemBank.*column.get)());
    }
    // The general group carries the index, counts, users, public flag and attributes; uReserved
    // also belongs to it but is written only where the table has it.
    if ((fieldGroups & kItemBankGeneralFields) != 0) {
        ado_.SetFieldLong(rs, QStringLiteral("bank_index"), itemBank.GetId());
        ado_.SetFieldLong(rs, QStringLiteral("bank_num_ques"), itemBank.GetQuestionCount());
        ado_.SetFieldLong(rs, QStringLiteral("bank_num_objs"), itemBank.GetObjectiveCount());
        ado_.SetFieldLong(rs, QStringLiteral("primary_userid"), itemBank.GetPrimaryUserId());
        for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
            if (slot == 1 || HasField(ado_, rs, SecondaryUserColumn(slot)))
                ado_.SetFieldLong(rs, SecondaryUserColumn(slot), itemBank.GetSecondaryUserId(slot));
        }
        ado_.SetFieldShort(rs, QStringLiteral("public_use"), itemBank.IsPublicUse() ? 1 : 0);
        for (int category = 1; category <= CItemBank::kAttributeCount; ++category)
            ado_.SetFieldLong(rs, AttributeColumn(category), itemBank.GetAttributeIndex(category));
        if (extended)
            ado_.SetFieldLong(rs, QStringLiteral("uReserved"), itemBank.GetReserved());
    }
    // The mask mode is written only with the extended bit, which the check above kept only for a
    // table that has the column.
    if ((fieldGroups & kItemBankExtendedFields) != 0)
        ado_.SetFieldLong(rs, QStringLiteral("uMaskMode"), static_cast<std::int32_t>(itemBank.GetMaskMode()));
}

int CMidMainBank::UpdateItemBankInfoToRecordset(const AdoRecordsetPtr& rs, const CItemBank& itemBank,
                                                int fieldGroups) {
    // On an error CancelPending is called on rs before the error is reported and 0 returned, so
    // callers see failure without a thrown error.
    try {
        WriteItemBank(rs, itemBank, fieldGroups);
        return 1;
    } catch (const CAdoError& error) {
        CancelPending(rs);
        ado_.ReportComError(error, QStringLiteral("UpdateItemBankInfoToRecordset"));
        return 0;
    }
}

// --- Single rows ---------------------------------------------------------------------------------

int CMidMainBank::GetMainBankRecord(int position, CItemBank& itemBank) {
    // Moves the shared userMain_ recordset to position; a status other than 1 is returned and
    // nothing read.
    const int status = ado_.ADO_PutCurrentRecordNumber(userMain_, position);
    if (status != 1)
        return status;
    try {
        ReadItemBank(userMain_, itemBank);
        return 1;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetMainBankRecord"));
        return 0;
    }
}

int CMidMainBank::GetMainBankRecordByIndex(CItemBank& itemBank) {
    try {
        AdoRecordsetPtr rs;
        // The index comes from itemBank itself, whose members are then overwritten by the row
        // found.
        const int status = ado_.GetNonEmptyTableViaSQL(conn_, rs, kSelectMainByIndex, {itemBank.GetId()});
        if (status != 1)
            return status;
        ReadItemBank(rs, itemBank);
        return 1;
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetMainBankRecordByIndex"));
        return 0;
    }
}

int CMidMainBank::UpdateMainBankRecordByIndex(const CItemBank& itemBank, int fieldGroups) {
    const QString operation = QStringLiteral("UpdateMainBankRecordByIndex");
    try {
        AdoRecordsetPtr rs;
        int status = ado_.GetNonEmptyTableViaSQL(conn_, rs, kSelectMainByIndex, {itemBank.GetId()});
        if (status != 1)
            return status;
        // Goes through UpdateItemBankInfoToRecordset so a failed write cancels the pending edits
        // before the update is attempted.
        status = UpdateItemBankInfoToRecordset(rs, itemBank, fieldGroups);
        if (status != 1)
            return status;
        return ado_.UpdateRecord(rs, true, operation);
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, operation);
        return 0;
    }
}

int CMidMainBank::AddMainBankRecord(CItemBank& itemBank) {
    // The caller's item bank is marked with the current format before it is stored.
    itemBank.SetReserved(CItemBank::kCurrentFormat);
    // masterMain_ is requeried first so the row count below includes rows added by others.
    if (RequeryIfOpen(masterMain_) != 1)
        return 0;
    int newIndex = 1;
    // An empty table gives index 1 without consulting the counter.
    if (ado_.ADO_GetRecordCount(masterMain_) > 0) {
        const int counter = GetItemBankMaxID();
        if (counter < 0)
            return 0;
        // A counter left behind by a creation whose row was stored but whose counter write failed
        // would otherwise hand out a taken index forever.
        int largest = 0;
        try {
            if (ado_.GetFirstRowFieldLong(conn_, QStringLiteral("select MAX(bank_index) as maxnum from MAIN"),
                                          QStringLiteral("maxnum"), largest) != 1)
                return 0;
        } catch (const CAdoError& error) {
            ado_.ReportComError(error, QStringLiteral("AddMainBankRecord"));
            return 0;
        }
        // The larger of the counter and the stored maximum wins: a counter of 40 with a largest
        // index of 42 gives 43.
        newIndex = std::max(counter, largest) + 1;
    }
    itemBank.SetId(newIndex);
    // The row is stored before the counter moves; the counter write's status becomes the result.
    const int status = AddMainBankRecordRaw(itemBank);
    if (status != 1)
        return status;
    return UpdateItemBankMaxID(newIndex);
}

int CMidMainBank::AddMainBankRecordRaw(const CItemBank& itemBank) {
    // A new row gets every field group, so every column the table has is written.
    const int status = StoreRow(userMain_, true, QStringLiteral("AddMainBankRecordRaw"),
                                [&] { WriteItemBank(userMain_, itemBank, kItemBankAllFields); });
    if (status != 1)
        return status;
    // The requery's status is not checked; once the row is stored the add counts as done.
    RequeryIfOpen(masterMain_);
    return 1;
}

int CMidMainBank::DeleteMainBankRecordByIndex(int bankIndex) {
    // The row is selected by index, with both MAIN recordsets handed along with the statement.
    return DeleteSelectedRow(kSelectMainByIndex, {bankIndex}, QStringLiteral("DeleteMainBankRecordByIndex"),
                             {&userMain_, &masterMain_});
}

int CMidMainBank::GetItemBankMaxID() {
    // The counter is refreshed before reading so a value written by another user is seen; -1 means
    // unknown.
    if (ado_.RefreshRecordset(maxId_) != 1)
        return -1;
    try {
        return ado_.GetFieldLong(maxId_, QStringLiteral("lastMaxID"));
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("GetItemBankMaxID"));
        return -1;
    }
}

int CMidMainBank::UpdateItemBankMaxID(int value) {
    return StoreRow(
        maxId_, false, QStringLiteral("UpdateItemBankMaxID"),
        [&] {
            // The counter lives in the first row of maxId_.
            Require(maxId_).MoveFirst();
            // Written whole: a 16-bit counter would wrap to negative ids after 32767 item banks.
            ado_.SetFieldLong(maxId_, QStringLiteral("lastMaxID"), value);
        },
        10);
}

int CMidMainBank::SearchItemBanks(const CSelectionCriteria& criteria) {
    // userMain_ is closed first, then reopened with the plain or the filtered query.
    ado_.CloseTable(userMain_);
    QVariantList params{criteria.GetUserId()};
    // Without an active filter the list is all of MAIN under the six-user condition ordered by
    // bank_name, and the category choices are ignored.
    if (!criteria.IsFilterActive()) {
        ado_.OpenSelectQuery(conn_, userMain_, QStringLiteral("MAIN"), true, QStringLiteral("bank_name"),
                             false, true, QString(), true, SixUserCondition(QString()), params);
        return 1;
    }
    const QString sql = FilteredSearch(criteria, params);
    ado_.OpenTable(conn_, userMain_, sql, params);
    return 1;
}

int CMidMainBank::CountItemBanksWithAttribute(int userId, int category, int valueIndex, int& count) {
    count = 0;
    // A category outside 1 to kCategoryCount returns 4 without a query and with count left at 0.
    if (category < 1 || category > kCategoryCount)
        return 4;
    try {
        // Only item banks the user owns as primary user are counted; secondary and public ones are
        // not.
        return ado_.GetRecordCountViaSQL(
            conn_,
            QStringLiteral("select * from main where primary_userid=?1 and %1=?2")
                .arg(AttributeColumn(category)),
            count, {userId, valueIndex});
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, QStringLiteral("CountItemBanksWithAttribute"));
        return 0;
    }
}

// --- View switch and retries ---------------------------------------------------------------------

int CMidMainBankEx::SwitchItemBankView(bool restore) {
    // With no saved criteria, or when they already are the plain list, there is nothing to switch
    // and 1 is returned.
    if (!criteria_ || criteria_->HasCode(kPlainListCode))
        return 1;
    if (restore)
        return SearchItemBanks(*criteria_);
    // The plain list keeps only the user id and the plain code of the saved criteria, dropping any
    // attribute filter.
    CSelectionCriteria plain;
    plain.SetUserId(criteria_->GetUserId());
    plain.SetCode(kPlainListCode);
    return SearchItemBanks(plain);
}

int CMidMainBankEx::WithSwitchedView(const std::function<int()>& operation) {
    // The view is restored only if the switch succeeded; a failed operation's status wins over the
    // restore, so status 0 with restore 1 gives 0.
    const int switched = SwitchItemBankView(false);
    if (switched != 1)
        return switched;
    const int status = operation();
    const int restored = SwitchItemBankView(true);
    return status == 1 ? restored : status;
}

int CMidMainBankEx::UpdateMainBankRecordWithRetry(const CItemBank& itemBank, int fieldGroups) {
    const QString question =
        QStringLiteral("A conflict has occurred while updating information to \nthe item bank "
                       "\"%1\".\nThis occurs when two or more users try to update to\nthe same "
                       "item bank at the same time.\nDo you want to retry?")
            .arg(itemBank.GetName());
    // The update runs while the plain list is open, and E_FAIL is the status treated as a conflict
    // to offer a retry.
    return WithSwitchedView([&] {
        return RetryOnConflict(ado::E_FAIL, 0, question,
                               [&] { return UpdateMainBankRecordByIndex(itemBank, fieldGroups); });
    });
}

int CMidMainBankEx::CreateItemBankWithRetry(CItemBank& itemBank) {
    const QString question =
        QStringLiteral("A conflict has occurred while creating a new item bank\n\"%1\".\nThis "
                       "occurs when two or more users try to create a new\nitem bank at the "
                       "same time.\nDo you want to retry?")
            .arg(itemBank.GetName());
    return WithSwitchedView([&] {
        // Each retry waits 500 milliseconds and runs AddMainBankRecord again, so the new index is
        // worked out afresh from the counter and the table.
        return RetryOnConflict(ado::DB_E_INTEGRITYVIOLATION, kCreateRetryWaitMilliseconds, question,
                               [&] { return AddMainBankRecord(itemBank); });
    });
}

// --- Statements on the whole table ---------------------------------------------------------------

int CMidMainBankEx::StampItemBankDates(const CItemBank& itemBank, int dateMask) {
    // Only dates whose bit is set in dateMask are updated; three are bound as DATETIME values or
    // Null, while the duplicated and added dates are bound as text.
    const struct {
        int bit;
        const char* column;
        QVariant value;
    } parts[] = {
        {CItemBank::kDateAccessed, "last_accessed_date", DateValue(itemBank.GetDateAccessed())},
        {CItemBank::kDateModified, "last_modified_date", DateValue(itemBank.GetDateModified())},
        {CItemBank::kDateLastDuplicated, "csDateLastDuplicated", itemBank.GetDateLastDuplicated()},
        {CItemBank::kDateLastAdded, "csDateLastAdded", itemBank.GetDateLastAdded()},
        {CItemBank::kDateCreated, "created_date", DateValue(itemBank.GetDateCreated())},
    };
    QStringList assignments;
    QVariantList params;
    // The parts are taken in array order; a mask of accessed and created gives "
    // last_accessed_date = ?1, created_date = ?2" and the index as ?3.
    for (const auto& part : parts) {
        if ((dateMask & part.bit) == 0)
            continue;
        params << part.value;
        assignments << QStringLiteral(" %1 = ?%2").arg(QLatin1String(part.column)).arg(params.size());
    }
    // An empty mask runs no statement and counts as success.
    if (assignments.isEmpty())
        return 1;
    params << itemBank.GetId();
    const QString sql = QStringLiteral("UPDATE MAIN SET%1 WHERE bank_index = ?%2;")
                            .arg(assignments.join(QStringLiteral(",")))
                            .arg(params.size());
    return ado_.ExecuteSQL(conn_, sql, params);
}

// Runs on the database file named by file rather than on the open connection, rewriting bank_path
// in MAIN with the prefix as the only parameter.
int CMidMainBankEx::RemapBankPaths(const QString& file, const QString& folderPrefix) {
    // Only a path that starts with the prefix loses it; the prefix is matched as plain text.
    return ado_.ExecuteSQLOnFile(
        file, stored_path::RemapStatement(QStringLiteral("MAIN"), QStringLiteral("bank_path")),
        {folderPrefix});
}

// --- Several item banks --------------------------------------------------------------------------

int CMidMainBankEx::DeleteItemBankRecords(const std::vector<const CItemBank*>& itemBanks) {
    // The user's item-bank view is refreshed once before any row is deleted; a failed refresh
    // deletes nothing.
    const int refreshed = ado_.RefreshRecordset(UserMainView());
    if (refreshed != 1)
        return refreshed;
    for (const CItemBank* itemBank : itemBanks) {
        // A null entry stops the loop with 1000, while rows deleted before it stay deleted.
        if (!itemBank) {
            ShowMessage(
                QStringLiteral("Error retrieving Item Bank from Item Bank array (Internal Logic Error)."));
            return 1000;
        }
        // The first failing deletion ends the loop with its status; earlier deletions are not
        // undone.
        const int status = DeleteMainBankRecordByIndex(itemBank->GetId());
        if (status != 1)
            return status;
    }
    return 1;
}
