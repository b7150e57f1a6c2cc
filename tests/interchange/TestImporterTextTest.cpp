// The importers' RTF text helpers: indents removed and font sizes rewritten as whole control words.
#include "interchange/RtfConversion.h"
#include "interchange/TestImporter.h"
#include "tests/support/PrintQString.h"

#include <gtest/gtest.h>

namespace {

TEST(TestImporterTextTest, IndentsAreRemovedAsWholeControlWords) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"\\fi-360\\li720", ""},
        {"\\pard\\fi-360\\li720 Text\\par", "\\pard Text\\par"},
        // A shorter token of the same word never eats the start of a longer one.
        {"\\li1 a\\li1440 b", "ab"},
        {"\\li1440 b\\li1 a", "ba"},
        {"\\fi-1\\fi-1440 x", "x"},
        // Other control words that start with the same letters stay.
        {"\\lin720\\lisa20\\field x", "\\lin720\\lisa20\\field x"},
        // Without a parameter the word is not an indent.
        {"\\li \\fi x", "\\li \\fi x"},
        // The blank ending the indent stays when the control word before it needs it.
        {"\\b\\li720 Bold", "\\b Bold"},
        {"word\\li720 more", "wordmore"},
        // An escaped backslash starts no control word.
        {"\\\\li720 literal", "\\\\li720 literal"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTestImporter::StripIndents(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected))
            << c.text;
}

TEST(TestImporterTextTest, FontSizesAreRewrittenAsWholeControlWords) {
    struct Case {
        const char* text;
        int halfPoints;
        const char* expected;
    } cases[] = {
        {"\\fs24 a\\fs20 b", 20, "\\fs20 a\\fs20 b"},
        {"\\fs24 a\\fs20 b", 24, "\\fs24 a\\fs24 b"},
        // A longer size is rewritten whole, never from its start.
        {"\\fs24 a\\fs240 b", 20, "\\fs20 a\\fs20 b"},
        {"\\fs2 a\\fs24 b\\fs2400 c", 22, "\\fs22 a\\fs22 b\\fs22 c"},
        // "\fs" without a digit is left alone.
        {"\\fsmilli x\\fs", 20, "\\fsmilli x\\fs"},
        {"\\\\fs24 literal", 20, "\\\\fs24 literal"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        CTestImporter::SetFontSizes(text, c.halfPoints);
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.text;
    }
}

TEST(TestImporterTextTest, LineBreaksAreNormalised) {
    QString text = QStringLiteral("a\vb\r\tc");
    CTestImporter::NormalizeLineBreaks(text);
    EXPECT_EQ(text, QStringLiteral("a\r\nb  c"));
}

TEST(TestImporterTextTest, WithoutAConversionControlTextsPassUnchanged) {
    const CTestImporter importer(nullptr, nullptr);
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Hello\\par}");
    EXPECT_EQ(importer.NormalizeRtf(rtf), rtf);
    EXPECT_EQ(importer.RtfToPlainText(rtf), QString());
    // Without preferences the header names the default face and size (10 points).
    EXPECT_EQ(importer.GetDefaultSize(), 20);
    EXPECT_TRUE(importer.GetRtfHeader().contains(QStringLiteral("{\\f0 Times New Roman;}")));
    EXPECT_TRUE(importer.GetRtfHeader().endsWith(QStringLiteral("\\fs20 \\b0 ")));
}

TEST(TestImporterTextTest, TheConversionControlRendersAndExtractsText) {
    CRtfModelConversion conversion(QStringLiteral("Arial"), 12);
    const CTestImporter importer(nullptr, &conversion);
    const QString rtf = QStringLiteral("{\\rtf1\\ansi Hello \\b world\\b0\\par}");
    const QString normal = importer.NormalizeRtf(rtf);
    EXPECT_TRUE(normal.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252"))) << normal.toStdString();
    EXPECT_EQ(importer.RtfToPlainText(normal).trimmed(), QStringLiteral("Hello world"));
    EXPECT_EQ(importer.RtfToPlainText(rtf).trimmed(), QStringLiteral("Hello world"));
}

} // namespace
