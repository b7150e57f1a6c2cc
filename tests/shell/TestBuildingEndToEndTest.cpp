// A teacher builds a test in the workbench from questions of two item banks: Quick Pick (F8 and
// the real dialog) on one objective, Edit > Add Selected Question To Test on marked questions of
// another item bank, an instruction by the Insert key; the rows are then read back from the test
// file through a fresh login.
#include "model/Test.h"

#include "model/Question.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/shell/WorkbenchSteps.h"
#include "tests/support/PrintQString.h"
#include "tests/support/datafolder/SystemTestSupport.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <algorithm>

namespace system_testing {
namespace {

using shell_testing::ChildEndingWith;
using shell_testing::Choose;
using shell_testing::ScriptedAppTest;
using testing_support::AnswerNextModal;
using testing_support::Control;

class TestBuildingEndToEndTest : public ScriptedAppTest {
protected:
    void SetUp() override {
        ScriptedAppTest::SetUp();
        // Every drawn number depends on the tick count: one sharing no factor with the objective's
        // question count lets all of them come up.
        fakes.clock.SetTickCount(7);
        teacher = AddUser(QStringLiteral("Teacher"), QStringLiteral("chalk1"));
        science = AddItemBank(QStringLiteral("Science"), teacher);
        cells = AddObjective(science, QStringLiteral("Cells"));
        for (const QString& name : kCells)
            AddQuestion(science, cells, kTrueFalseType, name);
        physics = AddItemBank(QStringLiteral("Physics"), teacher);
        motion = AddObjective(physics, QStringLiteral("Motion"));
        AddQuestion(physics, motion, kTrueFalseType, QStringLiteral("Speed"));
        AddQuestion(physics, motion, kMatchingType, QStringLiteral("Units"));
        AddQuestion(physics, motion, kTrueFalseType, QStringLiteral("Mass"));
        for (int bank : {science, physics}) {
            Execute(ItemBankFile(bank),
                    QStringLiteral("UPDATE OBJECTIVE SET num_ques = (SELECT count(*) FROM "
                                   "QUESTIONLINK q WHERE q.obj_index = OBJECTIVE.obj_index)"));
            Execute(MainFile(data), QStringLiteral("UPDATE MAIN SET bank_num_objs = 1 WHERE bank_index = ?1"),
                    {bank});
        }
        directions = AddInstruction(QStringLiteral("Directions"), teacher);
        quiz = AddTest(QStringLiteral("Quiz"), teacher);
    }

    static inline const QStringList kCells{QStringLiteral("Cell wall"), QStringLiteral("Membrane"),
                                           QStringLiteral("Nucleus"), QStringLiteral("Ribosome"),
                                           QStringLiteral("Vacuole")};
    int teacher = 0;
    int science = 0;
    int cells = 0;
    int physics = 0;
    int motion = 0;
    int directions = 0;
    int quiz = 0;
};

TEST_F(TestBuildingEndToEndTest, ATeacherBuildsATestFromTwoItemBanksByQuickPickAndAddSelected) {
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("chalk1"));
    CViewTreeItemBank& tree = *app->GetTreeView();
    CMainFrame& frame = *app->GetMainFrame();
    CViewListTestQuestion& list = *app->GetTestQuestionList();

    // The test opened from its item.
    tree.setCurrentItem(ChildEndingWith(tree.GetTestFolder(), QStringLiteral("Quiz")));
    ASSERT_EQ(tree.OnDoubleClick(), 1);
    CTest* test = app->GetBankSystem()->GetCurrentTest();
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(test->IsOpen());

