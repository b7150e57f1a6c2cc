/*
 * Exercises the scramble engine that builds versions of a test. A process-wide ScrambleState holds
 * its own generator, the current seed and a table of used numbers. Seeding reads the clock first
 * and afterwards adds 60, and RandomNumber and the picker draw from that state. The builders use
 * these draws to reorder runs of questions between separators and to rearrange Multiple-Choice
 * choices and Matching responses while rewriting their answer keys. The fixture resets the shared
 * state around each test and drives a fake clock, so the same clock time reproduces the same
 * draws; check helpers confirm that keys follow the letters that moved.
 */
#include "model/ScrambleEngine.h"

#include "model/AnswerLetterSet.h"
#include "tests/support/FakeServices.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// These are the entry type codes used here; type 0 marks an instruction, which stays in place.
constexpr int kTrueFalse = 1, kMultipleChoice = 2, kMatching = 3;

class ScrambleTest : public ::testing::Test {
protected:
    // ScrambleState is shared by all tests, so it is reset on both sides of each test to keep
    // seeds and used numbers from leaking between them; the tick count starts at 1 unless a test
    // sets its own.
    void SetUp() override {
        ScrambleState().Reset();
        fakes.clock.SetTickCount(1);
    }
    void TearDown() override { ScrambleState().Reset(); }

    // The next seeding takes this clock time.
    void SeedFromClock(qint64 seconds) {
        // The reset puts the seed back to -1, which makes the next SeedRandom read this clock time
        // instead of adding 60.
        ScrambleState().Reset();
        fakes.clock.SetNow(QDateTime::fromSecsSinceEpoch(seconds));
    }

    testing_support::FakeServices fakes;
};

CVersionPosition Entry(int number, int type) {
    CVersionPosition entry;
    entry.number = number;
    entry.type = type;
    return entry;
}

// The order starts as the first letters (ABC...), the answer is a letter bitmask that may include
// kNoSeparatorFlag, and a scramble of 0 keeps the choices in place.
CVersionPosition MultipleChoice(int number, int choices, AnswerLetterSet answer, int scramble = 1) {
    CVersionPosition entry = Entry(number, kMultipleChoice);
    entry.count = choices;
    entry.order = MakeLetterSequence(choices);
    entry.answer = static_cast<std::int32_t>(answer);
    entry.scrambleChoices = scramble;
    return entry;
}

// Row r starts out answered by response r, so rowAnswers[r] is bit r; the order string is left
// empty.
CVersionPosition Matching(int number, int responses) {
    CVersionPosition entry = Entry(number, kMatching);
    entry.count = responses;
    for (int r = 0; r < responses; ++r)
        entry.rowAnswers[r] = 1 << r;
    return entry;
}

std::vector<int> Numbers(const CVersionPositionArray& arrangement) {
    std::vector<int> numbers;
    for (int k = 0; k < arrangement.GetSize(); ++k)
        numbers.push_back(arrangement.GetAt(k)->number);
    return numbers;
}

// Collects the order of one entry across all versions.
std::vector<QString> Orders(const CVersionOrderArray& versions, int entry) {
    std::vector<QString> orders;
    for (int v = 0; v < versions.GetSize(); ++v)
        orders.push_back(versions.GetAt(v)->GetAt(entry)->order);
    return orders;
}

// ---- random service -------------------------------------------------------------------------

TEST_F(ScrambleTest, GeneratorDrawsTheClassicSequence) {
    CRandomGenerator generator;
    generator.Seed(1);
    // The first five draws after seeding with 1 are fixed, and 10000 further draws must stay
    // within 0 to kMaxDraw.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (const int value : expected)
        EXPECT_EQ(generator.Next(), value);
    for (int k = 0; k < 10000; ++k) {
        const int draw = generator.Next();
        ASSERT_GE(draw, 0);
        ASSERT_LE(draw, CRandomGenerator::kMaxDraw);
    }
}

