// Building the current test from the item-bank tree on a data folder: Add Selected Question To Test
// (the Insert key) with the marked questions or an instruction, the test's 200-item limit and the
// one-pair matching refusal, Quick Pick, and the rows of the test question list and of the test file.
#include "model/Test.h"

#include "dialogs/QuickPickDlg.h"
#include "model/AccessState.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "shell/TreeDragDrop.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"
#include "system/UserPreference.h"
#include "tests/shell/WorkbenchFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>

namespace {

using shell_testing::RecordingFrame;
using shell_testing::TreeTest;

// The tree with the Quick Pick dialog driven by the test (cancelled when nobody drives it).
class PickingTreeView final : public CViewTreeItemBank {
public:
    // The hook a test sets to answer the Quick Pick dialog. Left empty, the override below returns
    // false and the pick adds nothing; the cancel case in QuickPickLimitFollowsTheTestsEntries
    // relies on this.
    std::function<bool(CQuickPickDlg&)> pick;

protected:
    // The view asks this virtual for the user's answer, so each test supplies its own typed count
    // through the hook instead of a person at the dialog.
    bool RunQuickPickDialog(CQuickPickDlg& dialog) override { return pick ? pick(dialog) : false; }
};

// Types the count and presses OK.
bool PickCount(CQuickPickDlg& dialog, int count) {
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit1229"));
    // Selecting first makes the typed digits replace whatever the edit already holds rather than
    // append to it: a preset "6" followed by typed "3" would read "63".
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(count));
    dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    // Only an accepted dialog counts as a pick. The view gets the same true or false that a
    // person's OK or Cancel would give it.
    return dialog.result() == QDialog::Accepted;
}

