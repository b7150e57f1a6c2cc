// The question editor as a teacher meets it in the workbench: File > New > Objective, then one
// question of each type typed into the real editor sheet from File > New > Question, each read
// back from the item-bank file field by field; one question edited again from the tree, and one
// deleted.
#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "database/QuestionTables.h"
#include "model/Question.h"
#include "model/ShellServices.h"
#include "richtext/RichTextEx.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/ViewTreeItemBank.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/PrintQString.h"
#include "tests/support/datafolder/SystemTestSupport.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace system_testing {
namespace {

using shell_testing::ScriptedAppTest;
using testing_support::AnswerNextModal;
using testing_support::Control;
using testing_support::TypeInto;

constexpr int kNewObjectiveCommand = 32612;
constexpr int kEditDeleteCommand = 32601;

// What one new question is given in the sheet besides its name, text, score and keyword, and what
// its answer must read back as.
struct TypeCase {
    int command; // File > New > Question
    // The type given to ReadBack to build the CQuestion that the stored row is read into, and then
    // compared with GetType on that row.
    int type;
    // Typed into the sheet's name field and then used to find both the tree item and the
    // QUESTIONLINK row, so each case needs its own name.
    QString name;
    // Runs inside the open sheet after the name and text are typed and before the score and
    // keyword pages are shown.
    std::function<void(QDialog& sheet)> answer;
    // Gets the question read back from the file after the fields common to every type have passed.
    std::function<void(const CQuestion& stored)> check;
};

// The teacher logs in with the password set here, and the Biology bank has keyword slot 1 labelled
// Level with one keyword. The objective index cells stays 0 until the test creates Cells, so
// ReadBack is only meaningful after that step.
class QuestionEditingEndToEndTest : public ScriptedAppTest {
protected:
    void SetUp() override {
        ScriptedAppTest::SetUp();
        teacher = AddUser(QStringLiteral("Teacher"), QStringLiteral("chalk1"));
        biology = AddItemBank(QStringLiteral("Biology"), teacher);
        SetKeywordLabel(biology, 1, QStringLiteral("Level"));
        // The sheet's keyword combo box finds this keyword by its text, and every stored question
        // must read back keyword index 1 in slot 1.
        AddKeyword(biology, 1, 1, QStringLiteral("Easy reading"));
    }

