/*
 * Implements the name, key and owner lookups of the record lists, built on FindFirst, which
 * returns the first element a predicate accepts. The duplicate-name checks exclude the tested
 * record by its key (id, objective, question or test index) rather than by address, so a copy
 * being edited is not counted as its own duplicate. Remap lookups follow a record's counterpart
 * link and return that record's id. The user list additionally counts live accounts and takes over
 * another list's records.
 */
#include "model/RecordLists.h"

#include "model/TextCompare.h"
#include "model/UserIds.h"

CInstruction* CInstructionArray::FindByName(const QString& text) const {
    return FindFirst([&text](const CInstruction& i) { return SameTextIgnoringCase(i.GetName(), text); });
}

CInstruction* CInstructionArray::FindOwnedByName(const QString& text) const {
    return FindFirst([&text](const CInstruction& i) {
        return i.IsPrimaryOwner() && SameTextIgnoringCase(i.GetName(), text);
    });
}

// The counterpart is checked as well as the instruction, because an instruction that was never
// carried over has no link and yields 0, like a missing index.
int CInstructionArray::GetRemapValue(int index) const {
    const CInstruction* instruction = FindByIndex(index);
    return instruction && instruction->GetCounterpart() ? instruction->GetCounterpart()->GetId() : 0;
}

// The id test keeps the record from matching itself; records of other owners may share a name.
bool CInstructionArray::IsDuplicateName(const CInstruction& instruction) const {
    return FindFirst([&instruction](const CInstruction& i) {
               return i.GetId() != instruction.GetId() &&
                      i.GetPrimaryUserId() == instruction.GetPrimaryUserId() &&
                      SameTextIgnoringCase(i.GetName(), instruction.GetName());
           }) != nullptr;
}

int CInstructionArray::UpdateAccessStates(int userId) {
    for (CInstruction& instruction : *this)
        instruction.UpdateAccessState(userId);
    return 1;
}

bool CObjectiveArray::IsDuplicateName(const CObjective& objective) const {
    return FindFirst([&objective](const CObjective& o) {
               return o.GetObjectiveIndex() != objective.GetObjectiveIndex() &&
                      SameTextIgnoringCase(o.GetName(), objective.GetName());
           }) != nullptr;
}

// n indexes the side index, not the list; its entry is the list position to fetch.
CQuestion* CQuestionArray::GetAtIndexPosition(int n) const {
    if (n < 0 || n >= static_cast<int>(sideIndex_.size()))
        return nullptr;
    return GetAt(sideIndex_[n]);
}

bool CQuestionArray::IsDuplicateName(const CQuestion& question) const {
    return FindFirst([&question](const CQuestion& q) {
               return q.GetQuestionIndex() != question.GetQuestionIndex() &&
                      SameTextIgnoringCase(q.GetName(), question.GetName());
           }) != nullptr;
}

void CQuestionArray::ClassifyAllLevels(const CDifficultyDiscriminationLevels& levels) {
    for (CQuestion& question : *this)
        question.ClassifyLevels(levels);
}

// Discards the order recorded by Add or the loaders; with three questions the index becomes 0, 1,
// 2, so entry n names the n-th question in list order.
void CQuestionArray::ResetSideIndex() {
    sideIndex_.clear();
    for (int i = 0; i < GetSize(); ++i)
        sideIndex_.push_back(i);
}

CItemBank* CItemBankArray::FindByName(const QString& text, int* position) const {
    return FindFirst([&text](const CItemBank& b) { return SameTextIgnoringCase(b.GetName(), text); },
                     position);
}

CItemBank* CItemBankArray::FindByNameAndOwner(const QString& text, int ownerId) const {
    return FindFirst([&](const CItemBank& b) {
        return b.GetPrimaryUserId() == ownerId && SameTextIgnoringCase(b.GetName(), text);
    });
}

int CItemBankArray::GetRemapValue(int bankIndex) const {
    const CItemBank* itemBank = FindByBankIndex(bankIndex);
    return itemBank && itemBank->GetCounterpart() ? itemBank->GetCounterpart()->GetId() : 0;
}

