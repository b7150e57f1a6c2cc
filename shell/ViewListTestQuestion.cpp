/*
 * Shows the entries of the open test, questions and instructions, as rows of a flat list, and
 * keeps the test in step with what the user does there. Each row holds the address of its entry,
 * which the test's question list owns. Rows are filled in list order, then sorted by their
 * position in the displayed version, after which the questions are renumbered. Deletions and edits
 * are written to the test and test-list databases, and SaveChangedOrder rebuilds the test's entry
 * order from the rows when orderChanged_ is set. The quick preview follows the selected row.
 */
#include "shell/ViewListTestQuestion.h"

#include "database/MidTestEx.h"
#include "database/MidTestListEx.h"
#include "model/BankSystemServices.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "model/UserInfo.h"
#include "platform/Services.h"
#include "shell/QuickPreview.h"
#include "shell/ViewListTestQuestionRefusals.h"
#include "system/BankSystem.h"
#include "system/UserPreference.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// Column order of every row; the two keyword columns show the texts of the categories chosen in
// the user's preferences.
enum Column { kContents = 0, kItemBank = 1, kObjective = 2, kType = 3, kKeyword1 = 4, kKeyword2 = 5 };

const QString kInfoNotWritten = QStringLiteral("Error updating the test information to test database.");
const QString kListRowNotWritten =
    QStringLiteral("Error updating the test information to test list database.");
const QString kEntryNotFound = QStringLiteral("Error retrieving test question from list view.");
const QString kQuestionNotRetrieved =
    QStringLiteral("Error retrieving the question from target itembank.\nPlease verify question in the item "
                   "bank and try again.");
const QString kQuestionNotRetrievedForProperties =
    QStringLiteral("Error retrieving the question from target itembank.\nVerify question is in the item bank "
                   "and try again.");
const QString kOperationFailed = QStringLiteral("The operation could not be completed.");
// An entry marked invalid, opened by a double click (%1 three times) or by Properties (once).
const QString kInvalidEntry = QStringLiteral(
    "This %1, which is within a generated test, has become invalid\nbecause of changes to the %1.  If "
    "the %1 still exists\nin the selection window, please ask the test owner to ungenerate and\nregenerate "
    "the test to reestablish it's validity within the test.\n");
const QString kInvalidEntryOfProperties = QStringLiteral(
    "This test %1, which is within a generated test, has become invalid\nbecause of changes to the "
    "question in the item bank.  If the question still\nexists in the item bank, please ask test owner to "
    "ungenerate and regenerate\nthe test to reestablish it's validity within the test.\n");

// Whether the list still holds that very entry (compared by address only).
bool Holds(const CTestQuestionList& list, const CTestQuestion* entry) {
    for (int i = 0; i < list.GetSize(); ++i)
        if (list.GetAt(i) == entry)
            return true;
    return false;
}

// The word the delete messages name an entry by.
QString KindWord(const CTestQuestion& entry) {
    return entry.IsInstruction() ? QStringLiteral("instruction") : QStringLiteral("test question");
}

// The dates a save of the test's information stamps: accessed and modified.
constexpr int kSavedDates = CTest::kDateAccessed | CTest::kDateModified;

// Shows text in an OK box and returns status, so a failure is reported and returned together.
int ShowMessage(const QString& text, int status) {
    platform::Prompt().Ok(text);
    return status;
}

// The key a row is sorted by: the entry's position in the version, as an unsigned number.
unsigned SortKey(const CTestQuestion& entry, int version) {
    // A negative version counts as version 0, and the cast puts a negative position after every
    // real one: -1 becomes the largest unsigned value.
    return static_cast<unsigned>(entry.GetVersionPosition(std::max(version, 0)));
}

} // namespace

