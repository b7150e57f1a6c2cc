/*
 * Builds one combo box per secondary-user slot from a CSecondaryUserChoices, and later copies the
 * boxes' current indexes back into it. The box pointers are kept for TakeSelections, so Create
 * must run first.
 */
#include "dialogs/SecondaryUserBoxes.h"

#include "dialogs/DialogWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>

namespace {

constexpr std::array<int, kSecondaryUserCount> kBoxIds{844, 1260, 1261, 1262, 1263};

} // namespace

QGroupBox* CSecondaryUserBoxes::Create(QWidget* parent, const CSecondaryUserChoices& choices, bool enabled) {
    auto* group = new QGroupBox(QStringLiteral("Secondary Users"), parent);
    auto* rows = new QFormLayout(group);
    // Every box gets the same entries in the same order, each carrying its user id as item data,
    // so a box index is also an index into the choices.
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
        auto* box = new QComboBox(group);
        box->setObjectName(dialog_widgets::ControlName("combo", kBoxIds[slot - 1]));
        for (const CSecondaryUserChoices::Choice& choice : choices.GetChoices())
            box->addItem(choice.name, choice.userId);
        box->setCurrentIndex(choices.GetSelection(slot));
        box->setEnabled(enabled);
        rows->addRow(QStringLiteral("Secondary User #%1:").arg(slot), box);
        boxes_[slot - 1] = box;
    }
    return group;
}

void CSecondaryUserBoxes::TakeSelections(CSecondaryUserChoices& choices) const {
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        choices.SetSelection(slot, boxes_[slot - 1]->currentIndex());
}
