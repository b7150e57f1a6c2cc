/*
 * Drives printing of a print job through two implementations of one interface. CPrinterService
 * keeps one QPrinter as the settings that Page Setup, Print and Preview share. Print runs the
 * dialog and clamps the chosen range, then PrintPages writes the pages as one PDF: into the
 * printer's output file, or into a temporary file handed to CCupsQueue with the dialog's choices.
 * CPdfPrinterService answers the same calls with no dialog, steered by its setters, and writes
 * fixed PDF paths while counting calls. Both lay out sheets through PrepareSheet.
 */
#include "richtext/PrinterService.h"

#include "platform/Services.h"
#include "richtext/CupsQueue.h"

#include <QDir>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

namespace {

// The resolution of the PDF files the tests and the benchmark read back.
constexpr int kPdfResolution = 1200;

// Gives any paged device a Letter sheet in the given orientation with zero margins.
// ResetPrinterSettings applies it to the QPrinter, and CPdfPrinterService's setup applies it to
// each QPdfWriter, so both share one sheet geometry.
void PrepareSheet(QPagedPaintDevice& device, QPageLayout::Orientation orientation) {
    device.setPageSize(QPageSize(QPageSize::Letter));
    device.setPageOrientation(orientation);
    // The print view places everything on the sheet itself, margins and header included.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace

// The settings start from the system's default printer, in portrait.
CPrinterService::CPrinterService() {
    ResetPrinterSettings(GetCurrentPrinterName());
}

CPrinterService::~CPrinterService() = default;

QString CPrinterService::GetCurrentPrinterName() const {
    return QPrinterInfo::defaultPrinterName();
}

void CPrinterService::ResetPrinterSettings(const QString& printerName) {
    // A fresh QPrinter drops every choice earlier dialogs made. With an empty name, the printer
    // name is left as QPrinter sets it.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer_->setPrinterName(printerName);
    PrepareSheet(*printer_, QPageLayout::Portrait);
    // Full-page mode puts the painter's origin at the paper's corner, which matches the zero
    // margins.
    printer_->setFullPage(true);
}

QPageLayout::Orientation CPrinterService::GetOrientation() const {
    return printer_->pageLayout().orientation();
}

void CPrinterService::SetOrientation(QPageLayout::Orientation orientation) {
    printer_->setPageOrientation(orientation);
}

bool CPrinterService::PageSetup(QWidget* parent) {
    QPageSetupDialog dialog(printer_.get(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool CPrinterService::Print(const CPrintJob& job, QWidget* parent) {
    // Clears the range left by an earlier print so the dialog opens on all pages; a fromPage or
    // toPage of 0 afterwards means no range was chosen.
    printer_->setFromTo(0, 0);
    QPrintDialog dialog(printer_.get(), parent);
    dialog.setMinMax(1, job.pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A 0 from the dialog means the whole job. With pageCount 7, no range gives 1..7, and a range
    // of 3..20 gives 3..7 because the end is clamped to the page count.
    const int from = printer_->fromPage() > 0 ? printer_->fromPage() : 1;
    const int to = printer_->toPage() > 0 ? std::min(printer_->toPage(), job.pageCount) : job.pageCount;
    return PrintPages(job, from, to);
}

bool CPrinterService::PrintPages(const CPrintJob& job, int from, int to) {
    QPrinter& printer = *printer_;
    // Each PDF writer the job opens takes the printer's resolution, page layout and document name,
    // so the file matches what the dialog chose.
    const auto setup = [&printer](QPdfWriter& writer) {
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
    };
    // When the dialog chose printing to a file, the job writes straight into that file and nothing
    // goes to CUPS.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return job.writePdf(printer.outputFileName(), from, to, setup);

    // The folder and the file in it are removed when folder leaves scope, which happens only after
    // Submit has returned.
    const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/exambry-XXXXXX"));
    const QString file = folder.filePath(QStringLiteral("print.pdf"));
    if (!folder.isValid() || !job.writePdf(file, from, to, setup))
        return false;
    CCupsChoices choices;
    choices.printer = printer.printerName();
    choices.title = job.title;
    choices.copies = printer.copyCount();
    choices.collate = printer.collateCopies();
    // Maps the dialog's duplex mode to a CUPS sides choice; any other mode prints one-sided.
    choices.sides = printer.duplex() == QPrinter::DuplexLongSide    ? CCupsChoices::Sides::LongEdge
                    : printer.duplex() == QPrinter::DuplexShortSide ? CCupsChoices::Sides::ShortEdge
                                                                    : CCupsChoices::Sides::OneSided;
    choices.media = printer.pageLayout().pageSize().key();
    QString error;
    // A return of 0 from Submit counts as failure, and the user is shown the printer name and the
    // error text Submit filled in.
    if (CCupsQueue::Submit(file, choices, error) == 0) {
        platform::Prompt().Ok(QStringLiteral("The job could not be sent to the printer \"%1\".\n%2")
                                  .arg(choices.printer, error));
        return false;
    }
    return true;
}

bool CPrinterService::Preview(const CPrintJob& job, QWidget* parent) {
    // The dialog works on printer_ itself, so layout choices made in it stay for later commands.
    QPrintPreviewDialog dialog(printer_.get(), parent);
    // The window paints its pages as it shows them, and onto the printer when its Print button
    // is pressed.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* printer) { job.paint(*printer, 1, job.pageCount); });
    // The dialog closes with Accepted only after its Print button has printed the pages.
    return dialog.exec() == QDialog::Accepted;
}

// An empty preview path becomes the PDF path with a suffix, so the preview does not overwrite the
// printed file.
CPdfPrinterService::CPdfPrinterService(QString pdfPath, QString previewPath)
    : pdfPath_(std::move(pdfPath)), previewPath_(std::move(previewPath)) {
    if (previewPath_.isEmpty())
        previewPath_ = pdfPath_ + QStringLiteral(".preview.pdf");
}

// Only the orientation goes back to portrait; the printer name is ignored, and the range, flags
// and counters keep their values.
void CPdfPrinterService::ResetPrinterSettings(const QString&) {
    orientation_ = QPageLayout::Portrait;
}

// The lambda copies the orientation at call time and records it in printedOrientation_. The range
// follows the same rule as CPrinterService::Print: a from of 0 becomes 1, a to of 0 becomes
// pageCount, and any to is clamped to pageCount.
bool CPdfPrinterService::WritePdf(const QString& path, const CPrintJob& job, bool wholeFile) {
    const QPageLayout::Orientation orientation = orientation_;
    const auto setup = [orientation](QPdfWriter& writer) {
        writer.setResolution(kPdfResolution);
        PrepareSheet(writer, orientation);
    };
    printedOrientation_ = orientation_;
    const int from = from_ > 0 ? from_ : 1;
    const int to = to_ > 0 ? std::min(to_, job.pageCount) : job.pageCount;
    // A print lets writePdf open its own writers; a preview paints page by page into the one
    // writer opened here.
    if (wholeFile)
        return job.writePdf(path, from, to, setup);
    QPdfWriter writer(path);
    setup(writer);
    return job.paint(writer, from, to);
}

bool CPdfPrinterService::PageSetup(QWidget*) {
    // Counted even when cancelled. Without a choice the dialog counts as cancelled and the
    // orientation stays.
    ++pageSetupCount_;
    if (!setupChoice_)
        return false;
    orientation_ = *setupChoice_;
    return true;
}

bool CPdfPrinterService::Print(const CPrintJob& job, QWidget*) {
    // Recorded before the cancel check, so a cancelled print still reports the job's page count,
    // but it does not add to printCount_.
    lastPageCount_ = job.pageCount;
    if (cancelPrint_)
        return false;
    ++printCount_;
    return WritePdf(pdfPath_, job, true);
}

bool CPdfPrinterService::Preview(const CPrintJob& job, QWidget*) {
    lastPageCount_ = job.pageCount;
    ++previewCount_;
    // If the preview file cannot be written, nothing is printed. Otherwise the whole file is
    // printed only when SetPrintFromPreview asked for it, which adds one to printCount_.
    if (!WritePdf(previewPath_, job, false))
        return false;
    if (!printFromPreview_)
        return false;
    ++printCount_;
    return WritePdf(pdfPath_, job, true);
}
