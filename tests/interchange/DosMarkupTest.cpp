/*
 * Checks ConvertDOSMarkup, which turns text carrying DOS control bytes for bold, underline,
 * superscript and subscript into RTF. Most tests read the RTF back with rtf::ReadRtf and flatten
 * it through Describe, so each case compares against one short literal. Other tests look at the
 * RTF header and font choice directly, at empty input, and at random mixes of markup. For those
 * mixes, the plain text must equal the input with the markup removed and line ends normalized.
 */
#include "interchange/DosMarkup.h"

#include "DosFixtures.h"
#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfText.h"

#include <gtest/gtest.h>

namespace {

// The four markup bytes as these tests use them; in every case the same byte both opens and closes
// its effect.
constexpr char kSup = '\x18';
constexpr char kSub = '\x19';
constexpr char kBold = '\x02';
constexpr char kUnder = '\x15';

// The text of the converted document with each run's effects: "[b]" bold, "[u]" underline,
// "[^]" superscript, "[_]" subscript, "|" between paragraphs.
QString Describe(const QString& dosText) {
    // A worked example: "a \x02word\x02 b" reads back as the runs "a ", bold "word" and " b",
    // which gives "a [b]word b". Inline items that are not runs add nothing.
    const rtf::Document document = rtf::ReadRtf(ConvertDOSMarkup(dosText));
    QString out;
    for (const rtf::Paragraph& paragraph : document.paragraphs) {
        if (!out.isEmpty())
            out += u'|';
        for (const rtf::Inline& item : paragraph.content) {
            const auto* run = std::get_if<rtf::Run>(&item);
            if (!run)
                continue;
            // The marks are always built in the order b, u, ^, _, so a run that is both bold and
            // underlined shows as "[bu]" and never as "[ub]".
            QString marks;
            if (run->format.bold)
                marks += "b";
            if (run->format.underline)
                marks += "u";
            if (run->format.vertical == rtf::VerticalPosition::Superscript)
                marks += "^";
            if (run->format.vertical == rtf::VerticalPosition::Subscript)
                marks += "_";
            out += marks.isEmpty() ? run->text : "[" + marks + "]" + run->text;
        }
    }
    return out;
}

// fromLatin1 maps each byte to the QChar with the same code, so the control bytes reach the
// converter unchanged.
QString Dos(const char* text) {
    return QString::fromLatin1(text);
}

TEST(DosMarkup, PairsFormatTheTextBetweenThem) {
    struct Case {
        QString dos;
        const char* expected;
    };
    // The vertical position holds one value, so in the nested superscript/subscript cases the
    // outer effect covers all three letters and no inner run is left. A pair also spans a CRLF,
    // which leaves both paragraphs bold. The last case passes the length 7 so that the trailing
    // NUL is part of the input.
    const Case cases[] = {
        {Dos("a \x02word\x02 b"), "a [b]word b"},
        {Dos("x\x18"
             "2\x18 + H\x19"
             "2\x19O"),
         "x[^]2 + H[_]2O"},
        {Dos("\x02"
             "bo\x18ld\x18 end\x02"),
         "[b]bo[b^]ld[b] end"},
        {Dos("\x15under \x02"
             "both\x02\x15"),
         "[u]under [bu]both"},
        {Dos("plain \x15 text"), "plain  text"},
        {Dos("\x02"
             "a\x15"
             "b\x02"
             "c\x15"),
         "abc"}, // a closing character of another pair opens one
        {Dos("\x18"
             "a\x19"
             "b\x19"
             "c\x18"),
         "[^]abc"}, // the outer pair is applied last
        {Dos("\x19"
             "a\x18"
             "b\x18"
             "c\x19"),
         "[_]abc"},
        {Dos("line one\r\n\x02line\r\ntwo\x02"), "line one|[b]line|[b]two"},
        // Tab and vertical tab (a line break) stay; the controls no RTF or XML can carry go.
        {Dos("a\tb\x01\x1A"), "a\tb"},
        {QString::fromLatin1("x\vy\x0C\x1Fz\x00", 7), "x\vyz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(c.dos), c.expected) << c.dos.toStdString();
}

TEST(DosMarkup, EmptyTextGivesEmptyString) {
    // Only the truly empty string gives empty output; a lone unclosed bold byte still yields an
    // RTF document.
    EXPECT_EQ(ConvertDOSMarkup(QString()), QString());
    EXPECT_TRUE(rtf::IsRtf(ConvertDOSMarkup(QString(QChar(kBold)))));
}

TEST(DosMarkup, WritesRtfInTheConversionFont) {
    // \fs counts half-points, so the default is 10 points, and the 12-point request below reads
    // back as 24. The é is written as the RTF escape of its code, while the plain text keeps it.
    const QString rtfText = ConvertDOSMarkup(QString::fromUtf8("caf\u00e9 \x02ok\x02"));
    EXPECT_TRUE(rtfText.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtfText.contains("Courier New;"));
    EXPECT_TRUE(rtfText.contains("\\fs20"));
    EXPECT_TRUE(rtfText.contains("caf\\'e9"));
    EXPECT_EQ(rtf::RtfToPlainText(rtfText), QString::fromUtf8("caf\u00e9 ok"));

    const rtf::Document document = rtf::ReadRtf(ConvertDOSMarkup("x", "Arial", 12));
    const auto& run = std::get<rtf::Run>(document.paragraphs.at(0).content.at(0));
    EXPECT_EQ(run.format.font.face, "Arial");
    EXPECT_EQ(run.format.size, 24);
}

TEST(DosMarkup, AnyMixOfMarkupGivesReadableRtfWithoutTheMarkup) {
    dos_fixture::Mutator mutator(99);
    // The pieces are only markup, two letters, a space, CR and LF, so the inputs mix stray
    // openers, unclosed pairs and split line ends in any order.
    const char pieces[] = {kSup, kSub, kBold, kUnder, 'a', 'b', ' ', '\r', '\n'};
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int length = mutator.Below(200);
        for (int k = 0; k < length; ++k)
            text += QChar(pieces[mutator.Below(static_cast<int>(sizeof pieces))]);
        const QString plain = rtf::RtfToPlainText(ConvertDOSMarkup(text));
        for (const char markup : {kSup, kSub, kBold, kUnder})
            EXPECT_FALSE(plain.contains(QChar(markup)));
        // Line breaks are taken where they stand, before the markup goes.
        QString expected = text;
        // Example: "\r\x02\n" becomes "\n\x02\n", then "\n\n", then "\r\n\r\n", which counts two
        // breaks rather than one CRLF.
        expected.replace("\r\n", "\n").replace('\r', '\n');
        expected.remove(QChar(kSup)).remove(QChar(kSub)).remove(QChar(kBold)).remove(QChar(kUnder));
        // The plain text read from the RTF separates paragraphs with CRLF, so the expectation is
        // put back into that form.
        expected.replace('\n', "\r\n");
        // Empty input converts to an empty string, not to an RTF document, so its plain text is
        // empty too.
        EXPECT_EQ(plain, text.isEmpty() ? QString() : expected);
    }
    // Deep nesting of alternating pairs stays linear: 20000 openings, then their closings.
    QString deep;
    for (int k = 0; k < 10000; ++k)
        deep += QString(QChar(kBold)) + QChar(kUnder);
    deep += "x";
    // The closings come as underline then bold, the reverse of each opening pair, which leaves
    // only "x" with both effects.
    for (int k = 0; k < 10000; ++k)
        deep += QString(QChar(kUnder)) + QChar(kBold);
    EXPECT_EQ(Describe(deep), "[bu]x");
}

} // namespace
