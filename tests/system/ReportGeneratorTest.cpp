// Producing the reports of the Print dialog: the report database each one fills, the title and
// layout it runs with, and what the user sees when a step fails.
#include "system/ReportGenerator.h"

#include "model/AnswerLetterSet.h"
#include "model/ItemBank.h"
#include "model/MatchingRows.h"
#include "model/Question.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "platform/Prompt.h"
#include "system/UserPreference.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Answers the Keyword Selection with a version and two categories (or cancels it) and records the
// reports it is asked to run.
class RecordingFrontEnd final : public IReportFrontEnd {
public:
    // Pushes the mode before deciding, so a cancelled selection is recorded too; on cancel it
    // returns at once and the preferences keep whatever version and categories they already held.
    int SelectTestKeyKeywords(CUserPreference& preferences, int mode) override {
        selectionModes.push_back(mode);
        if (!selectKeywords)
            return platform::IDCANCEL;
        preferences.SetVersionToPrint(version);
        preferences.SetTestKeyCategory1(category1);
        preferences.SetTestKeyCategory2(category2);
        return platform::IDOK;
    }
    // Stores a copy of each report document in call order, so its title, layout name, keyword
    // labels and rows can be compared after Generate returns; the value handed back is what the
    // generator takes as the engine's result.
    int RunReport(const CReportDocument& report, int mode) override {
        reports.push_back(report);
        runModes.push_back(mode);
        return runResult;
    }

    // Set by a test before Generate: selectKeywords false makes the Keyword Selection cancel,
    // version 1 shows as Version A in the Test Key title, and runResult 0 lets Generate return 1
    // while 1 makes it return kReportRunFailed.
    bool selectKeywords = true;
    int version = 1;
    int category1 = 1;
    int category2 = 2;
    int runResult = 0;
    // Each grows by one entry per call and is never cleared, so a second Generate in the same test
    // appends after the first one's entries.
    std::vector<int> selectionModes;
    std::vector<CReportDocument> reports;
    std::vector<int> runModes;
};

// Every test starts with user Pat owning item bank Science with objective Cells and keyword labels
// Topic and Skill, each category holding keyword 1 only.
class ReportGeneratorTest : public system_testing::BankSystemTest {
protected:
    void SetUp() override {
        BankSystemTest::SetUp();
        owner = AddUser(QStringLiteral("Pat"));
        bank = AddItemBank(QStringLiteral("Science"), owner);
        cells = AddObjective(bank, QStringLiteral("Cells"));
        SetKeywordLabel(bank, 1, QStringLiteral("Topic"));
        SetKeywordLabel(bank, 2, QStringLiteral("Skill"));
        // Keyword index 1 of category 1 is Math and of category 2 Recall; a question with index 0
        // in a category shows <None> there in the Test Key, as the Second and Pairs rows show.
        AddKeyword(bank, 1, 1, QStringLiteral("Math"));
        AddKeyword(bank, 2, 1, QStringLiteral("Recall"));
    }

    // A True-False question with its correct answer (1 true, 2 false) and keywords.
    int TrueFalse(const QString& name, int answer, int keyword1 = 1, int keyword2 = 0) {
        // Type 1 is True-False: answer 1 shows as A and answer 2 as B in the Test Key.
        return AddQuestion(bank, cells, 1, name, [=](CQuestion& question) {
            question.SetAnswer(answer);
            question.SetKeywordIndex(1, keyword1);
            question.SetKeywordIndex(2, keyword2);
        });
    }

    // A Matching question of `pairs` stimuli.
    int Matching(const QString& name, int pairs) {
        // Type 3 is Matching; the lists are cleared first so the question holds exactly `pairs`
        // stimuli and responses, and the Test Key gives it that many rows.
        return AddQuestion(bank, cells, 3, name, [=](CQuestion& question) {
            question.SetPairCount(pairs);
            question.SetChoiceCount(pairs);
            question.StimuliList().clear();
            question.AnswersList().clear();
            for (int i = 0; i < pairs; ++i) {
                question.StimuliList() << QStringLiteral("stimulus %1").arg(i + 1);
                question.AnswersList() << QStringLiteral("response %1").arg(i + 1);
            }
        });
    }

