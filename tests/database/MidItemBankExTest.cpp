/*
 * Tests the extended item bank layer against real item bank files. They cover the retried update
 * of the information row while another connection holds a write lock, and stamping of chosen date
 * columns in an open or a closed file. They also cover loading and saving keyword lists by their
 * added, modified and deleted marks, difficulty and discrimination settings, and the upgrades and
 * remaps for older layouts. Most tests call OpenBank first, and tests that check a file directly
 * call Close before reading it back. Expected prompts are queued on fakes.prompt before the call
 * that shows them.
 */
#include "database/MidItemBankEx.h"

#include "model/AccessState.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "tests/database/MidItemBankTestSupport.h"

using database_testing::OpenItemBankTest;
using platform::IDNO;
using platform::IDYES;

namespace {

class MidItemBankExTest : public OpenItemBankTest {
protected:
    // Collects the texts in list order, so a whole list, including its leading none entry, can be
    // compared in one expectation.
    QStringList Texts(const CKeywordArray& list) {
        QStringList texts;
        for (const CKeyword& keyword : list)
            texts << keyword.text;
        return texts;
    }

    // Sets only the text and the index; the added, modified and deleted marks are left for the
    // test to set explicitly.
    static std::unique_ptr<CKeyword> Entry(const QString& text, int index = 0) {
        auto keyword = std::make_unique<CKeyword>();
        keyword->text = text;
        keyword->index = index;
        return keyword;
    }
};

// --- Retry of the information row ----------------------------------------------------------------

class ItemBankInfoRetryTest : public MidItemBankExTest {
protected:
    // The second connection's transaction stays open until a test commits it, so any test that
    // needs a later write to succeed must commit theirs first.
    void SetUp() override {
        OpenBank();
        theirs = Connect(path);
        // Another workstation is writing: every store of ours is refused at once.
        ASSERT_EQ(ado.BeginTransaction(theirs), 1);
        ASSERT_EQ(ado.ExecuteSQL(theirs, "UPDATE MISC SET csHeader = 'theirs'"), 1);
        bank.RefuseLockedWritesAtOnce();
        // This name is the one quoted in the conflict question checked below.
        itemBank.SetName(QStringLiteral("Chemistry"));
    }

