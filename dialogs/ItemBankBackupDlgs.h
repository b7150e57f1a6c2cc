#pragma once

#include "dialogs/ItemBankBackupForms.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

// "Duplicate/Backup Item Bank" (dlg167): the item bank's name (static2032), " Duplicate/Backup By
// Owner Name" (radio854) or " Duplicate/Backup By Protected Password:" (radio858) with the password
// (edit815, at most 20 characters, enabled only by the second). OK asks for the file in a Save As
// box. The form holds the rules.
class CDuplicateBackupItemBankDlg : public QDialog {
public:
    CDuplicateBackupItemBankDlg(const QString& itemBankName, QWidget* parent = nullptr);

    const QString& GetBackupPath() const { return form_.GetBackupPath(); }
    int GetMode() const { return form_.GetMode(); }
    QString GetPasswordToWrite() const { return form_.GetPasswordToWrite(); }
    // Replaces the Save As box (tests).
    void SetFileChooser(CDuplicateBackupItemBankForm::FileChooser chooser) { chooser_ = std::move(chooser); }

    void Build();
    int exec() override;
    int Ok();

private:
    void OnModeChosen(int mode);
    QString ChooseFile();

    CDuplicateBackupItemBankForm form_;
    CDuplicateBackupItemBankForm::FileChooser chooser_;
    QLineEdit* password_ = nullptr;
};

// "Item Bank Password" (dlg172), or "Test Password" in mode 2: the password (edit813, hidden), the
// file (edit816) and the name (edit1247) read-only beside their labels (static1246 the name's).
class CItemBankPasswordDlg : public QDialog {
public:
    explicit CItemBankPasswordDlg(QWidget* parent = nullptr);

    void SetStoredPassword(const QString& stored) { form_.SetStoredPassword(stored); }
    void SetMode(int mode) { form_.SetMode(mode); }
    void SetFilePath(const QString& path) { form_.SetFilePath(path); }
    void SetName(const QString& name) { form_.SetName(name); }

    void Build();
    int exec() override;
    int Ok();

private:
    CItemBankPasswordForm form_;
    QLineEdit* typed_ = nullptr;
};

// "Add/Restore Item Bank" (dlg1563): the item bank's name (edit1709) and the file (edit816)
// read-only, the backup's dates (static237 duplicated, static238 added/restored) and the choice
// "Add New Item Bank" (radio1224) or "Restore Existing Item Bank" (radio1225, enabled only when
// restoring is allowed).
class CAddRestoreItemBankDlg : public QDialog {
public:
    explicit CAddRestoreItemBankDlg(QWidget* parent = nullptr);

    void SetItemBankName(const QString& name) { form_.SetItemBankName(name); }
    void SetFileName(const QString& file) { form_.SetFileName(file); }
    void SetDateLastDuplicated(const QString& date) { form_.SetDateLastDuplicated(date); }
    void SetDateLastAddedRestored(const QString& date) { form_.SetDateLastAddedRestored(date); }
    void SetRestoreAllowed(int allowed) { form_.SetRestoreAllowed(allowed); }
    void SetResultPointer(int* result) { form_.SetResultPointer(result); }

    void Build();
    int exec() override;
    int Ok();

private:
    CAddRestoreItemBankForm form_;
    QRadioButton* restore_ = nullptr;
};
