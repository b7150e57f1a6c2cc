// The RTF test document import: verification, the answer-mark forms, the conversion of each
// question type, and whole imports into a fixture data folder.
#include "interchange/RtfTestImport.h"

#include "database/MidItemBankEx.h"
#include "interchange/RtfConversion.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestionList.h"
#include "richtext/rtf/RtfText.h"
#include "tests/interchange/ImportFixture.h"

#include <gtest/gtest.h>

namespace {

using import_testing::ImportTest;

// Reduces RTF to trimmed plain text, so checks compare words rather than RTF markup.
QString PlainOf(const QString& rtf) {
    return rtf::RtfToPlainText(rtf).trimmed();
}

// Verification alone: the message shown for each refused document, none for an accepted one.
class RtfVerifyTest : public ImportTest {};

// Four documents are accepted; each of the others is refused with one exact message.
TEST_F(RtfVerifyTest, DocumentsAreAcceptedOrRefusedWithTheirMessage) {
    struct Case {
        const char* document;
        const char* message; // null when accepted
    } cases[] = {
        {"1. TF The sky is blue.\\par A.* True\\par B. False\\par", nullptr},
        {"1. MC Pick.\\par A.* one\\par B. two\\par C.\\tab * three\\par", nullptr},
        {"1. MT Dog\\par A. bark\\par 2.  MT Cat\\par A. meow\\par", nullptr},
        {"1. FI Fill in.\\par 2. ES Explain.\\par A. because\\par", nullptr},
        {"2. TF Starts at two.\\par A.* True\\par B. False\\par",
         "The question number is missing from Question 1.  Check for a space after the question number and "
         "period."},
        // A number preceded by a digit is not the number of question 1.
        {"11. TF Eleven.\\par A.* True\\par B. False\\par",
         "The question number is missing from Question 1.  Check for a space after the question number and "
         "period."},
        {"1. FI One.\\par 2.\\tab ES Two.\\par 3. ES Three.\\par",
         "The question number is missing from Question 2.  Check for a space after the question number and "
         "period."},
        {"1. XX What?\\par A. yes\\par", "Question 1 has an invalid format.\nValid question types are TF, "
                                         "MC, MT, FI, or ES and require a space "
                                         "before the two characters."},
        {"1. MC Pick.\\par", "Invalid format in question 1.  The choices are missing."},
        {"1. MC Pick.\\par A.* one B. two\\par",
         "Invalid format in question 1.\nAnswers should be on separate lines."},
        {"1. TF Sky.\\par A.* True\\par B.* False\\par", "Error!  Question 1 should have only one answer"},
        {"1. TF Sky.\\par A.* True\\par B. true\\par", "Error!  Question 1 has too many \"True\" choices"},
        {"1. FI Fill.\\par A. one\\par B. two\\par", "Error!  Question 1 can have only one choice."},
        {"1. MC Pick.\\par A.* x\\par 2. MT Dog\\par A. bark\\par 3. FI Fill.\\par",
         "Error!  Question 2 is the only question in a Matching question set.\nThere must be at least two "
         "questions in a Matching question set."},
        {"1. FI Fill.\\par 2. MT Dog\\par A. bark\\par",
         "Error!  Question 2 is the only question in a Matching question set.\nThere must be at least two "
         "questions in a Matching question set."},
    };
    // Each case uses a fresh importer. The box count taken first lets an accepted case show that
    // verification added no box.
    for (const Case& c : cases) {
        const std::size_t boxesBefore = fakes.prompt.Records().size();
        CRTFTestImport importer(views.get(), system.get(), nullptr);
        QString document = QString::fromLatin1(c.document);
        const int result = importer.VerifyRTFTestFormat(document);
        if (!c.message) {
            // The last box is printed to explain an accepted document that was refused.
            EXPECT_EQ(result, 0) << c.document << " " << LastBox().toStdString();
            EXPECT_EQ(fakes.prompt.Records().size(), boxesBefore) << c.document;
            // Verification changes the document in place; an accepted document ends with '}'.
            EXPECT_TRUE(document.endsWith(u'}')) << c.document;
            continue;
        }
        EXPECT_EQ(result, -1) << c.document;
        // A refused document's message must match the last box in full.
        EXPECT_EQ(LastBox(), QString::fromLatin1(c.message)) << c.document;
    }
}

// Conversion of a verified document, question by question.
class RtfConvertTest : public ImportTest {
protected:
    // Converts only question 1 at the start of the text, without verifying it first. The status is
    // stored in result when result is not null.
    CRTFTestImport::Converted ConvertFirst(const char* text, int* result = nullptr) {
        CRTFTestImport importer(views.get(), system.get(), &conversion);
        const QString document = QString::fromLatin1(text);
        QStringView rest(document);
        int n = 1;
        CRTFTestImport::Converted out;
        const int status = importer.ConvertQuestion(n, out, rest);
        if (result)
            *result = status;
        return out;
    }
    // Font name and size for the conversion. 10 is the size the whole-import test expects every
    // font size to become.
    CRtfModelConversion conversion{QStringLiteral("Arial"), 10};
};

TEST_F(RtfConvertTest, EveryAnswerMarkFormMarksItsLetter) {
    // The asterisk with 0 to 3 spaces or one or two tabs before it, or followed by tabs with or
    // without a trailing space.
    const char* forms[] = {"*",      " *",      "  *",         "   *",        "\\tab *", "\\tab\\tab *",
                           "*\\tab", "*\\tab ", "*\\tab\\tab", "*\\tab\\tab "};
    for (const char* form : forms) {
        const QString document = QStringLiteral("1. MC Pick.\\par A. one\\par B.%1 two\\par C. three\\par")
                                     .arg(QString::fromLatin1(form));
        const CRTFTestImport::Converted out = ConvertFirst(document.toLatin1().constData());
        // The mark after B gives answer 2, and the choice text loses the mark, reading "two".
        EXPECT_EQ(out.answer, 2) << form;
        ASSERT_EQ(out.choices.size(), 3) << form;
        EXPECT_EQ(PlainOf(out.choices[1]), QStringLiteral("two")) << form;
    }
}

TEST_F(RtfConvertTest, QuestionsOfEachTypeAreConverted) {
    // TF answer is the marked letter's number. MC sets one bit per marked letter, A=1, B=2, C=4,
    // so A and C give 5. FI and ES answers are 0. As the FI case shows, the type code is removed
    // inside the text too, leaving "The  rst blank.".
    struct Case {
        const char* document;
        int type;
        int answer;
        const char* text;
        int choiceCount;
    } cases[] = {
        {"1. TF The sky is blue.\\par A.* True\\par B. False\\par", 1, 1, "The sky is blue.", 2},
        {"1. TF The sky is blue.\\par A. True\\par B.* False\\par", 1, 2, "The sky is blue.", 2},
        {"1. MC Pick two.\\par A.* one\\par B. two\\par C. *three\\par", 2, 5, "Pick two.", 3},
        {"1. MC\\tab Tabbed.\\par A. one\\par B.* two\\par", 2, 2, "Tabbed.", 2},
        {"1. FI The FIrst blank.\\par A. answer\\par", 5, 0, "The  rst blank.", 0},
        {"1. ES Explain.\\par", 4, 0, "Explain.", 0},
    };
    for (const Case& c : cases) {
        const CRTFTestImport::Converted out = ConvertFirst(c.document);
        EXPECT_EQ(out.type, c.type) << c.document;
        // Question 1 is named Q0001: its number padded to four digits.
        EXPECT_EQ(out.name, QStringLiteral("Q0001"));
        EXPECT_EQ(out.answer, c.answer) << c.document;
        EXPECT_EQ(PlainOf(out.text), QString::fromLatin1(c.text)) << c.document;
        EXPECT_EQ(out.choiceCount, c.choiceCount) << c.document;
    }
}

// The asterisk is removed from choices, and FI and ES answers go to the explanation.
TEST_F(RtfConvertTest, ChoicesAndAnswersLoseTheirMarks) {
    const CRTFTestImport::Converted mc = ConvertFirst("1. MC Pick.\\par A.* one\\par B. two\\par");
    ASSERT_EQ(mc.choices.size(), 2);
    EXPECT_EQ(PlainOf(mc.choices[0]), QStringLiteral("one"));
    // An FI question's A. line becomes its explanation, not a choice.
    const CRTFTestImport::Converted fill = ConvertFirst("1. FI Fill in.\\par A. the answer\\par");
    EXPECT_EQ(PlainOf(fill.explanation), QStringLiteral("the answer"));
    // An ES question with no A. line has an empty explanation; the next question number ends it.
    const CRTFTestImport::Converted essay = ConvertFirst("1. ES Explain.\\par 2. ES Again.\\par");
    EXPECT_EQ(PlainOf(essay.explanation), QString());
}

TEST_F(RtfConvertTest, ConsecutiveMatchingQuestionsFormOneSet) {
    int result = 0;
    const CRTFTestImport::Converted out = ConvertFirst(
        "1. MT MTV channel\\par A. music\\par 2.  MT Cat\\par A. meow\\par 3. FI Fill.\\par", &result);
    // The FI question after the set remains, so conversion reports more questions.
    EXPECT_EQ(result, CRTFTestImport::kMoreQuestions);
    EXPECT_EQ(out.type, 3);
    // Questions 1 and 2 are consecutive MT questions and become one question of two rows with two
    // matching choices.
    EXPECT_EQ(out.rowCount, 2);
    EXPECT_EQ(out.matchingChoiceCount, 2);
    ASSERT_EQ(out.rows.size(), 2);
    // "MTV channel" loses its "MT" as the type code, leaving "V channel".
    EXPECT_EQ(PlainOf(out.rows[0]), QStringLiteral("V channel"));
    EXPECT_EQ(PlainOf(out.answers[1]), QStringLiteral("meow"));
    // The set gets a fixed instruction text instead of either question's text.
    EXPECT_EQ(PlainOf(out.text),
              QStringLiteral("Match the items in the alphabetic list to the numbered items."));
}

TEST_F(RtfConvertTest, AQuestionNumberedNineKeepsItsWholeText) {
    CRTFTestImport importer(views.get(), system.get(), &conversion);
    // The "10" inside question 9's text must not be taken for the next question. Only "10. " at
    // the next question starts question 10.
    const QString document = QStringLiteral("9. FI Nine 10 things.\\par 10. ES Ten.\\par");
    QStringView rest(document);
    int n = 9;
    CRTFTestImport::Converted out;
    EXPECT_EQ(importer.ConvertQuestion(n, out, rest), CRTFTestImport::kMoreQuestions);
    EXPECT_EQ(PlainOf(out.text), QStringLiteral("Nine 10 things."));
    // n moves from 9 to 10, and rest is left at the start of question 10.
    EXPECT_EQ(n, 10);
    EXPECT_TRUE(rest.startsWith(QStringLiteral("10. ES")));
}

TEST_F(RtfConvertTest, AMissingAnswerMarkIsReported) {
    int result = 0;
    ConvertFirst("1. MC Pick.\\par A. one\\par B. two\\par", &result);
    // With no asterisk after any letter, conversion fails and shows where the mark must go.
    EXPECT_EQ(result, CRTFTestImport::kFailed);
    EXPECT_EQ(LastBox(),
              QStringLiteral("Error!  The correct answer for question 1. was not found.  An asterisk, "
                             "indicating the correct answer, must be present right after the answer "
                             "letter."));
}

// Whole imports into the data folder.
class RtfImportTest : public ImportTest {
protected:
    // The objective's questions as the item bank's file holds them.
    std::vector<import_testing::StoredQuestion> StoredQuestions() {
        std::vector<import_testing::StoredQuestion> stored;
        CItemBank* bank = views->itemBank;
        // Empty when the import made no item bank or the bank has no objective.
        if (!bank || bank->GetObjectives().GetSize() == 0)
            return stored;
        // Only the first objective's questions are read.
        const CQuestionArray& list = bank->GetObjectives().GetAt(0)->GetQuestions();
        for (int i = 0; i < list.GetSize(); ++i) {
            // A question of the listed type, keyed by its three indexes. GetQuestion with
            // kReadWhole fills it from the database and must return 1.
            CQuestion question(list.GetAt(i)->GetType());
            question.SetItemBankIndex(list.GetAt(i)->GetItemBankIndex());
            question.SetObjectiveIndex(list.GetAt(i)->GetObjectiveIndex());
            question.SetQuestionIndex(list.GetAt(i)->GetQuestionIndex());
            EXPECT_EQ(bank->GetDatabase()->GetQuestion(question, IBankSystem::kReadWhole), 1);
            stored.push_back({question.GetName(), question.GetType(), question.GetAnswer(),
                              question.GetChoiceCount(), question.GetPairCount()});
        }
        return stored;
    }
    CRtfModelConversion conversion{QStringLiteral("Arial"), 10};
};

// All five types, with questions 3 and 4 forming a Matching set. The \fs24 lets the test see that
// font sizes are replaced.
const char* const kWholeDocument = "{\\rtf1\\ansi\\fs24 "
                                   "1. TF The sky is blue.\\par A.* True\\par B. False\\par "
                                   "2. MC Pick.\\par A.* one\\par B. two\\par C.\\tab * three\\par "
                                   "3. MT Dog\\par A. bark\\par 4. MT Cat\\par A. meow\\par "
                                   "5. FI Fill the blank.\\par A. answer\\par "
                                   "6. ES Explain.\\par}";

TEST_F(RtfImportTest, ADocumentBecomesAnItemBankAndATestOfOneVersion) {
    CRTFTestImport importer(views.get(), system.get(), &conversion);
    QString document = QString::fromLatin1(kWholeDocument);
    // ImportTest returns 1 on success. The last box is printed to explain a failure.
    ASSERT_EQ(importer.ImportTest(QStringLiteral("Biology"), document), 1) << LastBox().toStdString();

    ASSERT_NE(views->itemBank, nullptr);
    EXPECT_EQ(views->itemBank->GetName(), QStringLiteral("Biology"));
    const std::vector<import_testing::StoredQuestion> stored = StoredQuestions();
    // Six numbered questions become five stored ones, because the Matching pair is a single
    // question.
    ASSERT_EQ(stored.size(), 5u);
    // The Matching set of questions 3 and 4 is one question of two rows.
    struct Expected {
        const char* name;
        int type;
        int answer;
        int choices;
        int pairs;
    } expected[] = {{"Q0001", 1, 1, 0, 0},
                    {"Q0002", 2, 5, 3, 0},
                    {"Q0003", 3, 0, 2, 2},
                    {"Q0005", 5, 0, 0, 0},
                    {"Q0006", 4, 0, 0, 0}};
    // Names keep the document's numbers: the set takes Q0003 from its first question, so Q0004 is
    // absent and the FI question is Q0005.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].name, QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(stored[i].type, expected[i].type) << i;
        EXPECT_EQ(stored[i].answer, expected[i].answer) << i;
        EXPECT_EQ(stored[i].choiceCount, expected[i].choices) << i;
        EXPECT_EQ(stored[i].pairCount, expected[i].pairs) << i;
    }
    // Every font size of the document became the user's default (10 points).
    EXPECT_FALSE(document.contains(QStringLiteral("\\fs24")));

