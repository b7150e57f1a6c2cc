// The Edit User and User List dialogs driven through their widgets.
#include "dialogs/EditUserDlg.h"
#include "dialogs/UserListDlg.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "system/BankSystem.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace system_testing {
namespace {

// Finds a QLineEdit child by object name, or returns nullptr if none matches.
QLineEdit* Field(QWidget& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* Button(QWidget& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST(EditUserDialogTest, EnterWalksTheFieldsAndAcceptsANewAccount) {
    testing_support::FakeServices fakes;
    CUserInfo user;
    user.SetAdded(1);
    CEditUserDlg dialog;
    dialog.Form().SetUser(&user);
    dialog.Form().SetNewUser(true);
    dialog.show();
    // The window is activated and waited for, so the focus checks run against a focused dialog.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit User"));
    QLineEdit* name = Field(dialog, "edit893");
    ASSERT_TRUE(name->isVisible());
    // The name field has focus as soon as the dialog shows.
    EXPECT_TRUE(name->hasFocus());

    QTest::keyClicks(name, QStringLiteral("Kim"));
    // Return moves focus on to the next field rather than accepting while fields remain.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(Field(dialog, "edit900")->hasFocus());
    QTest::keyClicks(Field(dialog, "edit900"), QStringLiteral("Secret1"));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(Field(dialog, "edit901")->hasFocus());
    // A wrong confirmation keeps the dialog open.
    QTest::keyClicks(Field(dialog, "edit901"), QStringLiteral("Secret2"));
    fakes.prompt.ExpectOk();
    // Return in the last field tries to accept, and the mismatched confirmation is refused.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CEditUserForm::kNotConfirmedMessage});

    Field(dialog, "edit901")->clear();
    // SECRET1 confirms Secret1 although the letters differ in case, and the stored typed password
    // keeps the first field's letters.
    QTest::keyClicks(Field(dialog, "edit901"), QStringLiteral("SECRET1"));
    Button(dialog, "btn1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(user.GetName(), QStringLiteral("Kim"));
    EXPECT_EQ(user.GetTypedPassword(), QStringLiteral("Secret1"));
}

TEST(EditUserDialogTest, ThePasswordFormShowsTheNameAsTextAndEmptyPasswordFields) {
    testing_support::FakeServices fakes;
    CUserInfo user;
    user.SetUserId(3);
    user.SetName(QStringLiteral("Pat"));
    // A stored hash exists, yet the password fields start empty.
    user.SetStoredPasswordHash(QStringLiteral("$argon2id$stored"));
    CEditUserDlg dialog;
    dialog.Form().SetUser(&user);
    dialog.Form().SetChangePasswordMode(true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Password"));
    // In this mode the name is shown as the label static894 and the edit field is hidden.
    EXPECT_FALSE(Field(dialog, "edit893")->isVisible());
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static894"))->text(), QStringLiteral("Pat"));
    EXPECT_TRUE(Field(dialog, "edit900")->text().isEmpty());
    EXPECT_EQ(Field(dialog, "edit900")->echoMode(), QLineEdit::Password);
    Button(dialog, "btn1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(user.GetTypedPassword().isEmpty()); // unchanged
}

// Tests here use system, AddUser and LogIn from BankSystemTest.
class UserListDialogTest : public BankSystemTest {};

TEST_F(UserListDialogTest, AddingAnAccountThroughTheDialogs) {
    const int pat = AddUser(QStringLiteral("Pat"), QStringLiteral("pw-pat"));
    // Logs in account 0, which must return 1, before the dialog is filled.
    ASSERT_EQ(LogIn(0), 1);
    CUserListDlg dialog;
    dialog.Form().SetUserList(system->GetUserList());
    dialog.Form().SetDataFolder(system->GetDataFolder());
    dialog.Form().SetMainDatabase(system->GetMainDatabase());
    dialog.Form().SetBankSystem(system.get());
    // Replaces the modal run of the edit dialog: it types a name and matching passwords, presses
    // OK and returns the dialog's result.
    dialog.SetEditDialogRunner([](CEditUserDlg& edit) {
        edit.show();
        QTest::keyClicks(Field(edit, "edit893"), QStringLiteral("Kim"));
        QTest::keyClicks(Field(edit, "edit900"), QStringLiteral("pw-kim"));
        QTest::keyClicks(Field(edit, "edit901"), QStringLiteral("pw-kim"));
        Button(edit, "btn1")->click();
        return edit.result();
    });
    dialog.show();
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("list846"));
    // Two rows: the Administrator and Pat.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("Status"));
    // Every cell's text must be narrower than its column.
    for (int column = 0; column < list->columnCount(); ++column) { // a whole date shows in its column
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QString text = list->topLevelItem(row)->text(column);
            EXPECT_GT(list->columnWidth(column), list->fontMetrics().horizontalAdvance(text))
                << text.toStdString();
        }
    }

    // Pat's row: Edit and Delete, no Reset Login; the Administrator's: Edit only.
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Pat"));
    EXPECT_TRUE(Button(dialog, "btn15")->isEnabled());
    EXPECT_TRUE(Button(dialog, "btn18")->isEnabled());
    EXPECT_FALSE(Button(dialog, "btn1112")->isEnabled());
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_TRUE(Button(dialog, "btn15")->isEnabled());
    EXPECT_FALSE(Button(dialog, "btn18")->isEnabled());

    // btn10 runs the edit dialog through the runner; Kim is inserted at row 1, before Pat.
    Button(dialog, "btn10")->click();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Kim"));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0)); // the selection stays on its account
    Button(dialog, "btn1")->click();
    // After OK the form reports a change, Kim and Pat are both in the system's list, and no prompt
    // was shown.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Form().IsChanged());
    EXPECT_NE(system->GetUserList()->FindByName(QStringLiteral("Kim")), nullptr);
    EXPECT_NE(system->GetUserList()->FindById(pat), nullptr);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

} // namespace
} // namespace system_testing
