// The Talent Bridge import: the two numbering styles, the answer key, the layout checks, pictures
// carried into the stored questions, and whole imports into a fixture data folder.
#include "interchange/TalentBridgeImport.h"

#include "database/MidItemBankEx.h"
#include "interchange/RtfConversion.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestionList.h"
#include "richtext/rtf/RtfText.h"
#include "tests/interchange/ImportFixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

using import_testing::ImportTest;

// A picture group put into question and choice texts. The whole-import tests find it in stored
// texts by its \pngblip control word.
const QString kPictureGroup = QStringLiteral("{\\pict\\pngblip\\picw4\\pich4 89504e470d0a1a0a\r\n0000000d}");

// One question of a generated file: its RTF text, its choice texts in letter order, and its key.
struct FileQuestion {
    QString text;
    QStringList choices;
    QString key; // the answer letter
};

// A Talent Bridge file: the questions, then the answer key, each an RTF document.
QString TalentBridgeFile(const std::vector<FileQuestion>& questions, bool bold, int keyCount = -1) {
    // The questions document opens with a font table and font size. Its closing brace is added
    // only after the last choice.
    QString text = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24\r\n");
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        // The bold style wraps the number in a {\b ...} group, while the plain style turns bold on
        // before the number and off with \b0 before the tab. For number 2 this gives "\pard{\b
        // 2.}\tab " or "\pard\b 2.\b0\tab ".
        text += bold ? QStringLiteral("\\pard{\\b %1.}\\tab ").arg(number)
                     : QStringLiteral("\\pard\\b %1.\\b0\\tab ").arg(number);
        text += questions[i].text + QStringLiteral("\\par\\pard\r\n");
        for (int c = 0; c < questions[i].choices.size(); ++c) {
            // Letters count up from A, so the third choice (c = 2) is written as C.
            const QChar letter(u'A' + c);
            text += bold ? QStringLiteral("{\\b %1.}\\tab ").arg(letter)
                         : QStringLiteral("%1.\\b0\\tab ").arg(letter);
            text += questions[i].choices[c] + QStringLiteral("\\par\r\n");
        }
    }
    // Closes the questions document and opens the answer key as a second {\rtf1 document, which
    // the layout checks look for.
    text += QStringLiteral("}\r\n{\\rtf1\\ansi\\pard ");
    // A negative keyCount gives one key entry per question. A larger count adds entries past the
    // last question, each keyed A; the nine-question case with ten keys uses this.
    const int keys = keyCount < 0 ? static_cast<int>(questions.size()) : keyCount;
    for (int i = 0; i < keys; ++i) {
        const QString letter =
            i < static_cast<int>(questions.size()) ? questions[i].key : QStringLiteral("A");
        text += bold ? QStringLiteral("{\\b %1.}\\tab {\\b %2}\\par ").arg(i + 1).arg(letter)
                     : QStringLiteral("%1.\\b0\\tab\\b %2\\b0\\par ").arg(i + 1).arg(letter);
    }
    return text + QStringLiteral("}");
}

// Three questions keyed B, C and A. Only the second one carries the picture, in its text and in
// its second choice.
const std::vector<FileQuestion> kQuestions = {
    {QStringLiteral("What is two plus two?"),
     {QStringLiteral("three"), QStringLiteral("four")},
     QStringLiteral("B")},
    {QStringLiteral("Which shape is shown? ") + kPictureGroup,
     {QStringLiteral("a square"), QStringLiteral("this one ") + kPictureGroup, QStringLiteral("a circle")},
     QStringLiteral("C")},
    {QStringLiteral("Pick the vowel."), {QStringLiteral("e"), QStringLiteral("k")}, QStringLiteral("A")},
};

TEST(TalentBridgeNamesTest, AnswerLettersAndQuestionNames) {
    struct Letter {
        char16_t letter;
        int code;
    } letters[] = {{u'A', 1}, {u'B', 2}, {u'C', 4}, {u'P', 32768}, {u'Q', 0}, {u'a', 0}, {u' ', 0}};
    // AnswerCode gives one bit per letter, from A = 1 up to P = 32768 (the sixteenth letter, 1 <<
    // 15). Q, lowercase letters and a blank all give 0.
    for (const Letter& c : letters)
        EXPECT_EQ(CTalentBridgeImport::AnswerCode(QChar(c.letter)), c.code) << static_cast<int>(c.letter);
    struct Name {
        int number;
        const char* name;
    } names[] = {
        {7, "Question: 007"}, {42, "Question: 042"}, {999, "Question: 999"}, {1000, "Question: 1000"}};
    for (const Name& c : names)
        EXPECT_EQ(CTalentBridgeImport::QuestionName(c.number), QString::fromLatin1(c.name));
}

class TalentBridgeLayoutTest : public ImportTest {};

