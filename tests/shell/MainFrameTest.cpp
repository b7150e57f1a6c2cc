// The main window with its two child frames, toolbar, version combo box, relabelled menu items and
// command enabling, on the offscreen platform. The three panes of the work window are plain
// widgets here; the preview is a bare rich-text control.
#include "shell/MainFrame.h"

#include "richtext/RichTextEx.h"
#include "richtext/ViewRichEdit.h"
#include "shell/CommandTable.h"
#include "shell/TreeItemKinds.h"
#include "shell/WorkbenchFrames.h"
#include "tests/shell/PlaceholderPanes.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shown at a fixed size and waited on until exposed, because the visibility and
        // splitter-size checks below only hold for a mapped window; the assertion ends the test if
        // the window never appears.
        frame.resize(1000, 700);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    // The frame with both children, as the start-up leaves it.
    void CreateDocuments() {
        // Menus are built first, then the print document, then the work window, so the work window
        // is the later child and ends up in front. The pending events are then processed so
        // activation and layout have settled before any test reads them.
        frame.BuildMenus(false);
        ASSERT_NE(frame.CreatePrintDocument(), nullptr);
        ASSERT_TRUE(frame.CreateWorkbench(PlaceholderPanes()));
        QCoreApplication::processEvents();
    }

    // Each test gets its own frame, built with the fixture and destroyed after it, so children,
    // menus and pane activity never carry over between tests.
    CMainFrame frame;
};

TEST_F(MainFrameTest, BothChildrenAreMaximisedAndCannotBeClosed) {
    CreateDocuments();
    // Exactly two children are expected, the print document and the work window; every check
    // inside the loop runs once for each.
    const QList<QMdiSubWindow*> children = frame.GetMdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 2);
    for (QMdiSubWindow* child : children) {
        SCOPED_TRACE(child->objectName().toStdString());
        // Whichever child is brought to the front fills the window.
        frame.GetMdiArea()->setActiveSubWindow(child);
        // Each child is expected to be maximised once it has been made the active subwindow, not
        // only the child that was active at start-up.
        EXPECT_TRUE(child->isMaximized());
        const Qt::WindowFlags flags = child->windowFlags();
        // With no close button, system menu or min/max buttons, and no system menu object, the
        // user has no control that closes, shrinks or restores a child.
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinMaxButtonsHint));
        EXPECT_EQ(child->systemMenu(), nullptr);
        // Asking it to close leaves it there.
        EXPECT_FALSE(child->close());
        // After the refused close the child is still visible, and the count below confirms that
        // neither attempt removed a subwindow.
        EXPECT_TRUE(child->isVisible());
    }
    EXPECT_EQ(frame.GetMdiArea()->subWindowList().size(), 2);
    EXPECT_TRUE(frame.GetPrintDocument()->GetView()->isReadOnly());
    // Each child is made once.
    EXPECT_EQ(frame.CreatePrintDocument(), nullptr);
    // A second creation returns null or false and adds no third subwindow, as the count checked
    // above shows.
    EXPECT_FALSE(frame.CreateWorkbench(PlaceholderPanes()));
}

