// The report layouts printed to PDF: each report shows its title, its column headings and its rows,
// long reports run on over pages that repeat the headings, and the answer sheet draws one numbered
// line per answer.
#include "richtext/ReportRenderer.h"

#include "tests/support/PdfPages.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testing_support::PdfPageTexts;

// Pads each row to 12 fields so every row has all the columns. The 5-field cross-reference rows,
// for example, get 7 empty strings.
QStringList Row(QStringList fields) {
    while (fields.size() < 12)
        fields << QString();
    return fields;
}

// Printed to a PDF file: the page count the renderer gave and the text of each page.
struct Printed {
    // The count RenderReport returned. It is checked against the number of pages actually read
    // from the file.
    int pageCount = 0;
    QStringList pages;
};

// Prints and reads the file back (the file is complete once the printer is gone).
Printed Print(const CReportDocument& report, const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    Printed printed;
    {
        // The printer lives in its own scope. It is destroyed at the closing brace, which
        // completes the PDF before PdfPageTexts reads it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // The report page setup is applied before rendering, so the page count depends on it.
        SetReportPage(printer);
        printed.pageCount = RenderReport(report, printer);
    }
    printed.pages = PdfPageTexts(path);
    return printed;
}

// The words of a text with runs of blanks folded, so that a row reads as one line.
QString Folded(const QString& text) {
    // Works on a copy, because replace changes the string it is called on. Only spaces and tabs
    // are folded, so the line breaks between rows stay.
    return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

TEST(ReportRendererTest, EachReportShowsItsTitleHeadingsAndRows) {
    CReportDocument key;
    key.kind = CReportDocument::kTestKey;
    // The runs of blanks and the trailing blank in the title fold away on the page, which gives
    // the expected "Test Key Report - Unit Version B".
    key.title = QStringLiteral("Test Key Report - Unit   Version B ");
    key.keywordLabels = {QStringLiteral("Topic"), QStringLiteral("Skill")};
    // The printed row order is not the field order. The fields "1.", "A", "Science", "Cells",
    // "First", "TF", ... are expected as "1. A First TF Cells Science Easy Low Math Recall".
    key.rows = {Row({"1.", "A", "Science", "Cells", "First", "TF", "Easy", "Low", "Math", "Recall"}),
                Row({"2.", "B+C", "Science", "Energy", "Second", "MC", "Hard", "High", "Physics", "Apply"})};

    CReportDocument blueprint;
    blueprint.kind = CReportDocument::kTestBlueprint;
    blueprint.title = QStringLiteral("Test Blueprint - Unit");
    // The leading blanks of "   Biology" fold into the single blank that joins it to its counts in
    // "Biology 1 0 - - - -".
    blueprint.rows = {Row({"<Overall Test>", "", "8", "6", "68.33", "65.00", "0.30", "0.23", "Unit"}),
                      Row({"1. Topic", "   Biology", "1", "0", "-", "-", "-", "-", "Unit"}),
                      Row({"1. Topic", "   Math", "5", "5", "72.00", "66.00", "0.30", "0.24", "Unit"})};

    CReportDocument crossReference;
    crossReference.kind = CReportDocument::kCrossReference;
    crossReference.title = QStringLiteral("Item Bank Cross Reference Report - Science");
    crossReference.rows = {Row({"1. Topic", "Math", "First", "Cells", "TF"}),
                           Row({"2. Skill", "Recall", "First", "Cells", "TF"})};

    CReportDocument sheet;
    sheet.kind = CReportDocument::kAnswerSheet;
    sheet.title = QStringLiteral("Answer Sheet");
    // Three answer lines give the rows "1." to "3.", each followed by the choices A to E.
    sheet.answerLineCount = 3;

    const struct {
        const char* name;
        const CReportDocument& report;
        QStringList expected; // texts of the first page, blanks folded
    } cases[] = {
        {"test key",
         key,
         {"Test Key Report - Unit Version B", "No. Answer Question Type Objective Item Bank", "Topic Skill",
          "1. A First TF Cells Science Easy Low Math Recall",
          "2. B+C Second MC Energy Science Hard High Physics Apply", "Page 1 of 1"}},
        {"blueprint",
         blueprint,
         {"Test Blueprint - Unit", "Test: Unit", "<Overall Test> 8 6 68.33 65.00 0.30 0.23", "1. Topic",
          "Biology 1 0 - - - -", "Math 5 5 72.00 66.00 0.30 0.24"}},
        {"cross reference",
         crossReference,
         {"Item Bank Cross Reference Report - Science", "Keyword Question Objective Type", "1. Topic",
          "Math First Cells TF", "2. Skill", "Recall First Cells TF"}},
        {"answer sheet", sheet, {"Answer Sheet", "Name:", "1. A B C D E", "3. A B C D E"}},
    };
    // Every report in this test fits on one page, both by the renderer's count and in the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const Printed printed = Print(c.report, folder);
        EXPECT_EQ(printed.pageCount, 1);
        ASSERT_EQ(printed.pages.size(), 1);
        const QString page = Folded(printed.pages[0]);
        for (const QString& text : c.expected)
            EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
    }
}

