// The question editor end to end: a question of each type opened from its item bank in a data
// folder, changed in the real sheet, stored and read back; Cancel and the edit guard.
#include "dialogs/QuestionEditCommand.h"

#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "database/MidItemBankEx.h"
#include "database/QuestionTables.h"
#include "dialogs/MatchingPage.h"
#include "dialogs/QuestionInfoPages.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/ShellServices.h"
#include "tests/dialogs/QuestionDialogsWidgetTest.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using namespace question_editor_testing;

// Each test starts with one user who owns the Biology item bank holding the Cells objective. The
// indexes kept here key every later lookup and read-back.
class QuestionEditCommandTest : public system_testing::BankSystemTest {
protected:
    void SetUp() override {
        // The base fixture is set up before its helpers add the user, the bank and the objective.
        BankSystemTest::SetUp();
        owner = AddUser(QStringLiteral("Pat"));
        bankIndex = AddItemBank(QStringLiteral("Biology"), owner);
        objectiveIndex = AddObjective(bankIndex, QStringLiteral("Cells"));
    }

    // Logs in and loads the objective with its questions; the question of that index, read whole.
    CQuestion* OpenQuestion(int questionIndex) {
        // The first call logs in and loads; later calls reuse the loaded objective without
        // reloading it.
        if (!objective)
            LoadObjective();
        CQuestion* question = objective->GetQuestions().FindByIndex(questionIndex);
        // EXPECT is used rather than ASSERT because ASSERT macros can only return from void
        // functions. A null result is handed back to the caller, which asserts on it.
        EXPECT_NE(question, nullptr);
        if (question) {
            // kReadAll fills the whole question before any sheet shows it.
            EXPECT_EQ(itemBank->GetDatabase()->GetQuestion(*question, CQuestionTables::kReadAll), 1);
        }
        return question;
    }
    void LoadObjective() {
        // An ASSERT here returns only from LoadObjective, not from the test.
        ASSERT_EQ(LogIn(owner), 1);
        itemBank = Bank(bankIndex);
        ASSERT_NE(itemBank, nullptr);
        // Objectives are loaded before the lookup, and the objective is found before its questions
        // are loaded.
        ASSERT_EQ(system->LoadItemBankObjectives(*itemBank), 1);
        objective = itemBank->GetObjectives().FindByIndex(objectiveIndex);
        ASSERT_NE(objective, nullptr);
        ASSERT_EQ(system->LoadObjectiveQuestions(*itemBank, *objective), 1);
    }
    // The question as stored, read through a connection of its own.
    std::unique_ptr<CQuestion> ReadBack(int type, int questionIndex) {
        AdoConnectionPtr connection = ConnectItemBank();
        CQuestionTables store(&connection);
        EXPECT_EQ(store.OpenAll(), 1);
        auto question = std::make_unique<CQuestion>(type);
        question->SetItemBankIndex(bankIndex);
        question->SetObjectiveIndex(objectiveIndex);
        question->SetQuestionIndex(questionIndex);
        EXPECT_EQ(store.GetQuestion(*question, CQuestionTables::kReadAll), 1);
        return question;
    }
    AdoConnectionPtr ConnectItemBank() {
        AdoConnectionPtr connection;
        // The bank's file is opened as an mdb with the database password and an empty second
        // argument.
        EXPECT_EQ(CAdoHelper().OpenConnection(connection, ItemBankFile(bankIndex), QString(),
                                              database::DatabasePassword(), CAdoHelper::kFileTypeMdb),
                  1);
        return connection;
    }
    // extra_f4 of the QUESTIONLINK row is the in-use mark; SetExtraField(4, ...) in a later test
    // writes the same column.
    QVariant InUseMark(int questionIndex) {
        return Scalar(ItemBankFile(bankIndex),
                      QStringLiteral("SELECT extra_f4 FROM QUESTIONLINK WHERE ques_index = ?1"),
                      {questionIndex});
    }
    // Every command writes through to the fixture's lastPage, so a test can preset it and read
    // what the command leaves there.
    CQuestionEditCommand Command() {
        CQuestionEditCommand command(*system);
        command.SetLastPage(&lastPage);
        return command;
    }

    int owner = 0;
    int bankIndex = 0;
    int objectiveIndex = 0;
    int lastPage = 0;
    CItemBank* itemBank = nullptr;
    CObjective* objective = nullptr;
};