    ASSERT_NE(views->test, nullptr);
    // The test holds all five stored questions, has one version, and scrambles both questions and
    // answers.
    EXPECT_EQ(views->test->GetTestQuestions().GetSize(), 5);
    EXPECT_EQ(views->test->GetVersionCount(), 1);
    EXPECT_TRUE(views->test->AreQuestionsScrambled());
    EXPECT_TRUE(views->test->AreAnswersScrambled());
    // The views recorded a request for one version.
    EXPECT_TRUE(views->calls.contains(QStringLiteral("versions 1")));
    // The versions are in the test's file, not only in memory.
    EXPECT_EQ(Scalar(data.FilePath(views->test->GetPath()) + QStringLiteral(".MDB"),
                     QStringLiteral("SELECT num_versions FROM INFO"))
                  .toInt(),
              1);
}

TEST_F(RtfImportTest, ARefusedDocumentWritesNothing) {
    // Taken first to show that the refused import adds no item bank.
    const int banksBefore = system->GetItemBankList()->GetSize();
    CRTFTestImport importer(views.get(), system.get(), &conversion);
    // Two marked answers to one TF question, which verification refuses.
    QString document = QStringLiteral("1. TF Sky.\\par A.* True\\par B.* False\\par");
    EXPECT_EQ(importer.ImportTest(QStringLiteral("Refused"), document), -1);
    EXPECT_EQ(system->GetItemBankList()->GetSize(), banksBefore);
    EXPECT_EQ(views->itemBank, nullptr);
    // Nothing reached the views: no item bank and no default-view call.
    EXPECT_FALSE(views->calls.contains(QStringLiteral("default view")));
}

