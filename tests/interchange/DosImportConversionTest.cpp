// The DOS records turned into the program's objects: questions, keywords, levels, test entries and
// figures.
#include "DosFixtures.h"
#include "interchange/DosConversionControl.h"
#include "interchange/DosImport.h"
#include "model/AnswerLetterSet.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfText.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PcxFiles.h"
#include "tests/support/PrintQString.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace dos_fixture;

namespace {

// Turns RTF into its plain text, so that checks compare only the words and ignore formatting
// groups and control words.
QString PlainOf(const QString& rtf) {
    return rtf::RtfToPlainText(rtf);
}

// Collects every picture in the document, in the order the paragraphs and their inline parts come.
// A text without pictures gives an empty vector.
std::vector<rtf::Picture> PicturesOf(const QString& rtf) {
    std::vector<rtf::Picture> pictures;
    for (const rtf::Paragraph& paragraph : rtf::ReadRtf(rtf).paragraphs)
        for (const rtf::Inline& part : paragraph.content)
            if (const auto* picture = std::get_if<rtf::Picture>(&part))
                pictures.push_back(*picture);
    return pictures;
}

// Each test gets its own temporary folder and a fresh importer. The fake services record every
// prompt, so a test can read back the exact message texts that were shown.
class DosConversionTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Converts one record, as question number 1, with the figure folder of a text bank in dir.
    std::unique_ptr<CQuestion> Convert(const CDOSQuestion& record,
                                       const CKeywordPack& pack = CKeywordPack()) {
        // The question is built with the record's type before conversion, so each case's shape
        // function must set the type before Convert runs. ConvertDOSQuestion returns 1 on success,
        // and this is checked for every call.
        auto question = std::make_unique<CQuestion>(record.type);
        EXPECT_EQ(importer.ConvertDOSQuestion(*question, record, pack, 1), 1);
        return question;
    }

    // Opens a one-question text bank in dir, so that the importer's figure folder is dir.
    void OpenTextBank(const QStringList& categories = {}) {
        // The bank's folder becomes the importer's figure folder. Figure files written into dir,
        // such as 12.TXT or 3.PCX, are then found by their number.
        ASSERT_TRUE(
            testing_support::WriteFileBytes(Path("BANK.TXT"), Lines(FullQuestion("MC", "A", categories))));
        ASSERT_EQ(importer.OpenItemBankFile(Path("BANK.TXT")), 1);
    }

    // Message boxes are answered OK instead of failing the test. Their texts are still recorded
    // for the checks below.
    void SetUp() override { fakes.prompt.AllowOkBoxes(); }

    testing_support::FakeServices fakes;
    QTemporaryDir dir;
    CDOSImport importer;
};

