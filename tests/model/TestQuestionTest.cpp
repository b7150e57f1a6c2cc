/*
 * Exercises CTestQuestion, one entry of a test, across versions 0 to 25. Its stored order string
 * has one ';'-separated token per version, and applying a token reorders a CQuestion's texts,
 * answer, frequencies or response map. Versions outside the range are ignored or give fixed
 * values. It also covers initialising an entry from a question or an instruction, access checks,
 * and the error texts for refused orders. Two more areas are fetching through IBankSystem and
 * owning attached records.
 */
#include "model/TestQuestion.h"

#include "model/AnswerLetterSet.h"
#include "model/BankSystemServices.h"
#include "model/Instruction.h"
#include "model/Question.h"
#include "tests/support/FakeServices.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

AnswerLetterSet Letters(const char* text) {
    return ParseAnswerLetterSet(QString::fromLatin1(text));
}

// A question with `count` choices (or responses) named "c0", "c1", ...
std::unique_ptr<CQuestion> MakeQuestion(int type, int count) {
    auto question = std::make_unique<CQuestion>(type);
    question->SetChoiceCount(count);
    for (int i = 0; i < count; ++i)
        question->AnswersList() << QStringLiteral("c%1").arg(i);
    return question;
}

// Builds an entry from the question with InitFromQuestion's flag set to true.
std::unique_ptr<CTestQuestion> EntryFor(const CQuestion& question) {
    auto entry = std::make_unique<CTestQuestion>();
    entry->InitFromQuestion(question, true);
    return entry;
}

// GetVersionOrder returns the version's non-empty token and "" when a version within range has
// none. Outside 0..25 it returns a single 0xFF character, and -1 reads version 0. With true,
// AppendVersionOrder starts over with the text exactly as given; with false it appends the text
// and a ';'. So "ABCD" then "CADB" yields "ABCDCADB;".
TEST(TestQuestionTest, VersionOrderTextForm) {
    auto question = MakeQuestion(kMultipleChoiceType, 4);
    auto entry = EntryFor(*question);
    entry->SetAnswerOrders("ABCD;CADB;");
    EXPECT_EQ(entry->GetVersionOrder(0), "ABCD");
    EXPECT_EQ(entry->GetVersionOrder(1), "CADB");
    EXPECT_EQ(entry->GetVersionOrder(2), "");
    EXPECT_EQ(entry->GetVersionOrder(25), "");
    EXPECT_EQ(entry->GetVersionOrder(26), QString(QChar(0xFF)));
    EXPECT_EQ(entry->GetVersionOrder(-2), QString(QChar(0xFF)));
    EXPECT_EQ(entry->GetVersionOrder(-1), "ABCD");
    entry->SetAnswerOrders(";;ABCD;;CADB");
    EXPECT_EQ(entry->GetVersionOrder(1), "CADB"); // empty tokens are skipped

    entry->AppendVersionOrder("ABCD", true);
    entry->AppendVersionOrder("CADB", false);
    EXPECT_EQ(entry->GetAnswerOrders(), "ABCDCADB;");
    entry->AppendVersionOrder("ABCD;", true);
    entry->AppendVersionOrder("CADB", false);
    EXPECT_EQ(entry->GetAnswerOrders(), "ABCD;CADB;");

    CTestQuestion trueFalse;
    trueFalse.SetType(kTrueFalseType);
    trueFalse.SetChoiceCount(2);
    // A true/false entry with nothing stored gives "" for -1.
    EXPECT_EQ(trueFalse.GetVersionOrder(-1), "");
    trueFalse.SetAnswerOrders("AB;");
    trueFalse.ClearVersionOrders();
    EXPECT_EQ(trueFalse.GetAnswerOrders(), "AB;"); // only Multiple-Choice and Matching forget
    entry->ClearVersionOrders();
    EXPECT_TRUE(entry->GetAnswerOrders().isEmpty());
}

