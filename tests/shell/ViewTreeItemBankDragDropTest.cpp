// Dragging out of the item-bank tree on a data folder: the data a drag carries, the drops on
// another objective (the marked questions copied, with their keywords, into the same or another
// item bank) and on the test question list, and the refusals with their messages.
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "shell/TreeDragDrop.h"
#include "shell/TreeItemKinds.h"
#include "shell/ViewTreeItemBank.h"
#include "system/UserPreference.h"
#include "tests/shell/WorkbenchFixture.h"
#include "tests/shell/WorkbenchSteps.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QMimeData>
#include <QTreeWidget>

namespace {

using platform::IDNO;
using platform::IDYES;
using shell_testing::TreeTest;
using system_testing::SecondaryUsers;

const QString kKeepQuestion =
    QStringLiteral("Do you want to preserve the original item analysis and response frequency data?");

// The teacher's "Science" holds "Alpha" (tagged "Cells"), "Bravo" and "Charlie" in "Cells" and
// "Roots" in "Plants"; his "Botany" holds "Bravo" in "Leaves" and knows "Cells" under another
// number than "Science". "Shared" of the other user lets the teacher in; "Open" of the other user
// is only public. The teacher has the instruction "Directions".
class DragDropTest : public TreeTest {
protected:
    // Builds all the data first, then logs in and builds the view, so the tree shown by ShowTree
    // already holds every bank, objective and question; StoreCounts runs only after each bank's
    // questions are in place.
    void SetUp() override {
        TreeTest::SetUp();
        // Science's keyword number 1 is "Cells"; the trailing 1 given to "Alpha" on the next line
        // refers to this number.
        AddKeyword(science, 1, 1, QStringLiteral("Cells"));
        // Keeps Alpha's question index, which the expected drag record and the SQL checks compare
        // against.
        alpha = AddQuestion(science, cells, 1, QStringLiteral("Alpha"), 1);
        AddQuestion(science, cells, 2, QStringLiteral("Bravo"));
        AddQuestion(science, cells, 1, QStringLiteral("Charlie"));
        plants = AddObjective(science, QStringLiteral("Plants"));
        AddQuestion(science, plants, 1, QStringLiteral("Roots"));
        botany = AddItemBank(QStringLiteral("Botany"), teacher);
        AddKeyword(botany, 1, 1, QStringLiteral("Stems"));
        // Botany files the same word under number 2 and in lower case; the copy test expects
        // Alpha's keyword to become 2 here, so the name match ignores case.
        AddKeyword(botany, 1, 2, QStringLiteral("cells"));
        leaves = AddObjective(botany, QStringLiteral("Leaves"));
        AddQuestion(botany, leaves, 1, QStringLiteral("Bravo"));
        // The teacher fills the first slot of the secondary users and the other slots hold -1, so
        // only the teacher is let in.
        const int shared =
            AddItemBank(QStringLiteral("Shared"), other, SecondaryUsers{teacher, -1, -1, -1, -1});
        AddObjective(shared, QStringLiteral("Loans"));
        // The teacher can see this bank's objective but is not one of its secondary users, which
        // the rights test relies on.
        const int open = AddItemBank(QStringLiteral("Open"), other, system_testing::kNoSecondaryUsers, true);
        AddObjective(open, QStringLiteral("Public"));
        for (int bank : {science, botany, shared, open})
            StoreCounts(bank);
        AddInstruction(QStringLiteral("Directions"), teacher);
        // LogIn returns 1 on success; every later lookup in the tree assumes the teacher's view.
        ASSERT_EQ(LogIn(teacher), 1);
        view = std::make_unique<CViewTreeItemBank>();
        ShowTree(*view);
        // Expanding the objective creates its question items, which Question and Mark search; the
        // assert stops every test early if the objective is missing.
        source = ExpandObjective(Bank(QStringLiteral("Science")), QStringLiteral("Cells"));
        ASSERT_NE(source, nullptr);
    }
    void TearDown() override { view.reset(); }

