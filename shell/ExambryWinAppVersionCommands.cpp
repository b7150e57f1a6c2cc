// The test-version commands of the main window: Tools > Generate Test Versions and Generate Test
// for Exambry Online on the open test, and the toolbar's version list choosing the version the
// test question list shows.
#include "model/Test.h"
#include "model/UserInfo.h"
#include "platform/Services.h"
#include "shell/CommandTable.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/ViewListTestQuestion.h"
#include "system/BankSystem.h"

namespace {

constexpr int kGenerateTestVersions = 32791;
constexpr int kGenerateOnlineTest = 32899;

} // namespace

void CExambryWinApp::BindVersionCommands() {
    CMainFrame* frame = mainFrame_.get();
    frame->BindCommand(kGenerateTestVersions, [this] { OnGenerateTestVersions(); });
    frame->BindCommand(kGenerateOnlineTest, [this] {
        CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
        if (test && test->IsOpen() && testList_)
            testList_->CreateOnlineTestFile(*test);
    });
    frame->SetVersionSelectedHandler([this](int version) {
        if (testList_)
            testList_->ShowVersion(version);
    });
    // What the command rules ask of the open test, answered here for every command.
    CCommandConditions& conditions = frame->CommandConditions();
    const auto openTest = [this]() -> const CTest* {
        const CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
        return test && test->IsOpen() ? test : nullptr;
    };
    conditions.currentTestQuestionCount = [openTest] {
        const CTest* test = openTest();
        return test ? test->GetQuestionCount() : 0;
    };
    conditions.currentTestHasVersions = [openTest] {
        const CTest* test = openTest();
        return test && test->HasVersions();
    };
    conditions.currentTestHasValidVersions = [openTest] {
        const CTest* test = openTest();
        return test && test->HasValidVersions();
    };
    conditions.currentTestOwned = [this, openTest] {
        const CTest* test = openTest();
        const CUserInfo* user = system_ ? system_->GetCurrentUser() : nullptr;
        return test && user && test->GetPrimaryUserId() == user->GetUserId();
    };
}

void CExambryWinApp::OnGenerateTestVersions() {
    CTest* test = system_ ? system_->GetCurrentTest() : nullptr;
    if (!test || !test->IsOpen()) {
        platform::Prompt().Ok(QStringLiteral("Please open a test for generating test versions."));
        return;
    }
    if (!testList_)
        return;
    if (testList_->GenerateTestVersions(*test) == 1)
        mainFrame_->FillVersionCombo(test->GetVersionCount());
}
