// The level dialog as a user drives it: the row texts follow the typed bounds, a refused OK keeps
// the dialog open, an accepted one writes the levels.
#include "dialogs/LevelsDlg.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(LevelsDialogTest, TypedBoundsUpdateTheRowAndOkWritesThem) {
    testing_support::FakeServices fakes;
    CDifficultyDiscriminationLevels levels;
    levels.SetEasyLabel(QStringLiteral("Easy"));
    levels.SetMediumDifficultyLabel(QStringLiteral("Medium"));
    levels.SetDifficultLabel(QStringLiteral("Hard"));
    for (int type = 1; type <= 5; ++type) {
        levels.SetDifficultyLowerBound(type, 30);
        levels.SetDifficultyUpperBound(type, 70);
    }
    CDifficultyLevelsDlg dialog;
    dialog.GetForm().SetLevels(&levels);
    dialog.Build();
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Levels of Difficulty Setting"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static1028"))->text(),
              QStringLiteral("Administrative Default"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static2034"))->text(), QStringLiteral("Hard"));
    auto* lower = dialog.findChild<QLineEdit*>(QStringLiteral("edit1719"));
    auto* upper = dialog.findChild<QLineEdit*>(QStringLiteral("edit1717"));
    lower->selectAll();
    QTest::keyClicks(lower, QStringLiteral("65"));
    upper->selectAll();
    QTest::keyClicks(upper, QStringLiteral("79"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static2057"))->text(), QStringLiteral("Below 65"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static2050"))->text(),
              QStringLiteral("to less than 79"));
    // On the way to a value an edit may hold no number, or one out of range: nothing is said
    // until OK (an unexpected message box fails the test).
    lower->selectAll();
    QTest::keyClick(lower, Qt::Key_Backspace);
    QTest::keyClicks(lower, QStringLiteral("0"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static2057"))->text(), QStringLiteral("Below  0"));
    QTest::keyClick(lower, Qt::Key_Backspace);
    QTest::keyClicks(lower, QStringLiteral("65"));
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
    auto* easy = dialog.findChild<QLineEdit*>(QStringLiteral("edit980"));
    easy->selectAll();
    QTest::keyClick(easy, Qt::Key_Backspace);
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
    QTest::keyClicks(easy, QStringLiteral("Simple"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("static1030"))->text(), QStringLiteral("Simple"));

    // Equal bounds are refused and the dialog stays.
    upper->selectAll();
    QTest::keyClicks(upper, QStringLiteral("65"));
    fakes.prompt.ExpectOk();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{"Invalid range entered for True False difficulty setting.\nThe Easy "
                          "value must be greater than the Medium value.\nPlease try again."});
    upper->selectAll();
    QTest::keyClicks(upper, QStringLiteral("80"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(levels.GetDifficultyLowerBound(1), 65.0f);
    EXPECT_EQ(levels.GetDifficultyUpperBound(1), 80.0f);
    EXPECT_EQ(levels.GetEasyLabel(), QStringLiteral("Simple"));
}

} // namespace
