/*
 * Tests CRTFComposer, which appends RTF for one question or instruction to an output string. Flag
 * bits choose the sections to write: header line, text, choices, answer key, frequencies,
 * keywords, points and dates, levels, item analysis, and explanation and notes. The fixture points
 * the composer at its string and fixes the label font and the names. Each Compose call then sets
 * the question, flags and number, runs ComposeQuestion and parses the whole output back, so tests
 * can check lines, indents, tabs and the font of each run. The last two tests cover the static
 * helpers that choose a forced font and gather keywords from a test or an item bank.
 */
#include "richtext/rtf/RtfComposer.h"

#include "model/DifficultyDiscriminationLevels.h"
#include "model/Instruction.h"
#include "model/KeywordPack.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfText.h"
#include "tests/support/FakeServices.h"
#include "tests/support/rtf/ComposerTestSupport.h"
#include "tests/support/rtf/RtfTestSupport.h"

#include <gtest/gtest.h>

using namespace composer_testing;
using C = CRTFComposer;

namespace {

class ComposerTest : public ::testing::Test {
protected:
    // Every test composes into out, with Courier New at size 11 as the label font; the bank and
    // objective names show up in header lines.
    void SetUp() override {
        composer.SetOutput(&out);
        composer.SetFont(QStringLiteral("Courier New"), 11);
        composer.SetItemBankName(QStringLiteral("Bank"));
        composer.SetObjectiveName(QStringLiteral("Obj"));
    }

    // Composes the question as the next entry of the document and reads the whole output back.
    rtf::Document Compose(CQuestion& question, int flags, int number = 1) {
        composer.SetQuestion(&question);
        composer.SetFlags(flags);
        composer.SetNumber(number);
        composer.ComposeQuestion();
        // Reads all of out, so output from earlier calls in the same test stays in the result
        // unless out was cleared.
        return ReadComposed(out);
    }

    QStringList ComposeLines(CQuestion& question, int flags, int number = 1) {
        return Lines(Compose(question, flags, number));
    }

    // Its prompt records are what the levels test checks.
    testing_support::FakeServices fakes;
    QString out;
    CRTFComposer composer;
};

// The fixed fragments are compared as exact strings. Font number 77 for the label font, 88 for
// Times New Roman and the 59-underscore separator are all part of the expected output.
// AppendBlankLine(1) writes nothing here yet still returns 1.
TEST_F(ComposerTest, WritesTheFixedTextsExactly) {
    composer.AppendVersionHeader(1);
    EXPECT_EQ(out, C::kLinePrefix + "\\pard\\tx1260\\plain\\f88\\fs24 Version: B \\par ");
    out.clear();
    composer.AppendSeparatorLine();
    EXPECT_EQ(out, "{\\fonttbl{\\f88\\froman\\fprq2\\fcharset0 Times New Roman;}} \\pard\\plain\\f88\\fs20 " +
                       QString(59, u'_') + " \\par ");
    out.clear();
    composer.AppendNumber(7);
    EXPECT_EQ(out, "\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f77\\fnil\\fcharset0 Courier "
                   "New;}}\\viewkind4\\uc1\\pard\\f77\\fs22 \\b0 7. ");
    out.clear();
    EXPECT_EQ(composer.AppendBlankLine(1), 1);
    EXPECT_TRUE(out.isEmpty());

    // A question with neither text nor choices still gets the blank line after the choices.
    auto question = Essay("E", "Explain.");
    // With flags 0, only the line prefix and one paragraph end are written.
    Compose(*question, 0);
    EXPECT_EQ(out, C::kLinePrefix + "\\par ");
}

TEST_F(ComposerTest, HangsTheQuestionTextFromItsNumber) {
    auto question = TrueFalse("T", "Water boils at 100 C.\nAt sea level.", true);
    const rtf::Document doc = Compose(*question, C::kQuestionText | C::kNumberInFront, 4);

    const rtf::Paragraph* first = FindParagraph(doc, "4. \tWater boils");
    ASSERT_NE(first, nullptr);
    // The number hangs in the margin: first-line indent -540 against left indent 540. The single
    // tab stop at 540 lines the text up with its continuation lines.
    EXPECT_EQ(first->format.leftIndent, 540);
    EXPECT_EQ(first->format.firstIndent, -540);
    ASSERT_EQ(first->format.tabs.size(), 1u);
    EXPECT_EQ(first->format.tabs[0].position, 540);
    EXPECT_EQ(FaceOf(*first, "4. "), "Courier New");
    EXPECT_EQ(FaceOf(*first, "Water"), "Arial");
    const rtf::Paragraph* second = FindParagraph(doc, "At sea level.");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->format.leftIndent, 540);
    // The line after "\n" keeps the 540 indent but has no hanging number and no tab.
    EXPECT_EQ(second->format.firstIndent, 0);
    EXPECT_TRUE(second->format.tabs.empty());

