// The start-up road on a data folder made by the installer's code: login, the main window's title
// and menus by role, logout and the next login, and the hand-over from a second instance.
#include "database/SchemaBuilder.h"
#include "dialogs/LoginDlg.h"
#include "dialogs/LoginForm.h"
#include "model/UserInfo.h"
#include "model/ui/FontResources.h"
#include "richtext/ViewRichEdit.h"
#include "shell/CommandTable.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/SingleInstance.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "tests/shell/PlaceholderPanes.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/FakeServices.h"
#include "tests/support/datafolder/DataFolderFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <utility>

namespace {

using platform::IDOK;
using platform::IDYES;
using platform::PromptKind;

using shell_testing::ChooseLogOut;
using shell_testing::ScriptedApp;

// The tests run on an installer-made data folder and start the application with scripted logins.
class StartUpTest : public shell_testing::StartUpFolderTest {
protected:
    void SetUp() override {
        StartUpFolderTest::SetUp();
        // Unexpected OK boxes are not allowed, so each test queues ExpectOk before any box it
        // expects.
        fakes.prompt.AllowOkBoxes(false);
    }

    // The returned id is later compared with the logged-in user's id.
    int AddUser(const QString& name, const QString& password) { return data.AddUser(name, password); }

    // A command missing from a role's menus reads as disabled instead of being dereferenced as
    // null.
    static bool Enabled(const CMainFrame& frame, int id) {
        const QAction* action = frame.FindAction(id);
        return action && action->isEnabled();
    }
};

TEST_F(StartUpTest, AdministratorLogsInAfterAWrongPasswordAndGetsHisMenu) {
    auto app = MakeApp();
    // One dialog run holds two attempts: the name in upper case with a wrong password, then the
    // name in lower case with the password upper-cased. The second must log in, so the name and
    // the password are matched regardless of case.
    app->runs.push_back({{QStringLiteral("ADMINISTRATOR"), QStringLiteral("wrong")},
                         {QStringLiteral("administrator"), data.AdministratorPassword().toUpper()}});
    // Only the failed first attempt raises a box, so a single OK answer is queued.
    fakes.prompt.ExpectOk();
    ASSERT_TRUE(app->InitInstance(QString()));

    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CLoginForm::kLoginFailedMessage});
    const CMainFrame& frame = *app->GetMainFrame();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Exambry - Administrator"));
    // The Administrator's user id is 0.
    EXPECT_EQ(app->GetBankSystem()->GetCurrentUser()->GetUserId(), 0);
    EXPECT_NE(app->GetFontResources(), nullptr);
    // The Administrator's items are there, the teacher's Password item is not.
    for (int id : {32866, 32905, 32875, 32877, 32883, 32888, 32887})
        EXPECT_NE(frame.FindAction(id), nullptr) << id;
    EXPECT_EQ(frame.FindAction(command_id::kPassword), nullptr);
    EXPECT_TRUE(Enabled(frame, command_id::kExit));
    EXPECT_TRUE(Enabled(frame, command_id::kLogOut));
    EXPECT_TRUE(Enabled(frame, command_id::kAbout));
    EXPECT_FALSE(Enabled(frame, command_id::kRefresh));
    EXPECT_FALSE(Enabled(frame, 32611)); // New Item Bank has no handler yet
    // The New popup is disabled for the Administrator, while a teacher gets it enabled.
    const auto* newPopup = frame.findChild<QMenu*>(QStringLiteral("menuFileNew"));
    ASSERT_NE(newPopup, nullptr);
    EXPECT_FALSE(newPopup->menuAction()->isEnabled());
}

TEST_F(StartUpTest, CancelledLoginEndsTheStartUp) {
    auto app = MakeApp();
    // With no runs queued, Answer rejects the dialog, so the start-up fails after one dialog run
    // and the title carries no user name.
    EXPECT_FALSE(app->InitInstance(QString()));
    EXPECT_EQ(app->dialogRuns, 1);
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), QStringLiteral("Exambry"));
}