CViewListTestQuestion::CViewListTestQuestion(CBankSystem& system, QWidget* parent)
    : QTreeWidget(parent), system_(system) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    // There are no columns until a test is shown: InsertColumns adds them, and the header methods
    // refuse to run with fewer than kColumnCount.
    setColumnCount(0);
    // A row may be dragged to another place in the list (see startDrag).
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    // Selection changes drive the quick preview; the refills and deletions below block signals so
    // that intermediate rows are not previewed.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CViewListTestQuestion::OnSelectionChanged);
}

void CViewListTestQuestion::InitializeView() {
    const CUserInfo* user = system_.GetCurrentUser();
    // Administrators get no columns at all; a user with no current test gets the columns with the
    // bare headings.
    if (!user || user->IsAdministrator())
        return;
    CTest* test = system_.GetCurrentTest();
    if (!test) {
        InsertColumns(nullptr);
        return;
    }
    // A load that fails leaves the test as far as it came; the rows show what there is.
    system_.LoadTest(test);
    if (InsertColumns(test) != 1)
        return;
    ShowTest(*test);
}

// Columns are inserted only when none exist, so repeated calls do not reset them; the version
// combo is filled to the test's version count.
void CViewListTestQuestion::ShowTest(CTest& test) {
    if (columnCount() == 0)
        InsertColumns(&test);
    LoadTestRows(test);
    SetColumnHeaders(&test);
    if (frame_)
        frame_->FillVersionCombo(test.GetVersionCount());
}

int CViewListTestQuestion::InsertColumns(const CTest* test) {
    setColumnCount(kColumnCount);
    for (int column = 0; column < kColumnCount; ++column)
        setColumnWidth(column, kColumnWidths[column]);
    setHeaderLabels({kContentsHeading, QStringLiteral("Item Bank"), QStringLiteral("Objective"),
                     QStringLiteral("Type"), QString(), QString()});
    return SetColumnHeaders(test);
}

int CViewListTestQuestion::DeleteAllColumns() {
    clear();
    setColumnCount(0);
    return 1;
}

int CViewListTestQuestion::SetColumnHeaders(const CTest* test) {
    if (columnCount() < kColumnCount)
        return ShowMessage(QStringLiteral("Error setting view list column heading."), kColumnFailed);
    // The contents heading names the test: a test named Biology gives "Biology: " followed by the
    // usual heading.
    headerItem()->setText(kContents, test ? test->GetName() + QStringLiteral(": ") + kContentsHeading
                                          : kContentsHeading);
    return SetKeywordColumnHeadersOfTest(test);
}

int CViewListTestQuestion::SetKeywordColumnHeadersOfTest(const CTest* test) {
    if (columnCount() < kColumnCount)
        return ShowMessage(QStringLiteral("Error setting view list column heading."), kColumnFailed);
    const bool shown = test && ShowsKeywords();
    const bool labelled = shown && test->HasKeywordLabels();
    for (const int column : {kKeyword1, kKeyword2}) {
        headerItem()->setText(column, labelled ? test->GetKeywordLabel(KeywordCategory(column)) : QString());
        // A keyword column without its heading (no test, keywords not shown, a test still without
        // keyword labels) is not drawn.
        setColumnHidden(column, !labelled);
    }
    return 1;
}

bool CViewListTestQuestion::ShowsKeywords() const {
    const CUserPreference* preferences = system_.GetPreferences();
    return preferences && (preferences->GetTestWindowMask() & kShowKeywordsBit) != 0;
}

int CViewListTestQuestion::KeywordCategory(int column) const {
    const CUserPreference* preferences = system_.GetPreferences();
    if (!preferences)
        return 0;
    return column == kKeyword1 ? preferences->GetKeywordColumn1() : preferences->GetKeywordColumn2();
}

// The current test counts only while it is open; the editing paths below stop without it.
CTest* CViewListTestQuestion::OpenTest() const {
    CTest* test = system_.GetCurrentTest();
    return test && test->IsOpen() ? test : nullptr;
}

CTestQuestion* CViewListTestQuestion::EntryOfRow(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    // The row carries only its entry's address under kEntryRole; the entry itself belongs to the
    // test's question list. Null for a row past the end.
    return item ? reinterpret_cast<CTestQuestion*>(item->data(kContents, kEntryRole).value<quintptr>())
                : nullptr;
}

