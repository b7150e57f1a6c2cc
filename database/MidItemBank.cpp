/*
 * Keeps one item bank file open on the connection conn_, which the objective, keyword and question
 * table helpers share from construction, and holds the IBINFO, DIFFDISCRIM and DIFFDISCRIMLABEL
 * recordsets itself. Open must come first: it connects, then opens the helpers and the three
 * recordsets, stopping at the first failure. Close, which the destructor also runs, closes all of
 * them and then the connection. The IBINFO row is read and written by column group, and the file's
 * column count tells which layout it has. Other files are reached by path through a short-lived
 * connection of their own, and the level columns of COMMON are recomputed inside one transaction.
 */
#include "database/MidItemBank.h"

#include "database/DatabasePassword.h"
#include "database/PendingEdit.h"
#include "model/BankSystemServices.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/ItemStatistics.h"
#include "model/PasswordHash.h"
#include "model/Question.h"
#include "platform/Services.h"

#include <array>

namespace {

// Shared with WithInfoTableOfFile, so a failure on another file shows the same text.
const QString kConnectionFailure = QStringLiteral("Error opening connection for Item Bank.");
const QString kInfoTableFailure = QStringLiteral("Error opening Itembank Info table.");
const QString kInfoQuery = QStringLiteral("select * from IBINFO");

// Secondary users from slot 2 onward, indexed by slot minus 2, so slot 2 reads secondary2_userid.
// Slot 1 has its own column, secondary_userid.
const std::array<QString, 4> kSecondaryColumns = {
    QStringLiteral("secondary2_userid"), QStringLiteral("secondary3_userid"),
    QStringLiteral("secondary4_userid"), QStringLiteral("secondary5_userid")};

// Category 3 gives "attrib_3". Categories run from 1 to CItemBank::kAttributeCount.
QString AttributeColumn(int category) {
    return QStringLiteral("attrib_%1").arg(category);
}

// The DIFFDISCRIMLABEL columns in the order of the levels' labels.
const std::array<QString, CDifficultyDiscriminationLevels::kLabelCount> kLabelColumns = {
    QStringLiteral("difficulty_1"),     QStringLiteral("difficulty_2"),
    QStringLiteral("difficulty_3"),     QStringLiteral("discrimination_1"),
    QStringLiteral("discrimination_2"), QStringLiteral("discrimination_3")};

bool Has4XColumns(int fieldCount) {
    return fieldCount > CMidItemBank::kBaseInfoFieldCount;
}

bool Has65Columns(int fieldCount) {
    return fieldCount > CMidItemBank::k4XInfoFieldCount;
}

} // namespace

// The helpers get the address of conn_, so they use the connection that Open makes later.
CMidItemBank::CMidItemBank()
    : objectives_(std::make_unique<CObjectiveTable>(&conn_)),
      keywords_(std::make_unique<CKeywordTables>(&conn_)),
      questions_(std::make_unique<CQuestionTables>(&conn_)) {}

CMidItemBank::~CMidItemBank() {
    Close();
}

// An own criteria_ wins. Otherwise the bank system's criteria are used, or null when there is no
// bank system.
CSelectionCriteria* CMidItemBank::GetQuestionViewCriteria() const {
    if (criteria_)
        return criteria_;
    IBankSystem* system = BankSystem();
    return system ? &system->GetQuestionViewCriteria() : nullptr;
}

// --- Open and close ------------------------------------------------------------------------------

int CMidItemBank::Open(const QString& path, int userId) {
    const int connected =
        ado_.OpenConnection(conn_, path, QString(), database::DatabasePassword(), CAdoHelper::kFileTypeMdb);
    // A connection failure returns 42. E_FAIL adds a hint to the message that the file may be
    // corrupted.
    if (connected != 1) {
        platform::Prompt().Ok(connected == ado::E_FAIL
                                  ? kConnectionFailure +
                                        QStringLiteral("\nThe database file may be corrupted.")
                                  : kConnectionFailure);
        return 42;
    }
    // The helpers report their own failures and their status is passed on. Parts opened before a
    // failure stay open until Close.
    int status = objectives_->Open();
    if (status != 1)
        return status;
    status = questions_->OpenAll();
    if (status != 1)
        return status;
    if (ado_.OpenTable(conn_, diffDiscrim_, QStringLiteral("select * from DIFFDISCRIM ")) != 1) {
        platform::Prompt().Ok(QStringLiteral("Error opening DifficultyDiscrimination table."));
        return 9;
    }
    if (ado_.OpenTable(conn_, ibInfo_, kInfoQuery) != 1) {
        platform::Prompt().Ok(kInfoTableFailure);
        return 9;
    }
    if (ado_.OpenTable(conn_, diffDiscrimLabel_, QStringLiteral("select * from DIFFDISCRIMLABEL ")) != 1) {
        platform::Prompt().Ok(QStringLiteral("Error opening DifficultyDiscrimination Label table."));
        return 9;
    }
    // The keywords open last, for the given user, and their status becomes Open's result.
    return keywords_->Open(userId);
}

