// A backup test file read back: its questions put back into the user's item banks (made again
// when they are gone), its instructions into the instruction list, and a new test file written.
#include "database/MidTestEx.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Files.h"
#include "platform/InterruptionPoint.h"
#include "platform/Prompt.h"
#include "tests/support/TestFiles.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using system_testing::BankSystemTest;
using system_testing::MainFile;
using system_testing::TestListFile;

// The fake clock is set to this instant in SetUp, so any date the system stamps during a case is
// the same each run.
const QDateTime kMonday(QDate(2024, 3, 4), QTime(9, 30, 0));
const QDateTime kFriday(QDate(2024, 3, 8), QTime(16, 0, 0));

// Pat's test "Midterm" (an instruction, a True-False and a matching question of the item bank
// "Biology") is backed up into a file outside the data folder before each case.
class TestRestoreTest : public BankSystemTest {
protected:
    // Builds the user's bank with a keyword, one objective, a True-False question with a fixed
    // modified date and a matching question (type 3). It also adds an instruction with contents,
    // and a test of all three. The test is loaded, backed up to a file in the temporary folder and
    // closed. Later cases compare the user's current copies against this backup.
    void SetUp() override {
        BankSystemTest::SetUp();
        ASSERT_TRUE(out.isValid());
        fakes.clock.SetNow(kMonday);
        pat = AddUser(QStringLiteral("Pat"));
        biology = AddItemBank(QStringLiteral("Biology"), pat);
        AddKeyword(biology, 1, 1, QStringLiteral("Genetics"));
        cells = AddObjective(biology, QStringLiteral("Cells"));
        nucleus = AddQuestion(biology, cells, 1, QStringLiteral("Nucleus"), [](CQuestion& question) {
            question.SetKeywordIndex(1, 1);
            question.SetText(QStringLiteral("{\\rtf1 The nucleus holds the genes.}"));
            question.SetDateModified(QStringLiteral("03/01/24 08:00:00"));
        });
        pairs = AddQuestion(biology, cells, 3, QStringLiteral("Pairs"));
        directions = AddInstruction(QStringLiteral("Directions"), pat);
        Execute(MainFile(data), QStringLiteral("UPDATE INSTRUCTION SET instruct_contents = ?1"),
                {QStringLiteral("{\\rtf1 Read carefully.}")});
        midterm = AddTest(QStringLiteral("Midterm"), pat,
                          {InstructionEntry(directions, QStringLiteral("Directions")),
                           QuestionEntry(biology, cells, nucleus, QStringLiteral("Nucleus")),
                           QuestionEntry(biology, cells, pairs, QStringLiteral("Pairs"), 3)});
        ASSERT_EQ(LogIn(pat), 1);
        ASSERT_EQ(system->LoadTest(Test(midterm)), 1);
        backup = out.filePath(QStringLiteral("Midterm.bkt"));
        // Generating the backup shows one Ok box, which must be expected or the fake prompt would
        // not answer it.
        fakes.prompt.ExpectOk();
        ASSERT_EQ(system->GenerateBackupTest(Test(midterm), backup), 1);
        ASSERT_EQ(system->CloseTest(Test(midterm)), 1);
        // The instruction as listed now carries the date the backup gave it.
        Execute(MainFile(data), QStringLiteral("UPDATE INSTRUCTION SET date_used = ?1"),
                {Scalar(backup, QStringLiteral("select date_modified from QUESTIONS where ques_type = 0"))});
        // The list is reloaded so the system sees the date just written to the file.
        ASSERT_EQ(system->LoadInstructionList(), 1);
        // From here on, Ok boxes are not accepted by default. The cases that expect error messages
        // turn them back on with AllowOkBoxes().
        fakes.prompt.AllowOkBoxes(false);
    }

    // Closing only an open restore lets the cases call TearDown between rounds to start each one
    // from a closed restore.
    void TearDown() override {
        if (restored.IsOpen())
            system->CloseBackupTestForRestore(restored);
    }

