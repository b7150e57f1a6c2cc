// Random and mutated RTF test documents must never crash verification or conversion, and the
// text helpers of the importers must survive any text.
#include "interchange/RtfTestImport.h"
#include "tests/support/FakeServices.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {

// A document made of the pieces the importer cuts at, in random order.
QString RandomDocument(std::mt19937& engine) {
    // Question numbers, type codes, answer letters, the asterisk mark, RTF control words and
    // braces, combined at random so that many documents are malformed.
    static const QStringList pieces = {
        QStringLiteral("1. "),  QStringLiteral("2. "),    QStringLiteral("3. "),   QStringLiteral("11. "),
        QStringLiteral(" TF"),  QStringLiteral(" MC"),    QStringLiteral(" MT"),   QStringLiteral(" FI"),
        QStringLiteral(" ES"),  QStringLiteral("A."),     QStringLiteral("B."),    QStringLiteral("Z."),
        QStringLiteral("*"),    QStringLiteral("\\par"),  QStringLiteral("\\tab"), QStringLiteral("{\\pict"),
        QStringLiteral("\r\n"), QStringLiteral("True"),   QStringLiteral("false"), QStringLiteral("}"),
        QStringLiteral("{"),    QStringLiteral("\\fs24"), QStringLiteral("\\li-"), QStringLiteral("x"),
        QStringLiteral(" "),    QStringLiteral("\\\\"),   QStringLiteral("9"),     QStringLiteral("\\fi")};
    // Indexes run from 0 to size - 1 inclusive.
    std::uniform_int_distribution<int> piece(0, static_cast<int>(pieces.size()) - 1);
    // From 0 to 60 pieces, so an empty document is possible.
    std::uniform_int_distribution<int> length(0, 60);
    QString document;
    for (int i = length(engine); i > 0; --i)
        document += pieces[piece(engine)];
    return document;
}

// A valid document with a few characters replaced, dropped or repeated.
QString MutatedDocument(std::mt19937& engine) {
    // A document with all five question types, including a Matching pair of two MT questions.
    QString document =
        QStringLiteral("1. TF Sky.\\par A.* True\\par B. False\\par 2. MC Pick.\\par A.* one\\par "
                       "B. two\\par 3. MT Dog\\par A. bark\\par 4. MT Cat\\par A. meow\\par "
                       "5. FI Fill.\\par A. it\\par 6. ES Why.\\par");
    std::uniform_int_distribution<int> edits(1, 6);
    for (int i = edits(engine); i > 0; --i) {
        // Rebuilt for each edit because removals and insertions change the size. Six edits of at
        // most 8 characters never come near emptying this text, so the range stays valid.
        std::uniform_int_distribution<int> at(0, static_cast<int>(document.size()) - 1);
        const int position = at(engine);
        switch (engine() % 3) {
        case 0:
            // A printable ASCII character from 32 to 126.
            document[position] = QChar(static_cast<char16_t>(32 + engine() % 95));
            break;
        case 1:
            // Removes 1 to 8 characters. remove clips at the end of the text.
            document.remove(position, 1 + static_cast<int>(engine() % 8));
            break;
        default:
            // Repeats 1 to 8 characters in place by inserting a copy of them.
            document.insert(position, document.mid(position, 1 + static_cast<int>(engine() % 8)));
            break;
        }
    }
    return document;
}

TEST(RtfTestImportFuzzTest, VerificationAndConversionSurviveAnyDocument) {
    testing_support::FakeServices fakes;
    fakes.prompt.AllowOkBoxes();
    // A fixed seed makes every run see the same 3000 documents, so a failing document can be
    // reproduced.
    std::mt19937 engine(1729);
    for (int round = 0; round < 3000; ++round) {
        // Even rounds use random documents and odd rounds use mutated ones.
        QString document = round % 2 == 0 ? RandomDocument(engine) : MutatedDocument(engine);
        CRTFTestImport importer(nullptr, nullptr, nullptr);
        QString verified = document;
        // Verification works on a copy, which it may change. Its result must be 0 or -1, and the
        // copy must end with '}' either way.
        const int result = importer.VerifyRTFTestFormat(verified);
        ASSERT_TRUE(result == 0 || result == -1) << document.toStdString();
        ASSERT_TRUE(verified.endsWith(u'}'));
        // Conversion runs on whatever the document holds, verified or not; each step moves on.
        int n = 1;
        // Starting from kMoreQuestions makes the loop run at least once.
        int status = CRTFTestImport::kMoreQuestions;
        QStringView rest(verified);
        // The 100-step bound stops the loop should conversion keep reporting more questions.
        for (int step = 0; step < 100 && status == CRTFTestImport::kMoreQuestions; ++step) {
            const int before = n;
            CRTFTestImport::Converted out;
            status = importer.ConvertQuestion(n, out, rest);
            if (status == CRTFTestImport::kMoreQuestions) {
                // Each step that reports more questions must advance n, so conversion cannot
                // repeat a question.
                ASSERT_GT(n, before) << document.toStdString();
            }
        }
        QString sized = document;
        // Only the absence of a crash is checked; the resized text is not examined.
        CTestImporter::SetFontSizes(sized, 20);
        const QString stripped = CTestImporter::StripIndents(document);
        // Stripping indents may only remove text, never add it.
        ASSERT_LE(stripped.size(), document.size());
    }
}

} // namespace
