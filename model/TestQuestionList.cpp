/*
 * Owns a test's entries in list order, keeping each entry's list number equal to its 1-based
 * position and numberIndex_ as the matching position map. Adding or removing entries drops the
 * keyword-sorted index, so BuildKeywordIndex must run again before GetByKeywordOrder returns
 * anything. For versions, BuildPositionEntries hands the scramble engine the entries in version-A
 * order. The drawn results come back through ApplyQuestionOrders for entry positions and through
 * ApplyAnswerOrders for answer arrangements. The list also checks and assigns user access across
 * its entries.
 */
#include "model/TestQuestionList.h"

#include "model/IndexPairArray.h"
#include "model/Question.h"
#include "model/VersionPosition.h"

#include <algorithm>

namespace {

// Used by the duplicate searches below, so names differing only in letter case, such as "Ohm" and
// "OHM", count as the same.
bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

CTestQuestionList::CTestQuestionList() = default;

CTestQuestionList::~CTestQuestionList() = default;

CTestQuestion* CTestQuestionList::GetAt(int position) const {
    if (position < 0 || position >= GetSize())
        return nullptr;
    return entries_[static_cast<std::size_t>(position)].get();
}

// A null entry returns 0 and changes nothing. A position of -1 or one at or past the end appends
// the entry, keeping list number count+1 and adding one map slot. Any other position inserts and
// renumbers everything. For example, with three entries, Add at 1 gives the new entry list number
// 2, and the old second and third entries become 3 and 4.
int CTestQuestionList::Add(std::unique_ptr<CTestQuestion> entry, int position) {
    if (!entry)
        return 0;
    keywordIndex_.reset();
    const int count = GetSize();
    entry->SetListNumber(count + 1);
    if (position < 0 || position >= count) {
        entries_.push_back(std::move(entry));
        numberIndex_.push_back(static_cast<std::uint32_t>(count));
        return 1;
    }
    entries_.insert(entries_.begin() + position, std::move(entry));
    Renumber();
    return 1;
}

// Matches by item bank, objective and question index, not by object, so it removes the first entry
// carrying those ids. Returns kEntryNotFound when none matches.
int CTestQuestionList::Remove(const CTestQuestion& entry) {
    int position = -1;
    if (!FindByIds(entry.GetItemBankId(), entry.GetObjectiveId(), entry.GetQuestionIndex(), position))
        return kEntryNotFound;
    keywordIndex_.reset();
    entries_.erase(entries_.begin() + position);
    Renumber();
    return 1;
}

// Hands ownership of every entry to the caller and leaves the list empty; DeleteAll drops the
// returned vector, which destroys the entries.
std::vector<std::unique_ptr<CTestQuestion>> CTestQuestionList::DetachAll() {
    keywordIndex_.reset();
    numberIndex_.clear();
    return std::exchange(entries_, {});
}

void CTestQuestionList::DeleteAll() {
    DetachAll();
}

// Restores the invariant after an insert or erase: list numbers run 1..n in vector order, and the
// map is the identity.
void CTestQuestionList::Renumber() {
    numberIndex_.resize(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entries_[i]->SetListNumber(static_cast<int>(i) + 1);
        numberIndex_[i] = static_cast<std::uint32_t>(i);
    }
}

// Returns the first match, with position set to its index, or null with position -1.
CTestQuestion* CTestQuestionList::FindByIds(int itemBankId, int objectiveId, int questionIndex,
                                            int& position) const {
    for (int i = 0; i < GetSize(); ++i) {
        CTestQuestion* entry = GetAt(i);
        if (entry->GetItemBankId() == itemBankId && entry->GetObjectiveId() == objectiveId &&
            entry->GetQuestionIndex() == questionIndex) {
            position = i;
            return entry;
        }
    }
    position = -1;
    return nullptr;
}

// Ignores the question index, unlike FindByIds. ContainsTestQuestion below uses the same test and
// also requires the same primary user.
CTestQuestion* CTestQuestionList::FindSameEntry(const CTestQuestion& entry) const {
    for (const auto& candidate : entries_) {
        if (candidate->GetType() == entry.GetType() && SameName(candidate->GetName(), entry.GetName()) &&
            candidate->GetObjectiveId() == entry.GetObjectiveId() &&
            candidate->GetItemBankId() == entry.GetItemBankId())
            return candidate.get();
    }
    return nullptr;
}

bool CTestQuestionList::ContainsTestQuestion(const CTestQuestion& entry) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& candidate) {
        return candidate->GetType() == entry.GetType() && SameName(candidate->GetName(), entry.GetName()) &&
               candidate->GetObjectiveId() == entry.GetObjectiveId() &&
               candidate->GetItemBankId() == entry.GetItemBankId() &&
               candidate->GetPrimaryUserId() == entry.GetPrimaryUserId();
    });
}