// shape adjusts the question before it is stored, drive works the open sheet, and check examines
// the copy read back.
struct TypeCase {
    int type;
    const char* what;
    std::function<void(CQuestion&)> shape;
    std::function<void(CPropertySheetQuestionEdit&)> drive;
    std::function<void(const CQuestion&)> check;
};

TEST_F(QuestionEditCommandTest, EachTypeIsEditedThroughTheSheetAndStored) {
    const TypeCase cases[] = {
        {kTrueFalseType, "True-False", [](CQuestion& q) { q.SetAnswer(1); },
         [](CPropertySheetQuestionEdit& sheet) {
             // Clicking radio1753 turns the stored answer 1 into 2.
             Control<QRadioButton>(&sheet, QStringLiteral("radio1753"))->click();
         },
         [](const CQuestion& q) { EXPECT_EQ(q.GetAnswer(), 2); }},
        {kMultipleChoiceType, "Multiple-Choice", [](CQuestion& q) { q.SetAnswer(1); },
         [](CPropertySheetQuestionEdit& sheet) {
             // Ticking check834 adds 0x8 to the stored 0x1, giving 0x9, and typing in edit1507
             // makes a fifth choice.
             Control<QCheckBox>(&sheet, QStringLiteral("check834"))->setChecked(true);
             TypeInto(Control<CRichTextEx>(&sheet, QStringLiteral("edit1507")), QStringLiteral("fifth"));
         },
         [](const CQuestion& q) {
             EXPECT_EQ(q.GetAnswer(), 0x9);
             EXPECT_EQ(q.GetChoiceCount(), 5);
             ASSERT_EQ(q.AnswersList().size(), 5);
             EXPECT_TRUE(q.AnswersList().at(4).contains(QStringLiteral("fifth")));
         }},
        {kMatchingType, "Matching", [](CQuestion&) {},
         [](CPropertySheetQuestionEdit& sheet) {
             // btn1336 opens dialog143 for the new item, and its OK opens another dialog143. The
             // inner handler, registered before that OK, cancels the second one with btn2.
             AnswerNextModal(QStringLiteral("dialog143"), [](QDialog& item) {
                 AnswerNextModal(QStringLiteral("dialog143"), [](QDialog& next) {
                     Control<QPushButton>(&next, QStringLiteral("btn2"))->click();
                 });
                 TypeInto(Control<CRichTextEx>(&item, QStringLiteral("edit2077")), QStringLiteral("odd one"));
                 Control<QPushButton>(&item, QStringLiteral("btn1"))->click();
             });
             Control<QPushButton>(&sheet, QStringLiteral("btn1336"))->click();
         },
         [](const CQuestion& q) {
             // The new item is an answer without a stimulus, so there are three answers but still
             // two pairs.
             EXPECT_EQ(q.GetChoiceCount(), 3);
             EXPECT_EQ(q.GetPairCount(), 2);
             ASSERT_EQ(q.AnswersList().size(), 3);
             EXPECT_TRUE(q.AnswersList().at(2).contains(QStringLiteral("odd one")));
             // value(2) also gives an empty string when the list has only two entries.
             EXPECT_TRUE(q.StimuliList().value(2).isEmpty());
             EXPECT_EQ(q.StimuliList().value(0), QStringLiteral("one"));
         }},
        {kEssayProblemType, "Essay/Problem", [](CQuestion&) {},
         [](CPropertySheetQuestionEdit& sheet) {
             // On this question type, edit3210 holds the explanation.
             TypeInto(Control<CRichTextEx>(&sheet, QStringLiteral("edit3210")), QStringLiteral("Because."));
         },
         [](const CQuestion& q) { EXPECT_TRUE(q.GetExplanation().contains(QStringLiteral("Because."))); }},
        {kFillInType, "Fill-In", [](CQuestion&) {},
         [](CPropertySheetQuestionEdit& sheet) {
             Control<QCheckBox>(&sheet, QStringLiteral("check1038"))->setChecked(true);
         },
         [](const CQuestion& q) { EXPECT_TRUE(q.IsKeepQuestionOrder()); }},
    };
    std::vector<int> indexes;
    for (const TypeCase& c : cases) {
        // All questions are stored before the first OpenQuestion loads the objective, so each one
        // is in the loaded list.
        indexes.push_back(AddQuestion(bankIndex, objectiveIndex, c.type, QStringLiteral("Q %1").arg(c.type),
                                      [&c](CQuestion& q) {
                                          q.SetText(QStringLiteral("{\\rtf1\\ansi Question text}"));
                                          c.shape(q);
                                      }));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TypeCase& c = cases[i];
        SCOPED_TRACE(c.what);
        // The first call logs in and loads the objective; the other four reuse it.
        CQuestion* question = OpenQuestion(indexes[i]);
        ASSERT_NE(question, nullptr);
        CQuestionEditCommand command = Command();
        // EditQuestion calls the runner with the built sheet and takes its return value as the
        // sheet's result. While the runner runs, the question is marked as in use by its owner.
        command.SetSheetRunner([&](CPropertySheetQuestionEdit& sheet) {
            EXPECT_EQ(InUseMark(indexes[i]).toInt(), kQuestionInUseByOwner) << "marked while edited";
            sheet.show();
            auto* name = Control<QLineEdit>(&sheet, QStringLiteral("edit131"));
            name->clear();
            // The spaces around the typed name are trimmed when it is stored, as the read-back
            // name shows.
            QTest::keyClicks(name, QStringLiteral(" Renamed %1 ").arg(c.type));
            c.drive(sheet);
            Control<QPushButton>(&sheet, QStringLiteral("btn1"))->click();
            return sheet.result();
        });
        // OK gives 1, and the in-use mark is cleared by the time EditQuestion returns.
        EXPECT_EQ(command.EditQuestion(*itemBank, *objective, *question), 1);
        EXPECT_EQ(InUseMark(indexes[i]).toInt(), kQuestionNotInUse);
        const std::unique_ptr<CQuestion> stored = ReadBack(c.type, indexes[i]);
        EXPECT_EQ(stored->GetName(), QStringLiteral("Renamed %1").arg(c.type));
        EXPECT_TRUE(stored->GetText().contains(QStringLiteral("Question text")));
        c.check(*stored);
    }
    // None of the five edits prompted.
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// Emptying the text makes OK prompt kQuestionEmptyMessage and stay open. Cancel then returns 2,
// frees the question, and leaves both the in-memory answer and the stored answer at 1.
TEST_F(QuestionEditCommandTest, CancelAndARefusedOkStoreNothingAndFreeTheQuestion) {
    const int index =
        AddQuestion(bankIndex, objectiveIndex, kTrueFalseType, QStringLiteral("Kept"), [](CQuestion& q) {
            q.SetAnswer(1);
            q.SetText(QStringLiteral("{\\rtf1\\ansi Stored text}"));
        });
    CQuestion* question = OpenQuestion(index);
    ASSERT_NE(question, nullptr);
    CQuestionEditCommand command = Command();
    command.SetSheetRunner([&](CPropertySheetQuestionEdit& sheet) {
        sheet.show();
        Control<QRadioButton>(&sheet, QStringLiteral("radio1753"))->click();
        // SetRTF with an empty string empties the question text.
        Control<CRichTextEx>(&sheet, QStringLiteral("edit3209"))->SetRTF(QString());
        fakes.prompt.ExpectOk();
        Control<QPushButton>(&sheet, QStringLiteral("btn1"))->click(); // refused: no question text
        EXPECT_TRUE(sheet.isVisible());
        Control<QPushButton>(&sheet, QStringLiteral("btn2"))->click();
        return sheet.result();
    });
    EXPECT_EQ(command.EditQuestion(*itemBank, *objective, *question), 2);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CQuestionSheetForm::kQuestionEmptyMessage});
    EXPECT_EQ(InUseMark(index).toInt(), kQuestionNotInUse);
    EXPECT_EQ(question->GetAnswer(), 1);
    const std::unique_ptr<CQuestion> stored = ReadBack(kTrueFalseType, index);
    EXPECT_EQ(stored->GetAnswer(), 1);
    EXPECT_TRUE(stored->GetText().contains(QStringLiteral("Stored text")));
}

