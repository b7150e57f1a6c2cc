#pragma once

#include "online/XmlItemBankImport.h"

class CBankSystem;
class CViewTreeItemBank;

// The item-bank tree as the quiz import sees it: the new item bank and objective are made through
// the system object, listed and shown in the tree. Names that come from a quiz are checked against
// the item-bank name rules before anything is made.
class COnlineImportView final : public LessonHarbor::IItemBankImportView {
public:
    static constexpr int kMaxItemBankName = 50;
    static constexpr int kMaxObjectiveName = 50;
    // Tree failures.
    static constexpr int kItemBankItemsNotRedrawn = 1101;
    static constexpr int kNameRefused = 2;

    COnlineImportView(CViewTreeItemBank& tree, CBankSystem& system) : tree_(tree), system_(system) {}

    int SetDefaultViewForImport() override;
    int CreateImportedItemBank(QString& name, const QString& description, CItemBank*& itemBank) override;
    int CreateImportedObjective(const QString& name, CItemBank& itemBank, CObjective*& objective) override;
    bool HasObjectiveItem(const CObjective& objective) override;
    void SwitchToQuestionNameView() override;
    int ShowObjectiveQuestions(CObjective& objective) override;

    // The refusal of an item-bank name ("" when it may be used): empty, or holding a character
    // that item-bank names never hold.
    static QString CheckItemBankName(const QString& name);
    // An objective's name made from an import name: " Objective" after a name of at most 10
    // characters, " Obj" after one of 11 to 16, longer ones cut to 50.
    static QString ObjectiveNameFor(const QString& name);

private:
    CViewTreeItemBank& tree_;
    CBankSystem& system_;
};
