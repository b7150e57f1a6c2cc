#pragma once

#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/OwningArray.h"
#include "model/Question.h"
#include "model/Test.h"
#include "model/UserInfo.h"

#include <QString>
#include <memory>
#include <vector>

class CDifficultyDiscriminationLevels;

// The key and the list number of each kind of record, as the lists below use them. A question's
// list number (its 1-based place in the order the tree shows) is its link value.
namespace record_list {
inline int KeyOf(const CInstruction& r) {
    return r.GetId();
}
inline int KeyOf(const CItemBank& r) {
    return r.GetId();
}
inline int KeyOf(const CObjective& r) {
    return r.GetObjectiveIndex();
}
inline int KeyOf(const CQuestion& r) {
    return r.GetQuestionIndex();
}
inline int KeyOf(const CTest& r) {
    return r.GetIndex();
}
inline int ListNumberOf(const CQuestion& r) {
    return r.GetLinkValue();
}
inline void SetListNumberOf(CQuestion& r, int n) {
    r.SetLinkValue(n);
}
template <typename T>
int ListNumberOf(const T& r) {
    return r.GetListNumber();
}
template <typename T>
void SetListNumberOf(T& r, int n) {
    r.SetListNumber(n);
}
} // namespace record_list

// Status of Remove when no element has the record's key.
inline constexpr int kRecordNotInList = 1000;

// An owning list of records with a side index: one entry per record appended with Add (its list
// number minus 1), or values the loaders append themselves, recording the place each record has in
// the order the user sees.
template <typename T>
class CIndexedArray : public COwningArray<T> {
public:
    // Appends the record's list number minus 1 to the side index and the record to the list;
    // returns its position (-1 for no record).
    int Add(std::unique_ptr<T> record) {
        if (!record)
            return -1;
        sideIndex_.push_back(record_list::ListNumberOf(*record) - 1);
        return this->Append(std::move(record));
    }
    // Appends a value to the side index and returns its position there.
    int AppendToSideIndex(int value) {
        sideIndex_.push_back(value);
        return static_cast<int>(sideIndex_.size()) - 1;
    }
    void ClearSideIndex() { sideIndex_.clear(); }
    const std::vector<int>& GetSideIndex() const { return sideIndex_; }
    // Sets every record's list number to -1; 1.
    int ResetListNumbers() {
        for (T& record : *this)
            record_list::SetListNumberOf(record, -1);
        return 1;
    }
    // The record with that key and its position (-1 when none).
    T* FindByKey(int key, int* position = nullptr) const {
        return this->FindFirst([key](const T& r) { return record_list::KeyOf(r) == key; }, position);
    }

protected:
    enum class SideEntry {
        SamePosition, // the side index runs beside the list: drop the entry at the record's position
        ByValue,      // the side index holds list positions: drop the entry naming the position
    };

    // Removes and deletes the element with the record's key and one side-index entry; 1, or
    // kRecordNotInList when no element has the key.
    int RemoveByKey(int key, SideEntry entry) {
        int position = -1;
        FindByKey(key, &position);
        if (position < 0)
            return kRecordNotInList;
        this->RemoveAt(position);
        if (entry == SideEntry::SamePosition) {
            if (position < static_cast<int>(sideIndex_.size()))
                sideIndex_.erase(sideIndex_.begin() + position);
            return 1;
        }
        for (auto it = sideIndex_.begin(); it != sideIndex_.end(); ++it) {
            if (*it == position) {
                sideIndex_.erase(it);
                break;
            }
        }
        // The records after the removed one moved up one place.
        for (int& value : sideIndex_)
            if (value > position)
                --value;
        return 1;
    }

    // Deletes every record and empties the side index.
    void RemoveAllAndSideIndex() {
        this->RemoveAll();
        sideIndex_.clear();
    }

    std::vector<int> sideIndex_;
};

// The logged-in user's instructions.
class CInstructionArray : public CIndexedArray<CInstruction> {
public:
    CInstruction* FindByIndex(int index, int* position = nullptr) const { return FindByKey(index, position); }
    // The first instruction with that name, ignoring case.
    CInstruction* FindByName(const QString& text) const;
    // The first instruction with that name that the user owns (access state 1).
    CInstruction* FindOwnedByName(const QString& text) const;
    // The index of the record a migration carried the instruction with that index into; 0 when
    // there is no such instruction or link.
    int GetRemapValue(int index) const;
    // Another instruction (other index) with the same name, ignoring case, and the same owner.
    bool IsDuplicateName(const CInstruction& instruction) const;
    // Computes every instruction's access state for the user; 1.
    int UpdateAccessStates(int userId);
    int Remove(const CInstruction& instruction) {
        return RemoveByKey(instruction.GetId(), SideEntry::SamePosition);
    }
};

