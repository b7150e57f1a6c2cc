// The question editor's widgets offscreen: typing into the sheet and into each answer page and
// dialog, OK refusals that leave the question as it was, and Cancel.
#include "dialogs/AnswerPages.h"
#include "dialogs/ChoiceEditorDialogs.h"
#include "dialogs/EditorCommands.h"
#include "dialogs/MatchingPage.h"
#include "dialogs/MultipleChoiceAnswerForm.h"
#include "dialogs/PropertySheetQuestionEdit.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "tests/dialogs/QuestionDialogsWidgetTest.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace question_editor_testing;

// A page standing in for the pages built elsewhere (Score, Keyword, ...).
class StandInPage final : public QWidget, public IQuestionPage {
public:
    // A minimal page. It reports itself created only once Activate runs, so tests can see which
    // pages the sheet has activated.
    StandInPage(QuestionPageKind kind, QString caption, QWidget* parent)
        : QWidget(parent), kind_(kind), caption_(std::move(caption)) {}
    QuestionPageKind Kind() const override { return kind_; }
    QString Caption() const override { return caption_; }
    int DialogId() const override { return 0; }
    QWidget* Widget() override { return this; }
    void LoadFromQuestion() override {}
    // This is the only place created_ changes, so IsCreated shows whether the sheet ever activated
    // this page.
    void Activate() override { created_ = true; }
    bool IsCreated() const override { return created_; }
    // Always returns 1, the value the forms' Accept returns when it succeeds.
    int SaveToQuestion() override { return 1; }

private:
    QuestionPageKind kind_;
    QString caption_;
    bool created_ = false;
};

QuestionPageFactories StandIns() {
    // make returns a factory that captures the kind and the caption pointer by value. The callers
    // pass string literals, so the pointer stays valid for as long as the factory lives.
    const auto make = [](QuestionPageKind kind, const char* caption) {
        return
            [kind, caption](const QuestionPageContext&, QWidget* parent) -> std::unique_ptr<IQuestionPage> {
                return std::make_unique<StandInPage>(kind, QString::fromLatin1(caption), parent);
            };
    };
    QuestionPageFactories factories;
    factories.score = make(QuestionPageKind::Score, "Score");
    factories.keyword = make(QuestionPageKind::Keyword, "Keyword");
    factories.itemAnalysis = make(QuestionPageKind::ItemAnalysis, "Item Analysis");
    factories.responseFrequency = make(QuestionPageKind::ResponseFrequency, "Response Frequencies");
    return factories;
}

class QuestionSheetWidgetTest : public ::testing::Test {
protected:
    // Fills QuestionSheetInputs from the question, the fixture's list and folder, and an optional
    // lastPage pointer. The caption comes from the question's type with both flags false. The
    // sheet is shown, and the returned pointer owns it until the test ends.
    std::unique_ptr<CPropertySheetQuestionEdit> Open(CQuestion& question, int* lastPage = nullptr,
                                                     QuestionPageFactories factories = {}) {
        QuestionSheetInputs inputs;
        inputs.question = &question;
        inputs.questions = &list;
        inputs.lastPage = lastPage;
        // The folder is read when Open runs, so a test must set it before opening a sheet.
        inputs.multimediaFolder = multimediaFolder;
        inputs.factories = std::move(factories);
        inputs.caption = CQuestionSheetForm::Caption(question.GetType(), false, false);
        auto sheet = std::make_unique<CPropertySheetQuestionEdit>(std::move(inputs));
        sheet->show();
        return sheet;
    }
    // Pressing btn1 leads to acceptance or, when a check fails, to a refusal box with the sheet
    // still open.
    static void ClickOk(QDialog& dialog) { Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click(); }

    testing_support::FakeServices fakes;
    CQuestionArray list;
    QString multimediaFolder;
};