    // The stored text's font 0 joined the document's numbering; the labels keep 77 and 88.
    EXPECT_TRUE(out.contains("{\\f90\\fnil\\fcharset0 Arial;}"));
    EXPECT_FALSE(out.contains("\\f0"));
    // The merge reports the faces it took from stored text; the label fonts do not appear there.
    EXPECT_EQ(composer.GetFontMerge().GetMergedFaces(), QStringList{"Arial"});
}

TEST_F(ComposerTest, LettersChoicesAndMarksTheCorrectOnes) {
    // Mask 0b0101 sets bits 0 and 2, so choices A and C are the correct ones among four.
    auto question = MultipleChoice("M", "Pick.", 4, 0b0101);
    const rtf::Document doc = Compose(*question, C::kChoices | C::kMarkCorrect);
    const QStringList lines = Lines(doc);
    // Each choice line is mark, tab, letter, tab, text; the mark is "*" for a correct choice and a
    // space otherwise.
    EXPECT_TRUE(lines.contains("*\tA.\tM choice A"));
    EXPECT_TRUE(lines.contains(" \tB.\tM choice B"));
    EXPECT_TRUE(lines.contains("*\tC.\tM choice C"));
    EXPECT_TRUE(lines.contains(" \tD.\tM choice D"));
    const rtf::Paragraph* choice = FindParagraph(doc, " \tB.");
    ASSERT_NE(choice, nullptr);
    // Choices hang by 900: the letter sits at the margin and the text wraps under itself.
    EXPECT_EQ(choice->format.leftIndent, 900);
    EXPECT_EQ(choice->format.firstIndent, -900);
    EXPECT_EQ(FaceOf(*choice, "B."), "Courier New");
    EXPECT_EQ(FaceOf(*choice, "M choice B"), "Arial");

    out.clear();
    auto trueFalse = TrueFalse("T", "Sky is green.", false);
    // A false true/false question marks B, "False".
    const QStringList tf = ComposeLines(*trueFalse, C::kChoices | C::kMarkCorrect);
    EXPECT_TRUE(tf.contains(" \tA.\tTrue"));
    EXPECT_TRUE(tf.contains("*\tB.\tFalse"));

    out.clear();
    const QStringList unmarked = ComposeLines(*question, C::kChoices);
    // Without kMarkCorrect no choice line carries the mark.
    EXPECT_EQ(CountLines(unmarked, "*"), 0);
}

TEST_F(ComposerTest, WritesTheKeyOfEachType) {
    struct Case {
        std::unique_ptr<CQuestion> question;
        QString key; // empty: no key line
    };
    Case cases[] = {
        {MultipleChoice("M", "Pick.", 4, 0b0101), "Correct Answer:\tA+C"},
        {TrueFalse("T", "Sky is green.", false), "Correct Answer:\tB"},
        {TrueFalse("T", "Sky is blue.", true), "Correct Answer:\tA"},
        {Essay("E", "Explain."), ""},
        {FillIn("F", "Fill ___."), ""},
    };
    for (Case& c : cases) {
        out.clear();
        const rtf::Document doc = Compose(*c.question, C::kCorrectAnswer);
        const rtf::Paragraph* key = FindParagraph(doc, "Correct Answer:");
        if (c.key.isEmpty()) {
            EXPECT_EQ(key, nullptr) << c.question->GetName().toStdString();
            continue;
        }
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(Lines(doc).contains(c.key)) << c.key.toStdString();
        // The key line hangs its label: left indent 1980 with the first line pulled back 1440.
        EXPECT_EQ(key->format.leftIndent, 1980);
        EXPECT_EQ(key->format.firstIndent, -1440);
    }
}

