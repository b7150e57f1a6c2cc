// The rules of the Generate Test Versions dialog: its opening state, the number field and the
// up-down control, the scramble boxes, the version choice, and what Generate and Undo Generated
// write into the caller's targets after their questions.
#include "dialogs/GenerateTestVersionsForm.h"

#include "dialogs/GenerateTestVersionsDlg.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Targets {
    int count = 0;
    int questions = 0;
    int answers = 0;
};

class GenerateTestVersionsFormTest : public ::testing::Test {
protected:
    void Open(int count, int questions, int answers, bool locked = false) {
        // Copies the opening values into the fixture's own targets and hands the form their
        // addresses. The targets are declared before the form, so they outlive it. The targets and
        // the lock are set before Initialize because the opening state is read from them.
        targets = {count, questions, answers};
        form.SetResultTargets(targets.count, targets.questions, targets.answers);
        form.SetLocked(locked);
        form.Initialize();
    }

    // Questions asked by `form` in the fixture's tests are checked against this prompt. Each
    // answer is queued with ExpectOk or ExpectYesNo before the call that asks.
    testing_support::FakeServices fakes;
    Targets targets;
    CGenerateTestVersionsForm form;
};

// The opening state follows from the stored targets. A count of 2 or more selects two-or-more,
// puts the count in the number field, and mirrors the stored flags in the boxes: 26 with questions
// 0 and answers 1 opens with only answers set. A lower count opens on the single choice with "2"
// shown and both boxes set, whatever the flags. Undo is enabled for any count above 0.
TEST_F(GenerateTestVersionsFormTest, OpensFromTheTestsGenerationState) {
    const struct {
        int count, questions, answers;
        bool twoOrMore;
        const char* number;
        bool scrambleQuestions, scrambleAnswers, generated;
    } cases[] = {
        {0, 0, 0, false, "2", true, true, false}, // never generated: both boxes offered
        {1, 0, 1, false, "2", true, true, true},  // a single version
        {5, 1, 0, true, "5", true, false, true},  // five versions, questions scrambled only
        {26, 0, 1, true, "26", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Each case uses a fresh form, so Initialize runs once on targets that nothing else has
        // touched.
        CGenerateTestVersionsForm opened;
        Targets t{c.count, c.questions, c.answers};
        opened.SetResultTargets(t.count, t.questions, t.answers);
        opened.Initialize();
        EXPECT_EQ(opened.IsTwoOrMore(), c.twoOrMore);
        EXPECT_EQ(opened.VersionControlsEnabled(), c.twoOrMore);
        EXPECT_EQ(opened.NumberText(), QString::fromLatin1(c.number));
        EXPECT_EQ(opened.ScramblesQuestions(), c.scrambleQuestions);
        EXPECT_EQ(opened.ScramblesAnswers(), c.scrambleAnswers);
        EXPECT_EQ(opened.UndoEnabled(), c.generated);
    }
}

// An edit is taken only if it reads as a whole decimal number from 1 to 26, with surrounding
// blanks allowed. "0", "27", "-3", "1.5" and "0x1A" are refused. A refused edit puts back the text
// shown before it. An empty field is shown but keeps the last number, so "30" after the empty step
// reverts to "" while GetNumber stays 12.
TEST_F(GenerateTestVersionsFormTest, TheNumberFieldKeepsTheLastAcceptedNumber) {
    Open(4, 1, 1);
    // Each text typed in turn and what the field shows after it.
    const struct {
        const char* typed;
        const char* shown;
        int number;
    } steps[] = {
        {"7", "7", 7},        {"0", "7", 7},    {"27", "7", 7},    {"word", "7", 7},
        {" 12 ", " 12 ", 12}, {"-3", "12", 12}, {"", "", 12},      {"30", "", 12},
        {"1", "1", 1},        {"26", "26", 26}, {"1.5", "26", 26}, {"0x1A", "26", 26},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        EXPECT_EQ(form.EditNumber(QString::fromLatin1(step.typed)), QString::fromLatin1(step.shown));
        EXPECT_EQ(form.GetNumber(), step.number);
    }
}

// The up-down control wraps between 2 and 26. From 25, up gives 26, then 2, then 3; from 3, down
// gives 2, then 26, then 25.
TEST_F(GenerateTestVersionsFormTest, TheUpDownControlGoesRoundFrom2To26) {
    Open(25, 1, 1);
    QStringList up;
    for (int i = 0; i < 3; ++i) {
        form.StepUp();
        up << form.NumberText();
    }
    EXPECT_EQ(up, (QStringList{"26", "2", "3"}));
    QStringList down;
    for (int i = 0; i < 3; ++i) {
        form.StepDown();
        down << form.NumberText();
    }
    EXPECT_EQ(down, (QStringList{"2", "26", "25"}));
}

// A box may be cleared only while the other is set. Clearing questions works because answers is
// set. Clearing answers is then ignored because it is the only one left. The same holds the other
// way once questions is set again.
TEST_F(GenerateTestVersionsFormTest, OneScrambleBoxAlwaysStaysSet) {
    Open(3, 1, 1);
    form.SetScrambleQuestions(false);
    EXPECT_FALSE(form.ScramblesQuestions());
    form.SetScrambleAnswers(false);
    EXPECT_TRUE(form.ScramblesAnswers());
    form.SetScrambleQuestions(true);
    form.SetScrambleAnswers(false);
    EXPECT_FALSE(form.ScramblesAnswers());
    form.SetScrambleQuestions(false);
    EXPECT_TRUE(form.ScramblesQuestions());
}

// Every case opens on a never-generated form, so both boxes start set and clearing one of them is
// always allowed. Generate then writes the version count and 0 or 1 for each box. The single
// choice writes 1 version, questions 0 and answers 1, regardless of the boxes.
TEST_F(GenerateTestVersionsFormTest, GenerateWritesTheChoiceIntoTheTargets) {
    const struct {
        bool twoOrMore;
        bool questions, answers;
        Targets written;
    } cases[] = {
        {true, true, false, {6, 1, 0}},
        {true, false, true, {6, 0, 1}},
        {true, true, true, {6, 1, 1}},
        // A single version keeps the question order and records the answers as scrambled.
        {false, true, true, {1, 0, 1}},
    };
    for (const auto& c : cases) {
        // Packs the three flags into one number so each case has a distinct trace. For example,
        // two-or-more with questions only gives 4 + 2 + 0 = 6.
        SCOPED_TRACE(c.twoOrMore * 4 + c.questions * 2 + c.answers);
        CGenerateTestVersionsForm fresh;
        Targets t;
        fresh.SetResultTargets(t.count, t.questions, t.answers);
        fresh.Initialize();
        fresh.ChooseTwoOrMore();
        fresh.EditNumber(QStringLiteral("6"));
        fresh.SetScrambleQuestions(c.questions);
        fresh.SetScrambleAnswers(c.answers);
        if (!c.twoOrMore)
            fresh.ChooseSingle();
        ASSERT_EQ(fresh.Generate(), platform::IDOK);
        EXPECT_EQ(t.count, c.written.count);
        EXPECT_EQ(t.questions, c.written.questions);
        EXPECT_EQ(t.answers, c.written.answers);
    }
    // No question was asked, since no case had generated versions before.
    EXPECT_TRUE(fakes.prompt.Texts().isEmpty());
}

// Generating with an empty field shows kEnterNumber once, answered by the queued OK, and keeps the
// dialog open. Nothing is written to the targets.
TEST_F(GenerateTestVersionsFormTest, AnEmptyNumberFieldIsRefused) {
    Open(0, 0, 0);
    form.ChooseTwoOrMore();
    form.EditNumber(QString());
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Generate(), CGenerateTestVersionsForm::kStayOpen);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CGenerateTestVersionsForm::kEnterNumber});
    EXPECT_EQ(targets.count, 0);
    // The single choice brings the field back to 2.
    form.ChooseSingle();
    EXPECT_EQ(form.NumberText(), QStringLiteral("2"));
}

