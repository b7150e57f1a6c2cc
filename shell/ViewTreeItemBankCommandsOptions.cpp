// The View commands of the item-bank tree view that open the view-criteria dialogs, the commands that
// edit the logged-in user's attribute set and the main database's default keyword set, and the brief
// item-bank information editor.
#include "database/MidMainBankEx.h"
#include "dialogs/ItemBankInformationDlg.h"
#include "dialogs/TermListDlgs.h"
#include "dialogs/ViewCriteriaDlg.h"
#include "model/AttributePack.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/SelectionCriteria.h"
#include "model/Status.h"
#include "model/UserInfo.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"

using tree_records::Message;

namespace {

// Command identifiers that ApplyQuestionView records as the current question view for the
// keyword-options and compound-criteria views.
constexpr int kViewKeywordOptions = 3309;
constexpr int kViewCompoundCriteria = 3340;

// True only for QDialog::Accepted, so any other exec result counts as a cancel.
bool Accepted(int result) {
    return result == QDialog::Accepted;
}

} // namespace

// Returns the exec result for all three view-criteria dialogs, which callers test through
// Accepted.
int CViewTreeItemBank::RunViewCriteriaDialog(CViewCriteriaDlg& dialog) {
    return dialog.exec();
}

int CViewTreeItemBank::RunAttributeListDialog(CEditAttributeListDlg& dialog) {
    return dialog.exec();
}

int CViewTreeItemBank::RunAttributeLabelsDialog(CEditAttributeLabelsDlg& dialog) {
    return dialog.exec();
}

int CViewTreeItemBank::RunItemBankBriefDialog(CItemBankInformationBriefDlg& dialog) {
    return dialog.exec();
}

// --- View criteria -----------------------------------------------------------------------------------

void CViewTreeItemBank::OnViewAttributeOptions() {
    // Without a system object, the command does nothing and shows no message.
    if (!system_)
        return;
    // The dialog gets a pointer to the live item-bank view criteria, so on OK they already hold
    // the user's choices.
    CSelectionCriteria& criteria = system_->GetItemBankViewCriteria();
    CViewByAttributesDlg dialog(this);
    dialog.GetForm().SetAttributePack(system_->GetAttributes());
    dialog.GetForm().SetCriteria(&criteria);
    if (!Accepted(RunViewCriteriaDialog(dialog)))
        return;
    // With no category chosen, it falls back to the name view. Attribute 0 clears the keywords,
    // sets no category and turns the filter off.
    if (criteria.HasNoCategories()) {
        ViewItemBanksByAttribute(0, kCriteriaItemBankName, tree_command::kViewItemBankName);
        return;
    }
    // Only kInternalLogicError is reported. Other statuses pass silently.
    if (ApplyItemBankView(kCriteriaItemBankAttributes, tree_command::kViewItemBankOptions) ==
        status::kInternalLogicError)
        Message(QStringLiteral("Error redraw the item bank names."));
}

// Opens the given bank and loads its keyword sets. It returns false after showing a message if
// either step fails. The keywords are loaded again on every call because the sets in memory may
// belong to another bank.
bool CViewTreeItemBank::OpenItemBankForView(CItemBank& itemBank) {
    if (system_->OpenItemBank(&itemBank, false) != status::kOk) {
        Message(QStringLiteral("Error opening item bank for editing question."));
        return false;
    }
    if (system_->LoadItemBankKeywords() != status::kOk || !system_->GetItemBankKeywords()) {
        Message(QStringLiteral("Error retrieving keyword list from itembank."));
        return false;
    }
    return true;
}

void CViewTreeItemBank::OnViewByKeywords() {
    CItemBank* itemBank = system_ ? GetItemBankOfItem() : nullptr;
    // Unlike the keyword-editing commands, a missing item bank returns here without a message.
    if (!itemBank || !OpenItemBankForView(*itemBank))
        return;
    CSelectionCriteria& criteria = system_->GetQuestionViewCriteria();
    CViewByKeywordsDlg dialog(this);
    dialog.GetForm().SetKeywordPack(system_->GetItemBankKeywords());
    dialog.GetForm().SetCriteria(&criteria);
    if (!Accepted(RunViewCriteriaDialog(dialog)))
        return;
    // An empty selection restores the Question Name view, and only for the caret's item bank
    // (third argument true).
    if (criteria.HasNoCategories())
        ApplyQuestionView(kCriteriaQuestionName, tree_command::kViewQuestionName, true);
    else
        ApplyQuestionView(CSelectionCriteria::kCodeViewByKeywords, kViewKeywordOptions, true);
}

// Works on the expanded item bank rather than the caret's.
void CViewTreeItemBank::OnViewByCompoundCriteria() {
    if (!system_)
        return;
    CItemBank* itemBank = GetExpandedItemBank();
    QTreeWidgetItem* item = itemBank ? tree_records::ItemOf(*itemBank) : nullptr;
    if (!item) {
        Message(QStringLiteral("Error getting the expanded item bank information."));
        return;
    }
    // The caret is moved onto the expanded bank first, so the caret-based steps that follow,
    // including ApplyQuestionView with one item bank, act on that bank.
    setCurrentItem(item);
    if (!OpenItemBankForView(*itemBank))
        return;
    CSelectionCriteria& criteria = system_->GetQuestionViewCriteria();
    CViewByCompoundCriteriaDlg dialog(this);
    dialog.GetForm().SetKeywordPack(system_->GetItemBankKeywords());
    dialog.GetForm().SetCriteria(&criteria);
    dialog.GetForm().SetItemBankName(itemBank->GetName());
    if (!Accepted(RunViewCriteriaDialog(dialog)))
        return;
    ApplyQuestionView(CSelectionCriteria::kCodeCompound, kViewCompoundCriteria, true);
}

