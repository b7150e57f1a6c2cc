#include "richtext/PrintView.h"

#include "richtext/PdfJoiner.h"
#include "richtext/TextDocumentBridge.h"
#include "richtext/image/SharedImages.h"
#include "richtext/rtf/PageTempFile.h"
#include "richtext/rtf/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr int kTextWidth = CPrintView::kPaperWidth - 2 * CPrintView::kMargin;
constexpr int kTextHeight = CPrintView::kPaperHeight - 2 * CPrintView::kMargin;
constexpr int kTwipsPerPoint = 20;
// QImage counts resolution in dots per metre.
constexpr int kTwipsPerMetre = static_cast<int>(CPrintView::kTwipsPerInch / 0.0254 + 0.5);

// One unit of the page file: its bytes and whether a page break stands before it.
struct UnitSlice {
    qsizetype start = 0;
    qsizetype length = 0;
    bool pageBreak = false;
};

} // namespace

// One version (or objective) laid out on its own document.
struct CPrintView::Section {
    std::int32_t startOffset = 0;
    std::int32_t endOffset = 0;
    std::vector<UnitSlice> units;
    std::unique_ptr<QTextDocument> document;
    int pageCount = 0;

    Section() = default;
    ~Section();
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    // Reads the section's units and lays them out on the device (twips as pixels).
    void Lay(const QString& bytes, const QString& header, const rtf::ReadOptions& options, QImage& device,
             image::SharedImages* images);
};

void CPrintView::Section::Lay(const QString& bytes, const QString& header, const rtf::ReadOptions& options,
                              QImage& device, image::SharedImages* images) {
    rtf::Document model;
    std::vector<std::size_t> breaks; // paragraphs that start on a new page
    for (const UnitSlice& unit : units) {
        QString text;
        text.reserve(header.size() + unit.length + 2);
        text += u'{';
        text += header;
        text += QStringView(bytes).mid(unit.start, unit.length);
        text += u'}';
        rtf::Document read = rtf::ReadRtf(text, options);
        if (unit.pageBreak && !model.paragraphs.empty())
            breaks.push_back(model.paragraphs.size());
        std::move(read.paragraphs.begin(), read.paragraphs.end(), std::back_inserter(model.paragraphs));
    }
    document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    // The text is laid out once, on the page, when it is complete: not while it is being loaded
    // and again for the page size.
    document->setLayoutEnabled(false);
    document->documentLayout()->setPaintDevice(&device);
    document->setDocumentMargin(0);
    document->setPageSize(QSizeF(kTextWidth, kTextHeight));
    richtext::LoadDocument(*document, model, images);
    if (!breaks.empty()) {
        QTextCursor cursor(document.get());
        QTextBlock block = document->begin();
        std::size_t index = 0;
        for (const std::size_t target : breaks) {
            for (; index < target && block.isValid(); ++index)
                block = block.next();
            if (!block.isValid())
                break;
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.setPosition(block.position());
            cursor.setBlockFormat(format);
        }
    }
    // The lines keep their shaped glyphs, so that painting the pages does not shape the text again.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    document->setLayoutEnabled(true);
    pageCount = std::max(1, document->pageCount());
}

// A fixed set of threads, each running its event loop, that run batches of tasks. They stay alive
// between batches: the fonts a thread loaded belong to it and end with it, and the text it laid out
// still uses them when the pages are painted. A document made on one of them is deleted there too
// (its layout's timers belong to that thread).
class CPrintView::LayoutThreads {
public:
    explicit LayoutThreads(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            threads_.push_back(std::make_unique<QThread>());
            contexts_.push_back(std::make_unique<QObject>());
            contexts_.back()->moveToThread(threads_.back().get());
            threads_.back()->start();
        }
    }
    ~LayoutThreads() {
        // A finishing thread deletes what was left to it (the documents laid out there); the
        // contexts go once their threads have ended.
        for (const auto& thread : threads_) {
            thread->quit();
            thread->wait();
        }
    }
    LayoutThreads(const LayoutThreads&) = delete;
    LayoutThreads& operator=(const LayoutThreads&) = delete;

    std::size_t Count() const { return threads_.size(); }

    // Runs task(t) on thread t, for every thread, and returns when all have finished.
    void RunOnEach(const std::function<void(std::size_t)>& task) {
        std::mutex mutex;
        std::condition_variable done;
        std::size_t finished = 0;
        for (std::size_t t = 0; t < contexts_.size(); ++t)
            QMetaObject::invokeMethod(
                contexts_[t].get(),
                [&, t] {
                    task(t);
                    const std::lock_guard lock(mutex);
                    ++finished;
                    done.notify_all();
                },
                Qt::QueuedConnection);
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return finished == contexts_.size(); });
    }