    // Opens the backup and decides every entry's disposition.
    int OpenAndCheck() {
        const int opened = system->OpenBackupTestForRestore(restored, restoredFile, backup);
        // A failed open is returned as is, and CheckRestoredTest runs only on a backup that opened
        // with 1.
        return opened == 1 ? system->CheckRestoredTest(restored) : opened;
    }

    // Linear search by entry name. On a miss it records a failure and returns the first entry so
    // the case can go on, which needs the backup to have at least one entry.
    CTestQuestion& Entry(const QString& name) {
        for (int i = 0; i < restored.GetTestQuestions().GetSize(); ++i)
            if (restored.GetTestQuestions().GetAt(i)->GetName() == name)
                return *restored.GetTestQuestions().GetAt(i);
        ADD_FAILURE() << "no entry " << name.toStdString();
        return *restored.GetTestQuestions().GetAt(0);
    }

    // A new test record of Pat's in his folder, its file not yet made.
    void PrepareNewTest(CTest& test, const QString& name) {
        test.SetName(name);
        test.SetBaseName(name);
        // The path lies in the user's folder, with the file name built from a fixed prefix and the
        // test name. The file itself is written later by WriteRestoredTest.
        test.SetPath(UserFolderOf(pat) + QStringLiteral("T7654321_") + name);
        test.SetPrimaryUserId(pat);
        test.SetIndex(900);
        // Access is computed last, after the primary user is set, since it is computed for that
        // user.
        test.ComputeAccessState(pat);
    }

    void RestoreWhileAnotherWorkstationDeletes(std::string_view point);

    QVariant BankScalar(int bankIndex, const QString& sql, const QVariantList& params = {}) {
        return Scalar(ItemBankFile(bankIndex), sql, params);
    }

    // A temporary folder outside the data folder for the backup and saved copies. It must be
    // valid, and SetUp asserts this first.
    QTemporaryDir out;
    QString backup;
    CTest restored;
    CMidTestEx restoredFile;
    int pat = 0;
    int biology = 0;
    int cells = 0;
    int nucleus = 0;
    int pairs = 0;
    int directions = 0;
    int midterm = 0;
};