    // Logs the owner in and loads the test as the print test of the preferences.
    CTest* LoadPrintTest(int testIndex, int kind) {
        // EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
        // returning void; callers check the returned pointer instead.
        EXPECT_EQ(LogIn(owner), 1);
        CTest* test = Test(testIndex);
        EXPECT_NE(test, nullptr);
        if (!test)
            return nullptr;
        // The test is loaded before it becomes the print test, and the report kind set here picks
        // which report Generate produces.
        EXPECT_EQ(system->LoadTest(test), 1);
        CUserPreference& preferences = *system->GetPreferences();
        preferences.SetPrintTest(test);
        preferences.SetReportKindToProduce(kind);
        return test;
    }

    // A fresh generator per call, so a second Generate starts from none of the first one's state;
    // it stays in the fixture so GetWorkDatabasePath can still be read afterwards.
    int Generate(int mode = CReportGenerator::kPreviewMode) {
        generator = std::make_unique<CReportGenerator>(*system, *system->GetPreferences(), frontEnd, mode);
        return generator->Generate();
    }

    RecordingFrontEnd frontEnd;
    std::unique_ptr<CReportGenerator> generator;
    int owner = 0;
    int bank = 0;
    int cells = 0;
};

// Each layout covers 50 answer lines: up to 50 gives AS1, 51 to 100 AS2, 101 to 150 AS3 and
// anything above, here up to 400, AS4; the cases sit on both sides of each boundary.
TEST(AnswerSheetLayoutTest, TheLayoutFollowsTheNumberOfAnswerLines) {
    const struct {
        int lines;
        const char* layout;
    } cases[] = {{0, "AS1.RPT"},   {50, "AS1.RPT"},  {51, "AS2.RPT"},  {100, "AS2.RPT"},
                 {101, "AS3.RPT"}, {150, "AS3.RPT"}, {151, "AS4.RPT"}, {400, "AS4.RPT"}};
    for (const auto& c : cases)
        EXPECT_EQ(CReportGenerator::AnswerSheetLayout(c.lines), QString::fromLatin1(c.layout)) << c.lines;
}

TEST_F(ReportGeneratorTest, TestKeyNumbersTheQuestionsAndGivesAMatchingQuestionARowPerEntry) {
    const int first = TrueFalse(QStringLiteral("First"), 1, 1, 1);
    const int second = TrueFalse(QStringLiteral("Second"), 2, 0, 0);
    const int pairs = Matching(QStringLiteral("Pairs"), 4);
    const int instruction = AddInstruction(QStringLiteral("Read"), owner);
    const int testIndex = AddTest(QStringLiteral("Unit"), owner,
                                  {InstructionEntry(instruction, QStringLiteral("Read")),
                                   QuestionEntry(bank, cells, first, QStringLiteral("First"), 1),
                                   QuestionEntry(bank, cells, second, QStringLiteral("Second"), 1),
                                   QuestionEntry(bank, cells, pairs, QStringLiteral("Pairs"), 3)});
    CTest* test = LoadPrintTest(testIndex, CReportDocument::kTestKey);
    ASSERT_TRUE(test);
    // The arrangement of the matching entry: stimulus j answered by response (3 - j).
    CTestQuestion* matching = test->FindByVersionPosition(0, 4);
    ASSERT_TRUE(matching);
    // Bit b of each mask names letter b + 1: j = 0 stores 8 and gives D in row 3., j = 3 stores 1
    // and gives A in row 6.
    for (int j = 0; j < 4; ++j)
        matching->Rows().rowAnswers[j][0] = static_cast<int>(1u << (3 - j));

    ASSERT_EQ(Generate(), 1);
    ASSERT_EQ(frontEnd.reports.size(), 1u);
    const CReportDocument& report = frontEnd.reports.front();
    // The title ends in a space, and the version 1 chosen by the front end shows as letter A.
    EXPECT_EQ(report.title, QStringLiteral("Test Key Report - Unit   Version A "));
    EXPECT_EQ(report.layoutName, QStringLiteral("REPORT.rpt"));
    EXPECT_EQ(report.keywordLabels, (QStringList{QStringLiteral("Topic"), QStringLiteral("Skill")}));
    // Both the Keyword Selection and the report run receive the mode the generator was built with.
    EXPECT_EQ(frontEnd.runModes, std::vector<int>{CReportGenerator::kPreviewMode});
    EXPECT_EQ(frontEnd.selectionModes, std::vector<int>{CReportGenerator::kPreviewMode});

    const struct {
        const char* number;
        const char* answer;
        const char* name;
        const char* type;
        const char* keyword1;
        const char* keyword2;
    } expected[] = {
        {"1.", "A", "First", "TF", "Math", "Recall"},   {"2.", "B", "Second", "TF", "<None>", "<None>"},
        {"3.", "D", "Pairs", "MT", "<None>", "<None>"}, {"4.", "C", "Pairs", "MT", "<None>", "<None>"},
        {"5.", "B", "Pairs", "MT", "<None>", "<None>"}, {"6.", "A", "Pairs", "MT", "<None>", "<None>"},
    };
    // The instruction gets no row and no number; each True-False question gets one row and the
    // four-pair Matching question four, numbered 1. to 6.
    ASSERT_EQ(report.rows.size(), static_cast<qsizetype>(std::size(expected)));
    for (int i = 0; i < report.rows.size(); ++i) {
        const QStringList& row = report.rows[i];
        SCOPED_TRACE(i);
        // Twelve fields per row: number, answer, bank, objective, question name, type code,
        // difficulty level name, then the two keywords at 8 and 9.
        ASSERT_EQ(row.size(), 12);
        EXPECT_EQ(row[0], QString::fromLatin1(expected[i].number));
        EXPECT_EQ(row[1], QString::fromLatin1(expected[i].answer));
        EXPECT_EQ(row[2], QStringLiteral("Science"));
        EXPECT_EQ(row[3], QStringLiteral("Cells"));
        EXPECT_EQ(row[4], QString::fromLatin1(expected[i].name));
        EXPECT_EQ(row[5], QString::fromLatin1(expected[i].type));
        EXPECT_FALSE(row[6].isEmpty()) << "difficulty level name";
        EXPECT_EQ(row[8], QString::fromLatin1(expected[i].keyword1));
        EXPECT_EQ(row[9], QString::fromLatin1(expected[i].keyword2));
    }
}