TEST_F(ComposerTest, HeaderLineCarriesTheNumberOrTheMatchingRange) {
    struct Case {
        std::unique_ptr<CQuestion> question;
        int number;
        int extraFlags;
        QString header;
    };
    // Braces, a backslash and a non-ASCII letter in the name must come back literally after
    // parsing. A four-row matching question numbered 5 spans "5 - 8.". kSingleNumberHeader keeps
    // only "5.", and a one-row question gets a single number.
    Case cases[] = {
        {MultipleChoice("Q{1}\\ caf\u00e9", "Pick.", 2, 1), 3, 0,
         "3. Question Name: Q{1}\\ caf\u00e9      Type: MC      Objective: Obj      Item Bank: Bank"},
        {Matching("Rivers", "Match.", 4), 5, 0, "5 - 8. Question Name: Rivers      Type: MT"},
        {Matching("Rivers", "Match.", 4), 5, C::kSingleNumberHeader,
         "5. Question Name: Rivers      Type: MT"},
        {Matching("Pair", "Match.", 1), 2, 0, "2. Question Name: Pair      Type: MT"},
    };
    for (Case& c : cases) {
        out.clear();
        const QStringList lines = ComposeLines(
            *c.question, C::kHeaderLines | C::kNumberInFront | C::kQuestionText | c.extraFlags, c.number);
        ASSERT_EQ(CountLines(lines, c.header), 1) << c.header.toStdString();
        // Only the header line carries the number.
        EXPECT_EQ(CountLines(lines, QString::number(c.number) + ". \t"), 0);
        // Exactly one separator line is written per question.
        EXPECT_EQ(lines.filter(QString(59, u'_')).size(), 1);
    }
}

TEST_F(ComposerTest, ListsMatchingResponsesAndNumberedItems) {
    auto question = Matching("M", "Match the rivers.", 4);
    question->StimuliList()[1] = Stored(""); // an empty item takes no number
    const int flags = C::kQuestionText | C::kChoices | C::kCorrectAnswer | C::kNumberInFront;

    // kTestNumbering numbers the items from the question's number, 5; the emptied item takes no
    // number, so items 1, 3 and 4 become 5, 6 and 7.
    const rtf::Document doc = Compose(*question, flags | C::kTestNumbering, 5);
    const QStringList lines = Lines(doc);
    EXPECT_TRUE(lines.contains("Match the rivers.")); // no number in front of a matching text
    for (const char* line :
         {"A.\tM response A", "D.\tM response D", "5.\tM item 1", "6.\tM item 3", "7.\tM item 4"})
        EXPECT_TRUE(lines.contains(line)) << line;
    EXPECT_EQ(CountLines(lines, "8."), 0);
    // The key still has four entries, 5 to 8, while only three item lines are numbered.
    EXPECT_TRUE(lines.contains("Correct Answer:\t5:A   6:B   7:C   8:D   "));
    const rtf::Paragraph* item = FindParagraph(doc, "5.\tM item 1");
    ASSERT_NE(item, nullptr);
    // Items hang by 360 inside a 900 indent, and the tab at 900 aligns item text.
    EXPECT_EQ(item->format.leftIndent, 900);
    EXPECT_EQ(item->format.firstIndent, -360);
    ASSERT_EQ(item->format.tabs.size(), 1u);
    EXPECT_EQ(item->format.tabs[0].position, 900);

    out.clear();
    const QStringList fromOne = ComposeLines(*question, flags, 5);
    // Without kTestNumbering the items are numbered from 1 and so is the key.
    EXPECT_TRUE(fromOne.contains("1.\tM item 1"));
    EXPECT_TRUE(fromOne.contains("Correct Answer:\t1:A   2:B   3:C   4:D   "));
}

