#pragma once

#include "model/BankSystemServices.h"
#include "system/UserSettings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CAttributePack;
class CInstruction;
class CInstructionArray;
class CItemBank;
class CItemBankArray;
class CKeywordPack;
class CMidAdminEx;
class CMidItemBankEx;
class CMidMainBankEx;
class CMidTestEx;
class CMidTestListEx;
class CObjective;
class CQuestion;
class CSelectionCriteria;
class CTest;
class CTestArray;
class CTestQuestion;
class CUserArray;
class CUserInfo;
class CUserPreference;
namespace platform {
class ProgressScope;
}

// The data system of a run: it owns the long-lived database objects (administration, main and
// test-list databases, and the one item-bank and one test database object that serve whichever item
// bank or test is open), the logged-in user's lists (item banks, tests, instructions, users), the
// attribute and keyword sets, the two view criteria of the item-bank tree and the user's
// preferences; it knows the current user, the open item bank and the current test. The records
// reach it through the IBankSystem interface.
//
// Every operation returns a status (1 success); a failure is reported in a message box where it
// is found and passed up unchanged.
class CBankSystem final : public IBankSystem {
public:
    // Status codes besides those of IBankSystem and model/Status.h.
    static constexpr int kAccessRevoked = 2;
    static constexpr int kTestRemoved = 3;
    static constexpr int kItemBankRemoved = 4;
    static constexpr int kTestNotGenerated = 5;
    static constexpr int kUserRemoved = 3016;
    static constexpr int kItemBankFileNotDeleted = 4010;
    static constexpr int kDefaultKeywordsNotWritten = 4011;
    static constexpr int kTestOpenFailed = 5002;
    static constexpr int kTestCloseFailed = 5004;
    static constexpr int kTestInfoNotWritten = 5005;
    static constexpr int kTestFileNotDeleted = 5010;
    static constexpr int kTestFileMissing = 5015;
    static constexpr int kSourcesMissing = 7019;
    static constexpr int kKeywordsNotRead = 7027;

    // The most questions an item bank holds.
    static constexpr int kQuestionLimit = 2000;
    // The question type proposed for the first new question (Multiple-Choice).
    static constexpr int kDefaultNewQuestionType = 2;

    inline static const QString kTemplateItemBank = QStringLiteral("TemplateItemBank.MDB");
    inline static const QString kTemplateTest = QStringLiteral("TemplateTest.MDB");
    inline static const QString kTemplateTestOL = QStringLiteral("TemplateTestOL.MDB");
    inline static const QString kTemplateInstructionBank = QStringLiteral("TemplateInstructionBank.MDB");
    inline static const QString kTemplateTestBackup = QStringLiteral("TemplateTestBackup.MDB");
    // The extension of item-bank and test files, and of online-test files.
    inline static const QString kDatabaseExtension = QStringLiteral(".MDB");
    inline static const QString kOnlineTestExtension = QStringLiteral(".tol");

    // Runs the Edit Keyword List dialog on the keyword set for the item bank and the user:
    // platform::IDOK or platform::IDCANCEL.
    using KeywordListDialog = std::function<int(CKeywordPack& keywords, CItemBank& itemBank, int userId)>;

    CBankSystem();
    // Closes the open item bank, then every database object, then drops the lists.
    ~CBankSystem() override;
    CBankSystem(const CBankSystem&) = delete;
    CBankSystem& operator=(const CBankSystem&) = delete;

    // --- Start-up, login and logout ---------------------------------------------------------------

    // Makes a new administration database object on "Admin.mdb" of the folder and loads the user list
    // (not keeping a current user).
    int OpenAdminDatabase(const QString& dataFolder);
    // The first opening of a user's data at start-up: folders, Administrator record, preferences,
    // view criteria, main database, attribute and system keyword sets and, for a user other than
    // the Administrator, the test-list database, the item-bank, instruction and test lists and the
    // last test.
    int OpenUserData(const QString& dataFolder, CUserInfo* user);
    // The same after a logout; the folders and the Administrator record stay as they are.
    int ReopenUserData(CUserInfo* user);
    // The logout: closes the open item bank, drops the sets, the lists, the test-list, test and
    // item-bank database objects, the view criteria and the preferences; nobody is logged in.
    // The administration and main databases and the user list stay.
    void CloseUserData();

