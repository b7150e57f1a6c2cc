/*
 * Tests reading and writing quiz questions and whole quizzes as XML. The question tests fix the
 * attribute order and defaults, and how answer text is normalised for each question type. They
 * also cover the and/or rule and the five per-version positions A to E. The quiz tests write a
 * quiz with its questions and read it back to the same text. They also pin how reading merges into
 * existing state: absent attributes keep old values, questions are appended, a missing id throws,
 * and a response wrapper is read through its course element.
 */
#include "interchange/XmlDom.h"
#include "interchange/XmlException.h"
#include "online/Quiz.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace LessonHarbor;
using XmlStuff::XmlNode;

namespace {

XmlNode Root(const QString& xml) {
    return XmlStuff::LoadXmlFromString(xml).DocumentElement();
}

// Reads into a default-constructed question, so every attribute absent from the XML shows its
// default.
Question Read(const QString& xml) {
    Question question;
    question.FromXmlNode(Root(xml));
    return question;
}

TEST(QuizQuestionTest, WritesItsAttributesInOrderAndTheVersionsUpToTheFirstNegative) {
    Question question;
    question.SetType(kMultipleChoice);
    question.SetText(QStringLiteral("Pick two"));
    question.SetPoints(3);
    question.SetAnswerText(QStringLiteral("ca"));
    question.SetAutomaticCredit(true);
    question.SetAndOr(QStringLiteral("OR"));
    question.SetVersionPosition(0, 3);
    question.SetVersionPosition(1, 5);
    question.SetVersionPosition(3, 7); // after C's -1: not written
    // The number defaults to 0. The answer ca comes out upper-case and sorted as AC, and and_or is
    // written lower-case. penalty_points is absent while it is 0.
    EXPECT_EQ(
        question.ToXmlNode({}).Xml(),
        QStringLiteral("<question number=\"0\" text=\"Pick two\" type=\"1\" points=\"3\" answer=\"AC\" "
                       "automatic_credit=\"true\" and_or=\"or\"><version A=\"3\" B=\"5\"/></question>"));

    question.SetPenaltyPoints(2);
    // With version A set to 0, no version element is written at all.
    question.SetVersionPosition(0, 0);
    const QString written = question.ToXmlNode({}).Xml();
    EXPECT_TRUE(written.contains(QStringLiteral("penalty_points=\"2\""))) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("<version"))) << written.toStdString();
}

TEST(QuizQuestionTest, ReadsWithTheDefaultsOfMissingAttributes) {
    // A bare question has type 0, one point and no penalty, and every version position equals its
    // number 4.
    const Question bare = Read(QStringLiteral("<question number=\"4\"/>"));
    EXPECT_EQ(bare.GetType(), 0);
    EXPECT_EQ(bare.GetPoints(), 1);
    EXPECT_EQ(bare.GetPenaltyPoints(), 0);
    EXPECT_EQ(bare.GetRealPoints(), 1.0);
    EXPECT_EQ(bare.GetRealPenaltyPoints(), 0.0);
    EXPECT_FALSE(bare.IsAutomaticCredit());
    EXPECT_EQ(bare.GetAndOr(), QStringLiteral("and"));
    for (int i = 0; i < Question::kVersionCount; ++i)
        EXPECT_EQ(bare.GetVersionPosition(i), 4) << i;

    // Each &#10; is a line feed. For this type the empty middle line is dropped, leaving two
    // accepted answers. Points and penalty may be fractional, and TRUE and OR are read regardless
    // of case.
    const Question full = Read(QStringLiteral(
        "<question number=\"2\" text=\"T\" type=\"3\" answer=\"red&#10;&#10;crimson\" points=\"2.5\" "
        "penalty_points=\"0.5\" "
        "automatic_credit=\"TRUE\" and_or=\"OR\"><version A=\"5\" B=\"1\" D=\"3\" E=\"-1\"/></question>"));
    EXPECT_EQ(full.GetText(), QStringLiteral("T"));
    EXPECT_EQ(full.GetAcceptedAnswers().size(), 2u);
    EXPECT_EQ(full.GetAnswerText(), QStringLiteral("red\ncrimson"));
    EXPECT_EQ(full.GetRealPoints(), 2.5);
    EXPECT_EQ(full.GetRealPenaltyPoints(), 0.5);
    EXPECT_TRUE(full.IsAutomaticCredit());
    EXPECT_EQ(full.GetAndOr(), QStringLiteral("or"));
    EXPECT_EQ(full.GetVersionPosition(0), 5);
    EXPECT_EQ(full.GetVersionPosition(1), 1);
    EXPECT_EQ(full.GetVersionPosition(2), 2); // C missing: the number
    EXPECT_EQ(full.GetVersionPosition(3), 3);
    // E's explicit -1 is kept as read; only the absent C fell back to the number.
    EXPECT_EQ(full.GetVersionPosition(4), -1);

    // Only a spelling of true counts: yes reads as false rather than failing.
    EXPECT_FALSE(Read(QStringLiteral("<question automatic_credit=\"yes\"/>")).IsAutomaticCredit());

    // Line breaks in an answer survive writing and reading.
    const XmlStuff::XmlDocument document = XmlStuff::CreateXmlDocument();
    document.AppendChild(full.ToXmlNode(document));
    Question back;
    back.FromXmlNode(XmlStuff::LoadXmlFromString(document.Xml()).DocumentElement());
    EXPECT_EQ(back.GetAnswerText(), QStringLiteral("red\ncrimson"));
}