TEST_F(ComposerTest, BreaksTheMatchingKeyAfterEveryTenthEntryWhenMoreFollow) {
    for (const int rows : {10, 11, 20, 21}) {
        out.clear();
        auto question = Matching("M", "Match.", rows);
        const QStringList lines = ComposeLines(*question, C::kCorrectAnswer);
        const int keyLines =
            CountLines(lines, "Correct Answer:") + CountLines(lines, "11:") + CountLines(lines, "21:");
        // A key line breaks after each tenth entry only when more follow. 10 rows give one line,
        // 11 and 20 give two, and 21 gives three, which is (rows + 9) / 10. Later lines start at
        // entries 11 and 21.
        EXPECT_EQ(keyLines, (rows + 9) / 10) << rows;
    }
}

TEST_F(ComposerTest, TakesTheMatchingKeyOfTheVersion) {
    auto question = Matching("M", "Match.", 3);
    CTestQuestion entry;
    entry.InitFromQuestion(*question, true);
    const int version = 1;
    // Each row's answer for a version is a letter bit mask: 0b100 is C, 0b001 A, 0b010 B.
    entry.Rows().rowAnswers[0][version] = 0b100; // C
    entry.Rows().rowAnswers[1][version] = 0b001; // A
    entry.Rows().rowAnswers[2][version] = 0b010; // B
    composer.SetTestQuestion(&entry);
    composer.SetVersion(version);
    // With kVersionAnswers the key comes from the test entry's masks for version 1, not from the
    // question.
    EXPECT_TRUE(ComposeLines(*question, C::kCorrectAnswer | C::kVersionAnswers)
                    .contains("Correct Answer:\t1:C   2:A   3:B   "));

    // The question's own key follows an arrangement applied to the question.
    out.clear();
    entry.AppendVersionOrder("ABC;CAB;", true);
    // After the arrangement for version 1 is applied to the question itself, plain kCorrectAnswer
    // gives the same C, A, B key.
    ASSERT_EQ(entry.ApplyVersionOrder(version, *question), 1);
    EXPECT_TRUE(ComposeLines(*question, C::kCorrectAnswer).contains("Correct Answer:\t1:C   2:A   3:B   "));
}

TEST_F(ComposerTest, GroupsResponseFrequenciesTenLettersToABlock) {
    struct Case {
        int type;
        int letters;
        int blocks;
    };
    for (const Case c :
         {Case{kTrueFalseType, 2, 1}, Case{kMultipleChoiceType, 10, 1}, Case{kMultipleChoiceType, 12, 2}}) {
        out.clear();
        auto question =
            c.type == kTrueFalseType ? TrueFalse("T", "Q.", true) : MultipleChoice("M", "Q.", c.letters, 1);
        question->Statistics().lastStudents = 20;
        question->Statistics().allStudents = 40;
        // Letter B was chosen by 5 of the last 20 students, so the Last row shows 25.00 under B
        // and 0.00 elsewhere.
        question->LetterFrequencies().current[1] = 5;
        question->LetterFrequencies().overall[1] = 30;
        const QStringList lines = ComposeLines(*question, C::kFrequencies);
        // Letters go in blocks of ten: 2 and 10 letters make one block, 12 make two.
        EXPECT_EQ(CountLines(lines, "Last: "), c.blocks) << c.letters;
        EXPECT_EQ(CountLines(lines, "Cumulative: "), c.blocks) << c.letters;
        EXPECT_TRUE(lines.contains("Response Frequencies (%)"));
        QString letters;
        QString last = "Last: ";
        for (int i = 0; i < std::min(c.letters, 10); ++i) {
            letters += u'\t' + QString(QChar(u'A' + i));
            last += i == 1 ? "\t25.00" : "\t0.00";
        }
        EXPECT_TRUE(lines.contains(letters)) << c.letters;
        EXPECT_TRUE(lines.contains(last)) << last.toStdString();
        // A second block, starting at K, appears only with 12 letters.
        EXPECT_EQ(lines.contains("\tK\tL"), c.letters == 12);
    }
}

