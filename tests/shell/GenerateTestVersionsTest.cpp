// Generating the versions of a test from the test question list: the refusals before the dialog,
// the orders and arrangements every version gets (read back from the test file), regenerating,
// undoing, and a regeneration whose write fails keeping the versions it found.
#include "model/Question.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "platform/Paths.h"
#include "shell/ViewListTestQuestion.h"
#include "system/UserSettings.h"
#include "tests/shell/WorkbenchFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <map>

namespace {

using shell_testing::RecordingFrame;
using shell_testing::WorkbenchTest;

const QString kComplete = QStringLiteral("Test generation is complete.");

// Pat's test "Final": the instruction, then seven questions of every type in one group: True-False,
// a Multiple-Choice of five choices (the third correct), a matching of four pairs, Fill-In, Essay,
// the fixture's Multiple-Choice of four and its matching of two pairs.
class GenerateTestVersionsTest : public WorkbenchTest {
protected:
    void SetUp() override {
        WorkbenchTest::SetUp();
        const int five = AddQuestion(biology, cells, 2, QStringLiteral("Five"), [](CQuestion& question) {
            question.SetChoiceCount(5);
            question.AnswersList() = {"c1", "c2", "c3", "c4", "c5"};
            question.SetAnswer(1 << 2); // the letter set of C
        });
        const int four = AddQuestion(biology, cells, 3, QStringLiteral("Four"), [](CQuestion& question) {
            question.SetPairCount(4);
            question.SetChoiceCount(4);
            question.StimuliList() = {"s1", "s2", "s3", "s4"};
            question.AnswersList() = {"r1", "r2", "r3", "r4"};
        });
        final_ = AddTest(QStringLiteral("Final"), pat,
                         {InstructionEntry(directions, QStringLiteral("Directions")),
                          QuestionEntry(biology, cells, questions[0], kNames[0], 1),
                          QuestionEntry(biology, cells, five, QStringLiteral("Five"), 2),
                          QuestionEntry(biology, cells, four, QStringLiteral("Four"), 3),
                          QuestionEntry(biology, cells, questions[3], kNames[3], 4),
                          QuestionEntry(biology, cells, questions[4], kNames[4], 5),
                          QuestionEntry(biology, cells, questions[1], kNames[1], 2),
                          QuestionEntry(biology, cells, questions[2], kNames[2], 3)});
        ASSERT_EQ(system->CloseTest(system->GetCurrentTest()), 1);
        ASSERT_EQ(system->LoadTestList(), 1);
        ASSERT_NE(Test(final_), nullptr);
        ASSERT_EQ(system->LoadTest(Test(final_)), 1);
        test = Test(final_);
        ASSERT_EQ(system->GetCurrentTest(), test);
        list = std::make_unique<CViewListTestQuestion>(*system);
        list->SetFrame(&frame);
        list->ShowTest(*test);
        list->SetGenerateDialog([this](int& count, int& questions, int& answers, bool locked) {
            seenLocked = locked;
            seenCount = count;
            if (dialogResult == platform::IDOK) {
                count = chosen.count;
                questions = chosen.questions;
                answers = chosen.answers;
            } else if (dialogResult == 14) {
                count = questions = answers = 0;
            }
            return dialogResult;
        });
    }

    // Generates with the dialog's choices and the completion box.
    int Generate(int count, int questions, int answers) {
        chosen = {count, questions, answers};
        dialogResult = platform::IDOK;
        fakes.prompt.ExpectOk();
        return list->GenerateTestVersions(*test);
    }

    // The test read again from its file.
    void Reload() {
        ASSERT_EQ(system->CloseTest(test), 1);
        ASSERT_EQ(system->LoadTest(test), 1);
        list->ShowTest(*test);
    }

