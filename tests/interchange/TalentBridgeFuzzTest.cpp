// Random Talent Bridge texts must never crash the layout checks or the reading of the questions.
#include "interchange/TalentBridgeImport.h"
#include "tests/support/FakeServices.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {

// A file the reader accepts, in the bold numbering style: two questions, the second with a picture
// group in its text and only one choice, then a second RTF document holding the key. Odd rounds
// where round % 4 == 1 mutate this one.
const QString kBoldFile = QStringLiteral(
    "{\\rtf1\\ansi \\pard{\\b 1.}\\tab One?\\par\\pard {\\b A.}\\tab a\\par {\\b B.}\\tab b\\par "
    "\\pard{\\b 2.}\\tab Two {\\pict 00}?\\par\\pard {\\b A.}\\tab c\\par}{\\rtf1 {\\b 1.}\\tab {\\b B}\\par "
    "{\\b 2.}\\tab {\\b A}\\par}");
// The same two questions in the plain style, where the number is followed by \b0 and each key
// letter by \b. Odd rounds where round % 4 == 3 mutate this one.
const QString kPlainFile =
    QStringLiteral("{\\rtf1\\ansi \\pard 1.\\b0\\tab One?\\par\\pard A.\\b0\\tab a\\par B.\\b0\\tab b\\par "
                   "\\pard 2.\\b0\\tab Two?\\par\\pard A.\\b0\\tab c\\par}{\\rtf1 1.\\b0\\tab\\b B\\par "
                   "2.\\b0\\tab\\b \nA\\par}");

TEST(TalentBridgeFuzzTest, ReadingSurvivesAnyText) {
    testing_support::FakeServices fakes;
    fakes.prompt.AllowOkBoxes();
    // Fragments of both numbering styles, picture groups, braces, paragraph control words, a
    // cut-off control word, line breaks and a vertical tab. Random runs of them reach both the
    // layout checks and the question reader.
    static const QStringList pieces = {QStringLiteral("{\\rtf1"),
                                       QStringLiteral("{\\b 1.}\\tab"),
                                       QStringLiteral("{\\b 2.}\\tab"),
                                       QStringLiteral("{\\b A.}\\tab "),
                                       QStringLiteral("{\\b B.}\\tab "),
                                       QStringLiteral("1.\\b0\\tab"),
                                       QStringLiteral("2.\\b0\\tab"),
                                       QStringLiteral("A.\\b0\\tab "),
                                       QStringLiteral("1.\\b0\\tab\\b "),
                                       QStringLiteral(" {\\b "),
                                       QStringLiteral("\\par"),
                                       QStringLiteral("\\pard"),
                                       QStringLiteral("{\\pict"),
                                       QStringLiteral("}"),
                                       QStringLiteral("\\sb"),
                                       QStringLiteral("\\par\\pard\\s0\\ql\\widctlpar\\f1\\"),
                                       QStringLiteral("\\widctlpar"),
                                       QStringLiteral("B"),
                                       QStringLiteral(" "),
                                       QStringLiteral("\r\n"),
                                       QStringLiteral("x9"),
                                       QStringLiteral("\v")};
    // A fixed seed, so a text that fails is produced again on every run.
    std::mt19937 engine(4242);
    std::uniform_int_distribution<int> piece(0, static_cast<int>(pieces.size()) - 1);
    std::uniform_int_distribution<int> length(0, 80);
    int readable = 0;
    for (int round = 0; round < 3000; ++round) {
        QString text;
        // Even rounds build text from 0 to 80 random pieces, so the empty text is among them. Odd
        // rounds start from a readable file and change it.
        if (round % 2 == 0) {
            for (int i = length(engine); i > 0; --i)
                text += pieces[piece(engine)];
        } else {
            // A readable file with pieces put in at random places.
            text = round % 4 == 1 ? kBoldFile : kPlainFile;
            // One to four insertions. The position is taken modulo the text size, which is never
            // zero here because both fixtures are non-empty.
            for (int i = 1 + static_cast<int>(engine() % 4); i > 0; --i)
                text.insert(static_cast<int>(engine() % static_cast<unsigned>(text.size())),
                            pieces[piece(engine)]);
        }
        // The importer gets no views, system or conversion. The rounds only call BeginReading and
        // ReadNextQuestion.
        CTalentBridgeImport importer(nullptr, nullptr, nullptr);
        // A nonzero result is a refused layout. Such a text has been handled without a crash and
        // needs no reading.
        if (importer.BeginReading(text) != 0)
            continue;
        ++readable;
        CTalentBridgeImport::Read read;
        // Status 1 means a question was read, and the loop stops at the first other value. The
        // 200-step cap turns an endless read into the failure checked below instead of a hang.
        int status = 1;
        for (int step = 0; step < 200 && status == 1; ++step) {
            // Cleared before each call, so the choice count checked belongs to this step alone.
            read = {};
            status = importer.ReadNextQuestion(text, read);
            // Only -1, 0 and 1 are allowed as results. A question never holds more than 26
            // choices.
            ASSERT_TRUE(status >= -1 && status <= 1);
            ASSERT_LE(read.choices.size(), 26);
        }
        // A status still at 1 after 200 steps means the reader kept reporting questions that never
        // ran out.
        ASSERT_NE(status, 1) << "reading did not end: " << text.toStdString();
    }
    // The mutated files reach the reading loop, not only the layout checks.
    EXPECT_GT(readable, 0);
}

} // namespace
