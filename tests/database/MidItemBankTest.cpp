/*
 * Tests the basic operations of CMidItemBankEx on files built by ItemBankFileTest: opening every
 * table and reopening after Close, and the failures for a missing file or table. They also cover
 * round trips of the information row through a closed file and the open object across three
 * layouts, and hashing of a backup's password. The last tests check level rows by position and by
 * type, question counts, and the view criteria setter.
 */
#include "database/MidItemBankEx.h"
#include "model/AccessState.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/PasswordHash.h"
#include "model/SelectionCriteria.h"
#include "tests/database/MidItemBankTestSupport.h"

using database_testing::ItemBankFileTest;

namespace {

// An item bank with a value in every field the information row holds.
void FillItemBank(CItemBank& bank) {
    // Each field gets a distinct value (secondary ids 101 upward, attribute indexes twice the
    // category), so a swapped or skipped column shows up when read back.
    bank.SetName(QStringLiteral("Biology"));
    bank.SetPath(QStringLiteral("Users\\ann\\I0000001.MDB"));
    bank.SetId(17);
    bank.SetDescription(QStringLiteral("Cells and 'organisms'"));
    bank.SetBaseName(QStringLiteral("I0000001"));
    bank.SetQuestionCount(40);
    bank.SetObjectiveCount(3);
    bank.SetPrimaryUserId(5);
    bank.SetPrimaryLoginName(QStringLiteral("ann"));
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        bank.SetSecondaryUserId(slot, 100 + slot);
    bank.SetPublicUse(1);
    bank.SetDateCreated(QStringLiteral("01/02/23 08:00:00"));
    bank.SetDateAccessed(QStringLiteral("02/03/24 09:30:15"));
    bank.SetDateModified(QStringLiteral("02/04/24 10:00:00"));
    for (int category = 1; category <= CItemBank::kAttributeCount; ++category)
        bank.SetAttributeIndex(category, category * 2);
    bank.SetDateLastDuplicated(QStringLiteral("03/01/24 11:00:00"));
    bank.SetDateLastAdded(QStringLiteral("03/02/24 12:00:00"));
    bank.SetMaskMode(1);
    bank.SetReserved(6);
}

class MidItemBankTest : public ItemBankFileTest {
protected:
    // The minimum hash cost keeps the hashing in the password tests quick.
    MidItemBankTest() { password::SetHashCost(password::MinimumHashCost()); }

