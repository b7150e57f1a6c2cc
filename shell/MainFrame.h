#pragma once

#include "shell/CommandTable.h"
#include "shell/WorkbenchPanes.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class CMDIChildFrameRichEdit;
class CMDIChildFrameSplitter;
class CViewRichEdit;
struct CWorkbenchPaneFactory;

// Makes the toolbar's pictures come from the desktop's icon theme where it has them, and from the
// installed Tango theme where it does not. Called once by the program before the main window is
// made; without it the toolbar shows our own pictures for names the desktop theme lacks.
void UseDesktopIconTheme();

// The main window: title "Exambry" before the login and "Exambry - <user>" after it, the menu bar
// and toolbar built from the command table for the logged-in user's role, the status bar panes,
// the two child frames (the hidden print document and the work window), and the command line
// handed over by a second instance. A command is live when a handler is bound to it and its rule
// allows it under the workbench's conditions; every other item is present and disabled. Menu items
// are brought up to date when their pop-up opens, toolbar buttons after each command and each
// click or key press.
class CMainFrame : public QMainWindow, public IWorkbenchFrame {
    Q_OBJECT

public:
    inline static const QString kTitle = QStringLiteral("Exambry");

    CMainFrame();
    ~CMainFrame() override;

    // Binds a command id to its handler (before BuildMenus).
    void BindCommand(int id, std::function<void()> handler);
    // True when a handler is bound to the command id.
    bool HasHandler(int id) const { return handlers_.contains(id); }
    // Rebuilds the menu bar and the toolbar for the role.
    void BuildMenus(bool administrator);
    // The menu item (or toolbar-only button) of a command id, or null when the role lacks it.
    QAction* FindAction(int id) const;

    // What the enable rules ask; the panes of the work window answer through it. The role is set
    // by BuildMenus.
    CCommandConditions& CommandConditions() { return conditions_; }
    // Runs when View > Keyword > Section is brought up to date and enabled: the tree writes the
    // selected item bank's keyword labels into the menu.
    void SetKeywordMenuRelabel(std::function<void()> relabel) { relabelKeywordMenu_ = std::move(relabel); }
    // Brings every menu item and toolbar button up to date with its rule.
    void UpdateCommandUI();
    // Enables or disables every toolbar button; the next update brings them back.
    void EnableToolBarButtons(bool enable);

    // "Exambry", or "Exambry - <name>" for a logged-in user.
    void SetUserTitle(const QString& userName);

    // A command line from a second instance waits here until it is processed; one that arrives
    // while another is waiting is ignored.
    void OnCopyData(const QString& commandLine);
    // Hands the waiting command line to the processor and empties it.
    void OnProcessCommandLine();
    void SetCommandLineProcessor(std::function<void(const QString&)> processor) {
        processor_ = std::move(processor);
    }
    const QString& PendingCommandLine() const { return pendingCommandLine_; }

    // Called when the window is asked to close; false keeps it open.
    void SetCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }
    // Runs before every command (printing resets the printer settings there).
    void SetCommandPrologue(std::function<void()> prologue) { commandPrologue_ = std::move(prologue); }
    // Called with the index chosen in the version combo box.
    void SetVersionSelectedHandler(std::function<void(int)> handler) {
        versionSelected_ = std::move(handler);
    }

    // The hidden print document's child frame with its view, maximised; null when it exists already.
    CViewRichEdit* CreatePrintDocument();
    // The work window's child frame with its three panes, maximised and active; false when it
    // exists already or a pane cannot be made.
    bool CreateWorkbench(const CWorkbenchPaneFactory& panes);
    QMdiArea* GetMdiArea() const { return mdiArea_; }
    CMDIChildFrameSplitter* GetWorkbench() const { return workbench_; }
    CMDIChildFrameRichEdit* GetPrintDocument() const { return printDocument_; }
    QComboBox* GetVersionCombo() const { return versionCombo_; }

    // IWorkbenchFrame
    void SetStatusPaneText(int indicatorId, const QString& text) override;
    // The six panes of the work window back to their texts at start-up (a change of user).
    void ResetStatusPanes();
    void SetCommandText(int commandId, const QString& text) override;
    void FillVersionCombo(int versionCount) override;
    void SetQuickPreviewCheck(bool on) override;
    void ShowPreviewPane(bool show) override;
    int GetActivePaneKind() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* PopupFor(const QStringList& path);
    void BuildToolBar();
    void CreateStatusBar();
    void UpdateAction(int id, QAction* action) const;
    void UpdateMenu(QMenu* popup);
    void ScheduleToolBarUpdate();
    void UpdateToolBar();
    void RunCommand(int id);

    QHash<int, std::function<void()>> handlers_;
    QHash<int, QAction*> actions_;
    QHash<int, QString> commandTexts_;
    QHash<QString, QMenu*> popups_;
    QHash<int, QLabel*> panes_;
    QToolBar* toolBar_ = nullptr;
    QAction* newQuestion_ = nullptr;
    QComboBox* versionCombo_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    CMDIChildFrameSplitter* workbench_ = nullptr;
    CMDIChildFrameRichEdit* printDocument_ = nullptr;
    CCommandConditions conditions_;
    bool toolBarUpdatePending_ = false;
    QString pendingCommandLine_;
    std::function<void(const QString&)> processor_;
    std::function<bool()> closeHandler_;
    std::function<void()> relabelKeywordMenu_;
    std::function<void(int)> versionSelected_;
    std::function<void()> commandPrologue_;
};
