/*
 * Tests how CPrintView lays out and prints a page file. The fixture writes RTF units into a
 * CPageTempFile, each with a unit record holding its page-break and same-version values. Paginate
 * lays out the pages. CPdfPrinterService then prints a CPrintJob whose callbacks call back into
 * the view, and the PDF text that is read back is checked for headers, unit text and page ranges.
 * Each test must call Write, then SetDecoration and Paginate, before printing, and some tests also
 * check the page records Paginate leaves in the file.
 */
#include "richtext/PrintView.h"

#include "richtext/PrinterService.h"
#include "richtext/rtf/PageTempFile.h"
#include "tests/support/PdfText.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testing_support::PdfPages;

// A unit as the composer writes one: a complete RTF fragment with its own font table.
QString Fragment(const QString& text, int lines = 1) {
    QString body;
    for (int i = 0; i < lines; ++i)
        body += QStringLiteral("%1 line %2\\par ").arg(text).arg(i + 1);
    return QStringLiteral(
               "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\pard\\f0\\fs24 %1}")
        .arg(body);
}

// In these tests, pageBreak 1 with sameVersion 0 starts a new version, and pageBreak 1 with
// sameVersion 1 starts a new page in the same version. The defaults of 0 and 0 continue on the
// current page.
struct Unit {
    QString text;
    int lines = 1;
    int pageBreak = 0;
    int sameVersion = 0;
};

// A page file of units written as the renderers write them: "{", the units, "}".
class PrintViewTest : public ::testing::Test {
protected:
    // UseTemporaryFolder has to come before Open. Both report success as 1.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(file.UseTemporaryFolder(), 1);
        ASSERT_EQ(file.Open(), 1);
    }

    // Each fragment goes into the text buffer before its unit record is added, so every record
    // follows the text it covers.
    void Write(const QList<Unit>& units) {
        file.GetTextBuffer() += u'{';
        for (const Unit& unit : units) {
            file.GetTextBuffer() += Fragment(unit.text, unit.lines);
            ASSERT_GE(file.AddUnitRecord(unit.pageBreak, unit.sameVersion), 0);
        }
        // The closing brace goes out through WriteText, not through the buffer, as the last step
        // of the page file.
        ASSERT_EQ(file.WriteText(QStringLiteral("}")), 1);
    }

    // The print job of the laid-out pages, as File > Print hands it to the printer.
    static CPrintJob JobOf(CPrintView& view) {
        // Both callbacks capture the view by reference, so the job must not outlive the view.
        // Printed uses it only while the view exists.
        CPrintJob job;
        job.pageCount = view.GetPageCount();
        job.paint = [&view](QPagedPaintDevice& device, int from, int to) {
            return view.PaintPages(device, from, to);
        };
        job.writePdf = [&view](const QString& path, int from, int to, const CPrintView::PdfSetup& setup) {
            return view.PaintPdf(path, from, to, setup);
        };
        return job;
    }

    // Prints the laid-out pages to a PDF file and reads them back.
    QStringList Printed(CPrintView& view, const QString& name = QStringLiteral("out.pdf")) {
        // Print gets no parent widget. The file it writes is read back from the path the service
        // reports, not from the name it was given.
        CPdfPrinterService printer(folder.filePath(name));
        EXPECT_TRUE(printer.Print(JobOf(view), nullptr));
        return PdfPages(printer.GetPdfPath());
    }

    // Every header test uses the same title and second line, so only the flags decide what else
    // the header shows.
    static CPageDecorationSettings TestHeader(int flags) {
        return CPageDecorationSettings::FromPrintJob(0, 1, flags, QStringLiteral("Final Exam"),
                                                     QStringLiteral("Room 12"));
    }

    QTemporaryDir folder;
    CPageTempFile file;
};

