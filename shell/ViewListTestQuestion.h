#pragma once

#include "shell/TestBuildingList.h"
#include "shell/WorkbenchPanes.h"

#include <QString>
#include <QTreeWidget>
#include <functional>
#include <memory>

class CBankSystem;
class CInstruction;
class CItemBank;
class CQuestion;
class CQuickPreview;
class CTest;
class CTestQuestion;
class QMenu;

// The test question list of the work window: one row per entry of the open test (question or
// instruction), in the order of the version the test shows, with the entry's number and name, its
// item bank, objective, type and two keyword columns of the user's choice. Selecting a single row
// shows its entry in the quick-preview pane.
//
// The rows only point to the entries, which the test owns; the rows mirror the test from one load
// to the next load or clear. Reordering rows (the order-changed flag) is what the test-building
// commands do; SaveChangedOrder writes such an order back.
//
// Operations return a status: 1 success, or the codes below after their message.
class CViewListTestQuestion : public QTreeWidget, public ITestQuestionList, public ITestBuildingList {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 6;
    // Column widths in pixels: contents, item bank, objective, type, two keyword columns.
    static constexpr int kColumnWidths[kColumnCount] = {220, 120, 120, 50, 120, 120};

    // Status codes.
    static constexpr int kColumnFailed = 6000;
    static constexpr int kRowsNotDeleted = 6001;
    static constexpr int kRowWithoutEntry = 6002;
    static constexpr int kColumnNotDeleted = 6003;
    static constexpr int kRowWithoutEntryWhileNumbering = 1000;
    static constexpr int kNoRightToDelete = 6004;
    static constexpr int kEntryNotDeleted = 6005;

    // The picture of a row (the tree's image index).
    static constexpr int kInstructionImage = 8;
    static constexpr int kQuestionImage = 16;
    static constexpr int kInvalidInstructionImage = 20;
    static constexpr int kInvalidQuestionImage = 21;

    // Data of a row's column 0: the entry (quintptr of CTestQuestion*) and its picture.
    static constexpr int kEntryRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;

    // The status-bar pane that shows the selected row's label.
    static constexpr int kHighlightPane = 59155;
    // "Show Keywords:" of the user's test window settings (MaskSelectionForViewListTest).
    static constexpr unsigned kShowKeywordsBit = 0x08;

    inline static const QString kContentsHeading = QStringLiteral("Test Contents");

    // The system object outlives the view.
    explicit CViewListTestQuestion(CBankSystem& system, QWidget* parent = nullptr);

    // Where the list shows its status text and version list, and the pane its rows are shown in;
    // either may be absent. Neither is owned.
    void SetFrame(IWorkbenchFrame* frame) { frame_ = frame; }
    void SetQuickPreview(CQuickPreview* preview) { preview_ = preview; }
    // The item-bank tree's window-alive flag: the list composes previews only while it gives
    // true (always, until set).
    void SetPreviewFollowing(std::function<bool()> following) { previewFollowing_ = std::move(following); }
    // Runs the question editor on an entry's item-bank question and stores it there: 1 when stored
    // (the item-bank tree's edit from the test list). Without it questions are not edited here.
    using QuestionEditor = std::function<int(CQuestion& question)>;
    void SetQuestionEditor(QuestionEditor editor) { questionEditor_ = std::move(editor); }
    // Told when the test's entries were deleted and its counts written again.
    void SetEntriesDeletedHandler(std::function<void(const CTest&)> handler) {
        entriesDeleted_ = std::move(handler);
    }

    // After the login: nothing for the Administrator (no columns); otherwise the columns and, when
    // the user's last test was reopened, that test loaded and shown.
    void InitializeView();

    // ITestQuestionList.
    void ShowTest(CTest& test) override;
    int CloseTest() override;
    void Clear() override { ClearList(); }
    int SaveChangedOrder(bool saveInformation) override;
    int DeleteSelectedRows() override;

    // Double click or Properties on a row: the single selected entry's item-bank question or
    // instruction edited, then the entry written to the test. 1 when written, 2 when nothing was
    // done, else a failure status after its message. checkAccess: a double click, which checks the
    // test's access first; Properties does without and words its messages for the test's entry.
    int EditSelectedRow(bool checkAccess);
    // The entry's question read from its item bank and edited (without an open test: 1 at once).
    // 1 with the entry filled again from the stored question; 4 when the question is not found.
    int EditTestQuestion(CTestQuestion& entry);

