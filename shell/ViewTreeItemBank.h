#pragma once

#include "shell/CommandTable.h"
#include "shell/TreeItemKinds.h"

#include <QHash>
#include <QIcon>
#include <QStringList>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class CAddRestoreItemBankDlg;
class CAddRestoreTestDlg;
class CDuplicateBackupItemBankDlg;
class CDuplicateBackupTestDlg;
class CItemBankPasswordDlg;
class CBankSystem;
class CEditInstructionDlg;
class CImportDlg;
class CEditKeywordLabelsDlg;
class CEditKeywordListDlg;
class CEditAttributeLabelsDlg;
class CEditAttributeListDlg;
class CItemBankInformationBriefDlg;
class CViewCriteriaDlg;
class CItemBankInformationDlg;
class CLevelsDlg;
class CFontResources;
class CInstruction;
class CInstructionArray;
class CItemBank;
class CItemBankArray;
class CKeywordPack;
class CObjective;
class CObjectiveArray;
class CObjectiveInformationDlg;
class CFindQuestionDlg;
class CPropertySheetQuestionEdit;
class CQuestionEditCommand;
class CQuestionTypeDlg;
class CQuickPickDlg;
class ITestBuildingList;
class CQuestion;
class CQuestionArray;
class CTest;
class CTestArray;
class CTestInformationDlg;
class IQuickPreview;
class ITestQuestionList;
class IWorkbenchFrame;
class QMenu;
class QMimeData;
struct TreeDragRecord;

// Commands the tree carries out or routes from its keys and context menus.
namespace tree_command {
inline constexpr int kAddSelectedQuestionToTest = 32600;
inline constexpr int kDelete = 32601;
inline constexpr int kQuickPick = 32912;
inline constexpr int kProperties = 3338;
inline constexpr int kRefresh = command_id::kRefresh;
inline constexpr int kQuickPreview = command_id::kQuickPreview;
inline constexpr int kViewItemBankName = 2010;
inline constexpr int kViewItemBankOptions = 2009;
inline constexpr int kViewQuestionName = 3324;
inline constexpr int kFirstAttributeItem = 2001;
inline constexpr int kFirstKeywordItem = command_id::kViewKeywordFirst;
} // namespace tree_command

// Status-bar panes that describe the selection.
namespace status_pane {
inline constexpr int kItemBank = 59150;
inline constexpr int kTestQuestions = 59153;
inline constexpr int kObjectives = 59154;
inline constexpr int kHighlight = 59155;
inline constexpr int kQuestions = 59156;
inline constexpr int kObjective = 59157;
} // namespace status_pane

// The item-bank tree of the work window: the logged-in user's instructions, item banks with their
// objectives and questions, and tests, in three folders. Objectives and questions are read when
// their parent is first expanded; the records live in the system object's lists and every shown
// record keeps its item's handle (a question keeps it as its link object). The tree never owns a
// record.
//
// The view reaches the other panes only through IQuickPreview, ITestQuestionList and
// IWorkbenchFrame, and the data through the system object; all of them are set from outside and
// must outlive the view (or be set to null first). Message boxes and the progress window go
// through the platform services.
//
// Commands: the view binds Properties and Refresh itself; the commands of its keys and context
// menus that other parts of the program carry out are bound with BindCommand. A command without a
// handler appears disabled in the context menus and its key does nothing.
//
// Handlers take an item; null means the caret (current) item. Operations that report a status
// return 1 on success.
class CViewTreeItemBank : public QTreeWidget {
    Q_OBJECT

public:
    // The context menus: of a test item, of any other item.
    static constexpr int kItemContextMenu = 175;
    static constexpr int kTestContextMenu = 178;
    // Sort results of the items not redrawn.
    static constexpr int kObjectiveItemsNotRedrawn = 1102;
    // The view criteria codes the tree applies itself.
    static constexpr int kCriteriaItemBankAttributes = 1;
    static constexpr int kCriteriaItemBankName = 2;
    static constexpr int kCriteriaQuestionName = 22;

    explicit CViewTreeItemBank(QWidget* parent = nullptr);
    ~CViewTreeItemBank() override;
    CViewTreeItemBank(const CViewTreeItemBank&) = delete;
    CViewTreeItemBank& operator=(const CViewTreeItemBank&) = delete;

    // --- Collaborators -----------------------------------------------------------------------
    void SetBankSystem(CBankSystem* system) { system_ = system; }
    void SetFontResources(CFontResources* registry) { registry_ = registry; }
    void SetQuickPreview(IQuickPreview* preview) { preview_ = preview; }
    void SetTestQuestionList(ITestQuestionList* list) { testList_ = list; }
    void SetWorkbenchFrame(IWorkbenchFrame* frame) { frame_ = frame; }

