// Reading and writing a composed test of 200 questions: each question's stored text and its four
// choices normalised and merged into one document, with the label lines and repeated font tables
// of a composed document and a picture in every tenth question; and merging one fragment whose
// font table is very long.
#include "richtext/rtf/FontMerge.h"
#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfText.h"
#include "richtext/rtf/RtfWriter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rtf;

// 200 questions with four choices each give 1000 fragments, all normalised and merged on every
// composition.
constexpr int kQuestions = 200;
constexpr int kChoices = 4;

// The RTF opening of the composed document declares the Times New Roman face as font 88, which
// every label line then uses; fs20 is 10 pt, since RTF sizes are in half-points.
const QString kHeader =
    "\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f88\\froman\\fprq2\\fcharset0 Times "
    "New Roman;}}\\viewkind4\\uc1\\pard\\f88\\fs20 ";
// This prefix repeats that font table without a new \rtf1 group. Compose writes it twice per
// question, giving 400 repeated tables for the merge to meet.
const QString kLinePrefix =
    "{\\fonttbl{\\f88\\froman\\fprq2\\fcharset0 Times New Roman;}}\\viewkind4\\uc1\\pard\\f88\\fs20 ";

// A stored question text: a few sentences in two fonts with some formatting.
QString QuestionText(int n) {
    CharFormat body;
    body.font = Font{"Arial", FontFamily::Swiss, 0, 2};
    body.size = 24;
    CharFormat emphasis = body;
    emphasis.bold = true;
    CharFormat code = body;
    code.font = Font{"Courier New", FontFamily::Modern, 0, 1};
    Paragraph p;
    p.AppendText(QString("Question %1: which of the following statements about caf\u00e9 prices is ").arg(n),
                 body);
    p.AppendText("correct", emphasis);
    p.AppendText(" when the value of ", body);
    p.AppendText("x\u00b2 + y", code);
    p.AppendText(" exceeds the budget of \u20ac 25 \u2014 given the figures below?", body);
    // Only questions 10, 20, …, 200 carry the 4000-byte picture, so 20 of the 200 texts.
    if (n % 10 == 0) {
        Picture picture;
        picture.kind = PictureKind::Png;
        picture.width = 64;
        picture.height = 48;
        picture.goalWidth = 960;
        picture.goalHeight = 720;
        picture.data = QByteArray(4000, '\x42');
        p.content.emplace_back(picture);
    }
    Document d;
    d.paragraphs.push_back(p);
    // A second paragraph makes each question text span two paragraphs.
    Paragraph second;
    second.AppendText("Explain your answer in one sentence.", body);
    d.paragraphs.push_back(second);
    return WriteRtf(d);
}

QString ChoiceText(int n, int c) {
    return PlainTextToRtf(QString("Choice %1 of question %2, a plausible answer").arg(QChar(u'A' + c)).arg(n),
                          "Times New Roman", 12);
}

// questions[n - 1] holds question n's text, and choices[n - 1][c] holds its choice c, both as
// stored RTF.
struct StoredTexts {
    std::vector<QString> questions;
    std::vector<std::vector<QString>> choices;
};

// The texts are built once, on the first call. BM_ComposeFragments calls this before its loop so
// that building them is never timed.
const StoredTexts& Texts() {
    static const StoredTexts texts = [] {
        StoredTexts t;
        for (int n = 1; n <= kQuestions; ++n) {
            t.questions.push_back(QuestionText(n));
            std::vector<QString> choices;
            for (int c = 0; c < kChoices; ++c)
                choices.push_back(ChoiceText(n, c));
            t.choices.push_back(choices);
        }
        return t;
    }();
    return texts;
}

// Keeps what lies between the first '{' and the last '}', so "{\rtf1 x}" becomes "\rtf1 x" and the
// fragment can sit inside the one outer group.
QString Inner(const QString& rtf) {
    return rtf.mid(rtf.indexOf(u'{') + 1, rtf.lastIndexOf(u'}') - rtf.indexOf(u'{') - 1);
}