int CMidItemBank::Close() {
    // Closes every part whether or not Open got that far, and returns 1.
    ado_.CloseTable(ibInfo_);
    objectives_->Close();
    keywords_->Close();
    questions_->CloseAll();
    ado_.CloseTable(diffDiscrim_);
    ado_.CloseTable(diffDiscrimLabel_);
    ado_.CloseConnection(conn_);
    return 1;
}

void CMidItemBank::CancelPendingEdits() const {
    // Only the three recordsets held here are touched, not those of the helpers.
    database::CancelPendingEdit(ibInfo_);
    database::CancelPendingEdit(diffDiscrim_);
    database::CancelPendingEdit(diffDiscrimLabel_);
}

// --- The information row -------------------------------------------------------------------------

int CMidItemBank::GetItemBankInfoRecord(const AdoRecordsetPtr& rs, CItemBank& itemBank) {
    // A missing or closed recordset gives 0 without a message.
    if (!rs || !rs->IsOpen())
        return 0;
    return Guarded(QStringLiteral("GetItemBankInfoRecord"), [&] {
        // Read once, so every layout check on this row uses the same count.
        const int fieldCount = ado_.GetFieldCount(rs);
        QString text;
        // One buffer is filled by each read and returned by value, so each setter gets its own
        // copy.
        auto readText = [&](const char* column) {
            ado_.GetFieldString(rs, QString::fromLatin1(column), text);
            return text;
        };
        auto readLong = [&](const QString& column) { return ado_.GetFieldRawLong(rs, column); };

        itemBank.SetName(readText("bank_name"));
        itemBank.SetPath(readText("bank_path"));
        itemBank.SetId(readLong(QStringLiteral("bank_index")));
        itemBank.SetDescription(readText("bank_desc"));
        itemBank.SetBaseName(readText("bank_basename"));
        itemBank.SetQuestionCount(readLong(QStringLiteral("bank_num_ques")));
        itemBank.SetObjectiveCount(readLong(QStringLiteral("bank_num_objs")));
        itemBank.SetPrimaryUserId(readLong(QStringLiteral("primary_userid")));
        itemBank.SetSecondaryUserId(1, readLong(QStringLiteral("secondary_userid")));
        // Slots from 2 onward read their column when the file has the secondary columns; an older
        // file sets them to -1.
        for (int slot = 2; slot <= kSecondaryUserCount; ++slot)
            itemBank.SetSecondaryUserId(slot,
                                        Has65Columns(fieldCount)
                                            ? readLong(kSecondaryColumns[static_cast<std::size_t>(slot - 2)])
                                            : -1);
        itemBank.SetPrimaryLoginName(readText("primary_loginName"));
        itemBank.SetPassword(readText("passwordprotected"));
        // Any nonzero value counts as public use and is stored in the record as 1.
        itemBank.SetPublicUse(ado_.GetFieldRawLong(rs, QStringLiteral("public_use")) != 0 ? 1 : 0);
        itemBank.SetDateCreated(readText("created_date"));
        itemBank.SetDateModified(readText("last_modified_date"));
        itemBank.SetDateAccessed(readText("last_accessed_date"));
        for (int category = 1; category <= CItemBank::kAttributeCount; ++category)
            itemBank.SetAttributeIndex(category, readLong(AttributeColumn(category)));
        // On a base-layout file the 4.X fields keep whatever the record already held.
        if (Has4XColumns(fieldCount)) {
            itemBank.SetDateLastDuplicated(readText("csDateLastDuplicated"));
            itemBank.SetDateLastAdded(readText("csDateLastAdded"));
            itemBank.SetMaskMode(static_cast<std::uint32_t>(readLong(QStringLiteral("uMaskMode"))));
            itemBank.SetReserved(readLong(QStringLiteral("uReserved")));
        }
        return 1;
    });
}

