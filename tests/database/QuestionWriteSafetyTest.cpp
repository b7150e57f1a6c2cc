/*
 * Tests how the question store behaves when a write meets a clash or a failure: taken names,
 * another user's edit mark, broken tables and another connection's write lock. A final pair of
 * tests covers the conflict-retry counter. The fixture's BreakTable adds a trigger that aborts
 * every insert or delete on a table. Tests that use it first call AllowOkBoxes for the error boxes
 * that follow, then check that the old rows survive. Some drop the trigger by its built name to
 * show the next write works. Box-based checks queue the expected answer on the fake prompt before
 * the call and read the text back with LastBox.
 */
#include "database/ConflictRetry.h"
#include "tests/database/ItemBankFixture.h"

namespace {

using database_testing::EmptyWithKeys;
using database_testing::ExpectSameStoredQuestion;
using database_testing::ItemBankTest;
using database_testing::MakeQuestion;

class QuestionWriteSafetyTest : public ItemBankTest {
protected:
    std::unique_ptr<CQuestion> AddNamed(const QString& name, int type = kEssayProblemType) {
        auto question = MakeQuestion(type, 1);
        question->SetName(name);
        EXPECT_EQ(store->AddQuestion(*question, false), 1);
        return question;
    }

    // Makes every insert into (or delete from) the table fail, as a full disk or a damaged file would.
    void BreakTable(const QString& table, const QString& event = QStringLiteral("INSERT")) {
        // The trigger is named broken_ followed by the table and event, for example
        // broken_RESPONSEFREQ_INSERT, which is the name the tests drop to make the table writable
        // again.
        Execute(
            QStringLiteral("CREATE TRIGGER broken_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk I/O "
                           "error'); END")
                .arg(table, event));
    }
};

TEST_F(QuestionWriteSafetyTest, TakenNamesGetTheSuffixOrAreRefused) {
    struct Case {
        QStringList existing;
        QString name;
        QString stored; // empty: refused with 2
    };
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    // The suffix is "-a". A 20-character name gets it after its 18th character, so
    // ABCDEFGHIJKLMNOPQRST becomes ABCDEFGHIJKLMNOPQR-aST. Names of 19 or 21 characters get it at
    // the end. When the suffixed name is also taken, the add is refused.
    const Case cases[] = {
        {{QStringLiteral("Q1")}, QStringLiteral("Q1"), QStringLiteral("Q1-a")},
        {{QStringLiteral("Q1")}, QStringLiteral("q1"), QStringLiteral("q1-a")}, // names ignore case
        {{QStringLiteral("Q1"), QStringLiteral("Q1-a")}, QStringLiteral("Q1"), QString()},
        {{QStringLiteral("Bob's \"best\"")},
         QStringLiteral("Bob's \"best\""),
         QStringLiteral("Bob's \"best\"-a")},
        {{twenty}, twenty, QStringLiteral("ABCDEFGHIJKLMNOPQR-aST")},
        {{twenty.left(19)}, twenty.left(19), twenty.left(19) + QStringLiteral("-a")},
        {{twenty + u'U'}, twenty + u'U', twenty + QStringLiteral("U-a")},
        {{twenty, QStringLiteral("ABCDEFGHIJKLMNOPQR-aST")}, twenty, QString()},
        {{QStringLiteral("Free")}, QStringLiteral("Other"), QStringLiteral("Other")},
    };
    int objective = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case gets its own objective so that names from earlier cases cannot clash with this
        // one.
        if (objective > 1) {
            CObjective next;
            next.SetName(QStringLiteral("Unit %1").arg(objective));
            ASSERT_EQ(objectives->AddObjective(next), 1);
        }
        for (const QString& name : c.existing) {
            auto question = MakeQuestion(kEssayProblemType, 1);
            question->SetObjectiveIndex(objective);
            question->SetName(name);
            ASSERT_EQ(store->AddQuestion(*question, false), 1);
        }
        // The count, counter and box total are taken before the add to show that a refused add
        // changes none of them.
        const int before = store->GetQuestionCount();
        const int lastIndex = LastQuestionIndexOf(objective);
        const auto boxesBefore = fakes.prompt.Records().size();
        // A box is queued only when a rename is expected; a name stored as given, or a refused
        // one, shows none.
        if (!c.stored.isEmpty() && c.stored != c.name)
            fakes.prompt.ExpectOk();

        auto question = MakeQuestion(kEssayProblemType, 2);
        question->SetObjectiveIndex(objective);
        question->SetName(c.name);
        const int status = store->AddQuestion(*question, false);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(store->GetQuestionCount(), before);
            EXPECT_EQ(LastQuestionIndexOf(objective), lastIndex);
            EXPECT_EQ(fakes.prompt.Records().size(), boxesBefore) << "a refused name shows no box";
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(question->GetName(), c.stored);
            auto read = EmptyWithKeys(*question);
            ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 1);
            EXPECT_EQ(read->GetName(), c.stored);
            if (c.stored != c.name) {
                EXPECT_EQ(
                    LastBox(),
                    QStringLiteral("The question name already exists,\nso Exambry changed it to \"%1\".")
                        .arg(c.stored));
            }
        }
        ++objective;
    }
}

