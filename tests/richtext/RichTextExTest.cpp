/*
 * Tests CRichTextEx, an editing control that loads and returns RTF. Round trips go through
 * rtf::ReadRtf and rtf::WriteRtf and compare whole document models. Editing commands for formats,
 * alignment, fonts, find and replace, and selection are checked on the model read back. Listener
 * tests record the key, mouse and focus events the control passes on. The fixture creates a hidden
 * control before every test. `fakes` is declared before `control`, so it is built before the
 * control and destroyed after it.
 */
#include "richtext/RichTextEx.h"

#include "RichTextTestSupport.h"
#include "model/FontSetting.h"
#include "model/ui/FontResources.h"
#include "richtext/TextDocumentBridge.h"
#include "richtext/TextSearch.h"
#include "richtext/WindowsInput.h"
#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfWriter.h"
#include "tests/support/FakeServices.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <ostream>

using namespace richtext_testing;

namespace {

// The position at which paragraph p of a model starts in a control holding it.
int ParagraphStart(const rtf::Document& document, int p) {
    // Runs count their characters, every other inline counts as one position, and each paragraph
    // mark adds one. For example, a paragraph holding "ab" and a picture makes the next paragraph
    // start at 4.
    int position = 0;
    for (int k = 0; k < p; ++k) {
        for (const rtf::Inline& item : document.paragraphs[static_cast<std::size_t>(k)].content)
            position += std::holds_alternative<rtf::Run>(item)
                            ? static_cast<int>(std::get<rtf::Run>(item).text.size())
                            : 1;
        ++position;
    }
    return position;
}

// The first run that holds the text.
std::optional<rtf::Run> RunWith(const rtf::Document& document, const QString& text) {
    // Returns a copy of the first run whose text contains the string, or nullopt. The tests
    // dereference the result directly, so they depend on the text being there.
    for (const rtf::Paragraph& paragraph : document.paragraphs)
        for (const rtf::Inline& item : paragraph.content)
            if (const auto* run = std::get_if<rtf::Run>(&item); run && run->text.contains(text))
                return *run;
    return std::nullopt;
}

class RichTextExTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(control.CreateHidden(), 1); }

    // Reads the control's RTF back into a model, so comparisons are made on content rather than on
    // RTF spelling.
    rtf::Document Contents() const { return rtf::ReadRtf(control.GetRTF()); }

    // The format of the character at a position.
    QTextCharFormat FormatAt(int position) {
        QTextCursor cursor(control.document());
        // A cursor reports the format of the character before it, so it is placed one past the
        // character asked about.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    // Loads one paragraph of text in Arial 12.
    void LoadText(const QString& text) {
        rtf::Paragraph p;
        // Uses Arial() for the whole paragraph; several tests compare against that same format
        // later.
        p.AppendText(text, Arial());
        rtf::Document document;
        document.paragraphs = {p};
        control.SetRTF(rtf::WriteRtf(document));
    }

    testing_support::FakeServices fakes;
    CRichTextEx control;
};