// SetVersionPosition treats -1 as version 0 and ignores 26 and -2, while GetVersionPosition
// returns -1 for both -1 and 26. SetVersionAnswerAt takes the answer first and the version second,
// and at -1 it overrides the base answer of 4 with 8. SetVersionAnswer ignores -1 and 26.
TEST(TestQuestionTest, VersionPositionsAndAnswersAtTheEdges) {
    CTestQuestion entry;
    entry.SetVersionPosition(-1, 5);
    EXPECT_EQ(entry.GetVersionPosition(0), 5);
    entry.SetVersionPosition(25, 7);
    EXPECT_EQ(entry.GetVersionPosition(25), 7);
    entry.SetVersionPosition(26, 9);
    entry.SetVersionPosition(-2, 9);
    EXPECT_EQ(entry.GetVersionPosition(26), -1);
    EXPECT_EQ(entry.GetVersionPosition(-1), -1);
    for (int v = 1; v < 25; ++v)
        EXPECT_EQ(entry.GetVersionPosition(v), 0);

    entry.SetBaseAnswer(4);
    entry.SetVersionAnswerAt(2, 3);
    entry.SetVersionAnswerAt(8, -1);
    entry.SetVersionAnswer(-1, 99); // only versions 0..25
    entry.SetVersionAnswer(26, 99);
    EXPECT_EQ(entry.GetVersionAnswer(-1), 8);
    EXPECT_EQ(entry.GetVersionAnswer(3), 2);
    EXPECT_EQ(entry.GetVersionAnswer(26), 0);
}

// ResetPositions(3) and ResetAnswers(3) copy version 0 into versions 1 and 2 and clear version 3
// onward to 0. Row 1 takes its base position 2 and its base answer B the same way.
TEST(TestQuestionTest, ResetKeepsVersionsBelowTheCount) {
    auto question = MakeQuestion(kMatchingType, 3);
    question->SetPairCount(3);
    auto entry = EntryFor(*question);
    entry->SetBaseAnswer(Letters("B"));
    entry->SetVersionPosition(0, 4);
    for (int v = 1; v < 26; ++v) {
        entry->SetVersionPosition(v, 9);
        entry->SetVersionAnswer(v, 9);
        entry->Rows().rowPositions[1][v] = 9;
        entry->Rows().rowAnswers[1][v] = 9;
    }
    entry->ResetPositions(3);
    entry->ResetAnswers(3);
    EXPECT_EQ(entry->GetVersionPosition(1), 4);
    EXPECT_EQ(entry->GetVersionPosition(2), 4);
    EXPECT_EQ(entry->GetVersionPosition(3), 0);
    EXPECT_EQ(entry->GetVersionAnswer(2), static_cast<int>(Letters("B")));
    EXPECT_EQ(entry->GetVersionAnswer(3), 0);
    EXPECT_EQ(entry->Rows().rowPositions[1][2], 2);
    EXPECT_EQ(entry->Rows().rowPositions[1][3], 0);
    EXPECT_EQ(entry->Rows().rowAnswers[1][2], static_cast<int>(Letters("B")));
    EXPECT_EQ(entry->Rows().rowAnswers[1][25], 0);
}

