// Find, Find Next, Replace and Replace All on a real rich-text control: the rules case by case, and
// the two dialogs typed into offscreen.
#include "model/FontSetting.h"
#include "richtext/FindReplaceDlg.h"
#include "richtext/FindReplaceForms.h"
#include "richtext/RichTextEx.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every test gets a fresh control, a find target built on it, an owner state standing for the
// remembered search text and position, and fake services, so no box reaches a real user.
class FindReplaceTest : public ::testing::Test {
protected:
    // The control holding plain text, with the selection start..end (end -1: a caret at start).
    void Load(const char* text, int start = 0, int end = -1) {
        // Plain text is handed to SetRTF directly, and the checks read it back as plain text.
        control.SetRTF(QString::fromUtf8(text));
        // With the default end of -1 the selection is an empty caret at start.
        control.SetSel(start, end < 0 ? start : end);
    }
    // The text, leaving the selection as it is.
    QString Text() const { return control.toPlainText(); }
    // The arguments are in FindFields order: search text, replacement, match case, whole word.
    static FindFields Fields(const char* find, const char* replace = "", bool matchCase = false,
                             bool wholeWord = false) {
        return FindFields{QString::fromUtf8(find), QString::fromUtf8(replace), matchCase, wholeWord};
    }
    std::pair<int, int> Selection() const {
        int start = 0;
        int end = 0;
        control.GetSel(start, end);
        return {start, end};
    }

    testing_support::FakeServices fakes;
    CRichTextEx control;
    // Declared after control because it is built from it; reordering these members would hand it
    // an unconstructed control.
    CRichTextFindTarget target{control};
    CFindState state;
};