int CMidItemBank::UpdateItemBankInfoRecord(const AdoRecordsetPtr& rs, const CItemBank& itemBank,
                                           int fieldGroups) {
    const int status = Guarded(QStringLiteral("UpdateItemBankInfoRecord"), [&] {
        const int fieldCount = ado_.GetFieldCount(rs);
        auto setText = [&](const char* column, const QString& value) {
            ado_.SetFieldString(rs, QString::fromLatin1(column), value);
        };
        auto setLong = [&](const QString& column, int value) { ado_.SetFieldLong(rs, column, value); };
        try {
            // kInfoGeneral leaves out the accessed and modified dates, which kInfoAccessDates
            // writes, and the 4.X dates and mask mode, which kInfoExtended writes.
            if (fieldGroups & kInfoGeneral) {
                setText("bank_name", itemBank.GetName());
                setText("bank_path", itemBank.GetPath());
                setLong(QStringLiteral("bank_index"), itemBank.GetId());
                setText("bank_desc", itemBank.GetDescription());
                setText("bank_basename", itemBank.GetBaseName());
                setLong(QStringLiteral("bank_num_ques"), itemBank.GetQuestionCount());
                setLong(QStringLiteral("bank_num_objs"), itemBank.GetObjectiveCount());
                setLong(QStringLiteral("primary_userid"), itemBank.GetPrimaryUserId());
                setText("primary_loginName", itemBank.GetPrimaryLoginName());
                setText("passwordprotected", itemBank.GetPassword());
                setLong(QStringLiteral("secondary_userid"), itemBank.GetSecondaryUserId(1));
                // Older files have no columns for slots from 2 onward, so those values are not
                // stored.
                if (Has65Columns(fieldCount))
                    for (int slot = 2; slot <= kSecondaryUserCount; ++slot)
                        setLong(kSecondaryColumns[static_cast<std::size_t>(slot - 2)],
                                itemBank.GetSecondaryUserId(slot));
                ado_.SetFieldShort(rs, QStringLiteral("public_use"), itemBank.IsPublicUse() ? 1 : 0);
                setText("created_date", itemBank.GetDateCreated());
                for (int category = 1; category <= CItemBank::kAttributeCount; ++category)
                    setLong(AttributeColumn(category), itemBank.GetAttributeIndex(category));
                // A file of the base layout has no reserved word yet; the upgrade adds it.
                if (Has4XColumns(fieldCount))
                    setLong(QStringLiteral("uReserved"), itemBank.GetReserved());
            }
            if (fieldGroups & kInfoAccessDates) {
                setText("last_accessed_date", itemBank.GetDateAccessed());
                setText("last_modified_date", itemBank.GetDateModified());
            }
            // kInfoExtended writes nothing on a base-layout file.
            if ((fieldGroups & kInfoExtended) && Has4XColumns(fieldCount)) {
                setText("csDateLastDuplicated", itemBank.GetDateLastDuplicated());
                setText("csDateLastAdded", itemBank.GetDateLastAdded());
                setLong(QStringLiteral("uMaskMode"), static_cast<int>(itemBank.GetMaskMode()));
            }
        } catch (const CAdoError&) {
            // A column that fails cancels the half-written edit before the error is rethrown to
            // Guarded, so no partial row is saved.
            database::CancelPendingEdit(rs);
            throw;
        }
        // The row is saved only after every masked column was set.
        return ado_.UpdateRecord(rs, true, QStringLiteral("UpdateItemBankInfoRecord"));
    });
    // A write through another recordset, such as one from WithInfoTableOfFile, refreshes ibInfo_
    // so this object's row shows the new values. A write through ibInfo_ itself needs no refresh.
    if (status == 1 && ibInfo_ && ibInfo_ != rs)
        return ado_.RefreshRecordset(ibInfo_);
    return status;
}

int CMidItemBank::UpdateItemBankInfo(const CItemBank& itemBank, int fieldGroups) {
    // The first row of ibInfo_ is the one that gets written.
    const int status = ado_.ADO_MoveFirstRecord(ibInfo_);
    if (status != 1)
        return status;
    return UpdateItemBankInfoRecord(ibInfo_, itemBank, fieldGroups);
}

