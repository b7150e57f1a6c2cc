/*
 * Checks how DecoratePage fills a printed page's left and right header and footer slots from
 * print-job settings, a page record, a running page number and a date. The first test covers a job
 * whose first argument is 0, across several flag and print-mode combinations. The second covers a
 * job whose first argument is 4. There the header counts pages over the whole job, and the footer
 * carries the bank name and the date.
 */
#include "richtext/rtf/PageDecoration.h"

#include "richtext/rtf/PageTempFile.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <gtest/gtest.h>

namespace {

using S = CPageDecorationSettings;

// Sets only the version and the page within that version; every other field keeps what default
// construction gives it.
CPageRecord3 Page(int version, int pageInVersion) {
    CPageRecord3 page;
    page.version = version;
    page.pageInVersion = pageInVersion;
    return page;
}

TEST(PageDecoration, HeadsTestPagesWithVersionAndPageInVersion) {
    struct Case {
        int flags;
        int printMode;
        QString right;
        int fromRight;
    };
    // Each case pairs flag bits and a print mode with the expected right-header text and its
    // distance from the right edge. A distance of -1 goes with an empty text. Every case decorates
    // the same page, so any text shown names Version B and Page 2.
    const Case cases[] = {
        {S::kPrintPageNumber | S::kPrintVersion, 1, "Version B, Page 2", 1280},
        {S::kPrintPageNumber, 1, "Page 2", 1000},
        {S::kPrintVersion, 1, "Version B", 880},
        {0, 2, "Version B", 880}, // a test with selected information always names its version
        {S::kPrintPageNumber, 2, "Version B, Page 2", 1280},
        {0, 1, "", -1},
    };
    for (const Case& c : cases) {
        const S settings = S::FromPrintJob(0, c.printMode, c.flags, "Unit test", "");
        // The running page number 7 is passed, but these pages show the record's page within its
        // version, 2.
        const CPageDecoration d = DecoratePage(settings, Page(2, 2), 7, QDate(2024, 3, 9));
        EXPECT_EQ(d.headerRight.text, c.right) << c.flags << " " << c.printMode;
        EXPECT_EQ(d.headerRight.fromRight, c.fromRight);
        EXPECT_EQ(d.headerLeft.text, "Unit test");
        EXPECT_EQ(d.headerLeft.fromLeft, 100);
        EXPECT_TRUE(d.footerLeft.IsEmpty());
        EXPECT_TRUE(d.footerRight.IsEmpty());
    }
}

TEST(PageDecoration, NumbersItemBankPagesOverTheWholeJobAndDatesTheFooter) {
    const S settings =
        S::FromPrintJob(4, 2, S::kPrintPageNumber | S::kPrintVersion | S::kPrintDate, "", "Geography bank");
    // This job's header shows the running number 7 rather than the record's page 1. The footer
    // date for 9 March 2024 comes out as month/day/year, "03/09/2024".
    const CPageDecoration d = DecoratePage(settings, Page(1, 1), 7, QDate(2024, 3, 9));
    EXPECT_TRUE(d.headerLeft.IsEmpty());
    EXPECT_EQ(d.headerRight.text, "Page 7");
    EXPECT_EQ(d.headerRight.fromRight, 880);
    EXPECT_EQ(d.footerLeft.text, "Geography bank");
    EXPECT_EQ(d.footerRight.text, "03/09/2024");
    EXPECT_EQ(d.footerRight.fromRight, 980);
}

} // namespace
