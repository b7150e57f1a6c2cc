// A test from start to end in the running program: a teacher builds it from two item banks (Quick
// Pick on one objective, a drag of marked questions of the other item bank onto the test question
// list), generates five versions with questions and answers scrambled through Tools > Generate
// Test Versions, regenerates them and undoes the generation. After every step the test is read
// again from its file through a fresh login, and every version of every Multiple-Choice and
// matching question must still show that question's own correct answer.
#include "model/Test.h"

#include "model/AnswerLetterSet.h"
#include "model/Question.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchFrames.h"
#include "system/BankSystem.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/shell/WorkbenchSteps.h"
#include "tests/support/PrintQString.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDialogButtonBox>
#include <QMimeData>
#include <QSet>
#include <set>

namespace system_testing {
namespace {

using shell_testing::ChildEndingWith;
using shell_testing::Choose;
using shell_testing::ScriptedApp;
using shell_testing::ScriptedAppTest;

constexpr int kGenerateTestVersions = 32791;
constexpr int kProperties = 3338;
constexpr int kPairs = 3;

// What a question's correct answer reads: the Multiple-Choice's right choice, or the response of
// each matching row.
QString RightChoice(const QString& name) {
    return QStringLiteral("right for %1").arg(name);
}
QString Response(const QString& name, int row) {
    return QStringLiteral("response %1 of %2").arg(row + 1).arg(name);
}

// The teacher's item banks: "Science" > "Cells" and "Physics" > "Motion", each with a True-False,
// two Multiple-Choice (the right choice second of four) and a matching question of three pairs.
// His empty test "Quiz".
class TestLifecycleEndToEndTest : public ScriptedAppTest {
protected:
    void SetUp() override {
        ScriptedAppTest::SetUp();
        fakes.clock.SetTickCount(7);
        teacher = AddUser(QStringLiteral("Teacher"), QStringLiteral("chalk1"));
        for (const auto& [bankName, objectiveName, prefix] :
             {std::tuple{QStringLiteral("Science"), QStringLiteral("Cells"), QStringLiteral("S")},
              std::tuple{QStringLiteral("Physics"), QStringLiteral("Motion"), QStringLiteral("P")}}) {
            const int bank = AddItemBank(bankName, teacher);
            const int objective = AddObjective(bank, objectiveName);
            for (const auto& [type, suffix] : {std::pair{kTrueFalseType, QStringLiteral("tf")},
                                               std::pair{kMultipleChoiceType, QStringLiteral("mc1")},
                                               std::pair{kMultipleChoiceType, QStringLiteral("mc2")},
                                               std::pair{kMatchingType, QStringLiteral("mt")}}) {
                const QString name = prefix + suffix;
                AddQuestion(bank, objective, type, name, [name](CQuestion& q) { Shape(q, name); });
                names << name;
            }
            Execute(ItemBankFile(bank),
                    QStringLiteral("UPDATE OBJECTIVE SET num_ques = (SELECT count(*) FROM "
                                   "QUESTIONLINK q WHERE q.obj_index = OBJECTIVE.obj_index)"));
            Execute(MainFile(data), QStringLiteral("UPDATE MAIN SET bank_num_objs = 1 WHERE bank_index = ?1"),
                    {bank});
        }
        directions = AddInstruction(QStringLiteral("Directions"), teacher);
        Execute(MainFile(data), QStringLiteral("UPDATE INSTRUCTION SET instruct_contents = ?1"),
                {QStringLiteral("{\\rtf1\\ansi Read every question twice.\\par}")});
        quiz = AddTest(QStringLiteral("Quiz"), teacher);
    }