// Compares the entry's objective and item bank ids with the question's objective and item bank
// indexes.
bool CTestQuestionList::ContainsQuestion(const CQuestion& question) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& candidate) {
        return candidate->GetType() == question.GetType() &&
               SameName(candidate->GetName(), question.GetName()) &&
               candidate->GetQuestionIndex() == question.GetQuestionIndex() &&
               candidate->GetObjectiveId() == question.GetObjectiveIndex() &&
               candidate->GetItemBankId() == question.GetItemBankIndex();
    });
}

CTestQuestion* CTestQuestionList::FindByVersionPosition(int version, int position) const {
    for (const auto& entry : entries_) {
        if (entry->GetVersionPosition(version) == position)
            return entry.get();
    }
    return nullptr;
}

// Returns null until BuildKeywordIndex has run since the last Add, Remove or DetachAll. Otherwise
// rank i is mapped to a list position.
CTestQuestion* CTestQuestionList::GetByKeywordOrder(int i) const {
    if (IsEmpty() || !keywordIndex_ || i < 0 || i >= GetSize() || i >= keywordIndex_->GetCount())
        return nullptr;
    return GetAt(keywordIndex_->GetValue(i));
}

int CTestQuestionList::CountQuestionsFromObjective(int itemBankId, int objectiveId) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry->GetItemBankId() == itemBankId && entry->GetObjectiveId() == objectiveId;
    }));
}

// Fills both counts and returns their sum; other types count toward neither.
int CTestQuestionList::CountFillInAndEssay(int& fillInCount, int& essayCount) const {
    fillInCount = 0;
    essayCount = 0;
    for (const auto& entry : entries_) {
        if (entry->GetType() == kFillInType)
            ++fillInCount;
        else if (entry->GetType() == kEssayProblemType)
            ++essayCount;
    }
    return fillInCount + essayCount;
}

// Walks version-A order from run to run between instructions until NextRun sets pos to -1. Only
// runs of at least two entries (last > first) are counted as shuffle groups.
int CTestQuestionList::CountShuffleGroups(bool ignoreKeepOrder) const {
    CVersionPositionArray positions;
    if (BuildPositionEntries(positions) != 1)
        return 0;
    int groups = 0;
    int pos = 0;
    int first = -1;
    int last = -1;
    while (pos != -1) {
        positions.NextRun(kInstructionType, pos, first, last, ignoreKeepOrder);
        if (first >= 0 && last > first)
            ++groups;
    }
    return groups;
}

// Gives the version the current list order, positions 1..n, and returns n.
int CTestQuestionList::RenumberVersion(int version) {
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SetVersionPosition(version, i + 1);
    return GetSize();
}

// Steps through version-A positions 1..n, so the output is in version-A order. A position held by
// no entry is skipped. A position shared by two entries yields only the first one found. Always
// returns 1.
int CTestQuestionList::BuildPositionEntries(CVersionPositionArray& out) const {
    out.RemoveAll();
    for (int position = 1; position <= GetSize(); ++position) {
        const CTestQuestion* entry = FindByVersionPosition(0, position);
        if (!entry)
            continue;
        auto positionEntry = std::make_unique<CVersionPosition>();
        entry->BuildPositionEntry(*positionEntry);
        out.Add(std::move(positionEntry));
    }
    return 1;
}

