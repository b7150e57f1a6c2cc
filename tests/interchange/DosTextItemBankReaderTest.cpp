/*
 * Checks reading of text-format DOS item banks in two layouts. In the plain layout, a first line
 * of two equal characters sets the markers that start a question and separate its parts. In the
 * Option II layout, a type line is followed by numbered questions with lettered or starred answer
 * lines. CDOSImport::OpenTextItemBank tries both layouts, gathers questions, category names and
 * codes, and prompts with the question number when a read fails. CDOSLayoutFile and
 * CDOSOptionIIFile are also driven one question at a time. Status 1 means success, and codes from
 * 12002 to 12053 single out the failing part.
 */
#include "interchange/DosTextItemBankReader.h"

#include "DosFixtures.h"
#include "interchange/DosImport.h"
#include "platform/Cp1252.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A question written with all five choice parts present but empty reads back as five empty
// strings. A question that ends before its choices reads back with an empty list instead.
const QStringList kEmptyChoices(5, QString());

using dos_fixture::FullQuestion;
using dos_fixture::Lines;

class DosTextTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes, const QString& name = "BANK.TXT") {
        const QString path = QDir(dir.path()).filePath(name);
        EXPECT_TRUE(testing_support::WriteFileBytes(path, bytes));
        return path;
    }

    // Reads one question of a plain-layout file.
    int ReadPlain(const QStringList& lines, CDOSQuestion& record) {
        CDOSLayoutFile file;
        EXPECT_EQ(file.Open(Write(Lines(lines))), 1);
        return file.ReadQuestion(record);
    }

    // Reads the given number of questions in turn, clearing the record before each, and stops at
    // the first status other than 1. The record then holds the last question read, and the status
    // shows whether the wanted one was reached.
    int ReadOptionII(const QStringList& lines, CDOSQuestion& record, int questions = 1) {
        CDOSOptionIIFile file;
        EXPECT_EQ(file.Open(Write(Lines(lines))), 1);
        int status = 1;
        for (int k = 0; k < questions && status == 1; ++k) {
            record = CDOSQuestion();
            status = file.ReadQuestion(record);
        }
        return status;
    }

    testing_support::FakeServices fakes;
    QTemporaryDir dir;
};

// ---- plain layout ----