// Starting from 3 generated versions, StepUp makes the number 4. Generate asks
// kRegenerateQuestion: No keeps the dialog open and the count at 3, while Yes writes 4 and returns
// IDOK. Undo then asks kUndoQuestion: Yes resets count, questions and answers to 0, while No keeps
// them. Both questions have No as their default button.
TEST_F(GenerateTestVersionsFormTest, RegeneratingAndUndoingAskFirstWithNoAsTheDefault) {
    for (const int answer : {platform::IDNO, platform::IDYES}) {
        SCOPED_TRACE(answer);
        // A new FakeServices per pass, so Records holds only this pass's two questions.
        testing_support::FakeServices local;
        CGenerateTestVersionsForm generated;
        Targets t{3, 1, 1};
        generated.SetResultTargets(t.count, t.questions, t.answers);
        generated.Initialize();
        generated.StepUp();
        local.prompt.ExpectYesNo(answer);
        EXPECT_EQ(generated.Generate(),
                  answer == platform::IDYES ? platform::IDOK : CGenerateTestVersionsForm::kStayOpen);
        EXPECT_EQ(t.count, answer == platform::IDYES ? 4 : 3);
        local.prompt.ExpectYesNo(answer);
        EXPECT_EQ(generated.Undo(), answer == platform::IDYES ? CGenerateTestVersionsForm::kUndoGenerated
                                                              : CGenerateTestVersionsForm::kStayOpen);
        EXPECT_EQ(t.count, answer == platform::IDYES ? 0 : 3);
        EXPECT_EQ(t.questions + t.answers, answer == platform::IDYES ? 0 : 2);
        ASSERT_EQ(local.prompt.Records().size(), 2u);
        EXPECT_EQ(local.prompt.Records()[0].text, CGenerateTestVersionsForm::kRegenerateQuestion);
        EXPECT_EQ(local.prompt.Records()[1].text, CGenerateTestVersionsForm::kUndoQuestion);
        for (const auto& record : local.prompt.Records())
            EXPECT_EQ(record.defaultButton, platform::IDNO);
    }
}

