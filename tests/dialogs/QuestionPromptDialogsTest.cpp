// Find Question, Default Question Name and Question Type: the data exchange of the position, the
// search the opener makes with the dialog's values, and the type chosen.
#include "dialogs/DataExchange.h"
#include "dialogs/DefaultQuestionNameDlg.h"
#include "dialogs/FindQuestionDlg.h"
#include "dialogs/QuestionTypeDlg.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using testing_support::FakeServices;

struct PositionCase {
    const char* text;
    int status;
    int position; // the position afterwards (it starts at 1)
    QString message;
};

// Refused text always leaves the position at the 1 set before it, and the case decides which
// message appears. " 12 " is trimmed and gives 12. "0", "10000" and "-3" parse as integers but
// fall outside 1..9999, so they get the range message. "99999999999" is too large for an int and
// gets the integer message, not the range one.
TEST(FindQuestionFormTest, ThePositionMustBeAWholeNumberFromOneTo9999) {
    const QString range = QStringLiteral("Please enter an integer between 1 and 9999.");
    const QString integer = QStringLiteral("Please enter an integer.");
    const PositionCase cases[] = {
        {"1", 1, 1, {}},        {"9999", 1, 9999, {}},          {" 12 ", 1, 12, {}},
        {"0", 0, 1, range},     {"10000", 0, 1, range},         {"-3", 0, 1, range},
        {"", 0, 1, integer},    {"abc", 0, 1, integer},         {"12x", 0, 1, integer},
        {"1.5", 0, 1, integer}, {"99999999999", 0, 1, integer},
    };
    // Each case builds its own FakeServices, so Texts() holds only the boxes raised by that case.
    for (const PositionCase& c : cases) {
        FakeServices fakes;
        // This is set up for every case, whether the case expects a message box or not.
        fakes.prompt.AllowOkBoxes();
        CFindQuestionForm form;
        // The method is by name, yet Accept still checks the position text.
        form.SetMethod(CFindQuestionForm::kByName);
        // This seeds the value that a refused text must leave untouched.
        form.SetPosition(1);
        form.SetPositionText(QString::fromLatin1(c.text));
        EXPECT_EQ(form.Accept(), c.status) << c.text;
        EXPECT_EQ(form.GetPosition(), c.position) << c.text;
        // The whole list is compared, so a refused case must raise exactly one box and an accepted
        // case none.
        EXPECT_EQ(fakes.prompt.Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message})
            << c.text;
    }
}

// Holds three questions, and two of them have names that differ only in letter case. owned keeps
// them alive for the fixture's life. shown holds the raw pointers in the same order, so
// shown.at(i) is the question at position i + 1.
class FindQuestionSearchTest : public ::testing::Test {
protected:
    FindQuestionSearchTest() {
        for (const char* name : {"Alpha", "alpha", "Beta"}) {
            auto question = std::make_unique<CQuestion>(kTrueFalseType);
            question->SetName(QString::fromLatin1(name));
            // The pointer is taken before the move; moving the unique_ptr into the vector keeps
            // the same pointee, so the pointer stays valid.
            shown.append(question.get());
            owned.push_back(std::move(question));
        }
    }
    // Builds a fresh form for each lookup. It requires Accept to return 1, so only FindIn's result
    // is under test. The position is passed even for a search by name because Accept validates it.
    CQuestion* Find(int method, int position, const QString& name) {
        CFindQuestionForm form;
        form.SetMethod(method);
        form.SetPosition(position);
        form.SetNameText(name);
        EXPECT_EQ(form.Accept(), 1);
        return form.FindIn(shown);
    }
    FakeServices fakes;
    std::vector<std::unique_ptr<CQuestion>> owned;
    QList<CQuestion*> shown;
};

// "  alpha " trimmed finds shown.at(1), not shown.at(0), so letter case decides the match. " ALPHA
// " matches nothing. The box quotes the untrimmed text, which is why two spaces stand on each side
// of ALPHA.
TEST_F(FindQuestionSearchTest, ByNameTheTrimmedNameMustMatchWithItsLetterCase) {
    EXPECT_EQ(Find(CFindQuestionForm::kByName, 1, QStringLiteral("  alpha ")), shown.at(1));
    EXPECT_EQ(Find(CFindQuestionForm::kByName, 1, QStringLiteral("Alpha")), shown.at(0));
    // The box is expected before the call that raises it.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(Find(CFindQuestionForm::kByName, 1, QStringLiteral(" ALPHA ")), nullptr);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{QStringLiteral("The question  ALPHA  is not in the objective")});
}

