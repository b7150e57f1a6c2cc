/*
 * Lays a report out on paged devices and shows it in a preview window. RenderReport picks a layout
 * by report kind: the three table layouts turn the report's rows into a Table of columns and
 * lines, and RenderTable splits those lines into pages, sizes the columns and paints them between
 * a PageFrame head and foot. The answer sheet instead draws numbered lines of lettered bubbles.
 * CReportWindow owns a QPrinter set to the report page; its preview widget calls RenderReport
 * whenever it repaints, and its Print action renders onto a separate printer.
 */
#include "richtext/ReportRenderer.h"

#include <QAction>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

const QString kFontFamily = QStringLiteral("Arial");
constexpr int kTitlePoints = 14;
constexpr int kTextPoints = 8;
constexpr int kAnswerPoints = 10;
// The answer sheet: lines per column and columns per page, and the choices of a line.
constexpr int kAnswerLinesPerColumn = 25;
constexpr int kAnswerColumns = 2;
// Five choices give the bubbles A to E; with 25 lines in each of 2 columns, a page holds 50 answer
// lines.
constexpr int kAnswerChoices = 5;

// A column of a tabular report: its heading, its share of the page width and its alignment.
struct Column {
    QString heading;
    // The column's share of any leftover page width, relative to the other columns' weights.
    int weight = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// A line of a tabular report: a group heading across the page, or a row of cells.
struct Line {
    // A group line paints its text bold across the page and has no cells; a row line paints cells,
    // in bold when bold is set.
    bool group = false;
    bool bold = false;
    QString text;
    QStringList cells;
};

// A tabular report ready to be laid out: a line under the title, the columns and the lines.
struct Table {
    QString subtitle;
    std::vector<Column> columns;
    std::vector<Line> lines;
};

// Fields count from 1, and a number outside the row gives an empty string, so a short row gets
// blank cells: a field of 3 in a row of two values is empty.
QString Field(const QStringList& row, int number) {
    return number >= 1 && number <= row.size() ? row[number - 1] : QString();
}

// The listed field numbers, in their order, pick the field shown in each column; each value is
// trimmed.
Line Cells(const QStringList& row, std::initializer_list<int> fields, bool bold = false) {
    Line line;
    line.bold = bold;
    for (const int field : fields)
        line.cells << Field(row, field).trimmed();
    return line;
}

// Group headings wherever field1 changes.
void AddGrouped(Table& table, const QList<QStringList>& rows, std::initializer_list<int> fields) {
    // The first row always opens a group, even with an empty first field. Later rows open one only
    // when field 1 differs from the current group, so rows must already be sorted by field 1:
    // first fields A, A, B, A give the headings A, B, A.
    QString group;
    bool first = true;
    for (const QStringList& row : rows) {
        if (first || Field(row, 1) != group) {
            group = Field(row, 1);
            first = false;
            table.lines.push_back(Line{true, true, group, {}});
        }
        table.lines.push_back(Cells(row, fields));
    }
}

Table TestKeyTable(const CReportDocument& report) {
    // A missing or empty label becomes "Keyword" for either keyword column.
    const QString label1 = report.keywordLabels.value(0, QStringLiteral("Keyword"));
    const QString label2 = report.keywordLabels.value(1, QStringLiteral("Keyword"));
    Table table;
    table.columns = {{QStringLiteral("No."), 4, Qt::AlignRight},
                     {QStringLiteral("Answer"), 6},
                     {QStringLiteral("Question"), 12},
                     {QStringLiteral("Type"), 4},
                     {QStringLiteral("Objective"), 12},
                     {QStringLiteral("Item Bank"), 11},
                     {QStringLiteral("Difficulty"), 9},
                     {QStringLiteral("Discrimination"), 11},
                     {label1.isEmpty() ? QStringLiteral("Keyword") : label1, 11},
                     {label2.isEmpty() ? QStringLiteral("Keyword") : label2, 11}};
    for (const QStringList& row : report.rows)
        table.lines.push_back(Cells(row, {1, 2, 5, 6, 4, 3, 7, 8, 9, 10}));
    return table;
}

Table BlueprintTable(const CReportDocument& report) {
    Table table;
    table.columns = {{QStringLiteral("Keyword"), 20},
                     {QStringLiteral("Questions"), 8, Qt::AlignRight},
                     {QStringLiteral("Counted"), 8, Qt::AlignRight},
                     {QStringLiteral("Last Difficulty"), 10, Qt::AlignRight},
                     {QStringLiteral("Overall Difficulty"), 10, Qt::AlignRight},
                     {QStringLiteral("Last Discrimination"), 11, Qt::AlignRight},
                     {QStringLiteral("Overall Discrimination"), 11, Qt::AlignRight}};
    QList<QStringList> keywordRows;
    for (const QStringList& row : report.rows) {
        // The subtitle names the test from field 9 of the first row.
        if (table.subtitle.isEmpty())
            table.subtitle = QStringLiteral("Test: ") + Field(row, 9);
        // The overall-test rows are added in bold ahead of every keyword group, because the groups
        // are appended only after this loop. They show field 1 in the first column, where keyword
        // rows show field 2 under their field-1 heading.
        if (Field(row, 1) == QStringLiteral("<Overall Test>"))
            table.lines.push_back(Cells(row, {1, 3, 4, 5, 6, 7, 8}, true));
        else
            keywordRows << row;
    }
    AddGrouped(table, keywordRows, {2, 3, 4, 5, 6, 7, 8});
    return table;
}

Table CrossReferenceTable(const CReportDocument& report) {
    Table table;
    table.columns = {{QStringLiteral("Keyword"), 14},
                     {QStringLiteral("Question"), 14},
                     {QStringLiteral("Objective"), 16},
                     {QStringLiteral("Type"), 4}};
    // Grouped by field 1, with fields 2 to 5 as the four columns.
    AddGrouped(table, report.rows, {2, 3, 4, 5});
    return table;
}

QFont ReportFont(int points, bool bold = false) {
    QFont font(kFontFamily);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// The parts every page has: the title (and a line under it) at the head, the page number at the
// foot. Returns the height the head takes.
class PageFrame {
public:
    PageFrame(QPaintDevice& device, QString title, QString subtitle)
        : title_(std::move(title)), subtitle_(std::move(subtitle)),
          titleFont_(ReportFont(kTitlePoints, true)), textFont_(ReportFont(kTextPoints)),
          titleMetrics_(titleFont_, &device), textMetrics_(textFont_, &device), width_(device.width()),
          height_(device.height()) {}

    // One and a half title lines, plus one and a half text lines when there is a subtitle.
    qreal HeadHeight() const {
        return titleMetrics_.height() * 1.5 + (subtitle_.isEmpty() ? 0 : textMetrics_.height() * 1.5);
    }
    // Two text lines are kept clear at the foot; the page number sits in the lower one.
    qreal FootHeight() const { return textMetrics_.height() * 2; }
    qreal Width() const { return width_; }
    qreal Height() const { return height_; }

    // Paints in device coordinates: the title at the top, the subtitle 1.25 title lines down, and
    // the page number centred on the bottom line.
    void Paint(QPainter& painter, int page, int pageCount) const {
        painter.setFont(titleFont_);
        painter.drawText(QRectF(0, 0, width_, titleMetrics_.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         title_);
        if (!subtitle_.isEmpty()) {
            painter.setFont(textFont_);
            painter.drawText(QRectF(0, titleMetrics_.height() * 1.25, width_, textMetrics_.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, subtitle_);
        }
        painter.setFont(textFont_);
        painter.drawText(QRectF(0, height_ - textMetrics_.height(), width_, textMetrics_.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(page).arg(pageCount));
    }

private:
    QString title_;
    QString subtitle_;
    QFont titleFont_;
    QFont textFont_;
    QFontMetricsF titleMetrics_;
    QFontMetricsF textMetrics_;
    qreal width_;
    qreal height_;
};

int RenderTable(const CReportDocument& report, const Table& table, QPagedPaintDevice& device) {
    const PageFrame frame(device, report.title, table.subtitle);
    const QFont text = ReportFont(kTextPoints);
    const QFont bold = ReportFont(kTextPoints, true);
    // Line pitch is 1.3 text heights. Top leaves the head, the heading row and half a line below
    // its rule.
    const qreal lineHeight = QFontMetricsF(text, &device).height() * 1.3;
    const qreal top = frame.HeadHeight() + lineHeight * 1.5; // the column headings and their rule
    // The lines that fit between top and the foot, at least one so that a tiny device still makes
    // progress: a height of 10000, a foot of 200, a top of 800 and a line of 100 give 90 lines.
    const int linesPerPage =
        std::max(1, static_cast<int>((frame.Height() - frame.FootHeight() - top) / lineHeight));

    // Pages as ranges of lines; a group heading is not left alone at the foot of a page.
    std::vector<std::pair<size_t, size_t>> pages;
    size_t start = 0;
    // The pages.empty() test makes a table with no lines still produce one page carrying only the
    // headings.
    while (start < table.lines.size() || pages.empty()) {
        size_t end = std::min(table.lines.size(), start + static_cast<size_t>(linesPerPage));
        // A page that would end on a group heading, and holds more than that line, gives the
        // heading to the next page. With 40 lines a page and index 39 a group, the page takes
        // 0..38 and the next starts with the heading. The more-than-one test keeps start moving
        // forward.
        if (end < table.lines.size() && end - start > 1 && table.lines[end - 1].group)
            --end;
        pages.emplace_back(start, end);
        start = end;
    }

    // Each column as wide as its widest text; the room left over (or missing) is shared by the
    // columns' weights.
    const qreal padding = lineHeight * 0.2;
    const QFontMetricsF textMetrics(text, &device);
    const QFontMetricsF boldMetrics(bold, &device);
    std::vector<qreal> widths;
    qreal natural = 0;
    int weightSum = 0;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        // Each column's natural width is the widest of its bold heading and every row cell,
        // measured in the font it is painted in, plus padding on both sides. Group lines are not
        // measured.
        qreal width = boldMetrics.horizontalAdvance(table.columns[c].heading);
        for (const Line& line : table.lines) {
            if (!line.group && c < static_cast<size_t>(line.cells.size()))
                width = std::max(width, (line.bold ? boldMetrics : textMetrics)
                                            .horizontalAdvance(line.cells[static_cast<int>(c)]));
        }
        widths.push_back(width + 2 * padding);
        natural += widths.back();
        weightSum += table.columns[c].weight;
    }
    // Leftover width is shared by weight: 300 spare over weights 1 and 2 adds 100 and 200. When
    // there is too little room, every column shrinks by one ratio so that the total equals the
    // page width.
    const qreal spare = frame.Width() - natural;
    for (size_t c = 0; c < widths.size(); ++c) {
        if (spare >= 0)
            widths[c] += spare * table.columns[c].weight / weightSum;
        else
            widths[c] *= frame.Width() / natural;
    }
    QPainter painter(&device);
    for (size_t page = 0; page < pages.size(); ++page) {
        // The first page exists as soon as the painter begins, so only later pages call newPage.
        if (page > 0)
            device.newPage();
        frame.Paint(painter, static_cast<int>(page + 1), static_cast<int>(pages.size()));
        // Paints one row across the columns from left to right. Each text is elided to fit its
        // cell less the padding, and a missing cell paints empty.
        const auto paintCells = [&](qreal y, const QStringList& cells, const QFont& font) {
            painter.setFont(font);
            const QFontMetricsF metrics(font, &device);
            qreal x = 0;
            for (size_t c = 0; c < table.columns.size(); ++c) {
                const qreal width = widths[c];
                const QRectF cell(x + padding, y, width - 2 * padding, lineHeight);
                const QString value =
                    c < static_cast<size_t>(cells.size()) ? cells[static_cast<int>(c)] : QString();
                painter.drawText(cell, table.columns[c].alignment | Qt::AlignVCenter,
                                 metrics.elidedText(value, Qt::ElideRight, cell.width()));
                x += width;
            }
        };
        QStringList headings;
        for (const Column& column : table.columns)
            headings << column.heading;
        qreal y = frame.HeadHeight();
        paintCells(y, headings, bold);
        // A rule under the heading row. The body lines begin at top, half a line below the rule.
        painter.drawLine(QPointF(0, y + lineHeight), QPointF(frame.Width(), y + lineHeight));
        y = top;
        for (size_t i = pages[page].first; i < pages[page].second; ++i) {
            const Line& line = table.lines[i];
            if (line.group) {
                painter.setFont(bold);
                painter.drawText(QRectF(padding, y, frame.Width() - 2 * padding, lineHeight),
                                 Qt::AlignLeft | Qt::AlignVCenter, line.text);
            } else {
                paintCells(y, line.cells, line.bold ? bold : text);
            }
            y += lineHeight;
        }
    }
    // The same count PageFrame painted as "of m" on every page.
    return static_cast<int>(pages.size());
}

int RenderAnswerSheet(const CReportDocument& report, QPagedPaintDevice& device) {
    const PageFrame frame(device, report.title, QString());
    const QFont text = ReportFont(kAnswerPoints);
    const QFont small = ReportFont(kTextPoints);
    const QFontMetricsF metrics(text, &device);
    // Answer lines are 1.6 text heights apart, so bubbles of 1.2 text heights fit with room to
    // spare.
    const qreal lineHeight = metrics.height() * 1.6;
    const int perPage = kAnswerLinesPerColumn * kAnswerColumns;
    // A negative count is taken as zero, and zero lines still give one page with only the name
    // line. 120 lines at 50 a page give 3 pages, the last holding 101 to 120.
    const int lines = std::max(report.answerLineCount, 0);
    const int pageCount = std::max(1, (lines + perPage - 1) / perPage);
    // The number column is as wide as a three-digit number with its dot and space.
    const qreal numberWidth = metrics.horizontalAdvance(QStringLiteral("000. "));
    const qreal bubble = metrics.height() * 1.2;
    const qreal columnWidth = frame.Width() / kAnswerColumns;

    QPainter painter(&device);
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            device.newPage();
        frame.Paint(painter, page + 1, pageCount);
        painter.setFont(text);
        qreal y = frame.HeadHeight();
        painter.drawText(
            QRectF(0, y, frame.Width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("Name: ______________________________   Date: ____________   Score: ________"));
        // Answer lines begin two lines below the name line.
        const qreal top = y + lineHeight * 2;
        for (int k = 0; k < perPage; ++k) {
            const int number = page * perPage + k + 1;
            if (number > lines)
                break;
            // The first 25 lines of a page fill the left column and the next 25 the right: k = 30
            // lands in column 1, row 5.
            const qreal x = (k / kAnswerLinesPerColumn) * columnWidth;
            const qreal rowY = top + (k % kAnswerLinesPerColumn) * lineHeight;
            painter.setFont(text);
            painter.drawText(QRectF(x, rowY, numberWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                             QStringLiteral("%1. ").arg(number));
            painter.setFont(small);
            for (int choice = 0; choice < kAnswerChoices; ++choice) {
                // Bubbles step 1.5 bubble widths apart and are centred in the line's height; each
                // is lettered A plus its index.
                const QRectF circle(x + numberWidth + choice * bubble * 1.5, rowY + (lineHeight - bubble) / 2,
                                    bubble, bubble);
                painter.drawEllipse(circle);
                painter.drawText(circle, Qt::AlignCenter, QString(QChar(u'A' + choice)));
            }
        }
    }
    return pageCount;
}

} // namespace

// Without full-page mode, the width and height that PageFrame reads from the printer are those of
// the area inside these margins.
void SetReportPage(QPrinter& printer) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(0.75, 0.75, 0.75, 0.75), QPageLayout::Inch));
}

int RenderReport(const CReportDocument& report, QPagedPaintDevice& device) {
    // Any kind not listed falls through to the test key layout.
    switch (report.kind) {
    case CReportDocument::kAnswerSheet:
        return RenderAnswerSheet(report, device);
    case CReportDocument::kTestBlueprint:
        return RenderTable(report, BlueprintTable(report), device);
    case CReportDocument::kCrossReference:
        return RenderTable(report, CrossReferenceTable(report), device);
    case CReportDocument::kTestKey:
    default:
        return RenderTable(report, TestKeyTable(report), device);
    }
}

CReportWindow::CReportWindow(CReportDocument report, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("reportWindow"));
    // The window deletes itself when closed, so a caller's pointer to it is invalid after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(report_.title);
    SetReportPage(*printer_);
    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    preview_->setObjectName(QStringLiteral("reportPreview"));
    // The preview repaints through printer_, which is set to the report page; each repaint lays
    // the whole report out again.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { RenderReport(report_, *printer); });

    auto* tools = new QToolBar(this);
    QAction* print = tools->addAction(QStringLiteral("&Print..."), this, &CReportWindow::PrintReport);
    print->setObjectName(QStringLiteral("reportPrint"));
    tools->addAction(QStringLiteral("Zoom &In"), preview_, [this] { preview_->zoomIn(); });
    tools->addAction(QStringLiteral("Zoom &Out"), preview_, [this] { preview_->zoomOut(); });
    tools->addAction(QStringLiteral("&Close"), this, &QWidget::close)
        ->setObjectName(QStringLiteral("reportClose"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(preview_, 1);
    resize(800, 900);
}

CReportWindow::~CReportWindow() = default;

void CReportWindow::PrintReport() {
    // A separate printer keeps the dialog's choices away from the preview's printer, and
    // SetReportPage gives it the same page so the layout matches the preview.
    QPrinter printer(QPrinter::HighResolution);
    SetReportPage(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("reportPrintDialog"));
    // Nothing is printed when the dialog is cancelled.
    if (dialog.exec() == QDialog::Accepted)
        RenderReport(report_, printer);
}