TEST_F(StartUpTest, LogoutReturnsToTheLoginAndTheNextUserGetsHisRoleMenu) {
    const int pat = AddUser(QStringLiteral("Pat"), QStringLiteral("Secret1"));
    auto app = MakeApp();
    app->runs.push_back({{QStringLiteral("Administrator"), data.AdministratorPassword()}});
    ASSERT_TRUE(app->InitInstance(QString()));
    CMainFrame& frame = *app->GetMainFrame();

    // The next login is queued before the logout, typed in lower case to show the match ignores
    // case.
    app->runs.push_back({{QStringLiteral("pat"), QStringLiteral("secret1")}});
    fakes.prompt.ExpectYesNo(IDYES);
    ChooseLogOut(frame);
    // There have been two dialog runs, one at start-up and one after the logout.
    EXPECT_EQ(app->dialogRuns, 2);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Exambry - Pat"));
    EXPECT_EQ(app->GetBankSystem()->GetCurrentUser()->GetUserId(), pat);
    EXPECT_NE(app->GetBankSystem()->GetItemBankList(), nullptr);
    // None of the Administrator's command ids are present for a teacher.
    for (int id : {32866, 32905, 32875, 32877, 32883, 32888, 32887})
        EXPECT_EQ(frame.FindAction(id), nullptr) << id;
    ASSERT_NE(frame.FindAction(command_id::kPassword), nullptr);
    EXPECT_TRUE(Enabled(frame, command_id::kLogOut));
    EXPECT_TRUE(frame.findChild<QMenu*>(QStringLiteral("menuFileNew"))->menuAction()->isEnabled());
    // Pat is logged in: his signature file is on this workstation.
    CUserInfo* user = app->GetBankSystem()->GetCurrentUser();
    // The signature file exists on this workstation while the user is logged in.
    EXPECT_TRUE(QFile::exists(user->GetSignatureFilePath()));

    // Declining the question keeps Pat logged in; a logout whose login is cancelled closes the window.
    fakes.prompt.ExpectYesNo(platform::IDNO);
    // Answering No leaves the login dialog unshown, so the count stays at 2.
    ChooseLogOut(frame);
    EXPECT_EQ(app->dialogRuns, 2);
    // The path is saved before the logout that deletes the file.
    const QString signatureFile = user->GetSignatureFilePath();
    fakes.prompt.ExpectYesNo(IDYES);
    // No run is left in the queue, so the new login is cancelled; the signature file is removed
    // and the main window hides.
    ChooseLogOut(frame);
    EXPECT_EQ(app->dialogRuns, 3);
    EXPECT_FALSE(QFile::exists(signatureFile));
    EXPECT_FALSE(frame.isVisible());
    // The fake delay adds up every wait asked for during the test, and these must come to 4000 ms.
    EXPECT_EQ(fakes.delay.totalMilliseconds, 4000);
}

TEST_F(StartUpTest, AUserLoggedInElsewhereIsRefused) {
    AddUser(QStringLiteral("Lee"), QStringLiteral("pw2"));
    {
        auto first = MakeApp();
        first->runs.push_back({{QStringLiteral("Lee"), QStringLiteral("pw2")}});
        ASSERT_TRUE(first->InitInstance(QString()));
        first->ExitInstance(); // ends without a logout, as a crash would
    }
    // Another workstation: no signature file there.
    QTemporaryDir otherWorkstation;
    // Pointing the workstation folder elsewhere means the second start finds no signature file for
    // Lee.
    qputenv("EXAMBRY_WORKSTATION_DIR", otherWorkstation.path().toUtf8());
    auto second = MakeApp();
    second->runs.push_back({{QStringLiteral("Lee"), QStringLiteral("pw2")}});
    fakes.prompt.ExpectOk();
    // Lee is still recorded as logged in, so the second start is refused with a message that names
    // him.
    EXPECT_FALSE(second->InitInstance(QString()));
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{QStringLiteral("Login access denied. Lee is currently logged in.")});
}

