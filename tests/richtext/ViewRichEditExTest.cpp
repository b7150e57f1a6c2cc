/*
 * Checks the preview pane's item key, its clearing and welcome text, its refusal of paste and
 * double-click selection, and a wrapping width that does not follow the window. Each key case
 * builds a fresh pane, sets one key with SetPreviewKey and asks IsPreviewKey about another. The
 * input tests run twice, read-only and editable. Each shows a pane beside an ordinary CRichTextEx
 * in the same state, so a pane that changes nothing can be told apart from input that never
 * arrived.
 */
#include "richtext/ViewRichEditEx.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// The five values the pane compares as one key. The test-list flag is the only field that tells
// the same item shown from the tree from the same item shown from the test list.
struct Key {
    int itemBankId;
    int objectiveId;
    int itemId;
    int type;
    int fromTestList;
};

// Passes every field in the order IsPreviewKey takes them, so the case table can treat a key as a
// single value.
bool Matches(const CViewRichEditEx& pane, const Key& key) {
    return pane.IsPreviewKey(key.itemBankId, key.objectiveId, key.itemId, key.type, key.fromTestList);
}

void Set(CViewRichEditEx& pane, const Key& key) {
    pane.SetPreviewKey(key.itemBankId, key.objectiveId, key.itemId, key.type, key.fromTestList);
}

// Each question key differs from kTreeQuestion in one field: kListQuestion in the list flag,
// kOtherQuestion in the item id and kSameIdsOtherType in the type. The instruction keys share item
// id 12 but carry zeros for bank, objective and type, so every mismatch case isolates what it
// tests.
const Key kTreeQuestion{3, 7, 12, 2, 0};
const Key kListQuestion{3, 7, 12, 2, 1};
const Key kTreeInstruction{0, 0, 12, 0, 0};
const Key kListInstruction{0, 0, 12, 0, 1};
const Key kOtherQuestion{3, 7, 13, 2, 0};
const Key kSameIdsOtherType{3, 7, 12, 3, 0};

