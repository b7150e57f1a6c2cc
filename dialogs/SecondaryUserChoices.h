#pragma once

#include "model/AccessState.h"

#include <QString>
#include <array>
#include <vector>

class CUserArray;

// The five secondary-user drop-down lists of the instruction, item-bank and test dialogs. Every box
// offers the same entries: "<None>" (stored as -1) first, then every account of the user list
// except the owner and the Administrator, in list order. Each box starts on the record's secondary
// user of its slot, or on "<None>" when that account is not offered.
class CSecondaryUserChoices {
public:
    struct Choice {
        QString name;
        int userId = -1;
    };
    using Slots = std::array<int, kSecondaryUserCount>;

    inline static const QString kNoneText = QStringLiteral("<None>");
    inline static const QString kOwnerMissingMessage =
        QStringLiteral("Error retrieving primary user from User Array. (Internal Logic Error)");

    // Builds the entries for the owner; when the owner is not in the list the message is shown, the
    // boxes keep only "<None>" and the result is false.
    bool Fill(const CUserArray* users, int ownerId, const Slots& current);

    const std::vector<Choice>& GetChoices() const { return choices_; }
    const QString& GetOwnerName() const { return ownerName_; }
    // The entry chosen in box 1..5.
    int GetSelection(int slot) const;
    // Chooses the entry of box 1..5; a position outside the entries is ignored.
    void SetSelection(int slot, int position);
    // The account id of the box's entry (-1 for "<None>").
    int GetChosenUserId(int slot) const;

private:
    std::vector<Choice> choices_{{kNoneText, -1}};
    std::array<int, kSecondaryUserCount> selections_{};
    QString ownerName_;
};
