#include "shell/MainFrame.h"

#include "shell/CommandTable.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {

QString ObjectName(const QString& prefix, const QStringList& path) {
    QString name = prefix;
    for (const QString& part : path)
        for (QChar c : part)
            if (c.isLetterOrNumber())
                name.append(c);
    return name;
}

struct Pane {
    int id;
    const char* text;
    int blanks;
};

} // namespace

CMainFrame::CMainFrame() {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(kTitle);
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("toolBar122"));
    toolBar_->setMovable(false);
    CreateStatusBar();
}

void CMainFrame::BindCommand(int id, std::function<void()> handler) {
    handlers_.insert(id, std::move(handler));
}

QMenu* CMainFrame::PopupFor(const QStringList& path) {
    const QString key = path.join(u'\n');
    if (QMenu* found = popups_.value(key))
        return found;
    QMenu* popup = nullptr;
    if (path.size() == 1) {
        popup = menuBar()->addMenu(path.front());
    } else {
        popup = PopupFor(path.mid(0, path.size() - 1))->addMenu(path.back());
    }
    popup->setObjectName(ObjectName(QStringLiteral("menu"), path));
    popups_.insert(key, popup);
    return popup;
}

void CMainFrame::BuildMenus(bool administrator) {
    menuBar()->clear();
    popups_.clear();
    actions_.clear();
    // The pop-ups of the previous role go with their items.
    qDeleteAll(menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    for (const CCommandEntry& entry : MainMenuCommands()) {
        if (!IsInMenuOf(entry, administrator))
            continue;
        QMenu* popup = PopupFor(entry.popups);
        if (entry.id == 0) {
            popup->addSeparator();
            continue;
        }
        QAction* action = popup->addAction(entry.text);
        action->setObjectName(QStringLiteral("cmd%1").arg(entry.id));
        action->setCheckable(entry.checkable);
        const auto handler = handlers_.constFind(entry.id);
        const bool live = handler != handlers_.constEnd() && RuleAllows(entry, administrator, false);
        action->setEnabled(live);
        if (handler != handlers_.constEnd()) {
            const std::function<void()> call = *handler;
            connect(action, &QAction::triggered, this, [call] { call(); });
        }
        actions_.insert(entry.id, action);
    }
    for (const CPopupRule& rule : PopupsGreyedForAdministrator())
        if (QMenu* popup = popups_.value(rule.popups.join(u'\n')))
            popup->menuAction()->setEnabled(!administrator);
    if (QAction* bar = actions_.value(command_id::kStatusBar))
        bar->setChecked(statusBar()->isVisible() || !isVisible());
    if (QAction* bar = actions_.value(command_id::kToolBar))
        bar->setChecked(!toolBar_->isHidden());
    BuildToolBar();
}

void CMainFrame::BuildToolBar() {
    toolBar_->clear();
    versionCombo_ = nullptr;
    for (int id : ToolBarCommands()) {
        if (id == 0) {
            toolBar_->addSeparator();
        } else if (id == command_id::kVersionCombo) {
            versionCombo_ = new QComboBox(toolBar_);
            versionCombo_->setObjectName(QStringLiteral("combo32868"));
            versionCombo_->setFixedWidth(100);
            versionCombo_->setToolTip(QStringLiteral("Test Version"));
            versionCombo_->setEnabled(false);
            toolBar_->addWidget(versionCombo_);
        } else if (QAction* action = actions_.value(id)) {
            toolBar_->addAction(action);
        } else {
            // Toolbar-only commands (New Question) have no menu item.
            QAction* button = toolBar_->addAction(QStringLiteral("Create New Question"));
            button->setObjectName(QStringLiteral("tool%1").arg(id));
            button->setEnabled(false);
        }
    }
}

QAction* CMainFrame::FindAction(int id) const {
    return actions_.value(id);
}

void CMainFrame::SetUserTitle(const QString& userName) {
    setWindowTitle(userName.isEmpty() ? kTitle : kTitle + QStringLiteral(" - ") + userName);
}

void CMainFrame::OnCopyData(const QString& commandLine) {
    if (pendingCommandLine_.isEmpty())
        pendingCommandLine_ = commandLine;
}

void CMainFrame::OnProcessCommandLine() {
    if (pendingCommandLine_.isEmpty())
        return;
    const QString line = pendingCommandLine_;
    pendingCommandLine_.clear();
    if (processor_)
        processor_(line);
}

void CMainFrame::CreateStatusBar() {
    const Pane panes[] = {{59155, "Highlight Information", 20},
                          {59150, "Item Bank Information", 8},
                          {59157, "Objective Information", 8},
                          {59154, "Objectives:", 12},
                          {59156, "Questions:", 13},
                          {59153, "Test Questions:", 14}};
    for (const Pane& pane : panes) {
        auto* label = new QLabel(QString::fromUtf8(pane.text), statusBar());
        label->setObjectName(QStringLiteral("pane%1").arg(pane.id));
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromUtf8(pane.text) +
                                                                      QString(pane.blanks, u' ')));
        statusBar()->addPermanentWidget(label);
        panes_.insert(pane.id, label);
    }
}

void CMainFrame::SetStatusPaneText(int indicatorId, const QString& text) {
    if (QLabel* pane = panes_.value(indicatorId))
        pane->setText(text);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (closeHandler_ && !closeHandler_()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
