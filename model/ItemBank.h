#pragma once

#include "model/AccessState.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class CMidItemBankEx;
class CObjectiveArray;
class CObjective;
class CQuestionArray;

// One item bank: its row in the main database's item-bank list and in the item bank's own
// information table, the logged-in user's access to it, its objectives, and while it is open the
// item-bank database object through which they are read and written (owned by the system object).
class CItemBank {
public:
    static constexpr int kAttributeCount = 8;
    static constexpr int kCurrentFormat = 6; // the reserved word of item banks of this version

    // Date-stamp mask bits.
    static constexpr int kDateCreated = 0x01;
    static constexpr int kDateAccessed = 0x02;
    static constexpr int kDateModified = 0x04;
    static constexpr int kDateLastDuplicated = 0x10;
    static constexpr int kDateLastAdded = 0x20;

    // Stamps the three dates with one current time; the objective list is empty.
    CItemBank();
    virtual ~CItemBank();
    CItemBank(const CItemBank&) = delete;
    CItemBank& operator=(const CItemBank&) = delete;

    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    const QString& GetBaseName() const { return baseName_; }
    void SetBaseName(const QString& name) { baseName_ = name; }
    const QString& GetDescription() const { return description_; }
    void SetDescription(const QString& text) { description_ = text; }
    // Full path of the item-bank file in the stored form.
    const QString& GetPath() const { return path_; }
    void SetPath(const QString& path) { path_ = path; }
    bool IsPublicUse() const { return publicUse_ != 0; }
    int GetPublicUse() const { return publicUse_; }
    void SetPublicUse(int flag) { publicUse_ = flag != 0 ? 1 : 0; }
    int GetId() const { return id_; }
    void SetId(int id) { id_ = id; }
    int GetObjectiveCount() const { return objectiveCount_; }
    void SetObjectiveCount(int count) { objectiveCount_ = count; }
    // +1 when an objective is created, -1 when one is deleted.
    void AddToObjectiveCount(int delta) { objectiveCount_ += delta; }
    int GetQuestionCount() const { return questionCount_; }
    void SetQuestionCount(int count) { questionCount_ = count; }
    int GetPrimaryUserId() const { return primaryUserId_; }
    void SetPrimaryUserId(int id) { primaryUserId_ = id; }
    // Secondary users 1..5 (-1 = none); -1 for any other slot, where a write is ignored.
    int GetSecondaryUserId(int slot) const;
    void SetSecondaryUserId(int slot, int id);
    const QString& GetPrimaryLoginName() const { return primaryLoginName_; }
    void SetPrimaryLoginName(const QString& name) { primaryLoginName_ = name; }
    // The protection of a backup copy in its stored form; empty = none.
    const QString& GetPassword() const { return password_; }
    void SetPassword(const QString& password) { password_ = password; }
    bool HasPassword() const { return !password_.isEmpty(); }
    const QString& GetDateCreated() const { return dateCreated_; }
    void SetDateCreated(const QString& date) { dateCreated_ = date; }
    const QString& GetDateModified() const { return dateModified_; }
    void SetDateModified(const QString& date) { dateModified_ = date; }
    const QString& GetDateAccessed() const { return dateAccessed_; }
    void SetDateAccessed(const QString& date) { dateAccessed_ = date; }
    // The chosen entry of attribute category 1..8 (0 = none); -1 for any other category, where a
    // write is ignored.
    int GetAttributeIndex(int category) const;
    void SetAttributeIndex(int category, int index);
    const QString& GetDateLastDuplicated() const { return dateLastDuplicated_; }
    void SetDateLastDuplicated(const QString& date) { dateLastDuplicated_ = date; }
    const QString& GetDateLastAdded() const { return dateLastAdded_; }
    void SetDateLastAdded(const QString& date) { dateLastAdded_ = date; }
    std::uint32_t GetMaskMode() const { return maskMode_; }
    void SetMaskMode(std::uint32_t mode) { maskMode_ = mode; }
    // Bit 0 of maskMode: locked item banks cannot be edited.
    bool IsLocked() const { return (maskMode_ & 1u) != 0; }
    void SetLocked(bool locked);
    int GetReserved() const { return reserved_; }
    void SetReserved(int value) { reserved_ = value; }