    static void Shape(CQuestion& q, const QString& name) {
        if (q.GetType() == kTrueFalseType) {
            q.SetAnswer(1);
        } else if (q.GetType() == kMultipleChoiceType) {
            q.SetChoiceCount(4);
            q.AnswersList() = {QStringLiteral("wrong a"), RightChoice(name), QStringLiteral("wrong c"),
                               QStringLiteral("wrong d")};
            q.SetAnswer(static_cast<int>(ParseAnswerLetterSet("B")));
        } else if (q.GetType() == kMatchingType) {
            q.SetPairCount(kPairs);
            q.SetChoiceCount(kPairs);
            q.StimuliList().clear();
            q.AnswersList().clear();
            for (int row = 0; row < kPairs; ++row) {
                q.StimuliList() << QStringLiteral("stimulus %1").arg(row + 1);
                q.AnswersList() << Response(name, row);
            }
        }
    }

    // The test opened from its item in the tree (the login may have reopened it already).
    CTest* OpenQuiz(ScriptedApp& app) {
        CTest* test = app.GetBankSystem()->GetCurrentTest();
        if (test && test->IsOpen())
            return test;
        CViewTreeItemBank& tree = *app.GetTreeView();
        tree.setCurrentItem(ChildEndingWith(tree.GetTestFolder(), QStringLiteral("Quiz")));
        EXPECT_EQ(tree.OnDoubleClick(), 1);
        test = app.GetBankSystem()->GetCurrentTest();
        EXPECT_TRUE(test && test->IsOpen());
        return test && test->IsOpen() ? test : nullptr;
    }

    // What the test file holds, read through a fresh login: the version count and each version's
    // order of the entries' names (the base order for a test without versions). Every version of
    // every Multiple-Choice and matching entry is checked to show its own correct answer.
    QList<QStringList> ReadBack(ScriptedApp& app) {
        LogOutTo(app, QStringLiteral("Teacher"), QStringLiteral("chalk1"));
        CTest* test = OpenQuiz(app);
        if (!test)
            return {};
        CBankSystem& system = *app.GetBankSystem();
        CViewListTestQuestion& list = *app.GetTestQuestionList();
        QList<QStringList> orders;
        const int versions = std::max(test->GetVersionCount(), 1);
        for (int version = 0; version < versions; ++version) {
            SCOPED_TRACE(version);
            if (test->HasVersions())
                list.ShowVersion(version);
            QStringList order;
            for (int row = 0; row < list.RowCount(); ++row) {
                const CTestQuestion& entry = *list.EntryOfRow(row);
                order << entry.GetName();
                if (test->HasVersions())
                    CheckAnswerShown(system, *test, entry, version);
            }
            orders << order;
        }
        return orders;
    }

    void CheckAnswerShown(CBankSystem& system, const CTest& test, const CTestQuestion& entry, int version) {
        const int type = entry.GetType();
        if (type != kMultipleChoiceType && type != kMatchingType)
            return;
        SCOPED_TRACE(entry.GetName().toStdString());
        CQuestion question(type);
        question.SetItemBankIndex(entry.GetItemBankId());
        question.SetObjectiveIndex(entry.GetObjectiveId());
        question.SetQuestionIndex(entry.GetQuestionIndex());
        // The entry is a const view of the test's own: the fetch may refresh it.
        ASSERT_EQ(const_cast<CTestQuestion&>(entry).PrepareForVersion(system, test, question, version, false,
                                                                      false),
                  1);
        if (type == kMultipleChoiceType) {
            const QString letter =
                FormatAnswerLetterSet(static_cast<AnswerLetterSet>(question.GetAnswer()), true);
            ASSERT_EQ(letter.size(), 1);
            EXPECT_EQ(question.AnswersList().value(letter[0].unicode() - u'A'), RightChoice(entry.GetName()));
            answerLetters.insert(letter);
            return;
        }
        for (int row = 0; row < kPairs; ++row)
            EXPECT_EQ(question.AnswersList().value(question.MapResponseIndex(row)),
                      Response(entry.GetName(), row))
                << "row " << row;
        firstResponses.insert(entry.GetName() + QLatin1Char('|') + question.AnswersList().value(0));
    }

