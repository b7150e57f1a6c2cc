// Online tests and backup tests: entries with their questions' data, and questions read back.
#include "model/Test.h"
#include "tests/database/TestFileSupport.h"

using test_file_testing::DatabaseKind;
using test_file_testing::TestFileTest;

namespace {

// --- Online tests ---

class OnlineTestTest : public TestFileTest {
protected:
    // Builds "Quiz.TOL" as an online test file with the given schema options and opens it; derived
    // fixtures pass options to drop columns.
    explicit OnlineTestTest(const database::SchemaBuildOptions& options = {})
        : path(Build(DatabaseKind::OnlineTest, QStringLiteral("Quiz.TOL"), options)) {
        EXPECT_EQ(db.OpenOnlineTest(path), 1);
    }

    QString path;
    CMidTest db;
};

TEST_F(OnlineTestTest, AnEntryCarriesItsQuestionsTexts) {
    // The arguments after the type are the item bank, objective and question indexes; the question
    // index also ends the sample texts, as in "explained 4" and "page 4".
    auto question = MakeQuestion(kMultipleChoiceType, 2, 3, 4);
    // The question's score mode differs from the entry's, and the QUESTIONS row is expected to
    // take the question's.
    question->SetScoreMode(kScoreModeAutoCredit);
    auto entry = MakeEntry(*question);
    entry->SetScoreMode(kScoreModeActive);
    ASSERT_EQ(db.AddOnlineTestQuestion(*entry, *question), 1);
    EXPECT_EQ(Value(path, QStringLiteral("select ques_contents from QUESTIONS")).toString(),
              question->GetText());
    EXPECT_EQ(Value(path, QStringLiteral("select ques_explain from QUESTIONS")).toString(), "explained 4");
    EXPECT_EQ(Value(path, QStringLiteral("select ques_reference from QUESTIONS")).toString(), "page 4");
    EXPECT_EQ(Value(path, QStringLiteral("select score_mode from QUESTIONS")).toInt(), kScoreModeAutoCredit);
    EXPECT_EQ(Value(path, QStringLiteral("select choice_D from QUESCONTENTS")).toString(), "choice D");
    // One scored multiple choice question gives exactly one POSTBACK row for its test question
    // number.
    EXPECT_EQ(Count(path, QStringLiteral("select * from POSTBACK where test_ques_no = 1")), 1);

    // The two trailing counts shape the matching question; here it gives three QUESTIONS and
    // POSTBACK rows and two QUESCONTENTS rows.
    auto matching = MakeQuestion(kMatchingType, 2, 3, 5, 3, 3);
    auto pairs = MakeEntry(*matching);
    ASSERT_EQ(db.AddOnlineTestQuestion(*pairs, *matching), 1);
    // The question's own data only on the first row; its score mode on every row.
    EXPECT_EQ(
        Count(path,
              QStringLiteral("select * from QUESTIONS where test_ques_no = 2 and ques_contents is not null")),
        1);
    EXPECT_EQ(
        Value(path, QStringLiteral("select ques_reference from QUESTIONS where test_ques_no = 2")).toString(),
        "matching page 5");
    EXPECT_EQ(
        Count(path, QStringLiteral("select * from QUESTIONS where test_ques_no = 2 and score_mode = 1")), 3);
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESCONTENTS where ques_index = 5")), 2);
    EXPECT_EQ(Count(path, QStringLiteral("select * from POSTBACK where test_ques_no = 2")), 3);
}

TEST_F(OnlineTestTest, InstructionsAndUnscoredQuestionsGetNoPostBackRows) {
    // An instruction and an essay each add one QUESTIONS row but no QUESCONTENTS and no POSTBACK
    // rows.
    auto instruction = MakeInstructionEntry(3);
    CQuestion text(kInstructionType);
    text.SetQuestionIndex(3);
    ASSERT_EQ(db.AddOnlineTestQuestion(*instruction, text), 1);
    auto essay = MakeQuestion(kEssayProblemType, 1, 1, 1);
    ASSERT_EQ(db.AddOnlineTestQuestion(*MakeEntry(*essay), *essay), 1);
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESTIONS")), 2);
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESCONTENTS")), 0);
    EXPECT_EQ(Count(path, QStringLiteral("select * from POSTBACK")), 0);
}

TEST_F(OnlineTestTest, TheOnlineInformationCarriesTheOnlineSignature) {
    CTest test;
    test.SetName(QStringLiteral("Online"));
    ASSERT_EQ(db.UpdateOnlineTestInfo(test), 1);
    // test_signature takes the online signature, while signature keeps the ordinary test
    // signature.
    EXPECT_EQ(Value(path, QStringLiteral("select test_signature from INFO")).toString(),
              CTest::kOnlineTestSignature);
    EXPECT_EQ(Value(path, QStringLiteral("select signature from INFO")).toString(), CTest::kTestSignature);
}

TEST_F(OnlineTestTest, MissingTablesAreRefused) {
    auto question = MakeQuestion(kTrueFalseType, 1, 1, 1);
    auto entry = MakeEntry(*question);
    CMidTest closed;
    // With no connection, both calls return 5. After OpenTestConnection, which does not open the
    // tables, both return 6. Neither case shows a box.
    EXPECT_EQ(closed.AddOnlineTestQuestion(*entry, *question), 5);
    EXPECT_EQ(closed.AddOnlineQuestionContents(*question), 5);
    ASSERT_EQ(closed.OpenTestConnection(path), 1);
    EXPECT_EQ(closed.AddOnlineTestQuestion(*entry, *question), 6);
    EXPECT_EQ(closed.AddOnlineQuestionContents(*question), 6);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

class OnlineWithoutChoiceZTest : public OnlineTestTest {
protected:
    // The options drop choice_Z from QUESCONTENTS, so a question with 26 choices cannot have its
    // texts written.
    OnlineWithoutChoiceZTest()
        : OnlineTestTest(database::SchemaBuildOptions{{}, {}, {{"QUESCONTENTS", {"choice_Z"}}}}) {}
};

TEST_F(OnlineWithoutChoiceZTest, TextsThatCannotBeWrittenGive7201) {
    auto question = MakeQuestion(kMultipleChoiceType, 1, 1, 1, 26);
    auto entry = MakeEntry(*question);
    fakes.prompt.ExpectOk();
    // 7201 is returned when writing the contents fails. ExpectReport checks the box names
    // AddOnlineQuestionContents. The empty POSTBACK shows the failure stops the add before any
    // POSTBACK rows are written.
    EXPECT_EQ(db.AddOnlineTestQuestion(*entry, *question), 7201);
    ExpectReport(QStringLiteral("AddOnlineQuestionContents"));
    EXPECT_EQ(Count(path, QStringLiteral("select * from POSTBACK")), 0);
}

// --- Backup tests ---

class BackupTestTest : public TestFileTest {
protected:
    // Delegates to the options constructor and then opens the file. Derived fixtures call the
    // options constructor directly and open the file themselves, or, in one case, expect the open
    // to fail.
    BackupTestTest() : BackupTestTest(database::SchemaBuildOptions{}) {
        EXPECT_EQ(db.OpenBackupTest(path), 1);
    }
    explicit BackupTestTest(const database::SchemaBuildOptions& options)
        : path(Build(DatabaseKind::BackupTest, QStringLiteral("Unit.bkt"), options)) {}

    // Wraps the question in a fresh entry and writes both to the backup file.
    int Backup(const CQuestion& question) {
        auto entry = MakeEntry(question);
        return db.AddBackupTestQuestion(*entry, question);
    }

    // A question to read back into: only its ids are set.
    static std::unique_ptr<CQuestion> Probe(const CQuestion& question) {
        // The essay type is only a starting value; a full read must replace it, as the matching
        // check below shows.
        auto probe = std::make_unique<CQuestion>(kEssayProblemType);
        probe->SetItemBankIndex(question.GetItemBankIndex());
        probe->SetObjectiveIndex(question.GetObjectiveIndex());
        probe->SetQuestionIndex(question.GetQuestionIndex());
        return probe;
    }

    QString path;
    CMidTest db;
};

TEST_F(BackupTestTest, AQuestionReadsBackWhole) {
    auto question = MakeQuestion(kMultipleChoiceType, 8, 2, 5, 4);
    // Every field the backup carries gets a value that differs from its default, so each one shows
    // whether it was really read back.
    question->SetDateCreated(QStringLiteral("01/02/23 03:04:05"));
    question->SetDateModified(QStringLiteral("06/07/24 08:09:10"));
    question->SetProtected(1);
    question->SetExtraField(1, 11);
    // Extra field 2 set to 1 is read back below as IsKeepQuestionOrder.
    question->SetExtraField(2, 1);
    question->SetExtraField(4, 44);
    question->SetOption(2);
    question->SetAnswer(4);
    question->SetPoints(3.5f);
    question->SetPenalty(0.25f);
    question->SetScoreMode(kScoreModePilot);
    question->SetUserScramble(0);
    ASSERT_EQ(Backup(*question), 1);

    // The reader is preset with a keyword index, a last used date and extra fields 3 and 5. The
    // backup does not carry these, so they must survive the read.
    CQuestion read(kEssayProblemType);
    read.SetItemBankIndex(8);
    read.SetObjectiveIndex(2);
    read.SetQuestionIndex(5);
    read.SetKeywordIndex(3, 7);
    read.SetDateLastUsed(QStringLiteral("kept"));
    read.SetExtraField(3, 33);
    read.SetExtraField(5, 55);
    ASSERT_EQ(db.ReadBackupQuestion(read), 1);
    EXPECT_EQ(read.GetName(), "Q8-2-5");
    EXPECT_EQ(read.GetType(), kMultipleChoiceType);
    EXPECT_EQ(read.GetDateCreated(), "01/02/23 03:04:05");
    EXPECT_EQ(read.GetDateModified(), "06/07/24 08:09:10");
    EXPECT_TRUE(read.IsProtected());
    EXPECT_EQ(read.GetExtraField(1), 11);
    EXPECT_TRUE(read.IsKeepQuestionOrder());
    EXPECT_EQ(read.GetExtraField(4), 44);
    EXPECT_EQ(read.GetOption(), 2);
    EXPECT_EQ(read.GetAnswer(), 4);
    EXPECT_FLOAT_EQ(read.GetPoints(), 3.5f);
    EXPECT_FLOAT_EQ(read.GetPenalty(), 0.25f);
    EXPECT_EQ(read.GetScoreMode(), kScoreModePilot);
    EXPECT_FALSE(read.GetUserScramble());
    EXPECT_EQ(read.GetText(), question->GetText());
    EXPECT_EQ(read.GetExplanation(), "explained 5");
    EXPECT_EQ(read.GetReference(), "page 5");
    // The item analysis and the choices.
    EXPECT_EQ(read.Statistics().allStudents, 120);
    EXPECT_FLOAT_EQ(read.Statistics().allPbc, 0.5f);
    EXPECT_DOUBLE_EQ(read.Statistics().allSumScoreWrong, 1234.5);
    EXPECT_EQ(read.LetterFrequencies().current[3], 4);
    EXPECT_EQ(read.LetterFrequencies().current[4], 0); // beyond the four choices
    EXPECT_EQ(read.AnswersList(), question->AnswersList());
    EXPECT_EQ(read.GetChoiceCount(), 4);
    // What the backup does not carry stays.
    EXPECT_EQ(read.GetKeywordIndex(3), 7);
    EXPECT_EQ(read.GetDateLastUsed(), "kept");
    EXPECT_EQ(read.GetExtraField(3), 33);
    EXPECT_EQ(read.GetExtraField(5), 55);
}

TEST_F(BackupTestTest, AMatchingQuestionReadsBackIntoItsMatchingParts) {
    auto question = MakeQuestion(kMatchingType, 8, 2, 6, 4, 3);
    // Each of the four rows gets its own values (5, 10, 15, 20 and 40 to 43), so a row read into
    // the wrong slot would show.
    for (int r = 0; r < 4; ++r) {
        question->MatchingStatistics()->allStudents[r] = 5 * (r + 1);
        question->RowFrequencies()->overall[r][3] = 40 + r;
    }
    ASSERT_EQ(Backup(*question), 1);
    // Four QUESTIONS rows and four POSTBACK rows are written, one for each of the four matching
    // rows set above.
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESTIONS where ques_index = 6")), 4);
    EXPECT_EQ(Count(path, QStringLiteral("select * from POSTBACK where ques_index = 6")), 4);

    auto probe = Probe(*question);
    CQuestion& read = *probe;
    ASSERT_EQ(db.ReadBackupQuestion(read), 1);
    EXPECT_EQ(read.GetType(), kMatchingType);
    ASSERT_NE(read.MatchingStatistics(), nullptr);
    // The matching question's reference is kept in its matching statistics, leaving the plain
    // reference empty.
    EXPECT_EQ(read.MatchingStatistics()->reference, "matching page 6");
    EXPECT_EQ(read.GetReference(), "");
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(read.MatchingStatistics()->allStudents[r], 5 * (r + 1));
        EXPECT_EQ(read.RowFrequencies()->overall[r][3], 40 + r);
    }
    EXPECT_EQ(read.StimuliList(), question->StimuliList());
    EXPECT_EQ(read.GetPairCount(), 3);
    EXPECT_EQ(read.GetChoiceCount(), 4);
}

TEST_F(BackupTestTest, MatchingRowsArePlacedByTheirOrderNotTheirNumber) {
    auto question = MakeQuestion(kMatchingType, 1, 1, 1, 3, 3);
    ASSERT_EQ(Backup(*question), 1);
    // Rows numbered 1, 2 and 4 are read into slots 0, 1 and 2 in match_index order: index 2 gives
    // 22 in slot 1, index 4 gives 77 in slot 2, and slot 3 stays 0.
    Execute(path,
            QStringLiteral("UPDATE COMMON SET match_index = 4, all_numStudent = 77 WHERE match_index = 3"));
    Execute(path, QStringLiteral("UPDATE COMMON SET all_numStudent = 22 WHERE match_index = 2"));
    auto probe = Probe(*question);
    CQuestion& read = *probe;
    // The column read comes first and gives the probe its matching type before the COMMON rows are
    // placed into its matching statistics.
    ASSERT_EQ(db.ReadBackupQuestionColumns(read), 1);
    ASSERT_EQ(db.ReadBackupCommonRecords(read), 1);
    EXPECT_EQ(read.MatchingStatistics()->allStudents[1], 22);
    EXPECT_EQ(read.MatchingStatistics()->allStudents[2], 77);
    EXPECT_EQ(read.MatchingStatistics()->allStudents[3], 0);
}

TEST_F(BackupTestTest, ATrueFalseQuestionReadsExactlyTwoLetters) {
    auto question = MakeQuestion(kTrueFalseType, 1, 1, 2);
    ASSERT_EQ(Backup(*question), 1);
    // current_C is set to 99 and the choice count is raised to 5. A true/false question still
    // reads only the first two letters, so slot 2 stays 0.
    Execute(path, QStringLiteral("UPDATE RESPONSEFREQ SET current_C = 99"));
    auto probe = Probe(*question);
    CQuestion& read = *probe;
    ASSERT_EQ(db.ReadBackupQuestionColumns(read), 1);
    read.SetChoiceCount(5);
    ASSERT_EQ(db.ReadBackupRFreqRecords(read), 1);
    // 2 and 101 are MakeQuestion's sample counts for the second letter.
    EXPECT_EQ(read.LetterFrequencies().current[1], 2);
    EXPECT_EQ(read.LetterFrequencies().overall[1], 101);
    EXPECT_EQ(read.LetterFrequencies().current[2], 0);
}

TEST_F(BackupTestTest, AQuestionWithoutRowsIsNotFound) {
    auto question = MakeQuestion(kMultipleChoiceType, 1, 1, 3);
    ASSERT_EQ(Backup(*question), 1);
    Execute(path, QStringLiteral("DELETE FROM COMMON"));
    auto probe = Probe(*question);
    CQuestion& read = *probe;
    // A preset count shows that a failed COMMON read leaves the statistics unchanged.
    read.Statistics().allStudents = 5;
    ASSERT_EQ(db.ReadBackupQuestionColumns(read), 1);
    // With COMMON empty, the COMMON read returns 4 and so does the full read.
    EXPECT_EQ(db.ReadBackupCommonRecords(read), 4);
    EXPECT_EQ(read.Statistics().allStudents, 5);
    EXPECT_EQ(db.ReadBackupQuestion(read), 4);

    CQuestion stranger(kMultipleChoiceType);
    stranger.SetQuestionIndex(99);
    // A question index with no rows gives 4 from each of the read and write steps.
    EXPECT_EQ(db.ReadBackupQuestionColumns(stranger), 4);
    EXPECT_EQ(db.WriteBackupQuestionColumns(stranger), 4);
    EXPECT_EQ(db.ReadBackupRFreqRecords(stranger), 4);
}

TEST_F(BackupTestTest, AnInstructionCarriesItsTextAlone) {
    auto entry = MakeInstructionEntry(12);
    CQuestion instruction(kInstructionType);
    instruction.SetQuestionIndex(12);
    instruction.SetName(QStringLiteral("Read carefully"));
    instruction.SetText(QStringLiteral("{\\rtf1 Answer every question.}"));
    // An instruction writes only its text row, with no COMMON or POSTBACK rows; reading it back
    // restores the instruction type and the text.
    ASSERT_EQ(db.AddBackupTestQuestion(*entry, instruction), 1);
    EXPECT_EQ(Count(path, QStringLiteral("select * from COMMON")), 0);
    EXPECT_EQ(Count(path, QStringLiteral("select * from POSTBACK")), 0);

    CQuestion read(kEssayProblemType);
    read.SetQuestionIndex(12);
    ASSERT_EQ(db.ReadBackupQuestion(read), 1);
    EXPECT_EQ(read.GetType(), kInstructionType);
    EXPECT_EQ(read.GetText(), "{\\rtf1 Answer every question.}");
}

TEST_F(BackupTestTest, WithoutAConnectionTheWriterSaysSo) {
    CMidTest closed;
    auto question = MakeQuestion(kTrueFalseType, 1, 1, 1);
    auto entry = MakeEntry(*question);
    // Two OK answers are queued, one for each writer call, because each one shows the "not
    // initialized" box before returning 5.
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    EXPECT_EQ(closed.AddBackupTestQuestion(*entry, *question), 5);
    EXPECT_EQ(closed.AddBackupQuestionData(*question), 5);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList(2, "Connection for Backup Test database is not initialized."));
    // The contents reader also returns 5 without a connection.
    EXPECT_EQ(closed.ReadBackupQuestionContents(*question), 5);
}