TEST_F(ComposerTest, WritesMatchingFrequenciesPerItem) {
    auto question = Matching("M", "Match.", 2);
    question->CreateMatchingTables();
    question->MatchingStatistics()->lastStudents[0] = 4;
    question->RowFrequencies()->current[0][1] = 1;
    // Each matching item gets its own block numbered from 7; row 0 had 4 students and 1 chose B,
    // giving 25.00.
    const QStringList lines = ComposeLines(*question, C::kFrequencies | C::kTestNumbering, 7);
    EXPECT_EQ(CountLines(lines, "Item 7 - Response Frequencies (%)"), 1);
    EXPECT_EQ(CountLines(lines, "Item 8 - Response Frequencies (%)"), 1);
    EXPECT_TRUE(lines.contains("Last: \t0.00\t25.00"));
}

TEST_F(ComposerTest, PairsKeywordsAndSkipsNone) {
    composer.SetKeywords({{"Subject", "Math"},
                          {"Grade", "<None>"},
                          {"Unit", "3"},
                          {"Topic", "<none>"},
                          {"Skill", "Add"},
                          {"Level", "<NONE>"},
                          {"Book", "Green"},
                          {"Page", "12"}});
    auto question = Essay("E", "Explain.");
    const QStringList lines = ComposeLines(*question, C::kKeywords);
    const qsizetype at = lines.indexOf("Keywords:");
    ASSERT_GE(at, 0);
    // Keywords are paired two to a line as "label: keyword ", separated by a tab. "<None>" in any
    // letter case is dropped, leaving six in three lines. The last line's second half is blank.
    EXPECT_EQ(lines.mid(at + 1, 3),
              QStringList({"Subject: Math \tUnit: 3 ", "Skill: Add \tBook: Green ", "Page: 12 \t "}));
}

TEST_F(ComposerTest, WritesPointsDatesAndScoreModes) {
    const std::pair<int, QString> modes[] = {{1, "Active"}, {2, "Auto Credit"}, {3, "Pilot"}, {7, ""}};
    for (const auto& [mode, text] : modes) {
        out.clear();
        auto question = MultipleChoice("M", "Q.", 2, 1);
        question->SetPoints(1.5f);
        question->SetPenalty(0.25f);
        question->SetScoreMode(mode);
        question->SetDateCreated("01/02/24 10:00:00");
        question->SetDateModified("03/04/24 11:30:00");
        question->SetDateLastUsed("");
        const QStringList lines = ComposeLines(*question, C::kPoints | C::kDates);
        // Points and penalty print with two decimals; modes 1 to 3 have names, and 7 leaves the
        // Score Mode field empty.
        EXPECT_TRUE(lines.contains("Points:\t1.50\tPenalty:\t0.25\tScore Mode:\t" + text)) << mode;
        // An empty last-used date leaves only the label and its tab.
        EXPECT_TRUE(lines.contains("Date Created:\t01/02/24 10:00:00\tDate Modified:\t03/04/24 "
                                   "11:30:00\tDate Used:\t"));
    }
}

