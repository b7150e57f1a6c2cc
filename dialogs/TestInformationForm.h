#pragma once

#include "dialogs/SecondaryUserChoices.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CTest;
class CTestArray;
class CUserArray;

// The rules of "Test Information", which creates a test or shows and edits a test's properties in
// memory (the opener writes the test list and the test file): name, description, the five
// secondary users and the font for the whole test, with the dates, counts, scramble flags, path,
// owner and reference number shown for information.
//
// Only the test's owner may change anything; anyone else sees every value read-only. The name may
// be typed only for a new test, and a new test gets its file name from its name.
//
// Use: set the inputs, Init(), let the user change the values through the setters, Submit() on
// OK. A refused Submit has shown its message and left the test as it was; the dialog stays open.
class CTestInformationForm {
public:
    static constexpr int kMaxNameLength = 50;
    static constexpr int kMaxDescriptionLength = 50;
    // Larger point sizes are not offered.
    static constexpr unsigned kMaxFontSize = 72;

    // Results of Submit besides 1 (the test holds the values).
    static constexpr int kNameEmpty = 5104;
    static constexpr int kNameCharacterRefused = 5105;
    static constexpr int kNameAlreadyUsed = 2;
    static constexpr int kNoUniqueFileName = 5117;
    static constexpr int kSecondaryUserWithoutAccess = 5118;
    // ChooseSecondaryUser: the test must be open before its secondary users change.
    static constexpr int kSecondaryUserNeedsOpenTest = 5119;

    inline static const QString kCaption = QStringLiteral("Test Information");
    inline static const QString kReadOnlyCaption =
        QStringLiteral("Test Information (read only for secondary users)");
    inline static const QString kEmptyNameMessage =
        QStringLiteral("Test name is empty. Please enter a test name.");
    inline static const QString kDuplicateNameMessage =
        QStringLiteral("Test name has already been used. Please try a different name");
    inline static const QString kNoUniqueFileNameMessage =
        QStringLiteral("Error getting a unique file name for the item bank.");
    inline static const QString kFontNote =
        QStringLiteral("Note: Inserted special symbols may change based on this font selection.");
    // The characters a test name may not hold; the single quote is allowed.
    inline static const QString kForbiddenNameCharacters = QStringLiteral("/\\:*?\"<>|.;{}");

    CTestInformationForm() = default;
    CTestInformationForm(const CTestInformationForm&) = delete;
    CTestInformationForm& operator=(const CTestInformationForm&) = delete;

    // Inputs.
    void SetTest(CTest* test) { test_ = test; }
    void SetNewTestFlag(int isNew) { newTest_ = isNew; }
    // Searched for a duplicate name; null: no search.
    void SetTestList(const CTestArray* tests) { tests_ = tests; }
    void SetUserList(const CUserArray* users) { users_ = users; }
    // The data folder in the system object's form.
    void SetDataFolder(const QString& folder) { dataFolder_ = folder; }
    // The installed font faces (any order) and the point sizes of the first of them.
    void SetFontChoices(QStringList faces, const std::vector<unsigned>& sizes);
    // Tells whether a file of the stored path (without its extension) already exists; without it
    // only the test list's paths are taken as used.
    using FileProbe = std::function<bool(const QString& storedPath)>;
    void SetFileProbe(FileProbe probe) { fileExists_ = std::move(probe); }

    // The first forbidden character of a test name is named in a message and the result is 0; 1
    // when there is none.
    static int CheckNameCharacters(const QString& name);
    // The stored path of a new test's file: the user's folder, then "T", the folder's digits, "_"
    // and the name with its blanks as underscores, all in capitals. When that path is taken (a
    // file is there, or another test has it) "_2", "_3" ... is added; empty when the folder has no
    // digits to give.
    QString MakeTestFilePath(const QString& name) const;

    void Init();
    // OK: 1 when every check passed and the test holds the values, else the status of the refusal,
    // which has been shown.
    int Submit();

    // The values as the controls show them.
    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    const QString& GetDescription() const { return description_; }
    void SetDescription(const QString& text) { description_ = text.left(kMaxDescriptionLength); }
    bool GetSetFontForEntireTest() const { return sameFont_; }
    void SetSetFontForEntireTest(bool on) { sameFont_ = on; }
    const QStringList& GetFontFaces() const { return fontFaces_; }
    const QStringList& GetFontSizes() const { return fontSizes_; }
    // Positions in the lists; -1 for none.
    int GetFontFaceSelection() const { return fontFaceSelection_; }
    void SetFontFaceSelection(int position);
    int GetFontSizeSelection() const { return fontSizeSelection_; }
    void SetFontSizeSelection(int position);
    const CSecondaryUserChoices& SecondaryUsers() const { return secondaryUsers_; }
    // The entry chosen in box 1..5. An owner may change the secondary users of an existing test
    // only while it is open: otherwise the box goes back to the stored user, the message is shown
    // and the result is kSecondaryUserNeedsOpenTest; else 1.
    int ChooseSecondaryUser(int slot, int position);

    // Shown for information.
    const QString& GetCaption() const { return caption_; }
    const QString& GetPath() const { return path_; }
    const QString& GetOwnerName() const { return secondaryUsers_.GetOwnerName(); }
    const QString& GetDateCreated() const { return dateCreated_; }
    const QString& GetDateAccessed() const { return dateAccessed_; }
    const QString& GetDateModified() const { return dateModified_; }
    const QString& GetDatePrinted() const { return datePrinted_; }
    const QString& GetDateLastAdded() const { return dateLastAdded_; }
    const QString& GetDateLastDuplicated() const { return dateLastDuplicated_; }
    const QString& GetTotalQuestions() const { return totalQuestions_; }
    const QString& GetTotalVersions() const { return totalVersions_; }
    const QString& GetScrambleAnswers() const { return scrambleAnswers_; }
    const QString& GetScrambleQuestions() const { return scrambleQuestions_; }
    const QString& GetReferenceNumber() const { return referenceNumber_; }

    // How the controls are offered.
    bool IsNameReadOnly() const { return !newTest_; }
    // OK, description, secondary users, font boxes and the font check box.
    bool AreOwnerControlsEnabled() const { return ownerControls_; }

private:
    bool IsTakenPath(const QString& storedPath) const;
    int CheckDuplicateName() const;
    int CheckSecondaryUsers() const;
    void StoreValues();

    CTest* test_ = nullptr;
    const CTestArray* tests_ = nullptr;
    const CUserArray* users_ = nullptr;
    int newTest_ = 0;
    QString dataFolder_;
    FileProbe fileExists_;

    QString name_;
    QString description_;
    bool sameFont_ = false;
    QStringList fontFaces_;
    QStringList fontSizes_;
    int fontFaceSelection_ = -1;
    int fontSizeSelection_ = -1;
    CSecondaryUserChoices secondaryUsers_;
    bool ownerControls_ = true;

    QString caption_ = kCaption;
    QString path_;
    QString dateCreated_;
    QString dateAccessed_;
    QString dateModified_;
    QString datePrinted_;
    QString dateLastAdded_;
    QString dateLastDuplicated_;
    QString totalQuestions_;
    QString totalVersions_;
    QString scrambleAnswers_;
    QString scrambleQuestions_;
    QString referenceNumber_;
};
