/*
 * Tests the RTF reader: each test builds RTF text, reads it into a Document through ReadRtf or the
 * ReadBody helper, and compares the paragraphs, runs, pictures and objects it yields with the
 * expected model. The cases cover paragraph and character formats, the font and colour tables,
 * character escapes and Unicode fallbacks, pictures and objects, and input that is plain text or
 * not well formed. They also cover numbers too large for an int, very deep group nesting, and the
 * IsRtf check that decides whether input is taken as RTF at all.
 */
#include "richtext/rtf/RtfReader.h"

#include "richtext/rtf/RtfText.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <climits>
#include <gtest/gtest.h>

using namespace rtf;
using namespace rtf_testing;

namespace {

TEST(RtfReader, ReadsParagraphFormats) {
    // Seven paragraphs, one per \par. The fifth gives its tab kinds before each \tx, so the stops
    // are 900 left, 3000 centre, 5000 right, 7000 decimal and 300 left, and then 900 again as
    // right. The sixth has no \pard, and the seventh sets \qc only after its text.
    const Document d =
        ReadBody("\\pard\\li540\\fi-540\\ri300\\sb120\\sa60\\qc centred\\par "
                 "\\pard\\qr right\\par \\pard\\qj justified\\par \\pard\\qd distributed\\par "
                 "\\pard\\tx900\\tqc\\tx3000\\tqr\\tx5000\\tqdec\\tx7000\\tx300\\tqr\\tx900 tabs\\par "
                 "kept without pard\\par "
                 "\\pard plain\\qc\\par");
    ASSERT_EQ(d.paragraphs.size(), 7u);
    const ParagraphFormat& first = d.paragraphs[0].format;
    EXPECT_EQ(first.leftIndent, 540);
    EXPECT_EQ(first.firstIndent, -540);
    EXPECT_EQ(first.rightIndent, 300);
    EXPECT_EQ(first.spaceBefore, 120);
    EXPECT_EQ(first.spaceAfter, 60);
    EXPECT_EQ(first.alignment, Alignment::Center);
    EXPECT_EQ(d.paragraphs[1].format.alignment, Alignment::Right);
    EXPECT_EQ(d.paragraphs[1].format.leftIndent, 0) << "\\pard resets the paragraph format";
    EXPECT_EQ(d.paragraphs[2].format.alignment, Alignment::Justify);
    // \qd (distributed) has no alignment of its own in the model and is read as Justify.
    EXPECT_EQ(d.paragraphs[3].format.alignment, Alignment::Justify);
    // The fifth paragraph's stops after sorting by position. The later right stop at 900 has
    // replaced the left one set first at 900.
    const std::vector<TabStop> tabs = {{300, TabKind::Left},
                                       {900, TabKind::Right},
                                       {3000, TabKind::Center},
                                       {5000, TabKind::Right},
                                       {7000, TabKind::Decimal}};
    EXPECT_EQ(d.paragraphs[4].format.tabs, tabs) << "sorted, a later stop at a position replaces the earlier";
    EXPECT_EQ(d.paragraphs[5].format.tabs, tabs) << "the format carries on until the next \\pard";
    EXPECT_EQ(d.paragraphs[6].format.alignment, Alignment::Center) << "the format in force at \\par counts";
    EXPECT_EQ(TextOf(d, 0), "centred");
}

TEST(RtfReader, ReadsCharacterFormatsFromTheTables) {
    // Each control word switches one attribute on and its partner switches it off again, so every
    // letter gets a run that differs from the base format in one attribute. Letter n follows
    // \plain, which drops everything back to the defaults.
    const Document d =
        ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                "Arial;}{\\f1\\froman\\fprq2\\fcharset0 Times New "
                "Roman;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                "\\pard\\f0\\fs20 a\\b b\\b0\\i c\\i0\\ul d\\ulnone\\uldb e\\ul0\\strike f\\strike0\\super "
                "g\\nosupersub"
                "\\sub h\\nosupersub\\cf1 i\\cf2 j\\cf0\\f1\\fs28 k\\up6 l\\up0\\dn4 m\\dn0\\plain n\\par}");
    // The fourth field follows \fprq: it is 0 for Arial, which has none, and 2 for Times New
    // Roman.
    const Font arial{"Arial", FontFamily::Swiss, 0, 0};
    const Font times{"Times New Roman", FontFamily::Roman, 0, 2};
    CharFormat base;
    base.font = arial;
    base.size = 20;
    // Copies the base format and applies one change, so each expected run states only its
    // difference from the base.
    auto with = [&](auto change) {
        CharFormat f = base;
        change(f);
        return f;
    };
    const std::vector<rtf::Run> expected = {
        {"a", base},
        {"b", with([](CharFormat& f) { f.bold = true; })},
        {"c", with([](CharFormat& f) { f.italic = true; })},
        {"de", with([](CharFormat& f) { f.underline = true; })},
        {"f", with([](CharFormat& f) { f.strike = true; })},
        {"g", with([](CharFormat& f) { f.vertical = VerticalPosition::Superscript; })},
        {"h", with([](CharFormat& f) { f.vertical = VerticalPosition::Subscript; })},
        {"i", with([](CharFormat& f) { f.color = 0xFF0000; })},
        {"j", with([](CharFormat& f) { f.color = 0x0000FF; })},
        {"k", with([&](CharFormat& f) { f.font = times, f.size = 28; })},
        {"l", with([&](CharFormat& f) { f.font = times, f.size = 28, f.offset = 6; })},
        {"m", with([&](CharFormat& f) { f.font = times, f.size = 28, f.offset = -4; })},
        {"n", with([&](CharFormat& f) { f.size = 24; })}, // \plain: the default font (\deff0), 12 points
    };
    EXPECT_EQ(RunsOf(d, 0), expected);
    // The paragraph mark takes the format in force at \par, which is the format of the last run
    // after \plain.
    EXPECT_EQ(d.paragraphs[0].markFormat, expected.back().format);
}

