// "Test Information" as a user drives it: a new test is refused a double quote and then named; the
// owner of a closed test finds a secondary-user change refused and the box put back; a secondary
// user finds everything read-only.
#include "model/Test.h"

#include "dialogs/TestInformationDlg.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/UserAccounts.h"
#include "tests/support/widgets/LayoutChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Ann's account id, the owner of Quiz and of the new test.
constexpr int kOwner = 3;

// Builds four accounts and one test, Quiz, owned by Ann with Bo (4) in secondary slot 1; it is
// never opened.
struct Fixture {
    Fixture() {
        testing_support::AddAccounts(users, {{0, "Administrator"}, {3, "Ann"}, {4, "Bo"}, {5, "Cy"}});
        auto quiz = std::make_unique<CTest>();
        quiz->SetIndex(1);
        quiz->SetName(QStringLiteral("Quiz"));
        quiz->SetPrimaryUserId(kOwner);
        quiz->SetSecondaryUserId(1, 4);
        quiz->SetPath(QStringLiteral("U0000003\\T0000003_QUIZ"));
        quiz->SetItemCount(7);
        quiz->SetVersionCount(2);
        // tests takes ownership of Quiz; test is a pointer into the list, valid while the Fixture
        // lives.
        tests.Add(std::move(quiz));
        test = tests.GetAt(0);
    }
    // Access is computed for userId before the dialog gets the test; the setters come next, then
    // Build and show, in that order.
    void Prepare(CTestInformationDlg& dialog, CTest* shown, int userId, bool isNew) {
        shown->ComputeAccessState(userId);
        dialog.SetTest(shown);
        dialog.SetNewTestFlag(isNew ? 1 : 0);
        dialog.SetTestList(&tests);
        dialog.SetUserList(&users);
        dialog.SetDataFolder(QStringLiteral("/data/"));
        // The first test picks index 1 of combo851 and expects face Arial and size 12 to be
        // stored.
        dialog.Form().SetFontChoices({"Serif", "Arial"}, {10, 12});
        dialog.Build();
        dialog.show();
    }
    CUserArray users;
    CTestArray tests;
    CTest* test = nullptr;
};

// Finds a child widget by type and object name; a missing one records a failure and returns
// nullptr to the caller.
template <typename T>
T* Control(QWidget& dialog, const char* name) {
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

TEST(TestInformationDialogTest, ANewTestIsRefusedADoubleQuoteThenNamed) {
    testing_support::FakeServices fakes;
    Fixture f;
    // The new test lives on the stack, not in the list, and its path is only the owner's folder.
    CTest created;
    created.SetPrimaryUserId(kOwner);
    created.SetPath(QStringLiteral("U0000003\\"));
    CTestInformationDlg dialog;
    f.Prepare(dialog, &created, kOwner, true);
    // The built layout must have no clipped controls.
    EXPECT_TRUE(testing_support::CutOffControls(dialog).isEmpty());
    auto* name = Control<QLineEdit>(dialog, "edit1719");
    EXPECT_FALSE(name->isReadOnly());
    // For a new test the name is editable and limited to 50 characters.
    EXPECT_EQ(name->maxLength(), 50);
    // The name holds a double quote, so OK must show one refusal, keep the dialog open and write
    // no name.
    QTest::keyClicks(name, QStringLiteral("Ann's \"Quiz\""));
    fakes.prompt.ExpectOk();
    QTest::mouseClick(Control<QPushButton>(dialog, "btn1"), Qt::LeftButton);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{"The character (\") is not allowed in the test name. Please try again."});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(created.GetName().isEmpty());

    // Second attempt: a single quote is allowed; description, the check box and combo851 are set
    // before OK.
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Ann's Quiz"));
    QTest::keyClicks(Control<QLineEdit>(dialog, "edit1721"), QStringLiteral("first"));
    Control<QCheckBox>(dialog, "check1074")->setChecked(true);
    Control<QComboBox>(dialog, "combo851")->setCurrentIndex(1);
    QTest::mouseClick(Control<QPushButton>(dialog, "btn1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(created.GetName(), QStringLiteral("Ann's Quiz"));
    EXPECT_EQ(created.GetDescription(), QStringLiteral("first"));
    EXPECT_EQ(created.GetPath(), QStringLiteral("U0000003\\T0000003_ANN'S_QUIZ"));
    EXPECT_TRUE(created.IsSameFont());
    EXPECT_EQ(created.GetFontType(), QStringLiteral("Arial"));
    EXPECT_EQ(created.GetFontSize(), QStringLiteral("12"));
}

TEST(TestInformationDialogTest, TheOwnerOfAClosedTestCannotChangeASecondaryUser) {
    testing_support::FakeServices fakes;
    Fixture f;
    CTestInformationDlg dialog;
    // Ann (3) owns the test, and it was never opened.
    f.Prepare(dialog, f.test, kOwner, false);
    EXPECT_TRUE(Control<QLineEdit>(dialog, "edit1719")->isReadOnly());
    // The information labels show the counts set in Fixture: 7 items and 2 versions.
    EXPECT_EQ(Control<QLabel>(dialog, "static5251")->text(), QStringLiteral("7"));
    EXPECT_EQ(Control<QLabel>(dialog, "static5252")->text(), QStringLiteral("2"));
    auto* box = Control<QComboBox>(dialog, "combo844");
    ASSERT_EQ(box->currentText(), QStringLiteral("Bo"));
    fakes.prompt.ExpectOk();
    // Key_Down moves combo844 off Bo; the change is refused with one OK box and the box returns to
    // Bo.
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(fakes.prompt.Texts().size(), 1);
    EXPECT_TRUE(fakes.prompt.Texts()[0].startsWith(QStringLiteral("Changing the secondary user will")));
    EXPECT_EQ(box->currentText(), QStringLiteral("Bo"));
    // OK still accepts, and secondary slot 1 keeps Bo's id 4.
    QTest::mouseClick(Control<QPushButton>(dialog, "btn1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.test->GetSecondaryUserId(1), 4);
}

TEST(TestInformationDialogTest, ASecondaryUserFindsEveryControlReadOnly) {
    testing_support::FakeServices fakes;
    Fixture f;
    CTestInformationDlg dialog;
    // User 4, Bo, is secondary user 1 of Quiz.
    f.Prepare(dialog, f.test, 4, false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test Information (read only for secondary users)"));
    EXPECT_FALSE(Control<QPushButton>(dialog, "btn1")->isEnabled());
    // Every editable control is disabled, and OK too, so nothing can be submitted.
    for (const char* name : {"edit1721", "check1074", "combo3622", "combo851", "combo844", "combo1263"})
        EXPECT_FALSE(Control<QWidget>(dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(Control<QLineEdit>(dialog, "edit1719")->isReadOnly());
    // edit836 shows the owner's name, Ann.
    EXPECT_EQ(Control<QLineEdit>(dialog, "edit836")->text(), QStringLiteral("Ann"));
}

} // namespace