// Position 3 gives the third question. The name text is ignored: "Beta" with position 1 still
// returns the first question. Position 4 passes Accept, which allows up to 9999, but FindIn
// refuses it. The box gives the range as 1 to 3, the size of shown.
TEST_F(FindQuestionSearchTest, ByPositionTheNumberCountsFromOneWithinTheObjective) {
    EXPECT_EQ(Find(CFindQuestionForm::kByPosition, 3, {}), shown.at(2));
    EXPECT_EQ(Find(CFindQuestionForm::kByPosition, 1, QStringLiteral("Beta")), shown.at(0));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(Find(CFindQuestionForm::kByPosition, 4, {}), nullptr);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{QStringLiteral("Invalid question number.  Enter a number between 1 and 3")});
}

TEST(FindQuestionDialogTest, OpensByPositionAndSwitchesTheEditsWithTheMethod) {
    FakeServices fakes;
    CFindQuestionDlg dialog;
    // Form values are set before ShowValues copies them into the controls. The checks below see
    // radio1251 checked and the position edit showing "1".
    dialog.Form().SetMethod(CFindQuestionForm::kByPosition);
    dialog.Form().SetPosition(1);
    dialog.ShowValues();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* position = dialog.findChild<QLineEdit*>(QStringLiteral("edit1252"));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edit1253"));
    auto* byName = dialog.findChild<QRadioButton*>(QStringLiteral("radio858"));
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("radio1251"))->isChecked());
    EXPECT_EQ(position->text(), QStringLiteral("1"));
    EXPECT_TRUE(position->isEnabled());
    EXPECT_FALSE(name->isEnabled());

    // Clicking the by-name radio swaps which edit is enabled.
    QTest::mouseClick(byName, Qt::LeftButton);
    EXPECT_FALSE(position->isEnabled());
    EXPECT_TRUE(name->isEnabled());
    QTest::keyClicks(name, QStringLiteral("Photosynthesis"));

    // The disabled position edit is still taken, and a bad value keeps the dialog open.
    position->setText(QStringLiteral("0"));
    // The box must be expected before the click that raises it.
    fakes.prompt.ExpectOk();
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    // Still visible because the refused position kept the dialog from closing.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{QStringLiteral("Please enter an integer between 1 and 9999.")});

    position->setText(QStringLiteral("7"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    // With the position fixed, the click accepts. All three values read back from the form,
    // including the position taken from the disabled edit.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Form().GetMethod(), CFindQuestionForm::kByName);
    EXPECT_EQ(dialog.Form().GetName(), QStringLiteral("Photosynthesis"));
    EXPECT_EQ(dialog.Form().GetPosition(), 7);
}

// The questions of an objective as the data system reads them from the item-bank file.
class FindQuestionInItemBankTest : public system_testing::BankSystemTest {};

// The data system loads objectives and then questions from the bank. The order in which the
// questions are loaded gives their positions.
TEST_F(FindQuestionInItemBankTest, FindsAQuestionOfAnObjectiveReadFromItsItemBank) {
    const int pat = AddUser(QStringLiteral("Pat"));
    const int bank = AddItemBank(QStringLiteral("Biology"), pat);
    const int cells = AddObjective(bank, QStringLiteral("Cells"));
    // A second objective in the same bank, so looking up Cells by index has another objective to
    // pass over.
    AddObjective(bank, QStringLiteral("Plants"));
    for (const char* name : {"Membrane", "Nucleus", "Ribosome"})
        AddQuestion(bank, cells, kMultipleChoiceType, QString::fromLatin1(name));
    ASSERT_EQ(LogIn(pat), 1);
    CItemBank* itemBank = Bank(bank);
    ASSERT_NE(itemBank, nullptr);
    // Objectives must be loaded before FindByIndex can see Cells, and its questions before
    // GetQuestions lists them.
    ASSERT_EQ(system->LoadItemBankObjectives(*itemBank), 1);
    CObjective* objective = itemBank->GetObjectives().FindByIndex(cells);
    ASSERT_NE(objective, nullptr);
    ASSERT_EQ(system->LoadObjectiveQuestions(*itemBank, *objective), 1);
    QList<CQuestion*> shown;
    for (CQuestion& question : objective->GetQuestions())
        shown.append(&question);
    ASSERT_EQ(shown.size(), 3);

    CFindQuestionDlg dialog;
    dialog.Form().SetMethod(CFindQuestionForm::kByPosition);
    dialog.Form().SetPosition(1);
    dialog.ShowValues();
    // click() switches the method without the dialog being shown. Ok() is then called directly
    // instead of through a button.
    dialog.findChild<QRadioButton*>(QStringLiteral("radio858"))->click();
    dialog.findChild<QLineEdit*>(QStringLiteral("edit1253"))->setText(QStringLiteral(" Nucleus "));
    ASSERT_EQ(dialog.Ok(), 1);
    CQuestion* found = dialog.Form().FindIn(shown);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetName(), QStringLiteral("Nucleus"));
    EXPECT_EQ(found->GetObjectiveIndex(), cells);

    // Position 4 is accepted by Ok() because it lies within 1..9999. FindIn then refuses it, since
    // the objective has only three questions.
    fakes.prompt.ExpectOk();
    dialog.findChild<QRadioButton*>(QStringLiteral("radio1251"))->click();
    dialog.findChild<QLineEdit*>(QStringLiteral("edit1252"))->setText(QStringLiteral("4"));
    ASSERT_EQ(dialog.Ok(), 1);
    EXPECT_EQ(dialog.Form().FindIn(shown), nullptr);
    EXPECT_EQ(LastBox(), QStringLiteral("Invalid question number.  Enter a number between 1 and 3"));
}

