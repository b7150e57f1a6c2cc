#pragma once

#include <QString>

class CInstruction;
class CItemBank;
class CObjective;
class CQuestion;
class CQuestionArray;
class CTest;

// What an import needs of the workbench's views: the item-bank tree, which makes the records an
// import fills and shows them, and the test question list, which takes the imported questions
// into the new test and shows its rows. The shell implements it on its tree view and test list;
// the importers never see a widget.
//
// Statuses: 1 success; any other value is the failure's status, after its message (the
// implementation reports its own failures).
class IImportViews {
public:
    virtual ~IImportViews() = default;

    // --- The item-bank tree ------------------------------------------------------------------------

    // The item-bank and question view criteria set to their defaults (asking the user first when
    // they are not): 1 go on, 0 declined or failed.
    virtual int SetDefaultViewForImport() = 0;
    // A new item bank of the current user with its file, row and tree item; the final name is
    // written back. 1 with itemBank set.
    virtual int CreateImportedItemBank(QString& name, const QString& description, CItemBank*& itemBank) = 0;
    // A new objective of the item bank with its row and tree item. 1 with objective set.
    virtual int CreateImportedObjective(const QString& name, CItemBank& itemBank, CObjective*& objective) = 0;
    // A new test of the current user with its list row and file, made the open test of the test
    // list; the final name is written back. 1 with test set.
    virtual int CreateImportedTest(QString& name, CTest*& test) = 0;
    // The instruction put into the test at the position (-1: at the end), its date used stamped.
    virtual int InsertInstructionToTest(CTest& test, CInstruction& instruction, int position) = 0;
    // The question view switched to Question Name and the item selected before selected again.
    virtual void OnViewQuestionName() = 0;
    // Whether the objective has its item in the tree.
    virtual bool HasObjectiveItem(const CObjective& objective) const = 0;
    // The objective's question items brought in line with the list: 1, else the failure.
    virtual int SyncObjectiveQuestionItems(const CObjective& objective, CQuestionArray& questions) = 0;
    // The objective's children sorted by name (the question name key, else the name key): 1, or 0
    // when neither sort succeeded.
    virtual int SortObjectiveChildren(const CObjective& objective) = 0;
    virtual void SelectObjectiveItem(const CObjective& objective) = 0;
    // Redrawing of the tree window switched off or on.
    virtual void SetRedraw(bool on) = 0;
    // "Test questions: %d" in the status bar.
    virtual void ShowTestQuestionCount(const CTest& test) = 0;
    virtual void UpdateQuickPreview() = 0;

    // --- The test question list --------------------------------------------------------------------

    // The question of the item bank as a new entry of the test at the position (-1 appends); the
    // order is written only with saveOrder.
    virtual int AddQuestionToTest(CItemBank& itemBank, CTest& test, CQuestion& question, int position,
                                  bool saveOrder) = 0;
    // The entries renumbered (with renumber) and the test's information and order written.
    virtual int SaveTestChanges(CTest& test, bool renumber) = 0;
    // The rows put in the order of the version the test shows and numbered.
    virtual int SortByDisplayedVersion(CTest& test) = 0;
    virtual int LoadTestRows(CTest& test) = 0;
    virtual void RefreshKeywordColumns(const CTest& test) = 0;
    // The question orders, or the answer arrangements, of every version drawn into the entries
    // (keep: every answer stays in its place). 1, or the status after its message.
    virtual int ShuffleQuestionPositions(CTest& test) = 0;
    virtual int ShuffleAnswerPositions(CTest& test, bool keep) = 0;
    // The main window's version list: "Version A" ... one entry per version.
    virtual void FillVersionCombo(int count) = 0;
};