    // Returns the first child whose column-0 text ends with the label, so text the tree shows
    // before a name still matches; a null parent gives null.
    static QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QString& label) {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0).endsWith(label))
                return parent->child(i);
        return nullptr;
    }
    // Shows the sheet's page of that dialog id.
    static void ShowPage(QDialog& sheet, const QString& page) {
        // Switches pages by the page widget's objectName; a missing tab widget or page name leaves
        // the current page as it is without failing.
        auto* tabs = Control<QTabWidget>(&sheet, QStringLiteral("tab12320"));
        for (int i = 0; tabs && i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == page)
                tabs->setCurrentIndex(i);
    }
    // Selects the whole field before typing so the keys replace its value; without selectAll, an
    // existing "1" followed by a typed "3" would read "13".
    static void Replace(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // The menu command chosen as the user would: only while the menu shows it enabled.
    static bool Choose(CMainFrame& frame, int command) {
        // Refreshes the enabled states from the current selection first; otherwise an action could
        // keep the state it had before the tree's current item changed.
        frame.UpdateCommandUI();
        QAction* action = frame.FindAction(command);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    // Every dialog here is confirmed with btn1; the Matching Item dialog and the follow-up sheet
    // are cancelled with btn2.
    static void Ok(QDialog& dialog) { Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click(); }

    // Looks the question up in the bank file by name; the deletion check relies on a name with no
    // row giving 0.
    int QuestionIndex(const QString& name) {
        return Scalar(ItemBankFile(biology),
                      QStringLiteral("SELECT ques_index FROM QUESTIONLINK WHERE ques_name = ?1"), {name})
            .toInt();
    }
    // The question as stored, read through a connection of its own.
    std::unique_ptr<CQuestion> ReadBack(int type, int questionIndex) {
        // Expectations rather than assertions, so a failed open still returns a question and the
        // checks on its fields fail instead.
        AdoConnectionPtr connection;
        EXPECT_EQ(CAdoHelper().OpenConnection(connection, ItemBankFile(biology), QString(),
                                              database::DatabasePassword(), CAdoHelper::kFileTypeMdb),
                  1);
        CQuestionTables store(&connection);
        EXPECT_EQ(store.OpenAll(), 1);
        // GetQuestion finds the row by bank, objective and question index, so cells must already
        // hold the Cells objective's index.
        auto question = std::make_unique<CQuestion>(type);
        question->SetItemBankIndex(biology);
        question->SetObjectiveIndex(cells);
        question->SetQuestionIndex(questionIndex);
        EXPECT_EQ(store.GetQuestion(*question, CQuestionTables::kReadAll), 1);
        return question;
    }

    int teacher = 0;
    int biology = 0;
    int cells = 0;
};

// Each step works through the main frame's menu and the real dialogs, then checks the bank file
// directly.
TEST_F(QuestionEditingEndToEndTest, ATeacherWritesOneQuestionOfEachTypeEditsOneAndDeletesOne) {
    const TypeCase cases[] = {
        {32615, kTrueFalseType, QStringLiteral("Nucleus"),
         [](QDialog& sheet) {
             TypeInto(Control<CRichTextEx>(&sheet, QStringLiteral("edit1702")), QStringLiteral("Yes"));
             TypeInto(Control<CRichTextEx>(&sheet, QStringLiteral("edit1504")), QStringLiteral("No"));
             // The radio button clicked here is checked later as answer value 2.
             Control<QRadioButton>(&sheet, QStringLiteral("radio1753"))->click();
         },
         [](const CQuestion& q) {
             EXPECT_EQ(q.GetAnswer(), 2);
             EXPECT_TRUE(q.GetTrueText().contains(QStringLiteral("Yes")));
             EXPECT_TRUE(q.GetFalseText().contains(QStringLiteral("No")));
         }},
        {32616, kMultipleChoiceType, QStringLiteral("Largest"),
         [](QDialog& sheet) {
             // Only three choice fields get text, and the check expects exactly three stored
             // choices, kept in the order they were typed.
             TypeInto(Control<CRichTextEx>(&sheet, QStringLiteral("edit1501")), QStringLiteral("whale"));
             TypeInto(Control<CRichTextEx>(&sheet, QStringLiteral("edit1502")), QStringLiteral("ant"));
             TypeInto(Control<CRichTextEx>(&sheet, QStringLiteral("edit1505")), QStringLiteral("elephant"));
             // check831 gives answer mask 0x1; the later edit adds check832, which makes it 0x1 |
             // 0x2 = 0x3.
             Control<QCheckBox>(&sheet, QStringLiteral("check831"))->setChecked(true);
         },
         [](const CQuestion& q) {
             EXPECT_EQ(q.GetAnswer(), 0x1);
             EXPECT_EQ(q.GetChoiceCount(), 3);
             ASSERT_EQ(q.AnswersList().size(), 3);
             EXPECT_TRUE(q.AnswersList().at(0).startsWith(QStringLiteral("{\\rtf1")));
             EXPECT_TRUE(q.AnswersList().at(0).contains(QStringLiteral("whale")));
             EXPECT_TRUE(q.AnswersList().at(2).contains(QStringLiteral("elephant")));
         }},
        {32617, kMatchingType, QStringLiteral("Pairs"),
         [](QDialog& sheet) {
             // Two pairs typed into the Matching Item dialog, which offers a third until Cancel.
             AnswerNextModal(QStringLiteral("dialog143"), [](QDialog& first) {
                 // Each handler is queued before the dialog it answers opens, inside the previous
                 // dialog before that one's OK. The third dialog is cancelled, which ends the
                 // pairs at two.
                 AnswerNextModal(QStringLiteral("dialog143"), [](QDialog& second) {
                     AnswerNextModal(QStringLiteral("dialog143"), [](QDialog& third) {
                         Control<QPushButton>(&third, QStringLiteral("btn2"))->click();
                     });
                     TypeInto(Control<CRichTextEx>(&second, QStringLiteral("edit2076")),
                              QStringLiteral("Rome"));
                     TypeInto(Control<CRichTextEx>(&second, QStringLiteral("edit2077")),
                              QStringLiteral("Italy"));
                     Control<QPushButton>(&second, QStringLiteral("btn1"))->click();
                 });
                 TypeInto(Control<CRichTextEx>(&first, QStringLiteral("edit2076")), QStringLiteral("Paris"));
                 TypeInto(Control<CRichTextEx>(&first, QStringLiteral("edit2077")), QStringLiteral("France"));
                 Control<QPushButton>(&first, QStringLiteral("btn1"))->click();
             });
             // Opens the first Matching Item dialog, which the outermost handler above answers.
             Control<QPushButton>(&sheet, QStringLiteral("btn1336"))->click();
         },
         [](const CQuestion& q) {
             // The pairs are stored in the order they were typed: Paris with France first, then
             // Rome with Italy.
             EXPECT_EQ(q.GetPairCount(), 2);
             ASSERT_EQ(q.StimuliList().size(), 2);
             ASSERT_EQ(q.AnswersList().size(), 2);
             EXPECT_TRUE(q.StimuliList().at(0).contains(QStringLiteral("Paris")));
             EXPECT_TRUE(q.AnswersList().at(0).contains(QStringLiteral("France")));
             EXPECT_TRUE(q.StimuliList().at(1).contains(QStringLiteral("Rome")));
             EXPECT_TRUE(q.AnswersList().at(1).contains(QStringLiteral("Italy")));
         }},
        {32618, kFillInType, QStringLiteral("Named"),
         [](QDialog& sheet) {
             // This field reads back as the explanation, and check1038 as IsKeepQuestionOrder.
             TypeInto(Control<CRichTextEx>(&sheet, QStringLiteral("edit3210")), QStringLiteral("Mitosis."));
             Control<QCheckBox>(&sheet, QStringLiteral("check1038"))->setChecked(true);
         },
         [](const CQuestion& q) {
             EXPECT_TRUE(q.GetExplanation().contains(QStringLiteral("Mitosis.")));
             EXPECT_TRUE(q.IsKeepQuestionOrder());
         }},
        {32614, kEssayProblemType, QStringLiteral("Explain"),
         [](QDialog& sheet) {
             TypeInto(Control<CRichTextEx>(&sheet, QStringLiteral("edit3210")), QStringLiteral("Osmosis."));
         },
         [](const CQuestion& q) {
             EXPECT_TRUE(q.GetExplanation().contains(QStringLiteral("Osmosis.")));
             // The essay case never touches check1038, so it must read back unset.
             EXPECT_FALSE(q.IsKeepQuestionOrder());
         }},
    };

    // Logs in with the password set in SetUp.
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("chalk1"));
    CViewTreeItemBank& tree = *app->GetTreeView();
    CMainFrame& frame = *app->GetMainFrame();
    QTreeWidgetItem* bankItem = ChildNamed(tree.GetItemBankFolder(), QStringLiteral("Biology"));
    ASSERT_NE(bankItem, nullptr);
    // Selecting the bank makes File > New > Objective create the objective under it.
    tree.expandItem(bankItem);
    tree.setCurrentItem(bankItem);

    // File > New > Objective.
    AnswerNextModal(QStringLiteral("dlg105"), [](QDialog& dialog) {
        QTest::keyClicks(Control<QLineEdit>(&dialog, QStringLiteral("edit837")), QStringLiteral("Cells"));
        Ok(dialog);
    });
    // The dialog's answer is queued with AnswerNextModal before the command that opens it is
    // chosen.
    ASSERT_TRUE(Choose(frame, kNewObjectiveCommand));
    QTreeWidgetItem* cellsItem = ChildNamed(bankItem, QStringLiteral("Cells"));
    ASSERT_NE(cellsItem, nullptr);
    // Taken from the file rather than the tree because ReadBack needs the stored index.
    cells = Scalar(ItemBankFile(biology),
                   QStringLiteral("SELECT obj_index FROM OBJECTIVE WHERE obj_name = 'Cells'"))
                .toInt();
    ASSERT_GT(cells, 0);

    // File > New > Question of each type: name, text, answer, score and keyword typed in, OK; the
    // next new question the editor offers at once is cancelled.
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // New Question works on the selected item, so Cells is selected again before each case.
        tree.setCurrentItem(cellsItem);
        AnswerNextModal(QStringLiteral("sheet409"), [&c](QDialog& sheet) {
            QTest::keyClicks(Control<QLineEdit>(&sheet, QStringLiteral("edit131")), c.name);
            TypeInto(Control<CRichTextEx>(&sheet, QStringLiteral("edit3209")),
                     QStringLiteral("Text of ") + c.name);
            c.answer(sheet);
            ShowPage(sheet, QStringLiteral("dlg408"));
            // The two fields on this page read back as points 3 and penalty 1.
            Replace(Control<QLineEdit>(&sheet, QStringLiteral("edit1710")), QStringLiteral("3"));
            Replace(Control<QLineEdit>(&sheet, QStringLiteral("edit1713")), QStringLiteral("1"));
            ShowPage(sheet, QStringLiteral("dlg401"));
            auto* level = Control<QComboBox>(&sheet, QStringLiteral("combo301"));
            level->setCurrentIndex(level->findText(QStringLiteral("Easy reading")));
            // After OK the editor offers another new question in a second sheet; this handler is
            // queued before OK and cancels it so the loop can go on.
            AnswerNextModal(QStringLiteral("sheet409"), [](QDialog& next) {
                Control<QPushButton>(&next, QStringLiteral("btn2"))->click();
            });
            Ok(sheet);
        });
        // An assertion because, if the command was disabled, every later read would find nothing.
        ASSERT_TRUE(Choose(frame, c.command));
        EXPECT_NE(ChildNamed(cellsItem, c.name), nullptr) << "the tree shows the new question";

        const int index = QuestionIndex(c.name);
        ASSERT_GT(index, 0) << "stored";
        const std::unique_ptr<CQuestion> stored = ReadBack(c.type, index);
        EXPECT_EQ(stored->GetName(), c.name);
        EXPECT_EQ(stored->GetType(), c.type);
        EXPECT_TRUE(stored->GetText().startsWith(QStringLiteral("{\\rtf1"))) << "the text is stored as RTF";
        EXPECT_TRUE(stored->GetText().contains(QStringLiteral("Text of ") + c.name));
        EXPECT_FLOAT_EQ(stored->GetPoints(), 3.0f);
        EXPECT_FLOAT_EQ(stored->GetPenalty(), 1.0f);
        EXPECT_EQ(stored->GetKeywordIndex(1), 1);
        // A question that no test uses must be stored as not in use, both when created and after
        // it is edited.
        EXPECT_EQ(stored->GetExtraField(4), kQuestionNotInUse);
        c.check(*stored);
    }
    // Five cases give five rows, and the objective's num_ques must agree with that count.
    EXPECT_EQ(Scalar(ItemBankFile(biology), QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt(), 5);
    EXPECT_EQ(Scalar(ItemBankFile(biology),
                     QStringLiteral("SELECT num_ques FROM OBJECTIVE WHERE obj_index = ?1"), {cells})
                  .toInt(),
              5);

    // The Multiple-Choice question edited again from the tree: B becomes correct as well.
    QTreeWidgetItem* largest = ChildNamed(cellsItem, QStringLiteral("Largest"));
    ASSERT_NE(largest, nullptr);
    tree.setCurrentItem(largest);
    // Editing opens the same sheet for the existing question; only check832 changes, and every
    // other field must keep its stored value.
    AnswerNextModal(QStringLiteral("sheet409"), [](QDialog& sheet) {
        Control<QCheckBox>(&sheet, QStringLiteral("check832"))->setChecked(true);
        Ok(sheet);
    });
    tree.EditItemProperties();
    {
        const std::unique_ptr<CQuestion> stored =
            ReadBack(kMultipleChoiceType, QuestionIndex(QStringLiteral("Largest")));
        EXPECT_EQ(stored->GetAnswer(), 0x3);
        EXPECT_EQ(stored->GetChoiceCount(), 3);
        EXPECT_FLOAT_EQ(stored->GetPoints(), 3.0f);
        EXPECT_EQ(stored->GetExtraField(4), kQuestionNotInUse);
    }

    // The Essay/Problem question deleted with Edit > Delete.
    QTreeWidgetItem* explain = ChildNamed(cellsItem, QStringLiteral("Explain"));
    ASSERT_NE(explain, nullptr);
    // With focus on the tree, the frame reports pane kind 1, which the next assertion checks.
    // Clearing all marks first means only Explain is deleted.
    tree.setFocus();
    tree.setCurrentItem(explain);
    tree.SetMarksOfChildren(cellsItem, false);
    tree.SetMark(explain, true);
    ASSERT_EQ(frame.GetActivePaneKind(), 1);
    // The Yes answer is queued before the confirmation appears, and its text is checked
    // afterwards.
    fakes.prompt.ExpectYesNo(platform::IDYES);
    ASSERT_TRUE(Choose(frame, kEditDeleteCommand));
    EXPECT_EQ(fakes.prompt.Texts().last(),
              QStringLiteral("Do you want to delete the selected question \"Explain\"?"));
    EXPECT_EQ(ChildNamed(cellsItem, QStringLiteral("Explain")), nullptr);
    EXPECT_EQ(QuestionIndex(QStringLiteral("Explain")), 0);
    // Deleting the question removes its row and lowers num_ques from 5 to 4.
    EXPECT_EQ(Scalar(ItemBankFile(biology), QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt(), 4);
    EXPECT_EQ(Scalar(ItemBankFile(biology),
                     QStringLiteral("SELECT num_ques FROM OBJECTIVE WHERE obj_index = ?1"), {cells})
                  .toInt(),
              4);
}

} // namespace
} // namespace system_testing