TEST_F(StartUpTest, ASecondInstanceHandsItsCommandLineOver) {
    AddUser(QStringLiteral("Pat"), QStringLiteral("Secret1"));
    auto app = MakeApp();
    app->runs.push_back({{QStringLiteral("Pat"), QStringLiteral("Secret1")}});
    ASSERT_TRUE(app->InitInstance(QString()));

    // Using the same server name lets this instance find the running application.
    CSingleInstance second(serverName);
    fakes.prompt.ExpectOk(); // the file named is not there
    // The call returns false because the command line is handed over and this instance does not
    // run on. The quoted path keeps its space and loses its quotes.
    EXPECT_FALSE(second.ActivatePreviousInstance(QStringLiteral("/i \"tests/a b.xml\"")));
    EXPECT_FALSE(second.IsListening());
    // The hand-over arrives through the event loop, so QTRY_COMPARE keeps processing events until
    // the file name shows up.
    QTRY_COMPARE(app->GetRequestedImportFile(), QStringLiteral("tests/a b.xml"));
    QTRY_COMPARE(fakes.prompt.Records().size(), std::size_t{1});
    EXPECT_EQ(
        fakes.prompt.Texts().front(),
        QStringLiteral("Unable to open/read tests/a b.xml. Make sure the file exists and can be read."));
    // The command line is consumed and not left pending.
    EXPECT_TRUE(app->GetMainFrame()->PendingCommandLine().isEmpty());
}

TEST_F(StartUpTest, TheAdministratorIsRefusedTheCommandLineImport) {
    auto app = MakeApp();
    app->runs.push_back({{QStringLiteral("Administrator"), data.AdministratorPassword()}});
    // The import switch is passed straight to InitInstance here, rather than handed over from a
    // second instance.
    ASSERT_TRUE(app->InitInstance(QStringLiteral("/i a.xml")));
    fakes.prompt.ExpectOk();
    QTRY_COMPARE(fakes.prompt.Records().size(), std::size_t{1});
    EXPECT_TRUE(fakes.prompt.Texts().front().startsWith(
        QStringLiteral("The requested import cannot be performed when an Administrator")));
    // The refused import leaves no requested file behind.
    EXPECT_TRUE(app->GetRequestedImportFile().isEmpty());
}

TEST_F(StartUpTest, TheInitialDocumentsAreThePrintDocumentAndTheWorkWindow) {
    AddUser(QStringLiteral("Pat"), QStringLiteral("Secret1"));
    auto app = MakeApp();
    app->runs.push_back({{QStringLiteral("Pat"), QStringLiteral("Secret1")}});
    ASSERT_TRUE(app->InitInstance(QString()));
    CMainFrame& frame = *app->GetMainFrame();

    ASSERT_NE(frame.GetPrintDocument(), nullptr);
    // The font resources print through the print document's view.
    EXPECT_EQ(app->GetFontResources()->GetPrintView(), frame.GetPrintDocument()->GetView());
    EXPECT_EQ(frame.GetMdiArea()->activeSubWindow(), frame.GetWorkbench());
    EXPECT_EQ(frame.GetActivePaneKind(), 2);
    ASSERT_NE(app->GetTreeView(), nullptr);
    EXPECT_EQ(frame.GetWorkbench()->GetTreeView(), app->GetTreeView());
    // After start-up the workbench is the active sub-window.
    EXPECT_EQ(app->GetTreeView()->topLevelItemCount(), 3) << "a teacher's tree has its three folders";

    // Made once: a second attempt fails at the first document.
    fakes.prompt.ExpectOk();
    // The documents are made only once: a second call returns 0 and reports a failure at the RTF
    // document.
    EXPECT_EQ(app->CreateInitialDocuments(PlaceholderPanes()), 0);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{QStringLiteral("Error creating RTF document.")});
}

TEST_F(StartUpTest, AWorkWindowWhosePaneFailsEndsTheStartUp) {
    AddUser(QStringLiteral("Pat"), QStringLiteral("Secret1"));
    auto app = MakeApp();
    app->runs.push_back({{QStringLiteral("Pat"), QStringLiteral("Secret1")}});
    // The hook replaces the quick-preview maker with one that returns no widget. Start-up then
    // fails with the Tree document error and leaves no workbench.
    app->workbenchPanes = [](CWorkbenchPaneFactory& panes) {
        panes.createQuickPreview = [] { return std::unique_ptr<QWidget>(); };
    };
    fakes.prompt.ExpectOk();
    EXPECT_FALSE(app->InitInstance(QString()));
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{QStringLiteral("Error creating Tree document.")});
    EXPECT_EQ(app->GetMainFrame()->GetWorkbench(), nullptr);
}

