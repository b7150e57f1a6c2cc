// Composing all 26 versions of a generated 200-question Multiple-Choice test (four choices each, a
// picture in every tenth question) into a page file, as printing and export do: the questions
// alternate between two item-bank files of the data folder, every version shows them in its own
// order with its own arrangement of the choices. Prints the wall time of each run and the size of
// the composed document.
#include "bench/SampleQuestionText.h"
#include "bench/TwoBankTest.h"
#include "model/Question.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "richtext/rtf/DocumentRenderer.h"
#include "richtext/rtf/PageTempFile.h"
#include "richtext/rtf/RtfDocument.h"
#include "richtext/rtf/RtfText.h"
#include "richtext/rtf/RtfWriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kVersions = 26;
constexpr int kChoices = 4;

QString StoredText(int n) {
    return bench::StoredQuestionText(
        n, QStringLiteral("Question %1: which of the following statements about the passage is ").arg(n),
        QStringLiteral(" when the sample is read as a whole?"));
}

// The version's arrangement of four choices: a rotation by the version.
QString Arrangement(int version) {
    QString order;
    for (int c = 0; c < kChoices; ++c)
        order += QChar(u'A' + (c + version) % kChoices);
    return order;
}

// Question n of the test: Multiple-Choice with four choices, a picture in every tenth question.
std::unique_ptr<CQuestion> MakeQuestion(int n) {
    auto question = std::make_unique<CQuestion>(kMultipleChoiceType);
    question->SetName(QStringLiteral("Question %1").arg(n, 4, 10, QChar(u'0')));
    question->SetText(StoredText(n));
    for (int c = 0; c < kChoices; ++c)
        question->AnswersList() << rtf::PlainTextToRtf(
            QStringLiteral("Choice %1, a plausible answer").arg(QChar(u'A' + c)),
            QStringLiteral("Times New Roman"), 12);
    question->SetChoiceCount(kChoices);
    question->SetAnswer(1 << (n % kChoices));
    return question;
}

// The two item banks and the test of bench::TwoBankTest made of the questions above, with 26
// versions set.
class VersionedTest final : public bench::TwoBankTest {
public:
    bool Make() {
        if (!MakeTwoBankTest(MakeQuestion))
            return false;
        GenerateVersions();
        return true;
    }

private:
    // Every version shows the questions in its own order (a stride through the list) with its own
    // arrangement of the choices.
    void GenerateVersions() {
        test_->SetVersionCount(kVersions);
        CTestQuestionList& list = test_->GetTestQuestions();
        const int count = list.GetSize();
        for (int i = 0; i < count; ++i) {
            CTestQuestion& entry = *list.GetAt(i);
            QString orders;
            for (int v = 0; v < kVersions; ++v) {
                // Strides prime to 200 walk every position once.
                static constexpr int kStrides[] = {1, 3, 7, 9, 11, 13, 17};
                const int stride = kStrides[v % 7];
                entry.SetVersionPosition(v, (i * stride + v) % count + 1);
                const QString order = Arrangement(v + i);
                orders += order + u';';
                int answer = 0;
                for (int c = 0; c < kChoices; ++c)
                    if ((entry.GetBaseAnswer() & (1 << (order[c].unicode() - u'A'))) != 0)
                        answer |= 1 << c;
                entry.SetVersionAnswer(v, answer);
            }
            entry.AppendVersionOrder(orders, true);
        }
    }
};

void BM_Render26VersionsFromTwoItemBanks(benchmark::State& state, VersionedTest* data) {
    CCompositionSettings settings;
    settings.testSectionMask =
        CRTFComposer::kQuestionText | CRTFComposer::kChoices | CRTFComposer::kVersionHeader;
    CDocumentRenderer renderer(data->System(), settings, {});
    QTemporaryDir folder;
    CPageTempFile page;
    page.SetPath(folder.filePath(CPageTempFile::kPageFileName));
    for (auto _ : state) {
        page.Open();
        if (renderer.RenderAllTestVersions(data->GetTest(), page) != 1) {
            state.SkipWithError("the versions were not composed");
            break;
        }
        page.Close();
    }
    state.SetLabel(QStringLiteral("%1 units, %2 MB composed")
                       .arg(page.GetUnitRecords().GetSize())
                       .arg(static_cast<double>(QFileInfo(page.GetPath()).size()) / 1e6, 0, 'f', 1)
                       .toStdString());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    VersionedTest data;
    if (!data.Make()) {
        std::fprintf(stderr, "The test could not be made.\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_Render26VersionsFromTwoItemBanks", BM_Render26VersionsFromTwoItemBanks,
                                 &data)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
