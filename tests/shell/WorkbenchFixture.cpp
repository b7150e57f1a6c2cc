#include "tests/shell/WorkbenchFixture.h"

#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"

namespace shell_testing {

void WorkbenchTest::SetUp() {
    BankSystemTest::SetUp();
    pat = AddUser(QStringLiteral("Pat"));
    biology = AddItemBank(QStringLiteral("Biology"), pat);
    cells = AddObjective(biology, QStringLiteral("Cells"));
    for (int type = 1; type <= kTypeCount; ++type) {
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
    ASSERT_EQ(system->LoadTest(test), 1);
    // Version A shows the choices reversed; version B in their own order.
    CTestQuestion* choices = EntryOfType(2);
    ASSERT_NE(choices, nullptr);
    choices->AppendVersionOrder(QStringLiteral("DCBA;ABCD;"), true);
    choices->SetVersionAnswer(0, 4);
    choices->SetVersionAnswer(1, 1);
    pane = std::make_unique<CViewRichEditEx>();
    pane->ShowWelcome();
    preview = std::make_unique<CQuickPreview>(*system, *pane);
}

std::unique_ptr<CQuestion> WorkbenchTest::TreeQuestion(int type) const {
    auto question = std::make_unique<CQuestion>(type);
    question->SetItemBankIndex(biology);
    question->SetObjectiveIndex(cells);
    question->SetQuestionIndex(questions[type - 1]);
    question->SetName(kNames[type - 1]);
    return question;
}

CTestQuestion* WorkbenchTest::EntryOfType(int type) const {
    const CTestQuestionList& entries = test->GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i)
        if (entries.GetAt(i)->GetType() == type)
            return entries.GetAt(i);
    return nullptr;
}

} // namespace shell_testing
