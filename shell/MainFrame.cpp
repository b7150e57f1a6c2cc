/*
 * Builds and runs the main window. Menus and the toolbar are made from the command tables, each
 * action carries its command id, and a chosen action goes through RunCommand to the handler bound
 * to that id. Enabled states come from IsCommandLive over the shared conditions_. They are
 * refreshed when a pop-up opens, for every action once the workbench exists, and for toolbar
 * buttons on a zero-delay timer scheduled after commands and user input in this window. The window
 * also hosts the workbench and print-document child windows, the status panes, the version combo
 * and a command line held until it is processed.
 */
#include "shell/MainFrame.h"

#include "model/ui/ThemeIcon.h"
#include "richtext/ViewRichEdit.h"
#include "shell/WorkbenchFrames.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <memory>

namespace {

// Keeps only the letters and digits of each part, so the prefix "menu" with the path {"File",
// "Import"} gives "menuFileImport".
QString ObjectName(const QString& prefix, const QStringList& path) {
    QString name = prefix;
    for (const QString& part : path)
        for (QChar c : part)
            if (c.isLetterOrNumber())
                name.append(c);
    return name;
}

// One status-bar label: its indicator id, its initial text, and the number of blanks added to that
// text when its minimum width is measured.
struct Pane {
    int id;
    const char* text;
    int blanks;
};

// Labels are added in this order, and ResetStatusPanes restores these texts.
const Pane kStatusPanes[] = {{59155, "Highlight Information", 20},
                             {59150, "Item Bank Information", 8},
                             {59157, "Objective Information", 8},
                             {59154, "Objectives:", 12},
                             {59156, "Questions:", 13},
                             {59153, "Test Questions:", 14}};

const QString kIconTheme = QStringLiteral("Tango");

// A toolbar picture: the first of the entry's names the icon theme has, else our own.
QIcon ToolBarIcon(const CToolBarEntry& entry) {
    return theme_icon::FirstOf(entry.themeIcons, QIcon(QStringLiteral(":/exambry/toolbar/") +
                                                       QString::fromUtf8(entry.resourceIcon)));
}

// Input after which the toolbar is brought up to date, as a framework's idle time would.
bool IsUserInput(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
        return true;
    default:
        return false;
    }
}

} // namespace

// Adds every "icons" folder found in the generic data locations to the theme search paths,
// skipping duplicates. Then it uses Tango as the theme or as the fallback theme.
void UseDesktopIconTheme() {
    // Platforms without a desktop (the offscreen one) search no system folder of themes.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths.append(folder);
    QIcon::setThemeSearchPaths(paths);
    const QString theme = QIcon::themeName();
    // A missing theme name and "hicolor" alone both get Tango as the theme. Any other desktop
    // theme is kept, with Tango as its fallback.
    if (theme.isEmpty() || theme == QStringLiteral("hicolor"))
        QIcon::setThemeName(kIconTheme);
    else
        QIcon::setFallbackThemeName(kIconTheme);
}

CMainFrame::CMainFrame() {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(kTitle);
    setWindowIcon(QIcon(QStringLiteral(":/exambry/exambry.svg")));
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("toolBar122"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiClient"));
    setCentralWidget(mdiArea_);
    CreateStatusBar();
    // The application-wide filter lets eventFilter see input to any widget, not only to the frame;
    // the destructor removes it again.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
}

void CMainFrame::BindCommand(int id, std::function<void()> handler) {
    // Inserting replaces any handler already bound to the id. BuildMenus connects only the ids
    // bound when it runs.
    handlers_.insert(id, std::move(handler));
}

// Returns the pop-up for a path of menu titles, making any missing parent first by recursion. For
// {"File", "Import"} it finds or makes "File" on the menu bar, then "Import" inside it. Pop-ups
// are cached under the titles joined with newlines.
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
    // Each pop-up refreshes the enabled states of its items just before it opens.
    connect(popup, &QMenu::aboutToShow, this, [this, popup] { UpdateMenu(popup); });
    popups_.insert(key, popup);
    return popup;
}

