/*
 * Fill rebuilds the shared entry list and each slot's selected position from the record's current
 * ids. Positions, not ids, are stored per slot, and GetChosenUserId maps a position back to its id
 * through the entries.
 */
#include "dialogs/SecondaryUserChoices.h"

#include "model/RecordLists.h"
#include "model/UserIds.h"
#include "platform/Services.h"

bool CSecondaryUserChoices::Fill(const CUserArray* users, int ownerId, const Slots& current) {
    // Reset first so that a failed Fill leaves only "<None>", every slot on it and no owner name.
    choices_.assign(1, Choice{kNoneText, -1});
    selections_.fill(0);
    ownerName_.clear();
    const CUserInfo* owner = users ? users->FindById(ownerId) : nullptr;
    if (!owner) {
        platform::Prompt().Ok(kOwnerMissingMessage);
        return false;
    }
    ownerName_ = owner->GetName();
    for (const CUserInfo& user : *users) {
        if (user.GetUserId() != ownerId && user.GetUserId() != user_id::kAdministrator)
            choices_.push_back({user.GetName(), user.GetUserId()});
    }
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
        // Entry 0 is skipped. An id that is not among the entries, such as the owner's, leaves the
        // slot on 0.
        for (int i = 1; i < static_cast<int>(choices_.size()); ++i) {
            if (choices_[i].userId == current[slot - 1]) {
                selections_[slot - 1] = i;
                break;
            }
        }
    }
    return true;
}

int CSecondaryUserChoices::GetSelection(int slot) const {
    return GetSlot(selections_, slot, 0);
}

void CSecondaryUserChoices::SetSelection(int slot, int position) {
    // Positions outside the entries are dropped, which keeps GetChosenUserId's indexing of
    // choices_ within range.
    if (position >= 0 && position < static_cast<int>(choices_.size()))
        SetSlot(selections_, slot, position);
}

int CSecondaryUserChoices::GetChosenUserId(int slot) const {
    return choices_[GetSelection(slot)].userId;
}