// The bank file is copied aside before it is removed, so the rebuilt bank can be compared with the
// original. Removing both the file and the MAIN row, then reloading the list, leaves the system
// with no bank of that name.
TEST_F(TestRestoreTest, ATestWhoseItemBankIsGoneIsRestoredWithANewItemBankOfEqualQuestions) {
    const QString original = out.filePath(QStringLiteral("Biology.MDB"));
    ASSERT_TRUE(QFile::copy(ItemBankFile(biology), original));
    // Joins each question's name, type and modified date in name order. Equal strings mean the
    // same questions with the same dates.
    const QString questions = QStringLiteral(
        "select group_concat(q, '|') from (select ques_name || ':' || ques_type || ':' || date_modified as q "
        "from QUESTIONLINK order by ques_name)");
    const QString texts = QStringLiteral("select group_concat(question, '|') from (select question "
                                         "from TRUEFALSE order by ques_index)");
    ASSERT_TRUE(QFile::remove(ItemBankFile(biology)));
    Execute(MainFile(data), QStringLiteral("DELETE FROM MAIN WHERE bank_index = ?1"), {biology});
    ASSERT_EQ(system->LoadItemBankList(), 1);

    const size_t shown = fakes.prompt.Records().size();
    ASSERT_EQ(OpenAndCheck(), 1);
    // No prompt record is added: with the bank gone there is nothing to compare, so no question is
    // asked.
    EXPECT_EQ(fakes.prompt.Records().size(), shown) << "nothing to ask about: every entry is added";
    EXPECT_TRUE(Entry(QStringLiteral("Nucleus")).IsRestoreAsNew());
    ASSERT_EQ(system->RestoreTestQuestionsToItemBanks(restored), 1);

    // The rebuilt bank is found by name and owner and must sit in the user's folder.
    CItemBank* made = system->GetItemBankList()->FindByNameAndOwner(QStringLiteral("Biology"), pat);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetPath().startsWith(UserFolderOf(pat))) << made->GetPath().toStdString();
    const int madeIndex = made->GetId();
    EXPECT_EQ(BankScalar(madeIndex, questions).toString(), Scalar(original, questions).toString());
    EXPECT_EQ(BankScalar(madeIndex, texts).toString(), Scalar(original, texts).toString());
    EXPECT_EQ(BankScalar(madeIndex, QStringLiteral("select obj_name from OBJECTIVE")).toString(),
              QStringLiteral("Cells"));
    // Both restored questions sit under the one objective, so its question count is 2.
    EXPECT_EQ(BankScalar(madeIndex, QStringLiteral("select num_ques from OBJECTIVE")).toInt(), 2);
    // The keyword the backup names is added to the new item bank's list and used by the question.
    EXPECT_EQ(BankScalar(madeIndex,
                         QStringLiteral("select k.data1 from QUESTIONLINK q join KEYW1 k on k.\"index\" = "
                                        "q.keyword1 where q.ques_name = 'Nucleus'"))
                  .toString(),
              QStringLiteral("Genetics"));
    EXPECT_EQ(Entry(QStringLiteral("Nucleus")).GetItemBankId(), madeIndex) << "the entry refers to the copy";

    CTest copy;
    PrepareNewTest(copy, QStringLiteral("Midterm2"));
    // The restore is closed before the new test file is read. Equal QUESTIONS counts show the copy
    // holds as many entries as the original test.
    ASSERT_EQ(system->WriteRestoredTest(restored, copy), 1);
    system->CloseBackupTestForRestore(restored);
    EXPECT_EQ(Scalar(TestFile(midterm), QStringLiteral("select count(*) from QUESTIONS")).toInt(),
              Scalar(data.FilePath(copy.GetPath()) + QStringLiteral(".MDB"),
                     QStringLiteral("select count(*) from QUESTIONS"))
                  .toInt());
    // The restored test is valid against the new item bank.
    ASSERT_EQ(system->LoadTest(&copy), 1);
    EXPECT_EQ(copy.GetTestQuestions().GetSize(), 3);
    EXPECT_EQ(system->ValidateTest(copy, false), 1);
    EXPECT_EQ(system->ReleaseTest(&copy), 1);
}

