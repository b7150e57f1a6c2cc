/*
 * Checks TranslateTestToQuiz, which fetches each entry's item bank question and builds a Quiz with
 * one question per entry, in version-A order. It also checks the type and answer-set mappings and
 * the RTF converter the translation uses. SmallTest builds a three-version test with one entry of
 * each type, and the quiz must take its id from the test name before " - ", its name from the
 * description, plain text from RTF, integer points and per-version positions. The quiz XML must
 * read back to the same questions. A missing bank question or too many choices end the translation
 * with an exception.
 */
#include "online/TestQuizTranslation.h"

#include "interchange/XmlDom.h"
#include "model/QuestionParts.h"
#include "tests/online/TestFixtures.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>
#include <limits>

using namespace LessonHarbor;
using online_testing::AddEntry;
using online_testing::FakeItemBanks;

namespace {

// Wraps the body in a minimal Arial 10-point RTF document, so the converter has real RTF to strip:
// Rtf("two") comes out as "two".
QString Rtf(const QString& body) {
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 ") + body +
           QStringLiteral("\\par}");
}

class TestQuizTranslationTest : public ::testing::Test {
protected:
    testing_support::FakeServices fakes;
    FakeItemBanks banks;
    CTest test;
    CRtfToTextConverter converter{QStringLiteral("Arial"), 10};
};

// Six entries of every type, listed out of their order in version A.
class SmallTest : public TestQuizTranslationTest {
protected:
    // Answers A and C (0x1 and 0x4) plus the bit that AndOrOfAnswerSet reads as "or".
    static constexpr AnswerLetterSet kAandCOr = 0x1 | 0x4 | 0x08000000;

