/*
 * Runs version generation end to end on a five-entry test: builds the base arrangement, draws and
 * applies question orders and answer orders for four versions, and then checks each version. For
 * every entry it builds a fresh question, applies the stored order for that version and checks
 * that the correct answer still points at the right choice. FetchedQuestion labels the choices c0,
 * c1 and so on and marks A as correct, so before scrambling the correct choice is always c0.
 */
#include "model/AnswerLetterSet.h"
#include "model/Question.h"
#include "model/ScrambleEngine.h"
#include "model/Test.h"
#include "model/TestQuestion.h"
#include "model/TestQuestionList.h"
#include "model/VersionPosition.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

// Multiple-choice questions get four choices, and the matching question gets three responses.
constexpr int kChoices = 4;
constexpr int kResponses = 3;

std::unique_ptr<CQuestion> FetchedQuestion(int type, int count) {
    auto question = std::make_unique<CQuestion>(type);
    question->SetChoiceCount(count);
    // Only a matching question gets pairs, one per response.
    question->SetPairCount(type == kMatchingType ? count : 0);
    // Answer A marks the first choice, "c0", as correct.
    question->SetAnswer(static_cast<int>(ParseAnswerLetterSet("A")));
    for (int i = 0; i < count; ++i)
        question->AnswersList() << QStringLiteral("c%1").arg(i);
    return question;
}

// Draws versions of a test as the generation command does and checks that every version shown
// from the stored arrangements keeps each question with its correct answer.
TEST(VersionGenerationTest, DrawnVersionsStoreAndShowConsistently) {
    CTest test;
    const int types[] = {kMultipleChoiceType, kInstructionType, kTrueFalseType, kMultipleChoiceType,
                         kMatchingType};
    int index = 0;
    for (int type : types) {
        auto entry = std::make_unique<CTestQuestion>();
        if (type == kInstructionType) {
            entry->SetType(kInstructionType);
            // An instruction carries only its type and number, with no question behind it.
            entry->SetQuestionIndex(++index);
        } else {
            auto question = FetchedQuestion(type, type == kMatchingType ? kResponses : kChoices);
            question->SetQuestionIndex(++index);
            entry->InitFromQuestion(*question, true);
        }
        ASSERT_EQ(test.AddTestQuestion(std::move(entry), -1), 1);
    }
    // Version 0 is numbered before the per-version data is sized for four versions.
    test.GetTestQuestions().RenumberVersion(0);
    const int versions = 4;
    test.ResetVersionData(versions);

    CVersionPositionArray base;
    // The base arrangement has one entry per test entry, the instruction included, so five.
    ASSERT_EQ(test.BuildPositionEntries(base), 1);
    ASSERT_EQ(base.GetSize(), 5);
    CVersionOrderArray questionOrders;
    ASSERT_EQ(BuildQuestionVersionOrders(base, versions, &questionOrders), 1);
    ASSERT_EQ(test.ApplyQuestionOrders(questionOrders), 1);
    CVersionOrderArray answerOrders;
    // Question orders are drawn and applied before the answer orders are drawn from the same base.
    ASSERT_EQ(BuildAnswerVersionOrders(base, versions, &answerOrders, false), 1);
    ASSERT_EQ(test.ApplyAnswerOrders(answerOrders), 1);

    for (int v = 0; v < versions; ++v) {
        std::set<int> positions;
        for (int i = 0; i < test.GetTestQuestions().GetSize(); ++i) {
            CTestQuestion* entry = test.GetTestQuestion(i);
            positions.insert(entry->GetVersionPosition(v));
            if (entry->GetType() == kInstructionType) {
                // The instruction is the second entry and keeps number 2 in every version.
                EXPECT_EQ(entry->GetVersionPosition(v), 2); // instructions stay in place
                continue;
            }
            if (entry->GetType() == kTrueFalseType)
                continue;
            auto question = FetchedQuestion(entry->GetType(), entry->GetChoiceCount());
            // CheckStoredOrder must accept the stored order for this freshly built question before
            // ApplyVersionOrder rearranges it for version v.
            ASSERT_EQ(entry->CheckStoredOrder(*question), 1);
            ASSERT_EQ(entry->ApplyVersionOrder(v, *question), 1) << "version " << v << " entry " << i;
            if (entry->GetType() == kMultipleChoiceType) {
                const QString letter =
                    FormatAnswerLetterSet(static_cast<AnswerLetterSet>(question->GetAnswer()), true);
                ASSERT_EQ(letter.size(), 1);
                // The answer letter indexes the rearranged choices, with B giving 1, and that slot
                // must still hold "c0".
                EXPECT_EQ(question->AnswersList()[letter[0].unicode() - u'A'], "c0") << "version " << v;
            } else {
                // For matching, response r must map to the choice first labelled c r.
                for (int r = 0; r < kResponses; ++r)
                    EXPECT_EQ(question->AnswersList()[question->MapResponseIndex(r)],
                              QStringLiteral("c%1").arg(r))
                        << "version " << v << " row " << r;
            }
        }
        // Across one version, the five entries' positions must be exactly 1 to 5, each used once.
        EXPECT_EQ(positions, (std::set<int>{1, 2, 3, 4, 5})) << "version " << v;
    }
}

} // namespace