// A question marked as in use by a secondary user is refused before the runner is called.
// EditQuestion returns 2 after the message and leaves the mark as it was.
TEST_F(QuestionEditCommandTest, AQuestionASecondaryUserEditsIsRefusedToTheOwner) {
    const int index = AddQuestion(bankIndex, objectiveIndex, kEssayProblemType, QStringLiteral("Busy"),
                                  [](CQuestion& q) { q.SetExtraField(4, kQuestionInUseBySecondaryUser); });
    CQuestion* question = OpenQuestion(index);
    ASSERT_NE(question, nullptr);
    CQuestionEditCommand command = Command();
    bool ran = false;
    command.SetSheetRunner([&](CPropertySheetQuestionEdit&) {
        ran = true;
        // The return value is never used, because the runner is not called.
        return static_cast<int>(QDialog::Rejected);
    });
    fakes.prompt.ExpectOk();
    EXPECT_EQ(command.EditQuestion(*itemBank, *objective, *question), 2);
    EXPECT_FALSE(ran);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{QStringLiteral(
                  "Another user is currently editing this question.\n\n\nPlease try again later.\n")});
    EXPECT_EQ(InUseMark(index).toInt(), kQuestionInUseBySecondaryUser);
}

TEST_F(QuestionEditCommandTest, ANewQuestionJoinsTheItemBankAndTheObjective) {
    AddQuestion(bankIndex, objectiveIndex, kTrueFalseType, QStringLiteral("Existing"));
    LoadObjective();
    const int before = static_cast<int>(objective->GetQuestions().GetSize());
    auto fresh = std::make_unique<CQuestion>(kMatchingType);
    fresh->SetItemBankIndex(bankIndex);
    fresh->SetObjectiveIndex(objectiveIndex);
    fresh->SetAccessState(itemBank->GetAccessState());
    lastPage = 3;
    CQuestionEditCommand command = Command();
    int tabs = 0;
    command.SetSheetRunner([&](CPropertySheetQuestionEdit& sheet) {
        sheet.show();
        // EXISTING differs from Existing only in case, yet OK refuses it with kNameUsedMessage, so
        // the name check ignores case.
        QTest::keyClicks(Control<QLineEdit>(&sheet, QStringLiteral("edit131")), QStringLiteral("EXISTING"));
        fakes.prompt.ExpectOk();
        Control<QPushButton>(&sheet, QStringLiteral("btn1"))->click(); // the objective has that name
        auto* page = dynamic_cast<CPropertyPageTabMatching*>(sheet.Page(QuestionPageKind::Answer));
        // The first two calls fill s1/r1 and s2/r2 and return 1; from the third call on, the
        // editor returns 2. The stored question ends with just those two pairs.
        page->SetItemEditor([n = 0](QString& stimulus, QString& response, bool) mutable {
            if (++n > 2)
                return 2;
            stimulus = QStringLiteral("s%1").arg(n);
            response = QStringLiteral("r%1").arg(n);
            return 1;
        });
        page->OnInsert();
        Control<QLineEdit>(&sheet, QStringLiteral("edit131"))->setText(QStringLiteral("Pairs"));
        Control<QPushButton>(&sheet, QStringLiteral("btn1"))->click();
        // No page factories were set, so the sheet has one tab.
        tabs = static_cast<int>(sheet.Pages().size());
        return sheet.result();
    });
    // NewQuestion takes ownership of the question. On OK it is appended to the objective's list,
    // becomes its last question index, and is stored with the matching instruction in its text.
    EXPECT_EQ(command.NewQuestion(*itemBank, *objective, std::move(fresh)), 1);
    EXPECT_EQ(tabs, 1) << "no other pages were supplied";
    EXPECT_EQ(lastPage, 0) << "after a new question the next sheet opens on the first tab";
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CQuestionSheetForm::kNameUsedMessage});
    ASSERT_EQ(static_cast<int>(objective->GetQuestions().GetSize()), before + 1);
    CQuestion* added = objective->GetQuestions().GetAt(before);
    EXPECT_EQ(added->GetName(), QStringLiteral("Pairs"));
    EXPECT_EQ(objective->GetLastQuestionIndex(), added->GetQuestionIndex());
    const std::unique_ptr<CQuestion> stored = ReadBack(kMatchingType, added->GetQuestionIndex());
    EXPECT_EQ(stored->GetName(), QStringLiteral("Pairs"));
    EXPECT_EQ(stored->StimuliList(), (QStringList{QStringLiteral("s1"), QStringLiteral("s2")}));
    EXPECT_EQ(stored->GetPairCount(), 2);
    // No text was typed, so the instruction is added by the form.
    EXPECT_TRUE(stored->GetText().contains(CQuestionSheetForm::kMatchingInstruction));
}