    // Returns the item bank folder's child with this label, as Child resolves it.
    QTreeWidgetItem* Bank(const QString& name) const { return Child(view->GetItemBankFolder(), name); }
    // Question labels carry a bracketed type prefix, such as "[TF] Alpha", so the match is on the
    // suffix "] " plus the name. A null objective or no match gives nullptr.
    QTreeWidgetItem* Question(QTreeWidgetItem* objective, const QString& name) const {
        for (int i = 0; objective && i < objective->childCount(); ++i)
            if (objective->child(i)->text(0).endsWith(QStringLiteral("] ") + name))
                return objective->child(i);
        return nullptr;
    }
    // Marks exactly the named questions of the objective.
    void Mark(QTreeWidgetItem* objective, const QStringList& names) {
        // Clears every mark under the objective first, so marks from an earlier call never add to
        // the set.
        view->SetMarksOfChildren(objective, false);
        for (const QString& name : names)
            view->SetMark(Question(objective, name), true);
    }
    // Turns the item's drag data back into a record. When no data is produced, FromMimeData gets
    // null and yields nothing, so a default record is returned and equality checks fail instead of
    // crashing.
    TreeDragRecord RecordOf(QTreeWidgetItem* item) const {
        const std::unique_ptr<QMimeData> data = view->DragMimeData(item);
        EXPECT_NE(data, nullptr);
        return TreeDragRecord::FromMimeData(data.get()).value_or(TreeDragRecord{});
    }
    // Reads the bank's file directly, bypassing the tree. It counts the objective's questions,
    // then fetches one name per offset in name order. With a count of 3, offsets 0, 1 and 2 give
    // the names sorted alphabetically, whatever order they were added in.
    QStringList StoredNames(int bankIndex, int objectiveIndex) {
        QStringList names;
        const int count =
            Scalar(ItemBankFile(bankIndex),
                   QStringLiteral("SELECT count(*) FROM QUESTIONLINK WHERE obj_index=?1"), {objectiveIndex})
                .toInt();
        for (int i = 0; i < count; ++i)
            names << Scalar(ItemBankFile(bankIndex),
                            QStringLiteral("SELECT ques_name FROM QUESTIONLINK WHERE obj_index=?1 ORDER BY "
                                           "ques_name LIMIT 1 OFFSET ?2"),
                            {objectiveIndex, i})
                         .toString();
        return names;
    }

