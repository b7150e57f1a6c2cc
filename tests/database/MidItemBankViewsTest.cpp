/*
 * Tests how the item bank builds, installs, switches and reads back question views. The fixture
 * opens a fresh bank, installs view code 22 for objective 1, then adds two objectives and five
 * questions. Tests change columns directly with Run on the bank's own connection, then build a
 * view with BuildQuestionViewQuery and read its names back in order through ViewNames. Most tests
 * end by checking that the prompt fake recorded nothing, so no step reported an error.
 */
#include "database/MidItemBankEx.h"
#include "model/AccessState.h"
#include "model/RecordLists.h"
#include "model/SelectionCriteria.h"
#include "tests/database/ItemBankFixture.h"
#include "tests/database/MidItemBankTestSupport.h"

using database_testing::OpenItemBankTest;

namespace {

// An open item bank with two objectives: Unit 1 (id 1) holding four questions, Unit 2 (id 2) one.
class QuestionViewTest : public OpenItemBankTest {
protected:
    // The view criteria are installed before any objective or question exists, and the criteria
    // object stays a member so the switch test can rebuild the same view later.
    void SetUp() override {
        OpenBank();
        criteria.SetCode(22);
        criteria.SetObjectiveId(1);
        bank.SetQuestionViewCriteria(criteria);
        for (const char* name : {"Unit 1", "Unit 2"}) {
            CObjective objective;
            objective.SetName(QString::fromLatin1(name));
            ASSERT_EQ(bank.AddObjective(objective), 1);
        }
        // Question indexes follow the order of adding: Charlie 1, alpha 2, Bravo 3, Delta 4. The
        // dates are out of name order, and the types are spread out, so different views give
        // different orders. The lower-case "alpha" makes code 22 expect alpha first, which a plain
        // byte-order sort would put last.
        Add(1, 1, "Charlie", "01/05/24 10:00:00");
        Add(1, 2, "alpha", "01/07/24 10:00:00");
        Add(1, 4, "Bravo", "01/03/24 10:00:00");
        Add(1, 2, "Delta", "01/04/24 10:00:00");
        Add(2, 1, "Echo", "01/01/24 10:00:00");
    }

    // A failed add stops SetUp, and the message carries the question's name.
    void Add(int objective, int type, const char* name, const char* modified) {
        CQuestion question(type);
        question.SetName(QString::fromLatin1(name));
        question.SetObjectiveIndex(objective);
        question.SetDateModified(QString::fromLatin1(modified));
        ASSERT_EQ(bank.AddQuestion(question, false), 1) << name;
    }

    // A failed build is only recorded, not fatal, so the names that were actually installed still
    // appear in the mismatch message.
    QStringList ViewOf(const CSelectionCriteria& view) {
        EXPECT_EQ(bank.BuildQuestionViewQuery(view), 1);
        return ViewNames();
    }
    // The same when the order among equal sort values does not matter.
    QStringList SortedViewOf(const CSelectionCriteria& view) {
        // The sort ignores case, matching how the expected lists place "alpha" first.
        QStringList names = ViewOf(view);
        names.sort(Qt::CaseInsensitive);
        return names;
    }