    CMidItemBankEx bank;
};

TEST_F(MidItemBankTest, OpensEveryTableAndCanBeOpenedAgainAfterClose) {
    const QString path = MakeItemBank();
    ASSERT_EQ(bank.Open(path, 5), 1);
    EXPECT_TRUE(bank.IsOpen());
    // While the bank is open, category 1 holds one keyword; after Close the keyword tables report
    // 0.
    EXPECT_EQ(bank.KeywordTables().GetKeywordCount(1), 1);
    EXPECT_EQ(bank.Close(), 1);
    EXPECT_FALSE(bank.IsOpen());
    EXPECT_EQ(bank.KeywordTables().GetKeywordCount(1), 0);
    ASSERT_EQ(bank.Open(path, 5), 1);
    CItemBank read;
    EXPECT_EQ(bank.GetItemBankInfoRecord(bank.ItemBankInfoRecordset(), read), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MidItemBankTest, AMissingFileIsNotOpened) {
    fakes.prompt.ExpectOk(); // the access layer's report
    fakes.prompt.ExpectOk();
    // A missing file returns 42 after two OK boxes, and opening it creates no file.
    EXPECT_EQ(bank.Open(At("I9999999.MDB"), 5), 42);
    EXPECT_EQ(fakes.prompt.Texts().last(), "Error opening connection for Item Bank.");
    EXPECT_FALSE(bank.IsOpen());
    EXPECT_FALSE(QFileInfo::exists(At("I9999999.MDB"))) << "no file is created";
}

TEST_F(MidItemBankTest, AMissingTableStopsTheOpenWithItsMessage) {
    const struct {
        const char* table;
        const char* message;
    } cases[] = {
        {"OBJECTIVE", "Error opening Objective table."},
        {"QUESTIONLINK", "Error opening QuestionLink table."},
        {"DIFFDISCRIM", "Error opening DifficultyDiscrimination table."},
        {"IBINFO", "Error opening Itembank Info table."},
        {"DIFFDISCRIMLABEL", "Error opening DifficultyDiscrimination Label table."},
        {"KEYW8", "Error opening Keyword8 table."},
    };
    int n = 0;
    for (const auto& c : cases) {
        database::SchemaBuildOptions options;
        options.omittedTables << QString::fromLatin1(c.table);
        // Each case builds its own file that lacks exactly one table.
        const QString path = MakeItemBank(QStringLiteral("I%1.MDB").arg(++n), options);
        fakes.prompt.ExpectOk();
        fakes.prompt.ExpectOk();
        CMidItemBankEx broken;
        // The open returns 9 and shows that table's message, but the object stays open, so each
        // broken bank is closed before the next case.
        EXPECT_EQ(broken.Open(path, 5), 9) << c.table;
        EXPECT_EQ(fakes.prompt.Texts().last(), QString::fromLatin1(c.message));
        EXPECT_TRUE(broken.IsOpen()) << "what was opened stays open until Close";
        EXPECT_EQ(broken.Close(), 1);
    }
}

TEST_F(MidItemBankTest, TheInformationRowRoundTripsThroughAFileAndTheOpenObject) {
    const QString path = MakeItemBank();
    CItemBank written;
    FillItemBank(written);
    // Writes every field by path, without opening the bank.
    ASSERT_EQ(bank.UpdateItemBankInfoInFile(path, written), 1);

    CItemBank read;
    ASSERT_EQ(bank.ReadItemBankInfoFromFile(path, read), 1);
    EXPECT_EQ(read.GetName(), "Biology");
    EXPECT_EQ(read.GetPath(), "Users\\ann\\I0000001.MDB");
    EXPECT_EQ(read.GetId(), 17);
    EXPECT_EQ(read.GetDescription(), "Cells and 'organisms'");
    EXPECT_EQ(read.GetBaseName(), "I0000001");
    EXPECT_EQ(read.GetQuestionCount(), 40);
    EXPECT_EQ(read.GetObjectiveCount(), 3);
    EXPECT_EQ(read.GetPrimaryUserId(), 5);
    EXPECT_EQ(read.GetPrimaryLoginName(), "ann");
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        EXPECT_EQ(read.GetSecondaryUserId(slot), 100 + slot);
    EXPECT_TRUE(read.IsPublicUse());
    EXPECT_EQ(read.GetDateCreated(), "01/02/23 08:00:00");
    EXPECT_EQ(read.GetDateAccessed(), "02/03/24 09:30:15");
    EXPECT_EQ(read.GetDateModified(), "02/04/24 10:00:00");
    for (int category = 1; category <= CItemBank::kAttributeCount; ++category)
        EXPECT_EQ(read.GetAttributeIndex(category), category * 2);
    EXPECT_EQ(read.GetDateLastDuplicated(), "03/01/24 11:00:00");
    EXPECT_EQ(read.GetDateLastAdded(), "03/02/24 12:00:00");
    EXPECT_EQ(read.GetMaskMode(), 1u);
    EXPECT_EQ(read.GetReserved(), 6);
    // Dates are stored in year-month-day form even though the object holds them as month/day/year
    // text.
    EXPECT_TRUE(
        ScalarIn(path, "SELECT created_date FROM IBINFO").toString().startsWith("2023-01-02T08:00:00"))
        << "dates are stored so that they sort";

    // Only the chosen groups are written by the open object.
    ASSERT_EQ(bank.Open(path, 5), 1);
    CItemBank changed;
    FillItemBank(changed);
    changed.SetName(QStringLiteral("Botany"));
    changed.SetDateAccessed(QStringLiteral("04/05/24 13:00:00"));
    // kInfoAccessDates writes only the access dates, so the changed name is not stored.
    ASSERT_EQ(bank.UpdateItemBankInfo(changed, CMidItemBank::kInfoAccessDates), 1);
    CItemBank again;
    ASSERT_EQ(bank.GetItemBankInfoRecord(bank.ItemBankInfoRecordset(), again), 1);
    EXPECT_EQ(again.GetName(), "Biology");
    EXPECT_EQ(again.GetDateAccessed(), "04/05/24 13:00:00");
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MidItemBankTest, OlderLayoutsAreReadAndWrittenByTheirColumnCount) {
    const QString layout4X = Make4XLayoutItemBank(QStringLiteral("I4X.MDB"));
    const QString base = MakeBaseLayoutItemBank(QStringLiteral("IBASE.MDB"));
    EXPECT_EQ(bank.GetItemBankInfoFieldCount(MakeItemBank()), 31);
    // Column counts tell the layouts apart: 31 for the current one, 27 for 4.X and 23 for the
    // base.
    EXPECT_EQ(bank.GetItemBankInfoFieldCount(layout4X), 27);
    EXPECT_EQ(bank.GetItemBankInfoFieldCount(base), 23);

    CItemBank written;
    FillItemBank(written);
    ASSERT_EQ(bank.UpdateItemBankInfoInFile(layout4X, written), 1);
    CItemBank read;
    ASSERT_EQ(bank.ReadItemBankInfoFromFile(layout4X, read), 1);
    // A 4.X file keeps only the first secondary user; the other slots read back as -1, while its
    // last-added date is stored.
    EXPECT_EQ(read.GetSecondaryUserId(1), 101);
    for (int slot = 2; slot <= kSecondaryUserCount; ++slot)
        EXPECT_EQ(read.GetSecondaryUserId(slot), -1);
    EXPECT_EQ(read.GetDateLastAdded(), "03/02/24 12:00:00");

    ASSERT_EQ(bank.UpdateItemBankInfoInFile(base, written), 1);
    CItemBank kept;
    kept.SetDateLastAdded(QStringLiteral("kept"));
    kept.SetMaskMode(9);
    kept.SetReserved(3);
    // Fields that have no column in the base layout are left as they were in the object being read
    // into.
    ASSERT_EQ(bank.ReadItemBankInfoFromFile(base, kept), 1);
    EXPECT_EQ(kept.GetName(), "Biology");
    EXPECT_EQ(kept.GetDateLastAdded(), "kept");
    EXPECT_EQ(kept.GetMaskMode(), 9u);
    EXPECT_EQ(kept.GetReserved(), 3);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MidItemBankTest, FileOperationsTellWhatCouldNotBeOpened) {
    CItemBank itemBank;
    fakes.prompt.AllowOkBoxes();
    // A missing file gives -1 for the field count and 42 for the read.
    EXPECT_EQ(bank.GetItemBankInfoFieldCount(At("missing.MDB")), -1);
    EXPECT_EQ(fakes.prompt.Texts().last(), "Error opening connection for Item Bank.");
    EXPECT_EQ(bank.ReadItemBankInfoFromFile(At("missing.MDB"), itemBank), 42);

    database::SchemaBuildOptions options;
    options.omittedTables << QStringLiteral("IBINFO");
    const QString noInfo = MakeItemBank(QStringLiteral("INOINFO.MDB"), options);
    // A file without IBINFO gives 0 for the read and -1 for the field count.
    EXPECT_EQ(bank.ReadItemBankInfoFromFile(noInfo, itemBank), 0);
    EXPECT_EQ(fakes.prompt.Texts().last(), "Error opening Itembank Info table.");
    EXPECT_EQ(bank.GetItemBankInfoFieldCount(noInfo), -1);
    const int shown = static_cast<int>(fakes.prompt.Records().size());
    // On that file the backup update returns 0 and shows only the table's error, plus the report
    // checked by ExpectReport.
    EXPECT_EQ(bank.UpdateBackUpItemBankWithPassword(QStringLiteral("pw"), QStringLiteral("bo"), 9, noInfo),
              0);
    ASSERT_EQ(static_cast<int>(fakes.prompt.Records().size()), shown + 1)
        << "the backup protection adds no message of its own";
    ExpectReport("OpenTable");
}

TEST_F(MidItemBankTest, ABackupIsProtectedByTheHashOfItsPasswordOnly) {
    const QString path = MakeItemBank();
    ASSERT_EQ(
        bank.UpdateBackUpItemBankWithPassword(QStringLiteral("Secret1"), QStringLiteral("bob"), 9, path), 1);
    CItemBank read;
    ASSERT_EQ(bank.ReadItemBankInfoFromFile(path, read), 1);
    EXPECT_EQ(read.GetPrimaryLoginName(), "bob");
    EXPECT_EQ(read.GetPrimaryUserId(), 9);
    // Only a hash is stored: the password never appears in the field or in the file bytes. The
    // check accepts the password in lower case and rejects a different one.
    EXPECT_TRUE(password::IsPasswordHash(read.GetPassword()));
    EXPECT_FALSE(read.GetPassword().contains(QStringLiteral("Secret1"), Qt::CaseInsensitive));
    EXPECT_TRUE(password::CheckPassword(QStringLiteral("secret1"), read.GetPassword()));
    EXPECT_FALSE(password::CheckPassword(QStringLiteral("Secret2"), read.GetPassword()));
    EXPECT_FALSE(FileBytes(path).contains("Secret1"));

    // An empty password clears the stored hash and still updates the user.
    ASSERT_EQ(bank.UpdateBackUpItemBankWithPassword(QString(), QStringLiteral("cy"), 3, path), 1);
    ASSERT_EQ(bank.ReadItemBankInfoFromFile(path, read), 1);
    EXPECT_TRUE(read.GetPassword().isEmpty());
    EXPECT_FALSE(read.HasPassword());
    EXPECT_EQ(read.GetPrimaryUserId(), 3);
}

TEST_F(MidItemBankTest, LevelRowsAreReadAndWrittenByPositionAndType) {
    ASSERT_EQ(bank.Open(MakeItemBank(), 5), 1);
    CDifficultyDiscriminationLevels levels;
    levels.SetEditQuestionType(0);
    // Type 0 matches no row, so reading or writing by type returns 0, and position 6, beyond the
    // five rows, returns 4.
    EXPECT_EQ(bank.GetDiffDiscrimRecordOfType(levels), 0);
    EXPECT_EQ(bank.UpdateDiffDiscrimRecordOfType(levels), 0);
    EXPECT_EQ(bank.GetDiffDiscrimRecordRaw(6, levels), 4);

    levels.SetEditQuestionType(2);
    // The defaults for type 2 are difficulty 50 to 75 and discrimination 15 to 30.
    ASSERT_EQ(bank.GetDiffDiscrimRecordOfType(levels), 1);
    EXPECT_EQ(levels.GetEditQuestionType(), 2);
    EXPECT_FLOAT_EQ(levels.GetEditDifficultyUpper(), 75);
    EXPECT_FLOAT_EQ(levels.GetEditDifficultyLower(), 50);
    EXPECT_FLOAT_EQ(levels.GetEditDiscriminationLower(), 15);
    EXPECT_FLOAT_EQ(levels.GetEditDiscriminationUpper(), 30);

    // The row's type is written along with the bounds.
    levels.SetEditQuestionType(7);
    levels.SetEditDifficultyUpper(90.5f);
    // A raw update by position writes the edit type along with the bounds, so row 5 now holds type
    // 7.
    ASSERT_EQ(bank.UpdateDiffDiscrimRecordRaw(5, levels), 1);
    CDifficultyDiscriminationLevels read;
    ASSERT_EQ(bank.GetDiffDiscrimRecordRaw(5, read), 1);
    EXPECT_EQ(read.GetEditQuestionType(), 7);
    EXPECT_FLOAT_EQ(read.GetEditDifficultyUpper(), 90.5f);
    EXPECT_FLOAT_EQ(read.GetEditDiscriminationUpper(), 30);

    levels.SetWorkingLabel(CDifficultyDiscriminationLevels::Easy, QStringLiteral("Simple"));
    levels.SetWorkingLabel(CDifficultyDiscriminationLevels::HighDiscrimination, QStringLiteral("Sharp"));
    ASSERT_EQ(bank.UpdateDiffDiscrimLabelRecord(levels), 1);
    ASSERT_EQ(bank.GetDiffDiscrimLabelRecord(read), 1);
    EXPECT_EQ(read.GetWorkingLabel(CDifficultyDiscriminationLevels::Easy), "Simple");
    EXPECT_EQ(read.GetWorkingLabel(CDifficultyDiscriminationLevels::HighDiscrimination), "Sharp");
}

TEST_F(MidItemBankTest, QuestionCountAndUsedQuestions) {
    const QString path = MakeItemBank();
    Execute(path,
            "INSERT INTO QUESTIONLINK (obj_index, ques_index, ques_name, ques_type, date_accessed) VALUES "
            "(1, 1, 'Q1', 1, NULL), (2, 1, 'Q2', 1, '2024-03-07T09:05:00'), (2, 2, 'Q3', 2, NULL)");
    ASSERT_EQ(bank.Open(path, 5), 1);
    // The count covers all objectives. Only the question in objective 2 has an access date, so
    // only objective 1 has no accessed questions.
    EXPECT_EQ(bank.GetQuestionCount(), 3);
    EXPECT_FALSE(bank.HasNoAccessedQuestions());
    EXPECT_TRUE(bank.HasNoAccessedQuestionsInObjective(1));
    EXPECT_FALSE(bank.HasNoAccessedQuestionsInObjective(2));
    ASSERT_EQ(bank.Close(), 1);
    // The file is changed while the bank is closed, so the next open sees it.
    Execute(path, "UPDATE QUESTIONLINK SET date_accessed = NULL");
    ASSERT_EQ(bank.Open(path, 5), 1);
    EXPECT_TRUE(bank.HasNoAccessedQuestions());
}

TEST_F(MidItemBankTest, TheQuestionViewCriteriaComeFromTheDataSystemUnlessGiven) {
    // The criteria pointer is null until it is set, and then it is exactly the object that was
    // given.
    EXPECT_EQ(bank.GetQuestionViewCriteria(), nullptr);
    CSelectionCriteria criteria;
    bank.SetQuestionViewCriteria(criteria);
    EXPECT_EQ(bank.GetQuestionViewCriteria(), &criteria);
}

} // namespace