TEST_F(ScrambleTest, SeedTakesTheClockFirstThenGrowsBySixty) {
    SeedFromClock(1700000000);
    // The clock is read only at the next seeding, so until then the seed is -1.
    EXPECT_EQ(ScrambleState().GetSeed(), -1);
    SeedRandom();
    EXPECT_EQ(ScrambleState().GetSeed(), 1700000000);
    // Advancing the clock by an hour does not affect later seedings: each one adds 60 to the
    // previous seed.
    fakes.clock.Advance(3600);
    SeedRandom();
    EXPECT_EQ(ScrambleState().GetSeed(), 1700000060);
    SeedRandom();
    EXPECT_EQ(ScrambleState().GetSeed(), 1700000120);

    // Constructing a picker resets the seed to -1, so the next seeding reads the advanced clock:
    // 1700000000 + 3600.
    const CRandomPicker picker; // back to the clock
    EXPECT_EQ(ScrambleState().GetSeed(), -1);
    SeedRandom();
    EXPECT_EQ(ScrambleState().GetSeed(), 1700003600);
}

TEST_F(ScrambleTest, RandomNumberJoinsTwoDrawsReadBackwards) {
    // Seed 1 draws 41 and 18467: "14" followed by "76481" is 1476481.
    ScrambleState().Generator().Seed(1);
    // 1476481 mod 1000 is 481 and the result is one higher, 482; with a limit of 1476482 the
    // remainder is the whole number, so 1476482 comes back.
    EXPECT_EQ(RandomNumber(1000), 482);
    ScrambleState().Generator().Seed(1);
    EXPECT_EQ(RandomNumber(1476482), 1476482);

    SeedFromClock(1234567);
    SeedRandom();
    // Across limits from 1 to 30, every draw stays between 1 and n.
    for (int k = 0; k < 2000; ++k) {
        const int n = 1 + k % 30;
        const int value = RandomNumber(n);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, n);
    }
    EXPECT_EQ(RandomNumber(1), 1);
    // Zero and negative limits still give 1.
    EXPECT_EQ(RandomNumber(0), 1);
    EXPECT_EQ(RandomNumber(-5), 1);
}

TEST_F(ScrambleTest, DrawsDoNotDependOnTheRuntimeGenerator) {
    SeedFromClock(987654);
    SeedRandom();
    // The engine's generator keeps its own state, so reseeding and drawing std::rand between calls
    // must leave the 20 draws unchanged.
    std::vector<int> plain;
    for (int k = 0; k < 20; ++k)
        plain.push_back(RandomNumber(1000));

    SeedFromClock(987654);
    SeedRandom();
    std::vector<int> interleaved;
    for (int k = 0; k < 20; ++k) {
        std::srand(static_cast<unsigned>(k)); // another part of the program reseeding rand()
        (void)std::rand();
        interleaved.push_back(RandomNumber(1000));
    }
    EXPECT_EQ(plain, interleaved);
}

TEST_F(ScrambleTest, UsedNumberTable) {
    // RecordUsedNumber fills the next empty slot: 5 goes into slot 0 and 9 into slot 1.
    RecordUsedNumber(5);
    RecordUsedNumber(9);
    EXPECT_EQ(ScrambleState().GetUsedNumber(0), 5);
    EXPECT_EQ(ScrambleState().GetUsedNumber(1), 9);
    // 9 is found within the first 10 slots; 7 was never recorded.
    EXPECT_TRUE(IsUsedNumber(9, 10));
    EXPECT_FALSE(IsUsedNumber(7, 10));
    EXPECT_FALSE(IsUsedNumber(9, 1));               // only the first min(n, 100) slots count...
    EXPECT_EQ(ScrambleState().GetUsedNumber(0), 0); // ...and slot 0 was full: the table starts over

    // This fills all 100 slots with the values 1 to 100.
    for (int v = 1; v <= 100; ++v)
        RecordUsedNumber(v);
    RecordUsedNumber(101); // no free slot
    // 101 found no free slot and was dropped, so slot 99 still holds 100.
    EXPECT_EQ(ScrambleState().GetUsedNumber(99), 100);
    // Slot 0 is full again, so this lookup also starts the table over and empties slot 0.
    EXPECT_FALSE(IsUsedNumber(101, 500));
    EXPECT_EQ(ScrambleState().GetUsedNumber(0), 0);
    ClearUsedNumbers();
    // With n of 0 no slot is searched, so even 0 is not found.
    EXPECT_FALSE(IsUsedNumber(0, 0));
}

