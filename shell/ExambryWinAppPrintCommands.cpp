// File > Print and File > Print Preview of the open test or of an item-bank listing, and the
// printer reset before every command.
#include "model/ItemBank.h"
#include "model/Status.h"
#include "model/Test.h"
#include "platform/Services.h"
#include "richtext/PrintView.h"
#include "richtext/PrinterService.h"
#include "richtext/rtf/DocumentRenderer.h"
#include "richtext/rtf/PageTempFile.h"
#include "shell/CommandTable.h"
#include "shell/ExambryWinApp.h"
#include "shell/MainFrame.h"
#include "shell/PrintCommands.h"
#include "shell/TreeMarkedQuestions.h"
#include "shell/ViewTreeItemBank.h"
#include "system/BankSystem.h"
#include "system/PrintOptions.h"
#include "system/UserPreference.h"

#include <QDate>

// The default printer service is created here; SetPrinter can replace it later.
CPrintCommands::CPrintCommands(CBankSystem& system, QWidget* parent,
                               std::function<CItemBank*()> selectedItemBank)
    : system_(system), parent_(parent), selectedItemBank_(std::move(selectedItemBank)),
      printer_(std::make_unique<CPrinterService>()) {}

CPrintCommands::~CPrintCommands() = default;

// Takes ownership of the new service and destroys the previous one.
void CPrintCommands::SetPrinter(std::unique_ptr<IPrinterService> printer) {
    printer_ = std::move(printer);
}

// Resets the printer that is current right now, looked up by name. The application installs this
// as the command prologue, so it runs before every command.
void CPrintCommands::ResetPrinterSettings() {
    printer_->ResetPrinterSettings(printer_->GetCurrentPrinterName());
}

// True only for a test report in test print mode 1 while a test is current. Run uses it to decide
// whether a successful print records the test's print date.
bool CPrintCommands::IsTestPrint() const {
    const CUserPreference* preferences = system_.GetPreferences();
    return preferences && preferences->GetReportKindToProduce() == kTestReport &&
           preferences->GetTestPrintMode() == 1 && system_.GetCurrentTest();
}

// The copy starts as a CopyFrom of the bank. It is then filled with the tree's marked questions
// when that callback is set and the preference asks for selected questions; otherwise the whole
// bank is loaded. Callers accept only a result of 1.
int CPrintCommands::ComposeItemBankPrintSource(CItemBank& itemBank, CItemBank& copy) {
    copy.CopyFrom(itemBank, true);
    const CUserPreference* preferences = system_.GetPreferences();
    if (selectedQuestions_ && preferences && preferences->GetQuestionsToPrint() == kSelectedQuestions)
        return selectedQuestions_(copy);
    return system_.LoadWholeItemBank(copy);
}

// Loops until the job is ready or cancelled. When an options dialog is declined, control goes back
// to the Print dialog through continue. Declining the Print dialog, or a report kind that is
// neither test nor item bank, ends with kCancelled.
int CPrintCommands::PrintOrPreview(int mode) {
    CUserPreference* preferences = system_.GetPreferences();
    if (!preferences)
        return kCancelled;
    CItemBank* itemBank = selectedItemBank_ ? selectedItemBank_() : nullptr;
    CTest* test = system_.GetCurrentTest();
    preferences->SetPrintItemBank(itemBank);
    // The print test is set only when it differs from the stored one, while the print item bank is
    // set on every call.
    if (preferences->GetPrintTest() != test)
        preferences->SetPrintTest(test);
    for (;;) {
        if (printDialog_ && !printDialog_(mode))
            return kCancelled;
        const int kind = preferences->GetReportKindToProduce();
        if (kind == kTestReport) {
            if (testOptions_ && !testOptions_(mode))
                continue;
            // Even after its options are accepted, a test is printed only when it is open and its
            // access check returns exactly 1.
            if (!test || !test->IsOpen() || system_.CheckTestAccess(test, false) != 1)
                return kCancelled;
            return kGoOn;
        }
        if (kind != kItemBankReport)
            return kCancelled;
        const int count = system_.GetItemBankQuestionCount(itemBank);
        // An empty bank, or a count of zero or less, is refused with a message that names the
        // action: "printing" for kPrintMode, "previewing" otherwise.
        if (count <= 0) {
            platform::Prompt().Ok(kEmptyItemBankMessage.arg(
                mode == kPrintMode ? QStringLiteral("printing") : QStringLiteral("previewing")));
            return kCancelled;
        }
        if (itemBankOptions_ && !itemBankOptions_(mode))
            continue;
        if (system_.CheckItemBankAccess(itemBank) != 1)
            return kCancelled;
        // The old source is freed before the new one is built. If composing fails, the unique_ptr
        // destroys the new copy and preferences keep no source.
        preferences->FreePrintSource();
        auto source = std::make_unique<CItemBank>();
        if (ComposeItemBankPrintSource(*itemBank, *source) != 1)
            return kCancelled;
        preferences->SetPrintSource(std::move(source));
        return kGoOn;
    }
}

