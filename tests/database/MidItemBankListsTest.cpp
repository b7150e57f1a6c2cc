/*
 * Tests objective and question lists on a bank that starts with two objectives: listing and
 * refreshing objectives, and loading an objective's questions through the installed view. They
 * also cover question writes retried while another connection holds a lock, adding and deleting
 * objectives together with their questions, and recalculating levels for the whole bank. Tests
 * that install treeView with BuildQuestionViewQuery then check that each write puts that view
 * back.
 */
#include "database/MidItemBankEx.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "tests/database/ItemBankFixture.h"
#include "tests/database/MidItemBankTestSupport.h"

using database_testing::MakeQuestion;
using platform::IDNO;
using platform::IDYES;

namespace {

using ItemBankListsTest = database_testing::TwoObjectivesTest;

// Objectives are sorted by name, so Algebra (index 2) is first with list number 1. A runtime word
// of 1 marks an objective that has a question with an access date.
TEST_F(ItemBankListsTest, ObjectivesAreListedByNameWithTheirUse) {
    Add(1, 1, "Angles");
    Run("UPDATE QUESTIONLINK SET date_accessed = ?1", {QDateTime(QDate(2024, 1, 2), QTime(3, 4))});
    CItemBank itemBank;
    itemBank.SetId(31);
    ASSERT_EQ(bank.LoadObjectiveList(itemBank), 1);
    ASSERT_EQ(itemBank.GetObjectives().GetSize(), 2);
    const CObjective& algebra = *itemBank.GetObjectiveAt(0);
    const CObjective& geometry = *itemBank.GetObjectiveAt(1);
    EXPECT_EQ(algebra.GetName(), "Algebra");
    EXPECT_EQ(algebra.GetListNumber(), 1);
    EXPECT_EQ(algebra.GetItemBankId(), 31);
    EXPECT_EQ(algebra.GetRuntimeWord(), 0);
    EXPECT_EQ(geometry.GetRuntimeWord(), 1) << "a question of it has been used";
    EXPECT_EQ(itemBank.GetObjectives().GetSideIndex(), (std::vector<int>{0, 1}));

    // Another workstation renames, adds and deletes objectives.
    Run("UPDATE OBJECTIVE SET obj_name = 'Trigonometry' WHERE obj_index = 1");
    Run("DELETE FROM OBJECTIVE WHERE obj_index = 2");
    Run("INSERT INTO OBJECTIVE (obj_name, obj_index) VALUES ('Calculus', 3)");
    CObjectiveArray& list = itemBank.GetObjectives();
    // The refresh keeps existing objects at their positions. The renamed one is updated where it
    // is and gets list number 2. The deleted one stays with list number -1, and the new one is
    // appended with list number 1 because it sorts first. The side index then lists the live
    // positions in name order.
    ASSERT_EQ(bank.RefreshObjectiveList(list), 1);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.GetAt(1)->GetName(), "Trigonometry");
    EXPECT_EQ(list.GetAt(1)->GetListNumber(), 2);
    EXPECT_EQ(list.GetAt(1)->GetRuntimeWord(), 1) << "not touched by the refresh";
    EXPECT_EQ(list.GetAt(0)->GetListNumber(), -1) << "Algebra is gone";
    EXPECT_EQ(list.GetAt(2)->GetName(), "Calculus");
    EXPECT_EQ(list.GetAt(2)->GetListNumber(), 1);
    EXPECT_EQ(list.GetSideIndex(), (std::vector<int>{2, 1}));
}

