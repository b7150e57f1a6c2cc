/*
 * Implements the rules behind the two item bank information dialogs. Init copies one in-memory
 * item bank record into display values and control states, the setters change those values, and
 * Submit checks the name, may ask questions and writes the values back into the record. Both forms
 * share FillCommonValues, CheckDuplicateName and StoreValues. The full form adds the eight
 * attribute categories, the deleted-secondary-user notices and the questions about changed
 * secondary users and public access. Init must run after the inputs are set and before Submit,
 * because Submit reads the choices and deleted-slot marks that Init filled.
 */
#include "dialogs/ItemBankInformationForm.h"

#include "dialogs/DataExchange.h"
#include "model/AttributePack.h"
#include "model/FileUtilities.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

// Bit 0 of the item bank's mask mode marks it locked; the other bits are ignored when the Lock
// checkbox is filled.
constexpr int kLockBit = 1;

// Turns a user id into an account name for the confirmation question. When there is no list or the
// id is unknown it falls back to the id's digits, e.g. a missing id 17 gives "17".
QString AccountName(const CUserArray* users, int userId) {
    const CUserInfo* user = users ? users->FindById(userId) : nullptr;
    return user ? user->GetName() : QString::number(userId);
}

} // namespace

// --- Brief form ----------------------------------------------------------------------------------

bool CItemBankInformationBriefForm::IsOwner() const {
    // With no record, nobody owns it. A known current user id (0 or above) is compared with the
    // primary user id; the default -1 falls back to the record's own ownership state.
    if (!itemBank_)
        return false;
    if (currentUserId_ >= 0)
        return itemBank_->GetPrimaryUserId() == currentUserId_;
    return itemBank_->IsPrimaryOwner();
}

// Any reserved value other than the current format counts as an earlier format; with no record the
// answer is false.
bool CItemBankInformationBriefForm::IsEarlierFormat() const {
    return itemBank_ && itemBank_->GetReserved() != CItemBank::kCurrentFormat;
}

// Dereferences itemBank_ without a check, so it relies on both Init methods returning early when
// there is no record.
void CItemBankInformationBriefForm::FillCommonValues() {
    name_ = itemBank_->GetName();
    description_ = itemBank_->GetDescription();
    // Shown as the file system names it, with the stored "\" separators turned.
    path_ = platform::ToNativePath(dataFolder_ + itemBank_->GetPath());
    dateCreated_ = itemBank_->GetDateCreated();
    dateModified_ = itemBank_->GetDateModified();
    dateAccessed_ = itemBank_->GetDateAccessed();
    dateLastDuplicated_ = itemBank_->GetDateLastDuplicated();
    dateLastAdded_ = itemBank_->GetDateLastAdded();
    totalObjectives_ = QString::number(itemBank_->GetObjectiveCount());
    publicReadAccess_ = itemBank_->IsPublicUse();
    referenceNumber_ = itemBank_->GetFileNameWithoutPrefix();
    lock_ = (itemBank_->GetMaskMode() & kLockBit) != 0;
    // The record numbers its slots 1..kSecondaryUserCount, while the array is 0-based, hence slot
    // - 1.
    CSecondaryUserChoices::Slots current{};
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        current[slot - 1] = itemBank_->GetSecondaryUserId(slot);
    // The primary user id is passed along so the choices can supply the owner name that
    // GetOwnerName shows.
    secondaryUsers_.Fill(users_, itemBank_->GetPrimaryUserId(), current);
}

// In the brief form OK is enabled only for the owner; every other control keeps its default, and
// nothing is filled without a record.
void CItemBankInformationBriefForm::Init() {
    if (!itemBank_)
        return;
    FillCommonValues();
    okEnabled_ = IsOwner();
}

// Puts the new name on the record before asking the list, because the duplicate test takes the
// whole record. On a duplicate the old name is restored, so a refused OK leaves the name as it
// was. Without a list every name is accepted.
int CItemBankInformationBriefForm::CheckDuplicateName() {
    const QString previous = itemBank_->GetName();
    itemBank_->SetName(name_);
    if (itemBanks_ && itemBanks_->IsDuplicateName(*itemBank_)) {
        platform::Prompt().Ok(kDuplicateNameMessage);
        itemBank_->SetName(previous);
        return kNameAlreadyUsed;
    }
    return 1;
}

