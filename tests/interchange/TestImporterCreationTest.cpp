// The test made at the end of an import: every question of the item bank in list order, and its
// versions generated with the checks of the Generate Test Versions command.
#include "model/Test.h"

#include "interchange/TestImporter.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/RecordLists.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "system/BankSystem.h"
#include "tests/interchange/ImportFixture.h"
#include "tests/support/Interruption.h"

#include <gtest/gtest.h>

namespace {

// Each test builds its own item banks through the import fixture and feeds them to CTestImporter.
class TestCreationTest : public import_testing::ImportTest {
protected:
    // An item bank of the user with one objective of count Multiple-Choice questions, loaded whole.
    CItemBank* MakeItemBank(int count, bool keepOrder = false) {
        // The counter gives every bank a new name, "Source 1", "Source 2" and so on, when a test
        // makes more than one.
        const int bank = AddItemBank(QStringLiteral("Source %1").arg(++banks_), user);
        const int objective = AddObjective(bank, QStringLiteral("Unit 1"));
        for (int i = 1; i <= count; ++i)
            AddQuestion(bank, objective, 2, QStringLiteral("Question %1").arg(i),
                        [keepOrder](CQuestion& question) { question.SetKeepQuestionOrder(keepOrder); });
        // The list is reloaded so that Bank can find the new bank. The bank is then loaded whole
        // so its questions are there to go into a test.
        EXPECT_EQ(system->LoadItemBankList(), 1);
        CItemBank* itemBank = Bank(bank);
        EXPECT_NE(itemBank, nullptr);
        if (itemBank) {
            EXPECT_EQ(system->LoadWholeItemBank(*itemBank), 1);
        }
        return itemBank;
    }

private:
    // Counts the item banks made by this fixture instance and names them.
    int banks_ = 0;
};

// Counts from 0 to 26 are accepted, and 0 stores a test without versions. Counts of 27 and -1
// return kVersionCountRefused with the message naming the count, and no test is made.
TEST_F(TestCreationTest, VersionCountsOutsideTheSlotsAreRefusedBeforeAnyTestIsMade) {
    struct Case {
        int versions;
        bool scramble;
        int result;
        int stored; // versions the test holds afterwards; -1: no test made
    } cases[] = {
        {0, false, 1, 0},
        {1, false, 1, 1},
        {3, true, 1, 3},
        {26, true, 1, 26},
        {27, false, CTestImporter::kVersionCountRefused, -1},
        {-1, false, CTestImporter::kVersionCountRefused, -1},
    };
    CItemBank* itemBank = MakeItemBank(3);
    ASSERT_NE(itemBank, nullptr);
    for (const Case& c : cases) {
        // Cleared before each case, so a refused count shows that no test was made in this case.
        views->test = nullptr;
        CTestImporter importer(system.get(), nullptr);
        // The name is built from the count, so every case makes a test with its own name.
        const int result = importer.CreateTestFromImport(*views, itemBank, nullptr,
                                                         QStringLiteral("Versions %1").arg(c.versions + 1),
                                                         c.versions, c.scramble, c.scramble);
        EXPECT_EQ(result, c.result) << c.versions << " " << LastBox().toStdString();
        if (c.stored < 0) {
            EXPECT_EQ(views->test, nullptr) << c.versions;
            EXPECT_EQ(LastBox(),
                      QStringLiteral("A test can have from 1 to 26 versions; %1 versions cannot be "
                                     "generated.")
                          .arg(c.versions));
            continue;
        }
        ASSERT_NE(views->test, nullptr) << c.versions;
        EXPECT_EQ(views->test->GetVersionCount(), c.stored) << c.versions;
        EXPECT_EQ(views->test->GetTestQuestions().GetSize(), 3) << c.versions;
        // The entries are in the item bank's order.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(views->test->GetTestQuestions().GetAt(i)->GetName(),
                      QStringLiteral("Question %1").arg(i + 1));
    }
}

