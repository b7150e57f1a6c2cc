// The instruction backup commands of the item-bank tree view: the user's instructions written to an
// instruction-bank file and taken back from one.
#include "model/FileUtilities.h"
#include "model/Status.h"
#include "platform/Paths.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"

#include <QFile>
#include <QFileDialog>

namespace {

const QString kInstructionBankFilter = QStringLiteral("Exambry Instruction Bank (*.BKI *.bki)");
const QString kInstructionBankExtension = QStringLiteral("bki");

} // namespace

QString CViewTreeItemBank::ChooseInstructionBankFile(bool save) {
    QFileDialog dialog(this);
    dialog.setNameFilter(kInstructionBankFilter);
    dialog.setDefaultSuffix(kInstructionBankExtension);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString CViewTreeItemBank::MainDatabaseFile() const {
    return platform::ResolveFilePath(
        platform::ToNativePath(system_->GetDataFolder() + QStringLiteral("MAIN.MDB")));
}

void CViewTreeItemBank::OnBackupInstructions() {
    if (!system_ || !system_->GetCurrentUser())
        return;
    const QString backupPath = ChooseInstructionBankFile(true);
    if (backupPath.isEmpty())
        return;
    const QString templatePath =
        platform::ResolveFilePath(platform::ToNativePath(system_->GetTemplateInstructionBankPath()));
    if (CopyFileChecked(templatePath, backupPath, kReportMissingSource | kReportCopyFailure) != 1)
        return;
    // A backup that did not finish (the user's abort too) leaves no file behind.
    if (system_->BackupInstructions(MainDatabaseFile(), backupPath, system_->GetCurrentUser(),
                                    system_->GetUserList()) != status::kOk)
        QFile::remove(backupPath);
}

void CViewTreeItemBank::OnRestoreInstructions() {
    if (!system_ || !system_->GetCurrentUser() || !instructionFolder_)
        return;
    const QString backupPath = ChooseInstructionBankFile(false);
    if (backupPath.isEmpty())
        return;
    if (system_->RestoreInstructions(backupPath, MainDatabaseFile(), system_->GetCurrentUser(),
                                     system_->GetUserList()) != status::kOk)
        return;
    RefreshInstructionItems();
    setUpdatesEnabled(false);
    OnRefresh();
    setUpdatesEnabled(true);
    setFocus();
    if (instructionFolder_->isExpanded())
        setCurrentItem(instructionFolder_);
    else
        instructionFolder_->setExpanded(true);
}
