// File > Print of all 26 versions of a 200-question Multiple-Choice test (four choices each, a
// picture in every tenth question) with its key, the questions drawn in turn from two item-bank
// files on disk, to a PDF file. Besides the whole command (with the memory it adds to the
// process at its peak), its steps on their own: composing the versions into the page file, laying
// the page file out (in parallel and one version after the other), painting the pages into PDF
// parts on every core, joining the parts, and painting them page by page into one file (as the
// preview does).
//
// --questions=400 makes the test twice as long.
#include "bench/TwoBankTest.h"
#include "model/Question.h"
#include "platform/Prompt.h"
#include "richtext/PdfJoiner.h"
#include "richtext/PrintView.h"
#include "richtext/PrinterService.h"
#include "richtext/rtf/PageTempFile.h"
#include "richtext/rtf/RtfWriter.h"
#include "shell/PrintCommands.h"
#include "shell/ViewListTestQuestion.h"
#include "system/UserPreference.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kVersions = 26;
// "Test with Selected Information": question, choices and the correct answers.
constexpr unsigned kKeyMask = 0x4 | 0x8 | 0x10 | 0x80000;

QByteArray PicturePng(int n) {
    QImage image(96, 64, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 160, 220));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QString StoredText(const QString& words, int picture = -1) {
    rtf::CharFormat body;
    body.font = rtf::Font{QStringLiteral("Times New Roman"), rtf::FontFamily::Roman, 0, 2};
    body.size = 24;
    rtf::Paragraph paragraph;
    paragraph.AppendText(words, body);
    if (picture >= 0) {
        rtf::Picture item;
        item.width = 96;
        item.height = 64;
        item.goalWidth = 1440;
        item.goalHeight = 960;
        item.data = PicturePng(picture);
        paragraph.content.emplace_back(item);
    }
    rtf::Document document;
    document.paragraphs.push_back(paragraph);
    return rtf::WriteRtf(document);
}

std::unique_ptr<CQuestion> MakeQuestion(int n) {
    auto q = std::make_unique<CQuestion>(kMultipleChoiceType);
    q->SetName(QStringLiteral("Question %1").arg(n, 4, 10, QChar(u'0')));
    q->SetText(StoredText(QStringLiteral("Question %1: which of the following statements about the sample "
                                         "described in the passage above holds true for item %1?")
                              .arg(n),
                          n % 10 == 0 ? n : -1));
    q->AnswerPart().choiceCount = 4;
    q->SetAnswer(1 << (n % 4));
    for (int k = 0; k < 4; ++k)
        q->AnswersList() << StoredText(
            QStringLiteral("Choice %1 of question %2").arg(QChar(u'A' + k)).arg(n));
    return q;
}

// The two item banks and the test of bench::TwoBankTest made of the questions above, with 26
// versions generated and File > Print set up to print them all with the key to a PDF file.
class LargeTest final : public bench::TwoBankTest {
public:
    bool Make(int questions) {
        if (!MakeTwoBankTest(MakeQuestion, questions))
            return false;
        fakes.prompt.AllowOkBoxes();
        CViewListTestQuestion list(*system);
        list.ShowTest(*test_);
        list.SetGenerateDialog([](int& count, int& questions, int& answers, bool) {
            count = kVersions;
            questions = 1;
            answers = 1;
            return platform::IDOK;
        });
        if (list.GenerateTestVersions(*test_) != 1)
            return false;

        commands_ = std::make_unique<CPrintCommands>(*system, nullptr, [] { return nullptr; });
        auto pdf = std::make_unique<CPdfPrinterService>(folder_.filePath(QStringLiteral("test.pdf")));
        printer_ = pdf.get();
        commands_->SetPrinter(std::move(pdf));
        // The Print dialog and the options: the test with its key, page numbers and version letters.
        commands_->SetPrintDialog([this](int) {
            CUserPreference* preferences = system->GetPreferences();
            preferences->SetReportKindToProduce(CPrintCommands::kTestReport);
            preferences->SetPrintFlags(CPageDecorationSettings::kPrintPageNumber |
                                       CPageDecorationSettings::kPrintVersion);
            return true;
        });
        commands_->SetTestOptions([this](int) {
            CUserPreference* preferences = system->GetPreferences();
            preferences->SetTestPrintMode(2);
            preferences->SetTestSectionMask(kKeyMask | 0x10000);
            preferences->SetVersionToPrint(0);
            return true;
        });
        return commands_->PrintOrPreview(CPrintCommands::kPrintMode) == CPrintCommands::kGoOn;
    }

    CPrintCommands& Commands() { return *commands_; }
    CPdfPrinterService& Printer() { return *printer_; }
    QString PdfPath(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
    std::unique_ptr<CPrintCommands> commands_;
    CPdfPrinterService* printer_ = nullptr;
};

// A value of /proc/self/status in kilobytes ("VmHWM", "VmRSS"); 0 when it cannot be read.
long StatusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field) && line.size() > static_cast<qsizetype>(std::strlen(field)) &&
            line[std::strlen(field)] == ':')
            return line.mid(static_cast<qsizetype>(std::strlen(field)) + 1)
                .trimmed()
                .split(' ')
                .value(0)
                .toLong();
    return 0;
}