TEST(QuizQuestionTest, AnAndOrOtherThanAndOrOrIsRefused) {
    Question question;
    try {
        question.SetAndOr(QStringLiteral("xor"));
        ADD_FAILURE() << "xor was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Attempt to set AndOr to: xor. Only AND or OR are allowed.");
    }
    // The refused value leaves the default and in place.
    EXPECT_EQ(question.GetAndOr(), QStringLiteral("and"));
    EXPECT_THROW(Read(QStringLiteral("<question and_or=\"both\"/>")), std::runtime_error);
    // ParseAndOr ignores case. It gives 2 for or and 1 for anything else, including nor.
    EXPECT_EQ(ParseAndOr(QStringLiteral("Or")), 2);
    EXPECT_EQ(ParseAndOr(QStringLiteral("nor")), 1);
}

TEST(QuizQuestionTest, TheAnswerTextFollowsTheType) {
    struct Case {
        int type;
        QString given;
        QString answer;
        AnswerLetterSet letters;
    };
    // Multiple choice keeps letters only, upper-cased and sorted, so c a z! becomes AC. Its letter
    // set has bit 0 for A and bit 2 for C. Fill in the blank drops empty lines. An essay keeps its
    // text as given, and an unknown type 7 keeps no answer at all.
    const Case cases[] = {
        {kMultipleChoice, QStringLiteral("c a z!"), QStringLiteral("AC"), 0b101},
        {kTrueFalse, QStringLiteral("b"), QStringLiteral("B"), 0b10},
        {kFillInTheBlank, QStringLiteral("\none\n\ntwo\n"), QStringLiteral("one\ntwo"), 0},
        {kShortAnswer, QString(), QString(), 0},
        {kEssay, QStringLiteral("Because\nof this."), QStringLiteral("Because\nof this."), 0},
        {7, QStringLiteral("A"), QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Question question;
        question.SetType(c.type);
        question.SetAnswerText(c.given);
        EXPECT_EQ(question.GetAnswerText(), c.answer);
        EXPECT_EQ(question.GetAnswerLetterSet(), c.letters);
    }
    Question either;
    either.SetType(kMultipleChoice);
    either.SetAnswerText(QStringLiteral("AC"));
    either.SetAndOr(QStringLiteral("or"));
    // Or mode adds one bit above the letter bits 0x5 of A and C. AnswerLettersToSet with 2, the
    // value ParseAndOr gives for or, yields the same set. The + in a+c is skipped.
    EXPECT_EQ(either.GetAnswerLetterSet(), AnswerLetterSet{0x08000005});
    EXPECT_EQ(AnswerLettersToSet(QStringLiteral("a+c"), 2), AnswerLetterSet{0x08000005});
    // With mode 1 no extra bit is added, and counting A as bit 0 puts Z at bit 25.
    EXPECT_EQ(AnswerLettersToSet(QStringLiteral("Z"), 1), AnswerLetterSet{1} << 25);

    EXPECT_EQ(QuestionTypeName(kFillInTheBlank), QStringLiteral("Fill in the Blank"));
    // An unknown type is named with its number rather than failing.
    EXPECT_EQ(QuestionTypeName(7), QStringLiteral("Unknown type: 7"));
}

TEST(QuizQuestionTest, NumbersFillOnlyUnsetVersionsAndLettersBeyondEAreIgnored) {
    Question question;
    question.SetVersionPosition(1, 9);
    // SetNumber fills only versions still unset: A becomes 6 while B keeps its explicit 9.
    question.SetNumber(6);
    EXPECT_EQ(question.GetVersionPosition(0), 6);
    EXPECT_EQ(question.GetVersionPosition(1), 9);
    question.SetVersionPositionByLetter(QLatin1Char('e'), 2);
    // Letter F and index 5 lie past E, so both are ignored and index 5 still reads -1.
    question.SetVersionPositionByLetter(QLatin1Char('F'), 4);
    question.SetVersionPosition(5, 4);
    EXPECT_EQ(question.GetVersionPosition(4), 2);
    EXPECT_EQ(question.GetVersionPosition(5), -1);
    // Choice 7 is ignored the same way, so it never reads as correct.
    question.SetCorrectChoice(7, true);
    EXPECT_FALSE(question.IsCorrectChoice(7));
}

TEST(QuizTest, WritesTheQuizWithItsQuestions) {
    // The & in the name is written as &amp;. The course id is held in memory but never written.
    // question_count comes from the added questions, possible_points is the constructor's 5, and
    // versions defaults to 1.
    Quiz quiz(QStringLiteral("Unit 1"), QStringLiteral("Fractions & decimals"), 5);
    quiz.SetCourseId(QStringLiteral("not written"));
    for (int n = 1; n <= 2; ++n) {
        auto question = XmlStuff::MakePtr<Question>();
        question->SetType(kTrueFalse);
        question->SetNumber(n);
        question->SetAnswerText(QStringLiteral("A"));
        quiz.AddQuestion(question);
    }
    const QString text = quiz.ToXmlText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<quiz id=\"Unit 1\" name=\"Fractions &amp; decimals\" "
                                               "question_count=\"2\" possible_points=\"5\" versions=\"1\">")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("course_id")));

    // Read back, the quiz is the same.
    Quiz back;
    back.FromXmlNode(Root(text));
    EXPECT_EQ(back.GetName(), quiz.GetName());
    ASSERT_EQ(back.GetQuestionCount(), 2);
    // GetQuestion counts from 0, so index 1 is the second question, whose version A took its
    // number 2.
    EXPECT_EQ(back.GetQuestion(1)->GetNumber(), 2);
    EXPECT_EQ(back.GetQuestion(1)->GetVersionPosition(0), 2);
    EXPECT_EQ(back.GetQuestion(1)->GetAnswerText(), QStringLiteral("A"));
    // Index 2 is past the end and gives a null pointer.
    EXPECT_FALSE(back.GetQuestion(2));
    // Writing the read quiz gives the identical text, so nothing is lost or reordered on the round
    // trip.
    EXPECT_EQ(back.ToXmlText(), text);
}

