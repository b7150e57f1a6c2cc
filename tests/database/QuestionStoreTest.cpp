/*
 * Tests the question store against the database of the ItemBankTest fixture. Each test builds
 * questions with MakeQuestion, adds them, then reads, updates or deletes them. It checks both the
 * values read back and the row counts left in the nine question tables. ExpectedRows gives the
 * per-type counts that RowsEverywhere is compared with. kAllTypes sets the order in which tests
 * add one question of each type, so on a fresh store the Nth added question gets index N. Every
 * raw SQL change made with Execute is followed by RequeryAll so the store's recordsets see it
 * before the next call.
 */
#include "tests/database/ItemBankFixture.h"

namespace {

using database_testing::EmptyWithKeys;
using database_testing::ExpectSameStoredQuestion;
using database_testing::ItemBankTest;
using database_testing::MakeQuestion;

// Order matters: tests that add these in turn rely on the Nth type getting question index N, as
// the deletion test does with kAllTypes[index - 1].
const int kAllTypes[] = {kTrueFalseType, kMultipleChoiceType, kMatchingType, kEssayProblemType, kFillInType};

// Rows each type keeps, in the order of RowsEverywhere: QUESTIONLINK, TRUEFALSE, MCHOICE, MATCH,
// ESSAY, FILLIN, COMMON, RESPONSEFREQ, EXTENDEDDATA.
QList<int> ExpectedRows(int type) {
    // The default branch covers the fill-in type, the last entry of kAllTypes. True/false and
    // multiple choice keep one RESPONSEFREQ row. Essay and fill-in keep none.
    switch (type) {
    case kTrueFalseType:
        return {1, 1, 0, 0, 0, 0, 1, 1, 0};
    case kMultipleChoiceType:
        return {1, 0, 1, 0, 0, 0, 1, 1, 1};
    // Each matching response has its own COMMON and RESPONSEFREQ row, but EXTENDEDDATA stays at
    // two rows whatever the count, as the update test's three-response list shows.
    case kMatchingType: // four responses: four COMMON and RESPONSEFREQ rows, two EXTENDEDDATA rows
        return {1, 0, 0, 1, 0, 0, 4, 4, 2};
    case kEssayProblemType:
        return {1, 0, 0, 0, 1, 0, 1, 0, 0};
    default:
        return {1, 0, 0, 0, 0, 1, 1, 0, 0};
    }
}

class QuestionStoreTest : public ItemBankTest {};

TEST_F(QuestionStoreTest, EveryTypeRoundTripsWithAllItsFields) {
    // Seeds 1 to 5 give each question different contents; after the increment, seed - 1 equals the
    // index the store should hand out, 1 for the first add up to 5.
    int seed = 1;
    for (int type : kAllTypes) {
        SCOPED_TRACE(type);
        auto question = MakeQuestion(type, seed++);
        ASSERT_EQ(store->AddQuestion(*question, false), 1);
        EXPECT_EQ(question->GetQuestionIndex(), seed - 1);
        EXPECT_EQ(RowsEverywhere(1, question->GetQuestionIndex()), ExpectedRows(type));

        auto read = EmptyWithKeys(*question);
        ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 1);
        ExpectSameStoredQuestion(*question, *read);
    }
    // The totals sum ExpectedRows over the five types. COMMON is 1+1+4+1+1 = 8. RESPONSEFREQ is
    // 1+1+4 = 6. EXTENDEDDATA is 1+2 = 3. Only the matching question writes a MATCH row.
    EXPECT_EQ(store->GetQuestionCount(), 5);
    // The table recordsets hold every row written.
    EXPECT_EQ(store->CommonTable().Recordset()->RecordCount(), 8);
    EXPECT_EQ(store->ResponseFreqTable().Recordset()->RecordCount(), 6);
    EXPECT_EQ(store->ExtDataTable().Recordset()->RecordCount(), 3);
    EXPECT_EQ(store->MatchTable().Recordset()->RecordCount(), 1);
    // A plain add with distinct names shows no message box.
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(QuestionStoreTest, UpdateRewritesEveryPartAndMatchingRowsFollowTheNewCounts) {
    for (int type : kAllTypes) {
        SCOPED_TRACE(type);
        auto question = MakeQuestion(type, 1);
        // The name includes the type so each add in the loop stays clear of the taken-name
        // handling, which would rename the question and show a box.
        question->SetName(QStringLiteral("Type %1").arg(type));
        ASSERT_EQ(store->AddQuestion(*question, false), 1);

        // A matching question goes down to three responses: its fourth rows go.
        auto changed = MakeQuestion(type, 7, 3);
        // The changed question takes the stored key, so the update overwrites that question's rows
        // rather than adding new ones.
        changed->SetQuestionIndex(question->GetQuestionIndex());
        changed->SetName(QStringLiteral("Renamed %1").arg(type));
        ASSERT_EQ(store->UpdateQuestion(*changed, CQuestionTables::kWriteAll), 1);
        // Only the per-response tables shrink from 4 to 3. The single QUESTIONLINK and MATCH rows
        // and the two EXTENDEDDATA rows stay.
        const QList<int> threeResponses{1, 0, 0, 1, 0, 0, 3, 3, 2};
        EXPECT_EQ(RowsEverywhere(1, question->GetQuestionIndex()),
                  type == kMatchingType ? threeResponses : ExpectedRows(type));

        auto read = EmptyWithKeys(*question);
        ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 1);
        ExpectSameStoredQuestion(*changed, *read);
    }
}

