// The entries of a test file with their version slots, and their POSTBACK rows.
#include "model/AnswerLetterSet.h"
#include "model/BankSystemServices.h"
#include "tests/database/TestFileSupport.h"

using test_file_testing::DatabaseKind;
using test_file_testing::TestFileTest;

namespace {

// Fixture that builds a fresh test database file and opens it for editing. Throughout the file,
// calls are expected to return 1 on success and 4 when no row matches the key, row or number asked
// for.
class TestEntriesTest : public TestFileTest {
protected:
    // The schema options are passed through to Build so that a derived fixture can create the file
    // with a column left out, as OldQuestionsLayoutTest does for score_mode.
    explicit TestEntriesTest(const database::SchemaBuildOptions& options = {})
        : path(Build(DatabaseKind::Test, QStringLiteral("T1234567.MDB"), options)) {
        // The file must be open before any add or read, so this open in the constructor comes
        // ahead of every test body.
        EXPECT_EQ(test.OpenTestForEditing(path), 1);
    }

    // A matching entry of three pairs and one odd response, with an answer per row and version.
    std::unique_ptr<CTestQuestion> MatchingEntry(int ques) {
        auto question = MakeQuestion(kMatchingType, 3, 1, ques, 4, 3);
        auto entry = MakeEntry(*question);
        for (int r = 0; r < 4; ++r) {
            entry->Rows().rowAnswers[r][1] = 1 << ((r + 1) % 4);
            entry->Rows().rowDifficulty[r] = r;
        }
        entry->SetVersionPosition(1, 7);
        entry->SetAnswerOrders(QStringLiteral("ABCD;BCDA;"));
        return entry;
    }

    // Counts QUESTIONS rows. Any filter must be passed as a complete "where ..." clause, because
    // it is appended after the table name.
    int Rows(const QString& where = QString()) {
        return Count(path, QStringLiteral("select * from QUESTIONS ") + where);
    }
    // Same as Rows, but counts rows in the POSTBACK table.
    int PostBackRows(const QString& where = QString()) {
        return Count(path, QStringLiteral("select * from POSTBACK ") + where);
    }