TEST(ViewRichEditExTest, OnlyTheItemShownFromTheSameViewMatchesTheKey) {
    struct Case {
        const char* name;
        Key shown;
        Key asked;
        bool matches;
    };
    // The list flag is checked in both directions, shown from the tree and asked from the list and
    // the reverse.
    const Case cases[] = {
        {"the same question again", kTreeQuestion, kTreeQuestion, true},
        {"the same question from the test list", kTreeQuestion, kListQuestion, false},
        {"a test-list question then the tree's", kListQuestion, kTreeQuestion, false},
        {"another question", kTreeQuestion, kOtherQuestion, false},
        {"same ids of another type", kTreeQuestion, kSameIdsOtherType, false},
        {"an instruction with the question's id", kTreeQuestion, kTreeInstruction, false},
        {"the same instruction again", kTreeInstruction, kTreeInstruction, true},
        {"the same instruction from the test list", kTreeInstruction, kListInstruction, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pane per case keeps a key set by an earlier case from being matched.
        CViewRichEditEx pane;
        Set(pane, c.shown);
        EXPECT_EQ(Matches(pane, c.asked), c.matches);
    }
}

TEST(ViewRichEditExTest, AfterClearPreviewNoItemMatchesAndThePaneIsEmpty) {
    CViewRichEditEx pane;
    pane.SetRTF(QStringLiteral("{\\rtf1 Shown before}"));
    Set(pane, kTreeQuestion);
    pane.ClearPreview();
    // Every key must miss after clearing, including keys that were never set, and the text must be
    // gone as well.
    for (const Key& key : {kTreeQuestion, kListQuestion, kTreeInstruction, kListInstruction, kOtherQuestion,
                           Key{0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(key.itemId);
        EXPECT_FALSE(Matches(pane, key));
    }
    EXPECT_TRUE(pane.IsEmpty());
}

TEST(ViewRichEditExTest, ForgettingTheKeyKeepsTheText) {
    CViewRichEditEx pane;
    pane.SetRTF(QStringLiteral("{\\rtf1 Shown before}"));
    Set(pane, kTreeQuestion);
    // ForgetPreviewKey drops only the key; the RTF set before stays, which is what separates it
    // from ClearPreview.
    pane.ForgetPreviewKey();
    EXPECT_FALSE(Matches(pane, kTreeQuestion));
    EXPECT_EQ(pane.GetPlainText(), QStringLiteral("Shown before"));
}

TEST(ViewRichEditExTest, TheWelcomeLineIsTheWholeText) {
    CViewRichEditEx pane;
    pane.SetRTF(QStringLiteral("{\\rtf1 Earlier}"));
    // ShowWelcome replaces earlier text rather than appending to it, and leaves the pane
    // read-only.
    pane.ShowWelcome();
    EXPECT_EQ(pane.GetPlainText(), QStringLiteral("Welcome to the ExambryWIN World."));
    EXPECT_TRUE(pane.isReadOnly());
}

// A pane and, beside it, a plain rich-text control in the same state: the control shows that the
// input reaches an ordinary control, the pane that it changes nothing there.
class PaneInputTest : public ::testing::TestWithParam<bool> {
protected:
    // Both controls get the same text, read-only flag and size and are shown; waiting until each
    // window is exposed makes sure later key and mouse events reach a laid-out widget.
    void SetUp() override {
        // The cast gives the initializer list one element type, CRichTextEx*, for both the pane
        // and the plain control.
        for (CRichTextEx* control : {static_cast<CRichTextEx*>(&pane), &plain}) {
            control->SetRTF(QStringLiteral("{\\rtf1 Alpha beta gamma}"));
            control->setReadOnly(GetParam());
            control->resize(600, 200);
            control->show();
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    }

    // Double-clicks the middle of the word "beta".
    static void DoubleClickWord(CRichTextEx& control) {
        QTextCursor cursor(control.document());
        // Position 8 lies inside "beta" (Alpha is 0 to 4, the space 5, beta 6 to 9), so the centre
        // of the cursor rectangle there is over that word.
        cursor.setPosition(8);
        const QPoint at = control.cursorRect(cursor).center();
        QTest::mouseDClick(control.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    CViewRichEditEx pane;
    CRichTextEx plain;
};

TEST_P(PaneInputTest, CtrlVPastesNothing) {
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    // The plain control is checked only when editable, because a read-only Qt text control pastes
    // nothing and would prove nothing about the clipboard.
    if (!GetParam()) {
        plain.SetSel(0, 0);
        QTest::keyClick(&plain, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(plain.GetPlainText().startsWith(QStringLiteral("pasted")))
            << "an editable control pastes: the clipboard works here";
    }
    pane.SetSel(0, 0);
    QTest::keyClick(&pane, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pane.GetPlainText(), QStringLiteral("Alpha beta gamma"));
}

TEST_P(PaneInputTest, PasteFromAnyOtherRouteIsRefusedToo) {
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    pane.SetSel(0, 0);
    // The paste() slot and Shift+Insert are both tried; the text must come through both unchanged.
    pane.paste();
    QTest::keyClick(&pane, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(pane.GetPlainText(), QStringLiteral("Alpha beta gamma"));
}

TEST_P(PaneInputTest, ADoubleClickSelectsNothing) {
    // The plain control selecting "beta" shows that the click lands on the word, so an empty
    // selection in the pane means the pane refused it.
    DoubleClickWord(plain);
    ASSERT_EQ(plain.GetSelText(), QStringLiteral("beta"))
        << "a double click selects a word in an ordinary control";
    pane.SetSel(0, 0);
    DoubleClickWord(pane);
    EXPECT_TRUE(pane.GetSelText().isEmpty()) << pane.GetSelText().toStdString();
    EXPECT_EQ(pane.GetPlainText(), QStringLiteral("Alpha beta gamma"));
}

// Runs every input test with the controls read-only (true) and editable (false), naming each
// instance by that state.
INSTANTIATE_TEST_SUITE_P(ReadOnlyAndEditable, PaneInputTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ReadOnly" : "Editable";
                         });

TEST(ViewRichEditExTest, LinesWrapAtThePrintedWidthWhateverTheWindowWidth) {
    CViewRichEditEx pane;
    pane.SetRTF(QStringLiteral("{\\rtf1 A paragraph long enough to wrap somewhere on a narrow window.}"));
    pane.resize(200, 200);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    // The width is read once the narrow window is shown, then again after widening; equal values
    // show the document width is fixed rather than following the viewport.
    const qreal narrow = pane.document()->textWidth();
    pane.resize(1400, 200);
    // Lets the resize and the layout work it triggers run before the width is read again.
    QApplication::processEvents();
    EXPECT_EQ(pane.document()->textWidth(), narrow);
    // 7.5 inches: a letter-size sheet less two half-inch margins.
    EXPECT_NEAR(narrow, 7.5 * pane.logicalDpiX(), 1.0);
}

} // namespace
