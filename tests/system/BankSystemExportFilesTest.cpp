// Files written for the user outside the data folder: online tests, backup tests and instruction
// backups, and the instructions brought back from such a backup.
#include "model/PasswordHash.h"
#include "model/RecordLists.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/DateText.h"
#include "platform/Prompt.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using platform::PromptKind;
using system_testing::BankSystemTest;
using system_testing::MainFile;

// Fixed moment given to the fake clock in SetUp, so any date a run writes, such as the backup's
// own date or a question record's creation date, comes from a known time rather than the real
// clock.
const QDateTime kMonday(QDate(2024, 3, 4), QTime(9, 30, 0));

// Returns an empty array when the file cannot be opened, so a missing file simply compares unequal
// to any non-empty expected content.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pat is logged in with an item bank of three questions, two instructions and a test of an
// instruction, a True-False and a matching question (two pairs).
class ExportFilesTest : public BankSystemTest {
protected:
    // The order matters: the base SetUp supplies data, fakes and system; the output folder must
    // exist before any OutPath is built. LogIn and LoadTest must both return 1, so every case
    // starts with Pat logged in and Midterm open and read. The progress texts from that load are
    // cleared, so a case's checks see only the texts its own run produced.
    void SetUp() override {
        BankSystemTest::SetUp();
        ASSERT_TRUE(out.isValid());
        fakes.clock.SetNow(kMonday);
        pat = AddUser(QStringLiteral("Pat"));
        lee = AddUser(QStringLiteral("Lee"));
        biology = AddItemBank(QStringLiteral("Biology"), pat);
        cells = AddObjective(biology, QStringLiteral("Cells"));
        nucleus = AddQuestion(biology, cells, 1, QStringLiteral("Nucleus"));
        pairs = AddQuestion(biology, cells, 3, QStringLiteral("Pairs"));
        // Lee fills the first of five secondary-user slots, and -1 marks an empty slot, the same
        // value the restore cases expect when no account matches.
        directions = AddInstruction(QStringLiteral("Directions"), pat, {lee, -1, -1, -1, -1});
        // The statement has no WHERE clause, so it changes every instruction row. Only Directions
        // exists at this point, so only its contents become the RTF text that the online and
        // backup files are compared against.
        Execute(MainFile(data), QStringLiteral("UPDATE INSTRUCTION SET instruct_contents = ?1"),
                {QStringLiteral("{\\rtf1 Read carefully.}")});
        // Entry order is instruction, Nucleus, Pairs, so GetAt(1) in the backup case is the
        // Nucleus entry.
        midterm = AddTest(QStringLiteral("Midterm"), pat,
                          {InstructionEntry(directions, QStringLiteral("Directions")),
                           QuestionEntry(biology, cells, nucleus, QStringLiteral("Nucleus")),
                           QuestionEntry(biology, cells, pairs, QStringLiteral("Pairs"), 3)},
                          system_testing::kNoSecondaryUsers, 1);
        ASSERT_EQ(LogIn(pat), 1);
        ASSERT_EQ(system->LoadTest(Test(midterm)), 1);
        fakes.progress.texts.clear();
    }

    // The temporary folder is removed together with the fixture, so nothing a case writes outlives
    // it.
    QString OutPath(const QString& name) const { return out.filePath(name); }

    QTemporaryDir out;
    int pat = 0;
    int lee = 0;
    int biology = 0;
    int cells = 0;
    int nucleus = 0;
    int pairs = 0;
    int directions = 0;
    int midterm = 0;
};

// --- Online-test file ----------------------------------------------------------------------------