TEST_F(MainFrameTest, TheWorkWindowStartsWithTheTestListActiveAndTheWelcomeText) {
    CreateDocuments();
    CMDIChildFrameSplitter* workbench = frame.GetWorkbench();
    // The work window is in front of the print document.
    EXPECT_EQ(frame.GetMdiArea()->activeSubWindow(), workbench);
    EXPECT_TRUE(workbench->isMaximized());
    EXPECT_EQ(workbench->GetTestQuestionList()->objectName(), QStringLiteral("testList"));
    // Going by the cases below, kind 2 is the test list, 1 the tree and 0 the preview.
    EXPECT_EQ(frame.GetActivePaneKind(), 2);

    auto* preview = qobject_cast<CRichTextEx*>(workbench->GetQuickPreview());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->toPlainText(), QStringLiteral("Welcome to the ExambryWIN World."));
    EXPECT_TRUE(preview->isReadOnly());
    preview->setFocus();
    // Typing into the read-only preview after giving it focus must leave the welcome text
    // unchanged.
    QTest::keyClicks(preview, QStringLiteral("typed"));
    EXPECT_EQ(preview->toPlainText(), QStringLiteral("Welcome to the ExambryWIN World."));

    // Layout: the tree 280 wide beside the test list, the upper row five sixths of the height.
    const QList<int> columns = workbench->GetInnerSplitter()->sizes();
    ASSERT_EQ(columns.size(), 2);
    // The tree column equals the class constant exactly, whatever the frame width.
    EXPECT_EQ(columns[0], CMDIChildFrameSplitter::kTreeWidth);
    const QList<int> rows = workbench->GetOuterSplitter()->sizes();
    ASSERT_EQ(rows.size(), 2);
    // Integer arithmetic with the multiply first: rows totalling 600 give 600 * 5 / 6 = 500, so
    // the upper row must be exactly 500. A total that is not a multiple of six truncates the same
    // way on both sides.
    EXPECT_EQ(rows[0], (rows[0] + rows[1]) * 5 / 6);

    // The pane made active, or holding the widget made active, is the active one.
    struct Case {
        // The widget handed to SetActivePane and the pane kind expected afterwards. The viewport
        // entries check that a widget inside a pane counts as that pane.
        QWidget* widget;
        int kind;
    } cases[] = {
        {workbench->GetTreeView(), 1},
        {static_cast<QTreeWidget*>(workbench->GetTreeView())->viewport(), 1},
        {workbench->GetQuickPreview(), 0},
        {static_cast<QListWidget*>(workbench->GetTestQuestionList())->viewport(), 2},
        {&frame, 2}, // not a pane: the activity stays
    };
    for (const Case& c : cases) {
        // The cases run in order and each one changes the shared activity. The frame case expects
        // the kind left by the case before it.
        workbench->SetActivePane(c.widget);
        EXPECT_EQ(frame.GetActivePaneKind(), c.kind) << c.widget->metaObject()->className();
    }
}

TEST_F(MainFrameTest, AMissingPaneFailsTheWorkWindow) {
    // Each pass replaces one of the three pane makers with one that returns an empty pointer, so
    // every pane is tried as the missing one.
    for (int missing = 0; missing < 3; ++missing) {
        SCOPED_TRACE(missing);
        // A fresh frame for each pass, never shown, so a pass cannot see what an earlier failed
        // build left behind.
        CMainFrame other;
        CWorkbenchPaneFactory panes = PlaceholderPanes();
        // Pointers to the factory's three members let the loop index pick which maker to replace.
        std::function<std::unique_ptr<QWidget>()>* makers[] = {
            &panes.createTreeView, &panes.createTestQuestionList, &panes.createQuickPreview};
        *makers[missing] = [] { return std::unique_ptr<QWidget>(); };
        EXPECT_FALSE(other.CreateWorkbench(panes));
        EXPECT_EQ(other.GetWorkbench(), nullptr);
        // The failed build leaves neither a work window nor an orphan subwindow in the MDI area.
        EXPECT_TRUE(other.GetMdiArea()->subWindowList().isEmpty());
    }
}

