// Composing a generated test of 200 questions (Multiple-Choice with four choices, True-False,
// Matching with four pairs, Essay and Fill-In in turn, a picture in every tenth question) with its
// key: by the composer into one string, and by the renderer into a page file with one unit per
// question, the way printing and export compose a test version.
#include "bench/SampleQuestionText.h"
#include "model/BankSystemServices.h"
#include "model/Question.h"
#include "model/SelectionCriteria.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "richtext/rtf/DocumentRenderer.h"
#include "richtext/rtf/PageTempFile.h"
#include "richtext/rtf/RtfComposer.h"
#include "richtext/rtf/RtfText.h"
#include "richtext/rtf/RtfWriter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kQuestions = 200;
// The sections composed for every question: its text, its choices, its correct answer and the
// version header. The composing benchmark adds its own numbering flags to this mask, and the
// rendering benchmark passes it as the test section mask.
constexpr int kTestMask = CRTFComposer::kQuestionText | CRTFComposer::kChoices |
                          CRTFComposer::kCorrectAnswer | CRTFComposer::kVersionHeader;

// The text carries an accented letter and a euro sign, so the written RTF has to hold characters
// beyond ASCII. StoredQuestionText adds a picture whenever n % 10 == 0, which gives 20 pictures
// among the 200 questions.
QString StoredText(int n) {
    return bench::StoredQuestionText(
        n, QString("Question %1: which of the following statements about caf\u00e9 prices is ").arg(n),
        " when the budget of \u20ac 25 is exceeded?");
}

// Wraps a plain string as RTF in Times New Roman, 12 point, for the true and false texts, the
// choices, the stimuli and the responses.
QString Plain(const QString& text) {
    return rtf::PlainTextToRtf(text, "Times New Roman", 12);
}

std::unique_ptr<CQuestion> MakeQuestion(int n) {
    // Multiple-Choice appears twice in the six slots, so n % 6 picks it for a third of the
    // questions. For example, n = 7 gives 7 % 6 = 1, True-False, and n = 9 gives 3, Matching.
    static const int kTypes[] = {kMultipleChoiceType, kTrueFalseType,    kMultipleChoiceType,
                                 kMatchingType,       kEssayProblemType, kFillInType};
    const int type = kTypes[n % 6];
    auto question = std::make_unique<CQuestion>(type);
    question->SetName(QString("Question %1").arg(n, 4, 10, QChar(u'0')));
    question->SetItemBankIndex(1);
    question->SetObjectiveIndex(1);
    // FetchItemBankQuestion finds a question in Questions() by this index, so it must equal the
    // question's position n in that vector.
    question->SetQuestionIndex(n);
    question->SetText(StoredText(n));
    if (type == kTrueFalseType) {
        question->SetTrueText(Plain("True"));
        question->SetFalseText(Plain("False"));
        question->SetAnswer(1);
    } else if (type == kMultipleChoiceType) {
        for (int c = 0; c < 4; ++c)
            question->AnswersList() << Plain(QString("Choice %1, a plausible answer").arg(QChar(u'A' + c)));
        question->SetChoiceCount(4);
        // Sets a single bit, placed by n % 4. For example, n = 6 gives 1 << 2 = 4.
        question->SetAnswer(1 << (n % 4));
    } else if (type == kMatchingType) {
        // Matching gets four stimuli and four responses, so its pair count and its choice count
        // are both 4.
        for (int r = 0; r < 4; ++r) {
            question->StimuliList() << Plain(QString("Item %1").arg(r + 1));
            question->AnswersList() << Plain(QString("Response %1").arg(QChar(u'A' + r)));
        }
        question->SetPairCount(4);
        question->SetChoiceCount(4);
    }
    return question;
}

const std::vector<std::unique_ptr<CQuestion>>& Questions() {
    // Built once, on the first call, and shared by both benchmarks and by BenchItemBanks. Its
    // construction is never timed inside a benchmark loop.
    static const auto questions = [] {
        std::vector<std::unique_ptr<CQuestion>> all;
        for (int n = 0; n < kQuestions; ++n)
            all.push_back(MakeQuestion(n));
        return all;
    }();
    return questions;
}

