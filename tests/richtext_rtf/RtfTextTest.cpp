/*
 * Tests the plain-text helpers built on the RTF model. It checks how a document turns into plain
 * text, when a document counts as empty, and the RTF written for plain text in a single font. It
 * also checks how the font table entry for a face is found in RTF text.
 */
#include "richtext/rtf/RtfText.h"

#include "richtext/rtf/RtfWriter.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <gtest/gtest.h>

using namespace rtf;
using namespace rtf_testing;

namespace {

TEST(RtfText, GivesThePlainTextOfADocument) {
    // In plain text, \tab stays a tab, \line becomes a space and a picture becomes a space.
    // Paragraphs are joined by CRLF, so the final empty paragraph leaves a trailing CRLF.
    EXPECT_EQ(RtfToPlainText("{\\rtf1 Name:\\tab x\\line y\\par second{\\pict\\pngblip 00}end\\par\\par}"),
              "Name:\tx y\r\nsecond end\r\n");
    EXPECT_EQ(RtfToPlainText("{\\rtf1 {\\object{\\*\\objclass Package}}}"), " ")
        << "an object is not nothing";
    EXPECT_EQ(RtfToPlainText("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20\\par}"), "");
    // Plain-text input is split into paragraphs and joined again with CRLF.
    EXPECT_EQ(RtfToPlainText("plain\ntext"), "plain\r\ntext");
    EXPECT_EQ(PlainText(RichSample()).left(26), "1.\tWhat is {x} \\ y? Second");
}

TEST(RtfText, TellsAnEmptyDocument) {
    EXPECT_TRUE(IsEmptyDocument(ReadRtf("{\\rtf1\\pard\\fs20\\par\\par}")));
    EXPECT_TRUE(IsEmptyDocument(Document()));
    EXPECT_FALSE(IsEmptyDocument(ReadRtf("{\\rtf1 {\\pict\\pngblip 00}}")));
    // A tab counts as content, so the document is not empty.
    EXPECT_FALSE(IsEmptyDocument(ReadRtf("{\\rtf1 \\tab}")));
}

TEST(RtfText, WritesPlainTextInAFont) {
    const QString rtf = PlainTextToRtf("Match {these}\r\nsecond\tline", "Arial", 12);
    EXPECT_TRUE(rtf.startsWith(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"));
    // The size in points is doubled for \fs. Braces are escaped, CRLF becomes \par and a tab
    // becomes \tab.
    EXPECT_TRUE(rtf.contains("\\pard\\f0\\fs24 Match \\{these\\}\\par\r\nsecond\\tab line\\par"));
    const Document d = ReadRtf(rtf);
    ASSERT_EQ(d.paragraphs.size(), 2u);
    EXPECT_EQ(RunsOf(d, 1)[0].format, Format("Arial", 24));
    EXPECT_EQ(PlainText(d), "Match {these}\r\nsecond\tline");
}

TEST(RtfText, FindsTheFontTableEntryOfAFace) {
    const QString rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial Black;}{\\f1\\fswiss\\fcharset0 Arial;}"
        "{\\f2\\fmodern\\fprq1\\fcharset0 Courier New;}{\\f3 Bare;}}\\f1 x}";
    struct Case {
        const char* face;
        const char* entry;
    } cases[] = {
        {"Courier New", "\\fmodern\\fprq1\\fcharset0 Courier New"},
        {"Arial", "\\fswiss\\fcharset0 Arial"}, // met first inside "Arial Black"
        {"Bare", " Bare"},
        {"Verdana", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontTableEntry(rtf, c.face), c.entry) << c.face;
    // Input with no font table yields an empty entry.
    EXPECT_EQ(FontTableEntry("Arial", "Arial"), "");
}

} // namespace