template <typename Work>
int CMidItemBank::WithInfoTableOfFile(const QString& path, int connectionFailure, int tableFailure,
                                      bool tableMessage, Work&& work) {
    // A connection of its own leaves conn_ and its recordsets untouched. The caller picks the
    // statuses for a failed connection and a failed table, and whether the table failure gets a
    // message; a failed connection always gets one.
    AdoConnectionPtr conn;
    if (ado_.OpenConnection(conn, path, QString(), database::DatabasePassword(), CAdoHelper::kFileTypeMdb) !=
        1) {
        platform::Prompt().Ok(kConnectionFailure);
        return connectionFailure;
    }
    AdoRecordsetPtr rs;
    if (ado_.OpenTable(conn, rs, kInfoQuery) != 1) {
        if (tableMessage)
            platform::Prompt().Ok(kInfoTableFailure);
        ado_.CloseConnection(conn);
        return tableFailure;
    }
    // The status of work is returned after the table and the connection are closed.
    const int status = work(rs);
    ado_.CloseTable(rs);
    ado_.CloseConnection(conn);
    return status;
}

int CMidItemBank::ReadItemBankInfoFromFile(const QString& path, CItemBank& itemBank) {
    // Returns 42 when the file cannot be connected, and 0 when its IBINFO table cannot be opened.
    return WithInfoTableOfFile(
        path, 42, 0, true, [&](const AdoRecordsetPtr& rs) { return GetItemBankInfoRecord(rs, itemBank); });
}

int CMidItemBank::UpdateItemBankInfoInFile(const QString& path, const CItemBank& itemBank) {
    return WithInfoTableOfFile(path, 42, 0, true, [&](const AdoRecordsetPtr& rs) {
        // All column groups are written. On success ibInfo_ is refreshed as well, since rs is a
        // different recordset.
        return UpdateItemBankInfoRecord(rs, itemBank, kInfoAllFields);
    });
}

int CMidItemBank::GetItemBankInfoFieldCount(const QString& path) {
    // Returns -1 for either failure, a value no column count can have.
    return WithInfoTableOfFile(path, -1, -1, true,
                               [&](const AdoRecordsetPtr& rs) { return ado_.GetFieldCount(rs); });
}

int CMidItemBank::UpdateBackUpItemBankWithPassword(const QString& password, const QString& loginName,
                                                   int userId, const QString& path) {
    // The protection is kept only as a salted one-way hash.
    const QString stored = password.isEmpty() ? QString() : password::HashPassword(password);
    if (!password.isEmpty() && stored.isEmpty())
        return 0;
    // A table failure gets no message here. The row written is the current row after opening.
    return WithInfoTableOfFile(path, 42, 0, false, [&](const AdoRecordsetPtr& rs) {
        return Guarded(QStringLiteral("UpdateBackUpItemBankWithPassword"), [&] {
            ado_.SetFieldString(rs, QStringLiteral("passwordprotected"), stored);
            ado_.SetFieldString(rs, QStringLiteral("primary_loginName"), loginName);
            ado_.SetFieldLong(rs, QStringLiteral("primary_userid"), userId);
            return ado_.UpdateRecord(rs, true, QStringLiteral("UpdateBackUpItemBankWithPassword"));
        });
    });
}

// --- Counts and level settings -------------------------------------------------------------------

int CMidItemBank::GetQuestionCount() {
    int count = 0;
    // Returns 0 both when the count fails and when there are no questions.
    if (ado_.GetRecordCountViaSQL(conn_, QStringLiteral("SELECT * FROM questionlink"), count) != 1)
        return 0;
    return count;
}

int CMidItemBank::GetDiffDiscrimLabelRecord(CDifficultyDiscriminationLevels& levels) {
    // The labels live in the first row of DIFFDISCRIMLABEL.
    const int status = ado_.ADO_MoveFirstRecord(diffDiscrimLabel_);
    if (status != 1)
        return status;
    return Guarded(QStringLiteral("GetDiffDiscrimLabelRecord"), [&] {
        QString text;
        // Column i feeds label i, so kLabelColumns must keep the order of the Label values.
        for (int i = 0; i < CDifficultyDiscriminationLevels::kLabelCount; ++i) {
            ado_.GetFieldString(diffDiscrimLabel_, kLabelColumns[static_cast<std::size_t>(i)], text);
            levels.SetWorkingLabel(static_cast<CDifficultyDiscriminationLevels::Label>(i), text);
        }
        return 1;
    });
}