// A composed test whose questions hold pictures of every kind, sound and video: read into the
// control, a word typed and made bold there, the RTF taken back. The word is in it, in bold, and
// nothing else has changed.
TEST_F(RichTextExTest, AComposedTestComesBackWithTheEditAndEverythingElseUnchanged) {
    const QImage image = Sample(QSize(8, 6), Qt::red);
    const std::vector<rtf::Inline> items{Png(image), Jpeg(image), Dib(image), Wmf(), Sound(), Video()};
    const QString composed = ComposedTest(
        {rtf::WriteRtf(StoredQuestion("Pictures", items)), rtf::WriteRtf(StoredQuestion("Plain", {}))}, 10);
    const rtf::Document original = rtf::ReadRtf(composed);
    control.SetRTF(composed);
    // Loading must be lossless before any edit is checked, or the comparison after the edit would
    // mix up two changes.
    ASSERT_EQ(Contents(), original);

    // A case-sensitive, whole-word search for "water". It must land past position 0 so the typed
    // word goes inside the text.
    const int at = control.FindText("water", 0, -1, richtext::kFindMatchCase | richtext::kFindWholeWord);
    ASSERT_GT(at, 0);
    control.SetSel(at, at);
    QTest::keyClicks(&control, "Liquid ");
    // After typing, the six characters of "Liquid" sit just before the caret's old place, and only
    // they are made bold.
    control.SetSel(at, at + 6);
    control.SetBold(true);

    rtf::Document expected = original;
    const int p = ParagraphWith(original, "water");
    const int offset = at - ParagraphStart(original, p);
    const rtf::CharFormat typed = RunWith(original, "water")->format;
    rtf::CharFormat bold = typed;
    bold.bold = true;
    auto& edited = expected.paragraphs[static_cast<std::size_t>(p)];
    // Both inserts go at the same offset, so "Liquid" lands before the blank. The result is
    // "Liquid water", with "Liquid" bold and the blank in the typed format.
    edited = WithInsertedText(WithInsertedText(edited, offset, " ", typed), offset, "Liquid", bold);
    const rtf::Document back = Contents();
    EXPECT_EQ(back, expected);

    // What the comparison covers, spelt out: the composer's hanging indents, the bytes of every
    // picture and object, the formats of the stored text.
    const QString rtf = control.GetRTF();
    // The hanging indent of the composed questions has to survive the edit word for word.
    EXPECT_TRUE(rtf.contains("\\fi-540\\li540\\tx540"));
    const int figures = ParagraphWith(back, "figure");
    ASSERT_GE(figures, 0);
    std::vector<rtf::Inline> kept;
    // Collects the non-text items of the figure paragraph in order. They must equal the inserted
    // pictures and objects, bytes included.
    for (const rtf::Inline& item : back.paragraphs[static_cast<std::size_t>(figures)].content)
        if (!std::holds_alternative<rtf::Run>(item))
            kept.push_back(item);
    EXPECT_EQ(kept, items);
    EXPECT_EQ(RunWith(back, "Liquid")->format, bold);
}

TEST_F(RichTextExTest, TakesTextThatIsNotRtfAsPlainTextInTheDefaultFont) {
    control.SetDefaultFont("Courier New", 10);
    // Text without an RTF header is loaded as plain text. \r\n splits paragraphs and the tab
    // stays.
    control.SetRTF("first line\r\nsecond\tline");
    EXPECT_EQ(control.GetPlainText(), "first line\r\nsecond\tline");
    const rtf::Document back = Contents();
    ASSERT_EQ(back.paragraphs.size(), 2u);
    const auto runs = rtf_testing::RunsOf(back, 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].format.font.face, "Courier New");
    // 20 half-points is the 10-point default size.
    EXPECT_EQ(runs[0].format.size, 20);
}

