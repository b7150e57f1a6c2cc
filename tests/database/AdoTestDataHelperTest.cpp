/*
 * Exercises CAdoTestDataHelper, which writes a question's texts to QUESCONTENTS, its statistics to
 * COMMON and its response frequencies to RESPONSEFREQ in a backup-test database built fresh for
 * each test. It also reads the texts back into a CQuestion. The fixture builds the file, connects,
 * and opens one recordset on each table before any test runs. Tests write through the helper and
 * check the results with new queries or with Count and Value on the file path. A derived fixture
 * passes build options that remove a column to model an older layout.
 */
#include "database/AdoTestDataHelper.h"

#include "tests/database/TestFileSupport.h"

using test_file_testing::DatabaseKind;
using test_file_testing::TestFileTest;

namespace {

class AdoTestDataHelperTest : public TestFileTest {
protected:
    // Members initialise in declaration order: path, then conn, then the three recordsets that
    // need conn.
    explicit AdoTestDataHelperTest(const database::SchemaBuildOptions& options = {})
        : path(Build(DatabaseKind::BackupTest, QStringLiteral("Copy.bkt"), options)), conn(Connect(path)),
          contents(Query(conn, QStringLiteral("select * from QUESCONTENTS "))),
          common(Query(conn, QStringLiteral("select * from COMMON "))),
          responseFreq(Query(conn, QStringLiteral("select * from RESPONSEFREQ "))) {}

    // If the question and data type do not give exactly one row, a marker string is returned so
    // that the failure message shows it. Otherwise the letter columns are read in order, and NULL
    // ones are skipped rather than ending the list.
    QStringList Choices(int ques, int dataType) {
        AdoRecordsetPtr rs =
            Query(conn, QStringLiteral("select * from QUESCONTENTS where ques_index = ?1 and data_type = ?2"),
                  {ques, dataType});
        QStringList texts;
        if (!rs || rs->RecordCount() != 1)
            return {QStringLiteral("<no single row>")};
        for (int k = 0; k < kLetterCount; ++k) {
            const QVariant value =
                rs->GetValue(CAdoTestDataHelper::LetterColumn(QStringLiteral("choice_"), k));
            if (!value.isNull())
                texts << value.toString();
        }
        return texts;
    }

