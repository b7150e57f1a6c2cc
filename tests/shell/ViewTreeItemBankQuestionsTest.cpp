// The question, objective and delete commands of the item-bank tree on a data folder: the real
// question editor, Objective Information and Find Question dialogs driven through the tree, the
// items inserted, relabelled and sorted, the rows written, and the refusals with their messages.
#include "database/AdoConnection.h"
#include "database/DatabasePassword.h"
#include "dialogs/FindQuestionDlg.h"
#include "dialogs/ObjectiveInformationDlg.h"
#include "dialogs/PropertySheetQuestionEdit.h"
#include "dialogs/QuestionEditCommand.h"
#include "dialogs/QuestionTypeDlg.h"
#include "dialogs/TermListDlgs.h"
#include "model/BankSystemServices.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/ShellServices.h"
#include "model/Status.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "richtext/RichTextEx.h"
#include "shell/ViewListTestQuestion.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchFrames.h"
#include "system/UserPreference.h"
#include "tests/shell/WorkbenchFixture.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <map>

namespace {

using platform::IDNO;
using platform::IDYES;
using shell_testing::TreeTest;
using system_testing::MainFile;
using system_testing::SecondaryUsers;
using system_testing::TestListFile;

// Looks a child widget up by object name at any depth below the parent. A missing widget is
// reported with its name through a non-fatal expectation, and the possibly null pointer is still
// returned, so the test keeps running after the report.
template <typename T>
T* Control(QWidget* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// The tree with its dialogs driven by the test (a dialog nobody drives is cancelled).
class DrivenTreeView final : public CViewTreeItemBank {
public:
    // Stands in for the question editor's modal run. When it is left empty, RunQuestionSheet
    // answers Rejected, so the tree sees a cancel. Tests reassign it for each case because it
    // captures that case's locals by reference.
    std::function<int(CPropertySheetQuestionEdit&)> sheet;
    std::function<int(CObjectiveInformationDlg&)> objective;
    std::function<int(CQuestionTypeDlg&)> questionType;
    std::function<int(CFindQuestionDlg&)> find;
    // Counts every call to RunQuestionSheet, cancelled ones included. A count of 0 therefore means
    // the command refused before any sheet opened, and NewQuestion's save, save, cancel loop gives
    // 3. Tests that need a fresh count set it back to 0 by hand.
    int sheets = 0;
    // The item banks the Edit Keyword List dialog ran for (it is cancelled).
    QStringList keywordLists;

protected:
    // The count goes up before delegating, so a sheet run with no callback still counts.
    int RunQuestionSheet(CPropertySheetQuestionEdit& dialog) override {
        ++sheets;
        return sheet ? sheet(dialog) : QDialog::Rejected;
    }
    // Like the other hooks, this hands the real dialog object to the test's callback and returns
    // that callback's result as the dialog result.
    int RunObjectiveDialog(CObjectiveInformationDlg& dialog) override {
        return objective ? objective(dialog) : QDialog::Rejected;
    }
    int RunQuestionTypeDialog(CQuestionTypeDlg& dialog) override {
        return questionType ? questionType(dialog) : QDialog::Rejected;
    }
    int RunFindQuestionDialog(CFindQuestionDlg& dialog) override {
        return find ? find(dialog) : QDialog::Rejected;
    }
    // Never shows the dialog. It records the item bank named on the dialog's form and rejects, so
    // a test can see which bank the Edit Keyword List command was offered for.
    int RunKeywordListDialog(CEditKeywordListDlg& dialog) override {
        keywordLists << dialog.GetForm().GetItemBankName();
        return QDialog::Rejected;
    }
};

// Types a name (and, when given, the question text) into the sheet and presses OK.
int NameAndOk(CPropertySheetQuestionEdit& sheet, const QString& name, const QString& text = {}) {
    // The sheet is shown first so the typed keys reach a visible widget. The name edit is cleared
    // before typing, which replaces the stored name rather than appending to it.
    sheet.show();
    auto* edit = Control<QLineEdit>(&sheet, QStringLiteral("edit131"));
    edit->clear();
    QTest::keyClicks(edit, name);
    // An empty text leaves the question body as loaded. Only new questions pass text here.
    if (!text.isEmpty()) {
        sheet.QuestionText()->setFocus();
        QTest::keyClicks(sheet.QuestionText(), text);
    }
    // The result is read back after the click, so the Run hook returns whatever that button set,
    // exactly as a user's press would.
    Control<QPushButton>(&sheet, QStringLiteral("btn1"))->click();
    return sheet.result();
}

// Shows the dialog, clicks the button named btn2 and returns the dialog's result after the click,
// which the tree receives as the run's outcome.
int Cancel(QDialog& dialog) {
    dialog.show();
    Control<QPushButton>(&dialog, QStringLiteral("btn2"))->click();
    return dialog.result();
}

// A teacher's item bank "Science" with "Cells" (one question of each type) and "Plants" (one
// question); another user's item bank "Shared" that the teacher may use as a secondary user.
class TreeQuestionsTest : public TreeTest {
protected:
    // Order matters here. The questions are created first so their indices can be kept by name in
    // ids, and the quiz is built last because its one entry refers to Alpha's index. StoreCounts
    // runs after each bank's objectives and questions exist, and tests that add more to a bank
    // call it again before Build.
    void SetUp() override {
        TreeTest::SetUp();
        plants = AddObjective(science, QStringLiteral("Plants"));
        for (const auto& [type, name] : kQuestions)
            ids[name] = AddQuestion(science, cells, type, name, [](CQuestion& q) {
                q.SetText(QStringLiteral("{\\rtf1\\ansi Stored text}"));
                if (q.GetType() == kTrueFalseType || q.GetType() == kMultipleChoiceType)
                    q.SetAnswer(1);
            });
        // Roots is Plants' only question. With it, Science holds six QUESTIONLINK rows: five in
        // Cells and one in Plants.
        ids[QStringLiteral("Roots")] = AddQuestion(science, plants, kTrueFalseType, QStringLiteral("Roots"));
        // Shared is owned by `other`, and the teacher appears in its secondary users. This is why
        // tests on Shared expect the secondary user's refusals.
        shared = AddItemBank(QStringLiteral("Shared"), other, SecondaryUsers{teacher, -1, -1, -1, -1});
        // Loans is Shared's only objective and holds no questions until a test adds Lent to it.
        AddObjective(shared, QStringLiteral("Loans"));
        StoreCounts(science);
        StoreCounts(shared);
        // The instruction and the test give the Instruction and Test folders one child each, which
        // the delete tests remove.
        directions = AddInstruction(QStringLiteral("Directions"), teacher);
        quiz = AddTest(QStringLiteral("Quiz"), teacher,
                       {QuestionEntry(science, cells, ids[QStringLiteral("Alpha")], QStringLiteral("Alpha"),
                                      kMultipleChoiceType)});
    }
    // Destroys the tree at the end of each test, together with the callbacks that captured that
    // test's locals by reference.
    void TearDown() override { view.reset(); }

    // The login must succeed or the test stops at once. A fresh view is built on each call, and
    // replacing the pointer destroys the previous tree. This lets a test change rows directly in
    // SQL and then Build, so the tree reads the changed data.
    void Build() {
        ASSERT_EQ(LogIn(teacher), 1);
        view = std::make_unique<DrivenTreeView>();
        ShowTree(*view);
    }

    // Finds a bank's item under the Item Bank folder by its label. A null result is how the
    // deletion tests show that a bank item was removed.
    QTreeWidgetItem* BankItem(const QString& name) const { return Child(view->GetItemBankFolder(), name); }
    // Expands the named objective under the named bank and returns the objective's item, so its
    // question children exist for lookups.
    QTreeWidgetItem* Expand(const QString& bank, const QString& objective) {
        return ExpandObjective(BankItem(bank), objective);
    }
    // Always queries the Science bank's file. Checks on Shared call Scalar with
    // ItemBankFile(shared) instead.
    QVariant Stored(const QString& sql, const QVariantList& params = {}) {
        return Scalar(ItemBankFile(science), sql, params);
    }
    // Counts Science's QUESTIONLINK rows. The fixture gives 6 (five Cells questions plus Roots),
    // so deleting two marked questions leaves 4.
    int QuestionCount() { return Stored(QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt(); }

    // One question of each type, listed out of name order. The tree shows them sorted by name
    // whatever the type prefix, for example [MC] Alpha, [FI] Charlie and [MT-2] Echo once Bravo
    // and Delta are gone. The array's size, 5, is also Cells' question count.
    static inline const std::pair<int, QString> kQuestions[] = {
        {kTrueFalseType, QStringLiteral("Delta")},
        {kMultipleChoiceType, QStringLiteral("Alpha")},
        {kMatchingType, QStringLiteral("Echo")},
        {kEssayProblemType, QStringLiteral("Bravo")},
        {kFillInType, QStringLiteral("Charlie")}};

    int shared = 0;
    int plants = 0;
    int directions = 0;
    int quiz = 0;
    // Maps each fixture question's name to the ques_index its row was stored with.
    std::map<QString, int> ids;
    std::unique_ptr<DrivenTreeView> view;
};

// --- Editing questions --------------------------------------------------------------------------------

TEST_F(TreeQuestionsTest, AQuestionOfEachTypeIsEditedThroughTheTreeAndItsItemRelabelled) {
    // Every kQuestions entry is edited in turn through a double-click, renamed with a leading Z
    // and checked in the row, the in-use mark and the item label.
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    ASSERT_NE(objective, nullptr);
    for (const auto& [type, name] : kQuestions) {
        SCOPED_TRACE(name.toStdString());
        // Labels carry a type prefix whose length varies, such as "[TF] " or "[MT-2] ", so the
        // item is matched on "] " plus the name.
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < objective->childCount(); ++i)
            if (objective->child(i)->text(0).endsWith(QStringLiteral("] ") + name))
                item = objective->child(i);
        ASSERT_NE(item, nullptr);
        view->setCurrentItem(item);
        const QString renamed = QStringLiteral("Z%1").arg(name);
        bool infoPages = false;
        // Inside the sheet, the row already carries the owner's in-use mark, which shows the mark
        // is written before the editor opens. The callback also checks that the keyword and score
        // pages were added.
        view->sheet = [&](CPropertySheetQuestionEdit& sheet) {
            EXPECT_EQ(
                Stored(QStringLiteral("SELECT extra_f4 FROM QUESTIONLINK WHERE ques_index = ?1"), {ids[name]})
                    .toInt(),
                kQuestionInUseByOwner);
            infoPages = sheet.Page(QuestionPageKind::Keyword) && sheet.Page(QuestionPageKind::Score);
            return NameAndOk(sheet, renamed);
        };
        // A double-click on a question item runs the editor, and 1 is what it returns after OK
        // stored the change.
        EXPECT_EQ(view->OnDoubleClick(), 1);
        EXPECT_TRUE(infoPages) << "the keyword and score pages are in the sheet";
        EXPECT_EQ(
            Stored(QStringLiteral("SELECT ques_name FROM QUESTIONLINK WHERE ques_index = ?1"), {ids[name]})
                .toString(),
            renamed);
        // After the sheet closes, the mark is back to not-in-use.
        EXPECT_EQ(
            Stored(QStringLiteral("SELECT extra_f4 FROM QUESTIONLINK WHERE ques_index = ?1"), {ids[name]})
                .toInt(),
            kQuestionNotInUse);
        // The item still maps to the same question record, and its label is rebuilt from that
        // record's display name.
        CQuestion* question = view->GetQuestionOfItem(view->currentItem());
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->GetQuestionIndex(), ids[name]);
        EXPECT_EQ(view->currentItem()->text(0), question->GetDisplayName());
        EXPECT_TRUE(view->currentItem()->text(0).endsWith(renamed));
    }
    // Renamed with a leading Z, the five questions now come after nothing else and keep their
    // name order.
    const QStringList labels = Labels(objective);
    // The comparator compares from the ']' onward, so only the names decide the order. For example
    // "[MT-2] ZEcho" is compared as "] ZEcho", and the type prefixes play no part.
    QStringList sorted = labels;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.mid(a.indexOf(QLatin1Char(']'))) < b.mid(b.indexOf(QLatin1Char(']')));
    });
    EXPECT_EQ(labels, sorted);
    // No message box of any kind appeared during the five edits.
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TreeQuestionsTest, CancellingTheEditorChangesNothing) {
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    QTreeWidgetItem* item = Child(objective, QStringLiteral("[TF] Delta"));
    ASSERT_NE(item, nullptr);
    view->setCurrentItem(item);
    const QStringList before = Labels(objective);
    // The name is changed in the edit and then discarded by Cancel. The checks below then require
    // the label, the stored name and the mark to be as before.
    view->sheet = [](CPropertySheetQuestionEdit& sheet) {
        sheet.show();
        Control<QLineEdit>(&sheet, QStringLiteral("edit131"))->setText(QStringLiteral("Other"));
        return Cancel(sheet);
    };
    // EditItemProperties on a question item opens the same question editor, which the sheet count
    // of 1 confirms.
    view->EditItemProperties();
    EXPECT_EQ(view->sheets, 1);
    EXPECT_EQ(Labels(objective), before);
    EXPECT_EQ(Stored(QStringLiteral("SELECT ques_name FROM QUESTIONLINK WHERE ques_index = ?1"),
                     {ids[QStringLiteral("Delta")]})
                  .toString(),
              QStringLiteral("Delta"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT extra_f4 FROM QUESTIONLINK WHERE ques_index = ?1"),
                     {ids[QStringLiteral("Delta")]})
                  .toInt(),
              kQuestionNotInUse);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TreeQuestionsTest, TheEditorsKeywordListRunsForTheItemBanksOwnerOnly) {
    // Adds an objective and a question to Shared, and refreshes the stored counts before Build so
    // the tree lists them.
    const int rates = AddObjective(shared, QStringLiteral("Rates"));
    AddQuestion(shared, rates, kTrueFalseType, QStringLiteral("Fixed"));
    StoreCounts(shared);
    Build();
    struct Case {
        QString bank;
        QString objective;
        QString question;
        bool offered;
    };
    const Case cases[] = {
        {QStringLiteral("Science"), QStringLiteral("Cells"), QStringLiteral("[TF] Delta"), true},
        {QStringLiteral("Shared"), QStringLiteral("Rates"), QStringLiteral("[TF] Fixed"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank.toStdString());
        QTreeWidgetItem* item = Child(Expand(c.bank, c.objective), c.question);
        ASSERT_NE(item, nullptr);
        view->setCurrentItem(item);
        view->keywordLists.clear();
        bool enabled = false;
        view->sheet = [&](CPropertySheetQuestionEdit& sheet) {
            sheet.show();
            // The keyword list command is found as an action by its object name. A missing action
            // counts as disabled, and the action is triggered only when enabled.
            auto* keywordList = sheet.findChild<QAction*>(QStringLiteral("cmd32907"));
            enabled = keywordList && keywordList->isEnabled();
            if (enabled)
                keywordList->trigger();
            return Cancel(sheet);
        };
        view->EditItemProperties();
        EXPECT_EQ(enabled, c.offered);
        // For the owner's bank the hook records exactly "Science". For Shared, where the teacher
        // is a secondary user, the command is disabled and nothing is recorded.
        EXPECT_EQ(view->keywordLists, c.offered ? QStringList{c.bank} : QStringList());
    }
}

TEST_F(TreeQuestionsTest, AQuestionTheViewNoLongerShowsIsStoredAndTheObjectiveBecomesTheCaret) {
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    QTreeWidgetItem* item = Child(objective, QStringLiteral("[FI] Charlie"));
    ASSERT_NE(item, nullptr);
    // The view now lists the True-False questions only.
    CSelectionCriteria& criteria = system->GetQuestionViewCriteria();
    criteria.SetCode(CSelectionCriteria::kCodeCompound);
    criteria.SetQuestionType(kTrueFalseType);
    view->setCurrentItem(item);
    // Charlie is a fill-in question, so after the rename it no longer matches the criteria. Its
    // row is still stored as Chase, its item is dropped, and the caret moves to the objective,
    // which now lists Delta alone.
    view->sheet = [](CPropertySheetQuestionEdit& sheet) { return NameAndOk(sheet, QStringLiteral("Chase")); };
    view->EditItemProperties();
    EXPECT_EQ(view->sheets, 1);
    EXPECT_EQ(view->currentItem(), objective);
    EXPECT_EQ(Labels(objective), QStringList{QStringLiteral("[TF] Delta")});
    EXPECT_EQ(Stored(QStringLiteral("SELECT ques_name FROM QUESTIONLINK WHERE ques_index = ?1"),
                     {ids[QStringLiteral("Charlie")]})
                  .toString(),
              QStringLiteral("Chase"));
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TreeQuestionsTest, EditQuestionNeedsAQuestionCaret) {
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    // The question comes from the objective's first child, but the caret is left on the objective
    // itself.
    CQuestion* question = view->GetQuestionOfItem(objective->child(0));
    ASSERT_NE(question, nullptr);
    view->setCurrentItem(objective);
    // With the caret not on a question, EditQuestion returns 2 and no sheet is run.
    EXPECT_EQ(view->EditQuestion(*question, false), 2);
    EXPECT_EQ(view->sheets, 0);
}

// --- New questions ------------------------------------------------------------------------------------

TEST_F(TreeQuestionsTest, NewQuestionsAreEnteredOneAfterAnotherUntilCancel) {
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    view->setCurrentItem(objective);
    const int before = QuestionCount();
    const QStringList names{QStringLiteral("Fresh"), QStringLiteral("Another")};
    // The first call types "Fresh" (sheets is 1) and the second types "Another". The third call
    // finds sheets at 3, above the two names, and cancels, which ends NewQuestion's loop.
    view->sheet = [&](CPropertySheetQuestionEdit& sheet) {
        if (view->sheets > names.size())
            return Cancel(sheet);
        return NameAndOk(sheet, names[view->sheets - 1], QStringLiteral("Why?"));
    };
    // NewQuestion returns 2 after the closing cancel even though two questions were saved before
    // it.
    EXPECT_EQ(view->NewQuestion(kTrueFalseType), 2);
    EXPECT_EQ(view->sheets, 3);
    EXPECT_EQ(QuestionCount(), before + 2);
    EXPECT_NE(Child(objective, QStringLiteral("[TF] Fresh")), nullptr);
    EXPECT_NE(Child(objective, QStringLiteral("[TF] Another")), nullptr);
    EXPECT_EQ(view->currentItem(), Child(objective, QStringLiteral("[TF] Another")));
    // Cells' stored question count goes from 5 to 7.
    EXPECT_EQ(Stored(QStringLiteral("SELECT num_ques FROM OBJECTIVE WHERE obj_index = ?1"), {cells}).toInt(),
              static_cast<int>(std::size(kQuestions)) + 2);
    // The items stay sorted by name.
    EXPECT_EQ(Labels(objective).indexOf(QStringLiteral("[TF] Another")), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TreeQuestionsTest, TheToolbarNewQuestionOffersTheProposedTypeWhenAsked) {
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    view->setCurrentItem(objective);
    // With automatic prompting on, OnNewQuestion first runs the question type dialog with the
    // proposed type preselected. Matching is proposed here.
    system->GetPreferences()->SetAutoPromptQues(true);
    system->SetNewQuestionType(kMatchingType);
    struct Case {
        bool chooseFillIn;
        int sheets;
        int proposedAfter;
    };
    const Case cases[] = {{false, 0, kMatchingType}, {true, 1, kFillInType}};
    for (const Case& c : cases) {
        view->sheets = 0;
        int shown = 0;
        view->questionType = [&](CQuestionTypeDlg& dialog) {
            dialog.ShowValues();
            dialog.show();
            shown = 0;
            // Scans the buttons radio1601 to radio1605 and keeps the number of the checked one.
            // The test then requires that number to equal kMatchingType, the type proposed.
            for (int i = 1; i <= 5; ++i)
                if (Control<QRadioButton>(&dialog, QStringLiteral("radio160%1").arg(i))->isChecked())
                    shown = i;
            // Cancelling the type dialog opens no sheet and leaves the proposed type as it was.
            if (!c.chooseFillIn)
                return Cancel(dialog);
            // Choosing the fifth button and OK opens a fill-in sheet, whose title the sheet
            // callback checks, and makes fill-in the proposed type afterwards.
            Control<QRadioButton>(&dialog, QStringLiteral("radio1605"))->click();
            Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
            return dialog.result();
        };
        view->sheet = [](CPropertySheetQuestionEdit& sheet) {
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Question Edit - Fill In"));
            return Cancel(sheet);
        };
        view->OnNewQuestion();
        EXPECT_EQ(shown, kMatchingType);
        EXPECT_EQ(view->sheets, c.sheets);
        EXPECT_EQ(system->GetNewQuestionType(), c.proposedAfter);
        // Restores the proposal so the next case starts from matching as well.
        system->SetNewQuestionType(kMatchingType);
    }
}

// --- Objectives ---------------------------------------------------------------------------------------

TEST_F(TreeQuestionsTest, NewObjectiveIsStoredInsertedAndSorted) {
    Build();
    QTreeWidgetItem* bank = BankItem(QStringLiteral("Science"));
    view->setCurrentItem(bank);
    // ShowValues runs before the dialog is shown, and the test then types "Animals" into the name
    // edit.
    view->objective = [](CObjectiveInformationDlg& dialog) {
        dialog.ShowValues();
        dialog.show();
        QTest::keyClicks(Control<QLineEdit>(&dialog, QStringLiteral("edit837")), QStringLiteral("Animals"));
        Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
        return dialog.result();
    };
    view->OnNewObjective();
    // The new objective is inserted in name order, ahead of Cells and Plants, and becomes the
    // caret.
    EXPECT_EQ(Labels(bank),
              (QStringList{QStringLiteral("Animals"), QStringLiteral("Cells"), QStringLiteral("Plants")}));
    EXPECT_EQ(view->currentItem(), Child(bank, QStringLiteral("Animals")));
    EXPECT_EQ(Stored(QStringLiteral("SELECT count(*) FROM OBJECTIVE WHERE obj_name = 'Animals'")).toInt(), 1);
    // The bank's objective count in the main file becomes 3: Cells, Plants and the new Animals.
    EXPECT_EQ(Scalar(MainFile(data), QStringLiteral("SELECT bank_num_objs FROM MAIN WHERE bank_index = ?1"),
                     {science})
                  .toInt(),
              3);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TreeQuestionsTest, NewObjectiveRefusalsAndCancelCreateNothing) {
    struct Case {
        const char* what;
        QString bank;
        int objectiveCount; // -1: as stored
        QString message;
    };
    const Case cases[] = {
        {"secondary user", QStringLiteral("Shared"), -1,
         QStringLiteral("You do not have the right to create a new objective in this item bank.")},
        {"limit reached", QStringLiteral("Science"), 200,
         QStringLiteral("You have reach the 200 objective limit for this item bank.")},
        {"cancelled", QStringLiteral("Science"), 199, QString()},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Remembers how many prompts were recorded before this case, so only this case's messages
        // are compared.
        const auto seen = static_cast<int>(fakes.prompt.Records().size());
        QTreeWidgetItem* bank = BankItem(c.bank);
        view->setCurrentItem(bank);
        CItemBank* itemBank = view->GetItemBankOfItem(bank);
        // The objective count is changed on the in-memory item bank only, not in any file. At 200
        // the limit message appears, while 199 still reaches the dialog.
        if (c.objectiveCount >= 0)
            itemBank->SetObjectiveCount(c.objectiveCount);
        bool asked = false;
        view->objective = [&](CObjectiveInformationDlg& dialog) {
            asked = true;
            return Cancel(dialog);
        };
        const int rows = Scalar(ItemBankFile(view->GetItemBankOfItem(bank)->GetId()),
                                QStringLiteral("SELECT count(*) FROM OBJECTIVE"))
                             .toInt();
        // An Ok reply is queued only for the cases that must show a message. The cancelled case
        // expects none.
        if (!c.message.isEmpty())
            fakes.prompt.ExpectOk();
        view->OnNewObjective();
        // The dialog runs only in the case with no refusal message.
        EXPECT_EQ(asked, c.message.isEmpty());
        EXPECT_EQ(fakes.prompt.Texts().mid(seen),
                  c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(
            Scalar(ItemBankFile(itemBank->GetId()), QStringLiteral("SELECT count(*) FROM OBJECTIVE")).toInt(),
            rows);
        // The OBJECTIVE row count is unchanged in every case. Shared keeps its stored count of 1,
        // for Loans alone.
        EXPECT_EQ(itemBank->GetObjectiveCount(), c.objectiveCount >= 0 ? c.objectiveCount : 1);
    }
}

TEST_F(TreeQuestionsTest, PropertiesOfAnObjectiveRenameItsRowAndItem) {
    Build();
    QTreeWidgetItem* bank = BankItem(QStringLiteral("Science"));
    // The bank is expanded so its objective items exist for Child to find.
    bank->setExpanded(true);
    view->setCurrentItem(Child(bank, QStringLiteral("Plants")));
    view->objective = [](CObjectiveInformationDlg& dialog) {
        dialog.ShowValues();
        dialog.show();
        Control<QLineEdit>(&dialog, QStringLiteral("edit837"))->setText(QStringLiteral("Botany"));
        Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
        return dialog.result();
    };
    view->EditItemProperties();
    // After the rename, Botany sorts ahead of Cells, which shows the item is relabelled and moved,
    // not just edited in place.
    EXPECT_EQ(Labels(bank), (QStringList{QStringLiteral("Botany"), QStringLiteral("Cells")}));
    EXPECT_EQ(
        Stored(QStringLiteral("SELECT obj_name FROM OBJECTIVE WHERE obj_index = ?1"), {plants}).toString(),
        QStringLiteral("Botany"));
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// --- Delete -------------------------------------------------------------------------------------------

TEST_F(TreeQuestionsTest, DeleteOnAFolderOnlyShowsItsMessage) {
    Build();
    const std::pair<QTreeWidgetItem*, QString> cases[] = {
        {view->GetInstructionFolder(),
         QStringLiteral(
             "The Instruction Folder is \nan integral part of the \nsystem and will not be deleted.")},
        {view->GetItemBankFolder(),
         QStringLiteral(
             "The Item Bank Folder is \nan integral part of the \nsystem and will not be deleted.")},
        {view->GetTestFolder(),
         QStringLiteral("The Test Folder is \nan integral part of the \nsystem and will not be deleted.")}};
    // Each of the three folders answers delete with its own Ok message only, and keeps its
    // children and its place among the three top-level items.
    for (const auto& [folder, message] : cases) {
        const int children = folder->childCount();
        view->setCurrentItem(folder);
        fakes.prompt.ExpectOk();
        view->OnEditDelete();
        EXPECT_EQ(fakes.prompt.Texts().last(), message);
        EXPECT_EQ(folder->childCount(), children);
        EXPECT_EQ(view->topLevelItemCount(), 3);
    }
}

TEST_F(TreeQuestionsTest, DeletingOneQuestionAsksAndNoKeepsIt) {
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    // IDNO runs first, so Charlie still exists when IDYES is tried. The item is looked up again on
    // each pass.
    for (const int answer : {IDNO, IDYES}) {
        QTreeWidgetItem* item = Child(objective, QStringLiteral("[FI] Charlie"));
        ASSERT_NE(item, nullptr);
        view->setCurrentItem(item);
        // Clears the marks on all of Cells' children first, so Charlie is the only question marked
        // for deletion.
        view->SetMarksOfChildren(objective, false);
        view->SetMark(item, true);
        const int before = QuestionCount();
        fakes.prompt.ExpectYesNo(answer);
        view->OnEditDelete();
        EXPECT_EQ(fakes.prompt.Texts().last(),
                  QStringLiteral("Do you want to delete the selected question \"Charlie\"?"));
        const bool deleted = answer == IDYES;
        EXPECT_EQ(QuestionCount(), before - (deleted ? 1 : 0));
        EXPECT_EQ(Child(objective, QStringLiteral("[FI] Charlie")) == nullptr, deleted);
        if (deleted) {
            // The next sibling became the caret.
            EXPECT_EQ(view->currentItem(), Child(objective, QStringLiteral("[TF] Delta")));
            // Cells' stored question count drops from 5 to 4.
            EXPECT_EQ(Stored(QStringLiteral("SELECT num_ques FROM OBJECTIVE WHERE obj_index = ?1"), {cells})
                          .toInt(),
                      4);
        }
    }
}

TEST_F(TreeQuestionsTest, SeveralMarkedQuestionsAreDeletedAfterOneQuestion) {
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    // One confirmation covers both marked questions. Its text gives the count and names none of
    // them.
    view->setCurrentItem(Child(objective, QStringLiteral("[EP] Bravo")));
    view->SetMarksOfChildren(objective, false);
    view->SetMark(Child(objective, QStringLiteral("[EP] Bravo")), true);
    view->SetMark(Child(objective, QStringLiteral("[TF] Delta")), true);
    fakes.prompt.ExpectYesNo(IDYES);
    view->OnEditDelete();
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{QStringLiteral("Do you want to delete these 2 selected questions")});
    EXPECT_EQ(Labels(objective), (QStringList{QStringLiteral("[MC] Alpha"), QStringLiteral("[FI] Charlie"),
                                              QStringLiteral("[MT-2] Echo")}));
    // Six questions minus the two deleted leaves 4 in Science.
    EXPECT_EQ(QuestionCount(), 4);
}

TEST_F(TreeQuestionsTest, DeletingTheLastQuestionRemovesTheObjectivesExpandButton) {
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Plants"));
    QTreeWidgetItem* item = Child(objective, QStringLiteral("[TF] Roots"));
    ASSERT_NE(item, nullptr);
    view->setCurrentItem(item);
    view->SetMark(item, true);
    fakes.prompt.ExpectYesNo(IDYES);
    view->OnEditDelete();
    // Roots was Plants' only question. Once it is deleted, the objective has no children and no
    // expand indicator, and the caret falls back to the objective.
    EXPECT_EQ(objective->childCount(), 0);
    EXPECT_FALSE(CViewTreeItemBank::ItemHasChildren(objective));
    EXPECT_EQ(view->currentItem(), objective);
}

TEST_F(TreeQuestionsTest, LockedAndUsedQuestionsAreRefusedOrConfirmed) {
    struct Case {
        const char* what;
        QString sql;
        int answer; // 0: no question asked
        QString message;
        bool deleted;
    };
    // A locked question gets only an Ok message. A used question, meaning a date_accessed is set,
    // gets a Yes/No warning that it is protected. The confirmed case is last because it deletes
    // Bravo, which the earlier cases still need.
    const Case cases[] = {
        {"locked", QStringLiteral("UPDATE QUESTIONLINK SET ques_lock = 1 WHERE ques_name = 'Bravo'"), 0,
         QStringLiteral("The selected question \"Bravo\" is LOCKED. Please unlock it before deleting."),
         false},
        {"used, declined",
         QStringLiteral("UPDATE QUESTIONLINK SET date_accessed = '2020-01-02' WHERE ques_name = 'Bravo'"),
         IDNO,
         QStringLiteral("The selected question \"Bravo\" is PROTECTED.\nRemoving it may invalidate existing "
                        "tests.\n\nDo you want to continue?"),
         false},
        {"used, confirmed",
         QStringLiteral("UPDATE QUESTIONLINK SET date_accessed = '2020-01-02' WHERE ques_name = 'Bravo'"),
         IDYES,
         QStringLiteral("The selected question \"Bravo\" is PROTECTED.\nRemoving it may invalidate existing "
                        "tests.\n\nDo you want to continue?"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row is changed directly and Build then makes a new tree, so the view reads the lock
        // or the date.
        Execute(ItemBankFile(science), c.sql);
        Build();
        QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
        QTreeWidgetItem* item = Child(objective, QStringLiteral("[EP] Bravo"));
        ASSERT_NE(item, nullptr);
        view->setCurrentItem(item);
        view->SetMarksOfChildren(objective, false);
        view->SetMark(item, true);
        const int before = QuestionCount();
        // An answer of 0 marks the locked case, which queues only an Ok.
        if (c.answer)
            fakes.prompt.ExpectYesNo(c.answer);
        else
            fakes.prompt.ExpectOk();
        view->OnEditDelete();
        EXPECT_EQ(fakes.prompt.Texts().last(), c.message);
        EXPECT_EQ(QuestionCount(), before - (c.deleted ? 1 : 0));
        EXPECT_EQ(Child(objective, QStringLiteral("[EP] Bravo")) == nullptr, c.deleted);
        // Clears the lock and the date on every row so the next case starts from plain questions.
        Execute(ItemBankFile(science),
                QStringLiteral("UPDATE QUESTIONLINK SET ques_lock = 0, date_accessed = NULL"));
    }
}

TEST_F(TreeQuestionsTest, DeletingObjectivesTakesTheirQuestionsAndTheLastOneTheExpandButton) {
    Build();
    QTreeWidgetItem* bank = BankItem(QStringLiteral("Science"));
    bank->setExpanded(true);
    // Each objective deletion asks one Yes/No question, and its text does not name the objective.
    for (const QString& name : {QStringLiteral("Plants"), QStringLiteral("Cells")}) {
        view->setCurrentItem(Child(bank, name));
        fakes.prompt.ExpectYesNo(IDYES);
        view->OnEditDelete();
        EXPECT_EQ(fakes.prompt.Texts().last(),
                  QStringLiteral("Do you want to delete the selected objective?"));
        EXPECT_EQ(Child(bank, name), nullptr);
    }
    // Deleting both objectives takes all six questions with them. The bank then has no children,
    // and its stored objective count is 0.
    EXPECT_EQ(Stored(QStringLiteral("SELECT count(*) FROM OBJECTIVE")).toInt(), 0);
    EXPECT_EQ(QuestionCount(), 0);
    EXPECT_FALSE(CViewTreeItemBank::ItemHasChildren(bank));
    EXPECT_EQ(Scalar(MainFile(data), QStringLiteral("SELECT bank_num_objs FROM MAIN WHERE bank_index = ?1"),
                     {science})
                  .toInt(),
              0);
}

TEST_F(TreeQuestionsTest, ASecondaryUserMayNotDeleteObjectivesOrItemBanks) {
    Build();
    QTreeWidgetItem* bank = BankItem(QStringLiteral("Shared"));
    bank->setExpanded(true);
    // Both the objective and the bank refuse with an Ok message for the secondary user. The
    // objective's item and the bank's file both remain afterwards.
    const std::pair<QTreeWidgetItem*, QString> cases[] = {
        {Child(bank, QStringLiteral("Loans")),
         QStringLiteral("You do not have the right to delete the selected objective from this item bank.")},
        {bank, QStringLiteral("You do not have the right to delete the selected item bank.")}};
    for (const auto& [item, message] : cases) {
        ASSERT_NE(item, nullptr);
        view->setCurrentItem(item);
        fakes.prompt.ExpectOk();
        view->OnEditDelete();
        EXPECT_EQ(fakes.prompt.Texts().last(), message);
    }
    EXPECT_NE(Child(bank, QStringLiteral("Loans")), nullptr);
    EXPECT_TRUE(QFile::exists(ItemBankFile(shared)));
}

TEST_F(TreeQuestionsTest, DeletingAnItemBankRemovesItsFileRowAndItem) {
    Build();
    QTreeWidgetItem* bank = BankItem(QStringLiteral("Science"));
    view->setCurrentItem(bank);
    // Two answers are queued in the order asked: yes to the deletion, then no to making a copy
    // first.
    fakes.prompt.ExpectYesNo(IDYES);
    fakes.prompt.ExpectYesNo(IDNO);
    view->OnEditDelete();
    EXPECT_EQ(
        fakes.prompt.Texts(),
        (QStringList{QStringLiteral("Are you sure you want to delete the item bank Science?"),
                     QStringLiteral("Would you like to make a copy of the item bank before\ndeleting it?")}));
    // Deleting the bank removes four things: its tree item, its file, its MAIN row and its entry
    // in the in-memory item bank list.
    EXPECT_EQ(BankItem(QStringLiteral("Science")), nullptr);
    EXPECT_FALSE(QFile::exists(ItemBankFile(science)));
    EXPECT_EQ(
        Scalar(MainFile(data), QStringLiteral("SELECT count(*) FROM MAIN WHERE bank_index = ?1"), {science})
            .toInt(),
        0);
    EXPECT_EQ(system->GetItemBankList()->FindByBankIndex(science), nullptr);
}

TEST_F(TreeQuestionsTest, AnItemBankWhoseFileIsMissingCanBeRemovedFromTheFolder) {
    Build();
    // The file is removed before the delete, so the command finds the bank unreadable.
    ASSERT_TRUE(QFile::remove(ItemBankFile(science)));
    view->setCurrentItem(BankItem(QStringLiteral("Science")));
    // Ok boxes are let through besides the queued Yes/No, so the check looks for the removal
    // question with contains rather than comparing the exact list of messages.
    fakes.prompt.AllowOkBoxes();
    fakes.prompt.ExpectYesNo(IDYES);
    view->OnEditDelete();
    EXPECT_TRUE(fakes.prompt.Texts().contains(
        QStringLiteral("The selected item bank may be corrupted or missing.\nDo you want to remove the "
                       "selected item bank from "
                       "the Item Bank folder?")));
    // Only the bank's item and its MAIN row are checked here, since the bank's file was already
    // gone.
    EXPECT_EQ(BankItem(QStringLiteral("Science")), nullptr);
    EXPECT_EQ(
        Scalar(MainFile(data), QStringLiteral("SELECT count(*) FROM MAIN WHERE bank_index = ?1"), {science})
            .toInt(),
        0);
}

TEST_F(TreeQuestionsTest, DeletingATestOrAnInstructionAsksAndRemovesItsRecord) {
    struct Case {
        const char* what;
        std::function<QTreeWidgetItem*()> item;
        QString question;
        std::function<bool()> stored;
    };
    // The case lambdas capture the fixture by reference and are called only after Build below,
    // because the view does not exist yet when the cases are built.
    const Case cases[] = {
        {"test", [&] { return Child(view->GetTestFolder(), QStringLiteral("Quiz")); },
         QStringLiteral("Do you want to delete the selected test \"Quiz\"?"),
         [&] {
             // The test counts as stored only while both its TESTLIST row and its file exist.
             return Scalar(TestListFile(data),
                           QStringLiteral("SELECT count(*) FROM TESTLIST WHERE test_index = ?1"), {quiz})
                            .toInt() == 1 &&
                    QFile::exists(TestFile(quiz));
         }},
        {"instruction", [&] { return Child(view->GetInstructionFolder(), QStringLiteral("Directions")); },
         QStringLiteral("Do you want to delete the selected instruction Directions?"),
         [&] {
             return Scalar(MainFile(data),
                           QStringLiteral("SELECT count(*) FROM INSTRUCTION WHERE instruct_index = ?1"),
                           {directions})
                        .toInt() == 1;
         }},
    };
    Build();
    for (const Case& c : cases) {
        // IDNO runs first and must leave the record and the item. IDYES then removes both.
        for (const int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(c.what);
            QTreeWidgetItem* item = c.item();
            ASSERT_NE(item, nullptr);
            view->setCurrentItem(item);
            fakes.prompt.ExpectYesNo(answer);
            view->OnEditDelete();
            EXPECT_EQ(fakes.prompt.Texts().last(), c.question);
            EXPECT_EQ(c.stored(), answer == IDNO);
            EXPECT_EQ(c.item() == nullptr, answer == IDYES);
        }
    }
    // With Quiz and Directions deleted, neither folder has children left.
    EXPECT_FALSE(CViewTreeItemBank::ItemHasChildren(view->GetTestFolder()));
    EXPECT_FALSE(CViewTreeItemBank::ItemHasChildren(view->GetInstructionFolder()));
}

// --- Other workstations -------------------------------------------------------------------------------

TEST_F(TreeQuestionsTest, AQuestionAnotherWorkstationMarksInUseIsRefusedAsTheGuardSays) {
    // Loans is Shared's only objective at this point, so the single obj_index returned is Loans'.
    const int loans = Scalar(ItemBankFile(shared), QStringLiteral("SELECT obj_index FROM OBJECTIVE")).toInt();
    const int lent = AddQuestion(shared, loans, kEssayProblemType, QStringLiteral("Lent"));
    StoreCounts(shared);
    struct Case {
        const char* what;
        QString bank;
        int bankIndex;
        QString objective;
        QString label;
        int questionIndex;
        int mark; // written by the other workstation
        bool refused;
    };
    // The four cases pair whose bank it is with whose in-use mark another workstation wrote. Only
    // the owner meeting the owner's own mark proceeds to the editor; every other pairing is
    // refused.
    const Case cases[] = {
        {"owner, the owner's mark", QStringLiteral("Science"), science, QStringLiteral("Cells"),
         QStringLiteral("[EP] Bravo"), ids[QStringLiteral("Bravo")], kQuestionInUseByOwner, false},
        {"owner, a secondary user's mark", QStringLiteral("Science"), science, QStringLiteral("Cells"),
         QStringLiteral("[EP] Bravo"), ids[QStringLiteral("Bravo")], kQuestionInUseBySecondaryUser, true},
        {"secondary user, the owner's mark", QStringLiteral("Shared"), shared, QStringLiteral("Loans"),
         QStringLiteral("[EP] Lent"), lent, kQuestionInUseByOwner, true},
        {"secondary user, another secondary user's mark", QStringLiteral("Shared"), shared,
         QStringLiteral("Loans"), QStringLiteral("[EP] Lent"), lent, kQuestionInUseBySecondaryUser, true},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString markSql = QStringLiteral("SELECT extra_f4 FROM QUESTIONLINK WHERE ques_index = ?1");
        // The other workstation keeps its connection while it edits.
        AdoConnectionPtr other =
            CAdoConnection::Open(ItemBankFile(c.bankIndex), database::DatabasePassword());
        other->Execute(QStringLiteral("UPDATE QUESTIONLINK SET extra_f4 = ?1 WHERE ques_index = ?2"),
                       {c.mark, c.questionIndex});
        QTreeWidgetItem* item = Child(Expand(c.bank, c.objective), c.label);
        ASSERT_NE(item, nullptr);
        view->setCurrentItem(item);
        view->sheets = 0;
        // mid(5) drops the five characters "[EP] ", so OK stores the same name.
        view->sheet = [&](CPropertySheetQuestionEdit& sheet) { return NameAndOk(sheet, c.label.mid(5)); };
        if (c.refused)
            fakes.prompt.ExpectOk();
        view->OnDoubleClick();
        EXPECT_EQ(view->sheets, c.refused ? 0 : 1);
        if (c.refused) {
            EXPECT_EQ(fakes.prompt.Texts().last(), CQuestionEditCommand::kInUseMessage);
            // A refused edit leaves the other workstation's mark as it was written.
            EXPECT_EQ(Scalar(ItemBankFile(c.bankIndex), markSql, {c.questionIndex}).toInt(), c.mark)
                << "the other workstation's mark stays";
        } else {
            EXPECT_EQ(Scalar(ItemBankFile(c.bankIndex), markSql, {c.questionIndex}).toInt(),
                      kQuestionNotInUse)
                << "the owner's own mark is cleared when the sheet closes";
        }
        // Sets every row's mark back to 0 through the same connection, so the next case starts
        // unmarked.
        other->Execute(QStringLiteral("UPDATE QUESTIONLINK SET extra_f4 = 0"));
    }
}

TEST_F(TreeQuestionsTest, OkAndCancelOfANormalEditFreeTheQuestion) {
    const QString markSql = QStringLiteral("SELECT extra_f4 FROM QUESTIONLINK WHERE ques_index = ?1");
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        view->setCurrentItem(Child(objective, QStringLiteral("[EP] Bravo")));
        ASSERT_NE(view->currentItem(), nullptr);
        // Starts at -1 so the check below also fails if the sheet never ran.
        int markWhileOpen = -1;
        view->sheet = [&](CPropertySheetQuestionEdit& sheet) {
            markWhileOpen = Scalar(ItemBankFile(science), markSql, {ids[QStringLiteral("Bravo")]}).toInt();
            return ok ? NameAndOk(sheet, QStringLiteral("Bravo")) : Cancel(sheet);
        };
        view->OnDoubleClick();
        // Both OK and Cancel find the owner's mark set while the sheet is open and see it cleared
        // afterwards.
        EXPECT_EQ(markWhileOpen, kQuestionInUseByOwner);
        EXPECT_EQ(Scalar(ItemBankFile(science), markSql, {ids[QStringLiteral("Bravo")]}).toInt(),
                  kQuestionNotInUse);
    }
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TreeQuestionsTest, AnItemBankOrTestAnotherWorkstationHoldsOpenIsNotDeleted) {
    struct Case {
        const char* what;
        QString file;
        std::function<QTreeWidgetItem*()> item;
        QString message;
        bool offersCopy; // asks whether to back the item bank up first
    };
    // Deleting a bank asks a second question about a copy and a test does not, so the queued
    // answers differ by case. The items are looked up through lambdas because the pointer is gone
    // after a successful delete.
    const Case cases[] = {
        {"item bank", ItemBankFile(science), [&] { return BankItem(QStringLiteral("Science")); },
         QStringLiteral(
             "Error deleting the selected item bank \"Science\".\nPossible cause: The item bank file "
             "may be opened by other application(s).\nPlease verify and try again."),
         true},
        {"test", TestFile(quiz), [&] { return Child(view->GetTestFolder(), QStringLiteral("Quiz")); },
         QStringLiteral("Error deleting the selected test \"Quiz\".\nPossible causes: The test file may be "
                        "opened by other application(s).\nPlease verify and try again."),
         false},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A second open connection holds the file while the first delete attempt runs.
        AdoConnectionPtr other = CAdoConnection::Open(c.file, database::DatabasePassword());
        view->setCurrentItem(c.item());
        fakes.prompt.ExpectYesNo(IDYES);
        if (c.offersCopy)
            fakes.prompt.ExpectYesNo(IDNO);
        // The first attempt is confirmed but fails. An Ok error follows, and both the file and the
        // item remain.
        fakes.prompt.ExpectOk();
        view->OnEditDelete();
        EXPECT_EQ(fakes.prompt.Texts().last(), c.message);
        EXPECT_TRUE(QFile::exists(c.file));
        EXPECT_NE(c.item(), nullptr);
        // Once the other connection is closed, the same answers repeat and the delete succeeds.
        other->Close();
        fakes.prompt.ExpectYesNo(IDYES);
        if (c.offersCopy)
            fakes.prompt.ExpectYesNo(IDNO);
        view->OnEditDelete();
        EXPECT_FALSE(QFile::exists(c.file)) << "deleted once the other workstation has closed it";
        EXPECT_EQ(c.item(), nullptr);
    }
}

TEST_F(TreeQuestionsTest, AUsedQuestionOfTheCurrentTestIsDeletedAfterAWarningAndTheTestRevalidated) {
    // Marks Alpha as used. Alpha is also the quiz's only question.
    Execute(ItemBankFile(science),
            QStringLiteral("UPDATE QUESTIONLINK SET date_accessed = '2020-01-02' WHERE ques_name = 'Alpha'"));
    Build();
    CTest* current = Test(quiz);
    // The quiz is loaded as the current test, and its entry is still valid before any delete.
    ASSERT_EQ(system->LoadTest(current), 1);
    ASSERT_EQ(system->GetCurrentTest(), current);
    ASSERT_FALSE(current->GetTestQuestions().GetAt(0)->IsInvalid());
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    for (const int answer : {IDNO, IDYES}) {
        QTreeWidgetItem* item = Child(objective, QStringLiteral("[MC] Alpha"));
        ASSERT_NE(item, nullptr);
        view->setCurrentItem(item);
        view->SetMarksOfChildren(objective, false);
        view->SetMark(item, true);
        fakes.prompt.ExpectYesNo(answer);
        // Only a confirmed delete adds a second, Ok-only message from validating the test again.
        if (answer == IDYES)
            fakes.prompt.ExpectOk();
        const qsizetype before = fakes.prompt.Texts().size();
        view->OnEditDelete();
        const QStringList texts = fakes.prompt.Texts().mid(before);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(
            texts.first(),
            QStringLiteral("The selected question \"Alpha\" is PROTECTED and\nbeing used in current test "
                           "\"Quiz\".\nDeleting the question will corrupt the current test.\nDo you want to "
                           "delete it anyway?"));
        if (answer == IDYES) {
            // value(1) yields an empty string when no second message was recorded, so a missing
            // message fails the comparison instead of indexing past the end.
            EXPECT_EQ(texts.value(1),
                      QStringLiteral("The following 1 test question(s) are not found in their "
                                     "respective item banks:\nAlpha"))
                << "the test is validated again";
        }
        EXPECT_EQ(Child(objective, QStringLiteral("[MC] Alpha")) == nullptr, answer == IDYES);
        // The quiz's entry turns invalid only after the confirmed delete.
        EXPECT_EQ(current->GetTestQuestions().GetAt(0)->IsInvalid(), answer == IDYES)
            << "the entry of the deleted question is marked invalid";
    }
}

TEST_F(TreeQuestionsTest, ASecondaryUserMayNotDeleteAUsedQuestion) {
    const int loans = Scalar(ItemBankFile(shared), QStringLiteral("SELECT obj_index FROM OBJECTIVE")).toInt();
    AddQuestion(shared, loans, kEssayProblemType, QStringLiteral("Lent"));
    StoreCounts(shared);
    // Sets a date on every Shared row, which here is Lent alone, so it counts as used.
    Execute(ItemBankFile(shared), QStringLiteral("UPDATE QUESTIONLINK SET date_accessed = '2020-01-02'"));
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Shared"), QStringLiteral("Loans"));
    QTreeWidgetItem* item = Child(objective, QStringLiteral("[EP] Lent"));
    ASSERT_NE(item, nullptr);
    view->setCurrentItem(item);
    view->SetMark(item, true);
    fakes.prompt.ExpectOk();
    view->OnEditDelete();
    // A secondary user gets an Ok refusal for a used question, with no Yes/No offered, and Shared
    // keeps its one QUESTIONLINK row.
    EXPECT_EQ(
        fakes.prompt.Texts(),
        QStringList{QStringLiteral("You do not have the right to delete the selected, PROTECTED question "
                                   "\"Lent\" from this item bank.")});
    EXPECT_NE(Child(objective, QStringLiteral("[EP] Lent")), nullptr);
    EXPECT_EQ(Scalar(ItemBankFile(shared), QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt(), 1);
}

// --- The test question list --------------------------------------------------------------------------

TEST_F(TreeQuestionsTest, AQuestionEditedFromTheTestListIsStoredWithoutTheInUseMark) {
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    ASSERT_NE(Child(objective, QStringLiteral("[EP] Bravo")), nullptr);
    const QString markSql = QStringLiteral("SELECT extra_f4 FROM QUESTIONLINK WHERE ques_index = ?1");
    const int bravo = ids[QStringLiteral("Bravo")];
    struct Case {
        const char* what;
        int mark; // another workstation's
        bool ok;
        int result;
        QString stored; // name afterwards
        QString label;  // of the tree's item afterwards
    };
    // A mark left by another user refuses the edit with 2. Cancel also returns 2, and OK returns 1
    // with the new name stored. The stored case is last because it renames Bravo, which the
    // earlier cases look for.
    const Case cases[] = {
        {"another user edits it in the tree", kQuestionInUseBySecondaryUser, true, 2, QStringLiteral("Bravo"),
         QStringLiteral("[EP] Bravo")},
        {"cancelled", kQuestionNotInUse, false, 2, QStringLiteral("Bravo"), QStringLiteral("[EP] Bravo")},
        {"stored", kQuestionNotInUse, true, 1, QStringLiteral("Apex"), QStringLiteral("[EP] Apex")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes this case's mark straight into the row before the edit.
        Execute(ItemBankFile(science),
                QStringLiteral("UPDATE QUESTIONLINK SET extra_f4 = ?1 WHERE ques_index = ?2"),
                {c.mark, bravo});
        // The question as the test list reads it: a record of its own.
        CQuestion question(kEssayProblemType);
        question.SetItemBankIndex(science);
        question.SetObjectiveIndex(cells);
        question.SetQuestionIndex(bravo);
        // The question is read whole into a standalone record, apart from the tree's own, and the
        // fetch must return 1.
        ASSERT_EQ(system->FetchItemBankQuestion(nullptr, question, CBankSystem::kReadWhole, 0), 1);
        QString caption;
        int markWhileOpen = -1;
        view->sheets = 0;
        view->sheet = [&](CPropertySheetQuestionEdit& sheet) {
            caption = sheet.windowTitle();
            markWhileOpen = Stored(markSql, {bravo}).toInt();
            return c.ok ? NameAndOk(sheet, QStringLiteral("Apex")) : Cancel(sheet);
        };
        // Any mark other than not-in-use refuses the edit before a sheet opens.
        const bool refused = c.mark != kQuestionNotInUse;
        if (refused)
            fakes.prompt.ExpectOk();
        EXPECT_EQ(view->EditQuestionFromTestList(question), c.result);
        EXPECT_EQ(view->sheets, refused ? 0 : 1);
        if (refused) {
            EXPECT_EQ(fakes.prompt.Texts().last(), CQuestionEditCommand::kInUseMessage);
        } else {
            // The caption has no type suffix, unlike a new question's "Question Edit - Fill In".
            // The row is not marked in use while this sheet is open.
            EXPECT_EQ(caption, QStringLiteral("Question Edit"));
            EXPECT_EQ(markWhileOpen, kQuestionNotInUse) << "the question is not marked in use";
        }
        EXPECT_EQ(Stored(QStringLiteral("SELECT ques_name FROM QUESTIONLINK WHERE ques_index = ?1"), {bravo})
                      .toString(),
                  c.stored);
        // In every case, the mark after the edit equals the one this case wrote.
        EXPECT_EQ(Stored(markSql, {bravo}).toInt(), c.mark) << "the mark is neither set nor cleared";
        // After the stored case, the tree's item is relabelled "[EP] Apex".
        EXPECT_TRUE(Labels(objective).contains(c.label));
    }
}

TEST_F(TreeQuestionsTest, EditingFromTheTestListAQuestionWhoseObjectiveIsGoneIsRefused) {
    Build();
    CQuestion question(kEssayProblemType);
    question.SetItemBankIndex(science);
    // Adding 100 to cells gives an index that no objective in Science has.
    question.SetObjectiveIndex(cells + 100);
    question.SetQuestionIndex(ids[QStringLiteral("Bravo")]);
    fakes.prompt.ExpectOk();
    // The missing objective is reported with an Ok message and the kTestObjectiveNotFound return,
    // and no sheet runs.
    EXPECT_EQ(view->EditQuestionFromTestList(question), CViewTreeItemBank::kTestObjectiveNotFound);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{QStringLiteral("The target objective is not found. It might have been deleted!")});
    EXPECT_EQ(view->sheets, 0);
}

TEST_F(TreeQuestionsTest, EditDeleteWhileTheTestListIsActiveDeletesItsRowsOnly) {
    Build();
    shell_testing::RecordingFrame frame;
    CViewListTestQuestion list(*system);
    // The tree is given the recording frame and the test question list, so the active pane decides
    // what delete acts on.
    view->SetWorkbenchFrame(&frame);
    view->SetTestQuestionList(&list);
    ASSERT_EQ(system->LoadTest(Test(quiz)), 1);
    list.ShowTest(*Test(quiz));
    ASSERT_EQ(list.RowCount(), 1);
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    view->setCurrentItem(Child(objective, QStringLiteral("[MC] Alpha")));
    list.topLevelItem(0)->setSelected(true);
    // With the list as the active pane, delete acts on the list's selected row and ignores the
    // tree's caret on Alpha.
    frame.activePane = pane_kind::kTestQuestionList;
    fakes.prompt.ExpectYesNo(IDYES);
    view->OnEditDelete();
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{QStringLiteral(
                                        "Do you want to delete the selected test questions from the test?")});
    EXPECT_EQ(list.RowCount(), 0);
    // The quiz's QUESTIONS table is emptied, while the tree's Alpha and all six Science questions
    // remain.
    EXPECT_EQ(Scalar(TestFile(quiz), QStringLiteral("SELECT count(*) FROM QUESTIONS")).toInt(), 0);
    EXPECT_NE(Child(objective, QStringLiteral("[MC] Alpha")), nullptr) << "the tree's question stays";
    EXPECT_EQ(QuestionCount(), 6);
    // Detaches the list, which is a local destroyed before the view that TearDown removes.
    view->SetTestQuestionList(nullptr);
}

// --- Go to Question -----------------------------------------------------------------------------------

TEST_F(TreeQuestionsTest, GoToQuestionShowsTheQuestionFoundOrSaysWhyNot) {
    struct Case {
        const char* what;
        bool onObjective;
        bool byName;
        QString typed;
        QString found; // the caret's label afterwards, or empty when a message is expected
        QString message;
    };
    // A name is matched after trimming spaces but with case kept: "  Charlie " is found, while
    // "charlie" is not and is echoed in the message between spaces. A number must lie between 1
    // and 5, Cells' question count. From the bank item, nothing is searched and a message asks for
    // an objective.
    const Case cases[] = {
        {"by name", true, true, QStringLiteral("  Charlie "), QStringLiteral("[FI] Charlie"), {}},
        {"by name, other case",
         true,
         true,
         QStringLiteral("charlie"),
         {},
         QStringLiteral("The question  charlie  is not in the objective")},
        {"by position", true, false, QStringLiteral("5"), {}, {}},
        {"beyond the last",
         true,
         false,
         QStringLiteral("6"),
         {},
         QStringLiteral("Invalid question number.  Enter a number between 1 and 5")},
        {"no objective",
         false,
         false,
         QStringLiteral("1"),
         {},
         QStringLiteral("You need to open an objective before selecting a question.")},
    };
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    CObjective* record = view->GetObjectiveOfItem(objective);
    ASSERT_NE(record, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTreeWidgetItem* start = c.onObjective ? objective : BankItem(QStringLiteral("Science"));
        view->setCurrentItem(start);
        view->find = [&](CFindQuestionDlg& dialog) {
            dialog.ShowValues();
            dialog.show();
            // Searching by name clicks radio858 and types into edit1253. The number cases click no
            // radio and type into edit1252, so they rely on the dialog's starting choice.
            if (c.byName) {
                Control<QRadioButton>(&dialog, QStringLiteral("radio858"))->click();
                Control<QLineEdit>(&dialog, QStringLiteral("edit1253"))->setText(c.typed);
            } else {
                Control<QLineEdit>(&dialog, QStringLiteral("edit1252"))->setText(c.typed);
            }
            Control<QPushButton>(&dialog, QStringLiteral("btn1"))->click();
            return dialog.result();
        };
        const auto seen = static_cast<int>(fakes.prompt.Records().size());
        // An Ok reply is queued only for the cases that expect a message.
        if (!c.message.isEmpty())
            fakes.prompt.ExpectOk();
        view->OnGoToQuestion();
        EXPECT_EQ(fakes.prompt.Texts().mid(seen),
                  c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        // A name search is checked by the caret's label. Position 5 is checked against the item of
        // the record's fifth question, GetAt(4) counting from 0. Every refused case must leave the
        // caret where it started.
        if (!c.found.isEmpty())
            EXPECT_EQ(view->currentItem()->text(0), c.found);
        else if (QString(c.what) == QStringLiteral("by position"))
            EXPECT_EQ(view->currentItem(),
                      CViewTreeItemBank::ItemOfQuestion(*record->GetQuestions().GetAt(4)));
        else
            EXPECT_EQ(view->currentItem(), start);
    }
}

TEST_F(TreeQuestionsTest, CancellingGoToQuestionLeavesTheCaret) {
    Build();
    QTreeWidgetItem* objective = Expand(QStringLiteral("Science"), QStringLiteral("Cells"));
    view->setCurrentItem(objective);
    // A cancelled Find Question dialog moves nothing and shows no message.
    view->find = [](CFindQuestionDlg& dialog) { return Cancel(dialog); };
    view->OnGoToQuestion();
    EXPECT_EQ(view->currentItem(), objective);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

} // namespace