private:
    std::vector<std::unique_ptr<QThread>> threads_;
    std::vector<std::unique_ptr<QObject>> contexts_;
};

CPrintView::Section::~Section() {
    // A document laid out on another thread is deleted by that thread's event loop.
    if (document && document->thread() != QThread::currentThread())
        document.release()->deleteLater();
}

CPrintView::CPrintView() : device_(std::make_unique<QImage>(1, 1, QImage::Format_RGB32)) {
    device_->setDotsPerMeterX(kTwipsPerMetre);
    device_->setDotsPerMeterY(kTwipsPerMetre);
    SetDefaultFont(defaultFace_, defaultPoints_);
    SetHeaderFont(defaultFace_, defaultPoints_);
}

CPrintView::~CPrintView() = default;

void CPrintView::SetDefaultFont(const QString& face, int points) {
    defaultFace_ = face;
    defaultPoints_ = points;
    documentHeader_ = kDocumentHeaderFormat.arg(face, face).arg(points * 2);
}

void CPrintView::SetHeaderFont(const QString& face, double points) {
    headerFont_ = QFont(face);
    // Painting happens in twips: one point is twenty of them.
    headerFont_.setPixelSize(std::max(1, static_cast<int>(points * kTwipsPerPoint + 0.5)));
}

void CPrintView::Clear() {
    sections_.clear();
    pages_.clear();
    sectionRuns_.clear();
}

