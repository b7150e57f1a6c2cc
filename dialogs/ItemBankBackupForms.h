#pragma once

#include "dialogs/TestBackupForms.h"

#include <QString>
#include <functional>

// The rules of the three dialogs of item-bank backup files.
//
// "Duplicate/Backup Item Bank": a backup protected by the owner's name (mode 0) or by a password
// (mode 1, checked as the test backup's is), then the backup file chosen in a Save As box, which
// must end in ".bkp" (any letter case).
class CDuplicateBackupItemBankForm {
public:
    static constexpr int kByOwnerName = CDuplicateBackupTestForm::kByOwnerName;
    static constexpr int kByPassword = CDuplicateBackupTestForm::kByPassword;
    // Results of Submit besides 1 and the password refusals of CDuplicateBackupTestForm.
    static constexpr int kCancelled = 6;
    static constexpr int kInvalidPath = 7;

    inline static const QString kCaption = QStringLiteral("Duplicate/Backup Item Bank");
    inline static const QString kInvalidPathMessage =
        QStringLiteral("An invalid file name or path is selected. Please verify.");

    // Shows the Save As box; the chosen file's full path, or empty when it is cancelled.
    using FileChooser = std::function<QString()>;

    explicit CDuplicateBackupItemBankForm(const QString& itemBankName)
        : itemBankName_(itemBankName), rules_(itemBankName) {}

    const QString& GetItemBankName() const { return itemBankName_; }
    int GetMode() const { return rules_.GetMode(); }
    void SetMode(int mode) { rules_.SetMode(mode); }
    bool IsPasswordEnabled() const { return rules_.IsPasswordEnabled(); }
    void SetPassword(const QString& password) { rules_.SetPassword(password); }
    // The password to store: empty for a backup by owner name, whatever the edit holds.
    QString GetPasswordToWrite() const { return rules_.GetPasswordToWrite(); }
    const QString& GetBackupPath() const { return path_; }

    // OK: the password's checks, then the Save As box (a cancelled box keeps the previous path):
    // 1, kCancelled when there is no path, kInvalidPath after its message, or a password refusal.
    int Submit(const FileChooser& chooseFile);

private:
    QString itemBankName_;
    CDuplicateBackupTestForm rules_;
    QString path_;
};

// "Item Bank Password" (mode 1) or "Test Password" (mode 2): OK only for the stored password,
// letter case ignored; the stored value is the password's hash or an older plain text.
class CItemBankPasswordForm {
public:
    static constexpr int kItemBankMode = 1;
    static constexpr int kTestMode = 2;
    static constexpr int kWrongPassword = 2;

    inline static const QString kWrongPasswordMessage =
        QStringLiteral("Invalid password. Please verify and try again.");

    void SetStoredPassword(const QString& stored) { stored_ = stored; }
    void SetMode(int mode) { mode_ = mode == kTestMode ? kTestMode : kItemBankMode; }
    void SetFilePath(const QString& path) { path_ = path; }
    void SetName(const QString& name) { name_ = name; }
    int GetMode() const { return mode_; }
    const QString& GetFilePath() const { return path_; }
    const QString& GetName() const { return name_; }
    QString GetCaption() const;
    QString GetNameLabel() const;

    // OK: 1 when the typed password matches, else kWrongPassword after the message.
    int Submit(const QString& typed) const;

private:
    QString stored_;
    int mode_ = kItemBankMode;
    QString path_;
    QString name_;
};

// "Add/Restore Item Bank": add the backup as a new item bank (choice 0) or replace the user's item
// bank of its name (choice 1), offered only when he has one and asked about before OK ends.
class CAddRestoreItemBankForm {
public:
    static constexpr int kAddNew = 0;
    static constexpr int kRestoreExisting = 1;
    static constexpr int kDeclined = 2;

    inline static const QString kCaption = QStringLiteral("Add/Restore Item Bank");

    void SetItemBankName(const QString& name) { name_ = name; }
    void SetFileName(const QString& file) { file_ = file; }
    void SetDateLastDuplicated(const QString& date) { dateLastDuplicated_ = date; }
    void SetDateLastAddedRestored(const QString& date) { dateLastAdded_ = date; }
    void SetRestoreAllowed(int allowed) { restoreAllowed_ = allowed; }
    // Receives the choice when OK ends the dialog; not owned.
    void SetResultPointer(int* result) { result_ = result; }

    const QString& GetItemBankName() const { return name_; }
    const QString& GetFileName() const { return file_; }
    const QString& GetDateLastDuplicated() const { return dateLastDuplicated_; }
    const QString& GetDateLastAddedRestored() const { return dateLastAdded_; }
    bool IsRestoreAllowed() const { return restoreAllowed_ != 0; }
    int GetChoice() const { return choice_; }
    void SetChoice(int choice) {
        choice_ = choice == kRestoreExisting && IsRestoreAllowed() ? choice : kAddNew;
    }

    // OK: replacing asks first; 1 with the choice stored, or kDeclined.
    int Submit();

private:
    QString name_;
    QString file_;
    QString dateLastDuplicated_;
    QString dateLastAdded_;
    int restoreAllowed_ = 0;
    int* result_ = nullptr;
    int choice_ = kAddNew;
};