// Five units, of which the third and fifth start a new version. This gives versions A, B and C
// with one page each. The date is fixed so that the header shows 12/17/2026.
TEST_F(PrintViewTest, EachVersionStartsOnItsOwnPageHeadedWithItsLetter) {
    Write({{"Alpha one"}, {"Alpha two"}, {"Bravo one", 1, 1, 0}, {"Bravo two"}, {"Charlie one", 1, 1, 0}});
    CPrintView view;
    view.SetDecoration(TestHeader(CPageDecorationSettings::kPrintPageNumber |
                                  CPageDecorationSettings::kPrintVersion |
                                  CPageDecorationSettings::kPrintDate));
    view.SetToday(QDate(2026, 12, 17));
    ASSERT_EQ(view.Paginate(file, 1), 3);
    const QStringList pages = Printed(view);
    ASSERT_EQ(pages.size(), 3);
    // `absent` is text from a neighbouring version, which must not spill onto this page.
    const struct {
        QString heading;
        QStringList texts;
        QString absent;
    } expected[] = {
        {"Version A, Page 1", {"Alpha one line 1", "Alpha two line 1"}, "Bravo"},
        {"Version B, Page 1", {"Bravo one line 1", "Bravo two line 1"}, "Alpha"},
        {"Version C, Page 1", {"Charlie one line 1"}, "Bravo"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString page = pages[i].simplified();
        EXPECT_TRUE(page.contains(expected[i].heading)) << page.toStdString();
        for (const QString& text : expected[i].texts)
            EXPECT_TRUE(page.contains(text)) << page.toStdString();
        EXPECT_FALSE(page.contains(expected[i].absent));
        EXPECT_TRUE(page.contains("Final Exam"));
        EXPECT_TRUE(page.contains("Room 12"));
        EXPECT_TRUE(page.contains("12/17/2026"));
    }
    // The page records name the version and the page within it.
    const CPageRecordArray3& records = file.GetPageRecords();
    // The records count versions from 1 and pages within a version from 1.
    ASSERT_EQ(records.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records.GetVersion(i), i + 1);
        EXPECT_EQ(records.GetPageInVersion(i), 1);
    }
}

// Texts set from the page's right side stay on the paper whatever the header font: one wider than
// its place is drawn further left rather than past the edge.
TEST_F(PrintViewTest, RightSideTextsStayOnThePaperInALargeHeaderFont) {
    // Only the header font size is changed here. The checks show that the right-hand version and
    // date texts are still on the printed page.
    Write({{"Only question"}});
    CPrintView view;
    view.SetHeaderFont(QStringLiteral("DejaVu Serif"), 20);
    view.SetDecoration(TestHeader(CPageDecorationSettings::kPrintPageNumber |
                                  CPageDecorationSettings::kPrintVersion |
                                  CPageDecorationSettings::kPrintDate));
    view.SetToday(QDate(2026, 12, 17));
    ASSERT_EQ(view.Paginate(file, 1), 1);
    const QStringList pages = Printed(view);
    ASSERT_EQ(pages.size(), 1);
    const QString page = pages[0].simplified();
    EXPECT_TRUE(page.contains(QStringLiteral("Version A, Page 1"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("12/17/2026"))) << page.toStdString();
}

TEST_F(PrintViewTest, HeaderShowsWhatTheFlagsAskFor) {
    // Each flag on its own shows its own text and hides the other's. With no flags, only the title
    // is shown.
    const struct {
        int flags;
        QString shown;
        QStringList hidden;
    } cases[] = {
        {CPageDecorationSettings::kPrintPageNumber, "Page 1", {"Version"}},
        {CPageDecorationSettings::kPrintVersion, "Version A", {"Page"}},
        {0, "Final Exam", {"Version", "Page"}},
    };
    // The file is written once, and a fresh view paginates it again for each case.
    Write({{"Only question"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        CPrintView view;
        view.SetDecoration(TestHeader(c.flags));
        ASSERT_EQ(view.Paginate(file, 1), 1);
        const QStringList pages = Printed(view);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains(c.shown));
        for (const QString& hidden : c.hidden)
            EXPECT_FALSE(pages[0].contains(hidden)) << pages[0].toStdString();
    }
}

TEST_F(PrintViewTest, AUnitLongerThanAPageRunsOverSeveralPagesOfItsVersion) {
    // The 120-line unit can't fit on one page, so version A takes at least two pages. "Next
    // version" then adds one more, giving a count of at least 3.
    Write({{"Short"}, {"Long", 120}, {"Next version", 1, 1, 0}});
    CPrintView view;
    view.SetDecoration(
        TestHeader(CPageDecorationSettings::kPrintPageNumber | CPageDecorationSettings::kPrintVersion));
    const int count = view.Paginate(file, 1);
    ASSERT_GE(count, 3);
    const QStringList pages = Printed(view);
    ASSERT_EQ(pages.size(), count);
    // Every page except the last belongs to version A, and its page number counts up within the
    // version: page i is "Version A, Page i+1".
    for (int i = 0; i + 1 < count; ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Version A, Page %1").arg(i + 1))) << i;
    EXPECT_TRUE(pages[count - 1].contains("Version B, Page 1"));
    EXPECT_TRUE(pages[count - 1].contains("Next version line 1"));
    EXPECT_TRUE(pages[count - 2].contains("Long line 120"));
    // Every line of the long unit is printed once.
    const QString all = pages.join(u'\n');
    for (int line : {1, 60, 119})
        EXPECT_EQ(all.count(QStringLiteral("Long line %1 ").arg(line)) +
                      all.count(QStringLiteral("Long line %1\n").arg(line)),
                  1)
            << line;
    // The pages of the version share its file range and follow one another in its characters.
    const CPageRecordArray3& records = file.GetPageRecords();
    // The first two pages both come from the long unit, so they share its file range. Page 1 picks
    // up at the character after page 0's last one.
    EXPECT_EQ(records.GetStartOffset(0), records.GetStartOffset(1));
    EXPECT_EQ(records.GetEndOffset(0), records.GetEndOffset(1));
    EXPECT_EQ(records.GetFirstChar(1), records.GetLastChar(0) + 1);
}

TEST_F(PrintViewTest, AnInstructionThatAsksForANewPageGetsOneInTheSameVersion) {
    // The second unit's values (1, 1) ask for a new page but keep version A, so it opens "Version
    // A, Page 2". The third unit has no break and follows on that same page.
    Write({{"First question"}, {"Read the passage", 1, 1, 1}, {"Second question"}});
    CPrintView view;
    view.SetDecoration(
        TestHeader(CPageDecorationSettings::kPrintPageNumber | CPageDecorationSettings::kPrintVersion));
    ASSERT_EQ(view.Paginate(file, 1), 2);
    const QStringList pages = Printed(view);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("First question"));
    EXPECT_FALSE(pages[0].contains("Read the passage")) << pages[0].toStdString() << "\n----\n"
                                                        << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains("Version A, Page 2"));
    EXPECT_TRUE(pages[1].contains("Read the passage"));
    EXPECT_TRUE(pages[1].contains("Second question"));
}

TEST_F(PrintViewTest, ItemBankListingNumbersThePagesOfTheWholeJob) {
    Write({{"Objective one question"},
           {"Objective two question", 1, 1, 0},
           {"Objective three question", 1, 1, 0}});
    CPrintView view;
    // With 4 as the first FromPrintJob value and only the page-number flag set, pages are numbered
    // 1 to 3 across the whole job even though each unit starts a new version. No version label is
    // printed.
    view.SetDecoration(CPageDecorationSettings::FromPrintJob(4, 1, CPageDecorationSettings::kPrintPageNumber,
                                                             QStringLiteral("Science bank"), QString()));
    ASSERT_EQ(view.Paginate(file, 1), 3);
    const QStringList pages = Printed(view);
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1").arg(i + 1))) << i;
        EXPECT_FALSE(pages[i].contains("Version"));
        EXPECT_TRUE(pages[i].contains("Science bank"));
    }
}

