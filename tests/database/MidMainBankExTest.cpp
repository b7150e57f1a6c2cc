// Opening the main database and the item-bank rows of MAIN with their counter MAXID.
#include "model/AccessState.h"
#include "model/ItemBank.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "model/UserIds.h"
#include "tests/database/MidMainBankTestSupport.h"

using main_bank_testing::Layout;
using main_bank_testing::MainBankTest;

namespace {

// The user the fixtures open the database as; most rows the tests insert are owned by this user.
constexpr int kUser = 5;

// Adds helpers that write MAIN rows straight through SQL, read the user's view back by position,
// and build a fully populated item bank.
class MainBankItemBankTest : public MainBankTest {
protected:
    // Writes one MAIN row without going through db, so tests can set up rows and gaps that the add
    // path would never produce. The attributes fill attrib_1, attrib_2 and so on in order, and the
    // rest up to attrib_8 are written as zero. For example, {0, 0, 4} sets attrib_3 to 4.
    void InsertBank(int index, const char* name, int owner, int secondary = -1, int secondary3 = -1,
                    int publicUse = 0, const QList<int>& attributes = {}) {
        QStringList columns = {"bank_index",       "bank_name",         "primary_userid",
                               "secondary_userid", "secondary3_userid", "public_use"};
        QVariantList values = {index, QString::fromLatin1(name), owner, secondary, secondary3, publicUse};
        for (int n = 0; n < attributes.size(); ++n) {
            columns << QStringLiteral("attrib_%1").arg(n + 1);
            values << attributes[n];
        }
        // The padding stops at eight columns, so callers pass at most eight attributes.
        for (int n = attributes.size(); n < 8; ++n) {
            columns << QStringLiteral("attrib_%1").arg(n + 1);
            values << 0;
        }
        // Numbered placeholders match the values one to one: six fixed columns plus eight
        // attribute columns give ?1 through ?14.
        QStringList marks;
        for (int i = 1; i <= values.size(); ++i)
            marks << QStringLiteral("?%1").arg(i);
        Exec(QStringLiteral("INSERT INTO MAIN (%1) VALUES (%2)").arg(columns.join(", "), marks.join(", ")),
             values);
    }

    // The names of the rows of the user's MAIN view, in order.
    QStringList ViewNames() {
        // Reads positions 1, 2, 3 and so on until GetMainBankRecord returns anything but 1. Past
        // the end it returns 4, as the read-back test shows, so an empty view gives an empty list.
        QStringList names;
        for (int position = 1;; ++position) {
            CItemBank bank;
            if (db.GetMainBankRecord(position, bank) != 1)
                break;
            names << bank.GetName();
        }
        return names;
    }