// The file's title goes to the views, which have it changed when the name rules refuse it; the
// test then takes the name the item bank was given, so that the user is not asked twice.
TEST_F(RtfImportTest, ATitleTheNameRulesRefuseGivesTheTestTheItemBanksNewName) {
    // The title given, the name the rename handler gives the item bank, and the test name
    // expected.
    const struct {
        const char* title;
        const char* itemBank;
        const char* test;
    } cases[] = {
        {"Unit 1.2", "Unit 1-2", "Unit 1-2"},
        {"semi;colon", "semi colon", "semi colon"},
        {"Plain", "Plain 2", "Plain"}, // renamed for another reason: the test keeps the title
    };
    for (const auto& c : cases) {
        QStringList given;
        // The fake handler records each name it is asked about and replaces it with the case's
        // item-bank name.
        views->renameItemBank = [&](QString& name) {
            given << name;
            name = QString::fromLatin1(c.itemBank);
        };
        CRTFTestImport importer(views.get(), system.get(), &conversion);
        QString document = QString::fromLatin1(kWholeDocument);
        EXPECT_EQ(importer.ImportTest(QString::fromLatin1(c.title), document), 1) << c.title;
        // The handler is asked exactly once, and with the title, so the user is asked only once.
        EXPECT_EQ(given, QStringList{QString::fromLatin1(c.title)}) << c.title;
        ASSERT_NE(views->itemBank, nullptr) << c.title;
        EXPECT_EQ(views->itemBank->GetName(), QString::fromLatin1(c.itemBank)) << c.title;
        ASSERT_NE(views->test, nullptr) << c.title;
        EXPECT_EQ(views->test->GetName(), QString::fromLatin1(c.test)) << c.title;
    }
}

