// A test with generated versions keeps its entries: every way of adding, removing or moving an
// entry, from the item-bank tree or from the test question list, is refused (the delete paths with
// their message), a question whose stored arrangement no longer fits is not edited, and neither
// the rows nor the test file nor the versions change.
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Prompt.h"
#include "shell/TreeDragDrop.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewListTestQuestionRefusals.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchFrames.h"
#include "tests/shell/WorkbenchFixture.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <functional>

namespace {

using shell_testing::RecordingFrame;
using shell_testing::TreeTest;

// The teacher's test "Quiz" holds the True-False "Delta", the Multiple-Choice "Alpha" and the
// matching "Echo" of Science > Cells, and has three generated versions with questions and answers
// scrambled. "Foxtrot" of the same objective and the instruction "Directions" are not in it.
class GeneratedTestRefusalsTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        QList<system_testing::EntryPlan> entries;
        for (const auto& [type, name] : {std::pair{kTrueFalseType, QStringLiteral("Delta")},
                                         std::pair{kMultipleChoiceType, QStringLiteral("Alpha")},
                                         std::pair{kMatchingType, QStringLiteral("Echo")}})
            entries << QuestionEntry(science, cells, AddQuestion(science, cells, type, name), name, type);
        AddQuestion(science, cells, kTrueFalseType, QStringLiteral("Foxtrot"));
        StoreCounts(science);
        AddInstruction(QStringLiteral("Directions"), teacher);
        quiz = AddTest(QStringLiteral("Quiz"), teacher, entries);

        ASSERT_EQ(LogIn(teacher), 1);
        list = std::make_unique<CViewListTestQuestion>(*system);
        list->SetFrame(&frame);
        view = std::make_unique<CViewTreeItemBank>();
        view->SetTestQuestionList(list.get());
        view->SetWorkbenchFrame(&frame);
        // The commands as the main window binds them.
        view->BindCommand(tree_command::kAddSelectedQuestionToTest,
                          [this] { view->OnAddSelectedQuestionToTest(); });
        view->BindCommand(tree_command::kQuickPick, [this] {
            if (view->CanQuickPick())
                view->OnQuickPick();
        });
        view->BindCommand(tree_command::kDelete, [this] { view->OnEditDelete(); });
        ShowTree(*view);
        test = Test(quiz);
        ASSERT_EQ(system->LoadTest(test), 1);
        list->ShowTest(*test);

        // Editing a question from the list must not reach the editor in any case here.
        list->SetQuestionEditor([this](CQuestion&) {
            editorRan = true;
            return 1;
        });
        list->SetGenerateDialog([](int& count, int& questions, int& answers, bool) {
            count = 3;
            questions = 1;
            answers = 1;
            return platform::IDOK;
        });
        fakes.prompt.ExpectOk(); // "Test generation is complete."
        ASSERT_EQ(list->GenerateTestVersions(*test), 1);
        ASSERT_EQ(test->GetVersionCount(), 3);
    }
    void TearDown() override {
        view.reset();
        list.reset();
    }

    QTreeWidgetItem* CellsChild(const QString& name) {
        QTreeWidgetItem* objective = ExpandObjective(
            Child(view->GetItemBankFolder(), QStringLiteral("Science")), QStringLiteral("Cells"));
        for (int i = 0; objective && i < objective->childCount(); ++i)
            if (objective->child(i)->text(0).endsWith(name))
                return objective->child(i);
        ADD_FAILURE() << "no question " << name.toStdString();
        return nullptr;
    }
    QTreeWidgetItem* InstructionItem() const {
        QTreeWidgetItem* folder = view->GetInstructionFolder();
        return folder && folder->childCount() > 0 ? folder->child(0) : nullptr;
    }
    void SelectRow(int row) {
        list->clearSelection();
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }
    // Properties (or a double click) on the row of the entry of the type, after its stored
    // arrangement of version A was given one letter more than the question has choices or
    // responses, as when they were changed in the item bank after the generation.
    int EditAfterChoicesChanged(int type, bool doubleClick) {
        for (int row = 0; row < list->RowCount(); ++row) {
            CTestQuestion* entry = list->EntryOfRow(row);
            if (entry->GetType() != type)
                continue;
            QString orders;
            for (int version = 0; version < test->GetVersionCount(); ++version)
                orders += entry->GetVersionOrder(version) + QStringLiteral("Z;");
            entry->AppendVersionOrder(orders, true);
            SelectRow(row);
            return list->EditSelectedRow(doubleClick);
        }
        ADD_FAILURE() << "no entry of type " << type;
        return 0;
    }
    QStringList RowNames() const {
        QStringList names;
        for (int row = 0; row < list->RowCount(); ++row)
            names << list->EntryOfRow(row)->GetName();
        return names;
    }
    // Each version's order of the entries, as the test file keeps it: the test read again.
    QList<QStringList> StoredVersions() {
        EXPECT_EQ(system->CloseTest(test), 1);
        EXPECT_EQ(system->LoadTest(test), 1);
        list->ShowTest(*test);
        QList<QStringList> versions;
        for (int version = 0; version < test->GetVersionCount(); ++version) {
            list->ShowVersion(version);
            versions << RowNames();
        }
        list->ShowVersion(0);
        return versions;
    }

    int quiz = 0;
    bool editorRan = false;
    CTest* test = nullptr;
    RecordingFrame frame;
    std::unique_ptr<CViewListTestQuestion> list;
    std::unique_ptr<CViewTreeItemBank> view;
};

