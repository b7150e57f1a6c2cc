/*
 * Maps a widget to a help id, maps that id to a page among the compiled-in resources, and shows
 * the page in a help window kept per owner. HelpTargetOf climbs from a widget up to its window,
 * collecting a control id and a dialog id from dynamic properties or object names. HelpIdOf turns
 * that target into an id through the context-help table, and PageOfHelpId looks the id up in a
 * fixed table, falling back to the contents page. CHelpWindow::Open picks or makes the window, and
 * CContextHelpFilter starts the whole path from an F1 key press.
 */
#include "model/ui/HelpWindow.h"

#include "model/ContextHelp.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace help {

namespace {

// One row of the id-to-page table; file is relative to the resource folder.
struct Page {
    int helpId;
    const char* file;
};

// The pages of the help ids: the context-help table's ids and the fixed ids of windows that ask
// for one.
constexpr Page kPages[] = {
    {2, "response-frequencies.html"},
    {50, "difficulty-levels.html"},
    {51, "discrimination-levels.html"},
    {506, "item-bank-tree.html"},
    {515, "test-list.html"},
    {907, "migrate.html"},
    {5007, "preferences-font-options.html"},
    {5018, "quick-preview.html"},
    {7001, "generate-versions.html"},
    {7002, "generate-scramble.html"},
    {7007, "generate-undo.html"},
    {8002, "login.html"},
    {8009, "preferences-general.html"},
    {8015, "preferences-quick-preview.html"},
    {8017, "preferences-test-window.html"},
    {8101, "item-bank-information.html"},
    {8102, "objective-information.html"},
    {8103, "user-list.html"},
    {8104, "edit-user.html"},
    {8105, "change-password.html"},
    {8106, "view-by-keywords.html"},
    {8107, "view-by-attributes.html"},
    {8108, "view-by-compound-criteria.html"},
    {8109, "more-choices.html"},
    {8110, "more-response-frequencies.html"},
    {8111, "matching-item.html"},
    {8112, "spell-checker-setup.html"},
    {8113, "attribute-list.html"},
    {8114, "attribute-labels.html"},
    {8115, "edit-attribute.html"},
    {8116, "test-information.html"},
    {8117, "edit-instruction.html"},
    {8118, "keyword-list.html"},
    {8119, "keyword-labels.html"},
    {8120, "edit-keyword.html"},
    {8121, "spell-checker.html"},
    {8122, "spell-check-item-bank.html"},
    {8123, "question-type.html"},
    {8124, "zoom-in.html"},
    {8125, "backup-item-bank.html"},
    {8126, "item-bank-password.html"},
    {8127, "restore-item-bank.html"},
    {8128, "question-editor.html"},
    {8129, "question-keywords.html"},
    {8130, "item-analysis.html"},
    {8131, "answer-matching.html"},
    {8132, "answer-multiple-choice.html"},
    {8133, "question-response-frequencies.html"},
    {8134, "answer-true-false.html"},
    {8135, "question-score.html"},
    {8136, "answer-fill-in.html"},
    {8137, "answer-essay.html"},
    {8138, "edit-choice.html"},
    {8139, "administrator-preferences.html"},
};

constexpr char kPageFolder[] = "qrc:/exambry/help/";
constexpr char kContentsFile[] = "contents.html";

// Builds a qrc URL by appending the file name to the fixed resource folder.
QUrl PageUrl(const char* file) {
    return QUrl(QString::fromLatin1(kPageFolder) + QString::fromLatin1(file));
}

// An unset property reads as 0, so 0 means "not given" for every help property.
int IntProperty(const QWidget& widget, const char* name) {
    const QVariant value = widget.property(name);
    return value.isValid() ? value.toInt() : 0;
}

// The id at the end of a control's name ("edit893": 893); 0 when it has none.
int ControlIdOfName(const QString& name) {
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = digits.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The dialog id of a window or page named "dialogNNN", "dlgNNN", "pageNNN" or "sheetNNN"; 0 for other names.
int DialogIdOfName(const QString& name) {
    // The pattern is anchored at both ends: "dlg12" gives 12, while "dlg12x" or "mydlg12" give 0.
    static const QRegularExpression dialog(QStringLiteral("^(?:dialog|dlg|page|sheet)(\\d+)$"));
    const QRegularExpressionMatch match = dialog.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

void SetHelpContext(QWidget& widget, int dialogId, int controlId) {
    widget.setProperty(kHelpDialogProperty, dialogId);
    widget.setProperty(kHelpControlProperty, controlId);
}

void SetHelpDialog(QWidget& window, int dialogId) {
    window.setProperty(kHelpDialogProperty, dialogId);
}

void SetFixedHelpId(QWidget& widget, int helpId) {
    widget.setProperty(kFixedHelpIdProperty, helpId);
}

HelpTarget HelpTargetOf(const QWidget* widget) {
    // The tabs of a tab widget stand for the page they show.
    if (const auto* tabs = widget ? qobject_cast<const QTabWidget*>(widget->parentWidget()) : nullptr;
        tabs && widget == tabs->tabBar() && tabs->currentWidget())
        widget = tabs->currentWidget();
    else if (const auto* self = qobject_cast<const QTabWidget*>(widget); self && self->currentWidget())
        widget = self->currentWidget();
    HelpTarget target;
    // Climbs through parents but stops after the first window, so a dialog never takes ids from
    // the window that opened it.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // A fixed id anywhere on the way wins outright and discards any control id already found
        // below it.
        if (const int fixed = IntProperty(*w, kFixedHelpIdProperty))
            return HelpTarget{0, 0, fixed};
        // Only the nearest control id is kept; at each level an explicit property is checked
        // before the digits in the name.
        if (target.controlId == 0)
            target.controlId = IntProperty(*w, kHelpControlProperty);
        if (const int dialog = IntProperty(*w, kHelpDialogProperty)) {
            target.dialogId = dialog;
            return target;
        }
        // Example: focus on "edit893" inside a parent named "dlg300" gives control 893 from the
        // edit and dialog 300 from the parent.
        if (const int dialog = DialogIdOfName(w->objectName())) {
            target.dialogId = dialog;
            return target;
        }
        if (target.controlId == 0)
            target.controlId = ControlIdOfName(w->objectName());
    }
    // If no dialog is found up to the window, the target is all zeros, whatever control id was
    // collected.
    return {};
}

int HelpIdOf(const HelpTarget& target) {
    if (target.fixedHelpId != 0)
        return target.fixedHelpId;
    if (const int helpId = GetContextHelpId(target.dialogId, target.controlId))
        return helpId;
    // A control the table does not list (a label, an unnamed box) has the dialog's own topic.
    return GetDialogHelpId(target.dialogId);
}

bool HasPage(int helpId) {
    for (const Page& page : kPages)
        if (page.helpId == helpId)
            return true;
    return false;
}

// A linear search of the table; an id not in it, including 0 and kNoHelp, gives the contents page.
QUrl PageOfHelpId(int helpId) {
    for (const Page& page : kPages)
        if (page.helpId == helpId)
            return PageUrl(page.file);
    return ContentsPage();
}

QUrl ContentsPage() {
    return PageUrl(kContentsFile);
}

// Opens or reuses the window first and then navigates it, so repeated requests replace the page in
// one window and extend its Back history.
CHelpWindow* ShowHelpId(QWidget* from, int helpId) {
    CHelpWindow* window = CHelpWindow::Open(from);
    window->ShowPage(PageOfHelpId(helpId));
    return window;
}

CHelpWindow* ShowContextHelp(QWidget* from, int dialogId, int controlId) {
    return ShowHelpId(from, GetContextHelpId(dialogId, controlId));
}

CHelpWindow* ShowContents(QWidget* from) {
    return ShowHelpId(from, 0);
}

CHelpWindow* ShowHelpFor(QWidget* widget) {
    const int helpId = HelpIdOf(HelpTargetOf(widget));
    // A window marked with SetFixedHelpId(kNoHelp) makes HelpIdOf return -1 as its fixed id, so F1
    // there opens no window.
    return helpId == kNoHelp ? nullptr : ShowHelpId(widget, helpId);
}

} // namespace help

// With an owner, the window is a child window deleted along with its owner; without one, it
// deletes itself when closed.
CHelpWindow::CHelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Exambry Help"));
    if (!owner)
        setAttribute(Qt::WA_DeleteOnClose);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Every clicked link loads in this browser rather than being handed to the desktop.
    browser_->setOpenExternalLinks(false);
    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    contents->setObjectName(QStringLiteral("btnHelpContents"));
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    back->setObjectName(QStringLiteral("btnHelpBack"));
    back->setEnabled(false);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    forward->setObjectName(QStringLiteral("btnHelpForward"));
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { ShowPage(help::ContentsPage()); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // Back and Forward start disabled and then follow the browser's history.
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
    resize(560, 480);
}

// Only direct children count, so a help window belonging to a nested widget is not found for that
// widget's window.
CHelpWindow* CHelpWindow::Find(const QWidget* owner) {
    return owner ? owner->findChild<CHelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

CHelpWindow* CHelpWindow::Open(QWidget* from) {
    // An open modal dialog takes precedence over the widget that asked.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner && from)
        owner = from->window();
    // Help asked for in a help window stays in that window.
    CHelpWindow* window = qobject_cast<CHelpWindow*>(owner);
    if (!window)
        window = Find(owner);
    // Each new window becomes a direct child of its owner, which is what Find looks for the next
    // time.
    if (!window)
        window = new CHelpWindow(owner);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void CHelpWindow::ShowPage(const QUrl& page) {
    browser_->setSource(page);
}

QUrl CHelpWindow::CurrentPage() const {
    return browser_->source();
}

bool CContextHelpFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The test requires exactly no modifiers, so Shift+F1 or Ctrl+F1 pass through untouched.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            // The key goes to the focused control first; the filter sees it there before any parent.
            QWidget* target = qobject_cast<QWidget*>(watched);
            if (!target)
                target = QApplication::focusWidget();
            help::ShowHelpFor(target);
            // The press is consumed even when no help window opens, so the widget never sees F1.
            return true;
        }
    }
    // Every other event goes on to the base handler unchanged.
    return QObject::eventFilter(watched, event);
}
