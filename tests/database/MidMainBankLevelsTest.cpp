// Default level settings of the main database and the upgrades of its MAIN table.
#include "model/DifficultyDiscriminationLevels.h"
#include "tests/database/MidMainBankTestSupport.h"

using main_bank_testing::Layout;
using main_bank_testing::MainBankTest;

namespace {

using Levels = CDifficultyDiscriminationLevels;

class MainBankLevelsTest : public MainBankTest {};

// The type 3 row is changed away from its defaults so the checks below can tell which column feeds
// which bound. OpenMain(0) builds the newest layout and opens it for user 0, giving 1 on success.
TEST_F(MainBankLevelsTest, LoadingTakesTheNamesAndTheBoundsOfEachTypeByRow) {
    ASSERT_EQ(OpenMain(0), 1);
    // difficulty_L is set above difficulty_H on purpose: if the two were swapped while loading,
    // the upper and lower bounds checked below would trade places.
    Exec("UPDATE DIFFDISCRIM SET difficulty_L = 70, difficulty_H = 40, discrimination_L = 12, "
         "discrimination_H = 25 WHERE ques_type = 3");
    Levels levels;
    ASSERT_EQ(db.LoadDifficultyDiscriminationSettings(levels), 1);

    // The five names come from the single DIFFDISCRIMLABEL row that the schema script writes.
    EXPECT_EQ(levels.GetEasyLabel(), "Easy");
    EXPECT_EQ(levels.GetMediumDifficultyLabel(), "Medium");
    EXPECT_EQ(levels.GetDifficultLabel(), "Difficult");
    EXPECT_EQ(levels.GetLowDiscriminationLabel(), "Low");
    EXPECT_EQ(levels.GetHighDiscriminationLabel(), "High");
    // difficulty_L is the upper difficulty bound (T2), difficulty_H the lower one (T1).
    EXPECT_FLOAT_EQ(levels.GetDifficultyUpperBound(3), 70);
    EXPECT_FLOAT_EQ(levels.GetDifficultyLowerBound(3), 40);
    EXPECT_FLOAT_EQ(levels.GetDiscriminationLowerBound(3), 12);
    EXPECT_FLOAT_EQ(levels.GetDiscriminationUpperBound(3), 25);
    // Rows left alone keep the built schema's values: type 1's difficulty_L of 80 and type 5's
    // difficulty_H of 65.
    EXPECT_FLOAT_EQ(levels.GetDifficultyUpperBound(1), 80);
    EXPECT_FLOAT_EQ(levels.GetDifficultyLowerBound(5), 65);
    // A successful load shows no message box.
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankLevelsTest, SavingWritesTheStoredNamesAndBoundsBack) {
    ASSERT_EQ(OpenMain(0), 1);
    Levels levels;
    ASSERT_EQ(db.LoadDifficultyDiscriminationSettings(levels), 1);

    // Unchanged settings come back exactly as they were.
    ASSERT_EQ(db.SaveDifficultyDiscriminationSettings(levels), 1);
    // A count of 2 means the rows of both types 1 and 2 still hold every one of their default
    // values after the round trip.
    EXPECT_EQ(
        Count("select * from DIFFDISCRIM where (ques_type = 1 and difficulty_L = 80 and difficulty_H = 65 "
              "and discrimination_L = 10 and discrimination_H = 20) or (ques_type = 2 and difficulty_L = 75 "
              "and difficulty_H = 50 and discrimination_L = 15 and discrimination_H = 30)"),
        2);

    // Only one name and two bounds of type 4 change. The check below also proves that type 4's
    // untouched difficulty_H (65) and discrimination_H (20) survive the save.
    levels.SetDifficultLabel("Hard");
    levels.SetDifficultyUpperBound(4, 90.5f);
    levels.SetDiscriminationLowerBound(4, 5);
    ASSERT_EQ(db.SaveDifficultyDiscriminationSettings(levels), 1);
    // difficulty_3 holds the difficult name and discrimination_3 the high one. The count of 1
    // shows the save rewrote the one label row rather than adding a second.
    EXPECT_EQ(
        Count("select * from DIFFDISCRIMLABEL where difficulty_1 = 'Easy' and difficulty_3 = 'Hard' and "
              "discrimination_3 = 'High'"),
        1);
    EXPECT_EQ(
        Count("select * from DIFFDISCRIM where ques_type = 4 and difficulty_L = 90.5 and difficulty_H = 65 "
              "and discrimination_L = 5 and discrimination_H = 20"),
        1);

    // A fresh object is loaded so the values must come from the file, not from the object that
    // saved them.
    Levels reread;
    ASSERT_EQ(db.LoadDifficultyDiscriminationSettings(reread), 1);
    EXPECT_EQ(reread.GetDifficultLabel(), "Hard");
    EXPECT_FLOAT_EQ(reread.GetDifficultyUpperBound(4), 90.5f);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankLevelsTest, AMissingTypeRowFailsTheLoadAfterTheOthersAreStored) {
    // The file is changed through the other connection while the object is closed, then the object
    // is reopened on the same folder; OpenInFolder takes the folder with a trailing slash.
    ASSERT_EQ(OpenMain(0, Layout::Newest), 1);
    db.Close();
    Exec("DELETE FROM DIFFDISCRIM WHERE ques_type = 5");
    Exec("UPDATE DIFFDISCRIM SET difficulty_L = 61 WHERE ques_type = 4");
    ASSERT_EQ(db.OpenInFolder(dir.path() + "/", 0), 1);

    // One OK answer is queued for the single error box the failed load shows.
    fakes.prompt.ExpectOk();
    Levels levels;
    // Result 4 marks the missing type 5 row. Type 4 was already read (61) before the failure,
    // while type 5's bound stays at 0.
    EXPECT_EQ(db.LoadDifficultyDiscriminationSettings(levels), 4);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{"Error getting Difficulty and Discrimination information from MainBank Database."});
    EXPECT_FLOAT_EQ(levels.GetDifficultyUpperBound(4), 61);
    EXPECT_FLOAT_EQ(levels.GetDifficultyUpperBound(5), 0);
}