TEST_F(DosTextTest, ReadsEveryPartOfPlainQuestions) {
    // The first line of two backslashes makes one backslash the part separator. After the type and
    // answer lines come the text, five choices and the explanation. Then come one line each for
    // reference, figure number, figure line number, blank lines before and after, difficulty and
    // discrimination, six category lines, two item-analysis lines of ten numbers, and the date
    // last used.
    QStringList lines = {"\\\\",
                         "MC",
                         "AC",
                         "\\",
                         "What is \x02"
                         "bold\x02?",
                         "Second line",
                         "\\",
                         "red",
                         "\\",
                         "green",
                         "\\",
                         "\\",
                         "\\",
                         "blue",
                         "\\",
                         "Because",
                         "it is.",
                         "\\",
                         QString::fromUtf8("Ref é"),
                         "-3",
                         "0",
                         "1",
                         "2",
                         "m",
                         "H",
                         "Algebra",
                         "  Book's ;  ",
                         "",
                         "",
                         "",
                         "Cognitive",
                         " 40 75 80 30 25 10 20 30 40 0 ",
                         "300 60  70 20 -31 11 21 31 41 1",
                         "3843"};
    // A true/false question whose choices and explanation are all empty parts.
    lines << "\\\\"
          << "tf"
          << "t"
          << "\\"
          << "Sky is green."
          << "\\"
          << "\\"
          << "\\"
          << "\\"
          << "\\";
    // A matching question that ends with the file right after its text; the type " MT " is
    // trimmed.
    lines << "\\\\"
          << " MT "
          << ""
          << "\\"
          << "Match these";
    CDOSImport import;
    ASSERT_EQ(import.OpenTextItemBank(Write(Lines(lines))), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
    EXPECT_EQ(import.GetLayoutKind(), CDOSImport::kPlainLayout);
    ASSERT_EQ(import.GetQuestionCount(), 3);

    const CDOSQuestion& mc = *import.GetQuestions().GetAt(0);
    EXPECT_EQ(mc.type, 2);
    // Choices are bits, A = 1, B = 2, C = 4 up to E = 16, so "AC" gives 5. The 0x80 bit is set
    // when several letters are written without "+", as the answer-line cases show.
    EXPECT_EQ(mc.correctAnswer, 0x85);
    EXPECT_EQ(mc.text, "What is \x02"
                       "bold\x02?\r\nSecond line");
    // Choice parts keep their positions, so the two empty parts stay as empty strings between
    // "green" and "blue".
    EXPECT_EQ(mc.choices, (QStringList{"red", "green", "", "", "blue"}));
    EXPECT_EQ(mc.explanation, "Because\r\nit is.");
    EXPECT_EQ(mc.reference, QString::fromUtf8("Ref é"));
    EXPECT_EQ(mc.figureNumber, -3);
    EXPECT_EQ(mc.blankLinesBefore, 1);
    EXPECT_EQ(mc.blankLinesAfter, 2);
    EXPECT_EQ(mc.difficultyLevel, 1);
    EXPECT_EQ(mc.discriminationLevel, 2);
    // Category lines are trimmed here; in the category list the apostrophe also becomes a space,
    // giving "Book s ;".
    EXPECT_EQ(mc.categoryLines, (QStringList{"Algebra", "Book's ;", "", "", "", "Cognitive"}));
    // In each analysis line, the first five numbers fill students, percent correct, upper, lower
    // and point-biserial, and the last five fill the per-choice percents. Extra spaces and
    // negative values are accepted.
    EXPECT_EQ(mc.lastStudents, 40);
    EXPECT_EQ(mc.lastPercentCorrect, 75);
    EXPECT_EQ(mc.lastPercentUpper, 80);
    EXPECT_EQ(mc.lastPercentLower, 30);
    EXPECT_EQ(mc.lastPointBiserial, 25);
    EXPECT_EQ(mc.lastChoicePercent, (std::array<std::uint8_t, 5>{10, 20, 30, 40, 0}));
    EXPECT_EQ(mc.allStudents, 300);
    EXPECT_EQ(mc.allPointBiserial, -31);
    EXPECT_EQ(mc.allChoicePercent, (std::array<std::uint8_t, 5>{11, 21, 31, 41, 1}));
    EXPECT_EQ(mc.dateLastUsed, 3843);
    // Each non-empty category line gets a code within its kind, counted from 1 in order of first
    // appearance, and an empty line gives 0.
    EXPECT_EQ(mc.categoryCodes, (std::array<int, 6>{1, 1, 0, 0, 0, 1}));

    const CDOSQuestion& tf = *import.GetQuestions().GetAt(1);
    EXPECT_EQ(tf.type, 1);
    EXPECT_EQ(tf.correctAnswer, 2) << "a lower-case t is False";
    EXPECT_EQ(tf.text, "Sky is green.");
    EXPECT_EQ(tf.choices, kEmptyChoices);
    EXPECT_TRUE(tf.explanation.isEmpty());

    const CDOSQuestion& mt = *import.GetQuestions().GetAt(2);
    EXPECT_EQ(mt.type, 3);
    EXPECT_EQ(mt.text, "Match these");
    EXPECT_TRUE(mt.choices.isEmpty());

    EXPECT_EQ(import.GetCategoryLabels(),
              (QStringList{"Subject", "Source", "Topic", "Section", "Chapter", "Cognitive Type"}));
    EXPECT_EQ(import.GetLevelBounds(), DefaultDOSLevelBounds());
    // One category per non-empty line; kind is the 1-based position of the line, so "Book s ;" is
    // kind 2.
    ASSERT_EQ(import.GetCategories().GetSize(), 3);
    EXPECT_EQ(import.GetCategories().GetAt(1)->name, "Book s ;");
    EXPECT_EQ(import.GetCategories().GetAt(1)->kind, 2);
}

TEST_F(DosTextTest, FirstLineOfTwoEqualCharactersSetsTheMarkers) {
    CDOSQuestion record;
    // "##" makes a single "#" the separator, and the parts follow the same order as with
    // backslashes.
    ASSERT_EQ(
        ReadPlain({"##", "TF", "T", "#", "Is it?", "#", "", "#", "", "#", "", "#", "", "#", "", "#", "why"},
                  record),
        1);
    EXPECT_EQ(record.correctAnswer, 1);
    EXPECT_EQ(record.text, "Is it?");
    EXPECT_EQ(record.explanation, "why");

    CDOSLayoutFile file;
    // A first line of two different characters, or an empty file, is refused with 12013.
    EXPECT_EQ(file.Open(Write(Lines({"#+", "TF"}))), 12013);
    EXPECT_EQ(file.Open(Write(Lines({}))), 12013);
}

TEST_F(DosTextTest, AnswerLineOfEachType) {
    struct Case {
        const char* type;
        const char* answer;
        int status;
        int correct;
    };
    // For TF, "T" gives 1 while "t" and "F" give 2; longer or blank text gives 12015 and an empty
    // line gives 12048. For MC, letters A to E may be either case. "ce" gives 4 + 16 + 0x80 =
    // 0x94, and "A+C" gives 5 without 0x80. A space, tab, F or H gives 12015, and a lone "+"
    // counts as empty. MT and ES take an empty answer line; text there gives 12041 for MT, 12007
    // for ES and 12008 for FI.
    const Case cases[] = {
        {"TF", "T", 1, 1},     {"TF", "t", 1, 2},      {"TF", "F", 1, 2},       {"TF", "TF", 12015, 0},
        {"TF", " ", 12015, 0}, {"TF", "", 12048, 0},   {"MC", "AC", 1, 0x85},   {"MC", "A+C", 1, 0x05},
        {"MC", "ce", 1, 0x94}, {"MC", "B", 1, 0x02},   {"MC", "A C", 12015, 0}, {"MC", "A\tC", 12015, 0},
        {"MC", "", 12048, 0},  {"MC", "AF", 12015, 0}, {"MC", "H", 12015, 0},   {"MC", "+", 12048, 0},
        {"MT", "", 1, 0},      {"MT", "x", 12041, 0},  {"ES", "x", 12007, 0},   {"FI", "x", 12008, 0},
        {"ES", "", 1, 0},      {"XX", "", 12019, 0},
    };
    for (const Case& c : cases) {
        CDOSQuestion record;
        EXPECT_EQ(ReadPlain({"\\\\", c.type, c.answer, "\\", "Text"}, record), c.status)
            << c.type << c.answer;
        if (c.status == 1) {
            EXPECT_EQ(record.correctAnswer, c.correct) << c.type << c.answer;
        }
    }
}

TEST_F(DosTextTest, QuestionMayStopAfterAnyCompletePart) {
    CDOSQuestion record;
    // The file ends after the third choice; the explanation and analysis fields stay empty or
    // zero, and the status is still 1.
    ASSERT_EQ(ReadPlain({"\\\\", "MC", "A", "\\", "Text", "\\", "one", "\\", "two", "\\", "three"}, record),
              1);
    EXPECT_EQ(record.choices, (QStringList{"one", "two", "three"}));
    EXPECT_TRUE(record.explanation.isEmpty());
    EXPECT_EQ(record.lastStudents, 0);

    // An essay question reaches its explanation after five empty choice parts.
    ASSERT_EQ(
        ReadPlain({"\\\\", "ES", "", "\\", "Text", "\\", "\\", "\\", "\\", "\\", "\\", "Answer"}, record), 1);
    EXPECT_EQ(record.explanation, "Answer");
}

TEST_F(DosTextTest, DamagedPlainQuestionGivesItsStatus) {
    // withLine changes one line of a full MC question; cutAt keeps its first count lines, so the
    // file ends before that part.
    auto withLine = [](int index, const QString& line) {
        QStringList lines = FullQuestion("MC", "B", {"x"});
        lines[index] = line;
        return lines;
    };
    auto cutAt = [](int count) { return FullQuestion("MC", "B", {"x"}).mid(0, count); };
    struct Case {
        const char* what;
        QStringList lines;
        int status;
    };
    // Each part has its own status. An overlong line gives the same 12050 as missing text. The
    // figure number must fit 16 bits and the figure line number a byte, and the last analysis
    // needs exactly ten numbers.
    const std::vector<Case> cases = {
        {"no type line", {"\\\\"}, 12034},
        {"no part marker after the answer", {"\\\\", "TF", "T", "Text"}, 12049},
        {"no question text", {"\\\\", "TF", "T", "\\"}, 12050},
        {"overlong line",
         {"\\\\", "TF", "T", "\\", QString(CDOSTextLineFile::kMaxLineBytes + 10, 'x')},
         12050},
        {"figure number beyond 16 bits", withLine(19, "70000"), 12023},
        {"figure line number beyond a byte", withLine(20, "256"), 12024},
        {"blank lines before negative", withLine(21, "-1"), 12025},
        {"blank lines after missing", cutAt(22), 12026},
        {"difficulty missing", cutAt(23), 12027},
        {"discrimination missing", cutAt(24), 12028},
        {"category lines missing", cutAt(28), 12029},
        {"nine numbers in the last analysis", withLine(31, "40 75 80 30 25 10 20 30 40"), 12030},
        {"eleven numbers in the last analysis", withLine(31, "40 75 80 30 25 10 20 30 40 0 1"), 12030},
        {"percent beyond a byte", withLine(32, "300 60 70 20 31 11 21 31 41 256"), 12031},
        {"date missing", cutAt(33), 12033},
        {"date beyond 16 bits", withLine(33, "65536"), 12033},
        {"a marker in place of the reference", withLine(18, "\\\\"), 12022},
    };
    for (const Case& c : cases) {
        CDOSQuestion record;
        EXPECT_EQ(ReadPlain(c.lines, record), c.status) << c.what;
    }
    CDOSQuestion record;
    EXPECT_EQ(ReadPlain(withLine(19, "12abc"), record), 1) << "numbers are read as atoi reads them";
    EXPECT_EQ(record.figureNumber, 12);
    EXPECT_EQ(ReadPlain(withLine(23, "Q"), record), 1);
    EXPECT_EQ(record.difficultyLevel, -1) << "an unknown letter";
}

TEST_F(DosTextTest, FailingQuestionIsReportedWithItsNumber) {
    // The second question's last-analysis line has nine numbers, so reading stops with 12030. The
    // prompt names question 2, and the first question stays imported.
    QStringList lines = FullQuestion("TF", "T", {});
    lines << FullQuestion("TF", "F", {}, "1 2 3 4 5 6 7 8 9");
    fakes.prompt.ExpectOk();
    CDOSImport import;
    EXPECT_EQ(import.OpenTextItemBank(Write(Lines(lines))), 12030);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{"Error reading last item analysis and response frequency for the "
                          "question number 2.\nPlease verify and try again."});
    EXPECT_EQ(import.GetQuestionCount(), 1);
}