void CMainFrame::BuildMenus(bool administrator) {
    conditions_.administrator = administrator;
    menuBar()->clear();
    // The caches are emptied so that PopupFor makes new pop-ups and actions_ holds only the
    // actions of the new role.
    popups_.clear();
    actions_.clear();
    // The pop-ups of the previous role go with their items once the event that led here is over:
    // a command chosen from one of them may still be on the stack. Until then they are nameless,
    // so that nothing finds them in place of the new ones.
    for (QMenu* popup : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        popup->setObjectName(QString());
        for (QObject* part : popup->findChildren<QObject*>())
            part->setObjectName(QString());
        popup->deleteLater();
    }
    for (const CCommandEntry& entry : MainMenuCommands()) {
        if (!IsInMenuOf(entry, administrator))
            continue;
        QMenu* popup = PopupFor(entry.popups);
        // An entry with id 0 is a separator in its pop-up.
        if (entry.id == 0) {
            popup->addSeparator();
            continue;
        }
        // A text set through SetCommandText before this build takes the place of the table's text.
        QAction* action = popup->addAction(commandTexts_.value(entry.id, entry.text));
        action->setObjectName(QStringLiteral("cmd%1").arg(entry.id));
        action->setData(entry.id);
        action->setCheckable(entry.checkable);
        action->setIconVisibleInMenu(false);
        if (handlers_.contains(entry.id))
            connect(action, &QAction::triggered, this, [this, id = entry.id] { RunCommand(id); });
        actions_.insert(entry.id, action);
        UpdateAction(entry.id, action);
    }
    // Pop-ups listed here are greyed as a whole for administrators and enabled for everyone else.
    for (const CPopupRule& rule : PopupsGreyedForAdministrator())
        if (QMenu* popup = popups_.value(rule.popups.join(u'\n')))
            popup->menuAction()->setEnabled(!administrator);
    // Status Bar is checked while the frame itself is not yet shown, because the bar reports
    // itself hidden until then.
    if (QAction* bar = actions_.value(command_id::kStatusBar))
        bar->setChecked(statusBar()->isVisible() || !isVisible());
    if (QAction* bar = actions_.value(command_id::kToolBar))
        bar->setChecked(!toolBar_->isHidden());
    BuildToolBar();
}

void CMainFrame::BuildToolBar() {
    toolBar_->clear();
    // The standalone New Question action of the previous build is released with deleteLater and
    // made again below.
    if (newQuestion_)
        newQuestion_->deleteLater();
    newQuestion_ = nullptr;
    // Reset so that nothing points at the previous combo until a version-combo entry makes a new
    // one.
    versionCombo_ = nullptr;
    for (const CToolBarEntry& entry : ToolBarEntries()) {
        if (entry.id == 0) {
            toolBar_->addSeparator();
            continue;
        }
        if (entry.id == command_id::kVersionCombo) {
            versionCombo_ = new QComboBox(toolBar_);
            versionCombo_->setObjectName(QStringLiteral("combo32868"));
            versionCombo_->setFixedWidth(100);
            versionCombo_->setToolTip(QString::fromUtf8(entry.toolTip));
            // activated fires only on a choice by the user, so the setCurrentIndex in
            // FillVersionCombo does not reach the handler. The index passed is the version, 0 for
            // Version A.
            connect(versionCombo_, &QComboBox::activated, this, [this](int index) {
                if (versionSelected_)
                    versionSelected_(index);
                ScheduleToolBarUpdate();
            });
            toolBar_->addWidget(versionCombo_);
            continue;
        }
        QAction* action = actions_.value(entry.id);
        if (!action && entry.id == command_id::kNewQuestion) {
            // New Question has no menu item of its own.
            newQuestion_ = new QAction(QString::fromUtf8(entry.toolTip), this);
            newQuestion_->setObjectName(QStringLiteral("cmd%1").arg(entry.id));
            if (handlers_.contains(entry.id))
                connect(newQuestion_, &QAction::triggered, this, [this, id = entry.id] { RunCommand(id); });
            UpdateAction(entry.id, newQuestion_);
            action = newQuestion_;
        }
        // Entries whose command has no action in the current menus, for example one filtered out
        // for this role, are left off the toolbar.
        if (!action)
            continue;
        action->setIcon(ToolBarIcon(entry));
        action->setToolTip(QString::fromUtf8(entry.toolTip));
        toolBar_->addAction(action);
    }
}

// The prologue runs before every command, even one with no handler, and a toolbar refresh is
// scheduled afterwards.
void CMainFrame::RunCommand(int id) {
    if (commandPrologue_)
        commandPrologue_();
    const auto handler = handlers_.constFind(id);
    if (handler != handlers_.constEnd() && *handler)
        (*handler)();
    ScheduleToolBarUpdate();
}

void CMainFrame::UpdateAction(int id, QAction* action) const {
    // An action is enabled only when its id has a bound handler and IsCommandLive accepts it under
    // conditions_.
    action->setEnabled(handlers_.contains(id) && IsCommandLive(id, conditions_));
}

void CMainFrame::UpdateMenu(QMenu* popup) {
    for (QAction* action : popup->actions()) {
        const int id = action->data().toInt();
        if (id == 0 || action->menu())
            continue;
        UpdateAction(id, action);
        // The keyword menu is relabelled only when its first keyword item turns out to be enabled.
        if (id == command_id::kViewKeywordFirst && action->isEnabled() && relabelKeywordMenu_)
            relabelKeywordMenu_();
    }
}

void CMainFrame::UpdateToolBar() {
    // The flag is cleared first, so input handled during the update can schedule another one.
    toolBarUpdatePending_ = false;
    for (const CToolBarEntry& entry : ToolBarEntries())
        if (QAction* action = FindAction(entry.id))
            UpdateAction(entry.id, action);
}

// At most one update waits at a time, so a key release and a focus change in the same event-loop
// pass lead to a single UpdateToolBar call.
void CMainFrame::ScheduleToolBarUpdate() {
    if (toolBarUpdatePending_)
        return;
    toolBarUpdatePending_ = true;
    QTimer::singleShot(0, this, [this] { UpdateToolBar(); });
}

