// The postback of scored-result files into the item banks' statistics.
#include "system/TestPostback.h"

#include "model/BankSystemServices.h"
#include "model/Question.h"
#include "model/TestQuestion.h"
#include "platform/Paths.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

namespace system_testing {
namespace {

// Fixture: the owner ann has one bank with one objective, holding a true/false question (type 1)
// and a multiple-choice question (type 2). The test Quiz contains both questions. The members in
// the public section are there so that the failure-case lambdas, which receive the fixture by
// reference, can reach them.
class TestPostbackTest : public BankSystemTest {
public:
    // What the failure cases change: a statement on the scored file, the user's test file or the
    // test list.
    void OnFile(const QString& file, const char* sql) { Execute(file, QString::fromLatin1(sql)); }
    QString UserTestFile() { return TestFile(test); }
    QString TestList() const { return TestListFile(data); }

protected:
    void SetUp() override {
        BankSystemTest::SetUp();
        owner = AddUser(QStringLiteral("ann"));
        bank = AddItemBank(QStringLiteral("Bank"), owner);
        objective = AddObjective(bank, QStringLiteral("Chapter"));
        trueFalse = AddQuestion(bank, objective, 1, QStringLiteral("TF"));
        multipleChoice = AddQuestion(bank, objective, 2, QStringLiteral("MC"));
        test = AddTest(QStringLiteral("Quiz"), owner,
                       {QuestionEntry(bank, objective, trueFalse, QStringLiteral("TF"), 1),
                        QuestionEntry(bank, objective, multipleChoice, QStringLiteral("MC"), 2)},
                       kNoSecondaryUsers, 1);
        // The multiple-choice answer order in the test file is BADC. The choices-changed case
        // later writes a different order into the scored file so the two disagree.
        Execute(TestFile(test),
                QStringLiteral("UPDATE QUESTIONS SET scrambledAnswer = 'BADC;' WHERE ques_type = 2"));
        // Scored files are put into this folder under the data folder; the postback reads from it.
        ASSERT_TRUE(QDir(data.Folder()).mkdir(CTestPostback::kDepositoryFolder));
    }

    // A scored-result file of the test: a copy of the test file whose POSTBACK rows the scoring
    // program has filled in.
    QString AddScoredFile(const QString& name, int students, int correct) {
        // The name is used exactly as given, so names in different letter case (pbQuiz1.mdb,
        // PBQuiz2.MDB) both land in the folder.
        const QString file = Depository() + name;
        EXPECT_TRUE(QFile::copy(TestFile(test), file));
        // ?1 is the number of students and ?2 the number correct. freqA gets the correct count and
        // freqB the rest: 10 and 6 give freqA 6 and freqB 4. Every row of the file gets these
        // values, and sumscore2 is 100.5 in each file.
        Execute(
            file,
            QStringLiteral("UPDATE POSTBACK SET num_stds = ?1, stdcorrect = ?2, freqU27 = 2, freqL27 = 1, "
                           "freq27Range = 3, sumscore2 = 100.5, scorecorr = 40, scorewrong = 20, freqA = ?2, "
                           "freqB = ?1 - ?2"),
            {students, correct});
        return file;
    }
    QString Depository() const {
        return data.Folder() + CTestPostback::kDepositoryFolder + QStringLiteral("/");
    }
    // The column name is pasted into the SQL text, while the question index is bound as ?1.
    QVariant Statistic(int question, const QString& column) {
        return Scalar(ItemBankFile(bank),
                      QStringLiteral("select %1 from COMMON where ques_index = ?1").arg(column), {question});
    }
    QVariant Frequency(int question, const QString& column) {
        return Scalar(ItemBankFile(bank),
                      QStringLiteral("select %1 from RESPONSEFREQ where ques_index = ?1").arg(column),
                      {question});
    }

