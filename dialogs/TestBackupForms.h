#pragma once

#include <QString>

// The rules of the two dialogs of a test's backup file.
//
// "Add/Restore Test": a test read from a backup file is added as a new test (choice 0) or replaces
// the user's test of the same name (choice 1), which is offered only when there is such a test and
// asked about before OK ends the dialog.
class CAddRestoreTestForm {
public:
    static constexpr int kAddNewTest = 0;
    static constexpr int kRestoreExistingTest = 1;
    // Submit: the user answered No to the question; the dialog stays open.
    static constexpr int kDeclined = 2;

    inline static const QString kCaption = QStringLiteral("Add/Restore Test");

    void SetTestExists(int exists) { testExists_ = exists; }
    // Receives the choice when OK ends the dialog; not owned.
    void SetResultPointer(int* result) { result_ = result; }
    void SetFileName(const QString& file) { file_ = file; }
    void SetTestName(const QString& name) { testName_ = name; }
    void SetDateLastAddedRestored(const QString& date) { dateLastAdded_ = date; }
    void SetDateLastDuplicated(const QString& date) { dateLastDuplicated_ = date; }

    const QString& GetFileName() const { return file_; }
    const QString& GetTestName() const { return testName_; }
    const QString& GetDateLastAddedRestored() const { return dateLastAdded_; }
    const QString& GetDateLastDuplicated() const { return dateLastDuplicated_; }
    bool IsRestoreEnabled() const { return testExists_ != 0; }
    int GetChoice() const { return choice_; }
    // Restoring is taken only when it is offered.
    void SetChoice(int choice);

    // OK: restoring asks first; 1 with the choice stored through the result pointer, or kDeclined.
    int Submit();

private:
    int testExists_ = 0;
    int* result_ = nullptr;
    QString file_;
    QString testName_;
    QString dateLastAdded_;
    QString dateLastDuplicated_;
    int choice_ = kAddNewTest;
};

// "Duplicate/Backup Test": a backup protected by the owner's name (mode 0) or by a password
// (mode 1), which is checked on OK. A password typed and then left by choosing the owner's name
// protects nothing.
class CDuplicateBackupTestForm {
public:
    static constexpr int kByOwnerName = 0;
    static constexpr int kByPassword = 1;
    static constexpr int kMinPasswordLength = 2;

    // Results of Submit besides 1.
    static constexpr int kPasswordLeadingBlanks = 4;
    static constexpr int kPasswordTrailingBlanks = 5;
    static constexpr int kPasswordTooShort = 3;

    inline static const QString kCaption = QStringLiteral("Duplicate/Backup Test");
    inline static const QString kLeadingBlanksMessage =
        QStringLiteral("Leading whitespace character(s) is not allowed in the password.\nPlease try again.");
    inline static const QString kTrailingBlanksMessage =
        QStringLiteral("Trailing whitespace character(s) is not allowed in the password.\nPlease try again.");
    inline static const QString kTooShortMessage =
        QStringLiteral("The password must be at least 2 characters. Please try again.");

    explicit CDuplicateBackupTestForm(const QString& testName) : testName_(testName) {}

    const QString& GetTestName() const { return testName_; }
    int GetMode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode == kByPassword ? kByPassword : kByOwnerName; }
    bool IsPasswordEnabled() const { return mode_ == kByPassword; }
    const QString& GetPassword() const { return password_; }
    void SetPassword(const QString& password) { password_ = password; }
    // The password to store: empty for a backup by owner name, whatever the edit holds.
    QString GetPasswordToWrite() const { return IsPasswordEnabled() ? password_ : QString(); }

    // OK: 1, or the refusal of the password after its message.
    int Submit() const;

private:
    QString testName_;
    int mode_ = kByOwnerName;
    QString password_;
};
