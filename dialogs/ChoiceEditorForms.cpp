/*
 * Holds the rules of three question-editing dialogs apart from their widgets.
 * CMultipleChoiceMoreForm works on copies of a caller's choices and correct-answer mask.
 * SetChoices must come first, then Select, SetCorrect, Add, Edit and Delete change the copies and
 * the selection, and Accept alone writes them back. The editor of one choice is passed in as a
 * function, so Add and Edit run without a window. The other two forms check a dialog's OK and show
 * the refusal message themselves.
 */
#include "dialogs/ChoiceEditorForms.h"

#include "model/Status.h"
#include "platform/Services.h"

void CMultipleChoiceMoreForm::SetChoices(QStringList* choices, AnswerLetterSet* mask) {
    callerChoices_ = choices;
    callerMask_ = mask;
    choices_ = choices ? *choices : QStringList();
    // Choices past the 26th are dropped, so every kept choice has a letter and a bit of its own.
    while (choices_.size() > kMaxChoices)
        choices_.removeLast();
    mask_ = mask ? *mask : 0;
    selected_ = choices_.isEmpty() ? -1 : 0;
}

void CMultipleChoiceMoreForm::SetBit(int i, bool on) {
    if (i < 0 || i >= kMaxChoices)
        return;
    if (on)
        mask_ |= 1u << i;
    else
        mask_ &= ~(1u << i);
}

void CMultipleChoiceMoreForm::Select(int i, bool checked) {
    if (i < 0 || i >= Count())
        return;
    selected_ = i;
    SetBit(i, checked);
}

void CMultipleChoiceMoreForm::SetCorrect(int i, bool checked) {
    if (i >= 0 && i < Count())
        SetBit(i, checked);
}

int CMultipleChoiceMoreForm::Add(const ChoiceEditor& editor) {
    int added = 0;
    bool correct = false;
    while (CanAdd()) {
        QString text;
        // The editor is offered the next letter: with three choices it gets 'D'. correct is
        // declared outside the loop, so each call starts from the flag the previous call returned.
        if (editor(Letter(Count()), text, correct) != platform::IDOK)
            break;
        choices_.append(text);
        SetBit(Count() - 1, correct);
        selected_ = Count() - 1;
        ++added;
    }
    return added;
}

int CMultipleChoiceMoreForm::Edit(const ChoiceEditor& editor) {
    if (selected_ < 0 || selected_ >= Count())
        return status::kCancelled;
    // The editor starts from the choice's current text and its current mark.
    QString text = choices_.at(selected_);
    bool correct = IsCorrect(selected_);
    if (editor(Letter(selected_), text, correct) != platform::IDOK)
        return status::kCancelled;
    choices_[selected_] = text;
    SetBit(selected_, correct);
    return status::kOk;
}

int CMultipleChoiceMoreForm::Delete() {
    if (!CanDelete())
        return status::kCancelled;
    // Only the last choice can get here, so selected_ still holds its index when its bit is
    // cleared: with choices A to D, D's bit goes and C becomes selected.
    choices_.removeAt(selected_);
    SetBit(selected_, false);
    selected_ = Count() - 1;
    return status::kOk;
}

void CMultipleChoiceMoreForm::Accept() {
    if (callerChoices_)
        *callerChoices_ = choices_;
    if (callerMask_)
        *callerMask_ = mask_;
}

bool CMultipleChoiceEditForm::Accept(const EditorText& choice) {
    if (choice.empty) {
        platform::Prompt().Ok(kEmptyChoiceMessage);
        return false;
    }
    return true;
}

int CMatchingItemForm::Accept(const EditorText& stimulus, const EditorText& response, QString& stimulusResult,
                              QString& responseResult) {
    if (response.empty) {
        platform::Prompt().Ok(kResponseMissingMessage);
        return kResponseMissing;
    }
    responseResult = response.rtf;
    stimulusResult = stimulus.empty ? QString() : stimulus.rtf;
    return status::kOk;
}

QString CMatchingItemForm::AddedHint(int pairsAdded) {
    if (pairsAdded <= 0)
        return {};
    return QStringLiteral("%1 added to the question. Type the next pair and press OK, or press Close "
                          "when all pairs are in.")
        .arg(pairsAdded == 1 ? QStringLiteral("1 pair") : QStringLiteral("%1 pairs").arg(pairsAdded));
}

QString CMatchingItemForm::CancelText(int pairsAdded) {
    return pairsAdded > 0 ? QStringLiteral("Close") : QStringLiteral("Cancel");
}