TEST_F(QuestionStoreTest, WriteModesLeaveWhatTheyDoNotCover) {
    auto question = MakeQuestion(kTrueFalseType, 1);
    ASSERT_EQ(store->AddQuestion(*question, false), 1);

    auto changed = MakeQuestion(kTrueFalseType, 2);
    changed->SetQuestionIndex(question->GetQuestionIndex());
    // Header mode rewrites only the QUESTIONLINK part, name and keywords. Points and statistics
    // must still read as the first question's.
    ASSERT_EQ(store->UpdateQuestion(*changed, CQuestionTables::kWriteHeader), 1);
    auto read = EmptyWithKeys(*question);
    ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadHeader), 1);
    EXPECT_EQ(read->GetName(), changed->GetName());
    EXPECT_EQ(read->GetKeywordIndex(1), changed->GetKeywordIndex(1));
    // Reading everything into the same object replaces the header fields just checked with the
    // full stored question.
    ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 1);
    EXPECT_EQ(read->GetPoints(), question->GetPoints()) << "the type row is not written in header mode";
    EXPECT_EQ(read->Statistics().lastStudents, question->Statistics().lastStudents);

    // Mode 3 writes points and statistics. The text, true text and explanation still read back as
    // the first question's, so it leaves the rich texts alone.
    ASSERT_EQ(store->UpdateQuestion(*changed, 3), 1);
    read = EmptyWithKeys(*question);
    ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 1);
    EXPECT_EQ(read->GetPoints(), changed->GetPoints());
    EXPECT_EQ(read->Statistics().lastStudents, changed->Statistics().lastStudents);
    EXPECT_EQ(read->GetText(), question->GetText()) << "rich texts stay without the rich-text mode";
    EXPECT_EQ(read->GetTrueText(), question->GetTrueText());
    EXPECT_EQ(read->GetExplanation(), question->GetExplanation());
}

TEST_F(QuestionStoreTest, ReadModesTakeOnlyTheirParts) {
    auto essay = MakeQuestion(kEssayProblemType, 1);
    ASSERT_EQ(store->AddQuestion(*essay, false), 1);
    auto read = EmptyWithKeys(*essay);
    // The scoring read fills points but no text. It also leaves the statistics at zero, which must
    // differ from the stored value for the check on the next lines to mean anything.
    ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadScoring), 1);
    EXPECT_EQ(read->GetPoints(), essay->GetPoints());
    EXPECT_TRUE(read->GetText().isEmpty());
    EXPECT_EQ(read->Statistics().lastStudents, 0) << "mode 3 reads no COMMON row of an essay";
    // The statistics read on the same object adds the statistics and still brings no text.
    ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadStatistics), 1);
    EXPECT_EQ(read->Statistics().lastStudents, essay->Statistics().lastStudents);
    EXPECT_TRUE(read->GetText().isEmpty());

    auto choice = MakeQuestion(kMultipleChoiceType, 2);
    ASSERT_EQ(store->AddQuestion(*choice, false), 1);
    read = EmptyWithKeys(*choice);
    // For multiple choice, the statistics read brings the current letter frequencies but not the
    // answers list.
    ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadStatistics), 1);
    EXPECT_EQ(read->LetterFrequencies().current, choice->LetterFrequencies().current);
    EXPECT_TRUE(read->AnswersList().isEmpty()) << "mode 4 reads no EXTENDEDDATA";

    // The header-only read of a matching question still has its counts from the MATCH row.
    auto matching = MakeQuestion(kMatchingType, 3);
    // The name is set so that the first position of the view lands on this question.
    matching->SetName(QStringLiteral("AAA first"));
    ASSERT_EQ(store->AddQuestion(*matching, false), 1);
    // The object starts as true/false. The position read still yields the matching question's
    // display name and its choice count of 4.
    read = std::make_unique<CQuestion>(kTrueFalseType);
    ASSERT_EQ(store->GetQuestionByPosition(1, *read, CQuestionTables::kReadHeader), 1);
    EXPECT_EQ(read->GetDisplayName(), QStringLiteral("[MT-3] AAA first"));
    EXPECT_EQ(read->GetChoiceCount(), 4);
    EXPECT_TRUE(read->AnswersList().isEmpty());
    // Three questions are stored, so position 4 finds nothing and returns 4, the same status a
    // missing key or name gives.
    EXPECT_EQ(store->GetQuestionByPosition(4, *read, CQuestionTables::kReadHeader), 4);
}