TEST_F(QuestionWriteSafetyTest, EditGuardRefusesBeforeAnythingIsWritten) {
    struct Case {
        bool owner;
        bool secondary;
        int mark;
        bool refused;
    };
    const Case cases[] = {
        {true, false, kQuestionInUseByOwner, false},        // the owner edits what he marked himself
        {true, false, kQuestionInUseBySecondaryUser, true}, // the owner yields to a secondary user
        {false, true, kQuestionInUseByOwner, true},         // a secondary user yields to the owner
        {false, true, kQuestionInUseBySecondaryUser, true}, // ... and to another secondary user
        {false, true, kQuestionNotInUse, false},
        {false, false, kQuestionInUseBySecondaryUser, false}, // neither flag: marks are ignored
    };
    for (int type : {kTrueFalseType, kMatchingType}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << type << " " << c.owner << c.secondary << c.mark);
            // Both flags are cleared for the add itself, so the guard applies only to the update
            // that follows.
            ShellFlags().editAsPrimaryOwner = false;
            ShellFlags().editAsSecondaryUser = false;
            auto question = MakeQuestion(type, 1);
            // The running count keeps each stored name distinct, avoiding the rename box.
            question->SetName(QStringLiteral("Guarded %1").arg(store->GetQuestionCount()));
            ASSERT_EQ(store->AddQuestion(*question, false), 1);

            ShellFlags().editAsPrimaryOwner = c.owner;
            ShellFlags().editAsSecondaryUser = c.secondary;
            auto edited = MakeQuestion(type, 6);
            edited->SetQuestionIndex(question->GetQuestionIndex());
            edited->SetName(question->GetName() + QStringLiteral(" edited"));
            // Extra field 4 carries the in-use mark the guard checks. Owner and secondary flags
            // decide which marks make it refuse, as traced in the cases above.
            edited->SetExtraField(4, c.mark);
            if (c.refused)
                fakes.prompt.ExpectOk();
            const int status = store->UpdateQuestion(*edited, CQuestionTables::kWriteAll);

            auto read = EmptyWithKeys(*question);
            ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 1);
            if (c.refused) {
                EXPECT_EQ(status, 2);
                EXPECT_EQ(
                    LastBox(),
                    QStringLiteral("Another user is currently editing this question.\n\n\nPlease try again "
                                   "later.\n"));
                // A refusal leaves every part unchanged, including the header, which is written
                // before the other parts.
                ExpectSameStoredQuestion(*question, *read); // the header too
            } else {
                EXPECT_EQ(status, 1);
                ExpectSameStoredQuestion(*edited, *read);
            }
        }
    }
}

