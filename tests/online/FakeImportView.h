#pragma once

#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "online/XmlItemBankImport.h"
#include "system/BankSystem.h"

#include <QString>
#include <functional>

namespace online_testing {

// The import's tree: the item bank and objective are made in the data folder as another
// workstation would, then read back into the system object's lists.
class FakeImportView final : public LessonHarbor::IItemBankImportView {
public:
    FakeImportView(CBankSystem& system, int userId, std::function<int(const QString&, int)> addItemBank,
                   std::function<int(int, const QString&)> addObjective)
        : system_(system), userId_(userId), addItemBank_(std::move(addItemBank)),
          addObjective_(std::move(addObjective)) {}

    int SetDefaultViewForImport() override { return 1; }
    int CreateImportedItemBank(QString& name, const QString&, CItemBank*& itemBank) override {
        ++itemBanksMade;
        bankIndex = addItemBank_(name, userId_);
        if (system_.LoadItemBankList() != 1)
            return 2;
        itemBank = system_.GetItemBankList()->FindByBankIndex(bankIndex);
        return itemBank ? 1 : 2;
    }
    int CreateImportedObjective(const QString& name, CItemBank& itemBank, CObjective*& objective) override {
        const int objectiveIndex = addObjective_(bankIndex, name);
        if (system_.OpenItemBank(&itemBank, false) != 1 || system_.LoadItemBankObjectives(itemBank) != 1)
            return 2;
        objective = itemBank.GetObjectives().FindByKey(objectiveIndex);
        return objective ? 1 : 2;
    }
    bool HasObjectiveItem(const CObjective&) override { return true; }
    void SwitchToQuestionNameView() override {}
    int ShowObjectiveQuestions(CObjective& objective) override {
        shownCount = objective.GetQuestions().GetSize();
        return 1;
    }

    int itemBanksMade = 0;
    int bankIndex = 0;
    int shownCount = -1;

private:
    CBankSystem& system_;
    int userId_;
    std::function<int(const QString&, int)> addItemBank_;
    std::function<int(int, const QString&)> addObjective_;
};

} // namespace online_testing