int CMidItemBank::UpdateDiffDiscrimLabelRecord(const CDifficultyDiscriminationLevels& levels) {
    int status = ado_.ADO_MoveFirstRecord(diffDiscrimLabel_);
    if (status != 1)
        return status;
    status = Guarded(QStringLiteral("UpdateDiffDiscrimLabelRecord"), [&] {
        for (int i = 0; i < CDifficultyDiscriminationLevels::kLabelCount; ++i)
            ado_.SetFieldString(
                diffDiscrimLabel_, kLabelColumns[static_cast<std::size_t>(i)],
                levels.GetWorkingLabel(static_cast<CDifficultyDiscriminationLevels::Label>(i)));
        return ado_.UpdateRecord(diffDiscrimLabel_, true, QStringLiteral("UpdateDiffDiscrimLabelRecord"));
    });
    if (status != 1)
        return status;
    // The refresh lets the next read see the saved labels.
    return ado_.RefreshRecordset(diffDiscrimLabel_);
}

int CMidItemBank::GetDiffDiscrimRecordRaw(int position, CDifficultyDiscriminationLevels& levels) {
    if (!diffDiscrim_)
        return 0;
    // position is a record number of the DIFFDISCRIM recordset. The OfType methods pass the
    // question type, so type n is read from row n.
    const int status = ado_.ADO_PutCurrentRecordNumber(diffDiscrim_, position);
    if (status != 1)
        return status;
    return Guarded(QStringLiteral("GetDiffDiscrimRecordRaw"), [&] {
        levels.SetEditQuestionType(ado_.GetFieldRawLong(diffDiscrim_, QStringLiteral("ques_type")));
        levels.SetEditDifficultyUpper(ado_.GetFieldFloat(diffDiscrim_, QStringLiteral("difficulty_L")));
        levels.SetEditDifficultyLower(ado_.GetFieldFloat(diffDiscrim_, QStringLiteral("difficulty_H")));
        levels.SetEditDiscriminationLower(
            ado_.GetFieldFloat(diffDiscrim_, QStringLiteral("discrimination_L")));
        levels.SetEditDiscriminationUpper(
            ado_.GetFieldFloat(diffDiscrim_, QStringLiteral("discrimination_H")));
        return 1;
    });
}

int CMidItemBank::UpdateDiffDiscrimRecordRaw(int position, const CDifficultyDiscriminationLevels& levels) {
    if (!diffDiscrim_)
        return 0;
    const int status = ado_.ADO_PutCurrentRecordNumber(diffDiscrim_, position);
    if (status != 1)
        return status;
    return Guarded(QStringLiteral("UpdateDiffDiscrimRecordRaw"), [&] {
        ado_.SetFieldLong(diffDiscrim_, QStringLiteral("ques_type"), levels.GetEditQuestionType());
        ado_.SetFieldFloat(diffDiscrim_, QStringLiteral("difficulty_L"), levels.GetEditDifficultyUpper());
        ado_.SetFieldFloat(diffDiscrim_, QStringLiteral("difficulty_H"), levels.GetEditDifficultyLower());
        ado_.SetFieldFloat(diffDiscrim_, QStringLiteral("discrimination_L"),
                           levels.GetEditDiscriminationLower());
        ado_.SetFieldFloat(diffDiscrim_, QStringLiteral("discrimination_H"),
                           levels.GetEditDiscriminationUpper());
        return ado_.UpdateRecord(diffDiscrim_, true, QStringLiteral("UpdateDiffDiscrimRecordRaw"));
    });
}

int CMidItemBank::GetDiffDiscrimRecordOfType(CDifficultyDiscriminationLevels& levels) {
    const int type = levels.GetEditQuestionType();
    // Type 0 has no row, so it gives 0 without moving the recordset.
    return type == 0 ? 0 : GetDiffDiscrimRecordRaw(type, levels);
}

int CMidItemBank::UpdateDiffDiscrimRecordOfType(const CDifficultyDiscriminationLevels& levels) {
    const int type = levels.GetEditQuestionType();
    // As in the reader, type 0 writes nothing and gives 0.
    return type == 0 ? 0 : UpdateDiffDiscrimRecordRaw(type, levels);
}

