/*
 * Holds the in-memory records of item banks and their objectives. Secondary users and attributes
 * sit in fixed arrays behind 1-based accessors; an index out of range reads as -1 and a write to
 * it is ignored. UpdateAccessState turns a user id into an access state. Dates are stamped from a
 * single clock reading, and the file name is cut from the stored path. Copies are split into
 * stored fields and run-time fields. Each item bank owns its objective list and each objective
 * owns its question list; the database and counterpart pointers are only held.
 */
#include "model/ItemBank.h"

#include "model/RecordLists.h"
#include "platform/DateText.h"
#include "platform/Services.h"

namespace {

// Slots and categories count from 1, so valid values are 1..count and callers index with slot - 1;
// 0 and negatives fail.
bool IsSlot(int slot, int count) {
    return slot >= 1 && slot <= count;
}

QString Now() {
    return platform::FormatDateText(platform::Clock().Now());
}

} // namespace

// The objective list is created here and lives as long as the object, so GetObjectives
// dereferences it without a null check.
CItemBank::CItemBank() : objectives_(std::make_unique<CObjectiveArray>()) {
    StampDates(kDateCreated | kDateAccessed | kDateModified);
}

CItemBank::~CItemBank() = default;

int CItemBank::GetSecondaryUserId(int slot) const {
    return IsSlot(slot, kSecondaryUserCount) ? secondaryUserIds_[slot - 1] : -1;
}

void CItemBank::SetSecondaryUserId(int slot, int id) {
    if (IsSlot(slot, kSecondaryUserCount))
        secondaryUserIds_[slot - 1] = id;
}

int CItemBank::GetAttributeIndex(int category) const {
    return IsSlot(category, kAttributeCount) ? attributes_[category - 1] : -1;
}

void CItemBank::SetAttributeIndex(int category, int index) {
    if (IsSlot(category, kAttributeCount))
        attributes_[category - 1] = index;
}

void CItemBank::SetLocked(bool locked) {
    // Only bit 0 changes and the other mask-mode bits are kept: mode 0x6 becomes 0x7 when locked
    // and 0x6 again when unlocked.
    maskMode_ = locked ? (maskMode_ | 1u) : (maskMode_ & ~1u);
}

CObjective* CItemBank::GetObjectiveAt(int i) const {
    return objectives_->GetAt(i);
}

CObjective* CItemBank::FindObjective(int objectiveIndex) const {
    return objectives_->FindByIndex(objectiveIndex);
}

void CItemBank::DeleteObjectives() {
    objectives_->RemoveAll();
}

void CItemBank::SetOpen(bool open, CMidItemBankEx* database) {
    // The flag is kept as a 0/1 byte, and the database pointer is stored as given without taking
    // ownership.
    isOpen_ = open ? 1 : 0;
    database_ = database;
}

void CItemBank::SetRuntimeFlag(std::uint32_t bit, bool flag) {
    runtimeFlags_ = flag ? (runtimeFlags_ | bit) : (runtimeFlags_ & ~bit);
}

void CItemBank::UpdateAccessState(int userId) {
    // Starting from no access means a user who matches none of the rules below ends with
    // kNoAccess, whatever the state was before.
    accessState_ = kNoAccess;
    // The owner is checked first, so an owner who is also listed as a secondary user still gets
    // primary access.
    if (userId == primaryUserId_) {
        accessState_ = kPrimaryAccess;
        return;
    }
    for (const int id : secondaryUserIds_) {
        // A free slot (-1) grants nobody access.
        if (id != -1 && id == userId) {
            accessState_ = kSecondaryAccess;
            return;
        }
    }
    // Public access is reached only by users who are neither owner nor secondary user; on a
    // non-public bank they keep no access.
    if (publicUse_)
        accessState_ = kPublicAccess;
}

QString CItemBank::GetDisplayName(bool withPrefix) const {
    return withPrefix ? QStringLiteral("[%1] %2").arg(GetAccessPrefix(), name_) : name_;
}

