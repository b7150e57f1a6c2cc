// The help as a user meets it in the running program: Help > Contents, F1 in the panes of the work
// window, and F1 in dialogs, each opening its own page or, for a dialog the context-help map does
// not name, the contents.
#include "dialogs/DialogZoomIn.h"
#include "dialogs/EditUserDlg.h"
#include "dialogs/FindQuestionDlg.h"
#include "dialogs/GenerateTestVersionsDlg.h"
#include "dialogs/LevelsDlg.h"
#include "dialogs/LoginDlg.h"
#include "dialogs/MigrateDlg.h"
#include "dialogs/PreferencesDlg.h"
#include "dialogs/QuestionTypeDlg.h"
#include "dialogs/TermListDlgs.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/UserInfo.h"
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
// context-help map, the dialog's page for a control the map does not list, or the contents for a
// dialog the map does not name.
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
    CKeywordPack keywords;
    CUserInfo user;
    user.SetName(QStringLiteral("Teacher"));
    int versions = 0;
    int questionsScrambled = 0;
    int answersScrambled = 0;
    const auto generate = [&] {
        auto dialog = std::make_unique<CGenerateTestVersionsDlg>();
        dialog->SetResultTargets(versions, questionsScrambled, answersScrambled);
        return dialog;
    };

    struct Case {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> make;
        const char* control;
        const char* page;
        const char* name = nullptr; // the running dialog's name, when it is given only at exec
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
        // The defaults ask under a dialog id of their own, with the same topic.
        {"Levels of Discrimination, the defaults",
         [&] {
             auto dialog = std::make_unique<CDiscriminationLevelsDlg>();
             dialog->GetForm().SetLevels(&levels);
             return dialog;
         },
         "edit991", "discrimination-levels.html"},
        {"Question Type", [] { return std::make_unique<CQuestionTypeDlg>(); }, "radio1601",
         "question-type.html"},
        {"Zoom In", [&] { return std::make_unique<CDialogZoomIn>(&zoomText, &fonts); }, "edit914",
         "zoom-in.html"},
        // Generate Test Versions has a topic for the number of versions, scrambling and undoing.
        {"Generate Test Versions, the number", generate, "radio859", "generate-versions.html"},
        {"Generate Test Versions, scrambling", generate, "check1704", "generate-scramble.html"},
        {"Generate Test Versions, undoing", generate, "btn14", "generate-undo.html"},
        {"Generate Test Versions, a control the map does not list", generate, "btn1703down",
         "generate-versions.html"},
        {"Keyword List, the defaults",
         [&] {
             auto dialog = std::make_unique<CEditKeywordListDlg>();
             dialog->GetForm().SetKeywordPack(&keywords);
             return dialog;
         },
         "combo5222", "keyword-list.html", "dlg454"},
        {"Change Password",
         [&] {
             auto dialog = std::make_unique<CEditUserDlg>();
             dialog->Form().SetUser(&user);
             dialog->Form().SetChangePasswordMode(true);
             return dialog;
         },
         "edit900", "change-password.html"},
        // A dialog the map does not name.
        {"Find Question", [] { return std::make_unique<CFindQuestionDlg>(); }, "edit1252", "contents.html"},
        // Windows with one topic for all their controls.
        {"Migrate", [] { return std::make_unique<CMigrateDlg>(); }, "edit1217", "migrate.html"},
        {"Preferences, the General page",
         [&] {
             return std::make_unique<CPropertySheetPreferenceEdit>(nullptr, preferences, &fonts,
                                                                   QStringList(), &preferencePage);
         },
         "check1071", "preferences-general.html"},
        // The tabs of the sheet stand for the page they show.
        {"Preferences, the tabs",
         [&] {
             return std::make_unique<CPropertySheetPreferenceEdit>(nullptr, preferences, &fonts,
                                                                   QStringList(), &preferencePage);
         },
         "qt_tabwidget_tabbar", "preferences-general.html"},
        {"Administrator Preferences",
         [&] {
             auto dialog =
                 std::make_unique<CAdministratorPreferencesDlg>(CAdministratorPreferencesDlg::kDialogId);
             dialog->SetPreferences(&preferences);
             dialog->SetFontList(&fonts);
             dialog->SetAdministrator(true);
             return dialog;
         },
         "combo3622", "administrator-preferences.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        std::unique_ptr<QDialog> dialog = c.make();
        QString shown = QStringLiteral("<not asked>");
        const QString name = c.name ? QString::fromLatin1(c.name) : dialog->objectName();
        testing_support::AnswerNextModal(name, [&](QDialog& running) {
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
