// The information row, header and footer and the backup and restore stamps of a test file.
#include "model/Test.h"
#include "tests/database/TestFileSupport.h"

using test_file_testing::DatabaseKind;
using test_file_testing::TestFileTest;

namespace {

// The seven INFO columns missing from the older layouts; all omitted gives the 17-column row,
// omitting all but same_font gives the 18-column one.
const QStringList kNewerInfoColumns = {"same_font",         "font_type",         "font_size",
                                       "secondary2_userid", "secondary3_userid", "secondary4_userid",
                                       "secondary5_userid"};

// Every field gets a value that differs from its default, so each column's read-back shows it was
// really written and read; secondary users 1 to 5 get 11 to 15.
void FillTest(CTest& test) {
    test.SetName(QStringLiteral("Unit 3 Quiz"));
    test.SetDescription(QStringLiteral("Fractions"));
    test.SetQuestionCount(12);
    test.SetPrimaryUserId(4);
    for (int slot = 1; slot <= 5; ++slot)
        test.SetSecondaryUserId(slot, 10 + slot);
    test.SetSameFont(1);
    test.SetFontType(QStringLiteral("Arial"));
    test.SetFontSize(QStringLiteral("14"));
    test.SetLastUserId(11);
    test.SetPrimaryLoginName(QStringLiteral("teacher"));
    test.SetDateCreated(QStringLiteral("01/02/24 08:00:00"));
    test.SetDateModified(QStringLiteral("02/03/24 09:10:11"));
    test.SetDateAccessed(QStringLiteral("03/04/24 10:20:30"));
    test.SetDatePrinted(QStringLiteral("04/05/24 11:00:00"));
    test.SetDatePostback(QStringLiteral("05/06/24 12:00:00"));
    test.SetVersionCount(4);
    test.SetQuestionsScrambled(1);
    test.SetAnswersScrambled(1);
    test.SetHeader(QStringLiteral("Name: ________"));
    test.SetFooter(QStringLiteral("Page footer"));
}

class TestInfoTest : public TestFileTest {
protected:
    explicit TestInfoTest(const database::SchemaBuildOptions& options = {})
        : path(Build(DatabaseKind::Test, QStringLiteral("T1.MDB"), options)) {
        EXPECT_EQ(db.OpenTestForEditing(path), 1);
    }