// A compaction killed between its two renames left the main database parked in "KVTEMP" and its
// compacted copy beside its place: the start puts the copy in place before the login.
TEST_F(StartUpTest, TheStartFinishesAnInterruptedCompactionBeforeTheLogin) {
    const QString main = data.FilePath(database::DatabaseFileName(database::DatabaseKind::Main));
    // This sets up the interrupted compaction: a KVTEMP folder, the compacted copy as Main.V40,
    // and the main database moved into KVTEMP.
    ASSERT_TRUE(QDir(data.Folder()).mkdir(QStringLiteral("KVTEMP")));
    ASSERT_TRUE(QFile::copy(main, data.FilePath(QStringLiteral("Main.V40"))));
    ASSERT_TRUE(QFile::rename(
        main, QDir(data.FilePath(QStringLiteral("KVTEMP"))).filePath(QFileInfo(main).fileName())));
    auto app = MakeApp();
    app->runs.push_back({{QStringLiteral("Administrator"), data.AdministratorPassword()}});

    // If the start fails, every box text is printed to show why.
    ASSERT_TRUE(app->InitInstance(QString())) << fakes.prompt.Texts().join(u'\n').toStdString();

    // The main database is back in its place and KVTEMP is gone.
    EXPECT_TRUE(QFileInfo(main).isFile());
    EXPECT_FALSE(QFileInfo::exists(data.FilePath(QStringLiteral("KVTEMP"))));
    EXPECT_EQ(app->GetBankSystem()->GetCurrentUser()->GetUserId(), 0);
}

TEST_F(StartUpTest, StartUpFailsWithoutTheSystemDatabases) {
    QTemporaryDir empty;
    // This overwrites the data folder that SetUp named, pointing it at an empty one.
    shell_testing::NameDataFolder(start, empty.path());
    auto app = MakeApp();
    // The path is known as soon as the application is made, before InitInstance, and a trailing
    // slash is appended.
    EXPECT_EQ(app->GetDataBasePath(), empty.path() + u'/');
    fakes.prompt.ExpectOk();
    EXPECT_FALSE(app->InitInstance(QString()));
    // The folder it looked in is named, so that a wrong DataBasePath shows.
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{QStringLiteral("Missing Exambry system components. Please verify and try again.\n\n"
                                         "The data folder looked in is %1.")
                              .arg(empty.path())});
}

TEST_F(StartUpTest, WithoutDataBasePathTheDataFolderIsTheStartUpFolder) {
    // Without the ini file there is no DataBasePath, so the start-up folder with a trailing slash
    // is used instead.
    QFile::remove(start.filePath(QStringLiteral("ExambryWIN.ini")));
    auto app = MakeApp();
    EXPECT_EQ(app->GetDataBasePath(), start.path() + u'/');
}

} // namespace

TEST_F(StartUpTest, TheTreesDeleteKeyReachesTheTreesDeleteOnceTheTreeIsMade) {
    AddUser(QStringLiteral("Pat"), QStringLiteral("Secret1"));
    auto app = MakeApp();
    app->runs.push_back({{QStringLiteral("Pat"), QStringLiteral("Secret1")}});
    ASSERT_TRUE(app->InitInstance(QString()));
    CViewTreeItemBank* tree = app->GetTreeView();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->HasCommand(tree_command::kDelete));
    // Making the tree the active pane with the Test Folder current switches the active pane kind
    // to 1.
    app->GetMainFrame()->GetWorkbench()->SetActivePane(tree);
    tree->setCurrentItem(tree->GetTestFolder());
    ASSERT_EQ(app->GetMainFrame()->GetActivePaneKind(), 1);
    fakes.prompt.ExpectOk();
    // A real key press on the tree has to reach its Delete command, which refuses to delete the
    // Test Folder and leaves all three top-level folders in place.
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{QStringLiteral(
                  "The Test Folder is \nan integral part of the \nsystem and will not be deleted.")});
    EXPECT_EQ(tree->topLevelItemCount(), 3);
}
