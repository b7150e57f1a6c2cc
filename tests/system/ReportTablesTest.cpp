// The report databases: rows of the Item Bank Cross Reference and the Test Blueprint in DATA, the
// answer sheet's question count in NUMQUESTION.
#include "database/AdoHelper.h"
#include "database/DatabasePassword.h"
#include "database/SchemaBuilder.h"
#include "model/Question.h"
#include "model/Status.h"
#include "model/Test.h"
#include "system/ReportTable.h"
#include "system/TestBlueprint.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using database::DatabaseKind;

// Exactly 50 characters, the most the second DATA field keeps; the blueprint's three-space indent
// pushes its last three characters past that limit.
const QString kLongKeyword = QString(50, u'L');

// Statistics of a True-False or Multiple-Choice question: difficulty = correct x 100 / students,
// discrimination = the stored point biserial.
struct Figures {
    // Alpha's {10, 8, 20, 10, 0.5, 0.4} gives last difficulty 8 x 100 / 10 = 80 and overall 10 x
    // 100 / 20 = 50; all zeros, the default, is what the blueprint treats as a question without
    // statistics.
    int lastStudents = 0;
    int lastCorrect = 0;
    int allStudents = 0;
    int allCorrect = 0;
    float lastPbc = 0.0f;
    float allPbc = 0.0f;
};

class ReportTablesTest : public system_testing::BankSystemTest {
protected:
    void SetUp() override {
        BankSystemTest::SetUp();
        ASSERT_TRUE(work.isValid());
        owner = AddUser(QStringLiteral("Pat"));
        bank = AddItemBank(QStringLiteral("Science"), owner);
        cells = AddObjective(bank, QStringLiteral("Cells"));
        energy = AddObjective(bank, QStringLiteral("Energy"));
        SetKeywordLabel(bank, 1, QStringLiteral("Topic"));
        SetKeywordLabel(bank, 2, QStringLiteral("Skill"));
        // Math and math differ only in case and are separate keywords 1 and 2 of category 1;
        // Biology is 3. The cross reference interleaves Math and math, the blueprint gives each
        // its own row.
        AddKeyword(bank, 1, 1, QStringLiteral("Math"));
        AddKeyword(bank, 1, 2, QStringLiteral("math"));
        AddKeyword(bank, 1, 3, QStringLiteral("Biology"));
        // Category 2 holds only the 50-character keyword, as its index 1.
        AddKeyword(bank, 2, 1, kLongKeyword);
    }

    // Stores a question with its keywords of categories 1 and 2, points, score mode and
    // statistics; a Matching question gets four pairs whose row r has (10 - 2r) of 10 last and
    // (20 - 4r) of 20 overall correct, last point biserial 0.1 (r + 1) and overall 0.2.
    int Store(int type, const QString& name, int objective, int keyword1, int keyword2, float points,
              const Figures& figures = {}, int scoreMode = 1) {
        // Type codes as the reports show them: 1 TF, 2 MC, 3 MT, 4 EP, 5 FI.
        return AddQuestion(bank, objective, type, name, [&](CQuestion& question) {
            question.SetKeywordIndex(1, keyword1);
            question.SetKeywordIndex(2, keyword2);
            question.SetPoints(points);
            question.SetScoreMode(scoreMode);
            // Per pair this gives last difficulty 100, 80, 60, 40 and the same overall, last point
            // biserial 0.1 to 0.4 and overall 0.2 for each.
            if (type == 3) {
                question.SetPairCount(4);
                question.SetChoiceCount(4);
                question.StimuliList() = {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3"),
                                          QStringLiteral("s4")};
                question.AnswersList() = {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"),
                                          QStringLiteral("a4")};
                CMatchingStatistics& rows = *question.MatchingStatistics();
                for (int r = 0; r < 4; ++r) {
                    rows.lastStudents[r] = 10;
                    rows.lastCorrect[r] = 10 - 2 * r;
                    rows.allStudents[r] = 20;
                    rows.allCorrect[r] = 20 - 4 * r;
                    rows.lastPbc[r] = 0.1f * static_cast<float>(r + 1);
                    rows.allPbc[r] = 0.2f;
                }
            }
            // The question's own statistics are set for every type, the Matching one included, as
            // zeros when no figures are given.
            CQuestionStatistics& s = question.Statistics();
            s.lastStudents = figures.lastStudents;
            s.lastCorrect = figures.lastCorrect;
            s.allStudents = figures.allStudents;
            s.allCorrect = figures.allCorrect;
            s.lastPbc = figures.lastPbc;
            s.allPbc = figures.allPbc;
        });
    }