TEST_F(ItemBankListsTest, AnObjectivesQuestionsComeFromTheInstalledView) {
    Add(1, 2, "Bisectors");
    Add(1, 1, "Angles");
    CObjective geometry;
    geometry.SetObjectiveIndex(1);
    geometry.SetItemBankId(31);
    // Installs the question view for objective 1; the questions come back sorted by name, each
    // carrying the bank id.
    ASSERT_EQ(bank.SwitchQuestionView(false, 1), 1);
    ASSERT_EQ(bank.LoadObjectiveQuestions(geometry), 1);
    const CQuestionArray& questions = geometry.GetQuestions();
    ASSERT_EQ(questions.GetSize(), 2);
    EXPECT_EQ(questions.GetAt(0)->GetName(), "Angles");
    EXPECT_EQ(questions.GetAt(0)->GetItemBankIndex(), 31);
    EXPECT_EQ(record_list::ListNumberOf(*questions.GetAt(1)), 2);
    EXPECT_EQ(questions.GetItemBankId(), 31);

    QString name;
    ASSERT_EQ(bank.GetObjectiveNameByIndex(2, name), 1);
    EXPECT_EQ(name, "Algebra");
    fakes.prompt.ExpectOk();
    // An unknown objective index returns 7003 after an OK box.
    EXPECT_EQ(bank.GetObjectiveNameByIndex(9, name), 7003);
    EXPECT_EQ(fakes.prompt.Texts().last(),
              "Error retrieving objective from the item bank for Test Question.");

    ASSERT_EQ(bank.GetLastQuestionName(1, name), 1);
    EXPECT_EQ(name, "Bisectors");
    // Objective 2 has no questions, so its last question name is the default "Question 0000".
    ASSERT_EQ(bank.GetLastQuestionName(2, name), 1);
    EXPECT_EQ(name, "Question 0000");
}

class QuestionWriteRetryTest : public ItemBankListsTest {
protected:
    // treeView is installed before the lock is taken, so the retry tests can check that it is
    // restored.
    void SetUp() override {
        ItemBankListsTest::SetUp();
        Add(1, 2, "Bisectors");
        Add(1, 1, "Angles");
        ASSERT_EQ(bank.BuildQuestionViewQuery(treeView), 1);
        theirs = Connect(path);
        ASSERT_EQ(ado.BeginTransaction(theirs), 1);
        ASSERT_EQ(ado.ExecuteSQL(theirs, "UPDATE MISC SET csHeader = 'theirs'"), 1);
        bank.RefuseLockedWritesAtOnce();
    }

    AdoConnectionPtr theirs;
};

TEST_F(QuestionWriteRetryTest, AsksAfterSixtyEightConflictsAndRestoresTheTreesView) {
    // Extra field 4 is written to the extra_f4 column. The first question asked names the question
    // being updated.
    CQuestion& angles = *added[1];
    angles.SetExtraField(4, 1);
    fakes.prompt.ExpectYesNo(IDYES);
    fakes.prompt.ExpectYesNo(IDNO);
    EXPECT_EQ(bank.UpdateQuestionInUseMarkWithRetry(angles), ado::E_FAIL);
    ASSERT_EQ(fakes.prompt.Records().size(), 2u);
    EXPECT_EQ(
        fakes.prompt.Texts().first(),
        "A conflict has occurred while updating the question\n\"Angles\".\nThis occurs when two or more "
        "users try to update the\nsame question at the same time.\nDo you want to retry?");
    // Even though the write failed, the view by type is installed again afterward.
    EXPECT_EQ(ViewNames(), (QStringList{"Angles", "Bisectors"})) << "the view by type is back";

    ASSERT_EQ(ado.CommitTransaction(theirs), 1);
    EXPECT_EQ(bank.UpdateQuestionInUseMarkWithRetry(angles), 1);
    EXPECT_EQ(Value("SELECT extra_f4 FROM QUESTIONLINK WHERE ques_name = 'Angles'").toInt(), 1);
    EXPECT_EQ(ViewNames(), (QStringList{"Angles", "Bisectors"}));
}

TEST_F(QuestionWriteRetryTest, AWholeQuestionUpdateIsRetriedTheSameWay) {
    CQuestion& bisectors = *added[0];
    bisectors.SetText(QStringLiteral("{\\rtf1 Which line halves the angle?}"));
    fakes.prompt.ExpectYesNo(IDNO);
    // A whole-question write follows the same path: no ends it with the conflict code, and it
    // succeeds once the other transaction commits.
    EXPECT_EQ(bank.UpdateQuestionWithRetry(bisectors, CQuestionTables::kWriteAll), ado::E_FAIL);
    ASSERT_EQ(ado.CommitTransaction(theirs), 1);
    ASSERT_EQ(bank.UpdateQuestionWithRetry(bisectors, CQuestionTables::kWriteAll), 1);
    CQuestion read(2);
    read.SetObjectiveIndex(1);
    read.SetQuestionIndex(bisectors.GetQuestionIndex());
    ASSERT_EQ(bank.GetQuestion(read, CQuestionTables::kReadAll), 1);
    EXPECT_EQ(read.GetText(), bisectors.GetText());
}

