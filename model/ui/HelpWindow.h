#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The program's help: short pages of our own, compiled into the program as resources
// (":/exambry/help/..."), shown in a help window inside the program.
//
// F1 anywhere opens the page of the control that has the focus: the help id the context-help table
// (model/ContextHelp.h) gives for the control's dialog and the control, the dialog's own topic for a
// control its table does not list, or the fixed help id the control's window asks for; the contents
// page when the dialog has no table or no page has that id. The tabs of a tab widget ask for the
// page they show.
// Help > Contents opens the contents page.
//
// The dialog and control of a widget: the nearest widget, from the focused one upwards, named
// "dialogNNN", "dlgNNN", "pageNNN" or "sheetNNN" (or given a dialog id with SetHelpContext or SetHelpDialog)
// is the dialog; the control is
// the first widget on the way whose name ends in digits ("edit893" is control 893), unless
// SetHelpContext gave one. A window with a fixed help id (SetFixedHelpId) gives that id for every
// control inside it.
namespace help {

inline constexpr char kHelpDialogProperty[] = "helpDialog";
inline constexpr char kHelpControlProperty[] = "helpControl";
inline constexpr char kFixedHelpIdProperty[] = "helpId";
inline constexpr int kNoHelp = -1;

// Makes a widget (a view, an editor) stand for a control of a dialog in the context-help table.
void SetHelpContext(QWidget& widget, int dialogId, int controlId);
// Gives a window the dialog id it asks the context-help table under, in place of its name's.
void SetHelpDialog(QWidget& window, int dialogId);
// Gives every control inside the widget one help id; kNoHelp: F1 there opens nothing.
void SetFixedHelpId(QWidget& widget, int helpId);

// What F1 on a widget asks for.
struct HelpTarget {
    int dialogId = 0;
    int controlId = 0;
    int fixedHelpId = 0; // non-zero: this id, whatever the table says
};
HelpTarget HelpTargetOf(const QWidget* widget);
// The help id of a target: its fixed id, else the context-help table's for the control, else the
// dialog's own (0 when the dialog has no table).
int HelpIdOf(const HelpTarget& target);

// The page of a help id; the contents page for 0 and for ids without a page of their own.
QUrl PageOfHelpId(int helpId);
QUrl ContentsPage();
// True when the help id has a page of its own.
bool HasPage(int helpId);

} // namespace help

// The help window: a browser over the help pages, with Contents, Back and Forward. One window per
// owner (the main window, or the modal dialog that is open, so that the help can be used while the
// dialog waits); it closes with its owner.
class CHelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit CHelpWindow(QWidget* owner);

    // The owner's help window, made when it has none, shown and brought to the front. owner: the
    // active modal dialog when there is one, else the given widget's window.
    static CHelpWindow* Open(QWidget* from);
    // The help window an owner has; null when it has none.
    static CHelpWindow* Find(const QWidget* owner);

    void ShowPage(const QUrl& page);
    QUrl CurrentPage() const;
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
};

namespace help {

// Opens the help window from a widget on a help id's page, on the context help of a dialog's
// control, or on the contents.
CHelpWindow* ShowHelpId(QWidget* from, int helpId);
CHelpWindow* ShowContextHelp(QWidget* from, int dialogId, int controlId);
CHelpWindow* ShowContents(QWidget* from);
// F1 on a widget: the page of its target; null when its window asks for no help.
CHelpWindow* ShowHelpFor(QWidget* widget);

} // namespace help

// The application's F1: installed on the application object, it takes every F1 press (without
// modifiers) and opens the help of the widget the key was sent to (the focused one).
class CContextHelpFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