TEST(QuizTest, ReadingKeepsWhatIsMissingAndAddsBehindTheQuestionsItHas) {
    Quiz quiz(QStringLiteral("old"), QStringLiteral("Kept name"), 9);
    quiz.AddQuestion(XmlStuff::MakePtr<Question>());
    // The quiz already holds one question, and reading appends the XML's question behind it. Name
    // and points absent from the XML keep their old values, and versions stays 1.
    quiz.FromXmlNode(Root(QStringLiteral("<quiz id=\"new\"><question number=\"1\"/></quiz>")));
    EXPECT_EQ(quiz.GetId(), QStringLiteral("new"));
    EXPECT_EQ(quiz.GetName(), QStringLiteral("Kept name"));
    EXPECT_EQ(quiz.GetPossiblePoints(), 9);
    EXPECT_EQ(quiz.GetVersions(), 1);
    ASSERT_EQ(quiz.GetQuestionCount(), 2);
    EXPECT_EQ(quiz.GetQuestion(1)->GetNumber(), 1);

    // Without an id nothing of the questions is read.
    Quiz noId;
    EXPECT_THROW(noId.FromXmlNode(Root(QStringLiteral("<quiz><question/></quiz>"))), XmlStuff::XmlException);
    // The exception leaves FromXmlNode itself as an XmlException.
    EXPECT_EQ(noId.GetQuestionCount(), 0);
}

// Both Response and response are accepted as the wrapper. The course id comes from the course
// element and the quiz from the quiz inside it.
TEST(QuizTest, AResponseIsReadThroughItsCourse) {
    Quiz quiz;
    quiz.FromXmlNode(
        Root(QStringLiteral("<Response><course id=\"C1\"><quiz id=\"Q\"/></course></Response>")));
    EXPECT_EQ(quiz.GetId(), QStringLiteral("Q"));
    EXPECT_EQ(quiz.GetCourseId(), QStringLiteral("C1"));

    // A course without a quiz leaves everything but the course id as it was.
    Quiz empty(QStringLiteral("kept"), QString(), 0);
    // A question directly under the response is not taken, because there is no quiz to read.
    empty.FromXmlNode(Root(QStringLiteral("<response><course id=\"C2\"/><question/></response>")));
    EXPECT_EQ(empty.GetId(), QStringLiteral("kept"));
    EXPECT_EQ(empty.GetCourseId(), QStringLiteral("C2"));
    EXPECT_EQ(empty.GetQuestionCount(), 0);
}

TEST(QuizTest, EveryQuizOfADocumentTakesAllItsQuestions) {
    const XmlStuff::XmlDocument reply = XmlStuff::LoadXmlFromString(
        QStringLiteral("<response><quiz id=\"a\"><question number=\"1\"/></quiz><quiz id=\"b\"><question "
                       "number=\"2\"/></quiz>"
                       "</response>"));
    // Each quiz element reads as a quiz with two questions: the one under it and the one under the
    // other quiz.
    for (const XmlNode& element : reply.SelectNodes(QStringLiteral("//quiz"))) {
        Quiz quiz;
        quiz.FromXmlNode(element);
        EXPECT_EQ(quiz.GetQuestionCount(), 2) << quiz.GetId().toStdString();
    }
}

} // namespace
