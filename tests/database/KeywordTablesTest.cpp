/*
 * Tests the keyword tables over an item-bank file. It covers one user's per-category view, index
 * allocation on add, duplicate and over-long texts, reads, updates and deletes by stored index,
 * writes blocked by another connection's transaction, category labels, and files missing a
 * category or label table. SetUp seeds KEYW2 with shared rows (owner 0), one row of kUser and one
 * row of user 99 before it connects. tables holds a pointer to conn, and each test calls Open with
 * kUser before it reads or writes.
 */
#include "database/KeywordTables.h"

#include "tests/database/MidItemBankTestSupport.h"

using database_testing::ItemBankFileTest;

namespace {

// Matches the owner of the 'algebra' row, so that row is in the view and user 99's 'Zoology' is
// not.
constexpr int kUser = 12;

class KeywordTablesTest : public ItemBankFileTest {
protected:
    void SetUp() override {
        path = MakeItemBank();
        // Category 2: shared values, one of this user and one of another user (not in the view).
        Execute(path, QStringLiteral("INSERT INTO KEYW2 (\"index\", data2, primary_userid) VALUES "
                                     "(3, 'Geometry', 0), (5, 'algebra', 12), (7, 'Zoology', 99), "
                                     "(4, 'Calculus', 0)"));
        conn = Connect(path);
    }

    // View positions run from 1 to the count, as GetKeywordRecord takes them.
    QStringList ViewTexts(int category) {
        QStringList texts;
        for (int i = 1; i <= tables.GetKeywordCount(category); ++i) {
            CKeyword keyword;
            EXPECT_EQ(tables.GetKeywordRecord(category, i, keyword), 1);
            texts << keyword.text;
        }
        return texts;
    }