TEST_F(QuestionStoreTest, ReadsByNameIgnoringCaseAndPositionReadsTheView) {
    auto question = MakeQuestion(kMatchingType, 1);
    ASSERT_EQ(store->AddQuestion(*question, false), 1);

    // A name lookup needs the objective index and the name. Upper-casing the stored name shows
    // that case is ignored.
    CQuestion byName(kMatchingType);
    byName.SetObjectiveIndex(1);
    byName.SetName(question->GetName().toUpper());
    ASSERT_EQ(store->GetQuestionByName(byName, CQuestionTables::kReadAll), 1);
    ExpectSameStoredQuestion(*question, byName);

    CQuestion missing(kMatchingType);
    missing.SetObjectiveIndex(1);
    missing.SetName(QStringLiteral("nothing"));
    EXPECT_EQ(store->GetQuestionByName(missing, CQuestionTables::kReadAll), 4);

    CQuestion byPosition(kMatchingType);
    // With one question stored, position 1 reaches it through the view with every part read.
    ASSERT_EQ(store->GetQuestionByPosition(1, byPosition, CQuestionTables::kReadAll), 1);
    ExpectSameStoredQuestion(*question, byPosition);
}

TEST_F(QuestionStoreTest, TrueFalseReadsWithoutItsFrequencyRowByKeyOnly) {
    auto question = MakeQuestion(kTrueFalseType, 1);
    ASSERT_EQ(store->AddQuestion(*question, false), 1);
    // Only the frequency rows go; every other part of the true/false question stays.
    Execute(QStringLiteral("delete from RESPONSEFREQ"));
    store->RequeryAll();

    auto read = EmptyWithKeys(*question);
    // The key read still succeeds and brings back allCorrect. The position read goes through the
    // view, which no longer yields the question, and returns 4.
    EXPECT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 1);
    EXPECT_EQ(read->Statistics().allCorrect, question->Statistics().allCorrect);
    EXPECT_EQ(store->GetQuestionByPosition(1, *read, CQuestionTables::kReadAll), 4);
}

TEST_F(QuestionStoreTest, DeleteRemovesEveryRowAndFreshIndexesNeverReuseDeletedOnes) {
    std::vector<std::unique_ptr<CQuestion>> questions;
    for (int type : kAllTypes) {
        // Seeding with the type value only varies the contents; indexes still run 1 to 5 in
        // kAllTypes order.
        questions.push_back(MakeQuestion(type, type));
        ASSERT_EQ(store->AddQuestion(*questions.back(), false), 1);
    }
    for (const auto& question : questions) {
        ASSERT_EQ(store->DeleteQuestion(*question), 1);
        EXPECT_EQ(RowsEverywhere(1, question->GetQuestionIndex()), QList<int>(9, 0));
        auto read = EmptyWithKeys(*question);
        EXPECT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 4);
        // Reading or deleting an already deleted question returns 4, not an error status.
        EXPECT_EQ(store->DeleteQuestion(*question), 4);
    }
    EXPECT_EQ(store->GetQuestionCount(), 0);

    auto next = MakeQuestion(kEssayProblemType, 9);
    ASSERT_EQ(store->AddQuestion(*next, false), 1);
    // All five are gone, yet the counter stays at 5, so the next add takes 6 rather than reusing
    // 1.
    EXPECT_EQ(next->GetQuestionIndex(), 6);
    EXPECT_EQ(LastQuestionIndexOf(1), 6);
}

