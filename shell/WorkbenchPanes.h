#pragma once

#include <QString>

class CInstruction;
class CQuestion;
class CTest;

// What the panes of the work window offer one another. The item-bank tree talks to the quick
// preview, the test question list and the main frame only through these, so each can be built and
// tested alone.

// The quick-preview pane and the composition of what it shows. The pane remembers a key naming
// the item it shows (item bank, objective, item, type, from the test list), so that selecting the
// same item again composes nothing.
class IQuickPreview {
public:
    virtual ~IQuickPreview() = default;
    // The pane shows this question as selected in the tree (key with "from the test list" 0).
    virtual bool IsShowingQuestion(const CQuestion& question) const = 0;
    // The pane shows the instruction with this id.
    virtual bool IsShowingInstruction(int instructionId) const = 0;
    // Re-reads the question from its item bank, composes it and shows it; the failure messages are
    // shown here. A status (status::kOk on success); the pane keeps its text on failure.
    virtual int ShowQuestion(const CQuestion& question) = 0;
    // Re-reads the instruction from the main database, composes it and shows it; a status.
    virtual int ShowInstruction(const CInstruction& instruction) = 0;
    // Empties the pane and its key.
    virtual void Clear() = 0;
    // Forgets the key, so that the next Show composes even the item shown now.
    virtual void ForgetKey() = 0;
};

// The test question list of the work window, as far as the tree needs it.
class ITestQuestionList {
public:
    virtual ~ITestQuestionList() = default;
    // Shows a loaded test: its rows, version display and header.
    virtual void ShowTest(CTest& test) = 0;
    // Closes the open test and empties the list; a status.
    virtual int CloseTest() = 0;
    // Empties the list without closing anything.
    virtual void Clear() = 0;
    // Writes the open test's information record and, when its order was changed, the new order;
    // a status (status::kOk when there was nothing to write).
    virtual int SaveChangedOrder(bool saveInformation) = 0;
    // Deletes the entries of the selected rows from the open test: 1 when the test was written
    // again, 2 when nothing was deleted, else a failure status after its message.
    virtual int DeleteSelectedRows() = 0;
    // Properties on the selected row: the entry's question or instruction edited; 1 when the entry
    // was written again, 2 when nothing was done, else a failure status after its message.
    virtual int EditSelectedItemProperties() = 0;
};

// The main frame's services the tree uses.
class IWorkbenchFrame {
public:
    virtual ~IWorkbenchFrame() = default;
    // Text of a status-bar pane by its indicator id (59150 ... 59157).
    virtual void SetStatusPaneText(int indicatorId, const QString& text) = 0;
    // Relabels a menu command (the View menu's label-driven items).
    virtual void SetCommandText(int commandId, const QString& text) = 0;
    // Refills the toolbar's version combo for a test with this many versions (0: none).
    virtual void FillVersionCombo(int versionCount) = 0;
    // Shows Quick Preview (command 3341) as switched on or off in the toolbar and the menu.
    virtual void SetQuickPreviewCheck(bool on) = 0;
    // Shows or hides the quick-preview row of the work window.
    virtual void ShowPreviewPane(bool show) = 0;
    // 2 when the test question list is the active pane, 1 the tree, 0 anything else.
    virtual int GetActivePaneKind() const = 0;
};