TEST_F(PrintViewTest, ParallelLayoutPrintsWhatASerialOneDoes) {
    QList<Unit> units;
    // 8 versions of 12 questions each. Question lengths run from 4 to 12 lines by 4 + (q × 7 +
    // version) % 9; for example, version 0 question 1 has 11 lines. The first question of every
    // version after version 0 starts a new version.
    for (int version = 0; version < 8; ++version)
        for (int q = 0; q < 12; ++q)
            units.append({QStringLiteral("V%1 Q%2").arg(version).arg(q), 4 + (q * 7 + version) % 9,
                          q == 0 && version > 0 ? 1 : 0, 0});
    Write(units);
    const auto print = [&](bool parallel, const QString& name) {
        CPrintView view;
        view.SetParallel(parallel);
        view.SetDecoration(
            TestHeader(CPageDecorationSettings::kPrintPageNumber | CPageDecorationSettings::kPrintVersion));
        // Each layout must give more than 8 pages, one version per page at the least. The serial
        // and parallel layouts are printed to separate files so the two outputs are compared in
        // full.
        EXPECT_GT(view.Paginate(file, 1), 8);
        return Printed(view, name);
    };
    const QStringList serial = print(false, QStringLiteral("serial.pdf"));
    const QStringList parallel = print(true, QStringLiteral("parallel.pdf"));
    ASSERT_FALSE(serial.isEmpty());
    EXPECT_EQ(parallel, serial);
}

TEST_F(PrintViewTest, APageRangePrintsOnlyThosePages) {
    Write({{"Alpha"}, {"Bravo", 1, 1, 0}, {"Charlie", 1, 1, 0}});
    CPrintView view;
    view.SetDecoration(TestHeader(CPageDecorationSettings::kPrintVersion));
    ASSERT_EQ(view.Paginate(file, 1), 3);
    CPdfPrinterService printer(folder.filePath("range.pdf"));
    // The range counts pages from 1 and includes both ends, so 2–3 prints the Bravo and Charlie
    // pages only.
    printer.SetPageRange(2, 3);
    ASSERT_TRUE(printer.Print(JobOf(view), nullptr));
    const QStringList pages = PdfPages(printer.GetPdfPath());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Bravo"));
    EXPECT_TRUE(pages[1].contains("Charlie"));
}

} // namespace
