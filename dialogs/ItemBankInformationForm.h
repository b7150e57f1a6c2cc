#pragma once

#include "dialogs/SecondaryUserChoices.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class CAttributePack;
class CItemBank;
class CItemBankArray;
class CUserArray;

// The rules of the two "Item Bank Information" dialogs, which edit one item bank record in memory
// (the opener writes the databases): name, description, Public Read Access, lock and the five
// secondary users, with the dates, objective count, path, owner and reference number shown for
// information. The brief form is used where an import or a backup needs a new name; the full form
// adds the eight attribute categories and the questions about secondary users and public access.
//
// Use: set the inputs, Init(), let the user change the values through the setters, Submit() on
// OK. A refused Submit has shown its message; the dialog stays open.
class CItemBankInformationBriefForm {
public:
    static constexpr int kMaxNameLength = 50;
    static constexpr int kMaxDescriptionLength = 50;
    // Name limit of an item bank file of an earlier format.
    static constexpr int kEarlierFormatNameLength = 20;

    // Results of Submit besides 1 (the record is updated).
    static constexpr int kNameEmpty = 5104;
    static constexpr int kNameCharacterRefused = 5105;
    static constexpr int kNamePipeRefused = 5106;
    static constexpr int kNoUniqueFileName = 5117;
    static constexpr int kEarlierFormatNameTooLong = 5130;
    static constexpr int kNameAlreadyUsed = 2;
    // The user answered No to a question: nothing changed, the dialog stays open.
    static constexpr int kDeclined = 2;

    inline static const QString kCaption = QStringLiteral("Item Bank Information");
    inline static const QString kEmptyNameMessage =
        QStringLiteral("Item bank name is empty. Please enter an item bank name.");
    inline static const QString kSingleQuoteMessage =
        QStringLiteral("Single quote (') is not allowed in the item bank name. Please try again.");
    inline static const QString kPipeMessage =
        QStringLiteral("Pip (|) is not allowed in the item bank name. Please try again.");
    inline static const QString kDuplicateNameMessage =
        QStringLiteral("Item bank name has already been used. Please try a different name");

    CItemBankInformationBriefForm() = default;
    virtual ~CItemBankInformationBriefForm() = default;
    CItemBankInformationBriefForm(const CItemBankInformationBriefForm&) = delete;
    CItemBankInformationBriefForm& operator=(const CItemBankInformationBriefForm&) = delete;

    // Inputs.
    void SetItemBank(CItemBank* itemBank) { itemBank_ = itemBank; }
    void SetUserList(const CUserArray* users) { users_ = users; }
    void SetNewItemBank(int isNew) { newItemBank_ = isNew; }
    void SetItemBankList(const CItemBankArray* list) { itemBanks_ = list; }
    // The data folder in the system object's form.
    void SetDataFolder(const QString& folder) { dataFolder_ = folder; }
    // The logged-in user; without it the item bank's access state tells whether the user owns it.
    void SetCurrentUserId(int userId) { currentUserId_ = userId; }

    // Fills the values from the record (and the boxes' entries); the full form may ask questions.
    virtual void Init();
    // OK: 1 when every check passed and the record holds the values, else the status of the
    // refusal, which has been shown.
    virtual int Submit();

    // The values as the controls show them.
    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    const QString& GetDescription() const { return description_; }
    void SetDescription(const QString& text) { description_ = text.left(kMaxDescriptionLength); }
    bool GetPublicReadAccess() const { return publicReadAccess_; }
    void SetPublicReadAccess(bool on) { publicReadAccess_ = on; }
    bool GetLockItemBank() const { return lock_; }
    void SetLockItemBank(bool on) { lock_ = on; }
    CSecondaryUserChoices& SecondaryUsers() { return secondaryUsers_; }
    const CSecondaryUserChoices& SecondaryUsers() const { return secondaryUsers_; }

    // Shown for information.
    const QString& GetPath() const { return path_; }
    const QString& GetOwnerName() const { return secondaryUsers_.GetOwnerName(); }
    const QString& GetDateCreated() const { return dateCreated_; }
    const QString& GetDateModified() const { return dateModified_; }
    const QString& GetDateAccessed() const { return dateAccessed_; }
    const QString& GetDateLastDuplicated() const { return dateLastDuplicated_; }
    const QString& GetDateLastAdded() const { return dateLastAdded_; }
    const QString& GetReferenceNumber() const { return referenceNumber_; }
    const QString& GetTotalObjectives() const { return totalObjectives_; }