    void BindCommand(int id, std::function<void()> handler);
    bool HasCommand(int id) const { return commands_.contains(id); }
    // Runs the command's handler; false when none is bound.
    bool RouteCommand(int id);

    // --- Flags -------------------------------------------------------------------------------
    // While lowered, selection changes compose no quick preview.
    bool IsWindowAlive() const { return windowAlive_; }
    void SetWindowAlive(bool alive) { windowAlive_ = alive; }
    bool IsQuickPreviewOn() const { return quickPreviewOn_; }
    void SetQuickPreviewOn(bool on) { quickPreviewOn_ = on; }
    bool IsDragging() const { return dragging_; }
    int GetItemBankViewCommand() const { return itemBankViewCommand_; }
    int GetQuestionViewCommand() const { return questionViewCommand_; }

    // --- Building and filling ----------------------------------------------------------------
    // Empties the tree and builds it for the logged-in user: nothing for the Administrator; else
    // the three folders with their instructions, item banks and tests.
    void BuildTree();
    // The end of the window: the window-alive flag drops, the registry forgets the view, the last
    // loaded test is saved in the user's settings, and every item goes. Runs once.
    void OnDestroy();

    void LoadInstructionItems();
    void LoadItemBankItems();
    void LoadTestItems();
    // The children of an item-bank or objective item; nothing when it has a child already.
    void LoadObjectiveItems(CItemBank& itemBank, QTreeWidgetItem* itemBankItem);
    void LoadQuestionItems(CObjective& objective, QTreeWidgetItem* objectiveItem);

    // The expand button, shown or not whatever the children.
    void SetItemHasChildren(QTreeWidgetItem* item, bool hasChildren);
    static bool ItemHasChildren(const QTreeWidgetItem* item);
    // The item was expanded at least once since its children were last dropped.
    static bool IsExpandedOnce(const QTreeWidgetItem* item);

    // Single inserts: appended under the parent, stored in the record, made visible and current.
    QTreeWidgetItem* InsertInstructionItem(CInstruction& instruction);
    QTreeWidgetItem* InsertItemBankItem(QTreeWidgetItem* parent, CItemBank& itemBank);
    QTreeWidgetItem* InsertObjectiveItem(QTreeWidgetItem* itemBankItem, CObjective& objective);
    QTreeWidgetItem* InsertQuestionItem(QTreeWidgetItem* objectiveItem, CQuestion& question);
    QTreeWidgetItem* InsertTestItem(CTest& test);

    // Orders the parent's children by the list numbers of their records of the kind (1 also when
    // the parent shows no expand button).
    int SortChildItems(QTreeWidgetItem* parent, int kind);
    // -1, 0 or 1: the records' list numbers as unsigned numbers for the kind; 0 for other kinds.
    static int CompareItems(const void* record1, const void* record2, int kind);

    // --- Lookups -----------------------------------------------------------------------------
    QTreeWidgetItem* GetInstructionFolder() const { return instructionFolder_; }
    QTreeWidgetItem* GetItemBankFolder() const { return itemBankFolder_; }
    QTreeWidgetItem* GetTestFolder() const { return testFolder_; }

    static int KindOf(const QTreeWidgetItem* item);
    static void* RecordOf(const QTreeWidgetItem* item);
    CItemBank* GetItemBankOfItem(QTreeWidgetItem* item = nullptr) const;
    QTreeWidgetItem* GetItemBankItem(QTreeWidgetItem* item = nullptr) const;
    CObjective* GetObjectiveOfItem(QTreeWidgetItem* item = nullptr) const;
    QTreeWidgetItem* GetObjectiveItem(QTreeWidgetItem* item = nullptr) const;
    QTreeWidgetItem* GetCaretQuestionItem() const;
    CQuestion* GetQuestionOfItem(QTreeWidgetItem* item = nullptr) const;
    QTreeWidgetItem* GetItemIfKind(int kind, QTreeWidgetItem* item = nullptr) const;
    void* GetItemDataIfKind(int kind, QTreeWidgetItem* item = nullptr) const;
    CInstruction* GetInstructionOfItem(QTreeWidgetItem* item = nullptr) const;
    CTest* GetTestOfItem(QTreeWidgetItem* item = nullptr) const;
    QTreeWidgetItem* GetTestItem(QTreeWidgetItem* item = nullptr) const;

    // The tree item a question is shown with (null when none).
    static QTreeWidgetItem* ItemOfQuestion(const CQuestion& question);
    // The current user may not open the question: an owner meets a secondary user's lock, a
    // secondary user any lock (decided by the edit-guard flags of the item bank last looked at).
    static bool IsQuestionLockedForUser(const CQuestion& question);