TEST_F(ReportGeneratorTest, ACancelledKeywordSelectionRunsNoReport) {
    const int only = TrueFalse(QStringLiteral("Only"), 1);
    const int testIndex =
        AddTest(QStringLiteral("Unit"), owner, {QuestionEntry(bank, cells, only, QStringLiteral("Only"))});
    ASSERT_TRUE(LoadPrintTest(testIndex, CReportDocument::kTestKey));
    frontEnd.selectKeywords = false;
    // Print mode here; a cancel yields kKeywordSelectionCancelled before any report runs and
    // without a message box.
    EXPECT_EQ(Generate(CReportGenerator::kPrintMode), CReportGenerator::kKeywordSelectionCancelled);
    EXPECT_TRUE(frontEnd.reports.empty());
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(ReportGeneratorTest, TheAnswerSheetCountsMatchingPairsOnAPrivateCopyOfItsDatabase) {
    QList<system_testing::EntryPlan> entries{
        InstructionEntry(AddInstruction(QStringLiteral("Read"), owner), QStringLiteral("Read"))};
    // 48 True-False questions plus a three-pair Matching question give 51 answer lines, the first
    // count that needs AS2.RPT.
    for (int n = 0; n < 48; ++n) {
        const QString name = QStringLiteral("Q%1").arg(n);
        entries << QuestionEntry(bank, cells, TrueFalse(name, 1), name, 1);
    }
    entries << QuestionEntry(bank, cells, Matching(QStringLiteral("Pairs"), 3), QStringLiteral("Pairs"), 3);
    const int testIndex = AddTest(QStringLiteral("Long"), owner, entries);
    ASSERT_TRUE(LoadPrintTest(testIndex, CReportDocument::kAnswerSheet));
    const QString shared = data.FilePath(QStringLiteral("ASRPT.mdb"));
    // The shared answer-sheet database's count is read before and after, to show Generate writes
    // its count elsewhere.
    const QVariant before = Scalar(shared, QStringLiteral("select numques from NUMQUESTION"));

    ASSERT_EQ(Generate(CReportGenerator::kPrintMode), 1);
    ASSERT_EQ(frontEnd.reports.size(), 1u);
    const CReportDocument& report = frontEnd.reports.front();
    EXPECT_EQ(report.answerLineCount, 51)
        << "48 True-False questions, three pairs, no line for the instruction";
    EXPECT_EQ(report.layoutName, QStringLiteral("AS2.RPT"));
    EXPECT_EQ(report.title, QStringLiteral("Answer Sheet"));
    EXPECT_EQ(Scalar(shared, QStringLiteral("select numques from NUMQUESTION")), before)
        << "the data folder's answer-sheet database is left to the other users";
    // The generator must still exist here, which is why Generate keeps it in the fixture.
    const QFileInfo work(generator->GetWorkDatabasePath());
    EXPECT_EQ(work.fileName(), QStringLiteral("ASRPT.mdb"));
    EXPECT_NE(work.absolutePath(), QFileInfo(shared).absolutePath());
    // Neither group nor others may read the folder holding the work copy.
    EXPECT_EQ(QFileInfo(work.absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFileDevice::Permissions{})
        << "the work folder is the user's own";
}

// First carries keywords in both categories and Second only in Topic, so Math lists both and
// Recall only First; no test is loaded, as the report reads the print item bank.
TEST_F(ReportGeneratorTest, CrossReferenceListsTheKeywordedQuestionsOfThePrintItemBank) {
    TrueFalse(QStringLiteral("First"), 1, 1, 1);
    TrueFalse(QStringLiteral("Second"), 1, 1, 0);
    ASSERT_EQ(LogIn(owner), 1);
    CUserPreference& preferences = *system->GetPreferences();
    preferences.SetPrintItemBank(Bank(bank));
    preferences.SetReportKindToProduce(CReportDocument::kCrossReference);

    ASSERT_EQ(Generate(), 1);
    ASSERT_EQ(frontEnd.reports.size(), 1u);
    const CReportDocument& report = frontEnd.reports.front();
    EXPECT_EQ(report.title, QStringLiteral("Item Bank Cross Reference Report - Science"));
    EXPECT_EQ(report.layoutName, QStringLiteral("CROSSREF.rpt"));
    QStringList lines;
    // Only the first four fields are compared: numbered category, keyword, question name and
    // objective.
    for (const QStringList& row : report.rows)
        lines << row.mid(0, 4).join(u'|');
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1. Topic|Math|First|Cells"),
                                  QStringLiteral("1. Topic|Math|Second|Cells"),
                                  QStringLiteral("2. Skill|Recall|First|Cells")}));
}