TEST_F(ScrambleTest, PickerDrawsDistinctNumbersUntilAllAreUsed) {
    SeedFromClock(1600000000);
    CRandomPicker picker;
    SeedRandom();
    ClearUsedNumbers();
    std::set<int> firstThree;
    for (int k = 0; k < 3; ++k)
        firstThree.insert(picker.PickUniqueRandom(3));
    EXPECT_EQ(firstThree, (std::set<int>{1, 2, 3}));
    // A fourth pick finds every value used, yet it still returns a value in range.
    const int fourth = picker.PickUniqueRandom(3);
    EXPECT_GE(fourth, 1);
    EXPECT_LE(fourth, 3);

    fakes.clock.SetTickCount(7919);
    ClearUsedNumbers();
    std::set<int> hundred;
    // The table holds 100 numbers, so 100 picks from 150 are all distinct.
    for (int k = 0; k < 100; ++k) {
        const int value = picker.PickUniqueRandom(150);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 150);
        hundred.insert(value);
    }
    EXPECT_EQ(hundred.size(), 100u);
    // The 101st pick finds the table full, starts it over and records only itself.
    const int restart = picker.PickUniqueRandom(150);
    EXPECT_EQ(ScrambleState().GetUsedNumber(0), restart);
    EXPECT_EQ(ScrambleState().GetUsedNumber(1), 0);
}

TEST_F(ScrambleTest, PickerNeverGivesZeroOrANegativeIndex) {
    CRandomPicker picker;
    // A tick count of 0 leaves the time alone: 2^31 seconds reads as the smallest 32-bit number,
    // whose magnitude does not fit a signed 32-bit number.
    fakes.clock.SetTickCount(0);
    fakes.clock.SetNow(QDateTime::fromSecsSinceEpoch(2147483648LL));
    // The draw is the remainder plus one, so a remainder of 2 gives 3; limits of 0 and below give
    // 1.
    EXPECT_EQ(picker.DrawNumber(7), 3); // 2^31 mod 7 = 2
    EXPECT_EQ(picker.DrawNumber(0), 1);
    EXPECT_EQ(picker.DrawNumber(-3), 1);
    fakes.clock.SetNow(QDateTime::fromSecsSinceEpoch(4294967295LL)); // -1
    // Read as -1, the magnitude 1 mod 10 is 1, and adding one gives 2.
    EXPECT_EQ(picker.DrawNumber(10), 2);
}

// ---- question orders ------------------------------------------------------------------------

TEST_F(ScrambleTest, ArrangementWithoutRunsOfTwoStaysAsItIs) {
    CVersionPositionArray arrangement;
    // The instructions at numbers 1 and 3 and the kept-order question 4 split the true/false
    // questions into runs of one, which have nothing to swap.
    arrangement.Add(Entry(1, 0));
    arrangement.Add(Entry(2, kTrueFalse));
    arrangement.Add(Entry(3, 0));
    CVersionPosition kept = Entry(4, kTrueFalse);
    kept.keepOrder = 1;
    arrangement.Add(kept);
    arrangement.Add(Entry(5, kTrueFalse));
    // ScrambleQuestionGroups reports 1 and leaves the order as it was.
    EXPECT_EQ(ScrambleQuestionGroups(arrangement), 1);
    EXPECT_EQ(Numbers(arrangement), (std::vector<int>{1, 2, 3, 4, 5}));

    CVersionOrderArray versions;
    // One version is just the base order, so building a single version succeeds.
    EXPECT_EQ(BuildQuestionVersionOrders(arrangement, 1, &versions), 1);
    EXPECT_EQ(versions.GetSize(), 1);
    // More versions cannot differ from each other: the build gives up instead of drawing for ever.
    EXPECT_EQ(BuildQuestionVersionOrders(arrangement, 3, &versions), 0);
    // Without an output array the build also returns 0.
    EXPECT_EQ(BuildQuestionVersionOrders(arrangement, 3, nullptr), 0);
}