// The locked form leaves only Undo enabled. A Generate called anyway returns kStayOpen and leaves
// the stored count of 3.
TEST_F(GenerateTestVersionsFormTest, ALockedDialogOnlyUndoesOrCancels) {
    Open(3, 1, 0, true);
    EXPECT_FALSE(form.GenerateEnabled());
    EXPECT_FALSE(form.ChoiceEnabled());
    EXPECT_FALSE(form.VersionControlsEnabled());
    EXPECT_TRUE(form.UndoEnabled());
    EXPECT_EQ(form.Generate(), CGenerateTestVersionsForm::kStayOpen);
    EXPECT_EQ(targets.count, 3);
}

// The real dialog with its widgets. The checks run from a zero-delay timer because DoModal blocks
// in its own event loop until Generate ends it.
TEST(GenerateTestVersionsDialogTest, TheControlsDriveTheFormAndGenerateEndsTheDialog) {
    testing_support::FakeServices fakes;
    Targets t;
    CGenerateTestVersionsDlg dialog;
    dialog.SetResultTargets(t.count, t.questions, t.answers);
    int result = -1;
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto* several = dialog.findChild<QRadioButton*>(QStringLiteral("radio859"));
        auto* number = dialog.findChild<QLineEdit*>(QStringLiteral("edit806"));
        auto* undo = dialog.findChild<QPushButton*>(QStringLiteral("btn14"));
        // With nothing generated, the dialog opens on the single choice, so the number field and
        // Undo are disabled.
        EXPECT_FALSE(number->isEnabled());
        EXPECT_FALSE(undo->isEnabled());
        QTest::mouseClick(several, Qt::LeftButton);
        ASSERT_TRUE(number->isEnabled());
        number->selectAll();
        // Typing "27" over the selection: "2" is taken, then "27" is refused, so the field keeps
        // "2".
        QTest::keyClicks(number, QStringLiteral("27"));
        EXPECT_EQ(number->text(), QStringLiteral("2"));
        // Stepping down from 2 wraps to 26.
        QTest::mouseClick(dialog.findChild<QToolButton*>(QStringLiteral("btn1703down")), Qt::LeftButton);
        EXPECT_EQ(number->text(), QStringLiteral("26"));
        // Clears one scramble box. The written flags (questions 0, answers 1) show it is the
        // question box.
        QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("check1704")), Qt::LeftButton);
        // Generate asks nothing, since no versions existed, and ends the dialog with IDOK, writing
        // 26 versions.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    });
    result = dialog.DoModal();
    EXPECT_EQ(result, platform::IDOK);
    EXPECT_EQ(t.count, 26);
    EXPECT_EQ(t.questions, 0);
    EXPECT_EQ(t.answers, 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Generate Test Versions"));
}

} // namespace
