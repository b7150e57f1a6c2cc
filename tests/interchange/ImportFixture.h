#pragma once

#include "interchange/ImportViews.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QStringList>
#include <functional>

class CBankSystem;

namespace import_testing {

// The views of an import without a window: the records are made in the data folder through the
// system object, the rows and tree items that a window would show are left out, and what the
// import asked the views to do is recorded.
class HeadlessImportViews final : public IImportViews {
public:
    explicit HeadlessImportViews(CBankSystem& system) : system_(system) {}

    // Run once the item bank's file exists, before any question goes in (a fault injected there).
    std::function<void(CItemBank&)> afterItemBank;
    // What the user's renaming in the item-bank dialog makes of the name given for the item bank.
    std::function<void(QString&)> renameItemBank;
    QStringList calls;
    CItemBank* itemBank = nullptr;
    CTest* test = nullptr;

    int SetDefaultViewForImport() override;
    int CreateImportedItemBank(QString& name, const QString& description, CItemBank*& created) override;
    int CreateImportedObjective(const QString& name, CItemBank& bank, CObjective*& objective) override;
    int CreateImportedTest(QString& name, CTest*& created) override;
    int InsertInstructionToTest(CTest& target, CInstruction& instruction, int position) override;
    void OnViewQuestionName() override { calls << QStringLiteral("question name view"); }
    bool HasObjectiveItem(const CObjective&) const override { return true; }
    int SyncObjectiveQuestionItems(const CObjective&, CQuestionArray&) override { return 1; }
    int SortObjectiveChildren(const CObjective&) override { return 1; }
    void SelectObjectiveItem(const CObjective&) override { calls << QStringLiteral("select objective"); }
    void SetRedraw(bool) override {}
    void ShowTestQuestionCount(const CTest&) override {}
    void UpdateQuickPreview() override {}
    int AddQuestionToTest(CItemBank& bank, CTest& target, CQuestion& question, int position,
                          bool saveOrder) override;
    int SaveTestChanges(CTest& target, bool renumber) override;
    int SortByDisplayedVersion(CTest&) override { return 1; }
    int LoadTestRows(CTest&) override { return 1; }
    void RefreshKeywordColumns(const CTest&) override {}
    int ShuffleQuestionPositions(CTest& target) override;
    int ShuffleAnswerPositions(CTest& target, bool keep) override;
    void FillVersionCombo(int count) override { calls << QStringLiteral("versions %1").arg(count); }

private:
    CBankSystem& system_;
};

// A data folder with a logged-in user and the views above.
class ImportTest : public system_testing::BankSystemTest {
protected:
    void SetUp() override;

    int user = 0;
    std::unique_ptr<HeadlessImportViews> views;
};

// A question as the item bank's file holds it.
struct StoredQuestion {
    QString name;
    int type = 0;
    int answer = 0;
    int choiceCount = 0;
    int pairCount = 0;
};

} // namespace import_testing