// What each difference between the backup and the user's own question or instruction gives.
TEST_F(TestRestoreTest, EachDifferenceGivesItsDispositionAndAsksOnlyWhenTheCopiesDiffer) {
    // Each row makes one change to the user's data, then names the expected question start, the
    // entry to check and the disposition that should result from the answer.
    struct Case {
        const char* name;
        std::function<void()> change; // made to the item bank or list before
        int answer;                   // to the one question expected; 0: none asked
        const char* asked;            // the start of the question
        const char* entry;
        int disposition;
    };
    const std::vector<Case> cases = {
        {"an identical question is replaced without asking", [] {}, 0, "", "Nucleus",
         CTestQuestion::kRestoreReplace},
        {"a question changed since, replaced on Yes",
         [this] {
             Execute(ItemBankFile(biology),
                     QStringLiteral("UPDATE QUESTIONLINK SET date_modified = '03/07/24 10:00:00' WHERE "
                                    "ques_name = 'Nucleus'"));
         },
         platform::IDYES, "The question \"Nucleus\" from the test \"Midterm\"\nhas different modified date",
         "Nucleus", CTestQuestion::kRestoreReplace},
        {"a question changed since, kept on No",
         [this] {
             Execute(ItemBankFile(biology),
                     QStringLiteral("UPDATE QUESTIONLINK SET date_modified = '03/07/24 10:00:00' WHERE "
                                    "ques_name = 'Nucleus'"));
         },
         platform::IDNO, "The question \"Nucleus\"", "Nucleus", CTestQuestion::kRestoreKeepExisting},
        {"a question of another type under the name",
         [this] {
             DeleteQuestionRows(biology, cells, nucleus);
             AddQuestion(biology, cells, 2, QStringLiteral("Nucleus"));
         },
         platform::IDNO,
         "The question \"[TF] Nucleus\" from the test \"Midterm\"\nand the question \"[MC] Nucleus\"",
         "Nucleus", CTestQuestion::kRestoreKeepExisting},
        {"an identical instruction is kept without asking", [] {}, 0, "", "Directions",
         CTestQuestion::kRestoreKeepExisting},
        {"an instruction used since, replaced on Yes",
         [this] {
             Execute(MainFile(data),
                     QStringLiteral("UPDATE INSTRUCTION SET date_used = '03/08/24 16:00:00'"));
         },
         platform::IDYES,
         "The instruction \"Directions\" from the test \"Midterm\"\nhas the last accessed date", "Directions",
         CTestQuestion::kRestoreReplace},
        {"an instruction made public since, kept on No",
         [this] { Execute(MainFile(data), QStringLiteral("UPDATE INSTRUCTION SET public_use = 1")); },
         platform::IDNO, "Although the accessed date of the instruction", "Directions",
         CTestQuestion::kRestoreKeepExisting},
    };
    // Each round closes the previous restore, applies its change and reloads both lists so the
    // check compares against the changed data.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        c.change();
        ASSERT_EQ(system->LoadInstructionList(), 1);
        ASSERT_EQ(system->LoadItemBankList(), 1);
        const size_t before = fakes.prompt.Records().size();
        // The other entries of the backup ask nothing: every case changes one thing only.
        if (c.answer != 0)
            fakes.prompt.ExpectYesNo(c.answer);
        ASSERT_EQ(OpenAndCheck(), 1);
        const auto& records = fakes.prompt.Records();
        // Exactly one question is asked when an answer is set, otherwise none.
        ASSERT_EQ(records.size() - before, c.answer != 0 ? 1u : 0u);
        if (c.answer != 0) {
            EXPECT_TRUE(records.back().text.startsWith(QString::fromUtf8(c.asked)))
                << records.back().text.toStdString();
        }
        EXPECT_EQ(Entry(QString::fromUtf8(c.entry)).GetRestoreDisposition(), c.disposition);
        // The matching question is never touched by any row, so it is replaced without asking
        // every time, like the unchanged True-False question.
        EXPECT_EQ(Entry(QStringLiteral("Pairs")).GetRestoreDisposition(), CTestQuestion::kRestoreReplace);
        // Put the data back for the next case.
        system->CloseBackupTestForRestore(restored);
        ASSERT_EQ(system->CloseItemBank(system->GetOpenItemBank()), 1);
        Execute(
            ItemBankFile(biology),
            QStringLiteral("UPDATE QUESTIONLINK SET date_modified = '03/01/24 08:00:00' WHERE ques_name = "
                           "'Nucleus'"));
        Execute(MainFile(data), QStringLiteral("UPDATE INSTRUCTION SET public_use = 0, date_used = ?1"),
                {Scalar(backup, QStringLiteral("select date_modified from QUESTIONS where ques_type = 0"))});
        // The type row replaced the True-False question with a Multiple-Choice one. It is deleted
        // and a type 1 question is added again with the backup's date, and nucleus takes its new
        // index for the following rows.
        if (QString::fromUtf8(c.name).contains(QStringLiteral("another type"))) {
            Execute(ItemBankFile(biology),
                    QStringLiteral("DELETE FROM QUESTIONLINK WHERE ques_name = 'Nucleus'"));
            nucleus = AddQuestion(biology, cells, 1, QStringLiteral("Nucleus"), [](CQuestion& question) {
                question.SetDateModified(QStringLiteral("03/01/24 08:00:00"));
            });
        }
    }
}