TEST_F(TalentBridgeLayoutTest, LayoutsAreRefusedWithTheirMessage) {
    // Nine questions with ten key entries, so the key and the questions disagree.
    std::vector<FileQuestion> nine(
        9, FileQuestion{QStringLiteral("Q"), {QStringLiteral("x")}, QStringLiteral("A")});
    // The second question loses all its choices while the others keep theirs.
    std::vector<FileQuestion> noChoice = kQuestions;
    noChoice[1].choices.clear();
    QString noSecond = TalentBridgeFile(kQuestions, true);
    // Cutting at the last {\rtf1 removes the answer key document and leaves only the questions.
    noSecond.truncate(noSecond.lastIndexOf(QStringLiteral("{\\rtf1")));
    struct Case {
        QString text;
        const char* message;
    } cases[] = {
        {QStringLiteral("plain text, no rtf"),
         "Invalid format.  Could not find  {\\rtf1  string in .TB file."},
        {noSecond, "Invalid format.  Could not find second  rtf1  string in .TB file."},
        {QStringLiteral("{\\rtf1 no numbers}{\\rtf1 key}"),
         "Could not determine the format of the .TB file."},
        {TalentBridgeFile(nine, true, 10), "The format of the questions varies.  Can't import the test."},
        {TalentBridgeFile(noChoice, true), "The format of the choices varies.  Can't import the test."},
    };
    // Each case gets a new importer, but all cases share the fixture's views. The null check below
    // therefore also proves that no earlier case made an item bank.
    for (const Case& c : cases) {
        CTalentBridgeImport importer(views.get(), system.get(), nullptr);
        QString text = c.text;
        EXPECT_FALSE(importer.ImportTest(QStringLiteral("file.TB"), QStringLiteral("Layout"), text))
            << c.message;
        EXPECT_EQ(LastBox(), QString::fromLatin1(c.message));
        // Nothing is made for a refused layout.
        EXPECT_EQ(views->itemBank, nullptr) << c.message;
    }
}

// Both styles must yield the same three questions, the same answers and the same choice texts.
TEST_F(TalentBridgeLayoutTest, BothNumberingStylesAreRead) {
    for (const bool bold : {true, false}) {
        CTalentBridgeImport importer(views.get(), system.get(), nullptr);
        const QString text = TalentBridgeFile(kQuestions, bold);
        // BeginReading returns 0 when it accepts the layout, and IsBoldStyle then reports the
        // style it detected.
        ASSERT_EQ(importer.BeginReading(text), 0) << bold;
        EXPECT_EQ(importer.IsBoldStyle(), bold);
        std::vector<CTalentBridgeImport::Read> read;
        CTalentBridgeImport::Read one;
        // Each call that returns 1 fills one question. The reset after push_back keeps choices
        // from carrying over into the next question.
        while (importer.ReadNextQuestion(text, one) == 1) {
            read.push_back(one);
            one = {};
        }
        ASSERT_EQ(read.size(), 3u) << bold;
        // The keys B, C and A come back as the codes 2, 4 and 1 given by AnswerCode.
        EXPECT_EQ(read[0].answer, 2);
        EXPECT_EQ(read[1].answer, 4);
        EXPECT_EQ(read[2].answer, 1);
        ASSERT_EQ(read[1].choices.size(), 3) << bold;
        EXPECT_EQ(rtf::RtfToPlainText(read[0].choices[1]).trimmed(), QStringLiteral("four")) << bold;
        EXPECT_EQ(rtf::RtfToPlainText(read[0].text).trimmed(), QStringLiteral("What is two plus two?"))
            << bold;
        // The first pass leaves pictures out.
        EXPECT_FALSE(read[1].text.contains(QStringLiteral("\\pict"))) << bold;
    }
}

TEST_F(TalentBridgeLayoutTest, APassageBeforeAQuestionLeadsItsText) {
    CRtfModelConversion conversion(QStringLiteral("Arial"), 10);
    CTalentBridgeImport importer(views.get(), system.get(), &conversion);
    QString text = TalentBridgeFile(kQuestions, true);
    // Puts a paragraph spaced with \sb120 in front of the third number. It is not a question of
    // its own and must land in the third question's text.
    text.replace(QStringLiteral("\\pard{\\b 3.}"),
                 QStringLiteral("\\pard\\sb120 Read the poem first.\\par\\pard{\\b 3.}"));
    ASSERT_EQ(importer.BeginReading(text), 0);
    CTalentBridgeImport::Read read;
    // read = {} clears the struct before each call. After three calls it holds the third question,
    // with the passage ahead of "Pick the vowel."
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(importer.ReadNextQuestion(text, read = {}), 1) << i;
    const QString plain = rtf::RtfToPlainText(read.text);
    EXPECT_TRUE(plain.contains(QStringLiteral("Read the poem first."))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("Pick the vowel."))) << plain.toStdString();
}

class TalentBridgeImportTest : public ImportTest {
protected:
    // This conversion is given to the importers in the fixture's whole-import tests.
    CRtfModelConversion conversion{QStringLiteral("Arial"), 10};
};

