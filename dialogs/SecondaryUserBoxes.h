#pragma once

#include "dialogs/SecondaryUserChoices.h"

#include <array>

class QComboBox;
class QGroupBox;
class QWidget;

// The five secondary-user drop-down lists (combo844, combo1260-combo1263) of the instruction,
// item-bank and test dialogs, in a group labelled by slot.
class CSecondaryUserBoxes {
public:
    // Builds the group with the choices' entries and selections; the boxes are enabled or not.
    QGroupBox* Create(QWidget* parent, const CSecondaryUserChoices& choices, bool enabled);
    // The boxes' selections into the choices.
    void TakeSelections(CSecondaryUserChoices& choices) const;
    // The box of slot 1..5 (null before Create or outside the slots).
    QComboBox* Box(int slot) const {
        return slot >= 1 && slot <= kSecondaryUserCount ? boxes_[slot - 1] : nullptr;
    }

private:
    std::array<QComboBox*, kSecondaryUserCount> boxes_{};
};
