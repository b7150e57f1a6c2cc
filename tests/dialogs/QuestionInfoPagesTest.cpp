// The Keyword, Score, Item Analysis and Response Frequencies tabs of the question editor and the
// More Response Frequencies dialog, driven through their widgets as a user would.
#include "dialogs/QuestionInfoPages.h"

#include "dialogs/EditorText.h"
#include "dialogs/KeywordPage.h"
#include "dialogs/ResponseFrequencyMoreDlg.h"
#include "dialogs/ResponseFrequencyPage.h"
#include "dialogs/ScorePage.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "richtext/RichTextEx.h"
#include "tests/dialogs/RecordingSheet.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using dialogs_testing::RecordingSheet;
using testing_support::FakeServices;

// Looks up a child widget by its object name. If none is found, it records a test failure naming
// the widget but still returns null.
template <typename T>
T* Find(QWidget* page, const QString& name) {
    T* child = page->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

// The context points at the fixture's own members, so every page a test opens reads and writes
// this question, pack, levels and sheet.
class PageTest : public ::testing::Test {
protected:
    PageTest() {
        context.question = &question;
        context.keywordPack = &pack;
        context.levels = &levels;
        context.sheet = &sheet;
    }
    // Builds a page the way the sheet does, shows it and opens its tab.
    std::unique_ptr<IQuestionPage> Open(const QuestionPageFactory& factory) {
        // Builds the page under the host the way the sheet does. It loads the page before showing
        // it, and activates it only once it is shown.
        std::unique_ptr<IQuestionPage> page = factory(context, &host);
        page->LoadFromQuestion();
        page->Widget()->show();
        host.show();
        page->Activate();
        return page;
    }
    FakeServices fakes;
    CQuestion question{kMultipleChoiceType};
    CKeywordPack pack;
    CDifficultyDiscriminationLevels levels;
    RecordingSheet sheet;
    QuestionPageContext context;
    QWidget host;
    // Built with true; the test that builds with false gets the page of a question shown from a
    // test.
    QuestionPageFactories factories = MakeQuestionInfoPageFactories(true);
};

// Drives the Keyword tab through its widgets for category 2, labelled Topic, whose stored index 7
// is Plants.
TEST_F(PageTest, TheKeywordPageStoresTheChosenKeywordsAndTheReference) {
    for (const auto& [index, name] :
         {std::pair{0, "<None>"}, std::pair{4, "Cells"}, std::pair{7, "Plants"}}) {
        auto keyword = std::make_unique<CKeyword>();
        keyword->text = QString::fromLatin1(name);
        keyword->index = index;
        pack.Add(2, std::move(keyword));
    }
    pack.SetLabel(2, QStringLiteral("Topic"));
    question.SetKeywordIndex(2, 7);
    std::unique_ptr<IQuestionPage> page = Open(factories.keyword);
    QWidget* widget = page->Widget();
    EXPECT_EQ(page->Caption(), QStringLiteral("Keyword"));
    EXPECT_EQ(Find<QLabel>(widget, QStringLiteral("static3202"))->text(), QStringLiteral("Topic:"));
    auto* topic = Find<QComboBox>(widget, QStringLiteral("combo302"));
    EXPECT_EQ(topic->currentText(), QStringLiteral("Plants"));
    auto* reference = Find<CRichTextEx>(widget, QStringLiteral("rich3211"));
    // Opening the page attaches its rich text editor to the sheet exactly once, with the help ids
    // recorded alongside it.
    ASSERT_EQ(sheet.attached.size(), 1u);
    EXPECT_EQ(sheet.attached[0].editor, reference);
    EXPECT_EQ(sheet.attached[0].helpDialog, 401);
    EXPECT_EQ(sheet.attached[0].helpControl, 3211);
    EXPECT_EQ(sheet.active, reference) << "the opened page makes its editor the active one";

    // Position 1 in the box is Cells, whose index is 4.
    topic->setCurrentIndex(1);
    reference->setFocus();
    QTest::keyClicks(reference, QStringLiteral("Chapter 4"));
    EXPECT_EQ(question.GetKeywordIndex(2), 7) << "nothing is written before OK";
    ASSERT_EQ(page->SaveToQuestion(), 1);
    EXPECT_EQ(question.GetKeywordIndex(2), 4);
    EXPECT_TRUE(question.GetReference().contains(QStringLiteral("Chapter 4")));
    // The stored reference equals its own storable form, so a second conversion would change
    // nothing.
    EXPECT_EQ(question.GetReference(), GetStorableRtf(question.GetReference())) << "stored in storable form";

    // The Keyword List command: the boxes take the edited pack and keep the choice.
    page->KeepKeywordSelections();
    CKeywordPack edited;
    for (const auto& [index, name] :
         {std::pair{0, "<None>"}, std::pair{9, "Animals"}, std::pair{4, "Cells"}}) {
        auto keyword = std::make_unique<CKeyword>();
        keyword->text = QString::fromLatin1(name);
        keyword->index = index;
        edited.Add(2, std::move(keyword));
    }
    page->SetKeywordPack(&edited);
    EXPECT_EQ(topic->count(), 3);
    // Cells (index 4) now sits at position 2, after Animals, and is still the one shown.
    EXPECT_EQ(topic->currentText(), QStringLiteral("Cells"));
}

// Drives the Score tab: typed points and penalty, the score-mode radio buttons, and a save refused
// for a value beyond the range.
TEST_F(PageTest, TheScorePageTakesTypedPointsAndTheScoreMode) {
    question.SetPoints(1.0f);
    std::unique_ptr<IQuestionPage> page = Open(factories.score);
    QWidget* widget = page->Widget();
    auto* points = Find<QLineEdit>(widget, QStringLiteral("edit1710"));
    auto* penalty = Find<QLineEdit>(widget, QStringLiteral("edit1713"));
    EXPECT_EQ(Find<QLabel>(widget, QStringLiteral("static852"))->text(), QStringLiteral("Multiple Choice"));
    EXPECT_TRUE(Find<QRadioButton>(widget, QStringLiteral("radio3607"))->isChecked());
    // A question that was never used has no Protected button.
    EXPECT_FALSE(Find<QPushButton>(widget, QStringLiteral("btn1037"))->isVisible());

    points->selectAll();
    // Typing "." over the selected text turns it into "0.", as CheckNumberText does.
    QTest::keyClick(points, Qt::Key_Period);
    EXPECT_EQ(points->text(), QStringLiteral("0."));
    QTest::keyClicks(points, QStringLiteral("5"));
    EXPECT_EQ(points->text(), QStringLiteral("0.5"));
    // Erasing the whole field raises the not-a-number box, which the queued OK answers.
    fakes.prompt.ExpectOk();
    points->selectAll();
    QTest::keyClick(points, Qt::Key_Backspace);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CScorePageForm::kNotANumberMessage});
    QTest::keyClicks(points, QStringLiteral("2.345"));
    penalty->selectAll();
    QTest::keyClicks(penalty, QStringLiteral("1"));
    // The typed 2.345 is rounded to 2.35 on save.
    ASSERT_EQ(page->SaveToQuestion(), 1);
    EXPECT_FLOAT_EQ(question.GetPoints(), 2.35f);
    EXPECT_FLOAT_EQ(question.GetPenalty(), 1.0f);

    // Clicking this radio selects Pilot, which zeroes and disables the points field.
    QTest::mouseClick(Find<QRadioButton>(widget, QStringLiteral("radio3605")), Qt::LeftButton);
    EXPECT_FALSE(points->isEnabled());
    EXPECT_EQ(points->text(), QStringLiteral("0"));
    ASSERT_EQ(page->SaveToQuestion(), 1);
    EXPECT_EQ(question.GetScoreMode(), kScoreModePilot);
    EXPECT_EQ(question.GetPoints(), 0.0f);

    // A value beyond the range keeps the sheet open.
    QTest::mouseClick(Find<QRadioButton>(widget, QStringLiteral("radio3606")), Qt::LeftButton);
    fakes.prompt.AllowOkBoxes();
    points->selectAll();
    // Typing 150 raises the range box while typing and again on OK, so AllowOkBoxes lets both be
    // answered.
    QTest::keyClicks(points, QStringLiteral("150"));
    EXPECT_EQ(page->SaveToQuestion(), 0);
    // The refused save wrote nothing, so the mode stays Pilot from the earlier save.
    EXPECT_EQ(question.GetScoreMode(), kScoreModePilot);
}