// For types 1 to 5 the selection is the type less one. Types 0 and 6 both start on selection 1.
// Accepting selection s writes s + 1, so case {6, 1} leaves type at 2. Accept(-1) returns 0 and
// leaves the value at 3.
TEST(QuestionTypeFormTest, TheGroupIndexStandsForTheTypeLessOne) {
    struct Case {
        int type;
        int selection;
    };
    // A value that is no question type shows Multiple Choice rather than nothing, so that OK can
    // never hand back a type 0.
    for (const Case c :
         {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{5, 4}, Case{0, 1}, Case{6, 1}}) {
        // Each case points the form at its own local int, so one case's write cannot leak into the
        // next.
        int type = c.type;
        CQuestionTypeForm form;
        form.SetResult(&type);
        EXPECT_EQ(form.InitialSelection(), c.selection) << c.type;
        EXPECT_EQ(form.Accept(c.selection), 1);
        EXPECT_EQ(type, c.selection + 1);
    }
    int type = 3;
    CQuestionTypeForm form;
    form.SetResult(&type);
    EXPECT_EQ(form.Accept(-1), 0);
    EXPECT_EQ(type, 3);
}

TEST(QuestionTypeDialogTest, OpenedOnFillInReturnsEssayWhenThatIsChosen) {
    int type = kFillInType;
    CQuestionTypeDlg dialog;
    dialog.Form().SetResult(&type);
    dialog.ShowValues();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* fillIn = dialog.findChild<QRadioButton*>(QStringLiteral("radio1605"));
    auto* essay = dialog.findChild<QRadioButton*>(QStringLiteral("radio1604"));
    EXPECT_TRUE(fillIn->isChecked());
    EXPECT_EQ(fillIn->text(), QStringLiteral("Fill In"));
    // A smaller y means the Fill In radio sits higher in the dialog.
    EXPECT_LT(fillIn->y(), essay->y()) << "Fill In stands above Essay/Problem";
    QTest::mouseClick(essay, Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(type, kEssayProblemType);
}

TEST(QuestionTypeDialogTest, CancelLeavesTheTypeAsItWas) {
    int type = kMatchingType;
    CQuestionTypeDlg dialog;
    dialog.Form().SetResult(&type);
    dialog.ShowValues();
    // click() works on the unshown dialog. Another type is chosen so that a write on cancel would
    // be visible.
    dialog.findChild<QRadioButton*>(QStringLiteral("radio1601"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("btn2"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The type was changed in the dialog, yet Cancel leaves it as it was.
    EXPECT_EQ(type, kMatchingType);
}

TEST(DefaultQuestionNameDialogTest, TheTypedNameIsTakenOnOkOnly) {
    CDefaultQuestionNameDlg dialog;
    dialog.SetName(QStringLiteral("New Question"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit1250"));
    EXPECT_EQ(edit->text(), QStringLiteral("New Question"));
    // Selecting all makes the typed text replace the old name instead of being appended to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Imported"));
    // Typing alone has not changed the name the dialog reports.
    EXPECT_EQ(dialog.GetName(), QStringLiteral("New Question"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetName(), QStringLiteral("Imported"));
}

} // namespace