TEST_F(ExportFilesTest, AnOnlineTestCarriesEveryQuestionAndTheInstructionsText) {
    // Queues the one OK box, the completion message that LastBox reads afterwards.
    fakes.prompt.ExpectOk();
    // The name is passed without an extension, and the file is looked for under the same name with
    // .TOL added.
    ASSERT_EQ(system->GenerateOnlineTest(Test(midterm), OutPath(QStringLiteral("Midterm"))), 1);
    const QString file = OutPath(QStringLiteral("Midterm.TOL"));
    EXPECT_EQ(LastBox(), QStringLiteral("Online Test %1 is generated.").arg(file));
    EXPECT_FALSE(fakes.progress.visible) << "the progress window is closed before the message";
    // The instruction's text goes into the file as a QUESTIONS row of type 0.
    EXPECT_EQ(
        Scalar(file, QStringLiteral("select ques_contents from QUESTIONS where ques_type = 0")).toString(),
        QStringLiteral("{\\rtf1 Read carefully.}"));
    // The True-False answers, and the matching question's answers and stimuli; nothing for the
    // instruction.
    EXPECT_EQ(Scalar(file, QStringLiteral("select count(*) from QUESCONTENTS")).toInt(), 3);
    // Counts the rows whose bank index differs from Biology's; zero means every answer row is
    // tagged with the item bank it came from.
    EXPECT_EQ(
        Scalar(file, QStringLiteral("select count(*) from QUESCONTENTS where bank_index <> ?1"), {biology})
            .toInt(),
        0);
    // Three distinct numbers, one for each entry including the instruction.
    EXPECT_EQ(Scalar(file, QStringLiteral("select count(distinct test_ques_no) from QUESTIONS")).toInt(), 3);
    EXPECT_GE(Scalar(file, QStringLiteral("select count(*) from POSTBACK")).toInt(), 2);
    // The running number counts the matching question's pairs.
    EXPECT_TRUE(fakes.progress.texts.contains(QStringLiteral("Validating Question 1 - \"Nucleus\"...")));
    EXPECT_TRUE(fakes.progress.texts.contains(QStringLiteral("Validating Question 2 - 3 \"Pairs\"...")));
}

TEST_F(ExportFilesTest, DecliningTheOverwriteKeepsTheExistingOnlineTest) {
    // The earlier file is written inside its own block, so QFile closes it before the run looks at
    // it.
    const QString file = OutPath(QStringLiteral("Midterm.TOL"));
    {
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("earlier");
    }
    // Answers the overwrite question No; status 2 is then returned and the file keeps its bytes.
    fakes.prompt.ExpectYesNo(platform::IDNO);
    EXPECT_EQ(system->GenerateOnlineTest(Test(midterm), OutPath(QStringLiteral("Midterm"))), 2);
    EXPECT_EQ(
        fakes.prompt.Records().front().text,
        QStringLiteral("Online test %1 is already generated.\nDo you want to overwrite the Online test?")
            .arg(file));
    EXPECT_EQ(ReadAll(file), QByteArray("earlier"));
}

TEST_F(ExportFilesTest, AChosenNameThatClimbsOutOfItsFolderIsRefused) {
    // The inner folder must exist so that each refusal rests on the shape of the name rather than
    // on a missing folder.
    QDir(out.path()).mkdir(QStringLiteral("inner"));
    // The three names are one that climbs above the output folder, one that ends in a separator
    // and so names a folder, and one that resolves back to the output folder itself. Each must be
    // refused with 99103 by both prepare calls.
    for (const QString& path :
         {out.filePath(QStringLiteral("inner/../../Escaped")), out.filePath(QStringLiteral("inner/")),
          out.filePath(QStringLiteral("inner/.."))}) {
        SCOPED_TRACE(path.toStdString());
        fakes.prompt.ExpectOk();
        EXPECT_EQ(system->PrepareOnlineTestFile(path), 99103);
        EXPECT_TRUE(LastBox().startsWith(QStringLiteral("The file name"))) << LastBox().toStdString();
        // Each prepare call shows its own box, so a second OK is queued for the backup variant.
        fakes.prompt.ExpectOk();
        EXPECT_EQ(system->PrepareBackupTestFile(path), 99103);
    }
    // Checks the parent of the output folder, which is where the climbing name would have landed.
    EXPECT_FALSE(QFile::exists(QFileInfo(out.path()).dir().filePath(QStringLiteral("Escaped.TOL"))));
}

TEST_F(ExportFilesTest, AnInstructionDeletedMeanwhileStopsTheOnlineTest) {
    // The row is deleted after SetUp loaded the test, so the loaded test still lists the
    // instruction that the main database no longer holds.
    DeleteInstructionRow(directions);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->GenerateOnlineTest(Test(midterm), OutPath(QStringLiteral("Midterm"))), 7026);
    EXPECT_TRUE(LastBox().startsWith(QStringLiteral("Error retrieving instruction from main database.")));
}