    QString path;
    AdoConnectionPtr conn;
    CKeywordTables tables{&conn};
};

TEST_F(KeywordTablesTest, ViewHoldsTheUsersAndTheSharedValuesByText) {
    ASSERT_EQ(tables.Open(kUser), 1);
    // The view is sorted by text without regard to case, which puts 'algebra' before 'Calculus'.
    // The "<None>" row comes first.
    EXPECT_EQ(ViewTexts(2), (QStringList{"<None>", "algebra", "Calculus", "Geometry"}));

    CKeyword keyword;
    // Position 2 is 'algebra', whose stored index is 5. The maximum length of 50 is what the
    // 51-character test goes past.
    ASSERT_EQ(tables.GetKeywordRecord(2, 2, keyword), 1);
    EXPECT_EQ(keyword.label, "Keyword 2");
    EXPECT_EQ(keyword.index, 5);
    EXPECT_EQ(keyword.maxLength, 50);
    // Position 5 is past the four view rows, so 4 is returned.
    EXPECT_EQ(tables.GetKeywordRecord(2, 5, keyword), 4);
    // Any category number outside 1..8 works on category 1.
    EXPECT_EQ(tables.GetKeywordCount(9), tables.GetKeywordCount(1));
    EXPECT_EQ(tables.GetKeywordRecord(9, 1, keyword), 4) << "no ninth label row";
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(KeywordTablesTest, AddGivesTheLargestIndexOfTheWholeTablePlusOne) {
    ASSERT_EQ(tables.Open(kUser), 1);
    CKeyword added;
    added.text = QStringLiteral("O'Brien's law");
    ASSERT_EQ(tables.AddKeywordRecord(2, added), 1);
    // The largest index in the whole table is 7 (user 99's row), so the new row gets 8, and it is
    // stored with owner 0.
    EXPECT_EQ(added.index, 8) << "index 7 belongs to another user and is not in the view";
    EXPECT_EQ(ScalarIn(path, "SELECT primary_userid FROM KEYW2 WHERE \"index\" = 8").toInt(), 0);
    EXPECT_TRUE(ViewTexts(2).contains(added.text)) << "the view is requeried";

    CKeyword first;
    first.text = QStringLiteral("Easy");
    ASSERT_EQ(tables.AddKeywordRecord(5, first), 1);
    EXPECT_EQ(first.index, 1) << "only the <None> row (index 0) is there";

    // An empty table starts at 1 as well.
    ASSERT_EQ(ado.ExecuteSQL(conn, "DELETE FROM KEYW6"), 1);
    CKeyword fresh;
    fresh.text = QStringLiteral("Fresh");
    ASSERT_EQ(tables.AddKeywordRecord(6, fresh), 1);
    EXPECT_EQ(fresh.index, 1);
}

TEST_F(KeywordTablesTest, AddOfATextAlreadyThereChangesNothing) {
    ASSERT_EQ(tables.Open(kUser), 1);
    // Texts are matched without regard to case and against the whole table, including user 99's
    // 'Zoology'. A match returns 2 and leaves keyword.index at 42.
    for (const char* text : {"Algebra", "ZOOLOGY"}) {
        CKeyword keyword;
        keyword.text = QString::fromLatin1(text);
        keyword.index = 42;
        EXPECT_EQ(tables.AddKeywordRecord(2, keyword), 2) << text;
        EXPECT_EQ(keyword.index, 42);
    }
    // 5 rows means the four seeded values plus "<None>", so nothing was added.
    EXPECT_EQ(ScalarIn(path, "SELECT COUNT(*) FROM KEYW2").toInt(), 5);
}

TEST_F(KeywordTablesTest, AddNeedsAnOpenView) {
    CKeyword keyword;
    keyword.text = QStringLiteral("Algebra");
    EXPECT_EQ(tables.AddKeywordRecord(2, keyword), 0);
    EXPECT_EQ(tables.GetKeywordCount(2), 0);
    EXPECT_EQ(tables.GetKeywordRecord(2, 1, keyword), 0);
}

TEST_F(KeywordTablesTest, TooLongATextIsReportedAndNotStored) {
    ASSERT_EQ(tables.Open(kUser), 1);
    fakes.prompt.ExpectOk();
    CKeyword keyword;
    keyword.text = QString(51, QLatin1Char('x'));
    // The add is cancelled after the error, so the view stays at four rows and the table at five.
    EXPECT_EQ(tables.AddKeywordRecord(2, keyword), ado::DB_E_DATAOVERFLOW);
    ExpectReport("AddKeywordRecord - UpdateRecord");
    EXPECT_EQ(ViewTexts(2).size(), 4) << "nothing is left pending on the view";
    EXPECT_EQ(ScalarIn(path, "SELECT COUNT(*) FROM KEYW2").toInt(), 5);
}

TEST_F(KeywordTablesTest, ValuesAreReadRewrittenAndDeletedByIndex) {
    ASSERT_EQ(tables.Open(kUser), 1);
    CKeyword keyword;
    ASSERT_EQ(tables.GetKeywordRecordByIndex(2, 7, keyword), 1) << "the whole table, any owner";
    EXPECT_EQ(keyword.text, "Zoology");
    // Index 70 does not exist, so 0 is returned here and by the update and delete below.
    EXPECT_EQ(tables.GetKeywordRecordByIndex(2, 70, keyword), 0);

    keyword.text = QStringLiteral("Algebra II");
    ASSERT_EQ(tables.UpdateKeywordRecord(2, 5, keyword), 1);
    // The renamed row moves in the view to its new place in text order.
    EXPECT_EQ(ViewTexts(2), (QStringList{"<None>", "Algebra II", "Calculus", "Geometry"}));
    EXPECT_EQ(tables.UpdateKeywordRecord(2, 70, keyword), 0);

    ASSERT_EQ(tables.DeleteKeywordRecord(2, 3), 1);
    EXPECT_EQ(ViewTexts(2), (QStringList{"<None>", "Algebra II", "Calculus"}));
    EXPECT_EQ(tables.DeleteKeywordRecord(2, 3), 0) << "gone";
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(KeywordTablesTest, AWriteAgainstAnotherWorkstationsLockIsNotSuccess) {
    ASSERT_EQ(tables.Open(kUser), 1);
    AdoConnectionPtr theirs = Connect(path);
    ASSERT_EQ(ado.BeginTransaction(theirs), 1);
    ASSERT_EQ(ado.ExecuteSQL(theirs, "UPDATE KEYW2 SET data2 = 'Trig' WHERE \"index\" = 4"), 1);

    // Another connection holds an open transaction with a pending update. Both writes return
    // E_FAIL and show no message box, and after the rollback the view is unchanged.
    EXPECT_EQ(tables.DeleteKeywordRecord(2, 3), ado::E_FAIL);
    CKeyword keyword;
    keyword.text = QStringLiteral("Stats");
    EXPECT_EQ(tables.UpdateKeywordRecord(2, 3, keyword), ado::E_FAIL);
    EXPECT_TRUE(fakes.prompt.Records().empty());

    ASSERT_EQ(ado.RoolbackTransaction(theirs), 1);
    EXPECT_EQ(ViewTexts(2), (QStringList{"<None>", "algebra", "Calculus", "Geometry"}));
}

TEST_F(KeywordTablesTest, LabelsAreReadAndWrittenByCategoryRow) {
    ASSERT_EQ(tables.Open(kUser), 1);
    CKeyword keyword;
    keyword.label = QStringLiteral("Chapter");
    ASSERT_EQ(tables.UpdateKeywordLabelRecord(3, keyword), 1);
    CKeyword read;
    ASSERT_EQ(tables.GetKeywordLabelRecord(3, read), 1);
    EXPECT_EQ(read.label, "Chapter");
    // The label is stored in KEYWLABEL row 3. Category 9 has no label row, so its read returns 4.
    EXPECT_EQ(ScalarIn(path, "SELECT key_label FROM KEYWLABEL WHERE rowid = 3").toString(), "Chapter");
    EXPECT_EQ(tables.GetKeywordLabelRecord(9, read), 4);
}

TEST_F(KeywordTablesTest, AMissingCategoryTableStopsTheOpen) {
    database::SchemaBuildOptions options;
    options.omittedTables << QStringLiteral("KEYW3");
    const QString broken = MakeItemBank(QStringLiteral("I0000002.MDB"), options);
    AdoConnectionPtr brokenConn = Connect(broken);
    CKeywordTables brokenTables(&brokenConn);
    fakes.prompt.ExpectOk(); // the access layer's report
    fakes.prompt.ExpectOk();
    // Two boxes are shown: the access layer's report and the table message. The new file has no
    // seeded values, so category 2's earlier view holds only "<None>", a count of 1.
    EXPECT_EQ(brokenTables.Open(kUser), 9);
    EXPECT_EQ(fakes.prompt.Texts().last(), "Error opening Keyword3 table.");
    EXPECT_EQ(brokenTables.GetKeywordCount(2), 1) << "the views before it stay open";
}

TEST_F(KeywordTablesTest, AMissingLabelTableIsToldButTheOpenGoesOn) {
    database::SchemaBuildOptions options;
    options.omittedTables << QStringLiteral("KEYWLABEL");
    const QString noLabels = MakeItemBank(QStringLiteral("I0000003.MDB"), options);
    AdoConnectionPtr labelConn = Connect(noLabels);
    CKeywordTables labelTables(&labelConn);
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    // The missing label table is reported, but Open still returns 1. Label reads then return 0,
    // and so does the read of category 1.
    EXPECT_EQ(labelTables.Open(kUser), 1);
    EXPECT_EQ(fakes.prompt.Texts().last(), "Error opening Keyword Label table.");
    CKeyword keyword;
    EXPECT_EQ(labelTables.GetKeywordLabelRecord(1, keyword), 0);
    EXPECT_EQ(labelTables.GetKeywordRecord(1, 1, keyword), 0);
}

} // namespace