    // Every question type, keywords differing only in case, a pilot question, a question without
    // statistics and a 50-character keyword; a test of all of them and an instruction, with two
    // versions.
    int AddSampleTest() {
        // Delta (type 4) and Epsilon (type 5) never enter the blueprint counts, Zeta has no
        // statistics and Eta, with score mode 3, is the pilot question, so six of the eight
        // counted lines keep statistics.
        const int alpha = Store(1, QStringLiteral("Alpha"), cells, 1, 0, 2.0f, {10, 8, 20, 10, 0.5f, 0.4f});
        const int beta = Store(2, QStringLiteral("Beta"), energy, 2, 0, 1.0f, {10, 5, 10, 6, 0.3f, 0.2f});
        const int gamma = Store(3, QStringLiteral("Gamma"), cells, 1, 0, 3.0f);
        const int delta = Store(4, QStringLiteral("Delta"), energy, 1, 0, 4.0f);
        const int epsilon = Store(5, QStringLiteral("Epsilon"), cells, 3, 0, 1.0f);
        const int zeta = Store(1, QStringLiteral("Zeta"), energy, 0, 1, 1.0f);
        const int eta = Store(2, QStringLiteral("Eta"), cells, 3, 0, 5.0f, {10, 9, 10, 9, 0.6f, 0.6f}, 3);
        const int instruction = AddInstruction(QStringLiteral("Read carefully"), owner);
        // The number after each name repeats the question's type.
        return AddTest(QStringLiteral("Unit Test"), owner,
                       {InstructionEntry(instruction, QStringLiteral("Read carefully")),
                        QuestionEntry(bank, cells, alpha, QStringLiteral("Alpha"), 1),
                        QuestionEntry(bank, energy, beta, QStringLiteral("Beta"), 2),
                        QuestionEntry(bank, cells, gamma, QStringLiteral("Gamma"), 3),
                        QuestionEntry(bank, energy, delta, QStringLiteral("Delta"), 4),
                        QuestionEntry(bank, cells, epsilon, QStringLiteral("Epsilon"), 5),
                        QuestionEntry(bank, energy, zeta, QStringLiteral("Zeta"), 1),
                        QuestionEntry(bank, cells, eta, QStringLiteral("Eta"), 2)},
                       system_testing::kNoSecondaryUsers, 2);
    }

    // Builds a fresh, empty database file of the given kind in the temporary folder, under the
    // name DatabaseFileName gives it; a build failure fails the test and prints the error.
    QString NewReportDatabase(DatabaseKind kind = DatabaseKind::Report) {
        const QString path = work.filePath(database::DatabaseFileName(kind));
        QString error;
        EXPECT_TRUE(database::BuildDatabaseFile(kind, path, {}, &error)) << error.toStdString();
        return path;
    }

    // Every DATA row in the order written, the twelve fields of each.
    QList<QStringList> DataRows(const QString& path) {
        CAdoHelper ado;
        AdoConnectionPtr connection;
        AdoRecordsetPtr rs;
        QList<QStringList> rows;
        // An empty list comes back when the file or its DATA table cannot be opened, so an empty
        // result alone does not prove the table exists.
        if (ado.OpenConnection(connection, path, QString(), database::DatabasePassword(),
                               CAdoHelper::kFileTypeMdb) != 1 ||
            ado.OpenTable(connection, rs, QStringLiteral("select * from DATA order by rowid")) != 1)
            return rows;
        // Records are visited by 1-based absolute position up to RecordCount; fields are read by
        // name, field1 to field12.
        for (int i = 1; i <= rs->RecordCount(); ++i) {
            rs->SetAbsolutePosition(i);
            QStringList row;
            for (int f = 1; f <= 12; ++f)
                row << rs->GetValue(QStringLiteral("field%1").arg(f)).toString();
            rows << row;
        }
        return rows;
    }

    // Pads with empty strings up to width, so an expected row lists only its leading fields and
    // every later one must be empty.
    static QStringList Row(QStringList first, int width = 12) {
        while (first.size() < width)
            first << QString();
        return first;
    }

    // Holds the report databases the tests build; QTemporaryDir removes it with its files when the
    // fixture is destroyed.
    QTemporaryDir work;
    int owner = 0;
    int bank = 0;
    int cells = 0;
    int energy = 0;
};

// --- The table itself ----------------------------------------------------------------------------

