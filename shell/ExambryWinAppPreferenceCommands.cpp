// Options > Preferences, and the spell commands of the Tools menu that work on the tree's item bank:
// Spell Checker Setup and Spell Check Item Bank.
#include "dialogs/PreferencesDlg.h"
#include "dialogs/SpellCheckDlg.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Test.h"
#include "model/UserInfo.h"
#include "model/ui/FontResources.h"
#include "platform/Services.h"
#include "shell/CommandTable.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"

namespace {

namespace id {
constexpr int kSpellCheckerSetup = 32881;
constexpr int kSpellCheckItemBank = 32882;
} // namespace id

} // namespace

// Each handler checks its own preconditions, so a command can fire while the tree, the system or
// the user is absent; it then does nothing.
void CExambryWinApp::BindPreferenceCommands() {
    mainFrame_->BindCommand(command_id::kPreferences, [this] { OnPreferences(); });
    mainFrame_->BindCommand(id::kSpellCheckerSetup, [this] { OnSpellCheckerSetup(); });
    mainFrame_->BindCommand(id::kSpellCheckItemBank, [this] { OnSpellCheckItemBank(); });
}

// The current test's own labels win when it has them: one label per keyword category, from 1
// through CKeywordSet::kCategoryCount, so the list has exactly that many entries. Otherwise the
// system keyword pack's labels are used, and the list is empty when there is no pack.
QStringList CExambryWinApp::PreferenceKeywordLabels() const {
    CTest* test = system_->GetCurrentTest();
    if (test && test->HasKeywordLabels()) {
        QStringList labels;
        for (int category = 1; category <= CKeywordSet::kCategoryCount; ++category)
            labels << test->GetKeywordLabel(category);
        return labels;
    }
    const CKeywordPack* keywords = system_->GetSystemKeywords();
    return keywords ? keywords->GetLabels() : QStringList();
}

void CExambryWinApp::OnPreferences() {
    CUserPreference* preferences = system_ ? system_->GetPreferences() : nullptr;
    const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    // Without a tree, preferences or current user there is nothing to edit or refresh, so the
    // command quietly ends.
    if (!treeView_ || !preferences || !user)
        return;
    CFontList* fonts = fontResources_ ? fontResources_->GetFontList() : nullptr;
    // Administrators get their own dialog, and its result is not examined: none of the view
    // refreshes below follow it.
    if (user->IsAdministrator()) {
        CAdministratorPreferencesDlg dialog(CAdministratorPreferencesDlg::kDialogId, mainFrame_.get());
        dialog.SetPreferences(preferences);
        dialog.SetFontList(fonts);
        dialog.SetAdministrator(true);
        dialog.exec();
        return;
    }
    const QStringList labels = PreferenceKeywordLabels();
    CPropertySheetPreferenceEdit sheet(mainFrame_.get(), *preferences, fonts, labels, &preferencesPage_);
    // A cancelled sheet leaves every view as it was.
    if (sheet.exec() != QDialog::Accepted)
        return;
    const CPreferenceSheetForm& changes = sheet.Form();
    // Each change flag refreshes only the view it affects. Quick Preview is redrawn for its own
    // option and also for font changes.
    if (changes.QuickPreviewChanged() || changes.FontOptionsChanged())
        treeView_->RefreshQuickPreview();
    // The keyword column headers are taken again from the current test before every row is
    // redrawn; this is skipped when there is no test list.
    if (changes.TestWindowChanged() && testList_) {
        testList_->SetKeywordColumnHeadersOfTest(system_->GetCurrentTest());
        testList_->RefreshAllRows();
    }
    if (changes.GeneralChanged())
        treeView_->OnPreferencesChanged();
}

void CExambryWinApp::OnSpellCheckerSetup() {
    if (!treeView_ || !system_)
        return;
    CSpellCheckerSetupDlg dialog(mainFrame_.get(), system_->GetSettingsFolders().userFolder);
    dialog.exec();
}

void CExambryWinApp::OnSpellCheckItemBank() {
    if (!treeView_ || !system_)
        return;
    // The checks run in order: bank pointer, then opening the bank, then its database. Each
    // failure shows its own prompt and stops the command.
    CItemBank* itemBank = treeView_->GetItemBankOfItem();
    if (!itemBank) {
        platform::Prompt().Ok(QStringLiteral("Error retrieving item bank pointer. (Internal Logic Error)"));
        return;
    }
    // Only a result of exactly 1 counts as opened; any other value is treated as failure.
    if (system_->OpenItemBank(itemBank, false) != 1) {
        platform::Prompt().Ok(QStringLiteral("Error open an item bank from the list."),
                              platform::PromptIcon::Error);
        return;
    }
    // A bank can open and still have no database, so this is checked after the open.
    if (!itemBank->GetDatabase()) {
        platform::Prompt().Ok(QStringLiteral("You must select an item bank from the list."),
                              platform::PromptIcon::Error);
        return;
    }
    CSpellCheckItemBankDlg dialog(itemBank->GetName(), itemBank->GetDatabase(),
                                  &system_->GetQuestionViewCriteria(), itemBank->GetAccessState(),
                                  system_->GetSettingsFolders().userFolder, mainFrame_.get());
    dialog.exec();
}
