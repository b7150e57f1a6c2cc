// Whole tests: load with the count check, save with the retry, stamp, upgrade and remap.
#include "database/MidTestEx.h"

#include "model/AccessState.h"
#include "model/Instruction.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestionList.h"
#include "tests/database/TestFileSupport.h"

#include <sqlite3.h>

using test_file_testing::DatabaseKind;
using test_file_testing::TestFileTest;

namespace {

// A test database object whose connection the test reaches, to let a locked write fail at once.
class CMidTestProbe : public CMidTestEx {
public:
    // A busy timeout of zero makes SQLite report a locked file at once instead of waiting for the
    // other connection, so each conflicting write fails on its first try and a retry loop costs no
    // time.
    void FailLockedWritesAtOnce() { sqlite3_busy_timeout(Connection()->Handle(), 0); }
};

// The conflict question the information-write retry is expected to show; the quoted name is the
// "Quiz" the fixture gives the test, so the two must change together.
const QString kConflict =
    QStringLiteral("A conflict has occurred while updating the test\n\"Quiz\".\nThis occurs when "
                   "two or more users try to update the\nsame test at the same time.\nDo you "
                   "want to retry?");

// Each test starts from a freshly built T7.MDB opened for editing through the probe, with a CTest
// named "Quiz" marked open against that connection.
class WholeTestTest : public TestFileTest {
protected:
    explicit WholeTestTest(const database::SchemaBuildOptions& options = {})
        : path(Build(DatabaseKind::Test, QStringLiteral("T7.MDB"), options)) {
        EXPECT_EQ(db.OpenTestForEditing(path), 1);
        test.SetName(QStringLiteral("Quiz"));
        // Marking the record open against db is what lets the load and save calls accept it; a
        // CTest left closed is refused with the codes checked in
        // ATestRecordThatIsNotOpenIsRefused.
        test.SetOpen(true, &db);
    }

    // Three questions (one matching with three pairs) around an instruction.
    void AddEntries(CTest& into) {
        // The SQL checks below rely on this order: question, instruction, matching, essay, so
        // entry 0 is test_ques_no 1 and the matching entry at position 2 is test_ques_no 3.
        questions.push_back(MakeQuestion(kMultipleChoiceType, 2, 1, 1));
        questions.push_back(MakeQuestion(kMatchingType, 2, 1, 2, 3, 3));
        questions.push_back(MakeQuestion(kEssayProblemType, 2, 1, 3));
        // A position of -1 puts each entry after the ones already added, which is what the index
        // checks in the tests expect.
        into.AddTestQuestion(MakeEntry(*questions[0]), -1);
        // The instruction gets id 4, the old id that IndexesAreRemappedToTheCarriedRecords carries
        // to 14.
        into.AddTestQuestion(MakeInstructionEntry(4), -1);
        into.AddTestQuestion(MakeEntry(*questions[1]), -1);
        into.AddTestQuestion(MakeEntry(*questions[2]), -1);
    }