    // Indices filled in by SetUp and used to query the item bank files.
    int alpha = 0;
    int plants = 0;
    int botany = 0;
    int leaves = 0;
    std::unique_ptr<CViewTreeItemBank> view;
    // The expanded "Cells" objective of "Science", the source of every drag.
    QTreeWidgetItem* source = nullptr;
};

TEST_F(DragDropTest, OnlyQuestionsAndInstructionsCarryTheirIdsOut) {
    QTreeWidgetItem* question = Question(source, QStringLiteral("Alpha"));
    QTreeWidgetItem* instruction = view->GetInstructionFolder()->child(0);
    const TreeDragRecord fromQuestion = RecordOf(question);
    // A question's record carries its kind, item bank, objective and question index.
    EXPECT_EQ(fromQuestion, (TreeDragRecord{tree_kind::kQuestion, science, cells, alpha}));
    // The record maps back to the very item it came from.
    EXPECT_EQ(view->FindDraggedItem(fromQuestion), question);
    const TreeDragRecord fromInstruction = RecordOf(instruction);
    EXPECT_EQ(fromInstruction.kind, tree_kind::kInstruction);
    EXPECT_EQ(view->FindDraggedItem(fromInstruction), instruction);

    // The cast gives the braced list one element type so nullptr can join it. The streamed label
    // names the item whose check failed.
    for (QTreeWidgetItem* item : {source, Bank(QStringLiteral("Science")), view->GetItemBankFolder(),
                                  view->GetTestFolder(), static_cast<QTreeWidgetItem*>(nullptr)})
        EXPECT_EQ(view->DragMimeData(item), nullptr) << (item ? item->text(0).toStdString() : "none");
}

TEST_F(DragDropTest, DataThatIsNotWholeOrNotOursIsRefused) {
    QMimeData text;
    text.setText(QStringLiteral("Alpha"));
    EXPECT_FALSE(TreeDragRecord::FromMimeData(&text));
    QMimeData cut;
    // Only the first 6 bytes of real drag data are kept, so the payload is cut short while the
    // MIME type still matches.
    cut.setData(TreeDragRecord::kMimeType,
                view->DragMimeData(source->child(0))->data(TreeDragRecord::kMimeType).left(6));
    EXPECT_FALSE(TreeDragRecord::FromMimeData(&cut));
    EXPECT_FALSE(TreeDragRecord::FromMimeData(nullptr));
    // A record whose item is gone finds nothing.
    EXPECT_EQ(view->FindDraggedItem(TreeDragRecord{tree_kind::kQuestion, science, cells, 999}), nullptr);
}

TEST_F(DragDropTest, MarkedQuestionsDroppedOnAnotherItemBanksObjectiveAreCopiedWithTheirKeywords) {
    Mark(source, {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")});
    QTreeWidgetItem* target = ExpandObjective(Bank(QStringLiteral("Botany")), QStringLiteral("Leaves"));
    // The first prompt is a yes/no question, answered no; the OK that follows acknowledges the
    // duplicate-name message.
    fakes.prompt.ExpectYesNo(IDNO);
    fakes.prompt.ExpectOk();
    // Dropping one marked question copies the whole marked set, not just the dragged item.
    ASSERT_EQ(view->DropOnTree(RecordOf(Question(source, QStringLiteral("Alpha"))), target), status::kOk);

    // "Bravo" is there already: its message, and the copy goes on with "Charlie".
    EXPECT_EQ(
        LastBox(),
        QStringLiteral(
            "The name of the selected question \"Bravo\" is already available in the target itembank."));
    // "Bravo" appears once, so the existing question was not doubled.
    EXPECT_EQ(StoredNames(botany, leaves),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")}));
    // The source objective is unchanged: the drop copies and never moves.
    EXPECT_EQ(StoredNames(science, cells),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")}));
    // The copy of "Alpha" has Botany's number of "Cells", not Science's.
    EXPECT_EQ(Scalar(ItemBankFile(botany),
                     QStringLiteral("SELECT keyword1 FROM QUESTIONLINK WHERE ques_name='Alpha'"))
                  .toInt(),
              2);
    // The stored count is 3: the existing "Bravo" plus the copies of "Alpha" and "Charlie".
    EXPECT_EQ(Scalar(ItemBankFile(botany),
                     QStringLiteral("SELECT num_ques FROM OBJECTIVE WHERE obj_index=?1"), {leaves})
                  .toInt(),
              3);
    EXPECT_EQ(Labels(target), (QStringList{QStringLiteral("[TF] Alpha"), QStringLiteral("[TF] Bravo"),
                                           QStringLiteral("[TF] Charlie")}));
    EXPECT_TRUE(fakes.progress.texts.contains(QStringLiteral("Adding Question \"Charlie\" to objective...")));
}

TEST_F(DragDropTest, ACopyIsANewQuestionNeverUsed) {
    // Gives Alpha an access and a creation date, so the checks below can tell whether the copy
    // inherited them.
    Execute(ItemBankFile(science),
            QStringLiteral("UPDATE QUESTIONLINK SET date_accessed='2020-01-01', date_created='2001-01-01' "
                           "WHERE ques_index=?1"),
            {alpha});
    Mark(source, {QStringLiteral("Alpha")});
    // The target lies in the same item bank, unlike the previous test.
    QTreeWidgetItem* target = ExpandObjective(Bank(QStringLiteral("Science")), QStringLiteral("Plants"));
    fakes.prompt.ExpectYesNo(IDNO);
    ASSERT_EQ(view->DropOnTree(RecordOf(Question(source, QStringLiteral("Alpha"))), target), status::kOk);

    const QString sql =
        QStringLiteral("SELECT %1 FROM QUESTIONLINK WHERE obj_index=?1 AND ques_name='Alpha'");
    // The copy gets its own question index, different from the original's.
    EXPECT_NE(Scalar(ItemBankFile(science), sql.arg(QStringLiteral("ques_index")), {plants}).toInt(), alpha);
    // An empty access date shows the copy has never been used.
    EXPECT_EQ(Scalar(ItemBankFile(science), sql.arg(QStringLiteral("date_accessed")), {plants}).toString(),
              QString());
    EXPECT_NE(Scalar(ItemBankFile(science), sql.arg(QStringLiteral("date_created")), {plants}).toString(),
              QStringLiteral("2001-01-01"));
    // Within one item bank the keyword keeps its number.
    EXPECT_EQ(Scalar(ItemBankFile(science), sql.arg(QStringLiteral("keyword1")), {plants}).toInt(), 1);
}

TEST_F(DragDropTest, DropsThatCopyNothing) {
    QTreeWidgetItem* plantsItem = ExpandObjective(Bank(QStringLiteral("Science")), QStringLiteral("Plants"));
    QTreeWidgetItem* instruction = view->GetInstructionFolder()->child(0);
    // "Alpha" is marked, so each refusal below comes from the target or the dragged kind, not from
    // an empty mark set.
    Mark(source, {QStringLiteral("Alpha")});
    const struct {
        const char* what;
        QTreeWidgetItem* dragged;
        QTreeWidgetItem* target;
    } cases[] = {
        {"own objective", Question(source, QStringLiteral("Alpha")), source},
        {"question of its own objective", Question(source, QStringLiteral("Alpha")),
         Question(source, QStringLiteral("Bravo"))},
        {"item bank", Question(source, QStringLiteral("Alpha")), Bank(QStringLiteral("Botany"))},
        {"folder", Question(source, QStringLiteral("Alpha")), view->GetTestFolder()},
        {"nowhere", Question(source, QStringLiteral("Alpha")), nullptr},
        {"instruction on an objective", instruction, plantsItem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // kCancelled in each case; the trace names the case that failed.
        EXPECT_EQ(view->DropOnTree(RecordOf(c.dragged), c.target), status::kCancelled);
    }
    // No prompt at all is shown, so these refusals are silent.
    EXPECT_TRUE(fakes.prompt.Records().empty());
    // "Plants" still holds only "Roots", which also shows the instruction dropped on it added
    // nothing.
    EXPECT_EQ(StoredNames(science, plants), QStringList{QStringLiteral("Roots")});
}

TEST_F(DragDropTest, AnItemBankTheUserMayNotAddToStopsTheCopy) {
    Mark(source, {QStringLiteral("Alpha"), QStringLiteral("Charlie")});
    QTreeWidgetItem* target = ExpandObjective(Bank(QStringLiteral("Open")), QStringLiteral("Public"));
    ASSERT_NE(target, nullptr);
    // Yes to the opening question, then OK for the rights message.
    fakes.prompt.ExpectYesNo(IDYES);
    fakes.prompt.ExpectOk();
    // Called directly rather than through DropOnTree so the specific rights status can be checked.
    EXPECT_EQ(view->CopyMarkedQuestionsToObjective(Question(source, QStringLiteral("Alpha")), target),
              CViewTreeItemBank::kNoRightToAddQuestion);
    // One message only: the walk stopped at the first question.
    EXPECT_EQ(LastBox(), QStringLiteral("You do not have the right to add a question to this item bank."));
    // Two prompts, the yes/no and one message; a second refused question would have added another.
    EXPECT_EQ(fakes.prompt.Records().size(), 2u);

    // A secondary user may add.
    QTreeWidgetItem* shared = ExpandObjective(Bank(QStringLiteral("Shared")), QStringLiteral("Loans"));
    ASSERT_NE(shared, nullptr);
    // The earlier refusal left the marks in place, so the same two questions are copied here.
    fakes.prompt.ExpectYesNo(IDNO);
    EXPECT_EQ(view->CopyMarkedQuestionsToObjective(Question(source, QStringLiteral("Alpha")), shared),
              status::kOk);
    EXPECT_EQ(Labels(shared), (QStringList{QStringLiteral("[TF] Alpha"), QStringLiteral("[TF] Charlie")}));
}

// The test question list's side of a drop: the list's viewport takes the tree's data and hands the
// record and the row under the cursor on.
class TestListDropTest : public DragDropTest {
protected:
    // The list is given three rows, a size and is shown, so rows have places on screen for a drop
    // at a given row.
    void SetUp() override {
        DragDropTest::SetUp();
        list.setColumnCount(1);
        for (const char* row : {"one", "two", "three"})
            new QTreeWidgetItem(&list, QStringList{QString::fromLatin1(row)});
        list.resize(300, 300);
        list.show();
        // Records each item and row that reach the test and reports success, so the tests can
        // count deliveries.
        view->SetTestDropHandler([this](QTreeWidgetItem* item, int row) {
            drops.append({item, row});
            return status::kOk;
        });
    }
    // Sends a drop of the data to the list at the row's place (below the last row for -1).
    bool DropOnList(const QMimeData& data, int row) { return shell_testing::DropOnList(list, data, row); }

    QTreeWidget list;
    QList<QPair<QTreeWidgetItem*, int>> drops;
};

TEST_F(TestListDropTest, ADropReachesTheTestOnlyWhenTheUserMayBuildIt) {
    const int own = AddTest(QStringLiteral("Own"), teacher);
    // This test is the case the table below calls generated; the teacher owns it yet it must still
    // refuse the drop.
    const int generated =
        AddTest(QStringLiteral("Generated"), teacher, {}, system_testing::kNoSecondaryUsers, 2);
    const int shared = AddTest(QStringLiteral("Lent"), other, {}, SecondaryUsers{teacher, -1, -1, -1, -1});
    ASSERT_EQ(system->LoadTestList(), 1);
    // The filter decodes tree data dropped on the list and passes the record and row to
    // DropOnTestList, which decides whether the handler is called.
    CTreeDropFilter filter(
        list, [this](const TreeDragRecord& record, int row) { view->DropOnTestList(record, row); });
    const std::unique_ptr<QMimeData> data = view->DragMimeData(Question(source, QStringLiteral("Bravo")));

    const struct {
        const char* what;
        int test; // 0: none
        bool reaches;
    } cases[] = {{"no test", 0, false},
                 {"own test", own, true},
                 {"generated", generated, false},
                 {"lent", shared, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drops.clear();
        // Closes whatever the previous case left open, so each case has only its own test, or
        // none.
        if (CTest* current = system->GetCurrentTest())
            system->CloseTest(current);
        if (c.test) {
            ASSERT_EQ(system->LoadTest(Test(c.test)), 1);
        }
        EXPECT_EQ(view->CanDropOnTestList(), c.reaches);
        // The drop is reported as taken in every case; only the handler count below tells whether
        // it reached the test.
        EXPECT_TRUE(DropOnList(*data, 1));
        EXPECT_EQ(drops.size(), c.reaches ? 1 : 0);
    }
    ASSERT_EQ(system->LoadTest(Test(own)), 1);
    drops.clear();
    // Row -1 stands for a drop below the last row; an instruction is delivered like a question.
    EXPECT_TRUE(DropOnList(*view->DragMimeData(view->GetInstructionFolder()->child(0)), -1));
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops[0].first, view->GetInstructionFolder()->child(0));
    EXPECT_EQ(drops[0].second, -1);
}

TEST_F(TestListDropTest, TheRowUnderTheCursorIsWhereTheQuestionGoes) {
    const int own = AddTest(QStringLiteral("Own"), teacher);
    ASSERT_EQ(system->LoadTestList(), 1);
    // This test opens the test instead of loading it.
    ASSERT_EQ(system->OpenTest(Test(own)), 1);
    CTreeDropFilter filter(
        list, [this](const TreeDragRecord& record, int row) { view->DropOnTestList(record, row); });
    QTreeWidgetItem* bravo = Question(source, QStringLiteral("Bravo"));
    for (int row : {0, 2}) {
        drops.clear();
        EXPECT_TRUE(DropOnList(*view->DragMimeData(bravo), row));
        ASSERT_EQ(drops.size(), 1);
        // The handler gets the dragged item and the very row that was under the cursor, 0 or 2.
        EXPECT_EQ(drops[0], qMakePair(bravo, row));
    }
    // Data of another kind is left to the list itself.
    QMimeData text;
    text.setText(QStringLiteral("Bravo"));
    drops.clear();
    // Plain text is not the tree's type, so the filter leaves the event to the list and nothing is
    // handed on.
    DropOnList(text, 0);
    EXPECT_TRUE(drops.isEmpty());
}

} // namespace