    // Entries are added in the order 11 to 16 at version A positions 2, 1, 3, 4, 5, 6, so the quiz
    // must put 12 first. Points of 3.7 must become 3, and entries without set points keep
    // AddEntry's 1. The matching bank question is given only its type.
    void SetUp() override {
        test.SetName(QStringLiteral("Grade 9 Biology - Final Exam"));
        test.SetDescription(QStringLiteral("End of year test"));
        test.SetVersionCount(3);

        CTestQuestion& trueFalse = AddEntry(test, kTrueFalseType, 11, 2);
        trueFalse.SetPoints(2.0f);
        banks.Put(11, [](CQuestion& q) {
            q.SetType(kTrueFalseType);
            q.SetText(Rtf(QStringLiteral("The sky is \\b blue\\b0 .")));
            q.SetAnswer(0x1);
            q.SetScoreMode(kScoreModeAutoCredit);
        });

        CTestQuestion& choice = AddEntry(test, kMultipleChoiceType, 12, 1);
        choice.SetPoints(3.7f);
        choice.SetPenalty(1.0f);
        banks.Put(12, [](CQuestion& q) {
            q.SetType(kMultipleChoiceType);
            q.SetText(Rtf(QStringLiteral("Which are primes?")));
            // Choice B's text is just its own letter, and it comes out as a bare "B.". Question
            // 13's choices are all their own letters (the "b" shows case is ignored), and its quiz
            // text leaves the list out entirely.
            q.AnswersList() =
                QStringList{Rtf(QStringLiteral("two")), Rtf(QStringLiteral("B")), QStringLiteral("five")};
            q.SetAnswer(static_cast<int>(kAandCOr));
            q.SetScoreMode(kScoreModeActive);
        });

        AddEntry(test, kMultipleChoiceType, 13, 3);
        banks.Put(13, [](CQuestion& q) {
            q.SetType(kMultipleChoiceType);
            q.SetText(QStringLiteral("Which label marks the heart?"));
            q.AnswersList() = QStringList{Rtf(QStringLiteral("A")), QStringLiteral("b"), QStringLiteral("C")};
            q.SetAnswer(0x2);
        });

        CTestQuestion& essay = AddEntry(test, kEssayProblemType, 14, 4);
        essay.SetPoints(4.0f);
        banks.Put(14, [](CQuestion& q) {
            q.SetType(kEssayProblemType);
            q.SetText(QStringLiteral("Describe a cell."));
            q.SetAnswer(0x1);
            q.SetScoreMode(kScoreModePilot);
        });

        AddEntry(test, kFillInType, 15, 5);
        banks.Put(15, [](CQuestion& q) {
            q.SetType(kFillInType);
            q.SetText(QStringLiteral("Plants make food by ____."));
            q.SetExplanation(Rtf(QStringLiteral("photosynthesis")));
        });

        AddEntry(test, kMatchingType, 16, 6);
        banks.Put(16, [](CQuestion& q) { q.SetType(kMatchingType); });

        // Version B reverses the order, version C keeps it.
        for (int i = 0; i < test.GetTestQuestions().GetSize(); ++i) {
            CTestQuestion& entry = *test.GetTestQuestion(i);
            const int position = entry.GetVersionPosition(0);
            entry.SetVersionPosition(1, 7 - position);
            entry.SetVersionPosition(2, position);
        }
    }
};

// The id "Grade 9 Biology" is cut from "Grade 9 Biology - Final Exam". Possible points are
// 3+2+1+4+1+1 = 12. True/false answer A gets automatic credit from its score mode; the essay has
// no answer, and the fill-in answer is its explanation as plain text. Matching maps to type -1
// with a fixed instruction text. Only the entry carrying the or bit gets "or".
TEST_F(SmallTest, FillsTheQuizAndEveryQuestionInTheOrderOfVersionA) {
    const XmlStuff::Ptr<Quiz> quiz = TranslateTestToQuiz(banks, converter, test);

    EXPECT_EQ(quiz->GetId(), QStringLiteral("Grade 9 Biology"));
    EXPECT_EQ(quiz->GetName(), QStringLiteral("End of year test"));
    EXPECT_EQ(quiz->GetVersions(), 3);
    EXPECT_TRUE(quiz->GetCourseId().isEmpty());
    ASSERT_EQ(quiz->GetQuestionCount(), 6);
    EXPECT_EQ(quiz->GetPossiblePoints(), 3 + 2 + 1 + 4 + 1 + 1);
    EXPECT_EQ(banks.lastReadFlag, 1);
    EXPECT_EQ(banks.lastOpenFlag, 0);

    struct Expected {
        std::int32_t type;
        QString text;
        QString answer;
        QString andOr;
        bool automaticCredit;
        std::int32_t points;
        std::int32_t penalty;
    };
    const Expected expected[] = {
        {kMultipleChoice, QStringLiteral("Which are primes?\r\nA. two\r\nB.\r\nC. five"),
         QStringLiteral("AC"), QStringLiteral("or"), false, 3, 1},
        {kTrueFalse, QStringLiteral("The sky is blue."), QStringLiteral("A"), QStringLiteral("and"), true, 2,
         0},
        {kMultipleChoice, QStringLiteral("Which label marks the heart?"), QStringLiteral("B"),
         QStringLiteral("and"), false, 1, 0},
        {kEssay, QStringLiteral("Describe a cell."), QString(), QStringLiteral("and"), false, 4, 0},
        {kFillInTheBlank, QStringLiteral("Plants make food by ____."), QStringLiteral("photosynthesis"),
         QStringLiteral("and"), false, 1, 0},
        {-1, QStringLiteral("Match the items in the alphabetic list to the numbered items."), QString(),
         QStringLiteral("and"), false, 1, 0},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Question& question = *quiz->GetQuestion(i);
        EXPECT_EQ(question.GetNumber(), i + 1);
        EXPECT_EQ(question.GetType(), expected[i].type);
        EXPECT_EQ(question.GetText(), expected[i].text);
        EXPECT_EQ(question.GetAnswerText(), expected[i].answer);
        EXPECT_EQ(question.GetAndOr(), expected[i].andOr);
        EXPECT_EQ(question.IsAutomaticCredit(), expected[i].automaticCredit);
        EXPECT_EQ(question.GetPoints(), expected[i].points);
        EXPECT_EQ(question.GetPenaltyPoints(), expected[i].penalty);
        // A keeps the number, B and C come from the versions, D and E (no such versions) the number.
        EXPECT_EQ(question.GetVersionPosition(0), i + 1);
        EXPECT_EQ(question.GetVersionPosition(1), 6 - i);
        EXPECT_EQ(question.GetVersionPosition(2), i + 1);
        EXPECT_EQ(question.GetVersionPosition(3), i + 1);
        EXPECT_EQ(question.GetVersionPosition(4), i + 1);
    }

    // Afterwards the test's current version is 2, the third of three 0-based versions.
    EXPECT_EQ(test.GetCurrentVersion(), 2);
    ASSERT_FALSE(fakes.progress.texts.isEmpty());
    // Progress counts entries from 0 and first names Q12, the first entry in version-A order. The
    // display is hidden once translation ends.
    EXPECT_TRUE(fakes.progress.texts.contains(QStringLiteral("Translating Question 0 - \"Q12\"...")))
        << fakes.progress.texts.join(u'|').toStdString();
    EXPECT_FALSE(fakes.progress.visible);
}

// The XML must carry possible_points 12 and a version element for the first question with B=6, and
// it must omit course_id because the course id is empty. Reading it back maps quiz types to
// program types and letters back to sets. "AC" with "or" gives kAandCOr, and questions without
// answer letters give 0.
TEST_F(SmallTest, QuizXmlCarriesTheFieldsAndReadsBackToTheTestsQuestions) {
    const XmlStuff::Ptr<Quiz> quiz = TranslateTestToQuiz(banks, converter, test);
    const QString xml = quiz->ToXmlText();
    for (const char* attribute :
         {"id=\"Grade 9 Biology\"", "name=\"End of year test\"", "question_count=\"6\"",
          "possible_points=\"12\"", "versions=\"3\"", "answer=\"AC\"", "and_or=\"or\"",
          "penalty_points=\"1\"", "automatic_credit=\"true\"", "answer=\"photosynthesis\"",
          "<version A=\"1\" B=\"6\" C=\"1\" D=\"1\" E=\"1\"/>"}) {
        EXPECT_TRUE(xml.contains(QLatin1String(attribute))) << attribute << "\n" << xml.toStdString();
    }
    EXPECT_FALSE(xml.contains(QLatin1String("course_id")));

    Quiz back;
    back.FromXmlNode(XmlStuff::LoadXmlFromString(xml).DocumentElement());
    EXPECT_EQ(back.GetId(), quiz->GetId());
    EXPECT_EQ(back.GetPossiblePoints(), 12);
    ASSERT_EQ(back.GetQuestionCount(), 6);

    // Back in the program's terms: the types and the answer sets of the entries they came from.
    const int types[] = {kMultipleChoiceType, kTrueFalseType, kMultipleChoiceType,
                         kEssayProblemType,   kFillInType,    -1};
    const AnswerLetterSet sets[] = {kAandCOr, 0x1, 0x2, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Question& read = *back.GetQuestion(i);
        const Question& sent = *quiz->GetQuestion(i);
        EXPECT_EQ(QuizTypeToQuestionType(read.GetType()), types[i]);
        EXPECT_EQ(read.GetText(), sent.GetText());
        EXPECT_EQ(read.GetAnswerText(), sent.GetAnswerText());
        EXPECT_EQ(read.GetAnswerLetterSet(), sets[i]);
        EXPECT_EQ(read.GetPoints(), sent.GetPoints());
        for (int v = 0; v < Question::kVersionCount; ++v)
            EXPECT_EQ(read.GetVersionPosition(v), sent.GetVersionPosition(v)) << v;
    }
}

// Bank question 21 is never registered, so the call throws code 7015 with the bank, objective and
// entry name in its text. The progress display is hidden on this path too.
TEST_F(TestQuizTranslationTest, AQuestionMissingFromItsItemBankEndsTheTranslation) {
    test.SetName(QStringLiteral("T"));
    test.SetVersionCount(1);
    AddEntry(test, kTrueFalseType, 21, 1);
    try {
        TranslateTestToQuiz(banks, converter, test);
        FAIL() << "no exception";
    } catch (const LhTranslatorException& error) {
        EXPECT_EQ(error.GetCode(), 7015);
        EXPECT_STREQ(error.what(), "Question not found in itembank: ItemBank: Science Objective: Chapter 1 "
                                   "Question: Q21");
    }
    EXPECT_FALSE(fakes.progress.visible);
}

// Six choices throw an RSException naming the entry, bank and objective; five pass. With empty
// question text, the quiz text starts with the line break before the list.
TEST_F(TestQuizTranslationTest, AMultipleChoiceQuestionWithMoreThanFiveChoicesIsRefused) {
    test.SetVersionCount(1);
    AddEntry(test, kMultipleChoiceType, 22, 1);
    banks.Put(22, [](CQuestion& q) {
        q.SetType(kMultipleChoiceType);
        q.AnswersList() = QStringList{"1", "2", "3", "4", "5", "6"};
    });
    try {
        TranslateTestToQuiz(banks, converter, test);
        FAIL() << "no exception";
    } catch (const RSException& error) {
        EXPECT_EQ(error.GetCode(), 11007);
        EXPECT_EQ(error.Text(),
                  QStringLiteral("Question Q22 (ItemBank: Science Objective: Chapter 1) has too many "
                                 "answers to export.\nCurrently, questions with 5 or fewer "
                                 "answers are supported."));
    }
    // Five choices are fine.
    banks.Put(22, [](CQuestion& q) {
        q.SetType(kMultipleChoiceType);
        q.AnswersList() = QStringList{"1", "2", "3", "4", "5"};
    });
    EXPECT_EQ(TranslateTestToQuiz(banks, converter, test)->GetQuestion(0)->GetText(),
              QStringLiteral("\r\nA. 1\r\nB. 2\r\nC. 3\r\nD. 4\r\nE. 5"));
}

// Points lose their fraction, so 2.99 gives 2. 3e10 is beyond int32 and becomes its maximum, and a
// NaN penalty becomes 0. The total of 2 and that maximum stays at the maximum instead of wrapping.
TEST_F(TestQuizTranslationTest, PointsDropTheirFractionAndStayInRange) {
    test.SetVersionCount(1);
    banks.Put(31, [](CQuestion& q) { q.SetType(kEssayProblemType); });
    banks.Put(32, [](CQuestion& q) { q.SetType(kEssayProblemType); });
    AddEntry(test, kEssayProblemType, 31, 1).SetPoints(2.99f);
    CTestQuestion& huge = AddEntry(test, kEssayProblemType, 32, 2);
    huge.SetPoints(3e10f);
    huge.SetPenalty(std::numeric_limits<float>::quiet_NaN());

    const XmlStuff::Ptr<Quiz> quiz = TranslateTestToQuiz(banks, converter, test);
    EXPECT_EQ(quiz->GetQuestion(0)->GetPoints(), 2);
    EXPECT_EQ(quiz->GetQuestion(1)->GetPoints(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(quiz->GetQuestion(1)->GetPenaltyPoints(), 0);
    EXPECT_EQ(quiz->GetPossiblePoints(), std::numeric_limits<std::int32_t>::max());
}

// Version A position 1 is empty and bank question 41 is never registered; the test only requires
// that the call throws LhTranslatorException.
TEST_F(TestQuizTranslationTest, AnEntryMissingFromVersionAIsReportedNotSkipped) {
    test.SetVersionCount(1);
    AddEntry(test, kEssayProblemType, 41, 2); // nothing holds position 1
    EXPECT_THROW(TranslateTestToQuiz(banks, converter, test), LhTranslatorException);
}

// Question types 1 and 2 swap to quiz types 2 and 1, 4 goes to 5 and 5 to 3, and the rest give -1.
// Back from quiz, 3 gives 5, and 4 and 5 both give 4, so types 1, 2, 4 and 5 round-trip.
TEST(QuizTypeMappingTest, MapsTypesBothWays) {
    const std::pair<int, std::int32_t> toQuiz[] = {{0, -1}, {1, 2}, {2, 1}, {3, -1}, {4, 5}, {5, 3}, {6, -1}};
    for (const auto& [questionType, quizType] : toQuiz)
        EXPECT_EQ(QuestionTypeToQuizType(questionType), quizType) << questionType;
    const std::pair<std::int32_t, int> toQuestion[] = {{0, -1}, {1, 2}, {2, 1}, {3, 5},
                                                       {4, 4},  {5, 4}, {6, -1}};
    for (const auto& [quizType, questionType] : toQuestion)
        EXPECT_EQ(QuizTypeToQuestionType(quizType), questionType) << quizType;
}

// Bits 0x1 to 0x10 give letters A to E. 0x20 and the or bit add no letter. The and_or value is
// "and" unless 0x08000000 is set.
TEST(QuizAnswerSetTest, WritesLettersAToEAndTheOrFlag) {
    EXPECT_EQ(AnswerSetToLetters(0), QString());
    EXPECT_EQ(AnswerSetToLetters(0x5), QStringLiteral("AC"));
    EXPECT_EQ(AnswerSetToLetters(0x1F | 0x20 | 0x08000000),
              QStringLiteral("ABCDE")); // F and the flag ignored
    EXPECT_EQ(AndOrOfAnswerSet(0x5), QStringLiteral("and"));
    EXPECT_EQ(AndOrOfAnswerSet(0x5 | 0x08000000), QStringLiteral("or"));
}

// TextToRtf writes the converter's font and doubles the point size for \fs, since RTF counts half
// points, so 14 becomes fs28. RtfToText restores the CRLF text, and input that is not RTF comes
// back unchanged.
TEST(RtfToTextConverterTest, ConvertsBothWaysInTheDefaultFont) {
    const CRtfToTextConverter converter(QStringLiteral("Courier New"), 14);
    const QString rtf = converter.TextToRtf(QStringLiteral("first line\r\nsecond"));
    EXPECT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QLatin1String("Courier New"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QLatin1String("\\fs28"))) << rtf.toStdString();
    EXPECT_EQ(converter.RtfToText(rtf), QStringLiteral("first line\r\nsecond"));
    EXPECT_EQ(converter.RtfToText(QStringLiteral("not rich")), QStringLiteral("not rich"));
}

} // namespace