    // --- Expansion, double click and Properties ----------------------------------------------
    // 1 refuses the expansion or collapse, 0 lets it happen.
    int OnItemExpanding(QTreeWidgetItem* item, bool expanding);
    // Collapses the item bank, drops its children, objectives and database.
    void CloseItemBankBranch(QTreeWidgetItem* itemBankItem);
    // On the caret item: 1 when the item's own action ran, 0 to let the tree expand or collapse.
    int OnDoubleClick();
    void OnProperties();
    void EditItemProperties();
    void CheckTestSecondaryUser(int userId, int slot);
    // Closes the open test through the test question list.
    int CloseTestInList();

    // The editors of the records: 1 stored, 2 cancelled or not applicable, else a failure status.
    virtual int EditInstruction(CInstruction& instruction, bool isNew);
    virtual int EditQuestion(CQuestion& question, bool isNew);
    virtual int EditItemBank(CItemBank& itemBank, bool isNew);
    virtual int EditObjective(CItemBank& itemBank, CObjective& objective, bool isNew);
    virtual int EditTest(CTest& test, bool isNew);

    // --- Keeping the items in step with the lists --------------------------------------------
    int SyncObjectiveQuestionItems(QTreeWidgetItem* objectiveItem, CQuestionArray& questions);
    int SyncObjectiveItems(QTreeWidgetItem* itemBankItem, CObjectiveArray& objectives);
    int SyncItemBankItems(QTreeWidgetItem* folder, CItemBankArray& itemBanks);
    // 1 when the caret could be put back, 1000 when not, 0 on an internal-logic failure.
    int SyncTestItems(CTestArray& tests);
    int SyncInstructionItems(CInstructionArray& instructions);
    int RefilterObjective(QTreeWidgetItem* itemBankItem, QTreeWidgetItem* objectiveItem);
    int RefilterItemBank(QTreeWidgetItem* itemBankItem);
    int RefilterAllItemBanks();
    // RefilterAllItemBanks with the tree unpainted and the selection work held off (the flag put
    // back as it was); a failure is the message "Error sorting question by criteria.".
    void RefilterAllItemBanksQuietly();
    int RelabelFolderItems(int folderKind);
    void OnPreferencesChanged();

    // --- Label-driven View menu items --------------------------------------------------------
    void RelabelAttributeMenu();
    void RelabelKeywordMenu();
    void RelabelKeywordMenuDefaults();

    // --- The default views -------------------------------------------------------------------
    // Questions listed by name.
    void OnViewQuestionName();
    // Asks the question; on Yes the questions are listed by name again with the caret kept. False
    // when the user declines.
    bool AgreeToQuestionNameView(const QString& question);
    // Item banks listed by name.
    void OnViewItemBankName();
    // The item-bank list read again under the item-bank criteria with the code; the items brought
    // in line and sorted.
    int ApplyItemBankView(int criteriaCode, int command);