// Answer 1 shows radio1752 checked. Choosing radio1753 stores answer 2.
TEST_F(QuestionSheetWidgetTest, TrueFalseQuestionTypedAndSaved) {
    CQuestion question(kTrueFalseType);
    question.SetAnswer(1);
    auto sheet = Open(question);
    auto* textA = Control<CRichTextEx>(sheet.get(), QStringLiteral("edit1702"));
    EXPECT_EQ(textA->GetPlainText().trimmed(), QStringLiteral("True"));
    EXPECT_TRUE(Control<QRadioButton>(sheet.get(), QStringLiteral("radio1752"))->isChecked());
    EXPECT_EQ(sheet->findChild<QTabWidget*>()->tabText(0), QStringLiteral("Answer"));

    QTest::keyClicks(Control<QLineEdit>(sheet.get(), QStringLiteral("edit131")), QStringLiteral("Capitals"));
    auto* text = Control<CRichTextEx>(sheet.get(), QStringLiteral("edit3209"));
    // No rich text has been activated yet.
    EXPECT_EQ(sheet->Commands().ActiveEditor(), nullptr);
    QTest::keyClick(Control<QLineEdit>(sheet.get(), QStringLiteral("edit131")), Qt::Key_Tab);
    // Lets the focus change from the Tab key be delivered before the active editor is checked.
    QApplication::processEvents();
    EXPECT_EQ(sheet->Commands().ActiveEditor(), text) << "Tab out of the name activates the question text";
    TypeInto(text, QStringLiteral("Paris is the capital"));
    QTest::keyClick(text, Qt::Key_Return);
    TypeInto(text, QStringLiteral("of France."));
    EXPECT_TRUE(sheet->isVisible()) << "Enter in a rich text never presses OK";
    EXPECT_EQ(sheet->Commands().ActiveEditor(), text);
    // The Return keystroke becomes a CRLF pair in the plain text.
    EXPECT_EQ(text->GetPlainText(), QStringLiteral("Paris is the capital\r\nof France."));

    Control<QRadioButton>(sheet.get(), QStringLiteral("radio1753"))->click();
    TypeInto(Control<CRichTextEx>(sheet.get(), QStringLiteral("edit3210")), QStringLiteral("Look it up"));
    // The choice count is cleared before OK, so the 2 checked afterwards can only have been
    // written by OK.
    question.SetChoiceCount(0);
    ClickOk(*sheet);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(question.GetName(), QStringLiteral("Capitals"));
    EXPECT_EQ(question.GetAnswer(), 2);
    EXPECT_EQ(question.GetChoiceCount(), 2);
    EXPECT_TRUE(question.GetText().contains(QStringLiteral("of France.")));
    EXPECT_TRUE(question.GetExplanation().contains(QStringLiteral("Look it up")));
    // No message box of any kind appeared during the whole run.
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// A name of spaces is refused, then an empty question text is refused. After that, Cancel discards
// every change, including the protection set on the working copy.
TEST_F(QuestionSheetWidgetTest, RefusedOkAndCancelLeaveTheQuestionAsItWas) {
    CQuestion question(kFillInType);
    question.SetName(QStringLiteral("Old"));
    question.SetText(QStringLiteral("{\\rtf1\\ansi stored}"));
    question.SetExplanation(QStringLiteral("{\\rtf1\\ansi answer}"));
    int lastPage = 0;
    auto sheet = Open(question, &lastPage);
    auto* name = Control<QLineEdit>(sheet.get(), QStringLiteral("edit131"));
    EXPECT_EQ(name->text(), QStringLiteral("Old"));
    EXPECT_EQ(name->maxLength(), 20);

    // Clearing and typing three spaces checks that a name made only of whitespace counts as empty.
    name->clear();
    QTest::keyClicks(name, QStringLiteral("   "));
    fakes.prompt.ExpectOk();
    ClickOk(*sheet);
    EXPECT_TRUE(sheet->isVisible());

    // Typing appends to the three spaces, giving "   New name". This passes the name check, so the
    // second refusal can only come from the emptied question text.
    QTest::keyClicks(name, QStringLiteral("New name"));
    auto* text = Control<CRichTextEx>(sheet.get(), QStringLiteral("edit3209"));
    text->SetRTF(QString());
    TypeInto(Control<CRichTextEx>(sheet.get(), QStringLiteral("edit3210")), QStringLiteral(" changed"));
    fakes.prompt.ExpectOk();
    ClickOk(*sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{CQuestionSheetForm::kNameEmptyMessage,
                                                 CQuestionSheetForm::kQuestionEmptyMessage}));

    // The btn710 action marks the working copy as protected while the question itself stays
    // unprotected.
    sheet->findChild<QAction*>(QStringLiteral("btn710"))->trigger();
    EXPECT_TRUE(sheet->Form().Working().IsProtected());
    Control<QPushButton>(sheet.get(), QStringLiteral("btn2"))->click();
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(question.GetName(), QStringLiteral("Old"));
    EXPECT_EQ(question.GetText(), QStringLiteral("{\\rtf1\\ansi stored}"));
    EXPECT_EQ(question.GetExplanation(), QStringLiteral("{\\rtf1\\ansi answer}"));
    // The protection was set only on the working copy and never reached the question.
    EXPECT_FALSE(question.IsProtected());
}

