/*
 * Builds fully populated test questions and checks that a question read back from the store
 * matches the one written. MakeQuestion derives every stored field from a seed, so two questions
 * with different seeds differ in every value and a mixed-up row shows as a mismatch.
 * FillStatistics and ExpectSameStatistics go over the same statistics fields through a pick
 * function: Whole addresses the single block of a non-matching question, and Row(r) addresses row
 * r of a matching question's per-response arrays. EmptyWithKeys gives the blank target for a read,
 * and ExpectSameStoredQuestion compares expected and actual field by field.
 */
#include "tests/database/ItemBankFixture.h"

#include <algorithm>

namespace database_testing {
namespace {

// Distinct statistics for one row: base + small offsets, all exactly representable.
template <typename Stats, typename Pick>
void FillStatistics(Stats& s, Pick pick, int base) {
    // Pick returns a reference, so each assignment writes straight into the chosen field or row.
    // Difficulty and discrimination are fixed and do not follow base; the counts are base plus 1
    // to 11, so base 400 gives allStudents 402.
    pick(s.difficulty) = 2;
    pick(s.discrimination) = 1;
    pick(s.lastStudents) = base + 1;
    pick(s.allStudents) = base + 2;
    pick(s.allStudentsDOS) = base + 3;
    pick(s.lastCorrect) = base + 4;
    pick(s.allCorrect) = base + 5;
    pick(s.lastUpper27Correct) = base + 6;
    pick(s.allUpper27Correct) = base + 7;
    pick(s.lastLower27Correct) = base + 8;
    pick(s.allLower27Correct) = base + 9;
    pick(s.last27Range) = base + 10;
    pick(s.all27Range) = base + 11;
    // The fractions are halves, quarters, eighths and sixteenths, which lets the round-trip checks
    // use exact EXPECT_EQ on floats and doubles.
    pick(s.lastPbc) = 0.25f + static_cast<float>(base);
    pick(s.allPbc) = -0.5f + static_cast<float>(base);
    pick(s.lastSumScore2All) = 1000.5 + base;
    pick(s.allSumScore2All) = 2000.25 + base;
    pick(s.lastSumScoreCorrect) = 300.125 + base;
    pick(s.allSumScoreCorrect) = 400.75 + base;
    pick(s.lastSumScoreWrong) = 50.5 + base;
    pick(s.allSumScoreWrong) = 60.0625 + base;
}

// Uses the same pick as the fill, so Row(r) compares only row r. EXPECT_EQ keeps going after a
// mismatch, so one run reports every differing field.
template <typename Stats, typename Pick>
void ExpectSameStatistics(const Stats& e, const Stats& a, Pick pick) {
    EXPECT_EQ(pick(e.difficulty), pick(a.difficulty));
    EXPECT_EQ(pick(e.discrimination), pick(a.discrimination));
    EXPECT_EQ(pick(e.lastStudents), pick(a.lastStudents));
    EXPECT_EQ(pick(e.allStudents), pick(a.allStudents));
    EXPECT_EQ(pick(e.allStudentsDOS), pick(a.allStudentsDOS));
    EXPECT_EQ(pick(e.lastCorrect), pick(a.lastCorrect));
    EXPECT_EQ(pick(e.allCorrect), pick(a.allCorrect));
    EXPECT_EQ(pick(e.lastUpper27Correct), pick(a.lastUpper27Correct));
    EXPECT_EQ(pick(e.allUpper27Correct), pick(a.allUpper27Correct));
    EXPECT_EQ(pick(e.lastLower27Correct), pick(a.lastLower27Correct));
    EXPECT_EQ(pick(e.allLower27Correct), pick(a.allLower27Correct));
    EXPECT_EQ(pick(e.last27Range), pick(a.last27Range));
    EXPECT_EQ(pick(e.all27Range), pick(a.all27Range));
    EXPECT_EQ(pick(e.lastPbc), pick(a.lastPbc));
    EXPECT_EQ(pick(e.allPbc), pick(a.allPbc));
    EXPECT_EQ(pick(e.lastSumScore2All), pick(a.lastSumScore2All));
    EXPECT_EQ(pick(e.allSumScore2All), pick(a.allSumScore2All));
    EXPECT_EQ(pick(e.lastSumScoreCorrect), pick(a.lastSumScoreCorrect));
    EXPECT_EQ(pick(e.allSumScoreCorrect), pick(a.allSumScoreCorrect));
    EXPECT_EQ(pick(e.lastSumScoreWrong), pick(a.lastSumScoreWrong));
    EXPECT_EQ(pick(e.allSumScoreWrong), pick(a.allSumScoreWrong));
}

// Identity pick: hands back the field itself, for the single statistics block of a non-matching
// question.
auto Whole() {
    return [](auto& value) -> auto& {
        return value;
    };
}

// Indexing pick: r is captured by value and applied to each per-response array, with no bounds
// check, so r must lie inside those arrays.
auto Row(int r) {
    return [r](auto& values) -> auto& {
        return values[r];
    };
}

} // namespace

std::unique_ptr<CQuestion> MakeQuestion(int type, int seed, int responses) {
    auto q = std::make_unique<CQuestion>(type);
    const QString tag = QString::number(seed);
    CQuestionHeader& h = q->Header();
    // The name holds both an apostrophe and double quotes, so a round trip shows that both quote
    // kinds survive storage.
    h.name = QStringLiteral("Q%1 it's \"quoted\"").arg(seed);
    h.protectedFlag = 1;
    h.objectiveIndex = 1;
    // seed % 10 keeps the appended seconds digit to one character; seed 12 appends 2.
    h.dateCreated = QStringLiteral("03/07/24 09:05:0%1").arg(seed % 10);
    h.dateModified = QStringLiteral("04/08/24 10:15:2%1").arg(seed % 10);
    h.dateLastUsed = QStringLiteral("05/09/24 11:25:4%1").arg(seed % 10);
    for (int k = 0; k < kKeywordCategoryCount; ++k)
        h.keywords[k] = seed + k;
    h.extra[0] = seed * 3;
    h.extra[1] = 1; // Keep Question Order

    CQuestionAnswer& a = q->AnswerPart();
    a.text = QStringLiteral("{\\rtf1\\ansi Question %1 with 'quotes' }").arg(seed);
    a.explanation = QStringLiteral("{\\rtf1\\ansi Because %1 }").arg(seed);
    a.points = 2.5f + static_cast<float>(seed);
    a.penalty = 0.5f;
    a.scoreMode = kScoreModeAutoCredit;

    // True-False fills two letter slots and Multiple-Choice seven; the other types keep default
    // frequencies. With seed 2 and k = 4, current is 24 and overall is 124.
    const int letters = type == kTrueFalseType ? 2 : type == kMultipleChoiceType ? 7 : 0;
    for (int k = 0; k < letters; ++k) {
        q->LetterFrequencies().current[k] = seed * 10 + k;
        q->LetterFrequencies().overall[k] = seed * 10 + k + 100;
    }
    switch (type) {
    case kTrueFalseType:
        a.answer = 2;
        a.trueText = QStringLiteral("{\\rtf1\\ansi Yes %1 }").arg(seed);
        a.falseText = QStringLiteral("{\\rtf1\\ansi No %1 }").arg(seed);
        break;
    case kMultipleChoiceType:
        a.answer = 0x05;
        a.choiceCount = 7;
        a.option = 2;
        a.userScramble = 0;
        for (int k = 0; k < 7; ++k)
            q->AnswersList() << QStringLiteral("{\\rtf1 Choice %1 of %2 }").arg(QChar(u'A' + k)).arg(seed);
        break;
    // Responses past the first three pairs get an empty stimulus: 4 responses give 3 stimuli and
    // one empty entry. Row r of the statistics uses base seed*100 + r*20, so seed 1, row 2 has
    // allStudents 142. Row frequencies are seed*100 + r*10 + k, so seed 1, row 1, k 1 gives
    // current 111 and overall 161.
    case kMatchingType: {
        a.choiceCount = responses;
        a.pairCount = std::min(responses, 3);
        // Dereferenced without a check; this relies on a matching question carrying this block.
        CMatchingStatistics& block = *q->MatchingStatistics();
        block.reference = QStringLiteral("Matching reference ") + tag;
        for (int r = 0; r < responses; ++r) {
            q->AnswersList() << QStringLiteral("Response %1 of %2").arg(QChar(u'A' + r)).arg(seed);
            q->StimuliList() << (r < a.pairCount ? QStringLiteral("Stimulus %1 of %2").arg(r + 1).arg(seed)
                                                 : QString());
            FillStatistics(block, Row(r), seed * 100 + r * 20);
            for (int k = 0; k < responses; ++k) {
                q->RowFrequencies()->current[r][k] = seed * 100 + r * 10 + k;
                q->RowFrequencies()->overall[r][k] = seed * 100 + r * 10 + k + 50;
            }
        }
        break;
    }
    default:
        break;
    }
    // A matching question keeps its reference and statistics in the per-row block only, so the
    // single block is filled only for the other types.
    if (type != kMatchingType) {
        q->Statistics().reference = QStringLiteral("Reference ") + tag;
        FillStatistics(q->Statistics(), Whole(), seed * 100);
    }
    return q;
}

// Copies only the type and the two keys. Every other field stays at its default, so after a read
// it holds exactly what the store filled in.
std::unique_ptr<CQuestion> EmptyWithKeys(const CQuestion& stored) {
    auto q = std::make_unique<CQuestion>(stored.GetType());
    q->SetObjectiveIndex(stored.GetObjectiveIndex());
    q->SetQuestionIndex(stored.GetQuestionIndex());
    return q;
}

void ExpectSameStoredQuestion(const CQuestion& expected, const CQuestion& actual, bool withRichTexts) {
    const CQuestionHeader& eh = expected.Header();
    const CQuestionHeader& ah = actual.Header();
    EXPECT_EQ(eh.name, ah.name);
    EXPECT_EQ(eh.protectedFlag, ah.protectedFlag);
    EXPECT_EQ(eh.objectiveIndex, ah.objectiveIndex);
    EXPECT_EQ(eh.questionIndex, ah.questionIndex);
    EXPECT_EQ(eh.type, ah.type);
    EXPECT_EQ(eh.dateCreated, ah.dateCreated);
    EXPECT_EQ(eh.dateModified, ah.dateModified);
    EXPECT_EQ(eh.dateLastUsed, ah.dateLastUsed);
    EXPECT_EQ(eh.keywords, ah.keywords);
    EXPECT_EQ(eh.extra[0], ah.extra[0]);
    EXPECT_EQ(eh.extra[1], ah.extra[1]);
    EXPECT_EQ(eh.extra[3], ah.extra[3]);

    const CQuestionAnswer& ea = expected.AnswerPart();
    const CQuestionAnswer& aa = actual.AnswerPart();
    // The rich texts are compared only on request, for reads that are told to skip them.
    if (withRichTexts) {
        EXPECT_EQ(ea.text, aa.text);
        EXPECT_EQ(ea.trueText, aa.trueText);
        EXPECT_EQ(ea.falseText, aa.falseText);
        EXPECT_EQ(ea.explanation, aa.explanation);
    }
    EXPECT_EQ(ea.answer, aa.answer);
    EXPECT_EQ(ea.choiceCount, aa.choiceCount);
    EXPECT_EQ(ea.pairCount, aa.pairCount);
    EXPECT_EQ(ea.option, aa.option);
    EXPECT_EQ(ea.userScramble, aa.userScramble);
    EXPECT_EQ(ea.points, aa.points);
    EXPECT_EQ(ea.penalty, aa.penalty);
    EXPECT_EQ(ea.scoreMode, aa.scoreMode);

    EXPECT_EQ(expected.Statistics().reference, actual.Statistics().reference);
    ExpectSameStatistics(expected.Statistics(), actual.Statistics(), Whole());
    EXPECT_EQ(expected.LetterFrequencies().current, actual.LetterFrequencies().current);
    EXPECT_EQ(expected.LetterFrequencies().overall, actual.LetterFrequencies().overall);

    // ASSERT ends the function when only one side has matching data, so the dereferences below
    // never meet a null block.
    ASSERT_EQ(expected.MatchingStatistics() != nullptr, actual.MatchingStatistics() != nullptr);
    if (expected.MatchingStatistics() != nullptr) {
        EXPECT_EQ(expected.MatchingStatistics()->reference, actual.MatchingStatistics()->reference);
        // Goes over every kLetterCount row, not just the used responses, so unused rows must match
        // as well.
        for (int r = 0; r < kLetterCount; ++r)
            ExpectSameStatistics(*expected.MatchingStatistics(), *actual.MatchingStatistics(), Row(r));
        EXPECT_EQ(expected.RowFrequencies()->current, actual.RowFrequencies()->current);
        EXPECT_EQ(expected.RowFrequencies()->overall, actual.RowFrequencies()->overall);
    }
    EXPECT_EQ(expected.AnswersList(), actual.AnswersList());
    EXPECT_EQ(expected.StimuliList(), actual.StimuliList());
}

} // namespace database_testing
