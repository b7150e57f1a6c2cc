// The tree's commands as the main menu reaches them after a teacher's start-up: the view commands
// move the View menu's check marks, Quick Preview switches the pane, the close commands are enabled
// by the tree.
#include "shell/CommandTable.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/ViewTreeItemBank.h"
#include "tests/shell/ScriptedApp.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

using shell_testing::ScriptedApp;

class TreeCommandBindingTest : public shell_testing::StartUpFolderTest {
protected:
    void SetUp() override {
        StartUpFolderTest::SetUp();
        data.AddUser(QStringLiteral("Pat"), QStringLiteral("Secret1"));
        app = MakeApp();
        app->runs.push_back({{QStringLiteral("Pat"), QStringLiteral("Secret1")}});
        ASSERT_TRUE(app->InitInstance(QString()));
        frame = app->GetMainFrame();
        tree = app->GetTreeView();
        ASSERT_NE(tree, nullptr);
    }
    void TearDown() override {
        if (app)
            app->ExitInstance();
    }

    QAction* Action(int id) const { return frame->FindAction(id); }
    // The checked items among the View menu's view commands.
    QList<int> CheckedViews() const {
        QList<int> checked;
        for (int id = 2001; id <= 2010; ++id)
            if (Action(id) && Action(id)->isChecked())
                checked << id;
        for (int id = 3301; id <= 3340; ++id)
            if (Action(id) && Action(id)->isChecked())
                checked << id;
        return checked;
    }

    std::unique_ptr<ScriptedApp> app;
    CMainFrame* frame = nullptr;
    CViewTreeItemBank* tree = nullptr;
};

TEST_F(TreeCommandBindingTest, ViewCommandsMoveTheirCheckMarks) {
    struct Case {
        int command;
        QList<int> checked;
    };
    const Case cases[] = {
        {3314, {3314}},
        {2003, {2003, 3314}},
        {3324, {2003, 3324}},
        {2010, {2010, 3324}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_NE(Action(c.command), nullptr);
        Action(c.command)->trigger();
        EXPECT_EQ(CheckedViews(), c.checked);
    }
    EXPECT_EQ(tree->GetQuestionViewCommand(), 3324);
    EXPECT_EQ(tree->GetItemBankViewCommand(), 2010);
}

TEST_F(TreeCommandBindingTest, QuickPreviewSwitchesThePaneAndItsCheck) {
    QAction* quickPreview = Action(command_id::kQuickPreview);
    ASSERT_NE(quickPreview, nullptr);
    frame->SetQuickPreviewCheck(true);
    for (bool on : {false, true}) {
        quickPreview->trigger();
        EXPECT_EQ(tree->IsQuickPreviewOn(), on);
        EXPECT_EQ(quickPreview->isChecked(), on);
    }
}

TEST_F(TreeCommandBindingTest, CloseCommandsAreEnabledByTheTree) {
    tree->setCurrentItem(tree->GetItemBankFolder());
    frame->UpdateCommandUI();
    EXPECT_FALSE(Action(32846)->isEnabled());
    EXPECT_FALSE(Action(32862)->isEnabled());
    // New Instruction and New Item Bank are there for a teacher.
    EXPECT_TRUE(Action(32610)->isEnabled());
    EXPECT_TRUE(Action(32611)->isEnabled());
}

} // namespace
