/*
 * Carries one instruction row plus run-time state. Slots 1..5 map into arrays through slot helpers
 * with a fallback value. Access state is recomputed from a user id. CopyFrom and Compare deal only
 * in stored columns, not run-time fields.
 */
#include "model/Instruction.h"

#include "platform/DateText.h"
#include "platform/Services.h"

int CInstruction::GetSecondaryUserId(int slot) const {
    return GetSlot(secondaryUserIds_, slot, -1);
}

void CInstruction::SetSecondaryUserId(int slot, int id) {
    SetSlot(secondaryUserIds_, slot, id);
}

QString CInstruction::GetSecondaryUserName(int slot) const {
    return GetSlot(secondaryUserNames_, slot, QString());
}

void CInstruction::SetSecondaryUserName(int slot, const QString& name) {
    SetSlot(secondaryUserNames_, slot, name);
}

void CInstruction::StampDates(int mask) {
    // Other mask bits are ignored; only dateUsed is stamped.
    if (mask & kDateUsed)
        dateUsed_ = platform::FormatDateText(platform::Clock().Now());
}

void CInstruction::SetBeginOnNewPage(bool flag) {
    SetFlagBit(maskMode_, 1u, flag);
}

void CInstruction::UpdateAccessState(int userId) {
    // Recomputed from the owner and secondary ids on each call, so it goes stale after either the
    // user or the owners change.
    accessState_ = OwnerAccessState(userId, primaryUserId_, secondaryUserIds_, kPublicAccess);
}

QString CInstruction::GetDisplayName(bool withPrefix) const {
    if (!withPrefix)
        return name_;
    // The prefix comes from the current access state, so UpdateAccessState has to run first for it
    // to match the user.
    return QStringLiteral("[%1] ").arg(AccessStatePrefix(accessState_)) + name_;
}

void CInstruction::SetRuntimeFlag(std::uint32_t bit, bool flag) {
    SetFlagBit(runtimeFlags_, bit, flag);
}

// Run-time fields, access state, secondary user names, reserved values and transfer action keep
// this object's own values.
void CInstruction::CopyFrom(const CInstruction& source) {
    name_ = source.name_;
    contents_ = source.contents_;
    id_ = source.id_;
    primaryUserId_ = source.primaryUserId_;
    secondaryUserIds_ = source.secondaryUserIds_;
    publicUse_ = source.publicUse_;
    maskMode_ = source.maskMode_;
    dateUsed_ = source.dateUsed_;
}

int CInstruction::Compare(const CInstruction& other) const {
    // Name and public flag decide identity; contents and owners are not compared.
    if (name_.compare(other.name_, Qt::CaseInsensitive) != 0 || publicUse_ != other.publicUse_)
        return kDifferent;
    if (platform::CompareDateText(dateUsed_, other.dateUsed_) != 0)
        return kDifferentDate;
    return kSame;
}