TEST(RtfReader, DecodesCharactersAndEscapes) {
    struct Case {
        const char* body;
        const char16_t* text;
    } cases[] = {
        {"caf\\'e9 \\'80\\'93x\\'94", u"caf\u00e9 \u20ac\u201cx\u201d"},
        {"\\u8364?", u"\u20ac"},
        {"\\uc1\\u8364?x", u"\u20acx"},
        {"\\uc2\\u8364\\'80\\'80x", u"\u20acx"},
        {"\\uc2\\u8364\\emdash\\bullet x", u"\u20acx"},
        {"\\uc0\\u8364 x", u"\u20acx"},
        {"{\\uc3\\u8364 ab}c", u"\u20acc"}, // skipping ends with the group
        {"\\u-3980?", u"\uf074"},
        {"\\u20013?\\u-255?", u"\u4e2d\uff01"},
        {"\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
         u"\u2014\u2013\u2022\u2018\u2019\u201c\u201d"},
        {"\\emspace\\enspace\\~", u"\u2003\u2002\u00a0"},
        {"a\\tab b\\line c", u"a\tb\vc"},
        {"\\{\\}\\\\", u"{}\\"},
        {"\\foo12 x\\unknownword y", u"xy"},
        {"{\\*\\unknown hidden}shown", u"shown"},
        {"{\\*\\generator Riched20 10.0;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}body", u"body"},
        {"{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}", u"link"},
        {"a\\-b\\_c", u"ab\u2011c"},
        {"a\r\nb\nc", u"abc"},
        {"x\\'4", u"x"},  // truncated escape at the end
        {"\\'4y", u"y"},  // one digit: character 4, not text
        {"\\'zz", u"zz"}, // no digit: nothing
        {"\\u99999999?", u"?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(ReadBody(c.body), 0), QString::fromUtf16(c.text)) << c.body;
}

TEST(RtfReader, AppliesFontTablesInReadingOrder) {
    // A composed document: header, fragments with their own tables, the label font again.
    const Document d =
        ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f88\\froman\\fprq2\\fcharset0 Times New "
                "Roman;}}\\pard\\f88\\fs20 Label "
                "\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f90\\fswiss\\fcharset0 "
                "Arial;}}\\viewkind4\\uc1\\pard\\f90\\fs20 "
                "one\\par "
                "{\\fonttbl{\\f88\\froman\\fprq2\\fcharset0 Times New Roman;}}\\pard\\f88 label2 "
                "{\\fonttbl{\\f90\\fmodern\\fcharset0 Courier New;}}\\f90 two\\par}");
    ASSERT_EQ(d.paragraphs.size(), 2u);
    const auto first = RunsOf(d, 0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].format.font.face, "Times New Roman");
    EXPECT_EQ(first[1].format.font.face, "Arial");
    const auto second = RunsOf(d, 1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].format.font.face, "Times New Roman");
    EXPECT_EQ(second[1].text, "two");
    EXPECT_EQ(second[1].format.font.face, "Courier New") << "the later table redefines \\f90";
}

