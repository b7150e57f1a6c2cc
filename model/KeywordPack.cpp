/*
 * Implements the keyword lookups. An array searches its entries in list order through FindFirst.
 * The set and the pack hand a category to its array, and answer null or empty text when
 * GetCategoryList gives none.
 */
#include "model/KeywordPack.h"

#include "model/TextCompare.h"

#include <algorithm>
#include <climits>
#include <vector>

void CKeyword::CopyFrom(const CKeyword& other) {
    text = other.text;
    index = other.index;
    category = other.category;
    ownerId = other.ownerId;
    label = other.label;
    used = other.used;
}

void CKeyword::ClearChangeMarks() {
    deleted = 0;
    modified = 0;
    added = 0;
}

bool CKeyword::IsNone() const {
    return SameTextIgnoringCase(text, kNoneKeywordText);
}

CKeyword* CKeywordArray::FindByIndex(int index) const {
    return FindFirst([index](const CKeyword& k) { return k.index == index; });
}

int CKeywordArray::FindPosition(int index) const {
    int position = -1;
    FindFirst([index](const CKeyword& k) { return k.index == index; }, &position);
    return position;
}

CKeyword* CKeywordArray::FindByName(const QString& text) const {
    return FindFirst([&text](const CKeyword& k) { return SameTextIgnoringCase(k.text, text); });
}

QString CKeywordArray::GetName(int index) const {
    const CKeyword* keyword = FindByIndex(index);
    return keyword ? keyword->text : QString();
}

int CKeywordArray::Remove(const CKeyword* keyword) {
    return RemoveElement(keyword) ? 1 : 0;
}

// A stored entry skips its own row through the index rule, so it is compared with every other live
// entry. A new entry stops at itself. In the list [A idx 1, B idx 0 "b", C idx 0 "a"], testing C
// finds "A" equal to "a" ignoring case. Testing B reaches B right after A and returns false
// without looking at C.
bool CKeywordArray::IsDuplicateName(const CKeyword& keyword) const {
    for (const CKeyword& entry : *this) {
        if (entry.deleted)
            continue;
        if (entry.index != 0 && entry.index == keyword.index)
            continue;
        if (&entry == &keyword)
            return false; // a new entry is only compared with those before it
        if (SameTextIgnoringCase(entry.text, keyword.text))
            return true;
    }
    return false;
}

CKeyword* CKeywordSet::FindByIndex(int category, int index) const {
    const CKeywordArray* list = GetCategoryList(category);
    return list ? list->FindByIndex(index) : nullptr;
}

CKeyword* CKeywordSet::FindByName(int category, const QString& text) const {
    const CKeywordArray* list = GetCategoryList(category);
    return list ? list->FindByName(text) : nullptr;
}

QString CKeywordSet::GetName(int category, int index) const {
    const CKeywordArray* list = GetCategoryList(category);
    return list ? list->GetName(index) : QString();
}

void CKeywordPack::MarkAllUsed(int category) {
    CKeywordArray* list = GetCategoryList(category);
    if (!list)
        return;
    for (int i = 1; i < list->GetSize(); ++i)
        list->GetAt(i)->used = 1;
}

// Sorting lets one pass find the first gap, and duplicates below the candidate are passed over.
// Sorted indexes {1, 2, 2, 4} move the candidate through 1, 2 and 3. The second 2 is skipped and 4
// stops the loop, giving 3. Indexes of 0 or below are not collected.
int CKeywordPack::GetNextFreeIndex(int category) const {
    const CKeywordArray* list = GetCategoryList(category);
    if (!list)
        return -1;
    std::vector<int> taken;
    for (const CKeyword& keyword : *list)
        if (keyword.index > 0)
            taken.push_back(keyword.index);
    std::sort(taken.begin(), taken.end());
    int candidate = 1;
    for (const int index : taken) {
        if (index > candidate)
            break;
        if (index == candidate) {
            // Stops before ++candidate could overflow when INT_MAX itself is taken.
            if (candidate == INT_MAX)
                return -1;
            ++candidate;
        }
    }
    return candidate;
}
