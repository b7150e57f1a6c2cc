// The user's settings file helpers and the preferences loaded from them.
#include "system/UserPreference.h"

#include "model/ShellServices.h"
#include "model/Test.h"
#include "platform/IniFile.h"
#include "system/UserSettings.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>

namespace {

using system_testing::BankSystemTest;

const QString kPreference = QStringLiteral("Preference");

// A user and the Administrator, each with a settings file, and the preferences of the user.
class PreferenceTest : public BankSystemTest {
protected:
    // Each case starts from a user named Pat and both settings files deleted, so only the keys it
    // writes are present. The removals are asserted, so the fixture needs both files to exist
    // after the base setup and AddUser.
    void SetUp() override {
        BankSystemTest::SetUp();
        userId = AddUser(QStringLiteral("Pat"));
        folders.dataFolder = data.Folder();
        folders.userFolder = data.FilePath(UserFolderOf(userId));
        folders.administratorFolder = data.FilePath(data.AdministratorFolder());
        // Start from empty files: each case writes what it needs.
        ASSERT_TRUE(QFile::remove(QDir(folders.userFolder).filePath(kSettingsFileName)));
        ASSERT_TRUE(QFile::remove(QDir(folders.administratorFolder).filePath(kSettingsFileName)));
    }

    // Writes into the user's file, in the Preference section unless another is given. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void WriteUser(const QString& key, const QString& value, const QString& section = kPreference) {
        ASSERT_TRUE(WriteSettingInFolder(folders.userFolder, section, key, value));
    }
    void WriteAdministrator(const QString& key, const QString& value) {
        ASSERT_TRUE(WriteSettingInFolder(folders.administratorFolder, kPreference, key, value));
    }
    // Reads the raw stored string from the user's Preference section, so a test can check what a
    // Save method wrote before it is parsed again.
    QString ReadUser(const QString& key) { return ReadSettingInFolder(folders.userFolder, kPreference, key); }

    // Each call builds a new CUserPreference from the same folders, so no state is carried over
    // from an earlier Load. EXPECT rather than ASSERT lets the test go on if Load does not return
    // 1.
    std::unique_ptr<CUserPreference> Loaded() {
        auto preference = std::make_unique<CUserPreference>(folders);
        EXPECT_EQ(preference->Load(), 1);
        return preference;
    }

    int userId = 0;
    CSettingsFolders folders;
};

