// The Test Export and Item Bank Export dialogs on screen: their controls follow the form, OK with
// nothing ticked stays open, and export mode asks for the file in a save dialog before it closes.
#include "dialogs/PrintOptionsDlg.h"
#include "platform/Prompt.h"
#include "system/UserPreference.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PrintQString.h"
#include "tests/support/widgets/LayoutChecks.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testing_support::Control;

// fakes is declared before preferences, so it is built before them and destroyed after them. Each
// test gets a fresh pair, and SetUp seeds the preferences the dialogs read when they open.
class PrintOptionsDialogTest : public ::testing::Test {
protected:
    // One version and print mode 1 open the Test Export dialog in Test mode with line spacing 4.
    // The item bank name is for the Item Bank Export dialog.
    void SetUp() override {
        preferences.SetTestNameShown(QStringLiteral("Midterm"));
        preferences.SetPrintTestVersionCount(1);
        preferences.SetTestPrintMode(1);
        preferences.SetLineSpacing(4);
        preferences.SetItemBankNameShown(QStringLiteral("Biology"));
    }

    testing_support::FakeServices fakes;
    CUserPreference preferences;
};

TEST_F(PrintOptionsDialogTest, TheTestDialogEnablesItsControlsByMode) {
    CTestExportDlg dialog(preferences, CPrintOptionsForm::kPreview);
    int result = 0;
    // The handler is registered before DoModal, which blocks until the dialog closes, and it
    // drives the dialog from inside that modal loop.
    testing_support::AnswerNextModal(QStringLiteral("dlg1554"), [&](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Preview Test"));
        EXPECT_EQ(testing_support::CutOffControls(shown), QStringList{});
        auto* combo = Control<QComboBox>(&shown, QStringLiteral("combo1085"));
        // One version gives two entries, All and A.
        EXPECT_EQ(combo->count(), 2);
        auto* spacing = Control<QSpinBox>(&shown, QStringLiteral("edit1231"));
        EXPECT_EQ(spacing->value(), 4);
        // Stepping up from 4 lands on 1, so 4 is the box's top value and it wraps.
        spacing->stepUp(); // wraps to 1
        EXPECT_EQ(spacing->value(), 1);
        auto* question = Control<QCheckBox>(&shown, QStringLiteral("check1048"));
        // Mode 1 disables the section boxes and enables check1088.
        EXPECT_FALSE(question->isEnabled());
        EXPECT_TRUE(Control<QCheckBox>(&shown, QStringLiteral("check1088"))->isEnabled());

        // radio1087 turns on the section boxes and disables spacing and check1088. OK later stores
        // print mode 2 because of it.
        Control<QRadioButton>(&shown, QStringLiteral("radio1087"))->click();
        EXPECT_TRUE(question->isEnabled());
        EXPECT_FALSE(spacing->isEnabled());
        EXPECT_FALSE(Control<QCheckBox>(&shown, QStringLiteral("check1088"))->isEnabled());
        // Nothing ticked: the dialog stays open after its message.
        fakes.prompt.ExpectOk();
        // No box is ticked yet, so OK shows kSelectOption, which ExpectOk answers, and the dialog
        // is still visible afterwards.
        Control<QPushButton>(&shown, QStringLiteral("btn1"))->click();
        EXPECT_TRUE(shown.isVisible());
        // btn1083 ticks the section boxes, so the second OK is accepted.
        Control<QPushButton>(&shown, QStringLiteral("btn1083"))->click();
        EXPECT_TRUE(Control<QCheckBox>(&shown, QStringLiteral("check1057"))->isChecked());
        Control<QPushButton>(&shown, QStringLiteral("btn1"))->click();
    });
    result = dialog.DoModal();
    EXPECT_EQ(result, platform::IDOK);
    // Only the refused OK prompted.
    EXPECT_EQ(fakes.prompt.Texts(), QStringList{CPrintOptionsForm::kSelectOption});
    EXPECT_EQ(preferences.GetTestPrintMode(), 2);
    // With every box ticked in mode 2, the stored mask carries the 0x10000 bit, as the Selected
    // Information cases of the form test do.
    EXPECT_EQ(preferences.GetTestSectionMask(), 0x81FFCu | 0x10000u);
}

// In export mode OK opens a save dialog. Cancelling it keeps the options dialog open, and choosing
// a file closes it.
TEST_F(PrintOptionsDialogTest, ExportAsksForTheFileAndACancelledFileStepKeepsTheDialogOpen) {
    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("biology.html"));
    // false makes no question selection available, so radio1094 is disabled and radio1093 is
    // checked.
    CItemBankExportDlg dialog(preferences, CPrintOptionsForm::kExport, false);
    int fileDialogs = 0;
    testing_support::AnswerNextModal(QStringLiteral("dlg1555"), [&](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Export Item Bank"));
        EXPECT_EQ(testing_support::CutOffControls(shown), QStringList{});
        EXPECT_FALSE(Control<QRadioButton>(&shown, QStringLiteral("radio1094"))->isEnabled());
        EXPECT_TRUE(Control<QRadioButton>(&shown, QStringLiteral("radio1093"))->isChecked());
        // First the save dialog is cancelled, then a file is chosen in it.
        testing_support::AnswerNextModal(QStringLiteral("dlgExportFile"), [&](QDialog& files) {
            ++fileDialogs;
            // Rejecting the save dialog makes the first OK leave the options dialog visible.
            files.reject();
        });
        Control<QPushButton>(&shown, QStringLiteral("btn1"))->click();
        EXPECT_TRUE(shown.isVisible());
        // The second handler is registered only after the first OK returned, so it answers the
        // save dialog that the second OK opens.
        testing_support::AnswerNextModal(QStringLiteral("dlgExportFile"), [&](QDialog& files) {
            ++fileDialogs;
            // The cast relies on that modal being the QFileDialog; acceptMode shows that it asks
            // where to save.
            auto& fileDialog = static_cast<QFileDialog&>(files);
            EXPECT_EQ(fileDialog.acceptMode(), QFileDialog::AcceptSave);
            testing_support::ChooseFile(fileDialog, chosen);
        });
        Control<QPushButton>(&shown, QStringLiteral("btn1"))->click();
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(fileDialogs, 2);
    EXPECT_EQ(preferences.GetItemBankExportPath(), chosen);
    // Only the path is stored; nothing is written to the chosen file.
    EXPECT_FALSE(QFileInfo::exists(chosen));
    // With no selection available, the stored questions choice is 1, all questions.
    EXPECT_EQ(preferences.GetQuestionsToPrint(), 1);
}

} // namespace