// --- Backup test file ----------------------------------------------------------------------------

TEST_F(ExportFilesTest, ABackupTestCarriesTheWholeTestWithItsBackupStamp) {
    CTest* test = Test(midterm);
    // The password is set before generation; the file is later checked for its hash, not the plain
    // text.
    test->SetBackupPassword(QStringLiteral("Secret"));
    fakes.prompt.ExpectOk();
    ASSERT_EQ(system->GenerateBackupTest(test, OutPath(QStringLiteral("Mid.BKT"))), 1);
    const QString file = OutPath(QStringLiteral("Mid.BKT"));
    EXPECT_EQ(LastBox(), QStringLiteral("Backup Test %1 is generated.").arg(file));
    // The given name already ends in .BKT in upper case, and no lower-case .bkt is appended to it.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".bkt"))) << "no second extension";

    // The backup records the owner by login name rather than by user id.
    EXPECT_EQ(Scalar(file, QStringLiteral("select primary_loginName from INFO")).toString(),
              QStringLiteral("Pat"));
    const QString stored = Scalar(file, QStringLiteral("select csPassword from MISC")).toString();
    EXPECT_TRUE(password::IsPasswordHash(stored)) << "the password is kept only as its hash";
    EXPECT_TRUE(password::CheckPassword(QStringLiteral("Secret"), stored));
    EXPECT_FALSE(Scalar(TestFile(midterm), QStringLiteral("select csDateLastDuplicated from MISC")).isNull())
        << "the test's own file records the backup";
    EXPECT_EQ(Scalar(file, QStringLiteral("select count(*) from QUESCONTENTS")).toInt(), 3);
    EXPECT_GE(Scalar(file, QStringLiteral("select count(*) from COMMON")).toInt(), 2);

    // The instruction travels as a question record; without a date used it takes the time of the
    // backup, and the instruction itself stays as it was.
    EXPECT_EQ(Scalar(file, QStringLiteral("select ques_name from QUESTIONS where ques_type = 0")).toString(),
              QStringLiteral("Directions"));
    // The instruction's first secondary user, Lee, travels by name in ques_reference.
    EXPECT_EQ(
        Scalar(file, QStringLiteral("select ques_reference from QUESTIONS where ques_type = 0")).toString(),
        QStringLiteral("Lee"));
    EXPECT_FALSE(
        Scalar(file, QStringLiteral("select date_created from QUESTIONS where ques_type = 0")).isNull());
    EXPECT_TRUE(Scalar(MainFile(data), QStringLiteral("select date_used from INSTRUCTION")).isNull());
    // After the backup, the Nucleus entry carries the name of the item bank its question came
    // from.
    EXPECT_EQ(test->GetTestQuestions().GetAt(1)->GetImportItemBankName(), QStringLiteral("Biology"));
}

TEST_F(ExportFilesTest, ATestThatFailsValidationMakesNoBackup) {
    // Removing Nucleus from the item bank makes validation of the loaded test fail. AllowOkBoxes
    // accepts however many OK boxes the failure shows.
    DeleteQuestionRows(biology, cells, nucleus);
    fakes.prompt.AllowOkBoxes();
    EXPECT_EQ(system->GenerateBackupTest(Test(midterm), OutPath(QStringLiteral("Mid"))), 7019);
    EXPECT_EQ(LastBox(), QStringLiteral("This test is corrupted. Please verify and try again."));
    // The name was given without an extension; this checks the lower-case .bkt name for it.
    EXPECT_FALSE(QFile::exists(OutPath(QStringLiteral("Mid.bkt"))));
}

// --- Instruction backup and restore --------------------------------------------------------------

class InstructionBackupTest : public ExportFilesTest {
protected:
    // Rules belongs to Pat with no secondary users, and Lee's notes belongs to Lee with Pat as a
    // secondary user. Pat therefore owns exactly two instructions. The backup file starts as a
    // copy of the template, which holds no instruction rows, as the abort case's count of one
    // shows.
    void SetUp() override {
        ExportFilesTest::SetUp();
        rules = AddInstruction(QStringLiteral("Rules"), pat);
        AddInstruction(QStringLiteral("Lee's notes"), lee, {pat, -1, -1, -1, -1});
        backup = OutPath(QStringLiteral("mine.BKI"));
        ASSERT_TRUE(QFile::copy(data.FilePath(QStringLiteral("TemplateInstructionBank.MDB")), backup));
    }