    // One row per entry, sorted by the displayed version and numbered.
    int LoadTestRows(CTest& test);
    // Rows in the order of the test's displayed version (none counts as A), then numbered.
    int SortRowsByDisplayedVersion(CTest& test);
    // Numbers the question rows from the top: "%3d. " and the name; an instruction takes no number.
    int InitializeAllRelativeViewIndex();
    // The row's label, picture and cells again from its entry.
    void RefreshRow(int row);
    // Every row rewritten and numbered (only with an open test).
    void RefreshAllRows() override;
    // Shows another version of the open test (its rows sorted and numbered).
    void ShowVersion(int version);

    int InsertColumns(const CTest* test);
    int DeleteAllColumns();
    // "<test>: Test Contents" (or "Test Contents") and the keyword headings.
    int SetColumnHeaders(const CTest* test);
    // The test's labels of the user's two keyword categories, when keywords are shown.
    int SetKeywordColumnHeadersOfTest(const CTest* test) override;
    // Empties the version list, resets the headings and deletes every row.
    int ClearList();

    void SetOrderChanged(bool changed) override;
    bool IsOrderChanged() const { return orderChanged_; }
    // The test's information record and its test-list row.
    int SaveTestInfoAndList(CTest& test) override;

    // Shows the row's entry in the quick-preview pane (-1 clears the pane).
    int ComposeQuickPreview(int row);
    // Composes the single selected row afresh: 1, or 0 when not exactly one row is selected.
    int ShowSelectionInQuickPreview();
    // The selected row when exactly one is selected, else -1.
    int GetSingleSelectedRow() const override;

    // --- Generation of test versions (ViewListTestQuestionVersions.cpp) ---------------------------
    // Statuses of GenerateTestVersions besides 1 (generated or undone) and kRowWithoutEntry.
    static constexpr int kGenerationCancelled = 2;
    static constexpr int kNoShuffleGroup = 9000;
    static constexpr int kNoScrambleRun = 9004;
    static constexpr int kTestInvalid = 7019;
    static constexpr int kScrambleFailed = 1000;
    // Runs the Generate Test Versions dialog on the test's version count and scramble flags (written
    // on Generate and Undo Generated) with its locked state: IDOK, IDCANCEL or 14 (Undo Generated).
    // Without one the dialog widget runs modally.
    using GenerateDialog = std::function<int(int& count, int& questions, int& answers, bool locked)>;
    void SetGenerateDialog(GenerateDialog dialog) { generateDialog_ = std::move(dialog); }
    // Tools > Generate Test Versions on the open test: the dialog, then the versions drawn and
    // written, or the generation undone. The new versions are written only after all of them were
    // drawn, in one transaction with the information record; until then the test keeps the versions
    // it had, and a failed write puts them back in memory as well.
    int GenerateTestVersions(CTest& test);
    // Draw the question orders, or the answer arrangements, of every version into the test's
    // entries (kept: the Multiple-Choice answers stay in their order). 1, or the status after its
    // message.
    int ShuffleQuestionPositions(CTest& test);
    int ShuffleAnswerPositions(CTest& test, bool keep);
    // The test marked not generated (showing its base order) and its information record written.
    int ResetGeneratedTest(CTest& test);
    // --- end of generation ---------------------------------------------------------------------

    // --- The online-test file (ViewListTestQuestionOnline.cpp) ---------------------------------
    static constexpr int kNotGenerated = 9003;
    static constexpr int kNotForOnline = 7203;
    // Chooses the folder of the online-test file: the online test program's folder (empty when it
    // is not installed), the file name shown, and the proposed folder, replaced by the chosen one.
    // IDOK or IDCANCEL. Without one the dialog, or only the folder picker, runs.
    using OnlineFolderChooser =
        std::function<int(const QString& programFolder, const QString& fileName, QString& directory)>;
    void SetOnlineFolderChooser(OnlineFolderChooser chooser) { onlineFolderChooser_ = std::move(chooser); }
    // Tools > Generate Test for Exambry Online on a generated test: 1 when written or when the
    // choice was cancelled, else the refusal or the writer's status after its message.
    int CreateOnlineTestFile(CTest& test);
    // --- end of the online-test file -------------------------------------------------------------

    // --- Reordering by drag and the context menu (ViewListTestQuestionDrag.cpp) -------------
    // The context menu of a row.
    static constexpr int kContextMenu = 175;
    static constexpr int kDeleteCommand = 32601;
    static constexpr int kPropertiesCommand = 3338;