TEST_F(RichTextExTest, PlainTextShowsLineBreaksAndObjectsAsBlanksAndLeavesTheCaretAtTheStart) {
    rtf::Paragraph p;
    // \v is a line break within the paragraph. The Sound object follows "two ".
    p.AppendText("one\vtwo ", Arial());
    p.content.emplace_back(Sound());
    rtf::Paragraph q;
    q.AppendText("three", Arial());
    rtf::Document document;
    document.paragraphs = {p, q};
    control.SetRTF(rtf::WriteRtf(document));
    control.SetSel(2, 5);

    // The line break and the object each show as a blank, which gives "one two" followed by two
    // blanks. Paragraphs are joined by \r\n. Reading the plain text also moves the caret back to
    // 0, even though 2–5 was selected.
    EXPECT_EQ(control.GetPlainText(), "one two  \r\nthree");
    int start = -1, end = -1;
    control.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

TEST_F(RichTextExTest, IsEmptyOnlyWithoutTextPicturesOrObjects) {
    EXPECT_TRUE(control.IsEmpty());
    rtf::Paragraph p;
    p.content.emplace_back(Wmf());
    rtf::Document document;
    document.paragraphs = {p};
    control.SetRTF(rtf::WriteRtf(document));
    EXPECT_FALSE(control.IsEmpty());
    control.SetRTF("{\\rtf1 \\par\\par}");
    // "{\rtf1 }" has no content at all, while two empty paragraphs already count as text.
    EXPECT_FALSE(control.IsEmpty()); // a paragraph mark is text
    control.SetRTF("{\\rtf1 }");
    EXPECT_TRUE(control.IsEmpty());
}

TEST_F(RichTextExTest, ReplaceAllTextIsOneUndoableEditInTheFormatOfTheText) {
    LoadText("old text");
    // Italic covers "text" only. The replacement comes out plain Arial like "old ", so it takes
    // the format at the start of the text, not the one of the selection.
    control.SetSel(4, 8);
    control.SetItalic(true);
    control.ReplaceAllText("new\r\ntext");
    EXPECT_EQ(control.GetPlainText(), "new\r\ntext");
    int start = -1, end = -1;
    control.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(RunWith(Contents(), "new")->format, Arial());
    // One undo brings back the whole old text, so the replacement was a single step.
    control.undo();
    EXPECT_EQ(control.GetPlainText(), "old text");
}

TEST_F(RichTextExTest, InsertLineBreakStartsAParagraphAndDeleteSelectionRemovesText) {
    LoadText("onetwo");
    control.SetSel(3, 3);
    control.InsertLineBreak();
    EXPECT_EQ(control.GetPlainText(), "one\r\ntwo");
    // In "one\r\ntwo" the paragraph break takes one position, so 1–5 covers "ne", the break and
    // "t". That leaves "owo".
    control.SetSel(1, 5);
    control.DeleteSelection();
    EXPECT_EQ(control.GetPlainText(), "owo");
    control.undo();
    EXPECT_EQ(control.GetPlainText(), "one\r\ntwo");
}

// Characters Qt takes for its own structure, typed or pasted as text, stay text: no picture and no
// frame comes of them, and the paragraph and line marks still make paragraphs and line breaks.
TEST_F(RichTextExTest, ReplacedTextCannotMakeObjectsOrFrames) {
    LoadText("ab");
    control.SetSel(1, 1);
    // Each structural character comes back as U+FFFD. \v shows as a blank, and \r\n still splits
    // the text into the two paragraphs checked below.
    control.ReplaceSel(QString("x") + QChar(0xFFFC) + "y" + QChar(0xFDD0) + "z" + QChar(0xFDD1) + "\vw\r\nv");
    EXPECT_EQ(control.GetPlainText(),
              QString("ax") + QChar(0xFFFD) + "y" + QChar(0xFFFD) + "z" + QChar(0xFFFD) + " w\r\nvb");
    const rtf::Document contents = Contents();
    ASSERT_EQ(contents.paragraphs.size(), 2u);
    for (const rtf::Paragraph& paragraph : contents.paragraphs)
        for (const rtf::Inline& item : paragraph.content)
            EXPECT_TRUE(std::holds_alternative<rtf::Run>(item));
}

// Superscript and subscript through the control, as the arithmetic gives them, on 12-point text.
struct ScriptStep {
    // Expected results after the step, in twips: the character's height, its raise (negative
    // lowers it) and its vertical position.
    bool superscript;
    bool on;
    int height;
    int offset;
    rtf::VerticalPosition vertical;
};

struct ScriptSequence {
    const char* what;
    std::vector<ScriptStep> steps;
};

// Test names show what the case is about.
void PrintTo(const ScriptSequence& c, std::ostream* os) {
    *os << c.what;
}

class ScriptTest : public RichTextExTest, public ::testing::WithParamInterface<ScriptSequence> {};

TEST_P(ScriptTest, SetsHeightOffsetAndPosition) {
    // Position 1 is the "2" of "x2". Each step selects it again and applies the next change on top
    // of the previous one.
    LoadText("x2");
    for (const ScriptStep& step : GetParam().steps) {
        control.SetSel(1, 2);
        if (step.superscript)
            control.SetSuperscript(step.on);
        else
            control.SetSubscript(step.on);
        const QTextCharFormat format = FormatAt(1);
        // From 12 points (240 twips), a script is 160, two thirds of the height. Superscript
        // raises it by 120, half the height, and subscript lowers it by 48, a fifth. A second
        // superscript works from 160: 106 high and raised 80.
        EXPECT_EQ(richtext::HeightTwips(format, 0), step.height) << GetParam().what;
        EXPECT_EQ(richtext::OffsetTwips(format), step.offset) << GetParam().what;
        EXPECT_EQ(richtext::VerticalPositionOf(format), step.vertical) << GetParam().what;
    }
    // The character before keeps its format.
    EXPECT_EQ(richtext::HeightTwips(FormatAt(0), 0), 240);
}

using V = rtf::VerticalPosition;
// "superscript off leaves subscript": turning superscript off on subscript text changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ScriptTest,
    ::testing::Values(
        ScriptSequence{"superscript on and off",
                       {{true, true, 160, 120, V::Superscript}, {true, false, 240, 0, V::Normal}}},
        ScriptSequence{"subscript on and off",
                       {{false, true, 160, -48, V::Subscript}, {false, false, 240, 0, V::Normal}}},
        ScriptSequence{"superscript over subscript and back",
                       {{false, true, 160, -48, V::Subscript},
                        {true, true, 160, 120, V::Superscript},
                        {false, true, 160, -48, V::Subscript}}},
        ScriptSequence{"superscript twice",
                       {{true, true, 160, 120, V::Superscript}, {true, true, 106, 80, V::Superscript}}},
        ScriptSequence{"superscript off leaves subscript",
                       {{false, true, 160, -48, V::Subscript}, {true, false, 160, -48, V::Subscript}}}));