    // An instruction row written into the backup file as another installation left it.
    void AddBackupRow(int index, const QString& name, const QString& firstSecondaryName) {
        // The fixed owner ids 77 and 78 let a replace show whether the row kept its owner.
        // csReserved carries the first secondary user's name, which restore matches against the
        // accounts here.
        Execute(
            backup,
            QStringLiteral("INSERT INTO INSTRUCTION (instruct_name, instruct_contents, instruct_index, "
                           "primary_userid, secondary_userid, public_use, uMaskMode, csReserved, uReserved1, "
                           "uReserved2) VALUES (?1, 'from backup', ?2, 77, 78, 0, 0, ?3, 0, 0)"),
            {name, index, firstSecondaryName});
    }
    // The column is spliced into the SQL and the name is bound. The result is a null QVariant when
    // no row has that name, which the abort case uses to detect absence.
    QVariant MainInstruction(const QString& name, const QString& column) {
        return Scalar(MainFile(data),
                      QStringLiteral("select %1 from INSTRUCTION where instruct_name = ?1").arg(column),
                      {name});
    }
    int Backup() {
        // The user list lets the run turn secondary-user ids into names for the backup file.
        return system->BackupInstructions(MainFile(data), backup, UserRecord(pat), system->GetUserList());
    }
    int Restore() {
        return system->RestoreInstructions(backup, MainFile(data), UserRecord(pat), system->GetUserList());
    }

    int rules = 0;
    QString backup;
};

// Lee's notes is left out even though Pat is one of its secondary users; only rows Pat owns are
// copied.
TEST_F(InstructionBackupTest, OnlyTheUsersOwnInstructionsAreBackedUpWithSecondaryUsersByName) {
    fakes.prompt.ExpectOk();
    ASSERT_EQ(Backup(), 1);
    EXPECT_EQ(LastBox(), QStringLiteral("Instruction backup is complete.\nTotal instructions backup: 2\n"));
    EXPECT_EQ(Scalar(backup, QStringLiteral("select count(*) from INSTRUCTION")).toInt(), 2);
    EXPECT_EQ(Scalar(backup,
                     QStringLiteral("select csReserved from INSTRUCTION where instruct_name = 'Directions'"))
                  .toString(),
              QStringLiteral("Lee"));
}

TEST_F(InstructionBackupTest, ReplacingAskedAgainAfterACancelTakenBackIsNotCounted) {
    // The backup file already holds Directions, so the run asks whether to replace it.
    AddBackupRow(40, QStringLiteral("Directions"), QString());
    // The prompt sequence is: Cancel on the replace question, No on the follow-up that takes the
    // cancel back, Yes when the replace question is asked again, then the completion OK.
    fakes.prompt.Expect(PromptKind::YesNoCancel, platform::IDCANCEL);
    fakes.prompt.ExpectYesNo(platform::IDNO);
    fakes.prompt.Expect(PromptKind::YesNoCancel, platform::IDYES);
    fakes.prompt.ExpectOk();
    ASSERT_EQ(Backup(), 1);
    EXPECT_EQ(LastBox(), QStringLiteral("Instruction backup is complete.\nTotal instructions backup: 1\n"));
    // The row keeps its index 40 and takes the main database's contents.
    EXPECT_EQ(
        Scalar(backup, QStringLiteral("select instruct_contents from INSTRUCTION where instruct_index = 40"))
            .toString(),
        QStringLiteral("{\\rtf1 Read carefully.}"));
    EXPECT_EQ(
        Scalar(backup, QStringLiteral("select primary_userid from INSTRUCTION where instruct_index = 40"))
            .toInt(),
        77)
        << "the replaced row keeps its owner";
}