    // A new preferences object loaded from the logged-in user's settings file; always 1.
    int LoadPreferences();
    // A new main database object on "MAIN.mdb" of the system folder for the user, with the item-bank
    // view criteria.
    int OpenMainDatabase(int userId);
    // A new test-list database object on "TLIST.mdb" of the system folder for the user.
    int OpenTestListDatabase(int userId);
    // Closes the attribute tables of the main database and opens them for the user.
    int ReopenAttributeTables(int userId);
    // The user with id 0 of the user list (null when none), remembered as the Administrator.
    CUserInfo* FindAdministrator();
    // With AutoLoadTest: the test of the stored "LastLoadedTest" path becomes the current test (it
    // is not opened). Always 1.
    int ReloadLastTest();
    // With AutoLoadTest: writes the current test's stored path (empty without one) as
    // "LastLoadedTest" into the user's settings file.
    void SaveLastLoadedTest();

    QString GetTemplateItemBankPath() const { return dataFolder_ + templateItemBank_; }
    QString GetTemplateTestPath() const { return dataFolder_ + templateTest_; }
    QString GetTemplateOnlineTestPath() const { return dataFolder_ + templateTestOL_; }
    QString GetTemplateInstructionBankPath() const { return dataFolder_ + templateInstructionBank_; }
    QString GetTemplateBackupTestPath() const { return dataFolder_ + templateTestBackup_; }

    // Database version probes of the login: the ADMIN table has more than 6 columns; the main
    // database's INSTRUCTION table has more than 7 (4.X) or more than 11 (6.5) columns. Without a
    // main database object one is opened on the folder for the probe and dropped again.
    bool IsAdminDatabase4X() const;
    bool IsMainDatabase4X(const QString& dataFolder);
    bool IsMainDatabase65(const QString& dataFolder);

    // Each closes and drops one database object.
    void DeleteAdminDatabase();
    void DeleteMainDatabase();
    void DeleteItemBankDatabase();
    void DeleteTestListDatabase();
    void DeleteTestDatabase();

    // --- Lists and access rights ------------------------------------------------------------------

    // A new item-bank list read through the item-bank view criteria, with the access states of
    // the current user: 1000 when nobody is logged in.
    int LoadItemBankList();
    // Re-reads the item-bank records of the criteria into the existing list and recomputes the
    // access states; "Error refreshing item bank list." on failure.
    int RefreshItemBankRecord(const CSelectionCriteria& criteria, CItemBank* itemBank);
    // A new test list from the test-list database, with the access states of the current user.
    int LoadTestList();
    // A new instruction list of the current user's instructions with their access states.
    int LoadInstructionList();
    // Reloads the user list from the administration database. With keep the list object stays and
    // the current user is found again by id (3016 after "Administrator had removed your user
    // access." when he is gone); without it nobody is current.
    int LoadUserList(bool keep);
    // New attribute, system keyword and item-bank keyword sets filled from their databases.
    int LoadAttributes();
    int LoadSystemKeywords();
    int LoadItemBankKeywords();
    // Runs the dialog on the item-bank keyword set: 1 when the edited lists were saved into the
    // item bank, 2 otherwise (a cancelled dialog's changes are dropped by reloading the set).
    int EditItemBankKeywordList(CItemBank* itemBank, const KeywordListDialog& dialog);
    // Opens the item bank (stamping its accessed date) and reads its objectives anew.
    int LoadItemBankObjectives(CItemBank& itemBank);
    // Opens the item bank (stamping its accessed date) and reads every question of the objective
    // anew (without their texts).
    int LoadObjectiveQuestions(CItemBank& itemBank, CObjective& objective);
    // The objectives, then the questions of each objective.
    int LoadWholeItemBank(CItemBank& itemBank);
    CItemBank* FindItemBankByIndex(int bankIndex) const;
    int UpdateItemBankAccessStates(int userId);
    int UpdateTestAccessStates(int userId);
    // Before another owner's item bank is used: 1 usable, 4 removed, 2 revoked, 1000 null.
    int CheckItemBankAccess(CItemBank* itemBank);
    // Before another owner's test is used: 1 usable, 3 removed, 2 revoked, 5 (with checkGenerated)
    // no longer generated, 1000 null.
    int CheckTestAccess(CTest* test, bool checkGenerated);
    // Re-reads the user's account: 1 logged in now, 0 not; the read's status when the account is
    // gone; 1000 when the user list has no such id.
    int VerifyUserRecord(int userId);