TEST(RtfReader, ResolvesDefaultAndMissingFonts) {
    ReadOptions options;
    options.defaultFont = Font{"Verdana", FontFamily::Swiss, 0, 0};
    options.defaultSize = 20;
    struct Case {
        const char* rtf;
        const char* face;
    } cases[] = {
        {"{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern Courier New;}\\f1 x}",
         "Courier New"}, // no inner groups
        {"{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}} x}", "Courier"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f7 x}", "Arial"}, // unknown number: the default font
        {"{\\rtf1\\ansi True }", "Verdana"},                 // no table: the control's font
        {"{\\rtf1{\\fonttbl{\\f0{\\*\\panose 020b0604}Arial{\\*\\falt Helvetica};}}\\f0 x}", "Arial"},
        {"{\\rtf1{\\fonttbl{\\f0 Caf\\'e9 Sans;}}\\f0 x}", "Caf\u00e9 Sans"},
    };
    for (const Case& c : cases) {
        const auto runs = RunsOf(ReadRtf(c.rtf, options), 0);
        ASSERT_EQ(runs.size(), 1u) << c.rtf;
        EXPECT_EQ(runs[0].format.font.face, QString::fromUtf8(c.face)) << c.rtf;
    }
    // With no font table, the size also comes from the options: 20 half-points.
    const auto runs = RunsOf(ReadRtf("{\\rtf1\\ansi True }", options), 0);
    EXPECT_EQ(runs[0].format.size, 20);
    EXPECT_EQ(runs[0].text, "True ");
}

TEST(RtfReader, KeepsPictures) {
    // Hex digits are read across spaces and line breaks. \bin3 takes the next three bytes raw,
    // braces and backslash included. \macpict is not a known kind, and the picture in \nonshppict
    // is not read, so neither appears in the content.
    const Document d = ReadBody(
        "a{\\pict\\pngblip\\picw2\\pich3\\picwgoal30\\pichgoal45 89 50\r\n4E47}"
        "{\\pict\\jpegblip ffd8}"
        "{\\pict\\dibitmap0\\picscalex50\\picscaley75 2800}"
        "{\\pict\\wmetafile8\\picw100\\pich200{\\*\\picprop{\\sp{\\sn x}}} 0102030}" // odd digit dropped
        "{\\pict\\pngblip\\bin3 {}\\}"                                               // raw bytes
        "{\\pict\\macpict 00}"                                                       // unknown kind: dropped
        "{\\*\\shppict{\\pict\\pngblip 01}}{\\nonshppict{\\pict\\wmetafile8 02}}b");
    ASSERT_EQ(d.paragraphs.size(), 1u);
    const auto& content = d.paragraphs[0].content;
    // a, five pictures from the \pict groups, the \shppict picture and b make eight items.
    ASSERT_EQ(content.size(), 8u);
    EXPECT_EQ(std::get<rtf::Run>(content[0]).text, "a");
    // The picture is compared with the one the SmallPng helper builds from the same bytes, so its
    // other fields must match what that helper sets.
    EXPECT_EQ(std::get<Picture>(content[1]), SmallPng(QByteArray::fromHex("89504e47")));
    EXPECT_EQ(std::get<Picture>(content[2]).kind, PictureKind::Jpeg);
    const auto& dib = std::get<Picture>(content[3]);
    EXPECT_EQ(dib.kind, PictureKind::Dib);
    EXPECT_EQ(dib.scaleX, 50);
    EXPECT_EQ(dib.scaleY, 75);
    EXPECT_EQ(dib.data, QByteArray::fromHex("2800"));
    const auto& wmf = std::get<Picture>(content[4]);
    EXPECT_EQ(wmf.kind, PictureKind::Metafile);
    EXPECT_EQ(wmf.kindParameter, 8);
    EXPECT_EQ(wmf.width, 100);
    EXPECT_EQ(wmf.data, QByteArray::fromHex("010203"));
    // The \bin bytes are kept as they are and are not parsed as RTF.
    EXPECT_EQ(std::get<Picture>(content[5]).data, QByteArray("{}\\"));
    EXPECT_EQ(std::get<Picture>(content[6]).data, QByteArray::fromHex("01"))
        << "\\shppict read, \\nonshppict not";
    EXPECT_EQ(std::get<rtf::Run>(content[7]).text, "b");
}

