/*
 * Drives the XML item-bank import end to end against a real bank system. Each test builds an
 * importer over a fake import view, feeds it XML text, and reads the resulting item bank file
 * back, both with SQL and through the system's own question fetch. The fixture logs a user in and
 * gives the view callbacks that create the item bank and its objective, so the import's effects
 * land in a file the tests can query through view->bankIndex. The tests cover field mapping per
 * question type, where the quiz element may sit, refused documents, questions skipped with a box
 * each, and a store failure part way through.
 */
#include "online/XmlItemBankImport.h"

#include "FakeImportView.h"
#include "model/BankSystemServices.h"
#include "model/ItemBank.h"
#include "model/Question.h"
#include "model/QuestionParts.h"
#include "model/RecordLists.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace LessonHarbor;
using online_testing::FakeImportView;

namespace {

class XmlItemBankImportTest : public system_testing::BankSystemTest {
protected:
    // The login must succeed before the view is built, since the view takes the user id. The two
    // lambdas are how the view creates the item bank and its objective, so later reads can find
    // them by view->bankIndex.
    void SetUp() override {
        BankSystemTest::SetUp();
        userId = AddUser(QStringLiteral("lee"));
        ASSERT_EQ(LogIn(userId), 1);
        view = std::make_unique<FakeImportView>(
            *system, userId, [this](const QString& name, int owner) { return AddItemBank(name, owner); },
            [this](int bank, const QString& name) { return AddObjective(bank, name); });
    }

    int Import(const QString& xml, const QString& name = QStringLiteral("Unit 1")) {
        // A fresh importer is built for each call. It reports through the shared view, whose
        // counters (itemBanksMade, shownCount, bankIndex) carry over between imports within one
        // test.
        CXmlItemBankImport importer(*view);
        return importer.ImportXmlText(*system, converter, name, xml);
    }