TEST_F(RichTextExTest, ScriptSizesAndOffsetsGoOutInHalfPoints) {
    LoadText("E = mc2");
    control.SetSel(6, 7);
    control.SetSuperscript(true);
    const auto raised = RunWith(Contents(), "2");
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->format.vertical, rtf::VerticalPosition::Superscript);
    // The model holds half-points: 16 is 8 points (160 twips) and 12 is a raise of 6 points (120
    // twips).
    EXPECT_EQ(raised->format.size, 16);
    EXPECT_EQ(raised->format.offset, 12);
    EXPECT_TRUE(control.GetRTF().contains("\\fs16\\super\\up12 2"));
}

TEST_F(RichTextExTest, AnEffectChangesOnlyItselfInASelectionOfMixedFormats) {
    rtf::Paragraph p;
    p.AppendText("plain ", Arial());
    // The italic run is given its own size, so the test also shows that bold leaves the size
    // alone.
    rtf::CharFormat italic = Arial(20);
    italic.italic = true;
    p.AppendText("italic", italic);
    rtf::Document document;
    document.paragraphs = {p};
    control.SetRTF(rtf::WriteRtf(document));

    // A selection of 0 to -1 takes the whole text. Bold is added to both runs, and every other
    // attribute of each run stays.
    control.SetSel(0, -1);
    control.SetBold(true);
    const rtf::Document back = Contents();
    rtf::CharFormat boldPlain = Arial();
    boldPlain.bold = true;
    rtf::CharFormat boldItalic = italic;
    boldItalic.bold = true;
    EXPECT_EQ(RunWith(back, "plain")->format, boldPlain);
    EXPECT_EQ(RunWith(back, "italic")->format, boldItalic);
}

TEST_F(RichTextExTest, FormatsWhatIsTypedNextWhenNothingIsSelected) {
    LoadText("ab");
    // With no selection, underline applies only to what is typed next. "a" keeps plain Arial.
    control.SetSel(1, 1);
    control.SetUnderline(true);
    QTest::keyClicks(&control, "X");
    rtf::CharFormat underlined = Arial();
    underlined.underline = true;
    EXPECT_EQ(RunWith(Contents(), "X")->format, underlined);
    EXPECT_EQ(RunWith(Contents(), "a")->format, Arial());
}

struct AlignmentCase {
    int kind;
    rtf::Alignment expected;
};

// Test names show what the case is about.
void PrintTo(const AlignmentCase& c, std::ostream* os) {
    *os << "alignment code " << c.kind;
}

class AlignmentTest : public RichTextExTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(AlignmentTest, SetsTheParagraphsOfTheSelection) {
    // \qj justifies every paragraph. The third paragraph lies outside the selection, so it must
    // stay justified.
    control.SetRTF("{\\rtf1 \\qj one\\par two\\par three\\par}");
    control.SetSel(1, 5); // "ne" and "tw": the first two paragraphs
    control.SetAlignment(GetParam().kind);
    const rtf::Document back = Contents();
    EXPECT_EQ(back.paragraphs[0].format.alignment, GetParam().expected);
    EXPECT_EQ(back.paragraphs[1].format.alignment, GetParam().expected);
    EXPECT_EQ(back.paragraphs[2].format.alignment, rtf::Alignment::Justify);
}

