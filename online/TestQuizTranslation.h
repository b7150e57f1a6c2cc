#pragma once

#include "interchange/Ptr.h"
#include "model/AnswerLetterSet.h"
#include "online/Quiz.h"
#include "online/RtfToTextConverter.h"
#include "online/TranslatorException.h"

#include <QString>
#include <cstdint>

class CTest;
class IBankSystem;

namespace LessonHarbor {

// Failure numbers of the translations.
inline constexpr std::int32_t kQuestionNotInItemBank = 7015;
inline constexpr std::int32_t kTooManyAnswers = 11007;
// The most choices a Multiple Choice question of a quiz can have.
inline constexpr int kMaxQuizChoices = 5;

// The service question type of a question type: True-False 2, Multiple-Choice 1, Essay/Problem 5,
// Fill-In 3; -1 for instructions, Matching and anything else.
std::int32_t QuestionTypeToQuizType(int questionType);
// The question type of a service question type: 1 Multiple-Choice, 2 True-False, 3 Fill-In, 4 and
// 5 Essay/Problem; -1 for anything else.
int QuizTypeToQuestionType(std::int32_t quizType);

// The letters A to E of the set's bits 0 to 4, in letter order; higher bits are ignored.
QString AnswerSetToLetters(AnswerLetterSet set);
// "or" when the set carries bit 27, else "and".
QString AndOrOfAnswerSet(AnswerLetterSet set);

// The quiz of a test: id the first 15 characters of the test's name, name its description, one
// question per entry in the order of version A, the positions of versions B to E, and the sum of
// the whole points. Every question is read from its item bank through the data system; rich text
// becomes plain text through the converter. Leaves the test at its last version. Throws
// LhTranslatorException for a question that cannot be read (7015) or a Multiple-Choice question
// with more than 5 choices (11007).
XmlStuff::Ptr<Quiz> TranslateTestToQuiz(IBankSystem& system, const CRtfToTextConverter& converter,
                                        CTest& test);

} // namespace LessonHarbor