// An essay gets three tabs and a true/false question five. The true/false sheet opens on the
// remembered index. Only the active page and the Answer page are activated at first, other pages
// are activated when their tab is selected, and Cancel writes the current index back.
TEST_F(QuestionSheetWidgetTest, TabsFollowTheTypeAndTheRememberedPage) {
    CQuestion essay(kEssayProblemType);
    auto essaySheet = Open(essay, nullptr, StandIns());
    auto* essayTabs = essaySheet->findChild<QTabWidget*>(QStringLiteral("tab12320"));
    ASSERT_EQ(essayTabs->count(), 3);
    EXPECT_EQ(essayTabs->tabText(2), QStringLiteral("Keyword"));

    CQuestion trueFalse(kTrueFalseType);
    int lastPage = 2;
    auto sheet = Open(trueFalse, &lastPage, StandIns());
    auto* tabs = sheet->findChild<QTabWidget*>(QStringLiteral("tab12320"));
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(4), QStringLiteral("Response Frequencies"));
    EXPECT_EQ(tabs->currentIndex(), 2);
    // lastPage 2 opens the Keyword tab, so that page is activated, and the Answer page is built as
    // well. Score waits until its tab is selected.
    EXPECT_TRUE(sheet->Page(QuestionPageKind::Keyword)->IsCreated());
    EXPECT_TRUE(sheet->Page(QuestionPageKind::Answer)->IsCreated());
    EXPECT_FALSE(sheet->Page(QuestionPageKind::Score)->IsCreated());
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(sheet->Page(QuestionPageKind::Score)->IsCreated());
    sheet->EnableOk(false);
    EXPECT_FALSE(Control<QPushButton>(sheet.get(), QStringLiteral("btn1"))->isEnabled());
    Control<QPushButton>(sheet.get(), QStringLiteral("btn2"))->click();
    // The index is written back on Cancel as well, after the tab was moved to 1.
    EXPECT_EQ(lastPage, 1);

    // A page the sheet does not have leaves the first one active; a used question starts with OK off.
    lastPage = 9;
    // Once a last-used date is set, the sheet opens with btn1 disabled.
    trueFalse.SetDateLastUsed(QStringLiteral("01/02/03 04:05:06"));
    auto used = Open(trueFalse, &lastPage, StandIns());
    // Index 9 is beyond the five tabs, so the first tab is chosen.
    EXPECT_EQ(used->findChild<QTabWidget*>()->currentIndex(), 0);
    EXPECT_FALSE(Control<QPushButton>(used.get(), QStringLiteral("btn1"))->isEnabled());
}