// With the COMMON row removed outside the store, delete still clears the other eight tables but
// returns 4 to report the missing part.
TEST_F(QuestionStoreTest, DeleteOfAQuestionMissingAPartDeletesTheRestAndSaysSo) {
    auto question = MakeQuestion(kMultipleChoiceType, 1);
    ASSERT_EQ(store->AddQuestion(*question, false), 1);
    Execute(QStringLiteral("delete from COMMON"));
    store->RequeryAll();

    EXPECT_EQ(store->DeleteQuestion(*question), 4);
    EXPECT_EQ(RowsEverywhere(1, question->GetQuestionIndex()), QList<int>(9, 0));
}

TEST_F(QuestionStoreTest, NewIndexFollowsTheObjectiveCounter) {
    struct Case {
        // A new index is one past the larger of this counter and the highest existing index. For
        // example, -1 with existing 3, 7 and 2 gives 8, and 12 with existing 3 and 7 gives 13.
        int recordedLast;    // nIndexLastForQuestion, -1 for none
        QList<int> existing; // question indexes already in the objective
        int expected;
    };
    // Traces: 0 or -1 with no rows give 1. A counter of 4 with index 5 taken gives 6. 32767 gives
    // 32768, and an existing 32768 gives 32769, so nothing is clipped to 16 bits.
    const Case cases[] = {{0, {}, 1},          {-1, {}, 1}, {-1, {3, 7, 2}, 8},
                          {12, {3, 7}, 13},    {4, {5}, 6}, {32767, {}, 32768}, // past the 16-bit range
                          {-1, {32768}, 32769}};
    int objective = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case uses its own objective, since counters and existing indexes are kept per
        // objective. Objective 1 comes with the fixture, and later ones are added so their index
        // matches the loop count.
        if (objective > 1) {
            CObjective next;
            next.SetName(QStringLiteral("Unit %1").arg(objective));
            ASSERT_EQ(objectives->AddObjective(next), 1);
            ASSERT_EQ(next.GetObjectiveIndex(), objective);
        }
        // Only QUESTIONLINK rows are inserted, enough for the store to see the indexes as taken.
        for (int index : c.existing)
            Execute(QStringLiteral("insert into QUESTIONLINK (obj_index, ques_index, ques_name, ques_type) "
                                   "values (?1, ?2, ?3, 4)"),
                    {objective, index, QStringLiteral("Old %1").arg(index)});
        Execute(QStringLiteral("update OBJECTIVE set nIndexLastForQuestion = ?1 where obj_index = ?2"),
                {c.recordedLast, objective});
        store->RequeryAll();

        auto question = MakeQuestion(kEssayProblemType, 1);
        question->SetObjectiveIndex(objective);
        ASSERT_EQ(store->AddQuestion(*question, false), 1);
        EXPECT_EQ(question->GetQuestionIndex(), c.expected);
        // The objective's counter is moved to the index just handed out.
        EXPECT_EQ(LastQuestionIndexOf(objective), c.expected);
        ++objective;
    }
}

TEST_F(QuestionStoreTest, KeptIndexIsStoredAsGivenAndTheCounterNeverGoesBack) {
    // Three adds take indexes 1 to 3 and leave the counter at 3.
    for (int i = 0; i < 3; ++i) {
        auto question = MakeQuestion(kFillInType, i);
        ASSERT_EQ(store->AddQuestion(*question, false), 1);
    }
    auto restored = MakeQuestion(kFillInType, 8);
    restored->SetQuestionIndex(2);
    // Question 2 is deleted first so that the kept-index add does not clash. The true flag keeps
    // the given index 2 instead of drawing a new one, and the counter stays at 3.
    ASSERT_EQ(store->DeleteQuestion(*restored), 1);
    ASSERT_EQ(store->AddQuestion(*restored, true), 1);
    EXPECT_EQ(restored->GetQuestionIndex(), 2);
    EXPECT_EQ(LastQuestionIndexOf(1), 3);

    // A kept index that is taken is refused, whatever the counter says.
    auto clash = MakeQuestion(kFillInType, 9);
    clash->SetQuestionIndex(3);
    EXPECT_EQ(store->AddQuestion(*clash, true), ado::DB_E_INTEGRITYVIOLATION);
    // The refused add leaves the existing question 3 alone: still exactly one FILLIN row for it.
    EXPECT_EQ(RowsOf(QStringLiteral("FILLIN"), 1, 3), 1);
}