class BackupWithoutCommonTest : public BackupTestTest {
protected:
    BackupWithoutCommonTest()
        : BackupTestTest(database::SchemaBuildOptions{{}, {QStringLiteral("COMMON")}, {}}) {}
};

TEST_F(BackupWithoutCommonTest, QuestionDataThatCannotBeWrittenGive7221) {
    fakes.prompt.AllowOkBoxes();
    // Opening fails at the COMMON table but keeps the connection, so the write below still reaches
    // the file.
    EXPECT_NE(db.OpenBackupTest(path), 1); // COMMON cannot be opened
    ASSERT_TRUE(db.IsConnected());
    auto question = MakeQuestion(kMultipleChoiceType, 1, 1, 1);
    // 7221 is returned when the question data cannot be written, and no POSTBACK rows are left
    // behind.
    EXPECT_EQ(Backup(*question), 7221);
    EXPECT_TRUE(fakes.prompt.Texts().contains(QStringLiteral("Error opening Test Common table.")));
    EXPECT_EQ(Count(path, QStringLiteral("select * from POSTBACK")), 0);
}

class BackupWithOldCommonTest : public BackupTestTest {
protected:
    BackupWithOldCommonTest()
        : BackupTestTest(database::SchemaBuildOptions{{}, {}, {{"COMMON", {"reference"}}}}) {
        EXPECT_EQ(db.OpenBackupTest(path), 1);
    }
};

TEST_F(BackupWithOldCommonTest, ACommonTableWithoutReferenceIsWrittenAndReadWithoutIt) {
    auto question = MakeQuestion(kMultipleChoiceType, 1, 1, 1);
    ASSERT_EQ(Backup(*question), 1);
    auto probe = Probe(*question);
    ASSERT_EQ(db.ReadBackupQuestion(*probe), 1);
    EXPECT_EQ(probe->GetReference(), "page 1"); // from the question's own row
    // The item analysis still round-trips through COMMON without the column, and no box is shown.
    EXPECT_EQ(probe->Statistics().allStudents, 120);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

} // namespace