    // Rows may be dragged: the open test's questions and answers are not scrambled and the user is
    // its primary owner.
    bool CanDragRows() const;
    // The drop of a dragged row: the source row's entry moved to the target row (-1: after the
    // last row; before the target when dropped onto it), the new order written and the dropped row
    // shown in the quick preview. 1, or the failure status after its message.
    int DropRow(int source, int target);
    // "&Delete" and "Properties" on the selected rows (the menu is not shown).
    std::unique_ptr<QMenu> BuildContextMenu();
    // --- end of reordering by drag and the context menu --------------------------------------

    // --- Editing the instruction of a row (ViewListTestQuestionInstructions.cpp) ---------------
    static constexpr int kNoInstructions = 7013;
    static constexpr int kInstructionGone = 7026;
    // Runs the instruction editor on an instruction of the main database and stores it there (the
    // item-bank tree's instruction edit). Without it instructions are not edited here.
    using InstructionEditor = std::function<int(CInstruction& instruction)>;
    void SetInstructionEditor(InstructionEditor editor) { instructionEditor_ = std::move(editor); }
    // The entry's instruction read again from the main database and edited; the entry is filled
    // again from the instruction as it then stands. 1 whatever the editor did; kInternalLogicError
    // without an instruction list, kNoInstructions when it is empty, kInstructionGone after its
    // message when the instruction cannot be read.
    int EditTestInstruction(CTestQuestion& entry);
    // Properties on the selected row (Properties of the main window or of the row's menu while the
    // list is the active pane): EditSelectedRow without the access check.
    int EditSelectedItemProperties() override { return EditSelectedRow(false); }
    // --- end of editing the instruction of a row ---------------------------------------------

    // --- Building the test (ViewListTestQuestionBuild.cpp) -----------------------------------
    // Status codes of the additions.
    static constexpr int kQuestionNotAdded = 7006;
    static constexpr int kQuestionNotStored = 7007;
    static constexpr int kQuestionAlreadyInTest = 7008;
    static constexpr int kObjectiveNameNotRead = 7009;
    static constexpr int kInstructionNotAdded = 7010;
    static constexpr int kInstructionAlreadyInTest = 7011;
    static constexpr int kInstructionNotStored = 7012;
    static constexpr int kInstructionWithoutUserAccess = 7017;

    // ITestBuildingList.
    int InsertTestQuestion(CItemBank& itemBank, CTest& test, CQuestion& question, int position,
                           bool isLast) override;
    int InsertTestInstruction(CTest& test, CInstruction& instruction, int position) override;
    void EnsureSelectionVisible() override;
    // A row for an entry already in the test at the position (-1 appends), selected and current;
    // every row rewritten and numbered.
    void InsertRow(CTestQuestion& entry, int position, bool scroll);
    // --- end of building the test ------------------------------------------------------------

    int RowCount() const override { return topLevelItemCount(); }
    CTestQuestion* EntryOfRow(int row) const override;
    QString RowLabel(int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Reordering by drag and the context menu.
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The open current test, or null.
    CTest* OpenTest() const;
    bool ShowsKeywords() const;
    // The user's two keyword categories (1..8).
    int KeywordCategory(int column) const;
    // Label, picture and cells as a row written singly shows them.
    void WriteRow(QTreeWidgetItem& item, const CTestQuestion& entry) const;
    // Deletes every row and adds one per entry in the order given.
    void FillRows(const std::vector<CTestQuestion*>& entries);
    std::vector<CTestQuestion*> RowEntries() const;
    // Makes the test's entry list follow the rows: 6002 (nothing changed) when the rows are not
    // exactly the test's entries.
    int RebuildEntryOrder(CTest& test);
    void OnSelectionChanged();
    // Generation after the dialog: entries refreshed and written, versions drawn and written.
    int DrawAndWriteVersions(CTest& test, int count, bool questions, bool answers);

    CBankSystem& system_;
    IWorkbenchFrame* frame_ = nullptr;
    CQuickPreview* preview_ = nullptr;
    std::function<bool()> previewFollowing_;
    QuestionEditor questionEditor_;
    InstructionEditor instructionEditor_;
    std::function<void(const CTest&)> entriesDeleted_;
    GenerateDialog generateDialog_;
    OnlineFolderChooser onlineFolderChooser_;
    bool orderChanged_ = false;
    // The row being dragged; -1 while no drag of a row is in progress.
    int dragSourceRow_ = -1;
};