    // --- Item-bank and test files -----------------------------------------------------------------

    // Makes the item bank the open one (closing another): 1, 4014 file missing, 4003, 4002, 4004.
    int OpenItemBank(CItemBank* itemBank, bool stampAccessed);
    int CloseItemBank(CItemBank* itemBank);
    // Copies the item-bank template to the item bank's file, opens it and, with writeDefaults,
    // writes the default keywords, the default levels and the information row.
    int CreateItemBankFile(CItemBank* itemBank, bool writeDefaults);
    int DeleteItemBankFile(CItemBank* itemBank);
    // 1 (after the warning) when the item bank holds 2000 questions or more, else 0.
    int IsItemBankFull(CItemBank* itemBank);
    // -1 when the item bank cannot be opened.
    int GetItemBankQuestionCount(CItemBank* itemBank);
    // For the primary owner: stamps the dates of the mask into the record, the main database and
    // the item bank's own information row.
    int StampItemBankDates(CItemBank* itemBank, int dateMask);

    int OpenTest(CTest* test);
    int CloseTest(CTest* test);
    // Before a test record is destroyed: the test is closed when it is open, and it stops being the
    // current test even when it was only chosen (the last loaded test). The close's status.
    int ReleaseTest(CTest* test);
    // Opens the test, reads it with its entries, validates it and reads its keyword labels.
    int LoadTest(CTest* test);
    int ReadTestInformation(CTest* test);
    int CreateTestFile(CTest* test);
    int DeleteTestFile(CTest* test);
    // The writes of the open current test: 1 at once when the test is not open, 1000 when it is
    // open but not the current test.
    int SaveTestInfo(CTest* test);
    int SaveTestQuestions(CTest* test);
    int SaveTestVersionPositions(CTest* test);
    int SaveScrambledTestQuestions(CTest* test);
    // Newly drawn versions: every entry's version slots and the information record in one
    // transaction, so that a failed write keeps the versions stored before.
    int SaveGeneratedTestVersions(CTest* test);
    int RecordTestPrinted(CTest* test);
    int StampTestDates(CTest* test, int dateMask);

    // IBankSystem: reads the question from its item bank (found in the item-bank list by the
    // question's bank index) and brings the entry, when given, up to date.
    int FetchItemBankQuestion(CTestQuestion* entry, CQuestion& question, int readMode,
                              int stampFlag) override;
    int LoadQuestionKeywords(CQuestion& question);
    // The eight keyword texts of the entry become the names of the question's keywords in the
    // item-bank keyword set.
    void CopyKeywordTexts(const CQuestion& question, CTestQuestion& entry) const;
    // Attaches to every question entry its question read with statistics (mode 4).
    int AttachItemBankQuestions(CTest& test);

    // --- Questions of a test as a version shows them -----------------------------------------------

    // Fills the question of the entry for printing in the version (0 = A): read whole from its item
    // bank (no date stamped); when the test has versions, the entry's stored arrangement is checked
    // against the question and, for Multiple-Choice and Matching, applied. 1 at once without a
    // test; else 1, the fetch's status, or 7020 / 7021 / 7022 after the arrangement's message.
    int PrepareQuestionForVersion(CTestQuestion& entry, const CTest* test, CQuestion& question, int version);
    // The same for the version the test shows (none counts as A), for the test question list. With
    // refreshEntry the entry's names, keyword texts and access data are brought up to date by the
    // fetch. The arrangement's message only with showMessages (the fetch reports its own failures).
    int PrepareTestQuestionForDisplay(CTestQuestion& entry, const CTest* test, CQuestion& question,
                                      bool refreshEntry, bool showMessages);

    // --- Test validation --------------------------------------------------------------------------

    // Checks every entry against its item bank or instruction: 1 (valid flag 1); 7019 after the
    // list of missing sources (valid flag 0); 1000 without an instruction list.
    int ValidateTest(CTest& test, bool refresh);
    // Refreshes every entry from its source before versions are generated.
    int RefreshTestFromSources(CTest& test);
    // The keyword labels of the item bank of the test's first question.
    int LoadTestKeywordLabels(CTest* test);

    // --- State ------------------------------------------------------------------------------------

    CTest* GetCurrentTest() override { return currentTest_; }
    CSelectionCriteria& GetItemBankViewCriteria() override { return *itemBankViewCriteria_; }
    CSelectionCriteria& GetQuestionViewCriteria() override { return *questionViewCriteria_; }