    QString path;
    // The plain class, not the Ex one, holds the information, header and footer calls tested here.
    CMidTest db;
};

TEST_F(TestInfoTest, TheInformationRowReadsBackAsWritten) {
    CTest written;
    FillTest(written);
    ASSERT_EQ(db.UpdateTestInfo(written), 1);
    ASSERT_EQ(db.UpdateTestHeaderAndFooter(written), 1);
    // The column holds an ISO date while the record uses MM/DD/YY, so "02/03/24 09:10:11" is
    // stored as 2024-02-03T09:10:11.
    EXPECT_TRUE(Value(path, QStringLiteral("select date_modified from INFO"))
                    .toString()
                    .startsWith(u"2024-02-03T09:10:11"));
    EXPECT_TRUE(Value(path, QStringLiteral("select test_signature from INFO")).isNull()); // online tests only

    CTest read;
    ASSERT_EQ(db.ReadTestInfo(read), 1);
    ASSERT_EQ(db.ReadTestHeaderAndFooter(read), 1);
    EXPECT_EQ(read.GetName(), "Unit 3 Quiz");
    EXPECT_EQ(read.GetDescription(), "Fractions");
    EXPECT_EQ(read.GetQuestionCount(), 12);
    EXPECT_EQ(read.GetPrimaryUserId(), 4);
    EXPECT_EQ(read.GetSecondaryUserIds(), written.GetSecondaryUserIds());
    EXPECT_TRUE(read.IsSameFont());
    EXPECT_EQ(read.GetFontType(), "Arial");
    EXPECT_EQ(read.GetFontSize(), "14");
    EXPECT_EQ(read.GetLastUserId(), 11);
    EXPECT_EQ(read.GetPrimaryLoginName(), "teacher");
    EXPECT_EQ(read.GetDateCreated(), "01/02/24 08:00:00");
    EXPECT_EQ(read.GetDateModified(), "02/03/24 09:10:11");
    EXPECT_EQ(read.GetDateAccessed(), "03/04/24 10:20:30");
    EXPECT_EQ(read.GetDatePrinted(), "04/05/24 11:00:00");
    EXPECT_EQ(read.GetDatePostback(), "05/06/24 12:00:00");
    EXPECT_EQ(read.GetSignature(), CTest::kTestSignature);
    EXPECT_EQ(read.GetVersionCount(), 4);
    EXPECT_TRUE(read.AreQuestionsScrambled());
    EXPECT_TRUE(read.AreAnswersScrambled());
    EXPECT_EQ(read.GetHeader(), "Name: ________");
    EXPECT_EQ(read.GetFooter(), "Page footer");
}

TEST_F(TestInfoTest, EmptyPrintedAndPostbackDatesLeaveTheStoredOnes) {
    CTest written;
    FillTest(written);
    ASSERT_EQ(db.UpdateTestInfo(written), 1);
    // Empty printed and postback dates are not written, so the values from the first update stay.
    written.SetDatePrinted(QString());
    written.SetDatePostback(QString());
    ASSERT_EQ(db.UpdateTestInfo(written), 1);
    CTest read;
    ASSERT_EQ(db.ReadTestInfo(read), 1);
    EXPECT_EQ(read.GetDatePrinted(), "04/05/24 11:00:00");
    EXPECT_EQ(read.GetDatePostback(), "05/06/24 12:00:00");
}

TEST_F(TestInfoTest, ADateThatIsNotValidReadsEmpty) {
    Execute(path,
            QStringLiteral("UPDATE INFO SET date_printed = 'not a date', DateTimePostback = 'Invalid'"));
    CTest read;
    // A value set beforehand shows that an invalid stored date clears the field instead of leaving
    // the old one.
    read.SetDatePrinted(QStringLiteral("old"));
    ASSERT_EQ(db.ReadTestInfo(read), 1);
    EXPECT_EQ(read.GetDatePrinted(), "");
    EXPECT_EQ(read.GetDatePostback(), "");
}

TEST_F(TestInfoTest, AFailedWriteIsReportedWithTheWritersName) {
    CTest written;
    FillTest(written);
    // A 51-character name overflows its column, and the report names the inner writer as the place
    // of failure.
    written.SetName(QString(51, u'n'));
    fakes.prompt.ExpectOk();
    EXPECT_EQ(db.UpdateTestInfo(written), ado::DB_E_DATAOVERFLOW);
    ExpectReport(QStringLiteral("UpdateTestInfoRecordByTable - UpdateRecord"));
    // Given no recordset, the inner writer returns 0.
    EXPECT_EQ(db.UpdateTestInfoRecordByTable(written, AdoRecordsetPtr(), false), 0);
}

class OlderInfoLayoutTest : public TestInfoTest {
protected:
    // Builds the file with INFO lacking the given columns; by default all seven newer ones.
    explicit OlderInfoLayoutTest(const QStringList& omitted = kNewerInfoColumns)
        : TestInfoTest(database::SchemaBuildOptions{{}, {}, {{"INFO", omitted}}}) {}
};

TEST_F(OlderInfoLayoutTest, AnInfoRowWithoutTheNewerColumnsReadsTheirDefaults) {
    CTest written;
    FillTest(written);
    ASSERT_EQ(db.UpdateTestInfo(written), 1);
    CTest read;
    // The preset postback date shows whether the reader touched that field.
    read.SetDatePostback(QStringLiteral("12/31/99 00:00:00"));
    ASSERT_EQ(db.ReadTestInfo(read), 1);
    EXPECT_EQ(read.GetName(), "Unit 3 Quiz");
    // Slot 1 has its own older column and is read; slots 2 to 5 are missing and read as -1.
    EXPECT_EQ(read.GetSecondaryUserId(1), 11);
    for (int slot = 2; slot <= 5; ++slot)
        EXPECT_EQ(read.GetSecondaryUserId(slot), -1);
    EXPECT_FALSE(read.IsSameFont());
    EXPECT_EQ(read.GetFontType(), "No font");
    EXPECT_EQ(read.GetFontSize(), "12");
    EXPECT_EQ(read.GetDatePostback(), "12/31/99 00:00:00"); // 17 columns: not read
}

class EighteenInfoColumnsTest : public OlderInfoLayoutTest {
protected:
    // mid(1) keeps same_font and omits the six columns after it, leaving 18 INFO columns.
    EighteenInfoColumnsTest() : OlderInfoLayoutTest(kNewerInfoColumns.mid(1)) {}
};

TEST_F(EighteenInfoColumnsTest, EighteenColumnsWithoutTheSecondaryUsersAreWrittenWithoutThem) {
    CTest written;
    FillTest(written);
    // With 18 columns the secondary users 2 to 5 are left out of the write, with no error shown.
    EXPECT_EQ(db.UpdateTestInfo(written), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());
    CTest read;
    ASSERT_EQ(db.ReadTestInfo(read), 1);
    EXPECT_EQ(read.GetSecondaryUserId(2), -1);
    EXPECT_EQ(read.GetDescription(), "Fractions");
}

TEST_F(TestInfoTest, BackupPasswordsAreStoredOnlyAsTheirHash) {
    CTest written;
    written.SetBackupPassword(QStringLiteral("Secret7"));
    written.SetDateLastDuplicated(QStringLiteral("06/07/24 13:14:15"));
    ASSERT_EQ(db.WriteBackupStamp(written), 1);
    const QString stored = Value(path, QStringLiteral("select csPassword from MISC")).toString();
    // The stored value is a hash and contains no form of the password, in either case.
    EXPECT_TRUE(password::IsPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Secret7"), Qt::CaseInsensitive));

    CTest read;
    ASSERT_EQ(db.ReadBackupStamp(read), 1);
    // The check ignores case: "secret7" matches the "Secret7" that was set, while "secret8" does
    // not.
    EXPECT_TRUE(password::CheckPassword(QStringLiteral("secret7"), read.GetBackupPassword()));
    EXPECT_FALSE(password::CheckPassword(QStringLiteral("secret8"), read.GetBackupPassword()));
    EXPECT_EQ(read.GetDateLastDuplicated(), "06/07/24 13:14:15");

    // A record that carries the stored hash writes it back unchanged; an empty password leaves it.
    ASSERT_EQ(db.WriteBackupStamp(read), 1);
    EXPECT_EQ(Value(path, QStringLiteral("select csPassword from MISC")).toString(), stored);
    CTest unprotected;
    // An empty password leaves the stored hash, but the record's empty duplication date clears
    // csDateLastDuplicated.
    ASSERT_EQ(db.WriteBackupStamp(unprotected), 1);
    EXPECT_EQ(Value(path, QStringLiteral("select csPassword from MISC")).toString(), stored);
    EXPECT_TRUE(Value(path, QStringLiteral("select csDateLastDuplicated from MISC")).isNull());
}

TEST_F(TestInfoTest, APasswordStoredBeforeHashingIsStillAccepted) {
    // A plain-text password from before hashing must still be checked, also without regard to
    // case.
    Execute(path, QStringLiteral("UPDATE MISC SET csPassword = 'OldWord'"));
    CTest read;
    ASSERT_EQ(db.ReadBackupStamp(read), 1);
    EXPECT_TRUE(password::CheckPassword(QStringLiteral("oldword"), read.GetBackupPassword()));
    EXPECT_FALSE(password::CheckPassword(QStringLiteral("other"), read.GetBackupPassword()));
}

TEST_F(TestInfoTest, TheRestoreStampHasItsOwnColumn) {
    CTest written;
    written.SetDateLastAdded(QStringLiteral("07/08/24 01:02:03"));
    ASSERT_EQ(db.WriteRestoreStamp(written), 1);
    CTest read;
    ASSERT_EQ(db.ReadRestoreStamp(read), 1);
    EXPECT_EQ(read.GetDateLastAdded(), "07/08/24 01:02:03");
    // The restore stamp goes into its own column and leaves csDateLastDuplicated empty.
    EXPECT_TRUE(Value(path, QStringLiteral("select csDateLastDuplicated from MISC")).isNull());
}

TEST_F(TestInfoTest, AFileWithoutMiscReportsTheMissingTable) {
    database::SchemaBuildOptions older;
    older.omittedTables = {QStringLiteral("MISC")};
    ASSERT_EQ(db.OpenTestForEditing(Build(DatabaseKind::Test, QStringLiteral("Old.MDB"), older)), 1);
    CTest test;
    fakes.prompt.ExpectOk();
    // Reading header and footer here needs MISC, and its failure is reported from the
    // record-positioning call.
    EXPECT_NE(db.ReadTestHeaderAndFooter(test), 1);
    ExpectReport(QStringLiteral("ADO_PutCurrentRecordNumber"));
}

TEST_F(TestInfoTest, InformationIsReadAndWrittenInAFileGivenByPath) {
    const QString other = Build(DatabaseKind::BackupTest, QStringLiteral("Copy.bkt"));
    CTest written;
    FillTest(written);
    written.SetBackupPassword(QStringLiteral("pw"));
    written.SetDateLastDuplicated(QStringLiteral("06/07/24 13:14:15"));
    written.SetDateLastAdded(QStringLiteral("07/08/24 01:02:03"));
    // The path variants open and close their own connection, so db is not connected afterwards.
    ASSERT_EQ(db.SaveTestInfoToFile(other, written, true), 1);
    EXPECT_FALSE(db.IsConnected());
    // Only the duplication stamp is written by the info save, so csDateLastAdded stays empty.
    EXPECT_TRUE(Value(other, QStringLiteral("select csDateLastAdded from MISC")).isNull()); // one stamp only

    written.SetDateLastDuplicated(QStringLiteral("08/09/24 01:02:03"));
    // The true call writes the new duplication date and the false call the added date, both of
    // which read back below.
    ASSERT_EQ(db.SaveBackupStampToFile(other, written, true), 1);
    ASSERT_EQ(db.SaveBackupStampToFile(other, written, false), 1);

    CTest read;
    ASSERT_EQ(db.ReadTestInfoFromFile(other, read), 1);
    EXPECT_FALSE(db.IsConnected());
    EXPECT_EQ(read.GetName(), "Unit 3 Quiz");
    EXPECT_EQ(read.GetHeader(), "Name: ________");
    EXPECT_EQ(read.GetDateLastDuplicated(), "08/09/24 01:02:03");
    EXPECT_EQ(read.GetDateLastAdded(), "07/08/24 01:02:03");
    // The "pw" set above matches "PW", since the check ignores case.
    EXPECT_TRUE(password::CheckPassword(QStringLiteral("PW"), read.GetBackupPassword()));

    // An empty path fails each of the three calls with the same code.
    EXPECT_EQ(db.ReadTestInfoFromFile(QString(), read), 43);
    EXPECT_EQ(db.SaveTestInfoToFile(QString(), read, true), 43);
    EXPECT_EQ(db.SaveBackupStampToFile(QString(), read, false), 43);
}

} // namespace