// The teacher's item bank "Science": objective "Cells" with a True-False, a Multiple-Choice and
// matching questions of 2, 1, 5 and 6 pairs; objective "Plants" with ten True-False questions.
// Item bank "Physics" with "Motion" and three questions. The instruction "Directions" and the
// empty test "Quiz".
class TestBuildingTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        // The questions are not added in name order, so the tests that depend on tree order read
        // that order back from the tree.
        AddCellsQuestion(kTrueFalseType, QStringLiteral("Delta"), 0);
        AddCellsQuestion(kMultipleChoiceType, QStringLiteral("Alpha"), 0);
        // Echo has two pairs, so it takes two item numbers. Single has one pair, which the limit
        // test expects to be refused. Five and Six sit on either side of the 200-item limit when
        // 195 items are already used.
        AddCellsQuestion(kMatchingType, QStringLiteral("Echo"), 2);
        AddCellsQuestion(kMatchingType, QStringLiteral("Single"), 1);
        AddCellsQuestion(kMatchingType, QStringLiteral("Five"), 5);
        AddCellsQuestion(kMatchingType, QStringLiteral("Six"), 6);
        // Plants has ten questions, which gives Quick Pick enough to draw from. The tick count 7
        // set in Build shares no factor with 10.
        plants = AddObjective(science, QStringLiteral("Plants"));
        for (int i = 1; i <= 10; ++i)
            AddQuestion(science, plants, kTrueFalseType,
                        QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
        physics = AddItemBank(QStringLiteral("Physics"), teacher);
        motion = AddObjective(physics, QStringLiteral("Motion"));
        for (const QString& name : {QStringLiteral("Speed"), QStringLiteral("Force"), QStringLiteral("Mass")})
            AddQuestion(physics, motion, kTrueFalseType, name);
        StoreCounts(science);
        StoreCounts(physics);
        directions = AddInstruction(QStringLiteral("Directions"), teacher);
        quiz = AddTest(QStringLiteral("Quiz"), teacher);
    }
    // The view holds a raw pointer to the list, given in Build, so the view is destroyed first.
    void TearDown() override {
        view.reset();
        list.reset();
    }

    void AddCellsQuestion(int type, const QString& name, int pairs) {
        // The shaping lambda fills in each question before it is stored, and the returned id is
        // kept under the question's name.
        ids[name] = AddQuestion(science, cells, type, name, [pairs](CQuestion& q) {
            if (q.GetType() == kTrueFalseType || q.GetType() == kMultipleChoiceType)
                q.SetAnswer(1);
            // True-False and Multiple-Choice questions keep their default lists; only matching
            // questions go on to get pairs.
            if (pairs == 0)
                return;
            q.SetPairCount(pairs);
            q.SetChoiceCount(pairs);
            // Both lists are emptied before filling, so each ends up with exactly `pairs` entries,
            // stimulus i matched to response i.
            q.StimuliList().clear();
            q.AnswersList().clear();
            for (int i = 1; i <= pairs; ++i) {
                q.StimuliList() << QStringLiteral("stimulus %1").arg(i);
                q.AnswersList() << QStringLiteral("response %1").arg(i);
            }
        });
    }

    void Build() {
        // The draw mixes the tick count into every number: one that shares no factor with the
        // objective's ten questions lets every number come up.
        fakes.clock.SetTickCount(7);
        // The calls here report success as 1, and the assertions throughout the file use that
        // convention.
        ASSERT_EQ(LogIn(teacher), 1);
        // The list is made before the view because the view is given the list's pointer.
        list = std::make_unique<CViewListTestQuestion>(*system);
        list->SetFrame(&frame);
        view = std::make_unique<PickingTreeView>();
        view->SetTestQuestionList(list.get());
        view->SetWorkbenchFrame(&frame);
        // The tests press Insert and F8 and call RouteCommand. These bindings are what connect
        // those commands to the view's handlers.
        view->BindCommand(tree_command::kAddSelectedQuestionToTest,
                          [this] { view->OnAddSelectedQuestionToTest(); });
        view->BindCommand(tree_command::kQuickPick, [this] {
            // The guard keeps the command from running when nothing can be picked. That is why the
            // command does nothing once a test is closed, full or versioned.
            if (view->CanQuickPick())
                view->OnQuickPick();
        });
        ShowTree(*view);
        // The test is loaded and shown last, so every test starts with an open, empty Quiz in the
        // list.
        test = Test(quiz);
        ASSERT_EQ(system->LoadTest(test), 1);
        list->ShowTest(*test);
    }

    QTreeWidgetItem* BankItem(const QString& name) const { return Child(view->GetItemBankFolder(), name); }
    QTreeWidgetItem* ObjectiveItem(const QString& bank, const QString& objective) {
        return ExpandObjective(BankItem(bank), objective);
    }
    // An item matches only if its text ends with "] " and the name, so "Delta" does not match an
    // item labelled "...] XDelta". When nothing matches, a non-fatal failure is recorded and
    // nullptr is returned.
    QTreeWidgetItem* QuestionItem(const QString& bank, const QString& objective, const QString& name) {
        QTreeWidgetItem* parent = ObjectiveItem(bank, objective);
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0).endsWith(QStringLiteral("] ") + name))
                return parent->child(i);
        ADD_FAILURE() << "no question " << name.toStdString();
        return nullptr;
    }
    CQuestion& Question(const QString& name) {
        QTreeWidgetItem* item = QuestionItem(QStringLiteral("Science"), QStringLiteral("Cells"), name);
        return *view->GetQuestionOfItem(item);
    }
    // Labels come out as the list draws them, for example "  1. Force" for a numbered question or
    // "Directions" for an instruction.
    QStringList RowLabels() const {
        QStringList labels;
        for (int row = 0; row < list->RowCount(); ++row)
            labels << list->RowLabel(row);
        return labels;
    }
    // The entries' names as the test file keeps them, in the order of version A: the test is closed
    // and read again, and the list shows it afresh.
    QStringList StoredNames() {
        // Closing and reloading makes the names come from the test file rather than from the
        // entries built in memory.
        EXPECT_EQ(system->CloseTest(test), 1);
        EXPECT_EQ(system->LoadTest(test), 1);
        list->ShowTest(*test);
        std::vector<const CTestQuestion*> entries;
        for (int i = 0; i < test->GetTestQuestions().GetSize(); ++i)
            entries.push_back(test->GetTestQuestions().GetAt(i));
        // The sort is stable, so entries with equal positions keep the order in which they were
        // loaded.
        std::stable_sort(entries.begin(), entries.end(), [](const CTestQuestion* a, const CTestQuestion* b) {
            return a->GetVersionPosition(0) < b->GetVersionPosition(0);
        });
        QStringList names;
        for (const CTestQuestion* entry : entries)
            names << entry->GetName();
        return names;
    }
    // An empty result means the question was never stamped as used. Each add is expected to fill
    // it.
    QString DateLastUsed(int bank, const QString& name) {
        return Scalar(ItemBankFile(bank),
                      QStringLiteral("SELECT date_accessed FROM QUESTIONLINK WHERE ques_name = ?1"), {name})
            .toString();
    }

    int plants = 0;
    int physics = 0;
    int motion = 0;
    int directions = 0;
    int quiz = 0;
    // Question ids by name, as returned when AddCellsQuestion stored each Cells question.
    std::map<QString, int> ids;
    CTest* test = nullptr;
    // Records what the view reports to the frame. The Insert test reads its status panes.
    RecordingFrame frame;
    std::unique_ptr<CViewListTestQuestion> list;
    std::unique_ptr<PickingTreeView> view;
};

