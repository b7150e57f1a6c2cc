/*
 * Turns a test into the service's quiz. Each entry is taken in version A order, its question is
 * read from the item bank, converted to plain text and mapped to a quiz question, and it then gets
 * its positions in the other versions. Points are truncated to whole 32-bit values, summed in 64
 * bits and clamped into the quiz total. The helpers map between local and service type codes and
 * between answer sets and letters.
 */
#include "online/TestQuizTranslation.h"

#include "model/BankSystemServices.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "platform/Services.h"

#include <cmath>
#include <limits>

namespace LessonHarbor {

namespace {

// How many characters of a test's name make the quiz id.
constexpr int kQuizIdLength = 15;
constexpr AnswerLetterSet kOrFlag = 0x08000000; // bit 27

const QString kMatchingInstruction =
    QStringLiteral("Match the items in the alphabetic list to the numbered items.");

// Points of a quiz are whole numbers: the fraction is dropped. Values beyond the range of the
// field (or not numbers at all) are held at its ends so that the conversion stays defined.
std::int32_t WholePoints(double points) {
    // NaN compares false with both bounds, so it is caught first and gives 0. Other values are
    // truncated toward zero: 2.7 gives 2 and -1.5 gives -1.
    if (std::isnan(points))
        return 0;
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    // Both bounds are exact doubles, so values at or beyond them clamp and the final cast stays in
    // range.
    if (points <= kLowest)
        return std::numeric_limits<std::int32_t>::min();
    if (points >= kHighest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(points);
}

// The possible-points total is summed in 64 bits so many large question values cannot wrap before
// this clamp.
std::int32_t ClampedSum(std::int64_t sum) {
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

// The choices of a Multiple Choice question as lettered lines to follow its text, each line
// preceded by CR LF: "A. text", or just "A." when the choice reads only its own letter. Empty when
// no choice has text of its own (choices that refer to a figure, say).
QString ChoiceLines(const CQuestion& question, const CTestQuestion& entry,
                    const CRtfToTextConverter& converter) {
    const QStringList& choices = question.AnswersList();
    // More than five choices cannot be lettered A to E, so the whole translation stops with 11007.
    if (choices.size() > kMaxQuizChoices) {
        throw LhTranslatorException(
            QStringLiteral("Question %1 (ItemBank: %2 Objective: %3) has too many answers to export.\n"
                           "Currently, questions with %4 or fewer answers are supported.")
                .arg(entry.GetName(), entry.GetItemBankName(), entry.GetObjectiveName(),
                     QString::number(kMaxQuizChoices)),
            kTooManyAnswers);
    }
    QString lines;
    bool anyText = false;
    for (qsizetype k = 0; k < choices.size(); ++k) {
        const QString letter(QChar(u'A' + static_cast<char16_t>(k)));
        const QString text = converter.RtfToText(choices[k]);
        // A choice whose plain text is just its letter, in either case, is written bare. Choice 1
        // with text "b" gives "\r\nB.", while "Paris" gives "\r\nB. Paris".
        if (text.compare(letter, Qt::CaseInsensitive) != 0) {
            lines += QStringLiteral("\r\n") + letter + QStringLiteral(". ") + text;
            anyText = true;
        } else {
            lines += QStringLiteral("\r\n") + letter + u'.';
        }
    }
    // When every choice is bare, all the lines are dropped and the question text stands alone.
    return anyText ? lines : QString();
}

// The service question of one test entry whose question has been read.
XmlStuff::Ptr<Question> TranslateQuestion(const CTestQuestion& entry, const CQuestion& question, int number,
                                          const CRtfToTextConverter& converter) {
    auto quizQuestion = XmlStuff::MakePtr<Question>();
    quizQuestion->SetNumber(number);
    // The quiz type comes from the entry's type, while the Matching check below uses the
    // question's own type.
    const std::int32_t type = QuestionTypeToQuizType(entry.GetType());
    quizQuestion->SetType(type);

    QString richText = question.GetText();
    if (question.GetType() == kMatchingType && richText.isEmpty())
        richText = kMatchingInstruction;
    QString text = converter.RtfToText(richText);
    if (type == kMultipleChoice)
        text += ChoiceLines(question, entry, converter);
    quizQuestion->SetText(text);

    quizQuestion->SetPoints(WholePoints(entry.GetPoints()));
    quizQuestion->SetPenaltyPoints(WholePoints(entry.GetPenalty()));

    // The stored answer is read as a letter set: bits 0 to 4 give the letters for Multiple-Choice
    // and True-False, and bit 27 picks "or".
    const auto answerSet = static_cast<AnswerLetterSet>(question.GetAnswer());
    switch (type) {
    case kMultipleChoice:
    case kTrueFalse:
        quizQuestion->SetAnswerText(AnswerSetToLetters(answerSet));
        break;
    case kFillInTheBlank:
        quizQuestion->SetAnswerText(converter.RtfToText(question.GetExplanation()));
        break;
    case kEssay:
        quizQuestion->SetAnswerText(QString());
        break;
    default:
        break;
    }
    quizQuestion->SetAndOr(AndOrOfAnswerSet(answerSet));

    switch (question.GetScoreMode()) {
    case kScoreModeActive:
    case kScoreModePilot:
        quizQuestion->SetAutomaticCredit(false);
        break;
    case kScoreModeAutoCredit:
        quizQuestion->SetAutomaticCredit(true);
        break;
    // Other score modes leave automatic credit as the new Question has it.
    default:
        break;
    }
    return quizQuestion;
}

} // namespace

std::int32_t QuestionTypeToQuizType(int questionType) {
    switch (questionType) {
    case kTrueFalseType:
        return kTrueFalse;
    case kMultipleChoiceType:
        return kMultipleChoice;
    case kEssayProblemType:
        return kEssay;
    case kFillInType:
        return kFillInTheBlank;
    default:
        return -1;
    }
}

// The mapping is not symmetric: service types 4 and 5 both come back as Essay/Problem, but
// Essay/Problem maps only to 5.
int QuizTypeToQuestionType(std::int32_t quizType) {
    switch (quizType) {
    case kMultipleChoice:
        return kMultipleChoiceType;
    case kTrueFalse:
        return kTrueFalseType;
    case kFillInTheBlank:
        return kFillInType;
    case kShortAnswer:
    case kEssay:
        return kEssayProblemType;
    default:
        return -1;
    }
}

// Set 5, with bits 0 and 2, gives "AC"; set 0 gives an empty string.
QString AnswerSetToLetters(AnswerLetterSet set) {
    QString letters;
    for (int bit = 0; bit < kMaxQuizChoices; ++bit)
        if ((set & (AnswerLetterSet{1} << bit)) != 0)
            letters += QChar(u'A' + bit);
    return letters;
}

QString AndOrOfAnswerSet(AnswerLetterSet set) {
    return (set & kOrFlag) != 0 ? QStringLiteral("or") : QStringLiteral("and");
}

XmlStuff::Ptr<Quiz> TranslateTestToQuiz(IBankSystem& system, const CRtfToTextConverter& converter,
                                        CTest& test) {
    // A test named "Midterm Biology Exam" gets the id "Midterm Biology", its first 15 characters.
    auto quiz = XmlStuff::MakePtr<Quiz>(test.GetName().left(kQuizIdLength), test.GetDescription(), 0);
    const int versionCount = test.GetVersionCount();
    quiz->SetVersions(versionCount);

    std::int64_t possiblePoints = 0;
    platform::ProgressScope progress{QString()};
    for (int i = 0; i < test.GetQuestionCount(); ++i) {
        // Version 0 positions count from 1, so quiz entry i is the one at position i + 1 of
        // version A.
        CTestQuestion* entry = test.FindByVersionPosition(0, i + 1);
        if (!entry) {
            // The count and the order of version A disagree: the test's versions are damaged.
            throw LhTranslatorException(
                QStringLiteral("Question %1 of the test was not found. Please verify and try again.")
                    .arg(i + 1),
                kQuestionNotInItemBank);
        }
        progress.SetText(
            QStringLiteral("Translating Question %1 - \"%2\"...").arg(QString::number(i), entry->GetName()));

        CQuestion question(kMatchingType);
        // A failed read throws 7015 and ends the translation; no quiz is returned.
        if (LoadReferencedQuestion(system, *entry, question) != 1) {
            throw LhTranslatorException(
                QStringLiteral("Question not found in itembank: ItemBank: %1 Objective: %2 Question: %3")
                    .arg(entry->GetItemBankName(), entry->GetObjectiveName(), entry->GetName()),
                kQuestionNotInItemBank);
        }

        XmlStuff::Ptr<Question> quizQuestion = TranslateQuestion(*entry, question, i + 1, converter);
        // The current version is switched before each read, which leaves the test at the last
        // version. With one version the loop does nothing.
        for (int version = 1; version < versionCount; ++version) {
            test.SetCurrentVersion(version);
            quizQuestion->SetVersionPosition(version, entry->GetVersionPosition(version));
        }
        // This adds the truncated whole points, not the entry's raw value.
        possiblePoints += quizQuestion->GetPoints();
        quiz->AddQuestion(quizQuestion);
    }
    quiz->SetPossiblePoints(ClampedSum(possiblePoints));
    return quiz;
}

} // namespace LessonHarbor
