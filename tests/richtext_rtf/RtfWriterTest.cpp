/*
 * Tests the RTF writer: the exact header and body it writes for a simple document, and that
 * control words are written only when the format changes. It also covers text escaping, font
 * entries without nested groups, and the groups written for pictures and objects. The round trips
 * check that reading what the writer produced gives back the same Document, both for the sample
 * model and for documents the reader built from RTF text.
 */
#include "richtext/rtf/RtfWriter.h"

#include "richtext/rtf/RtfReader.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace rtf;
using namespace rtf_testing;

namespace {

Document OneLine(const QString& text, const CharFormat& format) {
    Document d;
    Paragraph p;
    p.AppendText(text, format);
    d.paragraphs.push_back(p);
    return d;
}

TEST(RtfWriter, WritesTheShapeOfTheRichEditControl) {
    CharFormat arial;
    arial.font = Font{"Arial", FontFamily::Swiss, 0, 0};
    arial.size = 20;
    EXPECT_EQ(WriteRtf(OneLine("Hello", arial)),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
              "\\viewkind4\\uc1\\pard\\f0\\fs20 Hello\\par\r\n}\r\n");
    // An empty document still has a \pard, a size and a paragraph mark.
    const QString empty =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fcharset0 Times New "
        "Roman;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs24\\par\r\n}\r\n";
    // A document with no paragraphs, and one read from empty input, both fall back to 12-point
    // Times New Roman.
    EXPECT_EQ(WriteRtf(Document()), empty);
    EXPECT_EQ(WriteRtf(ReadRtf("")), empty);
}

TEST(RtfWriter, WritesOnlyWhatChanges) {
    const QString rtf = WriteRtf(RichSample());
    // Paragraph format controls are written only at a \pard, and a \pard only when the format
    // differs from the previous paragraph's.
    EXPECT_EQ(rtf.count("\\pard"), 4) << "paragraphs 4 and 5 share their format";
    EXPECT_EQ(rtf.count("\\par\r\n"), 5);
    EXPECT_TRUE(
        rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n\\viewkind4"));
    EXPECT_TRUE(rtf.contains(
        "\\pard\\fi-540\\li540\\ri120\\sb60\\sa240\\tx540\\tqc\\tx4000\\tqr\\tx6000\\tqdec\\tx8000"
        "\\f0\\fs20 1."));
    EXPECT_TRUE(rtf.contains("\\cf1\\b  bold red\\cf0\\fs28\\b0\\i\\ul\\strike  styled"));
    // A document with no colours gets no colour table.
    EXPECT_FALSE(WriteRtf(OneLine("x", CharFormat())).contains("colortbl")) << "no colour, no colour table";
}

TEST(RtfWriter, EscapesText) {
    CharFormat format;
    const QString rtf = WriteRtf(
        OneLine(QString::fromUtf16(u"{a}\\b\tc\vd caf\u00e9 \u20ac\u2014\u03a9\u4e2d\uff01\u007f"), format));
    EXPECT_TRUE(rtf.contains(
        QString("\\fs24\\{a\\}\\\\b\\tab c\\line d caf\\'e9 \\'80\\'97\\u937?\\u20013?\\u-255?\\'7f\\par")))
        << rtf.toStdString();
}

TEST(RtfWriter, WritesFontEntriesWithoutNestedGroups) {
    const QString rtf = WriteRtf(RichSample());
    const qsizetype table = rtf.indexOf("{\\fonttbl");
    const qsizetype end = rtf.indexOf("}}", table);
    ASSERT_GE(table, 0);
    // 9 is the length of "{\fonttbl". The end is moved past one brace so that the last entry's
    // closing brace is kept.
    const QString entries = rtf.mid(table + 9, end + 1 - table - 9);
    EXPECT_EQ(entries, "{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}{\\f1\\froman\\fprq2\\fcharset2 Symbol;}"
                       "{\\f2\\froman\\fcharset0 Times New Roman;}");
    // Each entry must be one group: \f with a number, control words, a space and a face, with no
    // braces or semicolons inside before the closing ";}".
    static const QRegularExpression entry("\\{\\\\f\\d+(\\\\[a-z]+\\d*)+ [^{};]*;\\}");
    EXPECT_EQ(entries.count(entry), 3);
}

TEST(RtfWriter, WritesPicturesAndObjectsAsGroups) {
    const QString rtf = WriteRtf(RichSample());
    EXPECT_TRUE(
        rtf.contains("{\\pict\\pngblip\\picw2\\pich3\\picwgoal30\\pichgoal45\r\n89504e470d0a1a0a00ff}"));
    EXPECT_TRUE(rtf.contains("{\\pict\\dibitmap0\\picscalex50\\picscaley75\\picw2"));
    EXPECT_TRUE(rtf.contains("{\\pict\\wmetafile8\\picw2"));
    EXPECT_TRUE(
        rtf.contains("{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1200\\objh800{\\*\\objdata\r\n"
                     "0105000002000000}{\\result{\\pict\\wmetafile8"));
    // An object with no size or data still gets \objw0\objh0 and an empty \objdata group.
    EXPECT_TRUE(rtf.contains("{\\object\\objlink{\\*\\objclass Package}\\objw0\\objh0{\\*\\objdata}}"));
    // Long data is broken into lines.
    const qsizetype dib = rtf.indexOf("\\picscaley75");
    // Lines of hex data are 128 characters long: the distance between two breaks is the line plus
    // the two characters of the CRLF, 130 in all.
    EXPECT_EQ(rtf.indexOf("\r\n", dib + 60) - rtf.indexOf("\r\n", dib), 130);
}

TEST(RtfWriter, RoundTripsTheModel) {
    const Document sample = RichSample();
    EXPECT_EQ(ReadRtf(WriteRtf(sample)), sample);

    // Every paragraph on its own, so that the state the writer starts from varies.
    for (const Paragraph& p : sample.paragraphs) {
        Document one;
        one.paragraphs.push_back(p);
        // Compared with the whole sample, the first paragraph now starts from the writer's initial
        // state instead of following the previous paragraph.
        EXPECT_EQ(ReadRtf(WriteRtf(one)), one);
    }
}

TEST(RtfWriter, RoundTripsWhatTheReaderMakes) {
    const char* samples[] = {
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 "
        "Arial;}{\\f1\\fnil\\fcharset2 "
        "Symbol;}}\r\n{\\colortbl "
        ";\\red0\\green128\\blue0;}\r\n\\viewkind4\\uc1\\pard\\fi-540\\li540\\tx540\\f0\\fs20 "
        "Which\\tab is \\cf1\\b green\\cf0\\b0 ?\\f1\\'b3\\f0\\par\r\n\\pard\\li900 A.\\tab one\\line "
        "two\\par\r\n}",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\f0\\fs20\\b Bold\\b0  {\\i italic} \\ul "
        "under\\ulnone\\par\\par "
        "\\pard\\qc\\fs28 centred\\par}",
        "{\\rtf1 plain text, no table}",
        "{\\rtf1 x{\\pict\\pngblip 00}{\\object{\\*\\objclass X}{\\*\\objdata 01}{\\result{\\pict\\emfblip "
        "02}}}y}",
        "no rtf at all\r\nsecond line\r\n",
    };
    for (const char* sample : samples) {
        const Document read = ReadRtf(sample);
        // Only the second round trip is compared, because the reader's model of the source text is
        // the reference, not the text itself.
        EXPECT_EQ(ReadRtf(WriteRtf(read)), read) << sample;
    }
}

} // namespace