    QString path;
    AdoConnectionPtr conn;
    AdoRecordsetPtr contents;
    AdoRecordsetPtr common;
    AdoRecordsetPtr responseFreq;
    CAdoTestDataHelper helper;
};

TEST_F(AdoTestDataHelperTest, ChoiceTextsAreWrittenPerQuestionType) {
    // The second and third arguments become bank_index and obj_index, which the final count checks
    // as 7 and 2.
    auto trueFalse = MakeQuestion(kTrueFalseType, 7, 2, 1);
    auto choices = MakeQuestion(kMultipleChoiceType, 7, 2, 2, 4);
    auto matching = MakeQuestion(kMatchingType, 7, 2, 3, 3, 2);
    auto essay = MakeQuestion(kEssayProblemType, 7, 2, 4);
    auto fillIn = MakeQuestion(kFillInType, 7, 2, 5);
    for (const CQuestion* question :
         {trueFalse.get(), choices.get(), matching.get(), essay.get(), fillIn.get()})
        ASSERT_EQ(helper.AddQuestionContents(conn, contents, *question), 1);

    // Data type 1 holds the choice texts and data type 2 the stimuli; True-False gets the fixed
    // Yes and No.
    EXPECT_EQ(Choices(1, 1), QStringList({"Yes", "No"}));
    EXPECT_EQ(Choices(2, 1), QStringList({"choice A", "choice B", "choice C", "choice D"}));
    EXPECT_EQ(Choices(3, 1), QStringList({"choice A", "choice B", "choice C"}));
    EXPECT_EQ(Choices(3, 2), QStringList({"stimulus 1", "stimulus 2"}));
    // True-False, multiple choice and the two rows for matching make 4.
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESCONTENTS")), 4); // none for essay and fill-in
    EXPECT_EQ(
        Count(path, QStringLiteral("select * from QUESCONTENTS where bank_index = 7 and obj_index = 2")), 4);
}

TEST_F(AdoTestDataHelperTest, ChoiceTextsReadBackUntilTheFirstEmptyOne) {
    auto choices = MakeQuestion(kMultipleChoiceType, 1, 1, 1, 4);
    auto gap = MakeQuestion(kMultipleChoiceType, 1, 1, 2, 4);
    // Clearing the third answer leaves a gap; reading back stops at the gap, so only two choices
    // are returned.
    gap->AnswersList()[2].clear();
    auto matching = MakeQuestion(kMatchingType, 1, 1, 3, 3, 2);
    for (const CQuestion* question : {choices.get(), gap.get(), matching.get()})
        ASSERT_EQ(helper.AddQuestionContents(conn, contents, *question), 1);

    CQuestion readChoices(kMultipleChoiceType);
    readChoices.SetQuestionIndex(1);
    readChoices.SetItemBankIndex(1);
    readChoices.SetObjectiveIndex(1);
    // The stale entry is replaced by what is read, not appended to.
    readChoices.AnswersList() << QStringLiteral("stale");
    ASSERT_EQ(helper.ReadQuestionContents(conn, readChoices), 1);
    EXPECT_EQ(readChoices.AnswersList(), choices->AnswersList());
    EXPECT_EQ(readChoices.GetChoiceCount(), 4);

    readChoices.SetQuestionIndex(2);
    ASSERT_EQ(helper.ReadQuestionContents(conn, readChoices), 1);
    EXPECT_EQ(readChoices.AnswersList(), QStringList({"choice A", "choice B"}));
    EXPECT_EQ(readChoices.GetChoiceCount(), 2);

    CQuestion readMatching(kMatchingType);
    readMatching.SetItemBankIndex(1);
    readMatching.SetObjectiveIndex(1);
    readMatching.SetQuestionIndex(3);
    ASSERT_EQ(helper.ReadQuestionContents(conn, readMatching), 1);
    EXPECT_EQ(readMatching.GetChoiceCount(), 3);
    EXPECT_EQ(readMatching.GetPairCount(), 2);
    EXPECT_EQ(readMatching.StimuliList(), matching->StimuliList());

    // A question without rows, and types that carry no texts.
    readChoices.SetQuestionIndex(99);
    // A question with no rows returns 4.
    EXPECT_EQ(helper.ReadQuestionContents(conn, readChoices), 4);
    CQuestion essay(kEssayProblemType);
    essay.AnswersList() << QStringLiteral("kept");
    // An essay returns 1 and leaves its list untouched.
    EXPECT_EQ(helper.ReadQuestionContents(conn, essay), 1);
    EXPECT_EQ(essay.AnswersList(), QStringList({"kept"}));
}

TEST_F(AdoTestDataHelperTest, MissingHandlesAndOverlongListsAreRefusedOrCut) {
    auto question = MakeQuestion(kMultipleChoiceType, 1, 1, 1, 30);
    // A null connection or a null recordset is refused with 5.
    EXPECT_EQ(helper.AddQuestionContents(AdoConnectionPtr(), contents, *question), 5);
    EXPECT_EQ(helper.AddQuestionContents(conn, AdoRecordsetPtr(), *question), 5);
    // Only the 26 letter columns are written.
    ASSERT_EQ(helper.AddQuestionContents(conn, contents, *question), 1);
    CQuestion read(kMultipleChoiceType);
    read.SetItemBankIndex(1);
    read.SetObjectiveIndex(1);
    read.SetQuestionIndex(1);
    ASSERT_EQ(helper.ReadQuestionContents(conn, read), 1);
    // 30 answers are cut to 26, so the last one stored is "choice Z".
    EXPECT_EQ(read.GetChoiceCount(), 26);
    EXPECT_EQ(read.AnswersList().last(), "choice Z");
}

TEST_F(AdoTestDataHelperTest, MatchingStatisticsGoOneRowPerResponseWithTheReferenceOnTheFirst) {
    auto matching = MakeQuestion(kMatchingType, 4, 5, 6, 3, 3);
    CMatchingStatistics& block = *matching->MatchingStatistics();
    CRowFrequencyTables& rows = *matching->RowFrequencies();
    // Row r gets 10(r+1) students, a pbc of 0.125(r+1) and a sum of 1.5(r+1). Its frequencies are
    // 10r+k currently and 100+10r+k overall.
    for (int r = 0; r < 3; ++r) {
        block.allStudents[r] = 10 * (r + 1);
        block.allPbc[r] = 0.125f * static_cast<float>(r + 1);
        block.allSumScoreCorrect[r] = 1.5 * (r + 1);
        for (int k = 0; k < 3; ++k) {
            rows.current[r][k] = 10 * r + k;
            rows.overall[r][k] = 100 + 10 * r + k;
        }
    }
    ASSERT_EQ(helper.AddCommonRecord(common, *matching), 1);
    ASSERT_EQ(helper.AddRFreqRecord(responseFreq, *matching), 1);
    // The COMMON recordset is requeried by the helper, so it already shows the three new rows.
    EXPECT_EQ(ado.ADO_GetRecordCount(common), 3); // requeried

    AdoRecordsetPtr stored = Query(conn, QStringLiteral("select * from COMMON ORDER BY match_index"));
    ASSERT_EQ(stored->RecordCount(), 3);
    // match_index r holds the array entry r-1; only match_index 1 carries the reference text.
    for (int r = 1; r <= 3; ++r) {
        ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(stored, r), 1);
        EXPECT_EQ(ado.GetFieldLong(stored, QStringLiteral("bank_index")), 4);
        EXPECT_EQ(ado.GetFieldLong(stored, QStringLiteral("match_index")), r);
        EXPECT_EQ(ado.GetFieldLong(stored, QStringLiteral("all_numStudent")), 10 * r);
        EXPECT_FLOAT_EQ(ado.GetFieldFloat(stored, QStringLiteral("all_pbc")), 0.125f * static_cast<float>(r));
        EXPECT_DOUBLE_EQ(ado.GetFieldDouble(stored, QStringLiteral("all_sum_score_correct")), 1.5 * r);
        EXPECT_EQ(stored->GetValue(QStringLiteral("reference")).isNull(), r != 1);
    }
    EXPECT_EQ(Value(path, QStringLiteral("select reference from COMMON where match_index = 1")).toString(),
              "matching page 6");