TEST_F(QuestionStoreTest, ImportAddsOnlyKnownTypes) {
    CQuestion instruction(kInstructionType);
    instruction.SetObjectiveIndex(1);
    instruction.SetName(QStringLiteral("Directions"));
    // For an instruction, the import add reports success but stores nothing, while the ordinary
    // add below does store its header.
    EXPECT_EQ(store->AddQuestionForImport(instruction), 1);
    EXPECT_EQ(store->GetQuestionCount(), 0);
    EXPECT_EQ(store->AddQuestion(instruction, false), 1) << "an ordinary add writes the header";
    EXPECT_EQ(store->GetQuestionCount(), 1);

    auto imported = MakeQuestion(kMatchingType, 4);
    // The import add ignores the given index 40 and draws a fresh one; the instruction already
    // holds 1, so this one gets 2.
    imported->SetQuestionIndex(40);
    ASSERT_EQ(store->AddQuestionForImport(*imported), 1);
    EXPECT_EQ(imported->GetQuestionIndex(), 2);
    auto read = EmptyWithKeys(*imported);
    ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 1);
    ExpectSameStoredQuestion(*imported, *read);
}

TEST_F(QuestionStoreTest, DeletingAnObjectiveQuestionsLeavesOtherObjectives) {
    CObjective second;
    second.SetName(QStringLiteral("Unit 2"));
    // Both objectives get one question of each type. Counters are per objective, so both hold
    // indexes 1 to 5.
    ASSERT_EQ(objectives->AddObjective(second), 1);
    for (int objective : {1, 2})
        for (int type : kAllTypes) {
            auto question = MakeQuestion(type, type);
            question->SetObjectiveIndex(objective);
            ASSERT_EQ(store->AddQuestion(*question, false), 1);
        }
    ASSERT_EQ(store->DeleteObjectiveQuestions(1), 1);
    for (int index = 1; index <= 5; ++index) {
        EXPECT_EQ(RowsEverywhere(1, index), QList<int>(9, 0));
        EXPECT_EQ(RowsEverywhere(2, index), ExpectedRows(kAllTypes[index - 1]));
    }
    // Deleting the questions of an objective that has none still returns 1. The count of 5 shows
    // the count spans all objectives, with objective 2's five left.
    EXPECT_EQ(store->DeleteObjectiveQuestions(7), 1);
    EXPECT_EQ(store->GetQuestionCount(), 5);
}

TEST_F(QuestionStoreTest, KeywordUseCountAndLastName) {
    // All three share keyword slot 3 set to 7. Beta is added before alpha, so the order added is
    // not alphabetical.
    for (const char* name : {"Beta", "alpha", "Gamma"}) {
        auto question = MakeQuestion(kEssayProblemType, 1);
        question->SetName(QString::fromLatin1(name));
        question->SetKeywordIndex(3, 7);
        ASSERT_EQ(store->AddQuestion(*question, false), 1);
    }
    // The count starts at -1 so that both results, 3 and then 0, are shown to overwrite it.
    int count = -1;
    EXPECT_EQ(store->GetKeywordUseCount(3, 7, count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(store->GetKeywordUseCount(3, 8, count), 1);
    EXPECT_EQ(count, 0);

    QString name;
    EXPECT_EQ(store->GetLastQuestionName(1, name), 1);
    EXPECT_EQ(name, QStringLiteral("Gamma"));
    // Objective 2 has no questions, so the name read returns 4.
    EXPECT_EQ(store->GetLastQuestionName(2, name), 4);
}

TEST_F(QuestionStoreTest, InUseMarkIsWrittenAloneAndAnEmptyLastUsedDateStaysEmpty) {
    auto question = MakeQuestion(kTrueFalseType, 1);
    question->SetDateLastUsed(QString());
    ASSERT_EQ(store->AddQuestion(*question, false), 1);

    // Seed 5 gives different contents, so reading back the first question's name shows that only
    // the mark was written.
    auto marked = MakeQuestion(kTrueFalseType, 5);
    marked->SetQuestionIndex(question->GetQuestionIndex());
    marked->SetExtraField(4, kQuestionInUseByOwner);
    ASSERT_EQ(store->UpdateQuestionInUseMark(*marked), 1);

    auto read = EmptyWithKeys(*question);
    ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadHeader), 1);
    EXPECT_EQ(read->GetExtraField(4), kQuestionInUseByOwner);
    EXPECT_EQ(read->GetName(), question->GetName());
    // The empty last-used date given at add time reads back empty.
    EXPECT_TRUE(read->GetDateLastUsed().isEmpty());
}

} // namespace
