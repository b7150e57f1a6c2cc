#pragma once

#include "dialogs/EditUserDlg.h"
#include "dialogs/LoginDlg.h"
#include "dialogs/MigrateDlg.h"
#include "dialogs/MigrationLoginDlg.h"
#include "dialogs/UserListDlg.h"
#include "platform/IniFile.h"
#include "shell/CommandTable.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/WorkbenchFrames.h"
#include "tests/support/datafolder/SystemTestSupport.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace shell_testing {

// The application with its modal dialogs driven through their own widgets. Each run of the login
// dialog takes the next scripted attempts (name, password) and cancels when they are used up; the
// User List and Change Password dialogs are handed to the test's functions (none: Cancel).
class ScriptedApp : public CExambryWinApp {
public:
    using CExambryWinApp::CExambryWinApp;

    // One run of the dialog: the attempts typed one after the other.
    std::deque<std::vector<std::pair<QString, QString>>> runs;
    int dialogRuns = 0;
    std::function<int(CUserListDlg&)> userList;
    std::function<int(CEditUserDlg&)> editUser;
    // Changes the makers of the work window's panes before the start-up makes them.
    std::function<void(CWorkbenchPaneFactory&)> workbenchPanes;
    // The Migrate box and the login to the previous installation (none: Cancel).
    std::function<int(CMigrateDlg&)> migrate;
    std::function<int(CMigrationLoginDlg&)> migrationLogin;
    // The login dialog runs in its own event loop, as the program runs it, and is answered there.
    bool runLoginModally = false;

protected:
    int RunLoginDialog(CLoginDlg& dialog) override {
        ++dialogRuns;
        if (!runLoginModally) {
            dialog.show();
            Answer(dialog);
            return dialog.result();
        }
        testing_support::AnswerNextModal(dialog.objectName(),
                                         [this](QDialog& shown) { Answer(static_cast<CLoginDlg&>(shown)); });
        return dialog.exec();
    }
    int RunUserListDialog(CUserListDlg& dialog) override {
        return userList ? userList(dialog) : QDialog::Rejected;
    }
    int RunEditUserDialog(CEditUserDlg& dialog) override {
        return editUser ? editUser(dialog) : QDialog::Rejected;
    }
    int RunMigrateDialog(CMigrateDlg& dialog) override {
        return migrate ? migrate(dialog) : QDialog::Rejected;
    }
    int RunMigrationLoginDialog(CMigrationLoginDlg& dialog) override {
        return migrationLogin ? migrationLogin(dialog) : QDialog::Rejected;
    }
    void AdjustWorkbenchPanes(CWorkbenchPaneFactory& panes) override {
        if (workbenchPanes)
            workbenchPanes(panes);
    }

private:
    // Types the next run's attempts one after the other; Cancel when none logs in.
    void Answer(CLoginDlg& dialog) {
        if (!runs.empty()) {
            const auto attempts = runs.front();
            runs.pop_front();
            for (const auto& [name, password] : attempts) {
                dialog.findChild<QLineEdit*>(QStringLiteral("edit893"))->setText(name);
                dialog.findChild<QLineEdit*>(QStringLiteral("edit814"))->setText(password);
                dialog.findChild<QPushButton*>(QStringLiteral("btn1008"))->click();
                if (dialog.result() == QDialog::Accepted)
                    break;
            }
        }
        if (dialog.result() != QDialog::Accepted)
            dialog.reject();
    }
};

// Drives the User List: Add with the Edit User dialog typed in, then OK or Cancel.
inline std::function<int(CUserListDlg&)> AddAccountThenClose(const QString& name, const QString& password,
                                                             const char* closeButton) {
    return [=](CUserListDlg& dialog) {
        dialog.SetEditDialogRunner([=](CEditUserDlg& edit) {
            edit.show();
            edit.findChild<QLineEdit*>(QStringLiteral("edit893"))->setText(name);
            edit.findChild<QLineEdit*>(QStringLiteral("edit900"))->setText(password);
            edit.findChild<QLineEdit*>(QStringLiteral("edit901"))->setText(password);
            edit.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
            return edit.result();
        });
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("btn10"))->click();
        dialog.findChild<QPushButton*>(QString::fromLatin1(closeButton))->click();
        return dialog.result();
    };
}

// Names the data folder in the start-up folder's "ExambryWIN.ini".
inline void NameDataFolder(const QTemporaryDir& start, const QString& dataFolder) {
    platform::IniFile(start.filePath(QStringLiteral("ExambryWIN.ini")))
        .WriteString(QStringLiteral("Exambry for Windows"), QStringLiteral("DataBasePath"), dataFolder);
}

// File > Log Out chosen: the command queues the log-out, which runs here as the event loop would
// run it once the menu is done.
inline void ChooseLogOut(CMainFrame& frame) {
    frame.FindAction(command_id::kLogOut)->trigger();
    QCoreApplication::sendPostedEvents(&frame, QEvent::MetaCall);
}

// A server name for the single-instance check that no other run uses.
inline QString UniqueServerName() {
    return QStringLiteral("ExambryWIN-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A data folder made by the installer's code, a start-up folder naming it and a workstation folder
// of its own, for the application to start on.
class StartUpFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.IsValid());
        ASSERT_TRUE(start.isValid() && workstation.isValid());
        qputenv("EXAMBRY_WORKSTATION_DIR", workstation.path().toUtf8());
        NameDataFolder(start, data.Folder());
        serverName = UniqueServerName();
    }

    std::unique_ptr<ScriptedApp> MakeApp() { return std::make_unique<ScriptedApp>(start.path(), serverName); }

    testing_support::FakeServices fakes;
    testing_support::DataFolderFixture data;
    QTemporaryDir start;
    QTemporaryDir workstation;
    QString serverName;
};

// A data folder made through the data system, and a start-up folder naming it, for the application
// to start on.
class ScriptedAppTest : public system_testing::BankSystemTest {
protected:
    void SetUp() override {
        BankSystemTest::SetUp();
        ASSERT_TRUE(start.isValid());
        NameDataFolder(start, data.Folder());
        serverName = UniqueServerName();
    }

    std::unique_ptr<ScriptedApp> MakeApp() { return std::make_unique<ScriptedApp>(start.path(), serverName); }
    // The application started, logging in with the name and password.
    std::unique_ptr<ScriptedApp> StartAs(const QString& name, const QString& password) {
        auto app = MakeApp();
        app->runs.push_back({{name, password}});
        EXPECT_TRUE(app->InitInstance(QString()));
        return app;
    }
    // File > Log Out, answered Yes, and the next login with the name and password.
    void LogOutTo(ScriptedApp& app, const QString& name, const QString& password) {
        app.runs.push_back({{name, password}});
        fakes.prompt.ExpectYesNo(platform::IDYES);
        ChooseLogOut(*app.GetMainFrame());
    }

    QTemporaryDir start;
    QString serverName;
};

} // namespace shell_testing