// Every drawn number must be a distinct list number in 1..n, and the counts must match, before
// anything is written; a bad draw leaves the version untouched. Draw i gives its entry position
// i+1. Draws [3,1,2] put the third entry at position 1, the first at 2 and the second at 3.
int CTestQuestionList::ApplyQuestionOrder(int version, const CVersionPositionArray& positions) {
    if (positions.GetSize() != GetSize())
        return kEntryNotFound;
    std::vector<bool> named(entries_.size(), false);
    for (int i = 0; i < positions.GetSize(); ++i) {
        const int number = positions.GetAt(i)->number;
        if (number < 1 || number > GetSize() || named[static_cast<std::size_t>(number - 1)])
            return kEntryNotFound;
        named[static_cast<std::size_t>(number - 1)] = true;
    }
    for (int i = 0; i < positions.GetSize(); ++i)
        GetAt(positions.GetAt(i)->number - 1)->SetVersionPosition(version, i + 1);
    return 1;
}

// Starts at version 1, so version A keeps its positions. Stops at the first refusal; versions
// already written stay written. An empty draw set or an empty list counts as success.
int CTestQuestionList::ApplyQuestionOrders(const CVersionOrderArray& orders) {
    if (orders.GetSize() == 0 || IsEmpty())
        return 1;
    for (int version = 1; version < orders.GetSize(); ++version) {
        const int result = ApplyQuestionOrder(version, *orders.GetAt(version));
        if (result != 1)
            return result;
    }
    return 1;
}

// Unlike the question orders, this includes version 0 (A).
int CTestQuestionList::ApplyAnswerOrders(const CVersionOrderArray& orders) {
    if (orders.GetSize() == 0 || IsEmpty())
        return 1;
    for (int version = 0; version < orders.GetSize(); ++version) {
        const int result = StoreAnswerOrders(version, *orders.GetAt(version));
        if (result != 1)
            return result;
    }
    return 1;
}

// Draw k-1 belongs to the entry at version-A position k, so the draws must be in
// BuildPositionEntries order. For Multiple-Choice, version 0 resets the orders to the question's
// own arrangement plus ";", and later versions append their drawn order, or the own arrangement
// when the draw has none. This gives "own;v1;v2;…". For Matching, version 1 first resets the
// orders to version A's arrangement plus ";".
int CTestQuestionList::StoreAnswerOrders(int version, const CVersionPositionArray& positions) {
    for (int k = 1; k <= GetSize(); ++k) {
        const CVersionPosition* drawn = positions.GetAt(k - 1);
        CTestQuestion* entry = FindByVersionPosition(0, k);
        if (!drawn || !entry)
            continue;
        switch (drawn->type) {
        case kTrueFalseType:
            entry->SetVersionAnswer(version, drawn->answer);
            break;
        case kMultipleChoiceType:
            entry->SetVersionAnswer(version, drawn->answer);
            if (version == 0)
                entry->AppendVersionOrder(entry->GetVersionOrder(-1) + u';', true);
            else
                entry->AppendVersionOrder(drawn->order.isEmpty() ? entry->GetVersionOrder(-1) : drawn->order,
                                          false);
            break;
        case kMatchingType:
            entry->StoreRowAnswers(version, *drawn);
            if (version == 1)
                entry->AppendVersionOrder(entry->GetVersionOrder(0) + u';', true);
            entry->AppendVersionOrder(drawn->order, false);
            break;
        default:
            break;
        }
    }
    return 1;
}

// Each entry sets versions 1..n-1 from version A and clears versions n..25.
void CTestQuestionList::ResetPositions(int n) {
    for (const auto& entry : entries_)
        entry->ResetPositions(n);
}

// Only True-False, Multiple-Choice, Matching and other types outside instruction, essay and
// fill-in get their answers reset.
void CTestQuestionList::ResetAnswers(int n) {
    for (const auto& entry : entries_) {
        const int type = entry->GetType();
        if (type != kInstructionType && type != kEssayProblemType && type != kFillInType)
            entry->ResetAnswers(n);
    }
}

