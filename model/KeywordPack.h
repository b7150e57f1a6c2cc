#pragma once

#include "model/CategorySet.h"
#include "model/OwningArray.h"

#include <QString>
#include <memory>

// One keyword value of a category (a row of KEYWn or SYSKEYWn) with the change marks of the
// keyword dialogs, which the save of a category acts on: `added` rows are inserted, `deleted` rows
// deleted and dropped from the list, `modified` rows rewritten.
struct CKeyword {
    QString text;      // the keyword
    int index = 0;     // unique within its category; 0 = not stored yet
    int category = 0;  // 1..8
    int ownerId = 0;   // 0 = shared by all users
    QString label;     // the label of its category
    int used = 0;      // in use: the keyword dialog does not delete it; the save ignores the mark
    int maxLength = 0; // defined size of the keyword column
    int deleted = 0;
    int modified = 0;
    int added = 0;

    // Copies text, index, category, owner, label and the used mark; not the length or the change
    // marks.
    void CopyFrom(const CKeyword& other);
    void ClearChangeMarks();
    // The "<None>" entry (any letter case) that stands for no keyword.
    bool IsNone() const;
};

inline const QString kNoneKeywordText = QStringLiteral("<None>");

// The keywords of one category in list order.
class CKeywordArray : public COwningArray<CKeyword> {
public:
    int Add(std::unique_ptr<CKeyword> keyword) { return Append(std::move(keyword)); }

    CKeyword* FindByIndex(int index) const;
    int FindPosition(int index) const;               // -1 when none
    CKeyword* FindByName(const QString& text) const; // ignoring case
    QString GetName(int index) const;                // empty when none
    // 1 when the entry was in the list (it is removed and deleted), else 0.
    int Remove(const CKeyword* keyword);
    // True when another live entry of the list has the same text, ignoring case. Entries marked
    // deleted and entries sharing the tested entry's (non-zero) index are not compared; a new
    // entry (index 0) already in the list is compared with the entries before it only.
    bool IsDuplicateName(const CKeyword& keyword) const;
};

// The eight keyword lists of an item bank or of the system defaults.
class CKeywordSet : public CCategorySet<CKeywordArray> {
public:
    CKeyword* FindByIndex(int category, int index) const;
    CKeyword* FindByName(int category, const QString& text) const;
    QString GetName(int category, int index) const;
};

// A keyword set with its eight category labels (empty at first).
class CKeywordPack : public CCategoryPack<CKeywordSet> {
public:
    CKeywordPack() : CCategoryPack(CKeywordSet::kCategoryCount) {}

    QString GetKeywordName(int category, int index) const { return set_.GetName(category, index); }
    CKeyword* FindByIndex(int category, int index) const { return set_.FindByIndex(category, index); }
    CKeyword* FindByName(int category, const QString& text) const { return set_.FindByName(category, text); }

    // Sets the used mark of every entry of the category but the first (the "<None>" entry). The
    // mark keeps the values: a later save neither deletes nor rewrites them.
    void MarkAllUsed(int category);

    // The smallest index from 1 upward that no entry of the category uses; -1 when none is left
    // (or the category is outside the set).
    int GetNextFreeIndex(int category) const;
};