// --- Attribute set -----------------------------------------------------------------------------------

void CViewTreeItemBank::OnAttributeList() {
    // Both the attribute set and a logged-in user are required, because the user id goes to the
    // dialog. If either is missing, the command silently does nothing.
    CAttributePack* attributes = system_ ? system_->GetAttributes() : nullptr;
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!attributes || !user)
        return;
    CEditAttributeListDlg dialog(this);
    dialog.GetForm().SetAttributeSet(attributes);
    dialog.GetForm().SetUserId(user->GetUserId());
    dialog.GetForm().SetMainDatabase(system_->GetMainDatabase());
    // On cancel the attribute set is reloaded from the main database only if the dialog marked it
    // changed.
    if (!Accepted(RunAttributeListDialog(dialog))) {
        // The dialog changed the set in place: what is stored is read again.
        if (attributes->IsChanged() && system_->LoadAttributes() != status::kOk)
            Message(QStringLiteral("Error reinitialize the attribute from main database."));
        return;
    }
    CMidMainBankEx* mainBank = system_->GetMainDatabase();
    if (!mainBank || mainBank->SaveAttributeSet(*attributes) != status::kOk) {
        Message(QStringLiteral("Error updating attribute list to main database."));
        return;
    }
    // The change flag is cleared only after a successful save. A failed save leaves it set, so a
    // later cancelled edit reloads the stored set.
    attributes->SetChanged(false);
}

// Unlike OnAttributeList, a cancelled label edit does not reload the set, so any in-place edits
// stay in memory.
void CViewTreeItemBank::OnDefaultAttributeLabels() {
    CAttributePack* attributes = system_ ? system_->GetAttributes() : nullptr;
    if (!attributes)
        return;
    CEditAttributeLabelsDlg dialog(this);
    dialog.GetForm().SetAttributeSet(attributes);
    if (!Accepted(RunAttributeLabelsDialog(dialog)))
        return;
    CMidMainBankEx* mainBank = system_->GetMainDatabase();
    if (!mainBank || mainBank->SaveAttributeSet(*attributes) != status::kOk) {
        Message(QStringLiteral("Error updating attribute list to main database."));
        return;
    }
    // The attribute menu is relabelled only after the labels are saved.
    RelabelAttributeMenu();
}

// --- Default keyword set -----------------------------------------------------------------------------

void CViewTreeItemBank::FinishDefaultKeywordDialog(bool accepted) {
    // Shared ending of both default-keyword commands. system_ is used without a check, so callers
    // must ensure it is non-null. On cancel the changed set is reloaded. On OK it is saved to the
    // main database.
    CKeywordPack* keywords = system_->GetSystemKeywords();
    if (!keywords)
        return;
    if (!accepted) {
        if (keywords->IsChanged() && system_->LoadSystemKeywords() != status::kOk)
            Message(QStringLiteral("Error reinitialize the Default keyword from main database."));
        return;
    }
    CMidMainBankEx* mainBank = system_->GetMainDatabase();
    if (!mainBank || mainBank->SaveSystemKeywordSet(*keywords) != status::kOk)
        Message(QStringLiteral("Error update Default keyword to main database."));
    // The flag is cleared even when the save failed, so a later cancel will not reload that set.
    keywords->SetChanged(false);
}

// Unlike OnDefaultKeywordList, this edits the system keywords already in memory without reloading
// them first.
void CViewTreeItemBank::OnDefaultKeywordLabels() {
    CKeywordPack* keywords = system_ ? system_->GetSystemKeywords() : nullptr;
    if (!keywords)
        return;
    CEditKeywordLabelsDlg dialog(this);
    dialog.GetForm().SetKeywordPack(keywords);
    FinishDefaultKeywordDialog(Accepted(RunKeywordLabelsDialog(dialog)));
}

void CViewTreeItemBank::OnDefaultKeywordList() {
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!user)
        return;
    // The default keywords are reloaded before the list dialog, so it starts from what is stored.
    if (system_->LoadSystemKeywords() != status::kOk || !system_->GetSystemKeywords()) {
        Message(QStringLiteral("Error retrieving keyword information from main database."));
        return;
    }
    CEditKeywordListDlg dialog(this);
    dialog.GetForm().SetKeywordPack(system_->GetSystemKeywords());
    dialog.GetForm().SetUserId(user->GetUserId());
    // The term dialog limits a keyword by the item bank open in the workbench.
    dialog.SetTermConfiguration(
        [open = system_->GetOpenItemBank()](CEditKeywordForm& form) { form.SetCurrentItemBank(open); });
    FinishDefaultKeywordDialog(Accepted(RunKeywordListDialog(dialog)));
}

// --- Brief item-bank information ---------------------------------------------------------------------

int CViewTreeItemBank::EditItemBankBrief(CItemBank& itemBank, bool isNew) {
    // Returns QDialog::Rejected when no user is logged in. Otherwise it returns the dialog's exec
    // result. isNew reaches the form as 1 or 0.
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!user)
        return QDialog::Rejected;
    CItemBankInformationBriefDlg dialog(this);
    CItemBankInformationBriefForm& form = dialog.GetForm();
    form.SetItemBank(&itemBank);
    form.SetUserList(system_->GetUserList());
    form.SetNewItemBank(isNew ? 1 : 0);
    form.SetItemBankList(system_->GetItemBankList());
    form.SetDataFolder(system_->GetDataFolder());
    form.SetCurrentUserId(user->GetUserId());
    return RunItemBankBriefDialog(dialog);
}