TEST_F(MainBankLevelsTest, RowOperationsNeedAQuestionType) {
    ASSERT_EQ(OpenMain(0), 1);
    Levels levels;
    // With no edit question type set, both row operations return 0. After type 6 is set, both give
    // 4, the same result as a missing row in the load above.
    EXPECT_EQ(db.GetDiffDiscrimRecord(levels), 0);
    EXPECT_EQ(db.UpdateDiffDiscrimRecord(levels), 0);
    levels.SetEditQuestionType(6);
    EXPECT_EQ(db.GetDiffDiscrimRecord(levels), 4);
    EXPECT_EQ(db.UpdateDiffDiscrimRecord(levels), 4);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankLevelsTest, AFailedSaveIsReported) {
    ASSERT_EQ(OpenMain(0), 1);
    Levels levels;
    ASSERT_EQ(db.LoadDifficultyDiscriminationSettings(levels), 1);
    levels.SetEasyLabel(QString(51, 'x')); // longer than the column
    // Any number of OK boxes is accepted, because the failure shows both a low-level box and a
    // summary box.
    fakes.prompt.AllowOkBoxes();
    EXPECT_NE(db.SaveDifficultyDiscriminationSettings(levels), 1);
    const QStringList texts = fakes.prompt.Texts();
    ASSERT_EQ(texts.size(), 2);
    // The first box is the low-level update error, whose text ends with the module and step names;
    // the second is the summary for the whole save.
    EXPECT_TRUE(texts[0].endsWith("Module: UpdateDiffDiscrimLabelRecord - UpdateRecord"))
        << texts[0].toStdString();
    EXPECT_EQ(texts[1], "Error updating Difficulty and Discrimination information to MainBank Database.");
    // Nothing was written, and the label row is still usable.
    EXPECT_EQ(Count("select * from DIFFDISCRIMLABEL where difficulty_1 = 'Easy'"), 1);
    levels.SetEasyLabel("Simple");
    EXPECT_EQ(db.SaveDifficultyDiscriminationSettings(levels), 1);
    EXPECT_EQ(Count("select * from DIFFDISCRIMLABEL where difficulty_1 = 'Simple'"), 1);
}