    const QString& GetSystemFolder() const { return systemFolder_; }
    const QString& GetDataFolder() const { return dataFolder_; }
    // The settings folders of the logged-in user and of the Administrator.
    CSettingsFolders GetSettingsFolders() const;

    CMidAdminEx* GetAdminDatabase() const { return midAdminEx_.get(); }
    CMidMainBankEx* GetMainDatabase() const { return midMainBankEx_.get(); }
    CMidItemBankEx* GetItemBankDatabase() const { return midItemBankEx_.get(); }
    CMidTestListEx* GetTestListDatabase() const { return midTestListEx_.get(); }
    CMidTestEx* GetTestDatabase() const { return midTestEx_.get(); }

    CUserArray* GetUserList() const { return userArray_.get(); }
    CItemBankArray* GetItemBankList() const { return itemBankArray_.get(); }
    CTestArray* GetTestList() const { return testArray_.get(); }
    CInstructionArray* GetInstructionList() const { return instructionArray_.get(); }
    CAttributePack* GetAttributes() const { return attributePack_.get(); }
    CKeywordPack* GetItemBankKeywords() const { return itemBankKeywordPack_.get(); }
    CKeywordPack* GetSystemKeywords() const { return systemKeywordPack_.get(); }
    CUserPreference* GetPreferences() const { return userPreference_.get(); }

    CUserInfo* GetCurrentUser() const { return currentUser_; }
    void SetCurrentUser(CUserInfo* user) { currentUser_ = user; }
    CUserInfo* GetAdministrator() const { return administrator_; }
    CItemBank* GetOpenItemBank() const { return openItemBank_; }
    int GetNewQuestionType() const { return newQuestionType_; }
    void SetNewQuestionType(int type) { newQuestionType_ = type; }

    // --- Schema upgrades and compaction of the data folder's databases ---------------------------
    // Each closes and drops the system object's own database object of a file it changes, and does
    // not make it again: the program ends after an upgrade. Item banks and tests are found through
    // the rows of the main and test-list databases (read for every user); their stored paths must
    // name files inside the data folder (a data folder in front of a stored path is dropped).

    // Status codes: the compaction of a file did not complete; the compacted copy did not take the
    // file's place.
    static constexpr int kCompactionFailed = 3101;
    static constexpr int kCompactedFileNotSwapped = 3102;

    // The upgrade of a data folder whose administration database has the 4.X layout while the main
    // database's instructions have not: UpgradeMainInstructionTable, then Upgrade4XTests.
    int UpgradeInstructionsAndTestsTo4X();
    // The upgrade of a data folder of the 4.X layout to the 6.5 layout: Upgrade65Main,
    // Upgrade65ItemBanks, Upgrade65TestList, Upgrade65Tests, UpgradeMainInstructionTable.
    int UpgradeTo65();
    // Upgrade4XItemBanks, Upgrade4XTests, Upgrade4XMain, Upgrade4XTestList,
    // Upgrade4XTestListIndex, Upgrade4XAdmin. Every sequence stops at the first step that does not
    // give 1 and returns its status; nothing done before is undone.
    int Upgrade4X();
    int Upgrade4XItemBanks();
    int Upgrade4XTests();
    int Upgrade4XMain();
    int Upgrade4XTestList();
    int Upgrade4XTestListIndex();
    // Keeps the current user: afterwards it is the record of the same id in the user list.
    int Upgrade4XAdmin();
    int Upgrade65Main();
    int Upgrade65ItemBanks();
    int Upgrade65TestList();
    int Upgrade65Tests();
    int UpgradeMainInstructionTable();

    // Compacts the main, test-list, every test, every item-bank and the administration database in
    // place, stopping at the first failure. Each file is compacted into a ".V40" copy beside it,
    // which then takes its place while the file waits in the folder "KVTEMP" of the data folder.
    int CompactSystemDatabases();
    int CompactMainDatabase();
    int CompactTestListDatabase();
    // Keeps the current user, as Upgrade4XAdmin does.
    int CompactAdminDatabase();
    // A file that does not open with the database password is passed over.
    int CompactAllTests();
    int CompactAllItemBanks();
    // Moves the file to the temporary path, then the copy to the file's path; when the second move
    // fails the file is moved back. 1, or 3102 after a message (the copy stays where it is).
    static int SwapCompactedFile(const QString& file, const QString& copy, const QString& temporary);
    // Compacts the source into the target (which is then given the 4.X item-bank layout): 1, or
    // the failure after its message (DB_E_DUPLICATEDATASOURCE without one).
    int CompactItemBankFromFile(const QString& source, const QString& target);

