// Opening and closing test files in their three forms.
#include "tests/database/TestFileSupport.h"

using test_file_testing::DatabaseKind;
using test_file_testing::TestFileTest;

namespace {

const QString kQuestionsMessage = QStringLiteral("Error opening Test Questions table.");

// Adds nothing to TestFileTest; the tests use its Build, At and fakes.
class MidTestOpenTest : public TestFileTest {};

// Each opener is reached through a member pointer so the three forms share one set of checks; misc
// holds whether that form should report a MISC table, and among these cases only the online form
// should not.
TEST_F(MidTestOpenTest, EachFormOpensItsTables) {
    struct Case {
        DatabaseKind kind;
        int (CMidTest::*open)(const QString&);
        bool misc;
    };
    const Case cases[] = {
        {DatabaseKind::Test, &CMidTest::OpenTestForEditing, true},
        {DatabaseKind::OnlineTest, &CMidTest::OpenOnlineTest, false},
        {DatabaseKind::BackupTest, &CMidTest::OpenBackupTest, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The trace shows n before the increment on the next line, so trace 0 is the case that
        // builds T1.MDB; each case gets its own file name.
        SCOPED_TRACE(n);
        const QString path = Build(c.kind, QStringLiteral("T%1.MDB").arg(++n));
        CMidTest test;
        ASSERT_EQ((test.*c.open)(path), 1);
        EXPECT_TRUE(test.IsConnected());
        EXPECT_EQ(test.HasMiscTable(), c.misc);
        EXPECT_EQ(test.GetStoredEntryCount(), 0);
    }
    // None of the three opens raised a box.
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

// A file built without a MISC table still opens with 1 in the test and backup forms, and
// HasMiscTable is then false; the second open on the same object takes the place of the first
// file.
TEST_F(MidTestOpenTest, AFileWithoutMiscOpensInTheTestAndBackupForms) {
    database::SchemaBuildOptions older;
    older.omittedTables = {QStringLiteral("MISC")};
    const QString testPath = Build(DatabaseKind::Test, QStringLiteral("Old.MDB"), older);
    const QString backupPath = Build(DatabaseKind::BackupTest, QStringLiteral("Old.bkt"), older);
    CMidTest test;
    EXPECT_EQ(test.OpenTestForEditing(testPath), 1);
    EXPECT_FALSE(test.HasMiscTable());
    EXPECT_EQ(test.OpenBackupTest(backupPath), 1);
    EXPECT_FALSE(test.HasMiscTable());
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(MidTestOpenTest, AnEmptyPathLeavesTheHeldFileOpen) {
    CMidTest test;
    ASSERT_EQ(test.OpenTestForEditing(Build(DatabaseKind::Test, QStringLiteral("A.MDB"))), 1);
    // With a file held, each opener returns 43 for an empty path, and the held connection and the
    // entry count stay as they were.
    EXPECT_EQ(test.OpenTestForEditing(QString()), 43);
    EXPECT_EQ(test.OpenOnlineTest(QString()), 43);
    EXPECT_EQ(test.OpenBackupTest(QString()), 43);
    EXPECT_TRUE(test.IsConnected());
    EXPECT_EQ(test.GetStoredEntryCount(), 0);
}

// AllowOkBoxes lets the failed open raise its box; the access layer's message, with the full path,
// appears exactly once, and the opener adds no message of its own.
TEST_F(MidTestOpenTest, AMissingFileIsReportedOnceByTheAccessLayer) {
    CMidTest test;
    fakes.prompt.AllowOkBoxes();
    const QString missing = At(QStringLiteral("Gone.MDB"));
    EXPECT_EQ(test.OpenTestForEditing(missing), ado::STG_E_FILENOTFOUND);
    EXPECT_FALSE(test.IsConnected());
    const QStringList texts = fakes.prompt.Texts();
    EXPECT_EQ(texts.filter(QStringLiteral("Error opening connection to test file ") + missing).size(), 1);
    EXPECT_TRUE(texts.filter(QStringLiteral("Error opening Test")).isEmpty()); // no message of its own
}

TEST_F(MidTestOpenTest, OpeningAnotherFileClosesEveryTableOfTheFirst) {
    const QString online = Build(DatabaseKind::OnlineTest, QStringLiteral("A.TOL"));
    const QString plain = Build(DatabaseKind::Test, QStringLiteral("B.MDB"));
    CMidTest test;
    ASSERT_EQ(test.OpenOnlineTest(online), 1);
    ASSERT_EQ(test.OpenTestForEditing(plain), 1);
    // The online form's QUESCONTENTS went with its file: nothing is written through it.
    auto question = MakeQuestion(kMultipleChoiceType, 1, 1, 1);
    // kTableNotOpen shows that the online table was closed along with its file, so nothing is
    // written into A.TOL.
    EXPECT_EQ(test.AddOnlineQuestionContents(*question), CMidTest::kTableNotOpen);
    EXPECT_EQ(Count(online, QStringLiteral("select * from QUESCONTENTS")), 0);
}

TEST_F(MidTestOpenTest, ClosingIsHarmlessInAnyState) {
    CMidTest never;
    // CloseTest returns 1 even when nothing was ever opened, and the online and backup closers can
    // be called with nothing open.
    EXPECT_EQ(never.CloseTest(), 1);
    never.CloseOnlineTest();
    never.CloseBackupTest();

    CMidTest test;
    ASSERT_EQ(test.OpenBackupTest(Build(DatabaseKind::BackupTest, QStringLiteral("A.bkt"))), 1);
    EXPECT_EQ(test.CloseTest(), 1); // the test form's tables and the connection
    EXPECT_FALSE(test.IsConnected());
    // After CloseTest, the backup closer and a second CloseTest still run, and the second
    // CloseTest again returns 1.
    test.CloseBackupTest();
    EXPECT_EQ(test.CloseTest(), 1);
}

TEST_F(MidTestOpenTest, TableOpenersNeedAConnectionAndTheirTable) {
    CMidTest test;
    fakes.prompt.ExpectOk();
    // With no connection the opener returns 5, and its only box is kQuestionsMessage, answered by
    // the single OK queued above.
    EXPECT_EQ(test.OpenQuestionsTable(), 5);
    EXPECT_EQ(fakes.prompt.Texts(), QStringList({kQuestionsMessage}));

    database::SchemaBuildOptions broken;
    broken.omittedTables = {QStringLiteral("POSTBACK")};
    const QString path = Build(DatabaseKind::Test, QStringLiteral("Broken.MDB"), broken);
    fakes.prompt.ExpectOk(); // the access layer's report
    fakes.prompt.ExpectOk(); // the table's message
    // A file without POSTBACK makes the open return 9 after two boxes; Texts() still holds the
    // earlier box at index 0, so there are three in all.
    EXPECT_EQ(test.OpenTestForEditing(path), 9);
    const QStringList texts = fakes.prompt.Texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral("Module: OpenTable"))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], "Error opening Test Postback table.");
    // The tables opened before it stay open.
    EXPECT_TRUE(test.HasMiscTable());
    EXPECT_EQ(test.GetStoredEntryCount(), 0);
}

} // namespace