TEST_F(QuestionWriteSafetyTest, FailedUpdateInTheMiddleLeavesTheOldQuestion) {
    // The failure hits the re-added response-frequency rows, after the header, the MATCH row and
    // the COMMON rows have been rewritten and the old frequency rows deleted.
    auto question = MakeQuestion(kMatchingType, 1);
    ASSERT_EQ(store->AddQuestion(*question, false), 1);
    BreakTable(QStringLiteral("RESPONSEFREQ"));
    fakes.prompt.AllowOkBoxes();

    auto changed = MakeQuestion(kMatchingType, 5, 3);
    changed->SetQuestionIndex(question->GetQuestionIndex());
    changed->SetName(QStringLiteral("Changed"));
    // Matching with three responses means the update must rewrite and shrink the per-response
    // rows, which is where the trigger stops it.
    EXPECT_NE(store->UpdateQuestion(*changed, CQuestionTables::kWriteAll), 1);

    auto read = EmptyWithKeys(*question);
    ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 1);
    ExpectSameStoredQuestion(*question, *read);
    // Four COMMON rows remain, so the deletion down to three responses was undone along with the
    // rest.
    EXPECT_EQ(RowsOf(QStringLiteral("COMMON"), 1, question->GetQuestionIndex()), 4);

    // The table recordsets no longer show the undone rows: the next write works.
    Execute(QStringLiteral("DROP TRIGGER broken_RESPONSEFREQ_INSERT"));
    // The same update now succeeds, so no stale rows left in the store's recordsets get in its
    // way.
    ASSERT_EQ(store->UpdateQuestion(*changed, CQuestionTables::kWriteAll), 1);
    read = EmptyWithKeys(*question);
    ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 1);
    ExpectSameStoredQuestion(*changed, *read);
}

TEST_F(QuestionWriteSafetyTest, MatchingRowRewriteOnItsOwnIsAllOrNothing) {
    auto question = MakeQuestion(kMatchingType, 1);
    ASSERT_EQ(store->AddQuestion(*question, false), 1);
    BreakTable(QStringLiteral("COMMON"));
    fakes.prompt.AllowOkBoxes();

    auto changed = MakeQuestion(kMatchingType, 2);
    changed->SetQuestionIndex(question->GetQuestionIndex());
    // The common-record write alone is tried with COMMON broken. The matching statistics read back
    // are still the first question's, both allStudents and reference.
    EXPECT_NE(store->CommonTable().UpdateCommonRecord(*changed), 1);
    auto read = EmptyWithKeys(*question);
    ASSERT_EQ(store->CommonTable().GetCommonRecord(*read), 1);
    EXPECT_EQ(read->MatchingStatistics()->allStudents, question->MatchingStatistics()->allStudents);
    EXPECT_EQ(read->MatchingStatistics()->reference, question->MatchingStatistics()->reference);
}

TEST_F(QuestionWriteSafetyTest, FailedAddWritesNothingAndGivesNoIndexAway) {
    BreakTable(QStringLiteral("EXTENDEDDATA"));
    fakes.prompt.AllowOkBoxes();
    auto question = MakeQuestion(kMultipleChoiceType, 1);
    EXPECT_NE(store->AddQuestion(*question, false), 1);
    // All nine tables are empty and the counter is still 0, so the MCHOICE and QUESTIONLINK rows
    // written before EXTENDEDDATA were undone too.
    EXPECT_EQ(RowsEverywhere(1, 1), QList<int>(9, 0));
    EXPECT_EQ(LastQuestionIndexOf(1), 0);
    EXPECT_EQ(store->GetQuestionCount(), 0);

    Execute(QStringLiteral("DROP TRIGGER broken_EXTENDEDDATA_INSERT"));
    ASSERT_EQ(store->AddQuestion(*question, false), 1);
    // The failed add gave no index away: the retry takes 1.
    EXPECT_EQ(question->GetQuestionIndex(), 1);
}