QString CViewListTestQuestion::RowLabel(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(kContents) : QString();
}

std::vector<CTestQuestion*> CViewListTestQuestion::RowEntries() const {
    std::vector<CTestQuestion*> entries;
    for (int row = 0; row < RowCount(); ++row)
        entries.push_back(EntryOfRow(row));
    return entries;
}

void CViewListTestQuestion::WriteRow(QTreeWidgetItem& item, const CTestQuestion& entry) const {
    QString label;
    if (!entry.IsInstruction()) {
        // A question gets its number in front, and a matching question the range of numbers its
        // pairs take: number 5 with 3 pairs gives "   5-   7. ". Instructions get no number.
        const int first = entry.GetNumber();
        label = entry.GetType() == kMatchingType
                    ? QString::asprintf("%4d-%4d. ", first, first + entry.GetPairCount() - 1)
                    : QString::asprintf("%4d. ", first);
    }
    item.setText(kContents, label + entry.GetName());
    item.setData(kContents, kEntryRole, QVariant::fromValue(reinterpret_cast<quintptr>(&entry)));
    const int image = entry.IsInstruction()
                          ? (entry.IsInvalid() ? kInvalidInstructionImage : kInstructionImage)
                          : (entry.IsInvalid() ? kInvalidQuestionImage : kQuestionImage);
    item.setData(kContents, kImageRole, image);
    item.setText(kItemBank, entry.GetItemBankName());
    item.setText(kObjective, entry.GetObjectiveName());
    QString type = entry.GetTypeCode();
    // The type code of a matching question also shows its pair count, such as " [3]".
    if (entry.GetType() == kMatchingType)
        type += QStringLiteral(" [%1]").arg(entry.GetPairCount());
    item.setText(kType, type);
    const bool keywords = ShowsKeywords();
    for (const int column : {kKeyword1, kKeyword2})
        item.setText(column, keywords ? entry.GetKeywordText(KeywordCategory(column)) : QString());
}

void CViewListTestQuestion::FillRows(const std::vector<CTestQuestion*>& entries) {
    // The current row's entry is remembered, so the same entry becomes current and selected again
    // wherever it lands after the refill.
    const CTestQuestion* current = currentItem() ? EntryOfRow(indexOfTopLevelItem(currentItem())) : nullptr;
    // Signals stay blocked while the rows are cleared and rebuilt, so no selection change reaches
    // the quick preview.
    const QSignalBlocker quiet(this);
    clear();
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* again = nullptr;
    for (const CTestQuestion* entry : entries) {
        auto* item = new QTreeWidgetItem; // owned by the list once inserted below
        WriteRow(*item, *entry);
        items.append(item);
        if (entry == current)
            again = item;
    }
    addTopLevelItems(items);
    if (again) {
        setCurrentItem(again);
        again->setSelected(true);
    }
}

// Rows are made in the test list's order and then sorted into the displayed version's order, which
// also renumbers them.
int CViewListTestQuestion::LoadTestRows(CTest& test) {
    std::vector<CTestQuestion*> entries;
    for (int i = 0; i < test.GetTestQuestions().GetSize(); ++i)
        entries.push_back(test.GetTestQuestions().GetAt(i));
    FillRows(entries);
    return SortRowsByDisplayedVersion(test);
}

int CViewListTestQuestion::SortRowsByDisplayedVersion(CTest& test) {
    std::vector<CTestQuestion*> entries = RowEntries();
    // A row without an entry stops the sort; the numbering pass that follows reports it.
    if (std::find(entries.begin(), entries.end(), nullptr) != entries.end())
        return InitializeAllRelativeViewIndex();
    const int version = test.GetCurrentVersion();
    // Stable, so entries with the same version position keep their list order.
    std::stable_sort(entries.begin(), entries.end(),
                     [version](const CTestQuestion* a, const CTestQuestion* b) {
                         return SortKey(*a, version) < SortKey(*b, version);
                     });
    FillRows(entries);
    return InitializeAllRelativeViewIndex();
}

