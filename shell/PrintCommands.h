#pragma once

#include <QString>
#include <functional>
#include <memory>

class CBankSystem;
class CItemBank;
class CPageTempFile;
class CPrintView;
class CTest;
class CUserPreference;
class IPrinterService;
class QWidget;

// File > Print and File > Print Preview: the choice of what to print (the open test's versions or
// an item-bank listing), its composition into a page file, the print view's pages, and the printer
// or the preview window. Before every command the printer settings go back to the printer's own
// defaults in portrait, so that a changed orientation lasts only until the next command.
//
// Only a real print of the test itself (the test, not the test with selected information)
// records the test's print date, also when it is printed from the preview window; looking at a
// preview never does.
class CPrintCommands {
public:
    static constexpr int kPrintMode = 1;
    static constexpr int kPreviewMode = 2;
    // PrintOrPreview's answers.
    static constexpr int kGoOn = 1;
    static constexpr int kCancelled = 2;
    // Report kinds of the preferences that print here.
    static constexpr int kTestReport = 0;
    static constexpr int kItemBankReport = 4;
    // The preferences' questions to print: the ones selected in the tree.
    static constexpr int kSelectedQuestions = 2;
    // The composed text of a job stays in memory up to this many characters (64 MB); a larger one
    // goes through the page file.
    static constexpr qint64 kTextInMemory = qint64(32) << 20;

    inline static const QString kNoPrinterMessage =
        QStringLiteral("No printer is found. Please install a printer and try again.");
    inline static const QString kEmptyItemBankMessage =
        QStringLiteral("This item bank does not contain any questions for %1.");
    inline static const QString kTemporaryFileMessage =
        QStringLiteral("Unable to access temporary file \"%1\".");
    inline static const QString kTemporaryPathMessage =
        QStringLiteral("Error retrieving Windows temporary path.");
    inline static const QString kFailureMessage =
        QStringLiteral("Exambry was unable to correctly complete your operation.\nRestarting the program may "
                       "help to correct "
                       "this issue.\nOtherwise, please call our Technical Support Department\nat (800) "
                       "555-0100 or email us at "
                       "support@exambry.example\nand we will be happy to assist you with this issue.");

    // A step that asks the user (the Print dialog, the test or item-bank options) in print or
    // preview mode; false when he cancelled.
    using Choice = std::function<bool(int mode)>;

    // system and parent outlive the commands; selectedItemBank gives the item bank of the tree's
    // selection (null when none).
    CPrintCommands(CBankSystem& system, QWidget* parent, std::function<CItemBank*()> selectedItemBank);
    ~CPrintCommands();
    CPrintCommands(const CPrintCommands&) = delete;
    CPrintCommands& operator=(const CPrintCommands&) = delete;

    IPrinterService& GetPrinter() { return *printer_; }
    void SetPrinter(std::unique_ptr<IPrinterService> printer);
    // The Print dialog: it leaves the report kind to produce in the preferences. Without one, the
    // preferences' report kind stands.
    void SetPrintDialog(Choice choice) { printDialog_ = std::move(choice); }
    // The test and item-bank options dialogs, which store their choices in the preferences. Without
    // them, the stored choices stand.
    void SetTestOptions(Choice choice) { testOptions_ = std::move(choice); }
    void SetItemBankOptions(Choice choice) { itemBankOptions_ = std::move(choice); }
    // Fills an item bank's copy with the questions selected in the tree (and their objective), for
    // a listing of "Selected Questions"; its status. Without it, every question is listed.
    using SelectedQuestions = std::function<int(CItemBank& copy)>;
    void SetSelectedQuestions(SelectedQuestions fill) { selectedQuestions_ = std::move(fill); }
    // Lays the print view's sections out in parallel (the default) or one after the other.
    void SetParallelLayout(bool parallel) { parallel_ = parallel; }

    // Before every command: the printer's own defaults, in portrait.
    void ResetPrinterSettings();
    // The commands. Print Setup shows the printer's page setup dialog, or refuses without a
    // printer; what it changes lasts until the next command resets the settings.
    void OnPrintSetup();
    void OnPrint() { Run(kPrintMode); }
    void OnPrintPreview() { Run(kPreviewMode); }

    // The choice of what to print: kGoOn or kCancelled (also when refused).
    int PrintOrPreview(int mode);
    // Copies the item bank's stored fields into the copy and fills it with the questions to list:
    // only those selected in the tree when the preferences ask for "Selected Questions", else all
    // its objectives and questions; the status of that step.
    int ComposeItemBankPrintSource(CItemBank& itemBank, CItemBank& copy);
    // The page count of the last job, 0 before any.
    int GetLastPageCount() const { return lastPageCount_; }

    // The two steps of a job after the choice: the chosen document (the print source's listing,
    // or the chosen version or all versions of the open test) composed into a page file in a
    // private temporary folder, and the page file laid out by the print view with the job's header
    // and footer. Compose gives the version the document starts with (1 for "A"), or 0 after a
    // message; Paginate the page count, or 0 after a message.
    int Compose(CPageTempFile& file);
    int Paginate(CPageTempFile& file, CPrintView& view, int firstVersion);

private:
    void Run(int mode);
    // The preferences' report kind is the test, printed as the test itself, and a test is open.
    bool IsTestPrint() const;

    CBankSystem& system_;
    QWidget* parent_;
    std::function<CItemBank*()> selectedItemBank_;
    std::unique_ptr<IPrinterService> printer_;
    Choice printDialog_;
    Choice testOptions_;
    Choice itemBankOptions_;
    SelectedQuestions selectedQuestions_;
    bool parallel_ = true;
    int lastPageCount_ = 0;
};
