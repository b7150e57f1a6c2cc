#include "richtext/PrinterService.h"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The resolution of the PDF files the tests and the benchmark read back.
constexpr int kPdfResolution = 1200;

void PrepareSheet(QPagedPaintDevice& device, QPageLayout::Orientation orientation) {
    device.setPageSize(QPageSize(QPageSize::Letter));
    device.setPageOrientation(orientation);
    // The print view places everything on the sheet itself, margins and header included.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace

CPrinterService::CPrinterService() {
    ResetPrinterSettings(GetCurrentPrinterName());
}

CPrinterService::~CPrinterService() = default;

QString CPrinterService::GetCurrentPrinterName() const {
    return QPrinterInfo::defaultPrinterName();
}

void CPrinterService::ResetPrinterSettings(const QString& printerName) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer_->setPrinterName(printerName);
    PrepareSheet(*printer_, QPageLayout::Portrait);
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

bool CPrinterService::Print(int pageCount, const PagePainter& paint, QWidget* parent) {
    printer_->setFromTo(0, 0);
    QPrintDialog dialog(printer_.get(), parent);
    dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int from = printer_->fromPage() > 0 ? printer_->fromPage() : 1;
    const int to = printer_->toPage() > 0 ? std::min(printer_->toPage(), pageCount) : pageCount;
    return paint(*printer_, from, to);
}

bool CPrinterService::Preview(int pageCount, const PagePainter& paint, QWidget* parent) {
    QPrintPreviewDialog dialog(printer_.get(), parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* printer) { paint(*printer, 1, pageCount); });
    // The dialog closes with Accepted only after its Print button has printed the pages.
    return dialog.exec() == QDialog::Accepted;
}

CPdfPrinterService::CPdfPrinterService(QString pdfPath, QString previewPath)
    : pdfPath_(std::move(pdfPath)), previewPath_(std::move(previewPath)) {
    if (previewPath_.isEmpty())
        previewPath_ = pdfPath_ + QStringLiteral(".preview.pdf");
}

void CPdfPrinterService::ResetPrinterSettings(const QString&) {
    orientation_ = QPageLayout::Portrait;
}

bool CPdfPrinterService::WritePdf(const QString& path, int pageCount, const PagePainter& paint) {
    QPdfWriter writer(path);
    writer.setResolution(kPdfResolution);
    PrepareSheet(writer, orientation_);
    printedOrientation_ = orientation_;
    const int from = from_ > 0 ? from_ : 1;
    const int to = to_ > 0 ? std::min(to_, pageCount) : pageCount;
    return paint(writer, from, to);
}

bool CPdfPrinterService::PageSetup(QWidget*) {
    ++pageSetupCount_;
    if (!setupChoice_)
        return false;
    orientation_ = *setupChoice_;
    return true;
}

bool CPdfPrinterService::Print(int pageCount, const PagePainter& paint, QWidget*) {
    lastPageCount_ = pageCount;
    if (cancelPrint_)
        return false;
    ++printCount_;
    return WritePdf(pdfPath_, pageCount, paint);
}

bool CPdfPrinterService::Preview(int pageCount, const PagePainter& paint, QWidget*) {
    lastPageCount_ = pageCount;
    ++previewCount_;
    if (!WritePdf(previewPath_, pageCount, paint))
        return false;
    if (!printFromPreview_)
        return false;
    ++printCount_;
    return WritePdf(pdfPath_, pageCount, paint);
}