// Answers the renderer's item-bank requests from the questions in memory, so the rendering never
// opens a database.
class BenchItemBanks final : public IBankSystem {
public:
    // Copies all of the matching question into the requested one. The index must lie from 0 to
    // kQuestions - 1, because it is used directly as a vector position.
    int FetchItemBankQuestion(CTestQuestion*, CQuestion& question, int, int) override {
        question.CopyFrom(*Questions()[static_cast<std::size_t>(question.GetQuestionIndex())],
                          CQuestion::kCopyAll);
        return 1;
    }
    // There is no current test, and both criteria calls return one shared default object.
    CTest* GetCurrentTest() override { return nullptr; }
    CSelectionCriteria& GetItemBankViewCriteria() override { return criteria; }
    CSelectionCriteria& GetQuestionViewCriteria() override { return criteria; }
    CSelectionCriteria criteria;
};

void BM_ComposeQuestions(benchmark::State& state) {
    const auto& questions = Questions();
    qsizetype size = 0;
    for (auto _ : state) {
        QString out;
        CRTFComposer composer;
        composer.SetOutput(&out);
        composer.SetFlags(kTestMask | CRTFComposer::kNumberInFront | CRTFComposer::kTestNumbering);
        composer.SetFont("Courier New", 11);
        composer.AppendDocumentHeader();
        // A Matching question takes one number for each pair, so after a Matching question with 4
        // pairs the next question is numbered 4 higher; every other type advances the number by 1.
        int number = 1;
        for (const auto& question : questions) {
            composer.SetQuestion(question.get());
            composer.SetNumber(number);
            composer.ComposeQuestion();
            number += question->GetType() == kMatchingType ? question->GetPairCount() : 1;
        }
        // Only the last iteration's size is kept. The label shows it in whole kilobytes, because
        // size / 1024 is integer division.
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel(QString("%1 KB composed").arg(size / 1024).toStdString());
}
BENCHMARK(BM_ComposeQuestions)->Unit(benchmark::kMillisecond);

void BM_RenderTestVersionToPageFile(benchmark::State& state) {
    // The one-version test is built before the timed loop, with question n placed at position n +
    // 1 of version 0.
    CTest test;
    test.SetVersionCount(1);
    for (int n = 0; n < kQuestions; ++n) {
        auto entry = std::make_unique<CTestQuestion>();
        entry->InitFromQuestion(*Questions()[static_cast<std::size_t>(n)], true);
        entry->SetVersionPosition(0, n + 1);
        // Only Multiple-Choice and Matching entries get an order string for their four choices,
        // and a Multiple-Choice entry's version answer is copied from its base answer.
        if (entry->GetType() == kMultipleChoiceType) {
            entry->AppendVersionOrder("ABCD;", true);
            entry->SetVersionAnswer(0, entry->GetBaseAnswer());
        } else if (entry->GetType() == kMatchingType) {
            entry->AppendVersionOrder("ABCD;", true);
        }
        test.AddTestQuestion(std::move(entry), -1);
    }
    BenchItemBanks banks;
    CCompositionSettings settings;
    settings.testSectionMask = kTestMask;
    CDocumentRenderer renderer(banks, settings, {});
    QTemporaryDir folder;
    CPageTempFile page;
    // The page file lives in the temporary folder and is removed together with that folder.
    page.SetPath(folder.filePath("KV1188.TMP"));
    for (auto _ : state) {
        // Every iteration reopens the page file, renders version 0 into it, and closes it. The
        // renderer returns 1 on success.
        page.Open();
        if (renderer.CheckAndRenderTestVersion(test, 0, page, true) != 1)
            state.SkipWithError("rendering failed");
        page.Close();
    }
    // Counts the unit records left by the last rendering, which is one unit for each question.
    state.SetLabel(QString("%1 units").arg(page.GetUnitRecords().GetSize()).toStdString());
}
BENCHMARK(BM_RenderTestVersionToPageFile)->Unit(benchmark::kMillisecond);

} // namespace