// The bank's copy gets a later date and new text, so both rounds ask. No runs first and changes
// nothing on disk, so the Yes round finds the same difference.
TEST_F(TestRestoreTest, AnsweringNoKeepsTheItemBankQuestionAndYesPutsTheBackupsCopyInItsPlace) {
    const QString later = QStringLiteral("03/07/24 10:00:00");
    const QString changedText = QStringLiteral("{\\rtf1 Changed since.}");
    Execute(ItemBankFile(biology),
            QStringLiteral("UPDATE QUESTIONLINK SET date_modified = ?1 WHERE ques_name = 'Nucleus'"),
            {later});
    Execute(ItemBankFile(biology), QStringLiteral("UPDATE TRUEFALSE SET question = ?1"), {changedText});
    for (const int answer : {platform::IDNO, platform::IDYES}) {
        SCOPED_TRACE(answer == platform::IDNO ? "No" : "Yes");
        TearDown();
        fakes.prompt.ExpectYesNo(answer);
        ASSERT_EQ(OpenAndCheck(), 1);
        ASSERT_EQ(system->RestoreTestQuestionsToItemBanks(restored), 1);
        // The question keeps its id either way; only one question has the name.
        EXPECT_EQ(BankScalar(biology, QStringLiteral("select count(*) from QUESTIONLINK where ques_name = "
                                                     "'Nucleus'"))
                      .toInt(),
                  1);
        EXPECT_EQ(BankScalar(biology, QStringLiteral("select ques_index from QUESTIONLINK where ques_name = "
                                                     "'Nucleus'"))
                      .toInt(),
                  nucleus);
        // The entry keeps pointing at the same question index in both rounds.
        EXPECT_EQ(Entry(QStringLiteral("Nucleus")).GetQuestionIndex(), nucleus);
        const QString text = BankScalar(biology, QStringLiteral("select question from TRUEFALSE")).toString();
        if (answer == platform::IDNO)
            EXPECT_EQ(text, changedText);
        else
            EXPECT_EQ(text, QStringLiteral("{\\rtf1 The nucleus holds the genes.}"));
    }
}

TEST_F(TestRestoreTest, AReplaceWhoseAddFailsLeavesTheOldQuestion) {
    Execute(ItemBankFile(biology),
            QStringLiteral("UPDATE QUESTIONLINK SET date_modified = '03/07/24 10:00:00' WHERE ques_name = "
                           "'Nucleus'"));
    // A snapshot of every question's index, name and date, compared after the failed replace.
    const QString before =
        BankScalar(biology, QStringLiteral("select group_concat(ques_index || ques_name || "
                                           "date_modified) from QUESTIONLINK"))
            .toString();
    // The trigger aborts any insert into TRUEFALSE, so the add half of the replace fails after Yes
    // was answered.
    Execute(ItemBankFile(biology), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TRUEFALSE BEGIN "
                                                  "SELECT RAISE(ABORT, 'refused'); END"));
    fakes.prompt.ExpectYesNo(platform::IDYES);
    ASSERT_EQ(OpenAndCheck(), 1);
    // The failure shows an error box, which must be accepted.
    fakes.prompt.AllowOkBoxes();
    const int status = system->RestoreTestQuestionsToItemBanks(restored);
    EXPECT_NE(status, 1) << "a failed add is never reported as success";
    EXPECT_TRUE(fakes.prompt.Texts().join(u'\n').contains(
        QStringLiteral("Error adding replacing question \"Nucleus\" in item bank database.")));
    EXPECT_EQ(
        BankScalar(biology, QStringLiteral("select group_concat(ques_index || ques_name || date_modified) "
                                           "from QUESTIONLINK"))
            .toString(),
        before);
    // The old True-False row is still there: the replace did not remove it before the add failed.
    EXPECT_EQ(BankScalar(biology, QStringLiteral("select count(*) from TRUEFALSE")).toInt(), 1);
    // The instruction before it was restored and stays.
    EXPECT_EQ(Scalar(MainFile(data), QStringLiteral("select count(*) from INSTRUCTION")).toInt(), 1);
}