int CViewListTestQuestion::InitializeAllRelativeViewIndex() {
    int number = 1;
    for (int row = 0; row < RowCount(); ++row) {
        CTestQuestion* entry = EntryOfRow(row);
        if (!entry)
            return ShowMessage(QStringLiteral("Error locating Test Question in List Control in "
                                              "InitializeAllRelativeViewIndex. (Internal Logic Error)"),
                               kRowWithoutEntryWhileNumbering);
        if (entry->IsInstruction())
            continue;
        // Instructions take no number. A question numbered 1 with a number count of 3 makes the
        // next question 4, and the contents text is rewritten with the new number.
        entry->SetNumber(number);
        topLevelItem(row)->setText(kContents, QString::asprintf("%3d. ", number) + entry->GetName());
        number += entry->GetNumberCount();
    }
    return 1;
}

void CViewListTestQuestion::RefreshRow(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (const CTestQuestion* entry = EntryOfRow(row))
        WriteRow(*item, *entry);
}

void CViewListTestQuestion::RefreshAllRows() {
    if (!OpenTest())
        return;
    // Painting is off while every row is rewritten and renumbered, so the list redraws once.
    setUpdatesEnabled(false);
    for (int row = 0; row < RowCount(); ++row)
        RefreshRow(row);
    InitializeAllRelativeViewIndex();
    setUpdatesEnabled(true);
}

// The chosen version becomes the test's current one and the rows are re-sorted to it; nothing
// happens without an open test.
void CViewListTestQuestion::ShowVersion(int version) {
    CTest* test = OpenTest();
    if (!test)
        return;
    test->SetCurrentVersion(version);
    SortRowsByDisplayedVersion(*test);
    setFocus();
}

// Empties the version combo, resets the headings to carry no test name and drops all rows;
// kRowsNotDeleted when any row remains.
int CViewListTestQuestion::ClearList() {
    if (frame_)
        frame_->FillVersionCombo(0);
    if (columnCount() >= kColumnCount)
        SetColumnHeaders(nullptr);
    const QSignalBlocker quiet(this);
    clear();
    return RowCount() == 0 ? 1 : kRowsNotDeleted;
}

// Rows are cleared only after the system has closed the test; a failed close reports the test's
// name and keeps the rows.
int CViewListTestQuestion::CloseTest() {
    CTest* test = system_.GetCurrentTest();
    const int status = system_.CloseTest(test);
    if (status != 1)
        return ShowMessage(
            QStringLiteral("Error closing test \"%1\".").arg(test ? test->GetName() : QString()), status);
    return ClearList();
}

// A changed order also marks the open test modified, which is what lets SaveChangedOrder go on to
// save.
void CViewListTestQuestion::SetOrderChanged(bool changed) {
    orderChanged_ = changed;
    if (changed) {
        if (CTest* test = OpenTest())
            test->SetModified(1);
    }
}

// Writes the test information to the test's own database, then to its test-list row, both stamping
// the accessed and modified dates. Stops at the first failure, with its message.
int CViewListTestQuestion::SaveTestInfoAndList(CTest& test) {
    CMidTestEx* testDatabase = test.GetDatabase();
    int status = testDatabase ? testDatabase->SaveTestInfo(test, kSavedDates) : status::kInternalLogicError;
    if (status != 1)
        return ShowMessage(kInfoNotWritten, status);
    CMidTestListEx* list = system_.GetTestListDatabase();
    status = list ? list->UpdateTestListRecordWithRetry(test, kSavedDates) : status::kInternalLogicError;
    if (status != 1)
        return ShowMessage(kListRowNotWritten, status);
    return 1;
}

