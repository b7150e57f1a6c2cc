// File > Import > Item Bank...: a DOS item bank (".BNK") or a text-format item bank into a new item
// bank, or appended to an objective of the caret's item bank when the user owns it.
#include "dialogs/DefaultQuestionNameDlg.h"
#include "dialogs/ImportDlg.h"
#include "dialogs/ItemBankInformationForm.h"
#include "interchange/DosImport.h"
#include "interchange/DosItemBankImport.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "platform/Services.h"
#include "richtext/image/ImageConversion.h"
#include "shell/TreeItemKinds.h"
#include "shell/TreeRecords.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString kItemBankImportFilter = QStringLiteral(
    "Exambry DOS Item Bank (*.BNK *.bnk);;Exambry ASCII Item Bank (*.TXT *.txt);;All Files (*)");

} // namespace

QString CViewTreeItemBank::ChooseItemBankImportFile() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(kItemBankImportFilter);
    dialog.setDefaultSuffix(QStringLiteral("BNK"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

int CViewTreeItemBank::RunImportDialog(CImportDlg& dialog) {
    return dialog.exec();
}

int CViewTreeItemBank::OnImportItemBank() {
    if (!system_ || !system_->GetCurrentUser() || SetDefaultViewForImport() == 0)
        return 0;
    const QString path = ChooseItemBankImportFile();
    if (path.isEmpty())
        return 0;

    // The caret's item bank is offered only to its owner, with the caret's objective or its first.
    CItemBank* itemBank = GetItemBankOfItem();
    if (itemBank && !itemBank->IsPrimaryOwner())
        itemBank = nullptr;
    CObjective* target = nullptr;
    if (itemBank) {
        if (QTreeWidgetItem* item = tree_records::ItemOf(*itemBank); item && !item->isExpanded())
            item->setExpanded(true);
        target = GetObjectiveOfItem();
        if (!target && itemBank->GetObjectives().GetSize() > 0)
            target = itemBank->GetObjectives().GetAt(0);
    }
    int choice = CImportForm::kNewItemBank;
    CImportDlg dialog(this);
    dialog.Form().SetItemBank(itemBank);
    dialog.Form().SetObjectiveName(target ? target->GetName() : QString());
    dialog.Form().SetResultPointer(&choice);
    dialog.Form().SetImportFile(path);
    if (RunImportDialog(dialog) != QDialog::Accepted)
        return 0;
    if (choice == CImportForm::kAppend && !itemBank)
        return 0;
    if (choice == CImportForm::kAppend && !target) {
        // Append is offered for an item bank without objectives, but the questions need one.
        platform::Prompt().Ok(QStringLiteral("The item bank \"%1\" has no objective to append the "
                                             "questions to.\nPlease add an objective and try again.")
                                  .arg(itemBank->GetName()));
        return 0;
    }

    CDOSImport importer;
    // Plain DOS text arrives in the user's default font.
    if (const CUserPreference* preferences = system_->GetPreferences()) {
        importer.SetConversionFontName(preferences->GetDefaultFontType());
        importer.SetConversionFontSize(preferences->GetDefaultFontSize());
    }
    const image::CQtImageConverter pictures;
    importer.SetImageConverter(&pictures);
    {
        const platform::ProgressScope progress(
            QStringLiteral("Verifying Item Bank %1...").arg(QFileInfo(path).fileName()));
        if (importer.OpenItemBankFile(path) != 1)
            return 0;
    }
    CDOSItemBankImport import(*system_, importer);
    if (choice == CImportForm::kNewItemBank) {
        CItemBank* created = nullptr;
        CObjective* objective = nullptr;
        QString name = QFileInfo(path).completeBaseName();
        if (const int checked = CheckImportedItemBankName(name); checked != 1)
            return checked;
        if (system_->GetItemBankList()->FindByNameAndOwner(
                name.left(CItemBankInformationBriefForm::kMaxNameLength),
                system_->GetCurrentUser()->GetUserId()))
            if (const int changed = ChangeImportedItemBankName(name); changed != 1)
                return changed;
        const int status = import.ImportAsNewItemBank(name, created, objective);
        if (status != 1 || !created)
            return status;
        if (itemBankFolder_) {
            QTreeWidgetItem* item = InsertItemBankItem(itemBankFolder_, *created);
            SortChildItems(itemBankFolder_, tree_kind::kItemBank);
            // The new item bank shows its objective at once, as an item bank made by the other
            // imports does.
            if (item && objective)
                InsertObjectiveItem(item, *objective);
            if (item) {
                item->setExpanded(true);
                setCurrentItem(item);
            }
        }
        return status;
    }

    const int status = import.AppendToItemBank(*itemBank, *target, [this](QString& name) {
        CDefaultQuestionNameDlg names(this);
        names.SetName(QStringLiteral("New Question"));
        if (names.exec() != QDialog::Accepted)
            return false;
        name = names.GetName();
        return true;
    });
    if (status == 1) {
        // The objective's items are made again from its list, as read back from the file.
        if (QTreeWidgetItem* item = tree_records::ItemOf(*target)) {
            qDeleteAll(item->takeChildren());
            LoadQuestionItems(*target, item);
            item->setExpanded(true);
            setCurrentItem(item);
        }
    }
    return status;
}
