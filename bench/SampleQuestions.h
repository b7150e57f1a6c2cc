#pragma once

// The questions the item-bank benchmarks store: the five types in turn, each with texts of the size
// a real question has.
#include "model/Question.h"

#include <QString>
#include <memory>

namespace bench {

inline constexpr int kQuestionTypes[] = {kTrueFalseType, kMultipleChoiceType, kMatchingType,
                                         kEssayProblemType, kFillInType};

inline QString RichText(const QString& words) {
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\froman Times New "
                          "Roman;}}\\pard\\f0\\fs20 %1\\par }")
        .arg(words);
}

// Question n (from 0), named "Question nnnn", of the type kQuestionTypes[n % 5], with its text,
// explanation, reference and statistics; a Multiple-Choice question has five choices, a Matching
// question four pairs and five responses. No item bank or objective is set.
inline std::unique_ptr<CQuestion> MakeQuestion(int n) {
    const int type = kQuestionTypes[n % 5];
    auto q = std::make_unique<CQuestion>(type);
    q->SetName(QStringLiteral("Question %1").arg(n, 4, 10, QChar(u'0')));
    q->SetText(RichText(QStringLiteral("Which of the following statements about item %1 holds true for the "
                                       "sample described in the passage above?")
                            .arg(n)));
    q->SetExplanation(RichText(QStringLiteral("Explanation of item %1.").arg(n)));
    q->Statistics().reference = RichText(QStringLiteral("Chapter %1").arg(n % 12));
    q->Statistics().allStudents = 30 + n % 7;
    q->Statistics().allCorrect = 20 + n % 5;
    if (type == kMultipleChoiceType) {
        q->AnswerPart().choiceCount = 5;
        q->SetAnswer(1 << (n % 5));
        for (int k = 0; k < 5; ++k)
            q->AnswersList() << RichText(QStringLiteral("Choice %1").arg(QChar(u'A' + k)));
    } else if (type == kMatchingType) {
        q->AnswerPart().choiceCount = 5;
        q->AnswerPart().pairCount = 4;
        for (int k = 0; k < 5; ++k) {
            q->AnswersList() << RichText(QStringLiteral("Response %1").arg(QChar(u'A' + k)));
            q->StimuliList() << (k < 4 ? RichText(QStringLiteral("Stimulus %1").arg(k + 1)) : QString());
        }
    }
    return q;
}

} // namespace bench