// Returns the version number that pagination starts from, or 0 on failure. Example: version 3
// chosen renders index 2 and returns 3; version 0 renders all versions and returns 1; an item-bank
// listing returns 1.
int CPrintCommands::Compose(CPageTempFile& file) {
    CUserPreference& preferences = *system_.GetPreferences();
    // Any report kind other than the test report is treated as an item-bank listing here.
    const bool itemBank = preferences.GetReportKindToProduce() != kTestReport;
    CTest* test = system_.GetCurrentTest();
    if (file.UseTemporaryFolder() != 1) {
        platform::Prompt().Ok(kTemporaryPathMessage);
        return 0;
    }
    if (file.Open() != 1) {
        platform::Prompt().Ok(kTemporaryFileMessage.arg(file.GetPath()), platform::PromptIcon::Information);
        platform::Prompt().Ok(kFailureMessage);
        return 0;
    }
    file.KeepInMemory(kTextInMemory);

    CCompositionSettings settings = print_options::CompositionSettings(preferences);
    // A forced font is chosen only for tests; item-bank listings keep the composition settings'
    // fonts.
    if (!itemBank)
        settings.forcedFont = CRTFComposer::ChooseForcedFont(test, false, false, true, QString());
    const CDocumentSources sources =
        print_options::DocumentSources(system_, itemBank ? system_.GetItemBankKeywords() : nullptr);

    int firstVersion = 1;
    {
        // The progress indicator lives only in this block, so it closes before the version number
        // is returned.
        platform::ProgressScope progress(
            QStringLiteral("Processing %1...")
                .arg(itemBank ? QStringLiteral("Item Bank") : QStringLiteral("Test")));
        CDocumentRenderer renderer(system_, settings, sources);
        if (itemBank) {
            if (const CItemBank* source = preferences.GetPrintSource())
                renderer.RenderItemBankListing(*source, file, true);
        } else if (test) {
            const int version = preferences.GetVersionToPrint();
            if (version > 0) {
                renderer.CheckAndRenderTestVersion(*test, version - 1, file, true);
                firstVersion = version;
            } else {
                renderer.RenderAllTestVersions(*test, file);
            }
        }
        // The page file holds whatever was composed; a failure has been reported by the renderer.
        file.FlushTextBuffer();
    }
    return firstVersion;
}

// Returns the page count, or 0 when pagination fails. Header and footer come from the preferences,
// except for a test report with a current test, which uses the test's own.
int CPrintCommands::Paginate(CPageTempFile& file, CPrintView& view, int firstVersion) {
    CUserPreference& preferences = *system_.GetPreferences();
    const bool itemBank = preferences.GetReportKindToProduce() != kTestReport;
    const CTest* test = system_.GetCurrentTest();
    QString header = preferences.GetHeaderText();
    QString footer = preferences.GetFooterText();
    if (!itemBank && test) {
        header = test->GetHeader();
        footer = test->GetFooter();
    }
    view.SetDefaultFont(preferences.GetDefaultFontType(), preferences.GetDefaultFontSize());
    const CFontSetting& headerFont = preferences.GetHeaderFooterFont();
    // An empty face name falls back to CUserPreference::kDefaultFontType, and a size of zero or
    // less falls back to 10 points.
    view.SetHeaderFont(headerFont.GetFaceName().isEmpty() ? CUserPreference::kDefaultFontType
                                                          : headerFont.GetFaceName(),
                       headerFont.GetSize() > 0 ? headerFont.GetSize() : 10.0);
    view.SetDecoration(CPageDecorationSettings::FromPrintJob(
        preferences.GetReportKindToProduce(), preferences.GetTestPrintMode(),
        static_cast<int>(preferences.GetPrintFlags()), header, footer));
    view.SetToday(QDate::currentDate());
    view.SetParallel(parallel_);
    platform::ProgressScope progress(QStringLiteral("Processing page %1...").arg(1));
    const int pages = view.Paginate(file, firstVersion);
    // A negative count means the page file could not be laid out. The file path is shown, then the
    // failure message.
    if (pages < 0) {
        platform::Prompt().Ok(kTemporaryFileMessage.arg(file.GetPath()), platform::PromptIcon::Information);
        platform::Prompt().Ok(kFailureMessage);
        return 0;
    }
    // The progress text first says page 1 and ends with the final count.
    progress.SetText(QStringLiteral("Processing page %1...").arg(pages));
    return pages;
}

