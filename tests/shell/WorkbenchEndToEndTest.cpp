// The workbench as its users meet it, on one data folder: the Administrator adds a teacher through
// Tools > Administration; the teacher's item bank, test and a scored result arrive; the teacher
// logs in, finds the result posted, opens the tree, looks at each question in the quick preview
// and the status bar, selects the test, logs out and in again.
#include "database/MidItemBankEx.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/UserInfo.h"
#include "richtext/ViewRichEditEx.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/TreeItemKinds.h"
#include "shell/ViewTreeItemBank.h"
#include "shell/WorkbenchFrames.h"
#include "system/ObjectiveStore.h"
#include "system/TestPostback.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/support/PrintQString.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <array>

namespace system_testing {
namespace {

using platform::IDYES;
using shell_testing::AddAccountThenClose;
using shell_testing::ChooseLogOut;
using shell_testing::ScriptedApp;
using shell_testing::ScriptedAppTest;

constexpr int kTypeCount = 5;
const std::array<QString, kTypeCount> kNames{QStringLiteral("Nucleus"), QStringLiteral("Largest"),
                                             QStringLiteral("Pairs"), QStringLiteral("Named"),
                                             QStringLiteral("Explain")};

class WorkbenchEndToEndTest : public ScriptedAppTest {
protected:
    static QString Pane(const ScriptedApp& app, int id) {
        const auto* label = app.GetMainFrame()->findChild<QLabel*>(QStringLiteral("pane%1").arg(id));
        return label ? label->text() : QStringLiteral("<no pane %1>").arg(id);
    }
    static CViewRichEditEx* Preview(const ScriptedApp& app) {
        return qobject_cast<CViewRichEditEx*>(app.GetMainFrame()->GetWorkbench()->GetQuickPreview());
    }
    static void Click(CViewTreeItemBank& tree, QTreeWidgetItem* item) {
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    }
    static QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QString& label) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0).contains(label))
                return parent->child(i);
        return nullptr;
    }

    // The teacher's item bank "Biology" with the objective "Cells" holding one question of each
    // type, written through the data system as the editors write them; a one-version test "Quiz" of
    // the True-False question, and a scored result of that test in the deposit folder: ten
    // students, six of them right.
    void GiveTheTeacherHisWork(int teacher) {
        biology = AddItemBank(QStringLiteral("Biology"), teacher);
        ASSERT_EQ(LogIn(teacher), 1);
        CItemBank* bank = Bank(biology);
        ASSERT_NE(bank, nullptr);
        CObjectiveStore objectives(*system);
        ASSERT_EQ(objectives.Prepare(*bank, true), 1);
        auto objective = std::make_unique<CObjective>();
        objective->SetName(QStringLiteral("Cells"));
        CObjective* added = nullptr;
        ASSERT_EQ(objectives.AddNew(*bank, std::move(objective), &added), 1);
        cells = added->GetObjectiveIndex();
        CMidItemBankEx* database = bank->GetDatabase();
        ASSERT_NE(database, nullptr);
        for (int type = 1; type <= kTypeCount; ++type) {
            CQuestion question(type);
            question.SetName(kNames[type - 1]);
            question.SetItemBankIndex(biology);
            question.SetObjectiveIndex(cells);
            question.SetPoints(1.0f);
            question.SetScoreMode(1);
            question.SetText(QStringLiteral("{\\rtf1\\ansi Text of %1.\\par}").arg(kNames[type - 1]));
            if (type == 2) {
                question.SetChoiceCount(4);
                question.AnswersList() = {QStringLiteral("alpha"), QStringLiteral("beta"),
                                          QStringLiteral("gamma"), QStringLiteral("delta")};
                question.SetAnswer(1);
            } else if (type == 3) {
                question.CreateMatchingTables();
                question.SetPairCount(2);
                question.SetChoiceCount(2);
                question.StimuliList() = {QStringLiteral("one"), QStringLiteral("two")};
                question.AnswersList() = {QStringLiteral("1"), QStringLiteral("2")};
            }
            ASSERT_EQ(database->AddQuestion(question, false), 1);
            questions[type - 1] = question.GetQuestionIndex();
            added->SetQuestionCount(added->GetQuestionCount() + 1);
            added->SetLastQuestionIndex(question.GetQuestionIndex());
            ASSERT_EQ(database->UpdateObjectiveByIndex(*added), 1);
        }
        system->CloseUserData();
        const int quiz =
            AddTest(QStringLiteral("Quiz"), teacher,
                    {QuestionEntry(biology, cells, questions[0], kNames[0], 1)}, kNoSecondaryUsers, 1);
        ASSERT_TRUE(QDir(data.Folder()).mkdir(CTestPostback::kDepositoryFolder));
        scored = data.Folder() + CTestPostback::kDepositoryFolder + QStringLiteral("/pbQuiz.mdb");
        ASSERT_TRUE(QFile::copy(TestFile(quiz), scored));
        Execute(scored,
                QStringLiteral("UPDATE POSTBACK SET num_stds = 10, stdcorrect = 6, freqA = 6, freqB = 4"));
    }
    int PostedStudents() {
        return Scalar(ItemBankFile(biology),
                      QStringLiteral("select all_numStudent from COMMON where ques_index = ?1"),
                      {questions[0]})
            .toInt();
    }

    int biology = 0;
    int cells = 0;
    std::array<int, kTypeCount> questions{};
    QString scored;
};

