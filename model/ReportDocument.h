#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A report as its layout reads it: which report it is, the title of its window and first page, the
// layout chosen for it, and the data read back from its report database once that was filled.
struct CReportDocument {
    // The report kinds of the Print dialog that are produced as reports.
    enum Kind {
        kTestKey = 1,
        kTestBlueprint = 2,
        kAnswerSheet = 3,
        kCrossReference = 5,
    };

    int kind = kTestKey;
    QString title;
    // The layout: "REPORT.rpt", "BLUEPRINT.rpt", "CROSSREF.rpt", or "AS1.RPT" to "AS4.RPT" by the
    // number of answer lines.
    QString layoutName;
    // The DATA rows in the order written, twelve fields each.
    QList<QStringList> rows;
    // The Test Key: the labels of its two keyword categories, the headings of field9 and field10.
    QStringList keywordLabels;
    // The answer sheet's number of answer lines (numques).
    int answerLineCount = 0;
};
