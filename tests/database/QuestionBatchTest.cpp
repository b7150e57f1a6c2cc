/*
 * Tests that the item bank's AddObjectiveQuestions stores a batch of pasted or imported questions
 * for one objective as one unit. When the batch fails, the file and the in-memory objective must
 * match their state from before, the tree's view must be installed again, and the boxes may appear
 * only once the file is released, with the undo message last. WitnessPrompt sits in front of the
 * fake prompt and checks the lock at each box. PastedAlgebra builds the batch, and AlgebraInFile
 * and InMemory take the snapshots compared before and after. Conflicts with a second connection
 * and a batch nested inside an outer CQuestionBatch are covered too.
 */
#include "database/QuestionBatch.h"

#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "tests/database/ItemBankFixture.h"
#include "tests/database/MidItemBankTestSupport.h"

#include <functional>

using database_testing::MakeQuestion;
using platform::IDNO;
using platform::PromptIcon;

namespace {

// The last box of each undone batch; it names the objective whose questions were pasted.
const QString kUndone = QStringLiteral("The questions of the objective \"Algebra\" could not all be "
                                       "stored.\nNone of them has been added: the item bank is as it was "
                                       "before.");
// Added to kUndone only when the batch failed because of another connection's lock.
const QString kConflictNote =
    QStringLiteral("\n\nAnother user was updating the item bank at the same time.\nPlease try again later.");
// Raised because the first pasted question is named Sums, like Algebra's stored question, and the
// batch renames it Sums-a.
const QString kRenamed = QStringLiteral("The question name already exists,\nso Exambry changed it to "
                                        "\"Sums-a\".");

// Passes every box on to the test's prompt and notes whether the file was free when it came up.
class WitnessPrompt final : public platform::IPrompt {
public:
    // scope_ is declared last, so shown_ and fileFree_ are already set when it is handed this
    // object.
    WitnessPrompt(platform::IPrompt& shown, std::function<bool()> fileFree)
        : shown_(shown), fileFree_(std::move(fileFree)), scope_(*this) {}

    int Ok(const QString& text, PromptIcon icon, const QString& caption) override {
        // The check runs before the box is passed on, so it sees the file as it was while the box
        // waited.
        Witness();
        return shown_.Ok(text, icon, caption);
    }
    int YesNo(const QString& text, int defaultButton, PromptIcon icon, const QString& caption) override {
        Witness();
        return shown_.YesNo(text, defaultButton, icon, caption);
    }
    int YesNoCancel(const QString& text, int defaultButton, PromptIcon icon,
                    const QString& caption) override {
        Witness();
        return shown_.YesNoCancel(text, defaultButton, icon, caption);
    }
    int YesYesToAllNoCancel(const QString& text, const QString& caption) override {
        Witness();
        return shown_.YesYesToAllNoCancel(text, caption);
    }
    int RetryCancel(const QString& text, PromptIcon icon, const QString& caption) override {
        Witness();
        return shown_.RetryCancel(text, icon, caption);
    }

    // For every box so far: whether another workstation could have written to the file then.
    std::vector<bool> freeAtBox;

private:
    // Adds one entry per box, in the order the boxes come.
    void Witness() { freeAtBox.push_back(fileFree_()); }

    platform::IPrompt& shown_;
    std::function<bool()> fileFree_;
    platform::ScopedPrompt scope_;
};

// The two objectives, Geometry with the question "Angles" and Algebra with "Sums"; the tree shows
// Geometry's questions by type. Algebra is pasted with five questions of the five types, the first
// of them named "Sums" as well.
class QuestionBatchTest : public database_testing::TwoObjectivesTest {
protected:
    // Geometry (id 1) gets the true/false question Angles and Algebra (id 2) the essay question
    // Sums; the tree's query is then built for Geometry.
    void SetUp() override {
        TwoObjectivesTest::SetUp();
        Add(1, kTrueFalseType, QStringLiteral("Angles"));
        Add(2, kEssayProblemType, QStringLiteral("Sums"));
        ASSERT_EQ(bank.BuildQuestionViewQuery(treeView), 1);
    }

    // Algebra as the file holds it, with the questions to paste in its list.
    std::unique_ptr<CObjective> PastedAlgebra() {
        auto algebra = std::make_unique<CObjective>();
        algebra->SetObjectiveIndex(2);
        EXPECT_EQ(bank.GetObjectiveByIndex(*algebra), 1);
        algebra->SetLastQuestionIndex(77); // as the tree last read it
        int seed = 1;
        for (int type :
             {kFillInType, kMultipleChoiceType, kMatchingType, kTrueFalseType, kEssayProblemType}) {
            std::unique_ptr<CQuestion> question = MakeQuestion(type, seed);
            question->SetObjectiveIndex(2);
            // Ids 101 to 105 and list numbers 1 to 5 let InMemory show whether a failed batch puts
            // them back.
            question->SetQuestionIndex(100 + seed); // its id in the objective it was copied from
            question->SetName(seed == 1 ? QStringLiteral("Sums") : QStringLiteral("Question %1").arg(seed));
            record_list::SetListNumberOf(*question, seed);
            algebra->GetQuestions().Add(std::move(question));
            ++seed;
        }
        return algebra;
    }

