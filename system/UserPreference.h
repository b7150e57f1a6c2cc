#pragma once

#include "model/FontSetting.h"
#include "system/UserSettings.h"

#include <QString>
#include <cstdint>
#include <memory>

class CItemBank;
class CTest;

// The logged-in user's workbench settings, read from his settings file (with the Administrator's
// file as the fallback for the default font and the only source of the multimedia folder), and the
// last choices of the print, preview, export and report dialogs, which live only for the run.
// Each save writes its own keys into the user's file at once.
class CUserPreference {
public:
    // General flags.
    static constexpr std::uint32_t kAutoLoadTest = 0x01;
    static constexpr std::uint32_t kAutoPromptQuestionType = 0x02;
    static constexpr std::uint32_t kShowAccessRights = 0x04;

    // Defaults.
    static constexpr std::uint32_t kDefaultQuickPreviewMask = 532476;     // 0x81FFC: every part
    static constexpr std::uint32_t kDefaultTestWindowMask = 8;            // the keyword columns only
    static constexpr std::uint32_t kDefaultItemBankSectionMask = 4792316; // bits 2-12, 16, 19, 22
    inline static const QString kDefaultFontType = QStringLiteral("Times New Roman");
    inline static const QString kDefaultFontSizeText = QStringLiteral("10");
    inline static const QString kMultimediaFolderName = QStringLiteral("Multimedia");

    explicit CUserPreference(CSettingsFolders folders = {});
    virtual ~CUserPreference();
    CUserPreference(const CUserPreference&) = delete;
    CUserPreference& operator=(const CUserPreference&) = delete;

    const CSettingsFolders& GetSettingsFolders() const { return folders_; }

    // Reads the user's file; missing keys fall back to their defaults. Always 1.
    int Load();

    // Each writes its keys into the user's file; always 1.
    int SaveGeneral() const;
    int SaveLastLoadedTest() const;
    int SaveDefaultFont() const;
    int SaveMultimediaFilePath() const;
    int SaveTestFonts() const;
    int SaveQuickPreviewMask() const;
    int SaveTestWindowSettings() const;

    // --- Stored settings --------------------------------------------------------------------------

    const QString& GetLastLoadedTest() const { return lastLoadedTest_; }
    void SetLastLoadedTest(const QString& path) { lastLoadedTest_ = path; }
    const QString& GetMultimediaFolder() const { return multimediaFolder_; }
    void SetMultimediaFolder(const QString& folder) { multimediaFolder_ = folder; }
    const QString& GetDefaultFontType() const { return defaultFontType_; }
    void SetDefaultFontType(const QString& face) { defaultFontType_ = face; }
    int GetDefaultFontSize() const { return defaultFontSize_; }
    void SetDefaultFontSize(int size) { defaultFontSize_ = size; }

    std::uint32_t GetGeneralFlags() const { return generalFlags_; }
    void SetGeneralFlags(std::uint32_t flags) { generalFlags_ = flags; }
    bool IsAutoLoadTest() const { return (generalFlags_ & kAutoLoadTest) != 0; }
    void SetAutoLoadTest(bool on) { SetGeneralFlag(kAutoLoadTest, on); }
    bool IsAutoPromptQues() const { return (generalFlags_ & kAutoPromptQuestionType) != 0; }
    void SetAutoPromptQues(bool on) { SetGeneralFlag(kAutoPromptQuestionType, on); }
    bool IsShowAccessRights() const { return (generalFlags_ & kShowAccessRights) != 0; }
    void SetShowAccessRights(bool on) { SetGeneralFlag(kShowAccessRights, on); }

    CFontSetting& GetHeaderFooterFont() { return headerFooterFont_; }
    const CFontSetting& GetHeaderFooterFont() const { return headerFooterFont_; }
    CFontSetting& GetNumberAndAnswerLabelFont() { return numberAndAnswerLabelFont_; }
    const CFontSetting& GetNumberAndAnswerLabelFont() const { return numberAndAnswerLabelFont_; }

    std::uint32_t GetQuickPreviewMask() const { return quickPreviewMask_; }
    void SetQuickPreviewMask(std::uint32_t mask) { quickPreviewMask_ = mask; }
    std::uint32_t GetTestWindowMask() const { return testWindowMask_; }
    void SetTestWindowMask(std::uint32_t mask) { testWindowMask_ = mask; }
    int GetKeywordColumn1() const { return keywordColumn1_; }
    void SetKeywordColumn1(int category) { keywordColumn1_ = category; }
    int GetKeywordColumn2() const { return keywordColumn2_; }
    void SetKeywordColumn2(int category) { keywordColumn2_ = category; }

    // --- Print job (not saved) --------------------------------------------------------------------

    // The print-job values of the test side, and of the item-bank side, back to their starting
    // values.
    void ResetTestPrintChoices();
    void ResetItemBankPrintChoices();