int CViewListTestQuestion::RebuildEntryOrder(CTest& test) {
    const std::vector<CTestQuestion*> rows = RowEntries();
    const CTestQuestionList& list = test.GetTestQuestions();
    // Every entry of the test exactly once: anything else would lose or repeat entries.
    bool complete = static_cast<int>(rows.size()) == list.GetSize();
    for (int i = 0; complete && i < list.GetSize(); ++i)
        complete = std::count(rows.begin(), rows.end(), list.GetAt(i)) == 1;
    if (!complete)
        return kRowWithoutEntry;
    // The test gives up ownership of its entries, and each is added back in row order. The
    // completeness check above ensures every find below succeeds.
    std::vector<std::unique_ptr<CTestQuestion>> owned = test.DetachTestQuestions();
    for (CTestQuestion* entry : rows) {
        const auto it =
            std::find_if(owned.begin(), owned.end(), [entry](const auto& e) { return e.get() == entry; });
        test.AddTestQuestion(std::move(*it), -1);
    }
    return 1;
}

int CViewListTestQuestion::SaveChangedOrder(bool saveInformation) {
    CTest* test = OpenTest();
    if (!test)
        return 1;
    if (saveInformation) {
        const int status = SaveTestInfoAndList(*test);
        if (status != 1)
            return status;
    }
    // Nothing more is written unless the test is marked modified; the information save above
    // happens either way.
    if (!test->IsModified())
        return 1;
    // The entry order is rebuilt from the rows only when a reorder or deletion set orderChanged_,
    // and the flag is cleared only when the rebuild worked.
    if (orderChanged_) {
        const int status = RebuildEntryOrder(*test);
        if (status != 1)
            return ShowMessage(kEntryNotFound, status);
        orderChanged_ = false;
    }
    const int status = system_.SaveScrambledTestQuestions(test);
    if (status != 1)
        return ShowMessage(QStringLiteral("Error save the change to the current test. (%1)").arg(status),
                           status);
    return status;
}

// -1 unless exactly one row is selected, so several selected rows count as none.
int CViewListTestQuestion::GetSingleSelectedRow() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.size() == 1 ? indexOfTopLevelItem(selected.front()) : -1;
}

// Only a current item that is also selected is previewed.
void CViewListTestQuestion::OnSelectionChanged() {
    QTreeWidgetItem* item = currentItem();
    if (item && item->isSelected())
        ComposeQuickPreview(indexOfTopLevelItem(item));
}

int CViewListTestQuestion::ComposeQuickPreview(int row) {
    // The previewFollowing_ callback, when set, can switch the preview off. Then, and also without
    // a preview, nothing is shown and 1 is returned.
    if (previewFollowing_ && !previewFollowing_())
        return 1;
    if (!preview_)
        return 1;
    // A negative row empties the preview; used after the last row was deleted.
    if (row < 0) {
        preview_->Clear();
        return 1;
    }
    CTestQuestion* entry = EntryOfRow(row);
    CTest* test = OpenTest();
    if (!entry || !test)
        return 1;
    // The row's label, with its number, goes to the highlight pane of the status bar before the
    // entry is previewed.
    if (frame_)
        frame_->SetStatusPaneText(kHighlightPane, RowLabel(row));
    return preview_->ShowTestEntry(*entry, *test);
}

int CViewListTestQuestion::ShowSelectionInQuickPreview() {
    if (previewFollowing_ && !previewFollowing_())
        return 1;
    // 0 when no single row is selected. Otherwise the preview's key is forgotten, the row is
    // previewed afresh and 1 is returned whatever the preview answers.
    const int row = GetSingleSelectedRow();
    if (row < 0)
        return 0;
    if (preview_)
        preview_->ForgetKey();
    ComposeQuickPreview(row);
    return 1;
}

// --- Deleting rows -----------------------------------------------------------------------------------