TEST(RtfReader, KeepsObjects) {
    // The first object carries its class, size and hex data, and a picture as its \result. The
    // second object's \result holds only text.
    const Document d =
        ReadBody("{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1200\\objh800{\\*\\objdata "
                 "01050000\r\n0200}{\\result{\\pict\\wmetafile8\\picw10\\pich10 ff}}}"
                 "{\\object\\objlink{\\*\\objclass Package}{\\*\\objdata 00}{\\result shown text}}");
    const auto& content = d.paragraphs[0].content;
    ASSERT_EQ(content.size(), 2u);
    const auto& object = std::get<Object>(content[0]);
    EXPECT_EQ(object.objectClass, "Paint.Picture");
    // The link kind is the name of the control word without its backslash.
    EXPECT_EQ(object.linkKind, "objemb");
    EXPECT_EQ(object.width, 1200);
    EXPECT_EQ(object.height, 800);
    EXPECT_EQ(object.data, QByteArray::fromHex("010500000200"));
    ASSERT_TRUE(object.result);
    EXPECT_EQ(object.result->data, QByteArray::fromHex("ff"));
    const auto& link = std::get<Object>(content[1]);
    EXPECT_EQ(link.linkKind, "objlink");
    // A \result with no picture leaves the object without a result.
    EXPECT_FALSE(link.result);
}

TEST(RtfReader, TakesOtherTextAsPlainText) {
    ReadOptions options;
    options.defaultFont = Font{"Arial", FontFamily::Swiss, 0, 0};
    options.defaultSize = 20;
    // The input does not start with {\rtf, so it is read as plain text. CRLF, LF and a lone CR
    // each end a paragraph, tabs stay in the text, and the trailing RTF-like text is kept word for
    // word.
    const Document d = ReadRtf("line one\r\nline\ttwo\nthree\r{\\rtf1 not a header}", options);
    ASSERT_EQ(d.paragraphs.size(), 4u);
    EXPECT_EQ(TextOf(d, 0), "line one");
    EXPECT_EQ(TextOf(d, 1), "line\ttwo");
    EXPECT_EQ(TextOf(d, 2), "three");
    EXPECT_EQ(TextOf(d, 3), "{\\rtf1 not a header}");
    EXPECT_EQ(RunsOf(d, 0)[0].format.font.face, "Arial");
    EXPECT_EQ(d.paragraphs[0].markFormat.size, 20);

    // Empty input still yields one paragraph, whose mark carries the default font from the
    // options.
    const Document empty = ReadRtf("", options);
    ASSERT_EQ(empty.paragraphs.size(), 1u);
    EXPECT_TRUE(empty.paragraphs[0].content.empty());
    EXPECT_EQ(empty.paragraphs[0].markFormat.font.face, "Arial");
}

