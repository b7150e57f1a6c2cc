// The Print dialog's choice of what to produce and the Test Key's Keyword Selection: their rules
// on the forms, and the widgets driven offscreen.
#include "dialogs/KeywordSelectionDlg.h"
#include "dialogs/KeywordSelectionForm.h"
#include "dialogs/ReportPrintDlg.h"
#include "dialogs/ReportPrintForm.h"
#include "model/ItemBank.h"
#include "model/Test.h"
#include "system/UserPreference.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/widgets/LayoutChecks.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using testing_support::Control;

// --- Keyword Selection -------------------------------------------------------------------------

class KeywordSelectionFormTest : public ::testing::Test {
protected:
    // Every test in this fixture uses a print test with three versions, which the form lists as
    // "A", "B" and "C".
    void SetUp() override {
        test.SetVersionCount(3);
        preferences.SetPrintTest(&test);
    }

    // Collects the numbers of the checked boxes from categories 1 to 8, in ascending order.
    QList<int> Checked(const CKeywordSelectionForm& form) const {
        QList<int> checked;
        for (int category = 1; category <= 8; ++category)
            if (form.IsChecked(category))
                checked << category;
        return checked;
    }
    QList<int> Enabled(const CKeywordSelectionForm& form) const {
        QList<int> enabled;
        for (int category = 1; category <= 8; ++category)
            if (form.IsEnabled(category))
                enabled << category;
        return enabled;
    }

    // The members are built in declaration order, so the services exist before the test and the
    // preferences that refer to them.
    testing_support::FakeServices fakes;
    CTest test;
    CUserPreference preferences;
};