    // The questions stored in the new item bank's objective, read back from its file.
    std::vector<std::unique_ptr<CQuestion>> StoredQuestions() {
        std::vector<std::unique_ptr<CQuestion>> questions;
        // The query takes the first obj_index row it returns, which these tests expect to be the
        // bank's only objective.
        const QVariant objective =
            Scalar(ItemBankFile(view->bankIndex), QStringLiteral("SELECT obj_index FROM OBJECTIVE"));
        const QString file = ItemBankFile(view->bankIndex);
        const int count = Scalar(file, QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt();
        for (int i = 0; i < count; ++i) {
            // Questions are taken one per offset in ques_index order, so the vector follows the
            // order in which indexes were assigned; offset 0 is the lowest ques_index.
            const int index = Scalar(file,
                                     QStringLiteral("SELECT ques_index FROM QUESTIONLINK ORDER BY ques_index "
                                                    "LIMIT 1 OFFSET ?1"),
                                     {i})
                                  .toInt();
            auto question = std::make_unique<CQuestion>(1);
            question->SetItemBankIndex(view->bankIndex);
            question->SetObjectiveIndex(objective.toInt());
            question->SetQuestionIndex(index);
            // Each fetch must report 1. EXPECT rather than ASSERT lets the loop still collect
            // every question, so the later checks report all their mismatches.
            EXPECT_EQ(system->FetchItemBankQuestion(nullptr, *question, IBankSystem::kReadWhole, 0), 1);
            questions.push_back(std::move(question));
        }
        return questions;
    }

    int StoredObjectiveCount() {
        // num_ques is the objective's own question tally. It is checked apart from the
        // QUESTIONLINK row count, so a disagreement between the two shows up.
        return Scalar(ItemBankFile(view->bankIndex), QStringLiteral("SELECT num_ques FROM OBJECTIVE"))
            .toInt();
    }

    // Question text and choices come back as RTF; passing them through the converter lets the
    // tests compare plain text.
    QString Plain(const QString& rtf) const { return converter.RtfToText(rtf); }

    int userId = 0;
    CRtfToTextConverter converter{QStringLiteral("Arial"), 10};
    std::unique_ptr<FakeImportView> view;
};

// Type numbers used here: 2 true/false, 1 multiple choice with its choices on the lines after the
// stem, 4 and 5 essay, and 3 fill-in. The &#10; entity is an XML line feed.
const QString kQuiz = QStringLiteral(
    "<quiz id='U1' name='Unit 1'>"
    "<question number='1' type='2' text='The sky is green.' answer='b' points='2'/>"
    "<question number='2' type='1' text='Pick one&#10;A. red&#10;B. blue&#10;C. green' answer='AC' "
    "and_or='or' points='3' penalty_points='1'/>"
    "<question number='3' type='4' text='Name a prime.' answer='2&#10;3' automatic_credit='true'/>"
    "<question number='4' type='5' text='Explain.' answer='Because.'/>"
    "<question number='5' type='3' text='2 + 2 = ___' answer='4'/>"
    "</quiz>");

TEST_F(XmlItemBankImportTest, EveryQuestionOfAQuizIsStoredAndReadsBackAsItsItemBankQuestion) {
    ASSERT_EQ(Import(kQuiz), CXmlItemBankImport::kImported);
    EXPECT_EQ(view->itemBanksMade, 1);
    EXPECT_EQ(view->shownCount, 5);
    EXPECT_EQ(StoredObjectiveCount(), 5);

    const auto questions = StoredQuestions();
    ASSERT_EQ(questions.size(), 5u);
    struct Expected {
        QString name;
        int type;
        QString text;
        int answer;
        QString explanation;
        float points;
        float penalty;
        int scoreMode;
    };
    // Traced from kQuiz: answer 'b' becomes 0x2, and 'AC' becomes 0x5 (A as 0x1, C as 0x4) with a
    // further flag set. The type 4 answer lines land in the explanation joined by CR LF, and
    // automatic_credit gives score mode 2 against 1 otherwise. When absent, points default to 1
    // and penalty to 0.
    const Expected expected[] = {
        {"Question: 1", kTrueFalseType, "The sky is green.", 0x2, "", 2.0f, 0.0f, 1},
        {"Question: 2", kMultipleChoiceType, "Pick one", 0x5 | 0x08000000, "", 3.0f, 1.0f, 1},
        {"Question: 3", kEssayProblemType, "Name a prime.", 0, "2\r\n3", 1.0f, 0.0f, 2},
        {"Question: 4", kEssayProblemType, "Explain.", 0, "Because.", 1.0f, 0.0f, 1},
        {"Question: 5", kFillInType, "2 + 2 = ___", 0, "4", 1.0f, 0.0f, 1},
    };
    for (std::size_t i = 0; i < questions.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        const CQuestion& q = *questions[i];
        EXPECT_EQ(q.GetName(), expected[i].name);
        EXPECT_EQ(q.GetType(), expected[i].type);
        EXPECT_EQ(Plain(q.GetText()), expected[i].text);
        EXPECT_EQ(q.GetAnswer(), expected[i].answer);
        // An empty expected explanation means the field is not compared at all.
        if (!expected[i].explanation.isEmpty()) {
            EXPECT_EQ(Plain(q.GetExplanation()), expected[i].explanation);
        }
        EXPECT_FLOAT_EQ(q.GetPoints(), expected[i].points);
        EXPECT_FLOAT_EQ(q.GetPenalty(), expected[i].penalty);
        EXPECT_EQ(q.GetScoreMode(), expected[i].scoreMode);
    }
    // The multiple-choice text was split: the stem became the question text, and the three
    // lettered lines became choices with their letter and period removed, so 'B. blue' reads back
    // as 'blue'.
    ASSERT_EQ(questions[1]->AnswersList().size(), 3);
    EXPECT_EQ(questions[1]->GetChoiceCount(), 3);
    EXPECT_EQ(Plain(questions[1]->AnswersList()[1]), QStringLiteral("blue"));
}

TEST_F(XmlItemBankImportTest, TheQuizIsFoundAtTheRootBelowAReplyOrInAnItemBankDocument) {
    const QString questions = QStringLiteral("<question number='1' type='5' text='Why?'/>"
                                             "<question number='2' type='5' text='How?'/>");
    // The quiz as root, a quiz nested under response after a sibling element, and an itembank
    // whose questions sit inside a group. Each must yield the same two questions.
    const QString documents[] = {
        "<quiz id='Q'>" + questions + "</quiz>",
        "<response><course id='C1'/><quiz id='Q'>" + questions + "</quiz></response>",
        "<itembank id='Q'><group>" + questions + "</group></itembank>",
    };
    for (const QString& xml : documents) {
        SCOPED_TRACE(xml.toStdString());
        // Each pass imports into a new bank named after how many banks the view has made so far.
        // StoredObjectiveCount then reads the newest one through view->bankIndex.
        ASSERT_EQ(Import(xml, QStringLiteral("Bank %1").arg(view->itemBanksMade)),
                  CXmlItemBankImport::kImported);
        EXPECT_EQ(StoredObjectiveCount(), 2);
    }
}

TEST_F(XmlItemBankImportTest, DocumentsThatHoldNoQuizCreateNothing) {
    // Lets the fake prompt accept the message boxes the import raises, so their records can be
    // inspected afterwards.
    fakes.prompt.AllowOkBoxes();
    const QString noQuiz =
        QStringLiteral("No quiz or itembank element found in XML. Cannot import item bank");
    struct Case {
        QString xml;
        QString box;
    };
    // An empty box text means only that some box was shown is checked, not its wording.
    const Case cases[] = {
        {"<test id='T'><question number='1' type='5'/></test>", noQuiz},
        {"<quiz id='Q'><question number='1'", ""}, // not well-formed: the parser's own text
        {"<quiz name='no id'/>", ""},              // the quiz id is required
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        // A refused document must not create an item bank at all, not even an empty one.
        EXPECT_EQ(Import(c.xml), CXmlItemBankImport::kRefused);
        EXPECT_EQ(view->itemBanksMade, 0);
        ASSERT_FALSE(fakes.prompt.Records().empty());
        if (!c.box.isEmpty()) {
            EXPECT_EQ(fakes.prompt.Records().back().text, c.box);
            EXPECT_EQ(fakes.prompt.Records().back().caption, c.box);
        }
    }
}

TEST_F(XmlItemBankImportTest, QuestionsThatCannotBeTranslatedAreSkippedEachWithItsBox) {
    fakes.prompt.AllowOkBoxes();
    // Question 2 has a type number the import does not handle, and question 3 has points beyond
    // the accepted range. Both are dropped while questions 1 and 4 are stored.
    const QString xml = QStringLiteral("<quiz id='Q'>"
                                       "<question number='1' type='5' text='One'/>"
                                       "<question number='2' type='7' text='Two'/>"
                                       "<question number='3' type='5' text='Three' points='100000'/>"
                                       "<question number='4' type='5' text='Four'/>"
                                       "</quiz>");
    ASSERT_EQ(Import(xml), CXmlItemBankImport::kImported);
    // One box is shown per skipped question, in document order, and the import still reports
    // success.
    EXPECT_EQ(fakes.prompt.Texts(), QStringList({"Question Type Unknown type: 7 not supported.",
                                                 "Question 3 has points out of range (100000)."}));
    const auto questions = StoredQuestions();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0]->GetName(), QStringLiteral("Question: 1"));
    EXPECT_EQ(questions[1]->GetName(), QStringLiteral("Question: 4"));
    EXPECT_EQ(StoredObjectiveCount(), 2);
}

