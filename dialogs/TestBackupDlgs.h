#pragma once

#include "dialogs/TestBackupForms.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

// "Add/Restore Test" (dlg24331): the backup file (edit816) and test name (edit1719) read-only, the
// backup's dates (static238 added/restored, static237 duplicated) and the choice "Add New Test"
// (radio1242) or "Restore Existing Test" (radio1243, enabled only when the test exists). The form
// holds the rules.
class CAddRestoreTestDlg : public QDialog {
public:
    explicit CAddRestoreTestDlg(QWidget* parent = nullptr);

    void SetTestExists(int exists) { form_.SetTestExists(exists); }
    void SetResultPointer(int* result) { form_.SetResultPointer(result); }
    void SetFileName(const QString& file) { form_.SetFileName(file); }
    void SetTestName(const QString& name) { form_.SetTestName(name); }
    void SetDateLastAddedRestored(const QString& date) { form_.SetDateLastAddedRestored(date); }
    void SetDateLastDuplicated(const QString& date) { form_.SetDateLastDuplicated(date); }

    // Builds the controls from the form's values; exec does it before the loop runs.
    void Build();
    int exec() override;
    int Ok();

private:
    CAddRestoreTestForm form_;
    QRadioButton* restore_ = nullptr;
};

// "Duplicate/Backup Test" (dlg24332): the test's name (static1245), " Duplicate/Backup By Owner
// Name" (radio854) or " Duplicate/Backup By Protected Password:" (radio858) with the password
// (edit900), which only the second enables.
class CDuplicateBackupTestDlg : public QDialog {
public:
    CDuplicateBackupTestDlg(const QString& testName, QWidget* parent = nullptr);

    // The password field's text, in either mode.
    const QString& GetPassword() const { return form_.GetPassword(); }
    // The password the backup is protected by: empty for a backup by owner name.
    QString GetPasswordToWrite() const { return form_.GetPasswordToWrite(); }

    void Build();
    int exec() override;
    int Ok();

private:
    void OnModeChosen(int mode);

    CDuplicateBackupTestForm form_;
    QLineEdit* password_ = nullptr;
};