    int teacher = 0;
    int directions = 0;
    int quiz = 0;
    QStringList names;
    // Seen across the versions: the letters of the right choices, and each matching question's first
    // response shown.
    QSet<QString> answerLetters;
    QSet<QString> firstResponses;
};

TEST_F(TestLifecycleEndToEndTest, ATestIsBuiltGeneratedRegeneratedAndUndoneAndItsFileFollowsEveryStep) {
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("chalk1"));
    CMainFrame& frame = *app->GetMainFrame();
    {
        CViewTreeItemBank& tree = *app->GetTreeView();
        CViewListTestQuestion& list = *app->GetTestQuestionList();
        CTest* test = OpenQuiz(*app);
        ASSERT_NE(test, nullptr);

        // Quick Pick (F8 and its dialog) of all four questions of Science > Cells.
        QTreeWidgetItem* science = ChildEndingWith(tree.GetItemBankFolder(), QStringLiteral("Science"));
        tree.expandItem(science);
        QTreeWidgetItem* cells = ChildEndingWith(science, QStringLiteral("Cells"));
        tree.expandItem(cells);
        tree.setCurrentItem(cells);
        testing_support::AnswerNextModal(QStringLiteral("dlg1565"), [](QDialog& dialog) {
            auto* count = testing_support::Control<QLineEdit>(&dialog, QStringLiteral("edit1229"));
            count->selectAll();
            QTest::keyClicks(count, QStringLiteral("4"));
            testing_support::Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
        });
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_F8);
        ASSERT_EQ(list.RowCount(), 4);

        // Physics > Motion: all four questions marked and dragged below the last row.
        QTreeWidgetItem* physics = ChildEndingWith(tree.GetItemBankFolder(), QStringLiteral("Physics"));
        tree.expandItem(physics);
        QTreeWidgetItem* motion = ChildEndingWith(physics, QStringLiteral("Motion"));
        tree.expandItem(motion);
        tree.setCurrentItem(motion->child(0));
        tree.SetMarksOfChildren(motion, true);
        const std::unique_ptr<QMimeData> data = tree.DragMimeData(motion->child(0));
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(shell_testing::DropOnList(list, *data, -1));
        ASSERT_EQ(list.RowCount(), 8);
    }
    const QList<QStringList> built = ReadBack(*app);
    ASSERT_EQ(built.size(), 1);
    EXPECT_EQ(QSet<QString>(built[0].begin(), built[0].end()), QSet<QString>(names.begin(), names.end()));

    // Five versions, questions and answers scrambled.
    shell_testing::AnswerGenerateDialog(5, true, true);
    fakes.prompt.ExpectOk(); // "Test generation is complete."
    ASSERT_TRUE(Choose(frame, kGenerateTestVersions));
    EXPECT_EQ(fakes.prompt.Texts().back(), QStringLiteral("Test generation is complete."));
    const QList<QStringList> generated = ReadBack(*app);
    ASSERT_EQ(generated.size(), 5);
    EXPECT_EQ(generated[0], built[0]) << "version A keeps the order the test was built in";
    for (int version = 1; version < 5; ++version) {
        EXPECT_NE(generated[version], generated[version - 1]) << "version " << version;
        EXPECT_EQ(QSet<QString>(generated[version].begin(), generated[version].end()),
                  QSet<QString>(names.begin(), names.end()));
    }
    EXPECT_GT(answerLetters.size(), 1) << "the right choices moved between the versions";
    EXPECT_GT(firstResponses.size(), 2) << "the responses moved between the versions";

    // Regenerated as four versions: the question is answered Yes.
    shell_testing::AnswerGenerateDialog(4, true, true);
    fakes.prompt.ExpectYesNo(platform::IDYES);
    fakes.prompt.ExpectOk();
    ASSERT_TRUE(Choose(frame, kGenerateTestVersions));
    EXPECT_TRUE(fakes.prompt.Texts().contains(
        QStringLiteral("Test versions have been generated.  Regenerating test will destroy all previous test "
                       "versions.\nDo you want to continue?")));
    const QList<QStringList> regenerated = ReadBack(*app);
    ASSERT_EQ(regenerated.size(), 4);
    EXPECT_EQ(regenerated[0], built[0]);