TEST_F(InstructionBackupTest, AbortingBeforeWritingLeavesTheBackupUntouched) {
    AddBackupRow(40, QStringLiteral("Directions"), QString());
    fakes.prompt.Expect(PromptKind::YesNoCancel, platform::IDCANCEL);
    // Yes on the follow-up confirms the cancel. The run returns 2, and the backup keeps only the
    // row it started with, so Rules is not added either.
    fakes.prompt.ExpectYesNo(platform::IDYES);
    EXPECT_EQ(Backup(), 2);
    EXPECT_EQ(Scalar(backup, QStringLiteral("select count(*) from INSTRUCTION")).toInt(), 1);
}

TEST_F(InstructionBackupTest, ASecondaryUserWithoutAnAccountStopsTheBackup) {
    // 999 is an id given to no user in SetUp; the box names the slot number and the instruction.
    Execute(MainFile(data),
            QStringLiteral("UPDATE INSTRUCTION SET secondary3_userid = 999 WHERE instruct_index = ?1"),
            {rules});
    fakes.prompt.ExpectOk();
    EXPECT_EQ(Backup(), 9542);
    EXPECT_EQ(LastBox(),
              QStringLiteral("Error retrieving secondary user #3 information for instruction Rules.\nPlease "
                             "verify and try again."));
}

// Each call names the main database or the template as the file to write. Each returns 0 after one
// box, and the main database keeps its three instructions.
TEST_F(InstructionBackupTest, TheMainDatabaseIsNeverTheBackupFile) {
    fakes.prompt.ExpectOk();
    EXPECT_EQ(
        system->BackupInstructions(MainFile(data), MainFile(data), UserRecord(pat), system->GetUserList()),
        0);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->BackupInstructions(MainFile(data),
                                         data.FilePath(QStringLiteral("TemplateInstructionBank.MDB")),
                                         UserRecord(pat), system->GetUserList()),
              0);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(
        system->RestoreInstructions(MainFile(data), MainFile(data), UserRecord(pat), system->GetUserList()),
        0);
    EXPECT_EQ(Scalar(MainFile(data), QStringLiteral("select count(*) from INSTRUCTION")).toInt(), 3);
}

TEST_F(InstructionBackupTest, YesToAllReplacesEverySameNamedInstructionAndMatchesUsersByName) {
    // "lee" in lower case still matches Lee, so the name match ignores case. Rules has no name,
    // and Fresh names no account here.
    AddBackupRow(40, QStringLiteral("Directions"), QStringLiteral("lee"));
    AddBackupRow(41, QStringLiteral("Rules"), QString());
    AddBackupRow(42, QStringLiteral("Fresh"), QStringLiteral("Nobody here"));
    // A single Yes-to-all answer covers both same-named rows, so only one question is queued.
    fakes.prompt.Expect(PromptKind::YesYesToAllNoCancel, platform::IDYESTOALL);
    fakes.prompt.ExpectOk();
    ASSERT_EQ(Restore(), 1);
    EXPECT_EQ(LastBox(),
              QStringLiteral("Instruction restore is complete.\nTotal instructions restored: 2\nTotal new "
                             "instructions added: 1\n"));
    // A replaced instruction keeps its main-database index, not the backup's 40.
    EXPECT_EQ(MainInstruction(QStringLiteral("Directions"), QStringLiteral("instruct_index")).toInt(),
              directions);
    EXPECT_EQ(MainInstruction(QStringLiteral("Directions"), QStringLiteral("instruct_contents")).toString(),
              QStringLiteral("from backup"));
    EXPECT_EQ(MainInstruction(QStringLiteral("Directions"), QStringLiteral("secondary_userid")).toInt(), lee);
    EXPECT_EQ(MainInstruction(QStringLiteral("Rules"), QStringLiteral("secondary_userid")).toInt(), -1);
    // A new instruction is owned by the restoring user, Pat, rather than the backup's owner id 77.
    EXPECT_EQ(MainInstruction(QStringLiteral("Fresh"), QStringLiteral("primary_userid")).toInt(), pat);
    EXPECT_EQ(MainInstruction(QStringLiteral("Fresh"), QStringLiteral("secondary_userid")).toInt(), -1)
        << "a name without an account here leaves the slot empty";
}