// A question opened from the open test is stored into its item bank after OK, while its Score page
// says that the test question is the item bank's to edit and offers no Protected button.
TEST_F(QuestionEditCommandTest, AQuestionOfTheTestIsStoredButNotUnprotectedThere) {
    const int index = AddQuestion(bankIndex, objectiveIndex, kEssayProblemType, QStringLiteral("Essay"),
                                  [](CQuestion& q) { q.SetText(QStringLiteral("{\\rtf1\\ansi Explain}")); });
    LoadObjective();
    CQuestion entry(kEssayProblemType);
    entry.SetItemBankIndex(bankIndex);
    entry.SetObjectiveIndex(objectiveIndex);
    entry.SetQuestionIndex(index);
    // With nullptr as the first argument, kReadWhole reads the whole question into entry.
    ASSERT_EQ(system->FetchItemBankQuestion(nullptr, entry, IBankSystem::kReadWhole, 0), 1);
    CQuestionEditCommand command = Command();
    // true adds the info pages, with the Score page among them.
    command.SetPageFactories(MakeQuestionInfoPageFactories(true));
    command.SetSheetRunner([&](CPropertySheetQuestionEdit& sheet) {
        sheet.show();
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Question Edit"));
        IQuestionPage* score = sheet.Page(QuestionPageKind::Score);
        EXPECT_NE(score, nullptr);
        if (score) {
            // The Score tab is made current first, because Qt reports widgets on a hidden tab as
            // not visible.
            Control<QTabWidget>(&sheet, QStringLiteral("tab12320"))->setCurrentWidget(score->Widget());
            EXPECT_TRUE(Control<QLabel>(score->Widget(), QStringLiteral("static1268"))->isVisible());
            EXPECT_FALSE(Control<QPushButton>(score->Widget(), QStringLiteral("btn1037"))->isVisible());
        }
        EXPECT_TRUE(Control<QPushButton>(&sheet, QStringLiteral("btn1"))->isEnabled());
        Control<QLineEdit>(&sheet, QStringLiteral("edit131"))->setText(QStringLiteral("Essay 2"));
        Control<QPushButton>(&sheet, QStringLiteral("btn1"))->click();
        return sheet.result();
    });
    EXPECT_EQ(command.EditTestQuestion(*itemBank, *objective, entry), 1);
    // The change lands in the item bank row with the same index.
    EXPECT_EQ(ReadBack(kEssayProblemType, index)->GetName(), QStringLiteral("Essay 2"));
}