    // Whether another workstation can write to the file now (and nothing of ours is open).
    bool FileFree() {
        // An open transaction on our own connection counts as not free, and no check is made.
        if (bank.Connection()->TransactionLevel() != 0)
            return false;
        AdoConnectionPtr theirs = Connect(path);
        // A zero busy timeout turns off waiting, so a held lock makes BeginTransaction fail at
        // once instead of stalling the check.
        sqlite3_busy_timeout(theirs->Handle(), 0);
        const bool free = ado.BeginTransaction(theirs) == 1;
        if (free)
            ado.RoolbackTransaction(theirs);
        return free;
    }

    // What the file holds of Algebra: its question rows in every question table, its count and
    // its counter.
    QList<int> AlgebraInFile() {
        // Gives eleven values: the nine table counts for obj_index 2 in the order listed, then
        // num_ques and nIndexLastForQuestion.
        QList<int> rows;
        for (const char* table : {"QUESTIONLINK", "TRUEFALSE", "MCHOICE", "MATCH", "ESSAY", "FILLIN",
                                  "COMMON", "RESPONSEFREQ", "EXTENDEDDATA"})
            rows << Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE obj_index = 2").arg(table)).toInt();
        rows << Value("SELECT num_ques FROM OBJECTIVE WHERE obj_index = 2").toInt();
        rows << Value("SELECT nIndexLastForQuestion FROM OBJECTIVE WHERE obj_index = 2").toInt();
        return rows;
    }