void CItemBank::StampDates(int mask) {
    // The time is read once, so every date the mask selects gets the same text; bit 0x08 selects
    // no date.
    const QString now = Now();
    if (mask & kDateCreated)
        dateCreated_ = now;
    if (mask & kDateAccessed)
        dateAccessed_ = now;
    if (mask & kDateModified)
        dateModified_ = now;
    if (mask & kDateLastDuplicated)
        dateLastDuplicated_ = now;
    if (mask & kDateLastAdded)
        dateLastAdded_ = now;
}

QString CItemBank::GetFileName() const {
    // Only a backslash separates folders: D:\Banks\B17 gives B17, and a path with forward slashes
    // only gives an empty name.
    const int slash = path_.lastIndexOf(u'\\');
    return slash < 0 ? QString() : path_.mid(slash + 1);
}

QString CItemBank::GetFileNameWithoutPrefix() const {
    // Continuing the example, B17 gives 17, while a one-character name such as B gives an empty
    // string.
    const QString file = GetFileName();
    return file.size() < 2 ? QString() : file.mid(1);
}

void CItemBank::CopyContentFields(const CItemBank& source) {
    description_ = source.description_;
    publicUse_ = source.publicUse_;
    objectiveCount_ = source.objectiveCount_;
    questionCount_ = source.questionCount_;
    secondaryUserIds_ = source.secondaryUserIds_;
    dateCreated_ = source.dateCreated_;
    dateModified_ = source.dateModified_;
    dateAccessed_ = source.dateAccessed_;
    attributes_ = source.attributes_;
    dateLastDuplicated_ = source.dateLastDuplicated_;
    dateLastAdded_ = source.dateLastAdded_;
    maskMode_ = source.maskMode_;
    reserved_ = source.reserved_;
}

void CItemBank::CopyFrom(const CItemBank& source, bool storedOnly) {
    // With storedOnly true, the target keeps its own open flag, list number, database pointer,
    // tree item and access state.
    name_ = source.name_;
    baseName_ = source.baseName_;
    path_ = source.path_;
    id_ = source.id_;
    primaryUserId_ = source.primaryUserId_;
    primaryLoginName_ = source.primaryLoginName_;
    password_ = source.password_;
    CopyContentFields(source);
    if (storedOnly)
        return;
    isOpen_ = source.isOpen_;
    listNumber_ = source.listNumber_;
    database_ = source.database_;
    treeItem_ = source.treeItem_;
    accessState_ = source.accessState_;
    runtimeWord2_ = source.runtimeWord2_;
    runtimeWord1_ = source.runtimeWord1_;
}

void CItemBank::CopyContentsFrom(const CItemBank& source) {
    CopyContentFields(source);
    // CopyContentFields never copies the password, so this line empties the target's own password.
    password_.clear();
}

CObjective::CObjective() : dateCreated_(Now()), questions_(std::make_unique<CQuestionArray>()) {}

CObjective::~CObjective() = default;

void CObjective::SetItemBankId(int id) {
    // The id is passed to the question list at once, so the questions carry the same item-bank id
    // as their objective.
    itemBankId_ = id;
    questions_->SetItemBankId(id);
}

void CObjective::CopyFrom(const CObjective& source, bool storedOnly) {
    name_ = source.name_;
    description_ = source.description_;
    objectiveIndex_ = source.objectiveIndex_;
    questionCount_ = source.questionCount_;
    mastery_ = source.mastery_;
    dateCreated_ = source.dateCreated_;
    if (storedOnly)
        return;
    // Here the item-bank id counts as run-time: a stored-only copy leaves the target attached to
    // its own item bank.
    itemBankId_ = source.itemBankId_;
    listNumber_ = source.listNumber_;
    treeItem_ = source.treeItem_;
    state_ = source.state_;
    runtimeWord_ = source.runtimeWord_;
}