// At secondary access the btn710 and cmd32830 actions are never created. The formatting actions
// stay disabled until an editor is activated.
TEST_F(QuestionSheetWidgetTest, SecondaryUserHasNoLockAndTheToolbarWakesWithAnEditor) {
    CQuestion question(kTrueFalseType);
    question.SetAccessState(kSecondaryAccess);
    auto sheet = Open(question);
    EXPECT_EQ(sheet->findChild<QAction*>(QStringLiteral("btn710")), nullptr);
    EXPECT_EQ(sheet->findChild<QAction*>(QStringLiteral("cmd32830")), nullptr);
    EXPECT_FALSE(sheet->findChild<QAction*>(QStringLiteral("cmd32907"))->isEnabled());
    auto* bold = sheet->findChild<QAction*>(QStringLiteral("btn701"));
    EXPECT_FALSE(bold->isEnabled());
    EXPECT_FALSE(sheet->findChild<QAction*>(QStringLiteral("cmd57636"))->isEnabled());

    auto* textA = Control<CRichTextEx>(sheet.get(), QStringLiteral("edit1702"));
    textA->setFocus();
    QApplication::processEvents();
    sheet->Commands().Activate(textA);
    EXPECT_TRUE(bold->isEnabled());
    EXPECT_TRUE(sheet->findChild<QAction*>(QStringLiteral("cmd57636"))->isEnabled());
    // Selecting the whole text lets the bold action apply to all of it, which then shows as \b in
    // the RTF.
    textA->SetSel(0, -1);
    bold->trigger();
    EXPECT_TRUE(textA->GetRTF().contains(QStringLiteral("\\b")));
    // The focus leaving for OK puts the toolbar to sleep.
    sheet->Commands().OnRichTextKillFocus(textA, Control<QPushButton>(sheet.get(), QStringLiteral("btn1")));
    EXPECT_FALSE(bold->isEnabled());
    // The toolbar is woken again so the font-name exception is tested from an active state.
    sheet->Commands().Activate(textA);
    sheet->Commands().OnRichTextKillFocus(textA, sheet->ToolBar()->FontNameBox());
    EXPECT_TRUE(bold->isEnabled()) << "the font-name box keeps it alive";
}

// Checks the choice edits on the sheet, then the More dialog adding a third choice marked correct.
// When OK succeeds, the answer holds only that mark plus kNoSeparatorFlag, because check831 was
// cleared. The option is 2 after radio1005.
TEST_F(QuestionSheetWidgetTest, MultipleChoiceChoicesTypedAndAddedThroughMore) {
    CQuestion question(kMultipleChoiceType);
    question.AnswersList() = {QStringLiteral("{\\rtf1\\ansi red}"), QStringLiteral("{\\rtf1\\ansi blue}")};
    question.SetChoiceCount(2);
    question.SetAnswer(1);
    auto sheet = Open(question);
    EXPECT_EQ(Control<CRichTextEx>(sheet.get(), QStringLiteral("edit1502"))->GetPlainText(),
              QStringLiteral("blue"));
    EXPECT_TRUE(Control<QCheckBox>(sheet.get(), QStringLiteral("check831"))->isChecked());
    QTest::keyClicks(Control<QLineEdit>(sheet.get(), QStringLiteral("edit131")), QStringLiteral("Colours"));
    TypeInto(Control<CRichTextEx>(sheet.get(), QStringLiteral("edit3209")), QStringLiteral("Which is warm?"));

    // A gap is refused.
    TypeInto(Control<CRichTextEx>(sheet.get(), QStringLiteral("edit1506")), QStringLiteral("green"));
    fakes.prompt.ExpectOk();
    ClickOk(*sheet);
    EXPECT_TRUE(sheet->isVisible());
    // The edit is cleared again so the gap no longer blocks a later OK.
    Control<CRichTextEx>(sheet.get(), QStringLiteral("edit1506"))->SetRTF(QString());

    // More...: a third choice added in the Edit Multiple Choice dialog and marked correct.
    AnswerNextModal(QStringLiteral("dialog139"), [](QDialog& more) {
        AnswerNextModal(QStringLiteral("dialog417"), [](QDialog& edit) {
            // Two choices exist, so the next one is labelled C.
            EXPECT_EQ(Control<QLabel>(&edit, QStringLiteral("static941"))->text(),
                      QStringLiteral("Choice C:"));
            TypeInto(Control<CRichTextEx>(&edit, QStringLiteral("edit930")), QStringLiteral("yellow"));
            Control<QCheckBox>(&edit, QStringLiteral("check945"))->setChecked(true);
            // Pressing OK in the edit dialog opens another one for the next choice. That one is
            // cancelled to stop adding.
            AnswerNextModal(QStringLiteral("dialog417"), [](QDialog& next) {
                Control<QPushButton>(&next, QStringLiteral("btn2"))->click();
            });
            Control<QPushButton>(&edit, QStringLiteral("btn1"))->click();
        });
        // btn1715 opens the edit dialog. After it closes, the list holds the new third choice.
        Control<QPushButton>(&more, QStringLiteral("btn1715"))->click();
        EXPECT_EQ(Control<QListWidget>(&more, QStringLiteral("list700"))->count(), 3);
        Control<QPushButton>(&more, QStringLiteral("btn1"))->click();
    });
    // btn3621 on the sheet opens the More dialog.
    Control<QPushButton>(sheet.get(), QStringLiteral("btn3621"))->click();
    EXPECT_EQ(Control<CRichTextEx>(sheet.get(), QStringLiteral("edit1505"))->GetPlainText(),
              QStringLiteral("yellow"));
    EXPECT_TRUE(Control<QCheckBox>(sheet.get(), QStringLiteral("check833"))->isChecked());

    Control<QCheckBox>(sheet.get(), QStringLiteral("check831"))->setChecked(false);
    Control<QRadioButton>(sheet.get(), QStringLiteral("radio1005"))->click();
    ClickOk(*sheet);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(question.GetChoiceCount(), 3);
    EXPECT_TRUE(question.AnswersList().at(2).contains(QStringLiteral("yellow")));
    // Only the third choice's bit, 0x4, is left, because check831 was cleared before OK.
    EXPECT_EQ(static_cast<AnswerLetterSet>(question.GetAnswer()), 0x4u | kNoSeparatorFlag);
    EXPECT_EQ(question.GetOption(), 2);
    // Across the whole test, only the box for the earlier gap appeared.
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CMultipleChoiceAnswerForm::kNotConsecutiveMessage});
}