// The objectives of an item bank.
class CObjectiveArray : public CIndexedArray<CObjective> {
public:
    CObjective* FindByIndex(int index, int* position = nullptr) const { return FindByKey(index, position); }
    // Another objective (other objective index) with the same name, ignoring case.
    bool IsDuplicateName(const CObjective& objective) const;
    int Remove(const CObjective& objective) {
        return RemoveByKey(objective.GetObjectiveIndex(), SideEntry::SamePosition);
    }
    void RemoveAllKeepIndex() { RemoveAllAndSideIndex(); }
};

// The questions of an objective, with the id of the item bank that holds them.
class CQuestionArray : public CIndexedArray<CQuestion> {
public:
    int GetItemBankId() const { return itemBankId_; }
    void SetItemBankId(int id) { itemBankId_ = id; }

    CQuestion* FindByIndex(int index, int* position = nullptr) const { return FindByKey(index, position); }
    // The question at the list position held by side-index entry n; null when there is no such
    // entry or position.
    CQuestion* GetAtIndexPosition(int n) const;
    // Another question (other question index) with the same name, ignoring case.
    bool IsDuplicateName(const CQuestion& question) const;
    // Classifies every question's difficulty and discrimination levels.
    void ClassifyAllLevels(const CDifficultyDiscriminationLevels& levels);
    // The side index becomes 0, 1, ..., count - 1.
    void ResetSideIndex();
    int Remove(const CQuestion& question) {
        return RemoveByKey(question.GetQuestionIndex(), SideEntry::ByValue);
    }
    void RemoveAllKeepIndex() { RemoveAllAndSideIndex(); }

private:
    int itemBankId_ = 0;
};

// The logged-in user's item banks.
class CItemBankArray : public CIndexedArray<CItemBank> {
public:
    CItemBank* FindByBankIndex(int index, int* position = nullptr) const {
        return FindByKey(index, position);
    }
    // The first item bank with that name, ignoring case.
    CItemBank* FindByName(const QString& text, int* position = nullptr) const;
    CItemBank* FindByNameAndOwner(const QString& text, int ownerId) const;
    // The id of the record a migration carried the item bank with that index into; 0 when there
    // is no such item bank or link.
    int GetRemapValue(int bankIndex) const;
    // The question with the given one's item-bank, objective and question indexes, among the
    // questions loaded in the list's item banks; null when any step finds nothing.
    CQuestion* FindQuestion(const CQuestion& question) const;
    // Another item bank (other index) with the same name, ignoring case, and the same owner.
    bool IsDuplicateName(const CItemBank& itemBank) const;
    int Remove(const CItemBank& itemBank) { return RemoveByKey(itemBank.GetId(), SideEntry::ByValue); }
};

// The logged-in user's tests.
class CTestArray : public CIndexedArray<CTest> {
public:
    CTest* FindByIndex(int index, int* position = nullptr) const { return FindByKey(index, position); }
    // The first test with exactly that name (letter case counts).
    CTest* FindByName(const QString& text, int* position = nullptr) const;
    // The first test with exactly that file path (letter case counts).
    CTest* FindByPath(const QString& text, int* position = nullptr) const;
    // The test with that name (ignoring case) and owner.
    CTest* FindByNameAndOwner(const QString& text, int ownerId) const;
    // Another test (other index) with the same name, ignoring case, and the same owner.
    bool IsDuplicateName(const CTest& test) const;
    int Remove(const CTest& test) { return RemoveByKey(test.GetIndex(), SideEntry::SamePosition); }
};

// The user accounts.
class CUserArray : public COwningArray<CUserInfo> {
public:
    int Add(std::unique_ptr<CUserInfo> user) { return Append(std::move(user)); }
    CUserInfo* FindById(int id) const;
    // The first user with that name, ignoring case.
    CUserInfo* FindByName(const QString& text) const;
    bool ContainsId(int id) const { return FindById(id) != nullptr; }
    // A user of the given user's name exists and the given user's typed password matches its
    // stored one.
    bool HasSamePassword(const CUserInfo& user) const;
    // The record of the current installation that the user with that (previous) id was carried
    // into; null when there is none.
    CUserInfo* FindMigratedUser(int id) const;
    // True when a live user with the same name (ignoring case) comes before the tested record, or
    // anywhere for a stored account not in the list (see the definition).
    bool IsDuplicateName(const CUserInfo& user) const;
    // The users whose deleted mark is clear.
    int CountRemainingUsers() const;
    // Takes every record of the other list over, leaving it empty.
    void AppendAll(CUserArray&& other);
    // 1 when the record was in the list (it is removed and deleted), else 0.
    int Remove(const CUserInfo* user) { return RemoveElement(user) ? 1 : 0; }
};
