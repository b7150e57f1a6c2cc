// Checking a test's entries against their item banks and instructions.
#include "database/MidTestEx.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <QFile>

namespace {

using system_testing::BankSystemTest;
using system_testing::EntryPlan;

// Builds the names "Q1" through "Q<count>" in order, so a count of 0 gives an empty list; each
// FormatNameList case below is fed from it.
QStringList Names(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("Q%1").arg(i);
    return names;
}

// The table fixes the layout. Names are joined by ", " with a line break after every fifth name.
// Exactly five or exactly twenty names end with a bare "\n". Seven names break after "Q5, " and
// end without one. Twenty-five stop after the twentieth name with ", \n ...".
TEST(FormatNameListTest, NamesAreListedFiveToALineAndAtMostTwenty) {
    struct Case {
        int count;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},
        {1, "Q1"},
        {3, "Q1, Q2, Q3"},
        {5, "Q1, Q2, Q3, Q4, Q5\n"},
        {7, "Q1, Q2, Q3, Q4, Q5, \nQ6, Q7"},
        {20,
         "Q1, Q2, Q3, Q4, Q5, \nQ6, Q7, Q8, Q9, Q10, \nQ11, Q12, Q13, Q14, Q15, \nQ16, Q17, Q18, Q19, Q20\n"},
        {25, "Q1, Q2, Q3, Q4, Q5, \nQ6, Q7, Q8, Q9, Q10, \nQ11, Q12, Q13, Q14, Q15, \nQ16, Q17, Q18, Q19, "
             "Q20, \n ..."},
    };
    // Streaming c.count makes a failing case report which count it was.
    for (const Case& c : cases)
        EXPECT_EQ(FormatNameList(Names(c.count)), QString::fromLatin1(c.text)) << c.count;
}

// Pat's test "Midterm" holds an instruction, a True-False question, a matching question of two
// pairs and a Fill-In question of the item bank "Biology".
class ValidationTest : public BankSystemTest {
protected:
    // Each id returned here is kept in a field, so tests can delete its rows, edit its entry or
    // rebuild the test from a changed entry list.
    void SetUp() override {
        BankSystemTest::SetUp();
        pat = AddUser(QStringLiteral("Pat"));
        biology = AddItemBank(QStringLiteral("Biology"), pat);
        cells = AddObjective(biology, QStringLiteral("Cells"));
        AddKeyword(biology, 1, 3, QStringLiteral("Recall"));
        SetKeywordLabel(biology, 1, QStringLiteral("Skill"));
        nucleus = AddQuestion(biology, cells, 1, QStringLiteral("Nucleus"), 3);
        pairs = AddQuestion(biology, cells, 3, QStringLiteral("Pairs"));
        blank = AddQuestion(biology, cells, 5, QStringLiteral("Blank"));
        directions = AddInstruction(QStringLiteral("Directions"), pat);
        // Entry positions are relied on throughout: 0 is the instruction, 1 the True-False
        // question, 2 the matching question and 3 the Fill-In question. Any change to entries must
        // be made before OpenTest builds the test from them.
        entries = {InstructionEntry(directions, QStringLiteral("Directions")),
                   QuestionEntry(biology, cells, nucleus, QStringLiteral("Nucleus")),
                   QuestionEntry(biology, cells, pairs, QStringLiteral("Pairs"), 3),
                   QuestionEntry(biology, cells, blank, QStringLiteral("Blank"), 5)};
    }

    // Makes the test, logs Pat in and opens it (without validating it).
    CTest& OpenTest(int versions = 0) {
        // The versions count is passed to AddTest; RefreshFailuresAreSummed uses 2 to get a test
        // whose versions were generated.
        midterm =
            AddTest(QStringLiteral("Midterm"), pat, entries, system_testing::kNoSecondaryUsers, versions);
        EXPECT_EQ(LogIn(pat), 1);
        CTest& test = *Test(midterm);
        EXPECT_EQ(system->OpenTest(&test), 1);
        // Loading fills the test's question list, which Entry indexes into.
        EXPECT_EQ(system->GetTestDatabase()->LoadTestWithCountCheck(test), 1);
        return test;
    }
    // No bounds check: the index must match the order of entries the test was built from.
    CTestQuestion& Entry(CTest& test, int i) { return *test.GetTestQuestions().GetAt(i); }