// Pairs are added through repeated Matching Item dialogs. A first OK is refused with too few pairs
// and writes nothing. A further pair is then inserted, and OK stores three stimuli and three
// responses.
TEST_F(QuestionSheetWidgetTest, MatchingRowsAddedThroughTheMatchingItemDialog) {
    CQuestion question(kMatchingType);
    auto sheet = Open(question);
    EXPECT_EQ(Control<CRichTextEx>(sheet.get(), QStringLiteral("edit3209"))->GetPlainText().trimmed(),
              CQuestionSheetForm::kMatchingInstruction);
    QTest::keyClicks(Control<QLineEdit>(sheet.get(), QStringLiteral("edit131")), QStringLiteral("Rivers"));
    auto* stimuli = Control<QTreeWidget>(sheet.get(), QStringLiteral("list1401"));
    auto* responses = Control<QTreeWidget>(sheet.get(), QStringLiteral("list3604"));
    auto* ins = Control<QPushButton>(sheet.get(), QStringLiteral("btn1336"));
    // btn1341 starts disabled while the list has no rows.
    EXPECT_FALSE(Control<QPushButton>(sheet.get(), QStringLiteral("btn1341"))->isEnabled());
    const QString heading = responses->headerItem()->text(0);
    // The response column is wider than its heading text.
    EXPECT_GT(responses->columnWidth(0), responses->header()->fontMetrics().horizontalAdvance(heading));

    // Builds a handler that types a stimulus and a response into the item dialog and presses its
    // OK.
    const auto pair = [](const QString& stimulus, const QString& response) {
        return [stimulus, response](QDialog& item) {
            TypeInto(Control<CRichTextEx>(&item, QStringLiteral("edit2076")), stimulus);
            TypeInto(Control<CRichTextEx>(&item, QStringLiteral("edit2077")), response);
            Control<QPushButton>(&item, QStringLiteral("btn1"))->click();
        };
    };
    // Ins asks for one pair after another; from the second dialog on, the pairs added are in the
    // lists behind it, and the dialog says so and offers Close.
    const auto cancelButton = [](QDialog& item) {
        return item.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    };
    // The first dialog shows no hint, and its button is still labelled Cancel.
    AnswerNextModal(QStringLiteral("dialog143"), [&](QDialog& item) {
        EXPECT_FALSE(Control<QLabel>(&item, QStringLiteral("staticHint"))->isVisible());
        EXPECT_EQ(cancelButton(item)->text(), QStringLiteral("Cancel"));
        AnswerNextModal(QStringLiteral("dialog143"), [&](QDialog& second) {
            EXPECT_EQ(stimuli->topLevelItemCount(), 1);
            auto* hint = Control<QLabel>(&second, QStringLiteral("staticHint"));
            EXPECT_TRUE(hint->isVisible());
            EXPECT_TRUE(hint->text().startsWith(QStringLiteral("1 pair added")));
            EXPECT_EQ(cancelButton(second)->text(), QStringLiteral("Close"));
            AnswerNextModal(QStringLiteral("dialog143"), [&](QDialog& third) {
                EXPECT_TRUE(Control<QLabel>(&third, QStringLiteral("staticHint"))
                                ->text()
                                .startsWith(QStringLiteral("2 pairs added")));
                cancelButton(third)->click();
            });
            // The second pair has an empty stimulus and only the response Peru.
            pair(QString(), QStringLiteral("Peru"))(second);
        });
        // The line break typed in "Nile\rlong" shows in the list as two spaces, giving "1. Nile
        // long".
        pair(QStringLiteral("Nile\rlong"), QStringLiteral("Egypt"))(item);
    });
    // One click runs all three nested dialogs: two pairs are added and the third dialog is closed.
    ins->click();
    ASSERT_EQ(stimuli->topLevelItemCount(), 2);
    EXPECT_EQ(stimuli->topLevelItem(0)->text(0), QStringLiteral("1. Nile  long"));
    // A row with an empty stimulus shows only its number.
    EXPECT_EQ(stimuli->topLevelItem(1)->text(0), QStringLiteral("2. "));
    EXPECT_EQ(responses->topLevelItem(1)->text(0), QStringLiteral("Peru"));
    // The response's second column shows B for the second row.
    EXPECT_EQ(responses->topLevelItem(1)->text(1), QStringLiteral("B"));
    auto* page = dynamic_cast<CPropertyPageTabMatching*>(sheet->Page(QuestionPageKind::Answer));
    ASSERT_NE(page, nullptr);
    // The page keeps the item dialog's position once the dialog has closed.
    EXPECT_FALSE(page->ItemDialogPosition().isEmpty());

    fakes.prompt.ExpectOk();
    ClickOk(*sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CMatchingAnswerForm::kTooFewPairsMessage});
    // The refused OK left the question's stimuli untouched.
    EXPECT_TRUE(question.StimuliList().isEmpty()) << "a refused OK writes nothing";

    AnswerNextModal(QStringLiteral("dialog143"), [&](QDialog& item) {
        AnswerNextModal(QStringLiteral("dialog143"),
                        [](QDialog& next) { Control<QPushButton>(&next, QStringLiteral("btn2"))->click(); });
        pair(QStringLiteral("Amazon"), QStringLiteral("Brazil"))(item);
    });
    ins->click();
    // The new pair lands at row 1, which pushes the Peru pair, with its empty stimulus, to index 2
    // in the stored lists.
    EXPECT_EQ(stimuli->topLevelItem(1)->text(0), QStringLiteral("2. Amazon"));
    ClickOk(*sheet);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    ASSERT_EQ(question.StimuliList().size(), 3);
    EXPECT_TRUE(question.StimuliList().at(1).contains(QStringLiteral("Amazon")));
    EXPECT_TRUE(question.StimuliList().at(2).isEmpty());
    EXPECT_TRUE(question.AnswersList().at(2).contains(QStringLiteral("Peru")));
    // Three responses but only two stimuli with text, so there are two pairs and three choices.
    EXPECT_EQ(question.GetPairCount(), 2);
    EXPECT_EQ(question.GetChoiceCount(), 3);
    EXPECT_TRUE(question.GetText().contains(CQuestionSheetForm::kMatchingInstruction));
}

