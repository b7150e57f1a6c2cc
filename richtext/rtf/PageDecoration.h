#pragma once

#include <QDate>
#include <QString>

struct CPageRecord3;

// What the print job draws around each page of a test or item-bank listing.
struct CPageDecorationSettings {
    // Print flags of the preferences.
    static constexpr int kPrintDate = 1;
    static constexpr int kPrintPageNumber = 2;
    static constexpr int kPrintVersion = 4;

    bool itemBank = false; // an item-bank listing (else a test)
    QString headerText;    // the test's print header, or the item-bank header of the preferences
    QString footerText;
    bool date = false;       // today's date in the footer
    bool pageNumber = false; // page number in the header
    bool version = false;    // version letter in the header (tests)

    // The settings of a print job: report type 0 is a test, any other an item bank; a test printed
    // with selected information always shows its version letter.
    static CPageDecorationSettings FromPrintJob(int reportType, int testPrintMode, int printFlags,
                                                const QString& headerText, const QString& footerText);
};

// One text of a page's header or footer and where it starts, in twips from the left or from the
// right edge of the drawing rectangle.
struct CPageText {
    QString text;
    int fromLeft = -1;  // -1: placed from the right
    int fromRight = -1; // -1: placed from the left

    bool IsEmpty() const { return text.isEmpty(); }
};

// The four texts of a page; an empty text is not drawn. The header stands one line below the top
// edge, the footer kFooterFromBottom twips above the bottom edge.
struct CPageDecoration {
    static constexpr int kFooterFromBottom = 150;

    CPageText headerLeft;
    CPageText headerRight;
    CPageText footerLeft;
    CPageText footerRight;
};

// The header and footer of a page: the page record gives the version and the page within it (for
// a test), pageOfJob the page number over the whole print job (for an item bank).
CPageDecoration DecoratePage(const CPageDecorationSettings& settings, const CPageRecord3& page, int pageOfJob,
                             const QDate& today);
