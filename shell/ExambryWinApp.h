#pragma once

#include "richtext/rtf/FontMerge.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class CBankSystem;
class CEditUserDlg;
class CEventLoopDelay;
class CFontResources;
class CLoginDlg;
class CMainFrame;
class CSingleInstance;
class CTest;
class CUserInfo;
class CViewTreeItemBank;
class CReportWindow;
class QWidget;
class CViewListTestQuestion;
class CQuickPreview;
class CPrintCommands;
class CUserListDlg;
class CMigrateDlg;
class CMigrationLoginDlg;
class CMessageBoxPrompt;
class COnlineServices;
class CProcessingDlg;
class CWaitCursor;
struct CWorkbenchPaneFactory;
class CContextHelpFilter;

// The program's application object: the start-up from the start-up folder's settings file to the
// main window with a logged-in user, the login sequence, the logout and the next login, the
// command line of this and of a later instance, and the shutdown.
class CExambryWinApp {
public:
    inline static const QString kApplicationTitle = QStringLiteral("ExambryWIN");
    inline static const QString kSettingsSection = QStringLiteral("Exambry for Windows");
    // The database password setting of the start-up settings file (empty when missing).
    inline static const QString kDatabasePasswordKey = QStringLiteral("DatabasePassword");

    // startFolder: the folder whose "ExambryWIN.ini" names the data folder (the current directory
    // of the program). serverName: the single-instance socket (empty: the one of this OS user).
    explicit CExambryWinApp(QString startFolder, QString serverName = {});
    virtual ~CExambryWinApp();
    CExambryWinApp(const CExambryWinApp&) = delete;
    CExambryWinApp& operator=(const CExambryWinApp&) = delete;

    // The program's message boxes, progress window and wait cursor (not in tests, which install
    // their fakes).
    void InstallPlatformServices();

    // The start-up; false ends the program (another instance runs, a step failed, the login was
    // cancelled).
    bool InitInstance(const QString& commandLine);
    // The shutdown: the system object (closing every database), the registry, the single-instance
    // socket.
    void ExitInstance();

    // The data folder named by "DataBasePath" of the start-up settings file (a native path ending
    // in "/"); the start-up folder when the key is missing. Cached after the first read.
    QString GetDataBasePath();

    // The login dialog with the version probes: the logged-in user, or null (cancelled, or the
    // databases need an upgrade this program cannot make).
    CUserInfo* LoginUser(bool showSplash);
    // File > Log Out (queued by the command): asks, records the logout and runs the login again;
    // nobody logging in closes the main window.
    void OnLogOut();
    // The logout stamp of the current user: 1, 1000 without a user, or the failing step's status.
    int RecordLogout();
    // Posts the scored results waiting in the deposit folder for a user other than the
    // Administrator; the results are not reported further.
    void PostbackAtStartup(const CUserInfo& user);
    // Tools > Administration: the User List on the reloaded user list; OK saves it, Cancel after
    // changes reloads it.
    void OnAdministration();
    // Tools > Password: the logged-in user's password in the Change Password form, written to his
    // account row after OK.
    void OnPassword();
    // A command line of this instance or of a later one: the "/i" file. The XML import itself is
    // not part of this program yet; the file is kept and the user told so.
    void ImportFromCommandLine(const QString& commandLine);
    const QString& GetRequestedImportFile() const { return requestedImportFile_; }

    void OnAbout();

    // --- Print and export options, File > Export (ExambryWinAppExportCommands.cpp) ---
    // The Test Export options of the current test in the mode (1 print, 2 preview, 3 export), kept
    // in the preferences: 1 when confirmed; 0 after "No test is opened." or "The current test has
    // not been generated.", or when cancelled.
    int SelectTestPrintOptions(int mode);
    // The Item Bank Export options of the tree's item bank, which becomes the print item bank: 1
    // when confirmed, 0 without an item bank or when cancelled.
    int SelectItemBankPrintOptions(int mode);
    // The test's own print font, when it stands for the fragments' fonts in the work window's
    // state (the test list active, or the tree on neither an item bank nor a test).
    std::optional<CFontMerge::ForcedFont> TestPrintFont(const CTest& test) const;
    void OnExportTest();
    void OnExportItemBank();
    // --- end of print and export options ---

    // The two child frames of the main window: the hidden print document (its view becomes the
    // registry's print view), then the work window with the panes the factory makes. 1, or 0 after
    // "Error creating RTF document." or "Error creating Tree document.".
    int CreateInitialDocuments(const CWorkbenchPaneFactory& panes);
    // The same with the program's own panes: the item-bank tree, the test question list and the
    // quick preview, connected to one another and to the main frame, the tree built for the user.
    int CreateInitialDocuments();

    CViewTreeItemBank* GetTreeView() const;
    CViewListTestQuestion* GetTestQuestionList() const;

