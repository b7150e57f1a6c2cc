#pragma once

#include "richtext/rtf/PageDecoration.h"

#include <QDate>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class CPageTempFile;
class QImage;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QTextDocument;
namespace image {
class SharedImages;
}

// The print view: lays a composed document (the page file with its unit records) out on Letter
// pages and paints the pages with their header and footer.
//
// The page file holds a test's versions, or an item bank's objectives, one after the other; a unit
// record that begins a new page without keeping the version starts the next one. Each such section
// is read and laid out on its own QTextDocument (independent of the others, so they are laid out in
// parallel, off the calling thread), with a forced page break before every unit that asks for a new
// page (an instruction that begins on a new page). Pages are then counted and painted in order; the
// result does not depend on whether the sections were laid out in parallel.
//
// Lengths are twips: a section is laid out on a paint device of 1440 dots per inch, and painting
// scales to the printer's resolution.
class CPrintView {
public:
    static constexpr int kPaperWidth = 12240; // Letter, twips
    static constexpr int kPaperHeight = 15840;
    static constexpr int kMargin = 720; // on all four sides of the text
    // The header and footer are placed in a rectangle this far inside the sheet, so that they stay
    // inside the printable area of common printers and clear of the text.
    static constexpr int kDecorationInset = 180;
    static constexpr int kTwipsPerInch = 1440;

    // The header every page's text starts with: the default face (twice) and size in half points.
    inline static const QString kDocumentHeaderFormat =
        QStringLiteral("\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0 %1;}{\\f1 "
                       "%2;}}\\viewkind4\\uc1\\pard\\f0"
                       "\\fs%3 \\b0 ");

    CPrintView();
    ~CPrintView();
    CPrintView(const CPrintView&) = delete;
    CPrintView& operator=(const CPrintView&) = delete;

    // The user's default font, for text that names none.
    void SetDefaultFont(const QString& face, int points);
    const QString& GetDocumentHeader() const { return documentHeader_; }
    // The font of header and footer.
    void SetHeaderFont(const QString& face, double points);
    void SetDecoration(const CPageDecorationSettings& settings) { decoration_ = settings; }
    const CPageDecorationSettings& GetDecoration() const { return decoration_; }
    void SetToday(const QDate& today) { today_ = today; }
    // Lay the sections out in parallel (the default) or one after the other.
    void SetParallel(bool parallel) { parallel_ = parallel; }

    // Lays out the page file (the composed document, opening brace first) and makes its page
    // records: the version of the first section is firstVersion (1 for "A"), each further section
    // the next. The page count, or -1 when the file cannot be read.
    int Paginate(CPageTempFile& file, int firstVersion);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    // The plain text laid out on a page (counted from 1), without header and footer.
    QString GetPageText(int page) const;

    // Paints pages from..to (counted from 1) onto the device, each after the first on a new sheet.
    bool PaintPages(QPagedPaintDevice& device, int from, int to) const;
    // Sets up a PDF writer's sheet (size, orientation, margins, resolution) before painting.
    using PdfSetup = std::function<void(QPdfWriter&)>;
    // Paints pages from..to into a PDF file at path. After a parallel layout, every thread paints
    // the pages of the sections it laid out into a part of its own, all at once, and the parts
    // are joined (PdfJoiner.h); the file holds the same pages as PaintPages on one writer gives.
    // False when a part or the file cannot be written.
    bool PaintPdf(const QString& path, int from, int to, const PdfSetup& setup) const;
    // The first step of PaintPdf: the parts painted into the folder; their files in page order,
    // none when a part could not be written.
    QStringList PaintPdfParts(const QString& folder, int from, int to, const PdfSetup& setup) const;
    // Forgets the laid-out document.
    void Clear();

private:
    struct Section;
    class LayoutThreads;
    struct Page {
        int section = 0;
        int indexInSection = 0; // counted from 0
        int version = 0;
        int pageInVersion = 0;
    };

    bool PaintPdfPart(const QString& path, int from, int to, const PdfSetup& setup) const;
    void PaintPage(QPainter& painter, const Page& page, int pageOfJob) const;
    void PaintDecoration(QPainter& painter, const Page& page, int pageOfJob) const;

    QString documentHeader_;
    QString defaultFace_ = QStringLiteral("Times New Roman");
    int defaultPoints_ = 10;
    QFont headerFont_;
    CPageDecorationSettings decoration_;
    QDate today_ = QDate::currentDate();
    bool parallel_ = true;
    // The paint device every section is laid out on: twips as pixels. It outlives the documents.
    std::unique_ptr<QImage> device_;
    // The threads that laid the sections out. Text laid out on a thread keeps using that thread's
    // fonts, so the threads live as long as the view (declared before the sections, which go first).
    std::unique_ptr<LayoutThreads> threads_;
    std::vector<std::unique_ptr<Section>> sections_;
    std::vector<Page> pages_;
    // After a parallel layout: thread t laid out sections sectionRuns_[t] to sectionRuns_[t + 1] - 1.
    std::vector<std::size_t> sectionRuns_;
    // The decoded pictures of the laid-out documents, one image per picture.
    std::unique_ptr<image::SharedImages> images_;
};