// One question stops with kNoShuffleGroup. Three questions that all keep their order stop with
// kNoScrambleRun when two scrambled versions are asked.
TEST_F(TestCreationTest, GenerationChecksStopWithTheirMessages) {
    struct Case {
        int questions;
        bool keepOrder;
        int versions;
        int result;
        QString message;
    } cases[] = {
        {1, false, 1, CTestImporter::kNoShuffleGroup, CTestImporter::kNoShuffleGroupText},
        {3, true, 2, CTestImporter::kNoScrambleRun, CTestImporter::kNoScrambleRunText},
    };
    for (const Case& c : cases) {
        // A new item bank per case, because the two cases need different question counts and order
        // flags.
        CItemBank* itemBank = MakeItemBank(c.questions, c.keepOrder);
        ASSERT_NE(itemBank, nullptr);
        CTestImporter importer(system.get(), nullptr);
        EXPECT_EQ(importer.CreateTestFromImport(*views, itemBank, nullptr, QStringLiteral("Checked"),
                                                c.versions, true, true),
                  c.result);
        EXPECT_EQ(LastBox(), c.message);
        // The test stays made and filled, without versions.
        ASSERT_NE(views->test, nullptr);
        EXPECT_EQ(views->test->GetTestQuestions().GetSize(), c.questions);
        EXPECT_EQ(views->test->GetVersionCount(), 0);
        // Cleared so that the next case's check of a made test cannot pass on this one.
        views->test = nullptr;
    }
}

// Versions generated again over an imported test: killed after drawing, or with the final write
// refused (a full disk), the test keeps the versions its file had.
TEST_F(TestCreationTest, AGenerationThatDoesNotFinishKeepsTheStoredVersions) {
    CItemBank* itemBank = MakeItemBank(4);
    ASSERT_NE(itemBank, nullptr);
    CTestImporter importer(system.get(), nullptr);
    // Starts from a stored test with two scrambled versions. The checks below compare its file
    // against this state.
    ASSERT_EQ(importer.CreateTestFromImport(*views, itemBank, nullptr, QStringLiteral("Kept"), 2, true, true),
              1);
    CTest& test = *views->test;
    const QString file = TestFile(test.GetIndex());
    // Reads the version count and every question's positions joined by '|', straight from the
    // test's file.
    const auto stored = [&] {
        return QStringList{
            Scalar(file, QStringLiteral("select num_versions from INFO")).toString(),
            Scalar(file, QStringLiteral("select group_concat(ques_pos, '|') from QUESTIONS")).toString()};
    };
    const QStringList before = stored();
    ASSERT_EQ(before.front(), QStringLiteral("2"));

    // The process is stopped at the named point after the new versions are drawn. The file must
    // still hold the two versions it had.
    EXPECT_TRUE(testing_support::RunKilledAt("imported-test-versions-drawn", [&] {
        importer.GenerateImportedTestVersion(test, *views, 3, true, true);
    }));
    EXPECT_EQ(stored(), before);

    // The trigger aborts only the INFO update that would store three versions, which makes the
    // final write fail.
    Execute(file, QStringLiteral("CREATE TRIGGER full BEFORE UPDATE ON INFO WHEN NEW.num_versions = 3 BEGIN "
                                 "SELECT RAISE(ABORT, 'disk full'); END"));
    fakes.prompt.AllowOkBoxes();
    // The write failure shows its message in an OK box, which AllowOkBoxes permits. The result is
    // anything other than 1.
    EXPECT_NE(importer.GenerateImportedTestVersion(test, *views, 3, true, true), 1);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(test.GetVersionCount(), 2) << "the test in memory agrees with its file";
}

// Even with scrambling turned off, a single version reports questions and answers as scrambled.
// Every question keeps its list position (1-based) and its answers start in the order A, B, C, D.
TEST_F(TestCreationTest, OneVersionKeepsEveryAnswerInItsPlace) {
    CItemBank* itemBank = MakeItemBank(3);
    ASSERT_NE(itemBank, nullptr);
    CTestImporter importer(system.get(), nullptr);
    ASSERT_EQ(
        importer.CreateTestFromImport(*views, itemBank, nullptr, QStringLiteral("One"), 1, false, false), 1);
    CTest& test = *views->test;
    EXPECT_TRUE(test.AreQuestionsScrambled());
    EXPECT_TRUE(test.AreAnswersScrambled());
    for (int i = 0; i < test.GetTestQuestions().GetSize(); ++i) {
        const CTestQuestion* entry = test.GetTestQuestions().GetAt(i);
        EXPECT_EQ(entry->GetVersionPosition(0), i + 1);
        EXPECT_EQ(entry->GetAnswerOrders().left(4), QStringLiteral("ABCD"))
            << entry->GetAnswerOrders().toStdString();
    }
}

} // namespace