    AdoConnectionPtr theirs;
    CItemBank itemBank;
};

// Two answers are queued: yes retries and no ends the loop. The call then returns ado::E_FAIL, the
// conflict code, and exactly two questions must have been shown.
TEST_F(ItemBankInfoRetryTest, AsksAfterSixtyEightConflictsAndNoGivesTheConflict) {
    fakes.prompt.ExpectYesNo(IDYES);
    fakes.prompt.ExpectYesNo(IDNO);
    EXPECT_EQ(bank.UpdateItemBankInfoWithRetry(itemBank, CMidItemBank::kInfoAccessDates), ado::E_FAIL);
    ASSERT_EQ(fakes.prompt.Records().size(), 2u);
    EXPECT_EQ(
        fakes.prompt.Texts().first(),
        "A conflict has occurred while updating the item bank\n\"Chemistry\".\nThis occurs when two or more "
        "users try to update the\nsame item bank at the same time.\nDo you want to retry?");
}

// Committing the other transaction is all it takes for the next update to succeed, so the refused
// attempt left no pending change or lock of its own behind.
TEST_F(ItemBankInfoRetryTest, TheRefusedWriteLeavesNothingPendingAndSucceedsLater) {
    fakes.prompt.ExpectYesNo(IDNO);
    EXPECT_EQ(bank.UpdateItemBankInfoWithRetry(itemBank, CMidItemBank::kInfoAccessDates), ado::E_FAIL);
    ASSERT_EQ(ado.CommitTransaction(theirs), 1);
    itemBank.SetDateAccessed(QStringLiteral("05/06/24 07:08:09"));
    EXPECT_EQ(bank.UpdateItemBankInfoWithRetry(itemBank, CMidItemBank::kInfoAccessDates), 1);
    CItemBank read;
    // Reads back through the open object's information recordset, not through a fresh file
    // connection.
    ASSERT_EQ(bank.GetItemBankInfoRecord(bank.ItemBankInfoRecordset(), read), 1);
    EXPECT_EQ(read.GetDateAccessed(), "05/06/24 07:08:09");
}

// The bank was never opened, so the update fails with a code other than the conflict code, and no
// retry question may be asked. OK boxes are allowed for the error report.
TEST_F(MidItemBankExTest, AnotherFailureEndsTheRetryAtOnce) {
    // Not open: the failure is not a conflict.
    fakes.prompt.AllowOkBoxes();
    CItemBank itemBank;
    const int status = bank.UpdateItemBankInfoWithRetry(itemBank, CMidItemBank::kInfoAllFields);
    EXPECT_NE(status, 1);
    EXPECT_NE(status, ado::E_FAIL);
    for (const auto& record : fakes.prompt.Records())
        EXPECT_NE(record.kind, platform::PromptKind::YesNo);
}

// --- Date stamping -------------------------------------------------------------------------------

TEST_F(MidItemBankExTest, TheDateUpdateNamesTheChosenColumnsInItsOrder) {
    CItemBank itemBank;
    itemBank.SetDateAccessed(QStringLiteral("02/03/24 09:30:15"));
    itemBank.SetDateLastAdded(QStringLiteral("03/02/24 12:00:00"));
    QVariantList params;
    // Columns follow a fixed order, not the bit order: last accessed, last modified, last
    // duplicated, last added, then created, as the all-date case shows. Placeholders are numbered
    // from ?1 in that order and params holds their values, so params[1] is the value of the second
    // named column.
    EXPECT_EQ(bank.BuildItemBankInfoDateUpdate(itemBank, CItemBank::kDateAccessed | CItemBank::kDateLastAdded,
                                               params),
              "UPDATE IBINFO SET last_accessed_date = ?1, csDateLastAdded = ?2;");
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[1].toString(), "03/02/24 12:00:00");
    // params is reused, and numbering restarts at ?1 on each build.
    EXPECT_EQ(bank.BuildItemBankInfoDateUpdate(itemBank, CItemBank::kDateCreated, params),
              "UPDATE IBINFO SET created_date = ?1;");
    const int everyDate = CItemBank::kDateCreated | CItemBank::kDateAccessed | CItemBank::kDateModified |
                          CItemBank::kDateLastDuplicated | CItemBank::kDateLastAdded;
    EXPECT_EQ(
        bank.BuildItemBankInfoDateUpdate(itemBank, everyDate, params),
        "UPDATE IBINFO SET last_accessed_date = ?1, last_modified_date = ?2, csDateLastDuplicated = ?3, "
        "csDateLastAdded = ?4, created_date = ?5;");
    // A bit that names no date column adds nothing, not even a separator.
    const int noDateColumn = 0x08;
    EXPECT_EQ(bank.BuildItemBankInfoDateUpdate(itemBank, noDateColumn | CItemBank::kDateModified, params),
              "UPDATE IBINFO SET last_modified_date = ?1;");
    // With no date column selected the builder returns an empty string rather than an UPDATE with
    // an empty SET list.
    EXPECT_EQ(bank.BuildItemBankInfoDateUpdate(itemBank, noDateColumn, params), "");
}