    // The version slots of every row of the test file, and its stored generation state.
    QVariant StoredSlots() {
        return Scalar(TestFile(final_),
                      QStringLiteral("SELECT group_concat(ques_pos || '|' || ques_ans || '|' || "
                                     "ifnull(scrambledAnswer, ''), '/') FROM (SELECT * FROM QUESTIONS "
                                     "ORDER BY rowid)"));
    }
    QVariant StoredState() {
        return Scalar(TestFile(final_),
                      QStringLiteral("SELECT num_versions || ques_scrambled || ans_scrambled FROM INFO"));
    }

    // The names of the entries in the order of a version.
    QStringList OrderOf(int version) const {
        std::map<int, QString> byPosition;
        const CTestQuestionList& entries = test->GetTestQuestions();
        for (int i = 0; i < entries.GetSize(); ++i)
            byPosition[entries.GetAt(i)->GetVersionPosition(version)] = entries.GetAt(i)->GetName();
        QStringList names;
        for (const auto& [position, name] : byPosition)
            names << name;
        return names;
    }
    // The texts of the choices the question's answer letter set marks.
    static QStringList CorrectChoices(const CQuestion& question) {
        QStringList texts;
        for (int i = 0; i < question.AnswersList().size(); ++i)
            if (question.GetAnswer() & (1 << i))
                texts << question.AnswersList().at(i);
        return texts;
    }
    QStringList Rows() const {
        QStringList rows;
        for (int row = 0; row < list->RowCount(); ++row)
            rows << list->EntryOfRow(row)->GetName();
        return rows;
    }