// Each level is searched only among loaded records, so a question whose bank or objective is not
// loaded is reported as absent.
CQuestion* CItemBankArray::FindQuestion(const CQuestion& question) const {
    const CItemBank* itemBank = FindByBankIndex(question.GetItemBankIndex());
    if (!itemBank)
        return nullptr;
    const CObjective* objective = itemBank->FindObjective(question.GetObjectiveIndex());
    if (!objective)
        return nullptr;
    return objective->GetQuestions().FindByIndex(question.GetQuestionIndex());
}

bool CItemBankArray::IsDuplicateName(const CItemBank& itemBank) const {
    return FindFirst([&itemBank](const CItemBank& b) {
               return b.GetId() != itemBank.GetId() && b.GetPrimaryUserId() == itemBank.GetPrimaryUserId() &&
                      SameTextIgnoringCase(b.GetName(), itemBank.GetName());
           }) != nullptr;
}

CTest* CTestArray::FindByName(const QString& text, int* position) const {
    return FindFirst([&text](const CTest& t) { return t.GetName() == text; }, position);
}

CTest* CTestArray::FindByPath(const QString& text, int* position) const {
    return FindFirst([&text](const CTest& t) { return t.GetPath() == text; }, position);
}

CTest* CTestArray::FindByNameAndOwner(const QString& text, int ownerId) const {
    return FindFirst([&](const CTest& t) {
        return t.GetPrimaryUserId() == ownerId && SameTextIgnoringCase(t.GetName(), text);
    });
}

bool CTestArray::IsDuplicateName(const CTest& test) const {
    return FindFirst([&test](const CTest& t) {
               return t.GetIndex() != test.GetIndex() && t.GetPrimaryUserId() == test.GetPrimaryUserId() &&
                      SameTextIgnoringCase(t.GetName(), test.GetName());
           }) != nullptr;
}

CUserInfo* CUserArray::FindById(int id) const {
    return FindFirst([id](const CUserInfo& u) { return u.GetUserId() == id; });
}

CUserInfo* CUserArray::FindByName(const QString& text) const {
    return FindFirst([&text](const CUserInfo& u) { return u.HasName(text); });
}

// The stored record is found by the given user's name, ignoring case, so the typed password is
// compared with that account's password even if the given record has a different id.
bool CUserArray::HasSamePassword(const CUserInfo& user) const {
    const CUserInfo* stored = FindByName(user.GetName());
    return stored && user.HasSamePasswordAs(*stored);
}

CUserInfo* CUserArray::FindMigratedUser(int id) const {
    const CUserInfo* user = FindById(id);
    return user ? user->GetCounterpart() : nullptr;
}

// Walks the list in order, skipping users marked deleted and the other records of a stored account
// (same id, neither 0 nor -1). A new account (-1) and the Administrator (0) are compared only with
// the users before them; every other account with all others.
bool CUserArray::IsDuplicateName(const CUserInfo& user) const {
    const int id = user.GetUserId();
    for (const CUserInfo& entry : *this) {
        if (entry.GetDeleted())
            continue;
        const int entryId = entry.GetUserId();
        // Example: list [Admin 0, Bob 5, bob -1 being added], testing the new record: no entry is
        // skipped here, Bob matches by name before the new record's own entry is reached, so the
        // result is true.
        if (entryId != user_id::kAdministrator && entryId != CUserInfo::kNewUserId && entryId == id)
            continue;
        // Reaching the tested record ends the walk, which limits new accounts and the
        // Administrator to earlier entries; a stored account's own entry was already skipped
        // above, so it is compared with every entry.
        if (&entry == &user)
            return false;
        if (entry.HasName(user.GetName()))
            return true;
    }
    return false;
}

int CUserArray::CountRemainingUsers() const {
    int count = 0;
    for (const CUserInfo& user : *this)
        if (!user.GetDeleted())
            ++count;
    return count;
}

void CUserArray::AppendAll(CUserArray&& other) {
    // Appending to the list being drained would refill it with each record it detaches, so the
    // loop would never end.
    if (&other == this)
        return;
    // Detaching from the front keeps the other list's order in this one.
    while (!other.IsEmpty())
        Append(other.DetachAt(0));
}