// Codes 0 to 3 give left, right, center and justify. -1 leaves the paragraphs as they were, which
// is justified here.
INSTANTIATE_TEST_SUITE_P(Kinds, AlignmentTest,
                         ::testing::Values(AlignmentCase{0, rtf::Alignment::Left},
                                           AlignmentCase{1, rtf::Alignment::Right},
                                           AlignmentCase{2, rtf::Alignment::Center},
                                           AlignmentCase{3, rtf::Alignment::Justify},
                                           AlignmentCase{-1, rtf::Alignment::Justify}));

TEST_F(RichTextExTest, FontSizeAndFaceChangeOnlyThemselves) {
    rtf::CharFormat format = Arial();
    format.bold = true;
    // Charset 238 is set so the test can show that changing the face does not reset it.
    format.font.charset = 238;
    rtf::Paragraph p;
    p.AppendText("text", format);
    rtf::Document document;
    document.paragraphs = {p};
    control.SetRTF(rtf::WriteRtf(document));
    control.SetSel(0, -1);
    control.SetFontSize(14);
    control.SetFontFace("Courier New");

    const rtf::CharFormat back = RunWith(Contents(), "text")->format;
    // 14 points is 28 half-points. Bold and the charset outlive both changes.
    EXPECT_EQ(back.size, 28);
    EXPECT_EQ(back.font.face, "Courier New");
    EXPECT_EQ(back.font.charset, 238);
    EXPECT_TRUE(back.bold);
}

TEST_F(RichTextExTest, ReadsAndAppliesAFontSetting) {
    control.SetRTF(
        "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\\pard\\qc\\f0\\fs22\\b\\i\\super one\\par "
        "\\pard\\plain two\\par}");
    control.SetSel(0, 2);
    CFontSetting setting;
    // The underline bit set beforehand comes back as 0, so GetFontSetting replaces the whole style
    // rather than adding to it.
    setting.SetStyleBit(CFontSetting::kUnderline, true);
    control.GetFontSetting(setting);
    EXPECT_EQ(setting.IsStyleSet(CFontSetting::kBold), 1);
    EXPECT_EQ(setting.IsStyleSet(CFontSetting::kItalic), 1);
    EXPECT_EQ(setting.IsStyleSet(CFontSetting::kUnderline), 0);
    EXPECT_EQ(setting.IsStyleSet(CFontSetting::kSuperscript), 1);
    EXPECT_EQ(setting.IsStyleSet(CFontSetting::kSubscript), 0);
    EXPECT_EQ(setting.IsStyleSet(CFontSetting::kAlignCenter), 1);
    EXPECT_EQ(setting.IsStyleSet(CFontSetting::kAlignLeft), 0);
    EXPECT_EQ(setting.GetFaceName(), "Arial");
    // \fs22 is in half-points, so it reads as 11 points. The \fcharset238 of the font table is
    // reported as the charset.
    EXPECT_FLOAT_EQ(setting.GetSize(), 11.0f);
    EXPECT_EQ(setting.GetCharset(), 238);

    // Positions 4–7 are "two", after "one" and its paragraph mark.
    control.SetSel(4, 7);
    // 11.75 is applied as 11, so "two" ends up in exactly the format of "one". The paragraph
    // alignment is applied as well.
    setting.SetSize(11.75f); // whole points are applied
    control.ApplyFontSetting(setting);
    const rtf::Document back = Contents();
    EXPECT_EQ(RunWith(back, "two")->format, RunWith(back, "one")->format);
    EXPECT_EQ(back.paragraphs[1].format.alignment, rtf::Alignment::Center);

    CFontSetting second;
    control.GetFontSetting(second);
    // Reading the setting back gives the same style bits, so the apply and read steps agree.
    EXPECT_EQ(second.GetStyle(), setting.GetStyle());
}