TEST_F(WorkbenchEndToEndTest, AnAdministratorAddsATeacherWhoThenWorksInTheTree) {
    // The Administrator, whose tree is empty, adds the teacher and logs out; nobody logs in after
    // him, which ends the program.
    int teacher = -1;
    {
        auto admin = StartAs(QStringLiteral("Administrator"), data.AdministratorPassword());
        ASSERT_NE(admin->GetTreeView(), nullptr);
        EXPECT_EQ(admin->GetTreeView()->topLevelItemCount(), 0);
        admin->userList = AddAccountThenClose(QStringLiteral("Teacher"), QStringLiteral("chalk1"), "btn1");
        admin->GetMainFrame()->FindAction(command_id::kAdministration)->trigger();
        const CUserInfo* added = admin->GetBankSystem()->GetUserList()->FindByName(QStringLiteral("Teacher"));
        ASSERT_NE(added, nullptr);
        teacher = added->GetUserId();
        fakes.prompt.ExpectYesNo(IDYES);
        ChooseLogOut(*admin->GetMainFrame());
        EXPECT_FALSE(admin->GetMainFrame()->isVisible());
    }
    GiveTheTeacherHisWork(teacher);

    // The teacher logs in: the scored result is posted to the question's statistics and removed.
    auto app = StartAs(QStringLiteral("teacher"), QStringLiteral("CHALK1"));
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), QStringLiteral("Exambry - Teacher"));
    EXPECT_FALSE(QFileInfo::exists(scored));
    EXPECT_EQ(PostedStudents(), 10);

    // The tree: Instructions, Item Banks, Tests; the preview greets.
    CViewTreeItemBank& tree = *app->GetTreeView();
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    CViewRichEditEx* preview = Preview(*app);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->toPlainText(), CViewRichEditEx::kWelcomeText);
    EXPECT_EQ(app->GetMainFrame()->GetActivePaneKind(), 2);

    QTreeWidgetItem* bankFolder = tree.topLevelItem(1);
    tree.expandItem(bankFolder);
    QTreeWidgetItem* bankItem = ChildNamed(bankFolder, QStringLiteral("Biology"));
    ASSERT_NE(bankItem, nullptr);
    tree.expandItem(bankItem);
    EXPECT_EQ(Pane(*app, 59154), QStringLiteral("Objectives: 1"));
    QTreeWidgetItem* cellsItem = ChildNamed(bankItem, QStringLiteral("Cells"));
    ASSERT_NE(cellsItem, nullptr);
    tree.expandItem(cellsItem);
    ASSERT_EQ(cellsItem->childCount(), kTypeCount);

    // Each question, clicked, shows its text in the preview and its place in the status bar.
    for (int type = 1; type <= kTypeCount; ++type) {
        SCOPED_TRACE(kNames[type - 1].toStdString());
        QTreeWidgetItem* item = ChildNamed(cellsItem, kNames[type - 1]);
        ASSERT_NE(item, nullptr);
        Click(tree, item);
        EXPECT_EQ(tree.currentItem(), item);
        EXPECT_TRUE(preview->toPlainText().contains(QStringLiteral("Text of %1.").arg(kNames[type - 1])))
            << preview->toPlainText().toStdString();
        EXPECT_EQ(Pane(*app, 59155), item->text(0));
        EXPECT_EQ(Pane(*app, 59150), QStringLiteral("Biology"));
        EXPECT_EQ(Pane(*app, 59157), QStringLiteral("Cells"));
        EXPECT_EQ(Pane(*app, 59156), QStringLiteral("Questions: 5"));
        EXPECT_EQ(Pane(*app, 59154), QStringLiteral("Objectives: 1"));
    }

    // The test: the preview is emptied and the item-bank panes too.
    QTreeWidgetItem* testFolder = tree.topLevelItem(2);
    tree.expandItem(testFolder);
    QTreeWidgetItem* quizItem = ChildNamed(testFolder, QStringLiteral("Quiz"));
    ASSERT_NE(quizItem, nullptr);
    Click(tree, quizItem);
    EXPECT_TRUE(preview->toPlainText().trimmed().isEmpty()) << preview->toPlainText().toStdString();
    EXPECT_TRUE(preview->IsPreviewKey(-1, -1, -1, -1, 0));
    EXPECT_EQ(Pane(*app, 59155), quizItem->text(0));
    EXPECT_TRUE(Pane(*app, 59150).isEmpty());
    EXPECT_TRUE(Pane(*app, 59156).isEmpty());

    // Out and in again: the tree is built anew for him.
    LogOutTo(*app, QStringLiteral("Teacher"), QStringLiteral("chalk1"));
    EXPECT_EQ(app->GetMainFrame()->windowTitle(), QStringLiteral("Exambry - Teacher"));
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    tree.expandItem(tree.topLevelItem(1));
    EXPECT_NE(ChildNamed(tree.topLevelItem(1), QStringLiteral("Biology")), nullptr);
    EXPECT_TRUE(tree.IsWindowAlive());
}

} // namespace
} // namespace system_testing