    // --- Selection, marks, keys and context menus --------------------------------------------
    int OnSelChanged(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem);
    int OnClick(QTreeWidgetItem* item);
    // Insert, Delete, F5 and F8: 1 when handled.
    int OnTreeKeyDown(int key);
    // True when the key is swallowed.
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers) const;
    void OnRButtonDown(QTreeWidgetItem* item);
    void OnRButtonUp(const QPoint& globalPosition);
    // The context menu for the caret item, and the menu itself (not shown).
    int ContextMenuId() const;
    std::unique_ptr<QMenu> BuildContextMenu(int menuId);

    bool HaveSameParent(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const;
    bool IsShiftDown() const;
    bool IsControlDown() const;
    void UpdateMarksOnSelection(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem);
    void ClearMarksOnSelection(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem);
    void MarkOnSelection(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem);
    void MarkRange(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem);
    void ToggleMark(QTreeWidgetItem* item);
    void SetMark(QTreeWidgetItem* item, bool marked);
    // State image 1 or 3 (every item that is not an unmarked question).
    static bool IsMarked(const QTreeWidgetItem* item);
    void SetMarksOfChildren(QTreeWidgetItem* parent, bool marked);
    int CountMarkedSiblings(QTreeWidgetItem* item) const;

    // --- Quick preview and status panes ------------------------------------------------------
    int UpdateQuickPreview(QTreeWidgetItem* item);
    void ShowQuestionPreview(CQuestion& question);
    void ShowInstructionPreview(CInstruction& instruction);
    int ClearQuickPreview();
    void ShowPreviewPane(bool show);
    void RecomposeQuickPreview();
    void ShowSelectionStatus();
    void ShowTestQuestionCount(const CTest& test);
    int GetActivePaneKind() const;

    // --- Refresh and view checks -------------------------------------------------------------
    void OnRefresh();
    void RefreshItemBankView();
    void RefreshQuestionView();
    void RefreshInstructionItems();
    void RefreshTestItems();
    int RefreshObjectives(QTreeWidgetItem* itemBankItem);
    // 0 go on, 1 refuse the expansion.
    int CheckViewBeforeExpand();
    // 1 go on, 0 declined.
    int SetDefaultViewForImport();
    int CountExpandedItemBanks() const;
    CItemBank* GetExpandedItemBank() const;
    bool CanCompoundCriteria() const;
    bool CanViewByKeyword() const;
    // True disables Delete Item Bank: the caret's item bank's first secondary user is logged in.
    bool CanDeleteItemBank();
    bool IsCaretQuestionLocked() const;
    bool IsChildOf(const QTreeWidgetItem* item, const QTreeWidgetItem* parent) const;
    QTreeWidgetItem* GetDeepestIntactItem(QTreeWidgetItem* item, QTreeWidgetItem* parent,
                                          QTreeWidgetItem* grandparent,
                                          QTreeWidgetItem* greatGrandparent) const;

    // --- Item-bank, instruction, view and Quick Preview commands -----------------------------
    // (ViewTreeItemBankCommands*.cpp)
    // Results of the item-bank editor besides 1 and 2.
    static constexpr int kItemBankNameUsed = 2000;
    static constexpr int kItemBankItemsNotRedrawn = 1101;
    static constexpr int kItemBankHiddenByView = 5130;

    // New Instruction: a new instruction of the logged-in user through the editor; the editor's
    // result. The editors take a new record only from these two commands, which hand it to the
    // list once it is stored (another new record gives status::kInternalLogicError).
    int OnNewInstruction();
    // New Item Bank: 1, or the status of the step that ended it.
    int OnNewItemBank();
    // Quick Preview: the preview pane switched off (cleared first) or on (composed at once).
    void OnQuickPreview();
    // The preview of the caret composed again when Quick Preview is on and the tree, not the
    // test question list, leads the preview.
    void RefreshQuickPreview();
    // View > Item Bank Attributes: attribute 1..8 (0: the name view).
    void OnViewAttribute(int attribute);
    void ViewItemBanksByAttribute(int attribute, int criteriaCode, int command);
    // The question views of the View menu: the command's criteria code over every expanded item
    // bank, unless that view is in force already.
    void OnViewQuestionCode(int command);
    // The criteria code of a question-view command of the View menu; 0 for another command.
    static int QuestionViewCode(int command);
    // The code over every expanded item bank: the check moves to the command, the questions are
    // read again and the caret is put back on the deepest of its items still there.
    // With oneItemBank only the caret's item bank is read again (nothing without one).
    void ApplyQuestionView(int criteriaCode, int command, bool oneItemBank = false);
    // View > Keyword: the questions of the caret's item bank by keyword category 1..8.
    void OnViewKeyword(int category);
    // Options > Keyword Labels and Keyword List of the caret's item bank.
    void OnKeywordLabels();
    void OnKeywordList();
    // Options > Levels of Difficulty / Discrimination Setting of the caret's item bank (its
    // questions' levels recalculated), and the Administrator's defaults of the main database.
    void OnItemBankDifficultyLevels();
    void OnItemBankDiscriminationLevels();
    void OnDefaultDifficultyLevels();
    void OnDefaultDiscriminationLevels();
    // After Add/Restore Instructions: the instruction items follow the list, the tree is
    // refreshed, and the instruction folder is shown expanded.
    void ShowRestoredInstructions();
    // --- Item-bank and test backup files ---
    // File > Manage > Duplicate/Backup Item Bank (also offered by Delete Item Bank) and Add/Restore
    // Item Bank; Duplicate/Backup Test and Add/Restore Test.
    int OnDuplicateBackupItemBank(CItemBank* itemBank = nullptr);
    void OnAddRestoreItemBank();
    int AddItemBankFromBackup(const QString& backupPath, const CItemBank& backupInfo);
    int ReplaceItemBankFromBackup(const QString& backupPath, const CItemBank& backupInfo);
    void OnDuplicateBackupTest();
    void OnAddRestoreTest();
    int AddTestFromBackup(CTest& backup, const QString& backupPath, QString& name);
    int ReplaceTestFromBackup(CTest& backup, const QString& backupPath);
    // --- end of item-bank and test backup files ---
    // Empties the tree and forgets its folders, so that nothing asks about items that are gone
    // (the log-out, before the next user's tree is built).
    void ClearTree();
    // Close Item Bank and Close Test, and their enable states.
    void OnCloseItemBank();
    bool CanCloseItemBank() const;
    bool CanCloseTest() const;
    // --- end of the item-bank, instruction, view and Quick Preview commands ------------------

protected:
    // Item-bank, instruction, view and Quick Preview commands: the dialogs run modally (tests
    // drive them through their widgets instead).
    virtual int RunInstructionDialog(CEditInstructionDlg& dialog);
    virtual int RunItemBankDialog(CItemBankInformationDlg& dialog);
    virtual int RunKeywordLabelsDialog(CEditKeywordLabelsDlg& dialog);
    virtual int RunKeywordListDialog(CEditKeywordListDlg& dialog);
    // The Edit Keyword List dialog as the system object runs it (Options > Keyword List and the
    // question editor's Keyword List).
    std::function<int(CKeywordPack& keywords, CItemBank& itemBank, int userId)> KeywordListDialog();
    virtual int RunLevelsDialog(CLevelsDlg& dialog);
    // The backup-file dialogs (tests answer them instead). ChooseBackupFile gives the chosen path,
    // empty when cancelled.
    virtual QString ChooseBackupFile(const QString& filter, const QString& suffix, bool save,
                                     const QString& proposed);
    virtual int RunDuplicateBackupItemBankDialog(CDuplicateBackupItemBankDlg& dialog);
    virtual int RunItemBankPasswordDialog(CItemBankPasswordDlg& dialog);
    virtual int RunAddRestoreItemBankDialog(CAddRestoreItemBankDlg& dialog);
    virtual int RunDuplicateBackupTestDialog(CDuplicateBackupTestDlg& dialog);
    virtual int RunAddRestoreTestDialog(CAddRestoreTestDlg& dialog);
    void EditItemBankLevels(bool difficulty);
    void EditDefaultLevels(bool difficulty);
    // The caret's item bank opened with its keyword sets read: the item bank, or null after the
    // message (the first one when there is no item bank).
    CItemBank* OpenCaretItemBankKeywords(const QString& noItemBankMessage);
    // The editors' new records until they join their lists.
    std::unique_ptr<CInstruction> newInstruction_;
    std::unique_ptr<CItemBank> newItemBank_;
    // Brings a new or edited item bank's items in line with the list re-read through the view.
    int RedrawItemBankItems();
    // The open item bank's last-accessed and last-modified dates stamped, and all its fields
    // written into its main-database and information rows: 1, or the status after the message.
    int WriteItemBankRows(CItemBank& itemBank);
    void AfterItemBankDialog(const CItemBank& itemBank, bool publicBefore,
                             const std::array<int, 5>& usersBefore);
    // Sorts the instruction folder's children by their labels.
    void SortInstructionItemsByLabel();
    // --- end of the item-bank, instruction, view and Quick Preview commands ------------------

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Holds the modifiers of the event being handled, so that the mark rules see the keys that
    // came with the click or key press.
    class ModifierScope;

    QTreeWidgetItem* ItemOrCaret(QTreeWidgetItem* item) const;
    QTreeWidgetItem* NewItem(QTreeWidgetItem* parent, int kind, int selectedImage, const QString& label,
                             void* record, bool hasChildren, int stateImage);
    // A new item appended under the parent (whose expand button it sets), made visible and current.
    QTreeWidgetItem* AppendShownItem(QTreeWidgetItem* parent, int kind, int selectedImage,
                                     const QString& label, void* record, bool hasChildren, int stateImage);
    // The parent's expand button and expansion after its children were brought in line.
    void ApplyParentUpdate(QTreeWidgetItem* parent, bool listWasEmpty, bool primaryOwner, int remaining);
    void SetIcon(QTreeWidgetItem* item, int image, int selectedImage);
    void ShowAsCaret(QTreeWidgetItem* item);
    // Deletes an item without acting on the selection changes the deletion causes.
    void DeleteItem(QTreeWidgetItem* item);
    void SetExpandedOnce(QTreeWidgetItem* item, bool once);
    // Expands or collapses an item without running the expansion handler.
    void SetExpandedQuietly(QTreeWidgetItem* item, bool expanded);
    void SetPane(int indicatorId, const QString& text) const;
    bool WithAccessCodes() const;
    bool IsCurrentUserAdministrator() const;
    int OpenTestItem(CTest& test);
    // Brings an objective's question items in line with its list and sorts them: 1, or 0 after
    // a message.
    int ArrangeQuestionItems(QTreeWidgetItem* objectiveItem, CQuestionArray& questions);
    // The question view lists every question by name, as the questions are first read.
    bool IsPlainQuestionNameView() const;
    int EditQuestionItem(QTreeWidgetItem* item, const QString& fetchFailure, bool properties);
    void OnItemExpandedSignal(QTreeWidgetItem* item);
    void OnItemCollapsedSignal(QTreeWidgetItem* item);
    void OnCurrentItemChangedSignal(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void DisconnectSignals();

    CBankSystem* system_ = nullptr;
    CFontResources* registry_ = nullptr;
    IQuickPreview* preview_ = nullptr;
    ITestQuestionList* testList_ = nullptr;
    IWorkbenchFrame* frame_ = nullptr;
    QHash<int, std::function<void()>> commands_;
    // Icons by image and selected image, drawn once.
    QHash<int, QIcon> icons_;

    QTreeWidgetItem* instructionFolder_ = nullptr;
    QTreeWidgetItem* itemBankFolder_ = nullptr;
    QTreeWidgetItem* testFolder_ = nullptr;

    bool windowAlive_ = true;
    bool quickPreviewOn_ = true;
    bool dragging_ = false;
    bool destroyed_ = false;
    int itemBankViewCommand_ = 0;
    int questionViewCommand_ = 0;
    // Above 0 while the tree changes itself (expansion undone, items deleted or sorted): the
    // signals this causes are not acted upon.
    int quiet_ = 0;
    std::optional<Qt::KeyboardModifiers> eventModifiers_;

    // --- Question, objective and delete commands (ViewTreeItemBankQuestions*.cpp) ------------
public:
    // A question stored but not shown: the question view criteria hide it.
    static constexpr int kQuestionHiddenByView = 5129;
    static constexpr int kObjectiveLimit = 200;

    // File > New > Objective: a new objective in the caret's item bank, for its primary owner.
    void OnNewObjective();
    // The toolbar's New Question: the proposed type, offered first in the Question Type dialog
    // when the user asked for it.
    void OnNewQuestion();
    // Continuous entry of new questions of the type (1-5) into the caret's objective until the
    // editor is cancelled or fails.
    int NewQuestion(int type);
    // The test question list's edit: the question (read apart from the tree's lists) edited
    // without the in-use mark and stored in its item bank; its item, when the tree shows it,
    // relabelled and sorted. 1 stored, 2 cancelled, 1000 or 7016 when its item bank or objective is
    // not there, else a failure status after its message.
    int EditQuestionFromTestList(CQuestion& question);
    static constexpr int kTestObjectiveNotFound = 7016;
    // The objective id of the caret (objective item, or the parent of a question item): 1, or 2.
    int GetSelectedObjectiveIndex(int& objectiveId) const;
    // The item-bank id of the caret's item bank: 1, or 2.
    int GetSelectedItemBankIndex(int& itemBankId) const;

    // Edit > Delete: the test question list's delete while it is the active pane, else the
    // delete of the caret item's kind.
    void OnEditDelete();
    int DeleteInstruction(CInstruction& instruction, QTreeWidgetItem* item);
    // ask: confirm a question that was never used by itself.
    int DeleteQuestion(CQuestion& question, QTreeWidgetItem* item, bool ask);
    // Every marked question among the item's siblings.
    int DeleteMarkedQuestions(QTreeWidgetItem* item);
    int DeleteObjective(CObjective& objective, QTreeWidgetItem* item);
    int OnDeleteItemBank();
    int DeleteItemBank(CItemBank& itemBank, QTreeWidgetItem* item);
    int DeleteTest(CTest& test, QTreeWidgetItem* item);

    // View > Go to Question: the caret's objective holds questions in an item bank that opens.
    bool CanGoToQuestion();
    void OnGoToQuestion();

protected:
    // The modal dialogs of these commands (tests drive them here).
    virtual int RunQuestionSheet(CPropertySheetQuestionEdit& sheet);
    virtual int RunQuestionTypeDialog(CQuestionTypeDlg& dialog);
    virtual int RunObjectiveDialog(CObjectiveInformationDlg& dialog);
    virtual int RunFindQuestionDialog(CFindQuestionDlg& dialog);

private:
    // Readies the question editor as the tree runs it: the real sheet and pages, the preferences'
    // multimedia folder, the registry's fonts, and the page it last showed, read into `lastPage`
    // (which must outlive the command's run).
    void PrepareQuestionEditCommand(CQuestionEditCommand& command, int& lastPage);
    // Stores the objective list read again and its items, sorted: 1, or the failure.
    int ArrangeObjectiveItems(QTreeWidgetItem* itemBankItem);
    // The question not yet stored while NewQuestion runs the editor on it.
    std::unique_ptr<CQuestion> newQuestion_;
    // The question New Question saved last in its current run (the next editor names it).
    QString savedNewQuestion_;
    std::unique_ptr<CObjective> newObjective_;
    // --- End of the question, objective and delete commands ----------------------------------

    // --- Drag and drop, and copying questions between objectives (ViewTreeItemBankDragDrop.cpp)
public:
    // Results of a question copy that end the copy of the marked questions.
    static constexpr int kNoRightToAddQuestion = 5121;
    static constexpr int kItemBankFull = 5123;
    // Replaces what a drop on the test question list does (AddToTestAt) with the handler's own.
    using TestDropHandler = std::function<int(QTreeWidgetItem* item, int row)>;
    void SetTestDropHandler(TestDropHandler handler) { testDropHandler_ = std::move(handler); }

    // The data a drag of the item carries; null for an item that cannot be dragged (anything but a
    // question or an instruction).
    std::unique_ptr<QMimeData> DragMimeData(QTreeWidgetItem* item) const;
    // The item the data names, when the tree still shows it.
    QTreeWidgetItem* FindDraggedItem(const TreeDragRecord& record) const;
    // A drop on the tree: a question of the normal kind dropped on another objective (or one of
    // its questions) copies the marked questions of its objective there; 1 when the copy ran,
    // 2 when nothing was to be done.
    int DropOnTree(const TreeDragRecord& record, QTreeWidgetItem* target);
    // A drop on the test question list at the row: the handler runs for a current test without
    // versions whose primary owner is the user; 1 when it ran, 2 when nothing was to be done.
    int DropOnTestList(const TreeDragRecord& record, int row);
    // A drop may reach the test question list (a current test without versions, owned by the user).
    bool CanDropOnTestList() const;

    // Asks whether the item analysis goes along, then copies every marked question among the
    // item's siblings into the target objective, stopping on 1000, 5121 and 5123.
    int CopyMarkedQuestionsToObjective(QTreeWidgetItem* item, QTreeWidgetItem* targetItem);
    // One question copied into the target objective (of the same or another item bank).
    int CopyQuestionToObjective(QTreeWidgetItem* questionItem, QTreeWidgetItem* targetItem,
                                bool keepStatistics);
    // The texts of the question's eight keywords in its own item bank.
    int GetQuestionKeywordTexts(CItemBank& itemBank, const CQuestion& question, QStringList& texts);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Drags go out as copies of our own data type; drops come only from the tree itself.
    void EnableDragAndDrop();
    // The stored copy joins the target objective's list and items; the objective and item-bank
    // rows are written.
    int AfterQuestionCopied(QTreeWidgetItem* targetItem, CItemBank& itemBank, CObjective& objective,
                            std::unique_ptr<CQuestion> copy);
    TestDropHandler testDropHandler_;
    // --- End of drag and drop, and copying questions between objectives ----------------------

    // --- View options, attribute and default keyword commands (ViewTreeItemBankCommandsOptions.cpp)
public:
    // View > Item Bank Attributes > Options: item banks by the attributes chosen, or by name when
    // none is; Cancel changes nothing.
    void OnViewAttributeOptions();
    // View > Keyword > Options: the caret's item bank's questions by the keywords chosen.
    void OnViewByKeywords();
    // View > Compound Criteria: the first expanded item bank's questions by keywords, type, levels
    // and a not-used-since date.
    void OnViewByCompoundCriteria();
    // Options > Attribute List and Default Attribute Labels: the logged-in user's attribute set,
    // written to the main database on OK.
    void OnAttributeList();
    void OnDefaultAttributeLabels();
    // Options > Default Keyword Labels and Default Keyword List: the main database's default set.
    void OnDefaultKeywordLabels();
    void OnDefaultKeywordList();
    // The item-bank information without attributes, for the importers and the restore, which store
    // the item bank themselves: the dialog's result.
    int EditItemBankBrief(CItemBank& itemBank, bool isNew);
    // --- Imports (TreeImportViews.cpp) ---
    // The instruction editor on an imported instruction whose name is taken: its result; 2 when
    // cancelled (nothing stored), else the instruction joined the list (stored).
    int EditImportedInstruction(std::unique_ptr<CInstruction> instruction, CInstruction*& stored);
    // The main window's version list after an import generated versions.
    void FillVersionComboForImport(int count);
    // An imported item bank's name the user already has: asks whether to change it, then runs the
    // brief item-bank information dialog until it gives a name the item-bank name rules allow.
    // 1 with the new name; kImportNameDeclined when the user says No or cancels.
    static constexpr int kImportNameDeclined = 2000;
    int ChangeImportedItemBankName(QString& name);
    // An imported item bank's name holding a character the item-bank name rules refuse (a file
    // named "Unit 1.2.rtf"): names that character and runs the same dialog until the name passes.
    // 1 with the name, unchanged when it passed at once; kImportNameDeclined when cancelled.
    int CheckImportedItemBankName(QString& name);
    // The same for an imported test: asks, then runs the test information dialog on the new test,
    // which takes the name and file path given there. 1, or kImportNameDeclined.
    int ChangeImportedTestName(CTest& test);
    // An imported test's name refused by the test name rules: named, then changed in the test
    // information dialog, whose OK applies those rules. 1, or kImportNameDeclined.
    int CheckImportedTestName(CTest& test);
    // File > Import > Test...: the Import Test command (ImportTest.cpp).
    void OnImportTest();
    // File > Import > Item Bank...: a DOS or text-format item bank into a new item bank or appended
    // to the caret's (ImportItemBankCommand.cpp). 1 when imported, else 0 or the failing status.
    int OnImportItemBank();
    // The file and the Import dialog of that command; virtual so that a test can answer them.
    virtual QString ChooseItemBankImportFile();
    virtual int RunImportDialog(CImportDlg& dialog);

protected:
    virtual int RunViewCriteriaDialog(CViewCriteriaDlg& dialog);
    virtual int RunAttributeListDialog(CEditAttributeListDlg& dialog);
    virtual int RunAttributeLabelsDialog(CEditAttributeLabelsDlg& dialog);
    virtual int RunItemBankBriefDialog(CItemBankInformationBriefDlg& dialog);

private:
    // The item bank opened with its keyword sets read; false after the message.
    bool OpenItemBankForView(CItemBank& itemBank);
    // The brief item-bank dialog on an imported name, then the test information dialog on an
    // imported test, run until the name passes; 1, or kImportNameDeclined.
    int RenameImportedItemBank(QString& name);
    int RenameImportedTest(CTest& test);
    // After the default keyword set's dialog: written on OK, read again after a cancelled change.
    void FinishDefaultKeywordDialog(bool accepted);
    // --- End of the view options, attribute and default keyword commands ---------------------

    // --- Test commands (ViewTreeItemBankTests.cpp) --------------------------------------------
public:
    // The test items could not be brought in line with the test list.
    static constexpr int kTestItemsNotRedrawn = 1103;

    // File > New > Test: a new test of the logged-in user named in the Test Information dialog;
    // once stored, the test question list shows it. 1 stored, 2 cancelled or not stored, else the
    // failure status after its message.
    int OnNewTest();

protected:
    virtual int RunTestInformationDialog(CTestInformationDlg& dialog);

private:
    // A new test's file made from the template, then its test-list row: a row that cannot be
    // written takes the file with it, so that no test is listed without a file and no file is
    // left without a row. 1, or the status after the message.
    int StoreNewTest(CTest& test);
    // An existing test's test-list row and information row written again, and its item relabelled.
    int WriteTestRows(CTest& test);
    // The test list read again and the test items brought in line with it and sorted.
    int RedrawTestItems();
    // The test New Test runs the dialog on, until it joins the test list.
    std::unique_ptr<CTest> newTest_;
    // --- End of the test commands ------------------------------------------------------------

    // --- Test building and Quick Pick (ViewTreeItemBankTestBuilding.cpp) ----------------------------
public:
    // A test holds at most this many numbered items (a matching question counts its pairs).
    static constexpr int kTestItemLimit = 200;
    static constexpr int kTestFull = 5125;
    static constexpr int kTestLimitExceeded = 5126;
    static constexpr int kLastUsedNotStamped = 5127;
    static constexpr int kQuestionGoneFromItemBank = 7024;
    static constexpr int kMatchingWithOnePair = 7025;

    // Edit > Add Selected Question To Test and the Insert key: the caret's question with the other
    // marked questions of its objective, or the caret's instruction, into the current test at the
    // single selected row of the test list (else after the last row).
    void OnAddSelectedQuestionToTest();
    // The item (a question with the other marked questions of its objective, or an instruction)
    // into the current test at the row (-1 appends); what a drop on the test question list does.
    void AddToTestAt(QTreeWidgetItem* item, int position);
    // One question into the current test after the limits are checked; its item bank stamped as
    // used. 1, or the status after its message.
    int AddQuestionToTest(CItemBank* itemBank, CObjective* objective, CQuestion& question, int position,
                          bool isLast);
    // One instruction into the current test, its date used stamped.
    void AddInstructionToTest(CInstruction& instruction, int position);
    // A question or instruction item into the current test: the addition's status (1 for anything
    // else).
    int AddItemToTest(QTreeWidgetItem* item, int position, bool isLast);
    // The marked siblings of a question item, in tree order, from the position on (-1: after the
    // last row); stops at a full test or a one-pair matching question.
    int AddMarkedQuestionsToTest(QTreeWidgetItem* item, int position);

    // Edit > Quick Pick Question For Test and F8.
    bool IsQuickPickPossible() const;
    // How many questions of the caret's objective may still be picked.
    int GetQuickPickLimit() const;
    bool CanQuickPick() const;
    // Marks (or unmarks) every question of the caret's objective: 1, or 0 after a message.
    int SetMarksOfObjective(bool marked);
    int OnQuickPick();
    // Draws count questions of the objective not yet in the test and adds them: the last
    // addition's status (1 when nothing was added).
    int AddRandomQuestionsToTest(QTreeWidgetItem* objectiveItem, int count);

protected:
    // The Quick Pick dialog run modally: true on OK.
    virtual bool RunQuickPickDialog(CQuickPickDlg& dialog);

private:
    // The test question list's building side, when the list offers one.
    ITestBuildingList* BuildingList() const;
    // After a run of additions: the order written when the last one failed, the test's count
    // shown, its keyword labels and headings brought up to date. firstEntry: the record of the
    // list's first row before the run. 1, or 1000 without the test's database.
    int FinishTestAdditions(int lastResult, const void* firstEntry);
    // --- End of test building and Quick Pick -------------------------------------------------
};
