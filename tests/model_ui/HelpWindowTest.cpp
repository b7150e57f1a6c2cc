// The help: which page F1 opens for a widget, the pages themselves, and the help window with its
// owner.
#include "model/ui/HelpWindow.h"

#include "model/ContextHelp.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString PageText(const QUrl& page) {
    QFile file(QStringLiteral(":") + page.path());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString FileOf(const QUrl& page) {
    return page.fileName();
}

// A dialog as the program names its windows and controls.
struct NamedDialog {
    explicit NamedDialog(const QString& name) {
        dialog.setObjectName(name);
        auto* layout = new QVBoxLayout(&dialog);
        edit = new QLineEdit(&dialog);
        edit->setObjectName(QStringLiteral("edit893"));
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setObjectName(QStringLiteral("btn1"));
        combo = new QComboBox(&dialog);
        combo->setObjectName(QStringLiteral("cmb601"));
        combo->setEditable(true);
        unnamed = new QLineEdit(&dialog);
        layout->addWidget(edit);
        layout->addWidget(ok);
        layout->addWidget(combo);
        layout->addWidget(unnamed);
    }
    QDialog dialog;
    QLineEdit* edit = nullptr;
    QPushButton* ok = nullptr;
    QComboBox* combo = nullptr;
    QLineEdit* unnamed = nullptr;
};

TEST(HelpTargetTest, DialogAndControlComeFromTheNamesAndTheProperties) {
    NamedDialog login(QStringLiteral("dialog102"));
    QWidget page;
    page.setObjectName(QStringLiteral("page405"));
    auto* pageEdit = new QLineEdit(&page);
    pageEdit->setObjectName(QStringLiteral("edit1501"));
    QWidget view;
    help::SetHelpContext(view, 7000, 7001);
    auto* viewChild = new QWidget(&view);
    QWidget fixedPage;
    fixedPage.setObjectName(QStringLiteral("page1553"));
    help::SetFixedHelpId(fixedPage, 8009);
    auto* fixedChild = new QLineEdit(&fixedPage);
    fixedChild->setObjectName(QStringLiteral("edit803"));
    NamedDialog editor(QStringLiteral("dialog166"));
    help::SetHelpContext(*editor.edit, 166, 914);
    QWidget loose;
    loose.setObjectName(QStringLiteral("edit12"));
    auto* pageUnlisted = new QLabel(&page);
    QWidget sheet;
    sheet.setObjectName(QStringLiteral("sheet409"));
    auto* sheetEdit = new QLineEdit(&sheet);
    sheetEdit->setObjectName(QStringLiteral("edit131"));
    QTabWidget tabs(&sheet);
    auto* answerPage = new QWidget;
    answerPage->setObjectName(QStringLiteral("page405"));
    auto* scorePage = new QWidget;
    scorePage->setObjectName(QStringLiteral("page408"));
    tabs.addTab(scorePage, QStringLiteral("Score"));
    tabs.addTab(answerPage, QStringLiteral("Answer"));
    tabs.setCurrentWidget(answerPage);
    NamedDialog unknown(QStringLiteral("dialog103"));

    struct Case {
        const char* name;
        const QWidget* widget;
        int dialog;
        int control;
        int fixed;
        int helpId;
    } cases[] = {
        {"a named control", login.edit, 102, 893, 0, 8002},
        {"OK", login.ok, 102, 1, 0, 8002},
        // The line edit inside a combo box has no name: the box is the control.
        // Controls the table does not list have the dialog's own topic.
        {"inside a combo box", login.combo->lineEdit(), 102, 601, 0, 8002},
        {"an unnamed control", login.unnamed, 102, 0, 0, 8002},
        {"the dialog itself", &login.dialog, 102, 0, 0, 8002},
        {"a page's control", pageEdit, 405, 1501, 0, GetContextHelpId(405, 1501)},
        {"a page's unlisted control", pageUnlisted, 405, 0, 0, GetContextHelpId(405, 3210)},
        {"a view with a context", viewChild, 7000, 7001, 0, 506},
        {"a page with a fixed id", fixedChild, 0, 0, 8009, 8009},
        {"a control with a context of its own", editor.edit, 166, 914, 0, GetContextHelpId(166, 914)},
        {"a sheet's control", sheetEdit, 409, 131, 0, GetContextHelpId(409, 1)},
        // The tabs stand for the page they show.
        {"the tabs of a tab widget", tabs.tabBar(), 405, 0, 0, GetContextHelpId(405, 3210)},
        {"a dialog without a table", &unknown.dialog, 103, 0, 0, 0},
        {"no dialog", &loose, 0, 0, 0, 0},
        {"nothing", nullptr, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const help::HelpTarget target = help::HelpTargetOf(c.widget);
        EXPECT_EQ(target.dialogId, c.dialog);
        EXPECT_EQ(target.controlId, c.control);
        EXPECT_EQ(target.fixedHelpId, c.fixed);
        EXPECT_EQ(help::HelpIdOf(target), c.helpId);
    }
}

// Every help id of every table of the map has a page of its own, and so have the fixed ids
// windows ask for; other ids open the contents.
TEST(HelpPagesTest, EveryIdOfTheMapHasAPageAndOthersOpenTheContents) {
    for (const int dialog : ContextHelpDialogs()) {
        for (const ContextHelpPair* pair = ContextHelpTable(dialog); pair->controlId != 0; ++pair) {
            SCOPED_TRACE(testing::Message() << dialog << "/" << pair->controlId << ": " << pair->helpId);
            EXPECT_TRUE(help::HasPage(pair->helpId));
            EXPECT_NE(help::PageOfHelpId(pair->helpId), help::ContentsPage());
            EXPECT_FALSE(PageText(help::PageOfHelpId(pair->helpId)).isEmpty());
        }
    }
    for (const int fixed : {907, 8009, 8015, 8017, 5007})
        EXPECT_TRUE(help::HasPage(fixed)) << fixed;
    for (const int unknown : {0, 1, 3, 999999, help::kNoHelp}) {
        EXPECT_FALSE(help::HasPage(unknown)) << unknown;
        EXPECT_EQ(help::PageOfHelpId(unknown), help::ContentsPage()) << unknown;
    }
}

// Each page is there, has a title, and can be reached from the contents; every link of every page
// leads to a page that is there.
TEST(HelpPagesTest, EveryPageIsThereAndLinkedFromTheContents) {
    const QString contents = PageText(help::ContentsPage());
    ASSERT_FALSE(contents.isEmpty());
    static const QRegularExpression links(QStringLiteral("href=\"([^\"]+)\""));
    std::vector<QUrl> pages = {help::ContentsPage()};
    for (const int helpId : {907, 8009, 8015, 8017, 5007})
        pages.push_back(help::PageOfHelpId(helpId));
    for (const int dialog : ContextHelpDialogs())
        for (const ContextHelpPair* pair = ContextHelpTable(dialog); pair->controlId != 0; ++pair)
            pages.push_back(help::PageOfHelpId(pair->helpId));
    for (const QUrl& page : pages) {
        SCOPED_TRACE(page.toString().toStdString());
        const QString text = PageText(page);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QStringLiteral("<h2>")));
        EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1\"").arg(FileOf(page))) ||
                    page == help::ContentsPage());
        for (const QRegularExpressionMatch& link : links.globalMatch(text))
            EXPECT_FALSE(PageText(page.resolved(QUrl(link.captured(1)))).isEmpty())
                << link.captured(1).toStdString();
    }
}

