/*
 * Moves the Answer-tab values between a question and the two form objects. LoadFromQuestion keeps
 * the question pointer and copies the question's values into the form. The dialog's setters then
 * change those values, and SaveToQuestion writes them back into that same question. Saving without
 * a loaded question returns status::kInternalLogicError.
 */
#include "dialogs/AnswerPageForms.h"

#include "dialogs/EditorText.h"
#include "model/Question.h"
#include "model/Status.h"

void CTrueFalseAnswerForm::LoadFromQuestion(CQuestion* question) {
    question_ = question;
    // With a null question the fields keep their earlier values, and a later save fails.
    if (!question_)
        return;
    explanation_ = question_->GetExplanation();
    falseText_ = question_->GetFalseText();
    trueText_ = question_->GetTrueText();
    answer_ = question_->GetAnswer();
    keepQuestionOrder_ = question_->IsKeepQuestionOrder();
}

int CTrueFalseAnswerForm::SaveToQuestion() {
    if (!question_)
        return status::kInternalLogicError;
    question_->SetExplanation(GetStorableRtf(explanation_));
    question_->SetFalseText(GetStorableRtf(falseText_));
    question_->SetTrueText(GetStorableRtf(trueText_));
    // The True-False choice count is set to 2 on every save, whatever the question held before.
    question_->SetChoiceCount(2);
    question_->SetAnswer(answer_);
    question_->SetKeepQuestionOrder(keepQuestionOrder_);
    return status::kOk;
}

void CFillInEssayAnswerForm::LoadFromQuestion(CQuestion* question) {
    question_ = question;
    if (!question_)
        return;
    explanation_ = question_->GetExplanation();
    keepQuestionOrder_ = question_->IsKeepQuestionOrder();
}

int CFillInEssayAnswerForm::SaveToQuestion() {
    if (!question_)
        return status::kInternalLogicError;
    question_->SetExplanation(GetStorableRtf(explanation_));
    question_->SetKeepQuestionOrder(keepQuestionOrder_);
    return status::kOk;
}