// The question has been used, so the Protected button is shown. Confirming with Yes unprotects it
// and enables the sheet's OK.
TEST_F(PageTest, TheProtectedButtonOfAUsedQuestionGatesOk) {
    question.SetDateLastUsed(QStringLiteral("05/06/21 09:00:00"));
    std::unique_ptr<IQuestionPage> page = Open(factories.score);
    auto* button = Find<QPushButton>(page->Widget(), QStringLiteral("btn1037"));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Protected"));
    fakes.prompt.ExpectYesNo(platform::IDYES);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), QStringLiteral("Unprotected"));
    EXPECT_EQ(sheet.okCalls, std::vector<bool>{true});
}

TEST_F(PageTest, AQuestionShownFromATestHasNoProtectedButton) {
    question.SetDateLastUsed(QStringLiteral("05/06/21 09:00:00"));
    // Factories built with false give the Score page the from-test notice instead of the Protected
    // button.
    const QuestionPageFactories fromTest = MakeQuestionInfoPageFactories(false);
    std::unique_ptr<IQuestionPage> page = Open(fromTest.score);
    EXPECT_FALSE(Find<QPushButton>(page->Widget(), QStringLiteral("btn1037"))->isVisible());
    auto* notice = Find<QLabel>(page->Widget(), QStringLiteral("static1268"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("Test question can be edited in item bank only."));
}

// Drives the Item Analysis tab of a three-pair Matching question through its row spin buttons.
TEST_F(PageTest, TheItemAnalysisPageStepsThroughTheRowsOfAMatchingQuestion) {
    CQuestion matching(kMatchingType);
    matching.CreateMatchingTables();
    matching.SetPairCount(3);
    matching.MatchingStatistics()->lastStudents = {12, 4, 8};
    matching.MatchingStatistics()->lastCorrect = {9, 1, 2};
    context.question = &matching;
    std::unique_ptr<IQuestionPage> page = Open(factories.itemAnalysis);
    QWidget* widget = page->Widget();
    auto* row = Find<QLineEdit>(widget, QStringLiteral("edit808"));
    auto* students = Find<QLineEdit>(widget, QStringLiteral("edit3502"));
    auto* difficulty = Find<QLineEdit>(widget, QStringLiteral("edit3503"));
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(row->text(), QStringLiteral("1"));
    EXPECT_EQ(students->text(), QStringLiteral("12"));
    // Row 1 shows 9/12 = 75.
    EXPECT_EQ(difficulty->text(), QStringLiteral("75"));
    // The down button wraps from row 1 to row 3, which shows 2/8 = 25.
    QTest::mouseClick(Find<QToolButton>(widget, QStringLiteral("spin954Down")), Qt::LeftButton);
    EXPECT_EQ(row->text(), QStringLiteral("3"));
    EXPECT_EQ(difficulty->text(), QStringLiteral("25"));
    QTest::mouseClick(Find<QToolButton>(widget, QStringLiteral("spin954Up")), Qt::LeftButton);
    EXPECT_EQ(row->text(), QStringLiteral("1"));
    // The page holds nothing to store, yet its save still reports 1.
    EXPECT_EQ(page->SaveToQuestion(), 1);
}

TEST_F(PageTest, TheResponseFrequencyPageOfATrueFalseQuestionShowsTwoChoices) {
    CQuestion trueFalse(kTrueFalseType);
    trueFalse.Statistics().lastStudents = 4;
    trueFalse.LetterFrequencies().current = {3, 1};
    context.question = &trueFalse;
    std::unique_ptr<IQuestionPage> page = Open(factories.responseFrequency);
    QWidget* widget = page->Widget();
    // The two shares are 3/4 and 1/4 of the 4 last students.
    EXPECT_EQ(Find<QLineEdit>(widget, QStringLiteral("edit3404"))->text(), QStringLiteral("75"));
    EXPECT_EQ(Find<QLineEdit>(widget, QStringLiteral("edit3405"))->text(), QStringLiteral("25"));
    // A True/False question hides the third choice's field, the More button and the row field.
    EXPECT_FALSE(Find<QLineEdit>(widget, QStringLiteral("edit3406"))->isVisible());
    EXPECT_FALSE(Find<QLabel>(widget, QStringLiteral("static970"))->isVisible());
    EXPECT_FALSE(Find<QPushButton>(widget, QStringLiteral("btn3401"))->isVisible());
    EXPECT_FALSE(Find<QLineEdit>(widget, QStringLiteral("edit808"))->isVisible());
}

// The More button passes the question and the row to a runner, which the test replaces so that
// nothing opens.
TEST_F(PageTest, MoreOpensTheListForTheQuestionAndThePagesRow) {
    question.SetChoiceCount(6);
    question.Statistics().lastStudents = 10;
    question.LetterFrequencies().current[5] = 4;
    std::unique_ptr<IQuestionPage> page = Open(factories.responseFrequency);
    auto* frequencies = static_cast<CResponseFrequencyPage*>(page.get());
    CQuestion* shown = nullptr;
    int shownRow = -1;
    frequencies->SetMoreRunner([&](CQuestion* q, int row) {
        shown = q;
        shownRow = row;
    });
    QTest::mouseClick(Find<QPushButton>(page->Widget(), QStringLiteral("btn3401")), Qt::LeftButton);
    EXPECT_EQ(shown, &question);
    // The page passes row 1 for this multiple choice question.
    EXPECT_EQ(shownRow, 1);

    CResponseFrequencyMoreDlg dialog;
    dialog.SetQuestion(&question, 1);
    dialog.ShowValues();
    auto* list = Find<QTableWidget>(&dialog, QStringLiteral("list1031"));
    // One list row for each of the 6 choices.
    ASSERT_EQ(list->rowCount(), 6);
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), QStringLiteral("Cumulative"));
    EXPECT_EQ(list->columnWidth(0), 70);
    EXPECT_EQ(list->item(5, 0)->text(), QStringLiteral("F"));
    // Choice F is 4/10 = 40.00 for the last analysis. The cumulative share is 0.00 because no
    // all-time students were set.
    EXPECT_EQ(list->item(5, 1)->text(), QStringLiteral("40.00"));
    EXPECT_EQ(list->item(5, 2)->text(), QStringLiteral("0.00"));
    // This button closes the dialog as rejected.
    QTest::mouseClick(Find<QPushButton>(&dialog, QStringLiteral("btn2")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Checks each of the four tabs the same way: the page must be its own widget, have the tab widget
// as its parent, and be deleted along with it.
TEST_F(PageTest, EveryPageIsItsOwnWidgetAndBelongsToTheTabWidget) {
    for (const QuestionPageFactory& factory :
         {factories.score, factories.keyword, factories.itemAnalysis, factories.responseFrequency}) {
        auto tabs = std::make_unique<QWidget>();
        // The page is released from its unique_ptr, so only its parent widget owns it.
        IQuestionPage* page = factory(context, tabs.get()).release();
        QPointer<QWidget> widget = page->Widget();
        EXPECT_EQ(dynamic_cast<QWidget*>(page), widget.data()) << page->Caption().toStdString();
        EXPECT_EQ(widget->parentWidget(), tabs.get());
        tabs.reset();
        // Deleting the parent deletes the page, so the QPointer becomes null.
        EXPECT_TRUE(widget.isNull()) << "the tab widget deletes the page";
    }
}

} // namespace