    // Every id stays 0 until SetUp assigns it.
    int pat = 0;
    int biology = 0;
    int cells = 0;
    int nucleus = 0;
    int pairs = 0;
    int blank = 0;
    int directions = 0;
    int midterm = 0;
    QList<EntryPlan> entries;
};

TEST_F(ValidationTest, ATestWhoseSourcesAllExistIsValidWithoutAMessage) {
    CTest& test = OpenTest();
    // The flag is cleared first, so the check below shows that ValidateTest itself set it back to
    // 1.
    test.SetVersionsValid(0);
    EXPECT_EQ(system->ValidateTest(test, true), 1);
    EXPECT_EQ(test.GetVersionsValid(), 1);
    // A successful validation shows no message box.
    EXPECT_TRUE(fakes.prompt.Records().empty());
    // The matching question covers numbers 2 and 3.
    EXPECT_EQ(fakes.progress.texts,
              QStringList({QString(), QStringLiteral("Validating Question 1 - \"Nucleus\"..."),
                           QStringLiteral("Validating Question 2 - 3..."),
                           QStringLiteral("Validating Question 4 - \"Blank\"...")}));
    // The progress display is hidden again once validation ends.
    EXPECT_FALSE(fakes.progress.visible);
}

TEST_F(ValidationTest, TheRefreshTakesTheSourcesCurrentData) {
    CTest& test = OpenTest();
    // The stored data is changed behind the open test: the points in the item bank file and the
    // instruction's name in the main file.
    Execute(ItemBankFile(biology), QStringLiteral("UPDATE TRUEFALSE SET points = 5 WHERE ques_index = ?1"),
            {nucleus});
    Execute(system_testing::MainFile(data),
            QStringLiteral("UPDATE INSTRUCTION SET instruct_name = 'Read first' WHERE instruct_index = ?1"),
            {directions});
    // The system's instruction list is reloaded, so the renamed instruction is what validation
    // finds.
    ASSERT_EQ(system->LoadInstructionList(), 1);
    // Without the refresh the fetch still brings keyword texts, names and owners up to date.
    EXPECT_EQ(system->ValidateTest(test, false), 1);
    EXPECT_EQ(Entry(test, 1).GetKeywordText(1), QStringLiteral("Recall"));
    EXPECT_EQ(Entry(test, 1).GetObjectiveName(), QStringLiteral("Cells"));
    EXPECT_EQ(Entry(test, 1).GetItemBankName(), QStringLiteral("Biology"));
    // With the refresh flag false, the entry keeps the points it had (1) and the instruction keeps
    // its old name.
    EXPECT_EQ(Entry(test, 1).GetPoints(), 1.0f);
    EXPECT_EQ(Entry(test, 0).GetName(), QStringLiteral("Directions"));

    // With the refresh flag true, the entry takes the bank's 5 points and the new instruction
    // name, and the matching entry reads its 2 pairs from the bank.
    EXPECT_EQ(system->ValidateTest(test, true), 1);
    EXPECT_EQ(Entry(test, 1).GetPoints(), 5.0f);
    EXPECT_EQ(Entry(test, 0).GetName(), QStringLiteral("Read first"));
    EXPECT_EQ(Entry(test, 2).GetPairCount(), 2);
}