    struct Choice {
        int count = 0, questions = 0, answers = 0;
    } chosen;
    int dialogResult = platform::IDCANCEL;
    bool seenLocked = false;
    int seenCount = -1;
    int final_ = 0;
    RecordingFrame frame;
    std::unique_ptr<CViewListTestQuestion> list;
};

TEST_F(GenerateTestVersionsTest, EveryVersionShowsEachQuestionWithItsOwnCorrectAnswer) {
    ASSERT_EQ(Generate(5, 1, 1), 1);
    EXPECT_EQ(fakes.prompt.Texts().back(), kComplete);
    EXPECT_EQ(test->GetCurrentVersion(), 0);
    Reload();
    ASSERT_EQ(test->GetVersionCount(), 5);
    EXPECT_TRUE(test->AreQuestionsScrambled());
    EXPECT_TRUE(test->AreAnswersScrambled());
    EXPECT_EQ(StoredState().toString(), QStringLiteral("511"));

    const QStringList base = OrderOf(0);
    EXPECT_EQ(base.front(), QStringLiteral("Directions"));
    QSet<QString> choiceOrders;
    const CTestQuestionList& entries = test->GetTestQuestions();
    for (int version = 0; version < 5; ++version) {
        SCOPED_TRACE(version);
        const QStringList order = OrderOf(version);
        // The instruction heads the one group; the questions only move inside it.
        EXPECT_EQ(order.front(), QStringLiteral("Directions"));
        EXPECT_EQ(QSet<QString>(order.begin(), order.end()), QSet<QString>(base.begin(), base.end()));
        if (version > 0) {
            EXPECT_NE(order, OrderOf(version - 1));
        }
        for (int i = 0; i < entries.GetSize(); ++i) {
            CTestQuestion& entry = *entries.GetAt(i);
            if (entry.IsInstruction())
                continue;
            SCOPED_TRACE(entry.GetName().toStdString());
            CQuestion question(entry.GetType());
            ASSERT_EQ(system->PrepareQuestionForVersion(entry, test, question, version), 1);
            if (entry.GetType() == 2) {
                // The correct choice moves with the choices: still the same text.
                const QString expected = entry.GetName() == QStringLiteral("Five") ? "c3" : "alpha";
                EXPECT_EQ(CorrectChoices(question), QStringList{expected});
                choiceOrders.insert(entry.GetName() + question.AnswersList().join(u','));
            } else if (entry.GetType() == 3) {
                // Every stimulus still points at its own response.
                const std::vector<std::uint32_t>* map = question.GetResponseOrder();
                ASSERT_NE(map, nullptr);
                ASSERT_EQ(static_cast<int>(map->size()), question.StimuliList().size());
                const QHash<QString, QString> pairs{{"one", "1"}, {"two", "2"}, {"s1", "r1"},
                                                    {"s2", "r2"}, {"s3", "r3"}, {"s4", "r4"}};
                for (int row = 0; row < question.StimuliList().size(); ++row) {
                    const QString stimulus = question.StimuliList().at(row);
                    const int response = static_cast<int>((*map)[static_cast<std::size_t>(row)]);
                    ASSERT_LT(response, question.AnswersList().size()) << stimulus.toStdString();
                    EXPECT_EQ(question.AnswersList().at(response), pairs.value(stimulus))
                        << stimulus.toStdString();
                }
            } else if (entry.GetType() == 1) {
                EXPECT_EQ(entry.GetVersionAnswer(version), entry.GetVersionAnswer(-1));
            }
        }
    }
    // The choices were scrambled: the five-choice question shows more than one order.
    EXPECT_GT(choiceOrders.size(), 2);
}

TEST_F(GenerateTestVersionsTest, ASingleVersionKeepsTheBaseOrderAndTheStoredChoiceOrder) {
    ASSERT_EQ(Generate(1, 0, 1), 1);
    Reload();
    EXPECT_EQ(StoredState().toString(), QStringLiteral("101"));
    EXPECT_EQ(OrderOf(0), Rows());
    const CTestQuestionList& entries = test->GetTestQuestions();
    QStringList inOrder;
    for (int i = 0; i < entries.GetSize(); ++i)
        inOrder << entries.GetAt(i)->GetName();
    EXPECT_EQ(OrderOf(0), inOrder);
    for (int i = 0; i < entries.GetSize(); ++i)
        if (entries.GetAt(i)->GetType() == 2) {
            CQuestion question(2);
            ASSERT_EQ(system->PrepareQuestionForVersion(*entries.GetAt(i), test, question, 0), 1);
            EXPECT_EQ(question.AnswersList().first(),
                      entries.GetAt(i)->GetName() == QStringLiteral("Five") ? "c1" : "alpha");
        }
}

TEST_F(GenerateTestVersionsTest, RefusalsBeforeAndAfterTheDialog) {
    const QString noGroup = QStringLiteral(
        "Unable to generate a test version with less than 2 questions within a group or a test.\n"
        "A group is defined as a set of questions separated by an instruction.\nPlease add more questions.");
    // Keep Question Order on every question leaves nothing to scramble the questions of, but the
    // answers can still be scrambled.
    ASSERT_EQ(Generate(2, 0, 1), 1);
    const CTestQuestionList& entries = test->GetTestQuestions();
    for (int i = 0; i < entries.GetSize(); ++i)
        entries.GetAt(i)->SetKeepOrder(1);
    chosen = {3, 1, 1};
    dialogResult = platform::IDOK;
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    EXPECT_EQ(list->GenerateTestVersions(*test), CViewListTestQuestion::kNoScrambleRun);
    EXPECT_TRUE(fakes.prompt.Texts().at(1).startsWith(
        QStringLiteral("The test generation for Scramble Question Order procedure\ncannot be completed.")));
    EXPECT_EQ(StoredState().toString(), QStringLiteral("201"));
    EXPECT_EQ(Generate(3, 0, 1), 1);
    EXPECT_EQ(StoredState().toString(), QStringLiteral("301"));

    // A test whose questions stand alone between instructions is refused before the dialog.
    const int quiz = AddTest(QStringLiteral("Quiz"), pat,
                             {QuestionEntry(biology, cells, questions[0], kNames[0], 1),
                              InstructionEntry(directions, QStringLiteral("Directions")),
                              QuestionEntry(biology, cells, questions[1], kNames[1], 2)});
    ASSERT_EQ(system->CloseTest(test), 1);
    ASSERT_EQ(system->LoadTestList(), 1);
    CTest* alone = Test(quiz);
    ASSERT_EQ(system->LoadTest(alone), 1);
    seenCount = -1;
    fakes.prompt.ExpectOk();
    EXPECT_EQ(list->GenerateTestVersions(*alone), CViewListTestQuestion::kNoShuffleGroup);
    EXPECT_EQ(fakes.prompt.Texts().back(), noGroup);
    EXPECT_EQ(seenCount, -1); // the dialog never ran
}

TEST_F(GenerateTestVersionsTest, CancelChangesNothingAndUndoShowsTheBaseOrderAgain) {
    ASSERT_EQ(Generate(4, 1, 1), 1);
    const QVariant generated = StoredSlots();
    dialogResult = platform::IDCANCEL;
    EXPECT_EQ(list->GenerateTestVersions(*test), CViewListTestQuestion::kGenerationCancelled);
    EXPECT_EQ(seenCount, 4);
    EXPECT_EQ(StoredSlots(), generated);
    EXPECT_EQ(StoredState().toString(), QStringLiteral("411"));

    dialogResult = 14;
    fakes.prompt.ExpectOk();
    EXPECT_EQ(list->GenerateTestVersions(*test), 1);
    EXPECT_EQ(fakes.prompt.Texts().back(), QStringLiteral("Undo generated test is complete."));
    EXPECT_EQ(StoredState().toString(), QStringLiteral("000"));
    EXPECT_EQ(test->GetCurrentVersion(), -1);
    EXPECT_EQ(Rows(), OrderOf(0));
    Reload();
    EXPECT_FALSE(test->HasVersions());
}

TEST_F(GenerateTestVersionsTest, ARegenerationWhoseWriteFailsKeepsTheVersionsItFound) {
    ASSERT_EQ(Generate(3, 1, 1), 1);
    Reload();
    const QVariant before = StoredSlots();
    const QStringList versionB = OrderOf(1);
    // The third row whose version slots change refuses the write: the rows before it were
    // already written inside the generation's write.
    Execute(TestFile(final_),
            QStringLiteral("CREATE TABLE hits (n INTEGER); CREATE TRIGGER refuse BEFORE UPDATE ON QUESTIONS "
                           "WHEN NEW.ques_pos IS NOT OLD.ques_pos BEGIN INSERT INTO hits VALUES (1); "
                           "SELECT RAISE(ABORT, 'disk full') WHERE (SELECT count(*) FROM hits) > 2; END;"));
    chosen = {5, 1, 1};
    dialogResult = platform::IDOK;
    fakes.prompt.AllowOkBoxes();
    const qsizetype shown = fakes.prompt.Texts().size();
    EXPECT_NE(list->GenerateTestVersions(*test), 1);
    const QStringList boxes = fakes.prompt.Texts().mid(shown);
    EXPECT_TRUE(boxes.contains(QStringLiteral("Error saving test version position to the current test.")));
    EXPECT_FALSE(boxes.contains(kComplete));
    // The file still holds the three versions, and so does the test in memory.
    EXPECT_EQ(StoredSlots(), before);
    EXPECT_EQ(StoredState().toString(), QStringLiteral("311"));
    EXPECT_EQ(test->GetVersionCount(), 3);
    EXPECT_EQ(OrderOf(1), versionB);
    EXPECT_EQ(Rows(), OrderOf(test->GetCurrentVersion()));

    // Once the write goes through, the new versions replace them.
    Execute(TestFile(final_), QStringLiteral("DROP TRIGGER refuse"));
    fakes.prompt.AllowOkBoxes(false);
    EXPECT_EQ(Generate(5, 1, 1), 1);
    EXPECT_EQ(StoredState().toString(), QStringLiteral("511"));
    EXPECT_NE(StoredSlots(), before);
}

TEST_F(GenerateTestVersionsTest, OnlyAGeneratedTestWithoutFillInOrEssayGoesOnline) {
    int asked = 0;
    list->SetOnlineFolderChooser([&asked](const QString&, const QString&, QString&) {
        ++asked;
        return platform::IDCANCEL;
    });
    fakes.prompt.ExpectOk();
    EXPECT_EQ(list->CreateOnlineTestFile(*test), CViewListTestQuestion::kNotGenerated);
    EXPECT_EQ(fakes.prompt.Texts().back(),
              QStringLiteral("The test is not generated. Please generate this test first."));
    ASSERT_EQ(Generate(2, 1, 1), 1);
    fakes.prompt.ExpectOk();
    fakes.prompt.ExpectOk();
    EXPECT_EQ(list->CreateOnlineTestFile(*test), CViewListTestQuestion::kNotForOnline);
    EXPECT_EQ(fakes.prompt.Texts().mid(fakes.prompt.Texts().size() - 2, 1),
              QStringList{QStringLiteral("There are 1 Fill-In and 1 Essay-Problem questions found in the "
                                         "current test.\nThe Online test will not be generated.")});
    EXPECT_EQ(asked, 0);
}

TEST_F(GenerateTestVersionsTest, TheOnlineTestFileOfAGeneratedTestReadsBack) {
    const int online = AddTest(QStringLiteral("Online"), pat,
                               {InstructionEntry(directions, QStringLiteral("Directions")),
                                QuestionEntry(biology, cells, questions[0], kNames[0], 1),
                                QuestionEntry(biology, cells, questions[1], kNames[1], 2),
                                QuestionEntry(biology, cells, questions[2], kNames[2], 3)});
    ASSERT_EQ(system->CloseTest(test), 1);
    ASSERT_EQ(system->LoadTestList(), 1);
    test = Test(online);
    ASSERT_EQ(system->LoadTest(test), 1);
    list->ShowTest(*test);
    ASSERT_EQ(Generate(3, 1, 1), 1);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chosen = platform::ToStoredPath(folder.path());
    QString proposed;
    QString shownName;
    list->SetOnlineFolderChooser(
        [&](const QString& programFolder, const QString& fileName, QString& directory) {
            EXPECT_TRUE(programFolder.isEmpty()); // no online test program on this workstation
            proposed = directory;
            shownName = fileName;
            directory = chosen;
            return platform::IDOK;
        });
    fakes.prompt.ExpectOk();
    ASSERT_EQ(list->CreateOnlineTestFile(*test), 1);
    EXPECT_TRUE(fakes.prompt.Texts().back().startsWith(QStringLiteral("Online Test ")))
        << fakes.prompt.Texts().back().toStdString();
    EXPECT_EQ(shownName, test->GetFileName() + QStringLiteral(".TOL"));
    EXPECT_TRUE(proposed.endsWith(test->GetPath().section(u'\\', 0, -2) + u'\\')) << proposed.toStdString();

    const QString file = QDir(folder.path()).filePath(test->GetFileName() + QStringLiteral(".TOL"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT count(DISTINCT test_ques_no) FROM QUESTIONS")).toInt(), 4);
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT num_versions FROM INFO")).toInt(), 3);
    EXPECT_EQ(Scalar(file, QStringLiteral("SELECT group_concat(ques_name, ',') FROM (SELECT DISTINCT "
                                          "ques_name FROM QUESTIONS ORDER BY test_ques_no)"))
                  .toString(),
              QStringLiteral("Directions,Nucleus,Largest,Pairs"));
    // The folder is proposed the next time.
    EXPECT_EQ(ReadOnlineTestPath(system.get()), chosen);

    // Writing it again asks before the file is overwritten.
    fakes.prompt.ExpectYesNo(platform::IDNO);
    EXPECT_EQ(list->CreateOnlineTestFile(*test), 2);
    EXPECT_EQ(proposed, chosen);
}

} // namespace
