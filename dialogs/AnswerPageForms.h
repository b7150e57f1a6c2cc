#pragma once

#include <QString>

class CQuestion;

// The rules of the True-False "Answer" tab: the A and B texts, which one is correct, the
// explanation and Keep Question Order. Nothing is refused.
class CTrueFalseAnswerForm {
public:
    static constexpr int kAnswerA = 1;
    static constexpr int kAnswerB = 2;

    void LoadFromQuestion(CQuestion* question);
    // Explanation, A and B texts (stored with GetStorableRtf), choice count 2, the answer and Keep
    // Question Order; always 1 (1000 without a question).
    int SaveToQuestion();

    int GetAnswer() const { return answer_; }
    void SetAnswer(int answer) { answer_ = answer; }
    const QString& GetTrueText() const { return trueText_; }
    void SetTrueText(const QString& rtf) { trueText_ = rtf; }
    const QString& GetFalseText() const { return falseText_; }
    void SetFalseText(const QString& rtf) { falseText_ = rtf; }
    const QString& GetExplanation() const { return explanation_; }
    void SetExplanation(const QString& rtf) { explanation_ = rtf; }
    bool IsKeepQuestionOrder() const { return keepQuestionOrder_; }
    void SetKeepQuestionOrder(bool keep) { keepQuestionOrder_ = keep; }

private:
    CQuestion* question_ = nullptr;
    int answer_ = kAnswerB; // until loaded
    QString trueText_;
    QString falseText_;
    QString explanation_;
    bool keepQuestionOrder_ = false;
};

// The rules of the Fill-In and Essay/Problem "Answer" tab: the explanation (the answer text) and
// Keep Question Order. Nothing is refused.
class CFillInEssayAnswerForm {
public:
    void LoadFromQuestion(CQuestion* question);
    int SaveToQuestion();

    const QString& GetExplanation() const { return explanation_; }
    void SetExplanation(const QString& rtf) { explanation_ = rtf; }
    bool IsKeepQuestionOrder() const { return keepQuestionOrder_; }
    void SetKeepQuestionOrder(bool keep) { keepQuestionOrder_ = keep; }

private:
    CQuestion* question_ = nullptr;
    QString explanation_;
    bool keepQuestionOrder_ = false;
};