void CMainFrame::UpdateCommandUI() {
    for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it)
        UpdateAction(it.key(), it.value());
    if (newQuestion_)
        UpdateAction(command_id::kNewQuestion, newQuestion_);
}

// Sets the states directly; the next scheduled UpdateToolBar replaces them with computed ones.
void CMainFrame::EnableToolBarButtons(bool enable) {
    for (const CToolBarEntry& entry : ToolBarEntries())
        if (QAction* action = FindAction(entry.id))
            action->setEnabled(enable);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse and key releases and focus entries in widgets of this window count. The event is
    // then handed to the base filter and is not consumed here.
    if (IsUserInput(event) && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this)
        ScheduleToolBarUpdate();
    return QMainWindow::eventFilter(watched, event);
}

QAction* CMainFrame::FindAction(int id) const {
    // New Question has no menu action, so its standalone action is checked first.
    if (id == command_id::kNewQuestion && newQuestion_)
        return newQuestion_;
    return actions_.value(id);
}

void CMainFrame::SetCommandText(int commandId, const QString& text) {
    // The text is kept so that it survives the next BuildMenus; an existing action is renamed at
    // once.
    commandTexts_.insert(commandId, text);
    if (QAction* action = actions_.value(commandId))
        action->setText(text);
}

void CMainFrame::FillVersionCombo(int versionCount) {
    if (!versionCombo_)
        return;
    versionCombo_->clear();
    // Allows at most 26 versions, one letter each. A count of 3 gives Version A, B and C, and a
    // negative count leaves the list empty.
    const int count = std::clamp(versionCount, 0, 26);
    for (int i = 0; i < count; ++i)
        versionCombo_->addItem(QStringLiteral("Version ") + QChar(u'A' + i));
    if (count > 0)
        versionCombo_->setCurrentIndex(0);
}

void CMainFrame::SetQuickPreviewCheck(bool on) {
    if (QAction* action = FindAction(command_id::kQuickPreview)) {
        action->setCheckable(true);
        action->setChecked(on);
    }
}

void CMainFrame::ShowPreviewPane(bool show) {
    if (workbench_)
        workbench_->ShowPreviewPane(show);
}

int CMainFrame::GetActivePaneKind() const {
    return workbench_ ? workbench_->GetActivePaneKind() : pane_kind::kOther;
}

CViewRichEdit* CMainFrame::CreatePrintDocument() {
    // Only one print document is allowed: while printDocument_ is set, a further call returns
    // null.
    if (printDocument_)
        return nullptr;
    auto frame = std::make_unique<CMDIChildFrameRichEdit>();
    printDocument_ = frame.get();
    // Ownership of the frame passes to the MDI area.
    mdiArea_->addSubWindow(frame.release());
    printDocument_->showMaximized();
    return printDocument_->GetView();
}

bool CMainFrame::CreateWorkbench(const CWorkbenchPaneFactory& panes) {
    // There is only one workbench. The method also returns false when the splitter frame fails to
    // make its panes, and that frame is then freed when it goes out of scope.
    if (workbench_)
        return false;
    auto frame = std::make_unique<CMDIChildFrameSplitter>();
    if (!frame->OnCreateClient(panes))
        return false;
    workbench_ = frame.get();
    mdiArea_->addSubWindow(frame.release());
    workbench_->showMaximized();
    mdiArea_->setActiveSubWindow(workbench_);
    // The test question list starts as the active pane, and every action's state is refreshed now
    // that the panes exist.
    workbench_->SetActivePane(workbench_->GetTestQuestionList());
    UpdateCommandUI();
    return true;
}

void CMainFrame::SetUserTitle(const QString& userName) {
    setWindowTitle(userName.isEmpty() ? kTitle : kTitle + QStringLiteral(" - ") + userName);
}

void CMainFrame::OnCopyData(const QString& commandLine) {
    // Only the first waiting command line is kept; later ones are dropped until
    // OnProcessCommandLine takes it.
    if (pendingCommandLine_.isEmpty())
        pendingCommandLine_ = commandLine;
}

void CMainFrame::OnProcessCommandLine() {
    if (pendingCommandLine_.isEmpty())
        return;
    // The line is copied and cleared before the processor runs, so a line that arrives during
    // processing is kept for the next call.
    const QString line = pendingCommandLine_;
    pendingCommandLine_.clear();
    if (processor_)
        processor_(line);
}

void CMainFrame::CreateStatusBar() {
    for (const Pane& pane : kStatusPanes) {
        auto* label = new QLabel(QString::fromUtf8(pane.text), statusBar());
        label->setObjectName(QStringLiteral("pane%1").arg(pane.id));
        // The minimum width is that of the text plus its blanks in the label's font. For example,
        // "Objectives:" is measured with 12 trailing spaces.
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

void CMainFrame::ResetStatusPanes() {
    for (const Pane& pane : kStatusPanes)
        SetStatusPaneText(pane.id, QString::fromUtf8(pane.text));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A close handler that returns false keeps the window open.
    if (closeHandler_ && !closeHandler_()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