TEST_F(DosTextTest, EndOfQuestionsSucceedsOnlyAtTheEndOfTheFile) {
    // A trailing empty line is accepted, but lines that start no question give 12035, reported
    // against the next question number, 2.
    QStringList lines = FullQuestion("TF", "T", {});
    {
        CDOSImport import;
        EXPECT_EQ(import.OpenTextItemBank(Write(Lines(lines + QStringList{""}))), 1)
            << "a trailing empty line";
        EXPECT_EQ(import.GetQuestionCount(), 1);
    }
    lines << "stray text"
          << "more";
    fakes.prompt.ExpectOk();
    CDOSImport import;
    EXPECT_EQ(import.OpenTextItemBank(Write(Lines(lines))), 12035);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{"Error (12035) found for the question number 2.\nPlease verify "
                          "and try again."});
}

TEST_F(DosTextTest, LinesEndedByLineFeedAloneReadTheSame) {
    // The same questions written with CRLF and with LF alone must give equal records.
    const QStringList lines = FullQuestion("MC", "AB", {"Cat"}) + FullQuestion("TF", "T", {});
    CDOSImport crlf;
    CDOSImport lf;
    ASSERT_EQ(crlf.OpenTextItemBank(Write(Lines(lines), "A.TXT")), 1);
    ASSERT_EQ(lf.OpenTextItemBank(Write(Lines(lines, "\n"), "B.TXT")), 1);
    ASSERT_EQ(lf.GetQuestionCount(), 2);
    for (int k = 0; k < 2; ++k) {
        const CDOSQuestion& a = *crlf.GetQuestions().GetAt(k);
        const CDOSQuestion& b = *lf.GetQuestions().GetAt(k);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.choices, b.choices);
        EXPECT_EQ(a.dateLastUsed, b.dateLastUsed);
        EXPECT_EQ(a.categoryCodes, b.categoryCodes);
    }
}