int CPrintView::Paginate(CPageTempFile& file, int firstVersion) {
    Clear();
    file.ClearPageRecords();
    const CPageRecordArray& units = file.GetUnitRecords();
    if (units.GetSize() == 0)
        return 0;
    const std::int32_t lastEnd = units.GetEndOffset(units.GetSize() - 1);
    QString read;
    const QString* held = file.GetTextInMemory();
    if (held && held->size() < lastEnd)
        return -1;
    if (!held && lastEnd > 0 && (file.ReopenForReading() != 1 || file.ReadRange(0, lastEnd - 1, read) != 1))
        return -1;
    // The units' bytes: the text held in memory, else the file's read back.
    const QString& bytes = held ? *held : read;

    // The sections: a unit that breaks the page without keeping the version starts the next.
    std::int32_t previousEnd = 1; // the document's opening brace is not part of its first unit
    for (int i = 0; i < units.GetSize(); ++i) {
        const CPageRecord& unit = *units.GetAt(i);
        const bool newSection = i == 0 || (unit.pageBreak != 0 && unit.sameVersion == 0);
        if (newSection) {
            sections_.push_back(std::make_unique<Section>());
            sections_.back()->startOffset = previousEnd;
        }
        Section& section = *sections_.back();
        const std::int32_t end = std::max(unit.endOffset, previousEnd);
        section.units.push_back({previousEnd, end - previousEnd, !newSection && unit.pageBreak != 0});
        section.endOffset = end - 1;
        previousEnd = end;
    }

    rtf::ReadOptions options;
    options.defaultFont = rtf::Font{defaultFace_, rtf::FontFamily::Nil, 0, 0};
    options.defaultSize = defaultPoints_ * 2;
    images_ = std::make_unique<image::SharedImages>();
    const std::function<void(std::size_t)> lay = [&](std::size_t index) {
        sections_[index]->Lay(bytes, documentHeader_, options, *device_, images_.get());
    };
    sectionRuns_.clear();
    if (parallel_ && sections_.size() > 1) {
        if (!threads_)
            threads_ = std::make_unique<LayoutThreads>(std::max(2U, std::thread::hardware_concurrency()));
        // Each thread lays out a run of sections of about the same size, and later paints them.
        const std::size_t count = threads_->Count();
        const double total =
            static_cast<double>(sections_.back()->endOffset - sections_.front()->startOffset + 1);
        sectionRuns_.assign(count + 1, sections_.size());
        sectionRuns_[0] = 0;
        for (std::size_t s = 0, t = 1; s < sections_.size() && t < count; ++s) {
            const double start = sections_[s]->startOffset - sections_.front()->startOffset;
            while (t < count && start >= total * static_cast<double>(t) / static_cast<double>(count))
                sectionRuns_[t++] = s;
        }
        for (std::size_t t = 1; t <= count; ++t)
            sectionRuns_[t] = std::max(sectionRuns_[t], sectionRuns_[t - 1]);
        threads_->RunOnEach([&](std::size_t t) {
            for (std::size_t index = sectionRuns_[t]; index < sectionRuns_[t + 1]; ++index)
                lay(index);
        });
    } else {
        for (std::size_t i = 0; i < sections_.size(); ++i)
            lay(i);
    }

    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = *sections_[s];
        const int version = firstVersion + static_cast<int>(s);
        for (int p = 0; p < section.pageCount; ++p) {
            pages_.push_back({static_cast<int>(s), p, version, p + 1});
            const QAbstractTextDocumentLayout* layout = section.document->documentLayout();
            const int first = std::max(0, layout->hitTest(QPointF(0, p * kTextHeight), Qt::FuzzyHit));
            const int next = layout->hitTest(QPointF(0, (p + 1) * kTextHeight), Qt::FuzzyHit);
            const int last =
                p + 1 < section.pageCount && next > first ? next - 1 : section.document->characterCount() - 1;
            file.AddPageRecord(section.startOffset, section.endOffset, first, last, version, p + 1);
        }
    }
    return GetPageCount();
}

QString CPrintView::GetPageText(int page) const {
    if (page < 1 || page > GetPageCount())
        return {};
    const Page& p = pages_[static_cast<std::size_t>(page - 1)];
    const QTextDocument& document = *sections_[static_cast<std::size_t>(p.section)]->document;
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const int top = p.indexInSection * kTextHeight;
        if (box.bottom() <= top || box.top() >= top + kTextHeight)
            continue;
        text += block.text();
        text += u'\n';
    }
    return text;
}

bool CPrintView::PaintPages(QPagedPaintDevice& device, int from, int to) const {
    from = std::max(from, 1);
    to = std::min(to, GetPageCount());
    if (from > to)
        return false;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = from; page <= to; ++page) {
        if (page != from && !device.newPage())
            return false;
        PaintPage(painter, pages_[static_cast<std::size_t>(page - 1)], page);
    }
    return painter.end();
}

bool CPrintView::PaintPdf(const QString& path, int from, int to, const PdfSetup& setup) const {
    if (!threads_ || sectionRuns_.empty())
        return PaintPdfPart(path, from, to, setup);
    const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/exambry-XXXXXX"));
    if (!folder.isValid())
        return false;
    const QStringList parts = PaintPdfParts(folder.path(), from, to, setup);
    return !parts.isEmpty() && CPdfJoiner::Join(parts, path);
}

bool CPrintView::PaintPdfPart(const QString& path, int from, int to, const PdfSetup& setup) const {
    QPdfWriter writer(path);
    setup(writer);
    return PaintPages(writer, from, to);
}

