/*
 * Runs the program's start-up, log-in, log-out and shut-down around one main frame and one bank
 * system object. InitInstance stops at once when ActivatePreviousInstance returns false. Otherwise
 * it checks the data folder and system databases, builds the frame and binds its commands, opens
 * the administration database, logs a user in and builds the workbench. A command line given at
 * start is processed once the event loop runs. LoginUser may instead run a database upgrade, after
 * which it returns no user and start-up ends. OnLogOut closes the user's data and runs the same
 * log-in again, while ExitInstance, also called by the destructor, frees the parts in order.
 */
#include "shell/ExambryWinApp.h"

#include "database/DatabasePassword.h"
#include "database/MidAdminEx.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/EditUserDlg.h"
#include "dialogs/LoginDlg.h"
#include "dialogs/UserListDlg.h"
#include "model/BankSystemServices.h"
#include "model/RecordLists.h"
#include "model/ShellServices.h"
#include "model/Status.h"
#include "model/UserInfo.h"
#include "model/ui/EventLoopDelay.h"
#include "model/ui/FontResources.h"
#include "model/ui/HelpWindow.h"
#include "model/ui/MessageBoxPrompt.h"
#include "model/ui/ProcessingDlg.h"
#include "online/HttpClient.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "richtext/ViewRichEdit.h"
#include "shell/CommandLine.h"
#include "shell/CommandTable.h"
#include "shell/ImportTest.h"
#include "shell/MainFrame.h"
#include "shell/OnlineServices.h"
#include "shell/PrintCommands.h"
#include "shell/QuickPreview.h"
#include "shell/SingleInstance.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchFrames.h"
#include "system/BankSystem.h"
#include "system/DataPaths.h"
#include "system/StartupRecovery.h"
#include "system/TestPostback.h"
#include "system/UserSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMetaObject>
#include <QStatusBar>
#include <QToolBar>