TEST_F(TestRestoreTest, AnEntryThatFailsAfterItsObjectiveWasMadeLeavesTheObjectiveCountsAsTheyWere) {
    // The item bank's objective is now "Tissues": restoring the entries of "Cells" makes that
    // objective first, and the True-False add that follows is refused.
    Execute(ItemBankFile(biology), QStringLiteral("UPDATE OBJECTIVE SET obj_name = 'Tissues'"));
    Execute(ItemBankFile(biology), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TRUEFALSE BEGIN "
                                                  "SELECT RAISE(ABORT, 'refused'); END"));
    // Three objective counts: the main list's, the bank's own info row and the real OBJECTIVE row
    // count. A half-done restore would leave them unequal or changed.
    const auto counts = [this] {
        return QStringList{Scalar(MainFile(data),
                                  QStringLiteral("select bank_num_objs from MAIN where bank_index = ?1"),
                                  {biology})
                               .toString(),
                           BankScalar(biology, QStringLiteral("select bank_num_objs from IBINFO")).toString(),
                           BankScalar(biology, QStringLiteral("select count(*) from OBJECTIVE")).toString()};
    };
    const QStringList before = counts();
    ASSERT_EQ(OpenAndCheck(), 1);
    fakes.prompt.AllowOkBoxes();
    EXPECT_NE(system->RestoreTestQuestionsToItemBanks(restored), 1);
    EXPECT_EQ(counts(), before);
    // The in-memory bank's count must also match the main list's count from before.
    EXPECT_EQ(system->FindItemBankByIndex(biology)->GetObjectiveCount(), before.front().toInt());
}

// The questions are restored first, so only writing the test file can fail. The old file's bytes
// and the folder's file count are taken as the baseline every failed write must leave.
TEST_F(TestRestoreTest, AReplacedTestFileIsSwappedInOnlyWhenComplete) {
    ASSERT_EQ(OpenAndCheck(), 1);
    ASSERT_EQ(system->RestoreTestQuestionsToItemBanks(restored), 1);
    CTest* existing = Test(midterm);
    const QString file = TestFile(midterm);
    const QByteArray before = testing_support::ReadFileBytes(file);
    const QString folder = QFileInfo(file).absolutePath();
    const auto filesInFolder = [&] { return QDir(folder).entryList(QDir::Files).size(); };
    const auto files = filesInFolder();
    fakes.prompt.AllowOkBoxes();

    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        const char* told; // the start of the last message
    };
    // The template is saved outside the data folder so each breaking case can be undone.
    const QString templateFile = data.FilePath(QStringLiteral("TemplateTest.MDB"));
    const QString savedTemplate = out.filePath(QStringLiteral("template.MDB"));
    ASSERT_TRUE(QFile::copy(templateFile, savedTemplate));
    std::unique_ptr<platform::FileOpenMark> held;
    const std::vector<Case> cases = {
        {"entries refused midway",
         [&] {
             // The trigger lets the first QUESTIONS insert through and refuses the next, so the
             // write fails with entries partly copied.
             Execute(templateFile, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON QUESTIONS WHEN "
                                                  "(SELECT COUNT(*) FROM QUESTIONS) > 0 BEGIN SELECT "
                                                  "RAISE(ABORT, 'refused'); END"));
         },
         [&] {
             QFile::remove(templateFile);
             QFile::copy(savedTemplate, templateFile);
         },
         "Error saving test questions to test database."},
        {"no template", [&] { QFile::remove(templateFile); },
         [&] { QFile::copy(savedTemplate, templateFile); }, "Source file"},
        {"the test open at another workstation",
         [&] { held = std::make_unique<platform::FileOpenMark>(file); }, [&] { held.reset(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        EXPECT_NE(system->WriteRestoredTest(restored, *existing), 1);
        EXPECT_TRUE(LastBox().startsWith(QString::fromUtf8(c.told))) << LastBox().toStdString();
        c.mendIt();
        // After each failure the old file is byte for byte the same and no temporary or partial
        // file is left in the folder.
        EXPECT_EQ(testing_support::ReadFileBytes(file), before) << "the old test file is untouched";
        EXPECT_EQ(filesInFolder(), files) << "no file is left beside it";
    }

    // With every break mended, the same write succeeds. It changes the file and leaves the
    // folder's file count as before.
    ASSERT_EQ(system->WriteRestoredTest(restored, *existing), 1)
        << fakes.prompt.Texts().join(u'\n').toStdString();
    EXPECT_NE(testing_support::ReadFileBytes(file), before);
    EXPECT_EQ(filesInFolder(), files);
    // The True-False question reached the new file once.
    EXPECT_EQ(Scalar(file, QStringLiteral("select count(*) from QUESTIONS where ques_type = 1")).toInt(), 1);
}

// The restore over Midterm while another workstation deletes it (the Delete Test command: the
// file, then the row) at the point given: the restore reports failure and leaves no file without
// a row.
void TestRestoreTest::RestoreWhileAnotherWorkstationDeletes(std::string_view point) {
    ASSERT_EQ(OpenAndCheck(), 1);
    ASSERT_EQ(system->RestoreTestQuestionsToItemBanks(restored), 1);
    const QString file = TestFile(midterm);
    // The folder's files other than the test file. After the race the folder must hold exactly
    // these.
    const QString folder = QFileInfo(file).absolutePath();
    QStringList remaining = QDir(folder).entryList(QDir::Files);
    remaining.removeOne(QFileInfo(file).fileName());
    fakes.prompt.AllowOkBoxes();
    // The index is copied into a local for the hook to use.
    const int midtermIndex = midterm;
    const QString testList = TestListFile(data);
    // The hook fires at every named point the write passes. Only at the chosen point does it
    // remove the file, unless it is open, and remove the test's list row, as the other workstation
    // would.
    platform::InterruptionHook previous = platform::SetInterruptionHook([&](std::string_view reached) {
        if (reached != point)
            return;
        EXPECT_EQ(platform::RemoveFileUnlessOpen(file), platform::FileError::None);
        Execute(testList, QStringLiteral("DELETE FROM TESTLIST WHERE test_index = ?1"), {midtermIndex});
    });
    const int status = system->WriteRestoredTest(restored, *Test(midterm));
    // The previous hook is put back right after the write, so later code is not interrupted.
    platform::SetInterruptionHook(std::move(previous));

    EXPECT_EQ(status, CBankSystem::kRestoredTestNotSwapped);
    EXPECT_TRUE(LastBox().startsWith(
        QStringLiteral("The test \"Midterm\" was deleted at another workstation while it was restored.")))
        << LastBox().toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), remaining) << "no file without a row is left";
}