    // The path to the built file, set in the initializer list before the constructor body opens
    // it.
    QString path;
    // The object under test. It stays open for the whole test unless a test closes it.
    CMidTest test;
};

// Each of the 26 version slots is written as a nine-digit, zero-padded number, so 26 × 9 = 234
// characters. Parsing the text gives back the same array.
TEST(VersionSlotsTest, SlotsAreTwentySixNineDigitFields) {
    CMidTest::VersionSlots values{};
    values[0] = 7;
    values[25] = 67108863; // every answer letter
    const QString text = CMidTest::FormatVersionSlots(values);
    EXPECT_EQ(text.size(), 234);
    // Slot 0 holds 7, so the text starts with "000000007", followed by slot 1's nine zeros.
    EXPECT_TRUE(text.startsWith(QStringLiteral("000000007000000000")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("067108863")));
    EXPECT_EQ(CMidTest::ParseVersionSlots(text), values);

    const CMidTest::VersionSlots zeros{};
    // Both an all-zero text and an empty text parse to all-zero slots.
    EXPECT_EQ(CMidTest::ParseVersionSlots(QString(234, u'0')), zeros);
    EXPECT_EQ(CMidTest::ParseVersionSlots(QString()), zeros);
    CMidTest::VersionSlots two{};
    two[0] = 5;
    two[1] = 12;
    // Eighteen characters fill only slots 0 and 1 (5 and 12). Every slot the text does not reach
    // stays zero.
    EXPECT_EQ(CMidTest::ParseVersionSlots(QStringLiteral("000000005000000012")), two);
}

// A new entry's number is one more than the highest number still stored, not one more than the
// count of entries.
TEST_F(TestEntriesTest, EntriesAreNumberedAfterTheHighestNumber) {
    auto first = MakeEntry(*MakeQuestion(kTrueFalseType, 1, 1, 1));
    auto second = MakeEntry(*MakeQuestion(kTrueFalseType, 1, 1, 2));
    auto third = MakeEntry(*MakeQuestion(kTrueFalseType, 1, 1, 3));
    ASSERT_EQ(test.AddTestQuestion(*first), 1);
    EXPECT_EQ(first->GetRowNumber(), 1);
    ASSERT_EQ(test.AddTestQuestion(*second), 1);
    EXPECT_EQ(second->GetRowNumber(), 2);
    ASSERT_EQ(test.DeleteTestQuestion(*first), 1);
    ASSERT_EQ(test.AddTestQuestion(*third), 1);
    // After entry 1 is deleted, the highest remaining number is 2, so the next entry gets 3. Using
    // count + 1 would give 2, which collides with an existing entry.
    EXPECT_EQ(third->GetRowNumber(), 3);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(TestEntriesTest, APlainEntryReadsBackAsWritten) {
    auto question = MakeQuestion(kMultipleChoiceType, 12, 3, 45);
    // The letter C parses to the bit value 4, which is stored and read back as the base answer.
    question->SetAnswer(static_cast<int>(ParseAnswerLetterSet(QStringLiteral("C"))));
    question->SetScoreMode(kScoreModePilot);
    question->SetPoints(2.5f);
    question->SetPenalty(0.5f);
    auto entry = MakeEntry(*question);
    entry->SetKeywordText(1, QStringLiteral("Algebra"));
    entry->SetKeywordText(8, QStringLiteral("Chapter 8"));
    entry->SetDateModified(QStringLiteral("03/07/24 09:05:00"));
    entry->SetLastPbc(0.25f);
    for (int v = 0; v < 26; ++v) {
        entry->SetVersionPosition(v, 26 - v);
        entry->SetVersionAnswer(v, 1 << (v % 4));
    }
    entry->SetAnswerOrders(QStringLiteral("ABCD;DCBA;"));
    ASSERT_EQ(test.AddTestQuestion(*entry), 1);
    // The correct answer is stored as a single nine-digit field, the same width as one version
    // slot.
    EXPECT_EQ(Value(path, QStringLiteral("select correct_ans from QUESTIONS")).toString(), "000000004");
    // Entries that are not matching entries store match_index 0.
    EXPECT_EQ(Value(path, QStringLiteral("select match_index from QUESTIONS")).toInt(), 0);

    CTestQuestion read;
    int row = 1;
    // Reading advances the row cursor past the rows it consumed. A plain entry has one row, so row
    // goes from 1 to 2.
    ASSERT_EQ(test.ReadTestQuestionAtRow(row, read), 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(read.GetRowNumber(), 1);
    EXPECT_EQ(read.GetItemBankId(), 12);
    EXPECT_EQ(read.GetObjectiveId(), 3);
    EXPECT_EQ(read.GetQuestionIndex(), 45);
    EXPECT_EQ(read.GetType(), kMultipleChoiceType);
    EXPECT_EQ(read.GetBaseAnswer(), 4);
    EXPECT_EQ(read.GetScoreMode(), kScoreModePilot);
    EXPECT_FLOAT_EQ(read.GetPoints(), 2.5f);
    EXPECT_FLOAT_EQ(read.GetPenalty(), 0.5f);
    EXPECT_EQ(read.GetName(), "Q12-3-45");
    EXPECT_EQ(read.GetImportItemBankName(), "Bank 12");
    EXPECT_EQ(read.GetObjectiveName(), "Objective 3");
    EXPECT_EQ(read.GetDateModified(), "03/07/24 09:05:00");
    // The difficulty and discrimination are never set in this test, so these are the values the
    // helper-made question carries.
    EXPECT_EQ(read.GetDifficulty(), 2);
    EXPECT_EQ(read.GetDiscrimination(), 1);
    EXPECT_FLOAT_EQ(read.GetLastPbc(), 0.25f);
    EXPECT_EQ(read.GetKeywordText(1), "Algebra");
    EXPECT_EQ(read.GetKeywordText(8), "Chapter 8");
    EXPECT_EQ(read.GetAnswerOrders(), "ABCD;DCBA;");
    for (int v = 0; v < 26; ++v) {
        EXPECT_EQ(read.GetVersionPosition(v), 26 - v);
        EXPECT_EQ(read.GetVersionAnswer(v), 1 << (v % 4));
    }
    row = 2;
    // Row 2 is past the only stored entry, so the read returns 4.
    EXPECT_EQ(test.ReadTestQuestionAtRow(row, read), 4); // past the last row
}

// Answer orders are kept only for multiple-choice entries. A true-false entry leaves
// scrambledAnswer null even when orders were set.
TEST_F(TestEntriesTest, OnlyMultipleChoiceEntriesStoreTheirChoiceArrangement) {
    auto trueFalse = MakeEntry(*MakeQuestion(kTrueFalseType, 1, 1, 1));
    trueFalse->SetAnswerOrders(QStringLiteral("AB;"));
    ASSERT_EQ(test.AddTestQuestion(*trueFalse), 1);
    EXPECT_TRUE(Value(path, QStringLiteral("select scrambledAnswer from QUESTIONS")).isNull());
}

// Numbering runs essay 1, matching 2, instruction 3 and true-false 4. The matching entry takes
// four QUESTIONS rows under number 2, while every other entry takes one row.
TEST_F(TestEntriesTest, AMatchingEntryIsOneRowPerResponse) {
    auto essay = MakeEntry(*MakeQuestion(kEssayProblemType, 3, 1, 1));
    auto matching = MatchingEntry(2);
    auto instruction = MakeInstructionEntry(9);
    auto trueFalse = MakeEntry(*MakeQuestion(kTrueFalseType, 3, 1, 3));
    for (CTestQuestion* entry : {essay.get(), matching.get(), instruction.get(), trueFalse.get()})
        ASSERT_EQ(test.AddTestQuestion(*entry), 1);

    EXPECT_EQ(Rows(QStringLiteral("where test_ques_no = 2")), 4);
    EXPECT_EQ(Rows(QStringLiteral("where test_ques_no = 2 and notoddmatchingques = 0")), 1);
    EXPECT_EQ(
        Value(path, QStringLiteral(
                        "select match_index from QUESTIONS where notoddmatchingques = 0 and ques_type = 3"))
            .toInt(),
        4);
    EXPECT_EQ(Rows(QStringLiteral("where scrambledAnswer = 'ABCD;BCDA;'")), 4);
    EXPECT_EQ(test.GetTestEntryCount(true), 6); // essay, three pairs, instruction, true-false
    // Passing false gives one fewer than true. GetStoredEntryCount counts each numbered entry
    // once, so it is 4.
    EXPECT_EQ(test.GetTestEntryCount(false), 5);
    EXPECT_EQ(test.GetStoredEntryCount(), 4);

    // Reading walks past the matching rows.
    int row = 1;
    CTestQuestion first;
    CTestQuestion second;
    CTestQuestion third;
    ASSERT_EQ(test.ReadTestQuestionAtRow(row, first), 1);
    ASSERT_EQ(test.ReadTestQuestionAtRow(row, second), 1);
    // The essay uses row 1 and the matching entry uses rows 2 to 5, so after two reads the cursor
    // sits at 6, on the instruction.
    EXPECT_EQ(row, 6);
    ASSERT_EQ(test.ReadTestQuestionAtRow(row, third), 1);
    EXPECT_TRUE(third.IsInstruction());
    EXPECT_EQ(third.GetQuestionIndex(), 9);

    const CMatchingRows& rows = second.Rows();
    EXPECT_EQ(second.GetType(), kMatchingType);
    EXPECT_EQ(rows.rowCount, 4u);
    EXPECT_EQ(second.GetVersionPosition(1), 7);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(rows.isPair[r], r < 3 ? 1 : 0);
        EXPECT_EQ(rows.rowAnswers[r][0], 1 << r);
        EXPECT_EQ(rows.rowAnswers[r][1], 1 << ((r + 1) % 4));
    }
    EXPECT_EQ(second.GetDifficulty(), 0); // the first row's level
}

// A read by bank, objective and question index fills the name, slots and rows. The keywords, date
// and difficulty are left empty or zero.
TEST_F(TestEntriesTest, ReadingByKeysLeavesOutTheDisplayedFields) {
    auto entry = MakeEntry(*MakeQuestion(kMultipleChoiceType, 5, 6, 7));
    entry->SetKeywordText(2, QStringLiteral("Geometry"));
    entry->SetDateModified(QStringLiteral("03/07/24 09:05:00"));
    entry->SetVersionPosition(3, 9);
    auto matching = MatchingEntry(8);
    ASSERT_EQ(test.AddTestQuestion(*entry), 1);
    ASSERT_EQ(test.AddTestQuestion(*matching), 1);

    CTestQuestion read;
    ASSERT_EQ(test.ReadTestQuestionByKeys(read, 5, 6, 7), 1);
    EXPECT_EQ(read.GetName(), "Q5-6-7");
    EXPECT_EQ(read.GetVersionPosition(3), 9);
    EXPECT_EQ(read.GetKeywordText(2), "");
    EXPECT_EQ(read.GetDateModified(), "");
    EXPECT_EQ(read.GetDifficulty(), 0);

    CTestQuestion pairs;
    ASSERT_EQ(test.ReadTestQuestionByKeys(pairs, 3, 1, 8), 1);
    // The odd response (row 3) reads back with version 1's answer 1 << ((3 + 1) % 4) = 1, and it
    // is not flagged as a pair.
    EXPECT_EQ(pairs.Rows().rowAnswers[3][1], 1 << 0);
    EXPECT_EQ(pairs.Rows().isPair[3], 0);
    // No entry has index 99 under bank 5 and objective 6, so the read returns 4.
    EXPECT_EQ(test.ReadTestQuestionByKeys(read, 5, 6, 99), 4);
}

// An update rewrites the entry's existing row in place: it keeps number 1 and takes the new name,
// keyword and slots.
TEST_F(TestEntriesTest, UpdatingRewritesTheRowsOfTheEntry) {
    auto entry = MakeEntry(*MakeQuestion(kMultipleChoiceType, 1, 1, 1));
    ASSERT_EQ(test.AddTestQuestion(*entry), 1);
    entry->SetName(QStringLiteral("Renamed"));
    entry->SetKeywordText(3, QStringLiteral("Kw"));
    entry->SetVersionPosition(2, 4);
    ASSERT_EQ(test.UpdateTestQuestionRecord(*entry), 1);
    EXPECT_EQ(Value(path, QStringLiteral("select ques_name from QUESTIONS")).toString(), "Renamed");
    EXPECT_EQ(Value(path, QStringLiteral("select keyword3 from QUESTIONS")).toString(), "Kw");
    EXPECT_EQ(Value(path, QStringLiteral("select test_ques_no from QUESTIONS")).toInt(), 1);
    EXPECT_EQ(CMidTest::ParseVersionSlots(
                  Value(path, QStringLiteral("select ques_pos from QUESTIONS")).toString())[2],
              4);

    auto stranger = MakeEntry(*MakeQuestion(kMultipleChoiceType, 1, 1, 99));
    // Updating an entry that was never added returns 4. It adds no row and raises no prompt to the
    // user.
    EXPECT_EQ(test.UpdateTestQuestionRecord(*stranger), 4);
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// The true-false entry added after the matching entry shows that shrinking the matching entry
// leaves the other entries alone.
TEST_F(TestEntriesTest, AMatchingUpdateReplacesItsRowsAndPostBackRows) {
    auto matching = MatchingEntry(2);
    ASSERT_EQ(test.AddTestQuestion(*matching), 1);
    auto after = MakeEntry(*MakeQuestion(kTrueFalseType, 3, 1, 5));
    ASSERT_EQ(test.AddTestQuestion(*after), 1);

    // Cutting rowCount to 3 removes the fourth, odd row. Both the QUESTIONS rows and the POSTBACK
    // rows for entry 1 drop to three.
    matching->Rows().rowCount = 3; // the odd response was dropped
    matching->Rows().rowAnswers[0][1] = 8;
    ASSERT_EQ(test.UpdateTestQuestionRecord(*matching), 1);
    EXPECT_EQ(Rows(QStringLiteral("where test_ques_no = 1")), 3);
    EXPECT_EQ(PostBackRows(QStringLiteral("where test_ques_no = 1")), 3);
    EXPECT_EQ(test.GetStoredEntryCount(), 2);

    // A loaded entry is written back with the rows it was read with.
    CTestQuestion loaded;
    int row = 1;
    ASSERT_EQ(test.ReadTestQuestionAtRow(row, loaded), 1);
    EXPECT_EQ(CMidTest::ParseVersionSlots(
                  Value(path, QStringLiteral("select ques_ans from QUESTIONS where match_index = 1"))
                      .toString())[1],
              8);
    // Writing back an entry that was read from the file keeps the same three rows and does not
    // duplicate them.
    ASSERT_EQ(test.UpdateTestQuestionRecord(loaded), 1);
    EXPECT_EQ(Rows(QStringLiteral("where test_ques_no = 1")), 3);
    EXPECT_EQ(PostBackRows(QStringLiteral("where test_ques_no = 1")), 3);
}

// When the update fails, the entry's four rows and their POSTBACK rows stay as they were, and the
// open recordset can still read the entry.
TEST_F(TestEntriesTest, AFailedMatchingUpdateKeepsTheOldRows) {
    auto matching = MatchingEntry(2);
    ASSERT_EQ(test.AddTestQuestion(*matching), 1);
    matching->SetName(QString(60, u'x')); // longer than the column
    fakes.prompt.ExpectOk();
    EXPECT_EQ(test.UpdateTestQuestionRecord(*matching), ado::DB_E_DATAOVERFLOW);
    ExpectReport(QStringLiteral("UpdateTestQuestionRecord - UpdateRecord"));
    EXPECT_EQ(Rows(QStringLiteral("where test_ques_no = 1 and ques_name = 'Q3-1-2'")), 4);
    EXPECT_EQ(PostBackRows(QStringLiteral("where test_ques_no = 1")), 4);
    // The held recordset still reads the entry.
    CTestQuestion read;
    int row = 1;
    EXPECT_EQ(test.ReadTestQuestionAtRow(row, read), 1);
    // All four old rows are still there, so reading from row 1 moves the cursor to 5.
    EXPECT_EQ(row, 5);
}

TEST_F(TestEntriesTest, RewritingTheSlotsLeavesTheOtherColumns) {
    auto choice = MakeEntry(*MakeQuestion(kMultipleChoiceType, 1, 1, 1));
    auto matching = MatchingEntry(2);
    ASSERT_EQ(test.AddTestQuestion(*choice), 1);
    ASSERT_EQ(test.AddTestQuestion(*matching), 1);

    choice->SetName(QStringLiteral("Not written"));
    choice->SetVersionPosition(5, 2);
    choice->SetVersionAnswer(5, 8);
    choice->SetAnswerOrders(QStringLiteral("ABCD;DCBA;"));
    matching->SetVersionPosition(5, 1);
    matching->Rows().rowAnswers[2][5] = 2;
    matching->SetAnswerOrders(QStringLiteral("ABCD;DABC;"));
    ASSERT_EQ(test.UpdateTestQuestionRecordOnPosition(*choice), 1);
    ASSERT_EQ(test.UpdateTestQuestionRecordOnPosition(*matching), 1);

    EXPECT_EQ(
        Value(path, QStringLiteral("select ques_name from QUESTIONS where test_ques_no = 1")).toString(),
        "Q1-1-1");
    EXPECT_EQ(Value(path, QStringLiteral("select scrambledAnswer from QUESTIONS where test_ques_no = 1"))
                  .toString(),
              "ABCD;DCBA;");
    // The new answer orders reach all four rows of the matching entry.
    EXPECT_EQ(Rows(QStringLiteral("where test_ques_no = 2 and scrambledAnswer = 'ABCD;DABC;'")), 4);
    CTestQuestion read;
    ASSERT_EQ(test.ReadTestQuestionByKeys(read, 3, 1, 2), 1);
    EXPECT_EQ(read.GetVersionPosition(5), 1);
    EXPECT_EQ(read.Rows().rowAnswers[2][5], 2);
    ASSERT_EQ(test.ReadTestQuestionByKeys(read, 1, 1, 1), 1);
    EXPECT_EQ(read.GetVersionPosition(5), 2);
    EXPECT_EQ(read.GetVersionAnswer(5), 8);

    CTestQuestion missing;
    missing.SetRowNumber(77);
    // No entry has row number 77, so the call returns 4.
    EXPECT_EQ(test.UpdateTestQuestionRecordOnPosition(missing), 4);
}

TEST_F(TestEntriesTest, DeletingRemovesTheRowsAndPostBackRows) {
    auto matching = MatchingEntry(2);
    auto essay = MakeEntry(*MakeQuestion(kEssayProblemType, 3, 1, 3));
    auto choice = MakeEntry(*MakeQuestion(kMultipleChoiceType, 3, 1, 4));
    for (CTestQuestion* entry : {matching.get(), essay.get(), choice.get()})
        ASSERT_EQ(test.AddTestQuestion(*entry), 1);
    // The essay entry gets no POSTBACK row. The matching entry's four rows plus the
    // multiple-choice entry give five.
    EXPECT_EQ(PostBackRows(), 5); // four pairs and the multiple-choice entry; none for the essay

    ASSERT_EQ(test.DeleteTestQuestion(*matching), 1);
    ASSERT_EQ(test.DeleteTestQuestion(*essay), 1);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(PostBackRows(), 1);
    // Deleting an entry that is already gone, or its POSTBACK rows, returns 4.
    EXPECT_EQ(test.DeleteTestQuestion(*matching), 4);
    EXPECT_EQ(test.DeletePostBackRecords(*matching), 4);
    CTestQuestion read;
    int row = 1;
    ASSERT_EQ(test.ReadTestQuestionAtRow(row, read), 1);
    // Reading from row 1 now reaches the only entry left, the multiple-choice one with index 4.
    EXPECT_EQ(read.GetQuestionIndex(), 4);
}

// An empty table counts 0. A closed or never-opened test returns -1, so callers can tell "cannot
// count" apart from "none".
TEST_F(TestEntriesTest, PostBackRowsThatCannotBeCountedAreNotTakenForNone) {
    EXPECT_EQ(test.GetPostBackRecordCount(), 0);
    auto choice = MakeEntry(*MakeQuestion(kMultipleChoiceType, 3, 1, 4));
    ASSERT_EQ(test.AddTestQuestion(*choice), 1);
    EXPECT_EQ(test.GetPostBackRecordCount(), 1);

    ASSERT_EQ(test.CloseTest(), 1);
    EXPECT_EQ(test.GetPostBackRecordCount(), -1);
    // The count is called on a const object here, which shows it needs no edit state.
    const CMidTest unopened;
    EXPECT_EQ(unopened.GetPostBackRecordCount(), -1);
}

TEST_F(TestEntriesTest, AWriteThatFailsHalfWayLeavesNoHalfRow) {
    // A plain test file has no column for the question's own text.
    auto question = MakeQuestion(kMultipleChoiceType, 1, 1, 1);
    auto entry = MakeEntry(*question);
    fakes.prompt.ExpectOk();
    // The plain test file lacks the question-text column, so the online add fails and returns 0,
    // and the failure is reported.
    EXPECT_EQ(test.AddOnlineTestQuestion(*entry, *question), 0);
    ExpectReport(QStringLiteral("AddTestQuestionRecordByConnectionAndTable"));

    auto next = MakeEntry(*MakeQuestion(kTrueFalseType, 1, 1, 2));
    ASSERT_EQ(test.AddTestQuestion(*next), 1);
    EXPECT_EQ(Rows(), 1);
    // The failed add left no row and used up no number, so the next entry is still number 1.
    EXPECT_EQ(next->GetRowNumber(), 1);
}

class OldQuestionsLayoutTest : public TestEntriesTest {
protected:
    // Builds QUESTIONS without its score_mode column.
    OldQuestionsLayoutTest()
        : TestEntriesTest(database::SchemaBuildOptions{{}, {}, {{"QUESTIONS", {"score_mode"}}}}) {}
};

TEST_F(OldQuestionsLayoutTest, ScoreModeIsLeftOutOfTwentyNineColumns) {
    auto entry = MakeEntry(*MakeQuestion(kMultipleChoiceType, 1, 1, 1));
    entry->SetScoreMode(kScoreModePilot);
    ASSERT_EQ(test.AddTestQuestion(*entry), 1);
    ASSERT_EQ(test.UpdateTestQuestionRecord(*entry), 1);
    CTestQuestion read;
    // The score mode is preset to a different value so that any write by the read would show up.
    // The read must leave it unchanged, and the add and update must succeed without raising a
    // prompt.
    read.SetScoreMode(kScoreModeAutoCredit);
    int row = 1;
    ASSERT_EQ(test.ReadTestQuestionAtRow(row, read), 1);
    EXPECT_EQ(read.GetScoreMode(), kScoreModeAutoCredit);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// --- POSTBACK ---

TEST_F(TestEntriesTest, PostBackRowsAreWrittenForScoredEntriesOnly) {
    // Of these four entries, only the matching entry gets POSTBACK rows: one per response, with
    // match_index 1 to 4 under its keys. The essay, fill-in and instruction entries get none.
    auto matching = MatchingEntry(2);
    auto essay = MakeEntry(*MakeQuestion(kEssayProblemType, 3, 1, 3));
    auto fillIn = MakeEntry(*MakeQuestion(kFillInType, 3, 1, 4));
    auto instruction = MakeInstructionEntry(5);
    for (CTestQuestion* entry : {matching.get(), essay.get(), fillIn.get(), instruction.get()})
        ASSERT_EQ(test.AddTestQuestion(*entry), 1);
    EXPECT_EQ(PostBackRows(), 4);
    EXPECT_EQ(Count(path, QStringLiteral(
                              "select match_index from POSTBACK where test_ques_no = 1 and bank_index = 3 "
                              "and obj_index = 1 and ques_index = 2 and match_index between 1 and 4")),
              4);
}

TEST_F(TestEntriesTest, APostBackRowFillsTheResultRecord) {
    auto choice = MakeEntry(*MakeQuestion(kMultipleChoiceType, 3, 1, 1));
    auto matching = MatchingEntry(2);
    ASSERT_EQ(test.AddTestQuestion(*choice), 1);
    ASSERT_EQ(test.AddTestQuestion(*matching), 1);
    // The scoring program's figures.
    Execute(path,
            QStringLiteral("UPDATE POSTBACK SET num_stds = 30, stdcorrect = 20, freqU27 = 7, freqL27 = 3, "
                           "freq27Range = 8, sumscore2 = 1.5, scorecorr = 2.5, scorewrong = 3.5, freqA = 11, "
                           "freqZ = 26"));

    CPostbackResult result;
    result.unused = 42;
    // POSTBACK rows are addressed by number. Row 1 is the multiple-choice entry: matchIndex 0,
    // type 2. Columns freqA to freqZ map to letterFrequencies[0] to [25].
    ASSERT_EQ(test.ReadPostBackRecord(1, result), 1);
    EXPECT_EQ(result.testQuesNo, 1);
    EXPECT_EQ(result.bankIndex, 3);
    EXPECT_EQ(result.quesIndex, 1);
    EXPECT_EQ(result.matchIndex, 0);
    EXPECT_EQ(result.questionType, 2);
    EXPECT_EQ(result.unused, 42);
    EXPECT_EQ(result.numStds, 30);
    EXPECT_EQ(result.stdCorrect, 20);
    EXPECT_EQ(result.freqU27, 7);
    EXPECT_EQ(result.freqL27, 3);
    EXPECT_EQ(result.freq27Range, 8);
    EXPECT_DOUBLE_EQ(result.sumScore2, 1.5);
    EXPECT_DOUBLE_EQ(result.scoreCorr, 2.5);
    EXPECT_DOUBLE_EQ(result.scoreWrong, 3.5);
    EXPECT_EQ(result.letterFrequencies[0], 11);
    EXPECT_EQ(result.letterFrequencies[25], 26);

    // Rows 2 to 5 belong to the matching entry, so row 3 is its second response: matchIndex 2,
    // type 3.
    ASSERT_EQ(test.ReadPostBackRecord(3, result), 1);
    EXPECT_EQ(result.matchIndex, 2);
    EXPECT_EQ(result.questionType, 3);
    // Only five rows exist, so row 6 returns 4.
    EXPECT_EQ(test.ReadPostBackRecord(6, result), 4);
}

TEST_F(TestEntriesTest, AddingPostBackRowsNeedsTheTable) {
    auto choice = MakeEntry(*MakeQuestion(kMultipleChoiceType, 3, 1, 1));
    // Given a null recordset, the add returns 0 and writes no row.
    EXPECT_EQ(test.AddPostBackRecordByTable(*choice, 1, AdoRecordsetPtr()), 0);
    EXPECT_EQ(PostBackRows(), 0);
}

} // namespace