int CViewListTestQuestion::DeleteSelectedRows() {
    // Entries of a test with versions cannot be deleted; the user is told to ungenerate first.
    CTest* test = OpenTest();
    if (!test || test->HasVersions())
        return ShowMessage(QString::fromLatin1(test_edits::kUngenerateFirst), status::kCancelled);
    CMidTestEx* testDatabase = test->GetDatabase();
    if (!testDatabase)
        return status::kInternalLogicError;
    const auto firstSelectedRow = [this] {
        for (int row = 0; row < RowCount(); ++row)
            if (topLevelItem(row)->isSelected())
                return row;
        return -1;
    };
    int deleted = 0;
    int lastDeletedRow = -1;
    {
        platform::ProgressScope progress{QString()};
        if (firstSelectedRow() < 0)
            return status::kCancelled;
        // Signals stay blocked through the deletions so that each removed row does not update the
        // preview.
        const QSignalBlocker quiet(this);
        // Rows shift up after each deletion, so the loop asks anew for the first selected row
        // rather than walking indices.
        for (int row = firstSelectedRow(); row >= 0; row = firstSelectedRow()) {
            CTestQuestion* entry = EntryOfRow(row);
            if (!entry) {
                ShowMessage(kEntryNotFound, kRowWithoutEntry);
                break;
            }
            const QString kind = KindWord(*entry);
            const QString name = entry->GetName();
            // The right to delete belongs to the test, so without it the loop stops at the first
            // entry with a message.
            if (!test->IsPrimaryAccess()) {
                ShowMessage(
                    QStringLiteral("You do not have the right to delete the selected %1 \"%2\" from this "
                                   "test.")
                        .arg(kind, name),
                    kNoRightToDelete);
                break;
            }
            // Confirmation is asked once, before the first deletion, naming the kind of the first
            // selected entry; No leaves everything untouched.
            if (deleted == 0 &&
                platform::Prompt().YesNo(
                    QStringLiteral("Do you want to delete the selected %1s from the test?").arg(kind)) !=
                    platform::IDYES)
                break;
            progress.SetText(QStringLiteral("Deleting Question \"%1\" from test...").arg(name));
            // The database row goes first; on failure the loop stops, and rows already deleted
            // stay deleted.
            if (testDatabase->DeleteTestQuestion(*entry) != 1) {
                ShowMessage(QStringLiteral("Error deleting the %1 \"%2\" from database.").arg(kind, name),
                            kEntryNotDeleted);
                break;
            }
            // The list forgets the entry by its ids: the row goes only when it was this entry.
            if (test->RemoveTestQuestion(*entry) != 1 || Holds(test->GetTestQuestions(), entry)) {
                ShowMessage(
                    QStringLiteral("Error deleting the %1 \"%2\".\nThis may have corrupted the test.  "
                                   "(Internal logic error).")
                        .arg(kind, name),
                    kEntryNotDeleted);
                // The in-memory list and the rows may now disagree, so the rows are reloaded from
                // the list.
                LoadTestRows(*test);
                break;
            }
            // takeTopLevelItem hands the item back and the list no longer owns it, so it is
            // deleted here.
            delete takeTopLevelItem(row);
            ++deleted;
            lastDeletedRow = row;
        }
        // Deletions already done are saved even when the loop broke off later.
        if (deleted == 0)
            return status::kCancelled;
        int result = SaveTestInfoAndList(*test);
        if (result != 1)
            return result;
        SetOrderChanged(true);
        progress.SetText(QStringLiteral("Updating the test..."));
        // The information was just saved, so only the new order and the questions are written;
        // SetOrderChanged above keeps this save from returning early.
        result = SaveChangedOrder(false);
        if (result != 1)
            return result;
        SortRowsByDisplayedVersion(*test);
        if (frame_)
            frame_->FillVersionCombo(test->GetVersionCount());
        // The item count is read back from the test database rather than counted from the rows.
        test->SetItemCount(testDatabase->GetTestEntryCount(false));
        if (entriesDeleted_)
            entriesDeleted_(*test);
    }
    if (RowCount() > 0) {
        // Worked: deleting selected rows 2 and 3 of 5 removes row 2 twice, leaves 3 rows and
        // selects row 2, the one after the deleted block. Deleting the last rows selects the new
        // last row.
        QTreeWidgetItem* next = topLevelItem(std::min(lastDeletedRow, RowCount() - 1));
        setCurrentItem(next);
        next->setSelected(true);
    } else {
        ComposeQuickPreview(-1);
    }
    return 1;
}