TEST_F(RichTextExTest, AFontRecordChangesFaceCharacterSetAndSizeOnly) {
    control.SetRTF("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\qr\\f0\\fs20\\b\\ul one\\par}");
    control.SetSel(0, 3);
    // The record's size 16 becomes 32 half-points. Bold, underline and the right alignment are not
    // touched.
    control.SetFontFromRecord(CFontEntry{kTrueTypeFontType, "Symbol", 2}, 16);
    const rtf::Document back = Contents();
    const rtf::CharFormat format = RunWith(back, "one")->format;
    EXPECT_EQ(format.font.face, "Symbol");
    EXPECT_EQ(format.font.charset, 2);
    EXPECT_EQ(format.size, 32);
    EXPECT_TRUE(format.bold);
    EXPECT_TRUE(format.underline);
    EXPECT_EQ(back.paragraphs[0].format.alignment, rtf::Alignment::Right);
}

TEST_F(RichTextExTest, TheDefaultFontIsWhatTheEmptiedControlTypesIn) {
    control.SetDefaultFont("Arial", 10);
    control.SetRTF("{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\f0\\fs40\\b\\i bold\\par}");
    // Empties the control and drops the loaded Courier New, 20-point bold italic. Text typed
    // afterwards gets the default Arial 10 (20 half-points) with no effects.
    control.ResetToDefaultFont();
    EXPECT_TRUE(control.IsEmpty());
    QTest::keyClicks(&control, "typed");
    const rtf::CharFormat format = RunWith(Contents(), "typed")->format;
    EXPECT_EQ(format.font.face, "Arial");
    EXPECT_EQ(format.size, 20);
    EXPECT_FALSE(format.bold);
    EXPECT_FALSE(format.italic);
    EXPECT_EQ(control.GetDefaultFace(), "Arial");
    EXPECT_EQ(control.GetDefaultSize(), 10);
}

TEST_F(RichTextExTest, TextTypedIntoANewControlIsLeftAlignedInTheDefaultFont) {
    control.SetDefaultFont("Arial", 10);
    QTest::keyClicks(&control, "typed");
    CFontSetting setting;
    control.GetFontSetting(setting);
    // The style is exactly the left-alignment bit, with no effect bits, for text typed into a
    // fresh control.
    EXPECT_EQ(setting.GetStyle(), 1 << CFontSetting::kAlignLeft);
    EXPECT_EQ(setting.GetFaceName(), "Arial");
    EXPECT_FLOAT_EQ(setting.GetSize(), 10.0f);
    EXPECT_EQ(Contents().paragraphs[0].format.alignment, rtf::Alignment::Left);
}

TEST_F(RichTextExTest, GivesTheFontTableEntryOfTheDefaultFace) {
    control.SetDefaultFont("Courier New", 11);
    control.ResetToDefaultFont();
    // The content is replaced only after the reset, so it is in Courier New. A face the text does
    // not use gives an empty entry.
    control.ReplaceAllText("888");
    EXPECT_EQ(control.GetFontTableEntry("Courier New"), "\\fnil\\fcharset0 Courier New");
    EXPECT_EQ(control.GetFontTableEntry("Arial"), "");
}

TEST_F(RichTextExTest, FindTextSelectsTheMatch) {
    LoadText("One cat, two Cats.");
    // Without case matching, the search from 5 skips "cat" at 4 and finds "Cat" at 13. As a whole
    // word it fails there, because "Cats" goes on. With case matching and whole words from 0, it
    // finds 4.
    EXPECT_EQ(control.FindText("cat", 5, -1, 0), 13);
    EXPECT_EQ(control.GetSelText(), "Cat");
    EXPECT_EQ(control.FindText("cat", 5, -1, richtext::kFindWholeWord), -1);
    EXPECT_EQ(control.FindText("cat", 0, -1, richtext::kFindMatchCase | richtext::kFindWholeWord), 4);
}

