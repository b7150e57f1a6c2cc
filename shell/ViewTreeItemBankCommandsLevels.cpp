// The levels commands of the item-bank tree view: the difficulty and discrimination settings of the
// caret's item bank, with its questions' levels recalculated, and the defaults of the main
// database.
#include "database/MidItemBankEx.h"
#include "database/MidMainBankEx.h"
#include "dialogs/LevelsDlg.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/SelectionCriteria.h"
#include "model/Status.h"
#include "platform/Services.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"

#include <memory>

using tree_records::Message;

namespace {

// The texts in which the two commands differ.
struct LevelTexts {
    // The Yes/No prompt shown when the question view must be switched back to Question Name.
    QString viewQuestion;
    QString saveFailure;
    // This text still holds a %2 placeholder, which is filled with the item bank's name only when
    // the recalculation fails.
    QString calculationFailure;
};

// The kind word fills %1 in the prompt and the calculation text. For example, difficulty=false
// gives "...new Discrimination setting...". The save-failure text names the item-bank database for
// difficulty and the MainBank database for discrimination.
LevelTexts TextsOf(bool difficulty) {
    const QString kind = difficulty ? QStringLiteral("Difficulty") : QStringLiteral("Discrimination");
    return {
        QStringLiteral("The current view criteria will be set to the default view (Question Name)\nafter "
                       "applying the new %1 setting.\nDo you want to continue?")
            .arg(kind),
        difficulty ? QStringLiteral("Error updating Difficulty and Discrimination information from current "
                                    "selected Item Bank database.")
                   : QStringLiteral("Error updating Difficulty and Discrimination information from MainBank "
                                    "database."),
        QStringLiteral("Error calculating the %1 level for all questions in\nitem bank \"%2\".").arg(kind)};
}

// Picks the concrete dialog for the kind. The caller's unique_ptr owns it, and it is used through
// the CLevelsDlg base.
std::unique_ptr<CLevelsDlg> MakeLevelsDialog(bool difficulty, QWidget* parent) {
    if (difficulty)
        return std::make_unique<CDifficultyLevelsDlg>(parent);
    return std::make_unique<CDiscriminationLevelsDlg>(parent);
}

// The question view codes that filter by a level.
constexpr int kFirstLevelCode = 10;
// The range 10 through 17 is inclusive: code 12 triggers a refilter after recalculation, and code
// 18 does not.
constexpr int kLastLevelCode = 17;

} // namespace

// Returns the exec result. Both level editors compare it with QDialog::Accepted.
int CViewTreeItemBank::RunLevelsDialog(CLevelsDlg& dialog) {
    return dialog.exec();
}

void CViewTreeItemBank::OnItemBankDifficultyLevels() {
    EditItemBankLevels(true);
}

void CViewTreeItemBank::OnItemBankDiscriminationLevels() {
    EditItemBankLevels(false);
}

void CViewTreeItemBank::OnDefaultDifficultyLevels() {
    EditDefaultLevels(true);
}

void CViewTreeItemBank::OnDefaultDiscriminationLevels() {
    EditDefaultLevels(false);
}

// Flow: open the caret's bank, load its difficulty and discrimination settings, run the dialog,
// confirm a switch away from a non-name view, save, recalculate every question, and refilter if
// the view filters by level. Any failure shows a message and stops.
void CViewTreeItemBank::EditItemBankLevels(bool difficulty) {
    CItemBank* itemBank = system_ ? GetItemBankOfItem() : nullptr;
    if (!itemBank) {
        // The same text for both commands.
        Message(QStringLiteral("Please open an item bank for editing keyword labels."));
        return;
    }
    // The database is null if the open fails or the system object gives no database.
    CMidItemBankEx* database =
        system_->OpenItemBank(itemBank, false) == status::kOk ? system_->GetItemBankDatabase() : nullptr;
    if (!database) {
        Message(QStringLiteral("Error opening item bank for editing question."));
        return;
    }
    CDifficultyDiscriminationLevels levels;
    if (database->LoadDifficultyDiscriminationSettings(levels) != status::kOk) {
        Message(
            QStringLiteral("Error retrieving Difficulty and Discrimination information from current selected "
                           "Item Bank database."));
        return;
    }
    const std::unique_ptr<CLevelsDlg> dialog = MakeLevelsDialog(difficulty, this);
    dialog->GetForm().SetLevels(&levels);
    dialog->GetForm().SetItemBank(itemBank);
    if (RunLevelsDialog(*dialog) != QDialog::Accepted)
        return;

    const LevelTexts texts = TextsOf(difficulty);
    // If the user declines the switch, the settings accepted in the dialog are neither saved nor
    // used to recalculate.
    if (system_->GetQuestionViewCriteria().GetCode() != kCriteriaQuestionName &&
        !AgreeToQuestionNameView(texts.viewQuestion))
        return;
    // The view may have read the item bank again: its database is asked for afresh.
    database = system_->GetItemBankDatabase();
    if (!database || database->SaveDifficultyDiscriminationSettings(levels) != status::kOk) {
        Message(texts.saveFailure);
        return;
    }
    {
        // The block limits the progress indicator to the recalculation, so it ends before the tree
        // is refiltered. A failure message is still shown inside the scope.
        const platform::ProgressScope progress(
            QStringLiteral("Recalculating all questions in item bank \"%1\"...").arg(itemBank->GetName()));
        // A failed recalculation is reported but does not stop the refilter below, because the
        // settings were already saved.
        if (database->CalculateDifficultyDiscriminationLevel(levels, difficulty) != status::kOk)
            Message(texts.calculationFailure.arg(itemBank->GetName()));
    }
    // The code is read again after the optional switch to the name view. Recalculated levels only
    // change what is listed when the view filters by a level.
    const int code = system_->GetQuestionViewCriteria().GetCode();
    if (code < kFirstLevelCode || code > kLastLevelCode)
        return;
    RefilterAllItemBanksQuietly();
    UpdateQuickPreview(currentItem());
}

// Edits the defaults held in the main database. No item bank is opened, no question is
// recalculated and the view is left as it is.
void CViewTreeItemBank::EditDefaultLevels(bool difficulty) {
    CMidMainBankEx* mainBank = system_ ? system_->GetMainDatabase() : nullptr;
    if (!mainBank) {
        Message(QStringLiteral("Error getting MainBank Database pointer."));
        return;
    }
    CDifficultyDiscriminationLevels levels;
    if (mainBank->LoadDifficultyDiscriminationSettings(levels) != status::kOk) {
        Message(QStringLiteral(
            "Error retrieving Difficulty and Discrimination information from MainBank database."));
        return;
    }
    const std::unique_ptr<CLevelsDlg> dialog = MakeLevelsDialog(difficulty, this);
    dialog->GetForm().SetLevels(&levels);
    if (RunLevelsDialog(*dialog) != QDialog::Accepted)
        return;
    // On a failed save, the edited levels held in memory are simply dropped when the method
    // returns.
    if (mainBank->SaveDifficultyDiscriminationSettings(levels) != status::kOk)
        Message(QStringLiteral(
            "Error updating Difficulty and Discrimination information from MainBank database."));
}