TEST_F(XmlItemBankImportTest, AQuestionThatCannotBeStoredLeavesNoneOfTheQuizStoredAndIsNotASuccess) {
    fakes.prompt.AllowOkBoxes();
    // The item bank's file refuses the third question, as a full disk or a broken file would.
    const QString xml = QStringLiteral("<quiz id='Q'>"
                                       "<question number='1' type='5' text='One'/>"
                                       "<question number='2' type='5' text='Two'/>"
                                       "<question number='3' type='5' text='Three'/>"
                                       "</quiz>");
    // The view is rebuilt so that, right after the objective exists, a trigger aborts the insert
    // of the row named 'Question: 3', after the first two questions have already been written.
    view = std::make_unique<FakeImportView>(
        *system, userId, [this](const QString& name, int owner) { return AddItemBank(name, owner); },
        [this](int bank, const QString& name) {
            const int objective = AddObjective(bank, name);
            Execute(ItemBankFile(bank), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON QUESTIONLINK "
                                                       "WHEN NEW.ques_name = 'Question: 3' "
                                                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
            return objective;
        });
    const int result = Import(xml);
    // The failure may be reported with any code other than kImported.
    EXPECT_NE(result, CXmlItemBankImport::kImported);
    EXPECT_FALSE(fakes.prompt.Records().empty());
    // No question link, no essay row and a zero num_ques together show that the first two
    // questions were undone along with the third.
    EXPECT_EQ(
        Scalar(ItemBankFile(view->bankIndex), QStringLiteral("SELECT count(*) FROM QUESTIONLINK")).toInt(),
        0);
    EXPECT_EQ(Scalar(ItemBankFile(view->bankIndex), QStringLiteral("SELECT count(*) FROM ESSAY")).toInt(), 0);
    EXPECT_EQ(StoredObjectiveCount(), 0);
    // A success leaves shownCount at the number of questions stored (5 in the first test); this
    // failure leaves it at -1.
    EXPECT_EQ(view->shownCount, -1);
}

} // namespace