// Each case starts from an empty Multiple-Choice record, changes only the fields it tests, and
// checks the converted question. SCOPED_TRACE names the case that fails.
TEST_F(DosConversionTest, EachKindOfRecordBecomesItsQuestion) {
    struct Case {
        const char* name;
        std::function<void(CDOSQuestion&)> shape;
        std::function<void(const CQuestion&)> check;
    } cases[] = {
        {"True-False 0x82 is False", [](CDOSQuestion& r) { r.type = 1, r.correctAnswer = 0x82; },
         [](const CQuestion& q) {
             // A True-False code of 0x82 gives answer 2, 0x81 gives 1, and any other code, such as
             // 3, gives -1. The True and False texts are filled in either way.
             EXPECT_EQ(q.GetAnswer(), 2);
             EXPECT_EQ(q.GetTrueText(), "True");
             EXPECT_EQ(q.GetFalseText(), "False");
         }},
        {"True-False 0x81 is True", [](CDOSQuestion& r) { r.type = 1, r.correctAnswer = 0x81; },
         [](const CQuestion& q) { EXPECT_EQ(q.GetAnswer(), 1); }},
        {"True-False 3 is no answer", [](CDOSQuestion& r) { r.type = 1, r.correctAnswer = 3; },
         [](const CQuestion& q) { EXPECT_EQ(q.GetAnswer(), -1); }},
        {"Multiple-Choice letters and flag, choices up to the first empty one",
         [](CDOSQuestion& r) {
             r.type = 2;
             r.correctAnswer = 0x85;
             r.choices = {"x", "y", "", "z", ""};
         },
         [](const CQuestion& q) {
             // For 0x85 the letter bits 0x05 are kept and kNoSeparatorFlag is added to them.
             EXPECT_EQ(static_cast<AnswerLetterSet>(q.GetAnswer()), 0x05u | kNoSeparatorFlag);
             // Only the choices before the first empty one count. With {"x", "y", "", "z", ""}
             // that is two, and "z" after the gap is dropped.
             ASSERT_EQ(q.AnswersList().size(), 2);
             EXPECT_EQ(PlainOf(q.AnswersList()[1]), "y");
             EXPECT_EQ(q.GetChoiceCount(), 2);
         }},
        {"Matching: the fixed text, one pair, its extra word",
         [](CDOSQuestion& r) {
             r.type = 3;
             r.text = "Paris";
             r.choices = {"France", "", "", "", ""};
             r.reference = "Atlas";
         },
         [](const CQuestion& q) {
             // A Matching record's text does not become the question text. The question gets this
             // fixed instruction, and the record's text becomes the first stimulus, paired with
             // the first choice.
             EXPECT_EQ(PlainOf(q.GetText()), "Match the items in the alphabetic list to the numbered items.");
             EXPECT_EQ(q.GetExtraField(1), 6);
             EXPECT_EQ(q.GetPairCount(), 1);
             EXPECT_EQ(q.GetChoiceCount(), 1);
             EXPECT_EQ(PlainOf(q.StimuliList().value(0)), "Paris");
             EXPECT_EQ(PlainOf(q.AnswersList().value(0)), "France");
             // Matching keeps its reference in its own statistics block, so that block must exist
             // before it is read.
             ASSERT_NE(q.MatchingStatistics(), nullptr);
             EXPECT_EQ(PlainOf(q.MatchingStatistics()->reference), "Atlas");
         }},
        {"date 0x0F03 is March 1995", [](CDOSQuestion& r) { r.dateLastUsed = 0x0F03; },
         [](const CQuestion& q) { EXPECT_EQ(q.GetDateLastUsed(), "03/01/95 00:00:00"); }},
        {"a date of month 13 is no date", [](CDOSQuestion& r) { r.dateLastUsed = 0x0F0D; },
         [](const CQuestion& q) { EXPECT_TRUE(q.GetDateLastUsed().isEmpty()); }},
        {"date 0 is never used", [](CDOSQuestion& r) { r.dateLastUsed = 0; },
         [](const CQuestion& q) { EXPECT_TRUE(q.GetDateLastUsed().isEmpty()); }},
        {"figure -1 keeps the question's place", [](CDOSQuestion& r) { r.figureNumber = -1; },
         [](const CQuestion& q) { EXPECT_TRUE(q.IsKeepQuestionOrder()); }},
        {"markup, explanation and reference",
         [](CDOSQuestion& r) {
             r.type = 4;
             // Each \x02 toggles bold. The plain text loses the markers, while the RTF keeps a \b
             // control word.
             r.text = "Explain \x02why\x02.";
             r.explanation = "Because";
             r.reference = "p. 4";
         },
         [](const CQuestion& q) {
             EXPECT_EQ(PlainOf(q.GetText()), "Explain why.");
             EXPECT_TRUE(q.GetText().contains("\\b")) << q.GetText().toStdString();
             EXPECT_EQ(PlainOf(q.GetExplanation()), "Because");
             EXPECT_EQ(PlainOf(q.GetReference()), "p. 4");
             EXPECT_EQ(q.GetType(), 4);
         }},
        {"a blank slot is a question of type 0 with empty texts",
         [](CDOSQuestion& r) { r.type = 0, r.blank = 1; },
         [](const CQuestion& q) {
             // A blank slot still becomes a question and keeps its type of 0, with empty texts.
             EXPECT_EQ(q.GetType(), 0);
             EXPECT_TRUE(PlainOf(q.GetText()).isEmpty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDOSQuestion record;
        // Type 2 is the default for each case. The date cases read the low byte of dateLastUsed as
        // the month: 0x03 gives March, 0x0D (13) is rejected as no date, and 0 means the question
        // was never used.
        record.type = 2;
        c.shape(record);
        c.check(*Convert(record));
    }
}

// The DOS record stores percentages. The question stores counts of students, worked out from the
// percentages and lastStudents.
TEST_F(DosConversionTest, PercentagesBecomeCountsOfStudents) {
    CDOSQuestion record;
    record.type = 2;
    record.lastStudents = 40;
    record.lastPercentCorrect = 75;
    record.lastPercentUpper = 75;
    record.lastPointBiserial = -25;
    record.lastChoicePercent = {10, 75, 15, 0, 0};
    auto question = Convert(record);
    const CQuestionStatistics& s = question->Statistics();
    EXPECT_EQ(s.lastStudents, 40);
    // 75 % of 40 students gives 30 correct.
    EXPECT_EQ(s.lastCorrect, 30);
    // The 27 % group of 40 students is 10.8, rounded to 11. 75 % of those 11 is 8.25, so 8 counts
    // as upper-group correct.
    EXPECT_EQ(s.last27Range, 11);
    EXPECT_EQ(s.lastUpper27Correct, 8);
    // The point-biserial is stored in hundredths, so -25 becomes -0.25.
    EXPECT_FLOAT_EQ(s.lastPbc, -0.25f);
    // Without an overall analysis the last one stands for it, but no students came from DOS.
    EXPECT_EQ(s.allStudents, 40);
    EXPECT_EQ(s.allCorrect, 30);
    EXPECT_EQ(s.all27Range, 11);
    EXPECT_FLOAT_EQ(s.allPbc, -0.25f);
    // The overall figures copy the last analysis, but allStudentsDOS stays 0 because the record
    // had no overall count of its own.
    EXPECT_EQ(s.allStudentsDOS, 0);
    // The 75 % for choice index 1 becomes 30 of the 40 students, both for the current analysis and
    // for the overall one.
    EXPECT_EQ(question->LetterFrequencies().current[1], 30);
    EXPECT_EQ(question->LetterFrequencies().overall[1], 30);

    // An overall analysis of its own is kept.
    record.allStudents = 200;
    record.allPercentCorrect = 50;
    // The same record is converted again, now with an overall analysis of 200 students at 50 %.
    question = Convert(record);
    EXPECT_EQ(question->Statistics().allStudents, 200);
    EXPECT_EQ(question->Statistics().allStudentsDOS, 200);
    // 50 % of 200 gives 100 correct, and the 200 students are also kept as the DOS count.
    EXPECT_EQ(question->Statistics().allCorrect, 100);

    // Group sizes of five students: 27 % rounded for most types, one more for a Matching row.
    record = CDOSQuestion();
    record.lastStudents = 5;
    record.type = 2;
    // 27 % of 5 students is 1.35, which rounds to 1. The Matching row below expects 2 for the same
    // 5 students.
    EXPECT_EQ(Convert(record)->Statistics().last27Range, 1);
    record.type = 3;
    auto matching = Convert(record);
    ASSERT_NE(matching->MatchingStatistics(), nullptr);
    EXPECT_EQ(matching->MatchingStatistics()->last27Range[0], 2);
    EXPECT_EQ(matching->MatchingStatistics()->lastStudents[0], 5);
}

// Builds a name format and a first number from a given name. Each case lists the format expected,
// or null when only the start number is checked. A start of -1 means no numbering can follow, as
// with "Question 9999", a 17-letter word, or a number too long to hold.
TEST(DosAppendNames, FormatAndFirstNumberFromTheGivenName) {
    const struct {
        const char* name;
        const char* format;
        int start;
    } cases[] = {
        {"New Question", "New Question %04d", 1},
        {"Q12", "Q %04d", 13},
        {"123", "%04d", 124},
        {"Biology   15", "Biology %04d", 16},
        {"Chemistry Final Exam 7", "Chemistry Finam %04d", 8},
        {"Question 9999", nullptr, -1},
        {"", "Question %04d", 1},
        {"zzzzzzzzzzzzzzzzz", nullptr, -1},
        {"Abcdefghijklm 9zz extra", "Abcdefghijklm a %04d", 1},
        {"Q 99999999999999999999", nullptr, -1},
    };
    for (const auto& c : cases) {
        QString format;
        int start = 0;
        // Both format and start are outputs. They are reset before each call so that no value
        // carries over from the case before.
        CDOSImport::MakeAppendQuestionNames(c.name, format, start);
        EXPECT_EQ(start, c.start) << c.name;
        // A null format means only the start number is checked, because the format is then not
        // specified.
        if (c.format) {
            EXPECT_EQ(format, c.format) << c.name;
        }
    }
}

// A name that holds printf-like text must come out literally. Here "%s" stays as written, and only
// the trailing number is replaced.
TEST_F(DosConversionTest, AppendedQuestionsAreNamedWithoutReadingTheNameAsAFormat) {
    for (int k = 0; k < 3; ++k)
        importer.GetQuestions().Append(std::make_unique<CDOSQuestion>());
    QString format;
    int start = 0;
    // "41" at the end gives a start of 42. The three records become numbers 42, 43 and 44, each
    // padded to four digits.
    CDOSImport::MakeAppendQuestionNames("100%s sure 41", format, start);
    CObjective objective;
    objective.SetObjectiveIndex(7);
    // The questions take the objective's index 7, and their list numbers run 1 to 3.
    ASSERT_EQ(importer.ConvertAllQuestionsNamed(objective, CKeywordPack(), format, start), 1);
    ASSERT_EQ(objective.GetQuestions().GetSize(), 3);
    EXPECT_EQ(objective.GetQuestions().GetAt(0)->GetName(), "100%s sure 0042");
    EXPECT_EQ(objective.GetQuestions().GetAt(2)->GetName(), "100%s sure 0044");
    EXPECT_EQ(objective.GetQuestions().GetAt(2)->GetObjectiveIndex(), 7);
    EXPECT_EQ(record_list::ListNumberOf(*objective.GetQuestions().GetAt(2)), 3);
    // After conversion the importer holds no records any more.
    EXPECT_EQ(importer.GetQuestionCount(), 0);
}

// Twelve records are added, and the one at position 4 is a blank of type 0.
TEST_F(DosConversionTest, NewObjectiveGetsEveryRecordUnderItsNumber) {
    for (int k = 0; k < 12; ++k) {
        auto record = std::make_unique<CDOSQuestion>();
        record->type = k == 4 ? 0 : 2;
        importer.GetQuestions().Append(std::move(record));
    }
    // A limit of 30, above the 12 records held, leaves them all. LimitQuestionCount(10) then drops
    // the last two.
    importer.TruncateQuestions(30);
    EXPECT_EQ(importer.GetQuestionCount(), 12);
    importer.LimitQuestionCount(10);
    EXPECT_EQ(importer.GetQuestionCount(), 10);

    CObjective objective;
    // The objective already holds one question. After the conversion it holds exactly the 10
    // converted ones, so that earlier question is gone.
    objective.GetQuestions().Add(std::make_unique<CQuestion>(1));
    ASSERT_EQ(importer.ConvertAllQuestions(objective, CKeywordPack()), 1);
    ASSERT_EQ(objective.GetQuestions().GetSize(), 10);
    EXPECT_EQ(objective.GetQuestionCount(), 10);
    EXPECT_EQ(objective.GetQuestions().GetAt(0)->GetName(), "Question 0001");
    EXPECT_EQ(objective.GetQuestions().GetAt(4)->GetName(), "Question 0005");
    // The blank record keeps its numbered slot, "Question 0005", and its type 0.
    EXPECT_EQ(objective.GetQuestions().GetAt(4)->GetType(), 0);
    EXPECT_EQ(objective.GetQuestions().GetAt(9)->GetName(), "Question 0010");
}

TEST_F(DosConversionTest, CategoriesOfANewItemBankBecomeAddedKeywordsAndLabels) {
    BankFiles files;
    files.AddQuestion(BankQuestion{});
    // Each keyword is given as name, category and code. Only categories 1 and 2 get keywords here.
    files.definitions = DefinitionFile({}, {"Subject", "Source", "Topic", "Section", "Chapter", "Cognitive"},
                                       {{"Algebra", 1, 3}, {"Text book", 2, 1}, {"Geometry", 1, 4}});
    ASSERT_TRUE(files.Write(dir.path(), "MATH"));
    ASSERT_EQ(importer.OpenItemBankFile(Path("MATH.BNK")), 1);

    CKeywordPack pack;
    auto existing = std::make_unique<CKeyword>();
    existing->text = "Default";
    existing->index = 1;
    // Category 3 of the pack already holds an empty keyword and "Default" at index 1, to show what
    // happens to keywords that were there before.
    pack.Add(3, std::make_unique<CKeyword>());
    pack.Add(3, std::move(existing));
    ASSERT_EQ(importer.ConvertCategoriesToKeywords(9, pack), 1);
    // Only the labels of the categories that got DOS keywords, "Subject" and "Source", are kept.
    // The labels of categories 3 to 8 become "SysKeyLabel n", even for category 3, which had a
    // keyword before.
    EXPECT_EQ(pack.GetLabels(),
              (QStringList{"Subject", "Source", "SysKeyLabel 3", "SysKeyLabel 4", "SysKeyLabel 5",
                           "SysKeyLabel 6", "SysKeyLabel 7", "SysKeyLabel 8"}));
    // The lookup by "algebra" finds "Algebra", so name matching ignores case. The keyword's index
    // is its DOS code 3, and its owner is the id 9 that was passed in.
    const CKeyword* algebra = pack.FindByName(1, "algebra");
    ASSERT_NE(algebra, nullptr);
    EXPECT_EQ(algebra->index, 3);
    EXPECT_EQ(algebra->ownerId, 9);
    EXPECT_EQ(algebra->added, 1);
    EXPECT_EQ(algebra->used, 1);
    EXPECT_EQ(pack.FindByName(2, "Text book")->index, 1);
    // A keyword that was already in the pack is marked used as well.
    EXPECT_EQ(pack.FindByName(3, "Default")->used, 1);

    // The question's codes pick the keywords by their names.
    CDOSQuestion record;
    // Codes 4 and 1 pick Geometry in category 1 and "Text book" in category 2. Code 0 leaves
    // category 3 without a keyword.
    record.categoryCodes = {4, 1, 0, 0, 0, 0};
    auto question = Convert(record, pack);
    EXPECT_EQ(question->GetKeywordIndex(1), 4);
    EXPECT_EQ(question->GetKeywordIndex(2), 1);
    EXPECT_EQ(question->GetKeywordIndex(3), 0);

    // A bank without categories leaves the pack as it is.
    CDOSImport plain;
    // A fresh importer has opened no bank, so it has no categories, and the pack's labels must
    // stay as they were.
    CKeywordPack untouched;
    untouched.SetLabel(1, "Mine");
    ASSERT_EQ(plain.ConvertCategoriesToKeywords(9, untouched), 1);
    EXPECT_EQ(untouched.GetLabel(1), "Mine");
    EXPECT_EQ(untouched.GetLabel(3), "");
}

TEST_F(DosConversionTest, AppendedCategoriesJoinTheKeywordsTheyLack) {
    const struct {
        const char* name;
        QList<int> packIndexes; // keywords of category 1 before: "K<index>", and "algebra" at 9 when -1
        int expectedIndex;      // of "Algebra"; 0 when nothing is added
    } cases[] = {
        {"same name in another case", {-1}, 0},
        {"code taken: the next free index", {1, 2, 3}, 4},
        {"code free: the code", {1, 2, 5}, 3},
    };
    BankFiles files;
    files.AddQuestion(BankQuestion{});
    files.definitions = DefinitionFile({}, {"Subject"}, {{"Algebra", 1, 3}});
    ASSERT_TRUE(files.Write(dir.path(), "MATH"));
    // Each case gets its own importer and pack, so the keywords of one case do not reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDOSImport append;
        ASSERT_EQ(append.OpenItemBankFile(Path("MATH.BNK")), 1);
        CKeywordPack pack;
        pack.SetLabel(1, "Old");
        pack.SetLabel(2, "Kept");
        for (int index : c.packIndexes) {
            auto keyword = std::make_unique<CKeyword>();
            // An index of -1 puts a lowercase "algebra" at index 9. Any other value adds
            // "K<index>" at that index.
            keyword->text = index < 0 ? QString("algebra") : QStringLiteral("K%1").arg(index);
            keyword->index = index < 0 ? 9 : index;
            pack.Add(1, std::move(keyword));
        }
        // 4 is passed to MergeCategoriesIntoKeywords as its first argument. Category 2's label
        // "Kept" must survive because the definitions hold no keyword for that category.
        ASSERT_EQ(append.MergeCategoriesIntoKeywords(4, pack), 1);
        EXPECT_EQ(pack.GetLabel(2), "Kept");
        const CKeyword* algebra = pack.FindByName(1, "Algebra");
        ASSERT_NE(algebra, nullptr);
        // "Algebra" matches the existing "algebra" without regard to case. Nothing is added, and
        // category 1 keeps its label "Old".
        if (c.expectedIndex == 0) {
            EXPECT_EQ(pack.GetCategorySize(1), 1);
            EXPECT_EQ(pack.GetLabel(1), "Old");
            continue;
        }
        // DOS code 3 is used as the index when it is free, as with {1, 2, 5}. When it is taken, as
        // with {1, 2, 3}, the keyword gets 4, the next free index.
        EXPECT_EQ(algebra->index, c.expectedIndex);
        EXPECT_EQ(algebra->added, 1);
        // Once a keyword is added, the category takes the DOS label in place of "Old".
        EXPECT_EQ(pack.GetLabel(1), "Subject");
    }
}

TEST_F(DosConversionTest, LevelBoundsAndNamesComeFromTheDefinitions) {
    BankFiles files;
    files.AddQuestion(BankQuestion{});
    files.definitions = DefaultDefinitionFile();
    ASSERT_TRUE(files.Write(dir.path(), "MATH"));
    ASSERT_EQ(importer.OpenItemBankFile(Path("MATH.BNK")), 1);
    CDifficultyDiscriminationLevels levels;
    // The default definition file supplies the level bounds and the one-letter names checked
    // below.
    ASSERT_EQ(importer.ApplyDOSLevels(levels), 1);
    EXPECT_FLOAT_EQ(levels.GetDifficultyUpperBound(1), 90);
    EXPECT_FLOAT_EQ(levels.GetDifficultyLowerBound(1), 70);
    EXPECT_FLOAT_EQ(levels.GetDiscriminationLowerBound(1), 20);
    EXPECT_FLOAT_EQ(levels.GetDiscriminationUpperBound(1), 40);
    EXPECT_FLOAT_EQ(levels.GetDifficultyUpperBound(5), 70);
    EXPECT_FLOAT_EQ(levels.GetDiscriminationUpperBound(5), 60);
    EXPECT_EQ(QStringList({levels.GetEasyLabel(), levels.GetMediumDifficultyLabel(),
                           levels.GetDifficultLabel(), levels.GetLowDiscriminationLabel(),
                           levels.GetMediumDiscriminationLabel(), levels.GetHighDiscriminationLabel()}),
              QStringList({"E", "M", "D", "L", "M", "H"}));
}

TEST_F(DosConversionTest, TestEntriesLeaveMatchingOutWithOneNotice) {
    ASSERT_TRUE(testing_support::WriteFileBytes(
        Path("T.EXM"),
        TestFile(3, {"BIOLOGY", "CHEM"},
                 {{1, 5, {1, 2, 3, 4}, 1}, {1, 6, {}, 3}, {2, 12, {4, 3, 2, 1}, 2}, {2, 7, {}, 3}})));
    // OpenDOSTest only reads the file. BuildTestQuestions then turns its entries into the entries
    // of the test.
    ASSERT_EQ(importer.OpenDOSTest(Path("T.EXM")), 1);
    CTest test;
    ASSERT_EQ(importer.BuildTestQuestions(test), 1);
    // The two Matching entries produce a single notice, not one notice per entry.
    EXPECT_EQ(
        fakes.prompt.Texts(),
        QStringList{
            "Exambry doesn't support Matching question type from Exambry DOS. Please review your test."});
    EXPECT_EQ(test.GetVersionCount(), 3);
    // Of four entries, the two Matching ones are left out, which leaves two.
    EXPECT_EQ(test.GetQuestionCount(), 2);
    ASSERT_EQ(test.GetTestQuestions().GetSize(), 2);
    const CTestQuestion& first = *test.GetTestQuestions().GetAt(0);
    const CTestQuestion& second = *test.GetTestQuestions().GetAt(1);
    // Names here use three digits, and the bank number picks a name from the list, so 1 gives
    // BIOLOGY and 2 gives CHEM.
    EXPECT_EQ(first.GetName(), "Question 005");
    EXPECT_EQ(first.GetItemBankName(), "BIOLOGY");
    EXPECT_EQ(first.GetImportItemBankName(), "BIOLOGY");
    EXPECT_EQ(first.GetObjectiveId(), 1);
    EXPECT_EQ(first.GetQuestionIndex(), 5);
    // Version 0 places the first entry first and gives it answer 1. Its answer for version 3 is 4.
    EXPECT_EQ(first.GetVersionPosition(0), 1);
    EXPECT_EQ(first.GetVersionAnswer(0), 1);
    EXPECT_EQ(first.GetVersionAnswer(3), 4);
    EXPECT_EQ(second.GetName(), "Question 012");
    EXPECT_EQ(second.GetItemBankName(), "CHEM");
    EXPECT_EQ(second.GetType(), 2);
    EXPECT_EQ(second.GetVersionPosition(0), 2);
    EXPECT_FALSE(first.GetDateModified().isEmpty());
}

// ---- figures ----

TEST_F(DosConversionTest, TextFigureFollowsTheQuestionText) {
    // A figure given as a text file is added after the question text, with one blank line in
    // between.
    OpenTextBank();
    ASSERT_TRUE(testing_support::WriteFileBytes(Path("12.TXT"), "Table:\r\n1 2 3"));
    CDOSQuestion record;
    record.text = "See the table.";
    record.figureNumber = 12;
    EXPECT_EQ(PlainOf(Convert(record)->GetText()), "See the table.\r\n\r\nTable:\r\n1 2 3");
    // Adding a figure that works shows no message.
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// A 2 by 1 PCX file is written as figure 3. The fake converter reports 3 by 2, so the checks below
// show that the picture size comes from the converter and not from the file.
TEST_F(DosConversionTest, PcxFigureBecomesAPictureAfterTheText) {
    OpenTextBank();
    testing_support::PcxPicture pcx;
    pcx.width = 2;
    pcx.height = 1;
    pcx.lines = {1, 2};
    ASSERT_TRUE(testing_support::WriteFileBytes(Path("3.PCX"), testing_support::MakePcx(pcx)));
    FakeImageConverter converter;
    converter.width = 3;
    converter.height = 2;
    importer.SetImageConverter(&converter);
    CDOSQuestion record;
    record.text = "Look.";
    record.figureNumber = 3;
    const QString text = Convert(record)->GetText();
    ASSERT_EQ(converter.converted.size(), 1);
    EXPECT_TRUE(converter.converted[0].endsWith("3.PCX")) << converter.converted[0].toStdString();
    // The converter gets the path of 3.PCX and is asked to read it as PCX.
    EXPECT_EQ(converter.readers.value(0), rtf::FigureReader::Pcx);
    EXPECT_TRUE(PlainOf(text).startsWith("Look.\r\n\r\n"));
    const std::vector<rtf::Picture> pictures = PicturesOf(text);
    ASSERT_EQ(pictures.size(), 1u);
    // The picture is stored as a DIB after the text and a blank line.
    EXPECT_EQ(pictures[0].kind, rtf::PictureKind::Dib);
    EXPECT_EQ(pictures[0].width, 3);
    EXPECT_EQ(pictures[0].height, 2);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// Every failure leaves the question text as it was and shows a message starting with the text
// expected for that case.
TEST_F(DosConversionTest, FigureThatFailsIsReportedAndTheQuestionKept) {
    OpenTextBank();
    ASSERT_TRUE(testing_support::WriteFileBytes(Path("4.tif"), "not a picture"));
    ASSERT_TRUE(
        testing_support::WriteFileBytes(Path("5.txt"), QByteArray(CDOSImport::kMaxFigureTextBytes + 1, 'x')));
    FakeImageConverter failing;
    failing.failure = rtf::figure_status::kPictureUnreadable;
    const struct {
        const char* name;
        int figure;
        const rtf::CImageConverter* converter;
        const char* message;
    } cases[] = {
        {"no file", 9, &failing, "Error locating the figure file 9 - "},
        {"converter fails", 4, &failing, "Error converting figure file 4 - "},
        {"no converter", 4, nullptr, "Error converting figure file 4 - "},
        {"text too large", 5, &failing,
         "The figure file 5.txt is larger than 1048576 bytes and cannot be imported."},
    };
    // The converter is set again for each case. The "no converter" case passes null.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        importer.SetImageConverter(c.converter);
        // The count of messages shown so far is taken first, so each case checks only the messages
        // it added itself.
        const qsizetype before = fakes.prompt.Texts().size();
        CDOSQuestion record;
        record.text = "Kept";
        record.figureNumber = static_cast<std::int16_t>(c.figure);
        auto question = Convert(record);
        EXPECT_EQ(PlainOf(question->GetText()), "Kept");
        const QStringList shown = fakes.prompt.Texts().mid(before);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.first().startsWith(c.message)) << shown.join('|').toStdString();
    }
}

TEST_F(DosConversionTest, TextBankAboveTheCapIsRefusedUnread) {
    // A valid text bank is written and then padded to one byte over kMaxTextItemBankBytes.
    QFile file(Path("HUGE.TXT"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write(Lines(FullQuestion("MC", "A", {}))) > 0);
    ASSERT_TRUE(file.resize(CDOSImport::kMaxTextItemBankBytes + 1));
    file.close();
    // The file is refused by its size alone, with kFileTooLarge, and no question is loaded from
    // it.
    EXPECT_EQ(importer.OpenItemBankFile(Path("HUGE.TXT")), CDOSImport::kFileTooLarge);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{"The file HUGE.TXT is larger than 64 MB and cannot be imported as an item bank."});
    EXPECT_EQ(importer.GetQuestionCount(), 0);
}

// ---- damaged files ----

TEST_F(DosConversionTest, DamagedBanksConvertWithoutCrashing) {
    // A valid binary bank with statistics, category codes, a Matching question and definitions,
    // and a valid text bank, are the inputs that get damaged below.
    BankFiles files;
    BankQuestion mc;
    mc.codes = {1, 2, 0, 0, 0, 0};
    mc.lastStudents = 40;
    mc.percents = {60, 75, 70, 80, 20, 30};
    files.AddQuestion(mc);
    BankQuestion matching;
    matching.type = 3;
    files.AddQuestion(matching);
    files.definitions = DefaultDefinitionFile();
    QByteArray text = Lines(FullQuestion("MC", "A", {"Cells", "Book"}) + FullQuestion("TF", "T", {"Cells"}));
    // The fixed seed makes the damaged bytes the same on every run.
    Mutator mutator(2718);
    for (int round = 0; round < 150; ++round) {
        QTemporaryDir scratch;
        // Even rounds damage the three binary files, and odd rounds damage the text bank.
        const bool binary = round % 2 == 0;
        BankFiles damaged = files;
        if (binary) {
            damaged.bank = mutator.Mutate(files.bank);
            damaged.index = mutator.Mutate(files.index);
            damaged.definitions = mutator.Mutate(files.definitions);
            ASSERT_TRUE(damaged.Write(scratch.path(), "B"));
        } else {
            ASSERT_TRUE(testing_support::WriteFileBytes(scratch.filePath("B.TXT"), mutator.Mutate(text)));
        }
        CDOSImport damagedImport;
        // A file that fails to open is skipped. Only files that open must go through each later
        // step.
        if (damagedImport.OpenItemBankFile(scratch.filePath(binary ? "B.BNK" : "B.TXT")) != 1)
            continue;
        CKeywordPack pack;
        // Keywords, all questions and levels are converted from damaged data, and the levels are
        // then used to classify the questions. None of these steps may crash, and the conversions
        // must still succeed.
        ASSERT_EQ(damagedImport.ConvertCategoriesToKeywords(1, pack), 1);
        CObjective objective;
        const int count = damagedImport.GetQuestionCount();
        ASSERT_EQ(damagedImport.ConvertAllQuestions(objective, pack), 1);
        // Each record that was loaded becomes exactly one question.
        EXPECT_EQ(objective.GetQuestions().GetSize(), count);
        CDifficultyDiscriminationLevels levels;
        damagedImport.ApplyDOSLevels(levels);
        objective.GetQuestions().ClassifyAllLevels(levels);
    }
}

TEST_F(DosConversionTest, DamagedTestsBuildEntriesWithoutCrashing) {
    // Entry 3 names bank 3, while only two bank names are given.
    const QByteArray file =
        TestFile(4, {"BIOLOGY", "CHEM"}, {{1, 5, {1, 2, 3, 4}, 1}, {2, 6, {}, 3}, {3, 7, {}, 2}});
    // The fixed seed makes the same 200 damaged tests on every run.
    Mutator mutator(3141);
    for (int round = 0; round < 200; ++round) {
        ASSERT_TRUE(testing_support::WriteFileBytes(Path("D.EXM"), mutator.Mutate(file)));
        CDOSImport damaged;
        if (damaged.OpenDOSTest(Path("D.EXM")) != 1)
            continue;
        CTest test;
        ASSERT_EQ(damaged.BuildTestQuestions(test), 1);
        // However the file is damaged, the test never gets more entries than the file held, nor
        // more versions than kMaxVersions.
        EXPECT_LE(test.GetQuestionCount(), damaged.GetTestFile().GetEntryCount());
        EXPECT_LE(test.GetVersionCount(), CDOSTestFile::kMaxVersions);
    }
}

} // namespace