void CViewListTestQuestion::keyPressEvent(QKeyEvent* event) {
    // Only a bare Delete deletes rows; with any modifier the key goes to the base class.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        DeleteSelectedRows();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// --- Editing the question of a row -------------------------------------------------------------------

void CViewListTestQuestion::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first; only a left double click opens the editor, with the access
    // check.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        EditSelectedRow(true);
}

int CViewListTestQuestion::EditSelectedRow(bool checkAccess) {
    const int row = GetSingleSelectedRow();
    CTestQuestion* entry = row >= 0 ? EntryOfRow(row) : nullptr;
    CTest* test = OpenTest();
    if (!entry || !test)
        return status::kCancelled;
    if (checkAccess && system_.CheckTestAccess(test, false) != 1)
        return status::kCancelled;
    // checkAccess false marks the Properties path: no access check, and its own wording of the
    // invalid-entry and not-found messages.
    const bool properties = !checkAccess;
    if (entry->IsInvalid()) {
        const QString word =
            entry->IsInstruction() ? QStringLiteral("instruction") : QStringLiteral("question");
        return ShowMessage(properties ? kInvalidEntryOfProperties.arg(word) : kInvalidEntry.arg(word),
                           status::kCancelled);
    }
    if (entry->IsInstruction()) {
        const int edited = EditTestInstruction(*entry);
        if (edited != 1)
            return edited;
    } else {
        const int edited = EditTestQuestion(*entry);
        viewport()->update();
        if (edited == status::kCancelled)
            return edited;
        // A question no longer found in its item bank gets one message from a double click and two
        // from Properties.
        if (edited == status::kNotFound) {
            if (!properties)
                return ShowMessage(kQuestionNotRetrieved, edited);
            ShowMessage(kQuestionNotRetrievedForProperties, edited);
            return ShowMessage(kOperationFailed, edited);
        }
        // Any other failure refreshes the row from its entry and returns that status without
        // writing to the database.
        if (edited != 1) {
            RefreshRow(row);
            return edited;
        }
    }
    // The changed entry is written to the test database before its row and the numbering are
    // refreshed; a failed write leaves the row as it was.
    CMidTestEx* testDatabase = test->GetDatabase();
    const int written =
        testDatabase ? testDatabase->UpdateTestQuestionRecord(*entry) : status::kInternalLogicError;
    if (written != 1)
        return written;
    RefreshRow(row);
    InitializeAllRelativeViewIndex();
    return 1;
}

int CViewListTestQuestion::EditTestQuestion(CTestQuestion& entry) {
    CTest* test = OpenTest();
    // Without an open test nothing is edited and 1 is returned; without a questionEditor_ callback
    // the edit counts as cancelled.
    if (!test)
        return 1;
    if (!questionEditor_)
        return status::kCancelled;
    // A question of the entry's type, addressed by its item bank, objective and question ids, is
    // filled in whole from the item bank.
    CQuestion question(entry.GetType());
    question.SetItemBankIndex(entry.GetItemBankId());
    question.SetObjectiveIndex(entry.GetObjectiveId());
    question.SetQuestionIndex(entry.GetQuestionIndex());
    int result = system_.FetchItemBankQuestion(&entry, question, IBankSystem::kReadWhole, 0);
    if (result != 1)
        return result;
    // The question is edited in its own order of choices and responses, as the item bank keeps it:
    // a version's arrangement stored back would reorder the question for every other test.
    if (test->HasVersions()) {
        result = entry.CheckStoredOrder(question);
        if (result != 1)
            return CTestQuestion::ShowOrderError(result);
    }
    result = questionEditor_(question);
    if (result == 1)
        entry.InitFromQuestion(question, !test->HasVersions());
    return result;
}