// Lets the next peak of the resident memory start from what is resident now.
void ResetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

CPrintView::PdfSetup PdfSheet() {
    return [](QPdfWriter& writer) {
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    };
}

void BM_PrintAllVersionsToPdf(benchmark::State& state, LargeTest* data) {
    long added = 0;
    long peak = 0;
    for (auto _ : state) {
        const long before = StatusKb("VmRSS");
        ResetPeakMemory();
        data->Commands().OnPrint();
        peak = StatusKb("VmHWM");
        added = std::max(added, peak - before);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
    state.counters["print_adds_MB"] = static_cast<double>(added) / 1024;
    state.SetLabel(QStringLiteral("%1 pages").arg(data->Commands().GetLastPageCount()).toStdString());
}

void BM_ComposeVersions(benchmark::State& state, LargeTest* data) {
    qint64 size = 0;
    for (auto _ : state) {
        CPageTempFile file;
        data->Commands().Compose(file);
        const QString* held = file.GetTextInMemory();
        size = held ? held->size() : file.GetFile() ? file.GetFile()->size() : 0;
    }
    state.SetLabel(QStringLiteral("%1 KB composed").arg(size / 1024).toStdString());
}

void BM_LayOutVersions(benchmark::State& state, LargeTest* data) {
    CPageTempFile file;
    const int firstVersion = data->Commands().Compose(file);
    int pages = 0;
    // The commands set the view's way of laying out from their own.
    data->Commands().SetParallelLayout(state.range(0) != 0);
    for (auto _ : state) {
        CPrintView view;
        pages = data->Commands().Paginate(file, view, firstVersion);
    }
    data->Commands().SetParallelLayout(true);
    state.SetLabel(QStringLiteral("%1 pages, %2")
                       .arg(pages)
                       .arg(state.range(0) != 0 ? QStringLiteral("parallel") : QStringLiteral("serial"))
                       .toStdString());
}

// Painting the laid-out pages into PDF parts on every core (the print's way).
void BM_PaintPdfParts(benchmark::State& state, LargeTest* data) {
    CPageTempFile file;
    CPrintView view;
    const int pages = data->Commands().Paginate(file, view, data->Commands().Compose(file));
    qsizetype parts = 0;
    for (auto _ : state)
        parts = view.PaintPdfParts(data->PdfPath(QString()), 1, pages, PdfSheet()).size();
    state.SetLabel(QStringLiteral("%1 pages, %2 parts").arg(pages).arg(parts).toStdString());
}

// Joining the parts painted above into one file.
void BM_JoinPdfParts(benchmark::State& state, LargeTest* data) {
    CPageTempFile file;
    CPrintView view;
    const int pages = data->Commands().Paginate(file, view, data->Commands().Compose(file));
    const QStringList parts = view.PaintPdfParts(data->PdfPath(QString()), 1, pages, PdfSheet());
    for (auto _ : state) {
        if (!CPdfJoiner::Join(parts, data->PdfPath(QStringLiteral("joined.pdf"))))
            state.SkipWithError("the parts were not joined");
    }
    state.SetLabel(QStringLiteral("%1 parts, %2 KB")
                       .arg(parts.size())
                       .arg(QFile(data->PdfPath(QStringLiteral("joined.pdf"))).size() / 1024)
                       .toStdString());
}

// Painting page by page onto one writer on one thread (the preview's way, and the print's before).
void BM_PaintPagesToPdf(benchmark::State& state, LargeTest* data) {
    CPageTempFile file;
    CPrintView view;
    const int pages = data->Commands().Paginate(file, view, data->Commands().Compose(file));
    for (auto _ : state) {
        QPdfWriter writer(data->PdfPath(QStringLiteral("paint.pdf")));
        PdfSheet()(writer);
        view.PaintPages(writer, 1, pages);
    }
    state.SetLabel(QStringLiteral("%1 pages").arg(pages).toStdString());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Our own option, taken out before the benchmark library reads the others.
    int questions = bench::TwoBankTest::kQuestions;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--questions=", 12) == 0)
            questions = std::max(2, std::atoi(argv[i] + 12));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    LargeTest data;
    if (!data.Make(questions)) {
        std::fprintf(stderr, "The test could not be made.\n");
        return 1;
    }
    benchmark::AddCustomContext("questions", std::to_string(questions));
    const auto add = [&data](const char* name, void (*run)(benchmark::State&, LargeTest*)) {
        return benchmark::RegisterBenchmark(name, run, &data)->Unit(benchmark::kMillisecond)->Iterations(1);
    };
    add("BM_PrintAllVersionsToPdf", BM_PrintAllVersionsToPdf);
    add("BM_ComposeVersions", BM_ComposeVersions);
    add("BM_LayOutVersions", BM_LayOutVersions)->Arg(1)->Arg(0);
    add("BM_PaintPdfParts", BM_PaintPdfParts);
    add("BM_JoinPdfParts", BM_JoinPdfParts);
    add("BM_PaintPagesToPdf", BM_PaintPagesToPdf);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