// --- The limits ---------------------------------------------------------------------------------------

TEST_F(TestBuildingTest, TheTwoHundredItemLimitCountsMatchingPairsAndOnePairMatchingIsRefused) {
    Build();
    struct Case {
        const char* what;
        int itemsBefore;
        QString question;
        // The add's return value: 1 for an accepted add, otherwise the refusal code the case
        // names.
        int status;
        QString message; // empty: no message
        int itemsAfter;
    };
    // Matching questions count their pairs as items. So 199+1=200 is accepted, 195+6=201 is
    // refused, and 195+5=200 is accepted. Single is refused for its single pair even at 0 items.
    const Case cases[] = {
        {"199 items take one more True-False question", 199, QStringLiteral("Delta"), 1, QString(), 200},
        {"200 items take nothing more", 200, QStringLiteral("Alpha"), CViewTreeItemBank::kTestFull,
         QStringLiteral("You have reach the maximum 200 questions limit for this test."), 200},
        {"195 items refuse six pairs", 195, QStringLiteral("Six"), CViewTreeItemBank::kTestLimitExceeded,
         QStringLiteral("You will exceed the 200 question maximum if \"Six\" is added to the test.\nPlease "
                        "verify and try again."),
         195},
        {"195 items take five pairs", 195, QStringLiteral("Five"), 1, QString(), 200},
        {"a single pair is refused even in an empty test", 0, QStringLiteral("Single"),
         CViewTreeItemBank::kMatchingWithOnePair,
         QStringLiteral(
             "Unable to add the matching question \"Single\" because it contains only one stimulus "
             "and response pair.\nPlease modify this question and try again."),
         0},
        {"a question already in the test is refused", 10, QStringLiteral("Delta"),
         CViewListTestQuestion::kQuestionAlreadyInTest,
         QStringLiteral(
             "The Question \"Delta\" in Objective \"Cells\" of Item Bank \"Science\" is already in "
             "the test."),
         10},
    };
    // Lets each refusal's message box close without being queued one by one.
    fakes.prompt.AllowOkBoxes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Baselines are taken per case because entries pile up across cases: Delta is added in the
        // first case and Five in the fourth.
        const size_t boxes = fakes.prompt.Records().size();
        const int entries = test->GetTestQuestions().GetSize();
        // Only the item count is forced; the entries stay. The limit is therefore judged against
        // items, not against the number of entries.
        test->SetItemCount(c.itemsBefore);
        QTreeWidgetItem* item = QuestionItem(QStringLiteral("Science"), QStringLiteral("Cells"), c.question);
        EXPECT_EQ(view->AddItemToTest(item, -1, true), c.status);
        EXPECT_EQ(test->GetItemCount(), c.itemsAfter);
        const bool added = c.status == 1;
        EXPECT_EQ(test->GetTestQuestions().GetSize(), entries + (added ? 1 : 0));
        // A case with no message must record no new box at all. Otherwise only the latest box's
        // text is compared.
        if (c.message.isEmpty())
            EXPECT_EQ(fakes.prompt.Records().size(), boxes);
        else
            EXPECT_EQ(LastBox(), c.message);
        if (added) {
            EXPECT_FALSE(DateLastUsed(science, c.question).isEmpty()) << "the question is stamped as used";
        }
    }
    // Only the two accepted cases reach the file. The last case refuses Delta because the first
    // case already added it.
    EXPECT_EQ(StoredNames(), (QStringList{QStringLiteral("Delta"), QStringLiteral("Five")}));
}

// --- Add Selected Question To Test --------------------------------------------------------------------