void CTestQuestionList::ClearVersionOrders() {
    for (const auto& entry : entries_)
        entry->ClearVersionOrders();
}

// Invalid entries are not checked. Names are gathered only while fewer than kListedEntries entries
// have been found, counting both kinds. With ten or more found, "..." is added under each kind
// present. Returns true with the message untouched when the user can reach every entry.
bool CTestQuestionList::CheckSecondaryUserAccess(int userId, const QString& userName,
                                                 QString& message) const {
    int instructions = 0;
    int questions = 0;
    QString instructionLines;
    QString questionLines;
    for (const auto& entry : entries_) {
        if (entry->IsInvalid() || entry->UserHasAccess(userId))
            continue;
        const bool listed = instructions + questions < kListedEntries;
        if (entry->IsInstruction()) {
            ++instructions;
            if (listed)
                instructionLines += entry->GetName() + u'\n';
        } else {
            ++questions;
            if (listed)
                questionLines += entry->GetName() + QStringLiteral(" of ") + entry->GetObjectiveName() +
                                 QStringLiteral(", ") + entry->GetItemBankName() + u'\n';
        }
    }
    if (instructions + questions == 0)
        return true;

    QString kinds;
    if (instructions > 0)
        kinds = QStringLiteral("%1 instruction(s)").arg(instructions);
    if (questions > 0) {
        if (instructions > 0)
            kinds += QStringLiteral(" and ");
        kinds += QStringLiteral("%1 test question(s)").arg(questions);
    }
    if (instructions + questions >= 10) {
        if (instructions > 0)
            instructionLines += QStringLiteral("...\n");
        if (questions > 0)
            questionLines += QStringLiteral("...\n");
    }
    message = QStringLiteral("Secondary User \"%1\" does not have access rights\nto the following %2:\n\n")
                  .arg(userName, kinds) +
              instructionLines + questionLines + QStringLiteral("\nPlease verify and try again.");
    return false;
}

// Instructions and entries of other item banks keep their owner, secondary users and public flag.
// The five ids fill secondary slots 1..5 in order.
void CTestQuestionList::AssignUserAccessSecurity(int itemBankId, int ownerId,
                                                 const std::array<int, 5>& secondaryIds, int publicFlag) {
    for (const auto& entry : entries_) {
        if (entry->IsInstruction() || entry->GetItemBankId() != itemBankId)
            continue;
        entry->SetPrimaryUserId(ownerId);
        for (int slot = 1; slot <= 5; ++slot)
            entry->SetSecondaryUserId(slot, secondaryIds[static_cast<std::size_t>(slot - 1)]);
        entry->SetPublic(publicFlag);
    }
}

void CTestQuestionList::ReleaseQuestions() {
    for (const auto& entry : entries_)
        entry->ReleaseQuestion();
}

void CTestQuestionList::ReleaseInstructions() {
    for (const auto& entry : entries_)
        entry->ReleaseInstruction();
}

// Each pair starts as (category, list position) and is then sorted by that category's keyword
// text, ignoring case. An empty list returns 1 without building, so GetByKeywordOrder keeps
// returning null. A failed SetPair returns 0 and leaves keywordIndex_ as it was.
int CTestQuestionList::BuildKeywordIndex(int category) {
    if (IsEmpty())
        return 1;
    auto index = std::make_unique<CIndexPairArray>();
    index->Allocate(GetSize());
    for (int i = 0; i < GetSize(); ++i) {
        if (index->SetPair(i, category, i) != 1)
            return 0;
    }
    index->Sort([this, category](const CIndexPairArray::Pair& a, const CIndexPairArray::Pair& b) {
        return GetAt(a.value)->GetKeywordText(category).compare(GetAt(b.value)->GetKeywordText(category),
                                                                Qt::CaseInsensitive);
    });
    keywordIndex_ = std::move(index);
    return 1;
}