TEST_F(ValidationTest, AnEntryWithoutItsItemBankIdIsFoundByTheItemBanksName) {
    // Clearing the bank index of the True-False entry before OpenTest stores that entry without an
    // item bank id.
    entries[1].bankIndex = 0;
    CTest& test = OpenTest();
    // The import name in capitals still resolves to the bank, so the name lookup ignores letter
    // case.
    Entry(test, 1).SetImportItemBankName(QStringLiteral("BIOLOGY"));
    EXPECT_EQ(system->ValidateTest(test, false), 1);
    EXPECT_EQ(Entry(test, 1).GetItemBankId(), biology);

    // With the id, the name and any matching import name all gone, the bank cannot be found, so
    // validation returns 7019 and marks the entry invalid.
    Entry(test, 1).SetItemBankId(0);
    Entry(test, 1).SetItemBankName(QString());
    Entry(test, 1).SetImportItemBankName(QStringLiteral("Botany"));
    // Queues the answer for the message box that the failure shows.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->ValidateTest(test, false), 7019);
    EXPECT_TRUE(Entry(test, 1).IsInvalid());
}

TEST_F(ValidationTest, MissingInstructionsAreListedBeforeMissingQuestions) {
    CTest& test = OpenTest();
    DeleteQuestionRows(biology, cells, blank);
    DeleteInstructionRow(directions);
    ASSERT_EQ(system->LoadInstructionList(), 1);
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->ValidateTest(test, false), 7019);
    // Missing instructions come first, then a blank line, then missing questions; each section
    // gives its count and its names.
    EXPECT_EQ(LastBox(),
              QStringLiteral("The following 1 instruction(s) are not found for the test:\nDirections\n\n"
                             "The following 1 test question(s) are not found in their respective item "
                             "banks:\nBlank"));
    // A failed validation leaves the versions-valid flag at 0.
    EXPECT_EQ(test.GetVersionsValid(), 0);
    EXPECT_TRUE(Entry(test, 0).IsInvalid());
    // The True-False entry keeps its rows, so only the two entries whose sources were deleted are
    // marked.
    EXPECT_FALSE(Entry(test, 1).IsInvalid());
    EXPECT_TRUE(Entry(test, 3).IsInvalid());
}

TEST_F(ValidationTest, TwentyOneMissingQuestionsListTheFirstTwenty) {
    entries.clear();
    // Question ids 1001 to 1021 have no rows in the bank, so every entry is missing.
    for (int i = 1; i <= 21; ++i)
        entries << QuestionEntry(biology, cells, 1000 + i, QStringLiteral("Gone %1").arg(i));
    CTest& test = OpenTest();
    fakes.prompt.ExpectOk();
    EXPECT_EQ(system->ValidateTest(test, false), 7019);
    QStringList names;
    for (int i = 1; i <= 21; ++i)
        names << QStringLiteral("Gone %1").arg(i);
    // The message is the header with the full count of 21, followed by FormatNameList, which lists
    // only the first twenty names.
    EXPECT_EQ(LastBox(),
              QStringLiteral("The following 21 test question(s) are not found in their respective item "
                             "banks:\n") +
                  FormatNameList(names));
    EXPECT_TRUE(LastBox().endsWith(QStringLiteral("Gone 20, \n ...")));
}

TEST_F(ValidationTest, WithoutAnInstructionListInstructionsCannotBeChecked) {
    // Nobody is logged in: the system object has no instruction list.
    CTest test;
    // A bare CTest that was never opened, holding one entry with only a name.
    auto instruction = std::make_unique<CTestQuestion>();
    instruction->SetName(QStringLiteral("Directions"));
    ASSERT_EQ(test.AddTestQuestion(std::move(instruction), -1), 1);
    fakes.prompt.ExpectOk();
    // Validation stops with 1000 and the internal-logic message because no instruction list has
    // been loaded.
    EXPECT_EQ(system->ValidateTest(test, false), 1000);
    EXPECT_EQ(
        LastBox(),
        QStringLiteral(
            "Instruction array is not initialized for verifying test question. (Internal Logic Error)"));
    // The progress display is hidden even after this early failure.
    EXPECT_FALSE(fakes.progress.visible);
}

// --- Refreshing before versions are generated ----------------------------------------------------

