// The help as a user meets it in the running program: Help > Contents, F1 in the panes of the work
// window, and F1 in dialogs, each opening its own page or, where the context-help table has no
// entry, the contents.
#include "dialogs/DialogZoomIn.h"
#include "dialogs/LevelsDlg.h"
#include "dialogs/LoginDlg.h"
#include "dialogs/MigrateDlg.h"
#include "dialogs/PreferencesDlg.h"
#include "dialogs/QuestionTypeDlg.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/ui/FontResources.h"
#include "model/ui/HelpWindow.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchFrames.h"
#include "system/UserPreference.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QAction>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using shell_testing::ScriptedAppTest;

// The page the owner's help window shows.
QString PageShown(const QWidget* owner) {
    const CHelpWindow* window = CHelpWindow::Find(owner);
    return window ? window->CurrentPage().fileName() : QStringLiteral("<no help window>");
}

void PressF1(QWidget* widget) {
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_F1);
}

class HelpEndToEndTest : public ScriptedAppTest {
protected:
    void SetUp() override {
        ScriptedAppTest::SetUp();
        AddUser(QStringLiteral("Teacher"));
    }
};

TEST_F(HelpEndToEndTest, ContentsAndThePanesOfTheWorkWindow) {
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
    CMainFrame* frame = app->GetMainFrame();
    frame->show();
    frame->UpdateCommandUI();
    QAction* contents = frame->FindAction(command_id::kHelpContents);
    ASSERT_NE(contents, nullptr);
    EXPECT_TRUE(contents->isEnabled());
    contents->trigger();
    EXPECT_EQ(PageShown(frame), QStringLiteral("contents.html"));

    struct Case {
        const char* pane;
        QWidget* widget;
        const char* page;
    } cases[] = {
        {"item-bank tree", app->GetTreeView(), "item-bank-tree.html"},
        {"test question list", app->GetTestQuestionList(), "test-list.html"},
        {"quick preview", frame->GetWorkbench()->GetQuickPreview(), "quick-preview.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        ASSERT_NE(c.widget, nullptr);
        PressF1(c.widget);
        EXPECT_EQ(PageShown(frame), QString::fromLatin1(c.page));
    }
}

// F1 in a dialog opens the help over the dialog, which waits: its control's page from the
// context-help table, or the contents.
TEST_F(HelpEndToEndTest, F1InADialogOpensItsPageOrTheContents) {
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
    // A login dialog closed without a login says what it was not given; that is not at issue here.
    fakes.prompt.AllowOkBoxes();
    CItemBank biology;
    biology.SetName(QStringLiteral("Biology"));
    CDifficultyDiscriminationLevels levels;
    CFontList fonts;
    QString zoomText = QStringLiteral("{\\rtf1\\ansi text\\par}");
    CUserPreference preferences;
    int preferencePage = 0;

    struct Case {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> make;
        const char* control;
        const char* page;
    } cases[] = {
        {"Login", [] { return std::make_unique<CLoginDlg>(false); }, "edit893", "login.html"},
        {"Levels of Difficulty of an item bank",
         [&] {
             auto dialog = std::make_unique<CDifficultyLevelsDlg>();
             dialog->GetForm().SetLevels(&levels);
             dialog->GetForm().SetItemBank(&biology);
             return dialog;
         },
         "edit980", "difficulty-levels.html"},
        // The defaults ask under another dialog id, which the table does not list.
        {"Levels of Discrimination, the defaults",
         [&] {
             auto dialog = std::make_unique<CDiscriminationLevelsDlg>();
             dialog->GetForm().SetLevels(&levels);
             return dialog;
         },
         "edit991", "contents.html"},
        {"Question Type", [] { return std::make_unique<CQuestionTypeDlg>(); }, "radio1601", "contents.html"},
        {"Zoom In", [&] { return std::make_unique<CDialogZoomIn>(&zoomText, &fonts); }, "edit914",
         "contents.html"},
        // Windows with one topic for all their controls.
        {"Migrate", [] { return std::make_unique<CMigrateDlg>(); }, "edit1217", "migrate.html"},
        {"Preferences, the General page",
         [&] {
             return std::make_unique<CPropertySheetPreferenceEdit>(nullptr, preferences, &fonts,
                                                                   QStringList(), &preferencePage);
         },
         "check1071", "preferences-general.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        std::unique_ptr<QDialog> dialog = c.make();
        QString shown = QStringLiteral("<not asked>");
        testing_support::AnswerNextModal(dialog->objectName(), [&](QDialog& running) {
            auto* control = running.findChild<QWidget*>(QString::fromLatin1(c.control));
            if (control) {
                PressF1(control);
                shown = PageShown(&running);
                EXPECT_TRUE(CHelpWindow::Find(&running)->isVisible());
            } else {
                ADD_FAILURE() << "no control " << c.control;
            }
            running.reject();
        });
        dialog->exec();
        EXPECT_EQ(shown, QString::fromLatin1(c.page));
    }
}

} // namespace
