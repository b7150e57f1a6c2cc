#pragma once

#include "database/AdoHelper.h"

#include <QString>
#include <array>

class CBankSystem;
class CBlueprintRowArray;
class CTest;

// The writer of a report database: the small SQLite files that the reports read, filled just before
// a report runs. "REPORT.mdb" (a work copy of "TemplateReport.mdb") takes rows of twelve text
// fields in its table DATA; "ASRPT.mdb" keeps the answer sheet's question count in the first row of
// NUMQUESTION.
//
// A table is opened once and closed once in its life. The twelve fields are the values of the next
// row; they keep their values from row to row until changed.
class CReportTable {
public:
    // Open modes: the DATA table, the NUMQUESTION table. Any other mode opens the file only.
    static constexpr int kModeData = 2;
    static constexpr int kModeNumQuestion = 4;
    static constexpr int kFieldCount = 12;
    // The longest text that field2 keeps.
    static constexpr int kField2Length = 50;

    // Status codes besides those of model/Status.h.
    static constexpr int kConnectionFailed = 8;

    CReportTable() = default;
    virtual ~CReportTable();
    CReportTable(const CReportTable&) = delete;
    CReportTable& operator=(const CReportTable&) = delete;

    // Opens the file with the database password: 8 after "Error opening connection for
    // ReportTable." when it cannot be opened. Then the table of the mode: 9 after "Error opening
    // ReportTable table." when that fails; 1. Any other mode leaves the file open and returns 0.
    int Open(const QString& databasePath, int mode);
    // Appends a row to DATA from the twelve fields, field2 cut to its first 50 characters: the
    // update's status, or 0 after the database error report.
    int AddReportRecord();
    // Writes the count into numques of the first NUMQUESTION row (a row is added when the table
    // has none): the update's status, or 0 after the database error report.
    int UpdateASTemplate(int count);
    // The rows of the open DATA table.
    int GetRowCount() const;
    // Releases the table and the file; 1.
    int Close();

    // The fields 1..12 of the next row; a number outside 1..12 reads empty and is not written.
    QString GetField(int number) const;
    void SetField(int number, const QString& value);

    // The Item Bank Cross Reference rows of one keyword category (1..8) of the open item bank of
    // the system object: one row per question whose keyword in that category is not "<None>",
    // sorted by keyword, question name and objective. recordCount is the number of questions the
    // query found. 1; 0 when the category is out of range, the item bank's keywords cannot be
    // loaded, or its questions cannot be read (after the message).
    int AddCrossReferenceCategory(CBankSystem& system, int category, int groupNumber, int& recordCount);
    // The Test Blueprint rows: the overall row of the test, then one row per keyword value. 1 (also
    // for an empty list), 1000 without the test's keyword labels, or the status of a failing add.
    int WriteBlueprint(const CBlueprintRowArray& rows, const CTest& test);

private:
    CAdoHelper ado_;
    AdoConnectionPtr connection_;
    AdoRecordsetPtr recordset_;
    std::array<QString, kFieldCount> fields_;
};