    CObjectiveArray& GetObjectives() { return *objectives_; }
    const CObjectiveArray& GetObjectives() const { return *objectives_; }
    // Null when i is outside the list.
    CObjective* GetObjectiveAt(int i) const;
    // The first objective with that objective index; null when none.
    CObjective* FindObjective(int objectiveIndex) const;
    // Deletes every objective (and their questions) and empties the list.
    void DeleteObjectives();

    bool IsOpen() const { return isOpen_ != 0; }
    // Stores the open flag with the database object that serves the open item bank (null when
    // closed).
    void SetOpen(bool open, CMidItemBankEx* database);
    CMidItemBankEx* GetDatabase() const { return database_; }
    int GetListNumber() const { return listNumber_; }
    void SetListNumber(int number) { listNumber_ = number; }
    TreeItemHandle GetTreeItem() const { return treeItem_; }
    void SetTreeItem(TreeItemHandle item) { treeItem_ = item; }
    int GetRuntimeWord1() const { return runtimeWord1_; }
    void SetRuntimeWord1(int value) { runtimeWord1_ = value; }
    int GetRuntimeWord2() const { return runtimeWord2_; }
    void SetRuntimeWord2(int value) { runtimeWord2_ = value; }

    // Run-time flags: the main-database row must still be written (0x04); the item bank is left
    // out of the migration (0x08).
    void SetPendingMainUpdate(bool flag) { SetRuntimeFlag(kPendingMainUpdate, flag); }
    bool IsPendingMainUpdate() const { return (runtimeFlags_ & kPendingMainUpdate) != 0; }
    void SetSkippedInMigration(bool flag) { SetRuntimeFlag(kSkippedInMigration, flag); }
    bool IsSkippedInMigration() const { return (runtimeFlags_ & kSkippedInMigration) != 0; }

    // During a migration: the record of the current installation that this one was carried into.
    CItemBank* GetCounterpart() const { return counterpart_; }
    void SetCounterpart(CItemBank* counterpart) { counterpart_ = counterpart; }

    // -1, then 1 for the owner, 2 for a secondary user, 0 for anybody when the item bank is public.
    void UpdateAccessState(int userId);
    int GetAccessState() const { return accessState_; }
    void SetAccessState(int state) { accessState_ = state; }
    bool IsPrimaryOwner() const { return accessState_ == kPrimaryAccess; }
    bool IsSecondaryUser() const { return accessState_ == kSecondaryAccess; }
    bool IsPublicAccess() const { return accessState_ == kPublicAccess; }
    // "PR", "SE", "PB" or "XX".
    QString GetAccessPrefix() const { return AccessStatePrefix(accessState_); }
    // "[PB] Science" with the flag, else "Science".
    QString GetDisplayName(bool withPrefix) const;

    // Writes the current local time into the dates the mask selects.
    void StampDates(int mask);

    // The path's part after its last backslash; empty without one.
    QString GetFileName() const;
    // That part without its first character (the item bank's file number); empty without a
    // backslash or when the part is shorter than two characters.
    QString GetFileNameWithoutPrefix() const;

    // Copies the stored fields, and with storedOnly false the run-time fields too (not the
    // objectives, the run-time flags or the migration link).
    void CopyFrom(const CItemBank& source, bool storedOnly);
    // Takes the contents of a restored copy: everything but the identity (name, base name, path,
    // id, owner and owner name); the password is emptied.
    void CopyContentsFrom(const CItemBank& source);

private:
    static constexpr std::uint32_t kPendingMainUpdate = 0x04;
    static constexpr std::uint32_t kSkippedInMigration = 0x08;