TEST_F(TestBuildingTest, InsertAddsTheMarkedQuestionsInTreeOrderNumberedByTheirPairs) {
    Build();
    QTreeWidgetItem* delta =
        QuestionItem(QStringLiteral("Science"), QStringLiteral("Cells"), QStringLiteral("Delta"));
    QTreeWidgetItem* echo =
        QuestionItem(QStringLiteral("Science"), QStringLiteral("Cells"), QStringLiteral("Echo"));
    QTreeWidgetItem* alpha =
        QuestionItem(QStringLiteral("Science"), QStringLiteral("Cells"), QStringLiteral("Alpha"));
    view->setCurrentItem(delta);
    // Clearing every sibling's mark first means only the three questions marked next are added.
    view->SetMarksOfChildren(delta->parent(), false);
    for (QTreeWidgetItem* item : {delta, echo, alpha})
        view->SetMark(item, true);
    // The expected order is read from the tree, not assumed from insertion order.
    QStringList treeOrder;
    for (int i = 0; i < delta->parent()->childCount(); ++i)
        if (CViewTreeItemBank::IsMarked(delta->parent()->child(i)))
            treeOrder << view->GetQuestionOfItem(delta->parent()->child(i))->GetName();
    ASSERT_EQ(treeOrder.size(), 3);

    QTest::keyClick(view.get(), Qt::Key_Insert);

    // Every question takes as many numbers as it uses: the matching question two.
    QStringList expected;
    // Numbering advances by the items each question uses. With the order Echo, Alpha, Delta, the
    // labels read "  1. Echo", "  3. Alpha", "  4. Delta".
    int number = 1;
    for (const QString& name : treeOrder) {
        expected << QString::asprintf("%3d. ", number) + name;
        number += name == QStringLiteral("Echo") ? 2 : 1;
    }
    EXPECT_EQ(RowLabels(), expected);
    // 1 + 1 + 2 items: two single-item questions and Echo's two pairs.
    EXPECT_EQ(test->GetItemCount(), 4);
    EXPECT_EQ(frame.panes.value(status_pane::kTestQuestions), QStringLiteral("Test questions: 4"));
    // The list's fourth column shows the matching type with its pair count.
    EXPECT_EQ(list->topLevelItem(treeOrder.indexOf(QStringLiteral("Echo")))->text(3),
              QStringLiteral("MT [2]"));
    for (const QString& name : treeOrder)
        EXPECT_FALSE(DateLastUsed(science, name).isEmpty()) << name.toStdString();
    EXPECT_EQ(StoredNames(), treeOrder);
}

TEST_F(TestBuildingTest, AnInstructionGoesInAtTheSelectedRowAndIsStampedAsUsed) {
    Build();
    view->setCurrentItem(
        QuestionItem(QStringLiteral("Physics"), QStringLiteral("Motion"), QStringLiteral("Speed")));
    // Both adds are made with no row chosen by the test. The expected labels show Force landing
    // before Speed.
    view->OnAddSelectedQuestionToTest();
    view->setCurrentItem(
        QuestionItem(QStringLiteral("Physics"), QStringLiteral("Motion"), QStringLiteral("Force")));
    view->OnAddSelectedQuestionToTest();
    ASSERT_EQ(list->RowCount(), 2);
    // The second row selected: the instruction goes in before it.
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    QTreeWidgetItem* instruction = nullptr;
    for (int i = 0; i < view->GetInstructionFolder()->childCount(); ++i)
        if (view->GetInstructionFolder()->child(i)->text(0).contains(QStringLiteral("Directions")))
            instruction = view->GetInstructionFolder()->child(i);
    ASSERT_NE(instruction, nullptr);
    view->setCurrentItem(instruction);
    QTest::keyClick(view.get(), Qt::Key_Insert);

    // Force went in at the selected row, before Speed; the instruction takes no number and the
    // numbering goes on past it.
    EXPECT_EQ(RowLabels(), (QStringList{QStringLiteral("  1. Force"), QStringLiteral("Directions"),
                                        QStringLiteral("  2. Speed")}));
    // An instruction is stamped as used in the main file, not in an item bank's file.
    EXPECT_FALSE(Scalar(system_testing::MainFile(data),
                        QStringLiteral("SELECT date_used FROM INSTRUCTION WHERE instruct_index = ?1"),
                        {directions})
                     .toString()
                     .isEmpty());
    EXPECT_EQ(StoredNames(),
              (QStringList{QStringLiteral("Force"), QStringLiteral("Directions"), QStringLiteral("Speed")}));

    // The same instruction a second time is refused.
    fakes.prompt.ExpectOk();
    view->setCurrentItem(instruction);
    view->OnAddSelectedQuestionToTest();
    EXPECT_EQ(LastBox(), QStringLiteral("The instruction is already in the test."));
    EXPECT_EQ(list->RowCount(), 3);
}