    // Every field gets its own value so a read-back can tell the columns apart. The Reserved value
    // of 0 is replaced on add by the current format, as the creation test checks.
    static std::unique_ptr<CItemBank> Science() {
        auto bank = std::make_unique<CItemBank>();
        bank->SetName("Science");
        bank->SetPath("C:\\Data\\U5\\I0000001.MDB");
        bank->SetDescription("Grade 5 science");
        bank->SetBaseName("I0000001.MDB");
        bank->SetQuestionCount(12);
        bank->SetObjectiveCount(3);
        bank->SetPrimaryUserId(kUser);
        bank->SetPrimaryLoginName("teacher");
        for (int slot = 1; slot <= 5; ++slot)
            bank->SetSecondaryUserId(slot, 20 + slot);
        bank->SetPublicUse(1);
        bank->SetDateCreated("01/02/24 10:00:00");
        bank->SetDateAccessed("02/03/24 11:00:00");
        bank->SetDateModified("03/04/24 12:00:00");
        // Category 2 is set to 0 and each other category to its own number (1, 0, 3, 4 … 8), so a
        // zero and a non-zero value both travel through the columns.
        for (int category = 1; category <= 8; ++category)
            bank->SetAttributeIndex(category, category == 2 ? 0 : category);
        bank->SetDateLastDuplicated("04/05/24 13:00:00");
        bank->SetDateLastAdded("05/06/24 14:00:00");
        bank->SetMaskMode(1);
        bank->SetReserved(0);
        return bank;
    }
};

// --- Opening -------------------------------------------------------------------------------------

TEST_F(MainBankItemBankTest, TheUsersViewsFollowTheNewestSchemaFlag) {
    // The file is built before db is opened, so the rows below are present when each case opens
    // it.
    BuildMain();
    InsertBank(1, "Owned", kUser);
    InsertBank(2, "First secondary", 9, kUser);
    InsertBank(3, "Third secondary", 9, -1, kUser);
    InsertBank(4, "Public", 9, -1, -1, 1);
    InsertBank(5, "Private", 9);
    // Instruction 2 names the user only in secondary slot 3, which pairs it with the "Third
    // secondary" bank under the flag.
    Exec("INSERT INTO INSTRUCTION (instruct_index, instruct_name, primary_userid, secondary_userid, "
         "secondary3_userid, public_use) VALUES (1, 'Owned', 5, -1, -1, 0), (2, 'Third secondary', 9, -1, 5, "
         "0), "
         "(3, 'Private', 9, -1, -1, 0)");

    // Each case gives the newest-schema flag, the user the file is opened as, the bank names
    // expected in the view (sorted by name) and the expected instruction count. Without the flag,
    // the bank and the instruction that name the user only in secondary slot 3 stay out. With the
    // flag, both come in. With kAllUsers, all five banks and all three instructions are seen.
    const struct {
        bool newest;
        int user;
        QStringList banks;
        int instructions;
    } cases[] = {
        {false, kUser, {"First secondary", "Owned", "Public"}, 1},
        {true, kUser, {"First secondary", "Owned", "Public", "Third secondary"}, 2},
        {false, user_id::kAllUsers, {"First secondary", "Owned", "Private", "Public", "Third secondary"}, 3},
    };
    for (const auto& c : cases) {
        // Each case sets the flag and then closes and reopens, so the views are built again under
        // the new flag and user.
        ShellFlags().newestSchemaFlag = c.newest;
        db.Close();
        ASSERT_EQ(db.OpenInFolder(dir.path() + "/", c.user), 1);
        EXPECT_EQ(ViewNames(), c.banks) << c.newest << " " << c.user;
        EXPECT_EQ(db.GetInstructionCount(), c.instructions) << c.newest << " " << c.user;
    }

    // Ordered by index on request.
    db.Close();
    // Passing true as the third argument orders the view by bank index, so "Owned" (index 1) comes
    // first instead of "First secondary" by name.
    ASSERT_EQ(db.Open(At("MAIN.mdb"), user_id::kAllUsers, true), 1);
    EXPECT_EQ(ViewNames().first(), "Owned");
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// No file has been built in dir yet, so the connection itself fails. The result is 8, the
// connection message is shown, and the object stays closed.
TEST_F(MainBankItemBankTest, OpenFailuresAreShownWithTheirStep) {
    fakes.prompt.AllowOkBoxes();
    EXPECT_EQ(db.OpenInFolder(dir.path() + "/", kUser), 8);
    EXPECT_EQ(fakes.prompt.Texts().back(), "Error opening connection for MainBank.");
    EXPECT_FALSE(db.IsOpen());

    // For each table left out of an otherwise complete file, opening stops with result 9 and shows
    // the message for that step.
    const struct {
        const char* table;
        const char* message;
    } cases[] = {
        {"MAXID", "Error opening MaxID table."},
        {"INSTRUCTION", "Error opening instruction table."},
        {"DIFFDISCRIMLABEL", "Error opening DifficultyDiscrimination Label table."},
    };
    for (const auto& c : cases) {
        // Each case builds its own folder and object, so a table left out in one case cannot
        // affect the next.
        QTemporaryDir folder;
        database::SchemaBuildOptions options;
        options.omittedTables = QStringList{QString::fromLatin1(c.table)};
        ASSERT_TRUE(
            database::BuildDatabaseFile(database::DatabaseKind::Main, folder.filePath("MAIN.mdb"), options));
        CMidMainBankEx bank;
        EXPECT_EQ(bank.OpenInFolder(folder.path() + "/", kUser), 9) << c.table;
        EXPECT_EQ(fakes.prompt.Texts().back(), c.message);
    }
}

// --- Rows ----------------------------------------------------------------------------------------

TEST_F(MainBankItemBankTest, CreatedItemBanksTakeTheNextIndexAndReadBackWhole) {
    ASSERT_EQ(OpenMain(kUser), 1);
    auto first = Science();
    // The first add on an empty file takes index 1 and writes 1 back to MAXID. The second add
    // takes 2 the same way.
    ASSERT_EQ(db.AddMainBankRecord(*first), 1);
    EXPECT_EQ(first->GetId(), 1);
    EXPECT_EQ(first->GetReserved(), CItemBank::kCurrentFormat);
    EXPECT_EQ(Count("select * from MAXID where lastMaxID = 1"), 1);
    auto second = Science();
    second->SetName("Science II");
    ASSERT_EQ(db.AddMainBankRecord(*second), 1);
    EXPECT_EQ(second->GetId(), 2);
    EXPECT_EQ(Count("select * from MAXID where lastMaxID = 2"), 1);

    CItemBank read;
    read.SetId(1);
    ASSERT_EQ(db.GetMainBankRecordByIndex(read), 1);
    EXPECT_EQ(read.GetName(), "Science");
    EXPECT_EQ(read.GetPath(), "C:\\Data\\U5\\I0000001.MDB");
    EXPECT_EQ(read.GetDescription(), "Grade 5 science");
    EXPECT_EQ(read.GetBaseName(), "I0000001.MDB");
    EXPECT_EQ(read.GetQuestionCount(), 12);
    EXPECT_EQ(read.GetObjectiveCount(), 3);
    EXPECT_EQ(read.GetPrimaryUserId(), kUser);
    EXPECT_EQ(read.GetPrimaryLoginName(), "teacher");
    EXPECT_EQ(read.GetSecondaryUserId(1), 21);
    EXPECT_EQ(read.GetSecondaryUserId(5), 25);
    EXPECT_TRUE(read.IsPublicUse());
    EXPECT_EQ(read.GetDateCreated(), "01/02/24 10:00:00");
    EXPECT_EQ(read.GetDateAccessed(), "02/03/24 11:00:00");
    EXPECT_EQ(read.GetDateModified(), "03/04/24 12:00:00");
    EXPECT_EQ(read.GetAttributeIndex(3), 3);
    EXPECT_EQ(read.GetAttributeIndex(2), 0);
    EXPECT_EQ(read.GetDateLastDuplicated(), "04/05/24 13:00:00");
    EXPECT_EQ(read.GetDateLastAdded(), "05/06/24 14:00:00");
    EXPECT_EQ(read.GetMaskMode(), 1u);
    EXPECT_EQ(read.GetReserved(), 6);
    // The dates are given as MM/DD/YY text but stored in ISO form: "01/02/24 10:00:00" becomes a
    // created_date starting "2024-01-02". Both added rows match.
    EXPECT_EQ(Count("select * from MAIN where public_use = 1 and created_date like '2024-01-02%'"), 2);

    // Index 3 and view position 3 do not exist, and both reads report 4 without showing a prompt.
    read.SetId(3);
    EXPECT_EQ(db.GetMainBankRecordByIndex(read), 4);
    EXPECT_EQ(db.GetMainBankRecord(3, read), 4);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// A row inserted directly at index 3 leaves MAXID at 0. The next index is then one past the larger
// of the counter and the largest stored index: max(0, 3) + 1 = 4.
TEST_F(MainBankItemBankTest, TheNewIndexPassesBothTheCounterAndTheLargestStoredIndex) {
    ASSERT_EQ(OpenMain(kUser), 1);
    // A creation whose row was stored but whose counter was not.
    InsertBank(3, "Stored", kUser);
    auto bank = Science();
    ASSERT_EQ(db.AddMainBankRecord(*bank), 1);
    EXPECT_EQ(bank->GetId(), 4);

    // Indexes of deleted item banks are not given out again, and the counter does not wrap.
    Exec("UPDATE MAXID SET lastMaxID = 32767");
    auto next = Science();
    ASSERT_EQ(db.AddMainBankRecord(*next), 1);
    EXPECT_EQ(next->GetId(), 32768);
    EXPECT_EQ(Count("select * from MAXID where lastMaxID = 32768"), 1);
}

TEST_F(MainBankItemBankTest, UpdatesWriteOnlyTheChosenFieldGroups) {
    ASSERT_EQ(OpenMain(kUser), 1);
    auto bank = Science();
    ASSERT_EQ(db.AddMainBankRecord(*bank), 1);

    bank->SetName("Changed");
    bank->SetDateAccessed("12/31/24 23:59:59");
    bank->SetMaskMode(0);
    // Only the access-date group is written, so the changed name and mask mode stay as stored
    // while the new access date lands.
    ASSERT_EQ(db.UpdateMainBankRecordByIndex(*bank, CMidMainBank::kItemBankAccessDates), 1);
    CItemBank read;
    read.SetId(bank->GetId());
    ASSERT_EQ(db.GetMainBankRecordByIndex(read), 1);
    EXPECT_EQ(read.GetName(), "Science");
    EXPECT_EQ(read.GetDateAccessed(), "12/31/24 23:59:59");
    EXPECT_EQ(read.GetMaskMode(), 1u);

    // The general group carries the name and the extended group carries the mask mode, so both
    // changes are written now.
    ASSERT_EQ(db.UpdateMainBankRecordByIndex(*bank, CMidMainBank::kItemBankGeneralFields |
                                                        CMidMainBank::kItemBankExtendedFields),
              1);
    ASSERT_EQ(db.GetMainBankRecordByIndex(read), 1);
    EXPECT_EQ(read.GetName(), "Changed");
    EXPECT_EQ(read.GetMaskMode(), 0u);

    bank->SetId(77);
    // Index 77 has no row, so the update reports 4.
    EXPECT_EQ(db.UpdateMainBankRecordByIndex(*bank, CMidMainBank::kItemBankAllFields), 4);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankItemBankTest, OlderLayoutsReadAndWriteTheColumnsTheyHave) {
    // The Base and Version4X layouts keep only secondary slot 1, so slot 2 reads back as -1. Only
    // Version4X has the last-added date and mask mode columns; Base reads them as an empty string
    // and 0.
    for (Layout layout : {Layout::Base, Layout::Version4X}) {
        QTemporaryDir folder;
        ASSERT_TRUE(database::BuildDatabaseFile(database::DatabaseKind::Main, folder.filePath("MAIN.mdb"),
                                                main_bank_testing::LayoutOptions(layout)));
        CMidMainBankEx bank;
        ASSERT_EQ(bank.OpenInFolder(folder.path() + "/", kUser), 1);
        auto science = Science();
        ASSERT_EQ(bank.AddMainBankRecord(*science), 1);
        CItemBank read;
        read.SetId(1);
        ASSERT_EQ(bank.GetMainBankRecordByIndex(read), 1);
        EXPECT_EQ(read.GetSecondaryUserId(1), 21);
        EXPECT_EQ(read.GetSecondaryUserId(2), -1);
        const bool extended = layout == Layout::Version4X;
        EXPECT_EQ(read.GetDateLastAdded(), extended ? "05/06/24 14:00:00" : "");
        EXPECT_EQ(read.GetMaskMode(), extended ? 1u : 0u);
    }
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankItemBankTest, DeletingRemovesTheRowFromTheViews) {
    ASSERT_EQ(OpenMain(kUser), 1);
    InsertBank(1, "Alpha", kUser);
    InsertBank(2, "Beta", kUser);
    CItemBankArray list;
    // The list follows the view order with list numbers starting at 1, so Beta sits at array slot
    // 1 with list number 2.
    ASSERT_EQ(db.LoadItemBankList(list), 1);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(1)->GetName(), "Beta");
    EXPECT_EQ(list.GetAt(1)->GetListNumber(), 2);

    ASSERT_EQ(db.DeleteMainBankRecordByIndex(1), 1);
    EXPECT_EQ(ViewNames(), QStringList{"Beta"});
    // A second delete of the same index finds no row and reports 4.
    EXPECT_EQ(db.DeleteMainBankRecordByIndex(1), 4);

    // A list with an empty slot is an internal error; the rows before it are gone.
    const CItemBank* beta = list.GetAt(1);
    fakes.prompt.ExpectOk();
    // Beta is deleted before the null entry is reached. The call then stops with 1000 and one
    // internal-error prompt, and the earlier deletions stay done, so MAIN ends up empty.
    EXPECT_EQ(db.DeleteItemBankRecords({beta, nullptr}), 1000);
    EXPECT_EQ(fakes.prompt.Texts(),
              QStringList{"Error retrieving Item Bank from Item Bank array (Internal Logic Error)."});
    EXPECT_EQ(Count("select * from MAIN"), 0);
}

TEST_F(MainBankItemBankTest, ItemBanksUsingAnAttributeValueAreCountedPerOwner) {
    ASSERT_EQ(OpenMain(kUser), 1);
    // Rows A, B and C have attrib_3 set to 4, but C belongs to user 9. Row D has attrib_3 set to
    // 5.
    InsertBank(1, "A", kUser, -1, -1, 0, {0, 0, 4});
    InsertBank(2, "B", kUser, -1, -1, 0, {0, 0, 4});
    InsertBank(3, "C", 9, -1, -1, 0, {0, 0, 4});
    InsertBank(4, "D", kUser, -1, -1, 0, {0, 0, 5});
    int count = -1;
    // Category 3 with value 4, counted for kUser only, matches A and B, giving 2. Value 6 matches
    // nothing and gives 0 while still returning 1.
    ASSERT_EQ(db.CountItemBanksWithAttribute(kUser, 3, 4, count), 1);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(db.CountItemBanksWithAttribute(kUser, 3, 6, count), 1);
    EXPECT_EQ(count, 0);
}

// --- Searches and the view switch ----------------------------------------------------------------

class MainBankSearchTest : public MainBankItemBankTest {
protected:
    // The flag is on, so bank 3, which names kUser in secondary slot 3, is in the view. Bank 5 is
    // owned by 9 and not shared, so it never is. ATTRIB2 and ATTRIB5 give the names that the
    // banks' attrib_2 and attrib_5 values point to.
    void SetUp() override {
        ShellFlags().newestSchemaFlag = true;
        BuildMain();
        Exec("INSERT INTO ATTRIB2 (\"index\", data2) VALUES (3, 'Math'), (4, 'Art')");
        Exec("INSERT INTO ATTRIB5 (\"index\", data5) VALUES (9, 'Smith'), (8, 'Jones')");
        InsertBank(1, "Math by Smith", kUser, -1, -1, 0, {0, 3, 0, 0, 9});
        InsertBank(2, "Math by Jones", kUser, -1, -1, 0, {0, 3, 0, 0, 8});
        InsertBank(3, "Art by Smith", 9, -1, kUser, 0, {0, 4, 0, 0, 9});
        InsertBank(4, "Art by Jones", kUser, -1, -1, 0, {0, 4, 0, 0, 8});
        InsertBank(5, "Not shared", 9, -1, -1, 0, {0, 3, 0, 0, 9});
        ASSERT_EQ(db.OpenInFolder(dir.path() + "/", kUser), 1);
        criteria.SetUserId(kUser);
        // Code 2 is the plain list, sorted by bank name, as the first search in the next test
        // shows.
        criteria.SetCode(2);
    }

    // Criteria slot 1 filters attrib_2 and slot 4 filters attrib_5, as the expected results show.
    // A value of -1 puts no limit on that category. For example, (true, -1, 9) keeps both Smith
    // banks.
    void Filter(bool matchAll, int value2, int value5) {
        criteria.SetCode(3);
        criteria.SetFilterActive(true);
        criteria.SetMatchAll(matchAll);
        criteria.SetCategory(1, true);
        criteria.SetKeywordValue(1, value2);
        criteria.SetCategory(4, true);
        criteria.SetKeywordValue(4, value5);
    }

    CSelectionCriteria criteria;
};

// A plain search lists the user's four banks by bank name.
TEST_F(MainBankSearchTest, TheFilterMatchesAnyOrAllChosenValuesAndSortsByTheirNames) {
    ASSERT_EQ(db.SearchItemBanks(criteria), 1);
    EXPECT_EQ(ViewNames(), (QStringList{"Art by Jones", "Art by Smith", "Math by Jones", "Math by Smith"}));

    const struct {
        bool matchAll;
        int value2;
        int value5;
        QStringList names;
    } cases[] = {
        // Ordered by the category-2 name, then the category-5 name.
        {false, 3, 9, {"Art by Smith", "Math by Jones", "Math by Smith"}},
        {true, 3, 9, {"Math by Smith"}},
        {true, -1, 9, {"Art by Smith", "Math by Smith"}},
        {false, -1, -1, {"Art by Jones", "Art by Smith", "Math by Jones", "Math by Smith"}},
    };
    for (const auto& c : cases) {
        Filter(c.matchAll, c.value2, c.value5);
        ASSERT_EQ(db.SearchItemBanks(criteria), 1);
        EXPECT_EQ(ViewNames(), c.names) << c.matchAll << " " << c.value2 << " " << c.value5;
    }
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MainBankSearchTest, TheListIsRefreshedFromTheSearch) {
    CItemBankArray list;
    // Sorted by name, Math by Smith is fourth of the four, so its list number is 4.
    ASSERT_EQ(db.LoadItemBankList(list), 1); // the four of the user, by name
    CItemBank* mathBySmith = list.FindByBankIndex(1);
    ASSERT_EQ(mathBySmith->GetListNumber(), 4);
    // These changes go in behind the list's back, so the refresh must re-read existing rows and
    // pick up new ones.
    Exec("UPDATE MAIN SET bank_desc = 'Revised' WHERE bank_index = 1");
    Exec("INSERT INTO ATTRIB5 (\"index\", data5) VALUES (7, 'Adams')");
    InsertBank(6, "Math by Adams", kUser, -1, -1, 0, {0, 3, 0, 0, 7});

    Filter(false, 3, -1); // ordered by author: Adams, Jones, Smith
    // The refresh keeps the existing object for index 1 (same pointer) and updates its
    // description, list number and access state. It appends the new bank 6. Banks outside the
    // filter, such as 3, stay in the list with list number -1.
    ASSERT_EQ(db.RefreshItemBankList(list, criteria), 1);
    ASSERT_EQ(list.GetSize(), 5);
    EXPECT_EQ(list.FindByBankIndex(1), mathBySmith);
    EXPECT_EQ(mathBySmith->GetDescription(), "Revised");
    EXPECT_EQ(mathBySmith->GetListNumber(), 3);
    EXPECT_EQ(mathBySmith->GetAccessState(), kPrimaryAccess);
    CItemBank* added = list.FindByBankIndex(6);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetListNumber(), 1);
    EXPECT_EQ(list.FindByBankIndex(2)->GetListNumber(), 2);
    EXPECT_EQ(list.FindByBankIndex(3)->GetListNumber(), -1);
    // The side index holds the array positions of the view's rows in view order: Adams, Jones,
    // Smith.
    EXPECT_EQ(list.GetSideIndex(),
              (std::vector<int>{list.PositionOf(added), list.PositionOf(list.FindByBankIndex(2)),
                                list.PositionOf(mathBySmith)}));
}

TEST_F(MainBankSearchTest, ASearchThatCannotRunLeavesNoViewAndLaterReadsFail) {
    // With ATTRIB8 gone the filtered search cannot run. It still returns 1 but shows at least one
    // prompt, leaves no usable view, and the next read fails with a further prompt.
    Exec("DROP TABLE ATTRIB8");
    Filter(false, 3, 9);
    fakes.prompt.AllowOkBoxes();
    EXPECT_EQ(db.SearchItemBanks(criteria), 1);
    const auto shown = fakes.prompt.Records().size();
    EXPECT_GE(shown, 1u);
    CItemBank bank;
    EXPECT_NE(db.GetMainBankRecord(1, bank), 1);
    EXPECT_GT(fakes.prompt.Records().size(), shown);
}

TEST_F(MainBankSearchTest, TheWrappersWorkOnThePlainViewAndRestoreTheCriteriasView) {
    // With the criteria registered, the wrappers can put the filtered view back after working on
    // the plain one.
    db.SetViewCriteria(&criteria);
    Filter(true, 3, 9);
    ASSERT_EQ(db.SearchItemBanks(criteria), 1);
    ASSERT_EQ(ViewNames(), QStringList{"Math by Smith"});

    // A filtered view cannot take a new row; the wrapper adds it through the plain view.
    auto bank = Science();
    bank->SetName("Created");
    // The new bank takes index 6, one past the largest stored index 5. The filtered view is then
    // rebuilt, so it still shows only Math by Smith.
    ASSERT_EQ(db.CreateItemBankWithRetry(*bank), 1);
    EXPECT_EQ(bank->GetId(), 6);
    EXPECT_EQ(ViewNames(), QStringList{"Math by Smith"});

    bank->SetName("Updated");
    ASSERT_EQ(db.UpdateMainBankRecordWithRetry(*bank, CMidMainBank::kItemBankGeneralFields), 1);
    EXPECT_EQ(Count("select * from MAIN where bank_name = 'Updated' and bank_index = 6"), 1);
    EXPECT_EQ(ViewNames(), QStringList{"Math by Smith"});
    EXPECT_TRUE(fakes.prompt.Records().empty());
    // Neither wrapper met a conflict, so no prompt was shown and no delay was taken.
    EXPECT_EQ(fakes.delay.calls, 0);
}

TEST_F(MainBankSearchTest, ALockedRowIsRetriedThenAskedAndTheViewRestored) {
    db.SetViewCriteria(&criteria);
    // The filter picks category-2 value 4 (Art), so the view holds the two Art banks, Jones before
    // Smith.
    Filter(false, 4, -1);
    ASSERT_EQ(db.SearchItemBanks(criteria), 1);
    // The other connection's open transaction holds the write lock after touching MAXID, so db's
    // update meets a locked file.
    db.FailLocksAtOnce();
    ASSERT_EQ(ado.BeginTransaction(other), 1);
    ASSERT_EQ(ado.ExecuteSQL(other, "UPDATE MAXID SET lastMaxID = 1"), 1);

    CItemBank bank;
    bank.SetId(4);
    ASSERT_EQ(db.GetMainBankRecordByIndex(bank), 1);
    // Answering No at the first prompt ends the retries with E_FAIL. The message names the bank,
    // and the filtered view is still in place afterwards.
    fakes.prompt.ExpectYesNo(platform::IDNO);
    EXPECT_EQ(db.UpdateMainBankRecordWithRetry(bank, CMidMainBank::kItemBankAllFields), ado::E_FAIL);
    EXPECT_EQ(
        fakes.prompt.Texts(),
        QStringList{"A conflict has occurred while updating information to \nthe item bank \"Art by "
                    "Jones\".\nThis occurs when two or more users try to update to\nthe same item bank at "
                    "the same time.\nDo you want to retry?"});
    EXPECT_EQ(ViewNames(), (QStringList{"Art by Jones", "Art by Smith"}));
    ASSERT_EQ(ado.RoolbackTransaction(other), 1);
}

TEST_F(MainBankSearchTest, ACreationThatKeepsMeetingATakenIndexWaitsAndAsks) {
    // Before each insert of "Contested", the trigger stores a "Theirs" row at the same index, so
    // every attempt meets a taken index.
    Exec("CREATE TRIGGER taken BEFORE INSERT ON MAIN WHEN NEW.bank_name = 'Contested' BEGIN "
         "INSERT INTO MAIN (bank_index, bank_name) VALUES (NEW.bank_index, 'Theirs'); END");
    fakes.prompt.ExpectYesNo(platform::IDYES);
    fakes.prompt.ExpectYesNo(platform::IDNO);
    auto bank = Science();
    bank->SetName("Contested");
    EXPECT_EQ(db.CreateItemBankWithRetry(*bank), ado::DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(
        fakes.prompt.Texts().front(),
        "A conflict has occurred while creating a new item bank\n\"Contested\".\nThis occurs when two or "
        "more users try to create a new\nitem bank at the same time.\nDo you want to retry?");
    // Yes at the first prompt and No at the second give two rounds of 68 attempts, which is 136.
    // Each attempt here waited 500 ms: 136 × 500 = 68000 ms.
    EXPECT_EQ(fakes.delay.calls, 136);
    EXPECT_EQ(fakes.delay.totalMilliseconds, 136 * 500);
    // Neither inserted row survives, and MAXID is still 0, so each failed attempt leaves nothing
    // behind.
    EXPECT_EQ(Count("select * from MAIN where bank_name in ('Contested', 'Theirs')"), 0);
    EXPECT_EQ(Count("select * from MAXID where lastMaxID = 0"), 1);
}

TEST_F(MainBankSearchTest, TheViewSwitchLeavesThePlainListAlone) {
    // With no criteria registered, the switch has nothing to change and still returns 1.
    EXPECT_EQ(db.SwitchItemBankView(false), 1); // no criteria
    db.SetViewCriteria(&criteria);
    Filter(true, 3, 9);
    criteria.SetCode(2); // the plain list, whatever else it carries
    ASSERT_EQ(db.SearchItemBanks(criteria), 1);
    // After this search the view shows only Math by Smith, and switching with false leaves it that
    // way.
    EXPECT_EQ(db.SwitchItemBankView(false), 1);
    EXPECT_EQ(ViewNames(), QStringList{"Math by Smith"});
}

// --- Dates, paths and pending rows ---------------------------------------------------------------

TEST_F(MainBankItemBankTest, StampingWritesOnlyTheDatesOfTheMask) {
    ASSERT_EQ(OpenMain(kUser), 1);
    auto bank = Science();
    ASSERT_EQ(db.AddMainBankRecord(*bank), 1);
    bank->SetDateAccessed("06/01/25 08:00:00");
    bank->SetDateModified("06/02/25 09:00:00");
    bank->SetDateCreated("06/03/25 10:00:00");
    bank->SetDateLastAdded("06/04/25 11:00:00");
    // The mask names only the access and modified dates, so the new created and last-added values
    // are not written.
    ASSERT_EQ(db.StampItemBankDates(*bank, CItemBank::kDateAccessed | CItemBank::kDateModified), 1);

    CItemBank read;
    read.SetId(bank->GetId());
    ASSERT_EQ(db.GetMainBankRecordByIndex(read), 1);
    EXPECT_EQ(read.GetDateAccessed(), "06/01/25 08:00:00");
    EXPECT_EQ(read.GetDateModified(), "06/02/25 09:00:00");
    EXPECT_EQ(read.GetDateCreated(), "01/02/24 10:00:00");
    EXPECT_EQ(read.GetDateLastAdded(), "05/06/24 14:00:00");

    ASSERT_EQ(db.StampItemBankDates(*bank, CItemBank::kDateCreated | CItemBank::kDateLastAdded), 1);
    ASSERT_EQ(db.GetMainBankRecordByIndex(read), 1);
    EXPECT_EQ(read.GetDateCreated(), "06/03/25 10:00:00");
    EXPECT_EQ(read.GetDateLastAdded(), "06/04/25 11:00:00");
    // The stamped created date is stored in ISO form, "2025-06-03T10:00:00".
    EXPECT_EQ(Count("select * from MAIN where created_date = '2025-06-03T10:00:00'"), 1);
    // An empty mask writes nothing and still returns 1.
    EXPECT_EQ(db.StampItemBankDates(*bank, 0), 1);
}

TEST_F(MainBankItemBankTest, RemappingDropsALeadingPrefixOnly) {
    const QString path = BuildMain();
    // The rows cover an exact-case prefix, a different-case prefix, the prefix in the middle of
    // the path, a prefix holding an apostrophe, and a path with no match.
    Exec("INSERT INTO MAIN (bank_index, bank_path) VALUES (1, 'C:\\Data\\I1.MDB'), (2, 'c:\\data\\I2.MDB'), "
         "(3, 'D:\\Keep\\C:\\Data\\I3.MDB'), (4, 'C:\\O''Brien\\I4.MDB'), (5, 'E:\\I5.MDB')");
    // Only a leading prefix is dropped, and matching ignores case, so "c:\data\I2.MDB" becomes
    // "I2.MDB". The mid-path "C:\Data\" under "D:\Keep" stays, and the apostrophe in O'Brien
    // reaches the stored text intact.
    ASSERT_EQ(db.RemapBankPaths(path, "C:\\Data\\"), 1);
    ASSERT_EQ(db.RemapBankPaths(path, "C:\\O'Brien\\"), 1);
    QStringList paths;
    AdoRecordsetPtr rs = Query(other, "select bank_path from MAIN order by bank_index");
    // Rows are read through the other connection by moving to positions 1, 2, 3 and so on until
    // the move fails.
    for (int position = 1; ado.ADO_PutCurrentRecordNumber(rs, position) == 1; ++position) {
        QString text;
        ado.GetFieldString(rs, "bank_path", text);
        paths << text;
    }
    EXPECT_EQ(paths, (QStringList{"I1.MDB", "I2.MDB", "D:\\Keep\\C:\\Data\\I3.MDB", "I4.MDB", "E:\\I5.MDB"}));
}

// db is never opened here. AddPendingItemBanksInFile works on the file at path by itself.
TEST_F(MainBankItemBankTest, PendingItemBanksAreCreatedInAFileByAnUnopenedObject) {
    const QString path = BuildMain();
    CItemBankArray list;
    auto pending = Science();
    pending->SetPendingMainUpdate(true);
    list.Add(std::move(pending));
    auto stored = Science();
    stored->SetName("Stored");
    list.Add(std::move(stored));

    // Only the bank flagged pending is written. It takes index 1 and its flag is cleared, while
    // the unflagged "Stored" bank is skipped, leaving one row.
    ASSERT_EQ(db.AddPendingItemBanksInFile(path, list), 1);
    EXPECT_FALSE(list.GetAt(0)->IsPendingMainUpdate());
    EXPECT_EQ(list.GetAt(0)->GetId(), 1);
    EXPECT_EQ(Count("select * from MAIN"), 1);

    CMidMainBankEx missing;
    list.GetAt(1)->SetPendingMainUpdate(true);
    fakes.prompt.AllowOkBoxes();
    // With no file at NONE.mdb the call returns 8 and shows the list-update message.
    EXPECT_EQ(missing.AddPendingItemBanksInFile(At("NONE.mdb"), list), 8);
    EXPECT_EQ(fakes.prompt.Texts().back(), "Error updating ItemBank list to Main Bank database.");
}

} // namespace
