// File > Export > Lesson Harbor and File > Import > Lesson Harbor: the open test sent to the online
// service as a quiz, and a quiz of the service imported as a new item bank.
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/OnlineServices.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"

namespace {

constexpr int kExportToService = 12000;
constexpr int kImportFromService = 12001;

} // namespace

void CExambryWinApp::BindOnlineCommands() {
    mainFrame_->BindCommand(kExportToService, [this] {
        if (system_)
            OnlineServices().ExportTest(system_->GetCurrentTest());
    });
    mainFrame_->BindCommand(kImportFromService, [this] {
        if (CViewTreeItemBank* tree = GetTreeView(); tree && system_)
            OnlineServices().ImportQuiz(*tree);
    });
}

COnlineServices& CExambryWinApp::OnlineServices() {
    if (!onlineServices_)
        onlineServices_ = std::make_unique<COnlineServices>(mainFrame_.get(), *system_, *fontResources_);
    return *onlineServices_;
}
