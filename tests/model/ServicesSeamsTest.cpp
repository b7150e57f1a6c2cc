/*
 * Checks the seams between the model and the process-wide services. These are the fixed byte
 * layout of CPostbackResult, the global IBankSystem installed through ScopedBankSystem, and the
 * edit guard kept in ShellFlags(). It also covers WriteDefaultSettings, which writes a default
 * settings file. BankSystem() and ShellFlags() are shared by every test, so each test here puts
 * them back: the bank system by scope, the flags in TearDown.
 */
#include "model/BankSystemServices.h"
#include "model/ShellServices.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pins every field's byte offset. The 4-byte ints fill 0..44, the three 8-byte doubles sit at 48,
// 56 and 64, and the 26 letter frequencies start at 72. A reader that fills the fields in sequence
// therefore lands each value in its own field.
TEST(PostbackResultTest, FieldsLieInTheOrderTheReaderFillsThem) {
    EXPECT_EQ(offsetof(CPostbackResult, testQuesNo), 0u);
    EXPECT_EQ(offsetof(CPostbackResult, bankIndex), 4u);
    EXPECT_EQ(offsetof(CPostbackResult, objIndex), 8u);
    EXPECT_EQ(offsetof(CPostbackResult, quesIndex), 12u);
    EXPECT_EQ(offsetof(CPostbackResult, matchIndex), 16u);
    EXPECT_EQ(offsetof(CPostbackResult, questionType), 20u);
    EXPECT_EQ(offsetof(CPostbackResult, unused), 24u);
    EXPECT_EQ(offsetof(CPostbackResult, numStds), 28u);
    EXPECT_EQ(offsetof(CPostbackResult, stdCorrect), 32u);
    EXPECT_EQ(offsetof(CPostbackResult, freqU27), 36u);
    EXPECT_EQ(offsetof(CPostbackResult, freqL27), 40u);
    EXPECT_EQ(offsetof(CPostbackResult, freq27Range), 44u);
    EXPECT_EQ(offsetof(CPostbackResult, sumScore2), 48u);
    EXPECT_EQ(offsetof(CPostbackResult, scoreCorr), 56u);
    EXPECT_EQ(offsetof(CPostbackResult, scoreWrong), 64u);
    EXPECT_EQ(offsetof(CPostbackResult, letterFrequencies), 72u);
    // 72 + 26 * 4 = 176 bytes, so no padding follows the frequency array.
    EXPECT_EQ(sizeof(CPostbackResult), 72u + 26u * 4u);
    // A default-constructed record must come out zeroed, down to the last letter frequency and the
    // double sum.
    const CPostbackResult fresh;
    EXPECT_EQ(fresh.letterFrequencies[25], 0);
    EXPECT_EQ(fresh.sumScore2, 0.0);
}

// Both criteria getters return *criteria, so a test must point criteria at a record before it
// calls them.
class FakeBankSystem final : public IBankSystem {
public:
    int FetchItemBankQuestion(CTestQuestion*, CQuestion&, int, int) override { return 1; }
    CTest* GetCurrentTest() override { return nullptr; }
    CSelectionCriteria& GetItemBankViewCriteria() override { return *criteria; }
    CSelectionCriteria& GetQuestionViewCriteria() override { return *criteria; }
    CSelectionCriteria* criteria = nullptr;
};

// Nested ScopedBankSystem objects behave as a stack. Each one restores whatever was installed
// before it when it is destroyed, from inner back to outer and finally to null.
TEST(BankSystemSeamTest, ScopedInstallRestoresThePreviousSystem) {
    EXPECT_EQ(BankSystem(), nullptr);
    FakeBankSystem outer;
    FakeBankSystem inner;
    {
        ScopedBankSystem a(&outer);
        {
            ScopedBankSystem b(&inner);
            EXPECT_EQ(BankSystem(), &inner);
        }
        EXPECT_EQ(BankSystem(), &outer);
    }
    EXPECT_EQ(BankSystem(), nullptr);
}

// ShellFlags() is global; resetting it to a default CShellFlags keeps one test's edit guard from
// reaching the next.
class EditGuardTest : public ::testing::Test {
protected:
    void TearDown() override { ShellFlags() = CShellFlags{}; }
};