// Deleted after the new file is built but before it replaces the old one.
TEST_F(TestRestoreTest, ATestDeletedAtAnotherWorkstationBeforeItsFileIsReplacedIsNotMadeAgain) {
    RestoreWhileAnotherWorkstationDeletes("restored-test-built");
}

// Deleted while the new file replaces the old one.
TEST_F(TestRestoreTest, ATestDeletedAtAnotherWorkstationAsItsFileIsReplacedLeavesNoFile) {
    RestoreWhileAnotherWorkstationDeletes("restored-test-swapped");
}

TEST_F(TestRestoreTest, ABackupFileThatCannotBeWrittenIsRefusedUpFront) {
    // The check is static and needs no login. The existing backup file passes with 1.
    EXPECT_EQ(CBankSystem::CheckBackupFileWritable(backup), 1);
    const QString missing = out.filePath(QStringLiteral("missing.bkt"));
    const QString folder = out.filePath(QStringLiteral("folder.bkt"));
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("folder.bkt")));
    // A path that does not exist and a folder named like a backup are both refused with the same
    // status and message.
    for (const QString& path : {missing, folder}) {
        SCOPED_TRACE(path.toStdString());
        fakes.prompt.ExpectOk();
        EXPECT_EQ(CBankSystem::CheckBackupFileWritable(path), CBankSystem::kBackupFileReadOnly);
        EXPECT_TRUE(LastBox().startsWith(QStringLiteral("The backup file %1 cannot be written.").arg(path)))
            << LastBox().toStdString();
    }
    EXPECT_FALSE(QFile::exists(missing)) << "the check makes no file";
}

// "biology" differs from the user's "Biology" only in case and is still refused. The out parameter
// stays null and the message names the requested spelling.
TEST_F(TestRestoreTest, ANewItemBankNameTheUserHasIsRefused) {
    CItemBank* created = nullptr;
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->CreateItemBankForRestore(QStringLiteral("biology"), created),
              CBankSystem::kRestoreNameInUse);
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(LastBox(),
              QStringLiteral("Error creating new item bank because the item bank name\n\"biology\" is "
                             "already in use.\n"));
}

} // namespace
