// The rules of the Test Export and Item Bank Export dialogs, which printing, the preview and the
// exports share: the opening state from the preferences, the enabling, OK's refusal and the masks
// and choices it stores, and the file step of export mode, which never changes the chosen file.
#include "dialogs/PrintOptionsForm.h"

#include "platform/Prompt.h"
#include "system/DocumentExport.h"
#include "system/UserPreference.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Indexes of section boxes, in the form that IsSectionChecked and SetSectionChecked take them.
constexpr int kQuestion = 0;
constexpr int kCorrectAnswer = 1;
constexpr int kKeywords = 4;

// Each test gets fresh preferences and fakes; the prompt fake collects the texts the forms show.
class PrintOptionsFormTest : public ::testing::Test {
protected:
    // The preferences of a test chosen for printing.
    void ChooseTest(int versions, int printMode = 1, std::uint32_t mask = 0) {
        preferences.SetTestNameShown(QStringLiteral("Midterm"));
        preferences.SetPrintTestVersionCount(versions);
        preferences.SetTestPrintMode(printMode);
        // mask defaults to 0, so a test that passes none starts with no stored sections.
        preferences.SetTestSectionMask(mask);
    }

    testing_support::FakeServices fakes;
    CUserPreference preferences;
};

// Each mode supplies its verb and each form its subject; the third argument of CItemBankExportForm
// does not change the caption.
TEST_F(PrintOptionsFormTest, CaptionsNameTheModeAndTheSubject) {
    const struct {
        int mode;
        const char* test;
        const char* itemBank;
    } cases[] = {{CPrintOptionsForm::kPrint, "Print Test", "Print Item Bank"},
                 {CPrintOptionsForm::kPreview, "Preview Test", "Preview Item Bank"},
                 {CPrintOptionsForm::kExport, "Export Test", "Export Item Bank"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CTestExportForm(preferences, c.mode).Caption(), QString::fromLatin1(c.test));
        EXPECT_EQ(CItemBankExportForm(preferences, c.mode, false).Caption(), QString::fromLatin1(c.itemBank));
    }
}