// The stored version is 1-based and the selected index is 0-based. For example, 2 selects index 1
// and 3 selects index 2. Stored values of 0, or 7 with only three versions, select index 0.
// Category numbers outside 1..8 are dropped. With fewer than two boxes checked, all eight boxes
// stay enabled.
TEST_F(KeywordSelectionFormTest, ItOpensOnTheStoredVersionAndCategories) {
    const struct {
        const char* name;
        int storedVersion;
        int category1;
        int category2;
        int selected;
        QList<int> checked;
        QList<int> enabled;
    } cases[] = {
        {"defaults", 0, 1, 2, 0, {1, 2}, {1, 2}},
        {"second version, categories 3 and 8", 2, 3, 8, 1, {3, 8}, {3, 8}},
        {"a version beyond the test's", 7, 1, 2, 0, {1, 2}, {1, 2}},
        {"categories outside 1..8 are ignored", 3, 0, 9, 2, {}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"one valid category", 1, 5, 12, 0, {5}, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preferences.SetVersionToPrint(c.storedVersion);
        preferences.SetTestKeyCategory1(c.category1);
        preferences.SetTestKeyCategory2(c.category2);
        // Mode 2 is the preview mode, going by the captions checked in the next test.
        CKeywordSelectionForm form(preferences, 2);
        form.Initialize();
        EXPECT_EQ(form.Versions(), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(form.SelectedVersion(), c.selected);
        EXPECT_EQ(Checked(form), c.checked);
        EXPECT_EQ(Enabled(form), c.enabled);
    }
}

TEST_F(KeywordSelectionFormTest, TheCaptionNamesTheMode) {
    EXPECT_EQ(CKeywordSelectionForm(preferences, 1).Caption(), QStringLiteral("Print Test Key"));
    EXPECT_EQ(CKeywordSelectionForm(preferences, 2).Caption(), QStringLiteral("Preview Test Key"));
}

TEST_F(KeywordSelectionFormTest, AtMostTwoCategoriesCanBeChecked) {
    CKeywordSelectionForm form(preferences, 1);
    // The fixture's fresh preferences give categories 1 and 2, so two boxes start checked.
    form.Initialize(); // 1 and 2
    // With two boxes already checked, a third is refused. Unchecking one enables all eight again.
    // Checking 6 then leaves {2, 6}, and only those two boxes stay enabled.
    form.SetChecked(4, true);
    EXPECT_EQ(Checked(form), (QList<int>{1, 2})) << "a third box cannot be checked";
    form.SetChecked(1, false);
    EXPECT_EQ(Enabled(form), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    form.SetChecked(6, true);
    EXPECT_EQ(Checked(form), (QList<int>{2, 6}));
    EXPECT_EQ(Enabled(form), (QList<int>{2, 6}));
}

TEST_F(KeywordSelectionFormTest, OkNeedsTwoCategoriesAndStoresThemInOrder) {
    CKeywordSelectionForm form(preferences, 1);
    form.Initialize();
    form.SetChecked(1, false);
    // SelectVersion takes a 0-based index, so 2 is stored as version 3.
    form.SelectVersion(2);
    fakes.prompt.ExpectOk();
    // With one box checked, OK shows a prompt and returns kStayOpen. Category 1 stays at its
    // earlier value, which shows that nothing was stored.
    EXPECT_EQ(form.Ok(), CKeywordSelectionForm::kStayOpen);
    EXPECT_EQ(fakes.prompt.Texts().back(), QStringLiteral("Please select two keyword options."));
    EXPECT_EQ(preferences.GetTestKeyCategory1(), 1) << "nothing stored";

    form.SetChecked(2, false);
    // Category 7 is checked before 3, yet 3 is stored first, so the categories are stored in
    // ascending order rather than in click order.
    form.SetChecked(7, true);
    form.SetChecked(3, true);
    EXPECT_EQ(form.Ok(), platform::IDOK);
    EXPECT_EQ(preferences.GetTestKeyCategory1(), 3);
    EXPECT_EQ(preferences.GetTestKeyCategory2(), 7);
    EXPECT_EQ(preferences.GetVersionToPrint(), 3) << "the third version, 1-based";
}

TEST_F(KeywordSelectionFormTest, TheDialogDisablesTheOtherBoxesOnceTwoAreChecked) {
    // Both stored categories are 0 and fall outside 1..8, so the dialog opens with no box checked.
    preferences.SetTestKeyCategory1(0);
    preferences.SetTestKeyCategory2(0);
    CKeywordSelectionDlg dialog(preferences, 2, {QStringLiteral("Topic"), QStringLiteral("Skill")});
    // The callback runs on the modal dialog with this object name while DoModal is waiting. Its
    // last step presses OK, which lets DoModal return.
    testing_support::AnswerNextModal(QStringLiteral("dlg1558"), [this](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Preview Test Key"));
        EXPECT_EQ(testing_support::CutOffControls(shown), QStringList{});
        auto* version = Control<QComboBox>(&shown, QStringLiteral("combo1085"));
        EXPECT_EQ(version->count(), 3);
        version->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, which is only raised by a user's choice
        // in Qt. The signal is therefore emitted by hand so the form sees index 1, which is stored
        // as version 2.
        emit version->activated(1);
        auto* topic = Control<QCheckBox>(&shown, QStringLiteral("check3610"));
        // The box text carries the keyword name passed to the dialog's constructor.
        EXPECT_EQ(topic->text(), QStringLiteral(" Keyword 1 (Topic)"));
        topic->click();
        Control<QCheckBox>(&shown, QStringLiteral("check3615"))->click();
        // After the two clicks, another box is already disabled. The two clicked boxes are stored
        // as categories 1 and 6.
        EXPECT_FALSE(Control<QCheckBox>(&shown, QStringLiteral("check3611"))->isEnabled());
        Control<QPushButton>(&shown, QStringLiteral("btn1"))->click();
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(preferences.GetTestKeyCategory1(), 1);
    EXPECT_EQ(preferences.GetTestKeyCategory2(), 6);
    EXPECT_EQ(preferences.GetVersionToPrint(), 2);
}

// --- Print dialog ------------------------------------------------------------------------------

class RecordingHost final : public IReportPrintHost {
public:
    // Records the calls the print form makes on its host. windowOpen controls what
    // IsReportWindowOpen answers.
    bool IsReportWindowOpen() const override { return windowOpen; }
    void BringReportWindowToFront() override { ++broughtToFront; }
    // Counts every report it is asked to produce and always returns 1.
    int GenerateReport() override {
        ++generated;
        return 1;
    }
    bool windowOpen = false;
    int broughtToFront = 0;
    int generated = 0;
};

// None means there is no print test. NotGenerated is a test with zero versions that are not marked
// valid. Valid is a test with two versions marked valid.
enum class TestState { None, NotGenerated, Valid };

class ReportPrintFormTest : public ::testing::Test {
protected:
    // Sets the names, header and footer. It then attaches the item bank and the test to the
    // preferences, or null, according to the arguments, and stores the kind chosen last time.
    void Prepare(bool withItemBank, TestState state, int lastKind) {
        itemBank.SetName(QStringLiteral("Science"));
        preferences.SetPrintItemBank(withItemBank ? &itemBank : nullptr);
        test.SetName(QStringLiteral("Unit"));
        test.SetHeader(QStringLiteral("Biology 101"));
        test.SetFooter(QStringLiteral("Good luck"));
        test.SetVersionCount(state == TestState::Valid ? 2 : 0);
        test.SetVersionsValid(state == TestState::Valid ? 1 : 0);
        preferences.SetPrintTest(state == TestState::None ? nullptr : &test);
        preferences.SetLastReportKind(lastKind);
    }

    // Lists the kinds from 0 up to kKindCount that the form enables.
    QList<int> EnabledKinds(const CReportPrintForm& form) const {
        QList<int> enabled;
        for (int kind = 0; kind < CReportPrintForm::kKindCount; ++kind)
            if (form.IsKindEnabled(kind))
                enabled << kind;
        return enabled;
    }

    testing_support::FakeServices fakes;
    CItemBank itemBank;
    CTest test;
    CUserPreference preferences;
    RecordingHost host;
};

// Going by these cases, kinds 0 to 3 need a valid print test and kinds 4 and 5 need an item bank.
// A stored kind that is not available falls back: to 4 when there is no usable test, and to 0 when
// there is no item bank. The header and footer decorations are enabled only for kinds 0 and 4.
TEST_F(ReportPrintFormTest, WhatCanBeChosenFollowsThePrintTestAndItemBank) {
    const struct {
        const char* name;
        bool itemBank;
        TestState test;
        int lastKind;
        int kind;
        QList<int> enabled;
        bool testName;
        bool itemBankName;
    } cases[] = {
        {"both", true, TestState::Valid, 2, 2, {0, 1, 2, 3, 4, 5}, true, true},
        {"no test: the test kinds fall back to item-bank details",
         true,
         TestState::None,
         1,
         4,
         {4, 5},
         false,
         true},
        {"versions not generated", true, TestState::NotGenerated, 0, 4, {4, 5}, false, true},
        {"no item bank: its kinds fall back to the test",
         false,
         TestState::Valid,
         5,
         0,
         {0, 1, 2, 3},
         true,
         false},
        {"no item bank, item-bank details", false, TestState::Valid, 4, 0, {0, 1, 2, 3}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.itemBank, c.test, c.lastKind);
        CReportPrintForm form(preferences, host, CReportPrintForm::kPreviewMode);
        form.Initialize();
        EXPECT_EQ(form.GetKind(), c.kind);
        EXPECT_EQ(EnabledKinds(form), c.enabled);
        EXPECT_EQ(form.IsTestNameEnabled(), c.testName);
        EXPECT_EQ(form.IsItemBankNameEnabled(), c.itemBankName);
        EXPECT_EQ(form.AreDecorationsEnabled(), c.kind == 0 || c.kind == 4);
    }
}

TEST_F(ReportPrintFormTest, ItOpensWithTheTestsHeaderFooterAndTheStoredFlags) {
    Prepare(true, TestState::Valid, 0);
    // With stored flags 0x2 | 0x4, the form reports page numbers on and date off.
    preferences.SetPrintFlags(0x2 | 0x4);
    CReportPrintForm form(preferences, host, CReportPrintForm::kPrintMode);
    form.Initialize();
    EXPECT_EQ(form.Caption(), QStringLiteral("Print"));
    EXPECT_EQ(form.Header(), QStringLiteral("Biology 101"));
    EXPECT_EQ(form.Footer(), QStringLiteral("Good luck"));
    EXPECT_EQ(form.TestName(), QStringLiteral("Unit"));
    EXPECT_EQ(form.ItemBankName(), QStringLiteral("Science"));
    EXPECT_TRUE(form.PrintsPageNumber());
    EXPECT_FALSE(form.PrintsDate());
    EXPECT_EQ(CReportPrintForm(preferences, host, CReportPrintForm::kPreviewMode).Caption(),
              QStringLiteral("Preview"));
}

// While the report window is open, a new kind is refused. The previous kind 3 stays, and the
// window is brought to the front instead.
TEST_F(ReportPrintFormTest, AnOpenReportWindowKeepsThePreviousKind) {
    Prepare(true, TestState::Valid, 1);
    CReportPrintForm form(preferences, host, CReportPrintForm::kPreviewMode);
    form.Initialize();
    EXPECT_TRUE(form.ChooseKind(3));
    host.windowOpen = true;
    EXPECT_FALSE(form.ChooseKind(5));
    EXPECT_EQ(form.GetKind(), 3);
    EXPECT_EQ(host.broughtToFront, 1);
    // OK with the window still open brings it forward a second time and generates nothing.
    EXPECT_EQ(form.Ok(), CReportPrintForm::kStayOpen) << "OK only brings the window forward";
    EXPECT_EQ(host.broughtToFront, 2);
    EXPECT_EQ(host.generated, 0);
}

// Kinds 0 and 4 return IDOK without producing anything. A report kind generates once: in print
// mode the dialog then returns IDCANCEL, and in preview mode it stays open. The wait equals the
// reports generated times kReportWait.
TEST_F(ReportPrintFormTest, OkStoresTheChoiceAndProducesReportsByMode) {
    const struct {
        const char* name;
        int mode;
        int kind;
        int result;
        int generated;
    } cases[] = {
        {"test details", CReportPrintForm::kPrintMode, 0, platform::IDOK, 0},
        {"item-bank details", CReportPrintForm::kPreviewMode, 4, platform::IDOK, 0},
        {"a printed report ends the dialog", CReportPrintForm::kPrintMode, 2, platform::IDCANCEL, 1},
        {"a previewed report keeps it open", CReportPrintForm::kPreviewMode, 5, CReportPrintForm::kStayOpen,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(true, TestState::Valid, 0);
        preferences.SetPrintFlags(0x4 | 0x1);
        // The host and the delay counter are fixture members shared by every loop pass. Prepare
        // does not reset them, so they are reset here.
        host.generated = 0;
        fakes.delay.totalMilliseconds = 0;
        CReportPrintForm form(preferences, host, c.mode);
        form.Initialize();
        ASSERT_TRUE(form.ChooseKind(c.kind));
        form.SetHeader(QStringLiteral("Chapter 3"));
        form.SetFooter(QStringLiteral("Page footer"));
        form.SetPrintDate(false);
        form.SetPrintPageNumber(true);
        EXPECT_EQ(form.Ok(), c.result);
        EXPECT_EQ(host.generated, c.generated);
        EXPECT_EQ(fakes.delay.totalMilliseconds, c.generated * CReportPrintForm::kReportWait);
        EXPECT_EQ(preferences.GetLastReportKind(), c.kind);
        EXPECT_EQ(preferences.GetReportKindToProduce(), c.kind);
        // The flags were 0x4 | 0x1 before OK. With date off and page number on, the stored flags
        // become exactly 0x2.
        EXPECT_EQ(preferences.GetPrintFlags(), 0x2u) << "the two boxes replace every flag";
        EXPECT_EQ(preferences.GetHeaderText(), QStringLiteral("Chapter 3"));
        // OK writes the edited header and footer into the test itself as well as into the
        // preferences.
        EXPECT_EQ(test.GetHeader(), QStringLiteral("Chapter 3"));
        EXPECT_EQ(test.GetFooter(), QStringLiteral("Page footer"));
    }
}

TEST_F(ReportPrintFormTest, AHeaderLongerThanFortyCharactersIsRefused) {
    Prepare(true, TestState::Valid, 0);
    CReportPrintForm form(preferences, host, CReportPrintForm::kPrintMode);
    form.Initialize();
    // 41 characters is one over the limit. The dialog's edit box caps input at 40 characters.
    form.SetHeader(QString(41, u'x'));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(form.Ok(), CReportPrintForm::kStayOpen);
    EXPECT_EQ(fakes.prompt.Texts().back(), CReportPrintForm::kTooLong);
    // The refused header never reaches the test, which keeps its original header.
    EXPECT_EQ(test.GetHeader(), QStringLiteral("Biology 101"));
}

TEST_F(ReportPrintFormTest, TheDialogDisablesThePageControlsForReports) {
    Prepare(true, TestState::Valid, 0);
    CReportPrintDlg dialog(preferences, host, CReportPrintForm::kPrintMode);
    // In print mode the caption is "Print". Choosing some radio buttons disables the header box
    // and a check box, and choosing another enables them again.
    testing_support::AnswerNextModal(QStringLiteral("dlg1557"), [](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Print"));
        EXPECT_EQ(testing_support::CutOffControls(shown), QStringList{});
        auto* header = Control<QLineEdit>(&shown, QStringLiteral("edit1105"));
        EXPECT_EQ(header->text(), QStringLiteral("Biology 101"));
        EXPECT_EQ(header->maxLength(), 40);
        EXPECT_TRUE(header->isEnabled());
        Control<QRadioButton>(&shown, QStringLiteral("radio1101"))->click();
        EXPECT_FALSE(header->isEnabled());
        EXPECT_FALSE(Control<QCheckBox>(&shown, QStringLiteral("check1108"))->isEnabled());
        Control<QRadioButton>(&shown, QStringLiteral("radio1102"))->click();
        EXPECT_TRUE(header->isEnabled());
        // The last radio button chosen before OK leads to kind 2 being produced. In print mode
        // that ends the dialog with IDCANCEL after one report.
        Control<QRadioButton>(&shown, QStringLiteral("radio1100"))->click();
        Control<QPushButton>(&shown, QStringLiteral("btn1"))->click();
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL) << "the blueprint was printed";
    EXPECT_EQ(host.generated, 1);
    EXPECT_EQ(preferences.GetReportKindToProduce(), 2);
}

} // namespace
