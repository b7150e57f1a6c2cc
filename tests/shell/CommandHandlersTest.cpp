// Every command that a menu or the toolbar shows is bound to a handler in the running program, for
// the Administrator and for a teacher: an item without one could never be used.
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "tests/shell/ScriptedApp.h"

#include <QStringList>

namespace {

using shell_testing::ScriptedAppTest;

// The commands the role's menus and the toolbar show that have no handler, with their texts.
QStringList Unbound(const CMainFrame& frame, bool administrator) {
    QStringList missing;
    for (const CCommandEntry& entry : MainMenuCommands())
        if (entry.id != 0 && IsInMenuOf(entry, administrator) && !frame.HasHandler(entry.id))
            missing << QStringLiteral("%1 %2").arg(entry.id).arg(entry.text);
    // The version combo box is a toolbar control of its own, not a command.
    for (const CToolBarEntry& entry : ToolBarEntries())
        if (entry.id != 0 && entry.id != command_id::kVersionCombo && !frame.HasHandler(entry.id))
            missing << QStringLiteral("%1 %2").arg(entry.id).arg(QString::fromUtf8(entry.toolTip));
    return missing;
}

class CommandHandlersTest : public ScriptedAppTest {};

TEST_F(CommandHandlersTest, EveryCommandShownHasAHandlerInEveryRole) {
    AddUser(QStringLiteral("Teacher"));
    struct Case {
        QString user;
        QString password;
        bool administrator;
    };
    const Case cases[] = {{QStringLiteral("Teacher"), QStringLiteral("pw"), false},
                          {QStringLiteral("Administrator"), data.AdministratorPassword(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        auto app = StartAs(c.user, c.password);
        ASSERT_NE(app, nullptr);
        ASSERT_NE(app->GetMainFrame(), nullptr);
        EXPECT_EQ(Unbound(*app->GetMainFrame(), c.administrator), QStringList());
        app->ExitInstance();
    }
}

} // namespace