TEST_F(MainFrameTest, HidingThePreviewAndShowingItAgainRestoresItsHeight) {
    CreateDocuments();
    CMDIChildFrameSplitter* workbench = frame.GetWorkbench();
    CSplitterWndHide* outer = workbench->GetOuterSplitter();
    // Uneven sizes are set on purpose so that a restored height can be told apart from the default
    // five-sixths split. The sizes are read back after processing events because the splitter may
    // scale the request to the height it actually has.
    outer->setSizes({400, 180});
    QCoreApplication::processEvents();
    const QList<int> before = outer->sizes();

    // The preview is made active first, so hiding it has to move the activity elsewhere.
    workbench->SetActivePane(workbench->GetQuickPreview());
    frame.ShowPreviewPane(false);
    EXPECT_FALSE(workbench->GetQuickPreview()->isVisible());
    // The hidden preview's row collapses to zero height.
    EXPECT_EQ(outer->sizes()[1], 0);
    // The activity leaves the hidden preview.
    EXPECT_EQ(frame.GetActivePaneKind(), 1);
    // A second hide in a row must not change the height that the later show brings back, otherwise
    // the equality below fails.
    frame.ShowPreviewPane(false);

    frame.ShowPreviewPane(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(workbench->GetQuickPreview()->isVisible());
    // The exact sizes captured before hiding, not the default split.
    EXPECT_EQ(outer->sizes(), before);
}

TEST_F(MainFrameTest, TheVersionComboListsOneEntryPerVersion) {
    frame.BuildMenus(false);
    QComboBox* combo = frame.GetVersionCombo();
    ASSERT_NE(combo, nullptr);
    int chosen = -1;
    // The handler records the index it receives, so the activation below can be checked.
    frame.SetVersionSelectedHandler([&chosen](int index) { chosen = index; });
    struct Case {
        int versions;
        QStringList texts;
    } cases[] = {
        {3, {"Version A", "Version B", "Version C"}},
        {0, {}},
        {1, {"Version A"}},
        {-4, {}},
    };
    // The list is filled again on each pass, so going from 3 to 0 must leave it empty. The old
    // entries are dropped, and zero or a negative count gives no entries and no current item.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versions);
        // Entries are lettered from A, so for each count n the texts run "Version A" up to the
        // n-th letter.
        frame.FillVersionCombo(c.versions);
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(combo->currentIndex(), c.texts.isEmpty() ? -1 : 0);
    }
    frame.FillVersionCombo(26);
    // 26 entries end with the letter Z at index 25.
    EXPECT_EQ(combo->itemText(25), QStringLiteral("Version Z"));
    frame.FillVersionCombo(30);
    // Asking for 30 still gives 26 entries, one per letter.
    EXPECT_EQ(combo->count(), 26);
    // Emits the combo's activated signal directly without a user click; the bound handler must
    // receive the same index.
    combo->activated(2);
    EXPECT_EQ(chosen, 2);
}

TEST_F(MainFrameTest, SetCommandTextRelabelsTheViewItemAndSurvivesANewMenu) {
    frame.BuildMenus(false);
    // Command 3303 is looked up by its id; its first label is "Chapter", and command 3304's is
    // "Topic".
    QAction* item = frame.FindAction(3303);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Chapter"));
    // The item is checked before the relabel, to show that relabelling keeps the check state.
    item->setChecked(true);
    frame.SetCommandText(3303, QStringLiteral("Unit"));
    EXPECT_EQ(item->text(), QStringLiteral("Unit"));
    EXPECT_TRUE(item->isChecked());
    const auto* keywordMenu = frame.findChild<QMenu*>(QStringLiteral("menuViewKeyword"));
    ASSERT_NE(keywordMenu, nullptr);
    // The relabelled item is the same action that the keyword view popup holds.
    EXPECT_TRUE(keywordMenu->actions().contains(item));

    // The labels are data: a new login's menu keeps them until they are written again.
    frame.BuildMenus(true);
    // The action is looked up again after the rebuild, since the menus were built anew. Its label
    // comes from the stored text, not from the default.
    EXPECT_EQ(frame.FindAction(3303)->text(), QStringLiteral("Unit"));
    EXPECT_EQ(frame.FindAction(3304)->text(), QStringLiteral("Topic"));
}

TEST_F(MainFrameTest, ToolbarButtonsShowPicturesWithTheirTipsAndNoText) {
    frame.BuildMenus(false);
    // The toolbar is found by object name, so it has to exist once menus are built, even with no
    // documents open.
    auto* toolBar = frame.findChild<QToolBar*>(QStringLiteral("toolBar122"));
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QStringList tips;
    for (QAction* action : toolBar->actions()) {
        // Separators carry no button and no tip, so they are skipped.
        if (action->isSeparator())
            continue;
        if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action))) {
            SCOPED_TRACE(action->objectName().toStdString());
            EXPECT_FALSE(action->icon().isNull());
            // Rendering a 16x16 pixmap proves the icon actually draws, which a non-null QIcon
            // alone does not.
            EXPECT_FALSE(action->icon().pixmap(16, 16).isNull());
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            tips << button->toolTip();
        } else {
            // A toolbar entry that is not a tool button, that is an embedded widget, contributes
            // its own widget's tooltip instead.
            tips << toolBar->widgetForAction(action)->toolTip();
        }
    }
    // The tips are collected in toolbar order, so this checks both the set of buttons and their
    // order.
    EXPECT_EQ(tips, (QStringList{"Create New Instruction", "Create New Item Bank", "Create New Objective",
                                 "Create New Question", "Create New Test", "Generate Test Versions",
                                 "Test Version", "Generate Test for Exambry Online", "Print", "Print Preview",
                                 "Quick Preview", "Exambry Help"}));
    // The menu shows the command's text, without the toolbar's picture.
    QAction* print = frame.FindAction(command_id::kPrint);
    // The menu text keeps its ampersand mnemonic and the tab-separated shortcut.
    EXPECT_EQ(print->text(), QStringLiteral("&Print...\tCtrl+P"));
    EXPECT_FALSE(print->isIconVisibleInMenu());
    // The frame's own window icon is set as well.
    EXPECT_FALSE(frame.windowIcon().isNull());
}

