/*
 * Holds the Objective Information rules for one objective; the objective list and the item bank
 * are optional. Init copies the objective's values into the form. The state queries derive the
 * name limit, OK's state and the name's read-only state from the objective and the item bank's
 * format. Accept validates the trimmed name and only then writes the name, description and mastery
 * back to the objective.
 */
#include "dialogs/ObjectiveInformationForm.h"

#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "platform/Services.h"

void CObjectiveInformationForm::Init() {
    // Without an objective, the fields keep their previous values.
    if (objective_) {
        name_ = objective_->GetName();
        description_ = objective_->GetDescription();
        dateCreated_ = objective_->GetDateCreated();
        totalQuestions_ = QString::number(objective_->GetQuestionCount());
        mastery_ = objective_->GetMastery();
    }
    if (!IsNameReadOnly() && IsEarlierFormat())
        platform::Prompt().Ok(kEarlierFormatMessage);
}

bool CObjectiveInformationForm::IsEarlierFormat() const {
    // A missing item bank counts as the current format.
    return itemBank_ && itemBank_->GetReserved() != CItemBank::kCurrentFormat;
}

int CObjectiveInformationForm::GetNameLimit() const {
    return IsEarlierFormat() && !IsNameReadOnly() ? kEarlierFormatNameLength : kMaxNameLength;
}

bool CObjectiveInformationForm::IsOkEnabled() const {
    // OK needs an editable objective and, when an item bank is given, one that is not locked.
    return objective_ && objective_->IsEditable() && !(itemBank_ && itemBank_->IsLocked());
}

bool CObjectiveInformationForm::IsNameReadOnly() const {
    // The run-time word of an objective read from its item bank tells that a question of it carries
    // the date it was last used in a test.
    return objective_ && objective_->GetRuntimeWord() != 0;
}

int CObjectiveInformationForm::Accept() {
    if (!objective_)
        return kRefused;
    // Surrounding spaces are dropped, so a name of only spaces becomes empty and is refused.
    const QString name = name_.trimmed();
    const auto refuse = [](const QString& message) {
        platform::Prompt().Ok(message);
        return kRefused;
    };
    // The earlier-format length is tested first, on the trimmed name, whether or not the name is
    // read-only.
    if (IsEarlierFormat() && name.size() > kEarlierFormatNameLength)
        return refuse(kEarlierFormatMessage);
    if (name.isEmpty())
        return refuse(kEmptyNameMessage);
    if (name.contains(u'\''))
        return refuse(kSingleQuoteMessage);
    if (name.contains(u'|'))
        return refuse(kPipeMessage);
    if (list_) {
        // The duplicate test runs on a renamed copy, so the objective is left untouched when the
        // name is refused.
        CObjective renamed;
        renamed.CopyFrom(*objective_, false);
        renamed.SetName(name);
        if (list_->IsDuplicateName(renamed))
            return refuse(kDuplicateNameMessage);
    }
    // From here on, the form keeps the trimmed name.
    name_ = name;
    objective_->SetName(name);
    objective_->SetDescription(description_);
    // Mastery comes from Init and is written back unchanged, since no control edits it.
    objective_->SetMastery(mastery_);
    return 1;
}