    CSelectionCriteria criteria;
};

TEST_F(QuestionViewTest, FixedViewsSelectAndOrderTheObjectivesQuestions) {
    // Charlie and Delta (indexes 1 and 4) get one pair of difficulty and discrimination values,
    // and alpha and Bravo get the reverse, so views that select on these values split the
    // objective into those two pairs.
    Run("UPDATE COMMON SET difficulty = 0, discrimination = 2 WHERE obj_index = 1 AND ques_index IN (1, 4)");
    Run("UPDATE COMMON SET difficulty = 2, discrimination = 0 WHERE obj_index = 1 AND ques_index IN (2, 3)");
    const struct {
        int code;
        QStringList names;
    } cases[] = {
        {22, {"alpha", "Bravo", "Charlie", "Delta"}},
        {3, {"alpha", "Bravo", "Charlie", "Delta"}},
        {4, {"Charlie", "alpha", "Delta", "Bravo"}},
        {5, {"Charlie"}},
        {6, {"alpha", "Delta"}},
        {7, {}},
        {8, {}},
        {9, {"Bravo"}},
        {10, {"Charlie", "Delta", "alpha", "Bravo"}},
        {11, {"Charlie", "Delta"}},
        {12, {}},
        {13, {"alpha", "Bravo"}},
        {14, {"alpha", "Bravo", "Charlie", "Delta"}},
        {15, {"alpha", "Bravo"}},
        {17, {"Charlie", "Delta"}},
        {20, {"Bravo", "Delta", "Charlie", "alpha"}},
    };
    // Each case starts from a fresh criteria object, so no field set by an earlier case carries
    // over. An empty expected list means the view selects nothing, not that it failed.
    for (const auto& c : cases) {
        CSelectionCriteria view;
        view.SetCode(c.code);
        view.SetObjectiveId(1);
        EXPECT_EQ(ViewOf(view), c.names) << "code " << c.code;
    }
    // The same code for objective 2 returns only Echo, so the objective id alone decides which
    // objective's questions appear.
    CSelectionCriteria other;
    other.SetCode(22);
    other.SetObjectiveId(2);
    EXPECT_EQ(ViewOf(other), QStringList{"Echo"});
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(QuestionViewTest, KeywordViewsFilterByTheChosenKeywordsInTheirOrder) {
    Run("INSERT INTO KEYW2 (\"index\", data2) VALUES (1, 'Plants'), (2, 'Animals')");
    Run("INSERT INTO KEYW5 (\"index\", data5) VALUES (1, 'Easy'), (2, 'Hard')");
    // Every keyword column is zeroed first, so only the rows set below carry keywords; Bravo keeps
    // 0 in every column.
    Run("UPDATE QUESTIONLINK SET keyword1 = 0, keyword2 = 0, keyword3 = 0, keyword4 = 0, keyword5 = 0, "
        "keyword6 = 0, keyword7 = 0, keyword8 = 0");
    // Charlie and Delta get Plants (1) and Hard (2), while alpha gets Animals (2) and Easy (1).
    Run("UPDATE QUESTIONLINK SET keyword2 = 1, keyword5 = 2 WHERE ques_name IN ('Charlie', 'Delta')");
    Run("UPDATE QUESTIONLINK SET keyword2 = 2, keyword5 = 1 WHERE ques_name = 'alpha'");

    CSelectionCriteria view;
    view.SetCode(21);
    view.SetObjectiveId(1);
    // Categories 1 and 4 read KEYW2 and KEYW5, as the statement checked in the compound test
    // shows.
    view.SetCategory(1, true);
    view.SetCategory(4, true);
    // Plants in category 1, with no condition on category 4, selects Charlie and Delta.
    view.SetKeywordValue(1, 1);
    view.SetKeywordValue(4, CSelectionCriteria::kAny);
    EXPECT_EQ(SortedViewOf(view), (QStringList{"Charlie", "Delta"}));

    // Any of the two, ordered by the first category's text, then the second's.
    view.SetKeywordValue(4, 1);
    // With Plants or Easy, Charlie and Delta match Plants and alpha matches Easy. Ordering by
    // category 1's text then puts alpha (Animals) first.
    EXPECT_EQ(ViewOf(view).mid(0, 1), QStringList{"alpha"}) << "Animals sorts before Plants";
    EXPECT_EQ(ViewOf(view).size(), 3);
    // No question has both Plants and Easy, so matching all gives an empty view.
    view.SetMatchAll(true);
    EXPECT_EQ(ViewOf(view), QStringList{});

    // The filter takes precedence over the view's own order.
    CSelectionCriteria filtered;
    filtered.SetCode(20);
    filtered.SetObjectiveId(1);
    filtered.SetFilterActive(true);
    filtered.SetCategory(1, true);
    filtered.SetKeywordValue(1, 1);
    EXPECT_EQ(SortedViewOf(filtered), (QStringList{"Charlie", "Delta"}));
    // Keyword value 7 exists in no row, so the result is empty, and the empty prompt check later
    // shows this is not an error.
    filtered.SetKeywordValue(1, 7);
    EXPECT_EQ(ViewOf(filtered), QStringList{}) << "no such keyword";
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(QuestionViewTest, CompoundViewWithoutKeywords) {
    // alpha and Charlie get February access dates, Delta gets April, and Bravo is left without
    // one.
    Run("UPDATE QUESTIONLINK SET date_accessed = ?1 WHERE ques_name IN ('alpha', 'Charlie')",
        {QDateTime(QDate(2024, 2, 1), QTime(8, 0))});
    Run("UPDATE QUESTIONLINK SET date_accessed = ?1 WHERE ques_name = 'Delta'",
        {QDateTime(QDate(2024, 4, 1), QTime(8, 0))});
    // Only Delta (question 4) gets difficulty 1.
    Run("UPDATE COMMON SET difficulty = 1 WHERE ques_index = 4");

    CSelectionCriteria view;
    view.SetCode(23);
    view.SetObjectiveId(1);
    view.SetMatchAll(true);
    view.SetQuestionType(2);
    view.SetDateLimit(QStringLiteral("3/1/2024"));
    // Matching all, type 2 keeps alpha and Delta, and the date limit then drops Delta's April
    // date.
    EXPECT_EQ(ViewOf(view), QStringList{"alpha"});
    view.SetMatchAll(false);
    // Matching any adds Charlie through its February date. Bravo passes neither the type nor the
    // date test.
    EXPECT_EQ(ViewOf(view), (QStringList{"alpha", "Charlie", "Delta"}));

    CSelectionCriteria levels;
    levels.SetCode(23);
    levels.SetObjectiveId(1);
    levels.SetDifficulty(1);
    EXPECT_EQ(ViewOf(levels), QStringList{"Delta"});
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(QuestionViewTest, TheCompoundStatementWithKeywordsHasBalancedGroups) {
    CSelectionCriteria example;
    example.SetCode(23);
    example.SetObjectiveId(3);
    example.SetCategory(1, true);
    example.SetCategory(4, true);
    example.SetKeywordValue(1, 7);
    example.SetKeywordValue(4, CSelectionCriteria::kAny);
    example.SetQuestionType(2);
    QVariantList params;
    // The statement is only built here, never run, so the missing objective 3 does not matter.
    const QString sql = bank.BuildCompoundViewQuery(example, params);
    EXPECT_TRUE(
        sql.endsWith("and (( KEYW2.\"index\" =?1 ) or (ques_type = ?2 ) ) and  questionlink.obj_index = "
                     "?3  ORDER by data2, data5"))
        << sql.toStdString();
    // Parameters are numbered in the order their terms appear: keyword 7, then type 2, then
    // objective 3. The kAny category adds no term but still adds data5 to the ORDER BY.
    EXPECT_EQ(params, (QVariantList{7, 2, 3}));

    // Every combination of connector, keyword term and criteria is a statement the engine runs.
    Run("UPDATE QUESTIONLINK SET keyword1 = 0, keyword2 = 0, keyword3 = 0, keyword4 = 0, keyword5 = 0, "
        "keyword6 = 0, keyword7 = 0, keyword8 = 0");
    // Each of the six mask bits switches one part on or off: match all, keyword 0 or any, type 2,
    // difficulty 0, discrimination 0, and the date limit. That gives 64 statements that must all
    // run. Keyword 0 matches the zeroed columns.
    for (int mask = 0; mask < 64; ++mask) {
        CSelectionCriteria view;
        view.SetCode(23);
        view.SetObjectiveId(1);
        view.SetFilterActive(true);
        view.SetMatchAll((mask & 1) != 0);
        view.SetCategory(1, true);
        view.SetKeywordValue(1, (mask & 2) ? 0 : CSelectionCriteria::kAny);
        view.SetQuestionType((mask & 4) ? 2 : 0);
        view.SetDifficulty((mask & 8) ? 0 : -1);
        view.SetDiscrimination((mask & 16) ? 0 : -1);
        view.SetDateLimit((mask & 32) ? QStringLiteral("12/31/2030") : QString());
        const QStringList names = SortedViewOf(view);
        // The first failing mask stops the loop and shows the prompt texts that were reported.
        ASSERT_TRUE(fakes.prompt.Records().empty())
            << "mask " << mask << ": " << fakes.prompt.Texts().join("; ").toStdString();
        if (mask == 0) {
            EXPECT_EQ(names, (QStringList{"alpha", "Bravo", "Charlie", "Delta"})) << "the objective alone";
        }
    }
}

TEST_F(QuestionViewTest, PointBiserialViewsOrderByTheKeyAndNumberEveryQuestion) {
    // Stored values only (no sums): the key is the stored point biserial.
    Run("UPDATE COMMON SET last_pbc = 0.5, all_pbc = 0.1, last_sum_score2_all = 0, all_sum_score2_all = 0");
    // With equal stored sums, alpha gets the lowest last value and the highest cumulative one,
    // Delta gets the highest last value, and Bravo and Charlie tie at 0.5.
    Run("UPDATE COMMON SET last_pbc = -0.25, all_pbc = 0.9 WHERE ques_index = 2");
    Run("UPDATE COMMON SET last_pbc = 0.75, all_pbc = 0.3 WHERE ques_index = 4");

    CSelectionCriteria last;
    last.SetCode(18);
    last.SetObjectiveId(1);
    // Equal keys keep the order of the names.
    EXPECT_EQ(ViewOf(last), (QStringList{"alpha", "Bravo", "Charlie", "Delta"}));
    QList<int> places;
    // Reading through a separate connection shows that the places were written to the file.
    AdoConnectionPtr check = Connect(path);
    AdoRecordsetPtr rs =
        Query(check, "SELECT extra_f3 FROM QUESTIONLINK WHERE obj_index = 1 ORDER BY extra_f3");
    for (int i = 1; i <= rs->RecordCount(); ++i) {
        rs->SetAbsolutePosition(i);
        places << rs->GetValue(0).toInt();
    }
    EXPECT_EQ(places, (QList<int>{1, 2, 3, 4})) << "equal keys still get places of their own";

    CSelectionCriteria cumulative;
    cumulative.SetCode(19);
    cumulative.SetObjectiveId(1);
    // alpha's cumulative 0.9 is the largest, so alpha comes last in the ascending order.
    EXPECT_EQ(ViewOf(cumulative).last(), "alpha");
    EXPECT_TRUE(fakes.prompt.Records().empty());
}

TEST_F(QuestionViewTest, AViewWithoutRowsOrThatCannotBeOpenedLeavesNoQuestions) {
    CSelectionCriteria empty;
    empty.SetCode(22);
    empty.SetObjectiveId(9);
    // A missing objective builds without error and leaves an empty view.
    EXPECT_EQ(ViewOf(empty), QStringList{});

    // Dropping KEYW8 makes the keyword view's statement fail to open. The build still returns 1
    // but reports "OpenTable" and installs no recordset.
    Run("DROP TABLE KEYW8");
    CSelectionCriteria broken;
    broken.SetCode(21);
    broken.SetObjectiveId(1);
    broken.SetCategory(0, true);
    // The prompt fake is primed to accept the report box that the failed open raises.
    fakes.prompt.ExpectOk();
    EXPECT_EQ(bank.BuildQuestionViewQuery(broken), 1);
    ExpectReport("OpenTable");
    EXPECT_EQ(bank.GetViewQuestionCount(), 0);
    EXPECT_EQ(bank.QuestionTables().QLinkTable().Recordset(), nullptr);
}

TEST_F(QuestionViewTest, TheSwitchLeavesTheObjectivesDefaultViewAlone) {
    ASSERT_EQ(bank.BuildQuestionViewQuery(criteria), 1);
    const AdoRecordsetPtr installed = bank.QuestionTables().QLinkTable().Recordset();
    // Switching away from and back to objective 1, while its default view is installed, keeps the
    // same recordset pointer.
    EXPECT_EQ(bank.SwitchQuestionView(false, 1), 1);
    EXPECT_EQ(bank.SwitchQuestionView(true, 1), 1);
    EXPECT_EQ(bank.QuestionTables().QLinkTable().Recordset(), installed) << "nothing was rebuilt";

    // Another view is switched to the objective's default and restored.
    criteria.SetCode(4);
    ASSERT_EQ(bank.BuildQuestionViewQuery(criteria), 1);
    // Switching away shows objective 2's default view (Echo), and switching back restores the code
    // 4 order.
    ASSERT_EQ(bank.SwitchQuestionView(false, 2), 1);
    EXPECT_EQ(ViewNames(), QStringList{"Echo"});
    ASSERT_EQ(bank.SwitchQuestionView(true, 2), 1);
    EXPECT_EQ(ViewNames(), (QStringList{"Charlie", "alpha", "Delta", "Bravo"}));
}

TEST_F(QuestionViewTest, AQuestionListFollowsTheView) {
    CQuestionArray list;
    // The list's item-bank id, 12, is copied into each loaded question.
    list.SetItemBankId(12);
    auto kept = std::make_unique<CQuestion>(1);
    kept->SetQuestionIndex(2); // alpha
    kept->SetName(QStringLiteral("old name"));
    CQuestion* keptQuestion = kept.get();
    list.Append(std::move(kept));
    // Index 40 is in no view, so this entry stays in the list but gets list number -1.
    auto gone = std::make_unique<CQuestion>(1);
    gone->SetQuestionIndex(40);
    CQuestion* goneQuestion = gone.get();
    list.Append(std::move(gone));

    CSelectionCriteria byType;
    byType.SetCode(6);
    byType.SetObjectiveId(1);
    // Code 6 selects alpha and Delta. The kept entry is refreshed in place, Delta is appended as a
    // third entry, and the side index holds the list positions of the viewed questions in view
    // order (0 and 2).
    ASSERT_EQ(bank.LoadQuestionListForView(list, byType, kSecondaryAccess), 1);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(keptQuestion->GetName(), "alpha");
    EXPECT_EQ(keptQuestion->GetType(), 2);
    EXPECT_EQ(keptQuestion->GetItemBankIndex(), 12);
    EXPECT_EQ(record_list::ListNumberOf(*keptQuestion), 1);
    EXPECT_EQ(keptQuestion->GetAccessState(), kSecondaryAccess);
    EXPECT_EQ(record_list::ListNumberOf(*goneQuestion), -1);
    EXPECT_EQ(list.GetAt(2)->GetName(), "Delta");
    EXPECT_EQ(record_list::ListNumberOf(*list.GetAt(2)), 2);
    EXPECT_EQ(list.GetSideIndex(), (std::vector<int>{0, 2}));
    // The last progress text names the second viewed question, and the progress is hidden once
    // loading ends.
    EXPECT_EQ(fakes.progress.texts.last(), "Processing question 2 for viewing...");
    EXPECT_FALSE(fakes.progress.visible);
}

} // namespace