TEST_F(DosTextTest, CategoryNamesGetCodesPerKindInOrderOfAppearance) {
    QStringList lines;
    lines << FullQuestion("TF", "T", {"Algebra", "Geometry"});
    lines << FullQuestion("TF", "T", {"ALGEBRA", "Algebra"});
    lines << FullQuestion("TF", "T", {"Geometry", "", "", "", "", "It's"});
    lines << FullQuestion("TF", "T", {"Twenty characters ok and more", "Twenty characters ok but other"});
    CDOSImport import;
    ASSERT_EQ(import.OpenTextItemBank(Write(Lines(lines))), 1);
    auto codes = [&](int k) { return import.GetQuestions().GetAt(k)->categoryCodes; };
    // Matching ignores case, so "ALGEBRA" reuses code 1 of kind 1, while "Algebra" in kind 2 gets
    // code 2 there, after "Geometry". Names keep only their first 20 characters, so both long
    // names become "Twenty characters ok", code 3 in kinds 1 and 2.
    EXPECT_EQ(codes(0), (std::array<int, 6>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(codes(1), (std::array<int, 6>{1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(codes(2), (std::array<int, 6>{2, 0, 0, 0, 0, 1}));
    EXPECT_EQ(codes(3), (std::array<int, 6>{3, 3, 0, 0, 0, 0}));
    const CDOSCategoryArray& categories = import.GetCategories();
    // The list holds each name once per kind in order of first appearance, 7 in all, with "It's"
    // stored as "It s" of kind 6.
    ASSERT_EQ(categories.GetSize(), 7);
    EXPECT_EQ(categories.GetAt(0)->name, "Algebra");
    EXPECT_EQ(categories.GetAt(4)->name, "It s");
    EXPECT_EQ(categories.GetAt(4)->kind, 6);
    EXPECT_EQ(categories.GetAt(5)->name, "Twenty characters ok");
}

TEST_F(DosTextTest, FigureOfATextQuestionMustExist) {
    QStringList lines = FullQuestion("TF", "T", {});
    // Index 19 of a full question is its figure number. A text question naming figure 7 needs
    // 7.TXT in the bank's folder, or it gives 12051.
    lines[19] = "7";
    const QString path = Write(Lines(lines));
    {
        fakes.prompt.ExpectOk();
        CDOSImport import;
        EXPECT_EQ(import.OpenTextItemBank(path), 12051);
        EXPECT_EQ(import.GetFigureFolder(), dir.path());
    }
    ASSERT_TRUE(testing_support::WriteFileBytes(QDir(dir.path()).filePath("7.TXT"), "figure"));
    CDOSImport import;
    EXPECT_EQ(import.OpenTextItemBank(path), 1);
}

TEST_F(DosTextTest, FileInNeitherLayoutIsRefused) {
    fakes.prompt.AllowOkBoxes();
    {
        CDOSImport import;
        // Neither layout matches, so both readers' messages are shown, Option II first, and the
        // status is 12013.
        EXPECT_EQ(import.OpenTextItemBank(Write(Lines({"Hello", "world"}))), 12013);
        EXPECT_EQ(fakes.prompt.Texts(),
                  (QStringList{"Error opening Exambry DOS Item Bank Option II Layout file.",
                               "Error opening text-format DOS item bank file "}));
    }
    const QString missing = QDir(dir.path()).filePath("NONE.TXT");
    CDOSImport import;
    // A missing file gives 12002 and four prompts: each reader's own "Error opening" message, then
    // the two layout messages. mid(2) skips the two prompts from the block above.
    EXPECT_EQ(import.OpenTextItemBank(missing), 12002);
    EXPECT_EQ(fakes.prompt.Texts().mid(2),
              (QStringList{"Error opening " + missing + ".", "Error opening " + missing + ".",
                           "Error opening Exambry DOS Item Bank Option II Layout file.",
                           "Error opening text-format DOS item bank file "}));
    EXPECT_EQ(import.ReadTextQuestions(), 12013) << "no reader is open";
}

TEST_F(DosTextTest, ReadersOpenOneFileOnly) {
    const QString path = Write(Lines({"\\\\", "TF"}));
    CDOSLayoutFile plain;
    ASSERT_EQ(plain.Open(path), 1);
    // A second Open on a reader that already has a file is refused: 12002 for the plain reader,
    // 12003 for the Option II reader.
    EXPECT_EQ(plain.Open(path), 12002);
    const QString optionII = Write(Lines({"TF", "1) Q", "*) T"}), "O.TXT");
    CDOSOptionIIFile file;
    ASSERT_EQ(file.Open(optionII), 1);
    EXPECT_EQ(file.Open(optionII), 12003);
}

// ---- Option II layout ----

TEST_F(DosTextTest, ReadsOptionIIQuestionsOfEachType) {
    CDOSImport import;
    // The type on the first line holds for every question. Each question starts with "N) ", its
    // answer line starts with "*)", and continuation lines lose their indentation and join with
    // CRLF.
    const QStringList tf = {"TF",  "1) The sky is blue.", "*) T", "", "2) Grass is red", "    and wet.",
                            "*) F"};
    ASSERT_EQ(import.OpenTextItemBank(Write(Lines(tf))), 1);
    EXPECT_EQ(import.GetLayoutKind(), CDOSImport::kOptionIILayout);
    ASSERT_EQ(import.GetQuestionCount(), 2);
    EXPECT_EQ(import.GetQuestions().GetAt(0)->correctAnswer, 1);
    EXPECT_EQ(import.GetQuestions().GetAt(1)->text, "Grass is red\r\nand wet.");
    EXPECT_EQ(import.GetQuestions().GetAt(1)->correctAnswer, 2);
    EXPECT_EQ(import.GetCategoryLabels().size(), 6);
    EXPECT_TRUE(fakes.prompt.Records().empty());

    CDOSQuestion record;
    // A starred line stands in for its letter: "*) two" takes B's place, so the answer is B's bit,
    // 0x02, and a lower-case "c)" is accepted. In the next question the star comes first, giving
    // 0x01.
    ASSERT_EQ(
        ReadOptionII({"MC", "1) Pick", "A) one", "*) two", "c) three", "2) Next", "*) x", "B) y"}, record),
        1);
    EXPECT_EQ(record.type, 2);
    EXPECT_EQ(record.choices, (QStringList{"one", "two", "three"}));
    EXPECT_EQ(record.correctAnswer, 0x02);
    ASSERT_EQ(
        ReadOptionII({"MC", "1) Pick", "A) one", "*) two", "c) three", "2) Next", "*) x", "B) y"}, record, 2),
        1);
    EXPECT_EQ(record.choices, (QStringList{"x", "y"}));
    EXPECT_EQ(record.correctAnswer, 0x01);

    // A lower-case type is accepted. A matching answer becomes the single choice, and essay and
    // fill-in answers become the explanation.
    ASSERT_EQ(ReadOptionII({"mt", "1) Capital of France", "*) Paris"}, record), 1);
    EXPECT_EQ(record.choices, QStringList{"Paris"});
    ASSERT_EQ(ReadOptionII({"ES", "1) Explain", "*) Because", "    of this"}, record), 1);
    EXPECT_EQ(record.explanation, "Because\r\nof this");
    ASSERT_EQ(ReadOptionII({"FI", "1) Fill", "*) word", "      more"}, record), 1);
    EXPECT_EQ(record.explanation, "word\r\n  more");
}

TEST_F(DosTextTest, OptionIIBlockTakesItsContinuationLines) {
    CDOSQuestion record;
    // The spaces after "1)" go, the six-space line keeps two spaces, the empty line is dropped,
    // and "  ab" keeps its two spaces.
    ASSERT_EQ(ReadOptionII({"ES", "1)  First", "      deep", "", "  ab", "*) x"}, record), 1);
    EXPECT_EQ(record.text, "First\r\n  deep\r\n  ab") << "short continuation lines are taken as they are";
}

TEST_F(DosTextTest, OptionIIStopsAfterNinetyNineQuestions) {
    QStringList lines = {"TF"};
    for (int k = 1; k <= 120; ++k)
        lines << QString("%1) Question %1").arg(k) << "*) T";
    fakes.prompt.ExpectOk();
    CDOSImport import;
    // The first 99 questions are imported with one notice, and the status is still 1.
    EXPECT_EQ(import.OpenTextItemBank(Write(Lines(lines))), 1);
    EXPECT_EQ(import.GetQuestionCount(), 99);
    ASSERT_EQ(fakes.prompt.Records().size(), 1u);
    EXPECT_EQ(fakes.prompt.Records()[0].text,
              "You have reached the maximum question limit (99) for imporing Option II item bank.\nOnly 99 "
              "questions have been imported. Please modify the import file and try again");

    // The type line plus 99 two-line questions, exactly the limit.
    lines = lines.mid(0, 1 + 2 * 99);
    CDOSImport exact;
    EXPECT_EQ(exact.OpenTextItemBank(Write(Lines(lines))), 1);
    EXPECT_EQ(exact.GetQuestionCount(), 99);
    EXPECT_EQ(fakes.prompt.Records().size(), 1u) << "nothing was left out: no notice";
}

TEST_F(DosTextTest, OptionIIQuestionsCountWithoutGaps) {
    fakes.prompt.ExpectOk();
    CDOSImport import;
    // Question numbers must run without gaps, so 3 after 1 gives 12014 against question 2.
    EXPECT_EQ(import.OpenTextItemBank(Write(Lines({"TF", "1) One", "*) T", "3) Three", "*) F"}))), 12014);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{
                  "Error reading question number for the question number 2.\nPlease verify and try again."});
}

TEST_F(DosTextTest, DamagedOptionIIQuestionGivesItsStatus) {
    struct Case {
        const char* what;
        QStringList lines;
        int status;
    };
    // A question line needs "N)" with the expected number. A one-character line gives 12004 for TF
    // but 12005 for MC. MC choices must be labelled from A in order with one starred. A question
    // that reaches the next question or the file end without an answer gives 12048, or 12044 for
    // fill-in.
    const std::vector<Case> cases = {
        {"label without parenthesis", {"TF", "1 One", "*) T"}, 12014},
        {"first question numbered 2", {"TF", "2) One", "*) T"}, 12014},
        {"one-character line", {"TF", "x"}, 12004},
        {"one-character line in MC", {"MC", "x"}, 12005},
        {"true-false answer missing", {"TF", "1) One"}, 12048},
        {"true-false answer too long", {"TF", "1) One", "*) True"}, 12039},
        {"true-false answer label", {"TF", "1) One", "A) T"}, 12039},
        {"matching answer label", {"MT", "1) One", "A) x"}, 12042},
        {"essay answer label", {"ES", "1) One", "A) x"}, 12043},
        {"fill-in answer missing", {"FI", "1) One"}, 12044},
        {"first choice missing", {"MC", "1) One"}, 12020},
        {"choice of one character", {"MC", "1) One", "A) a", "B"}, 12020},
        {"choice out of order", {"MC", "1) One", "B) a"}, 12037},
        {"choice label of one character", {"MC", "1) One", "A x"}, 12037},
        {"no correct choice", {"MC", "1) One", "A) a", "B) b"}, 12048},
        {"next question before any choice", {"MC", "1) One", "2) Two"}, 12048},
    };
    for (const Case& c : cases) {
        CDOSQuestion record;
        EXPECT_EQ(ReadOptionII(c.lines, record), c.status) << c.what;
    }
    CDOSQuestion record;
    // Asking for a second question from a one-question file gives 12035 at the end of the file.
    EXPECT_EQ(ReadOptionII({"TF", "1) One", "*) T"}, record, 2), 12035) << "the end of the file";
}

// Mutated files in both layouts: the reading ends with a status, whatever the damage.
TEST_F(DosTextTest, DamagedFilesNeverCrashOrHang) {
    fakes.prompt.AllowOkBoxes();
    const QByteArray plain = Lines(FullQuestion("MC", "AB", {"Cat", "Dog"}) + FullQuestion("TF", "T", {}) +
                                   QStringList{"\\\\", "ES", "", "\\", "Essay"});
    QStringList optionLines = {"MC"};
    for (int k = 1; k <= 5; ++k)
        optionLines << QString("%1) Question %1").arg(k) << "  more text here"
                    << "A) x"
                    << "*) y"
                    << "C) z";
    const QByteArray optionII = Lines(optionLines);
    dos_fixture::Mutator mutator(77);
    int failures = 0;
    for (int round = 0; round < 400; ++round) {
        // Odd rounds damage the plain-layout bank, even rounds the Option II one.
        const QByteArray bytes = mutator.Mutate(round % 2 ? plain : optionII);
        CDOSImport import;
        const int status = import.OpenTextItemBank(Write(bytes));
        EXPECT_TRUE(status == 1 || (status >= 12002 && status <= 12053)) << status;
        // No file yields more questions than it has lines.
        EXPECT_LE(import.GetQuestionCount(), bytes.count('\n') + 1);
        failures += status != 1;
    }
    // The failure count must show that the mutations both broke files and left some readable.
    EXPECT_GT(failures, 40);
    EXPECT_LT(failures, 400);
}

TEST(DosQuestionTypeText, NamesTheFiveTypes) {
    // Type text is trimmed and case-insensitive. TF, MC, MT, ES and FI give 1 to 5, and anything
    // else, including text with an inner space, gives 0.
    EXPECT_EQ(DOSQuestionTypeFromText(" tf "), 1);
    EXPECT_EQ(DOSQuestionTypeFromText("MC"), 2);
    EXPECT_EQ(DOSQuestionTypeFromText("Mt"), 3);
    EXPECT_EQ(DOSQuestionTypeFromText("ES"), 4);
    EXPECT_EQ(DOSQuestionTypeFromText("FI"), 5);
    EXPECT_EQ(DOSQuestionTypeFromText("F I"), 0);
    EXPECT_EQ(DOSQuestionTypeFromText(""), 0);
}

} // namespace