// Every editor of a choice or a pair starts Insert Multimedia File in the question's multimedia
// folder, the Edit Multiple Choice dialog and the Matching Item dialog that edits a pair too.
TEST_F(QuestionSheetWidgetTest, ChoiceAndPairEditorsGetTheMultimediaFolder) {
    // The folder is set before either sheet opens, because Open reads it then.
    multimediaFolder = QStringLiteral("/data/media");
    QStringList seen;
    {
        CQuestion question(kMultipleChoiceType);
        question.AnswersList() = {QStringLiteral("{\\rtf1\\ansi red}"),
                                  QStringLiteral("{\\rtf1\\ansi blue}")};
        question.SetChoiceCount(2);
        auto sheet = Open(question);
        AnswerNextModal(QStringLiteral("dialog139"), [&](QDialog& more) {
            AnswerNextModal(QStringLiteral("dialog417"), [&](QDialog& edit) {
                // This path comes from the edit dialog opened through the More dialog.
                seen << static_cast<CMultipleChoiceEditDlg&>(edit).GetMultimediaPath();
                Control<QPushButton>(&edit, QStringLiteral("btn2"))->click();
            });
            Control<QPushButton>(&more, QStringLiteral("btn1715"))->click();
            Control<QPushButton>(&more, QStringLiteral("btn2"))->click();
        });
        Control<QPushButton>(sheet.get(), QStringLiteral("btn3621"))->click();
    }
    {
        CQuestion question(kMatchingType);
        auto sheet = Open(question);
        AnswerNextModal(QStringLiteral("dialog143"), [&](QDialog& item) {
            seen << static_cast<CMatchingItemDlg&>(item).GetMultimediaPath();
            AnswerNextModal(QStringLiteral("dialog143"), [](QDialog& next) {
                Control<QPushButton>(&next, QStringLiteral("btn2"))->click();
            });
            // Only the response is typed, since a response is required for OK.
            TypeInto(Control<CRichTextEx>(&item, QStringLiteral("edit2077")), QStringLiteral("Egypt"));
            Control<QPushButton>(&item, QStringLiteral("btn1"))->click();
        });
        Control<QPushButton>(sheet.get(), QStringLiteral("btn1336"))->click();
        // The second dialog is opened by btn1341 instead of btn1336.
        AnswerNextModal(QStringLiteral("dialog143"), [&](QDialog& item) {
            seen << static_cast<CMatchingItemDlg&>(item).GetMultimediaPath();
            Control<QPushButton>(&item, QStringLiteral("btn2"))->click();
        });
        Control<QPushButton>(sheet.get(), QStringLiteral("btn1341"))->click();
    }
    // All three dialogs, one per editor, reported the folder given to the sheet.
    EXPECT_EQ(seen, QStringList(3, multimediaFolder));
}