TEST(ReportRendererTest, ALongReportRepeatsItsHeadingsOnEveryPage) {
    CReportDocument report;
    report.kind = CReportDocument::kCrossReference;
    report.title = QStringLiteral("Item Bank Cross Reference Report - Big");
    // 150 rows in three groups of 50, using (n - 1) / 50 + 1: rows 1–50 are group 1 and rows
    // 51–100 group 2. Question numbers are padded to four digits, as in "Question 0007", so the
    // \d{4} pattern counts each row exactly once.
    for (int n = 1; n <= 150; ++n)
        report.rows << Row(
            {QStringLiteral("%1. Group").arg((n - 1) / 50 + 1), QStringLiteral("Word%1").arg(n),
             QStringLiteral("Question %1").arg(n, 4, 10, QChar(u'0')), QStringLiteral("Cells"), "TF"});
    QTemporaryDir folder;
    const Printed printed = Print(report, folder);
    ASSERT_GT(printed.pageCount, 1);
    ASSERT_EQ(printed.pages.size(), printed.pageCount);
    int shown = 0;
    for (int page = 0; page < printed.pages.size(); ++page) {
        const QString text = Folded(printed.pages[page]);
        SCOPED_TRACE(page);
        EXPECT_TRUE(text.contains(report.title));
        EXPECT_TRUE(text.contains(QStringLiteral("Keyword Question Objective Type")));
        // Each page repeats the title and the column headings, and its footer counts against the
        // renderer's total, as in "Page 2 of 3".
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(printed.pageCount)));
        shown += static_cast<int>(text.count(QRegularExpression(QStringLiteral("Question \\d{4}"))));
        // A page never ends on a group heading.
        const QStringList lines = text.trimmed().split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2);
        EXPECT_FALSE(
            lines[lines.size() - 2].trimmed().contains(QRegularExpression(QStringLiteral("^\\d\\. Group$"))));
    }
    EXPECT_EQ(shown, 150) << "every row printed once";
}

TEST(ReportRendererTest, TheAnswerSheetPrintsFiftyLinesToAPage) {
    const struct {
        int lines;
        int pages;
    } cases[] = {{0, 1}, {50, 1}, {51, 2}, {151, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        CReportDocument sheet;
        sheet.kind = CReportDocument::kAnswerSheet;
        sheet.title = QStringLiteral("Answer Sheet");
        sheet.answerLineCount = c.lines;
        QTemporaryDir folder;
        const Printed printed = Print(sheet, folder);
        EXPECT_EQ(printed.pageCount, c.pages);
        ASSERT_EQ(printed.pages.size(), c.pages);
        const QString last = Folded(printed.pages.last());
        if (c.lines > 0) {
            // The last page holds the last line's number, and line c.lines + 1 appears nowhere on
            // it.
            EXPECT_TRUE(last.contains(QStringLiteral("%1. A B C D E").arg(c.lines)));
        }
        EXPECT_FALSE(last.contains(QStringLiteral("%1. A").arg(c.lines + 1)));
    }
}

TEST(ReportRendererTest, TheReportWindowIsTitledAfterItsReportAndPreviewsItsPages) {
    CReportDocument report;
    report.kind = CReportDocument::kAnswerSheet;
    report.title = QStringLiteral("Answer Sheet");
    // 120 lines give 3 preview pages, 50 + 50 + 20, matching the answer sheet's fifty lines to a
    // page.
    report.answerLineCount = 120;
    auto* window = new CReportWindow(report);
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Answer Sheet"));
    // The preview is updated first, so pageCount reflects the rendered report.
    window->Preview()->updatePreview();
    EXPECT_EQ(window->Preview()->pageCount(), 3);
    window->close(); // deletes itself
}

} // namespace