// One version lists All and A and leaves the letter to flag 0x4, with its box switchable. Three
// versions list All, A, B and C, force the letter on and disable its box.
TEST_F(PrintOptionsFormTest, TheVersionCountDecidesTheVersionListAndTheVersionLetter) {
    const struct {
        const char* name;
        int versions;
        std::uint32_t flagsBefore;
        QStringList entries;
        bool letterPrinted;
        bool letterSwitchable;
    } cases[] = {
        {"one version, letter off", 1, 0, {QStringLiteral("All"), QStringLiteral("A")}, false, true},
        {"one version, letter on", 1, 0x4, {QStringLiteral("All"), QStringLiteral("A")}, true, true},
        {"three versions set the letter",
         3,
         0,
         {QStringLiteral("All"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseTest(c.versions);
        // 0x1 is added in every case so the final check shows that Initialize keeps bits other
        // than 0x4 as they were.
        preferences.SetPrintFlags(c.flagsBefore | 0x1);
        preferences.SetVersionToPrint(1);
        CTestExportForm form(preferences, CPrintOptionsForm::kPrint);
        // Initialize reads the preferences into the form, and the queries below see its result.
        form.Initialize();
        EXPECT_EQ(form.VersionEntries(), c.entries);
        EXPECT_EQ(form.GetVersionChoice(), 1);
        EXPECT_EQ(form.IsPrintVersion(), c.letterPrinted);
        EXPECT_EQ(form.PrintVersionEnabled(), c.letterSwitchable);
        // The date flag is kept; the letter bit is set at once for two versions or more.
        EXPECT_EQ(preferences.GetPrintFlags(), 0x1u | (c.letterPrinted ? 0x4u : 0u));
    }
}

// Print mode 2 with mask 0x10 | 0x80 | 0x10000 opens in Selected Information. Sections are
// enabled, letter and spacing are disabled, and the boxes follow the mask: kQuestion is clear
// while kCorrectAnswer and kKeywords are ticked.
TEST_F(PrintOptionsFormTest, TheModeEnablesItsControlsAndShowsItsMask) {
    ChooseTest(1, 2, 0x10 | 0x80 | 0x10000);
    CTestExportForm form(preferences, CPrintOptionsForm::kPrint);
    form.Initialize();
    EXPECT_TRUE(form.IsSelectedInformation());
    EXPECT_TRUE(form.SectionsEnabled());
    EXPECT_FALSE(form.PrintVersionEnabled());
    EXPECT_FALSE(form.LineSpacingEnabled());
    EXPECT_FALSE(form.IsSectionChecked(kQuestion));
    EXPECT_TRUE(form.IsSectionChecked(kCorrectAnswer));
    EXPECT_TRUE(form.IsSectionChecked(kKeywords));

    // This is the form's ChooseTest, not the fixture helper of the same name; it switches the form
    // to Test and reverses the enabling.
    form.ChooseTest();
    EXPECT_FALSE(form.SectionsEnabled());
    EXPECT_TRUE(form.PrintVersionEnabled());
    EXPECT_TRUE(form.LineSpacingEnabled());

    // "Test" opens with the boxes cleared, whatever the stored mask.
    ChooseTest(1, 1, 0x10 | 0x80);
    CTestExportForm plain(preferences, CPrintOptionsForm::kPrint);
    plain.Initialize();
    // The stored 0x10 | 0x80 is not shown, because mode 1 opens with the boxes cleared.
    EXPECT_EQ(plain.CheckedMask(), 0u);
}

// Test mode stores 0x4 | 0x8 whatever is ticked, stores the letter as flag 0x4, and caps spacing
// at 4, so 9 is stored as 4. Selected Information stores the ticked sections with 0x10000 and mode
// 2 and leaves the flags at 0 even with the letter set. It also keeps the spacing at the 1 set
// before, though 2 was entered.
TEST_F(PrintOptionsFormTest, OkStoresTheChoicesOfEachMode) {
    const struct {
        const char* name;
        bool selectedInformation;
        std::vector<int> ticked;
        bool printVersion;
        int lineSpacing;
        std::uint32_t mask;
        std::uint32_t flags;
        int lines;
        int printMode;
    } cases[] = {
        {"Test", false, {kKeywords}, true, 3, 0x4 | 0x8, 0x4, 3, 1},
        {"Test without the letter", false, {}, false, 9, 0x4 | 0x8, 0x0, 4, 1},
        {"Selected Information",
         true,
         {kQuestion, kCorrectAnswer},
         false,
         2,
         0x4 | 0x8 | 0x10 | 0x80000 | 0x10000,
         0x0,
         1,
         2},
        {"Selected Information with the letter", true, {kKeywords}, true, 1, 0x80 | 0x10000 | 0x4, 0x0, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseTest(1);
        // The preferences live through every iteration, so flags and spacing are reset to 0 and 1
        // each time.
        preferences.SetPrintFlags(0);
        preferences.SetLineSpacing(1);
        CTestExportForm form(preferences, CPrintOptionsForm::kPrint);
        form.Initialize();
        if (c.selectedInformation)
            form.ChooseSelectedInformation();
        for (const int index : c.ticked)
            form.SetSectionChecked(index, true);
        form.SetPrintVersion(c.printVersion);
        form.SetLineSpacing(c.lineSpacing);
        // Version choice 1 is stored as version 1 in every case.
        form.SetVersionChoice(1);
        EXPECT_EQ(form.Ok(), platform::IDOK);
        EXPECT_EQ(preferences.GetTestSectionMask(), c.mask);
        EXPECT_EQ(preferences.GetPrintFlags(), c.flags);
        EXPECT_EQ(preferences.GetLineSpacing(), c.lines);
        EXPECT_EQ(preferences.GetTestPrintMode(), c.printMode);
        EXPECT_EQ(preferences.GetVersionToPrint(), 1);
    }
}

// With nothing ticked, Ok shows a kSelectOption prompt, returns kStayOpen and keeps the stored
// mask, for both forms.
TEST_F(PrintOptionsFormTest, NothingTickedKeepsTheDialogOpen) {
    ChooseTest(2, 2, 0x80);
    CTestExportForm test(preferences, CPrintOptionsForm::kExport);
    test.Initialize();
    // ClearAll unticks the 0x80 box that mode 2 showed.
    test.ClearAll();
    // ExpectOk answers the one prompt this Ok shows.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(test.Ok(), CPrintOptionsForm::kStayOpen);
    EXPECT_EQ(preferences.GetTestSectionMask(), 0x80u);

    preferences.SetItemBankSectionMask(0x4);
    // This is print mode with a selection available, and the refusal is the same as in export
    // mode.
    CItemBankExportForm itemBank(preferences, CPrintOptionsForm::kPrint, true);
    itemBank.Initialize();
    itemBank.ClearAll();
    fakes.prompt.ExpectOk();
    EXPECT_EQ(itemBank.Ok(), CPrintOptionsForm::kStayOpen);
    EXPECT_EQ(preferences.GetItemBankSectionMask(), 0x4u);
    // There is one prompt per refused Ok, both with the same text.
    EXPECT_EQ(fakes.prompt.Texts(), QStringList(2, CPrintOptionsForm::kSelectOption));
}

// Export mode returns kChooseFile instead of IDOK, and the stored mask gains 0x2410000 on top of
// the checked 0x4 | 0x8 | 0x20. Stored choice 2 is shown only while a selection is available;
// without one, calling ChooseSelectedQuestions still leaves Ok storing 1.
TEST_F(PrintOptionsFormTest, TheItemBankFormStoresItsMaskWithTheListingBitsAndTheChoice) {
    const struct {
        const char* name;
        bool selectionAvailable;
        int stored;
        bool chooseSelected;
        bool shownSelected;
        int choice;
    } cases[] = {
        {"selection available, stored choice shown", true, 2, true, true, 2},
        {"no selection: all questions", false, 2, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preferences.SetItemBankNameShown(QStringLiteral("Biology"));
        preferences.SetQuestionsToPrint(c.stored);
        preferences.SetItemBankSectionMask(0x4 | 0x8 | 0x20);
        CItemBankExportForm form(preferences, CPrintOptionsForm::kExport, c.selectionAvailable);
        form.Initialize();
        EXPECT_EQ(form.GetItemBankName(), QStringLiteral("Biology"));
        EXPECT_EQ(form.IsSelectedQuestions(), c.shownSelected);
        EXPECT_EQ(form.SelectedQuestionsEnabled(), c.selectionAvailable);
        if (c.chooseSelected)
            form.ChooseSelectedQuestions();
        // The checked boxes come straight from the stored item bank mask.
        EXPECT_EQ(form.CheckedMask(), 0x4u | 0x8u | 0x20u);
        EXPECT_EQ(form.Ok(), CPrintOptionsForm::kChooseFile);
        EXPECT_EQ(preferences.GetItemBankSectionMask(), 0x4u | 0x8u | 0x20u | 0x2410000u);
        EXPECT_EQ(preferences.GetQuestionsToPrint(), c.choice);
    }
}

// Accepting a writable file stores its path and leaves its contents alone. A path in a folder that
// does not exist is refused with a message, and the old path is kept.
TEST_F(PrintOptionsFormTest, TheFileStepStoresAWritableFileWithoutChangingIt) {
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("old.rtf"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an older export");
    }
    CTestExportForm form(preferences, CPrintOptionsForm::kExport);
    // With no path stored yet, the save dialog starts from the pattern *.rtf.
    EXPECT_EQ(form.InitialExportFile(), QStringLiteral("*.rtf"));
    EXPECT_EQ(form.AcceptExportFile(existing), platform::IDOK);
    EXPECT_EQ(preferences.GetTestExportPath(), existing);
    // Once stored, the path becomes the next starting file.
    EXPECT_EQ(form.InitialExportFile(), existing);
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Accepting did not truncate or rewrite the existing file.
    EXPECT_EQ(file.readAll(), "an older export");

    // The missing subfolder makes this path unwritable.
    const QString unreachable = folder.filePath(QStringLiteral("missing/new.rtf"));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.AcceptExportFile(unreachable), CPrintOptionsForm::kStayOpen);
    // The message is kAccessMessage with the path filled in, and it is shown with the Information
    // icon.
    EXPECT_EQ(fakes.prompt.Records().back().text, document_export::kAccessMessage.arg(unreachable));
    EXPECT_EQ(fakes.prompt.Records().back().icon, platform::PromptIcon::Information);
    // The refused path does not replace the stored one.
    EXPECT_EQ(preferences.GetTestExportPath(), existing);
}

} // namespace
