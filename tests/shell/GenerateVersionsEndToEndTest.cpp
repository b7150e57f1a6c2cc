// Generating versions as a teacher does it in the running program: with his test open, Tools >
// Generate Test Versions opens the dialog, which he answers with five versions,
// and the toolbar's version list then lists them and shows the rows of the version he picks.
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "shell/MainFrame.h"
#include "shell/ViewListTestQuestion.h"
#include "system/BankSystem.h"
#include "tests/shell/ScriptedApp.h"
#include "tests/shell/WorkbenchSteps.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QAction>
#include <QComboBox>

namespace {

using shell_testing::ScriptedAppTest;

constexpr int kGenerateTestVersions = 32791;

class GenerateVersionsEndToEndTest : public ScriptedAppTest {
protected:
    void SetUp() override {
        ScriptedAppTest::SetUp();
        const int teacher = AddUser(QStringLiteral("Teacher"));
        const int bank = AddItemBank(QStringLiteral("Biology"), teacher);
        const int cells = AddObjective(bank, QStringLiteral("Cells"));
        QList<system_testing::EntryPlan> entries;
        for (int n = 0; n < 6; ++n) {
            const int type = n % 3 + 1; // True-False, Multiple-Choice, matching
            const QString name = QStringLiteral("Q%1").arg(n + 1);
            entries << QuestionEntry(bank, cells, AddQuestion(bank, cells, type, name), name, type);
        }
        unit = AddTest(QStringLiteral("Unit"), teacher, entries);
    }

    int unit = 0;
};

TEST_F(GenerateVersionsEndToEndTest, FiveVersionsAreGeneratedAndTheVersionListReordersTheRows) {
    auto app = StartAs(QStringLiteral("Teacher"), QStringLiteral("pw"));
    CMainFrame* frame = app->GetMainFrame();
    CViewListTestQuestion* list = app->GetTestQuestionList();
    ASSERT_NE(list, nullptr);
    // The test opened as the tree opens it.
    CBankSystem* system = app->GetBankSystem();
    CTest* test = system->GetTestList()->FindByPath(TestPath(unit));
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(system->LoadTest(test), 1);
    list->ShowTest(*test);
    ASSERT_EQ(list->RowCount(), 6);
    frame->UpdateCommandUI();
    QAction* generate = frame->FindAction(kGenerateTestVersions);
    ASSERT_NE(generate, nullptr);
    ASSERT_TRUE(generate->isEnabled());

    shell_testing::AnswerGenerateDialog(5, true, true);
    fakes.prompt.ExpectOk(); // "Test generation is complete."
    generate->trigger();
    EXPECT_EQ(fakes.prompt.Texts().back(), QStringLiteral("Test generation is complete."));
    // A success is told as news, not as a warning.
    EXPECT_EQ(fakes.prompt.Records().back().icon, platform::PromptIcon::Information);

    QComboBox* versions = frame->GetVersionCombo();
    ASSERT_NE(versions, nullptr);
    ASSERT_EQ(versions->count(), 5);
    EXPECT_EQ(versions->itemText(4), QStringLiteral("Version E"));
    for (const int version : {2, 0, 4}) {
        SCOPED_TRACE(version);
        versions->setCurrentIndex(version);
        emit versions->activated(version);
        int previous = 0;
        for (int row = 0; row < list->RowCount(); ++row) {
            const int position = list->EntryOfRow(row)->GetVersionPosition(version);
            EXPECT_GT(position, previous);
            previous = position;
        }
    }
    app->ExitInstance();
}

} // namespace