void CPrintCommands::OnPrintSetup() {
    if (!printer_->IsPrinterPresent()) {
        platform::Prompt().Ok(kNoPrinterMessage);
        return;
    }
    printer_->PageSetup(parent_);
}

// The order matters: printer check, job preparation, composition, pagination, then print or
// preview. Composition returning 0 skips pagination, and a page count of 0 skips the printer
// entirely.
void CPrintCommands::Run(int mode) {
    if (!printer_->IsPrinterPresent()) {
        platform::Prompt().Ok(kNoPrinterMessage);
        return;
    }
    if (PrintOrPreview(mode) != kGoOn)
        return;
    // The test and the test-print flag are taken before composition, so the date is recorded
    // against the test that was composed.
    const bool testPrint = IsTestPrint();
    CTest* test = system_.GetCurrentTest();
    CPageTempFile file;
    CPrintView view;
    const int firstVersion = Compose(file);
    lastPageCount_ = firstVersion > 0 ? Paginate(file, view, firstVersion) : 0;
    if (lastPageCount_ > 0) {
        CPrintJob job;
        job.pageCount = lastPageCount_;
        const CUserPreference* preferences = system_.GetPreferences();
        const bool testReport = preferences && preferences->GetReportKindToProduce() == kTestReport;
        job.title = testReport && test ? test->GetName() : QStringLiteral("Exambry");
        // The callbacks capture the local view by reference. This is valid because the printer
        // service uses the job only within this block.
        job.paint = [&view](QPagedPaintDevice& device, int from, int to) {
            return view.PaintPages(device, from, to);
        };
        job.writePdf = [&view](const QString& path, int from, int to, const CPrintView::PdfSetup& setup) {
            return view.PaintPdf(path, from, to, setup);
        };
        const bool printed =
            mode == kPrintMode ? printer_->Print(job, parent_) : printer_->Preview(job, parent_);
        // A print of the test itself, also from the preview window, is the test's print date.
        if (printed && testPrint && test)
            system_.RecordTestPrinted(test);
    }
    // Runs on every path after PrintOrPreview succeeded, including composition or pagination
    // failure, so no print source outlives the command.
    if (CUserPreference* preferences = system_.GetPreferences())
        preferences->FreePrintSource();
}

// --- The application's binding ---

CPrintCommands* CExambryWinApp::GetPrintCommands() {
    // Created lazily on first use, and only when a bank system exists; otherwise nullptr is
    // returned and the print commands do nothing.
    if (!printCommands_ && system_) {
        printCommands_ = std::make_unique<CPrintCommands>(*system_, mainFrame_.get(), [this]() -> CItemBank* {
            return treeView_ ? treeView_->GetItemBankOfItem() : nullptr;
        });
        // The Print dialog chooses what to produce: it prints or shows the reports itself and
        // answers OK only for the test or the item-bank details, which the print view lays out
        // after their options dialog.
        printCommands_->SetPrintDialog(
            [this](int mode) { return RunReportPrintDialog(mode) == platform::IDOK; });
        // Only a dialog result of exactly 1 counts as accepted; anything else sends PrintOrPreview
        // back to the Print dialog.
        printCommands_->SetTestOptions([this](int mode) { return SelectTestPrintOptions(mode) == 1; });
        printCommands_->SetItemBankOptions(
            [this](int mode) { return SelectItemBankPrintOptions(mode) == 1; });
        printCommands_->SetSelectedQuestions([this](CItemBank& copy) {
            // Without a tree there are no marked questions, so composition is cancelled.
            return treeView_ ? FillWithMarkedQuestions(*treeView_, copy) : status::kCancelled;
        });
    }
    return printCommands_.get();
}

void CExambryWinApp::BindPrintCommands() {
    CMainFrame* frame = mainFrame_.get();
    frame->BindCommand(command_id::kPrint, [this] {
        if (CPrintCommands* commands = GetPrintCommands())
            commands->OnPrint();
    });
    frame->BindCommand(command_id::kPrintSetup, [this] {
        if (CPrintCommands* commands = GetPrintCommands())
            commands->OnPrintSetup();
    });
    frame->BindCommand(command_id::kPrintPreview, [this] {
        if (CPrintCommands* commands = GetPrintCommands())
            commands->OnPrintPreview();
    });
    // Runs before every command, so each one starts from the printer's reset settings.
    frame->SetCommandPrologue([this] {
        if (CPrintCommands* commands = GetPrintCommands())
            commands->ResetPrinterSettings();
    });
}