    // Algebra in memory: the objective's fields, then per question its name, id and text.
    static QStringList InMemory(const CObjective& objective) {
        // Any field here, or any question's name, id or text, that a failed batch changed and did
        // not restore makes the two snapshots differ.
        QStringList state{QStringLiteral("%1 count %2 last %3 list %4")
                              .arg(objective.GetName())
                              .arg(objective.GetQuestionCount())
                              .arg(objective.GetLastQuestionIndex())
                              .arg(objective.GetListNumber())};
        for (const CQuestion& question : objective.GetQuestions())
            state << QStringLiteral("%1 #%2 %3")
                         .arg(question.GetName())
                         .arg(question.GetQuestionIndex())
                         .arg(question.GetText());
        QStringList side;
        for (int entry : objective.GetQuestions().GetSideIndex())
            side << QString::number(entry);
        state << QStringLiteral("side ") + side.join(u',');
        return state;
    }
};

TEST_F(QuestionBatchTest, AFailureAnywhereUndoesTheWholeBatch) {
    struct Case {
        const char* what;
        bool import;
        const char* trigger; // makes the write of the batch fail
    };
    // Each trigger stops one step. The first refuses a QUESTIONLINK insert once Algebra has three
    // rows; Sums is already there, so the first two new headers pass (counts 1, 2) and the third
    // (count 3) fails. The second fails EXTENDEDDATA inserts once the matching question's MATCH
    // row exists. The last two fail the num_ques update, one pasting and one importing.
    const Case cases[] = {
        {"the third new header", false,
         "CREATE TRIGGER broken BEFORE INSERT ON QUESTIONLINK WHEN (SELECT COUNT(*) FROM QUESTIONLINK WHERE "
         "obj_index = 2) >= 3 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"},
        {"the choices of the matching question", true,
         "CREATE TRIGGER broken BEFORE INSERT ON EXTENDEDDATA WHEN (SELECT COUNT(*) FROM MATCH) > 0 BEGIN "
         "SELECT RAISE(ABORT, 'disk I/O error'); END"},
        {"the objective's question count", false,
         "CREATE TRIGGER broken BEFORE UPDATE ON OBJECTIVE WHEN NEW.num_ques <> OLD.num_ques BEGIN SELECT "
         "RAISE(ABORT, 'disk I/O error'); END"},
        {"the objective's question count on import", true,
         "CREATE TRIGGER broken BEFORE UPDATE ON OBJECTIVE WHEN NEW.num_ques <> OLD.num_ques BEGIN SELECT "
         "RAISE(ABORT, 'disk I/O error'); END"},
    };
    fakes.prompt.AllowOkBoxes();
    // One witness serves every case, and its freeAtBox keeps growing across them.
    WitnessPrompt witness(fakes.prompt, [this] { return FileFree(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Run installs this case's trigger, and it is dropped at the end of the loop so the next
        // case starts without it.
        Run(QString::fromLatin1(c.trigger));
        std::unique_ptr<CObjective> algebra = PastedAlgebra();
        const QStringList memoryBefore = InMemory(*algebra);
        const QList<int> fileBefore = AlgebraInFile();
        const std::size_t boxesBefore = fakes.prompt.Records().size();

        // Any result other than 1 counts as failure here, because the cases fail at different
        // steps.
        EXPECT_NE(bank.AddObjectiveQuestions(*algebra, c.import), 1);

        EXPECT_EQ(AlgebraInFile(), fileBefore) << "no question of the batch stays";
        EXPECT_EQ(InMemory(*algebra), memoryBefore) << "names, ids, texts and counters are back";
        EXPECT_EQ(ViewNames(), QStringList{"Angles"}) << "the tree's view is installed again";
        const QStringList boxes = fakes.prompt.Texts().mid(static_cast<int>(boxesBefore));
        ASSERT_GE(boxes.size(), 3);
        EXPECT_EQ(boxes.first(), kRenamed) << "the boxes come in the order they were raised";
        EXPECT_EQ(boxes.last(), kUndone);
        // Starting at boxesBefore relies on every box going through the witness, so the prompt's
        // records and freeAtBox grow together.
        for (std::size_t i = boxesBefore; i < witness.freeAtBox.size(); ++i)
            EXPECT_TRUE(witness.freeAtBox[i]) << "box " << i << " waited while the file was locked";
        EXPECT_TRUE(FileFree());
        Run("DROP TRIGGER broken");
    }

    // Nothing stale is left behind: the same paste goes through now.
    std::unique_ptr<CObjective> algebra = PastedAlgebra();
    ASSERT_EQ(bank.AddObjectiveQuestions(*algebra, false), 1);
    // Sums plus the five pasted questions gives 1 + 5 = 6 headers.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QUESTIONLINK WHERE obj_index = 2").toInt(), 6);
}

TEST_F(QuestionBatchTest, AStoredBatchShowsItsBoxesAfterTheCommitAndTheViewHoldsItsQuestions) {
    // The tree shows Algebra by type, so the pasted questions appear in it.
    treeView.SetObjectiveId(2);
    // Rebuilding the query with Algebra selected puts the pasted questions into the view.
    ASSERT_EQ(bank.BuildQuestionViewQuery(treeView), 1);
    WitnessPrompt witness(fakes.prompt, [this] { return FileFree(); });
    // Only the rename box is expected, and the witness must record it while the file is free,
    // which means after the commit.
    fakes.prompt.ExpectOk();

    std::unique_ptr<CObjective> algebra = PastedAlgebra();
    ASSERT_EQ(bank.AddObjectiveQuestions(*algebra, false), 1);

    EXPECT_EQ(fakes.prompt.Texts(), QStringList{kRenamed});
    EXPECT_EQ(witness.freeAtBox, std::vector<bool>{true});
    // Sums-a is the fill-in copy and comes after the essay questions, where Question 5 and the
    // stored Sums are in name order.
    EXPECT_EQ(ViewNames(),
              (QStringList{"Question 4", "Question 2", "Question 3", "Question 5", "Sums", "Sums-a"}))
        << "by type, then by name";
    EXPECT_EQ(ViewNames().size(), bank.GetViewQuestionCount());
    EXPECT_EQ(algebra->GetQuestions().GetAt(0)->GetName(), "Sums-a");
    EXPECT_EQ(Value("SELECT num_ques FROM OBJECTIVE WHERE obj_index = 2").toInt(), 5);
    for (const CQuestion& question : algebra->GetQuestions())
        EXPECT_TRUE(question.GetText().isEmpty()) << "texts are dropped once they are stored";

    // With another objective in the tree, its view is the one installed afterwards.
    treeView.SetObjectiveId(1);
    ASSERT_EQ(bank.BuildQuestionViewQuery(treeView), 1);
    std::unique_ptr<CObjective> again = PastedAlgebra();
    again->GetQuestions().GetAt(0)->SetName(QStringLiteral("Products")); // "Sums-a" is taken now
    fakes.prompt.AllowOkBoxes();
    // This is an import with Geometry selected; any rename boxes are allowed, and afterwards
    // Geometry's view, not Algebra's, is the one installed.
    ASSERT_EQ(bank.AddObjectiveQuestions(*again, true), 1);
    EXPECT_EQ(ViewNames(), QStringList{"Angles"});
    EXPECT_TRUE(FileFree());
}

TEST_F(QuestionBatchTest, AnotherWorkstationReadingAtTheCommitUndoesTheBatchAsAConflict) {
    AdoConnectionPtr theirs = Connect(path);
    // BEGIN followed by a SELECT leaves theirs holding a read lock on the file while the batch
    // runs.
    ASSERT_EQ(ado.ExecuteSQL(theirs, "BEGIN; SELECT COUNT(*) FROM QUESTIONLINK"), 1);
    bank.RefuseLockedWritesAtOnce();
    fakes.prompt.AllowOkBoxes();
    // FileFree is not used here; each box only checks that our connection has left its
    // transaction.
    WitnessPrompt witness(fakes.prompt, [&] { return bank.Connection()->TransactionLevel() == 0; });
    std::unique_ptr<CObjective> algebra = PastedAlgebra();
    const QStringList memoryBefore = InMemory(*algebra);
    const QList<int> fileBefore = AlgebraInFile();

    EXPECT_EQ(bank.AddObjectiveQuestions(*algebra, false), ado::E_FAIL);

    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{kRenamed, kUndone + kConflictNote}))
        << "no error box for the conflict, and no question";
    EXPECT_EQ(witness.freeAtBox, (std::vector<bool>{true, true}));
    EXPECT_EQ(InMemory(*algebra), memoryBefore);
    ASSERT_EQ(ado.ExecuteSQL(theirs, "COMMIT"), 1);
    // The file is compared only after theirs commits, and it matches the snapshot taken before the
    // batch.
    EXPECT_EQ(AlgebraInFile(), fileBefore);
    EXPECT_TRUE(FileFree());
}

TEST_F(QuestionBatchTest, ALockHeldWhenTheBatchBeginsIsWaitedForAndAskedAboutBeforeAnythingIsWritten) {
    AdoConnectionPtr theirs = Connect(path);
    ASSERT_EQ(ado.BeginTransaction(theirs), 1);
    // The update inside theirs' open transaction holds the write lock before the batch begins.
    ASSERT_EQ(ado.ExecuteSQL(theirs, "UPDATE MISC SET csHeader = 'theirs'"), 1);
    bank.RefuseLockedWritesAtOnce();
    // The single Yes/No box is answered No, so the batch is not retried.
    fakes.prompt.ExpectYesNo(IDNO);
    std::unique_ptr<CObjective> algebra = PastedAlgebra();
    const QStringList memoryBefore = InMemory(*algebra);

    EXPECT_EQ(bank.AddObjectiveQuestions(*algebra, true), ado::E_FAIL);

    // The conflict question is the only box, so no rename box appears before it.
    EXPECT_EQ(
        fakes.prompt.Texts(),
        QStringList{"A conflict has occurred while importing the questions of the objective\n\"Algebra\"."
                    "\nThis occurs when two or more users try to update the\nsame item bank at the same "
                    "time.\nDo you want to retry?"});
    EXPECT_EQ(InMemory(*algebra), memoryBefore);
    ASSERT_EQ(ado.RoolbackTransaction(theirs), 1);
    // Only Sums remains: one row each in QUESTIONLINK, ESSAY and COMMON, num_ques 0 and a question
    // counter of 1.
    EXPECT_EQ(AlgebraInFile(), (QList<int>{1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1}));
}

TEST_F(QuestionBatchTest, ANestedBatchIsPartOfTheOuterOne) {
    std::unique_ptr<CObjective> algebra = PastedAlgebra();
    const QStringList memoryBefore = InMemory(*algebra);
    const QList<int> fileBefore = AlgebraInFile();
    fakes.prompt.AllowOkBoxes();
    {
        // The outer batch's message is the box expected last once the outer batch fails.
        CQuestionBatch outer(bank, QString(), QStringLiteral("Nothing was restored."));
        ASSERT_EQ(outer.BeginStatus(), 1);
        // Keep hands algebra to the outer batch, which puts its in-memory state back when the
        // outer batch fails.
        outer.Keep(*algebra);
        ASSERT_EQ(bank.AddObjectiveQuestions(*algebra, false), 1);
        EXPECT_FALSE(FileFree()) << "the inner batch has only ended its savepoint";
        EXPECT_TRUE(fakes.prompt.Records().empty()) << "its box waits for the outer batch";
        // A later step of the outer batch fails.
        EXPECT_EQ(outer.Finish(7), 7);
    }
    // Finish(7) handed back the failing status 7; the rename box held by the inner batch and then
    // the outer message came only after that.
    EXPECT_EQ(fakes.prompt.Texts(), (QStringList{kRenamed, "Nothing was restored."}));
    // The inner batch's questions are undone with the outer failure, even though the inner call
    // returned 1.
    EXPECT_EQ(AlgebraInFile(), fileBefore);
    EXPECT_EQ(InMemory(*algebra), memoryBefore) << "the texts were to be dropped only once stored for good";
    EXPECT_EQ(ViewNames(), QStringList{"Angles"});
}

} // namespace