TEST_F(ReportTablesTest, RowsKeepTheirFieldsAndCutTheSecondToFiftyCharacters) {
    const QString path = NewReportDatabase();
    CReportTable table;
    ASSERT_EQ(table.Open(path, CReportTable::kModeData), 1);
    for (int f = 1; f <= 12; ++f)
        table.SetField(f, QStringLiteral("v%1").arg(f));
    // A 60-character second field: DATA keeps its first 50, the table's own field still the full
    // 60.
    table.SetField(2, QString(60, u'k'));
    ASSERT_EQ(table.AddReportRecord(), 1);
    // AddReportRecord does not clear the fields, so the second row repeats every field but the
    // first.
    table.SetField(1, QStringLiteral("second"));
    ASSERT_EQ(table.AddReportRecord(), 1);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetField(2), QString(60, u'k')) << "the field itself keeps its value";
    EXPECT_EQ(table.Close(), 1);

    const QList<QStringList> rows = DataRows(path);
    ASSERT_EQ(rows.size(), 2);
    const QStringList first{QStringLiteral("v1"),  QString(50, u'k'),     QStringLiteral("v3"),
                            QStringLiteral("v4"),  QStringLiteral("v5"),  QStringLiteral("v6"),
                            QStringLiteral("v7"),  QStringLiteral("v8"),  QStringLiteral("v9"),
                            QStringLiteral("v10"), QStringLiteral("v11"), QStringLiteral("v12")};
    EXPECT_EQ(rows[0], first);
    QStringList second = first;
    second[0] = QStringLiteral("second");
    EXPECT_EQ(rows[1], second);
}