    // Quick Pick on Science > Cells: three of the five questions.
    QTreeWidgetItem* scienceItem = ChildEndingWith(tree.GetItemBankFolder(), QStringLiteral("Science"));
    tree.expandItem(scienceItem);
    QTreeWidgetItem* cellsItem = ChildEndingWith(scienceItem, QStringLiteral("Cells"));
    tree.expandItem(cellsItem);
    tree.setCurrentItem(cellsItem);
    QString offered;
    AnswerNextModal(QStringLiteral("dlg1565"), [&](QDialog& dialog) {
        offered = Control<QLabel>(&dialog, QStringLiteral("static1228"))->text();
        auto* count = Control<QLineEdit>(&dialog, QStringLiteral("edit1229"));
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("3"));
        Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
    });
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_F8);
    EXPECT_EQ(offered, QStringLiteral("5"));
    ASSERT_EQ(list.RowCount(), 3);
    QStringList picked;
    for (int row = 0; row < 3; ++row)
        picked << list.EntryOfRow(row)->GetName();
    EXPECT_EQ(QSet<QString>(picked.begin(), picked.end()).size(), 3);
    for (const QString& name : picked)
        EXPECT_TRUE(kCells.contains(name)) << name.toStdString();

    // Edit > Add Selected Question To Test on Physics > Motion with all three questions marked,
    // after the last row (no single row selected).
    list.clearSelection();
    QTreeWidgetItem* physicsItem = ChildEndingWith(tree.GetItemBankFolder(), QStringLiteral("Physics"));
    tree.expandItem(physicsItem);
    QTreeWidgetItem* motionItem = ChildEndingWith(physicsItem, QStringLiteral("Motion"));
    tree.expandItem(motionItem);
    tree.setCurrentItem(motionItem->child(0));
    tree.SetMarksOfChildren(motionItem, true);
    QStringList motionOrder;
    for (int i = 0; i < motionItem->childCount(); ++i)
        motionOrder << tree.GetQuestionOfItem(motionItem->child(i))->GetName();
    ASSERT_TRUE(Choose(frame, tree_command::kAddSelectedQuestionToTest));
    ASSERT_EQ(list.RowCount(), 6);

    // The instruction by the Insert key, at the selected fourth row.
    list.clearSelection();
    list.topLevelItem(3)->setSelected(true);
    tree.setCurrentItem(ChildEndingWith(tree.GetInstructionFolder(), QStringLiteral("Directions")));
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_Insert);
    ASSERT_EQ(list.RowCount(), 7);

    const QStringList expected = picked + QStringList{QStringLiteral("Directions")} + motionOrder;
    QStringList shown;
    for (int row = 0; row < list.RowCount(); ++row)
        shown << list.EntryOfRow(row)->GetName();
    EXPECT_EQ(shown, expected);
    // The matching question of Physics takes its two numbers.
    QStringList labels;
    int number = 1;
    for (const QString& name : expected) {
        if (name == QStringLiteral("Directions")) {
            labels << name;
            continue;
        }
        labels << QString::asprintf("%3d. ", number) + name;
        number += name == QStringLiteral("Units") ? 2 : 1;
    }
    for (int row = 0; row < list.RowCount(); ++row)
        EXPECT_EQ(list.RowLabel(row), labels[row]);

    // Read back: the teacher logs out and in again and opens the test.
    LogOutTo(*app, QStringLiteral("Teacher"), QStringLiteral("chalk1"));
    CViewTreeItemBank& again = *app->GetTreeView();
    again.setCurrentItem(ChildEndingWith(again.GetTestFolder(), QStringLiteral("Quiz")));
    CTest* reopened = app->GetBankSystem()->GetCurrentTest();
    if (!reopened || !reopened->IsOpen()) {
        ASSERT_EQ(again.OnDoubleClick(), 1);
    }
    CViewListTestQuestion& listAgain = *app->GetTestQuestionList();
    QStringList stored;
    for (int row = 0; row < listAgain.RowCount(); ++row)
        stored << listAgain.EntryOfRow(row)->GetName();
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(
        Scalar(TestFile(quiz), QStringLiteral("SELECT count(DISTINCT test_ques_no) FROM QUESTIONS")).toInt(),
        7);
    for (const QString& name : picked + motionOrder) {
        const int bank = kCells.contains(name) ? science : physics;
        EXPECT_FALSE(Scalar(ItemBankFile(bank),
                            QStringLiteral("SELECT date_accessed FROM QUESTIONLINK WHERE ques_name = ?1"),
                            {name})
                         .toString()
                         .isEmpty())
            << name.toStdString();
    }
}

} // namespace
} // namespace system_testing
