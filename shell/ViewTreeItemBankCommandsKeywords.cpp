// The keyword commands of the item-bank tree view: the labels and the lists of the caret's item
// bank.
#include "database/MidItemBankEx.h"
#include "dialogs/KeywordForms.h"
#include "dialogs/TermListDlgs.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Status.h"
#include "model/UserInfo.h"
#include "platform/Prompt.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"

using tree_records::Message;

// Returns the QDialog result code from exec, which OnKeywordLabels and OnDefaultKeywordLabels
// compare with QDialog::Accepted.
int CViewTreeItemBank::RunKeywordLabelsDialog(CEditKeywordLabelsDlg& dialog) {
    return dialog.exec();
}

int CViewTreeItemBank::RunKeywordListDialog(CEditKeywordListDlg& dialog) {
    return dialog.exec();
}

// Returns the caret's item bank once it is open in the system object and its keyword sets are
// loaded. On any failure it shows a message and returns null. The caller's text is shown only when
// there is no system object or no item bank at the caret.
CItemBank* CViewTreeItemBank::OpenCaretItemBankKeywords(const QString& noItemBankMessage) {
    CItemBank* itemBank = system_ ? GetItemBankOfItem() : nullptr;
    if (!itemBank) {
        Message(noItemBankMessage);
        return nullptr;
    }
    // The bank is opened before the keywords are loaded because LoadItemBankKeywords takes no bank
    // and reads from the one the system object has open.
    if (system_->OpenItemBank(itemBank, false) != status::kOk) {
        Message(QStringLiteral("Error opening item bank for editing question."));
        return nullptr;
    }
    // Read for this item bank every time: the sets in memory may be another item bank's.
    if (system_->LoadItemBankKeywords() != status::kOk || !system_->GetItemBankKeywords()) {
        Message(QStringLiteral("Error retrieving keyword list from itembank"));
        return nullptr;
    }
    return itemBank;
}

// The dialog edits the loaded keyword pack through a pointer. On OK the whole set is written to
// the item-bank database. On cancel nothing is written, and the next command reloads the sets
// anyway.
void CViewTreeItemBank::OnKeywordLabels() {
    CItemBank* itemBank =
        OpenCaretItemBankKeywords(QStringLiteral("Please open an item bank for editing keyword labels."));
    if (!itemBank)
        return;
    // The menu is relabelled from the sets just loaded for this bank, before the dialog opens.
    RelabelKeywordMenu();
    CKeywordPack* keywords = system_->GetItemBankKeywords();
    CEditKeywordLabelsDlg dialog(this);
    dialog.GetForm().SetKeywordPack(keywords);
    dialog.GetForm().SetItemBank(itemBank);
    if (RunKeywordLabelsDialog(dialog) != QDialog::Accepted)
        return;
    CMidItemBankEx* database = system_->GetItemBankDatabase();
    if (!database || database->SaveKeywordSet(*keywords) != status::kOk) {
        Message(QStringLiteral("Error update keyword to item bank database."));
        return;
    }
    // Relabels the menu again so it shows the labels that were just saved.
    RelabelKeywordMenu();
}

void CViewTreeItemBank::OnKeywordList() {
    CItemBank* itemBank =
        OpenCaretItemBankKeywords(QStringLiteral("Please open an item bank for editing keyword list."));
    if (!itemBank)
        return;
    // The system object runs the dialog, re-reads the sets after a cancelled change and writes them
    // after OK.
    system_->EditItemBankKeywordList(itemBank, KeywordListDialog());
}

// Builds the callback that EditItemBankKeywordList runs. It maps the Qt result to platform::IDOK
// on Accepted and to IDCANCEL otherwise. The pack, the bank and the user id all come from the
// caller.
std::function<int(CKeywordPack&, CItemBank&, int)> CViewTreeItemBank::KeywordListDialog() {
    return [this](CKeywordPack& keywords, CItemBank& bank, int userId) {
        CEditKeywordListDlg dialog(this);
        dialog.GetForm().SetKeywordPack(&keywords);
        dialog.GetForm().SetItemBank(&bank);
        dialog.GetForm().SetUserId(userId);
        return RunKeywordListDialog(dialog) == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
    };
}