TEST_F(RichTextExTest, ReplaceAllKeepsEachMatchsFormatAndIsOneUndoStep) {
    rtf::Paragraph p;
    p.AppendText("a cat and ", Arial());
    rtf::CharFormat italic = Arial();
    italic.italic = true;
    p.AppendText("a cat", italic);
    rtf::Document document;
    document.paragraphs = {p};
    control.SetRTF(rtf::WriteRtf(document));

    // Both whole-word matches are replaced, and each keeps its own run's format.
    EXPECT_EQ(control.ReplaceAll("cat", "lion", richtext::kFindWholeWord), 2);
    EXPECT_EQ(control.GetPlainText(), "a lion and a lion");
    rtf::Paragraph expected;
    expected.AppendText("a lion and ", Arial());
    expected.AppendText("a lion", italic);
    // The paragraph mark's format is taken from the result, because it is not what this test
    // checks.
    expected.markFormat = Contents().paragraphs[0].markFormat;
    EXPECT_EQ(Contents().paragraphs[0], expected);
    control.undo();
    EXPECT_EQ(control.GetPlainText(), "a cat and a cat");
}

TEST_F(RichTextExTest, GivesTheSelectionOrTheWordAtTheCaret) {
    control.SetRTF("{\\rtf1 Find the word\\par next line\\par}");
    // Position 11 lies inside "word", which spans 9–12 in "Find the word". With no selection, that
    // word is returned.
    control.SetSel(11, 11);
    EXPECT_EQ(control.GetWordAtCaret(), "word");
    EXPECT_EQ(control.GetSelectionOrWord(), "word");
    control.SetSel(5, 18);
    // 5–18 covers "the word", the paragraph mark and "next". The mark is given back as \r\n, and
    // asking does not change the selection.
    EXPECT_EQ(control.GetSelectionOrWord(), "the word\r\nnext");
    int start = -1, end = -1;
    control.GetSel(start, end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 18);
}

TEST_F(RichTextExTest, SelectsAsTheRichEditControlDoes) {
    LoadText("abc");
    int start = -1, end = -1;
    // -1 as the end selects to the end of the text. An end past the text is clamped to 3. A start
    // of -1 leaves no selection.
    control.SetSel(0, -1);
    control.GetSel(start, end);
    EXPECT_EQ(end, 3);
    control.SetSel(1, 99);
    control.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    control.SetSel(-1, 0);
    control.GetSel(start, end);
    EXPECT_EQ(start, end);
}

// The listener hears each event before the control handles it.
class RecordingListener final : public IRichTextExListener {
public:
    explicit RecordingListener(CRichTextEx& control) : control_(control) {}

    // Records the widget that lost focus first, then the control that gains it.
    void OnRichTextSetFocus(QWidget* lostFocus, CRichTextEx* control) override {
        events << QString("setfocus %1 %2").arg(Name(lostFocus), Name(control));
    }
    void OnRichTextKillFocus(CRichTextEx* control, QWidget* newFocus) override {
        events << QString("killfocus %1 %2").arg(Name(control), Name(newFocus));
    }
    void OnRichTextLButtonDblClk(CRichTextEx* control, unsigned flags, int x, int y) override {
        Mouse("dblclk", control, flags, x, y);
    }
    void OnRichTextLButtonDown(CRichTextEx* control, unsigned flags, int x, int y) override {
        Mouse("down", control, flags, x, y);
    }
    void OnRichTextLButtonUp(CRichTextEx* control, unsigned flags, int x, int y) override {
        Mouse("up", control, flags, x, y);
    }
    void OnRichTextKeyDown(CRichTextEx* control, unsigned key, unsigned repeat, unsigned flags) override {
        Key("keydown", control, key, repeat, flags);
    }
    void OnRichTextKeyUp(CRichTextEx* control, unsigned key, unsigned repeat, unsigned flags) override {
        Key("keyup", control, key, repeat, flags);
    }

    QStringList events;

private:
    // Logs a null widget as "null", so a missing partner in a focus change still shows up.
    static QString Name(QWidget* widget) { return widget ? widget->objectName() : QStringLiteral("null"); }
    void Mouse(const char* what, CRichTextEx* control, unsigned flags, int x, int y) {
        // Flags are logged in hex, followed by x,y.
        events << QString("%1 %2 %3 %4,%5").arg(what, Name(control)).arg(flags, 0, 16).arg(x).arg(y);
    }
    void Key(const char* what, CRichTextEx* control, unsigned key, unsigned repeat, unsigned flags) {
        // The text as the listener sees it: the key has not been handled yet.
        events << QString("%1 %2 %3 %4 %5 [%6]")
                      .arg(what, Name(control))
                      .arg(key, 0, 16)
                      .arg(repeat)
                      .arg(flags & 0xC000, 0, 16)
                      .arg(control_.toPlainText());
    }
    CRichTextEx& control_;
};