// The question has 5 responses, of which 4 are paired, so the entry gets number count 4 and 5
// rows. Row r starts at position r + 1 with letter r, so row 4 is at 5 with E. isPair marks only
// the first 4 rows.
TEST(TestQuestionTest, InitFromQuestionAndFromInstruction) {
    testing_support::FakeServices fakes;
    // A fixed clock makes the date InitFromInstruction stamps predictable.
    fakes.clock.SetNow(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    auto question = MakeQuestion(kMatchingType, 5);
    question->SetPairCount(4);
    question->SetName("Rivers");
    question->SetItemBankIndex(2);
    question->SetObjectiveIndex(3);
    question->SetQuestionIndex(4);
    question->SetExtraField(4, 1);
    question->SetKeepQuestionOrder(true);
    question->SetPoints(2.0f);
    question->Statistics().allPbc = 0.4f;
    auto entry = EntryFor(*question);
    EXPECT_EQ(entry->GetItemBankId(), 2);
    EXPECT_EQ(entry->GetObjectiveId(), 3);
    EXPECT_EQ(entry->GetQuestionIndex(), 4);
    EXPECT_EQ(entry->GetExtraWord4(), 1);
    EXPECT_TRUE(entry->IsKeepOrder());
    EXPECT_FLOAT_EQ(entry->GetAllPbc(), 0.4f);
    EXPECT_EQ(entry->GetNumberCount(), 4);
    EXPECT_EQ(entry->GetTypeCode(), "MT");
    EXPECT_EQ(entry->Rows().rowCount, 5u);
    EXPECT_EQ(entry->Rows().rowPositions[4][0], 5);
    EXPECT_EQ(entry->Rows().rowAnswers[4][0], static_cast<int>(Letters("E")));
    EXPECT_EQ(entry->Rows().isPair[3], 1);
    EXPECT_EQ(entry->Rows().isPair[4], 0);

    CInstruction instruction;
    instruction.SetName("Read first");
    instruction.SetId(17);
    instruction.SetPrimaryUserId(3);
    instruction.SetSecondaryUserId(2, 8);
    instruction.SetPublicUse(1);
    CTestQuestion fromInstruction;
    // An instruction's id becomes the question index, its user and public settings carry over, and
    // its number count is 0.
    fromInstruction.InitFromInstruction(instruction);
    EXPECT_EQ(fromInstruction.GetType(), kInstructionType);
    EXPECT_EQ(fromInstruction.GetQuestionIndex(), 17);
    EXPECT_EQ(fromInstruction.GetDateModified(), "01/02/24 03:04:05");
    EXPECT_EQ(fromInstruction.GetSecondaryUserId(2), 8);
    EXPECT_TRUE(fromInstruction.IsPublic());
    EXPECT_EQ(fromInstruction.GetNumberCount(), 0);

    // CopyFrom copies the name and the per-row tables.
    CTestQuestion copy;
    copy.CopyFrom(*entry);
    EXPECT_EQ(copy.GetName(), "Rivers");
    EXPECT_EQ(copy.Rows().rowAnswers[4][0], static_cast<int>(Letters("E")));
    EXPECT_EQ(copy.Rows().isPair[4], 0);
}

// Access is granted to the primary user, to a secondary user, or to anyone once the entry is
// public. The import bank name shows until a current bank name is set. Keyword text is kept for
// slot 8 but not for 9 or 0. Each restore setter replaces the one disposition, and setting
// keep-existing to false leaves none.
TEST(TestQuestionTest, AccessAndNames) {
    CTestQuestion entry;
    entry.SetPrimaryUserId(4);
    entry.SetSecondaryUserId5(9);
    EXPECT_TRUE(entry.UserHasAccess(4));
    EXPECT_TRUE(entry.UserHasAccess(9));
    EXPECT_FALSE(entry.UserHasAccess(5));
    entry.SetPublic(1);
    EXPECT_TRUE(entry.UserHasAccess(5));

    entry.SetImportItemBankName("Imported");
    EXPECT_EQ(entry.GetItemBankName(), "Imported");
    entry.SetItemBankName("Current");
    EXPECT_EQ(entry.GetItemBankName(), "Current");
    entry.SetKeywordText(8, "k8");
    entry.SetKeywordText(9, "k9");
    EXPECT_EQ(entry.GetKeywordText(8), "k8");
    EXPECT_EQ(entry.GetKeywordText(9), "");
    EXPECT_EQ(entry.GetKeywordText(0), "");

    entry.SetRestoreAsNew(true);
    EXPECT_TRUE(entry.IsRestoreAsNew());
    entry.SetRestoreReplace(true);
    EXPECT_EQ(entry.GetRestoreDisposition(), CTestQuestion::kRestoreReplace);
    entry.SetRestoreKeepExisting(false);
    EXPECT_TRUE(entry.IsRestoreNone());
}

// Order CADB puts the old choices C, A, D, B into slots 0..3, and the frequencies move with them.
// So current[0] becomes the old current[2], which is 12, and overall[1] becomes the old
// overall[0], which is 20. The answer becomes the stored version-1 answer B.
TEST(TestQuestionTest, ApplyMultipleChoiceOrderMovesTextsAnswerAndFrequencies) {
    auto question = MakeQuestion(kMultipleChoiceType, 4);
    question->SetAnswer(Letters("A"));
    for (int k = 0; k < 4; ++k) {
        question->LetterFrequencies().current[k] = 10 + k;
        question->LetterFrequencies().overall[k] = 20 + k;
    }
    auto entry = EntryFor(*question);
    entry->SetAnswerOrders("ABCD;CADB;");
    entry->SetVersionAnswer(1, Letters("B")); // A shows in position B
    EXPECT_EQ(entry->ApplyVersionOrder(1, *question), 1);
    EXPECT_EQ(question->AnswersList(), QStringList({"c2", "c0", "c3", "c1"}));
    EXPECT_EQ(question->GetAnswer(), static_cast<int>(Letters("B")));
    EXPECT_EQ(question->LetterFrequencies().current[0], 12);
    EXPECT_EQ(question->LetterFrequencies().overall[1], 20);
    EXPECT_EQ(question->LetterFrequencies().current[3], 11);
}

// The response texts follow CAB. The response map records, row by row, the letter that answers it:
// B, C, A becomes {1, 2, 0}. With no order stored, the call returns 0 and leaves the texts as they
// were.
TEST(TestQuestionTest, ApplyMatchingOrderBuildsTheResponseMap) {
    auto question = MakeQuestion(kMatchingType, 3);
    question->SetPairCount(3);
    auto entry = EntryFor(*question);
    entry->SetAnswerOrders("BCA;CAB;");
    // Version B shows C, A, B: row 0 (response A) is answered by B, row 1 by C, row 2 by A.
    entry->Rows().rowAnswers[0][1] = Letters("B");
    entry->Rows().rowAnswers[1][1] = Letters("C");
    entry->Rows().rowAnswers[2][1] = Letters("A");
    EXPECT_EQ(entry->ApplyVersionOrder(1, *question), 1);
    EXPECT_EQ(question->AnswersList(), QStringList({"c2", "c0", "c1"}));
    ASSERT_NE(question->GetResponseOrder(), nullptr);
    EXPECT_EQ(*question->GetResponseOrder(), (std::vector<std::uint32_t>{1, 2, 0}));

    auto unscrambled = MakeQuestion(kMatchingType, 3);
    entry->SetAnswerOrders("");
    EXPECT_EQ(entry->ApplyVersionOrder(1, *unscrambled), 0);
    EXPECT_EQ(unscrambled->AnswersList(), QStringList({"c0", "c1", "c2"}));
}

// A refused arrangement leaves every part of the question as it was.
void ExpectUntouched(const CQuestion& question, int count) {
    QStringList original;
    for (int i = 0; i < count; ++i)
        original << QStringLiteral("c%1").arg(i);
    EXPECT_EQ(question.AnswersList(), original);
    EXPECT_EQ(question.GetAnswer(), static_cast<int>(Letters("A")));
    EXPECT_EQ(question.LetterFrequencies().current[0], 5);
    EXPECT_EQ(question.GetResponseOrder(), nullptr);
}

// An empty order string or version 26 gives kReorderFailed. A choice count other than the entry's
// 4, a letter outside A..D, or a repeated letter gives kChoicesChanged. For Matching, a response
// count other than 4 or rows without answers gives kResponsesChanged. In every case the question
// must come out unchanged.
TEST(TestQuestionTest, RefusedOrdersLeaveTheQuestionAsItWas) {
    struct Case {
        int type;
        int questionChoices; // choices the question has now
        const char* orders;
        int version;
        int expected;
    };
    const Case cases[] = {
        {kMultipleChoiceType, 4, "", 1, CTestQuestion::kReorderFailed}, // nothing stored
        {kMultipleChoiceType, 5, "ABCD;CADB;", 1, CTestQuestion::kChoicesChanged},
        {kMultipleChoiceType, 4, "ABCD;CAZB;", 1, CTestQuestion::kChoicesChanged}, // no choice Z
        {kMultipleChoiceType, 4, "ABCD;CAAB;", 1, CTestQuestion::kChoicesChanged}, // A twice
        {kMultipleChoiceType, 4, "ABCD;CADB;", 26, CTestQuestion::kReorderFailed},
        {kMatchingType, 3, "ABCD;CADB;", 1, CTestQuestion::kResponsesChanged},
        {kMatchingType, 4, "ABCD;CADB;", 1, CTestQuestion::kResponsesChanged}, // rows unanswered
    };
    for (const Case& c : cases) {
        auto question = MakeQuestion(c.type, c.questionChoices);
        question->SetAnswer(Letters("A"));
        question->LetterFrequencies().current[0] = 5;
        CTestQuestion entry;
        entry.SetType(c.type);
        entry.SetChoiceCount(4);
        entry.SetAnswerOrders(c.orders);
        entry.SetVersionAnswer(1, Letters("D"));
        EXPECT_EQ(entry.ApplyVersionOrder(c.version, *question), c.expected) << c.orders << " " << c.type;
        ExpectUntouched(*question, c.questionChoices);
    }

    auto trueFalse = MakeQuestion(kTrueFalseType, 2);
    auto entry = EntryFor(*trueFalse);
    // A true/false entry returns 0 and reorders nothing.
    EXPECT_EQ(entry->ApplyVersionOrder(0, *trueFalse), 0);
    CTestQuestion none;
    none.SetType(kMultipleChoiceType);
    EXPECT_EQ(none.ApplyVersionOrder(0, *trueFalse), 1); // no choices: nothing to do
}

// Each ExpectOk allows one OK box. Codes 7021, 7020 and 7022 each show their text and return the
// code, while code 1 returns without a box. OrderErrorText gives "" for a code it does not know.
TEST(TestQuestionTest, OrderErrorsShowTheirTextInAnOkBox) {
    testing_support::FakeServices fakes;
    fakes.prompt.ExpectOk();
    EXPECT_EQ(CTestQuestion::ShowOrderError(7021), 7021);
    fakes.prompt.ExpectOk();
    CTestQuestion::ShowOrderError(7020);
    fakes.prompt.ExpectOk();
    CTestQuestion::ShowOrderError(7022);
    EXPECT_EQ(CTestQuestion::ShowOrderError(1), 1); // no box
    ASSERT_EQ(fakes.prompt.Texts().size(), 3);
    EXPECT_EQ(fakes.prompt.Texts()[0],
              "The test question is invalid because the number of choices has been changed.\n"
              "The answer scramble order for this test question is corrupted.");
    EXPECT_EQ(fakes.prompt.Texts()[1],
              "The test question is invalid because the number of responses has been changed.\n"
              "The scramble order for this test question is corrupted.");
    EXPECT_EQ(fakes.prompt.Texts()[2], "Error reordering the test question answer. (Internal Logic Error)");
    EXPECT_EQ(CTestQuestion::OrderErrorText(7023), "");
}

// Records the arguments of the fetch and returns the chosen status. Either criteria getter aborts,
// so any call to them ends the test run.
class RecordingBankSystem final : public IBankSystem {
public:
    int FetchItemBankQuestion(CTestQuestion* entry, CQuestion& question, int readFlag,
                              int openFlag) override {
        fetchedEntry = entry;
        ids = {question.GetItemBankIndex(), question.GetObjectiveIndex(), question.GetQuestionIndex()};
        flags = {readFlag, openFlag};
        return status;
    }
    CTest* GetCurrentTest() override { return nullptr; }
    CSelectionCriteria& GetItemBankViewCriteria() override { std::abort(); }
    CSelectionCriteria& GetQuestionViewCriteria() override { std::abort(); }

    int status = 1;
    CTestQuestion* fetchedEntry = nullptr;
    std::array<int, 3> ids{};
    std::array<int, 2> flags{};
};

// LoadReferencedQuestion passes the entry itself and the question carrying the entry's three ids,
// with read flag 1 and open flag 0. It returns the system's status unchanged.
TEST(TestQuestionTest, LoadReferencedQuestionAsksTheDataSystem) {
    RecordingBankSystem system;
    system.status = IBankSystem::kQuestionNotRead;
    CTestQuestion entry;
    entry.SetItemBankId(5);
    entry.SetObjectiveId(6);
    entry.SetQuestionIndex(7);
    CQuestion question(kFillInType);
    EXPECT_EQ(LoadReferencedQuestion(system, entry, question), IBankSystem::kQuestionNotRead);
    EXPECT_EQ(system.fetchedEntry, &entry);
    EXPECT_EQ(system.ids, (std::array<int, 3>{5, 6, 7}));
    EXPECT_EQ(system.flags, (std::array<int, 2>{1, 0}));
}

// The entry owns what is attached to it. TakeInstruction hands ownership back and leaves null, and
// ReleaseQuestion empties the question slot.
TEST(TestQuestionTest, AttachedRecordsAreOwned) {
    CTestQuestion entry;
    entry.SetQuestion(std::make_unique<CQuestion>(kTrueFalseType));
    entry.SetInstruction(std::make_unique<CInstruction>());
    EXPECT_NE(entry.GetQuestion(), nullptr);
    std::unique_ptr<CInstruction> taken = entry.TakeInstruction();
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(entry.GetInstruction(), nullptr);
    entry.ReleaseQuestion();
    EXPECT_EQ(entry.GetQuestion(), nullptr);
    entry.SetInstruction(std::make_unique<CInstruction>()); // deleted with the entry
}

} // namespace