    // --- Path remap and the upgrade of the oldest layout ------------------------------------------
    // Each remap takes the folder of the databases and the root to remove. A stored path loses the
    // root only from its front (compared without regard to case; the root is matched with either
    // separator and, when it exists, by its real path too); other paths stay as they are, so that a
    // second run with the same root changes nothing. The system object's own database object of a
    // file it changes is closed and not made again. 1, or the failing step's status; nothing done
    // before a failure is undone.

    // Admin.userPath, MAIN.bank_path, IBINFO.bank_path of every listed item bank (its file found by
    // the main database's path, already remapped), TESTLIST.test_path; in this order.
    int RemapUserPaths(const QString& folder, const QString& root);
    int RemapAdminUserPaths(const QString& folder, const QString& root);
    int RemapMainBankPaths(const QString& folder, const QString& root);
    int RemapItemBankPaths(const QString& folder, const QString& root);
    int RemapTestListPaths(const QString& folder, const QString& root);
    // The upgrade of a data folder older than the 4.X layout, whose stored paths are full paths:
    // CompactSystemDatabases (a listed file is compacted only when its full path lies inside the
    // data folder), RemapUserPaths with the data folder as folder and root, then Upgrade4X.
    int UpgradeFromBefore4X();
    // --- end of the path remap and the upgrade of the oldest layout -------------------------------

    // --- Online-test, backup-test and instruction-backup files ------------------------------------

    static constexpr int kOnlineQuestionNotWritten = 7200;
    static constexpr int kOnlineInstructionNotWritten = 7202;
    static constexpr int kOnlineInfoNotWritten = 7204;
    static constexpr int kBackupQuestionNotWritten = 7220;
    static constexpr int kBackupInstructionNotWritten = 7222;
    static constexpr int kBackupInfoNotWritten = 7223;
    static constexpr int kBackupHeaderNotWritten = 7224;
    static constexpr int kInstructionNotRead = 7026;
    // 9540 + k - 1: secondary user k of an instruction to back up has no account.
    static constexpr int kSecondaryUserMissing = 9540;
    // The suffixes appended to the names the user chooses.
    inline static const QString kOnlineTestFileSuffix = QStringLiteral(".TOL");
    inline static const QString kBackupTestFileSuffix = QStringLiteral(".bkt");

    // Copies the online-test template to path + ".TOL", asking before an existing file is
    // overwritten: 1, 2 declined, 99101 / 99103 from the copy (99103 too, after a message, for a
    // path whose file name is not a plain name or that climbs with "..").
    int PrepareOnlineTestFile(const QString& path);
    // Writes the generated test with the whole questions and the instructions' texts into the
    // online-test file path + ".TOL": 1 after the closing message; 2 declined; 5002, 7204, 7200,
    // 7202, 7026 or a question fetch's status.
    int GenerateOnlineTest(CTest* test, const QString& path);
    // Copies the backup template to the path, ".bkt" appended unless it ends in it (any case): the
    // copy's status (99103 after a message for a file name as PrepareOnlineTestFile refuses).
    int PrepareBackupTestFile(const QString& path);
    // Writes the test with complete copies of its questions and instructions into a backup file
    // (stamping the test's last-duplicated date in its own file): 1 after the closing message;
    // the validation's status, 5002, 5005, 7220, 7222, 7223, 7224, 7026, 1000 or a fetch's status.
    int GenerateBackupTest(CTest* test, const QString& path);
    // Copies the user's own instructions of the main database file into an instruction backup file
    // (made from the instruction template), asking before each same-named one is replaced; the
    // secondary users travel by name. 1, 2 aborted, 1000, 9540-9544, 0 when the backup file is the
    // main database or a template, or a database status.
    int BackupInstructions(const QString& mainDatabasePath, const QString& backupPath, const CUserInfo* user,
                           const CUserArray* users);
    // 1 when the file may become an instruction backup; 0 after the message when it is the main
    // database or a template (the backup command copies the template onto it first).
    int CheckInstructionBackupTarget(const QString& mainDatabasePath, const QString& backupPath) const;
    // Brings the instructions of a backup file into the main database file for the user (Yes / Yes
    // to All / No / Cancel for each of his same-named ones); secondary users are matched by name.
    // 1, 2 aborted, 1000, 0 when both paths name one file, or a database status.
    int RestoreInstructions(const QString& backupPath, const QString& mainDatabasePath, const CUserInfo* user,
                            const CUserArray* users);