    CMainFrame* GetMainFrame() const { return mainFrame_.get(); }
    CBankSystem* GetBankSystem() const { return system_.get(); }
    CFontResources* GetFontResources() const { return fontResources_.get(); }
    // --- Printing (ExambryWinAppPrintCommands.cpp) ---
    // File > Print and Print Preview with their printer; null before the system object exists.
    CPrintCommands* GetPrintCommands();
    // --- end of printing ---

protected:
    // Runs the login dialog modally: its result code. Tests drive the dialog here.
    virtual int RunLoginDialog(CLoginDlg& dialog);
    // Runs the About box modally.
    virtual void RunAboutBox();
    // Run the User List and the Change Password dialogs modally: their result codes.
    virtual int RunUserListDialog(CUserListDlg& dialog);
    virtual int RunEditUserDialog(CEditUserDlg& dialog);
    // --- Migration of a previous installation (ExambryWinAppMigrationCommand.cpp) ---
    // Run the Migrate box and the login to the previous installation modally: their result codes.
    virtual int RunMigrateDialog(CMigrateDlg& dialog);
    virtual int RunMigrationLoginDialog(CMigrationLoginDlg& dialog);
    // --- end of the migration ---
    // The makers of the work window's panes, before the work window is made (tests change them).
    virtual void AdjustWorkbenchPanes(CWorkbenchPaneFactory& panes);

private:
    void BindCommands();
    void BindUserCommands();
    // An upgrade sequence of the system object on the data folder opened for the user, then its
    // message (success or failure); the program ends after it, so the result is always null.
    CUserInfo* UpgradeDatabases(CUserInfo* user, int (CBankSystem::*sequence)(), const QString& failure,
                                const QString& success);
    void ShowLoggedInUser(const CUserInfo& user);
    bool CloseRequested();
    // The commands the tree carries out, bound before the menus are built.
    void BindWorkbenchCommands();
    // File > New > Objective and Question, Edit > Delete and View > Go to Question, carried out by
    // the tree; and the tree's own Delete with the Go to Question rule, once the tree is made.
    void BindQuestionCommands();
    void ConnectQuestionCommands();
    // Test building: Add Selected Question To Test (and the tree's Insert key) and Quick Pick (F8)
    // with its rule; ExambryWinAppTestBuilding.cpp.
    void BindTestBuildingCommands();
    void ConnectTestBuildingCommands();
    // The item-bank, instruction, view, Quick Preview and close commands of the tree, the
    // conditions they are enabled by, and the View menu's check marks of the views in force.
    void BindTreeCommands();
    void AnswerTreeCommandConditions();
    // --- Item-bank and test backup commands (ExambryWinAppBackupCommands.cpp) ---
    void BindBackupCommands();
    // --- end of the backup commands ---
    // --- Tools > Migrate Previous ExambryWIN Version (ExambryWinAppMigrationCommand.cpp) ---
    void BindMigrationCommand();
    void OnMigratePreviousVersion();
    // --- end of the migration command ---
    void ShowViewChecks() const;
    // The questions the command rules ask, answered by the tree and the main frame.
    void AnswerCommandConditions();
    // --- Test versions (ExambryWinAppVersionCommands.cpp) ---
    // Tools > Generate Test Versions, the toolbar's version list and the conditions they ask.
    void BindVersionCommands();
    void OnGenerateTestVersions();
    // --- end of test versions ---
    // File > Export > Test and Item Bank (ExambryWinAppExportCommands.cpp).
    void BindExportCommands();
    // File > Export > Lesson Harbor and File > Import > Lesson Harbor.
    void BindOnlineCommands();
    COnlineServices& OnlineServices();
    // --- Printing (ExambryWinAppPrintCommands.cpp) ---
    void BindPrintCommands();
    // --- end of printing ---
    // --- Reports (ExambryWinAppReportCommands.cpp) ---
public:
    // The Print dialog for File > Print (mode 1) or Print Preview (mode 2) over the item bank of the
    // tree selection and the current test: IDOK when the test or the item-bank details are to go to
    // the print view; IDCANCEL when cancelled or a report was produced.
    int RunReportPrintDialog(int mode);
    // The open report window; null when none is open.
    CReportWindow* GetReportWindow() const;

private:
    QPointer<QWidget> reportWindow_;
    // --- end of reports ---
    // --- Preferences and spell checking (ExambryWinAppPreferenceCommands.cpp) ---
public:
    // Options > Preferences: the Administrator's dialog, or the sheet for any other user, after
    // which the views show what changed.
    void OnPreferences();
    // Tools > Spell Checker Setup and Spell Check Item Bank (the tree's item bank).
    void OnSpellCheckerSetup();
    void OnSpellCheckItemBank();

private:
    void BindPreferenceCommands();
    // The keyword labels the Test Window page offers: the current test's, else the system's.
    QStringList PreferenceKeywordLabels() const;
    // The page the Preferences sheet opens on, kept for the program's run.
    int preferencesPage_ = 0;
    // --- end of preferences and spell checking ---
    // Log out: the work window set aside before the next login, and made again for the user who
    // logs in.
    void ClearWorkbench();
    void RebuildWorkbench();
    // The tree's end while the system object and the registry it uses still exist.
    void DestroyWorkbench();

    QString startFolder_;
    QString dataFolder_;
    QString requestedImportFile_;
    std::unique_ptr<CSingleInstance> instance_;
    std::unique_ptr<CMainFrame> mainFrame_;
    std::unique_ptr<CBankSystem> system_;
    std::unique_ptr<CFontResources> fontResources_;
    std::unique_ptr<CMessageBoxPrompt> prompt_;
    std::unique_ptr<CProcessingDlg> progress_;
    std::unique_ptr<CWaitCursor> waitCursor_;
    std::unique_ptr<CEventLoopDelay> delay_;
    bool bankSystemInstalled_ = false;
    // The panes of the work window (owned by the main frame) and the quick preview's composer.
    QPointer<CViewTreeItemBank> treeView_;
    QPointer<CViewListTestQuestion> testList_;
    std::unique_ptr<CQuickPreview> quickPreview_;
    // Printing: made with the system object, gone before it.
    std::unique_ptr<CPrintCommands> printCommands_;
    // The online service's commands and the service login kept for the run.
    std::unique_ptr<COnlineServices> onlineServices_;

    // Help: F1 anywhere in the program opens the help of the focused control.
    std::unique_ptr<CContextHelpFilter> helpFilter_;
};
