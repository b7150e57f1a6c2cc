/*
 * Wraps one ADO connection and recordset on a report work database. Open selects the DATA or
 * NUMQUESTION table. SetField stages values in a fixed array of kFieldCount fields, and
 * AddReportRecord appends one row from that array. Staged fields stay set between rows, so callers
 * set shared fields once and change only the rest per row. AddCrossReferenceCategory and
 * WriteBlueprint build whole report sections this way, and Close, also run by the destructor,
 * releases both handles.
 */
#include "system/ReportTable.h"

#include "database/DatabasePassword.h"
#include "database/MidItemBankEx.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/Status.h"
#include "model/Test.h"
#include "platform/Services.h"
#include "system/BankSystem.h"
#include "system/TestBlueprint.h"

namespace {

// Number of keyword categories; AddCrossReferenceCategory returns 0 for any category outside 1 to
// 8.
constexpr int kCategoryCount = 8;

QString Count(int value) {
    return QString::number(value);
}

// An average of the blueprint: two decimals, "-" when no question counted.
QString Average(float value, int counted) {
    // With zero questions counted the value is ignored and "-" is printed; a value of 3.5 prints
    // as 3.50.
    return counted > 0 ? QString::number(static_cast<double>(value), 'f', 2) : QStringLiteral("-");
}

} // namespace

CReportTable::~CReportTable() {
    // Closing here releases the work database when a caller returns early without calling Close.
    Close();
}

int CReportTable::Open(const QString& databasePath, int mode) {
    if (ado_.OpenConnection(connection_, databasePath, QString(), database::DatabasePassword(),
                            CAdoHelper::kFileTypeMdb) != 1) {
        platform::Prompt().Ok(QStringLiteral("Error opening connection for ReportTable."),
                              platform::PromptIcon::Error);
        return kConnectionFailed;
    }
    QString sql;
    // An unknown mode returns 0 with the connection still open, and Close or the destructor
    // releases it.
    if (mode == kModeData)
        sql = QStringLiteral("select * from DATA ");
    else if (mode == kModeNumQuestion)
        sql = QStringLiteral("select * from NUMQUESTION ");
    else
        return 0;
    if (ado_.OpenTable(connection_, recordset_, sql) != 1) {
        platform::Prompt().Ok(QStringLiteral("Error opening ReportTable table."),
                              platform::PromptIcon::Error);
        return status::kTableNotOpened;
    }
    return 1;
}

int CReportTable::AddReportRecord() {
    const QString operation = QStringLiteral("AddReportRecord");
    if (!recordset_)
        return 0;
    try {
        recordset_->AddNew();
        for (int number = 1; number <= kFieldCount; ++number) {
            QString value = fields_[number - 1];
            // Only field 2 is cut to kField2Length characters; every other field is written whole.
            if (number == 2 && value.size() > kField2Length)
                value.truncate(kField2Length);
            ado_.SetFieldString(recordset_, QStringLiteral("field%1").arg(number), value);
        }
        return ado_.UpdateRecord(recordset_, false, operation);
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, operation);
        return 0;
    }
}

int CReportTable::UpdateASTemplate(int count) {
    const QString operation = QStringLiteral("UpdateASTemplate");
    if (!recordset_)
        return 0;
    try {
        // The count lives in the first row; a table that lost it gets one again.
        if (recordset_->RecordCount() == 0)
            recordset_->AddNew();
        else
            recordset_->MoveFirst();
        ado_.SetFieldLong(recordset_, QStringLiteral("numques"), count);
        return ado_.UpdateRecord(recordset_, true, operation);
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, operation);
        return 0;
    }
}

int CReportTable::GetRowCount() const {
    return ado_.ADO_GetRecordCount(recordset_);
}

int CReportTable::Close() {
    ado_.CloseTable(recordset_);
    ado_.CloseConnection(connection_);
    // Returns 1 whatever the close calls did, so callers' close-failure branches are not reached
    // through this code.
    return 1;
}

QString CReportTable::GetField(int number) const {
    // Numbers outside 1 to kFieldCount read as empty here and are ignored by SetField.
    return number >= 1 && number <= kFieldCount ? fields_[number - 1] : QString();
}

void CReportTable::SetField(int number, const QString& value) {
    if (number >= 1 && number <= kFieldCount)
        fields_[number - 1] = value;
}