// Stamps through the open object, then closes it and reads the file by path to confirm that the
// values reached the file.
TEST_F(MidItemBankExTest, DatesAreStampedInTheOpenFileAndInAClosedOne) {
    OpenBank();
    CItemBank itemBank;
    itemBank.SetDateAccessed(QStringLiteral("02/03/24 09:30:15"));
    // The apostrophe must survive the round trip unchanged.
    itemBank.SetDateLastDuplicated(QStringLiteral("it's a text"));
    ASSERT_EQ(
        bank.StampItemBankInfoDates(itemBank, CItemBank::kDateAccessed | CItemBank::kDateLastDuplicated), 1);
    CItemBank read;
    ASSERT_EQ(bank.Close(), 1);
    ASSERT_EQ(bank.ReadItemBankInfoFromFile(path, read), 1);
    EXPECT_EQ(read.GetDateAccessed(), "02/03/24 09:30:15");
    EXPECT_EQ(read.GetDateLastDuplicated(), "it's a text");

    itemBank.SetDateModified(QString());
    // Stamps by path into a closed file. A null date is written and reads back as an empty string.
    ASSERT_EQ(bank.StampItemBankInfoDatesInFile(path, itemBank, CItemBank::kDateModified), 1);
    ASSERT_EQ(bank.ReadItemBankInfoFromFile(path, read), 1);
    EXPECT_EQ(read.GetDateModified(), "") << "an empty date is never";
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// A base-layout file lacks the last-duplicated and last-added columns. Stamping only those still
// returns 1 and leaves the file byte for byte the same. When the created date is also chosen, only
// the created date is written.
TEST_F(MidItemBankExTest, AFileWithoutThe4XColumnsTakesOnlyTheOlderDates) {
    const QString base = MakeBaseLayoutItemBank(QStringLiteral("IBASE.MDB"));
    const QByteArray before = FileBytes(base);
    // The dates of the columns that the 4.X layout added.
    const int newerDates = CItemBank::kDateLastDuplicated | CItemBank::kDateLastAdded;
    CItemBank itemBank;
    EXPECT_EQ(bank.StampItemBankInfoDatesInFile(base, itemBank, newerDates), 1);
    EXPECT_EQ(FileBytes(base), before) << "nothing is written";

    itemBank.SetDateCreated(QStringLiteral("01/01/20 00:00:00"));
    EXPECT_EQ(bank.StampItemBankInfoDatesInFile(base, itemBank, newerDates | CItemBank::kDateCreated), 1);
    CItemBank read;
    ASSERT_EQ(bank.ReadItemBankInfoFromFile(base, read), 1);
    EXPECT_EQ(read.GetDateCreated(), "01/01/20 00:00:00");

    fakes.prompt.AllowOkBoxes();
    // A missing file returns 0 after an OK box.
    EXPECT_EQ(bank.StampItemBankInfoDatesInFile(At("missing.MDB"), itemBank, CItemBank::kDateCreated), 0);
}

// --- Keyword lists -------------------------------------------------------------------------------

TEST_F(MidItemBankExTest, LoadedListsStartWithTheNoneEntry) {
    OpenBank();
    // The row owned by user 77 does not appear in the loaded list below, while the rows with user
    // 0 do.
    ASSERT_EQ(ado.ExecuteSQL(bank.Connection(),
                             "INSERT INTO KEYW4 (\"index\", data4, primary_userid) VALUES "
                             "(1, '<none>', 0), (2, '!First', 0), (3, '(Second)', 0), (4, 'Other', 77)"),
              1);
    ASSERT_EQ(bank.Close(), 1);
    // Reopening makes the fresh tables read the rows inserted on the raw connection.
    ASSERT_EQ(bank.Open(path, kUser), 1);

    CKeywordPack pack;
    // false loads both the lists and the labels; the second load with true fills only the labels
    // and leaves every list empty.
    ASSERT_EQ(bank.LoadKeywordSet(pack, false), 1);
    // "!First" and "(Second)" sort before "<None>", which is moved to the front; "<none>" is not.
    EXPECT_EQ(Texts(*pack.GetCategoryList(4)), (QStringList{"<None>", "!First", "(Second)", "<none>"}));
    // Each loaded entry carries its category number. A new bank's category 1 holds just the none
    // entry, and the eight labels default to "Keyword N".
    EXPECT_EQ(pack.GetItem(4, 1)->category, 4);
    EXPECT_EQ(pack.GetCategorySize(1), 1);
    EXPECT_EQ(pack.GetLabels().size(), 8);
    EXPECT_EQ(pack.GetLabel(8), "Keyword 8");

    CKeywordPack labelsOnly;
    ASSERT_EQ(bank.LoadKeywordSet(labelsOnly, true), 1);
    EXPECT_EQ(labelsOnly.GetCategorySize(4), 0);
    EXPECT_EQ(labelsOnly.GetLabel(1), "Keyword 1");
}

TEST_F(MidItemBankExTest, SavingAListWritesWhatTheMarksAskFor) {
    OpenBank();
    CKeywordArray list;
    // The loaded list starts with the none entry at position 0. After the loop, positions 1 to 5
    // are Kept, Renamed, Dropped, New one and Regretted.
    ASSERT_EQ(bank.LoadKeywordList(3, list), 1);
    for (const char* text : {"Kept", "Renamed", "Dropped"}) {
        CKeyword keyword;
        keyword.text = QString::fromLatin1(text);
        // AddKeywordRecord sets keyword.index, so each list entry carries the index stored in the
        // file.
        ASSERT_EQ(bank.AddKeywordRecord(3, keyword), 1);
        list.Add(Entry(keyword.text, keyword.index));
    }
    list.GetAt(2)->text = QStringLiteral("Renamed again");
    list.GetAt(2)->modified = 1;
    list.GetAt(3)->deleted = 1;
    list.Add(Entry(QStringLiteral("New one")));
    list.GetAt(4)->added = 1;
    list.Add(Entry(QStringLiteral("Regretted")));
    list.GetAt(5)->added = 1;
    list.GetAt(5)->deleted = 1;

    // One save renames the modified entry, removes the deleted one and stores the added one. The
    // entry that is both added and deleted is simply dropped. Every mark is cleared, and the
    // in-memory list keeps its order.
    ASSERT_EQ(bank.SaveKeywordList(3, list), 1);
    EXPECT_EQ(Texts(list), (QStringList{"<None>", "Kept", "Renamed again", "New one"}));
    // The new entry takes one more than the largest index still in the list.
    EXPECT_EQ(list.GetAt(3)->index, 3) << "the largest index left is 2";
    for (const CKeyword& keyword : list)
        EXPECT_FALSE(keyword.added || keyword.deleted || keyword.modified) << keyword.text.toStdString();

    CKeywordArray reloaded;
    ASSERT_EQ(bank.LoadKeywordList(3, reloaded), 1);
    // The reloaded list is sorted by text after the none entry, unlike the saved list in memory.
    EXPECT_EQ(Texts(reloaded), (QStringList{"<None>", "Kept", "New one", "Renamed again"}));
}

// The added "<NONE>" differs only in case from the stored none entry, and the comment says that
// text is already there. The save returns 2 and keeps both added marks, so nothing is lost, and it
// writes nothing after that entry.
TEST_F(MidItemBankExTest, ASaveStopsAtTheFirstFailureAndKeepsTheMarks) {
    OpenBank();
    CKeywordArray list;
    list.Add(Entry(kNoneKeywordText));
    list.Add(Entry(QStringLiteral("<NONE>")));
    list.GetAt(1)->added = 1; // the text is there already
    list.Add(Entry(QStringLiteral("Later")));
    list.GetAt(2)->added = 1;
    EXPECT_EQ(bank.SaveKeywordList(1, list), 2);
    EXPECT_EQ(list.GetAt(1)->added, 1);
    EXPECT_EQ(list.GetAt(2)->added, 1);
    EXPECT_EQ(bank.GetKeywordCount(1), 1) << "nothing after the failure is written";
}

// AddKeywordSet writes each category's entries without their none entries, gives new indexes 1 and
// 2 in list order (Zeta 1, Alpha 2), and stores the labels.
TEST_F(MidItemBankExTest, ANewItemBankTakesTheDefaultListsWithoutTheirNoneEntries) {
    OpenBank();
    CKeywordPack defaults;
    for (int category = 1; category <= 8; ++category) {
        defaults.Add(category, Entry(kNoneKeywordText));
        defaults.SetLabel(category, QStringLiteral("Label %1").arg(category));
    }
    defaults.Add(2, Entry(QStringLiteral("Zeta"), 40));
    defaults.Add(2, Entry(QStringLiteral("Alpha"), 41));
    CKeywordArray onlyNone;
    onlyNone.Add(Entry(kNoneKeywordText));
    // A list holding only the none entry adds nothing and still returns 1; category 5 keeps its
    // single entry.
    EXPECT_EQ(bank.AddKeywordListEntries(5, onlyNone), 1);

    ASSERT_EQ(bank.AddKeywordSet(defaults), 1);
    EXPECT_EQ(defaults.GetItem(2, 1)->index, 1) << "new indexes in list order";
    EXPECT_EQ(defaults.GetItem(2, 2)->index, 2);
    CKeywordPack loaded;
    ASSERT_EQ(bank.LoadKeywordSet(loaded, false), 1);
    // Loaded lists are sorted by text, so Alpha comes before Zeta whatever their indexes.
    EXPECT_EQ(Texts(*loaded.GetCategoryList(2)), (QStringList{"<None>", "Alpha", "Zeta"}));
    EXPECT_EQ(loaded.GetCategorySize(5), 1);
    EXPECT_EQ(loaded.GetLabel(7), "Label 7");
}

// With no keyword index set, the question still gets a CQuestionKeywordList attachment, but it is
// empty.
TEST_F(MidItemBankExTest, AQuestionGetsTheRecordsOfItsKeywords) {
    OpenBank();
    ASSERT_EQ(ado.ExecuteSQL(bank.Connection(),
                             "INSERT INTO KEYW3 (\"index\", data3, primary_userid) VALUES (6, 'Cells', 0)"),
              1);
    CQuestion question(1);
    ASSERT_EQ(bank.LoadQuestionKeywords(question), 1);
    auto* keywords = dynamic_cast<CQuestionKeywordList*>(question.GetAttachment());
    ASSERT_NE(keywords, nullptr);
    EXPECT_TRUE(keywords->Keywords().IsEmpty());

    // Category 3 index 6 matches the inserted row, so the keyword comes back with its text, index,
    // category and that category's label.
    question.SetKeywordIndex(3, 6);
    ASSERT_EQ(bank.LoadQuestionKeywords(question), 1);
    // The attachment is cast again after each load rather than reusing the earlier pointer.
    keywords = dynamic_cast<CQuestionKeywordList*>(question.GetAttachment());
    ASSERT_NE(keywords, nullptr);
    ASSERT_EQ(keywords->Keywords().GetSize(), 1);
    const CKeyword& cells = *keywords->Keywords().GetAt(0);
    EXPECT_EQ(cells.text, "Cells");
    EXPECT_EQ(cells.index, 6);
    EXPECT_EQ(cells.category, 3);
    EXPECT_EQ(cells.label, "Keyword 3");

    question.SetKeywordIndex(5, 99);
    // An index with no record in category 5 makes the load return 0.
    EXPECT_EQ(bank.LoadQuestionKeywords(question), 0) << "no such keyword";
}

// --- Level settings ------------------------------------------------------------------------------

TEST_F(MidItemBankExTest, LevelSettingsRoundTrip) {
    OpenBank();
    CDifficultyDiscriminationLevels levels;
    // A new bank's defaults include difficulty 50 to 75 for type 2 and discrimination 10 to 20 for
    // type 5.
    ASSERT_EQ(bank.LoadDifficultyDiscriminationSettings(levels), 1);
    EXPECT_EQ(levels.GetEasyLabel(), "Easy");
    EXPECT_FLOAT_EQ(levels.GetDifficultyUpperBound(2), 75);
    EXPECT_FLOAT_EQ(levels.GetDifficultyLowerBound(2), 50);
    EXPECT_FLOAT_EQ(levels.GetDiscriminationLowerBound(5), 10);
    EXPECT_FLOAT_EQ(levels.GetDiscriminationUpperBound(5), 20);

    levels.SetDifficultLabel(QStringLiteral("Hard"));
    levels.SetDifficultyUpperBound(4, 88);
    levels.SetDiscriminationLowerBound(3, 12);
    ASSERT_EQ(bank.SaveDifficultyDiscriminationSettings(levels), 1);
    CDifficultyDiscriminationLevels read;
    ASSERT_EQ(bank.LoadDifficultyDiscriminationSettings(read), 1);
    EXPECT_EQ(read.GetDifficultLabel(), "Hard");
    EXPECT_FLOAT_EQ(read.GetDifficultyUpperBound(4), 88);
    EXPECT_FLOAT_EQ(read.GetDiscriminationLowerBound(3), 12);
    // Bounds that were not changed, here type 1's upper bound of 80, survive the save unchanged.
    EXPECT_FLOAT_EQ(read.GetDifficultyUpperBound(1), 80);
    // Rows 1 to 5 of DIFFDISCRIM hold question types 1 to 5, so the rows are stored in type order.
    for (int type = 1; type <= 5; ++type)
        EXPECT_EQ(ScalarIn(path, "SELECT ques_type FROM DIFFDISCRIM WHERE rowid = ?1", {type}).toInt(), type);
}

TEST_F(MidItemBankExTest, AMissingLevelRowIsToldAtItsType) {
    path = MakeItemBank();
    // The row for type 5 is removed, so the load fails on the last type.
    Execute(path, "DELETE FROM DIFFDISCRIM WHERE ques_type = 5");
    ASSERT_EQ(bank.Open(path, kUser), 1);
    fakes.prompt.ExpectOk();
    CDifficultyDiscriminationLevels levels;
    // The load returns 4 and shows one OK box. Types read before the missing row keep their
    // values, as type 4's upper bound of 80 shows.
    EXPECT_EQ(bank.LoadDifficultyDiscriminationSettings(levels), 4);
    EXPECT_EQ(fakes.prompt.Texts().last(),
              "Error getting Difficulty and Discrimination information from Item Bank Database.");
    EXPECT_FLOAT_EQ(levels.GetDifficultyUpperBound(4), 80) << "the rows before it are in";
}

TEST_F(MidItemBankExTest, AQuestionsLevelsFollowItsCumulativeStatistics) {
    OpenBank();
    CQuestion unused(2);
    unused.SetDifficultyLevel(0);
    unused.SetDiscriminationLevel(2);
    // With no students, 0 % are correct, which falls in the difficult level 2. The discrimination
    // level becomes 0 from its starting value of 2.
    ASSERT_EQ(bank.RecalculateQuestionLevels(unused), 1);
    EXPECT_EQ(unused.GetDifficultyLevel(), 2) << "no students: 0 % correct is difficult";
    EXPECT_EQ(unused.GetDiscriminationLevel(), 0);

    CQuestion easy(1);
    easy.Statistics().allStudents = 10;
    easy.Statistics().allCorrect = 9;
    // 9 of 10 correct is 90 %, which gives the easy level 0.
    ASSERT_EQ(bank.RecalculateQuestionLevels(easy), 1);
    EXPECT_EQ(easy.GetDifficultyLevel(), 0);

    CQuestion matching(3);
    matching.CreateMatchingTables();
    matching.SetPairCount(3);
    CMatchingStatistics& rows = *matching.MatchingStatistics();
    rows.allStudents = {10, 10, 10};
    rows.allCorrect = {10, 6, 1};
    // Each matching pair gets its own level: 100 % gives 0, 60 % gives 1 and 10 % gives 2.
    ASSERT_EQ(bank.RecalculateQuestionLevels(matching), 1);
    EXPECT_EQ(rows.difficulty[0], 0);
    EXPECT_EQ(rows.difficulty[1], 1);
    EXPECT_EQ(rows.difficulty[2], 2);
}

// --- Upgrades and remaps -------------------------------------------------------------------------

TEST_F(MidItemBankExTest, BothUpgradesBringABaseLayoutFileUpToDate) {
    // The base layout has 23 information columns. The two 4.X steps bring it to 27, and the 6.5
    // step brings it to 31.
    const QString base = MakeBaseLayoutItemBank(QStringLiteral("IBASE.MDB"));
    Execute(base, "INSERT INTO OBJECTIVE (obj_name, obj_index) VALUES ('One', 1), ('Two', 2)");
    ASSERT_EQ(bank.Upgrade4XAddMiscTable(base), 1);
    ASSERT_EQ(bank.Upgrade4XAddFields(base), 1);
    EXPECT_EQ(bank.GetItemBankInfoFieldCount(base), 27);
    // The path is given without its extension.
    ASSERT_EQ(bank.Upgrade65AddSecondaryUsers(base.chopped(4), true), 1);
    EXPECT_EQ(bank.GetItemBankInfoFieldCount(base), 31);

    EXPECT_EQ(ScalarIn(base, "SELECT COUNT(*) FROM MISC").toInt(), 1);
    // The new MISC row and every objective start their last-index columns at -1.
    EXPECT_EQ(ScalarIn(base, "SELECT nIndexLastForObjective FROM MISC").toInt(), -1);
    EXPECT_EQ(ScalarIn(base, "SELECT COUNT(*) FROM OBJECTIVE WHERE nIndexLastForQuestion = -1").toInt(), 2);
    CItemBank read;
    read.SetDateLastAdded(QStringLiteral("x"));
    // Reading overwrites the preset "x" with the new column's empty value, unlike reading a file
    // that lacks the column.
    ASSERT_EQ(bank.ReadItemBankInfoFromFile(base, read), 1);
    EXPECT_EQ(read.GetMaskMode(), 0u);
    EXPECT_EQ(read.GetReserved(), 0);
    EXPECT_EQ(read.GetDateLastAdded(), "");
    EXPECT_EQ(read.GetDateLastDuplicated(), "");
    for (int slot = 2; slot <= kSecondaryUserCount; ++slot)
        EXPECT_EQ(read.GetSecondaryUserId(slot), -1);
    EXPECT_TRUE(fakes.prompt.Records().empty());

    // The opened file works with every column.
    ASSERT_EQ(bank.Open(base, kUser), 1);
}

// On a 4.X file the MISC step keeps the single row, resets nIndexLastForObjective to -1 and keeps
// csHeader.
TEST_F(MidItemBankExTest, TheMiscStepResetsAnExistingRowAndAddsNoSecond) {
    const QString path4X = Make4XLayoutItemBank(QStringLiteral("I4X.MDB"));
    Execute(path4X, "UPDATE MISC SET nIndexLastForObjective = 12, csHeader = 'Head'");
    ASSERT_EQ(bank.Upgrade4XAddMiscTable(path4X), 1);
    EXPECT_EQ(ScalarIn(path4X, "SELECT COUNT(*) FROM MISC").toInt(), 1);
    EXPECT_EQ(ScalarIn(path4X, "SELECT nIndexLastForObjective FROM MISC").toInt(), -1);
    EXPECT_EQ(ScalarIn(path4X, "SELECT csHeader FROM MISC").toString(), "Head");

    // Here the full path with its extension is passed, with false as the flag.
    ASSERT_EQ(bank.Upgrade65AddSecondaryUsers(path4X, false), 1);
    EXPECT_EQ(bank.GetItemBankInfoFieldCount(path4X), 31);
}

TEST_F(MidItemBankExTest, AFailedUpgradeTellsWhatFailed) {
    fakes.prompt.AllowOkBoxes();
    // A missing file makes the 6.5 step return 42 with its own message.
    EXPECT_EQ(bank.Upgrade65AddSecondaryUsers(At("missing"), true), 42);
    EXPECT_TRUE(fakes.prompt.Texts().contains(
        "Error adding new fields to IB database IBInfo table during 6.5 Upgrade."));

    database::SchemaBuildOptions options;
    options.omittedTables << QStringLiteral("OBJECTIVE");
    const QString noObjectives = MakeItemBank(QStringLiteral("INOOBJ.MDB"), options);
    // Without the OBJECTIVE table the 4.X field step returns 30 with its message.
    EXPECT_EQ(bank.Upgrade4XAddFields(noObjectives), 30);
    EXPECT_TRUE(fakes.prompt.Texts().contains("Error adding new fields to database table."));
}

// The prefix is removed only when the stored path starts with it, and the comparison ignores case.
// A prefix found further inside is kept, and an empty prefix changes nothing. An apostrophe in
// either value survives.
TEST_F(MidItemBankExTest, ThePathRemapStripsOnlyALeadingFolder) {
    const QString path1 = MakeItemBank();
    const struct {
        const char* stored;
        const char* prefix;
        const char* expected;
    } cases[] = {
        {"C:\\Data\\O'Neil\\Users\\I1.MDB", "C:\\Data\\O'Neil\\", "Users\\I1.MDB"},
        {"c:\\data\\Users\\I1.MDB", "C:\\Data\\", "Users\\I1.MDB"},
        {"D:\\Other\\I1.MDB", "C:\\Data\\", "D:\\Other\\I1.MDB"},
        {"D:\\Copy\\C:\\Data\\I1.MDB", "C:\\Data\\", "D:\\Copy\\C:\\Data\\I1.MDB"},
        {"Users\\I1.MDB", "", "Users\\I1.MDB"},
    };
    for (const auto& c : cases) {
        Execute(path1, "UPDATE IBINFO SET bank_path = ?1", {QString::fromLatin1(c.stored)});
        EXPECT_EQ(bank.RemapItemBankInfoPath(path1, QString::fromLatin1(c.prefix)), 1);
        EXPECT_EQ(ScalarIn(path1, "SELECT bank_path FROM IBINFO").toString(), QString::fromLatin1(c.expected))
            << c.stored;
    }
    fakes.prompt.AllowOkBoxes();
    // A missing file returns 42.
    EXPECT_EQ(bank.RemapItemBankInfoPath(At("missing.MDB"), "C:\\"), 42);
}

TEST_F(MidItemBankExTest, TheUserRemapGivesTheOpenItemBankItsNewIds) {
    OpenBank();
    // The first id becomes the primary user, the ones between it and the last fill the secondary
    // slots in order, and the last becomes the bank id.
    ASSERT_EQ(bank.RemapItemBankInfoUsers(30, 31, 32, 33, 34, 35, 700), 1);
    ASSERT_EQ(bank.Close(), 1);
    CItemBank read;
    ASSERT_EQ(bank.ReadItemBankInfoFromFile(path, read), 1);
    EXPECT_EQ(read.GetPrimaryUserId(), 30);
    for (int slot = 1; slot <= kSecondaryUserCount; ++slot)
        EXPECT_EQ(read.GetSecondaryUserId(slot), 30 + slot);
    EXPECT_EQ(read.GetId(), 700);
}

} // namespace