    QString path;
    // The probe type, not the plain class, so InfoRetryTest can switch off lock waiting on this
    // connection.
    CMidTestProbe db;
    CTest test;
    std::vector<std::unique_ptr<CQuestion>> questions;
};

TEST_F(WholeTestTest, ATestSavedWholeLoadsBackWhole) {
    AddEntries(test);
    test.SetHeader(QStringLiteral("Header"));
    ASSERT_EQ(db.AddAllTestQuestions(test), 1);
    EXPECT_EQ(test.GetItemCount(), 5); // one, three pairs, one; not the instruction
    // The information row is saved after the entries so the loaded item and question counts are
    // the ones AddAllTestQuestions produced.
    ASSERT_EQ(db.SaveTestInfo(test, 0), 1);

    CTest loaded;
    loaded.SetOpen(true, &db);
    ASSERT_EQ(db.LoadTestWithCountCheck(loaded), 1);
    EXPECT_EQ(loaded.GetName(), "Quiz");
    EXPECT_EQ(loaded.GetHeader(), "Header");
    EXPECT_EQ(loaded.GetItemCount(), 5);
    // Four entries come back, the instruction among them, in the order they were added.
    ASSERT_EQ(loaded.GetTestQuestions().GetSize(), 4);
    EXPECT_EQ(loaded.GetTestQuestion(1)->GetType(), kInstructionType);
    // The matching entry's three pairs come back as three rows.
    EXPECT_EQ(loaded.GetTestQuestion(2)->Rows().rowCount, 3u);
    EXPECT_EQ(loaded.GetTestQuestion(3)->GetName(), "Q2-1-3");
    // The question count counts entries, the instruction included, so it differs from the item
    // count of 5; the count check passes because both stored and loaded counts are 4.
    EXPECT_EQ(loaded.GetQuestionCount(), 4);
}

TEST_F(WholeTestTest, SavingTheEntriesOrOnlyTheirSlots) {
    AddEntries(test);
    ASSERT_EQ(db.AddAllTestQuestions(test), 1);
    CTestQuestion& first = *test.GetTestQuestion(0);
    CTestQuestion& matching = *test.GetTestQuestion(2);
    // Version 1, position 3; the LIKE patterns below expect these as two nine-digit zero-padded
    // fields at the start of ques_pos, so (1, 3) gives the prefix 000000001000000003.
    first.SetVersionPosition(1, 3);
    first.SetName(QStringLiteral("Changed"));
    matching.SetVersionPosition(1, 1);
    // Only the version slots are written here, so the stored name must still be the original
    // "Q2-1-1" though the entry was renamed.
    ASSERT_EQ(db.SaveTestVersionPositions(test), 1);
    EXPECT_EQ(
        Value(path, QStringLiteral("select ques_name from QUESTIONS where test_ques_no = 1")).toString(),
        "Q2-1-1");
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESTIONS where test_ques_no = 1 and ques_pos like "
                                         "'000000001000000003%'")),
              1);
    // The matching entry's slot reaches all three of its pair rows, hence a count of 3.
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESTIONS where test_ques_no = 3 and ques_pos like "
                                         "'000000001000000001%'")),
              3);
    // The whole-entry save writes the new name that the slot-only save left out.
    ASSERT_EQ(db.SaveTestQuestions(test), 1);
    EXPECT_EQ(
        Value(path, QStringLiteral("select ques_name from QUESTIONS where test_ques_no = 1")).toString(),
        "Changed");
    EXPECT_EQ(Count(path, QStringLiteral("select * from POSTBACK")), 4);
}

TEST_F(WholeTestTest, SavingTheEntriesWritesAllOfThemOrNone) {
    AddEntries(test);
    ASSERT_EQ(db.AddAllTestQuestions(test), 1);
    test.GetTestQuestion(0)->SetName(QStringLiteral("Changed"));
    // The last entry's row has gone from the file (another workstation removed it).
    test.GetTestQuestion(3)->SetQuestionIndex(99);
    EXPECT_NE(db.SaveTestQuestions(test), 1);
    // The first entry's new name must not be in the file after the failed save: the entries are
    // written all together or not at all.
    EXPECT_EQ(
        Value(path, QStringLiteral("select ques_name from QUESTIONS where test_ques_no = 1")).toString(),
        "Q2-1-1");
}

TEST_F(WholeTestTest, AStoredCountThatDiffersStopsTheLoad) {
    AddEntries(test);
    ASSERT_EQ(db.AddAllTestQuestions(test), 1);
    // The stored count becomes 5 while the test holds four entries, so the load's count check must
    // fail.
    test.SetQuestionCount(5);
    ASSERT_EQ(db.SaveTestInfo(test, 0), 1);

    CTest loaded;
    loaded.SetOpen(true, &db);
    // One OK box is expected, the corruption message, before the load returns its status.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(db.LoadTestWithCountCheck(loaded), 7028);
    EXPECT_EQ(
        fakes.prompt.Texts(),
        QStringList({"The test question count does not agree\nwith the number of questions in the test.\nThe "
                     "test \"Quiz\" may be corrupted.\nPlease try again or recreate the test."}));
    // The information row is read before the count check, so the name is filled while the entry
    // list stays empty.
    EXPECT_EQ(loaded.GetName(), "Quiz");
    EXPECT_TRUE(loaded.GetTestQuestions().IsEmpty());
}

TEST_F(WholeTestTest, ATestRecordThatIsNotOpenIsRefused) {
    CTest closed;
    closed.SetDateModified(QStringLiteral("01/01/20 00:00:00"));
    EXPECT_EQ(db.LoadTestInfo(closed), 5011);
    EXPECT_EQ(db.LoadTestQuestions(closed), 5012);
    // The combined load returns the information-load code, so it stops at its first step.
    EXPECT_EQ(db.LoadTestWithCountCheck(closed), 5011);
    EXPECT_EQ(db.SaveTestInfo(closed, CTest::kDateModified), 5013);
    EXPECT_EQ(closed.GetDateModified(), "01/01/20 00:00:00");
    // The three entry-writing calls share one refusal code.
    EXPECT_EQ(db.SaveTestVersionPositions(closed), 5014);
    EXPECT_EQ(db.SaveTestQuestions(closed), 5014);
    EXPECT_EQ(db.AddAllTestQuestions(closed), 5014);
}