TEST_F(RichTextExTest, PassesKeysToTheListenerBeforeHandlingThem) {
    control.setObjectName("editor");
    RecordingListener listener(control);
    control.Attach(&listener);
    QTest::keyClick(&control, Qt::Key_A);
    QTest::keyClick(&control, Qt::Key_Return);
    // The text in brackets shows the key has not been handled yet: it is empty at A's keydown and
    // holds "a" by A's keyup. Return's keyup already shows "a\n".
    EXPECT_EQ(listener.events, QStringList({"keydown editor 41 1 0 []", "keyup editor 41 1 c000 [a]",
                                            "keydown editor d 1 0 [a]", "keyup editor d 1 c000 [a\n]"}));
}

TEST_F(RichTextExTest, PassesLeftButtonEventsInClientCoordinates) {
    control.setObjectName("editor");
    control.resize(200, 100);
    RecordingListener listener(control);
    control.Attach(&listener);
    const QPoint at(10, 7);
    const QPoint client = control.viewport()->mapTo(&control, at);
    // Events arrive on the viewport but are logged in the control's coordinates, as mapped by
    // mapTo.
    QTest::mouseClick(control.viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
    QTest::mouseDClick(control.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(control.viewport(), Qt::RightButton, {}, at);
    const QString where = QString("%1,%2").arg(client.x()).arg(client.y());
    // The right click gives no event, so only left-button down, up and double click reach the
    // listener.
    EXPECT_EQ(listener.events,
              QStringList({"down editor 5 " + where, "up editor 4 " + where, "dblclk editor 1 " + where}));
}

TEST_F(RichTextExTest, PassesFocusChangesWithTheOtherWindow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    field->setObjectName("field");
    auto* editor = new CRichTextEx(&window);
    editor->setObjectName("editor");
    layout->addWidget(field);
    layout->addWidget(editor);
    RecordingListener listener(*editor);
    editor->Attach(&listener);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The first setFocus gives no event, because the editor has not had focus yet. The editor then
    // gains focus from the field and loses it back to the field.
    field->setFocus();
    editor->setFocus();
    field->setFocus();
    EXPECT_EQ(listener.events, QStringList({"setfocus field editor", "killfocus editor field"}));
}

TEST_F(RichTextExTest, AControlDeletedWhileItHasTheFocusLeavesItsReferencesSound) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* editor = new CRichTextEx(&window);
    layout->addWidget(field);
    layout->addWidget(editor);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    // The focus leaves the control while it is being destroyed; the reference count that QPointer
    // shares with the control must come out of that intact.
    const QPointer<CRichTextEx> watched(editor);
    delete editor;
    EXPECT_TRUE(watched.isNull());
    field->setFocus();
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(RichTextExTest, CreatesAVisibleChildOnlyWithAParent) {
    CRichTextEx orphan;
    // Without a parent, even a visible style fails: Create returns 0 and the control is not
    // created.
    EXPECT_EQ(orphan.Create(CRichTextEx::kStyleVisible, QRect(0, 0, 100, 50), nullptr, 1001), 0);
    EXPECT_EQ(orphan.IsCreated(), 0);
    QWidget parent;
    auto* child = new CRichTextEx;
    // With a parent, Create returns 1, sets the parent and the control id, and applies the
    // read-only style.
    EXPECT_EQ(child->Create(CRichTextEx::kStyleVisible | CRichTextEx::kStyleReadOnly, QRect(5, 5, 100, 50),
                            &parent, 1001),
              1);
    EXPECT_EQ(child->IsCreated(), 1);
    EXPECT_EQ(child->parentWidget(), &parent);
    EXPECT_EQ(child->GetControlId(), 1001);
    EXPECT_TRUE(child->isReadOnly());
    // The fixture's control made by CreateHidden carries the hidden control id and stays
    // invisible.
    EXPECT_EQ(control.GetControlId(), CRichTextEx::kHiddenControlId);
    EXPECT_FALSE(control.isVisible());
}

} // namespace