    // How the controls are offered.
    int GetNameLimit() const { return nameLimit_; }
    bool IsNameReadOnly() const { return nameReadOnly_; }
    bool AreOwnerControlsEnabled() const { return ownerControlsEnabled_; }
    bool IsOkEnabled() const { return okEnabled_; }
    bool IsEarlierFormatNoticeShown() const { return earlierFormatNotice_; }

protected:
    bool IsOwner() const;
    bool IsEarlierFormat() const;
    // The checks of the name that both forms make after the empty-name check.
    int CheckDuplicateName();
    // The file name of a new item bank and the description, public flag, secondary users and lock.
    int StoreValues(const QString& fileNameFailure);
    void FillCommonValues();

    CItemBank* itemBank_ = nullptr;
    const CUserArray* users_ = nullptr;
    const CItemBankArray* itemBanks_ = nullptr;
    int newItemBank_ = 0;
    QString dataFolder_;
    int currentUserId_ = -1;

    QString name_;
    QString description_;
    bool publicReadAccess_ = false;
    bool lock_ = false;
    CSecondaryUserChoices secondaryUsers_;
    QString path_;
    QString dateCreated_;
    QString dateModified_;
    QString dateAccessed_;
    QString dateLastDuplicated_;
    QString dateLastAdded_;
    QString referenceNumber_;
    QString totalObjectives_;
    int nameLimit_ = kMaxNameLength;
    bool nameReadOnly_ = false;
    bool ownerControlsEnabled_ = true;
    bool okEnabled_ = true;
    bool earlierFormatNotice_ = false;
};

// The full "Item Bank Information" dialog of New Item Bank and of an item bank's properties.
class CItemBankInformationForm : public CItemBankInformationBriefForm {
public:
    static constexpr int kCategoryCount = 8;

    inline static const QString kEarlierFormatNotice =
        QStringLiteral("Item bank created in version 5...name limited to 20 characters.");
    inline static const QString kEarlierFormatNameMessage = QStringLiteral(
        "The file containing this item bank information was created in an\nearlier version of Exambry and "
        "can only accept a 20 character name.\n\nIf you would like an item bank with up to 50 characters "
        "in the\nname, create a new item bank with a new objective in it, and\ndrag (copy) the questions "
        "into the new objective.");
    inline static const QString kPublicAccessQuestion = QStringLiteral(
        "Resetting the Public Read Access will invalidate any other users' tests\nthat depend on this item "
        "bank.\nDo you want to continue?");

    struct AttributeChoice {
        QString name;
        int index = 0;
    };

    // The first forbidden character of an item-bank name (/ \ : * ? " < > | . ; { }): it is named
    // in a message and the result is 0; 1 when there is none.
    static int CheckNameCharacters(const QString& name);

    void SetAttributeSet(const CAttributePack* attributes) { attributes_ = attributes; }

    void Init() override;
    int Submit() override;

    // Category 1..8: its label with ":", its entries, and the position chosen (-1 for none).
    QString GetAttributeLabel(int category) const;
    const std::vector<AttributeChoice>& GetAttributeChoices(int category) const;
    int GetAttributeSelection(int category) const;
    void SetAttributeSelection(int category, int position);

private:
    // The deleted-account notices of the owner's secondary-user slots; the slots are remembered.
    void NoteDeletedSecondaryUsers();
    // Step 6 of OK: the question about changed secondary users; false when declined.
    bool ConfirmSecondaryUserChanges() const;

    const CAttributePack* attributes_ = nullptr;
    std::array<QString, kCategoryCount> attributeLabels_;
    std::array<std::vector<AttributeChoice>, kCategoryCount> attributeChoices_;
    std::array<int, kCategoryCount> attributeSelections_{-1, -1, -1, -1, -1, -1, -1, -1};
    // The slots whose account the Administrator has deleted: their boxes start on "<None>".
    std::array<bool, kSecondaryUserCount> deletedSlots_{};
};