TEST_F(ItemBankListsTest, FailedWritesGiveTheirCodeAfterTheViewIsRestored) {
    Add(1, 2, "Bisectors");
    Add(1, 1, "Angles");
    ASSERT_EQ(bank.BuildQuestionViewQuery(treeView), 1);
    CQuestion missing(1);
    missing.SetObjectiveIndex(1);
    missing.SetQuestionIndex(77);
    // Deleting a question index that does not exist returns 4. Afterward the view by type still
    // lists both questions, with Angles first.
    EXPECT_EQ(bank.DeleteQuestion(missing), 4);
    EXPECT_EQ(bank.GetViewQuestionCount(), 2);
    CQuestion first(1);
    ASSERT_EQ(bank.GetQuestionByPosition(1, first, CQuestionTables::kReadHeader), 1);
    EXPECT_EQ(first.GetName(), "Angles") << "the view by type is back";

    // A stamped update writes the header with the new date.
    fakes.clock.SetNow(QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9)));
    // The stamp takes its date from the fake clock, stores it in the question in the format shown
    // and writes it to the header row.
    ASSERT_EQ(bank.UpdateQuestionStamped(first, CQuestion::kDateModified), 1);
    EXPECT_EQ(first.GetDateModified(), "05/06/25 07:08:09");
    CQuestion read(1);
    read.SetObjectiveIndex(1);
    read.SetQuestionIndex(first.GetQuestionIndex());
    ASSERT_EQ(bank.GetQuestion(read, CQuestionTables::kReadHeader), 1);
    EXPECT_EQ(read.GetDateModified(), "05/06/25 07:08:09");
}

TEST_F(ItemBankListsTest, AnObjectivesQuestionsAreAddedWithTheirCount) {
    CObjective algebra;
    algebra.SetName(QStringLiteral("Algebra"));
    algebra.SetObjectiveIndex(2);
    algebra.SetListNumber(2); // stale: Algebra is listed first now
    // An empty list returns 1 without opening a progress window.
    EXPECT_EQ(bank.AddObjectiveQuestions(algebra, false), 1);
    EXPECT_TRUE(fakes.progress.texts.isEmpty()) << "no window for an empty list";

    for (int seed = 1; seed <= 3; ++seed) {
        // Two questions of type 2 and one of type 3; the five COMMON rows checked below are one
        // for each type-2 question and one per pair of the other.
        std::unique_ptr<CQuestion> question = MakeQuestion(seed == 3 ? 3 : 2, seed, 3);
        question->SetObjectiveIndex(2);
        algebra.GetQuestions().Append(std::move(question));
    }
    // The progress text counts up to the last question and the window is hidden afterward. The
    // question texts are released from memory, and num_ques is set to the number added.
    ASSERT_EQ(bank.AddObjectiveQuestions(algebra, true), 1);
    EXPECT_EQ(fakes.progress.texts.last(), "Importing Question 3");
    EXPECT_FALSE(fakes.progress.visible);
    EXPECT_TRUE(algebra.GetQuestions().GetAt(0)->GetText().isEmpty()) << "texts are dropped from memory";
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QUESTIONLINK WHERE obj_index = 2").toInt(), 3);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM COMMON WHERE obj_index = 2").toInt(), 5) << "one row per pair";
    EXPECT_EQ(Value("SELECT num_ques FROM OBJECTIVE WHERE obj_index = 2").toInt(), 3);
    // The stale list number is ignored: the objective's row is found by its index, so Geometry
    // keeps its name.
    EXPECT_EQ(Value("SELECT obj_name FROM OBJECTIVE WHERE obj_index = 1").toString(), "Geometry")
        << "the objective's row is found by its id";
}

