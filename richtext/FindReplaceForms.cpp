/*
 * Carries out find and replace on an IFindTarget. The forms read the dialog fields, search through
 * the target and write the search and replacement texts back to the editor's CFindState, while
 * CFindState::Next serves Find Next. A stored position is one past a match's start, so the next
 * search skips that match. A position of -1 marks a search that ran off the end and blocks Replace
 * until Find runs again. Misses, and the end of Replace All, are reported through the platform
 * prompt.
 */
#include "richtext/FindReplaceForms.h"

#include "platform/Services.h"
#include "richtext/TextSearch.h"

namespace {

void SayNotFound() {
    platform::Prompt().Ok(kSearchTermNotFound, platform::PromptIcon::None);
}

// From `from` to the end, then again from the start: the match's start, or -1.
int FindWrapping(IFindTarget& target, const FindFields& fields, int from) {
    const int position = target.FindText(fields.findText, from, fields.Flags());
    return position >= 0 ? position : target.FindText(fields.findText, 0, fields.Flags());
}

} // namespace

void CFindState::Start(const QString& text) {
    text_ = text;
    position_ = 0;
}

int CFindState::Next(const std::function<int(const QString& text, int from)>& search) {
    // A position of 4 searches from 5, then from 0 when nothing lies beyond; the stored result is
    // the match's start itself, not one past it.
    if (position_ >= 0)
        ++position_;
    position_ = search(text_, position_);
    if (position_ < 0)
        position_ = search(text_, 0);
    return position_;
}

int FindFields::Flags() const {
    return (matchCase ? richtext::kFindMatchCase : 0) | (wholeWord ? richtext::kFindWholeWord : 0);
}

void CFindForm::Find(const FindFields& fields) {
    if (!target_)
        return;
    state_.SetText(fields.findText);
    int position = FindWrapping(*target_, fields, state_.GetPosition());
    if (position < 0) {
        SayNotFound();
        position = 0;
    }
    // A match at 12 leaves the position at 13, so the next Find starts past it; a miss leaves it
    // at 1.
    state_.SetPosition(position + 1);
}

bool CFindReplaceForm::FindStep(const FindFields& fields, bool wrap) {
    state_.SetText(fields.findText);
    // Without wrap, a miss sets -1, which stops the next Replace at ReplaceCurrent's check.
    const int position = wrap ? FindWrapping(*target_, fields, position_)
                              : target_->FindText(fields.findText, position_, fields.Flags());
    if (position < 0) {
        position_ = wrap ? 0 : -1;
        return false;
    }
    position_ = position + 1;
    return true;
}

bool CFindReplaceForm::ReplaceCurrent(const FindFields& fields) {
    if (position_ == -1) {
        SayNotFound();
        return false;
    }
    state_.SetReplaceText(fields.replaceText);
    const QString selected = target_->GetSelText();
    const Qt::CaseSensitivity cs = fields.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Only a selection equal to the search text is replaced; an empty or different selection is
    // left alone and the search just moves on.
    if (!selected.isEmpty() && selected.compare(fields.findText, cs) == 0)
        target_->ReplaceSel(fields.replaceText);
    int start = 0;
    // The selection's end becomes the position, so the next search starts after the inserted text:
    // replacing "cat" at 10 with "horse" leaves the position at 15.
    target_->GetSel(start, position_);
    return true;
}

void CFindReplaceForm::Find(const FindFields& fields) {
    if (target_ && !FindStep(fields, true))
        SayNotFound();
}

void CFindReplaceForm::Replace(const FindFields& fields) {
    if (target_ && ReplaceCurrent(fields))
        FindStep(fields, false);
}

int CFindReplaceForm::ReplaceAll(const FindFields& fields) {
    if (!target_)
        return 0;
    // Reset before the equality check, so even a Replace All that does nothing sends the next Find
    // back to the start.
    position_ = 0;
    // Equal texts would replace each match with itself; the compare counts case, so "a" and "A"
    // still run.
    if (fields.replaceText == fields.findText)
        return 0;
    state_.SetText(fields.findText);
    const int count = target_->ReplaceAll(fields.findText, fields.replaceText, fields.Flags());
    // As a search that went on to the end: the next Replace finds nothing until Find starts again.
    position_ = -1;
    if (count == 0) {
        SayNotFound();
        return 0;
    }
    // The replacement text reaches the owner only when something was replaced.
    state_.SetReplaceText(fields.replaceText);
    platform::Prompt().Ok(kFinishedSearch);
    return count;
}

void CFindReplaceForm::Cancel(const FindFields& fields) {
    state_.SetReplaceText(fields.replaceText);
}
