#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QWidget;

// Paints pages fromPage..toPage (counted from 1) of a print job onto the device, each page after
// the first on a new sheet; false when the job cannot be painted.
using PagePainter = std::function<bool(QPagedPaintDevice& device, int fromPage, int toPage)>;
// Writes pages fromPage..toPage of a print job into a PDF file at path, each PDF writer it uses
// set up by setup (sheet and resolution) first; false when the file cannot be written.
using PdfPainter = std::function<bool(const QString& path, int fromPage, int toPage,
                                      const std::function<void(QPdfWriter&)>& setup)>;

// A print job: its pages, painted page by page (the preview) or written whole into a PDF file
// (a print: the file itself, or the file a printer is handed).
struct CPrintJob {
    int pageCount = 0;
    QString title;
    PagePainter paint;
    PdfPainter writePdf;
};

// The program's printer: whether one exists, its settings between commands, the Print dialog with
// the page loop, and the preview window. The program uses CPrinterService; tests and the benchmark
// print to a PDF file (CPdfPrinterService) and read it back.
class IPrinterService {
public:
    virtual ~IPrinterService() = default;

    // Whether the user can print at all.
    virtual bool IsPrinterPresent() const = 0;
    // The default printer's name, empty when there is none.
    virtual QString GetCurrentPrinterName() const = 0;
    // The settings go back to the named printer's own defaults, in portrait.
    virtual void ResetPrinterSettings(const QString& printerName) = 0;
    // The orientation of the current settings (Print Setup may change it until the next command).
    virtual QPageLayout::Orientation GetOrientation() const = 0;
    virtual void SetOrientation(QPageLayout::Orientation orientation) = 0;

    // The page setup dialog (File > Print Setup) on the current settings: true when the user
    // confirmed his choices, which stay until the settings are reset.
    virtual bool PageSetup(QWidget* parent) = 0;
    // The Print dialog for the job, then the chosen pages written to the chosen file, or to a PDF
    // file handed to the chosen printer. False when the dialog was cancelled or printing failed.
    virtual bool Print(const CPrintJob& job, QWidget* parent) = 0;
    // The preview window showing the job's pages. True when the user printed from the preview (the
    // window's Print button); false when he only looked.
    virtual bool Preview(const CPrintJob& job, QWidget* parent) = 0;
};

// QPrinter with QPrintDialog and QPrintPreviewDialog.
//
// A print is written as one PDF file (on every core, PrintView.h): to the file the Print dialog
// names, or to a temporary file that goes to the chosen printer through CUPS with the dialog's
// choices (CupsQueue.h). The preview paints page by page as it shows them (and onto the printer
// when its own Print button is pressed).
//
// On Linux the Print dialog always offers to print to a PDF file, so a machine without a printer
// still prints: IsPrinterPresent is always true and the "No printer is found" refusal never
// comes. A user without a printer would otherwise be unable to produce a test on paper or in PDF.
class CPrinterService final : public IPrinterService {
public:
    CPrinterService();
    ~CPrinterService() override;
    CPrinterService(const CPrinterService&) = delete;
    CPrinterService& operator=(const CPrinterService&) = delete;

    bool IsPrinterPresent() const override { return true; }
    QString GetCurrentPrinterName() const override;
    void ResetPrinterSettings(const QString& printerName) override;
    QPageLayout::Orientation GetOrientation() const override;
    void SetOrientation(QPageLayout::Orientation orientation) override;
    bool PageSetup(QWidget* parent) override;
    bool Print(const CPrintJob& job, QWidget* parent) override;
    bool Preview(const CPrintJob& job, QWidget* parent) override;

    // Prints pages from..to of the job as the printer's settings say: into its output file when it
    // prints to a file, else handed to its CUPS queue; false when that failed (after a message).
    bool PrintPages(const CPrintJob& job, int from, int to);
    QPrinter& GetPrinter() { return *printer_; }

private:
    std::unique_ptr<QPrinter> printer_;
};

// Prints to a PDF file without any dialog: a print writes the chosen pages (all unless a range is
// set) to the file; a preview paints them into a separate preview file, and counts as printed from
// the preview only when asked to.
class CPdfPrinterService final : public IPrinterService {
public:
    explicit CPdfPrinterService(QString pdfPath, QString previewPath = {});

    bool IsPrinterPresent() const override { return present_; }
    QString GetCurrentPrinterName() const override { return present_ ? QStringLiteral("PDF") : QString(); }
    void ResetPrinterSettings(const QString& printerName) override;
    QPageLayout::Orientation GetOrientation() const override { return orientation_; }
    void SetOrientation(QPageLayout::Orientation orientation) override { orientation_ = orientation; }
    // Answers with the orientation set by SetPageSetupChoice, or cancels without one.
    bool PageSetup(QWidget* parent) override;
    bool Print(const CPrintJob& job, QWidget* parent) override;
    bool Preview(const CPrintJob& job, QWidget* parent) override;

    // What the next dialogs answer: the Print dialog cancelled; a range of pages; the preview's
    // Print button pressed.
    void SetPrinterPresent(bool present) { present_ = present; }
    void SetCancelPrint(bool cancel) { cancelPrint_ = cancel; }
    void SetPageRange(int from, int to) {
        from_ = from;
        to_ = to;
    }
    void SetPrintFromPreview(bool print) { printFromPreview_ = print; }
    void SetPageSetupChoice(std::optional<QPageLayout::Orientation> orientation) {
        setupChoice_ = orientation;
    }
    int GetPageSetupCount() const { return pageSetupCount_; }

    int GetPrintCount() const { return printCount_; }
    int GetPreviewCount() const { return previewCount_; }
    // The page count of the last job offered to the Print dialog or the preview.
    int GetLastPageCount() const { return lastPageCount_; }
    // The orientation the last job was painted in.
    QPageLayout::Orientation GetPrintedOrientation() const { return printedOrientation_; }
    const QString& GetPdfPath() const { return pdfPath_; }

private:
    // A print writes the whole file at once (as the program's printer does), a preview paints page
    // by page (as the preview window does).
    bool WritePdf(const QString& path, const CPrintJob& job, bool wholeFile);

    QString pdfPath_;
    QString previewPath_;
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QPageLayout::Orientation printedOrientation_ = QPageLayout::Portrait;
    bool present_ = true;
    bool cancelPrint_ = false;
    bool printFromPreview_ = false;
    int from_ = 0;
    int to_ = 0;
    int printCount_ = 0;
    int previewCount_ = 0;
    int pageSetupCount_ = 0;
    std::optional<QPageLayout::Orientation> setupChoice_;
    int lastPageCount_ = 0;
};
