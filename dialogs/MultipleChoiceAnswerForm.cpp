/*
 * Moves a multiple-choice question's answers between the question and a working copy that the page
 * edits. LoadFromQuestion copies the choices, answer set and operator. ShowChoices derives the
 * five editors, the correct marks, the operator and the order flags from that copy. The page then
 * feeds edited values back through the setters and calls SaveToQuestion, which validates with
 * CheckChoiceCount, rebuilds the answer set and writes to the question. With a null question the
 * working copy is still checked and updated; only the writes are skipped.
 */
#include "dialogs/MultipleChoiceAnswerForm.h"

#include "model/Question.h"
#include "platform/Services.h"

void CMultipleChoiceAnswerForm::LoadFromQuestion(CQuestion* question) {
    question_ = question;
    if (!question_)
        return;
    workingChoices_ = question_->AnswersList();
    // ShowChoices later replaces the operator read here with one derived from the Or bit of this
    // set.
    answerSet_ = static_cast<AnswerLetterSet>(question_->GetAnswer());
    operator_ = question_->GetOption();
}

void CMultipleChoiceAnswerForm::ShowChoices(bool withExplanation) {
    if (withExplanation && question_)
        explanationToShow_ = question_->GetExplanation();
    // For example, with 3 choices editors 0–2 get text and editors 3–4 are empty and flagged
    // empty; with 8 choices only the first five are shown.
    const int count = std::min<int>(static_cast<int>(workingChoices_.size()), kShownChoices);
    for (int i = 0; i < kShownChoices; ++i) {
        shownChoices_.at(i) = i < count ? workingChoices_.at(i) : QString();
        editors_.at(i) = EditorText{shownChoices_.at(i), i >= count};
        // Bit i marks letter i correct; an answer set of 0b00101 checks A and C.
        correct_.at(i) = (answerSet_ & (1u << i)) != 0;
    }
    operator_ = (answerSet_ & kOrFlag) != 0 ? kOperatorOr : kOperatorAnd;
    if (question_) {
        keepAnswerOrder_ = !question_->GetUserScramble();
        keepQuestionOrder_ = question_->IsKeepQuestionOrder();
    }
}

// used counts the editors with text. firstEmpty records the first empty editor, and any filled
// editor after it sets gap. For example, A filled, B empty and C filled give used 2, firstEmpty 1
// and gap true, so the choices are refused as not consecutive.
int CMultipleChoiceAnswerForm::CheckChoiceCount(int& used) const {
    used = 0;
    int firstEmpty = -1;
    bool gap = false;
    for (int i = 0; i < kShownChoices; ++i) {
        if (editors_.at(i).empty) {
            if (firstEmpty < 0)
                firstEmpty = i;
            continue;
        }
        ++used;
        if (firstEmpty >= 0)
            gap = true;
    }
    // All five in use is accepted whatever lies beyond E.
    if (used == kShownChoices)
        return 1;
    if (used < 2) {
        platform::Prompt().Ok(kTooFewChoicesMessage);
        return kChoicesNotUsable;
    }
    // With more than five working choices, fewer than five editors in use is refused even without
    // a gap.
    if (gap || workingChoices_.size() > kShownChoices) {
        platform::Prompt().Ok(kNotConsecutiveMessage);
        return kChoicesNotUsable;
    }
    return 1;
}

AnswerLetterSet CMultipleChoiceAnswerForm::CollectAnswerSet() const {
    // The Or flag is cleared first so that And removes it. Letter bits above E pass through
    // unchanged.
    AnswerLetterSet set = answerSet_ & ~kOrFlag;
    if (operator_ == kOperatorOr)
        set |= kOrFlag;
    for (int i = 0; i < kShownChoices; ++i) {
        if (correct_.at(i))
            set |= 1u << i;
        else
            set &= ~(1u << i);
    }
    return set;
}

int CMultipleChoiceAnswerForm::SaveToQuestion(bool full) {
    int used = 0;
    const int checked = CheckChoiceCount(used);
    if (checked != 1)
        return checked;
    answerSet_ = CollectAnswerSet();

    // The editors in use are A, B, ... without a gap: the first `used` of them.
    if (workingChoices_.size() > kShownChoices) {
        for (int i = 0; i < used; ++i)
            workingChoices_[i] = GetStorableRtf(editors_.at(i).rtf);
    } else {
        workingChoices_.clear();
        for (int i = 0; i < used; ++i)
            workingChoices_.append(GetStorableRtf(editors_.at(i).rtf));
    }

    if (full) {
        if ((answerSet_ & kAnswerLetterBits) == 0) {
            platform::Prompt().Ok(kNoCorrectAnswerMessage);
            return kNoCorrectAnswer;
        }
        const int count = static_cast<int>(workingChoices_.size());
        // A correct bit at or beyond the choice count names a choice that does not exist; for
        // example, 3 choices with bit 3 (D) set is refused.
        for (int letter = count; letter < kMaxChoices; ++letter) {
            if ((answerSet_ & (1u << letter)) != 0) {
                platform::Prompt().Ok(kCorrectAnswerEmptyMessage);
                return kCorrectAnswerEmpty;
            }
        }
        if (question_) {
            question_->AnswersList() = workingChoices_;
            question_->SetAnswer(static_cast<int>(answerSet_));
            question_->SetChoiceCount(count);
            question_->SetOption(operator_);
            question_->SetExplanation(GetStorableRtf(explanation_));
        }
    }
    // This point is reached only when no check refused. The order flags are written even on a
    // partial save, such as the one made by More....
    if (question_) {
        question_->SetUserScramble(keepAnswerOrder_ ? 0 : 1);
        question_->SetKeepQuestionOrder(keepQuestionOrder_);
    }
    return 1;
}
