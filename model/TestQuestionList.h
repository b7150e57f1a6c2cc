#pragma once

#include "model/TestQuestion.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CIndexPairArray;
class CQuestion;
class CVersionOrderArray;
class CVersionPositionArray;

// The owning, ordered list of the entries of one test. Besides keeping them it finds entries by
// identity and by version position, numbers them, stores generated version arrangements into them,
// checks that a secondary user can reach every entry, and keeps an index of the entries sorted by
// a keyword text.
//
// An entry's list number is always its place in the list (1-based): adding at a position or
// removing renumbers the entries behind it, so that a list number names exactly one entry.
class CTestQuestionList {
public:
    // Result of Remove and of the arrangement operations when nothing fits.
    static constexpr int kEntryNotFound = 1000;
    // Entries listed by name in the secondary-user message.
    static constexpr int kListedEntries = 11;

    CTestQuestionList();
    ~CTestQuestionList();
    CTestQuestionList(const CTestQuestionList&) = delete;
    CTestQuestionList& operator=(const CTestQuestionList&) = delete;

    int GetSize() const { return static_cast<int>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }
    // The entry at a list position, or null outside the list.
    CTestQuestion* GetAt(int position) const;
    // At each list position, the entry's list number minus 1.
    const std::vector<std::uint32_t>& NumberIndex() const { return numberIndex_; }

    // Appends the entry (position -1) or inserts it at the position (at most the size) and gives it
    // its list number. Returns 1; 0 for a null entry.
    int Add(std::unique_ptr<CTestQuestion> entry, int position);
    // Deletes the first entry with the same item-bank, objective and question ids (not necessarily
    // the object passed). 1, or kEntryNotFound when there is none.
    int Remove(const CTestQuestion& entry);
    // Hands every entry to the caller and leaves the list empty.
    std::vector<std::unique_ptr<CTestQuestion>> DetachAll();
    void DeleteAll();

    // The first entry with these ids and its position; null and -1 when there is none.
    CTestQuestion* FindByIds(int itemBankId, int objectiveId, int questionIndex, int& position) const;
    // Same type, name (ignoring case), objective and item bank.
    CTestQuestion* FindSameEntry(const CTestQuestion& entry) const;
    // As FindSameEntry, with the same owner too.
    bool ContainsTestQuestion(const CTestQuestion& entry) const;
    // An entry of the question's type, name (ignoring case), question index, objective and item bank.
    bool ContainsQuestion(const CQuestion& question) const;
    // The first entry at that position of the version.
    CTestQuestion* FindByVersionPosition(int version, int position) const;
    // The entry at place i of the keyword index; null without an index or outside it.
    CTestQuestion* GetByKeywordOrder(int i) const;

    int CountQuestionsFromObjective(int itemBankId, int objectiveId) const;
    // Counts the Fill-In and the Essay/Problem entries; returns their sum.
    int CountFillInAndEssay(int& fillInCount, int& essayCount) const;
    // The groups of two or more entries that a question scramble can shuffle.
    int CountShuffleGroups(bool ignoreKeepOrder) const;

    // Gives the entry at list position i the position i + 1 in the version; returns the count.
    int RenumberVersion(int version);
    // One arrangement entry per version-A position 1..count, from the entry at that position;
    // positions without an entry are left out. Returns 1.
    int BuildPositionEntries(CVersionPositionArray& out) const;
    // The entry numbered n by element i of the arrangement gets position i + 1 in the version. The
    // whole arrangement is checked first: kEntryNotFound, with nothing changed, when it does not name
    // every entry exactly once.
    int ApplyQuestionOrder(int version, const CVersionPositionArray& positions);
    // Versions 1 and on of the drawn question orders (version A keeps the test's own order).
    int ApplyQuestionOrders(const CVersionOrderArray& orders);
    // Versions 0 and on of the drawn answer arrangements.
    int ApplyAnswerOrders(const CVersionOrderArray& orders);
    // Stores one version's answer arrangement in the entries at version-A positions 1..count.
    int StoreAnswerOrders(int version, const CVersionPositionArray& positions);
    void ResetPositions(int n);
    // Skips instructions and Essay/Problem and Fill-In entries.
    void ResetAnswers(int n);
    void ClearVersionOrders();

    // True when the user can reach every valid entry; otherwise false with the message listing the
    // entries he cannot reach.
    bool CheckSecondaryUserAccess(int userId, const QString& userName, QString& message) const;
    // Gives every entry of the item bank its owner, secondary users and public flag.
    void AssignUserAccessSecurity(int itemBankId, int ownerId, const std::array<int, 5>& secondaryIds,
                                  int publicFlag);

    void ReleaseQuestions();
    void ReleaseInstructions();

    // Sorts the entries by their keyword text of the category (1..8), ignoring case. Returns 1 (an
    // empty list keeps its previous index), 0 when the index cannot be filled.
    int BuildKeywordIndex(int category);

private:
    // List numbers from the list positions, after an insert or a remove.
    void Renumber();

    std::vector<std::unique_ptr<CTestQuestion>> entries_;
    std::vector<std::uint32_t> numberIndex_;
    // Values are list positions; dropped whenever the list changes.
    std::unique_ptr<CIndexPairArray> keywordIndex_;
};