TEST_F(TestBuildingTest, AQuestionDroppedOnTheListGoesInAtTheDropRow) {
    Build();
    view->setCurrentItem(
        QuestionItem(QStringLiteral("Physics"), QStringLiteral("Motion"), QStringLiteral("Speed")));
    view->OnAddSelectedQuestionToTest();
    QTreeWidgetItem* force =
        QuestionItem(QStringLiteral("Physics"), QStringLiteral("Motion"), QStringLiteral("Force"));
    view->setCurrentItem(force); // the press that starts the drag
    // The drag's data is built from the item and parsed back, as a drop on the list would receive
    // it.
    const std::unique_ptr<QMimeData> data = view->DragMimeData(force);
    const std::optional<TreeDragRecord> record = TreeDragRecord::FromMimeData(data.get());
    ASSERT_TRUE(record.has_value());
    // Dropping on row 0 puts Force ahead of Speed, which was already in the test.
    EXPECT_EQ(view->DropOnTestList(*record, 0), 1);
    EXPECT_EQ(RowLabels(), (QStringList{QStringLiteral("  1. Force"), QStringLiteral("  2. Speed")}));
    EXPECT_EQ(StoredNames(), (QStringList{QStringLiteral("Force"), QStringLiteral("Speed")}));
}

TEST_F(TestBuildingTest, NothingIsAddedToAGeneratedTestOrAnotherUsersTestOrWithoutATest) {
    Build();
    QTreeWidgetItem* delta =
        QuestionItem(QStringLiteral("Science"), QStringLiteral("Cells"), QStringLiteral("Delta"));
    // Each case changes one thing that must block adding by Insert and must also turn off Quick
    // Pick.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a test with versions", [this] { test->SetVersionCount(2); }},
        {"a secondary user's test", [this] { test->SetAccessState(kSecondaryAccess); }},
        {"no open test", [this] { system->CloseTest(test); }},
    };
    for (const auto& [what, shape] : cases) {
        SCOPED_TRACE(what);
        // The version count and access state are saved before the change and restored after, so
        // each case starts from the plain open test.
        const int versions = test->GetVersionCount();
        const int access = test->GetAccessState();
        shape();
        view->setCurrentItem(delta);
        QTest::keyClick(view.get(), Qt::Key_Insert);
        EXPECT_FALSE(view->CanQuickPick());
        EXPECT_EQ(test->GetTestQuestions().GetSize(), 0);
        test->SetVersionCount(versions);
        test->SetAccessState(access);
        // The third case closes the test, so it is loaded again for any case that follows.
        if (!test->IsOpen())
            system->LoadTest(test);
    }
    // The file check confirms that no blocked add wrote a row.
    EXPECT_EQ(Scalar(TestFile(quiz), QStringLiteral("SELECT count(*) FROM QUESTIONS")).toInt(), 0);
}

TEST_F(TestBuildingTest, AnEntrysKeywordTextsComeFromItsOwnItemBank) {
    // Keyword 1 of category 1 means one thing in Science and another in Physics.
    AddKeyword(science, 1, 1, QStringLiteral("Easy reading"));
    AddKeyword(physics, 1, 1, QStringLiteral("Vectors"));
    const int vectors = AddQuestion(physics, motion, kTrueFalseType, QStringLiteral("Velocity"), 1);
    StoreCounts(physics);
    Build();
    ASSERT_GT(vectors, 0);
    // Science's keyword set is the one read last when the Physics question is added.
    ASSERT_EQ(system->OpenItemBank(Bank(science), false), 1);
    ASSERT_EQ(system->LoadItemBankKeywords(), 1);
    ASSERT_EQ(view->AddItemToTest(QuestionItem(QStringLiteral("Physics"), QStringLiteral("Motion"),
                                               QStringLiteral("Velocity")),
                                  -1, true),
              1);
    ASSERT_EQ(test->GetTestQuestions().GetSize(), 1);
    EXPECT_EQ(test->GetTestQuestions().GetAt(0)->GetKeywordText(1), QStringLiteral("Vectors"));
    // The text is also written into the test file's row, not kept only in memory.
    EXPECT_EQ(Scalar(TestFile(quiz), QStringLiteral("SELECT keyword1 FROM QUESTIONS")).toString(),
              QStringLiteral("Vectors"));
}