TEST_F(ScrambleTest, RunOfTwoAlwaysSwaps) {
    CVersionPositionArray base;
    base.Add(Entry(1, kTrueFalse));
    base.Add(Entry(2, kTrueFalse));
    base.Add(Entry(3, 0));
    // Questions 1 and 2 form a run with only one other order, so for every seed each version flips
    // from the one before: A is the base, B is swapped and C is back again.
    for (int seed = 0; seed < 50; ++seed) {
        SeedFromClock(seed * 977);
        CVersionOrderArray versions;
        ASSERT_EQ(BuildQuestionVersionOrders(base, 3, &versions), 1);
        ASSERT_EQ(versions.GetSize(), 3);
        EXPECT_EQ(Numbers(*versions.GetAt(0)), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(Numbers(*versions.GetAt(1)), (std::vector<int>{2, 1, 3}));
        EXPECT_EQ(Numbers(*versions.GetAt(2)), (std::vector<int>{1, 2, 3}));
    }
}

// A test of 40 entries: instructions at 0, 9 and 25, kept-order questions at 5 and 30, and runs of
// various lengths (1 at 26, 2 at 7-8, longer elsewhere).
CVersionPositionArray MixedTest() {
    CVersionPositionArray base;
    for (int k = 0; k < 40; ++k) {
        const bool instruction = k == 0 || k == 9 || k == 25;
        // Non-instruction types cycle through 1 to 5 by index.
        CVersionPosition entry = Entry(k + 1, instruction ? 0 : 1 + k % 5);
        entry.keepOrder = (k == 5 || k == 30) ? 1 : 0;
        // Keeping index 27 closes the run after the instruction at 25, leaving 26 as a single
        // entry.
        if (k == 27)
            entry.keepOrder = 1;
        base.Add(entry);
    }
    // Index 6 becomes kept-order too, so between the kept 5 and the instruction at 9 only 7 and 8
    // remain free.
    base.GetAt(7)->keepOrder = 0;
    base.GetAt(6)->keepOrder = 1; // run 7-8 of length 2
    return base;
}

TEST_F(ScrambleTest, QuestionOrdersKeepTheirGuaranteesForEverySeed) {
    const CVersionPositionArray base = MixedTest();
    std::vector<std::pair<int, int>> runs;
    // NextRun moves pos on and reports each run's first and last index, setting pos to -1 after
    // the last run.
    for (int pos = 0, first, last;;) {
        base.NextRun(0, pos, first, last, false);
        if (pos == -1)
            break;
        runs.emplace_back(first, last);
    }
    ASSERT_GE(runs.size(), 4u);

    // For 300 clock seeds, 26 versions are built, and each is checked against the base and against
    // the version before it.
    for (int seed = 0; seed < 300; ++seed) {
        SeedFromClock(1000000 + seed * 7331);
        CVersionOrderArray versions;
        ASSERT_EQ(BuildQuestionVersionOrders(base, 26, &versions), 1) << seed;
        ASSERT_EQ(versions.GetSize(), 26);
        EXPECT_EQ(Numbers(*versions.GetAt(0)), Numbers(base)) << "version A is the base order";
        for (int v = 1; v < 26; ++v) {
            const CVersionPositionArray& version = *versions.GetAt(v);
            const CVersionPositionArray& before = *versions.GetAt(v - 1);
            ASSERT_EQ(version.GetSize(), base.GetSize());
            EXPECT_FALSE(version.HasSameOrder(before)) << "seed " << seed << " version " << v;
            // Types and kept flags stay with their positions, so only the questions inside runs
            // change place.
            for (int k = 0; k < base.GetSize(); ++k) {
                const CVersionPosition& at = *version.GetAt(k);
                const CVersionPosition& original = *base.GetAt(k);
                EXPECT_EQ(at.type, original.type);
                EXPECT_EQ(at.keepOrder, original.keepOrder);
                if (original.type == 0 || original.keepOrder) {
                    EXPECT_EQ(at.number, original.number) << "separator moved, seed " << seed << " at " << k;
                }
            }
            // Each run must hold the same questions in some order: its drawn numbers, once sorted,
            // must equal the base numbers, which are ascending.
            for (const auto& [first, last] : runs) {
                std::vector<int> drawn, original;
                for (int k = first; k <= last; ++k) {
                    drawn.push_back(version.GetAt(k)->number);
                    original.push_back(base.GetAt(k)->number);
                }
                std::sort(drawn.begin(), drawn.end());
                EXPECT_EQ(drawn, original) << "run " << first << "-" << last << " seed " << seed;
            }
        }
    }
}

// Seeding from the same clock time reproduces all 26 orders.
TEST_F(ScrambleTest, SameClockSameOrders) {
    const CVersionPositionArray base = MixedTest();
    CVersionOrderArray first, second;
    SeedFromClock(42424242);
    ASSERT_EQ(BuildQuestionVersionOrders(base, 26, &first), 1);
    SeedFromClock(42424242);
    ASSERT_EQ(BuildQuestionVersionOrders(base, 26, &second), 1);
    for (int v = 0; v < 26; ++v)
        EXPECT_TRUE(first.GetAt(v)->HasSameOrder(*second.GetAt(v))) << v;
}

// ---- answer arrangements --------------------------------------------------------------------

constexpr AnswerLetterSet A = 1, B = 2, C = 4, D = 8, E = 16, F = 32;

CVersionPositionArray AnswerTest() {
    // Holds one entry for each case the answer builder meets: an instruction, a true/false
    // question, Multiple-Choice items of 2 to 6 choices with single and multiple correct letters
    // (some carrying kNoSeparatorFlag, one with scrambling off, one with a single choice),
    // Matching items of 2 to 8 responses, and a type-4 question that must stay unchanged.
    CVersionPositionArray base;
    base.Add(Entry(1, 0));
    CVersionPosition trueFalse = Entry(2, kTrueFalse);
    trueFalse.answer = static_cast<std::int32_t>(B);
    base.Add(trueFalse);
    base.Add(MultipleChoice(3, 2, B));
    base.Add(MultipleChoice(4, 3, A | C | kNoSeparatorFlag));
    base.Add(MultipleChoice(5, 4, D));
    base.Add(MultipleChoice(6, 5, A | B | E));
    base.Add(MultipleChoice(7, 6, F | kNoSeparatorFlag));
    base.Add(MultipleChoice(8, 4, C, 0)); // choices may not move
    base.Add(MultipleChoice(9, 1, A));    // a single choice
    base.Add(Matching(10, 2));
    base.Add(Matching(11, 3));
    base.Add(Matching(12, 5));
    base.Add(Matching(13, 8));
    base.Add(Entry(14, 4));
    return base;
}

bool IsPermutationOf(const QString& order, const QString& letters) {
    // Compares two letter strings ignoring the order of their letters.
    QString a = order, b = letters;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// The key of a Multiple-Choice entry agrees with its order: position p is correct exactly when the
// base letter shown there was correct.
void ExpectChoiceKey(const CVersionPosition& entry, const CVersionPosition& original) {
    const AnswerLetterSet answer = static_cast<AnswerLetterSet>(entry.answer);
    const AnswerLetterSet base = static_cast<AnswerLetterSet>(original.answer);
    EXPECT_EQ(answer & kNoSeparatorFlag, base & kNoSeparatorFlag) << "flag lost";
    AnswerLetterSet expected = base & kNoSeparatorFlag;
    // For example, a base of A|C shown as CAB puts C at 0 and A at 1, so the expected key is bits
    // 0 and 1, which is A|B, plus the flag when the base had it.
    for (int p = 0; p < entry.order.size(); ++p)
        if (base & (1u << (entry.order[p].unicode() - u'A')))
            expected |= 1u << p;
    EXPECT_EQ(answer, expected) << entry.order.toStdString();
}

// Every row of a Matching entry is answered by the position where its response now stands.
void ExpectRowKey(const CVersionPosition& entry) {
    // order[p] names the row whose response now stands at p; for example, order BA puts row 1's
    // response first, so rowAnswers[1] must be A and rowAnswers[0] must be B.
    ASSERT_EQ(entry.order.size(), entry.count);
    for (int p = 0; p < entry.count; ++p) {
        const int row = entry.order[p].unicode() - u'A';
        EXPECT_EQ(entry.rowAnswers[row], 1 << p) << entry.order.toStdString() << " row " << row;
    }
}

void CheckAnswerVersions(const CVersionPositionArray& base, const CVersionOrderArray& versions,
                         bool matchingOnly, int seed) {
    for (int v = 0; v < versions.GetSize(); ++v) {
        const CVersionPositionArray& version = *versions.GetAt(v);
        ASSERT_EQ(version.GetSize(), base.GetSize());
        for (int k = 0; k < base.GetSize(); ++k) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " version " << v << " entry " << k);
            const CVersionPosition& entry = *version.GetAt(k);
            const CVersionPosition& original = *base.GetAt(k);
            EXPECT_EQ(entry.number, original.number);
            EXPECT_EQ(entry.count, original.count);
            const CVersionPosition* before = v > 0 ? versions.GetAt(v - 1)->GetAt(k) : nullptr;
            if (entry.type == kMultipleChoice) {
                // Choices move only after the first version, only when the build is not restricted
                // to Matching, and only with scrambling on and at least two choices; in every
                // other case the entry must stay exactly as in the base.
                const bool moves = v > 0 && !matchingOnly && original.scrambleChoices && original.count >= 2;
                if (!moves) {
                    EXPECT_EQ(entry.order, original.order);
                    EXPECT_EQ(entry.answer, original.answer);
                    continue;
                }
                EXPECT_TRUE(IsPermutationOf(entry.order, original.order)) << entry.order.toStdString();
                // Moved choices differ from the version before; with more than two choices they
                // also avoid the alphabetical order, which two choices must return to in every
                // other version.
                EXPECT_NE(entry.order, before->order);
                if (entry.count > 2) {
                    EXPECT_NE(entry.order, MakeLetterSequence(entry.count));
                }
                ExpectChoiceKey(entry, original);
            } else if (entry.type == kMatching) {
                // Matching responses are rearranged in every version, the first included, and
                // never into identity order; with two responses only BA qualifies, so the
                // comparison with the previous version applies only above two.
                const QString identity = MakeLetterSequence(entry.count);
                EXPECT_TRUE(IsPermutationOf(entry.order, identity)) << entry.order.toStdString();
                EXPECT_NE(entry.order, identity);
                if (before && entry.count > 2) {
                    EXPECT_NE(entry.order, before->order);
                }
                ExpectRowKey(entry);
            } else {
                EXPECT_EQ(entry.answer, original.answer);
                EXPECT_EQ(entry.order, original.order);
            }
        }
    }
}

