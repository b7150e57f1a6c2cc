// Keywords of questions that move from one item bank into another: the names merged into the
// target's keyword lists and the question's keyword numbers set by name.
#include "database/MidItemBankEx.h"
#include "model/ItemBank.h"
#include "model/KeywordPack.h"
#include "model/Question.h"
#include "tests/support/datafolder/SystemTestSupport.h"

#include <array>

namespace {

using system_testing::BankSystemTest;

// Pat's item banks: "Biology" with the question "Nucleus" tagged "Cells" (category 1) and "Hard"
// (category 3); "Botany", which knows "Hard" under another number and "Cells" not at all.
class KeywordMergeTest : public BankSystemTest {
protected:
    void SetUp() override {
        BankSystemTest::SetUp();
        pat = AddUser(QStringLiteral("Pat"));
        biology = AddItemBank(QStringLiteral("Biology"), pat);
        botany = AddItemBank(QStringLiteral("Botany"), pat);
        AddKeyword(biology, 1, 1, QStringLiteral("Cells"));
        AddKeyword(biology, 3, 1, QStringLiteral("Hard"));
        AddKeyword(botany, 3, 1, QStringLiteral("Easy"));
        AddKeyword(botany, 3, 2, QStringLiteral("hard"));
        leaves = AddObjective(botany, QStringLiteral("Leaves"));
        ASSERT_EQ(LogIn(pat), 1);
    }

    QStringList Names(const QString& one, const QString& three) const {
        QStringList names(8, kNoneKeywordText);
        names[0] = one;
        names[2] = three;
        return names;
    }
    int StoredKeyword(int category, const QString& text) {
        return Scalar(ItemBankFile(botany),
                      QStringLiteral("select \"index\" from KEYW%1 where data%1 = ?1").arg(category), {text})
            .toInt();
    }
    int StoredQuestions() {
        return Scalar(ItemBankFile(botany), QStringLiteral("select count(*) from QUESTIONLINK")).toInt();
    }
    // Keywords 1 to 3 of the stored question.
    std::array<int, 3> StoredKeywordsOf(const CQuestion& question) {
        std::array<int, 3> keywords{};
        for (int category = 1; category <= 3; ++category)
            keywords[category - 1] =
                Scalar(
                    ItemBankFile(botany),
                    QStringLiteral("select keyword%1 from QUESTIONLINK where obj_index=?1 and ques_index=?2")
                        .arg(category),
                    {question.GetObjectiveIndex(), question.GetQuestionIndex()})
                    .toInt();
        return keywords;
    }
    // The next insertion into the table fails, as a write refused by the file would.
    void RefuseInserts(const QString& table) {
        Execute(ItemBankFile(botany),
                QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, "
                               "'refused'); END")
                    .arg(table));
    }
    std::unique_ptr<CQuestion> Copy(const QString& name) const {
        auto copy = std::make_unique<CQuestion>(1);
        copy->SetName(name);
        copy->SetItemBankIndex(botany);
        copy->SetObjectiveIndex(leaves);
        // The numbers the question had in the item bank it came from.
        copy->SetKeywordIndex(1, 1);
        copy->SetKeywordIndex(3, 1);
        return copy;
    }

    int pat = 0;
    int biology = 0;
    int botany = 0;
    int leaves = 0;
};

TEST_F(KeywordMergeTest, MissingNamesAreWrittenIntoTheItemBankAndKnownOnesKept) {
    ASSERT_EQ(system->MergeKeywordsIntoItemBank(Bank(botany),
                                                Names(QStringLiteral("Cells"), QStringLiteral("HARD"))),
              1);
    EXPECT_GT(StoredKeyword(1, QStringLiteral("Cells")), 0);
    EXPECT_EQ(StoredKeyword(3, QStringLiteral("hard")), 2);
    EXPECT_EQ(Scalar(ItemBankFile(botany), QStringLiteral("select count(*) from KEYW3")).toInt(), 3);
    // No "<None>" and no empty name became a keyword.
    EXPECT_EQ(Scalar(ItemBankFile(botany), QStringLiteral("select count(*) from KEYW2")).toInt(), 1);

    // Read back from the file, the set holds the added keyword under its stored number.
    ASSERT_EQ(system->LoadItemBankKeywords(), 1);
    const CKeyword* cells = system->GetItemBankKeywords()->FindByName(1, QStringLiteral("cells"));
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->index, StoredKeyword(1, QStringLiteral("Cells")));
}