    void SetRuntimeFlag(std::uint32_t bit, bool flag);
    // The stored fields other than the identity (name, base name, path, id, owner, owner name)
    // and the password.
    void CopyContentFields(const CItemBank& source);

    QString name_;
    QString baseName_;
    QString description_;
    QString path_;
    int publicUse_ = 0;
    int id_ = 0;
    int objectiveCount_ = 0;
    int questionCount_ = 0;
    int primaryUserId_ = 0;
    std::array<int, kSecondaryUserCount> secondaryUserIds_{-1, -1, -1, -1, -1};
    QString primaryLoginName_;
    QString password_;
    QString dateCreated_;
    QString dateModified_;
    QString dateAccessed_;
    std::array<int, kAttributeCount> attributes_{};
    QString dateLastDuplicated_;
    QString dateLastAdded_;
    std::uint32_t maskMode_ = 0;
    int reserved_ = kCurrentFormat;
    std::unique_ptr<CObjectiveArray> objectives_;
    std::uint8_t isOpen_ = 0;
    int listNumber_ = 0;
    CMidItemBankEx* database_ = nullptr; // not owned
    TreeItemHandle treeItem_ = 0;
    int accessState_ = kPublicAccess;
    int runtimeWord1_ = 0;
    int runtimeWord2_ = 0;
    std::uint32_t runtimeFlags_ = 0;
    CItemBank* counterpart_ = nullptr; // not owned
};

// One objective of an item bank and the questions loaded for it.
class CObjective {
public:
    CObjective();
    virtual ~CObjective();
    CObjective(const CObjective&) = delete;
    CObjective& operator=(const CObjective&) = delete;

    const QString& GetName() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    const QString& GetDescription() const { return description_; }
    void SetDescription(const QString& text) { description_ = text; }
    int GetItemBankId() const { return itemBankId_; }
    // Stores the id here and in the question list, which passes it on to its questions.
    void SetItemBankId(int id);
    int GetObjectiveIndex() const { return objectiveIndex_; }
    void SetObjectiveIndex(int index) { objectiveIndex_ = index; }
    int GetQuestionCount() const { return questionCount_; }
    void SetQuestionCount(int count) { questionCount_ = count; }
    int GetMastery() const { return mastery_; }
    void SetMastery(int percent) { mastery_ = percent; }
    const QString& GetDateCreated() const { return dateCreated_; }
    void SetDateCreated(const QString& date) { dateCreated_ = date; }
    // The last question id handed out in the objective; -1 when none is recorded.
    int GetLastQuestionIndex() const { return lastQuestionIndex_; }
    void SetLastQuestionIndex(int index) { lastQuestionIndex_ = index; }

    CQuestionArray& GetQuestions() { return *questions_; }
    const CQuestionArray& GetQuestions() const { return *questions_; }

    int GetListNumber() const { return listNumber_; }
    void SetListNumber(int number) { listNumber_ = number; }
    TreeItemHandle GetTreeItem() const { return treeItem_; }
    void SetTreeItem(TreeItemHandle item) { treeItem_ = item; }
    // 1: the objective may be edited (and deleted from the tree).
    int GetState() const { return state_; }
    void SetState(int state) { state_ = state; }
    bool IsEditable() const { return state_ == 1; }
    int GetRuntimeWord() const { return runtimeWord_; }
    void SetRuntimeWord(int value) { runtimeWord_ = value; }

    // Copies the stored fields, and with storedOnly false the item-bank id and the run-time fields
    // too; never the questions.
    void CopyFrom(const CObjective& source, bool storedOnly);

private:
    QString name_;
    QString description_;
    int itemBankId_ = 0;
    int objectiveIndex_ = 0;
    int questionCount_ = 0;
    int mastery_ = 0;
    QString dateCreated_;
    int lastQuestionIndex_ = 0;
    std::unique_ptr<CQuestionArray> questions_;
    int listNumber_ = 0;
    TreeItemHandle treeItem_ = 0;
    int state_ = 1;
    int runtimeWord_ = 0;
};