    AdoRecordsetPtr freq = Query(conn, QStringLiteral("select * from RESPONSEFREQ ORDER BY match_index"));
    ASSERT_EQ(freq->RecordCount(), 3);
    for (int r = 1; r <= 3; ++r) {
        ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(freq, r), 1);
        // current_C is rows.current[r-1][2] = 10(r-1)+2. current_D stays NULL because there are
        // only three letters.
        EXPECT_EQ(ado.GetFieldLong(freq, QStringLiteral("current_C")), 10 * (r - 1) + 2);
        EXPECT_EQ(ado.GetFieldLong(freq, QStringLiteral("overall_A")), 100 + 10 * (r - 1));
        EXPECT_TRUE(freq->GetValue(QStringLiteral("current_D")).isNull());
    }
}

TEST_F(AdoTestDataHelperTest, OtherQuestionsGetOneRowWithTheirLetters) {
    auto trueFalse = MakeQuestion(kTrueFalseType, 1, 1, 1);
    // True-False always has two letters, so current_C stays NULL despite the count of 5.
    trueFalse->SetChoiceCount(5); // ignored: True-False has two letters
    auto essay = MakeQuestion(kEssayProblemType, 1, 1, 2);
    essay->SetChoiceCount(0);
    ASSERT_EQ(helper.AddCommonRecord(common, *trueFalse), 1);
    ASSERT_EQ(helper.AddRFreqRecord(responseFreq, *trueFalse), 1);
    ASSERT_EQ(helper.AddRFreqRecord(responseFreq, *essay), 1);

    EXPECT_EQ(Value(path, QStringLiteral("select reference from COMMON where ques_index = 1")).toString(),
              "page 1");
    EXPECT_EQ(Value(path, QStringLiteral("select all_numStudent from COMMON where ques_index = 1")).toInt(),
              120);
    AdoRecordsetPtr freq = Query(conn, QStringLiteral("select * from RESPONSEFREQ ORDER BY ques_index"));
    ASSERT_EQ(freq->RecordCount(), 2);
    // A question that is not matching gets a single row with match_index 0.
    EXPECT_EQ(ado.GetFieldLong(freq, QStringLiteral("match_index")), 0);
    EXPECT_EQ(ado.GetFieldLong(freq, QStringLiteral("current_B")), 2);
    EXPECT_EQ(ado.GetFieldLong(freq, QStringLiteral("overall_B")), 101);
    EXPECT_TRUE(freq->GetValue(QStringLiteral("current_C")).isNull());
    // With no choices, the essay's row holds its keys and NULL letter columns.
    ASSERT_EQ(ado.ADO_PutCurrentRecordNumber(freq, 2), 1); // the essay: the keys alone
    EXPECT_EQ(ado.GetFieldLong(freq, QStringLiteral("ques_index")), 2);
    EXPECT_TRUE(freq->GetValue(QStringLiteral("current_A")).isNull());
}