TEST_F(RtfImportTest, AFailureMidwayIsReportedAndMakesNoTest) {
    // Runs after the item bank is made. The trigger aborts any insert into QUESTIONLINK once it
    // holds 2 rows, so the first two questions are written and the third fails.
    views->afterItemBank = [this](CItemBank& bank) {
        Execute(ItemBankFile(bank.GetId()),
                QStringLiteral(
                    "CREATE TRIGGER fail_third BEFORE INSERT ON QUESTIONLINK "
                    "WHEN (SELECT count(*) FROM QUESTIONLINK) >= 2 BEGIN SELECT RAISE(ABORT, 'full'); END"));
    };
    CRTFTestImport importer(views.get(), system.get(), &conversion);
    QString document = QString::fromLatin1(kWholeDocument);
    EXPECT_EQ(importer.ImportTest(QStringLiteral("Halfway"), document), -1);
    // The failure is reported as a failed question insert, and no test is made.
    EXPECT_EQ(LastBox(), QStringLiteral("Error adding new question to item bank database."));
    EXPECT_EQ(views->test, nullptr);
    // views->itemBank still points at the bank made before the failure.
    const QString file = ItemBankFile(views->itemBank->GetId());
    // The two questions before the failure stay whole: each with its common row and its type's row.
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt(), 2);
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT count(*) FROM COMMON")).toInt(), 2);
    // The two whole questions are TF and MC: one row in each of their type tables, and none in
    // MATCH for the failed third.
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT count(*) FROM TRUEFALSE")).toInt(), 1);
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT count(*) FROM MCHOICE")).toInt(), 1);
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT count(*) FROM MATCH")).toInt(), 0);
}