TEST_F(ItemBankListsTest, DeletingAnObjectiveTakesItsQuestionsWithIt) {
    Add(2, 1, "Sums");
    Add(2, 2, "Products");
    Add(1, 1, "Angles");
    ASSERT_EQ(bank.BuildQuestionViewQuery(treeView), 1);

    CObjective empty;
    empty.SetObjectiveIndex(2);
    const AdoRecordsetPtr installed = bank.QuestionTables().QLinkTable().Recordset();
    // The object's question count is not set, so nothing is deleted and the view is not switched,
    // even though the table holds two questions of that objective.
    EXPECT_EQ(bank.DeleteObjectiveQuestions(empty), 1);
    EXPECT_EQ(bank.QuestionTables().QLinkTable().Recordset(), installed) << "no view switch for no questions";
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QUESTIONLINK WHERE obj_index = 2").toInt(), 2);

    // Algebra was listed first; another workstation has added an objective before it since.
    Run("INSERT INTO OBJECTIVE (obj_name, obj_index) VALUES ('Abacus', 9)");
    ASSERT_EQ(bank.RequeryObjectives(), 1);
    CObjective algebra;
    algebra.SetObjectiveIndex(2);
    algebra.SetQuestionCount(2);
    algebra.SetListNumber(1);
    // The list number 1 is stale once Abacus sorts first. The deletion still removes only the row
    // with the objective's index and clears its questions from every question table.
    ASSERT_EQ(bank.DeleteObjective(algebra), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECTIVE WHERE obj_index = 2").toInt(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECTIVE").toInt(), 2) << "Abacus and Geometry stay";
    for (const char* table :
         {"QUESTIONLINK", "TRUEFALSE", "MCHOICE", "COMMON", "RESPONSEFREQ", "EXTENDEDDATA"})
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE obj_index = 2").arg(table)).toInt(), 0)
            << table;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QUESTIONLINK WHERE obj_index = 1").toInt(), 1);
}

TEST_F(ItemBankListsTest, LevelsOfTheWholeItemBankFollowTheBounds) {
    std::unique_ptr<CQuestion> matching = MakeQuestion(3, 1, 3);
    matching->SetObjectiveIndex(1);
    ASSERT_EQ(bank.AddQuestion(*matching, false), 1);
    Add(1, 1, "Angles");
    Run("UPDATE COMMON SET all_numStudent = 10, all_freqStudentCorrect = 6");
    ASSERT_EQ(Value("SELECT COUNT(*) FROM COMMON").toInt(), 4);

    // 60 % correct: medium by the bounds of type 3, easy by those of type 1.
    CDifficultyDiscriminationLevels levels;
    levels.SetDifficultyUpperBound(1, 50);
    levels.SetDifficultyLowerBound(1, 20);
    levels.SetDifficultyUpperBound(3, 70);
    levels.SetDifficultyLowerBound(3, 40);
    // true recalculates difficulty. The three pairs of the type 3 question (60 %, inside 40 to 70)
    // become medium, while Angles uses type 1's bounds, where 60 % is above 50, and becomes easy.
    ASSERT_EQ(bank.CalculateDifficultyDiscriminationLevel(levels, true), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM COMMON WHERE difficulty = 1 AND match_index > 0").toInt(), 3);
    EXPECT_EQ(Value("SELECT difficulty FROM COMMON WHERE match_index = 0").toInt(), 0);

    // Any point biserial is high by bounds far below it, and low by the bounds of type 1.
    levels.SetDiscriminationLowerBound(3, -1000);
    levels.SetDiscriminationUpperBound(3, -999);
    levels.SetDiscriminationLowerBound(1, 999);
    levels.SetDiscriminationUpperBound(1, 1000);
    // false recalculates discrimination. Bounds far below any value make the pairs high (2), and
    // bounds far above make Angles low (0).
    ASSERT_EQ(bank.CalculateDifficultyDiscriminationLevel(levels, false), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM COMMON WHERE discrimination = 2 AND match_index > 0").toInt(), 3);
    EXPECT_EQ(Value("SELECT discrimination FROM COMMON WHERE match_index = 0").toInt(), 0);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(ItemBankListsTest, ALevelRecalculationWithoutTheCommonTableIsTold) {
    Run("DROP TABLE COMMON");
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    CDifficultyDiscriminationLevels levels;
    // Without COMMON the recalculation returns 9 after two OK boxes, the last naming the table.
    EXPECT_EQ(bank.CalculateDifficultyDiscriminationLevel(levels, true), 9);
    EXPECT_EQ(fakes.prompt.Texts().last(), "Error opening Common Data table.");
}

} // namespace