TEST_F(ReportTablesTest, OpeningReportsWhatFailed) {
    const QString report = NewReportDatabase();
    struct Case {
        const char* name;
        QString path;
        int mode;
        int status;
        QString message;
    };
    // Each failure has its own status, 8 for a file that cannot be connected and 9 for a mode
    // whose table the file lacks, since the report database has DATA but no NUMQUESTION; mode 3
    // opens only the file and returns 0 with no box.
    const Case cases[] = {
        {"missing file", work.filePath(QStringLiteral("none.mdb")), CReportTable::kModeData, 8,
         QStringLiteral("Error opening connection for ReportTable.")},
        {"table not in the file", report, CReportTable::kModeNumQuestion, 9,
         QStringLiteral("Error opening ReportTable table.")},
        {"file only", report, 3, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.prompt.AllowOkBoxes();
        // Boxes are allowed anew for each case, and this count lets the file-only case prove no
        // box was added.
        const auto before = fakes.prompt.Records().size();
        CReportTable table;
        EXPECT_EQ(table.Open(c.path, c.mode), c.status);
        if (c.message.isEmpty())
            EXPECT_EQ(fakes.prompt.Records().size(), before);
        else
            EXPECT_EQ(LastBox(), c.message);
        // In none of the three cases is a DATA table open, so adding a record returns 0.
        EXPECT_EQ(table.AddReportRecord(), 0) << "no DATA table is open";
    }
}

TEST_F(ReportTablesTest, TheAnswerSheetCountGoesIntoTheFirstRow) {
    const QString path = NewReportDatabase(DatabaseKind::AnswerSheetReport);
    {
        CReportTable table;
        ASSERT_EQ(table.Open(path, CReportTable::kModeNumQuestion), 1);
        EXPECT_EQ(table.UpdateASTemplate(51), 1);
        table.Close();
    }
    // After the update the table holds exactly one row, carrying the count.
    EXPECT_EQ(Scalar(path, QStringLiteral("select count(*) from NUMQUESTION")).toInt(), 1);
    EXPECT_EQ(Scalar(path, QStringLiteral("select numques from NUMQUESTION")).toInt(), 51);

    // With the row deleted, UpdateASTemplate must insert a row instead of updating one.
    Execute(path, QStringLiteral("DELETE FROM NUMQUESTION"));
    CReportTable table;
    ASSERT_EQ(table.Open(path, CReportTable::kModeNumQuestion), 1);
    EXPECT_EQ(table.UpdateASTemplate(7), 1) << "a table that lost its row gets one again";
    table.Close();
    EXPECT_EQ(Scalar(path, QStringLiteral("select numques from NUMQUESTION")).toInt(), 7);
}

// --- Item Bank Cross Reference -------------------------------------------------------------------

TEST_F(ReportTablesTest, CrossReferenceListsEveryQuestionWithAKeywordPerCategory) {
    AddSampleTest();
    ASSERT_EQ(LogIn(owner), 1);
    // The cross reference reads the keywords of the open item bank; without one the call fails, as
    // the next test shows.
    ASSERT_EQ(system->OpenItemBank(Bank(bank), false), 1);
    const QString path = NewReportDatabase();
    CReportTable table;
    ASSERT_EQ(table.Open(path, CReportTable::kModeData), 1);
    int group = 1;
    QList<int> counts;
    // Group numbers the category lines and advances only after a category with a positive count,
    // here after every one, giving 1. Topic and 2. Skill.
    for (int category = 1; category <= 8; ++category) {
        int count = -1;
        ASSERT_EQ(table.AddCrossReferenceCategory(*system, category, group, count), 1);
        counts << count;
        if (count > 0)
            ++group;
    }
    // count is the number of questions searched, 7 in every category, not the rows written:
    // category 1 writes six, category 2 one, the others none.
    EXPECT_EQ(counts, QList<int>(8, 7)) << "every question is found in every category";
    EXPECT_EQ(table.GetRowCount(), 7);
    table.Close();

    const QString topic = QStringLiteral("1. Topic");
    // Rows of a category go by keyword ignoring case, then by question name, so math's Beta falls
    // between Math's Alpha and Delta; types 4 and 5 (EP, FI) are listed too.
    const QList<QStringList> expected{
        Row({topic, QStringLiteral("Biology"), QStringLiteral("Epsilon"), QStringLiteral("Cells"),
             QStringLiteral("FI")}),
        Row({topic, QStringLiteral("Biology"), QStringLiteral("Eta"), QStringLiteral("Cells"),
             QStringLiteral("MC")}),
        Row({topic, QStringLiteral("Math"), QStringLiteral("Alpha"), QStringLiteral("Cells"),
             QStringLiteral("TF")}),
        Row({topic, QStringLiteral("math"), QStringLiteral("Beta"), QStringLiteral("Energy"),
             QStringLiteral("MC")}),
        Row({topic, QStringLiteral("Math"), QStringLiteral("Delta"), QStringLiteral("Energy"),
             QStringLiteral("EP")}),
        Row({topic, QStringLiteral("Math"), QStringLiteral("Gamma"), QStringLiteral("Cells"),
             QStringLiteral("MT")}),
        Row({QStringLiteral("2. Skill"), kLongKeyword, QStringLiteral("Zeta"), QStringLiteral("Energy"),
             QStringLiteral("TF")}),
    };
    EXPECT_EQ(DataRows(path), expected);
}

TEST_F(ReportTablesTest, CrossReferenceNeedsAnOpenItemBank) {
    ASSERT_EQ(LogIn(owner), 1);
    const QString path = NewReportDatabase();
    CReportTable table;
    ASSERT_EQ(table.Open(path, CReportTable::kModeData), 1);
    int count = -1;
    fakes.prompt.ExpectOk();
    // With no item bank open the keyword list cannot be read, which gives 0 and a box.
    EXPECT_EQ(table.AddCrossReferenceCategory(*system, 1, 1, count), 0);
    EXPECT_EQ(LastBox(), QStringLiteral("Error retrieving keyword list from itembank."));
    // Category 9 lies past the eight that exist; it returns 0, sets count to 0 and writes no row.
    EXPECT_EQ(table.AddCrossReferenceCategory(*system, 9, 1, count), 0) << "no such category";
    EXPECT_EQ(count, 0);
    EXPECT_EQ(table.GetRowCount(), 0);
}

// --- Test Blueprint ------------------------------------------------------------------------------

TEST_F(ReportTablesTest, BlueprintRowsGroupQuestionsByKeyword) {
    const int testIndex = AddSampleTest();
    ASSERT_EQ(LogIn(owner), 1);
    CTest* test = Test(testIndex);
    ASSERT_TRUE(test);
    ASSERT_EQ(system->LoadTest(test), 1);
    const QString path = NewReportDatabase();

    CTestBlueprint blueprint(*system);
    // Reads the loaded test and writes its rows into DATA of the given file; the totals stay
    // readable through GetRows.
    ASSERT_EQ(blueprint.BuildTestBlueprint(*test, path), 1);
    EXPECT_TRUE(fakes.prompt.Records().empty());

    const CBlueprintFigures& totals = blueprint.GetRows()->Totals();
    EXPECT_EQ(totals.questionCount, 8) << "TF and MC count one, Matching its four pairs";
    EXPECT_EQ(totals.counted, 6) << "not the pilot question nor the one without statistics";
    EXPECT_FLOAT_EQ(totals.points, 15.0f) << "2 + 1 + four pairs of 3";

    // Every row carries the test's name in its ninth field; the keyword field is indented three
    // spaces and cut to 50, so the long keyword keeps 47 of its characters.
    const QString name = QStringLiteral("Unit Test");
    const QString topic = QStringLiteral("1. Topic");
    // Shown for every figure of a keyword with no counted question: Biology holds only the pilot
    // Eta, since Epsilon (type 5) adds nothing, and Skill holds only Zeta, which has no
    // statistics.
    const QString dash = QStringLiteral("-");
    // Overall last difficulty is (80 + 50 + 100 + 80 + 60 + 40) / 6 = 68.33; for Math, Alpha and
    // Gamma's four pairs give (80 + 100 + 80 + 60 + 40) / 5 = 72.00, and point biserial (0.5 + 0.1
    // + 0.2 + 0.3 + 0.4) / 5 = 0.30 last and (0.4 + 4 x 0.2) / 5 = 0.24 overall.
    const QList<QStringList> expected{
        Row({QStringLiteral("<Overall Test>"), QString(), QStringLiteral("8"), QStringLiteral("6"),
             QStringLiteral("68.33"), QStringLiteral("65.00"), QStringLiteral("0.30"), QStringLiteral("0.23"),
             name}),
        Row({topic, QStringLiteral("   Biology"), QStringLiteral("1"), QStringLiteral("0"), dash, dash, dash,
             dash, name}),
        Row({topic, QStringLiteral("   Math"), QStringLiteral("5"), QStringLiteral("5"),
             QStringLiteral("72.00"), QStringLiteral("66.00"), QStringLiteral("0.30"), QStringLiteral("0.24"),
             name}),
        Row({topic, QStringLiteral("   math"), QStringLiteral("1"), QStringLiteral("1"),
             QStringLiteral("50.00"), QStringLiteral("60.00"), QStringLiteral("0.30"), QStringLiteral("0.20"),
             name}),
        Row({QStringLiteral("2. Skill"), (QStringLiteral("   ") + kLongKeyword).left(50), QStringLiteral("1"),
             QStringLiteral("0"), dash, dash, dash, dash, name}),
    };
    EXPECT_EQ(DataRows(path), expected);
}

TEST_F(ReportTablesTest, BlueprintFailuresAreShownAndNothingIsWritten) {
    // Types 4 and 5 only, so the first test has no question the blueprint can count.
    const int essay = Store(4, QStringLiteral("Essay"), cells, 1, 0, 1.0f);
    const int fill = Store(5, QStringLiteral("Fill"), cells, 1, 0, 1.0f);
    const int onlyWritten = AddTest(QStringLiteral("Written"), owner,
                                    {QuestionEntry(bank, cells, essay, QStringLiteral("Essay"), 4),
                                     QuestionEntry(bank, cells, fill, QStringLiteral("Fill"), 5)});
    const int tf = Store(1, QStringLiteral("True"), cells, 1, 0, 1.0f);
    const int keyworded = AddTest(QStringLiteral("Keyworded"), owner,
                                  {QuestionEntry(bank, cells, tf, QStringLiteral("True"), 1)});
    ASSERT_EQ(LogIn(owner), 1);
    const QString path = NewReportDatabase();

    ASSERT_EQ(system->LoadTest(Test(onlyWritten)), 1);
    // One blueprint object serves all three builds, each after its test is loaded.
    CTestBlueprint blueprint(*system);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(blueprint.BuildTestBlueprint(*Test(onlyWritten), path), CTestBlueprint::kNoQuestions);
    EXPECT_EQ(LastBox(),
              QStringLiteral("The test does not contain a question with keywords assigned. Unable to "
                             "generate Test Blueprint report.\nThis error will occur if a Test Blueprint "
                             "report is attempted to be made on a test that does not contain any "
                             "Matching, Multiple Choice or True/False questions."));

    ASSERT_EQ(system->LoadTest(Test(keyworded)), 1);
    fakes.prompt.AllowOkBoxes();
    // A file that does not exist fails to open; the box names Report.mdb whatever path was given.
    EXPECT_EQ(blueprint.BuildTestBlueprint(*Test(keyworded), work.filePath(QStringLiteral("gone.mdb"))),
              CTestBlueprint::kOpenFailed);
    EXPECT_EQ(LastBox(), QStringLiteral("Error opening Report template Report.mdb."));

    // Without keyword labels the rows cannot be grouped; the status is the shared internal-logic
    // code, and its box is searched among all texts, not only the last.
    Test(keyworded)->DeleteKeywordLabels();
    EXPECT_EQ(blueprint.BuildTestBlueprint(*Test(keyworded), path), status::kInternalLogicError);
    EXPECT_TRUE(fakes.prompt.Texts().contains(
        QStringLiteral("No keyword labels found for processing Test Blueprint. (Internal Logic Error)")));
    // None of the three failed builds wrote a row into the report file.
    EXPECT_TRUE(DataRows(path).isEmpty());
}

} // namespace
