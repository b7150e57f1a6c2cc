// The login to a previous installation before its migration.
#include "dialogs/MigrationLoginDlg.h"
#include "model/PasswordHash.h"
#include "tests/support/FakeServices.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One row per password case, with the label naming the instantiated test.
struct PasswordCase {
    const char* label;
    QString stored; // as the previous installation stored it
    QString typed;
    bool accepted;
};

class MigrationLoginFormTest : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(MigrationLoginFormTest, OnlyThePreviousAdministratorsPasswordPasses) {
    const PasswordCase& c = GetParam();
    testing_support::FakeServices fakes;
    // Lowering the hash cost to its minimum keeps each HashPassword call in the test short.
    password::SetHashCost(password::MinimumHashCost());
    CMigrationLoginForm form;
    // The marker "#hash" is replaced by a real hash of "Old-Pw"; any other stored value is kept as
    // plain text, and the cases show that letter case is ignored for both forms.
    form.SetAccount(QStringLiteral("Administrator"), c.stored == QStringLiteral("#hash")
                                                         ? password::HashPassword(QStringLiteral("Old-Pw"))
                                                         : c.stored);
    form.SetPassword(c.typed);
    // A box is armed only for a refusal, because an accepted password must show none.
    if (!c.accepted)
        fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Check(), c.accepted ? 1 : CMigrationLoginForm::kWrongPassword);
    EXPECT_EQ(fakes.prompt.Texts(),
              c.accepted ? QStringList() : QStringList{CMigrationLoginForm::kWrongPasswordMessage});
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, MigrationLoginFormTest,
    ::testing::Values(
        PasswordCase{"HashInOtherCase", QStringLiteral("#hash"), QStringLiteral("OLD-PW"), true},
        PasswordCase{"HashWrong", QStringLiteral("#hash"), QStringLiteral("old-pw2"), false},
        PasswordCase{"PlainTextInOtherCase", QStringLiteral("Plain"), QStringLiteral("pLAIN"), true},
        PasswordCase{"PlainTextWrong", QStringLiteral("Plain"), QStringLiteral("Plane"), false},
        PasswordCase{"EmptyIsNoPassword", QStringLiteral("Plain"), QString(), false}),
    [](const ::testing::TestParamInfo<PasswordCase>& info) { return std::string(info.param.label); });

TEST(MigrationLoginDialogTest, AWrongPasswordIsSelectedAndTheRightOneAccepts) {
    testing_support::FakeServices fakes;
    CMigrationLoginDlg dialog;
    // The directory only fills the dialog's read-only field; the form's check does not need it.
    dialog.Form().SetDirectory(QStringLiteral("/srv/old-exambry/"));
    dialog.Form().SetAccount(QStringLiteral("Administrator"), QStringLiteral("plain-pw"));
    dialog.show();
    auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("edit814"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edit893"))->text(),
              QStringLiteral("Administrator"));
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("edit1226"))->isReadOnly());
    QTest::keyClicks(password, QStringLiteral("wrong"));
    fakes.prompt.ExpectOk();
    dialog.findChild<QPushButton*>(QStringLiteral("btn1008"))->click();
    EXPECT_TRUE(dialog.isVisible());
    // After the wrong password the text is left selected; the field is then cleared and the
    // upper-case password passes because case is ignored.
    EXPECT_EQ(password->selectedText(), QStringLiteral("wrong"));
    password->clear();
    QTest::keyClicks(password, QStringLiteral("PLAIN-PW"));
    dialog.findChild<QPushButton*>(QStringLiteral("btn1008"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