namespace {

// The pause OnLogOut makes after recording the log-out and before it clears the workbench.
constexpr int kLogoutWaitMilliseconds = 2000;

const QString kNoCurrentUser =
    QStringLiteral("Error getting current user login information. (Internal Logic Error)");
const QString kUserListNotReloaded =
    QStringLiteral("Error reinitialize the user list from administration database.");
const QString kUserDataNotOpened = QStringLiteral("Error initializing Exambry database information.");
const QString kTestUpgradeComplete =
    QStringLiteral("Exambry test database upgrade is complete.\nPlease restart ExambryWIN.");
const QString kUpgradeFailed =
    QStringLiteral("Error upgrading the system database.\nPlease verify and try again.");

// Shows the message and returns 0. That value serves as false in InitInstance and as a non-1
// status in CreateInitialDocuments.
int Fail(const QString& text) {
    platform::Prompt().Ok(text);
    return 0;
}

// Writes the default settings into the folder's settings file when it has none yet (its key
// IgnoreCap is empty).
void EnsureSettingsDefaults(const QString& folder, const QString& dataFolder,
                            const QString& administratorFolder) {
    // An empty folder is left alone, and so is a folder whose settings already give IgnoreCap a
    // value, so the defaults never overwrite existing settings.
    if (folder.isEmpty() ||
        !ReadSettingInFolder(folder, QStringLiteral("Spell Check Options"), QStringLiteral("IgnoreCap"))
             .isEmpty())
        return;
    // When the settings file cannot be resolved in the folder, nothing is written.
    const std::optional<QString> file = platform::ResolveInFolder(folder, kSettingsFileName);
    if (file)
        WriteDefaultSettings(*file, dataFolder, administratorFolder);
}

// All three system databases must exist as regular files; the first one missing makes the check
// return false.
bool SystemDatabasesPresent(const QString& dataFolder) {
    for (const char* name : {"Admin.mdb", "Main.mdb", "TList.mdb"}) {
        const std::optional<QString> path = platform::ResolveInFolder(dataFolder, QString::fromUtf8(name));
        if (!path || !QFileInfo(*path).isFile())
            return false;
    }
    return true;
}

void BringToFront(QWidget* window) {
    if (!window)
        return;
    // A minimised window is restored before it is raised and activated.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace

// The start folder is cleaned and given a trailing separator, so file names can be appended to it
// directly. An empty server name selects CSingleInstance's default name.
CExambryWinApp::CExambryWinApp(QString startFolder, QString serverName)
    : startFolder_(platform::AppendSeparator(QDir::cleanPath(std::move(startFolder)))),
      instance_(std::make_unique<CSingleInstance>(serverName.isEmpty() ? CSingleInstance::DefaultServerName()
                                                                       : serverName)) {}

// All teardown lives in ExitInstance, so destroying the application frees its parts in the same
// order as an explicit exit.
CExambryWinApp::~CExambryWinApp() {
    ExitInstance();
}

// The service objects are owned by these members and only raw pointers go to
// platform::InstallServices, so the members must stay alive while the installed services are in
// use.
void CExambryWinApp::InstallPlatformServices() {
    prompt_ = std::make_unique<CMessageBoxPrompt>();
    progress_ = std::make_unique<CProcessingDlg>();
    progress_->Create();
    waitCursor_ = std::make_unique<CWaitCursor>();
    delay_ = std::make_unique<CEventLoopDelay>();
    platform::Services services;
    services.prompt = prompt_.get();
    services.progress = progress_.get();
    services.waitCursor = waitCursor_.get();
    services.delay = delay_.get();
    platform::InstallServices(services);
}

// Derived from the start folder and cached. An empty result is not cached, so the next call tries
// again.
QString CExambryWinApp::GetDataBasePath() {
    if (dataFolder_.isEmpty())
        dataFolder_ = DataFolderOfStartupFolder(startFolder_);
    return dataFolder_;
}

bool CExambryWinApp::InitInstance(const QString& commandLine) {
    // A false return ends start-up before any folder or database is touched.
    if (!instance_->ActivatePreviousInstance(commandLine))
        return false;

    const QString dataFolder = GetDataBasePath();
    if (dataFolder.isEmpty())
        return Fail(QStringLiteral("Error getting application path from INI file."));
    // The settings file is the application title plus ".ini" in the start folder. When it cannot
    // be resolved, SetDatabasePassword receives an empty QString.
    const QString settingsFile =
        platform::ResolveInFolder(startFolder_, kApplicationTitle + QStringLiteral(".ini"))
            .value_or(QString());
    database::SetDatabasePassword(
        settingsFile.isEmpty()
            ? QString()
            : platform::IniFile(settingsFile).GetString(kSettingsSection, kDatabasePasswordKey));
    CStartupRecovery(dataFolder).Run(); // what an interrupted operation left, before anyone logs in
    // Checked after the recovery run; the message names the data folder with the platform's
    // separators.
    if (!SystemDatabasesPresent(dataFolder))
        return Fail(QStringLiteral("Missing Exambry system components. Please verify and try again.\n\n"
                                   "The data folder looked in is %1.")
                        .arg(QDir::toNativeSeparators(QDir::cleanPath(dataFolder))));
    // The data folder is seeded here with no administrator folder. After log-in the user folder is
    // seeded again, this time with the administrator's path.
    EnsureSettingsDefaults(dataFolder, dataFolder, {});

    mainFrame_ = std::make_unique<CMainFrame>();
    mainFrame_->resize(1024, 720);
    // Help: F1 opens the help of the focused control; Help > Contents the contents.
    helpFilter_ = std::make_unique<CContextHelpFilter>();
    // The filter is installed on the application object, so it sees the events of every window.
    qApp->installEventFilter(helpFilter_.get());
    // From here on, message boxes are parented to the main frame.
    if (prompt_)
        prompt_->SetParent(mainFrame_.get());
    BindCommands();
    // The menus are first built as for a non-administrator, so the frame has its actions before
    // log-in. They are rebuilt once the user is known.
    mainFrame_->BuildMenus(false);
    // A line from another instance brings the window forward. A non-empty line is stored with
    // OnCopyData and processed through a queued call, so this handler returns before the import
    // starts.
    QObject::connect(instance_.get(), &CSingleInstance::commandLineReceived, mainFrame_.get(),
                     [this](const QString& line) {
                         BringToFront(mainFrame_.get());
                         if (line.trimmed().isEmpty())
                             return;
                         mainFrame_->OnCopyData(line);
                         QMetaObject::invokeMethod(
                             mainFrame_.get(), [frame = mainFrame_.get()] { frame->OnProcessCommandLine(); },
                             Qt::QueuedConnection);
                     });

    system_ = std::make_unique<CBankSystem>();
    // The flag lets ExitInstance uninstall the bank system only when it was installed.
    InstallBankSystem(system_.get());
    bankSystemInstalled_ = true;
    // Status 1 is success throughout this class; any other value is a failure.
    if (system_->OpenAdminDatabase(dataFolder) != 1)
        return Fail(QStringLiteral("Error initialize Exambry administration database information."));

    // Null covers a cancelled log-in, a missing chosen user and a finished or failed upgrade. Any
    // message has already been shown, so start-up just ends.
    CUserInfo* user = LoginUser(true);
    if (!user)
        return false;
    ShowLoggedInUser(*user);
    if (system_->OpenUserData(dataFolder, user) != 1)
        return Fail(kUserDataNotOpened);

    fontResources_ = std::make_unique<CFontResources>();
    fontResources_->Create();
    // Runs only when an administrator record exists.
    if (const CUserInfo* administrator = system_->GetAdministrator())
        EnsureSettingsDefaults(system_->GetSettingsFolders().userFolder, dataFolder,
                               administrator->GetUserPath());
    mainFrame_->BuildMenus(user->IsAdministrator());
    // Postback files are processed for every user except the Administrator.
    if (!user->IsAdministrator())
        PostbackAtStartup(*user);
    if (CreateInitialDocuments() != 1)
        return false;

    // Queued so that the line is handled after InitInstance returns and the event loop is running,
    // with the workbench already built.
    if (!commandLine.trimmed().isEmpty()) {
        mainFrame_->OnCopyData(commandLine);
        QMetaObject::invokeMethod(
            mainFrame_.get(), [frame = mainFrame_.get()] { frame->OnProcessCommandLine(); },
            Qt::QueuedConnection);
    }
    return true;
}

void CExambryWinApp::ExitInstance() {
    // The workbench goes first, then the print and online commands that use the system object,
    // then the wait for transfers, and only then the system object itself. The frame is freed
    // after the system object.
    DestroyWorkbench();
    printCommands_.reset(); // printing uses the system object
    // The online commands keep the system object; a transfer a time-out or Cancel left behind ends
    // on its own within its limit.
    onlineServices_.reset();
    // Waits at most ten seconds for pending transfers before the system object is destroyed.
    InetStuff::WaitForPendingTransfers(std::chrono::seconds(10));
    system_.reset();
    if (bankSystemInstalled_) {
        InstallBankSystem(nullptr);
        bankSystemInstalled_ = false;
    }
    fontResources_.reset();
    mainFrame_.reset();
    helpFilter_.reset();
    instance_.reset();
}

void CExambryWinApp::BindCommands() {
    CMainFrame* frame = mainFrame_.get();
    frame->BindCommand(command_id::kExit, [frame] { frame->close(); });
    // The log-out rebuilds the menus: it runs once the menu that chose it is done with its event.
    frame->BindCommand(command_id::kLogOut, [this, frame] {
        QMetaObject::invokeMethod(
            frame, [this] { OnLogOut(); }, Qt::QueuedConnection);
    });
    frame->BindCommand(command_id::kAbout, [this] { OnAbout(); });
    frame->BindCommand(command_id::kHelpContents, [frame] { help::ShowContents(frame); });
    // Flips the bar's visibility and then sets the menu check from the new state, so the check
    // always follows the bar.
    frame->BindCommand(command_id::kStatusBar, [frame] {
        frame->statusBar()->setVisible(frame->statusBar()->isHidden());
        if (QAction* action = frame->FindAction(command_id::kStatusBar))
            action->setChecked(!frame->statusBar()->isHidden());
    });
    frame->BindCommand(command_id::kToolBar, [frame] {
        // The toolbar is looked up by its object name.
        auto* toolBar = frame->findChild<QToolBar*>(QStringLiteral("toolBar122"));
        toolBar->setVisible(toolBar->isHidden());
        if (QAction* action = frame->FindAction(command_id::kToolBar))
            action->setChecked(!toolBar->isHidden());
    });
    BindUserCommands();
    BindWorkbenchCommands();
    BindTreeCommands();
    BindBackupCommands(); // the item-bank and test backup commands
    // Tools > Migrate Previous ExambryWIN Version.
    BindMigrationCommand();
    BindVersionCommands();
    BindExportCommands();
    BindOnlineCommands();
    BindPrintCommands();
    BindPreferenceCommands(); // Preferences and the spell commands
    frame->SetCommandLineProcessor([this](const QString& line) { ImportFromCommandLine(line); });
    // The close handler records the log-out and always allows the close.
    frame->SetCloseHandler([this] { return CloseRequested(); });
}

void CExambryWinApp::BindUserCommands() {
    mainFrame_->BindCommand(command_id::kAdministration, [this] { OnAdministration(); });
    mainFrame_->BindCommand(command_id::kPassword, [this] { OnPassword(); });
}

void CExambryWinApp::ShowLoggedInUser(const CUserInfo& user) {
    mainFrame_->SetUserTitle(user.GetName());
    mainFrame_->showMaximized();
    mainFrame_->repaint();
}

CUserInfo* CExambryWinApp::LoginUser(bool showSplash) {
    CLoginDlg dialog(showSplash, nullptr);
    // The schema state is read before the dialog, so the form can be told whether all three
    // databases are current. The newest-schema result is also stored in the shell flags.
    const bool adminCurrent = system_->IsAdminDatabase4X();
    const bool main4X = system_->IsMainDatabase4X(GetDataBasePath());
    const bool main65 = system_->IsMainDatabase65(GetDataBasePath());
    ShellFlags().newestSchemaFlag = main65;

    CUserInfo* chosen = nullptr;
    CLoginForm& form = dialog.Form();
    form.SetUserList(system_->GetUserList());
    form.SetAdminDatabase(system_->GetAdminDatabase());
    form.SetDataFolder(GetDataBasePath());
    form.SetDatabasesCurrent(adminCurrent && main4X && main65);
    // The form writes the chosen user through this pointer. A dialog accepted with no user is
    // reported as an internal logic error.
    form.SetResultPlace(&chosen);

    if (RunLoginDialog(dialog) != QDialog::Accepted)
        return nullptr;
    if (!chosen) {
        platform::Prompt().Ok(kNoCurrentUser);
        return nullptr;
    }
    // --- upgrade of the oldest layout: compaction, path remap, 4.X ---
    if (!adminCurrent)
        return UpgradeDatabases(
            chosen, &CBankSystem::UpgradeFromBefore4X, kUpgradeFailed,
            QStringLiteral("Exambry database upgrade is complete.\nPlease restart ExambryWIN."));
    // --- end of the upgrade of the oldest layout ---
    if (!main4X)
        return UpgradeDatabases(chosen, &CBankSystem::UpgradeInstructionsAndTestsTo4X, kUpgradeFailed,
                                kTestUpgradeComplete);
    // Only the first stale layout is upgraded during a log-in: an old administration database,
    // else an old main layout, else the newest step. Every branch returns null, and the success
    // message asks for a restart.
    if (!main65)
        return UpgradeDatabases(chosen, &CBankSystem::UpgradeTo65,
                                QStringLiteral("5X or 6.5 Upgrade - Error upgrading the system database.\n"
                                               "Please verify and try again."),
                                kTestUpgradeComplete);
    return chosen;
}

// Opens the user's data, runs the given CBankSystem member function and shows the success or
// failure text. It returns null in every case, so the log-in that called it never yields a user.
CUserInfo* CExambryWinApp::UpgradeDatabases(CUserInfo* user, int (CBankSystem::*sequence)(),
                                            const QString& failure, const QString& success) {
    if (system_->OpenUserData(GetDataBasePath(), user) != 1) {
        platform::Prompt().Ok(kUserDataNotOpened);
        return nullptr;
    }
    const int status = (system_.get()->*sequence)();
    platform::Prompt().Ok(status == 1 ? success : failure);
    return nullptr;
}

int CExambryWinApp::RunLoginDialog(CLoginDlg& dialog) {
    return dialog.exec();
}

void CExambryWinApp::RunAboutBox() {
    CAboutDlg about(mainFrame_.get());
    about.exec();
}

void CExambryWinApp::OnAbout() {
    RunAboutBox();
}

int CExambryWinApp::RunUserListDialog(CUserListDlg& dialog) {
    return dialog.exec();
}

int CExambryWinApp::RunEditUserDialog(CEditUserDlg& dialog) {
    return dialog.exec();
}

// Postback files are processed only when the depository holds at least one.
void CExambryWinApp::PostbackAtStartup(const CUserInfo& user) {
    CTestPostback postback(*system_);
    if (postback.CountDepositoryFiles() > 0)
        postback.ProcessPostbackFiles(user.GetUserId());
}

// The Administrator is made the current user for the dialog. On Accept the edited list is written
// to the administration database. On Cancel the list is reloaded only when the form changed, so
// the list in memory matches the database again.
void CExambryWinApp::OnAdministration() {
    if (!system_ || system_->LoadUserList(true) != 1)
        return;
    system_->SetCurrentUser(system_->GetAdministrator());
    CUserListDlg dialog(mainFrame_.get());
    CUserListForm& form = dialog.Form();
    form.SetUserList(system_->GetUserList());
    form.SetDataFolder(system_->GetDataFolder());
    form.SetMainDatabase(system_->GetMainDatabase());
    form.SetBankSystem(system_.get());
    if (RunUserListDialog(dialog) == QDialog::Accepted) {
        if (system_->GetAdminDatabase()->ApplyUserListChanges(*system_->GetUserList(),
                                                              system_->GetDataFolder()) != 1)
            platform::Prompt().Ok(CUserListForm::kSaveFailedMessage);
        return;
    }
    // The Administrator stays logged in: the list is reloaded keeping him as the current user.
    if (form.IsChanged() && system_->LoadUserList(true) != 1)
        platform::Prompt().Ok(kUserListNotReloaded);
}

void CExambryWinApp::OnPassword() {
    CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!user) {
        platform::Prompt().Ok(kNoCurrentUser);
        return;
    }
    // The user is marked modified before the dialog, which is opened in password-change mode with
    // no user list.
    user->SetModified(1);
    CEditUserDlg dialog(mainFrame_.get());
    CEditUserForm& form = dialog.Form();
    form.SetUser(user);
    form.SetUserList(nullptr);
    form.SetNewUser(false);
    form.SetChangePasswordMode(true);
    if (RunEditUserDialog(dialog) != QDialog::Accepted)
        return;
    // A row that is locked or gone is passed up without a message of its own; the user is told that
    // his new password was not stored.
    const int status = system_->GetAdminDatabase()->UpdateAdminRecord(*user, CMidAdmin::kPasswordField);
    // On failure the typed password is cleared, so the password that was not saved is not kept on
    // the user.
    if (status != 1) {
        user->SetTypedPassword(QString());
        platform::Prompt().Ok(
            QStringLiteral("Error saving the new password to the administration database."));
    }
}

// Returns 1 on success and 0 from Fail otherwise. The print document is created first and handed
// to the font resources before the workbench is built.
int CExambryWinApp::CreateInitialDocuments(const CWorkbenchPaneFactory& panes) {
    CViewRichEdit* printView = mainFrame_ ? mainFrame_->CreatePrintDocument() : nullptr;
    if (!printView)
        return Fail(QStringLiteral("Error creating RTF document."));
    if (fontResources_)
        fontResources_->SetPrintView(printView);
    if (!mainFrame_->CreateWorkbench(panes))
        return Fail(QStringLiteral("Error creating Tree document."));
    return 1;
}

// The Administrator's log-out is not recorded. For other users the log-out stamp must succeed
// before the signature file is removed, and the first failing status is returned.
int CExambryWinApp::RecordLogout() {
    CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
    if (!user) {
        platform::Prompt().Ok(kNoCurrentUser);
        return status::kInternalLogicError;
    }
    if (user->IsAdministrator())
        return 1;
    int status = system_->GetAdminDatabase()->StampLogout(*user);
    if (status != 1) {
        platform::Prompt().Ok(QStringLiteral("Error saving current user's logout information to database."));
        return status;
    }
    status = user->RemoveSignatureFile();
    if (status != 1) {
        platform::Prompt().Ok(QStringLiteral("Error removing user's login signature file."));
        return status;
    }
    return 1;
}

// Runs in a fixed order: record the log-out, forget the online login, pause, and clear the
// workbench while its records still exist. It then saves the last test and closes the user data
// before reloading the list and logging in again. A log-in that yields no user closes the frame
// and quits.
void CExambryWinApp::OnLogOut() {
    if (platform::Prompt().YesNo(QStringLiteral("Are you sure you want to log out?")) != platform::IDYES)
        return;
    if (RecordLogout() != 1)
        return;
    if (onlineServices_)
        onlineServices_->ForgetLogin();
    platform::Delay().Sleep(kLogoutWaitMilliseconds);
    // The items go while the records they show still exist.
    ClearWorkbench();
    mainFrame_->hide();
    mainFrame_->SetUserTitle({});
    mainFrame_->ResetStatusPanes();
    system_->SaveLastLoadedTest();
    system_->CloseUserData();
    if (system_->LoadUserList(false) != 1)
        platform::Prompt().Ok(kUserListNotReloaded);

    CUserInfo* user = LoginUser(false);
    if (!user) {
        mainFrame_->close();
        QCoreApplication::quit();
        return;
    }
    ShowLoggedInUser(*user);
    system_->ReopenUserData(user);
    // The menus are rebuilt for the new user's role before the workbench is rebuilt.
    mainFrame_->BuildMenus(user->IsAdministrator());
    RebuildWorkbench();
    if (!user->IsAdministrator())
        PostbackAtStartup(*user);
}

// Always allows the close; a failed log-out record only shows its message.
bool CExambryWinApp::CloseRequested() {
    if (system_ && system_->GetCurrentUser())
        RecordLogout();
    return true;
}

// A parse error is shown to the user, and a line without /i, or with an empty /i value, does
// nothing. The import also needs the font resources, a system object and a logged-in user who is
// not the Administrator.
void CExambryWinApp::ImportFromCommandLine(const QString& commandLine) {
    QString error;
    const std::optional<QString> file = CommandLineSwitches::ImportFile(commandLine, &error);
    if (!error.isEmpty()) {
        platform::Prompt().Ok(error);
        return;
    }
    if (!file || file->isEmpty())
        return;
    BringToFront(mainFrame_.get());
    if (!fontResources_ || !system_ || !system_->GetCurrentUser())
        return;
    if (system_->GetCurrentUser()->IsAdministrator()) {
        platform::Prompt().Ok(
            QStringLiteral("The requested import cannot be performed when an Administrator is logged into "
                           "Exambry\nLogout and perform the import again."));
        return;
    }
    // The requested file is remembered before the import runs.
    requestedImportFile_ = *file;
    // --- the command-line import of an XML test package ---
    CImportTest importer(treeView_.data(), system_.get(), fontResources_.get());
    importer.ImportStartupXml(*file);
    // After the import, the quick preview of the current tree item is refreshed, but only when the
    // tree view still exists.
    if (treeView_)
        treeView_->UpdateQuickPreview(treeView_->currentItem());
}
