#pragma once

class CInstruction;
class CItemBank;
class CQuestion;
class CTest;
class CTestQuestion;

// What the item-bank tree's test-building commands (Add Selected Question To Test, Quick Pick,
// the drop on the list) need of the test question list besides ITestQuestionList: putting new
// entries into the open test at a row, and the rows and writes around a run of additions.
class ITestBuildingList {
public:
    virtual ~ITestBuildingList() = default;
    // The question of the item bank as a new entry of the test at the row (-1 appends); with
    // isLast the test's information and order are written afterwards. 1, or the failure status
    // after its message.
    virtual int InsertTestQuestion(CItemBank& itemBank, CTest& test, CQuestion& question, int position,
                                   bool isLast) = 0;
    // The instruction as a new entry of the test at the row; the test's information and order are
    // written afterwards. 1, or the failure status after its message.
    virtual int InsertTestInstruction(CTest& test, CInstruction& instruction, int position) = 0;
    virtual int RowCount() const = 0;
    // The selected row when exactly one is selected, else -1.
    virtual int GetSingleSelectedRow() const = 0;
    // The entry a row shows, or null.
    virtual CTestQuestion* EntryOfRow(int row) const = 0;
    virtual void EnsureSelectionVisible() = 0;
    virtual void SetOrderChanged(bool changed) = 0;
    virtual int SaveTestInfoAndList(CTest& test) = 0;
    // Every row rewritten and numbered.
    virtual void RefreshAllRows() = 0;
    virtual int SetKeywordColumnHeadersOfTest(const CTest* test) = 0;
};