// Find searches from the owner's position, wraps to the start if needed, and sets the position one
// past the match. For example, "cell" from 1 finds 14 and leaves 15, and "wall" from 15 wraps back
// to 5. In every miss case shown the position ends at 1.
TEST_F(FindReplaceTest, FindSearchesOnFromThePositionThenFromTheStart) {
    struct Case {
        const char* name;
        const char* text;
        int position; // the owner's position when Find is pressed
        FindFields fields;
        int match; // the selected match's start, -1 when none
        int positionAfter;
    } cases[] = {
        {"first match", "cell wall and cell membrane", 0, Fields("cell"), 0, 1},
        {"from one past the last match", "cell wall and cell membrane", 1, Fields("cell"), 14, 15},
        {"the only match before the position", "cell wall and cell membrane", 15, Fields("wall"), 5, 6},
        {"a position past the end", "cell wall", 40, Fields("cell"), 0, 1},
        {"letter case ignored", "The cat", 0, Fields("the"), 0, 1},
        {"letter case kept", "the cat and The dog", 0, Fields("The", "", true), 12, 13},
        {"whole words only", "concat cat", 0, Fields("cat", "", false, true), 7, 8},
        {"part of a word", "concat cat", 0, Fields("cat"), 3, 4},
        {"not there", "cell wall", 3, Fields("dog"), -1, 1},
        {"whole word not there", "concatenate", 0, Fields("cat", "", false, true), -1, 1},
        {"case not there", "cell wall", 0, Fields("Cell", "", true), -1, 1},
        {"empty search text", "cell wall", 0, Fields(""), -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeServices caseFakes;
        // The caret is put at 2 so that a miss can be seen to leave the selection alone.
        Load(c.text, 2);
        state.SetPosition(c.position);
        // A miss shows exactly one OK box, which must be queued before Find.
        if (c.match < 0)
            caseFakes.prompt.ExpectOk();
        CFindForm(&target, state).Find(c.fields);
        EXPECT_EQ(state.GetPosition(), c.positionAfter);
        // The search text goes back to the owner on both a hit and a miss.
        EXPECT_EQ(state.GetText(), c.fields.findText) << "the search text goes back to the owner";
        if (c.match >= 0) {
            EXPECT_EQ(Selection(), std::make_pair(c.match, c.match + int(c.fields.findText.size())));
            EXPECT_TRUE(caseFakes.prompt.Records().empty());
        } else {
            EXPECT_EQ(Selection(), std::make_pair(2, 2)) << "a miss leaves the selection";
            ASSERT_EQ(caseFakes.prompt.Records().size(), 1u);
            EXPECT_EQ(caseFakes.prompt.Records()[0].text, QStringLiteral("Search term not found"));
            EXPECT_EQ(caseFakes.prompt.Records()[0].caption, QStringLiteral("ExambryWIN"));
        }
    }
}

// Find leaves the position at 1, and each Find Next searches from one past the last match. So 2 is
// found, then 9 (nothing fits at 3 or 4), then the overlapping 10 and 11. Nothing is found from
// 12, so the search wraps to 0 and then finds 1.
TEST_F(FindReplaceTest, FindNextAfterTheDialogGoesOnFromTwoPastTheMatchAndWrapsSilently) {
    Load("aaaa and aaaa");
    state.Start(QStringLiteral("aa"));
    CFindForm(&target, state).Find(Fields("aa"));
    EXPECT_EQ(state.GetPosition(), 1);
    const auto search = [this](const QString& text, int from) { return target.FindText(text, from, 0); };
    const int expected[] = {2, 9, 10, 11, 0, 1};
    for (const int match : expected) {
        EXPECT_EQ(state.Next(search), match);
        EXPECT_EQ(Selection(), std::make_pair(match, match + 2));
    }
    // Nothing anywhere: -1, and the next Find Next starts its first search at -1 itself.
    std::vector<int> froms;
    // Records where each search begins. The first miss searches from one past position 4, that is
    // 5, then from 0 after wrapping.
    const auto recording = [&](const QString& text, int from) {
        froms.push_back(from);
        return search(text, from);
    };
    state.SetText(QStringLiteral("zz"));
    state.SetPosition(4);
    EXPECT_EQ(state.Next(recording), -1);
    EXPECT_EQ(state.Next(recording), -1);
    EXPECT_EQ(froms, (std::vector<int>{5, 0, -1, 0}));
    EXPECT_TRUE(fakes.prompt.Records().empty()) << "Find Next says nothing";
}

// With no target, every operation returns at once, leaving the owner's text and position untouched
// and showing no box.
TEST_F(FindReplaceTest, WithoutAControlFindAndReplaceDoNothing) {
    state.Start(QStringLiteral("cell"));
    state.SetPosition(4);
    CFindForm(nullptr, state).Find(Fields("wall"));
    CFindReplaceForm replace(nullptr, state);
    replace.Find(Fields("wall"));
    replace.Replace(Fields("wall", "door"));
    EXPECT_EQ(replace.ReplaceAll(Fields("wall", "door")), 0);
    EXPECT_EQ(state.GetText(), QStringLiteral("cell"));
    EXPECT_EQ(state.GetPosition(), 4);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// One step of a Find and Replace run and what it leaves.
enum class Step { Find, Replace, ReplaceAll };
struct ReplaceStep {
    Step step;
    const char* text;     // the control's text afterwards
    int position;         // the dialog's position afterwards
    const char* selected; // the selected text afterwards
    const char* message;  // the message it shows, or null
};

// Each case runs its steps in order on one form, so each step starts from what the previous one
// left.
struct ReplaceCase {
    const char* name;
    const char* text;
    int caret;
    FindFields fields;
    std::vector<ReplaceStep> steps;
};

// Replace changes the selection only when it matches the search text under the case rule, then
// selects the next match without wrapping. When no match follows, the position is -1 and the
// selection is empty. For example, from a caret at 4, the first Replace only selects "one" at 8,
// leaving position 9. Replace All does not rescan its own output, so "a" to "aa" stops after one
// pass, and replacing a text with itself changes nothing and shows no box.
TEST_F(FindReplaceTest, ReplaceStepsThroughTheMatches) {
    const ReplaceCase cases[] = {
        {"Replace with nothing selected only moves on from the caret",
         "one two one",
         4,
         Fields("one", "1"),
         {{Step::Replace, "one two one", 9, "one", nullptr},
          {Step::Replace, "one two 1", -1, "", nullptr},
          {Step::Replace, "one two 1", -1, "", "Search term not found"}}},
        {"Find then Replace goes through every match without wrapping",
         "one two one",
         0,
         Fields("one", "1"),
         {{Step::Find, "one two one", 1, "one", nullptr},
          {Step::Replace, "1 two one", 7, "one", nullptr},
          {Step::Replace, "1 two 1", -1, "", nullptr},
          {Step::Find, "1 two 1", 0, "", "Search term not found"}}},
        {"Find wraps round to a match before the position",
         "one two one",
         0,
         Fields("two", "2"),
         {{Step::Find, "one two one", 5, "two", nullptr},
          {Step::Find, "one two one", 5, "two", nullptr},
          {Step::Replace, "one 2 one", -1, "", nullptr}}},
        {"a selection in another case is replaced without Match case",
         "One two",
         0,
         Fields("one", "1"),
         {{Step::Find, "One two", 1, "One", nullptr}, {Step::Replace, "1 two", -1, "", nullptr}}},
        {"with Match case a selection in another case stays",
         "One two",
         0,
         Fields("one", "1", true),
         {{Step::Replace, "One two", -1, "", nullptr}}},
        {"Replace All of a by aa ends after one pass",
         "banana",
         0,
         Fields("a", "aa"),
         {{Step::ReplaceAll, "baanaanaa", -1, "", "Exambry has finished search."}}},
        {"Replace All ignores letter case unless asked",
         "The the THE",
         0,
         Fields("the", "a"),
         {{Step::ReplaceAll, "a a a", -1, "", "Exambry has finished search."}}},
        {"Replace All with Match case",
         "The the THE",
         0,
         Fields("the", "a", true),
         {{Step::ReplaceAll, "The a THE", -1, "", "Exambry has finished search."}}},
        {"Replace All of whole words",
         "cat concat cat.",
         0,
         Fields("cat", "dog", false, true),
         {{Step::ReplaceAll, "dog concat dog.", -1, "", "Exambry has finished search."}}},
        {"Replace All into another letter case is a change",
         "a b a",
         0,
         Fields("a", "A"),
         {{Step::ReplaceAll, "A b A", -1, "", "Exambry has finished search."}}},
        {"Replace All of the search text itself does nothing",
         "a b a",
         0,
         Fields("a", "a"),
         {{Step::ReplaceAll, "a b a", 0, "", nullptr}}},
        {"Replace All with nothing to replace",
         "a b a",
         0,
         Fields("c", "d"),
         {{Step::ReplaceAll, "a b a", -1, "", "Search term not found"}}},
        {"Replace All deletes with an empty replacement",
         "x-y-z",
         0,
         Fields("-", ""),
         {{Step::ReplaceAll, "xyz", -1, "", "Exambry has finished search."}}},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::FakeServices caseFakes;
        // Any number of OK boxes may appear, because each step checks its own box count instead.
        caseFakes.prompt.AllowOkBoxes();
        Load(c.text, c.caret);
        // A fresh owner per case keeps one case's position and texts from carrying into the next.
        CFindState owner;
        CFindReplaceForm form(&target, owner);
        for (const ReplaceStep& step : c.steps) {
            // The count before the step, so only the boxes this step shows are compared.
            const size_t shown = caseFakes.prompt.Records().size();
            switch (step.step) {
            case Step::Find:
                form.Find(c.fields);
                break;
            case Step::Replace:
                form.Replace(c.fields);
                break;
            case Step::ReplaceAll:
                form.ReplaceAll(c.fields);
                break;
            }
            EXPECT_EQ(Text(), QString::fromUtf8(step.text));
            EXPECT_EQ(form.GetPosition(), step.position);
            // Selection is not checked after Replace All.
            if (step.step != Step::ReplaceAll) {
                EXPECT_EQ(control.GetSelText(), QString::fromUtf8(step.selected));
            }
            const auto& records = caseFakes.prompt.Records();
            if (step.message) {
                ASSERT_EQ(records.size(), shown + 1);
                EXPECT_EQ(records.back().text, QString::fromUtf8(step.message));
            } else {
                EXPECT_EQ(records.size(), shown);
            }
        }
    }
}

// Replace All returns the number of replacements and stores both texts in the owner. All three
// changes are one undo step, so a single undo restores the original.
TEST_F(FindReplaceTest, ReplaceAllCountsItsReplacementsAndIsUndoneAsOne) {
    Load("one two one two one");
    fakes.prompt.ExpectOk();
    CFindReplaceForm form(&target, state);
    EXPECT_EQ(form.ReplaceAll(Fields("one", "three")), 3);
    EXPECT_EQ(Text(), QStringLiteral("three two three two three"));
    EXPECT_EQ(state.GetText(), QStringLiteral("one"));
    EXPECT_EQ(state.GetReplaceText(), QStringLiteral("three"));
    control.undo();
    EXPECT_EQ(Text(), QStringLiteral("one two one two one"));
}

TEST_F(FindReplaceTest, AReplacementKeepsTheFormatOfTheTextItReplaces) {
    // Only "bold" is bold. After it becomes "strong", the words sit at 0–5, 6–12 and 13–16, and
    // only the middle one must stay bold.
    control.SetRTF(
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 plain \\b bold\\b0  end\\par}"));
    control.SetSel(0, 0);
    fakes.prompt.ExpectOk();
    CFindReplaceForm(&target, state).ReplaceAll(Fields("bold", "strong"));
    const std::pair<int, int> words[] = {{0, 5}, {6, 12}, {13, 16}};
    const bool bold[] = {false, true, false};
    for (size_t k = 0; k < std::size(words); ++k) {
        control.SetSel(words[k].first, words[k].second);
        CFontSetting setting;
        control.GetFontSetting(setting);
        EXPECT_EQ(setting.IsStyleSet(CFontSetting::kBold) != 0, bold[k])
            << control.GetSelText().toStdString();
    }
}

// The dialogs offscreen, typed into as the user would.
TEST_F(FindReplaceTest, TheFindDialogSearchesWhatIsTypedWithItsBoxes) {
    // The dialog's widgets are found by object name, as a user-level test has no other handle on
    // them.
    Load("Cell wall and cell membrane");
    state.Start(QStringLiteral("wall"));
    CFindDlg dialog(nullptr, &control, state);
    dialog.show();
    auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("edit1240"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("wall")) << "opens with the owner's search text";
    // The Find dialog has no replacement field.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edit1242")), nullptr);
    text->clear();
    QTest::keyClicks(text, QStringLiteral("cell"));
    dialog.findChild<QCheckBox*>(QStringLiteral("check1239"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("btn1241"))->click();
    // Match case skips "Cell" at 0, and the search from the owner's position finds "cell" at 14,
    // leaving the position at 15.
    EXPECT_EQ(Selection(), std::make_pair(14, 18)) << "Match case skips \"Cell\"";
    EXPECT_EQ(state.GetPosition(), 15);
    EXPECT_EQ(state.GetText(), QStringLiteral("cell"));

    // Enter in Find Text finds with the boxes as they are now; Enter in a check box presses nothing.
    auto* matchCase = dialog.findChild<QCheckBox*>(QStringLiteral("check1239"));
    matchCase->setChecked(false);
    // With Match case cleared, the search from 15 finds nothing further and wraps to "Cell" at 0.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(Selection(), std::make_pair(0, 4)) << "round to \"Cell\" at the start";
    EXPECT_EQ(state.GetPosition(), 1);
    text->clear();
    QTest::keyClicks(text, QStringLiteral("nucleus"));
    matchCase->setFocus();
    // Enter on the check box runs no search and keeps the dialog open.
    QTest::keyClick(matchCase, Qt::Key_Return);
    EXPECT_TRUE(fakes.prompt.Records().empty()) << "no search ran";
    EXPECT_TRUE(dialog.isVisible());

    fakes.prompt.ExpectOk();
    // "nucleus" is nowhere in the text: one not-found box is shown and the previous selection
    // stays.
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{QStringLiteral("Search term not found")});
    EXPECT_EQ(Selection(), std::make_pair(0, 4));
    // This button closes the dialog as Rejected.
    dialog.findChild<QPushButton*>(QStringLiteral("btn2"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The owner's position is 7, but the dialog keeps its own position starting at 0, so its first
// Find selects the first "red".
TEST_F(FindReplaceTest, TheFindAndReplaceDialogReplacesAndHandsItsTextsBack) {
    Load("red, green, red");
    state.Start(QStringLiteral("red"));
    state.SetPosition(7);
    CFindReplaceDlg dialog(nullptr, &control, state);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dialog24335"));
    auto* replaceWith = dialog.findChild<QLineEdit*>(QStringLiteral("edit1242"));
    ASSERT_NE(replaceWith, nullptr);
    QTest::keyClicks(replaceWith, QStringLiteral("blue"));
    // Enter in the replacement field replaces nothing.
    QTest::keyClick(replaceWith, Qt::Key_Return);
    EXPECT_EQ(Text(), QStringLiteral("red, green, red")) << "Enter in Replace With presses nothing";

    dialog.findChild<QPushButton*>(QStringLiteral("btn1241"))->click();
    EXPECT_EQ(Selection(), std::make_pair(0, 3)) << "its own position starts at 0";
    // This button replaces the selected "red" and selects the next match.
    dialog.findChild<QPushButton*>(QStringLiteral("btn3"))->click();
    EXPECT_EQ(Text(), QStringLiteral("blue, green, red"));
    EXPECT_EQ(control.GetSelText(), QStringLiteral("red"));
    fakes.prompt.ExpectOk();
    // This button replaces all remaining matches and shows the finished-search box, which is
    // queued just before.
    dialog.findChild<QPushButton*>(QStringLiteral("btn4"))->click();
    EXPECT_EQ(Text(), QStringLiteral("blue, green, blue"));
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{QStringLiteral("Exambry has finished search.")});

    replaceWith->clear();
    QTest::keyClicks(replaceWith, QStringLiteral("violet"));
    // Escape rejects the dialog yet still hands the typed replacement back, while the owner's
    // position stays at 7.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(state.GetReplaceText(), QStringLiteral("violet")) << "Cancel hands the replacement back";
    EXPECT_EQ(state.GetPosition(), 7) << "the owner's position is not the dialog's";
}

} // namespace
