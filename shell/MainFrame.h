#pragma once

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;

// The main window: title "Exambry" before the login and "Exambry - <user>" after it, the menu bar
// and toolbar built from the command table for the logged-in user's role, the status bar panes,
// and the command line handed over by a second instance. A command is live when a handler is
// bound to it and its rule allows it; every other item is present and disabled.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    inline static const QString kTitle = QStringLiteral("Exambry");

    CMainFrame();

    // Binds a command id to its handler (before BuildMenus).
    void BindCommand(int id, std::function<void()> handler);
    // Rebuilds the menu bar and the toolbar for the role.
    void BuildMenus(bool administrator);
    // The menu item of a command id in the current menu, or null when the role's menu lacks it.
    QAction* FindAction(int id) const;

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

    void SetStatusPaneText(int indicatorId, const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMenu* PopupFor(const QStringList& path);
    void BuildToolBar();
    void CreateStatusBar();

    QHash<int, std::function<void()>> handlers_;
    QHash<int, QAction*> actions_;
    QHash<QString, QMenu*> popups_;
    QHash<int, QLabel*> panes_;
    QToolBar* toolBar_ = nullptr;
    QComboBox* versionCombo_ = nullptr;
    QString pendingCommandLine_;
    std::function<void(const QString&)> processor_;
    std::function<bool()> closeHandler_;
};
