// The login dialog's keys and field limits, the upgrade refusal, and the splash window's life.
#include "dialogs/AboutDlg.h"
#include "dialogs/LoginDlg.h"
#include "dialogs/SplashWnd.h"
#include "tests/support/FakeServices.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(LoginDialogTest, EnterMovesToThePasswordAndFieldsKeepTwentyCharacters) {
    testing_support::FakeServices fakes;
    // Passing false to the constructor and marking the databases current keeps the upgrade
    // message, which the next test expects at open, out of this run, so no box may appear until
    // the login is tried.
    CLoginDlg dialog(false);
    dialog.Form().SetDatabasesCurrent(true);
    dialog.show();
    // Focus changes and key events sent to the dialog need an active window, so the test waits for
    // activation before typing.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edit893"));
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("edit814"));
    name->setFocus();
    // Twenty-five characters are typed, but only CLoginForm::kMaxFieldLength of them stay, so the
    // field caps its input instead of refusing it.
    QTest::keyClicks(name, QString(25, u'x'));
    EXPECT_EQ(name->text().size(), CLoginForm::kMaxFieldLength);
    // Return is sent to the dialog, not to a field: with the focus in the name field it moves the
    // focus to the password instead of trying the login.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(password->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(fakes.prompt.Records().empty());

    // Enter in the password field tries the login: an unknown name is refused, the dialog stays.
    fakes.prompt.ExpectOk();
    // The fake services hold no user list, so any name is unknown here and the single armed OK box
    // receives kLoginFailedMessage.
    QTest::keyClicks(password, QStringLiteral("secret"));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CLoginForm::kLoginFailedMessage});
    EXPECT_TRUE(dialog.isVisible());
    // After the refusal the whole password is selected, so whatever is typed next replaces it.
    EXPECT_EQ(password->selectedText(), QStringLiteral("secret"));
}

TEST(LoginDialogTest, WhileAnUpgradeWaitsOnlyTheAdministratorMayTry) {
    testing_support::FakeServices fakes;
    CLoginDlg dialog(false);
    // The upgrade message appears as soon as the dialog is shown, so the box is armed before
    // show().
    fakes.prompt.ExpectOk(); // shown when the dialog opens
    dialog.show();
    dialog.findChild<QLineEdit*>(QStringLiteral("edit893"))->setText(QStringLiteral("Pat"));
    fakes.prompt.ExpectOk();
    // TryLogin is called directly; a name other than the administrator stops at kUpgradePending
    // and shows kUpgradeMessage a second time.
    EXPECT_EQ(dialog.TryLogin(), CLoginForm::kUpgradePending);
    dialog.findChild<QLineEdit*>(QStringLiteral("edit893"))->setText(QStringLiteral("ADMINISTRATOR"));
    fakes.prompt.ExpectOk(); // no user list here: the name is unknown
    // The administrator gets past the upgrade check and then fails on the name lookup, which gives
    // the third entry in the expected order.
    EXPECT_EQ(dialog.TryLogin(), CLoginForm::kLoginFailed);
    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{CLoginForm::kUpgradeMessage, CLoginForm::kUpgradeMessage,
                                                 CLoginForm::kLoginFailedMessage}));
}

TEST(SplashWindowTest, ShowsOnceAndClosesAtTheFirstKeyPress) {
    // While the splash is disabled, ShowSplashScreen creates nothing.
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(nullptr);
    QPointer<CSplashWnd> splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(CSplashWnd::kWidth, CSplashWnd::kHeight));
    // A second show while a splash exists keeps the same window instead of opening another.
    CSplashWnd::ShowSplashScreen(nullptr);
    EXPECT_EQ(CSplashWnd::Current(), splash.data());

    QLineEdit elsewhere;
    elsewhere.show();
    // A key press in an unrelated widget closes the splash and is consumed, so the line edit stays
    // empty.
    QTest::keyClick(&elsewhere, Qt::Key_A);
    EXPECT_TRUE(elsewhere.text().isEmpty()); // the key press that closes the splash is swallowed
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    // Current() clears at once, but the window itself can be destroyed later, so the QPointer is
    // polled until it becomes null.
    QTRY_VERIFY(splash.isNull());
    // The enable flag is static and outlives this test, so it is switched off again for the tests
    // that follow.
    CSplashWnd::EnableSplashScreen(false);
}

TEST(AboutBoxTest, ShowsTheProductAndVersion) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Exambry"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("versionLine"))->text(),
              QStringLiteral("Exambry v 6.5.1.1"));
}

} // namespace

namespace {

TEST(LoginDialogTest, TheBoxKeepsTheSizeOfItsContents) {
    testing_support::FakeServices fakes;
    CLoginDlg dialog(false);
    dialog.Form().SetDatabasesCurrent(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The dialog's size must equal its size hint, so the box is fitted to its layout and stays
    // under 200 pixels high.
    EXPECT_EQ(dialog.size(), dialog.sizeHint());
    EXPECT_LT(dialog.height(), 200);
}

} // namespace