TEST_F(ScrambleTest, AnswerArrangementsKeepTheirGuaranteesForEverySeed) {
    const CVersionPositionArray base = AnswerTest();
    for (int seed = 0; seed < 200; ++seed) {
        for (const bool matchingOnly : {false, true}) {
            SeedFromClock(500000 + seed * 6133);
            CVersionOrderArray versions;
            ASSERT_EQ(BuildAnswerVersionOrders(base, 26, &versions, matchingOnly), 1) << seed;
            ASSERT_EQ(versions.GetSize(), 26);
            CheckAnswerVersions(base, versions, matchingOnly, seed);
            // Stopping at the first failing seed keeps one fault from being reported again for
            // every remaining seed and version.
            if (HasFailure())
                return;
        }
    }
}

TEST_F(ScrambleTest, TwoChoicesAlternate) {
    CVersionPositionArray base;
    base.Add(MultipleChoice(1, 2, A));
    SeedFromClock(777);
    CVersionOrderArray versions;
    ASSERT_EQ(BuildAnswerVersionOrders(base, 4, &versions, false), 1);
    // Two choices alternate between AB and BA, and the correct A becomes B in the swapped versions
    // and returns to A afterwards.
    EXPECT_EQ(Orders(versions, 0), (std::vector<QString>{"AB", "BA", "AB", "BA"}));
    EXPECT_EQ(versions.GetAt(1)->GetAt(0)->answer, static_cast<std::int32_t>(B));
    EXPECT_EQ(versions.GetAt(2)->GetAt(0)->answer, static_cast<std::int32_t>(A));
}

