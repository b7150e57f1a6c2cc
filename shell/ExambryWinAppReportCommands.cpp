// The reports of File > Print and File > Print Preview: the Print dialog over the item bank of the
// tree selection and the current test, and, for the Test Key, the Test Blueprint, the Answer Sheet
// and the Item Bank Cross Reference, the report generator with its Keyword Selection, the print
// dialog of a printed report and the report window of a previewed one.
#include "dialogs/KeywordSelectionDlg.h"
#include "dialogs/ReportPrintDlg.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "platform/Prompt.h"
#include "richtext/ReportRenderer.h"
#include "shell/CommandTable.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/ReportGenerator.h"
#include "system/UserPreference.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

// The Print dialog's host and the generator's front end: one report window at a time, printed
// reports through the print dialog, previewed ones in a new report window.
class CReportCommandHost final : public IReportPrintHost, public IReportFrontEnd {
public:
    CReportCommandHost(CBankSystem& system, CUserPreference& preferences, QPointer<QWidget>& window,
                       QWidget* parent, int mode)
        : system_(system), preferences_(preferences), window_(window), parent_(parent), mode_(mode) {}

    bool IsReportWindowOpen() const override { return window_ && window_->isVisible(); }

    void BringReportWindowToFront() override {
        if (!window_)
            return;
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        window_->show();
        window_->raise();
        window_->activateWindow();
    }

    int GenerateReport() override {
        CReportGenerator generator(system_, preferences_, *this, mode_);
        return generator.Generate();
    }

    int SelectTestKeyKeywords(CUserPreference& preferences, int mode) override {
        QStringList labels;
        if (const CTest* test = preferences.GetPrintTest()) {
            for (int category = 1; category <= CKeywordSelectionForm::kCategoryCount; ++category)
                labels << test->GetKeywordLabel(category);
        }
        CKeywordSelectionDlg dialog(preferences, mode, labels, parent_);
        return dialog.DoModal();
    }

    int RunReport(const CReportDocument& report, int mode) override {
        if (mode == CReportGenerator::kPrintMode) {
            QPrinter printer(QPrinter::HighResolution);
            SetReportPage(printer);
            printer.setDocName(report.title);
            QPrintDialog dialog(&printer, parent_);
            dialog.setObjectName(QStringLiteral("reportPrintDialog"));
            dialog.setWindowTitle(report.title);
            if (dialog.exec() == QDialog::Accepted)
                RenderReport(report, printer);
            return 0;
        }
        if (window_)
            window_->close();
        window_ = new CReportWindow(report, parent_);
        window_->show();
        return 0;
    }

private:
    CBankSystem& system_;
    CUserPreference& preferences_;
    QPointer<QWidget>& window_;
    QWidget* parent_;
    int mode_;
};

} // namespace

CReportWindow* CExambryWinApp::GetReportWindow() const {
    return qobject_cast<CReportWindow*>(reportWindow_.data());
}

// File > Print and Print Preview start with the Print dialog. The reports are produced inside it;
// the result IDOK (the test or the item-bank details) belongs to the print view's own printing.
int CExambryWinApp::RunReportPrintDialog(int mode) {
    CUserPreference* preferences = system_ ? system_->GetPreferences() : nullptr;
    if (!preferences)
        return platform::IDCANCEL;
    CItemBank* itemBank = nullptr;
    int itemBankId = 0;
    if (treeView_ && treeView_->GetSelectedItemBankIndex(itemBankId) == 1)
        itemBank = system_->FindItemBankByIndex(itemBankId);
    preferences->SetPrintItemBank(itemBank);
    CTest* test = system_->GetCurrentTest();
    preferences->SetPrintTest(test && test->IsOpen() ? test : nullptr);

    CReportCommandHost host(*system_, *preferences, reportWindow_, mainFrame_.get(), mode);
    CReportPrintDlg dialog(*preferences, host, mode, mainFrame_.get());
    return dialog.DoModal();
}
