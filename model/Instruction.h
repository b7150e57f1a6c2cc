#pragma once

#include "model/AccessState.h"

#include <QString>
#include <array>
#include <cstdint>

// A shared rich-text passage (directions for a group of questions) that tests place between their
// questions: one row of the main database's instruction table with the logged-in user's access to
// it and a few run-time fields.
class CInstruction {
public:
    // Date-stamp mask bit of dateUsed.
    static constexpr int kDateUsed = 0x02;

    // What the backup or restore of instructions does with this one.
    static constexpr int kTransferSkip = 0;
    static constexpr int kTransferAdd = 1;
    static constexpr int kTransferReplace = 2;

    // Results of Compare.
    static constexpr int kSame = 0;
    static constexpr int kDifferentDate = 1;
    static constexpr int kDifferent = 2;

    CInstruction() = default;

    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    const QString& GetContents() const { return contents_; }
    void SetContents(const QString& contents) { contents_ = contents; }
    int GetId() const { return id_; }
    void SetId(int id) { id_ = id; }
    int GetPrimaryUserId() const { return primaryUserId_; }
    void SetPrimaryUserId(int id) { primaryUserId_ = id; }
    // Secondary users 1..5; -1 for any other slot (a write to one is ignored).
    int GetSecondaryUserId(int slot) const;
    void SetSecondaryUserId(int slot, int id);
    const std::array<int, kSecondaryUserCount>& GetSecondaryUserIds() const { return secondaryUserIds_; }
    bool IsPublicUse() const { return publicUse_ != 0; }
    void SetPublicUse(int flag) { publicUse_ = flag != 0 ? 1 : 0; }
    const QString& GetDateUsed() const { return dateUsed_; }
    void SetDateUsed(const QString& date) { dateUsed_ = date; }
    bool HasDateUsed() const { return !dateUsed_.isEmpty(); }
    std::uint32_t GetMaskMode() const { return maskMode_; }
    void SetMaskMode(std::uint32_t mode) { maskMode_ = mode; }
    // User names of the secondary users while the instruction travels through a backup file;
    // slot 1..5 (the first is the stored column csReserved). Empty for any other slot.
    QString GetSecondaryUserName(int slot) const;
    void SetSecondaryUserName(int slot, const QString& name);
    int GetReserved1() const { return reserved1_; }
    void SetReserved1(int value) { reserved1_ = value; }
    int GetReserved2() const { return reserved2_; }
    void SetReserved2(int value) { reserved2_ = value; }

    int GetListNumber() const { return listNumber_; }
    void SetListNumber(int number) { listNumber_ = number; }
    TreeItemHandle GetTreeItem() const { return treeItem_; }
    void SetTreeItem(TreeItemHandle item) { treeItem_ = item; }
    int GetRuntimeWord1() const { return runtimeWord1_; }
    void SetRuntimeWord1(int value) { runtimeWord1_ = value; }
    int GetRuntimeWord2() const { return runtimeWord2_; }
    void SetRuntimeWord2(int value) { runtimeWord2_ = value; }
    int GetRuntimeWord3() const { return runtimeWord3_; }
    void SetRuntimeWord3(int value) { runtimeWord3_ = value; }
    int GetUsageWord() const { return usageWord_; }
    void SetUsageWord(int value) { usageWord_ = value; }
    // Run-time mark: the test question list is editing the instruction of its open test (set by
    // that caller around the edit, never stored).
    bool IsOpenedFromTest() const { return openedFromTest_; }
    void SetOpenedFromTest(bool flag) { openedFromTest_ = flag; }

    // Writes the current local time into dateUsed when the mask has kDateUsed.
    void StampDates(int mask);
    // Empties the contents once the caller is done with the text; the row keeps it.
    void ReleaseContents() { contents_.clear(); }

    // Bit 0 of maskMode: "Begin On New Page".
    bool IsBeginOnNewPage() const { return (maskMode_ & 1u) != 0; }
    void SetBeginOnNewPage(bool flag);

    // 1 owner, 2 secondary user, 0 otherwise (public instructions have no state of their own).
    void UpdateAccessState(int userId);
    int GetAccessState() const { return accessState_; }
    void SetAccessState(int state) { accessState_ = state; }
    bool IsPrimaryOwner() const { return accessState_ == kPrimaryAccess; }
    bool HasNoOwnerAccess() const { return accessState_ == kPublicAccess; }
    // "[PR] Directions" with the flag set, else the name.
    QString GetDisplayName(bool withPrefix) const;

    bool IsTransferSkipped() const { return transferAction_ == kTransferSkip; }
    bool IsTransferAdd() const { return transferAction_ == kTransferAdd; }
    bool IsTransferReplace() const { return transferAction_ == kTransferReplace; }
    void SetTransferAdd(bool flag) { transferAction_ = flag ? kTransferAdd : kTransferSkip; }
    void SetTransferReplace(bool flag) { transferAction_ = flag ? kTransferReplace : kTransferSkip; }

    // Run-time flags: the row must still be written back to the main database (0x04); the
    // instruction is left out of the migration (0x08).
    void SetPendingMainUpdate(bool flag) { SetRuntimeFlag(kPendingMainUpdate, flag); }
    bool IsPendingMainUpdate() const { return (runtimeFlags_ & kPendingMainUpdate) != 0; }
    void SetSkippedInMigration(bool flag) { SetRuntimeFlag(kSkippedInMigration, flag); }
    bool IsSkippedInMigration() const { return (runtimeFlags_ & kSkippedInMigration) != 0; }

    // During a migration: the record of the current installation that this one was carried into.
    CInstruction* GetCounterpart() const { return counterpart_; }
    void SetCounterpart(CInstruction* counterpart) { counterpart_ = counterpart; }

    // Copies name, contents, id, owner, secondary users, public flag, maskMode and dateUsed.
    void CopyFrom(const CInstruction& source);
    // kDifferent when the names (ignoring case) or the public flags differ, else kDifferentDate
    // when the dates used name different moments, else kSame.
    int Compare(const CInstruction& other) const;

private:
    static constexpr std::uint32_t kPendingMainUpdate = 0x04;
    static constexpr std::uint32_t kSkippedInMigration = 0x08;

    void SetRuntimeFlag(std::uint32_t bit, bool flag);

    QString name_;
    QString contents_;
    int id_ = 0;
    int primaryUserId_ = -1;
    std::array<int, kSecondaryUserCount> secondaryUserIds_{-1, -1, -1, -1, -1};
    std::uint8_t publicUse_ = 0;
    QString dateUsed_;
    std::uint32_t maskMode_ = 0;
    std::array<QString, kSecondaryUserCount> secondaryUserNames_;
    int reserved1_ = 0;
    int reserved2_ = 0;
    int listNumber_ = -1;
    TreeItemHandle treeItem_ = 0;
    int runtimeWord1_ = 1;
    int runtimeWord2_ = 1;
    int accessState_ = kPublicAccess;
    int usageWord_ = 0;
    int runtimeWord3_ = 0;
    std::uint32_t runtimeFlags_ = 0;
    bool openedFromTest_ = false;
    int transferAction_ = kTransferSkip;
    CInstruction* counterpart_ = nullptr; // not owned
};