// The stimulus may be emptied, but a missing response refuses OK and writes nothing. Enter in the
// response adds a line break instead of pressing OK. When OK succeeds, both texts are written and
// the saved rectangle is filled.
TEST_F(QuestionSheetWidgetTest, MatchingItemDialogRequiresAResponse) {
    QString stimulus = QStringLiteral("{\\rtf1\\ansi old}");
    QString response;
    CMatchingItemDlg dialog;
    dialog.SetTexts(&stimulus, &response);
    dialog.show();
    auto* stimulusEditor = Control<CRichTextEx>(&dialog, QStringLiteral("edit2076"));
    EXPECT_EQ(stimulusEditor->GetPlainText(), QStringLiteral("old"));
    stimulusEditor->SetRTF(QString());
    fakes.prompt.ExpectOk();
    Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CMatchingItemForm::kResponseMissingMessage});
    EXPECT_EQ(stimulus, QStringLiteral("{\\rtf1\\ansi old}")) << "nothing written before OK succeeds";

    TypeInto(Control<CRichTextEx>(&dialog, QStringLiteral("edit2077")), QStringLiteral("Answer"));
    QTest::keyClick(Control<CRichTextEx>(&dialog, QStringLiteral("edit2077")), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter breaks the line";
    Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(stimulus.isEmpty());
    EXPECT_TRUE(response.contains(QStringLiteral("Answer")));
    // Accepting the dialog leaves a saved rectangle that is not empty.
    EXPECT_FALSE(dialog.GetSavedRect().isEmpty());
}

