// "Quick Pick Question for Test": the count field's rules, its wrapping arrows and OK, through the
// form and through the dialog as a user types.
#include "dialogs/QuickPickDlg.h"
#include "dialogs/QuickPickForm.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

// What the field shows after each text typed over the previous one, starting from the form's
// initial count of 1 with 5 questions available.
struct TypingCase {
    const char* what;
    std::vector<QString> typed;
    QString shown;
    int count;
};

// Each case starts a fresh form with 5 available, so nothing carries over between cases. The field
// begins at the form's own text. The "-1" case shows that a refused first entry falls back to that
// initial count of 1.
TEST(QuickPickFormTest, TheFieldKeepsOnlyNumbersFromOneToTheAvailableCount) {
    const TypingCase cases[] = {
        {"a number in range is taken", {QStringLiteral("3")}, QStringLiteral("3"), 3},
        {"spaces around a number are allowed", {QStringLiteral(" 4 ")}, QStringLiteral(" 4 "), 4},
        {"a letter puts back the previous number",
         {QStringLiteral("3"), QStringLiteral("3x")},
         QStringLiteral("3"),
         3},
        {"a number above the available one puts back the previous",
         {QStringLiteral("2"), QStringLiteral("26")},
         QStringLiteral("2"),
         2},
        {"zero puts back the previous number",
         {QStringLiteral("4"), QStringLiteral("0")},
         QStringLiteral("4"),
         4},
        {"a negative number puts back the previous", {QStringLiteral("-1")}, QStringLiteral("1"), 1},
        {"after the field was emptied an out-of-range number leaves it empty",
         {QString(), QStringLiteral("9")},
         QString(),
         -1},
        {"after the field was emptied a letter leaves it empty",
         {QString(), QStringLiteral("x")},
         QString(),
         1},
    };
    // The cases are checked in order. SCOPED_TRACE labels any failure with the case's description.
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.what);
        CQuickPickForm form;
        form.SetAvailableCount(5);
        // field plays the part of the line edit: it holds what the user sees, which can differ
        // from what the form has accepted.
        QString field = form.CountText();
        for (const QString& text : c.typed) {
            field = text;
            // A returned text means the form refused the typed text, and the field must show the
            // returned text instead. An empty optional leaves the typed text in place. For
            // example, "3" is taken, then "3x" returns "3".
            if (const std::optional<QString> back = form.OnCountTextChanged(text))
                field = *back;
        }
        // Both the visible text and the form's stored count are checked, because they can
        // disagree. After an emptied field, the form keeps a count while the field stays blank.
        EXPECT_EQ(field, c.shown);
        EXPECT_EQ(form.GetCount(), c.count);
    }
}

// Step returns the next text from the current one. Going up from 3 with 5 available gives 4, 5,
// then wraps to 1, then 2. Going down gives 2, 1, then wraps to 5, then 4.
TEST(QuickPickFormTest, TheArrowsStepThroughTheAvailableCountAndWrap) {
    CQuickPickForm form;
    form.SetAvailableCount(5);
    QString field = QStringLiteral("3");
    // The typed text is reported to the form first, so its count matches the field before
    // stepping.
    form.OnCountTextChanged(field);
    QStringList up;
    for (int i = 0; i < 4; ++i)
        up << (field = form.Step(field, true));
    EXPECT_EQ(up, (QStringList{"4", "5", "1", "2"}));
    field = QStringLiteral("3");
    form.OnCountTextChanged(field);
    QStringList down;
    for (int i = 0; i < 4; ++i)
        down << (field = form.Step(field, false));
    EXPECT_EQ(down, (QStringList{"2", "1", "5", "4"}));
}

// Ok's accepted range starts at zero, unlike typing, which puts back the previous number on "0".
// Empty text, text that is not a number, negative numbers and numbers above 5 are all rejected.
TEST(QuickPickFormTest, OkTakesZeroToTheAvailableCountOnly) {
    const std::pair<QString, bool> cases[] = {{QStringLiteral("0"), true},  {QStringLiteral("5"), true},
                                              {QStringLiteral("6"), false}, {QStringLiteral("-2"), false},
                                              {QString(), false},           {QStringLiteral("two"), false}};
    for (const auto& [text, accepted] : cases) {
        SCOPED_TRACE(text.toStdString());
        CQuickPickForm form;
        form.SetAvailableCount(5);
        EXPECT_EQ(form.Ok(text), accepted);
    }
}

TEST(QuickPickDialogTest, TheDialogShowsItsNamesAndReturnsTheTypedCount) {
    testing_support::FakeServices fakes;
    CQuickPickDlg dialog;
    dialog.SetItemBankName(QStringLiteral("Science"));
    dialog.SetObjectiveName(QStringLiteral("Cells"));
    dialog.SetTestName(QStringLiteral("Quiz"));
    dialog.SetAvailableCount(5);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quick Pick Question for Test"));
    // Finds a label by its object name and returns its text. Each name checked below must exist in
    // the dialog.
    const auto text = [&](const char* name) {
        return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(text("static1029"), QStringLiteral("Science"));
    EXPECT_EQ(text("static1092"), QStringLiteral("Cells"));
    EXPECT_EQ(text("static1089"), QStringLiteral("Quiz"));
    EXPECT_EQ(text("static1228"), QStringLiteral("5"));
    auto* count = dialog.findChild<QLineEdit*>(QStringLiteral("edit1229"));
    ASSERT_NE(count, nullptr);
    // The field opens at the form's initial count of 1.
    EXPECT_EQ(count->text(), QStringLiteral("1"));

    // A typed letter is taken back at once; the Up key steps.
    count->selectAll();
    // Typing replaces the selected "1" with "4". The "x" is then refused, which puts "4" back.
    QTest::keyClicks(count, QStringLiteral("4x"));
    EXPECT_EQ(count->text(), QStringLiteral("4"));
    QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(count->text(), QStringLiteral("5"));
    // The up button wraps from 5 to 1 and the down button from 1 to 5, the same rule as Step.
    dialog.findChild<QToolButton*>(QStringLiteral("btn1230up"))->click();
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    dialog.findChild<QToolButton*>(QStringLiteral("btn1230down"))->click();
    EXPECT_EQ(count->text(), QStringLiteral("5"));

    // OK on an empty field asks for a number and keeps the dialog open.
    count->clear();
    // ExpectOk is set before the click that raises the box, so the box is answered and the dialog
    // goes on.
    fakes.prompt.ExpectOk();
    dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(fakes.prompt.Texts().last(), QStringLiteral("Please enter an integer."));

    // The cleared field now takes "3", and OK accepts it. GetCount reports the typed number rather
    // than the initial 1.
    QTest::keyClicks(count, QStringLiteral("3"));
    dialog.findChild<QPushButton*>(QStringLiteral("btn1"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetCount(), 3);
}

} // namespace