TEST_F(EditGuardTest, OwnerYieldsToSecondaryMarkAndSecondaryYieldsToAnyMark) {
    EXPECT_FALSE(ShellFlags().newestSchemaFlag);
    struct Case {
        int access;
        int mark;
        bool refused;
    };
    // Access 1 is refused only for mark 2. Access 2 is refused for any nonzero mark. Any other
    // access value ignores marks entirely.
    const Case cases[] = {
        {1, 0, false}, {1, 1, false}, {1, 2, true},   // primary owner
        {2, 0, false}, {2, 1, true},  {2, 2, true},   // secondary user
        {0, 1, false}, {0, 2, false}, {-1, 2, false}, // neither flag: marks ignored
    };
    for (const Case& c : cases) {
        SetEditGuardFromAccess(c.access);
        EXPECT_EQ(EditGuardRefuses(c.mark), c.refused) << c.access << " " << c.mark;
    }
    // Access 1 and 2 map to their own in-use marks; every other value maps to not-in-use.
    EXPECT_EQ(InUseMarkForAccess(1), kQuestionInUseByOwner);
    EXPECT_EQ(InUseMarkForAccess(2), kQuestionInUseBySecondaryUser);
    EXPECT_EQ(InUseMarkForAccess(0), kQuestionNotInUse);
}

// The administrator folder is given relative to the data folder, with a trailing backslash. Only
// DefaultFontType is taken from the administrator's file; every other value is a built-in default,
// written as text such as "false", "true" or "6".
TEST(DefaultSettingsTest, WritesTheDefaultSetWithTheAdministratorsFont) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(QDir(data.path()).mkdir("U0000001"));
    const platform::IniFile admin(data.filePath("U0000001/exambrywin.ini"));
    admin.WriteString("Preference", "DefaultFontType", "Arial");
    const QString target = data.filePath("U0000002.ini");

    EXPECT_EQ(WriteDefaultSettings(target, data.path(), "U0000001\\"), 1);
    const platform::IniFile file(target);
    // Keys are compared as an ordered list, so the order in which the spell-check keys are written
    // matters too.
    EXPECT_EQ(file.Keys("Spell Check Options"),
              QStringList({"IgnoreCap", "IgnoreAllCaps", "IgnoreNumber", "IgnoreMixedCase", "IgnoreDomain",
                           "CatchDW", "CatchSensitive", "AutoCorrect", "PhoneticSuggestions",
                           "TypoSuggestions", "SuggestSplitWords"}));
    EXPECT_EQ(file.GetString("Spell Check Options", "IgnoreCap"), "false");
    EXPECT_EQ(file.GetString("Spell Check Options", "IgnoreDomain"), "true");
    EXPECT_EQ(file.GetString("Spell Check Options", "PhoneticSuggestions"), "false");
    EXPECT_EQ(file.GetString("Spell Check Options", "SuggestSplitWords"), "true");
    EXPECT_EQ(file.GetString("Spell Check User Dictionaries", "TotalUserDictionary"), "0");
    EXPECT_EQ(file.GetString("Print Layout", "PrintPageNumber"), "false");
    EXPECT_EQ(file.GetString("Print Layout", "PrintDate"), "false");
    EXPECT_EQ(file.GetString("Preference", "MaskSelectionForGeneral"), "6");
    EXPECT_EQ(file.GetString("Preference", "DefaultFontType"), "Arial");
    EXPECT_EQ(file.GetString("Preference", "DefaultFontSize"), "10");
    EXPECT_EQ(file.GetString("Last Report Type Selected", "ReportType"), "0");
}

// Three folder values are tried: an empty one, a folder that does not exist, and one that climbs
// out of the data folder with "..". Each falls back to Times New Roman, even though other/ holds a
// file naming another font.
TEST(DefaultSettingsTest, FallsBackWithoutAnAdministratorFileOrOutsideTheDataFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkdir("data"));
    ASSERT_TRUE(QDir(root.path()).mkdir("other"));
    const platform::IniFile outside(root.filePath("other/ExambryWIN.ini"));
    outside.WriteString("Preference", "DefaultFontType", "Courier New");
    const QString dataFolder = root.filePath("data");

    for (const QString& adminFolder : {QString(), QStringLiteral("U9\\"), QStringLiteral("..\\other\\")}) {
        const QString target = root.filePath("data/ExambryWIN.ini");
        // The target is deleted before each round, so every call writes a fresh file rather than
        // merging with the last one.
        QFile::remove(target);
        EXPECT_EQ(WriteDefaultSettings(target, dataFolder, adminFolder), 1);
        const platform::IniFile file(target);
        EXPECT_EQ(file.GetString("Preference", "DefaultFontType"), "Times New Roman")
            << adminFolder.toStdString();
        EXPECT_EQ(file.GetString("Preference", "DefaultFontSize"), "10");
    }
}

} // namespace