TEST_F(GeneratedTestRefusalsTest, EveryPathThatWouldChangeTheEntriesIsRefused) {
    const QString ungenerate = QString::fromLatin1(test_edits::kUngenerateFirst);
    const QList<QStringList> versions = StoredVersions();
    ASSERT_EQ(versions.size(), 3);
    struct Case {
        const char* path;
        std::function<int()> act;
        // The message shown, or none.
        QString box;
    };
    const Case cases[] = {
        {"the Delete key on a row",
         [&] {
             SelectRow(0);
             QTest::keyClick(list.get(), Qt::Key_Delete);
             return 0;
         },
         ungenerate},
        {"Delete of the row's menu",
         [&] {
             SelectRow(1);
             list->BuildContextMenu()->actions().at(0)->trigger();
             return 0;
         },
         ungenerate},
        {"Edit > Delete while the list is the active pane",
         [&] {
             SelectRow(2);
             frame.activePane = pane_kind::kTestQuestionList;
             view->OnEditDelete();
             frame.activePane = pane_kind::kOther;
             return 0;
         },
         ungenerate},
        {"the Insert key on a question of the tree",
         [&] {
             view->setCurrentItem(CellsChild(QStringLiteral("Foxtrot")));
             QTest::keyClick(view.get(), Qt::Key_Insert);
             return 0;
         },
         QString()},
        {"the Insert key on an instruction of the tree",
         [&] {
             view->setCurrentItem(InstructionItem());
             QTest::keyClick(view.get(), Qt::Key_Insert);
             return 0;
         },
         QString()},
        {"Quick Pick (F8) on the objective",
         [&] {
             view->setCurrentItem(CellsChild(QStringLiteral("Foxtrot"))->parent());
             EXPECT_FALSE(view->CanQuickPick());
             QTest::keyClick(view.get(), Qt::Key_F8);
             return 0;
         },
         QString()},
        {"a question of the tree dropped on the list",
         [&] {
             QTreeWidgetItem* foxtrot = CellsChild(QStringLiteral("Foxtrot"));
             view->setCurrentItem(foxtrot);
             const std::unique_ptr<QMimeData> data = view->DragMimeData(foxtrot);
             const std::optional<TreeDragRecord> record = TreeDragRecord::FromMimeData(data.get());
             EXPECT_TRUE(record.has_value());
             return record ? view->DropOnTestList(*record, 0) : 0;
         },
         QString()},
        {"Properties on the Multiple-Choice whose choices changed",
         [&] { return EditAfterChoicesChanged(kMultipleChoiceType, false); },
         CTestQuestion::OrderErrorText(CTestQuestion::kChoicesChanged)},
        {"a double click on the matching question whose responses changed",
         [&] { return EditAfterChoicesChanged(kMatchingType, true); },
         CTestQuestion::OrderErrorText(CTestQuestion::kResponsesChanged)},
        {"a row dropped elsewhere in the list", [&] { return list->DropRow(2, 0); }, QString()},
        {"the list's insertion of a question",
         [&] {
             CQuestion* foxtrot = view->GetQuestionOfItem(CellsChild(QStringLiteral("Foxtrot")));
             return list->InsertTestQuestion(*Bank(science), *test, *foxtrot, -1, true);
         },
         QString()},
        {"the list's insertion of an instruction",
         [&] {
             CInstruction* directions = system->GetInstructionList()->GetAt(0);
             return list->InsertTestInstruction(*test, *directions, -1);
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::size_t boxesBefore = fakes.prompt.Records().size();
        if (!c.box.isEmpty())
            fakes.prompt.ExpectOk();
        const int result = c.act();
        EXPECT_NE(result, 1);
        const QStringList boxes = fakes.prompt.Texts().mid(static_cast<int>(boxesBefore));
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
        EXPECT_FALSE(editorRan);
        EXPECT_EQ(test->GetTestQuestions().GetSize(), 3);
        EXPECT_EQ(test->GetVersionCount(), 3);
        EXPECT_EQ(StoredVersions(), versions);
        EXPECT_EQ(Scalar(TestFile(quiz), QStringLiteral("SELECT count(DISTINCT test_ques_no) FROM QUESTIONS"))
                      .toInt(),
                  3);
    }
}

} // namespace