// Writes the remaining values; the name is already on the record from CheckDuplicateName, so this
// must run after it.
int CItemBankInformationBriefForm::StoreValues(const QString& fileNameFailure) {
    itemBank_->SetDescription(description_);
    // Only a new item bank gets a generated file name: a unique "I"-prefixed .MDB path in its
    // folder under the data folder.
    if (newItemBank_) {
        CUniqueFileName names;
        names.SetPrefix(QStringLiteral("I"));
        names.SetExtension(QStringLiteral(".MDB"));
        QString folder = dataFolder_ + itemBank_->GetPath();
        names.SetDirectory(folder);
        QString path = names.MakeUniquePath();
        if (path.isEmpty()) {
            platform::Prompt().Ok(fileNameFailure);
            return kNoUniqueFileName;
        }
        // The stored path is kept relative. When it begins with the data folder (compared
        // case-insensitively), that prefix is cut, e.g. folder C:/Data/ and path C:/Data/B/I1.MDB
        // give B/I1.MDB.
        if (!dataFolder_.isEmpty() && path.startsWith(dataFolder_, Qt::CaseInsensitive))
            path.remove(0, dataFolder_.size());
        itemBank_->SetPath(path);
        itemBank_->SetBaseName(names.GetNameWithoutFirstChar());
    }
    itemBank_->SetPublicUse(publicReadAccess_ ? 1 : 0);
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        itemBank_->SetSecondaryUserId(slot, secondaryUsers_.GetChosenUserId(slot));
    itemBank_->SetLocked(lock_);
    return 1;
}

// Runs the brief form's stages in order: trim, the empty/quote/pipe checks, the duplicate check,
// then storing. Each stage returns its own status on refusal, so the later stages never run.
int CItemBankInformationBriefForm::Submit() {
    if (!itemBank_)
        return status::kInternalLogicError;
    // Trimming comes first, so leading or trailing spaces neither count toward the limit nor get
    // past the empty check.
    name_ = name_.trimmed();
    if (int refused = data_exchange::CheckName(
            name_, kMaxNameLength,
            {kEmptyNameMessage,
             kNameEmpty,
             {kSingleQuoteMessage, kNameCharacterRefused, kPipeMessage, kNamePipeRefused}});
        refused != 1)
        return refused;
    if (int duplicate = CheckDuplicateName(); duplicate != 1)
        return duplicate;
    return StoreValues(QStringLiteral("Error getting a unique file name for the item bank."));
}

// --- Full form -----------------------------------------------------------------------------------

int CItemBankInformationForm::CheckNameCharacters(const QString& name) {
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|.;{}");
    for (const QChar c : name) {
        if (kForbidden.contains(c)) {
            platform::Prompt().Ok(
                QStringLiteral("The character (%1) is not allowed in the item bank name. Please try again.")
                    .arg(c));
            return 0;
        }
    }
    return 1;
}

QString CItemBankInformationForm::GetAttributeLabel(int category) const {
    return GetSlot(attributeLabels_, category, QString());
}

const std::vector<CItemBankInformationForm::AttributeChoice>&
CItemBankInformationForm::GetAttributeChoices(int category) const {
    static const std::vector<AttributeChoice> kNone;
    // A category outside 1..8 gets a shared empty list instead of indexing out of range.
    return category >= 1 && category <= kCategoryCount ? attributeChoices_[category - 1] : kNone;
}

int CItemBankInformationForm::GetAttributeSelection(int category) const {
    return GetSlot(attributeSelections_, category, -1);
}

void CItemBankInformationForm::SetAttributeSelection(int category, int position) {
    const int count = static_cast<int>(GetAttributeChoices(category).size());
    if (position >= -1 && position < count)
        SetSlot(attributeSelections_, category, position);
}

void CItemBankInformationForm::Init() {
    if (!itemBank_)
        return;
    FillCommonValues();
    if (attributes_) {
        for (int category = 1; category <= kCategoryCount; ++category) {
            auto& choices = attributeChoices_[category - 1];
            // Choices and selections are reset for each category, so a second Init rebuilds them
            // instead of appending.
            choices.clear();
            attributeSelections_[category - 1] = -1;
            if (const CAttributeArray* list = attributes_->GetCategoryList(category)) {
                for (const CAttributeItem& entry : *list) {
                    // Selects the first entry whose index matches the record's stored index; later
                    // entries with the same index do not move it. With no match the category stays
                    // at -1.
                    if (entry.index == itemBank_->GetAttributeIndex(category) &&
                        attributeSelections_[category - 1] < 0)
                        attributeSelections_[category - 1] = static_cast<int>(choices.size());
                    choices.push_back({entry.text, entry.index});
                }
            }
            attributeLabels_[category - 1] = attributes_->GetLabel(category) + u':';
        }
    }
    // The owner gets the deleted-account notices. Anyone else sees the name read-only, the owner
    // controls disabled and OK off.
    if (IsOwner()) {
        NoteDeletedSecondaryUsers();
    } else {
        nameReadOnly_ = true;
        ownerControlsEnabled_ = false;
        okEnabled_ = false;
    }
    // The earlier-format notice and the 20-character limit apply only to a record that already has
    // a name, so a blank new record keeps the full limit.
    if (IsEarlierFormat() && !itemBank_->GetName().isEmpty()) {
        earlierFormatNotice_ = true;
        nameLimit_ = kEarlierFormatNameLength;
    }
}

