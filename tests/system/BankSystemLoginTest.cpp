// The system object's life: start-up, login, logout and the next login, the last test, and the
// database version probes.
#include "database/MidAdminEx.h"
#include "database/MidTestListEx.h"
#include "database/SchemaBuilder.h"
#include "model/AttributePack.h"
#include "model/KeywordPack.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "platform/IniFile.h"
#include "system/UserPreference.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>
#include <QFile>

namespace {

using system_testing::AdminFile;
using system_testing::BankSystemTest;
using system_testing::MainFile;
using system_testing::SecondaryUsers;

// Section of the user's settings file that SetAutoLoad and StoredLastTest write and read; it holds
// the AutoLoadTest and LastLoadedTest keys.
const QString kPreference = QStringLiteral("Preference");

// Two teachers sharing a data folder: Pat owns an item bank, a test and an instruction and shares
// each with Lee; Lee owns a private item bank and a public one; one item bank belongs to the
// Administrator and is shared with nobody.
class LoginTest : public BankSystemTest {
protected:
    // Lee is put in the first of the five SecondaryUsers slots and the other four are set to -1;
    // owner 0 is the Administrator, as LogIn(0) and FindById(0) show further down.
    void SetUp() override {
        BankSystemTest::SetUp();
        pat = AddUser(QStringLiteral("Pat"), QStringLiteral("Secret1"));
        lee = AddUser(QStringLiteral("Lee"), QStringLiteral("pw2"));
        const SecondaryUsers sharedWithLee{lee, -1, -1, -1, -1};
        patsBank = AddItemBank(QStringLiteral("Biology"), pat, sharedWithLee);
        leesPrivateBank = AddItemBank(QStringLiteral("Chemistry"), lee);
        // The trailing true marks Lee's Physics bank public, which is why Pat sees it with access
        // state 0 and the "[PB]" prefix.
        leesPublicBank = AddItemBank(QStringLiteral("Physics"), lee, system_testing::kNoSecondaryUsers, true);
        administratorsBank = AddItemBank(QStringLiteral("Hidden"), 0);
        patsInstruction = AddInstruction(QStringLiteral("Read carefully"), pat, sharedWithLee);
        patsTest = AddTest(QStringLiteral("Midterm"), pat, {}, sharedWithLee);
        leesTest = AddTest(QStringLiteral("Quiz"), lee);
    }

    // The login as the login dialog and the start-up carry it out with the system object.
    int LogInWithPassword(const QString& name, const QString& typedPassword) {
        // Any result other than 1 from opening the administration database is passed straight
        // back, so callers can tell that failure apart from a wrong password, which returns 0.
        const int opened = system->OpenAdminDatabase(data.Folder());
        if (opened != 1)
            return opened;
        CUserInfo typed;
        typed.SetName(name);
        typed.SetTypedPassword(typedPassword);
        // The typed password is checked before the user is looked up by name, so FindByName below
        // only runs for a name and password pair the user list has accepted.
        if (!system->GetUserList()->HasSamePassword(typed))
            return 0;
        // The 6.5 layout probe runs before the user's data is opened, so the shell flag is set by
        // the time OpenUserData reads the main database.
        ShellFlags().newestSchemaFlag = system->IsMainDatabase65(data.Folder());
        CUserInfo* user = system->GetUserList()->FindByName(name);
        // The signature is read before StampLogin, so SaveLoginWithRetry gets the value the user
        // held before this login along with the freshly stamped record.
        const QString expected = user->GetSignatureLogin();
        user->StampLogin();
        // The signature file is written first; if it or the ADMIN row fails to save, the login
        // ends with 0 and the user's data is never opened.
        if (user->SaveSignatureFile() != 1 ||
            system->GetAdminDatabase()->SaveLoginWithRetry(*user, data.Folder(), expected) != 1)
            return 0;
        return system->OpenUserData(data.Folder(), user);
    }