TEST_F(WholeTestTest, SavingTheInformationStampsTheChosenDates) {
    // The fake clock fixes "now"; stamped dates come out as MM/DD/YY HH:MM:SS, so 2024-03-07 09:05
    // reads back as "03/07/24 09:05:00".
    fakes.clock.SetNow(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 0)));
    test.SetDateCreated(QStringLiteral("01/01/20 00:00:00"));
    ASSERT_EQ(db.SaveTestInfo(test, CTest::kDateModified | CTest::kDateAccessed), 1);
    CTest read;
    // ReadTestInfo fills a fresh CTest from the open file, so the dates seen are the stored ones.
    ASSERT_EQ(db.ReadTestInfo(read), 1);
    EXPECT_EQ(read.GetDateModified(), "03/07/24 09:05:00");
    EXPECT_EQ(read.GetDateAccessed(), "03/07/24 09:05:00");
    // The creation date was not chosen in the flags, so its old value is kept.
    EXPECT_EQ(read.GetDateCreated(), "01/01/20 00:00:00");
}

TEST_F(WholeTestTest, AnOwnersDatesAreStampedInOneStatement) {
    test.SetDateAccessed(QStringLiteral("03/07/24 09:05:00"));
    test.SetDateModified(QStringLiteral("04/08/24 10:00:00"));
    test.SetDatePostback(QStringLiteral("05/09/24 11:00:00"));
    // StampTestDates takes the values from the record, not the clock, and writes only the columns
    // chosen by the flags: here accessed but not modified.
    ASSERT_EQ(db.StampTestDates(test, CTest::kDateAccessed), 1);
    CTest read;
    ASSERT_EQ(db.ReadTestInfo(read), 1);
    EXPECT_EQ(read.GetDateAccessed(), "03/07/24 09:05:00");
    EXPECT_EQ(read.GetDateModified(), "");
    ASSERT_EQ(db.StampTestDates(test, CTest::kDateModified | CTest::kDatePostback), 1);
    ASSERT_EQ(db.ReadTestInfo(read), 1);
    EXPECT_EQ(read.GetDateModified(), "04/08/24 10:00:00");
    EXPECT_EQ(read.GetDatePostback(), "05/09/24 11:00:00");
    // An empty flag set is still a success.
    EXPECT_EQ(db.StampTestDates(test, 0), 1); // nothing chosen: nothing written

    // A user who does not own the test leaves the dates as they are.
    test.SetAccessState(kSecondaryAccess);
    test.SetDateAccessed(QStringLiteral("12/31/24 23:59:59"));
    // The secondary user's call reports success but writes nothing and shows no prompt.
    ASSERT_EQ(db.StampTestDates(test, CTest::kDateAccessed), 1);
    ASSERT_EQ(db.ReadTestInfo(read), 1);
    EXPECT_EQ(read.GetDateAccessed(), "03/07/24 09:05:00");
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// --- Retry of the information write ---

// Answers the conflict question by letting the other workstation finish first.
class ReleasingPrompt final : public platform::IPrompt {
public:
    ReleasingPrompt(const CAdoHelper& ado, AdoConnectionPtr other) : ado_(ado), other_(std::move(other)) {}
    int Ok(const QString&, platform::PromptIcon, const QString&) override { return platform::IDOK; }
    int YesNo(const QString& text, int, platform::PromptIcon, const QString&) override {
        texts << text;
        // Committing before returning IDYES is what lets the next write go through; answering yes
        // without it would meet the same lock again.
        ado_.CommitTransaction(other_);
        return platform::IDYES;
    }
    int YesNoCancel(const QString&, int, platform::PromptIcon, const QString&) override {
        return platform::IDCANCEL;
    }
    int YesYesToAllNoCancel(const QString&, const QString&) override { return platform::IDCANCEL; }
    int RetryCancel(const QString&, platform::PromptIcon, const QString&) override {
        return platform::IDCANCEL;
    }
    // Only YesNo questions are recorded here, which is what YesTriesAgainUntilTheWriteGoesThrough
    // compares.
    QStringList texts;

private:
    const CAdoHelper& ado_;
    AdoConnectionPtr other_;
};

// Another connection stands for a second workstation holding the file's write lock, and db is set
// to fail at once on that lock.
class InfoRetryTest : public WholeTestTest {
protected:
    InfoRetryTest() : other(Connect(path)) {
        db.FailLockedWritesAtOnce();
        // The other workstation is in the middle of a write.
        EXPECT_EQ(ado.BeginTransaction(other), 1);
        // Writing inside the open transaction keeps the other connection holding its write lock
        // until it commits or rolls back.
        EXPECT_EQ(ado.ExecuteSQL(other, QStringLiteral("UPDATE MISC SET uReserved1 = 1")), 1);
    }
    ~InfoRetryTest() override {
        // ReleasingPrompt may already have committed the transaction, so it is rolled back only
        // while one is still open.
        if (other->TransactionLevel() > 0)
            ado.RoolbackTransaction(other);
    }

    AdoConnectionPtr other;
};

TEST_F(InfoRetryTest, SixtyEightLockedWritesAskTheUserAndNoGivesUp) {
    // Yes leads to one more try, which fails again; No then ends the retry with E_FAIL, so the
    // question is asked twice.
    fakes.prompt.ExpectYesNo(platform::IDYES);
    fakes.prompt.ExpectYesNo(platform::IDNO);
    EXPECT_EQ(db.UpdateTestInfoWithRetry(test), ado::E_FAIL);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList({kConflict, kConflict}));
    EXPECT_EQ(fakes.prompt.Records()[0].kind, platform::PromptKind::YesNo);
}