// --- Upgrades of MAIN ----------------------------------------------------------------------------

class MainUpgradeTest : public MainBankTest {
protected:
    // Counts the columns of MAIN as seen by the other connection.
    int MainFieldCount() {
        AdoRecordsetPtr rs = Query(other, "select * from MAIN");
        return ado.GetFieldCount(rs);
    }
};

TEST_F(MainUpgradeTest, TheUpgradesBringABaseTableToTheNewestLayoutAndInitialiseTheRows) {
    // The base layout leaves out the four secondary user columns and the four 4.x columns, so MAIN
    // has 22 columns, 8 fewer than the newest layout's 30.
    const QString path = BuildMain(Layout::Base);
    Exec("INSERT INTO MAIN (bank_index, bank_name, secondary_userid) VALUES (1, 'Algebra', 4), (2, "
         "'Biology', -1)");
    ASSERT_EQ(MainFieldCount(), 22);

    // The 4.x upgrade adds four columns (22 to 26). On both existing rows it sets uMaskMode and
    // uReserved to 0 and leaves csDateLastDuplicated null.
    ASSERT_EQ(db.Upgrade4XMainFields(path), 1);
    other = Connect(path); // a connection reads the table's columns once
    EXPECT_EQ(MainFieldCount(), 26);
    EXPECT_EQ(
        Count("select * from MAIN where uMaskMode = 0 and uReserved = 0 and csDateLastDuplicated is null"),
        2);

    // The 6.5 upgrade adds the four secondary user columns (26 to 30), set to -1 on every row.
    // Only Algebra keeps its secondary_userid of 4, hence a count of 1.
    ASSERT_EQ(db.Upgrade65MainFields(path), 1);
    other = Connect(path);
    EXPECT_EQ(MainFieldCount(), 30);
    EXPECT_EQ(Count("select * from MAIN where secondary2_userid = -1 and secondary3_userid = -1 and "
                    "secondary4_userid = -1 and secondary5_userid = -1 and secondary_userid = 4"),
              1);
    EXPECT_TRUE(fakes.prompt.Records().empty());

    // Running an upgrade again adds nothing and changes nothing else.
    Exec("UPDATE MAIN SET uMaskMode = 1 WHERE bank_index = 1");
    // A second run keeps 30 columns and leaves the uMaskMode of 1 in place instead of resetting it
    // to 0.
    ASSERT_EQ(db.Upgrade65MainFields(path), 1);
    other = Connect(path);
    EXPECT_EQ(MainFieldCount(), 30);
    EXPECT_EQ(Count("select * from MAIN where uMaskMode = 1"), 1);
}

TEST_F(MainUpgradeTest, An65UpgradeOfAFileWithoutTheTableReportsBothSteps) {
    const QString path = FileWithoutMainTables();
    // Each case pairs an upgrade, called through a member pointer, with the box texts it must show
    // on a file that has none of the main tables.
    const struct {
        int (CMidMainBankEx::*upgrade)(const QString&);
        const char* addFailure;
        const char* initFailure;
    } cases[] = {
        {&CMidMainBankEx::Upgrade65MainFields, "Error adding new fields to Main database Main table.",
         "Error initialize field \"secondary2_userid\" in Main database Main Table."},
        {&CMidMainBankEx::Upgrade65InstructionFields, "Error adding new fields to database table.",
         "Error initialize field \"secondary2_userid\" in Table Instruction of Main database."},
    };
    fakes.prompt.AllowOkBoxes();
    for (const auto& c : cases) {
        // Both upgrades return 30 when adding the columns and initialising them both fail.
        EXPECT_EQ((db.*c.upgrade)(path), 30);
        const QStringList texts = fakes.prompt.Texts();
        EXPECT_TRUE(texts.contains(c.addFailure)) << c.addFailure;
        // The initialisation box comes last, so the second step still runs, and is reported, after
        // the first one fails.
        EXPECT_EQ(texts.back(), c.initFailure);
    }
}

} // namespace