    // Each id is the value returned by AddUser, AddItemBank, AddInstruction or AddTest in SetUp.
    int pat = 0;
    int lee = 0;
    int patsBank = 0;
    int leesPrivateBank = 0;
    int leesPublicBank = 0;
    int administratorsBank = 0;
    int patsInstruction = 0;
    int patsTest = 0;
    int leesTest = 0;
};

// The text only looks like a stored hash: AddUser still transforms it, and logging in as "kim" for
// "Kim" works with the typed text but not with what ended up in the ADMIN table.
TEST_F(LoginTest, APasswordTypedInTheFormOfAHashLogsInWithExactlyThatText) {
    const QString typed = QStringLiteral("$argon2id$v=19$Open1");
    AddUser(QStringLiteral("Kim"), typed);
    const QString stored =
        Scalar(AdminFile(data), QStringLiteral("select password from ADMIN where name = 'Kim'")).toString();
    EXPECT_NE(stored, typed);
    EXPECT_EQ(LogInWithPassword(QStringLiteral("kim"), stored), 0) << "the stored hash is not a password";
    EXPECT_EQ(LogInWithPassword(QStringLiteral("kim"), typed), 1);
}

TEST_F(LoginTest, AUserLogsInAndGetsHisListsWithHisAccessRights) {
    // The failed login has already opened the administration database, which IsAdminDatabase4X
    // needs; without an administration database object that probe is false.
    EXPECT_EQ(LogInWithPassword(QStringLiteral("lee"), QStringLiteral("wrong")), 0);
    EXPECT_TRUE(system->IsAdminDatabase4X());
    EXPECT_TRUE(system->IsMainDatabase4X(data.Folder()));
    EXPECT_TRUE(system->IsMainDatabase65(data.Folder()));
    // Both the name "lee" and the password "PW2" differ in case from what AddUser was given, and
    // the login still succeeds.
    ASSERT_EQ(LogInWithPassword(QStringLiteral("lee"), QStringLiteral("PW2")), 1);

    ASSERT_TRUE(system->GetCurrentUser());
    EXPECT_EQ(system->GetCurrentUser()->GetUserId(), lee);
    ASSERT_TRUE(system->GetAdministrator());
    EXPECT_EQ(system->GetAdministrator()->GetName(), QStringLiteral("Administrator"));
    EXPECT_EQ(system->GetDataFolder(), data.Folder());
    EXPECT_EQ(system->GetSystemFolder(), data.Folder());
    EXPECT_TRUE(system->GetTestListDatabase());
    EXPECT_TRUE(system->GetItemBankDatabase());
    ASSERT_TRUE(system->GetPreferences());
    EXPECT_TRUE(system->GetPreferences()->IsShowAccessRights()) << "the default settings were loaded";
    // A user's view criteria carry his own id; the Administrator's codes stay 0, as
    // TheAdministratorGetsTheSetsButNoLists checks.
    EXPECT_EQ(system->GetItemBankViewCriteria().GetCode(), 2);
    EXPECT_EQ(system->GetItemBankViewCriteria().GetUserId(), lee);
    EXPECT_EQ(system->GetQuestionViewCriteria().GetCode(), 22);
    EXPECT_EQ(system->GetQuestionViewCriteria().GetUserId(), lee);
    EXPECT_EQ(system->GetNewQuestionType(), 2);
    // The ADMIN row's signature matches the one in memory, so the login stamp was saved to the
    // administration database.
    EXPECT_EQ(
        Scalar(AdminFile(data), QStringLiteral("select csSignatureLogin from ADMIN where userid = ?1"), {lee})
            .toString(),
        system->GetCurrentUser()->GetSignatureLogin());

    // Item banks: the shared one, his own two; the Administrator's is not listed.
    const CItemBankArray& banks = *system->GetItemBankList();
    // Three banks: Pat's shared bank with state 2 and the "[SE]" prefix, and Lee's own two with
    // state 1; the Administrator's bank has no secondary users and is left out.
    ASSERT_EQ(banks.GetSize(), 3);
    EXPECT_EQ(banks.FindByBankIndex(patsBank)->GetAccessState(), 2);
    EXPECT_EQ(banks.FindByBankIndex(patsBank)->GetDisplayName(true), QStringLiteral("[SE] Biology"));
    EXPECT_EQ(banks.FindByBankIndex(leesPrivateBank)->GetAccessState(), 1);
    EXPECT_EQ(banks.FindByBankIndex(leesPublicBank)->GetAccessState(), 1);
    EXPECT_FALSE(banks.FindByBankIndex(administratorsBank));

    const CTestArray& tests = *system->GetTestList();
    // Pat's Midterm is shared with Lee, giving state 2; Lee's own Quiz has state 1.
    ASSERT_EQ(tests.GetSize(), 2);
    EXPECT_EQ(tests.FindByIndex(patsTest)->GetAccessState(), 2);
    EXPECT_EQ(tests.FindByIndex(leesTest)->GetAccessState(), 1);

    ASSERT_EQ(system->GetInstructionList()->GetSize(), 1);
    EXPECT_EQ(system->GetInstructionList()->FindByIndex(patsInstruction)->GetAccessState(), 2);

    EXPECT_TRUE(system->GetAttributes());
    EXPECT_TRUE(system->GetSystemKeywords());
    // Right after login no test or item bank is open; a test is reselected only when AutoLoadTest
    // is set, as LastTestTest shows.
    EXPECT_FALSE(system->GetCurrentTest());
    EXPECT_FALSE(system->GetOpenItemBank());
}

// From Pat's side: his own bank with state 1, Lee's public bank with state 0, and Lee's private
// bank not listed; only Midterm is in the test list because Lee's Quiz is not shared.
TEST_F(LoginTest, ThePublicItemBankOfAnotherUserIsListedWithPublicAccess) {
    ASSERT_EQ(LogIn(pat), 1);
    const CItemBankArray& banks = *system->GetItemBankList();
    ASSERT_EQ(banks.GetSize(), 2);
    EXPECT_EQ(banks.FindByBankIndex(patsBank)->GetAccessState(), 1);
    EXPECT_EQ(banks.FindByBankIndex(leesPublicBank)->GetAccessState(), 0);
    EXPECT_EQ(banks.FindByBankIndex(leesPublicBank)->GetDisplayName(true), QStringLiteral("[PB] Physics"));
    EXPECT_EQ(system->GetTestList()->GetSize(), 1);
}

// The Administrator gets the attribute and keyword sets and the main database, but no test list
// database and no item bank, instruction or test lists.
TEST_F(LoginTest, TheAdministratorGetsTheSetsButNoLists) {
    ASSERT_EQ(LogIn(0), 1);
    EXPECT_TRUE(system->GetCurrentUser()->IsAdministrator());
    EXPECT_FALSE(system->GetTestListDatabase());
    EXPECT_FALSE(system->GetItemBankList());
    EXPECT_FALSE(system->GetInstructionList());
    EXPECT_FALSE(system->GetTestList());
    EXPECT_TRUE(system->GetAttributes());
    ASSERT_TRUE(system->GetSystemKeywords());
    // Category 1 holds only the <None> entry, since the fixture adds no keywords.
    EXPECT_EQ(system->GetSystemKeywords()->GetCategorySize(1), 1) << "the <None> entry";
    EXPECT_EQ(system->GetItemBankViewCriteria().GetCode(), 0);
    EXPECT_EQ(system->GetQuestionViewCriteria().GetCode(), 0);
    EXPECT_TRUE(system->GetMainDatabase());
}

TEST_F(LoginTest, LoggingOutAndInAsAnotherUserReplacesTheUsersData) {
    ASSERT_EQ(LogIn(pat), 1);
    // The main database object is kept so it can be compared after logout; CloseUserData must
    // leave that same object in place.
    CMidMainBankEx* mainBefore = system->GetMainDatabase();
    ASSERT_TRUE(system->GetItemBankList());
    ASSERT_EQ(system->OpenItemBank(system->FindItemBankByIndex(patsBank), false), 1);

    // SaveLastLoadedTest comes before CloseUserData, as at logout, because it reads the current
    // test and that is gone once the user's data is closed.
    system->SaveLastLoadedTest();
    system->CloseUserData();
    EXPECT_FALSE(system->GetCurrentUser());
    EXPECT_FALSE(system->GetOpenItemBank());
    EXPECT_FALSE(system->GetItemBankList());
    EXPECT_FALSE(system->GetTestList());
    EXPECT_FALSE(system->GetInstructionList());
    EXPECT_FALSE(system->GetTestListDatabase());
    EXPECT_FALSE(system->GetItemBankDatabase());
    EXPECT_FALSE(system->GetPreferences());
    EXPECT_FALSE(system->GetAttributes());
    EXPECT_TRUE(system->GetAdminDatabase());
    EXPECT_EQ(system->GetMainDatabase(), mainBefore);
    EXPECT_EQ(system->GetItemBankViewCriteria().GetCode(), 0);

    // The user list is reloaded first, and ReopenUserData is handed a record from that new list;
    // the Administrator pointer afterwards refers into the same list.
    ASSERT_EQ(system->LoadUserList(false), 1);
    CUserInfo* next = system->GetUserList()->FindById(lee);
    ASSERT_EQ(system->ReopenUserData(next), 1);
    EXPECT_EQ(system->GetCurrentUser(), next);
    EXPECT_EQ(system->GetDataFolder(), data.Folder());
    ASSERT_TRUE(system->GetAdministrator());
    EXPECT_EQ(system->GetAdministrator(), system->GetUserList()->FindById(0));
    EXPECT_EQ(system->GetItemBankList()->GetSize(), 3);
    EXPECT_EQ(system->GetTestList()->GetSize(), 2);
    EXPECT_EQ(system->GetItemBankViewCriteria().GetUserId(), lee);
    // cleanPath on both sides makes the comparison ignore separators and trailing slashes; the
    // preferences now come from Lee's user folder.
    EXPECT_EQ(QDir::cleanPath(system->GetPreferences()->GetSettingsFolders().userFolder),
              QDir::cleanPath(data.FilePath(UserFolderOf(lee))));
}

// The administration database opens, then the main file is removed; OpenUserData fails, the last
// box carries the main database's message, and no item bank list is built.
TEST_F(LoginTest, AFailedMainDatabaseEndsTheOpeningWithItsMessage) {
    ASSERT_EQ(system->OpenAdminDatabase(data.Folder()), 1);
    ASSERT_TRUE(QFile::remove(MainFile(data)));
    // The fake prompt must allow OK boxes here, because the failure shows a message box.
    fakes.prompt.AllowOkBoxes();
    EXPECT_NE(system->OpenUserData(data.Folder(), UserRecord(pat)), 1);
    ASSERT_FALSE(fakes.prompt.Texts().isEmpty());
    EXPECT_EQ(fakes.prompt.Texts().back(), QStringLiteral("Error initializing main bank."));
    EXPECT_FALSE(system->GetItemBankList());
}

TEST_F(LoginTest, AMissingAdministrationDatabaseFailsTheStartUp) {
    ASSERT_TRUE(QFile::remove(AdminFile(data)));
    fakes.prompt.AllowOkBoxes();
    EXPECT_NE(system->OpenAdminDatabase(data.Folder()), 1);
    EXPECT_FALSE(system->GetUserList());
    EXPECT_FALSE(system->IsAdminDatabase4X());
}

TEST_F(LoginTest, TheAttributeTablesAreOpenedAgainForAUser) {
    ASSERT_EQ(LogIn(pat), 1);
    // The ATTRIB1 row belongs to Lee and is written straight into the file while Pat is logged in.
    Execute(MainFile(data),
            QStringLiteral("INSERT INTO ATTRIB1 (\"index\", data1, primary_userid) VALUES (1, 'Texas', ?1)"),
            {lee});
    // Reloads the attribute sets and collects the texts of category 1, so each call reflects
    // whichever tables are open at that moment.
    const auto values = [this] {
        system->LoadAttributes();
        QStringList texts;
        for (const CAttributeItem& item : *system->GetAttributes()->GetCategoryList(1))
            texts << item.text;
        return texts;
    };
    // Reloading alone does not show Lee's row; it appears only after ReopenAttributeTables(lee)
    // has opened the tables again for Lee.
    EXPECT_EQ(values(), QStringList({QStringLiteral("<None>")}));
    ASSERT_EQ(system->ReopenAttributeTables(lee), 1);
    EXPECT_EQ(values(), QStringList({QStringLiteral("<None>"), QStringLiteral("Texas")}));
}

// --- The last test -------------------------------------------------------------------------------

class LastTestTest : public LoginTest {
protected:
    // Writes Pat's settings file before he logs in; AutoLoadTest is stored as the text "true" or
    // "false".
    void SetAutoLoad(bool on, const QString& lastTest) {
        platform::IniFile file(UserSettingsFile(pat));
        file.WriteString(kPreference, QStringLiteral("AutoLoadTest"),
                         on ? QStringLiteral("true") : QStringLiteral("false"));
        file.WriteString(kPreference, QStringLiteral("LastLoadedTest"), lastTest);
    }
    // Reads LastLoadedTest back from Pat's settings file after SaveLastLoadedTest has run.
    QString StoredLastTest() {
        return platform::IniFile(UserSettingsFile(pat))
            .GetString(kPreference, QStringLiteral("LastLoadedTest"));
    }
};

TEST_F(LastTestTest, TheLastTestIsReselectedAtLoginWithoutBeingOpened) {
    // Test paths are generated in upper case, so the upper-cased setting finds them.
    const QString path = TestPath(patsTest);
    Execute(system_testing::TestListFile(data),
            QStringLiteral("UPDATE TESTLIST SET test_path = ?1 WHERE test_index = ?2"),
            {path.toUpper(), patsTest});
    // The setting is the lower-cased path, while TESTLIST holds the upper-cased one; the login
    // still finds Midterm.
    SetAutoLoad(true, path.toLower());
    ASSERT_EQ(LogIn(pat), 1);
    ASSERT_TRUE(system->GetCurrentTest());
    EXPECT_EQ(system->GetCurrentTest()->GetIndex(), patsTest);
    // The test is made current but not opened.
    EXPECT_FALSE(system->GetCurrentTest()->IsOpen());
}

TEST_F(LastTestTest, ATestPathWithLowerCaseLettersIsNeverReselected) {
    // The fixture's test paths carry the test's name in mixed case.
    SetAutoLoad(true, TestPath(patsTest));
    ASSERT_EQ(LogIn(pat), 1);
    EXPECT_FALSE(system->GetCurrentTest());
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(LastTestTest, TheDataFolderIsRemovedFromAStoredPath) {
    const QString path = TestPath(patsTest).toUpper();
    Execute(system_testing::TestListFile(data),
            QStringLiteral("UPDATE TESTLIST SET test_path = ?1 WHERE test_index = ?2"), {path, patsTest});
    // A setting written with the data folder in front, as older versions did.
    SetAutoLoad(true, data.Folder().toUpper() + path);
    ASSERT_EQ(LogIn(pat), 1);
    ASSERT_TRUE(system->GetCurrentTest());
}

TEST_F(LastTestTest, WithoutAutoLoadTestNothingIsSavedOrReselected) {
    const QString path = TestPath(patsTest).toUpper();
    Execute(system_testing::TestListFile(data),
            QStringLiteral("UPDATE TESTLIST SET test_path = ?1 WHERE test_index = ?2"), {path, patsTest});
    // AutoLoadTest is off, so the stored path is not reselected; after Midterm is opened, saving
    // must leave the setting untouched.
    SetAutoLoad(false, path);
    ASSERT_EQ(LogIn(pat), 1);
    EXPECT_FALSE(system->GetCurrentTest());
    ASSERT_EQ(system->OpenTest(system->GetTestList()->FindByIndex(patsTest)), 1);
    system->SaveLastLoadedTest();
    EXPECT_EQ(StoredLastTest(), path) << "the setting was left as it was";
}

TEST_F(LastTestTest, WithAutoLoadTestTheCurrentTestIsSavedAtLogout) {
    // AutoLoadTest is on with an empty setting; opening Midterm and saving writes its path, and
    // closing it and saving again empties the setting.
    SetAutoLoad(true, QString());
    ASSERT_EQ(LogIn(pat), 1);
    ASSERT_EQ(system->OpenTest(system->GetTestList()->FindByIndex(patsTest)), 1);
    system->SaveLastLoadedTest();
    // The saved value is the path as TestPath returns it, with its case unchanged.
    EXPECT_EQ(StoredLastTest(), TestPath(patsTest));
    ASSERT_EQ(system->CloseTest(system->GetCurrentTest()), 1);
    system->SaveLastLoadedTest();
    EXPECT_TRUE(StoredLastTest().isEmpty());
}

// --- Version probes ------------------------------------------------------------------------------

class ProbeTest : public BankSystemTest {
protected:
    // Rebuilds MAIN.mdb without the INSTRUCTION columns of the later layouts.
    void RebuildMainWithout(const QStringList& columns) {
        // The MAIN file is deleted and rebuilt empty with the listed INSTRUCTION columns left out;
        // an ASSERT failure in this void helper ends only the helper, not the calling test.
        ASSERT_TRUE(QFile::remove(MainFile(data)));
        database::SchemaBuildOptions options;
        options.omittedColumns.insert(QStringLiteral("INSTRUCTION"), columns);
        QString error;
        ASSERT_TRUE(
            database::BuildDatabaseFile(database::DatabaseKind::Main, MainFile(data), options, &error))
            << error.toStdString();
    }
};

// Without the four secondary columns the file reads as 4.X but not 6.5; once the four 4.X columns
// are also left out, it no longer reads as 4.X.
TEST_F(ProbeTest, TheInstructionColumnCountTellsTheMainDatabaseLayout) {
    const QStringList layout65 = {QStringLiteral("secondary2_userid"), QStringLiteral("secondary3_userid"),
                                  QStringLiteral("secondary4_userid"), QStringLiteral("secondary5_userid")};
    const QStringList layout4X = {QStringLiteral("uMaskMode"), QStringLiteral("csReserved"),
                                  QStringLiteral("uReserved1"), QStringLiteral("uReserved2")};
    RebuildMainWithout(layout65);
    EXPECT_TRUE(system->IsMainDatabase4X(data.Folder()));
    EXPECT_FALSE(system->IsMainDatabase65(data.Folder()));
    // The probe opens the main database only for the check and does not keep the object.
    EXPECT_FALSE(system->GetMainDatabase()) << "the probe's object is dropped again";
    RebuildMainWithout(layout65 + layout4X);
    EXPECT_FALSE(system->IsMainDatabase4X(data.Folder()));
}

// With MAIN gone both probes report false rather than a layout; OK boxes are allowed because
// opening the file may show one.
TEST_F(ProbeTest, AMissingMainDatabaseIsNoLayout) {
    ASSERT_TRUE(QFile::remove(MainFile(data)));
    fakes.prompt.AllowOkBoxes();
    EXPECT_FALSE(system->IsMainDatabase4X(data.Folder()));
    EXPECT_FALSE(system->IsMainDatabase65(data.Folder()));
}

// Before OpenAdminDatabase the probe is false because no object exists; after opening a file built
// without the three login columns it is false again.
TEST_F(ProbeTest, TheAdministrationProbeCountsTheLoginColumns) {
    EXPECT_FALSE(system->IsAdminDatabase4X()) << "no administration database object yet";
    ASSERT_TRUE(QFile::remove(AdminFile(data)));
    database::SchemaBuildOptions options;
    options.omittedColumns.insert(QStringLiteral("ADMIN"),
                                  {QStringLiteral("csDateTimeLogin"), QStringLiteral("csDateTimeLogout"),
                                   QStringLiteral("csSignatureLogin")});
    ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::Admin, AdminFile(data), options));
    ASSERT_EQ(system->OpenAdminDatabase(data.Folder()), 1);
    EXPECT_FALSE(system->IsAdminDatabase4X());
}

TEST_F(ProbeTest, TemplatePathsLieInTheDataFolder) {
    ASSERT_EQ(LogIn(0), 1);
    // data.Folder() ends with a separator, so each template path is the folder followed directly
    // by the fixed file name.
    EXPECT_EQ(system->GetTemplateItemBankPath(), data.Folder() + QStringLiteral("TemplateItemBank.MDB"));
    EXPECT_EQ(system->GetTemplateTestPath(), data.Folder() + QStringLiteral("TemplateTest.MDB"));
    EXPECT_EQ(system->GetTemplateOnlineTestPath(), data.Folder() + QStringLiteral("TemplateTestOL.MDB"));
    EXPECT_EQ(system->GetTemplateInstructionBankPath(),
              data.Folder() + QStringLiteral("TemplateInstructionBank.MDB"));
    EXPECT_EQ(system->GetTemplateBackupTestPath(), data.Folder() + QStringLiteral("TemplateTestBackup.MDB"));
}

} // namespace