void CItemBankInformationForm::NoteDeletedSecondaryUsers() {
    deletedSlots_.fill(false);
    // Without a user list no slot is marked and no notice is shown.
    if (!users_)
        return;
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
        const int id = itemBank_->GetSecondaryUserId(slot);
        // -1 marks an empty slot, and ids still found in the user list are kept; only the
        // remaining ids count as deleted.
        if (id == -1 || users_->ContainsId(id))
            continue;
        // The box shows "<None>"; the record keeps the account until OK stores the boxes, so
        // that Cancel leaves the item bank as it was.
        deletedSlots_[slot - 1] = true;
        platform::Prompt().Ok(
            QStringLiteral("Secondary user #%1 has been deleted by the Administrator\nand is no longer "
                           "associated to this item bank.\nPlease verify the new secondary user setting "
                           "and\nsave the new item bank information.\n")
                .arg(slot));
    }
}

// Sorts the earlier secondary users into two lists: those now set to none and those replaced by
// another account. Unchanged, previously empty and deleted slots are skipped, and with no change
// nothing is asked.
bool CItemBankInformationForm::ConfirmSecondaryUserChanges() const {
    QString resetList;
    QString changedList;
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot) {
        const int previous = itemBank_->GetSecondaryUserId(slot);
        const int chosen = secondaryUsers_.GetChosenUserId(slot);
        // A deleted account's slot was reset when the dialog opened, and the owner was told.
        if (previous == -1 || previous == chosen || deletedSlots_[slot - 1])
            continue;
        (chosen == -1 ? resetList : changedList) += u'\n' + AccountName(users_, previous);
    }
    if (resetList.isEmpty() && changedList.isEmpty())
        return true;
    QString question;
    if (!resetList.isEmpty())
        question += QStringLiteral("Resetting this secondary user will invalidate\nany test using this item "
                                   "bank.  Secondary user:") +
                    resetList;
    if (!resetList.isEmpty() && !changedList.isEmpty())
        question += u'\n';
    if (!changedList.isEmpty())
        question += QStringLiteral("Changing this secondary user will invalidate\nthe test using this item "
                                   "bank.  Secondary user:") +
                    changedList;
    question += QStringLiteral("\nDo you want to continue?");
    // Yes is the default answer, and any answer other than Yes counts as declined.
    return platform::Prompt().YesNo(question, platform::IDYES) == platform::IDYES;
}

int CItemBankInformationForm::Submit() {
    if (!itemBank_)
        return status::kInternalLogicError;
    name_ = name_.trimmed();
    if (int refused = data_exchange::CheckLength(name_, kMaxNameLength); refused != 1)
        return refused;
    // The earlier-format limit is checked before the empty test, e.g. a 25-character name in such
    // a file is refused with kEarlierFormatNameTooLong.
    if (IsEarlierFormat() && name_.size() > kEarlierFormatNameLength) {
        platform::Prompt().Ok(kEarlierFormatNameMessage);
        return kEarlierFormatNameTooLong;
    }
    if (name_.isEmpty()) {
        platform::Prompt().Ok(kEmptyNameMessage);
        return kNameEmpty;
    }
    if (CheckNameCharacters(name_) != 1)
        return kNameCharacterRefused;
    if (name_.contains(u'\'')) {
        platform::Prompt().Ok(kSingleQuoteMessage);
        return kNameCharacterRefused;
    }
    // The secondary-user question is asked only while Public Read Access is off; with it on,
    // secondary-user changes are stored without asking.
    if (!publicReadAccess_ && !ConfirmSecondaryUserChanges())
        return kDeclined;
    // Switching Public Read Access from on to off asks its own question, and No keeps the dialog
    // open.
    if (itemBank_->IsPublicUse() && !publicReadAccess_ &&
        platform::Prompt().YesNo(kPublicAccessQuestion, platform::IDYES) != platform::IDYES)
        return kDeclined;
    // The duplicate check comes after the questions, so a declined question never touches the
    // record's name.
    if (int duplicate = CheckDuplicateName(); duplicate != 1)
        return duplicate;
    if (int stored = StoreValues(QStringLiteral("Error getting a unique file name for item bank."));
        stored != 1)
        return stored;
    // Attributes are written last, only after StoreValues succeeded. A category left at -1 keeps
    // the record's existing index.
    for (int category = 1; category <= kCategoryCount; ++category) {
        const int position = attributeSelections_[category - 1];
        if (position >= 0)
            itemBank_->SetAttributeIndex(category, attributeChoices_[category - 1][position].index);
    }
    return 1;
}