TEST_F(ComposerTest, NamesLevelsFromTheItemBankOrReportsThemMissing) {
    // The reader fills the item bank's six level labels and returns 1 for success.
    composer.SetLevelLabelReader([](CDifficultyDiscriminationLevels& levels) {
        levels.SetEasyLabel("Easy");
        levels.SetMediumDifficultyLabel("Medium");
        levels.SetDifficultLabel("Hard");
        levels.SetLowDiscriminationLabel("Low");
        levels.SetMediumDiscriminationLabel("Mid");
        levels.SetHighDiscriminationLabel("High");
        return 1;
    });
    auto question = MultipleChoice("M", "Q.", 2, 1);
    question->SetDifficultyLevel(0);
    question->SetDiscriminationLevel(2);
    // Difficulty 0 names the easy label and discrimination 2 the high label.
    EXPECT_TRUE(ComposeLines(*question, C::kLevels).contains("Difficulty:\tEasy\tDiscrimination:\tHigh"));

    out.clear();
    auto matching = Matching("R", "Match.", 2);
    matching->SetRowDifficultyLevel(1, 2);
    matching->SetRowDiscriminationLevel(1, 1);
    const QStringList rows = ComposeLines(*matching, C::kLevels | C::kTestNumbering, 5);
    // Matching levels go per item, numbered from 5. Row 1 was set to difficulty 2 and
    // discrimination 1, giving Hard and Mid. Row 0 keeps its defaults, shown as Easy and Low.
    EXPECT_TRUE(rows.contains("Item   5 - Difficulty:  Easy\tDiscrimination:\tLow"));
    EXPECT_TRUE(rows.contains("Item   6 - Difficulty:  Hard\tDiscrimination:\tMid"));

    out.clear();
    auto essay = Essay("E", "Explain.");
    EXPECT_EQ(CountLines(ComposeLines(*essay, C::kLevels | C::kItemAnalysis | C::kFrequencies), "Diff"), 0);
    // An essay writes no levels, analysis or frequencies, and no prompt is shown.
    EXPECT_TRUE(fakes.prompt.Records().empty());

    out.clear();
    composer.SetLevelLabelReader([](CDifficultyDiscriminationLevels&) { return 0; });
    fakes.prompt.ExpectOk();
    EXPECT_EQ(CountLines(ComposeLines(*question, C::kLevels), "Difficulty:"), 0);
    // When the reader returns 0, the composer shows kLevelsMessage once and writes no levels line.
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{C::kLevelsMessage});
}

TEST_F(ComposerTest, FillsTheItemAnalysis) {
    auto question = TrueFalse("T", "Q.", true);
    CQuestionStatistics& s = question->Statistics();
    s.lastStudents = 20;
    s.allStudents = 40;
    s.lastCorrect = 10;
    s.allCorrect = 30;
    s.last27Range = 5;
    s.lastUpper27Correct = 4;
    s.lastLower27Correct = 1;
    s.all27Range = 10;
    s.allUpper27Correct = 9;
    s.allLower27Correct = 3;
    // Correct percentages come from the counts: 10 of 20 is 50.00 and 30 of 40 is 75.00. The upper
    // groups give 4 of 5, 80.00, and 9 of 10, 90.00. The lower groups give 1 of 5, 20.00, and 3 of
    // 10, 30.00.
    const QStringList lines = ComposeLines(*question, C::kItemAnalysis);
    for (const char* line :
         {"Item Analysis: Last\tItem Analysis: Cumulative ",
          "No. of Students Responded:\t20\tNo. of Students Responded:\t40",
          "Correct Responses (%):\tCorrect Responses (%):", "Total Group:\t50.00\tTotal Group:\t75.00",
          "Upper 27% of Group:\t80.00\tUpper 27% of Group:\t90.00",
          "Lower 27% of Group:\t20.00\tLower 27% of Group:\t30.00"})
        EXPECT_TRUE(lines.contains(line)) << line;
    // The point biserial line uses the question's own indices, printed with two decimals.
    EXPECT_TRUE(lines.contains(QString::asprintf("Point Biserial:\t%.2f\tPoint Biserial:\t%.2f",
                                                 question->GetLastDiscriminationIndex(),
                                                 question->GetOverallDiscriminationIndex())));

    out.clear();
    auto empty = TrueFalse("T", "Q.", true);
    // With no students, the percentages print as 0.00 instead of dividing by zero.
    EXPECT_TRUE(ComposeLines(*empty, C::kItemAnalysis).contains("Total Group:\t0.00\tTotal Group:\t0.00"));
}