TEST_F(MainFrameTest, PicturesComeFromTheIconThemeOrOurOwnResources) {
    // The icon theme settings are process-wide, so they are saved here and restored below;
    // otherwise later tests would run under the bogus theme.
    const QString theme = QIcon::themeName();
    const QString fallback = QIcon::fallbackThemeName();
    const QStringList paths = QIcon::themeSearchPaths();
    UseDesktopIconTheme();
    // Probes whether the installed theme actually provides the print icon; this decides which
    // branch of the checks below applies.
    const bool tango = QIcon::hasThemeIcon(QStringLiteral("document-print"));
    frame.BuildMenus(false);
    // A theme's icon follows the theme in force: take its name while the theme is there.
    const QString print = frame.FindAction(command_id::kPrint)->icon().name();
    // icon().name() is filled only for theme icons, so the names are taken while the theme is
    // still in force.
    const QString question = frame.FindAction(command_id::kNewQuestion)->icon().name();

    // A theme and fallback theme that do not exist force BuildMenus to take the pictures from the
    // program's own resources.
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    QIcon::setFallbackThemeName(QStringLiteral("no-such-theme"));
    frame.BuildMenus(false);
    const QIcon own = frame.FindAction(command_id::kPrint)->icon();
    // The saved settings are restored before any check, so a failing check cannot leave the
    // process on the bogus theme.
    QIcon::setThemeName(theme);
    QIcon::setFallbackThemeName(fallback);
    QIcon::setThemeSearchPaths(paths);

    if (tango) {
        EXPECT_EQ(print, QStringLiteral("document-print"));
        EXPECT_EQ(question, QStringLiteral("document-new"));
    } else {
        ADD_FAILURE() << "the icon theme that scripts/setup installs is not found";
    }
    // The resource icon has no theme name, yet it still renders at toolbar size.
    EXPECT_TRUE(own.name().isEmpty());
    EXPECT_FALSE(own.pixmap(16, 16).isNull());
}

TEST_F(MainFrameTest, QuickPreviewCheckPressesTheButtonAndChecksTheItem) {
    frame.BuildMenus(false);
    auto* toolBar = frame.findChild<QToolBar*>(QStringLiteral("toolBar122"));
    QAction* item = frame.FindAction(command_id::kQuickPreview);
    // widgetForAction returns the button made for this very action, so the checks below compare
    // the menu item with its own button.
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(item));
    ASSERT_NE(button, nullptr);
    // On, off, then on again covers both directions and a re-check after an uncheck.
    for (bool on : {true, false, true}) {
        frame.SetQuickPreviewCheck(on);
        EXPECT_EQ(item->isChecked(), on);
        EXPECT_EQ(button->isChecked(), on);
    }
}