    int owner = 0;
    int bank = 0;
    int objective = 0;
    int trueFalse = 0;
    int multipleChoice = 0;
    int test = 0;
};

// Traced: the first file has 10 students with 6 correct, the second 5 with 1 correct.
// all_numStudent is 10+5=15, and the correct count is 6+1=7. sumscore2 adds up to 100.5×2=201,
// overall_A is 6+1=7, and last_numStudent 5 and current_B 5−1=4 come from the second file.
TEST_F(TestPostbackTest, TwoFilesOfOneTestAddUpAndAreDeleted) {
    const QString first = AddScoredFile(QStringLiteral("pbQuiz1.mdb"), 10, 6);
    const QString second = AddScoredFile(QStringLiteral("PBQuiz2.MDB"), 5, 1);
    ASSERT_EQ(LogIn(owner), 1);
    CTestPostback postback(*system);
    // Both files are counted, even though their prefix and extension differ in letter case.
    ASSERT_EQ(postback.CountDepositoryFiles(), 2);

    EXPECT_EQ(postback.ProcessPostbackFiles(owner), 1);

    EXPECT_TRUE(fakes.prompt.Records().empty());
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(second));
    for (int question : {trueFalse, multipleChoice}) {
        EXPECT_EQ(Statistic(question, QStringLiteral("all_numStudent")).toInt(), 15);
        EXPECT_EQ(Statistic(question, QStringLiteral("last_numStudent")).toInt(), 5);
        EXPECT_EQ(Statistic(question, QStringLiteral("all_freqStudentCorrect")).toInt(), 7);
        EXPECT_DOUBLE_EQ(Statistic(question, QStringLiteral("all_sum_score2_all")).toDouble(), 201.0);
        EXPECT_EQ(Frequency(question, QStringLiteral("overall_A")).toInt(), 7);
        EXPECT_EQ(Frequency(question, QStringLiteral("current_B")).toInt(), 4);
    }
}

// The test shows the matching question's rows in the order BA, so the count shown under A belongs
// to the bank's B. freqA 7 of row 1 lands in current_B, and freqB 3 lands in overall_A.
TEST_F(TestPostbackTest, MatchingRowCountsGoToTheLettersOfVersionA) {
    const int matching = AddQuestion(bank, objective, 3, QStringLiteral("Match"));
    const int matchingTest =
        AddTest(QStringLiteral("Pairs"), owner,
                {QuestionEntry(bank, objective, matching, QStringLiteral("Match"), 3)}, kNoSecondaryUsers, 1);
    Execute(TestFile(matchingTest), QStringLiteral("UPDATE QUESTIONS SET scrambledAnswer = 'BA;'"));
    const QString file = Depository() + QStringLiteral("pbPairs.mdb");
    ASSERT_TRUE(QFile::copy(TestFile(matchingTest), file));
    Execute(file, QStringLiteral("UPDATE POSTBACK SET num_stds = 10, stdcorrect = 7, freqA = 7, freqB = 3 "
                                 "WHERE match_index = 1"));
    ASSERT_EQ(LogIn(owner), 1);

    EXPECT_EQ(CTestPostback(*system).ProcessPostbackFiles(owner), 1);

    EXPECT_TRUE(fakes.prompt.Records().empty());
    EXPECT_FALSE(QFileInfo::exists(file));
    const auto rowValue = [&](const char* table, const char* column, int row) {
        return Scalar(ItemBankFile(bank),
                      QStringLiteral("select %1 from %2 where ques_index = ?1 and match_index = ?2")
                          .arg(QLatin1String(column), QLatin1String(table)),
                      {matching, row})
            .toInt();
    };
    EXPECT_EQ(rowValue("RESPONSEFREQ", "current_B", 1), 7);
    EXPECT_EQ(rowValue("RESPONSEFREQ", "overall_A", 1), 3);
    EXPECT_EQ(rowValue("COMMON", "all_numStudent", 1), 10);
}

// The file belongs to ann's test, so processing as bob returns 1, keeps the file, shows nothing
// and changes no statistic.
TEST_F(TestPostbackTest, FileOfAnotherUsersTestIsLeftAloneSilently) {
    const QString file = AddScoredFile(QStringLiteral("pbQuiz.mdb"), 10, 6);
    const int other = AddUser(QStringLiteral("bob"));
    ASSERT_EQ(LogIn(other), 1);
    EXPECT_EQ(CTestPostback(*system).ProcessPostbackFiles(other), 1);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(fakes.prompt.Records().empty());
    EXPECT_EQ(Statistic(trueFalse, QStringLiteral("all_numStudent")).toInt(), 0);
}

// what names the case, change edits a database given the fixture and the scored file's path, and
// boxStart is the expected beginning of the last message box.
struct FailureCase {
    const char* what;
    std::function<void(TestPostbackTest&, const QString& file)> change;
    const char* boxStart;
};

// Lets the test framework print a case by its name instead of its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.what;
}

class TestPostbackFailureTest : public TestPostbackTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TestPostbackFailureTest, FileStaysAndIsListed) {
    const QString file = AddScoredFile(QStringLiteral("pbQuiz.mdb"), 10, 6);
    GetParam().change(*this, file);
    ASSERT_EQ(LogIn(owner), 1);
    // Queues an OK answer for the message box that lists the file.
    fakes.prompt.ExpectOk();

