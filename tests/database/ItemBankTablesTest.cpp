/*
 * Tests the single tables of the question store, namely common statistics, response frequencies,
 * extended data, the type rows and the question link, at the edges: missing rows, reads from
 * joined views, partial updates and a file without one table. Each test starts from ItemBankTest's
 * new file with objective 1. Added writes a MakeQuestion question through AddQuestion, and Cell
 * reads one stored value back with SQL. The return codes here are 1 for success, 4 for the
 * missing-row cases, 5 for no connection and 9 when a table fails to open.
 */
#include "tests/database/ItemBankFixture.h"

namespace {

using database_testing::EmptyWithKeys;
using database_testing::ItemBankTest;
using database_testing::MakeQuestion;

// The single tables of the question store, at the edges the whole-question tests do not reach.
class ItemBankTablesTest : public ItemBankTest {
protected:
    // EXPECT rather than ASSERT, so the question is still returned if the add fails. It carries
    // the question index the add gave it, and later queries use that index.
    std::unique_ptr<CQuestion> Added(int type, int seed = 1, int responses = 4) {
        auto question = MakeQuestion(type, seed, responses);
        EXPECT_EQ(store->AddQuestion(*question, false), 1);
        return question;
    }

    // Cell does no type conversion, so SQL counts and integers come back as qlonglong and are
    // compared with 1LL-style values.
    QVariant Cell(const QString& sql, const QVariantList& params = {}) {
        return Scalar(connection, sql, params);
    }
};

TEST_F(ItemBankTablesTest, CommonRowsOfAMatchingQuestion) {
    auto question = Added(kMatchingType);
    const int index = question->GetQuestionIndex();
    // The reference is kept in row 1 only.
    EXPECT_EQ(
        Cell(QStringLiteral("select count(*) from COMMON where ques_index = ?1 and reference is not null"),
             {index}),
        QVariant(1LL));
    // The reference row is match_index 1, so stored rows are numbered from 1 while in-memory rows
    // start at 0.
    EXPECT_EQ(
        Cell(QStringLiteral("select match_index from COMMON where ques_index = ?1 and reference is not null"),
             {index}),
        QVariant(1LL));

    // Row 2 (match_index 3), levels only.
    question->MatchingStatistics()->difficulty[2] = 0;
    question->MatchingStatistics()->discrimination[2] = 2;
    question->MatchingStatistics()->allStudents[2] = 999;
    // With true, only the levels are written. all_numStudent keeps 142 (seed 1: 100 + 2*20 + 2),
    // not 999.
    ASSERT_EQ(store->CommonTable().UpdateCommonRecordByIndexForMatching(*question, 2, true), 1);
    EXPECT_EQ(
        Cell(QStringLiteral("select difficulty || ',' || discrimination || ',' || all_numStudent from COMMON "
                            "where ques_index = ?1 and match_index = 3"),
             {index}),
        QVariant(QStringLiteral("0,2,142")));
    // Index 4 would be match_index 5, and a 4-response question has no such row, so 4 is returned.
    EXPECT_EQ(store->CommonTable().UpdateCommonRecordByIndexForMatching(*question, 4, false), 4);

    // Adding a matching question without responses writes no row.
    auto empty = MakeQuestion(kMatchingType, 3, 0);
    empty->SetQuestionIndex(50);
    // Zero responses means no rows to write, yet the add still reports 1.
    ASSERT_EQ(store->CommonTable().AddCommonRecord(*empty), 1);
    EXPECT_EQ(RowsOf(QStringLiteral("COMMON"), 1, 50), 0);

    // Reading an item without a row leaves its statistics alone.
    auto missing = MakeQuestion(kTrueFalseType, 4);
    missing->SetQuestionIndex(77);
    // No row exists for index 77, so 4 is returned and allStudents keeps MakeQuestion's 402 (4*100
    // + 2).
    EXPECT_EQ(store->CommonTable().GetCommonRecord(*missing), 4);
    EXPECT_EQ(missing->Statistics().allStudents, 402);
}

TEST_F(ItemBankTablesTest, CommonReadsMatchingRowsInOrderFromTheView) {
    auto first = Added(kEssayProblemType, 1);
    auto matching = Added(kMatchingType, 2, 3);
    auto last = Added(kFillInType, 3);
    AdoRecordsetPtr view = Query(
        connection, QStringLiteral("select Questionlink.*, Common.* from COMMON, QUESTIONLINK where "
                                   "common.obj_index = questionlink.obj_index and common.ques_index = "
                                   "questionlink.ques_index order by COMMON.ques_index, COMMON.match_index"));
    CQuestion scratch(kMatchingType);
    // Positions are 1-based. The essay question is row 1, the three matching rows are 2 to 4 and
    // the fill-in question is row 5. Reading a matching question takes all of its rows and leaves
    // position on the next question's row.
    int position = 2;
    ASSERT_EQ(store->CommonTable().GetCommonRecordFromView(view, position, scratch), 1);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(scratch.GetPairCount(), 3);
    EXPECT_EQ(scratch.GetName(), matching->GetName());
    EXPECT_EQ(scratch.MatchingStatistics()->reference, matching->MatchingStatistics()->reference);
    EXPECT_EQ(scratch.MatchingStatistics()->allStudents, matching->MatchingStatistics()->allStudents);

    ASSERT_EQ(store->CommonTable().GetCommonRecordFromView(view, position, scratch), 1);
    EXPECT_EQ(position, 6);
    EXPECT_EQ(scratch.GetType(), kFillInType);
    EXPECT_EQ(scratch.Statistics().allCorrect, last->Statistics().allCorrect);
    // Position 6 is past the last row, so 4 is returned.
    EXPECT_EQ(store->CommonTable().GetCommonRecordFromView(view, position, scratch), 4);

    int type = 0;
    CQuestionStatistics statistics;
    ASSERT_EQ(store->CommonTable().GetLevelRecordByRecordset(view, 1, type, statistics), 1);
    EXPECT_EQ(type, kEssayProblemType);
    EXPECT_EQ(statistics.allSumScoreWrong, first->Statistics().allSumScoreWrong);

    AdoRecordsetPtr table =
        Query(connection, QStringLiteral("select * from COMMON order by ques_index, match_index"));
    // Row 3 of this ordering is the matching question's second row (ques_index 2, match_index 2).
    // Difficulty 1 and discrimination 0 give 1*10 + 0 = 10 below.
    ASSERT_EQ(store->CommonTable().UpdateDifficultyLevelByRecordset(table, 3, 1), 1);
    ASSERT_EQ(store->CommonTable().UpdateDiscriminationLevelByRecordset(table, 3, 0), 1);
    EXPECT_EQ(
        Cell(QStringLiteral("select difficulty * 10 + discrimination from COMMON where ques_index = 2 and "
                            "match_index = 2")),
        QVariant(10LL));
    // The table has only 5 rows, so row 9 returns 4.
    EXPECT_EQ(store->CommonTable().UpdateDifficultyLevelByRecordset(table, 9, 1), 4);
}

TEST_F(ItemBankTablesTest, ResponseFrequenciesUseOnlyTheQuestionsLetters) {
    auto trueFalse = Added(kTrueFalseType, 1);
    // Whatever its choice count says, a True-False row has two letters.
    trueFalse->AnswerPart().choiceCount = 5;
    // current[2] is the third letter. A True-False row never writes it, so current_C stays null
    // and coalesce turns it into -1. Non-matching rows carry match_index 0.
    trueFalse->LetterFrequencies().current[2] = 55;
    trueFalse->LetterFrequencies().current[1] = 44;
    ASSERT_EQ(store->ResponseFreqTable().UpdateRFreqRecord(*trueFalse), 1);
    EXPECT_EQ(
        Cell(QStringLiteral("select coalesce(current_C, -1) || ',' || current_B || ',' || match_index from "
                            "RESPONSEFREQ where ques_index = ?1"),
             {trueFalse->GetQuestionIndex()}),
        QVariant(QStringLiteral("-1,44,0")));

    // A choice question cut from seven to four choices keeps its other counts in the row.
    auto choice = Added(kMultipleChoiceType, 2);
    // Only letters A to D are written. current_E keeps 24 (2*10 + 4) and overall_G keeps 126 (2*10
    // + 6 + 100).
    choice->AnswerPart().choiceCount = 4;
    choice->LetterFrequencies().current.fill(1);
    ASSERT_EQ(store->ResponseFreqTable().UpdateRFreqRecord(*choice), 1);
    EXPECT_EQ(
        Cell(QStringLiteral("select current_D || ',' || current_E || ',' || overall_G from RESPONSEFREQ "
                            "where ques_index = ?1"),
             {choice->GetQuestionIndex()}),
        QVariant(QStringLiteral("1,24,126")));
    auto read = EmptyWithKeys(*choice);
    read->AnswerPart().choiceCount = 4;
    ASSERT_EQ(store->ResponseFreqTable().GetRFreqRecord(*read), 1);
    // Letters past the count are not read, so current[4] keeps its default of 0.
    EXPECT_EQ(read->LetterFrequencies().current[3], 1);
    EXPECT_EQ(read->LetterFrequencies().current[4], 0);
}

TEST_F(ItemBankTablesTest, MatchingFrequencyRowsAreReadInOrderAndWrittenOneByOne) {
    auto matching = Added(kMatchingType, 1, 3);
    const int index = matching->GetQuestionIndex();
    EXPECT_EQ(
        Cell(QStringLiteral("select group_concat(match_index || ':' || current_C, ' ') from (select * from "
                            "RESPONSEFREQ where ques_index = ?1 order by match_index)"),
             {index}),
        QVariant(QStringLiteral("1:102 2:112 3:122")));
    // Rows numbered 1, 2 and 4 fill rows 0, 1 and 2.
    Execute(QStringLiteral("update RESPONSEFREQ set match_index = 4 where match_index = 3"));
    auto read = EmptyWithKeys(*matching);
    read->AnswerPart().choiceCount = 3;
    ASSERT_EQ(store->ResponseFreqTable().GetRFreqRecord(*read), 1);
    // Rows are taken in match_index order whatever their numbers, so the row renumbered to 4 still
    // lands in row 2.
    EXPECT_EQ(read->RowFrequencies()->current[2], matching->RowFrequencies()->current[2]);

    matching->RowFrequencies()->overall[0][1] = 7;
    matching->RowFrequencies()->overall[1][1] = 8;
    // Index 0 writes only the first row. overall_B there becomes 7, while row 2 keeps 161 (100 +
    // 10 + 1 + 50) although its in-memory value is now 8.
    ASSERT_EQ(store->ResponseFreqTable().UpdateRFreqRecordByIndexForMatchingOnly(*matching, 0), 1);
    EXPECT_EQ(
        Cell(QStringLiteral("select group_concat(overall_B, ' ') from (select * from RESPONSEFREQ where "
                            "ques_index = ?1 order by match_index)"),
             {index}),
        QVariant(QStringLiteral("7 161 171")));
}

TEST_F(ItemBankTablesTest, ChoiceTextsBeyondTheCountStayInTheRow) {
    auto choice = Added(kMultipleChoiceType, 1);
    auto cut = EmptyWithKeys(*choice);
    cut->AnswerPart().choiceCount = 4;
    cut->AnswersList() = choice->AnswersList().mid(0, 4);
    cut->AnswersList()[0] = QStringLiteral("New A");
    // With a count of 4, only choices A to D are rewritten; E to G keep the first question's
    // texts.
    ASSERT_EQ(store->ExtDataTable().UpdateExtDataRecord(*cut), 1);
    EXPECT_EQ(
        Cell(QStringLiteral("select choice_A || '|' || choice_E || '|' || choice_G from EXTENDEDDATA")),
        QVariant(QStringLiteral("New A|") + choice->AnswersList()[4] + u'|' + choice->AnswersList()[6]));

    auto read = EmptyWithKeys(*choice);
    read->AnswerPart().choiceCount = 4;
    read->AnswersList() << QStringLiteral("stale");
    ASSERT_EQ(store->ExtDataTable().GetExtDataRecord(*read), 1);
    // The read replaces the list instead of appending to it, so the stale entry is gone.
    EXPECT_EQ(read->AnswersList(), cut->AnswersList());

    // A matching question whose stimulus row is missing: its responses are deleted, 4 is returned.
    auto matching = Added(kMatchingType, 2);
    Execute(QStringLiteral("delete from EXTENDEDDATA where data_type = 2"));
    // The store's recordsets are requeried so they see the rows deleted by direct SQL.
    store->RequeryAll();
    read = EmptyWithKeys(*matching);
    read->AnswerPart().choiceCount = 4;
    EXPECT_EQ(store->ExtDataTable().GetExtDataRecord(*read), 4);
    EXPECT_EQ(read->AnswersList(), matching->AnswersList());
    // 4 is returned even though the remaining rows are removed, as the count below shows.
    EXPECT_EQ(store->ExtDataTable().DeleteExtDataRecord(*matching), 4);
    EXPECT_EQ(RowsOf(QStringLiteral("EXTENDEDDATA"), 1, matching->GetQuestionIndex()), 0);

    AdoConnectionPtr none;
    // A null connection and a null table give 5.
    EXPECT_EQ(store->ExtDataTable().UpdateExtDataRecordByConnectionAndTable(*choice, none, nullptr), 5);
}

TEST_F(ItemBankTablesTest, TypeRowsReadAndWriteRichTextsOnlyWhenAsked) {
    auto question = Added(kTrueFalseType, 1);
    auto changed = MakeQuestion(kTrueFalseType, 2);
    changed->SetQuestionIndex(question->GetQuestionIndex());
    ASSERT_EQ(store->TrueFalseTable().UpdateTrueFalseRecord(*changed, false), 1);

    auto read = EmptyWithKeys(*question);
    read->SetText(QStringLiteral("untouched"));
    // Only points and name came from seed 2. Reading without rich texts leaves "untouched" in
    // place, and reading with them returns seed 1's texts, which shows the update did not write
    // them.
    ASSERT_EQ(store->TrueFalseTable().GetTrueFalseRecord(*read, false), 1);
    EXPECT_EQ(read->GetText(), QStringLiteral("untouched"));
    EXPECT_EQ(read->GetPoints(), changed->GetPoints());
    EXPECT_EQ(read->GetName(), changed->GetName()) << "the type row keeps its own copy of the name";
    ASSERT_EQ(store->TrueFalseTable().GetTrueFalseRecord(*read, true), 1);
    EXPECT_EQ(read->GetText(), question->GetText());
    EXPECT_EQ(read->GetFalseText(), question->GetFalseText());

    auto missing = MakeQuestion(kEssayProblemType, 3);
    missing->SetQuestionIndex(99);
    EXPECT_EQ(store->EssayTable().GetEssayRecord(*missing, true), 4);
    EXPECT_EQ(store->EssayTable().UpdateEssayRecord(*missing, true), 4);
    EXPECT_EQ(store->EssayTable().DeleteEssayRecord(*missing), 4);
    // Index 99 has no essay row: all three calls return 4, and the points keep MakeQuestion's 5.5
    // (2.5 + 3).
    EXPECT_EQ(missing->GetPoints(), 5.5f);
}

TEST_F(ItemBankTablesTest, StoreThatCannotOpenATableSaysWhich) {
    // The store and the objective table were built with a pointer to connection, so they are
    // released before it, and the file is removed before it is rebuilt under the same name.
    store.reset();
    objectives.reset();
    connection.reset();
    QFile::remove(path);
    database::SchemaBuildOptions options;
    options.omittedTables << QStringLiteral("MCHOICE");
    OpenItemBank(options);
    fakes.prompt.AllowOkBoxes();
    // Opening stops at the failing table: True-False was opened before it, while Match and the
    // question link stay closed.
    EXPECT_EQ(store->OpenAll(), 9);
    EXPECT_EQ(LastBox(), QStringLiteral("Error opening Multiple Choice table."));
    EXPECT_TRUE(store->TrueFalseTable().Recordset());
    EXPECT_FALSE(store->MatchTable().Recordset());
    EXPECT_FALSE(store->QLinkTable().Recordset());
    EXPECT_EQ(store->GetQuestionCount(), 0);
}

TEST_F(ItemBankTablesTest, HeaderOfAMatchingQuestionWithoutItsTypeRowKeepsItsCounts) {
    auto matching = Added(kMatchingType, 1);
    Execute(QStringLiteral("delete from MATCH"));
    CQuestion read(kMatchingType);
    read.SetObjectiveIndex(1);
    read.SetQuestionIndex(matching->GetQuestionIndex());
    read.AnswerPart().choiceCount = 9;
    ASSERT_EQ(store->QLinkTable().GetQLinkRecordByKey(read), 1);
    // The header read keeps the caller's choice count of 9 even though the Match row is gone, and
    // it still gets the name from QUESTIONLINK.
    EXPECT_EQ(read.GetChoiceCount(), 9);
    EXPECT_EQ(read.GetName(), matching->GetName());

    // The question views write their sort key into extra_f3 of their own recordset.
    AdoRecordsetPtr view = Query(connection, QStringLiteral("select * from QUESTIONLINK"));
    ASSERT_EQ(store->QLinkTable().UpdateExtra_f3ByRecordset(view, 1, 17), 1);
    EXPECT_EQ(Cell(QStringLiteral("select extra_f3 from QUESTIONLINK")), QVariant(17LL));
    // The view holds one question, so row 2 does not exist and 4 is returned.
    EXPECT_EQ(store->QLinkTable().UpdateExtra_f3ByRecordset(view, 2, 17), 4);
}

} // namespace
