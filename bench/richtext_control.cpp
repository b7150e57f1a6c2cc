// The editor control on a composed test of 200 questions (every type in turn; every tenth question's
// text holds a PNG, a JPEG, a device-independent bitmap, a metafile, a sound and a video): the RTF
// read into the control, the control's RTF written back, and both with the layout of the whole
// document, as a visible editor needs it.
#include "RichTextTestSupport.h"
#include "richtext/RichTextEx.h"
#include "richtext/rtf/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kQuestions = 200;

const QString& ComposedTest() {
    static const QString composed = [] {
        using namespace richtext_testing;
        const QImage image = Sample(QSize(64, 48), Qt::darkCyan);
        std::vector<QString> texts{rtf::WriteRtf(
            StoredQuestion("Figures", {Png(image), Jpeg(image), Dib(image), Wmf(), Sound(), Video()}))};
        for (int n = 1; n < 10; ++n)
            texts.push_back(rtf::WriteRtf(StoredQuestion(QString("Text %1").arg(n), {})));
        return richtext_testing::ComposedTest(texts, kQuestions);
    }();
    return composed;
}

void Label(benchmark::State& state, const CRichTextEx& control) {
    state.SetLabel(QString("%1 KB RTF, %2 paragraphs")
                       .arg(ComposedTest().size() / 1024)
                       .arg(control.document()->blockCount())
                       .toStdString());
}

void BM_SetRtf(benchmark::State& state) {
    CRichTextEx control;
    control.CreateHidden();
    for (auto _ : state)
        control.SetRTF(ComposedTest());
    Label(state, control);
}
BENCHMARK(BM_SetRtf)->Unit(benchmark::kMillisecond);

void BM_GetRtf(benchmark::State& state) {
    CRichTextEx control;
    control.CreateHidden();
    control.SetRTF(ComposedTest());
    for (auto _ : state)
        benchmark::DoNotOptimize(control.GetRTF());
    Label(state, control);
}
BENCHMARK(BM_GetRtf)->Unit(benchmark::kMillisecond);

void BM_SetRtfAndGetRtf(benchmark::State& state) {
    CRichTextEx control;
    control.CreateHidden();
    for (auto _ : state) {
        control.SetRTF(ComposedTest());
        benchmark::DoNotOptimize(control.GetRTF());
    }
    Label(state, control);
}
BENCHMARK(BM_SetRtfAndGetRtf)->Unit(benchmark::kMillisecond);

void BM_SetRtfWithLayout(benchmark::State& state) {
    CRichTextEx control;
    control.CreateHidden();
    control.resize(800, 600);
    for (auto _ : state) {
        control.SetRTF(ComposedTest());
        benchmark::DoNotOptimize(control.document()->documentLayout()->documentSize());
    }
    Label(state, control);
}
BENCHMARK(BM_SetRtfWithLayout)->Unit(benchmark::kMillisecond);

} // namespace

// The control needs an application object.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