// The composition: every stored text normalised and merged, its outer braces removed.
QString Compose() {
    const StoredTexts& texts = Texts();
    CFontMerge merge;
    QString document = "{" + kHeader;
    for (int n = 0; n < kQuestions; ++n) {
        QString question;
        // A single CFontMerge serves every fragment of the composition, so the fonts of all 1000
        // fragments meet in one merge.
        CFontMerge::NormaliseFragment(texts.questions[n], question);
        merge.MergeFonts(question);
        // The label uses n + 1, so the first question is labelled "1. Question Name: Q1".
        document += kLinePrefix + QString("\\pard\\plain\\f88\\fs20 %1. Question Name: Q%1\\par ").arg(n + 1);
        document += Inner(question);
        for (int c = 0; c < kChoices; ++c) {
            QString choice;
            CFontMerge::NormaliseFragment(texts.choices[n][c], choice);
            merge.MergeFonts(choice);
            // The hanging indent and tab stop put the letter in the margin; with c = 2 the letter
            // is "C.".
            document +=
                QString("\\fi-900\\li900\\tx540  \\tab %1.\\tab").arg(QChar(u'A' + c)) + Inner(choice);
        }
        document += kLinePrefix + "\\par ";
    }
    // This brace closes the one opened before kHeader.
    return document + "}";
}

// Composed once and cached, so the read, write, merge and plain-text benchmarks all work on the
// same text without timing its making.
const QString& Composed() {
    static const QString composed = Compose();
    return composed;
}

void BM_ComposeFragments(benchmark::State& state) {
    (void)Texts();
    for (auto _ : state)
        benchmark::DoNotOptimize(Compose());
    state.SetLabel(QString("%1 KB composed").arg(Composed().size() / 1024).toStdString());
}
BENCHMARK(BM_ComposeFragments)->Unit(benchmark::kMillisecond);

void BM_ReadComposedDocument(benchmark::State& state) {
    const QString& text = Composed();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadRtf(text));
    // text.size() counts UTF-16 code units of the QString, not encoded bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ReadComposedDocument)->Unit(benchmark::kMillisecond);

void BM_WriteComposedDocument(benchmark::State& state) {
    // The document is read once outside the loop, so only writing is timed.
    const Document document = ReadRtf(Composed());
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteRtf(document));
}
BENCHMARK(BM_WriteComposedDocument)->Unit(benchmark::kMillisecond);

void BM_MergeComposedDocument(benchmark::State& state) {
    for (auto _ : state) {
        CFontMerge merge; // the print view merges each page again with a new numbering
        // MergeFonts changes the string it is given, so each run starts from a new copy of the
        // cached composition.
        QString page = Composed();
        merge.MergeFonts(page);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_MergeComposedDocument)->Unit(benchmark::kMillisecond);

// A fragment whose font table names as many faces as the argument, each used once in the text
// (a pasted document with a huge font table).
QString ManyFontsFragment(int fonts) {
    // With fonts = 2 this gives "{\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset0 Face
    // 0;}{\f1\fnil\fcharset0 Face 1;}}\pard\f0\fs20 text 0 \f1\fs20 text 1 \par}".
    QString fragment = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int n = 0; n < fonts; ++n)
        fragment += QString("{\\f%1\\fnil\\fcharset0 Face %1;}").arg(n);
    fragment += "}\\pard";
    for (int n = 0; n < fonts; ++n)
        fragment += QString("\\f%1\\fs20 text %1 ").arg(n);
    return fragment + "\\par}";
}

void BM_MergeFragmentWithManyFonts(benchmark::State& state) {
    const QString fragment = ManyFontsFragment(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CFontMerge merge;
        QString merged = fragment;
        merge.MergeFonts(merged);
        benchmark::DoNotOptimize(merged);
    }
    // Together with Complexity(), this lets the library fit how the time grows over the four
    // sizes, each four times the last.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MergeFragmentWithManyFonts)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_PlainTextOfComposedDocument(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfToPlainText(Composed()));
}
BENCHMARK(BM_PlainTextOfComposedDocument)->Unit(benchmark::kMillisecond);

} // namespace
