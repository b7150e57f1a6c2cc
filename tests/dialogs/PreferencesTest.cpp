/*
 * Drives the user preferences property sheet and the administrator preferences dialog offscreen
 * against a logged-in user's settings file. The fixture logs Pat in and takes the live
 * CUserPreference and a font list. Each test sets controls found by object name, presses OK, and
 * then reads the file back through a freshly loaded CUserPreference or through raw keys of the
 * Preference section. The tests cover that pages are written only once shown, that one refused
 * page blocks the whole OK, and that the last page is remembered through an int the caller owns.
 * They also cover faces that are not installed and the administrator-only folder.
 */
#include "dialogs/PreferenceForms.h"
#include "dialogs/PreferencesDlg.h"
#include "model/ui/FontResources.h"
#include "platform/IniFile.h"
#include "system/UserPreference.h"
#include "tests/support/datafolder/SystemTestSupport.h"
#include "tests/support/widgets/ModalDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::Control;

namespace {

// Section of the user settings file that the preference keys are written under.
const QString kPreference = QStringLiteral("Preference");

// Eight keyword labels; the keyword column boxes list them numbered from 1, so columns 1 to 8 are
// in range.
const QStringList kLabels = {QStringLiteral("Section"),   QStringLiteral("Source"),
                             QStringLiteral("Chapter"),   QStringLiteral("Topic"),
                             QStringLiteral("Sub-topic"), QStringLiteral("Cognitive Type"),
                             QStringLiteral("Priority"),  QStringLiteral("Classification")};

// Pat logged in with the default settings file; the installed fonts hold the Liberation faces
// under the names the program uses, and one installed face under its own name (whose sizes the
// size boxes list).
class PreferencesTest : public system_testing::BankSystemTest {
protected:
    void SetUp() override {
        // The base set-up must run first, so that AddUser and LogIn have a bank system to act on.
        BankSystemTest::SetUp();
        pat = AddUser(QStringLiteral("Pat"));
        // LogIn returns 1 on success, and GetPreferences is read only after it.
        ASSERT_EQ(LogIn(pat), 1);
        preferences = system->GetPreferences();
        ASSERT_NE(preferences, nullptr);
        // Faces are added under the names the settings use, so the combos can select them by text.
        for (const char* face : {"Times New Roman", "Arial", "Courier New", "Liberation Serif"})
            fonts.AddFace(kTrueTypeFontType, QString::fromLatin1(face), kAnsiCharset);
        // Starting on Times New Roman makes a change of default to Arial visible.
        fonts.SetDefaultFontName(QStringLiteral("Times New Roman"));
        fakes.prompt.AllowOkBoxes();
    }

    QString Key(const QString& key) const {
        // Reads the raw string from the file, bypassing CUserPreference, to see exactly what was
        // written.
        return platform::IniFile(UserSettingsFile(pat)).GetString(kPreference, key);
    }
    bool HasKey(const QString& key) const {
        return platform::IniFile(UserSettingsFile(pat)).HasKey(kPreference, key);
    }
    QString UserSettingsFile(int userId) const {
        // The base's lookup is not const, so the const helpers reach it through a cast.
        return const_cast<PreferencesTest*>(this)->BankSystemTest::UserSettingsFile(userId);
    }
    // The preferences as the next login reads them.
    std::unique_ptr<CUserPreference> Reloaded() const {
        // A new object over the same folders, loaded from disk, so only what OK wrote shows up and
        // not the live object's memory.
        auto loaded = std::make_unique<CUserPreference>(preferences->GetSettingsFolders());
        loaded->Load();
        return loaded;
    }

    // pageStore, when given, carries the open page from one sheet to the next.
    std::unique_ptr<CPropertySheetPreferenceEdit> Sheet(int* pageStore = nullptr) {
        auto sheet =
            std::make_unique<CPropertySheetPreferenceEdit>(nullptr, *preferences, &fonts, kLabels, pageStore);
        // Showing the sheet opens its current page, which then counts as shown.
        sheet->show();
        return sheet;
    }

