#pragma once

#include "model/ReportDocument.h"

#include <QString>
#include <memory>

class CBankSystem;
class CReportTable;
class CTest;
class CTestQuestion;
class CUserPreference;
class QTemporaryDir;

// What the report generator asks of the user interface: the Test Key's keyword choice and the run
// of a filled report, printed or shown in a report window.
class IReportFrontEnd {
public:
    virtual ~IReportFrontEnd() = default;
    // The Keyword Selection dialog over the preferences (version, two categories): IDOK or IDCANCEL.
    virtual int SelectTestKeyKeywords(CUserPreference& preferences, int mode) = 0;
    // Prints the report (print mode) or shows it in its report window: 0 on success.
    virtual int RunReport(const CReportDocument& report, int mode) = 0;
};

// Produces one report of the Print dialog: fills its report database from the print test or the
// print item bank, reads the data back and hands it to the front end to print or show.
//
// The report databases are worked on in a folder of this generator's own, made private to the user
// in the temporary folder and removed with the generator: the Test Key, Test Blueprint and Cross
// Reference on a fresh copy of "TemplateReport.mdb", the Answer Sheet on a copy of the data
// folder's "ASRPT.mdb", which itself is never written (users of one data folder print answer
// sheets of their own tests at the same time).
class CReportGenerator {
public:
    // The Print dialog's modes.
    static constexpr int kPrintMode = 1;
    static constexpr int kPreviewMode = 2;

    // Results of Generate besides 1, the builders' codes and the file copy's 99101 / 99103.
    static constexpr int kKeywordSelectionCancelled = 2;
    static constexpr int kReportRunFailed = 9201;
    static constexpr int kNoKeywords = 9202;
    static constexpr int kNoTemporaryFolder = 9203;
    static constexpr int kWorkDatabaseNotOpened = 9120;

    inline static const QString kTemplateName = QStringLiteral("TemplateReport.mdb");
    inline static const QString kWorkName = QStringLiteral("REPORT.mdb");
    inline static const QString kAnswerSheetName = QStringLiteral("ASRPT.mdb");

    // None of them is owned; they outlive the generator.
    CReportGenerator(CBankSystem& system, CUserPreference& preferences, IReportFrontEnd& frontEnd, int mode);
    ~CReportGenerator();
    CReportGenerator(const CReportGenerator&) = delete;
    CReportGenerator& operator=(const CReportGenerator&) = delete;

    // Produces the report of the preferences' kind to produce: 1; 2 when the Keyword Selection was
    // cancelled; otherwise the failure's status after its message.
    int Generate();

    // The report of the last Generate that reached its run.
    const CReportDocument& GetReport() const { return report_; }
    // The report database of the last Generate; it lives as long as the generator.
    const QString& GetWorkDatabasePath() const { return workPath_; }

    // The answer-sheet layout for a number of answer lines: AS1.RPT up to 50, AS2.RPT up to 100,
    // AS3.RPT up to 150, AS4.RPT above.
    static QString AnswerSheetLayout(int lineCount);

private:
    int GenerateTestKey(CTest& test);
    int GenerateAnswerSheet(CTest& test);
    int GenerateCrossReference();
    int GenerateTestBlueprint(CTest& test);

    // A fresh copy of a data-folder file in the work folder as the work database.
    int CopyToWorkFolder(const QString& sourceName, const QString& workName);
    int FillTestKeyRows(CTest& test, CReportTable& table, int version, int category1, int category2);
    // The DATA rows (or the answer count) of the work database into the report, then the run.
    int Run(const QString& errorText);

    CBankSystem& system_;
    CUserPreference& preferences_;
    IReportFrontEnd& frontEnd_;
    int mode_;
    std::unique_ptr<QTemporaryDir> workFolder_;
    QString workPath_;
    CReportDocument report_;
};