TEST_F(InstructionBackupTest, RestoreAnswersDecideEachInstruction) {
    AddBackupRow(40, QStringLiteral("Directions"), QString());
    AddBackupRow(41, QStringLiteral("Rules"), QString());
    // No keeps Directions; Cancel taken back, then Yes replaces Rules.
    fakes.prompt.Expect(PromptKind::YesYesToAllNoCancel, platform::IDNO);
    fakes.prompt.Expect(PromptKind::YesYesToAllNoCancel, platform::IDCANCEL);
    fakes.prompt.ExpectYesNo(platform::IDNO);
    fakes.prompt.Expect(PromptKind::YesYesToAllNoCancel, platform::IDYES);
    fakes.prompt.ExpectOk();
    ASSERT_EQ(Restore(), 1);
    EXPECT_EQ(LastBox(),
              QStringLiteral("Instruction restore is complete.\nTotal instructions restored: 1\n"));
    // No leaves Directions with its RTF contents, while Rules takes the backup's.
    EXPECT_EQ(MainInstruction(QStringLiteral("Directions"), QStringLiteral("instruct_contents")).toString(),
              QStringLiteral("{\\rtf1 Read carefully.}"));
    EXPECT_EQ(MainInstruction(QStringLiteral("Rules"), QStringLiteral("instruct_contents")).toString(),
              QStringLiteral("from backup"));
}

TEST_F(InstructionBackupTest, AFailedWriteNamesTheInstructionAndTheFileWritten) {
    // Each case empties the backup's instruction table, adds a row when the run must replace
    // rather than add, and puts a trigger that aborts the refused statement into the file being
    // written. The trigger is dropped at the end of the case, so the next case writes normally.
    struct Case {
        const char* what;
        bool restore;
        // A row of the backup file before the run: an instruction the run replaces.
        const char* inBackup;
        // The statement the written file refuses.
        const char* refused;
        QString box;
    } cases[] = {
        {"backup adds", false, nullptr, "INSERT",
         "Error adding instruction \"Directions\" to the target database file\n" + backup +
             ".\nPlease verify and try again."},
        {"backup replaces", false, "Directions", "UPDATE",
         "Error updating instruction \"Directions\" to the target database file\n" + backup +
             ".\nPlease verify and try again."},
        {"restore adds", true, "Fresh", "INSERT",
         "Error adding instruction \"Fresh\" to main database.\nPlease verify and try again."},
        {"restore replaces", true, "Rules", "UPDATE",
         "Error updating instruction \"Rules\" to main database.\nPlease verify and try again."},
    };
    fakes.prompt.AllowOkBoxes();
    for (const Case& c : cases) {
        Execute(backup, QStringLiteral("DELETE FROM INSTRUCTION"));
        if (c.inBackup)
            AddBackupRow(40, QString::fromLatin1(c.inBackup), QString());
        const QString written = c.restore ? MainFile(data) : backup;
        Execute(written, QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON INSTRUCTION BEGIN SELECT "
                                        "RAISE(ABORT, 'refused'); END")
                             .arg(QString::fromLatin1(c.refused)));
        // Replace cases answer the replace question Yes, so the run reaches the UPDATE that the
        // trigger refuses.
        if (QByteArray(c.refused) == "UPDATE")
            fakes.prompt.Expect(c.restore ? PromptKind::YesYesToAllNoCancel : PromptKind::YesNoCancel,
                                platform::IDYES);
        // Any status other than 1 passes; only the box text is checked exactly.
        EXPECT_NE(c.restore ? Restore() : Backup(), 1) << c.what;
        EXPECT_EQ(LastBox(), c.box) << c.what;
        Execute(written, QStringLiteral("DROP TRIGGER refuse"));
    }
}

TEST_F(InstructionBackupTest, AbortingTheRestoreWritesNothing) {
    AddBackupRow(40, QStringLiteral("Directions"), QString());
    AddBackupRow(41, QStringLiteral("Fresh"), QString());
    // Cancel followed by Yes aborts the restore. Fresh, which needed no question, is still not
    // added, so nothing is written.
    fakes.prompt.Expect(PromptKind::YesYesToAllNoCancel, platform::IDCANCEL);
    fakes.prompt.ExpectYesNo(platform::IDYES);
    EXPECT_EQ(Restore(), 2);
    EXPECT_TRUE(MainInstruction(QStringLiteral("Fresh"), QStringLiteral("instruct_index")).isNull());
}

} // namespace