    int pat = 0;
    // The live preferences; tests set values on it before building a sheet.
    CUserPreference* preferences = nullptr;
    // Shared with the sheets: OK of the font page changes its default font name.
    CFontList fonts;
};

TEST_F(PreferencesTest, EveryPageRoundTripsThroughTheSettingsFile) {
    auto sheet = Sheet();
    QTabWidget* tabs = sheet->Tabs();
    QCheckBox* access = Control<QCheckBox>(sheet.get(), QStringLiteral("check1083"));
    // The access box is flipped from whatever it held, so the saved value differs from the default
    // either way.
    const bool accessBefore = access->isChecked();
    access->setChecked(!accessBefore);
    Control<QCheckBox>(sheet.get(), QStringLiteral("check1070"))->setChecked(false);

    tabs->setCurrentIndex(CPreferenceSheetForm::kQuickPreview);
    // btn1084 alone leaves no part chosen (see the refused-page test). The two boxes ticked after
    // it are expected to store bits 2, 3, 4 and 19.
    QTest::mouseClick(Control<QPushButton>(sheet.get(), QStringLiteral("btn1084")), Qt::LeftButton);
    Control<QCheckBox>(sheet.get(), QStringLiteral("check1048"))->setChecked(true);
    Control<QCheckBox>(sheet.get(), QStringLiteral("check1049"))->setChecked(true);

    tabs->setCurrentIndex(CPreferenceSheetForm::kTestWindow);
    Control<QCheckBox>(sheet.get(), QStringLiteral("check1113"))->setChecked(true);
    // Indexes 4 and 7 are stored as columns 5 and 8: the stored column is the index plus one.
    Control<QComboBox>(sheet.get(), QStringLiteral("combo301"))->setCurrentIndex(4);
    Control<QComboBox>(sheet.get(), QStringLiteral("combo302"))->setCurrentIndex(7);

    tabs->setCurrentIndex(CPreferenceSheetForm::kFontOptions);
    auto* labelFace = Control<QComboBox>(sheet.get(), QStringLiteral("combo3629"));
    labelFace->setCurrentIndex(labelFace->findText(QStringLiteral("Courier New")));
    auto* labelSize = Control<QComboBox>(sheet.get(), QStringLiteral("combo857"));
    EXPECT_EQ(labelSize->itemText(0), QStringLiteral("8")) << "in the reverse of the list's order";
    EXPECT_EQ(labelSize->itemText(labelSize->count() - 1), QStringLiteral("14"))
        << "the test fonts go up to 14";
    // Size 9 is picked by its text and read back later as 9.0.
    labelSize->setCurrentIndex(labelSize->findText(QStringLiteral("9")));
    auto* defaultFace = Control<QComboBox>(sheet.get(), QStringLiteral("combo1081"));
    defaultFace->setCurrentIndex(defaultFace->findText(QStringLiteral("Arial")));

    // Ok checks all opened pages before writing; Accepted means none refused.
    sheet->Ok();
    ASSERT_EQ(sheet->result(), QDialog::Accepted);
    const CPreferenceSheetForm& form = sheet->Form();
    EXPECT_TRUE(form.GeneralChanged());
    EXPECT_TRUE(form.QuickPreviewChanged());
    EXPECT_TRUE(form.TestWindowChanged());
    EXPECT_TRUE(form.FontOptionsChanged());
    // The shared font list takes the new default face at once.
    EXPECT_EQ(fonts.GetDefaultFontName(), QStringLiteral("Arial"));

    const auto loaded = Reloaded();
    EXPECT_EQ(loaded->IsShowAccessRights(), !accessBefore);
    EXPECT_FALSE(loaded->IsAutoPromptQues());
    EXPECT_EQ(loaded->GetQuickPreviewMask(), (1u << 2) | (1u << 3) | (1u << 4) | (1u << 19));
    // check1113 is the only test-window box ticked, and it is stored as 8.
    EXPECT_EQ(loaded->GetTestWindowMask(), 8u);
    EXPECT_EQ(loaded->GetKeywordColumn1(), 5);
    EXPECT_EQ(loaded->GetKeywordColumn2(), 8);
    EXPECT_EQ(loaded->GetDefaultFontType(), QStringLiteral("Arial"));
    EXPECT_EQ(loaded->GetNumberAndAnswerLabelFont().GetFaceName(), QStringLiteral("Courier New"));
    EXPECT_EQ(loaded->GetNumberAndAnswerLabelFont().GetSize(), 9.0f);
    // The raw key holds the 1-based column as text; the key name is spelled as the program writes
    // it.
    EXPECT_EQ(Key(QStringLiteral("KeyworColumn1ForViewListTest")), QStringLiteral("5"));
}

TEST_F(PreferencesTest, PagesNeverOpenedLeaveTheirSettingsUntouched) {
    platform::IniFile file(UserSettingsFile(pat));
    // Written straight to the file and then reloaded, so the live object and the file agree on 12
    // before the sheet opens.
    file.WriteString(kPreference, QStringLiteral("MaskSelectionForQuickPreview"), QStringLiteral("12"));
    preferences->Load();
    // These keys start absent, so writing any of them would show.
    ASSERT_FALSE(HasKey(QStringLiteral("FontTypeForHeaderFooter")));
    ASSERT_FALSE(HasKey(QStringLiteral("MaskSelectionForViewListTest")));

    auto sheet = Sheet();
    // Only the general page was shown; this tick becomes AutoLoadTest.
    Control<QCheckBox>(sheet.get(), QStringLiteral("check1071"))->setChecked(true);
    sheet->Ok();
    ASSERT_EQ(sheet->result(), QDialog::Accepted);

    EXPECT_TRUE(sheet->Form().WasShown(CPreferenceSheetForm::kGeneral));
    EXPECT_FALSE(sheet->Form().WasShown(CPreferenceSheetForm::kQuickPreview));
    EXPECT_EQ(Key(QStringLiteral("AutoLoadTest")), QStringLiteral("true"));
    // Unopened pages write nothing: the mask stays 12, absent keys stay absent, and their Changed
    // flags stay false.
    EXPECT_EQ(Key(QStringLiteral("MaskSelectionForQuickPreview")), QStringLiteral("12"));
    EXPECT_FALSE(HasKey(QStringLiteral("FontTypeForHeaderFooter")));
    EXPECT_FALSE(HasKey(QStringLiteral("MaskSelectionForViewListTest")));
    EXPECT_FALSE(sheet->Form().QuickPreviewChanged() || sheet->Form().TestWindowChanged() ||
                 sheet->Form().FontOptionsChanged());
}

TEST_F(PreferencesTest, ARefusedPageComesToTheFrontAndNothingOfItIsWritten) {
    struct Case {
        const char* name;
        int page;
        // Puts the page into a state its form refuses.
        std::function<void(QWidget&)> spoil;
        QString message;
    };
    const Case cases[] = {
        {"no quick-preview part", CPreferenceSheetForm::kQuickPreview,
         [](QWidget& sheet) {
             // Leaves no quick-preview part ticked.
             QTest::mouseClick(Control<QPushButton>(&sheet, QStringLiteral("btn1084")), Qt::LeftButton);
         },
         CPreferenceQuickPreviewForm::kNothingChosen},
        {"same keyword twice", CPreferenceSheetForm::kTestWindow,
         [](QWidget& sheet) {
             Control<QCheckBox>(&sheet, QStringLiteral("check1113"))->setChecked(true);
             // Index 3 in both boxes picks the same keyword.
             Control<QComboBox>(&sheet, QStringLiteral("combo301"))->setCurrentIndex(3);
             Control<QComboBox>(&sheet, QStringLiteral("combo302"))->setCurrentIndex(3);
         },
         CPreferenceTestWindowForm::kSameKeyword},
    };
    for (const Case& c : cases) {
        // Read before each case, so the check compares with what the file held rather than a fixed
        // value.
        const QString maskBefore = Key(QStringLiteral("MaskSelectionForQuickPreview"));
        auto sheet = Sheet();
        sheet->Tabs()->setCurrentIndex(c.page);
        c.spoil(*sheet);
        // Leaving the spoiled page first shows that OK brings it back to the front.
        sheet->Tabs()->setCurrentIndex(CPreferenceSheetForm::kGeneral);
        sheet->Ok();
        // A refusal keeps the sheet open with the form's message as the last box, and writes none
        // of the pages, not even the untouched mask key.
        EXPECT_TRUE(sheet->isVisible()) << c.name;
        EXPECT_EQ(sheet->Tabs()->currentIndex(), c.page) << c.name;
        EXPECT_EQ(LastBox(), c.message) << c.name;
        EXPECT_EQ(Key(QStringLiteral("MaskSelectionForQuickPreview")), maskBefore) << c.name;
    }
}

TEST_F(PreferencesTest, TheSheetOpensOnThePageItWasLeftOn) {
    // A page store owned by the caller that outlives both sheets.
    int store = 0;
    {
        auto sheet = Sheet(&store);
        sheet->Tabs()->setCurrentIndex(CPreferenceSheetForm::kTestWindow);
        // Rejecting still records the current page; the block ends this sheet before the second
        // opens.
        sheet->reject();
    }
    EXPECT_EQ(store, CPreferenceSheetForm::kTestWindow);
    auto sheet = Sheet(&store);
    // The second sheet opens straight onto the stored page, so the general page is never shown.
    EXPECT_EQ(sheet->Tabs()->currentIndex(), CPreferenceSheetForm::kTestWindow);
    EXPECT_TRUE(sheet->Form().WasShown(CPreferenceSheetForm::kTestWindow));
    EXPECT_FALSE(sheet->Form().WasShown(CPreferenceSheetForm::kGeneral));
}

TEST_F(PreferencesTest, KeywordColumnsFollowShowKeywords) {
    // Mask 0 leaves show-keywords off, which disables the column boxes.
    preferences->SetTestWindowMask(0);
    preferences->SetKeywordColumn1(9); // outside the labels: no selection
    preferences->SetKeywordColumn2(3);
    auto sheet = Sheet();
    sheet->Tabs()->setCurrentIndex(CPreferenceSheetForm::kTestWindow);
    auto* first = Control<QComboBox>(sheet.get(), QStringLiteral("combo301"));
    auto* second = Control<QComboBox>(sheet.get(), QStringLiteral("combo302"));
    EXPECT_FALSE(first->isEnabled());
    EXPECT_EQ(first->currentIndex(), 1) << "an empty box takes the second label";
    // Column 3 opens at index 2, the index being the column minus one.
    EXPECT_EQ(second->currentIndex(), 2);
    // Labels are listed numbered and indented.
    EXPECT_EQ(first->itemText(0), QStringLiteral("  1. Section"));
    // Ticking show-keywords enables both boxes at once.
    Control<QCheckBox>(sheet.get(), QStringLiteral("check1113"))->setChecked(true);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_TRUE(second->isEnabled());
}

TEST_F(PreferencesTest, QuickPreviewPartsReadTheirBits) {
    struct Case {
        std::uint32_t mask;
        int part;
        bool ticked;
    };
    // Traced case by case: part 0 is ticked by bit 3 or by bit 2 alone; part 1 by bit 4 but not by
    // bit 19 alone; part 9 by bit 12 but not by bit 11.
    const Case cases[] = {{1u << 3, 0, true}, {1u << 2, 0, true},  {1u << 19, 1, false},
                          {1u << 4, 1, true}, {1u << 12, 9, true}, {1u << 11, 9, false}};
    for (const Case& c : cases) {
        preferences->SetQuickPreviewMask(c.mask);
        // Init reads the mask into checks without any sheet.
        CPreferenceQuickPreviewForm form;
        form.Init(*preferences);
        EXPECT_EQ(form.checks[c.part], c.ticked) << c.mask << " part " << c.part;
    }
}

// A face of the settings that is not installed (the Windows names on a system without them) opens
// on the installed face that text is drawn with, and OK on the untouched page writes that face, not
// an empty one.
TEST_F(PreferencesTest, AFaceThatIsNotInstalledOpensOnTheFaceItIsDrawnWith) {
    const QString missing = QStringLiteral("Times New Roman");
    // The family Qt actually draws the requested face with on this system.
    const QString drawnWith = QFontInfo(QFont(missing)).family();
    ASSERT_FALSE(drawnWith.isEmpty());
    CFontList installed;
    installed.AddFace(kTrueTypeFontType, drawnWith, kAnsiCharset);
    // A second face is added only when it differs, so the list holds no duplicate and the drawn
    // face is not its only entry.
    if (drawnWith.compare(QStringLiteral("DejaVu Sans"), Qt::CaseInsensitive) != 0)
        installed.AddFace(kTrueTypeFontType, QStringLiteral("DejaVu Sans"), kAnsiCharset);
    preferences->SetDefaultFontType(missing);

    CPropertySheetPreferenceEdit sheet(nullptr, *preferences, &installed, kLabels);
    sheet.Tabs()->setCurrentIndex(CPreferenceSheetForm::kFontOptions);
    sheet.show();
    // All three face boxes open on the drawn face in place of the missing one.
    for (const char* name : {"combo1081", "combo3626", "combo3629"})
        EXPECT_EQ(Control<QComboBox>(&sheet, QString::fromLatin1(name))->currentText(), drawnWith) << name;
    // OK on the untouched page still writes the drawn face rather than the missing name.
    sheet.Ok();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(Reloaded()->GetDefaultFontType(), drawnWith);
    EXPECT_EQ(Reloaded()->GetNumberAndAnswerLabelFont().GetFaceName(), drawnWith);

    // Reset to the missing name, so the administrator dialog meets the same case.
    preferences->SetDefaultFontType(missing);
    CAdministratorPreferencesDlg dialog;
    dialog.SetPreferences(preferences);
    dialog.SetFontList(&installed);
    dialog.SetAdministrator(true);
    // Build comes after the setters, which supply the preferences, the font list and the role it
    // reads.
    dialog.Build();
    EXPECT_EQ(Control<QComboBox>(&dialog, QStringLiteral("combo3622"))->currentText(), drawnWith);
    dialog.Ok();
    EXPECT_EQ(Key(QStringLiteral("DefaultFontType")), drawnWith);
}

TEST_F(PreferencesTest, OnlyTheAdministratorChangesTheMultimediaFolder) {
    struct Case {
        const char* name;
        bool administrator;
        bool folderWritten;
    };
    for (const Case& c : {Case{"a teacher", false, false}, Case{"the Administrator", true, true}}) {
        // Removed on each pass, so HasKey reflects only this pass's OK.
        platform::IniFile(UserSettingsFile(pat)).DeleteKey(kPreference, QStringLiteral("MultimediaFilePath"));
        CAdministratorPreferencesDlg dialog;
        dialog.SetPreferences(preferences);
        dialog.SetFontList(&fonts);
        dialog.SetAdministrator(c.administrator);
        dialog.Build();
        auto* folder = Control<QLineEdit>(&dialog, QStringLiteral("edit803"));
        // A teacher gets a read-only folder box and no browse button.
        EXPECT_EQ(folder->isReadOnly(), !c.administrator) << c.name;
        EXPECT_EQ(Control<QPushButton>(&dialog, QStringLiteral("btn1045"))->isVisibleTo(&dialog),
                  c.administrator)
            << c.name;
        // The text is set even where the box is read-only, to show that the teacher's OK still
        // does not write it.
        folder->setText(QStringLiteral("/media/shared"));
        auto* face = Control<QComboBox>(&dialog, QStringLiteral("combo3622"));
        face->setCurrentIndex(face->findText(QStringLiteral("Courier New")));
        dialog.Ok();
        // The face is written for both roles; only the folder depends on the administrator flag.
        EXPECT_EQ(Key(QStringLiteral("DefaultFontType")), QStringLiteral("Courier New")) << c.name;
        EXPECT_EQ(HasKey(QStringLiteral("MultimediaFilePath")), c.folderWritten) << c.name;
        EXPECT_EQ(fonts.GetDefaultFontName(), QStringLiteral("Courier New")) << c.name;
    }
}

} // namespace