QStringList CPrintView::PaintPdfParts(const QString& folder, int from, int to, const PdfSetup& setup) const {
    from = std::max(from, 1);
    to = std::min(to, GetPageCount());
    if (from > to)
        return {};
    const QString first = QDir(folder).filePath(QStringLiteral("part0.pdf"));
    if (!threads_ || sectionRuns_.empty())
        return PaintPdfPart(first, from, to, setup) ? QStringList{first} : QStringList{};

    // The pages of each thread's run of sections, painted by that thread into a part of its own.
    const std::size_t count = threads_->Count();
    std::vector<std::pair<int, int>> runs(count, {0, -1});
    for (int page = from; page <= to; ++page) {
        const auto section = static_cast<std::size_t>(pages_[static_cast<std::size_t>(page - 1)].section);
        const auto t = static_cast<std::size_t>(
            std::upper_bound(sectionRuns_.begin(), sectionRuns_.end(), section) - sectionRuns_.begin() - 1);
        if (runs[t].second < runs[t].first)
            runs[t].first = page;
        runs[t].second = page;
    }
    const auto partPath = [&folder](std::size_t t) {
        return QDir(folder).filePath(QStringLiteral("part%1.pdf").arg(t));
    };
    std::vector<char> painted(count, 0);
    threads_->RunOnEach([&](std::size_t t) {
        if (runs[t].first <= runs[t].second)
            painted[t] = PaintPdfPart(partPath(t), runs[t].first, runs[t].second, setup) ? 1 : 0;
    });
    QStringList parts;
    for (std::size_t t = 0; t < count; ++t) {
        if (runs[t].first > runs[t].second)
            continue;
        if (painted[t] == 0)
            return {};
        parts << partPath(t);
    }
    return parts;
}

void CPrintView::PaintPage(QPainter& painter, const Page& page, int pageOfJob) const {
    const QTextDocument& document = *sections_[static_cast<std::size_t>(page.section)]->document;
    painter.save();
    const double scale = painter.device()->logicalDpiX() / static_cast<double>(kTwipsPerInch);
    painter.scale(scale, scale);
    painter.save();
    const double top = static_cast<double>(page.indexInSection) * kTextHeight;
    painter.translate(kMargin, kMargin - top);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout puts a line that would cross the foot of a page, and a block that breaks the page,
    // on the next page: what starts exactly at the boundary belongs to the next page only.
    context.clip = QRectF(0, top, kTextWidth, kTextHeight - 1);
    painter.setClipRect(context.clip);
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
    PaintDecoration(painter, page, pageOfJob);
    painter.restore();
}

void CPrintView::PaintDecoration(QPainter& painter, const Page& page, int pageOfJob) const {
    CPageRecord3 record;
    record.version = page.version;
    record.pageInVersion = page.pageInVersion;
    const CPageDecoration decoration = DecoratePage(decoration_, record, pageOfJob, today_);
    const QRectF area(kDecorationInset, kDecorationInset, kPaperWidth - 2 * kDecorationInset,
                      kPaperHeight - 2 * kDecorationInset);
    painter.setFont(headerFont_);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(headerFont_, painter.device());
    const double line = metrics.height() + metrics.leading();
    // Texts stand on their baseline: the header's one line below the top, the footer's above the
    // bottom. A text set from the right that is wider than its place (a large header font) moves
    // left so that it still ends inside the area instead of running off the paper.
    const auto draw = [&](const CPageText& text, double baseline) {
        if (text.IsEmpty())
            return;
        const double x = text.fromLeft >= 0 ? area.left() + text.fromLeft
                                            : std::min(area.right() - text.fromRight,
                                                       area.right() - metrics.horizontalAdvance(text.text));
        painter.drawText(QPointF(x, baseline), text.text);
    };
    const double headerBaseline = area.top() + line;
    const double footerBaseline = area.bottom() - CPageDecoration::kFooterFromBottom;
    draw(decoration.headerLeft, headerBaseline);
    draw(decoration.headerRight, headerBaseline);
    draw(decoration.footerLeft, footerBaseline);
    draw(decoration.footerRight, footerBaseline);
}