    EXPECT_EQ(CTestPostback(*system).ProcessPostbackFiles(owner), 1);

    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(LastBox().startsWith(QString::fromLatin1(GetParam().boxStart))) << LastBox().toStdString();
    EXPECT_TRUE(LastBox().contains(QStringLiteral("pbQuiz.mdb for Quiz, "))) << LastBox().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TestPostbackFailureTest,
    ::testing::Values(
        FailureCase{
            "renamed test",
            [](TestPostbackTest& t, const QString&) {
                // After the rename, the scored file's test no longer matches a name in the test
                // list.
                t.OnFile(t.TestList(), "UPDATE TESTLIST SET test_name = 'Renamed'");
            },
            "The test postback procedure cannot be completed for the following postback file(s)\nin "},
        FailureCase{"regenerated test",
                    [](TestPostbackTest& t, const QString&) {
                        // The user's test file now has a version count different from the scored
                        // file's.
                        t.OnFile(t.UserTestFile(), "UPDATE INFO SET num_versions = 3");
                    },
                    "The test postback procedure cannot be completed"},
        FailureCase{"choices changed",
                    [](TestPostbackTest& t, const QString& file) {
                        // The scored file's answer order now differs from BADC in the test file.
                        t.OnFile(file, "UPDATE QUESTIONS SET scrambledAnswer = 'BAC;' WHERE ques_type = 2");
                    },
                    "An error has occurred during the postback procedure"}),
    [](const auto& info) {
        // Test names may not contain spaces, so "renamed test" becomes "renamedtest".
        QString name = QString::fromLatin1(info.param.what);
        return name.remove(u' ').toStdString();
    });

// The deposit folder is replaced by a link to a temporary folder that holds a real scored file.
TEST_F(TestPostbackTest, ADepositoryThatIsALinkIsNeitherWalkedNorDeletedFrom) {
    // The scored file lies in a folder elsewhere, and the deposit folder is a link to it.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("pbQuiz.mdb"));
    ASSERT_TRUE(QFile::rename(AddScoredFile(QStringLiteral("pbQuiz.mdb"), 10, 6), outside));
    const QString depository = platform::StripSeparator(Depository());
    ASSERT_TRUE(QDir().rmdir(depository));
    ASSERT_TRUE(QFile::link(elsewhere.path(), depository));
    ASSERT_EQ(LogIn(owner), 1);
    CTestPostback postback(*system);
    const QString refusal = platform::LinkedFolderMessage(depository);

    // One OK answer is queued before each of the two calls, because each call shows the refusal
    // once.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(postback.CountDepositoryFiles(), 0);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(postback.ProcessPostbackFiles(owner), 1);

    EXPECT_EQ(fakes.prompt.Texts(), QStringList({refusal, refusal}));
    // The file behind the link is neither deleted nor posted.
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_EQ(Statistic(trueFalse, QStringLiteral("all_numStudent")).toInt(), 0);
}

// A file without POSTBACK rows brings an error box like the failure cases, but unlike them it is
// deleted, so the count afterwards is 0.
TEST_F(TestPostbackTest, FileWithoutRecordsIsListedAndDeleted) {
    const QString file = AddScoredFile(QStringLiteral("pbQuiz.mdb"), 10, 6);
    OnFile(file, "DELETE FROM POSTBACK");
    ASSERT_EQ(LogIn(owner), 1);
    fakes.prompt.ExpectOk();

    EXPECT_EQ(CTestPostback(*system).ProcessPostbackFiles(owner), 1);

    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(LastBox().startsWith(QStringLiteral("An error has occurred during the postback procedure")))
        << LastBox().toStdString();
    EXPECT_TRUE(LastBox().contains(QStringLiteral("pbQuiz.mdb for Quiz, "))) << LastBox().toStdString();
    // Its warning does not come back at the next login.
    EXPECT_EQ(CTestPostback(*system).CountDepositoryFiles(), 0);
    EXPECT_EQ(Statistic(trueFalse, QStringLiteral("all_numStudent")).toInt(), 0);
}

// PostResultRecord is called directly. An entry whose answer order is ABCDE gives kChoicesChanged
// for the multiple-choice question. The same entry switched to type 4, with a new essay question
// in the bank, gives kNoStatistics instead.
TEST_F(TestPostbackTest, MultipleChoiceWithChangedChoicesGives5501) {
    AddScoredFile(QStringLiteral("pbQuiz.mdb"), 10, 6);
    ASSERT_EQ(LogIn(owner), 1);
    CTestPostback postback(*system);
    CPostbackResult record;
    record.bankIndex = bank;
    record.objIndex = objective;
    record.quesIndex = multipleChoice;
    CTestQuestion entry;
    entry.SetType(2);
    entry.SetAnswerOrders(QStringLiteral("ABCDE;"));
    CQuestion question(2);
    EXPECT_EQ(postback.PostResultRecord(record, entry, question), CTestPostback::kChoicesChanged);
    entry.SetType(4);
    CQuestion essay(4);
    record.quesIndex = AddQuestion(bank, objective, 4, QStringLiteral("Essay"));
    EXPECT_EQ(postback.PostResultRecord(record, entry, essay), CTestPostback::kNoStatistics);
}

} // namespace
} // namespace system_testing