    // --- Keywords of questions that move into another item bank -------------------------------
    // The names come as a question's eight keyword texts, category 1 first; an empty name or the
    // "<None>" entry stands for no keyword of that category.

    // Adds to the item bank's keyword lists, marked as added, every name its category lacks
    // (names compared ignoring case) and writes them into the item bank. 1, or the failure's
    // status after its message; after a failed write the keyword set is read again, so that it
    // holds nothing the item bank lacks.
    int MergeKeywordsIntoItemBank(CItemBank* itemBank, const QStringList& names);
    // Sets the question's keyword of each category to the open item bank's keyword of that name
    // (in memory only): 1, or 1000 after the message when one is missing.
    int MapQuestionKeywordNames(CQuestion& question, const QStringList& names);
    // The question's keywords set by name, keywords the item bank lacks added first, and the
    // question written: 1 or the failure's status after its message.
    int RemapQuestionKeywords(CItemBank* itemBank, CQuestion& question, const QStringList& names);
    // MergeKeywordsIntoItemBank, then the question's keywords set by name and the question written.
    int CopyQuestionKeywords(CItemBank* itemBank, CQuestion& question, const QStringList& names);
    // A copy of a question from another item bank stored in the item bank: the names merged
    // first and the copy's keywords set by name, so that the copy is added once and never with
    // the numbers of the item bank it came from. 1; 2 without a message when the copy's name is
    // used in its objective; else the failure's status after its message.
    int AddQuestionCopy(CItemBank* itemBank, CQuestion& copy, const QStringList& names);
    // The texts of the question's eight keywords in the open item bank's keyword set.
    QStringList QuestionKeywordNames(const CQuestion& question) const;
    // --- end of the keywords of questions that move into another item bank --------------------

    // --- Restoring a backup test ----------------------------------------------------------------
    // A test read from a backup file is checked against the user's item banks and instructions
    // (each entry gets its disposition, CTestQuestion::kRestore...), its questions and instructions
    // go back where they belong, and a new test file is written from it.

    static constexpr int kRestoreNameInUse = 2000;
    static constexpr int kRestoredTestNotSwapped = 5016;
    static constexpr int kBackupFileReadOnly = 5017;

    // Empties the test's entries, opens the backup file through the database object (which must
    // outlive the test's use of it) and loads information, header, footer and entries with the count
    // check. 1; 5002 when the file does not open; a load failure closes the file again.
    int OpenBackupTestForRestore(CTest& test, CMidTestEx& database, const QString& path);
    void CloseBackupTestForRestore(CTest& test);
    // SynchronizeRestoredTest; on failure "Error restoring the test. ..." and its status.
    int CheckRestoredTest(CTest& test);
    // Every entry becomes "add"; one whose item bank, objective and question name (or instruction
    // name) the user already has becomes "replace", or "keep" when the user declines the replace
    // or an instruction is the same. 1, 1000, 7026 or a read status.
    int SynchronizeRestoredTest(CTest& test);
    // The question of the ids (set in it) from the open backup test: 1, 1000 not open, 4 not found,
    // 7002 after the message.
    int ReadBackupQuestion(const CTest& test, CQuestion& question);
    // Every entry with a disposition back into its item bank or the instruction list, in list
    // order; the first failure is returned and the entries restored before it stay.
    int RestoreTestQuestionsToItemBanks(CTest& test);
    // One question entry: its item bank (made when missing), then in one unit of the item bank's
    // file its objective (made when missing), the question added or replaced (a delete and an add:
    // a failed add leaves the old question) and its keywords by name. A kept question is not
    // written; the entry refers to the item bank's question afterwards.
    int RestoreQuestionToItemBank(CTest& test, CTestQuestion& entry);
    int RestoreInstruction(CTest& test, CTestQuestion& entry);
    // A new item bank of the user with the name, a new file of the default keywords and levels in
    // the user's folder and its main-database row; it joins the item-bank list. 1 (created set),
    // 2000 when the user has one of that name, 2 when the row is not added, or the file's status.
    int CreateItemBankForRestore(const QString& name, CItemBank*& created);
    // A new objective of the name in the item bank (2000 when it has one), counted in its rows.
    int CreateObjectiveForRestore(const QString& name, CItemBank& itemBank, CObjective& objective);
    // Adds the question (a new id, counted in the objective) or adds it back under its ids after
    // it was deleted, then stamps the item bank's rows.
    int SaveRestoredQuestion(CItemBank& itemBank, CObjective& objective, CQuestion& question, bool addAsNew);
    // Builds the new test's file from the test template beside the test's own file, fills it with
    // the restored test's settings and entries, and only then puts it in the place of the test's
    // file (not while another connection has that file open): a failure leaves the file there was.
    // A listed test that another workstation deletes meanwhile is not made again (5016, and no
    // file is left). 1, 5002, 5016, the template copy's status or a write status.
    int WriteRestoredTest(CTest& restored, CTest& newTest);
    // Whether the test list (as the file holds it now) has a row of the test's index.
    bool IsTestListed(const CTest& test) const;
    // The backup file a restore records its date in must be writable: 1, or 5017 after a message.
    static int CheckBackupFileWritable(const QString& path);
    // --- end of restoring a backup test ---------------------------------------------------------