// --- Quick Pick ---------------------------------------------------------------------------------------

TEST_F(TestBuildingTest, QuickPickOffersTheObjectivesQuestionsNotInTheTestAndAddsThatMany) {
    Build();
    QTreeWidgetItem* objective = ObjectiveItem(QStringLiteral("Science"), QStringLiteral("Plants"));
    ASSERT_EQ(objective->childCount(), 10);
    // Four of the ten are in the test already.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(view->AddItemToTest(objective->child(i), -1, i == 3), 1);
    QTreeWidgetItem* caret = objective->child(5);
    view->setCurrentItem(caret);
    // 10 questions in the objective minus the 4 already in the test leaves 6 to offer.
    EXPECT_EQ(view->GetQuickPickLimit(), 6);

    view->pick = [](CQuickPickDlg& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static1228"))->text(), QStringLiteral("6"));
        return PickCount(dialog, 3);
    };
    QTest::keyClick(view.get(), Qt::Key_F8);
    // 4 earlier entries plus the 3 picked make 7.
    EXPECT_EQ(test->GetTestQuestions().GetSize(), 7);
    QSet<QString> names;
    for (int i = 0; i < test->GetTestQuestions().GetSize(); ++i)
        names << test->GetTestQuestions().GetAt(i)->GetName();
    EXPECT_EQ(names.size(), 7) << "no question is drawn twice";
    // The caret is put back, marked alone.
    EXPECT_EQ(view->currentItem(), caret);
    EXPECT_EQ(view->CountMarkedSiblings(caret), 1);
    // 10 minus the 7 now in the test leaves 3.
    EXPECT_EQ(view->GetQuickPickLimit(), 3);

    // The rest: every remaining question of the objective; then nothing is left to pick.
    view->pick = [](CQuickPickDlg& dialog) {
        // This hook types exactly the offered count, here 3, taking every question left.
        return PickCount(dialog, dialog.findChild<QLabel*>(QStringLiteral("static1228"))->text().toInt());
    };
    // This goes through the bound command, so the CanQuickPick guard in Build applies.
    view->RouteCommand(tree_command::kQuickPick);
    EXPECT_EQ(test->GetTestQuestions().GetSize(), 10);
    // With all ten questions in the test, the limit is 0 and Quick Pick is turned off.
    EXPECT_FALSE(view->CanQuickPick());
    EXPECT_EQ(StoredNames().size(), 10);
}

TEST_F(TestBuildingTest, QuickPickLimitFollowsTheTestsEntriesAndACountOfZeroAddsNothing) {
    Build();
    QTreeWidgetItem* objective = ObjectiveItem(QStringLiteral("Science"), QStringLiteral("Plants"));
    view->setCurrentItem(objective);
    // 197 entries (questions and instructions) leave room for 3.
    test->SetQuestionCount(197);
    EXPECT_EQ(view->GetQuickPickLimit(), 3);
    test->SetQuestionCount(200);
    EXPECT_EQ(view->GetQuickPickLimit(), 0);
    EXPECT_FALSE(view->CanQuickPick());
    // The count is reset so the cancel and zero-count checks start from an empty test.
    test->SetQuestionCount(0);

    // Cancel adds nothing and puts the caret back.
    QTreeWidgetItem* caret = objective->child(2);
    view->setCurrentItem(caret);
    // No hook is set, so the dialog counts as cancelled. The call still reports 1 and restores the
    // caret, marked alone.
    EXPECT_EQ(view->OnQuickPick(), 1);
    EXPECT_EQ(view->currentItem(), caret);
    EXPECT_EQ(view->CountMarkedSiblings(caret), 1);
    EXPECT_EQ(test->GetTestQuestions().GetSize(), 0);
    // A count of zero also reports 1 and adds nothing.
    EXPECT_EQ(view->AddRandomQuestionsToTest(objective, 0), 1);
    EXPECT_EQ(test->GetTestQuestions().GetSize(), 0);
    // Neither the cancel nor the zero count wrote anything to the test file.
    EXPECT_EQ(Scalar(TestFile(quiz), QStringLiteral("SELECT count(*) FROM QUESTIONS")).toInt(), 0);
}

} // namespace