TEST_F(PreferenceTest, EmptyFilesGiveTheDefaultsAndTheConstructorItsOwn) {
    const CUserPreference fresh(folders);
    EXPECT_EQ(fresh.GetDefaultFontType(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(fresh.GetDefaultFontSize(), 12);

    // Before Load the constructor gives a font size of 12. Load with no keys replaces it with 10,
    // so the two defaults differ on purpose.
    CUserPreference preference(folders);
    preference.Load();
    EXPECT_EQ(preference.GetDefaultFontType(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(preference.GetDefaultFontSize(), 10);
    EXPECT_EQ(preference.GetGeneralFlags(), 0u);
    EXPECT_TRUE(preference.GetLastLoadedTest().isEmpty());
    EXPECT_EQ(preference.GetMultimediaFolder(), data.Folder() + QStringLiteral("Multimedia"));
    // These are the values Load puts in place when no key is stored. Later tests compare against
    // the same numbers to tell a fallback from a stored value.
    EXPECT_EQ(preference.GetQuickPreviewMask(), 532476u);
    EXPECT_EQ(preference.GetTestWindowMask(), 8u);
    EXPECT_EQ(preference.GetKeywordColumn1(), 1);
    EXPECT_EQ(preference.GetKeywordColumn2(), 2);
    EXPECT_EQ(preference.GetHeaderFooterFont().GetFaceName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(preference.GetHeaderFooterFont().GetSize(), 10.0f);
    EXPECT_EQ(preference.GetNumberAndAnswerLabelFont().GetSize(), 10.0f);
    EXPECT_EQ(preference.GetItemBankSectionMask(), 4792316u);
    EXPECT_EQ(preference.GetPrintTestVersionCount(), -1);
    EXPECT_EQ(preference.GetTestPrintMode(), 1);
}

// The user's file is read first and the administrator's file fills any key the user lacks. This
// works key by key: after the user sets only the face name, the size still comes from the
// administrator.
TEST_F(PreferenceTest, TheDefaultFontFallsBackOnTheAdministratorsFile) {
    WriteAdministrator(QStringLiteral("DefaultFontType"), QStringLiteral("Arial"));
    WriteAdministrator(QStringLiteral("DefaultFontSize"), QStringLiteral("14"));
    auto preference = Loaded();
    EXPECT_EQ(preference->GetDefaultFontType(), QStringLiteral("Arial"));
    EXPECT_EQ(preference->GetDefaultFontSize(), 14);

    WriteUser(QStringLiteral("DefaultFontType"), QStringLiteral("Courier New"));
    preference->Load();
    EXPECT_EQ(preference->GetDefaultFontType(), QStringLiteral("Courier New"));
    EXPECT_EQ(preference->GetDefaultFontSize(), 14) << "each key falls back on its own";
}

// A MultimediaFilePath in the user's file is ignored. Only the administrator's key changes the
// folder, and without it the folder is the data folder plus Multimedia.
TEST_F(PreferenceTest, TheMultimediaFolderIsTheAdministratorsSettingOnly) {
    WriteUser(QStringLiteral("MultimediaFilePath"), QStringLiteral("/user/own"));
    EXPECT_EQ(Loaded()->GetMultimediaFolder(), data.Folder() + QStringLiteral("Multimedia"));
    WriteAdministrator(QStringLiteral("MultimediaFilePath"), QStringLiteral("/shared/media"));
    EXPECT_EQ(Loaded()->GetMultimediaFolder(), QStringLiteral("/shared/media"));
}

// Without a mask key, AutoLoadTest gives bit 0x1 and AutoPromptQues gives bit 0x2. Only a
// case-insensitive "true" sets them, so "yes" and "1" give 0. Once MaskSelectionForGeneral is
// present, it decides the flags even when both keys are false. The stored text is read as a signed
// int and kept as unsigned: -2147483640 + 4294967296 = 2147483656 = 0x80000008.
TEST_F(PreferenceTest, GeneralFlagsComeFromTheTwoKeysAndTheMask) {
    struct Case {
        const char* autoPrompt;
        const char* autoLoad;
        const char* mask; // nullptr: no key
        unsigned flags;
    };
    const Case cases[] = {
        {"TRUE", "false", nullptr, 0x2},
        {"false", "True", nullptr, 0x1},
        {"yes", "1", nullptr, 0x0},
        {"false", "false", "6", 0x6}, // the default set prompts and shows the access codes
        {"false", "false", "-2147483640", 0x80000008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask ? c.mask : c.autoPrompt);
        // The file is deleted each round so that a mask from an earlier case cannot decide a later
        // one.
        QFile::remove(QDir(folders.userFolder).filePath(kSettingsFileName));
        WriteUser(QStringLiteral("AutoPromptQues"), QString::fromLatin1(c.autoPrompt));
        WriteUser(QStringLiteral("AutoLoadTest"), QString::fromLatin1(c.autoLoad));
        if (c.mask)
            WriteUser(QStringLiteral("MaskSelectionForGeneral"), QString::fromLatin1(c.mask));
        const auto preference = Loaded();
        EXPECT_EQ(preference->GetGeneralFlags(), c.flags);
        // IsAutoPromptQues reports bit 0x2 of the general flags.
        EXPECT_EQ(preference->IsAutoPromptQues(), (c.flags & 2u) != 0);
    }
}

// LastLoadedTest is ignored unless AutoLoadTest is true, even when the key itself is stored.
TEST_F(PreferenceTest, TheLastTestIsReadOnlyWithAutoLoadTest) {
    WriteUser(QStringLiteral("LastLoadedTest"), QStringLiteral("U1\\T1_Quiz"));
    WriteUser(QStringLiteral("AutoLoadTest"), QStringLiteral("false"));
    EXPECT_TRUE(Loaded()->GetLastLoadedTest().isEmpty());
    WriteUser(QStringLiteral("AutoLoadTest"), QStringLiteral("true"));
    EXPECT_EQ(Loaded()->GetLastLoadedTest(), QStringLiteral("U1\\T1_Quiz"));
}

// Each key falls back on its own rules. A stored 0 quick-preview mask falls back to 532476, but a
// stored 0 test-window mask is kept. A 0 for keyword column 1 falls back to 1, while 5 for column
// 2 is kept. An empty face name falls back to Times New Roman while the stored size 16 is kept.
// The label font takes the stored face with the default size.
TEST_F(PreferenceTest, MasksAndColumnsKeepTheirOwnFallbacks) {
    WriteUser(QStringLiteral("MaskSelectionForQuickPreview"), QStringLiteral("0"));
    WriteUser(QStringLiteral("MaskSelectionForViewListTest"), QStringLiteral("0"));
    WriteUser(QStringLiteral("KeyworColumn1ForViewListTest"), QStringLiteral("0"));
    WriteUser(QStringLiteral("KeyworColumn2ForViewListTest"), QStringLiteral("5"));
    WriteUser(QStringLiteral("FontTypeForHeaderFooter"), QStringLiteral(""));
    WriteUser(QStringLiteral("FontSizeForHeaderFooter"), QStringLiteral("16"));
    WriteUser(QStringLiteral("FontTypeForNumberAndAnswerLabel"), QStringLiteral("Arial"));
    const auto preference = Loaded();
    EXPECT_EQ(preference->GetQuickPreviewMask(), 532476u);
    EXPECT_EQ(preference->GetTestWindowMask(), 0u) << "a stored 0 means no optional columns";
    EXPECT_EQ(preference->GetKeywordColumn1(), 1);
    EXPECT_EQ(preference->GetKeywordColumn2(), 5);
    EXPECT_EQ(preference->GetHeaderFooterFont().GetFaceName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(preference->GetHeaderFooterFont().GetSize(), 16.0f);
    EXPECT_EQ(preference->GetNumberAndAnswerLabelFont().GetFaceName(), QStringLiteral("Arial"));
    EXPECT_EQ(preference->GetNumberAndAnswerLabelFont().GetSize(), 10.0f);
}

// This is a round trip: setters, then every Save method, then a fresh Load must give back the same
// values.
TEST_F(PreferenceTest, SavedSettingsLoadBackAsTheyWere) {
    CUserPreference preference(folders);
    preference.SetAutoLoadTest(true);
    preference.SetAutoPromptQues(false);
    preference.SetShowAccessRights(true);
    preference.SetLastLoadedTest(QStringLiteral("U9\\T0000001_Final"));
    preference.SetDefaultFontType(QStringLiteral("Arial"));
    preference.SetDefaultFontSize(11);
    preference.GetHeaderFooterFont().SetFaceName(QStringLiteral("Courier New"));
    preference.GetHeaderFooterFont().SetSize(9.0f);
    preference.GetNumberAndAnswerLabelFont().SetFaceName(QStringLiteral("Arial"));
    preference.GetNumberAndAnswerLabelFont().SetSize(13.0f);
    preference.SetQuickPreviewMask(0x1c);
    preference.SetTestWindowMask(3);
    preference.SetKeywordColumn1(4);
    preference.SetKeywordColumn2(7);
    // Each pointer to a const member Save is called in turn and must return 1. Together they write
    // every group of settings the setters changed.
    for (int (CUserPreference::*save)() const :
         {&CUserPreference::SaveGeneral, &CUserPreference::SaveLastLoadedTest,
          &CUserPreference::SaveDefaultFont, &CUserPreference::SaveTestFonts,
          &CUserPreference::SaveQuickPreviewMask, &CUserPreference::SaveTestWindowSettings})
        EXPECT_EQ((preference.*save)(), 1);
    // Booleans are stored as "true" or "false". The general mask 5 is 0x1 for auto-load plus 0x4
    // for access rights, with 0x2 for auto-prompt left clear.
    EXPECT_EQ(ReadUser(QStringLiteral("AutoLoadTest")), QStringLiteral("true"));
    EXPECT_EQ(ReadUser(QStringLiteral("AutoPromptQues")), QStringLiteral("false"));
    EXPECT_EQ(ReadUser(QStringLiteral("MaskSelectionForGeneral")), QStringLiteral("5"));

    const auto loaded = Loaded();
    EXPECT_EQ(loaded->GetGeneralFlags(), 5u);
    EXPECT_EQ(loaded->GetLastLoadedTest(), QStringLiteral("U9\\T0000001_Final"));
    EXPECT_EQ(loaded->GetDefaultFontType(), QStringLiteral("Arial"));
    EXPECT_EQ(loaded->GetDefaultFontSize(), 11);
    EXPECT_EQ(loaded->GetHeaderFooterFont().GetFaceName(), QStringLiteral("Courier New"));
    EXPECT_EQ(loaded->GetHeaderFooterFont().GetSize(), 9.0f);
    EXPECT_EQ(loaded->GetNumberAndAnswerLabelFont().GetSize(), 13.0f);
    EXPECT_EQ(loaded->GetQuickPreviewMask(), 0x1cu);
    EXPECT_EQ(loaded->GetTestWindowMask(), 3u);
    EXPECT_EQ(loaded->GetKeywordColumn1(), 4);
    EXPECT_EQ(loaded->GetKeywordColumn2(), 7);
}

// SetPrintTest with a new test resets the version to print to 0 and takes that test's version
// count, here 3. Passing the same test again keeps the chosen version. Load then resets every
// print choice to its default, including the test-section bits and the report kind.
TEST_F(PreferenceTest, LoadingStartsThePrintChoicesAfresh) {
    CUserPreference preference(folders);
    CTest test;
    test.SetVersionCount(3);
    preference.SetVersionToPrint(2);
    preference.SetPrintTest(&test);
    EXPECT_EQ(preference.GetPrintTestVersionCount(), 3);
    EXPECT_EQ(preference.GetVersionToPrint(), 0);
    preference.SetVersionToPrint(2);
    preference.SetPrintTest(&test);
    EXPECT_EQ(preference.GetVersionToPrint(), 2) << "the same test keeps the choice";

    preference.AddTestSectionBits(0x30);
    preference.SetTestPrintMode(2);
    preference.SetItemBankSectionMask(1);
    preference.SetQuestionsToPrint(2);
    preference.SetLastReportKind(3);
    preference.Load();
    EXPECT_EQ(preference.GetTestSectionMask(), 0u);
    EXPECT_EQ(preference.GetVersionToPrint(), 0);
    EXPECT_EQ(preference.GetTestPrintMode(), 1);
    EXPECT_EQ(preference.GetPrintTestVersionCount(), -1);
    EXPECT_EQ(preference.GetItemBankSectionMask(), 4792316u);
    EXPECT_EQ(preference.GetQuestionsToPrint(), 1);
    EXPECT_EQ(preference.GetLastReportKind(), 0);
}

// --- The settings-file helpers -------------------------------------------------------------------

TEST_F(PreferenceTest, HelpersReadAndWriteTheLoggedInUsersFileOrTheFolderGiven) {
    // Without a system, the settings helpers read nothing. With the logged-in system, a write goes
    // to that user's file, checked here by reading the file directly. The read back uses a
    // lower-case section and key, so lookups ignore case.
    ASSERT_EQ(LogIn(userId), 1);
    EXPECT_TRUE(ReadUserSetting(nullptr, QStringLiteral("LHSR"), QStringLiteral("ServerURL")).isEmpty());
    EXPECT_EQ(WriteUserSetting(system.get(), QStringLiteral("LHSR"), QStringLiteral("ServerURL"),
                               QStringLiteral("https://lh.example")),
              1);
    EXPECT_EQ(platform::IniFile(UserSettingsFile(userId))
                  .GetString(QStringLiteral("LHSR"), QStringLiteral("ServerURL")),
              QStringLiteral("https://lh.example"));
    EXPECT_EQ(ReadUserSetting(system.get(), QStringLiteral("lhsr"), QStringLiteral("serverurl")),
              QStringLiteral("https://lh.example"));

    // Passing a folder sends the write to that folder's file instead of the logged-in user's. The
    // value can then be read as the administrator's setting but not as the user's.
    WriteUserSetting(system.get(), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("admin's"),
                     folders.administratorFolder);
    EXPECT_EQ(ReadAdministratorSetting(system.get(), QStringLiteral("S"), QStringLiteral("K")),
              QStringLiteral("admin's"));
    EXPECT_TRUE(ReadAdministratorSetting(nullptr, QStringLiteral("S"), QStringLiteral("K")).isEmpty());
    EXPECT_TRUE(ReadUserSetting(system.get(), QStringLiteral("S"), QStringLiteral("K")).isEmpty());

    WriteOnlineTestPath(system.get(), QStringLiteral("/exports"));
    EXPECT_EQ(ReadOnlineTestPath(system.get()), QStringLiteral("/exports"));
}

// A 300-character value is written whole, but a read returns only kSettingValueLimit characters.
TEST_F(PreferenceTest, AReadGivesAtMost255Characters) {
    WriteUser(QStringLiteral("Long"), QString(300, u'x'));
    EXPECT_EQ(ReadUser(QStringLiteral("Long")).size(), kSettingValueLimit);
}

// The stored user path climbs out of the data folder with "..". Login still succeeds, but the user
// gets no settings folder. A write then creates no file outside the data folder, and the
// preference keeps its default.
TEST_F(PreferenceTest, AStoredFolderOutsideTheDataFolderHasNoSettingsFile) {
    const QString outside = data.Folder() + QStringLiteral("../outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    Execute(system_testing::AdminFile(data),
            QStringLiteral("UPDATE ADMIN SET userpath = ?1 WHERE userid = ?2"),
            {QStringLiteral("..\\outside\\"), userId});
    ASSERT_EQ(LogIn(userId), 1);
    EXPECT_TRUE(system->GetSettingsFolders().userFolder.isEmpty());
    WriteUserSetting(system.get(), kPreference, QStringLiteral("AutoLoadTest"), QStringLiteral("true"));
    EXPECT_FALSE(QFile::exists(outside + u'/' + kSettingsFileName));
    EXPECT_FALSE(system->GetPreferences()->IsAutoLoadTest());
}

// The startup file is named by the caller, and the path is stored under the DataBasePath key of
// its own section.
TEST_F(PreferenceTest, TheDataBasePathIsWrittenIntoTheStartupFile) {
    const QString file = data.Folder() + QStringLiteral("startup.ini");
    EXPECT_EQ(WriteDataBasePath(QStringLiteral("D:\\Exambry\\"), file), 1);
    EXPECT_EQ(platform::IniFile(file).GetString(QStringLiteral("Exambry for Windows"),
                                                QStringLiteral("DataBasePath")),
              QStringLiteral("D:\\Exambry\\"));
}

} // namespace