    // Undo Generated, answered Yes: the test is back to its base order without versions.
    testing_support::AnswerNextModal(QStringLiteral("dlg112"), [](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("btn14"))->click();
    });
    fakes.prompt.ExpectYesNo(platform::IDYES);
    fakes.prompt.ExpectOk();
    ASSERT_TRUE(Choose(frame, kGenerateTestVersions));
    EXPECT_EQ(fakes.prompt.Texts().back(), QStringLiteral("Undo generated test is complete."));
    const QList<QStringList> undone = ReadBack(*app);
    EXPECT_EQ(undone, QList<QStringList>{built[0]});
    const CTest* test = app->GetBankSystem()->GetCurrentTest();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->GetVersionCount(), 0);
    EXPECT_FALSE(test->AreQuestionsScrambled());
    EXPECT_FALSE(test->AreAnswersScrambled());
    app->ExitInstance();
}

TEST_F(TestLifecycleEndToEndTest, AnInstructionRowIsEditedFromTheListThroughProperties) {
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("chalk1"));
    CMainFrame& frame = *app->GetMainFrame();
    {
        CViewTreeItemBank& tree = *app->GetTreeView();
        CViewListTestQuestion& list = *app->GetTestQuestionList();
        ASSERT_NE(OpenQuiz(*app), nullptr);
        // The instruction goes in by the Insert key, which stamps it as used.
        tree.setCurrentItem(ChildEndingWith(tree.GetInstructionFolder(), QStringLiteral("Directions")));
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_Insert);
        ASSERT_EQ(list.RowCount(), 1);
        // And the questions of Science > Cells after it (Properties needs more than one question).
        QTreeWidgetItem* science = ChildEndingWith(tree.GetItemBankFolder(), QStringLiteral("Science"));
        tree.expandItem(science);
        QTreeWidgetItem* cells = ChildEndingWith(science, QStringLiteral("Cells"));
        tree.expandItem(cells);
        tree.setCurrentItem(cells->child(0));
        tree.SetMarksOfChildren(cells, true);
        list.clearSelection();
        tree.setFocus();
        QTest::keyClick(&tree, Qt::Key_Insert);
        ASSERT_EQ(list.RowCount(), 5);

        // Properties with the list the active pane: the instruction editor opens on the row's
        // instruction; the teacher lifts its guard, renames it and confirms the change of the open test.
        frame.GetWorkbench()->SetActivePane(&list);
        list.clearSelection();
        list.topLevelItem(0)->setSelected(true);
        QString shownName;
        testing_support::AnswerNextModal(QStringLiteral("dlg153"), [&](QDialog& dialog) {
            auto* name = testing_support::Control<QLineEdit>(&dialog, QStringLiteral("edit3602"));
            shownName = name->text();
            testing_support::Control<QPushButton>(&dialog, QStringLiteral("btn1037"))->click();
            name->setText(QStringLiteral("Guidance"));
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        fakes.prompt.ExpectYesNo(platform::IDYES); // lift the guard of a used instruction
        fakes.prompt.ExpectYesNo(platform::IDYES); // the open test holds the instruction
        fakes.prompt.AllowOkBoxes();
        ASSERT_TRUE(Choose(frame, kProperties));
        EXPECT_EQ(shownName, QStringLiteral("Directions"));
        EXPECT_FALSE(fakes.prompt.Pending());
        EXPECT_EQ(list.RowLabel(0), QStringLiteral("Guidance"));
    }
    const QList<QStringList> stored = ReadBack(*app);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].value(0), QStringLiteral("Guidance"));
    EXPECT_EQ(Scalar(MainFile(data),
                     QStringLiteral("SELECT instruct_name FROM INSTRUCTION WHERE instruct_index = ?1"),
                     {directions})
                  .toString(),
              QStringLiteral("Guidance"));
    app->ExitInstance();
}

} // namespace
} // namespace system_testing
