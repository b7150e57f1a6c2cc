/*
 * Builds the shared fixtures for the workbench and item-bank tree tests on top of BankSystemTest.
 * WorkbenchTest::SetUp first writes Pat's user, item bank, objective, five questions, instruction
 * and test into the data folder through the helpers. Only then does it log Pat in and load the
 * objectives and the test, so that the loaded objects reflect what was written. It finishes by
 * preparing a welcome-showing pane and the quick preview bound to it. TreeTest keeps its SetUp
 * small and gives its tests helpers to store counts and to find and expand tree items.
 */
#include "tests/shell/WorkbenchFixture.h"

#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "shell/ViewTreeItemBank.h"
#include "system/UserPreference.h"

#include <QTreeWidgetItem>

namespace shell_testing {

// The order of steps matters: all data is written before LogIn, and LoadItemBankObjectives and
// LoadTest run only after a successful login. A failed ASSERT ends SetUp at that point.
void WorkbenchTest::SetUp() {
    BankSystemTest::SetUp();
    pat = AddUser(QStringLiteral("Pat"));
    biology = AddItemBank(QStringLiteral("Biology"), pat);
    cells = AddObjective(biology, QStringLiteral("Cells"));
    for (int type = 1; type <= kTypeCount; ++type) {
        // The lambda captures type by value. Only the Multiple-Choice question (type 2) gets
        // choices, with answer 1 meaning "alpha".
        questions[type - 1] =
            AddQuestion(biology, cells, type, kNames[type - 1], [type](CQuestion& question) {
                question.SetText(QStringLiteral("{\\rtf1\\ansi Text of %1.\\par}").arg(kNames[type - 1]));
                if (type == 2) {
                    question.AnswersList() = {QStringLiteral("alpha"), QStringLiteral("beta"),
                                              QStringLiteral("gamma"), QStringLiteral("delta")};
                    question.SetAnswer(1);
                }
            });
    }
    directions = AddInstruction(QStringLiteral("Directions"), pat);
    // The UPDATE has no WHERE clause, so it sets the contents of every INSTRUCTION row, Directions
    // included.
    Execute(system_testing::MainFile(data), QStringLiteral("UPDATE INSTRUCTION SET instruct_contents = ?1"),
            {QStringLiteral("{\\rtf1\\ansi Read every question twice.\\par}")});
    midterm = AddTest(QStringLiteral("Midterm"), pat,
                      {InstructionEntry(directions, QStringLiteral("Directions")),
                       QuestionEntry(biology, cells, questions[0], kNames[0], 1),
                       QuestionEntry(biology, cells, questions[2], kNames[2], 3),
                       QuestionEntry(biology, cells, questions[1], kNames[1], 2)},
                      system_testing::kNoSecondaryUsers, 2);
    ASSERT_EQ(LogIn(pat), 1);
    ASSERT_EQ(system->LoadItemBankObjectives(*Bank(biology)), 1);
    test = Test(midterm);
    // test comes from Test(midterm) and is filled in by LoadTest. EntryOfType reads its question
    // list.
    ASSERT_EQ(system->LoadTest(test), 1);
    // Version A shows the choices reversed; version B in their own order.
    CTestQuestion* choices = EntryOfType(2);
    ASSERT_NE(choices, nullptr);
    // The answer is traced through the order: "alpha" is choice A, so in the DCBA order of version
    // 0 it sits fourth (answer 4), and in ABCD it stays first (answer 1).
    choices->AppendVersionOrder(QStringLiteral("DCBA;ABCD;"), true);
    choices->SetVersionAnswer(0, 4);
    choices->SetVersionAnswer(1, 1);
    // The pane shows its welcome text before the preview is built on it, so every test starts from
    // the greeting.
    pane = std::make_unique<CViewRichEditEx>();
    pane->ShowWelcome();
    preview = std::make_unique<CQuickPreview>(*system, *pane);
}

// Each call builds a new record that the caller owns. It has no text or choices, only the indices
// and the name a tree item carries.
std::unique_ptr<CQuestion> WorkbenchTest::TreeQuestion(int type) const {
    auto question = std::make_unique<CQuestion>(type);
    question->SetItemBankIndex(biology);
    question->SetObjectiveIndex(cells);
    question->SetQuestionIndex(questions[type - 1]);
    question->SetName(kNames[type - 1]);
    return question;
}

// Linear scan in entry order that returns the first entry whose type matches, or null when none
// does.
CTestQuestion* WorkbenchTest::EntryOfType(int type) const {
    const CTestQuestionList& entries = test->GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i)
        if (entries.GetAt(i)->GetType() == type)
            return entries.GetAt(i);
    return nullptr;
}

void TreeTest::ShowTree(CViewTreeItemBank& view) {
    // When there are no preferences, the labels are left as the system's default.
    if (CUserPreference* preferences = system->GetPreferences())
        preferences->SetShowAccessRights(false);
    view.SetBankSystem(system.get());
    view.resize(400, 700);
    view.show();
    view.BuildTree();
}

void TreeTest::SetUp() {
    BankSystemTest::SetUp();
    teacher = AddUser(QStringLiteral("Teacher"));
    other = AddUser(QStringLiteral("Other"));
    science = AddItemBank(QStringLiteral("Science"), teacher);
    cells = AddObjective(science, QStringLiteral("Cells"));
}

// Each objective's num_ques is recounted from its QUESTIONLINK rows, and the bank's row in MAIN
// gets the objective count. For example, two objectives, one with three linked questions, give
// num_ques 3 and 0 and bank_num_objs 2.
void TreeTest::StoreCounts(int bankIndex) {
    Execute(ItemBankFile(bankIndex),
            QStringLiteral("UPDATE OBJECTIVE SET num_ques = (SELECT count(*) FROM QUESTIONLINK q "
                           "WHERE q.obj_index = OBJECTIVE.obj_index)"));
    const int objectives =
        Scalar(ItemBankFile(bankIndex), QStringLiteral("SELECT count(*) FROM OBJECTIVE")).toInt();
    Execute(system_testing::MainFile(data),
            QStringLiteral("UPDATE MAIN SET bank_num_objs = ?1 WHERE bank_index = ?2"),
            {objectives, bankIndex});
}

// Needs an exact label match, and a null parent yields null.
QTreeWidgetItem* TreeTest::Child(QTreeWidgetItem* parent, const QString& label) {
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == label)
            return parent->child(i);
    return nullptr;
}

QStringList TreeTest::Labels(const QTreeWidgetItem* parent) {
    QStringList labels;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        labels << parent->child(i)->text(0);
    return labels;
}

QTreeWidgetItem* TreeTest::ExpandObjective(QTreeWidgetItem* itemBankItem, const QString& objective) {
    // The item bank is expanded even when the objective isn't found.
    itemBankItem->setExpanded(true);
    QTreeWidgetItem* item = Child(itemBankItem, objective);
    if (item)
        item->setExpanded(true);
    return item;
}

} // namespace shell_testing