TEST_F(QuestionWriteSafetyTest, FailedRowDeleteIsReportedAndKeepsTheQuestion) {
    auto question = MakeQuestion(kMultipleChoiceType, 1);
    ASSERT_EQ(store->AddQuestion(*question, false), 1);
    BreakTable(QStringLiteral("MCHOICE"), QStringLiteral("DELETE"));
    fakes.prompt.AllowOkBoxes();

    // The failed delete shows a box, and the question still reads back whole.
    EXPECT_NE(store->DeleteQuestion(*question), 1);
    EXPECT_FALSE(fakes.prompt.Records().empty());
    auto read = EmptyWithKeys(*question);
    ASSERT_EQ(store->GetQuestion(*read, CQuestionTables::kReadAll), 1);
    ExpectSameStoredQuestion(*question, *read);
}

TEST_F(QuestionWriteSafetyTest, IndexTakenMeanwhileIsReplacedByAFreshOne) {
    // Another workstation's question holds index 5 although the counter still says 4.
    Execute(QStringLiteral("insert into QUESTIONLINK (obj_index, ques_index, ques_name, ques_type) "
                           "values (1, 5, 'Theirs', 4)"));
    Execute(QStringLiteral("update OBJECTIVE set nIndexLastForQuestion = 4"));
    store->RequeryAll();

    auto question = MakeQuestion(kEssayProblemType, 1);
    ASSERT_EQ(store->AddQuestion(*question, false), 1);
    // Index 5 is found taken, so the add skips to 6 and moves the counter there without showing a
    // box.
    EXPECT_EQ(question->GetQuestionIndex(), 6);
    EXPECT_EQ(LastQuestionIndexOf(1), 6);
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(QuestionWriteSafetyTest, UpdateMeetingAnotherWorkstationsWriteIsLeftToTheRetryLoop) {
    auto question = MakeQuestion(kEssayProblemType, 1);
    ASSERT_EQ(store->AddQuestion(*question, false), 1);

    // Another workstation holds the file's write lock.
    AdoConnectionPtr other = Connect(path);
    // The open transaction on the second connection holds the write lock.
    ASSERT_EQ(ado.BeginTransaction(other), 1);
    auto edited = MakeQuestion(kEssayProblemType, 2);
    edited->SetQuestionIndex(question->GetQuestionIndex());
    // The update returns ado::E_FAIL and shows no box. Once the other connection rolls back, the
    // same update succeeds.
    EXPECT_EQ(store->UpdateQuestion(*edited, CQuestionTables::kWriteAll), ado::E_FAIL);
    EXPECT_TRUE(fakes.prompt.Records().empty());

    ASSERT_EQ(ado.RoolbackTransaction(other), 1);
    EXPECT_EQ(store->UpdateQuestion(*edited, CQuestionTables::kWriteAll), 1);
}

TEST(ConflictRetryTest, AsksAfterEverySixtyEighthFailureInARow) {
    testing_support::FakeServices fakes;
    CConflictRetry retry(QStringLiteral("Do you want to retry?"));
    for (int i = 1; i < CConflictRetry::kTriesBeforeAsking; ++i)
        ASSERT_TRUE(retry.Again());
    fakes.prompt.ExpectYesNo(platform::IDYES);
    // Each kTriesBeforeAsking-th call asks. Yes keeps retrying and starts a new run, and No after
    // the next run makes Again return false. Exactly two questions are shown.
    EXPECT_TRUE(retry.Again());
    for (int i = 1; i < CConflictRetry::kTriesBeforeAsking; ++i)
        ASSERT_TRUE(retry.Again());
    fakes.prompt.ExpectYesNo(platform::IDNO);
    EXPECT_FALSE(retry.Again());
    EXPECT_EQ(fakes.prompt.Records().size(), 2u);
    EXPECT_EQ(fakes.prompt.Texts().back(), QStringLiteral("Do you want to retry?"));
}

TEST(ConflictRetryTest, GivesUpAtOnceWithoutAskingWhileTheLockIsHeld) {
    testing_support::FakeServices fakes;
    // With the second argument true, the first Again returns false and shows nothing.
    CConflictRetry retry(QStringLiteral("Do you want to retry?"), true);
    EXPECT_FALSE(retry.Again());
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

} // namespace
