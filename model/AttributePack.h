#pragma once

#include "model/CategorySet.h"
#include "model/OwningArray.h"

#include <QString>
#include <memory>

// One attribute value of a category (a row of ATTRIBn) with the change marks of the attribute
// dialogs and the working state of a migration.
struct CAttributeItem {
    static constexpr int kMigratedFlag = 0x04;

    QString text;     // the value
    int index = 0;    // attribute index; 0 = not stored yet
    int category = 0; // 1..8
    int ownerId = 0;
    QString label; // the label of its category
    int deleted = 0;
    int modified = 0;
    int added = 0;
    int used = 0;                          // in use by an item bank: the dialog does not delete it
    CAttributeItem* counterpart = nullptr; // migration: the matching entry of the other installation
    int flags = 0;                         // kMigratedFlag: handled by a migration

    // Copies text, index, category, owner and label.
    void CopyFrom(const CAttributeItem& other);
    void ClearChangeMarks();
    void SetMigrated(bool migrated);
    bool IsMigrated() const { return (flags & kMigratedFlag) != 0; }
};

// The attribute values of one category in list order.
class CAttributeArray : public COwningArray<CAttributeItem> {
public:
    int Add(std::unique_ptr<CAttributeItem> item) { return Append(std::move(item)); }

    // 1 when the entry was in the list (it is removed and deleted), else 0.
    int Remove(const CAttributeItem* item);
    int FindPosition(int index) const; // -1 when none
    // True when another live entry (not marked deleted, not sharing the tested entry's non-zero
    // index, not the entry itself) has the same text, ignoring case.
    bool IsDuplicateName(const CAttributeItem& item) const;
    // The first entry of that owner with that text, ignoring case; null when none.
    CAttributeItem* FindByOwnerAndName(int ownerId, const QString& text) const;
    // The counterpart of the first entry with that index; null when none.
    CAttributeItem* GetCounterpartByIndex(int index) const;
};

class CAttributeSet : public CCategorySet<CAttributeArray> {};

// An attribute set with its category labels; the label list starts empty and the loader fills it.
class CAttributePack : public CCategoryPack<CAttributeSet> {
public:
    CAttributePack() : CCategoryPack(0) {}
};