TEST_F(ScrambleTest, TwoResponsesKeepTheFirstDrawnOrderWithItsKey) {
    CVersionPositionArray base;
    base.Add(Matching(1, 2));
    SeedFromClock(31337);
    CVersionOrderArray versions;
    ASSERT_EQ(BuildAnswerVersionOrders(base, 5, &versions, false), 1);
    for (int v = 0; v < 5; ++v) {
        const CVersionPosition& entry = *versions.GetAt(v)->GetAt(0);
        // BA is the only order of two responses other than the identity, so all five versions
        // share it, with row 0 answered by B and row 1 by A.
        EXPECT_EQ(entry.order, "BA") << v;
        EXPECT_EQ(entry.rowAnswers[0], static_cast<std::int32_t>(B)) << v;
        EXPECT_EQ(entry.rowAnswers[1], static_cast<std::int32_t>(A)) << v;
    }
}

TEST_F(ScrambleTest, CorrectLettersFollowTheirChoices) {
    // A and C shown in the order C, A, B are now the letters B and A. One shuffle of three choices
    // gives an order with two letters exchanged; C, A, B comes when the first draw repeats the
    // previous version and is drawn again.
    const QString previousOrders[] = {"BAC", "CBA", "ACB"};
    bool seen = false;
    // The previous order cycles with the seed, and seeds are tried until a draw produces CAB so
    // that its key can be checked.
    for (int seed = 0; seed < 500 && !seen; ++seed) {
        SeedFromClock(seed);
        CVersionPosition previous = MultipleChoice(1, 3, 0);
        previous.order = previousOrders[seed % 3];
        CVersionPosition entry = MultipleChoice(1, 3, A | C | kNoSeparatorFlag);
        ASSERT_EQ(ScrambleChoices(entry, &previous), 1);
        if (entry.order != "CAB")
            continue;
        seen = true;
        EXPECT_EQ(static_cast<AnswerLetterSet>(entry.answer), A | B | kNoSeparatorFlag);
    }
    EXPECT_TRUE(seen);

    // Without the flag in the base answer, the scrambled key stays without it.
    CVersionPosition separated = MultipleChoice(1, 4, B | D);
    ASSERT_EQ(ScrambleChoices(separated, nullptr), 1);
    ExpectChoiceKey(separated, MultipleChoice(1, 4, B | D));
    EXPECT_EQ(static_cast<AnswerLetterSet>(separated.answer) & kNoSeparatorFlag, 0u);
}

