/*
 * Turns a print job's options into CPageDecorationSettings and builds, for each page, the four
 * header and footer texts with their offsets in twips. Left texts start a fixed distance from the
 * left edge. Right texts are placed by their distance from the right edge, chosen to fit the kind
 * of text.
 */
#include "richtext/rtf/PageDecoration.h"

#include "richtext/rtf/PageTempFile.h"

namespace {

constexpr int kTextFromLeft = 100;
// A longer right text starts farther from the edge: "Version A, Page 3" at 1280, "Page 3" at 1000,
// "Version A" at 880.
constexpr int kVersionAndPageFromRight = 1280;
constexpr int kPageFromRight = 1000;
constexpr int kVersionFromRight = 880;
constexpr int kItemBankPageFromRight = 880;
constexpr int kDateFromRight = 980;

CPageText FromLeft(const QString& text) {
    return {text, kTextFromLeft, -1};
}

CPageText FromRight(const QString& text, int twips) {
    return {text, -1, twips};
}

} // namespace

CPageDecorationSettings CPageDecorationSettings::FromPrintJob(int reportType, int testPrintMode,
                                                              int printFlags, const QString& headerText,
                                                              const QString& footerText) {
    CPageDecorationSettings settings;
    settings.itemBank = reportType != 0;
    settings.headerText = headerText;
    settings.footerText = footerText;
    settings.date = (printFlags & kPrintDate) != 0;
    settings.pageNumber = (printFlags & kPrintPageNumber) != 0;
    // A test printed in mode 2 shows its version letter even without the version flag.
    settings.version = (printFlags & kPrintVersion) != 0 || (!settings.itemBank && testPrintMode == 2);
    return settings;
}

CPageDecoration DecoratePage(const CPageDecorationSettings& settings, const CPageRecord3& page, int pageOfJob,
                             const QDate& today) {
    CPageDecoration decoration;
    decoration.headerLeft = FromLeft(settings.headerText);
    // An item bank numbers its pages over the whole job; a test numbers them within each version
    // and ignores pageOfJob.
    if (settings.itemBank) {
        if (settings.pageNumber)
            decoration.headerRight =
                FromRight(QStringLiteral("Page %1").arg(pageOfJob), kItemBankPageFromRight);
    } else {
        // Version 1 gives 'A', 2 gives 'B', and so on.
        const QChar letter(u'A' + page.version - 1);
        if (settings.pageNumber && settings.version)
            decoration.headerRight =
                FromRight(QStringLiteral("Version %1, Page %2").arg(letter).arg(page.pageInVersion),
                          kVersionAndPageFromRight);
        else if (settings.pageNumber)
            decoration.headerRight =
                FromRight(QStringLiteral("Page %1").arg(page.pageInVersion), kPageFromRight);
        else if (settings.version)
            decoration.headerRight = FromRight(QStringLiteral("Version %1").arg(letter), kVersionFromRight);
    }
    decoration.footerLeft = FromLeft(settings.footerText);
    if (settings.date)
        decoration.footerRight = FromRight(today.toString(QStringLiteral("MM/dd/yyyy")), kDateFromRight);
    return decoration;
}
