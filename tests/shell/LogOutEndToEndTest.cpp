// Changing user through File > Log Out as a user does it: the File menu opened on the menu bar,
// Log Out chosen in the open menu by mouse or by keys, and the next user logging in. The log-out
// rebuilds the menus, so the menu that chose the command must outlive its own event; each user then
// works in the window the log-out rebuilt.
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/ViewTreeItemBank.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace system_testing {
namespace {

using platform::IDYES;
using shell_testing::ScriptedApp;
using shell_testing::ScriptedAppTest;

constexpr int kItemBankFolder = 1;
constexpr int kItemBankPane = 59150;

class LogOutEndToEndTest : public ScriptedAppTest {
protected:
    void SetUp() override {
        ScriptedAppTest::SetUp();
        const int teacher = AddUser(QStringLiteral("Teacher"), QStringLiteral("chalk1"));
        AddItemBank(QStringLiteral("Biology"), teacher);
    }

    static QMenu* FileMenu(CMainFrame& frame) { return frame.findChild<QMenu*>(QStringLiteral("menuFile")); }

    static QString Pane(CMainFrame& frame, int id) {
        const auto* label = frame.findChild<QLabel*>(QStringLiteral("pane%1").arg(id));
        return label ? label->text() : QString();
    }

    // Opens File on the menu bar with a click and clicks Log Out in the open menu.
    static void ChooseLogOutByMouse(CMainFrame& frame) {
        QMenu* file = FileMenu(frame);
        ASSERT_NE(file, nullptr);
        QMenuBar* bar = frame.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
        QAction* logOut = frame.FindAction(command_id::kLogOut);
        ASSERT_NE(logOut, nullptr);
        const QPoint at = file->actionGeometry(logOut).center();
        QTest::mouseMove(file, at);
        QTest::mouseClick(file, Qt::LeftButton, {}, at);
    }

    // Alt+F opens File, L chooses Log Out.
    static void ChooseLogOutByKeys(CMainFrame& frame) {
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        QMenu* file = FileMenu(frame);
        ASSERT_NE(file, nullptr);
        QTest::keyClick(&frame, Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
        QTest::keyClick(file, Qt::Key_L);
    }

    // Waits until the log-out the menu queued has run and the user logged in.
    static void WaitForLogin(ScriptedApp& app, const QString& name) {
        const QString title = QStringLiteral("Exambry - ") + name;
        ASSERT_TRUE(QTest::qWaitFor([&app, &title] {
            return app.runs.empty() && app.GetMainFrame()->windowTitle() == title;
        })) << app.GetMainFrame()->windowTitle().toStdString();
    }

    // The Administrator's work: Tools > Administration opens the user list. The status bar shows
    // nothing of the teacher's item bank.
    void AdministratorWorks(ScriptedApp& app) {
        int listed = 0;
        app.userList = [&listed](CUserListDlg&) {
            ++listed;
            return static_cast<int>(QDialog::Rejected);
        };
        CMainFrame& frame = *app.GetMainFrame();
        EXPECT_EQ(Pane(frame, kItemBankPane), QStringLiteral("Item Bank Information"));
        frame.UpdateCommandUI();
        QAction* administration = frame.FindAction(command_id::kAdministration);
        ASSERT_NE(administration, nullptr);
        ASSERT_TRUE(administration->isEnabled());
        administration->trigger();
        EXPECT_EQ(listed, 1);
        app.userList = nullptr;
    }

    // The teacher's work: his item bank in the tree, chosen, and named in the status bar, which
    // holds nothing of his previous session.
    static void TeacherWorks(ScriptedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        EXPECT_NE(Pane(frame, kItemBankPane), QStringLiteral("Biology"));
        EXPECT_EQ(frame.FindAction(command_id::kAdministration), nullptr);
        CViewTreeItemBank& tree = *app.GetTreeView();
        ASSERT_EQ(tree.topLevelItemCount(), 3);
        QTreeWidgetItem* folder = tree.topLevelItem(kItemBankFolder);
        tree.expandItem(folder);
        ASSERT_EQ(folder->childCount(), 1);
        QTreeWidgetItem* bank = folder->child(0);
        EXPECT_TRUE(bank->text(0).contains(QStringLiteral("Biology"))) << bank->text(0).toStdString();
        tree.scrollToItem(bank);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(bank).center());
        EXPECT_EQ(tree.currentItem(), bank);
        EXPECT_EQ(Pane(frame, kItemBankPane), QStringLiteral("Biology"));
    }
};

TEST_F(LogOutEndToEndTest, TenChangesOfUserThroughTheOpenFileMenuByMouseAndByKeys) {
    auto app = StartAs(QStringLiteral("Administrator"), data.AdministratorPassword());
    app->runLoginModally = true;
    CMainFrame& frame = *app->GetMainFrame();
    AdministratorWorks(*app);
    for (int change = 1; change <= 10; ++change) {
        const bool byKeys = change % 2 == 0;
        const bool toTeacher = change % 2 == 1;
        SCOPED_TRACE(::testing::Message() << "change " << change << (byKeys ? " by keys" : " by mouse"));
        const QString name = toTeacher ? QStringLiteral("Teacher") : QStringLiteral("Administrator");
        app->runs.push_back({{name, toTeacher ? QStringLiteral("chalk1") : data.AdministratorPassword()}});
        fakes.prompt.ExpectYesNo(IDYES);
        if (byKeys)
            ChooseLogOutByKeys(frame);
        else
            ChooseLogOutByMouse(frame);
        WaitForLogin(*app, name);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(app->dialogRuns, change + 1);
        if (toTeacher)
            TeacherWorks(*app);
        else
            AdministratorWorks(*app);
        ASSERT_FALSE(HasFatalFailure());
    }
}

} // namespace
} // namespace system_testing