TEST_F(ValidationTest, ARefreshTakesTheKeywordLabelsOfTheFirstItemBank) {
    CTest& test = OpenTest();
    // The refresh copies the bank's keyword label onto the test and the bank's keyword text onto
    // each question entry.
    EXPECT_EQ(system->RefreshTestFromSources(test), 1);
    EXPECT_EQ(test.GetKeywordLabel(1), QStringLiteral("Skill"));
    EXPECT_EQ(Entry(test, 1).GetKeywordText(1), QStringLiteral("Recall"));
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(ValidationTest, RefreshFailuresAreSummed) {
    struct Case {
        const char* name;
        bool loseQuestion;
        bool loseInstruction;
        int versions;
        const char* box;
    };
    // The message grows with each kind of failure. A test with generated versions (2 here) gets a
    // further line saying it cannot be used. When both kinds fail, the two parts are joined by
    // "\nand ".
    const Case cases[] = {
        {"one question", true, false, 0,
         "Error validating 1 test question(s) against their respective itembanks."},
        {"one question of a generated test", true, false, 2,
         "Error validating 1 test question(s) against their respective itembanks.\nThe test is invalid to "
         "use "
         "for printing or data postback from Quorvel."},
        {"one instruction", false, true, 0, "Error validating 1 instruction(s)."},
        {"both", true, true, 0,
         "Error validating 1 test question(s) against their respective itembanks.\nand error validating 1 "
         "instruction(s)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTest& test = OpenTest(c.versions);
        // Index 999 has no row, so the entry can no longer be found; the same edit is made to the
        // instruction at position 0.
        if (c.loseQuestion)
            Entry(test, 3).SetQuestionIndex(999);
        if (c.loseInstruction)
            Entry(test, 0).SetQuestionIndex(999);
        fakes.prompt.ExpectOk();
        EXPECT_EQ(system->RefreshTestFromSources(test), 7019);
        EXPECT_EQ(LastBox(), QString::fromLatin1(c.box));
        EXPECT_EQ(Entry(test, 3).IsInvalid(), c.loseQuestion);
        EXPECT_EQ(Entry(test, 0).IsInvalid(), c.loseInstruction);
        // Closes the user data so the next case can log in and open a fresh test.
        system->CloseUserData();
    }
}

TEST_F(ValidationTest, AReadErrorOtherThanNotFoundStopsTheRefresh) {
    CTest& test = OpenTest();
    // The item bank's file is gone: its opening fails with its own message.
    ASSERT_TRUE(QFile::remove(ItemBankFile(biology)));
    fakes.prompt.ExpectOk();
    // A missing file fails with 4014 rather than the not-found code 7019. The refresh stops with
    // the opener's own message and marks no entry invalid.
    EXPECT_EQ(system->RefreshTestFromSources(test), 4014);
    EXPECT_TRUE(LastBox().startsWith(QStringLiteral("Item Bank ")));
    EXPECT_FALSE(Entry(test, 1).IsInvalid());
}

TEST_F(ValidationTest, KeywordLabelsComeFromTheFirstQuestionInVersionA) {
    // A null test is accepted and returns 1.
    EXPECT_EQ(system->LoadTestKeywordLabels(nullptr), 1);
    entries = {InstructionEntry(directions, QStringLiteral("Directions"))};
    CTest& onlyInstructions = OpenTest();
    EXPECT_EQ(system->LoadTestKeywordLabels(&onlyInstructions), 1);
    // A test made only of instructions leaves every keyword label empty.
    EXPECT_TRUE(onlyInstructions.GetKeywordLabel(1).isEmpty());
    system->CloseUserData();

    entries = {InstructionEntry(directions, QStringLiteral("Directions")),
               QuestionEntry(biology, cells, nucleus, QStringLiteral("Nucleus"))};
    CTest& test = OpenTest();
    EXPECT_EQ(system->LoadTestKeywordLabels(&test), 1);
    EXPECT_EQ(test.GetKeywordLabel(1), QStringLiteral("Skill"));
    Entry(test, 1).SetQuestionIndex(999);
    // Once the first question cannot be found, the call returns 4.
    EXPECT_EQ(system->LoadTestKeywordLabels(&test), 4);
    EXPECT_TRUE(test.GetKeywordLabel(1).isEmpty()) << "the old labels are dropped first";
}

} // namespace