TEST_F(ComposerTest, IndentsExplanationAndNotes) {
    auto question = MultipleChoice("M", "Q.", 2, 1);
    question->SetExplanation(Stored("Because."));
    question->SetReference("");
    const rtf::Document doc = Compose(*question, C::kExplanation | C::kNotes);
    const QStringList lines = Lines(doc);
    // The label runs straight into the stored text with no separator, and the paragraph is
    // indented 720.
    EXPECT_TRUE(lines.contains("Explanation/Rationale:Because."));
    EXPECT_TRUE(lines.contains("Reference/Notes:"));
    const rtf::Paragraph* explanation = FindParagraph(doc, "Explanation/Rationale:");
    ASSERT_NE(explanation, nullptr);
    EXPECT_EQ(explanation->format.leftIndent, 720);

    out.clear();
    auto matching = Matching("R", "Match.", 2);
    matching->MatchingStatistics()->reference = Stored("Atlas p. 4");
    // A matching question's notes come from its matching statistics' reference, not from the
    // question's reference.
    EXPECT_TRUE(ComposeLines(*matching, C::kNotes).contains("Reference/Notes:Atlas p. 4"));

    // Sections without text each keep their own line.
    out.clear();
    auto bare = MultipleChoice("B", "Q.", 2, 1);
    bare->SetExplanation("");
    bare->SetReference("");
    const QStringList bareLines = ComposeLines(*bare, C::kExplanation | C::kNotes);
    EXPECT_TRUE(bareLines.contains("Explanation/Rationale:")) << bareLines.join('|').toStdString();
    EXPECT_TRUE(bareLines.contains("Reference/Notes:"));
}

TEST_F(ComposerTest, ComposesInstructionsWithTheirOwnFonts) {
    CInstruction instruction;
    instruction.SetName("Part {1}");
    // A stored text whose first size names no font.
    instruction.SetContents(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\fs20 Read carefully.\\par}");
    composer.SetFlags(C::kHeaderLines);
    // The instruction name keeps its braces; its text keeps Arial from its own font table.
    composer.ComposeInstruction(instruction);
    const rtf::Document doc = ReadComposed(out);
    const QStringList lines = Lines(doc);
    EXPECT_TRUE(lines.contains("Instruction Name: Part {1} "));
    EXPECT_TRUE(lines.contains(" " + QString(59, u'_') + " "));
    const rtf::Paragraph* text = FindParagraph(doc, "Read carefully.");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(FaceOf(*text, "Read"), "Arial");

    out.clear();
    composer.SetFlags(0);
    composer.ComposeInstruction(instruction);
    // Without header lines, the instruction's text is the first line written.
    EXPECT_EQ(Lines(ReadComposed(out)).first(), "Read carefully.");
}

TEST_F(ComposerTest, ComposesASingleQuestionDocument) {
    out = "left over";
    auto question = MultipleChoice("M", "Which?", 2, 2);
    composer.SetQuestion(question.get());
    composer.SetFlags(C::kQuestionText | C::kChoices | C::kCorrectAnswer);
    // The document replaces the leftover text: it opens with "{" and the header, closes with "}",
    // and 1 reports success.
    EXPECT_EQ(composer.ComposeSingleQuestionDocument(), 1);
    EXPECT_TRUE(out.startsWith("{" + C::kDocumentHeader));
    EXPECT_TRUE(out.endsWith("}"));
    const QStringList lines = Lines(rtf::ReadRtf(out));
    // With kNumberInFront off, the text line still starts with its tab; mask 2 makes B the key.
    EXPECT_TRUE(lines.contains("\tWhich?"));
    EXPECT_TRUE(lines.contains("Correct Answer:\tB"));
}

