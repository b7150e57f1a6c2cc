/*
 * Tests how CFontMerge renumbers the font tables of RTF fragments so that every face keeps one
 * number across all fragments it merges, starting at \f90. The tests also cover the forced-font
 * mode, the paragraph-mark and font-entry scanners, and how fragments are normalised. Fragment
 * builds sample text through the writer, and Faces reads it back through the reader. Comparing
 * runs before and after a merge shows that the renumbering kept the face of each run.
 */
#include "richtext/rtf/FontMerge.h"

#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfWriter.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <gtest/gtest.h>

using namespace rtf;
using namespace rtf_testing;

namespace {

// A stored text whose fonts are the given faces, numbered from 0, each used in turn.
QString Fragment(const QStringList& faces, int halfPoints = 20) {
    // Each face becomes one run with the text "face " in its own font, so the fragment's font
    // table lists the faces in the order given.
    Document d;
    Paragraph p;
    for (const QString& face : faces)
        p.AppendText(face + u' ', Format(face, halfPoints));
    d.paragraphs.push_back(p);
    return WriteRtf(d);
}

// The face of every run, in order.
QStringList Faces(const QString& rtf) {
    // Objects and other non-run items are skipped, so only the resolved face of each text run is
    // compared.
    QStringList faces;
    for (const Paragraph& p : ReadRtf(rtf).paragraphs)
        for (const Inline& item : p.content)
            if (const auto* run = std::get_if<rtf::Run>(&item))
                faces.append(run->format.font.face);
    return faces;
}

// Trace: the first fragment gets Arial as \f90 and Courier New as \f91. The second fragment has
// the same faces, so it ends up identical to the first. In the third, Times New Roman is new and
// gets \f92, Arial reuses \f90, and the table keeps the fragment's own entry order. The next free
// number is then 93.
TEST(FontMerge, GivesEachFaceOneNumberForTheWholeDocument) {
    CFontMerge merge;
    QString first = Fragment({"Arial", "Courier New"});
    QString second = Fragment({"Arial", "Courier New"});
    QString third = Fragment({"Times New Roman", "Arial"});
    merge.MergeFonts(first);
    merge.MergeFonts(second);
    merge.MergeFonts(third);

    EXPECT_TRUE(
        first.contains("{\\fonttbl{\\f90\\fnil\\fcharset0 Arial;}{\\f91\\fnil\\fcharset0 Courier New;}}"));
    EXPECT_TRUE(first.contains("\\f90\\fs20 Arial \\f91 Courier New"));
    EXPECT_EQ(second, first);
    EXPECT_TRUE(third.contains(
        "{\\fonttbl{\\f92\\fnil\\fcharset0 Times New Roman;}{\\f90\\fnil\\fcharset0 Arial;}}"));
    EXPECT_TRUE(third.contains("\\f92\\fs20 Times New Roman \\f90 Arial"));
    // "\\f1 " carries its trailing space so that it matches only a leftover font 1 word.
    EXPECT_FALSE(third.contains("\\f0") || third.contains("\\f1 "));
    EXPECT_EQ(merge.GetMergedFaces(), QStringList({"Arial", "Courier New", "Times New Roman"}));
    EXPECT_EQ(merge.GetMergedTags(), QStringList({"\\f90", "\\f91", "\\f92"}));
    EXPECT_EQ(merge.GetNextFontNumber(), 93);
    EXPECT_EQ(Faces(third), QStringList({"Times New Roman", "Arial"}));
}

// \deff0, \fswiss and \fs20 begin like a font word but are not one. "\\\\f0" is an escaped
// backslash followed by plain text, and "\\{" escapes only the brace, so the \f0 after it is still
// renamed.
TEST(FontMerge, LeavesOtherControlWordsAndEscapedTextAlone) {
    CFontMerge merge;
    QString text =
        "{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\\fs20\\fswiss\\f0 \\\\f0 and \\{\\f0 x}";
    merge.MergeFonts(text);
    EXPECT_EQ(text, "{\\rtf1\\deff0{\\fonttbl{\\f90\\fswiss\\fcharset0 Arial;}}\\fs20\\fswiss\\f90 \\\\f0 "
                    "and \\{\\f90 x}");
}

// Trace: \f1 becomes \f90, \f12 becomes \f91, and the fragment's own \f90 becomes \f92. The
// trailing \f1 also becomes \f90, which shows that a newly given number is not renamed a second
// time.
TEST(FontMerge, RenamesWholeNumbersOnly) {
    // Renaming \f1 must not touch \f12, and \f90 of the fragment is not the \f90 just given out.
    CFontMerge merge;
    QString text = "{\\rtf1{\\fonttbl{\\f1\\fnil\\fcharset0 One;}{\\f12\\fnil\\fcharset0 Twelve;}"
                   "{\\f90\\fnil\\fcharset0 Ninety;}}\\f1 a\\f12 b\\f90 c\\f1 d}";
    const QStringList before = Faces(text);
    merge.MergeFonts(text);
    EXPECT_TRUE(text.endsWith("\\f90 a\\f91 b\\f92 c\\f90 d}"));
    EXPECT_EQ(Faces(text), before);
}

// The page repeats the \f88 table in its header and in each label. Its fragments already carry
// \f90 to \f92 from the composer, so the print view's fresh numbering has to rename those without
// mixing them up.
TEST(FontMerge, KeepsEveryFaceOfAComposedDocument) {
    // A page as the print view reads it back: the document header, label lines repeating the
    // label font, and fragments that were merged when the page was composed.
    CFontMerge composer;
    QString question = Fragment({"Arial", "Courier New"});
    QString choice = Fragment({"Verdana"});
    composer.MergeFonts(question);
    composer.MergeFonts(choice);
    // Drops the fragment's opening brace and everything from its last closing brace on, leaving
    // the body to splice into the page.
    auto inner = [](const QString& rtf) { return rtf.mid(1, rtf.lastIndexOf(u'}') - 1); };
    const QString label =
        "{\\fonttbl{\\f88\\froman\\fprq2\\fcharset0 Times New Roman;}}\\viewkind4\\uc1\\pard\\f88\\fs20 ";
    const QString page =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f88\\froman\\fprq2\\fcharset0 Times "
        "New Roman;}}\\viewkind4\\uc1\\pard\\f88\\fs20 " +
        label + "1. Label\\par " + inner(question) + label + "Label again\\par " + inner(choice) + "}";
    const QStringList before = Faces(page);
    ASSERT_EQ(before, QStringList({"Times New Roman", "Arial", "Courier New", "Times New Roman", "Verdana"}));

    CFontMerge printView;
    QString merged = page;
    printView.MergeFonts(merged);
    EXPECT_EQ(Faces(merged), before);
    EXPECT_EQ(printView.GetMergedFaces(),
              QStringList({"Times New Roman", "Arial", "Courier New", "Verdana"}));
    EXPECT_FALSE(merged.contains("\\f88"));
}

// The forced font replaces every table entry whole with one Verdana entry numbered \f90, whose
// second field appears after \fcharset. It also turns every size word into \fs24, so both runs
// collapse into one.
TEST(FontMerge, ForcesTheTestFont) {
    CFontMerge merge;
    const CFontMerge::ForcedFont verdana{"Verdana", "0", 24};
    QString text = Fragment({"Arial", "Courier New"}, 20);
    // Adds a size change in mid-paragraph, so two size words (\fs20 and \fs28) have to become
    // \fs24.
    text.replace("Courier New \\par", "Courier New \\fs28 big\\par");
    merge.MergeFonts(text, verdana);
    EXPECT_TRUE(text.contains("{\\fonttbl{\\f90\\fcharset0 Verdana;}{\\f90\\fcharset0 Verdana;}}"));
    EXPECT_EQ(text.count("\\fs24"), 2);
    EXPECT_FALSE(text.contains("\\fs20") || text.contains("\\fs28"));
    EXPECT_FALSE(text.contains("\\fnil")) << "the entries are replaced whole";
    EXPECT_EQ(Faces(text), QStringList({"Verdana"})) << "one font and size: one run";
    for (const rtf::Run& run : RunsOf(ReadRtf(text), 0))
        EXPECT_EQ(run.format.size, 24);

    // A fragment whose only font is not number 0 still declares the number its text uses.
    QString other = "{\\rtf1{\\fonttbl{\\f3\\fnil\\fcharset0 Arial;}}\\pard\\f3\\fs1000 x\\par}";
    // Font 3 still becomes \f90 and \fs1000 becomes \fs24. Verdana stays the only merged face.
    merge.MergeFonts(other, verdana);
    EXPECT_EQ(other, "{\\rtf1{\\fonttbl{\\f90\\fcharset0 Verdana;}}\\pard\\f90\\fs24 x\\par}");
    EXPECT_EQ(merge.GetMergedFaces(), QStringList({"Verdana"}));
}

// Each NextFontTag call uses up a number, so after \f90 and \f91 are handed out Arial gets \f92.
// FindMergedFace gives the index in the merged list, or -1 when the face is absent.
TEST(FontMerge, HandsOutTagsAndFindsFaces) {
    CFontMerge merge;
    EXPECT_EQ(merge.FindMergedFace("Arial"), -1);
    EXPECT_EQ(merge.NextFontTag(), "\\f90");
    EXPECT_EQ(merge.NextFontTag(), "\\f91");
    QString text = Fragment({"Arial"});
    merge.MergeFonts(text);
    EXPECT_EQ(merge.FindMergedFace("Arial"), 0);
    EXPECT_EQ(merge.FindMergedFace("arial"), -1) << "faces compare exactly";
    EXPECT_EQ(merge.GetMergedTags(), QStringList({"\\f92"}));
}

TEST(FontMerge, FindsParagraphMarks) {
    // from is where the search begins. In "\\pard x\\par" the \par at 0 is only the start of
    // \pard, so from 0 no end is found, while from 1 the real \par at 7 is found. In "\\\\\\pard"
    // the escaped backslash takes two characters, so \pard starts at 2. A from past the end, or
    // empty text, gives -1 for both.
    struct Case {
        const char* text;
        qsizetype from;
        qsizetype start;
        qsizetype end;
    } cases[] = {
        {"\\pard x\\par", 0, 0, -1}, // the first \par is the start of a \pard
        {"\\pard x\\par", 1, -1, 7},     {"ab\\par\\pard", 0, 6, 2},
        {"\\\\pard \\\\par", 0, -1, -1}, // escaped: text, not control words
        {"\\\\\\pard", 0, 2, -1},        // an escaped backslash, then \pard
        {"x\\par", 5, -1, -1},           {"", 0, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFontMerge::FindParagraphStart(c.text, c.from), c.start) << c.text << " from " << c.from;
        EXPECT_EQ(CFontMerge::FindParagraphEnd(c.text, c.from), c.end) << c.text << " from " << c.from;
    }
}

// The first entry opens at 9, just after "{\\fonttbl". Each later search starts one past the last
// entry, and an entry without \fcharset is still read.
TEST(FontMerge, ParsesFontEntries) {
    const QString text =
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f12\\fnil Courier New;}}{\\fs20 x}{\\f1 plain}";
    QString entry, tag, face;
    qsizetype pos = CFontMerge::ParseFontEntry(text, 0, &entry, &tag, &face);
    EXPECT_EQ(pos, 9);
    EXPECT_EQ(entry, "{\\f0\\fswiss\\fcharset0 Arial;}");
    EXPECT_EQ(tag, "\\f0");
    EXPECT_EQ(face, "Arial");
    pos = CFontMerge::ParseFontEntry(text, pos + 1, &entry, &tag, &face);
    EXPECT_EQ(entry, "{\\f12\\fnil Courier New;}");
    EXPECT_EQ(tag, "\\f12");
    EXPECT_EQ(face, "Courier New");
    EXPECT_EQ(CFontMerge::ParseFontEntry(text, pos + 1, &entry, &tag, &face), -1)
        << "\\fs and a group without a face are no entries";
}

// Output and input may be the same string. Text that is not RTF is treated as typed text with its
// braces escaped, and the writer's full form gets the default font as \f0 at the default size.
TEST(FontMerge, NormalisesFragmentsThroughReaderAndWriter) {
    ReadOptions options;
    options.defaultFont = Font{"Arial", FontFamily::Swiss, 0, 0};
    options.defaultSize = 20;
    QString text = "{\\rtf1\\ansi True }";
    CFontMerge::NormaliseFragment(text, text, options);
    EXPECT_EQ(text,
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
              "\\viewkind4\\uc1\\pard\\f0\\fs20 True \\par\r\n}\r\n");
    QString plain;
    CFontMerge::NormaliseFragment("Typed {text}", plain, options);
    EXPECT_TRUE(plain.contains("\\pard\\f0\\fs20 Typed \\{text\\}\\par"));
    // Normalising a normalised text changes nothing.
    QString again;
    CFontMerge::NormaliseFragment(plain, again, options);
    EXPECT_EQ(again, plain);
}

} // namespace