TEST(RtfReader, EndsTheDocumentAtItsClosingBrace) {
    struct Case {
        const char* rtf;
        std::vector<const char*> paragraphs;
    } cases[] = {
        {"  \r\n{\\rtf1 a\\par b}", {"a", "b"}},
        {"{\\rtf1 a\\par}", {"a"}}, // the last \par ends the last paragraph
        {"{\\rtf1 a\\par\\par}", {"a", ""}},
        {"{\\rtf1}", {""}},
        {"{\\rtf1 a} b", {"a"}},                   // text after the document
        {"{\\rtf1 a}}}b", {"a"}},                  // surplus braces
        {"{\\rtf1 {{{a", {"a"}},                   // missing braces
        {"{\\rtf1 a\\", {"a"}},                    // a lone backslash at the end
        {"{\\rtf1 a{\\pict\\pngblip 0102", {"a"}}, // a truncated picture is dropped
    };
    for (const Case& c : cases) {
        const Document d = ReadRtf(c.rtf);
        ASSERT_EQ(d.paragraphs.size(), c.paragraphs.size()) << c.rtf;
        for (std::size_t k = 0; k < c.paragraphs.size(); ++k)
            EXPECT_EQ(TextOf(d, k), c.paragraphs[k]) << c.rtf;
    }
}

TEST(RtfReader, ClampsHugeNumbers) {
    // Every number here overflows or lies out of range. Positive values are clamped to INT_MAX,
    // and negative ones to -INT_MAX rather than INT_MIN.
    const Document d =
        ReadBody("\\li99999999999999999999\\fi-99999999999\\tx2147483648\\fs99999999999 x\\fs-5 y"
                 "\\dn99999999999 z\\dn0\\cf99999 w\\uc99999999\\u65 abc\\par");
    const ParagraphFormat& format = d.paragraphs[0].format;
    EXPECT_EQ(format.leftIndent, INT_MAX);
    EXPECT_EQ(format.firstIndent, -INT_MAX);
    ASSERT_EQ(format.tabs.size(), 1u);
    EXPECT_EQ(format.tabs[0].position, INT_MAX);
    const auto runs = RunsOf(d, 0);
    ASSERT_EQ(runs.size(), 3u);
    // \fs-5 is ignored, so y keeps the size of x and the two merge into one run.
    EXPECT_EQ(runs[0].text, "xy") << "a size below 1 is ignored";
    EXPECT_EQ(runs[0].format.size, 3276);
    // \dn moves text down, so its clamped value is stored as a negative offset.
    EXPECT_EQ(runs[1].format.offset, -INT_MAX);
    EXPECT_EQ(runs[2].text, "wA") << "an unknown colour is automatic; \\uc is bounded";
    EXPECT_EQ(runs[2].format.color, kAutoColor);
}

TEST(RtfReader, SurvivesDeepNesting) {
    // 100000 nested groups are beyond the reader's depth limit, while 200 are within it. The
    // innermost b is skipped, but the text after the braces close is still read.
    const int depth = 100000;
    const QString deep = "{\\rtf1 a" + QString(depth, u'{') + "b" + QString(depth, u'}') + "c}";
    EXPECT_EQ(TextOf(ReadRtf(deep), 0), "ac") << "groups beyond the limit are skipped";
    const QString nested = "{\\rtf1 a" + QString(200, u'{') + "\\b b" + QString(200, u'}') + "c}";
    const auto runs = RunsOf(ReadRtf(nested), 0);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_FALSE(runs[2].format.bold) << "the group's format ends with it";
    // 100000 groups that never close must not stop the text before them from being read.
    EXPECT_EQ(TextOf(ReadRtf("{\\rtf1 x" + QString(depth, u'{')), 0), "x");
}

TEST(RtfReader, RecognisesRtf) {
    // Recognition needs the input to start with {\rtf, after optional whitespace only. The control
    // word is case-sensitive.
    EXPECT_TRUE(IsRtf("{\\rtf1\\ansi x}"));
    EXPECT_TRUE(IsRtf(" \r\n{\\rtf"));
    EXPECT_FALSE(IsRtf("{\\RTF1}"));
    EXPECT_FALSE(IsRtf("x{\\rtf1}"));
    EXPECT_FALSE(IsRtf(""));
}

} // namespace