// --- Questions used ------------------------------------------------------------------------------

bool CMidItemBank::HasNoAccessedQuestions() {
    // Only a result of 1 counts as found, so a failing query also counts as no accessed question.
    // An empty date counts the same as NULL.
    return ado_.HasRowsViaSQL(conn_,
                              QStringLiteral("SELECT * FROM questionlink WHERE date_accessed IS NOT NULL AND "
                                             "date_accessed <> ''")) != 1;
}

bool CMidItemBank::HasNoAccessedQuestionsInObjective(int objectiveIndex) {
    // The objective index is bound as a parameter; otherwise the same rules apply as in
    // HasNoAccessedQuestions.
    return ado_.HasRowsViaSQL(conn_,
                              QStringLiteral("SELECT * FROM questionlink WHERE obj_index = ?1 AND "
                                             "date_accessed IS NOT NULL AND date_accessed <> ''"),
                              {objectiveIndex}) != 1;
}

// --- Levels of the whole item bank ---------------------------------------------------------------

int CMidItemBank::CalculateDifficultyDiscriminationLevel(const CDifficultyDiscriminationLevels& levels,
                                                         bool difficultyFlag) {
    // The rows to write, and the same rows with their question's type, in one order.
    AdoRecordsetPtr target;
    if (ado_.OpenTable(conn_, target,
                       QStringLiteral("select * from COMMON  Order by obj_index, ques_index, match_index")) !=
        1) {
        platform::Prompt().Ok(QStringLiteral("Error opening Common Data table."));
        return 9;
    }
    AdoRecordsetPtr source;
    // source joins COMMON to QUESTIONLINK on objective and question index to get ques_type. It
    // sorts by the same three keys as target, so row i of each is meant to be the same COMMON row.
    if (ado_.OpenSelectQuery(
            conn_, source, QStringLiteral("COMMON, QUESTIONLINK"), true,
            QStringLiteral("COMMON.obj_index, COMMON.ques_index, COMMON.match_index"), false, false,
            QStringLiteral("Questionlink.ques_type, Common.*"), true,
            QStringLiteral("common.obj_index = questionlink.obj_index and common.ques_index = "
                           "questionlink.ques_index")) != 1) {
        // target is closed when source fails, and no message is shown here.
        ado_.CloseTable(target);
        return 9;
    }
    CCommonTable& common = questions_->CommonTable();
    // The count comes from source; target is addressed by the same 1-based positions.
    const int count = ado_.ADO_GetRecordCount(source);
    // Every row is rewritten in one transaction: all levels follow the new bounds, or none.
    const int status = RunInTransaction(
        ado_, conn_,
        [&] {
            for (int i = 1; i <= count; ++i) {
                int type = 0;
                CQuestionStatistics statistics;
                // Reads ques_type and the statistics of source row i. The first failing row ends
                // the transaction with its status.
                int step = common.GetLevelRecordByRecordset(source, i, type, statistics);
                if (step != 1)
                    return step;
                if (difficultyFlag) {
                    // The difficulty index is computed from correct answers and students, then
                    // classified with the bounds of that question's type.
                    const float value = CItemStatistics::ComputeDifficultyIndex(
                        static_cast<std::uint32_t>(statistics.allCorrect), statistics.allStudents);
                    step = common.UpdateDifficultyLevelByRecordset(
                        target, i, CItemStatistics::ClassifyDifficultyLevel(value, levels, type));
                } else {
                    // Discrimination uses the record's cumulative value, classified by type in the
                    // same way.
                    const float value = CItemStatistics::GetCumulativeDiscriminationOfRecord(statistics);
                    step = common.UpdateDiscriminationLevelByRecordset(
                        target, i, CItemStatistics::ClassifyDiscriminationLevel(value, levels, type));
                }
                if (step != 1)
                    return step;
            }
            // After the loop, UpdateRecord runs on target's current row. With no rows the loop is
            // skipped and only this call runs.
            return ado_.UpdateRecord(target, true, QStringLiteral("CalculateDifficultyDiscriminationLevel"));
        },
        [] {});
    // Both recordsets are closed whatever the transaction's outcome.
    ado_.CloseTable(source);
    ado_.CloseTable(target);
    return status;
}