    std::uint32_t GetTestSectionMask() const { return testSectionMask_; }
    void SetTestSectionMask(std::uint32_t mask) { testSectionMask_ = mask; }
    void AddTestSectionBits(std::uint32_t bits) { testSectionMask_ |= bits; }
    // 0 all versions, n the n-th version.
    int GetVersionToPrint() const { return versionToPrint_; }
    void SetVersionToPrint(int version) { versionToPrint_ = version; }
    // 1 the test, 2 the test with selected information.
    int GetTestPrintMode() const { return testPrintMode_; }
    void SetTestPrintMode(int mode) { testPrintMode_ = mode; }
    // -1 when there is no print test.
    int GetPrintTestVersionCount() const { return printTestVersionCount_; }
    void SetPrintTestVersionCount(int count) { printTestVersionCount_ = count; }
    const QString& GetTestNameShown() const { return testNameShown_; }
    void SetTestNameShown(const QString& name) { testNameShown_ = name; }
    const QString& GetTestExportPath() const { return testExportPath_; }
    void SetTestExportPath(const QString& path) { testExportPath_ = path; }
    int GetTestKeyCategory1() const { return testKeyCategory1_; }
    void SetTestKeyCategory1(int category) { testKeyCategory1_ = category; }
    int GetTestKeyCategory2() const { return testKeyCategory2_; }
    void SetTestKeyCategory2(int category) { testKeyCategory2_ = category; }

    std::uint32_t GetItemBankSectionMask() const { return itemBankSectionMask_; }
    void SetItemBankSectionMask(std::uint32_t mask) { itemBankSectionMask_ = mask; }
    // 1 all questions, 2 the selected questions.
    int GetQuestionsToPrint() const { return questionsToPrint_; }
    void SetQuestionsToPrint(int choice) { questionsToPrint_ = choice; }
    const QString& GetItemBankNameShown() const { return itemBankNameShown_; }
    void SetItemBankNameShown(const QString& name) { itemBankNameShown_ = name; }
    const QString& GetItemBankExportPath() const { return itemBankExportPath_; }
    void SetItemBankExportPath(const QString& path) { itemBankExportPath_ = path; }

    int GetLastReportKind() const { return lastReportKind_; }
    void SetLastReportKind(int kind) { lastReportKind_ = kind; }
    const QString& GetFooterText() const { return footerText_; }
    void SetFooterText(const QString& text) { footerText_ = text; }
    const QString& GetHeaderText() const { return headerText_; }
    void SetHeaderText(const QString& text) { headerText_ = text; }
    // Bit 0 date, bit 1 page number, bit 2 version letter in the page header.
    std::uint32_t GetPrintFlags() const { return printFlags_; }
    void SetPrintFlags(std::uint32_t flags) { printFlags_ = flags; }
    // Blank lines between questions, 1 to 4.
    int GetLineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(int lines) { lineSpacing_ = lines; }

    // The item bank chosen for printing (not owned).
    CItemBank* GetPrintItemBank() const { return printItemBank_; }
    void SetPrintItemBank(CItemBank* itemBank) { printItemBank_ = itemBank; }
    // The copy holding the questions to print; the main frame frees it after printing.
    CItemBank* GetPrintSource() const { return printSource_.get(); }
    void SetPrintSource(std::unique_ptr<CItemBank> source);
    void FreePrintSource();
    // The test being printed (not owned). Setting another test takes its version count (-1 for
    // none) and starts again at "all versions".
    CTest* GetPrintTest() const { return printTest_; }
    void SetPrintTest(CTest* test);
    // 0 the test, 4 the item bank, other values reports.
    int GetReportKindToProduce() const { return reportKindToProduce_; }
    void SetReportKindToProduce(int kind) { reportKindToProduce_ = kind; }

private:
    void SetGeneralFlag(std::uint32_t bit, bool on);
    void WriteSetting(const QString& key, const QString& value) const;
    // The user's value of a Preference key, else the Administrator's.
    QString ReadWithAdministratorFallback(const QString& key) const;

    CSettingsFolders folders_;

    QString lastLoadedTest_;
    QString multimediaFolder_;
    QString defaultFontType_ = kDefaultFontType;
    int defaultFontSize_ = 12;
    std::uint32_t generalFlags_ = 0;
    CFontSetting headerFooterFont_;
    CFontSetting numberAndAnswerLabelFont_;
    std::uint32_t quickPreviewMask_ = kDefaultQuickPreviewMask;
    std::uint32_t testWindowMask_ = kDefaultTestWindowMask;
    int keywordColumn1_ = 1;
    int keywordColumn2_ = 2;

    std::uint32_t testSectionMask_ = 0;
    int versionToPrint_ = 0;
    int testPrintMode_ = 1;
    int printTestVersionCount_ = -1;
    QString testNameShown_;
    QString testExportPath_;
    int testKeyCategory1_ = 1;
    int testKeyCategory2_ = 2;
    std::uint32_t itemBankSectionMask_ = kDefaultItemBankSectionMask;
    int questionsToPrint_ = 1;
    QString itemBankNameShown_;
    QString itemBankExportPath_;
    int lastReportKind_ = 0;
    QString footerText_;
    QString headerText_;
    std::uint32_t printFlags_ = 0;
    int lineSpacing_ = 1;
    CItemBank* printItemBank_ = nullptr;
    std::unique_ptr<CItemBank> printSource_;
    CTest* printTest_ = nullptr;
    int reportKindToProduce_ = 0;
};