TEST_F(ScrambleTest, ChoiceFailuresAndEntriesLeftAlone) {
    SeedFromClock(2024);
    // A correct letter beyond the choices: the new order stays, the answer does not.
    CVersionPosition beyond = MultipleChoice(1, 3, D);
    EXPECT_EQ(ScrambleChoices(beyond, nullptr), 0);
    EXPECT_TRUE(IsPermutationOf(beyond.order, "ABC"));
    EXPECT_NE(beyond.order, "ABC");
    EXPECT_EQ(beyond.answer, static_cast<std::int32_t>(D));

    // One choice and zero choices both succeed with their orders untouched.
    CVersionPosition single = MultipleChoice(1, 1, A);
    EXPECT_EQ(ScrambleChoices(single, nullptr), 1);
    EXPECT_EQ(single.order, "A");
    CVersionPosition none = MultipleChoice(1, 0, 0);
    EXPECT_EQ(ScrambleChoices(none, nullptr), 1);
    EXPECT_EQ(none.order, "");

    // A damaged order has no other arrangement: the scramble ends with a failure.
    CVersionPosition damaged = MultipleChoice(1, 3, A);
    damaged.order = "AAA";
    EXPECT_EQ(ScrambleChoices(damaged, nullptr), 0);

    CVersionPositionArray base;
    base.Add(beyond);
    CVersionOrderArray versions;
    // An answer letter past the three choices fails the full build, and a null output array fails
    // as well.
    EXPECT_EQ(BuildAnswerVersionOrders(base, 2, &versions, false), 0);
    EXPECT_EQ(BuildAnswerVersionOrders(base, 2, &versions, true), 1); // choices stay: nothing to fail
    EXPECT_EQ(BuildAnswerVersionOrders(base, 2, nullptr, false), 0);
}

TEST_F(ScrambleTest, DamagedMatchingEntriesFail) {
    SeedFromClock(99);
    CVersionPosition unset = Matching(1, 3);
    // Row 2 now has no answer bit.
    unset.rowAnswers[2] = 0;
    EXPECT_EQ(ScrambleMatchingResponses(unset, nullptr), 0);
    CVersionPosition tooMany = Matching(1, 26);
    // 27 responses exceed the 26 letters.
    tooMany.count = 27;
    EXPECT_EQ(ScrambleMatchingResponses(tooMany, nullptr), 0);
    CVersionPosition sameRows = Matching(1, 3);
    // All three rows are answered by the same response.
    sameRows.rowAnswers = {1, 1, 1};
    EXPECT_EQ(ScrambleMatchingResponses(sameRows, nullptr), 0);

    CVersionPosition one = Matching(1, 1);
    // A single response has nothing to rearrange: the call succeeds and the order stays empty.
    EXPECT_EQ(ScrambleMatchingResponses(one, nullptr), 1);
    EXPECT_EQ(one.order, "");
}

TEST(LetterSequence, FirstLettersOfTheAlphabet) {
    // Lengths are clamped to the range 0 through 26: negatives give an empty string and 30 gives
    // the whole alphabet.
    EXPECT_EQ(MakeLetterSequence(4), "ABCD");
    EXPECT_EQ(MakeLetterSequence(1), "A");
    EXPECT_EQ(MakeLetterSequence(0), "");
    EXPECT_EQ(MakeLetterSequence(-2), "");
    EXPECT_EQ(MakeLetterSequence(30), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

} // namespace