class OldCommonLayoutTest : public AdoTestDataHelperTest {
protected:
    // The options remove the reference column from COMMON in the built file.
    OldCommonLayoutTest()
        : AdoTestDataHelperTest(database::SchemaBuildOptions{{}, {}, {{"COMMON", {"reference"}}}}) {}
};

TEST_F(OldCommonLayoutTest, ACommonTableWithoutReferenceGetsTheOtherColumns) {
    auto question = MakeQuestion(kMultipleChoiceType, 1, 1, 1);
    // The rows are written without the missing column, and no prompt is shown.
    ASSERT_EQ(helper.AddCommonRecord(common, *question), 1);
    auto matching = MakeQuestion(kMatchingType, 1, 1, 2, 2, 2);
    ASSERT_EQ(helper.AddCommonRecord(common, *matching), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
    EXPECT_EQ(Count(path, QStringLiteral("select * from COMMON where last_numStudent = 30")), 1);
    // Two responses give two rows for the matching question.
    EXPECT_EQ(Count(path, QStringLiteral("select * from COMMON where ques_index = 2")), 2);
}

TEST_F(AdoTestDataHelperTest, TheFirstFailedRowStopsTheWriterAndKeepsTheRowsBeforeIt) {
    // Another writer holds the keys of the second response row and of the first stimulus row.
    ASSERT_EQ(ado.ExecuteSQL(
                  conn, QStringLiteral("CREATE UNIQUE INDEX one_row ON COMMON (ques_index, match_index)")),
              1);
    ASSERT_EQ(
        ado.ExecuteSQL(
            conn, QStringLiteral("CREATE UNIQUE INDEX one_text ON QUESCONTENTS (ques_index, data_type)")),
        1);
    ASSERT_EQ(
        ado.ExecuteSQL(conn, QStringLiteral("INSERT INTO COMMON (ques_index, match_index) VALUES (1, 2)")),
        1);
    ASSERT_EQ(ado.ExecuteSQL(
                  conn, QStringLiteral("INSERT INTO QUESCONTENTS (ques_index, data_type) VALUES (1, 1)")),
              1);
    // The requery lets the COMMON recordset see the row inserted through SQL.
    ado.RefreshRecordset(common);

    auto matching = MakeQuestion(kMatchingType, 1, 1, 1, 3, 3);
    EXPECT_EQ(helper.AddCommonRecord(common, *matching), ado::DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(helper.AddQuestionContents(conn, contents, *matching), ado::DB_E_INTEGRITYVIOLATION);
    EXPECT_TRUE(fakes.prompt.Records().empty()); // a taken key is passed up without a message
    // Row 1 was written before the failure and is kept; row 3 comes after it and is not written.
    // The stimulus row never follows the failed choice row.
    EXPECT_EQ(Count(path, QStringLiteral("select * from COMMON where match_index = 1")), 1);
    EXPECT_EQ(Count(path, QStringLiteral("select * from COMMON where match_index = 3")), 0);
    EXPECT_EQ(Count(path, QStringLiteral("select * from QUESCONTENTS where data_type = 2")), 0);
}

} // namespace