TEST_F(InfoRetryTest, YesTriesAgainUntilTheWriteGoesThrough) {
    ReleasingPrompt prompt(ado, other);
    // Installs ReleasingPrompt in place of the fake prompt for this scope while keeping the other
    // fake services.
    platform::ScopedServices services(
        {&prompt, &fakes.clock, &fakes.delay, &fakes.progress, &fakes.waitCursor});
    EXPECT_EQ(db.UpdateTestInfoWithRetry(test), 1);
    EXPECT_EQ(prompt.texts, QStringList({kConflict}));
    // The write that followed the single Yes reached the file.
    EXPECT_EQ(Value(path, QStringLiteral("select test_name from INFO")).toString(), "Quiz");
}

TEST_F(WholeTestTest, AnotherFailureEndsTheRetryAtOnce) {
    // A 51-character name overflows its column; that failure is not a lock conflict, so it is
    // reported with one OK box and returned without any retry question.
    test.SetName(QString(51, u'q'));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(db.UpdateTestInfoWithRetry(test), ado::DB_E_DATAOVERFLOW);
    EXPECT_EQ(fakes.prompt.Records().size(), 1u);
}

// --- Schema upgrades ---

TEST_F(TestFileTest, The4XUpgradeAddsThePostbackDateAndMisc) {
    // The file is built without MISC and without INFO's DateTimePostback, the layout the 4.X
    // upgrade starts from.
    database::SchemaBuildOptions older;
    older.omittedTables = {QStringLiteral("MISC")};
    older.omittedColumns = {{QStringLiteral("INFO"), {QStringLiteral("DateTimePostback")}}};
    const QString path = Build(DatabaseKind::Test, QStringLiteral("Old.MDB"), older);
    CMidTestEx db;
    ASSERT_EQ(db.Upgrade4X(path), 1);
    // Running the upgrade on a file that already has both must also succeed.
    ASSERT_EQ(db.Upgrade4X(path), 1); // again: nothing more to add
    // The upgrade adds MISC with one blank row whose uReserved1 is 0.
    EXPECT_EQ(Count(path, QStringLiteral("select * from MISC where uReserved1 = 0")), 1);
    EXPECT_EQ(Count(path, QStringLiteral("select DateTimePostback from INFO")), 1);

    // The upgraded file holds a backup password's hash.
    ASSERT_EQ(db.OpenTestForEditing(path), 1);
    ASSERT_TRUE(db.HasMiscTable());
    CTest test;
    test.SetBackupPassword(QStringLiteral("protect me"));
    EXPECT_EQ(db.WriteBackupStamp(test), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(TestFileTest, UpgradesOfAFileThatCannotBeOpenedSayWhatFailed) {
    CMidTestEx db;
    fakes.prompt.AllowOkBoxes();
    // The upgrade goes on after its first step fails, so both of its messages are expected;
    // AllowOkBoxes lets any number of OK boxes pass.
    EXPECT_NE(db.Upgrade4X(At(QStringLiteral("Missing.MDB"))), 1);
    EXPECT_TRUE(fakes.prompt.Texts().contains(
        QStringLiteral("4.X Upgrade - Error adding new fields to database table.")));
    EXPECT_TRUE(fakes.prompt.Texts().contains(
        QStringLiteral("4.X Upgrade - Error adding a new blank record to database table.")));
    EXPECT_NE(db.Upgrade65AddInfoFields(At(QStringLiteral("Missing.MDB"))), 1);
    EXPECT_TRUE(fakes.prompt.Texts().contains(
        QStringLiteral("6.5 Upgrade - Error adding new fields to database table.")));
}

TEST_F(TestFileTest, The65UpgradeGivesEveryInfoRowNoFurtherSecondaryUsers) {
    database::SchemaBuildOptions older;
    older.omittedColumns = {{QStringLiteral("INFO"),
                             {"same_font", "font_type", "font_size", "secondary2_userid", "secondary3_userid",
                              "secondary4_userid", "secondary5_userid"}}};
    const QString path = Build(DatabaseKind::Test, QStringLiteral("Old.MDB"), older);
    // A second INFO row shows that the upgrade sets the new columns on every row, not only the
    // first.
    Execute(path, QStringLiteral("INSERT INTO INFO (test_name) VALUES ('second row')"));
    CMidTestEx db;
    ASSERT_EQ(db.Upgrade65AddInfoFields(path), 1);
    // Both rows get -1 in all four new secondary-user columns.
    EXPECT_EQ(Count(path, QStringLiteral(
                              "select * from INFO where secondary2_userid = -1 and secondary3_userid = -1 "
                              "and secondary4_userid = -1 and secondary5_userid = -1")),
              2);
    EXPECT_EQ(Count(path, QStringLiteral("select same_font, font_type, font_size from INFO")), 2);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// --- Migration ---

TEST_F(WholeTestTest, UsersAreRemappedInOneStatement) {
    // One primary id and five secondary ids, read back in slot order.
    ASSERT_EQ(db.RemapTestUsers(40, {41, 42, 43, 44, 45}), 1);
    CTest read;
    ASSERT_EQ(db.ReadTestInfo(read), 1);
    EXPECT_EQ(read.GetPrimaryUserId(), 40);
    EXPECT_EQ(read.GetSecondaryUserIds(), (std::array<int, 5>{41, 42, 43, 44, 45}));
}

// A record of the previous installation with that id, carried into the given one.
template <typename List, typename Record>
void AddCarried(List& list, int oldId, Record& carriedInto) {
    auto old = std::make_unique<Record>();
    old->SetId(oldId);
    old->SetCounterpart(&carriedInto);
    list.Add(std::move(old));
}

TEST_F(WholeTestTest, IndexesAreRemappedToTheCarriedRecords) {
    AddEntries(test);
    // A question from bank 9, which has no carried record, must end with bank_index -1;
    // instruction 8 likewise has none.
    auto stray = MakeQuestion(kTrueFalseType, 9, 1, 5);
    test.AddTestQuestion(MakeEntry(*stray), -1);
    test.AddTestQuestion(MakeInstructionEntry(8), -1);
    ASSERT_EQ(db.AddAllTestQuestions(test), 1);
    // Rewriting the matching entry moves its POSTBACK rows behind the others.
    ASSERT_EQ(db.UpdateTestQuestionRecord(*test.GetTestQuestion(2)), 1);

    CItemBank newBank;
    newBank.SetId(20);
    CItemBankArray itemBanks;
    AddCarried(itemBanks, 2, newBank);
    CInstruction newInstruction;
    newInstruction.SetId(14);
    CInstructionArray instructions;
    AddCarried(instructions, 4, newInstruction);

    ASSERT_EQ(db.RemapItemBankAndInstructionIndexes(itemBanks, instructions), 1);
    // Bank 2 carried to 20 covers five question rows: the multiple-choice, the three matching
    // pairs and the essay.
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESTIONS where bank_index = 20")), 5);
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESTIONS where ques_type = 1 and bank_index = -1")),
              1);
    // The two ques_type 0 rows are the instructions: id 4 becomes 14 and id 8, with no carried
    // record, becomes -1.
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESTIONS where ques_type = 0 and ques_index = 14")),
              1);
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESTIONS where ques_type = 0 and ques_index = -1")),
              1);
    // Every POSTBACK row has its own entry's index.
    EXPECT_EQ(
        Count(path, QStringLiteral("select * from POSTBACK p where bank_index <> (select bank_index from "
                                   "QUESTIONS q where q.test_ques_no = p.test_ques_no and q.match_index = "
                                   "p.match_index)")),
        0);
    EXPECT_EQ(Count(path, QStringLiteral("select * from POSTBACK where bank_index = 20")), 4);
    EXPECT_EQ(Count(path, QStringLiteral("select * from POSTBACK where bank_index = -1")), 1);
}

} // namespace