// Writes one cross-reference section for a keyword category. Field 1 takes the group number and
// category label, such as "2. Topic", and keeps it for every row. Then one row is added for each
// question of the category's query whose keyword index is nonzero. recordCount reports the query's
// question count, including questions skipped for a zero index.
int CReportTable::AddCrossReferenceCategory(CBankSystem& system, int category, int groupNumber,
                                            int& recordCount) {
    const QString operation = QStringLiteral("AddCrossReferenceCategory");
    recordCount = 0;
    if (category < 1 || category > kCategoryCount)
        return 0;
    platform::ProgressScope progress{QString()};
    CMidItemBankEx* itemBank = system.GetItemBankDatabase();
    // Keywords are loaded on demand when the item bank is open but has none yet; the next check
    // then tells whether that load left any.
    if (itemBank && itemBank->IsOpen() && !system.GetItemBankKeywords())
        system.LoadItemBankKeywords();
    if (!itemBank || !itemBank->IsOpen() || !system.GetItemBankKeywords()) {
        platform::Prompt().Ok(QStringLiteral("Error retrieving keyword list from itembank."),
                              platform::PromptIcon::Error);
        return 0;
    }

    CKeyword label;
    if (itemBank->GetKeywordLabelRecord(category, label) != 1)
        return 0;
    SetField(1, QStringLiteral("%1. %2").arg(groupNumber).arg(label.label));

    AdoRecordsetPtr questions;
    if (itemBank->OpenCrossReferenceQuery(category, questions) != 1)
        return 0;
    recordCount = ado_.ADO_GetRecordCount(questions);
    int status = 1;
    try {
        ado_.ADO_MoveFirstRecord(questions);
        // The loop stops at the first failed row add, a database exception sets the result to 0,
        // and the query is closed in both cases.
        for (int j = 1; j <= recordCount && status == 1; ++j) {
            platform::Progress().SetText(
                QStringLiteral("Processing Category %1 for Question %2").arg(category).arg(j));
            QString questionName;
            QString keywordText;
            ado_.GetFieldString(questions, QStringLiteral("ques_name"), questionName);
            ado_.GetFieldString(questions, QStringLiteral("data%1").arg(category), keywordText);
            const int keywordIndex = ado_.GetFieldLong(questions, QStringLiteral("keyword%1").arg(category));
            const int objectiveIndex = ado_.GetFieldLong(questions, QStringLiteral("obj_index"));
            const int type = ado_.GetFieldLong(questions, QStringLiteral("ques_type"));
            if (keywordIndex != 0) {
                QString objectiveName;
                itemBank->GetObjectiveNameByIndex(objectiveIndex, objectiveName);
                SetField(2, keywordText);
                SetField(3, questionName);
                SetField(4, objectiveName);
                // Type codes outside 1 to 5 leave the type column empty.
                SetField(5, type >= 1 && type <= 5 ? GetQuestionTypeCode(type) : QString());
                status = AddReportRecord();
            }
            ado_.ADO_MoveToNextRecord(questions);
        }
    } catch (const CAdoError& error) {
        ado_.ReportComError(error, operation);
        status = 0;
    }
    ado_.CloseTable(questions);
    return status;
}

// Writes an overall row with the test's totals and name, then one row for each blueprint row. The
// group number rises whenever the category label changes, ignoring case, so the labels Topic,
// topic and Level give groups 1, 1 and 2. An empty array writes nothing and returns 1.
int CReportTable::WriteBlueprint(const CBlueprintRowArray& rows, const CTest& test) {
    if (rows.IsEmpty())
        return 1;
    if (!test.HasKeywordLabels()) {
        platform::Prompt().Ok(
            QStringLiteral("No keyword labels found for processing Test Blueprint. (Internal Logic Error)"),
            platform::PromptIcon::Error);
        return status::kInternalLogicError;
    }
    const auto setFigures = [this](const CBlueprintFigures& figures) {
        SetField(3, Count(figures.questionCount));
        SetField(4, Count(figures.counted));
        SetField(5, Average(figures.lastDifficulty, figures.counted));
        SetField(6, Average(figures.overallDifficulty, figures.counted));
        SetField(7, Average(figures.lastDiscrimination, figures.counted));
        SetField(8, Average(figures.overallDiscrimination, figures.counted));
    };

    SetField(1, QStringLiteral("<Overall Test>"));
    SetField(2, QString());
    setFigures(rows.Totals());
    // Field 9 is not set again, so every later blueprint row also carries the test name.
    SetField(9, test.GetName());
    int status = AddReportRecord();

    int group = 0;
    QString previousLabel;
    for (int i = 0; status == 1 && i < rows.GetSize(); ++i) {
        const CBlueprintRow& row = *rows.GetAt(i);
        const QString label = test.GetKeywordLabel(row.category);
        if (i == 0 || label.compare(previousLabel, Qt::CaseInsensitive) != 0)
            ++group;
        previousLabel = label;
        SetField(1, QStringLiteral("%1. %2").arg(group).arg(label));
        // Each keyword is indented three spaces under its group label in field 1.
        SetField(2, QStringLiteral("   ") + row.keyword);
        setFigures(row);
        status = AddReportRecord();
    }
    return status;
}
