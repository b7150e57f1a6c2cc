// How the readers of large import files and the HTML export grow with the number of items: a Talent
// Bridge file and an RTF test document of 1000 to 8000 questions read question by question, and a
// page of 1000 to 8000 sound clips of one name exported as HTML. Each benchmark prints its time per
// item, which should stay flat as the count doubles.
#include "interchange/RtfTestImport.h"
#include "interchange/TalentBridgeImport.h"
#include "richtext/rtf/MediaObject.h"
#include "richtext/rtf/RtfDocument.h"
#include "richtext/rtf/RtfToHtml.h"
#include "tests/support/FakeServices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// A Talent Bridge file in the bold style: numbered questions with four choices, a picture in
// every tenth, then the answer key.
QString TalentBridgeFile(int questions) {
    // The first RTF group holds the questions, each line ending in CR LF, and the second group
    // holds the answer key.
    QString text = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24\r\n");
    for (int n = 1; n <= questions; ++n) {
        // Both %1 markers take the same n: the bold question number, then the sample number in the
        // text.
        text += QStringLiteral("\\pard{\\b %1.}\\tab Which statement about sample %1 is true?").arg(n);
        if (n % 10 == 0)
            text += QStringLiteral(" {\\pict\\pngblip\\picw4\\pich4 89504e470d0a1a0a\r\n0000000d}");
        text += QStringLiteral("\\par\\pard\r\n");
        // Each question has four choices, A to D. Each choice is a bold letter, a tab, and a text
        // that names the choice index and the question.
        for (int c = 0; c < 4; ++c)
            text +=
                QStringLiteral("{\\b %1.}\\tab choice %2 of %3\\par\r\n").arg(QChar(u'A' + c)).arg(c).arg(n);
    }
    text += QStringLiteral("}\r\n{\\rtf1\\ansi\\pard ");
    for (int n = 1; n <= questions; ++n)
        text += QStringLiteral("{\\b %1.}\\tab {\\b %2}\\par ").arg(n).arg(QChar(u'A' + n % 4));
    return text + u'}';
}

// An RTF test document: Multiple-Choice, True-False and Fill-In questions in turn.
QString RtfTestDocument(int questions) {
    QString text = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\fs20 ");
    for (int n = 1; n <= questions; ++n) {
        // The type follows n % 3: question 1 is True-False, question 2 is Fill-In (the default
        // branch) and question 3 is Multiple-Choice.
        switch (n % 3) {
        case 0:
            text +=
                QStringLiteral("%1. MC Which value of x solves equation %1?\\par A.* one\\par B. two\\par "
                               "C. three\\par D. four\\par ")
                    .arg(n);
            break;
        case 1:
            text += QStringLiteral(
                        "%1. TF Statement %1 holds for every sample.\\par A.* True\\par B. False\\par ")
                        .arg(n);
            break;
        default:
            text += QStringLiteral("%1. FI The answer to item %1 is ____.\\par A. forty-two\\par ").arg(n);
            break;
        }
    }
    return text + u'}';
}

// A document of the given number of sound clips, all named "clip.wav".
rtf::Document ClipDocument(int clips) {
    rtf::Document document;
    rtf::Paragraph paragraph;
    // One encoded clip is copied into the paragraph clips times, so every object carries the same
    // name.
    const rtf::Object clip = *rtf::EncodeMedia({rtf::MediaKind::Sound, "clip.wav", QByteArray("RIFF")});
    for (int n = 0; n < clips; ++n)
        paragraph.content.emplace_back(clip);
    document.paragraphs.push_back(paragraph);
    return document;
}

// Prints the total time in milliseconds and the time per item in microseconds. For example,
// 8,000,000 ns for 1000 items prints 8.0 ms and 8.00 us per item.
void Report(const char* what, int items, qint64 elapsedNs) {
    std::printf("%s, %d items: %.1f ms, %.2f us per item\n", what, items, elapsedNs / 1e6,
                elapsedNs / 1e3 / items);
}

void BM_ReadTalentBridge(benchmark::State& state) {
    testing_support::FakeServices fakes;
    fakes.prompt.AllowOkBoxes();
    // The question count comes from the Arg values, from 1000 to 8000, and each count doubles the
    // one before.
    const int items = static_cast<int>(state.range(0));
    const QString text = TalentBridgeFile(items);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CTalentBridgeImport importer(nullptr, nullptr, nullptr);
        // BeginReading returns 0 when it accepts the file; any other value stops the benchmark.
        if (importer.BeginReading(text) != 0) {
            state.SkipWithError("the file was refused");
            return;
        }
        int read = 0;
        CTalentBridgeImport::Read question;
        // Reads until the result is anything other than 1. The question is reset each time, so
        // nothing carries over into the next read.
        while (importer.ReadNextQuestion(text, question) == 1) {
            ++read;
            question = {};
        }
        if (read != items) {
            state.SkipWithError("not every question was read");
            return;
        }
        Report("Talent Bridge read", items, timer.nsecsElapsed());
    }
}
// Runs once for each count, because the printed time per item is compared across the four counts.
BENCHMARK(BM_ReadTalentBridge)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ReadRtfTestDocument(benchmark::State& state) {
    testing_support::FakeServices fakes;
    fakes.prompt.AllowOkBoxes();
    const int items = static_cast<int>(state.range(0));
    const QString original = RtfTestDocument(items);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CRTFTestImport importer(nullptr, nullptr, nullptr);
        // A fresh copy is made in each iteration, because VerifyRTFTestFormat takes the document
        // by non-const reference.
        QString document = original;
        if (importer.VerifyRTFTestFormat(document) != 0) {
            state.SkipWithError("the document was refused");
            return;
        }
        // ConvertQuestion moves this view forward through the copy, so the copy has to outlive the
        // loop.
        QStringView rest(document);
        int n = 1;
        int converted = 0;
        int status = CRTFTestImport::kMoreQuestions;
        while (status == CRTFTestImport::kMoreQuestions) {
            CRTFTestImport::Converted out;
            status = importer.ConvertQuestion(n, out, rest);
            // A question counts as converted only when ConvertQuestion gives it a nonzero type.
            converted += out.type != 0 ? 1 : 0;
        }
        if (converted != items) {
            state.SkipWithError("not every question was converted");
            return;
        }
        Report("RTF test document read", items, timer.nsecsElapsed());
    }
}
BENCHMARK(BM_ReadRtfTestDocument)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ExportClipsAsHtml(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const rtf::Document document = ClipDocument(items);
    for (auto _ : state) {
        QTemporaryDir folder;
        // The audio folder is created before the timer starts, so making it is not included in the
        // measured time.
        QDir(folder.path()).mkdir(CRtfToHtml::kAudioFolder);
        QElapsedTimer timer;
        timer.start();
        CRtfToHtml converter(folder.path());
        bool ok = true;
        const QString page = converter.ToHtml(document, QStringLiteral("Clips"), QStringLiteral("clips"), ok);
        // Passes only when the page names "clip (N).wav" with N equal to the clip count. For
        // example, 1000 clips require "clip (1000).wav", so every repeated clip must have been
        // given its own numbered name.
        if (!ok || !page.contains(QStringLiteral("clip (%1).wav").arg(items))) {
            state.SkipWithError("the clips were not written");
            return;
        }
        Report("HTML export of clips of one name", items, timer.nsecsElapsed());
    }
}
BENCHMARK(BM_ExportClipsAsHtml)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