// New Question opens one blank editor after another: each after the first names the question just
// saved and offers Close.
TEST_F(QuestionEditCommandTest, TheNextNewQuestionSaysWhatWasSavedAndHowToStop) {
    LoadObjective();
    // The first pass has nothing saved before; the second comes after Cells 1 was saved.
    for (const QString& savedBefore : {QString(), QStringLiteral("Cells 1")}) {
        SCOPED_TRACE(savedBefore.toStdString());
        auto fresh = std::make_unique<CQuestion>(kFillInType);
        fresh->SetItemBankIndex(bankIndex);
        fresh->SetObjectiveIndex(objectiveIndex);
        fresh->SetAccessState(itemBank->GetAccessState());
        CQuestionEditCommand command = Command();
        command.SetSavedBefore(savedBefore);
        command.SetSheetRunner([&](CPropertySheetQuestionEdit& sheet) {
            sheet.show();
            auto* hint = Control<QLabel>(&sheet, QStringLiteral("staticHint"));
            auto* cancel = Control<QPushButton>(&sheet, QStringLiteral("btn2"));
            // The hint shows only after a save and names that question in quotes, and Cancel then
            // reads Close.
            EXPECT_EQ(hint->isVisible(), !savedBefore.isEmpty());
            if (!savedBefore.isEmpty()) {
                EXPECT_TRUE(hint->text().contains(QStringLiteral("\"Cells 1\" was saved")));
            }
            EXPECT_EQ(cancel->text(),
                      savedBefore.isEmpty() ? QStringLiteral("Cancel") : QStringLiteral("Close"));
            cancel->click();
            return sheet.result();
        });
        // Cancel and Close both return 2.
        EXPECT_EQ(command.NewQuestion(*itemBank, *objective, std::move(fresh)), 2);
    }
}

} // namespace