TEST_F(ComposerTest, ForcedFontReplacesEveryFragmentFont) {
    composer.SetForcedFont(CFontMerge::ForcedFont{"Georgia", "0", 28});
    auto first = MultipleChoice("M", "One.", 2, 1);
    first->AnswersList()[1] = Stored("Mono", "Courier New");
    // Choice B carries its own Courier New font in the stored text, which the forced font must
    // also replace.
    const rtf::Document doc = Compose(*first, C::kQuestionText | C::kChoices | C::kNumberInFront);
    int fragmentRuns = 0;
    for (const rtf::Paragraph& paragraph : doc.paragraphs) {
        for (const rtf::Run& run : rtf_testing::RunsOf(rtf::Document{{paragraph}}, 0)) {
            if (run.text.contains("One") || run.text.contains("choice") || run.text.contains("Mono")) {
                ++fragmentRuns;
                EXPECT_EQ(run.format.font.face, "Georgia") << run.text.toStdString();
                EXPECT_EQ(run.format.size, 28);
            }
            if (run.text.startsWith("1.")) {
                EXPECT_EQ(run.format.font.face, "Courier New");
            }
        }
    }
    // Three fragment runs are expected: the question text, choice A and the "Mono" choice. All are
    // Georgia at 28 half-points, while the number label keeps Courier New.
    EXPECT_EQ(fragmentRuns, 3);
}

TEST(ComposerFontChoice, ForcesTheTestFontOnlyWhereTheTestIsShown) {
    CTest test;
    test.SetSameFont(1);
    test.SetFontType("Georgia");
    test.SetFontSize("14");
    struct Case {
        bool inItemBank;
        bool testSelected;
        bool testListActive;
        bool forced;
    };
    for (const Case c :
         {Case{false, false, false, true}, Case{true, false, false, false}, Case{false, true, false, false},
          Case{true, false, true, true}, Case{false, true, true, true}}) {
        // The test's font is forced only when no item bank and no test are selected, or when the
        // test list is active. Size "14" becomes 28 half-points, and the charset text is passed
        // through.
        const auto font = C::ChooseForcedFont(&test, c.inItemBank, c.testSelected, c.testListActive, "1");
        ASSERT_EQ(font.has_value(), c.forced) << c.inItemBank << c.testSelected << c.testListActive;
        if (font) {
            EXPECT_EQ(font->face, "Georgia");
            EXPECT_EQ(font->halfPoints, 28);
            EXPECT_EQ(font->charsetText, "1");
        }
    }
    test.SetSameFont(0);
    EXPECT_FALSE(C::ChooseForcedFont(&test, false, false, true, "0"));
    // A test that does not use one font, or no test at all, gives no forced font.
    EXPECT_FALSE(C::ChooseForcedFont(nullptr, false, false, true, "0"));
}

TEST(ComposerKeywords, TakesLabelsAndKeywordsFromTheTestOrTheItemBank) {
    CTest test;
    auto labels = std::make_unique<QStringList>(QStringList{"Subject", "Grade"});
    test.SetKeywordLabels(std::move(labels));
    CTestQuestion entry;
    entry.SetKeywordText(1, "Math");
    // The list has eight slots; keyword text set at index 1 fills slot 0, and slots without text
    // get kNoneKeywordText.
    const QList<CComposerKeyword> fromTest = C::KeywordsOf(test, entry);
    ASSERT_EQ(fromTest.size(), 8);
    EXPECT_EQ(fromTest[0].label, "Subject");
    EXPECT_EQ(fromTest[0].keyword, "Math");
    EXPECT_EQ(fromTest[1].keyword, kNoneKeywordText);

    CKeywordPack pack;
    pack.GetLabels() = QStringList{"Subject", "Grade", "", "", "", "", "", ""};
    auto keyword = std::make_unique<CKeyword>();
    keyword->text = "Science";
    keyword->index = 3;
    keyword->category = 1;
    pack.GetCategoryList(1)->Add(std::move(keyword));
    auto question = Essay("E", "Q.");
    question->SetKeywordIndex(1, 3);
    // The question's index 3 in category 1 is looked up in the pack's category list, giving
    // "Science" in slot 0.
    const QList<CComposerKeyword> fromPack = C::KeywordsOf(pack, *question);
    EXPECT_EQ(fromPack[0].label, "Subject");
    EXPECT_EQ(fromPack[0].keyword, "Science");
    EXPECT_EQ(fromPack[1].keyword, kNoneKeywordText);
}

} // namespace
