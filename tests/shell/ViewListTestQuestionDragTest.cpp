// Reordering the test by dropping a row elsewhere in the list, who may drag, and the rows' context
// menu; the new order is read back from the test file.
#include "model/AccessState.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "shell/ViewListTestQuestion.h"
#include "tests/shell/WorkbenchFixture.h"

#include <QAction>
#include <QMenu>
#include <functional>

namespace {

using shell_testing::RecordingFrame;
using shell_testing::WorkbenchTest;

// Each test gets a fresh list over the shared system, tied to the recording frame and filled by
// InitializeView, so every test starts from the rows Directions, Nucleus, Pairs, Largest.
class ViewListTestQuestionDragTest : public WorkbenchTest {
protected:
    // The base SetUp runs first because the list is built over the system it prepares.
    void SetUp() override {
        WorkbenchTest::SetUp();
        list = std::make_unique<CViewListTestQuestion>(*system);
        list->SetFrame(&frame);
        list->InitializeView();
    }

    // Reads entry names rather than row labels, so the comparison ignores the number prefix that
    // changes with every move.
    QStringList Names() const {
        QStringList names;
        for (int row = 0; row < list->RowCount(); ++row)
            names << list->EntryOfRow(row)->GetName();
        return names;
    }

    // Declared before list, so it is destroyed after the view that holds a pointer to it.
    RecordingFrame frame;
    std::unique_ptr<CViewListTestQuestion> list;
};

// Trace of the second case: Directions (row 0) dropped onto Pairs (row 2) is taken out and put in
// before Pairs, giving Nucleus, Directions, Pairs, Largest. The third case moves Largest from row
// 3 to the front. A target of -1 appends, so Nucleus (row 1) goes last.
TEST_F(ViewListTestQuestionDragTest, ADroppedRowTakesTheTargetsPlaceAndTheOrderIsWritten) {
    // The rows start as Directions, Nucleus, Pairs, Largest; each drop starts from the order the
    // one before it left.
    struct Case {
        const char* what;
        int source;
        int target;
        QStringList order;
    };
    const Case cases[] = {
        {"onto itself nothing moves", 1, 1, {"Directions", "Nucleus", "Pairs", "Largest"}},
        {"down onto a row goes in before it", 0, 2, {"Nucleus", "Directions", "Pairs", "Largest"}},
        {"up onto the first row goes first", 3, 0, {"Largest", "Nucleus", "Directions", "Pairs"}},
        {"below the last row appends", 1, -1, {"Largest", "Directions", "Pairs", "Nucleus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // DropRow reports 1 even for the drop onto itself, where the order stays as it was.
        EXPECT_EQ(list->DropRow(c.source, c.target), 1);
        EXPECT_EQ(Names(), c.order);
        // The numbers follow the new order; the instruction takes none.
        int number = 1;
        for (int row = 0; row < list->RowCount(); ++row) {
            const CTestQuestion* entry = list->EntryOfRow(row);
            if (entry->IsInstruction())
                continue;
            EXPECT_EQ(list->RowLabel(row), QString::asprintf("%3d. ", number) + entry->GetName());
            number += entry->GetNumberCount();
        }
        // Closing and loading the test again makes the order come from the test file, not from the
        // entries still in memory; ShowTest then rebuilds the rows from the reloaded test.
        ASSERT_EQ(system->CloseTest(test), 1);
        ASSERT_EQ(system->LoadTest(test), 1);
        list->ShowTest(*test);
        EXPECT_EQ(Names(), c.order) << "read back from the test file";
    }
}

// Each case sets one blocking condition, checks that dragging is refused, then puts back
// unscrambled questions and answers, primary access and an open test, so the next case starts with
// only its own condition.
TEST_F(ViewListTestQuestionDragTest, OnlyTheOwnerOfATestWithoutScrambledVersionsDragsRows) {
    EXPECT_TRUE(list->CanDragRows());
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"questions scrambled", [this] { test->SetQuestionsScrambled(1); }},
        {"answers scrambled", [this] { test->SetAnswersScrambled(1); }},
        {"a secondary user", [this] { test->SetAccessState(kSecondaryAccess); }},
        {"no open test", [this] { system->CloseTest(test); }},
    };
    for (const auto& [what, shape] : cases) {
        SCOPED_TRACE(what);
        // Runs the case's change to the test or the system.
        shape();
        EXPECT_FALSE(list->CanDragRows());
        test->SetQuestionsScrambled(0);
        test->SetAnswersScrambled(0);
        test->SetAccessState(kPrimaryAccess);
        // Only the "no open test" case closes the test; loading it again leaves the fixture as the
        // other tests expect it.
        if (!test->IsOpen()) {
            ASSERT_EQ(system->LoadTest(test), 1);
        }
    }
}

// The menu holds Delete and Properties in that order; Delete reaches the list's own delete, which
// refuses while the test has versions, so no row is lost.
TEST_F(ViewListTestQuestionDragTest, TheContextMenuDeletesAndEditsTheSelectedRows) {
    const std::unique_ptr<QMenu> menu = list->BuildContextMenu();
    EXPECT_EQ(menu->objectName(), QStringLiteral("menu175"));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Properties"));
    // The test has versions: Delete goes to the list's delete, which refuses.
    list->topLevelItem(1)->setSelected(true);
    // Queues the OK answer for the refusal box that Delete shows.
    fakes.prompt.ExpectOk();
    actions[0]->trigger();
    EXPECT_EQ(LastBox(),
              QStringLiteral("Test must be ungenerated to delete test question.\nSelect Tools, Generate "
                             "Test Versions..., and Undo Generated."));
    EXPECT_EQ(list->RowCount(), 4);
}

} // namespace
