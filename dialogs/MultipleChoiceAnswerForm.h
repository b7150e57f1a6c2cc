#pragma once

#include "dialogs/EditorText.h"
#include "model/AnswerLetterSet.h"

#include <QString>
#include <QStringList>
#include <array>

class CQuestion;

// The rules of the Multiple-Choice "Answer" tab. The page shows the first five of the question's
// choices in five editors, which of them are correct, And or Or, and the two order flags; it works
// on a copy of the choices (all of them, up to 26) and on the answer-letter set, and writes them
// into the question only when a full save succeeds.
class CMultipleChoiceAnswerForm {
public:
    static constexpr int kShownChoices = 5;
    static constexpr int kMaxChoices = 26;
    // The operator: the correct letters are all required (And) or any one of them (Or).
    static constexpr int kOperatorAnd = 1;
    static constexpr int kOperatorOr = 2;
    // Bit 27 of the answer set marks Or.
    static constexpr AnswerLetterSet kOrFlag = kNoSeparatorFlag;

    // Refusals of SaveToQuestion.
    static constexpr int kChoicesNotUsable = 8000;
    static constexpr int kNoCorrectAnswer = 8001;
    static constexpr int kCorrectAnswerEmpty = 8002;
    inline static const QString kTooFewChoicesMessage =
        QStringLiteral("At least two or more choices need to be used");
    inline static const QString kNotConsecutiveMessage =
        QStringLiteral("Multiple choice answers must be consecutive and non-empty");
    inline static const QString kNoCorrectAnswerMessage =
        QStringLiteral("Please select a correct answer for the multiple choice question.");
    inline static const QString kCorrectAnswerEmptyMessage =
        QStringLiteral("The selected correct answer is empty.\nPlease select a correct answer with data.");

    // The question to edit: copies its choices, answer set and operator. ShowChoices then gives
    // the controls their values.
    void LoadFromQuestion(CQuestion* question);
    CQuestion* GetQuestion() const { return question_; }

    // The controls' values from the working copy: the five editors' texts (empty beyond the
    // choices), the five correct marks (bits 0-4), the operator (Or when bit 27 is set), and the
    // two order flags from the question. With the explanation, ExplanationToShow is set as well.
    void ShowChoices(bool withExplanation);
    const QString& ExplanationToShow() const { return explanationToShow_; }
    const QString& ShownChoice(int i) const { return shownChoices_.at(i); }

    // The controls' values, as the page takes them (data exchange).
    void SetEditor(int i, const EditorText& text) { editors_.at(i) = text; }
    void SetExplanation(const QString& rtf) { explanation_ = rtf; }
    void SetCorrect(int i, bool correct) { correct_.at(i) = correct; }
    bool IsCorrect(int i) const { return correct_.at(i); }
    void SetOperator(int op) { operator_ = op; }
    int GetOperator() const { return operator_; }
    void SetKeepAnswerOrder(bool keep) { keepAnswerOrder_ = keep; }
    bool IsKeepAnswerOrder() const { return keepAnswerOrder_; }
    void SetKeepQuestionOrder(bool keep) { keepQuestionOrder_ = keep; }
    bool IsKeepQuestionOrder() const { return keepQuestionOrder_; }

    // 1 when the editors in use are A, B, ... without a gap, at least two of them, and (with more
    // than five choices) all five; otherwise 8000 after its message. used: the editors with text.
    int CheckChoiceCount(int& used) const;
    // The answer set with bit 27 from the operator and bits 0-4 from the marks; the other letters
    // (choices beyond E) keep their bits.
    AnswerLetterSet CollectAnswerSet() const;
    // Takes the editors' texts into the working copy and, when full, checks the answer and writes
    // choices, answer, choice count, operator and explanation into the question; then (also when
    // not full) the two order flags. 1, or 8000, 8001, 8002 after their messages.
    int SaveToQuestion(bool full);

    // The working copy the More dialog edits.
    QStringList& WorkingChoices() { return workingChoices_; }
    AnswerLetterSet& AnswerSet() { return answerSet_; }

private:
    CQuestion* question_ = nullptr;
    QStringList workingChoices_;
    AnswerLetterSet answerSet_ = 0;
    int operator_ = kOperatorAnd;
    std::array<EditorText, kShownChoices> editors_{};
    std::array<QString, kShownChoices> shownChoices_{};
    std::array<bool, kShownChoices> correct_{};
    QString explanation_;
    QString explanationToShow_;
    bool keepAnswerOrder_ = false;
    bool keepQuestionOrder_ = false;
};
