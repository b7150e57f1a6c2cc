#pragma once

#include "model/ReportDocument.h"

#include <QWidget>
#include <memory>

class QPagedPaintDevice;
class QPrintPreviewWidget;
class QPrinter;

// Sets the report's page on a printer: Letter, portrait, margins of three quarters of an inch.
void SetReportPage(QPrinter& printer);

// Lays a filled report out on the pages of a paint device (a printer, a PDF file or the preview):
// the title and the report's column headings at the head of every page, its rows grouped as the
// report groups them, and "Page n of m" at the foot. The answer sheet gets a numbered answer line
// with the choices A to E for each of its answer lines, fifty to a page. Returns the page count.
int RenderReport(const CReportDocument& report, QPagedPaintDevice& device);

// The report window: the pages of one report in a preview, with Print and Close. Its title is the
// report's title, by which the Print dialog finds it again. It deletes itself when closed.
class CReportWindow : public QWidget {
    Q_OBJECT

public:
    explicit CReportWindow(CReportDocument report, QWidget* parent = nullptr);
    ~CReportWindow() override;

    const CReportDocument& Report() const { return report_; }
    QPrintPreviewWidget* Preview() const { return preview_; }

private:
    // The print dialog over the report's pages.
    void PrintReport();

    CReportDocument report_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* preview_ = nullptr;
};