TEST_F(MainFrameTest, CommandsAreLiveWhenBoundAndTheirRuleAllows) {
    int newQuestions = 0;
    // The counter shows exactly how many times the bound handler ran.
    frame.BindCommand(command_id::kNewQuestion, [&newQuestions] { ++newQuestions; });
    frame.BindCommand(32612, [] {});
    frame.BindCommand(command_id::kPreferences, [] {});
    // The conditions capture these variables by reference, so each UpdateCommandUI reads the
    // values set for the current case.
    int kind = tree_kind::kNone;
    int access = kNoAccess;
    CCommandConditions& conditions = frame.CommandConditions();
    // The tree always reports as known, so only the caret kind and the access level vary between
    // cases.
    conditions.treeKnown = [] { return true; };
    conditions.caretKind = [&kind] { return kind; };
    conditions.caretBankAccess = [&access] { return access; };
    // Menus are built after the bindings and conditions are in place.
    frame.BuildMenus(false);

    struct Case {
        int kind;
        int access;
        bool newQuestion; // bound, rule by caret
        // Following the inline notes, the first expectation follows the caret kind and the second
        // the access level, each with a bound handler.
        bool objective;   // bound, rule by access
    } cases[] = {
        {tree_kind::kNone, kNoAccess, false, false},
        {tree_kind::kObjective, kSecondaryAccess, true, false},
        {tree_kind::kQuestion, kPrimaryAccess, true, true},
        {tree_kind::kTest, kPrimaryAccess, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        kind = c.kind;
        access = c.access;
        // Enabled states are re-evaluated from the current caret kind and access on every call.
        frame.UpdateCommandUI();
        EXPECT_EQ(frame.FindAction(command_id::kNewQuestion)->isEnabled(), c.newQuestion);
        EXPECT_EQ(frame.FindAction(32612)->isEnabled(), c.objective);
        // Preferences is bound, and no case changes its enabled state.
        EXPECT_TRUE(frame.FindAction(command_id::kPreferences)->isEnabled());
        // Unbound: disabled whatever its rule says.
        EXPECT_FALSE(frame.FindAction(32611)->isEnabled());
    }
    // The toolbar button runs the handler while it is live.
    kind = tree_kind::kQuestion;
    frame.UpdateCommandUI();
    // trigger() runs the handler only because the update above left the action enabled; one call
    // gives a count of 1.
    frame.FindAction(command_id::kNewQuestion)->trigger();
    EXPECT_EQ(newQuestions, 1);

    // Log Out greys the toolbar; the next update brings back what the rules allow.
    frame.EnableToolBarButtons(false);
    // The toolbar switch overrides the rules straight away.
    EXPECT_FALSE(frame.FindAction(command_id::kNewQuestion)->isEnabled());
    frame.UpdateCommandUI();
    // The caret is still on a question, so the next update re-enables the command from its rule.
    EXPECT_TRUE(frame.FindAction(command_id::kNewQuestion)->isEnabled());
}

TEST_F(MainFrameTest, OpeningAMenuUpdatesItsItemsAndRelabelsTheKeywordItems) {
    bool keywordView = false;
    int relabels = 0;
    // Command 3301 is bound, so its enabled state depends only on the keyword rule.
    frame.BindCommand(3301, [] {});
    frame.CommandConditions().canViewByKeyword = [&keywordView] { return keywordView; };
    frame.SetKeywordMenuRelabel([&relabels] { ++relabels; });
    frame.BuildMenus(false);
    auto* keywordMenu = frame.findChild<QMenu*>(QStringLiteral("menuViewKeyword"));
    ASSERT_NE(keywordMenu, nullptr);

    // Emitting aboutToShow directly runs the same update as opening the popup, without showing it
    // on screen.
    emit keywordMenu->aboutToShow();
    EXPECT_FALSE(frame.FindAction(3301)->isEnabled());
    // While the keyword view rule is false, the relabel callback is not called.
    EXPECT_EQ(relabels, 0);
    keywordView = true;
    emit keywordMenu->aboutToShow();
    EXPECT_TRUE(frame.FindAction(3301)->isEnabled());
    // Once the rule allows it, one opening runs the relabel exactly once.
    EXPECT_EQ(relabels, 1);
}

TEST_F(MainFrameTest, TheAdministratorsMenuGreysTheWorkPopups) {
    // Both roles are tried on the same frame, so the second build also checks that rebuilding
    // re-enables what the first greyed.
    for (bool administrator : {true, false}) {
        SCOPED_TRACE(administrator);
        frame.BuildMenus(administrator);
        for (const char* name :
             {"menuFileNew", "menuFileClose", "menuFileExport", "menuFileImport", "menuFileManage",
              "menuViewItemBankAttributes", "menuViewQuestionType", "menuViewLevelofDifficulty",
              "menuViewLevelofDiscrimination", "menuViewDiscriminationIndex", "menuViewKeyword"}) {
            const auto* popup = frame.findChild<QMenu*>(QString::fromUtf8(name));
            ASSERT_NE(popup, nullptr) << name;
            // Each listed popup's menu action is greyed for the administrator's menu and enabled
            // otherwise.
            EXPECT_EQ(popup->menuAction()->isEnabled(), !administrator) << name;
        }
    }
}

} // namespace