TEST_F(RtfImportTest, TheItemBankLimitIsCheckedForEveryQuestion) {
    // Another objective of the item bank already holds all but two of the questions it may hold.
    views->afterItemBank = [this](CItemBank& bank) {
        // Adds 1998 rows (i from 1 to 1998) under objective 99. With a limit of 2000, two of the
        // document's questions fit and the third is refused.
        Execute(
            ItemBankFile(bank.GetId()),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1998) "
                           "INSERT INTO QUESTIONLINK (obj_index, ques_index, ques_name, ques_type) "
                           "SELECT 99, i, 'Old ' || i, 4 FROM n"));
    };
    CRTFTestImport importer(views.get(), system.get(), &conversion);
    QString document = QString::fromLatin1(kWholeDocument);
    EXPECT_EQ(importer.ImportTest(QStringLiteral("Full"), document), -1);
    // The last two boxes are the limit box followed by the failure box.
    EXPECT_EQ(fakes.prompt.Texts().mid(fakes.prompt.Texts().size() - 2),
              QStringList({QStringLiteral("You have reached the 2000 question limit for this item bank."),
                           QStringLiteral("Reached the maximum question limit for the Item Bank.")}));
    // 1998 old rows plus the two imported questions give exactly 2000.
    EXPECT_EQ(
        Scalar(ItemBankFile(views->itemBank->GetId()), QStringLiteral("SELECT count(*) FROM QUESTIONLINK"))
            .toInt(),
        2000);
    EXPECT_EQ(views->test, nullptr);
}

TEST_F(RtfImportTest, ADocumentOfOneQuestionMakesTheTestWithoutVersions) {
    CRTFTestImport importer(views.get(), system.get(), &conversion);
    QString document = QStringLiteral("1. TF Sky.\\par A.* True\\par B. False\\par");
    // A single question cannot be shuffled. The import returns -1 with the no-shuffle text, yet it
    // still makes the test with its one question and no versions.
    EXPECT_EQ(importer.ImportTest(QStringLiteral("Single"), document), -1);
    EXPECT_EQ(LastBox(), CTestImporter::kNoShuffleGroupText);
    ASSERT_NE(views->test, nullptr);
    EXPECT_EQ(views->test->GetTestQuestions().GetSize(), 1);
    EXPECT_EQ(views->test->GetVersionCount(), 0);
}

} // namespace