// Plain has no keyword in either category, so the generator refuses with kNoKeywords and a box
// before running any report.
TEST_F(ReportGeneratorTest, CrossReferenceWithoutKeywordsIsRefused) {
    TrueFalse(QStringLiteral("Plain"), 1, 0, 0);
    ASSERT_EQ(LogIn(owner), 1);
    CUserPreference& preferences = *system->GetPreferences();
    preferences.SetPrintItemBank(Bank(bank));
    preferences.SetReportKindToProduce(CReportDocument::kCrossReference);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(Generate(), CReportGenerator::kNoKeywords);
    EXPECT_EQ(LastBox(), QStringLiteral("No keywords found for processing Item Bank Cross Reference."));
    EXPECT_TRUE(frontEnd.reports.empty());
}

TEST_F(ReportGeneratorTest, TheBlueprintRunsWithTheTestsTitleAndAFailedRunIsShown) {
    const int first = TrueFalse(QStringLiteral("First"), 1, 1, 1);
    const int testIndex =
        AddTest(QStringLiteral("Unit"), owner, {QuestionEntry(bank, cells, first, QStringLiteral("First"))});
    ASSERT_TRUE(LoadPrintTest(testIndex, CReportDocument::kTestBlueprint));

    ASSERT_EQ(Generate(), 1);
    ASSERT_EQ(frontEnd.reports.size(), 1u);
    EXPECT_EQ(frontEnd.reports[0].title, QStringLiteral("Test Blueprint - Unit"));
    EXPECT_EQ(frontEnd.reports[0].layoutName, QStringLiteral("BLUEPRINT.rpt"));
    ASSERT_FALSE(frontEnd.reports[0].rows.isEmpty());
    EXPECT_EQ(frontEnd.reports[0].rows[0][0], QStringLiteral("<Overall Test>"));

    // The second Generate reuses the same print test; only the engine's result changes, and the
    // failure is shown as a box.
    frontEnd.runResult = 1;
    fakes.prompt.ExpectOk();
    EXPECT_EQ(Generate(), CReportGenerator::kReportRunFailed);
    EXPECT_EQ(LastBox(), QStringLiteral("Error processing Test Blueprint by the report engine."));
}

} // namespace