TEST_F(KeywordMergeTest, AFailedWriteIsReportedAndLeavesNoUnstoredKeywordInTheSet) {
    RefuseInserts(QStringLiteral("KEYW1"));
    fakes.prompt.AllowOkBoxes();
    EXPECT_NE(system->MergeKeywordsIntoItemBank(Bank(botany), Names(QStringLiteral("Cells"), {})), 1);
    EXPECT_EQ(LastBox(), QStringLiteral("Error update keyword to item bank database."));
    EXPECT_EQ(system->GetItemBankKeywords()->FindByName(1, QStringLiteral("Cells")), nullptr);
}

TEST_F(KeywordMergeTest, ACopyIsStoredOnceWithTheNumbersOfItsNewItemBank) {
    auto copy = Copy(QStringLiteral("Nucleus"));
    ASSERT_EQ(
        system->AddQuestionCopy(Bank(botany), *copy, Names(QStringLiteral("Cells"), QStringLiteral("Hard"))),
        1);
    EXPECT_EQ(StoredQuestions(), 1);
    const std::array<int, 3> expected{StoredKeyword(1, QStringLiteral("Cells")), 0, 2};
    EXPECT_EQ(StoredKeywordsOf(*copy), expected);
}

TEST_F(KeywordMergeTest, ACopyWhoseKeywordsCannotBeMergedIsNotStored) {
    RefuseInserts(QStringLiteral("KEYW1"));
    fakes.prompt.AllowOkBoxes();
    auto copy = Copy(QStringLiteral("Nucleus"));
    EXPECT_NE(system->AddQuestionCopy(Bank(botany), *copy, Names(QStringLiteral("Cells"), {})), 1);
    EXPECT_EQ(StoredQuestions(), 0);
    EXPECT_EQ(LastBox(), QStringLiteral("Error marking the keyword for the target question \"Nucleus\"."));
}

// A question stored with the numbers of the item bank it came from gets those of its own.
TEST_F(KeywordMergeTest, AStoredQuestionIsRewrittenWithItsItemBanksNumbers) {
    using Operation = int (CBankSystem::*)(CItemBank*, CQuestion&, const QStringList&);
    const struct {
        const char* name;
        Operation operation;
    } cases[] = {{"remap", &CBankSystem::RemapQuestionKeywords},
                 {"copy", &CBankSystem::CopyQuestionKeywords}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto question = Copy(QStringLiteral("Stoma %1").arg(QString::fromLatin1(c.name)));
        ASSERT_EQ(system->OpenItemBank(Bank(botany), false), 1);
        ASSERT_EQ(Bank(botany)->GetDatabase()->AddQuestion(*question, false), 1);

        ASSERT_EQ(((*system).*c.operation)(Bank(botany), *question,
                                           Names(QStringLiteral("Cells"), QStringLiteral("Hard"))),
                  1);
        const std::array<int, 3> expected{StoredKeyword(1, QStringLiteral("Cells")), 0, 2};
        EXPECT_EQ(StoredKeywordsOf(*question), expected);
    }
    // The second operation found "Cells" stored by the first and added it no more.
    EXPECT_EQ(Scalar(ItemBankFile(botany), QStringLiteral("select count(*) from KEYW1")).toInt(), 2);
}

TEST_F(KeywordMergeTest, TheNamesOfAQuestionComeFromItsOwnItemBank) {
    ASSERT_EQ(system->OpenItemBank(Bank(biology), false), 1);
    ASSERT_EQ(system->LoadItemBankKeywords(), 1);
    CQuestion question(1);
    question.SetKeywordIndex(1, 1);
    question.SetKeywordIndex(3, 1);
    const QStringList names = system->QuestionKeywordNames(question);
    ASSERT_EQ(names.size(), 8);
    EXPECT_EQ(names[0], QStringLiteral("Cells"));
    EXPECT_EQ(names[1], kNoneKeywordText);
    EXPECT_EQ(names[2], QStringLiteral("Hard"));
}

} // namespace