TEST_F(TalentBridgeImportTest, AFileWithPicturesBecomesAnItemBankAndATest) {
    CTalentBridgeImport importer(views.get(), system.get(), &conversion);
    QString text = TalentBridgeFile(kQuestions, true);
    // A successful import still shows a box that names the file path and asks for its images to be
    // checked.
    ASSERT_TRUE(importer.ImportTest(QStringLiteral("/home/t/Shapes.TB"), QStringLiteral("Shapes"), text))
        << LastBox().toStdString();
    EXPECT_EQ(LastBox(),
              QStringLiteral("The Talent Bridge file  /home/t/Shapes.TB  contains images.\nVerify the "
                             "images were imported correctly."));

    ASSERT_NE(views->itemBank, nullptr);
    // All the imported questions land in the first objective of the new item bank.
    const CQuestionArray& list = views->itemBank->GetObjectives().GetAt(0)->GetQuestions();
    ASSERT_EQ(list.GetSize(), 3);
    struct Expected {
        const char* name;
        int answer;
        int choices;
        bool textPicture;
        int choiceWithPicture; // -1: none
    } expected[] = {{"Question: 001", 2, 2, false, -1},
                    {"Question: 002", 4, 3, true, 1},
                    {"Question: 003", 1, 2, false, -1}};
    for (int i = 0; i < 3; ++i) {
        // Each listed question is loaded whole from the item bank's database by its item bank,
        // objective and question indexes. A result of 1 is success.
        CQuestion question(2);
        question.SetItemBankIndex(list.GetAt(i)->GetItemBankIndex());
        question.SetObjectiveIndex(list.GetAt(i)->GetObjectiveIndex());
        question.SetQuestionIndex(list.GetAt(i)->GetQuestionIndex());
        ASSERT_EQ(views->itemBank->GetDatabase()->GetQuestion(question, IBankSystem::kReadWhole), 1);
        EXPECT_EQ(question.GetName(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(question.GetAnswer(), expected[i].answer) << i;
        EXPECT_EQ(question.GetChoiceCount(), expected[i].choices) << i;
        // The picture reaches the stored text only for the second question, and among choices only
        // its second one (index 1).
        EXPECT_EQ(question.GetText().contains(QStringLiteral("\\pngblip")), expected[i].textPicture) << i;
        for (int c = 0; c < question.AnswersList().size(); ++c)
            EXPECT_EQ(question.AnswersList()[c].contains(QStringLiteral("\\pngblip")),
                      c == expected[i].choiceWithPicture)
                << i << " " << c;
    }

    ASSERT_NE(views->test, nullptr);
    EXPECT_EQ(views->test->GetTestQuestions().GetSize(), 3);
    // The test made at the end of the import has a single version.
    EXPECT_EQ(views->test->GetVersionCount(), 1);
}

TEST_F(TalentBridgeImportTest, AFileWithoutPicturesShowsNoNotice) {
    std::vector<FileQuestion> plain = {kQuestions[0], kQuestions[2]};
    CTalentBridgeImport importer(views.get(), system.get(), &conversion);
    QString text = TalentBridgeFile(plain, false);
    ASSERT_TRUE(importer.ImportTest(QStringLiteral("Plain.TB"), QStringLiteral("Plain"), text))
        << LastBox().toStdString();
    // All recorded box texts are joined, so the check fails if the picture notice appeared at any
    // point.
    EXPECT_FALSE(fakes.prompt.Texts().join(u'\n').contains(QStringLiteral("contains images")));
    ASSERT_NE(views->test, nullptr);
    EXPECT_EQ(views->test->GetTestQuestions().GetSize(), 2);
}

TEST_F(TalentBridgeImportTest, AQuestionThatCannotBeStoredEndsTheImportWithoutATest) {
    // Runs once the item bank exists. The trigger lets the first QUESTIONLINK row in and aborts
    // every later insert, so storing the second question fails.
    views->afterItemBank = [this](CItemBank& bank) {
        Execute(
            ItemBankFile(bank.GetId()),
            QStringLiteral("CREATE TRIGGER fail_second BEFORE INSERT ON QUESTIONLINK WHEN (SELECT count(*) "
                           "FROM QUESTIONLINK) >= 1 BEGIN SELECT RAISE(ABORT, 'full'); END"));
    };
    CTalentBridgeImport importer(views.get(), system.get(), &conversion);
    QString text = TalentBridgeFile(kQuestions, true);
    EXPECT_FALSE(importer.ImportTest(QStringLiteral("Half.TB"), QStringLiteral("Half"), text));
    EXPECT_EQ(LastBox(), QStringLiteral("Error adding new question to item bank database."));
    // A failed question ends the import before any test is made.
    EXPECT_EQ(views->test, nullptr);
    const QString file = ItemBankFile(views->itemBank->GetId());
    // The first question stays stored, as one link row and one multiple-choice row. The import
    // does not roll it back.
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt(), 1);
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT count(*) FROM MCHOICE")).toInt(), 1);
}

} // namespace
