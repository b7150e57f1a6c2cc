#pragma once

#include "online/ImportXMLTest.h"
#include "online/XmlItemBankImport.h"

#include <QString>

class CBankSystem;
class CFontResources;
class CViewListTestQuestion;
class CViewTreeItemBank;
class QTreeWidgetItem;

// The workbench's side of the XML imports: the item-bank tree makes the item banks, objectives and
// tests an import fills and shows them, and the test question list takes the imported questions.
//
// Names from imported files are cut to 50 characters (with the notice); one holding a character the
// item-bank or test name rules forbid is named in a message and changed by the user in the item-bank
// or test information dialog before any file is made (Cancel abandons the import).
class CTreeImportViews final : public IPackageImportViews, public LessonHarbor::IItemBankImportView {
public:
    static constexpr int kMaxItemBankName = 50;
    static constexpr int kMaxObjectiveName = 50;
    static constexpr int kMaxTestName = 50;
    static constexpr int kRefused = 2;
    static constexpr int kNameDeclined = 2000;

    CTreeImportViews(CViewTreeItemBank& tree, CBankSystem& system, CFontResources* registry);

    // An imported objective name: " Objective" appended to one of at most 10 characters, " Obj" to
    // one of 11 to 16, a longer one cut to 50.
    static QString ShapeObjectiveName(const QString& name);

    int SetDefaultViewForImport() override;
    int CreateImportedItemBank(QString& name, const QString& description, CItemBank*& itemBank) override;
    int CreateImportedObjective(const QString& name, CItemBank& itemBank, CObjective*& objective) override;
    int CreateImportedTest(QString& name, CTest*& test) override;
    int InsertInstructionToTest(CTest& test, CInstruction& instruction, int position) override;
    void OnViewQuestionName() override;
    bool HasObjectiveItem(const CObjective& objective) const override;
    int SyncObjectiveQuestionItems(const CObjective& objective, CQuestionArray& questions) override;
    int SortObjectiveChildren(const CObjective& objective) override;
    void SelectObjectiveItem(const CObjective& objective) override;
    void SetRedraw(bool on) override;
    void ShowTestQuestionCount(const CTest& test) override;
    void UpdateQuickPreview() override;
    int AddQuestionToTest(CItemBank& itemBank, CTest& test, CQuestion& question, int position,
                          bool saveOrder) override;
    int SaveTestChanges(CTest& test, bool renumber) override;
    int SortByDisplayedVersion(CTest& test) override;
    int LoadTestRows(CTest& test) override;
    void RefreshKeywordColumns(const CTest& test) override;
    int ShuffleQuestionPositions(CTest& test) override;
    int ShuffleAnswerPositions(CTest& test, bool keep) override;
    void FillVersionCombo(int count) override;

    int EditNewInstruction(std::unique_ptr<CInstruction> instruction, CInstruction*& stored) override;
    void InsertInstructionItem(CInstruction& instruction) override;
    void RefreshInstructionNames() override;

    bool HasObjectiveItem(const CObjective& objective) override;
    void SwitchToQuestionNameView() override;
    int ShowObjectiveQuestions(CObjective& objective) override;

private:
    CViewListTestQuestion* TestList() const;

    CViewTreeItemBank& tree_;
    CBankSystem& system_;
    CFontResources* registry_;
};