// The help window belongs to the window it was asked from, or to the modal dialog that is open,
// and is used again while it lives.
TEST(HelpWindowTest, OneWindowPerOwnerShowingTheAskedPage) {
    QWidget main;
    main.show();
    CHelpWindow* window = help::ShowHelpId(&main, 8002);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &main);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(FileOf(window->CurrentPage()), QStringLiteral("login.html"));
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("Logging in")));
    EXPECT_EQ(help::ShowContents(&main), window);
    EXPECT_EQ(FileOf(window->CurrentPage()), QStringLiteral("contents.html"));
    // Back returns to the page before.
    window->findChild<QPushButton*>(QStringLiteral("btnHelpBack"))->click();
    EXPECT_EQ(FileOf(window->CurrentPage()), QStringLiteral("login.html"));
    // Help asked in the help window stays there.
    EXPECT_EQ(help::ShowHelpFor(window->Browser()), window);

    bool checked = false;
    QDialog modal(&main);
    modal.setObjectName(QStringLiteral("dialog414"));
    QTimer::singleShot(0, &modal, [&] {
        CHelpWindow* dialogHelp = help::ShowHelpId(&main, 50);
        EXPECT_EQ(dialogHelp->parentWidget(), &modal);
        EXPECT_NE(dialogHelp, window);
        EXPECT_EQ(CHelpWindow::Find(&modal), dialogHelp);
        checked = true;
        modal.reject();
    });
    modal.exec();
    EXPECT_TRUE(checked);
}

// F1 in a control, through the application's filter: its page, or the contents; nothing for a
// window that asks for no help.
TEST(ContextHelpFilterTest, F1OpensThePageOfTheFocusedControl) {
    CContextHelpFilter filter;
    qApp->installEventFilter(&filter);
    NamedDialog login(QStringLiteral("dialog102"));
    login.dialog.show();
    QApplication::setActiveWindow(&login.dialog);

    login.edit->setFocus();
    QTest::keyClick(login.edit, Qt::Key_F1);
    CHelpWindow* window = CHelpWindow::Find(&login.dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FileOf(window->CurrentPage()), QStringLiteral("login.html"));
    // F1 is taken: the text does not change.
    EXPECT_TRUE(login.edit->text().isEmpty());

    // A control the table does not list: the dialog's page.
    window->ShowPage(help::ContentsPage());
    login.combo->setFocus();
    QTest::keyClick(login.combo, Qt::Key_F1);
    EXPECT_EQ(FileOf(window->CurrentPage()), QStringLiteral("login.html"));

    // Shift+F1 is no help request.
    window->ShowPage(help::ContentsPage());
    login.edit->setFocus();
    QTest::keyClick(login.edit, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(FileOf(window->CurrentPage()), QStringLiteral("contents.html"));

    NamedDialog quiet(QStringLiteral("dialog1550"));
    help::SetFixedHelpId(quiet.dialog, help::kNoHelp);
    quiet.dialog.show();
    quiet.edit->setFocus();
    QTest::keyClick(quiet.edit, Qt::Key_F1);
    EXPECT_EQ(CHelpWindow::Find(&quiet.dialog), nullptr);
    qApp->removeEventFilter(&filter);
}

} // namespace