TEST_F(QuestionSheetWidgetTest, EditMultipleChoiceDialogRefusesAnEmptyChoice) {
    QString choice = QStringLiteral("{\\rtf1\\ansi old}");
    bool correct = false;
    CMultipleChoiceEditDlg dialog;
    // The choice letter and the two pointers are given before showing. The pointers are written
    // only when OK succeeds.
    dialog.SetChoice(u'D', &choice, &correct);
    dialog.show();
    auto* editor = Control<CRichTextEx>(&dialog, QStringLiteral("edit930"));
    editor->SetRTF(QString());
    fakes.prompt.ExpectOk();
    Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
    EXPECT_TRUE(dialog.isVisible());
    // The refused OK left the stored choice as it was.
    EXPECT_EQ(choice, QStringLiteral("{\\rtf1\\ansi old}"));
    TypeInto(editor, QStringLiteral("new"));
    Control<QCheckBox>(&dialog, QStringLiteral("check945"))->setChecked(true);
    Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(choice.contains(QStringLiteral("new")));
    EXPECT_TRUE(correct);
    // Only one box appeared: the one for the empty choice.
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CMultipleChoiceEditForm::kEmptyChoiceMessage});
}

TEST_F(QuestionSheetWidgetTest, FillInExplanationAndKeepQuestionOrder) {
    CQuestion question(kFillInType);
    question.SetText(QStringLiteral("{\\rtf1\\ansi The ___ is red.}"));
    question.SetName(QStringLiteral("Blank"));
    auto sheet = Open(question);
    // The answer page of a fill-in question reports kFillInDialog as its id.
    EXPECT_EQ(sheet->Page(QuestionPageKind::Answer)->DialogId(), question_page::kFillInDialog);
    TypeInto(Control<CRichTextEx>(sheet.get(), QStringLiteral("edit3210")), QStringLiteral("apple"));
    // Checking check1038 makes OK set the question's keep-order flag.
    Control<QCheckBox>(sheet.get(), QStringLiteral("check1038"))->setChecked(true);
    ClickOk(*sheet);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_TRUE(question.GetExplanation().contains(QStringLiteral("apple")));
    EXPECT_TRUE(question.IsKeepQuestionOrder());
}

} // namespace

namespace {

// OK reads the check mark of every row, not only the selected one. Bits outside the dialog's
// letters pass through, and Cancel leaves the mask as given. For example, with row 1 marked and
// row 0 unmarked, the mask becomes kOther | 0x2.
TEST(MultipleChoiceMoreDialogTest, OkTakesTheCheckMarkOfEveryEntryHoweverItChanged) {
    struct Case {
        const char* what;
        int currentRow;                          // the entry the list has selected
        std::vector<std::pair<int, bool>> marks; // check marks set on entries, in order
        bool ok;
        AnswerLetterSet expected; // the caller's mask afterwards
    };
    // The caller's mask marks A; its bit 31 is not one of the dialog's and passes through.
    constexpr AnswerLetterSet kOther = 1u << 31;
    const Case cases[] = {
        {"an entry that is not selected marked", 0, {{2, true}}, true, kOther | 0x1 | 0x4},
        {"the selected entry unmarked", 0, {{0, false}}, true, kOther},
        {"marks changed on the selected and another entry", 1, {{1, true}, {0, false}}, true, kOther | 0x2},
        {"a mark changed, then Cancel", 0, {{2, true}}, false, kOther | 0x1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList choices{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")};
        // Each case starts with A marked plus the outside bit.
        AnswerLetterSet mask = kOther | 0x1;
        CMultipleChoiceMoreDlg dialog;
        dialog.SetChoices(&choices, &mask);
        dialog.show();
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("list700"));
        ASSERT_NE(list, nullptr);
        // The row is selected first, so marks set afterwards can fall on rows other than the
        // selected one.
        list->setCurrentRow(c.currentRow);
        for (const auto& [row, checked] : c.marks)
            list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        // accept() and reject() are called directly, standing for OK and Cancel.
        if (c.ok)
            dialog.accept();
        else
            dialog.reject();
        EXPECT_EQ(mask, c.expected);
        // The dialog neither adds nor removes choices here.
        EXPECT_EQ(choices.size(), 3);
    }
}

} // namespace