    // --- Item-bank backup files -----------------------------------------------------------------

    static constexpr int kBackupPasswordAsked = 3;
    static constexpr int kNoBackupAccess = 4020;
    static constexpr int kItemBankInUse = 4021;
    // The message that follows a failed backup, add or restore.
    inline static const QString kGenericFailureMessage =
        QStringLiteral("The operation could not be completed.");

    // The last four characters are ".bkp", letter case ignored.
    static bool IsItemBankBackupPath(const QString& path);
    // The typed password against the stored hash (or an older plain text), letter case ignored.
    static bool CheckBackupPassword(const QString& typed, const QString& stored);
    // Copies the item bank's database (the engine's snapshot, safe while it is open) to the target,
    // replacing a file there only once the copy is complete; stamps the item bank's accessed and
    // duplicated dates into its rows; marks the copy with the user and the password's hash (empty:
    // by owner name). 1, or the failing step's status after its messages.
    int BackupItemBank(CItemBank* itemBank, const QString& target, const QString& backupPassword);
    // Whether the user may take the backup: 1 (his own by login name), 3 (a password must be
    // asked), or 4020 after the no-access message.
    int CheckItemBankBackupAccess(const CItemBank& backupInfo) const;
    // A record of the user's made from the backup's information row (no file yet).
    std::unique_ptr<CItemBank> NewItemBankFromBackup(const CItemBank& backupInfo) const;
    // A new file name "I" + seven digits in the user's folder for the record (path and base name).
    int AssignNewItemBankFile(CItemBank& itemBank) const;
    // Makes the record's file from the backup, its main-database row and information row, records
    // the date in the backup and adds the record to the item-bank list (added points at it). A
    // backup that cannot be written is refused before any file or row is made.
    int AddItemBankFromBackupFile(const QString& backupPath, std::unique_ptr<CItemBank> itemBank,
                                  CItemBank** added);
    // Puts the backup's contents in the place of the user's item bank of its name: built beside the
    // file and swapped in only when complete and while no connection has it open (4021 when one
    // has); then the record takes the backup's fields and its rows are written.
    int ReplaceItemBankFromBackupFile(const QString& backupPath, const CItemBank& backupInfo);
    // --- end of item-bank backup files ----------------------------------------------------------

