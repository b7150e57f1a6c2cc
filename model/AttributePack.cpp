/*
 * Holds the helpers for attribute items and their array: copying an item's data, managing its
 * change marks and migrated flag, and lookups over the array by index, owner and name.
 */
#include "model/AttributePack.h"

#include "model/TextCompare.h"

// Copies only the data fields; the target keeps its own change marks, flags and counterpart.
void CAttributeItem::CopyFrom(const CAttributeItem& other) {
    text = other.text;
    index = other.index;
    category = other.category;
    ownerId = other.ownerId;
    label = other.label;
}

void CAttributeItem::ClearChangeMarks() {
    deleted = 0;
    modified = 0;
    added = 0;
}

void CAttributeItem::SetMigrated(bool migrated) {
    // Touches only the kMigratedFlag bit; the other flags keep their values.
    flags = migrated ? (flags | kMigratedFlag) : (flags & ~kMigratedFlag);
}

int CAttributeArray::Remove(const CAttributeItem* item) {
    // Returns 1 when the item was removed and 0 otherwise.
    return RemoveElement(item) ? 1 : 0;
}

int CAttributeArray::FindPosition(int index) const {
    int position = -1;
    // position starts at -1 and is filled by FindFirst with the first item whose index matches.
    FindFirst([index](const CAttributeItem& a) { return a.index == index; }, &position);
    return position;
}

// Skips deleted entries, the item itself, and entries that share its nonzero index. Names are then
// compared ignoring case; an index of 0 never excuses a match.
bool CAttributeArray::IsDuplicateName(const CAttributeItem& item) const {
    for (const CAttributeItem& entry : *this) {
        if (entry.deleted || &entry == &item)
            continue;
        if (entry.index != 0 && entry.index == item.index)
            continue;
        if (SameTextIgnoringCase(entry.text, item.text))
            return true;
    }
    return false;
}

CAttributeItem* CAttributeArray::FindByOwnerAndName(int ownerId, const QString& text) const {
    return FindFirst(
        [&](const CAttributeItem& a) { return a.ownerId == ownerId && SameTextIgnoringCase(a.text, text); });
}

CAttributeItem* CAttributeArray::GetCounterpartByIndex(int index) const {
    // Returns null when no item has the index, or when the first match has no counterpart.
    const CAttributeItem* item = FindFirst([index](const CAttributeItem& a) { return a.index == index; });
    return item ? item->counterpart : nullptr;
}