    // --- Migration of a previous installation --------------------------------------------------
    // Runs the Edit User dialog for a migrated user whose name the current installation has (see
    // CInstallationMerge): 1 when a new name was given.
    using AskNewUserName = std::function<int(CUserInfo& user, const CUserArray& everyone)>;
    // 1 when the folder holds "Admin.mdb", "Main.mdb" and "TList.mdb" (names matched without regard
    // to case), else 0.
    static int SystemDatabasesPresent(const QString& folder);
    // Reads the Administrator (user id 0) of the administration database at the path into the
    // record: 1 or the status after the database layer's message.
    static int ReadPreviousAdministrator(const QString& adminPath, CUserInfo& administrator);
    // Merges the installation of the previous data folder into this one (CInstallationMerge), with
    // the system object's administration, main and test-list databases closed meanwhile and opened
    // again afterwards, the current user found again by id: 1, 2 aborted, or a failure status.
    int MergePreviousInstallation(const QString& previousFolder, const AskNewUserName& askNewUserName);
    // --- end of the migration of a previous installation -------------------------------------

private:
    // Shows the message in an OK box and gives the status.
    static int ShowMessage(const QString& text, int status);
    // The steps of OpenUserData and ReopenUserData after the folders.
    int OpenUserDataSteps(CUserInfo* user);
    int CurrentUserId() const;
    // Drops the lists, keeping no pointer into them.
    void DeleteItemBankList();
    void DeleteTestList();
    // The INSTRUCTION column count of the main database, opening it on the folder when needed; -1
    // when it cannot be opened.
    int MainInstructionFieldCount(const QString& dataFolder);
    // The native file of an item bank or test; empty when its stored path does not name a file
    // inside the data folder.
    QString ItemBankFile(const CItemBank& itemBank) const;
    QString TestFile(const CTest& test) const;
    QString DisplayedItemBankFile(const CItemBank& itemBank) const;
    // The checks of the save operations: 1 to go on, else the result to return.
    int CheckOpenCurrentTest(const CTest* test, bool& skip) const;
    // The item bank of an entry: by id, else by the entry's item-bank name (storing its id).
    CItemBank* FindEntryItemBank(CTestQuestion& entry) const;
    // Opens the item bank (no date stamped) and reads its keyword set again: 1, or the status
    // after its message.
    int OpenItemBankKeywords(CItemBank* itemBank);
    // Reads the open item bank's keyword labels into the test (7004 after the message).
    int ReadTestKeywordLabels(CTest& test);
    // Helpers of the test restore.
    int ReadBackupInstruction(const CTest& test, const CTestQuestion& entry, CInstruction& instruction);
    int FindRestoreTarget(const CTestQuestion& entry, CItemBank*& itemBank, CObjective& objective,
                          std::unique_ptr<CQuestion>& existing);
    int SynchronizeQuestionEntry(CTest& test, CTestQuestion& entry, int& number,
                                 platform::ProgressScope& progress);
    int SynchronizeInstructionEntry(CTest& test, CTestQuestion& entry);
    int DeleteRestoredQuestion(CItemBank& itemBank, const CQuestion& question);
    int WriteRestoredTestInto(CTest& restored, CTest& newTest, const QString& file);

    QString systemFolder_;
    QString dataFolder_;
    QString templateItemBank_ = kTemplateItemBank;
    QString templateTest_ = kTemplateTest;
    QString templateTestOL_ = kTemplateTestOL;
    QString templateInstructionBank_ = kTemplateInstructionBank;
    QString templateTestBackup_ = kTemplateTestBackup;
    std::unique_ptr<CMidAdminEx> midAdminEx_;
    std::unique_ptr<CMidMainBankEx> midMainBankEx_;
    std::unique_ptr<CMidItemBankEx> midItemBankEx_;
    std::unique_ptr<CMidTestListEx> midTestListEx_;
    std::unique_ptr<CMidTestEx> midTestEx_;
    std::unique_ptr<CItemBankArray> itemBankArray_;
    std::unique_ptr<CAttributePack> attributePack_;
    std::unique_ptr<CKeywordPack> itemBankKeywordPack_;
    std::unique_ptr<CKeywordPack> systemKeywordPack_;
    std::unique_ptr<CUserArray> userArray_;
    std::unique_ptr<CTestArray> testArray_;
    std::unique_ptr<CInstructionArray> instructionArray_;
    CUserInfo* currentUser_ = nullptr;
    CItemBank* openItemBank_ = nullptr;
    CTest* currentTest_ = nullptr;
    // Both criteria live as long as the system object, so that the database objects that hold
    // them never see them go; a new login starts them afresh.
    std::unique_ptr<CSelectionCriteria> itemBankViewCriteria_;
    std::unique_ptr<CSelectionCriteria> questionViewCriteria_;
    int newQuestionType_ = kDefaultNewQuestionType;
    std::unique_ptr<CUserPreference> userPreference_;
    CUserInfo* administrator_ = nullptr;
};

// The names as a message lists them: at most twenty, separated by ", ", five to a line, " ..."
// after the twentieth when there are more.
QString FormatNameList(const QStringList& names);
