// Drawing the versions of a large test: 26 versions of 200 entries, with 25 Multiple-Choice and
// 25 Matching entries among them, question orders and answer arrangements.
#include "model/ScrambleEngine.h"

#include <benchmark/benchmark.h>

namespace {

// Builds 200 entries numbered 1 to 200. Every 25th index (0, 25, ..., 175) is type 0. Indices 1
// mod 4 become type 2 and indices 3 mod 4 become type 3, until 25 of each are made. The rest
// alternate between types 1 and 5 by parity.
CVersionPositionArray LargeTest() {
    CVersionPositionArray base;
    int multipleChoice = 0;
    int matching = 0;
    for (int k = 0; k < 200; ++k) {
        CVersionPosition entry;
        entry.number = k + 1;
        if (k % 25 == 0) {
            entry.type = 0; // an instruction opens each group of questions
        } else if (k % 4 == 1 && multipleChoice < 25) {
            ++multipleChoice;
            entry.type = 2;
            // Four to six choices: k = 5 gives count 6, an order of six letters and answer bit 1
            // << 5 = 32.
            entry.count = 4 + k % 3;
            entry.order = MakeLetterSequence(entry.count);
            entry.answer = 1 << (k % entry.count);
        } else if (k % 4 == 3 && matching < 25) {
            ++matching;
            entry.type = 3;
            // Four to eight rows, with row r keyed to bit r: k = 7 gives count 6 and row answers
            // 1, 2, 4, 8, 16, 32.
            entry.count = 4 + k % 5;
            for (int r = 0; r < entry.count; ++r)
                entry.rowAnswers[r] = 1 << r;
        } else {
            entry.type = k % 2 == 0 ? 1 : 5;
            // Only indices divisible by 37 that reach this branch keep their order; k = 74 is one,
            // giving type 1 with keepOrder 1.
            entry.keepOrder = k % 37 == 0 ? 1 : 0;
        }
        base.Add(entry);
    }
    return base;
}

void BM_QuestionAndAnswerOrders(benchmark::State& state) {
    const CVersionPositionArray base = LargeTest();
    // Reset once before the timed loop, not between iterations.
    ScrambleState().Reset();
    for (auto _ : state) {
        CVersionOrderArray questions;
        CVersionOrderArray answers;
        // Both builds must report 1; otherwise the run is marked failed and the loop stops.
        if (BuildQuestionVersionOrders(base, 26, &questions) != 1 ||
            BuildAnswerVersionOrders(base, 26, &answers, false) != 1) {
            state.SkipWithError("the build failed");
            break;
        }
        // Uses the results so the builds are not optimized away.
        benchmark::DoNotOptimize(questions.GetSize() + answers.GetSize());
    }
}
BENCHMARK(BM_QuestionAndAnswerOrders)->Unit(benchmark::kMillisecond);

void BM_QuestionOrders(benchmark::State& state) {
    const CVersionPositionArray base = LargeTest();
    ScrambleState().Reset();
    for (auto _ : state) {
        CVersionOrderArray questions;
        benchmark::DoNotOptimize(BuildQuestionVersionOrders(base, 26, &questions));
    }
}
BENCHMARK(BM_QuestionOrders)->Unit(benchmark::kMillisecond);

void BM_AnswerOrders(benchmark::State& state) {
    const CVersionPositionArray base = LargeTest();
    ScrambleState().Reset();
    for (auto _ : state) {
        CVersionOrderArray answers;
        benchmark::DoNotOptimize(BuildAnswerVersionOrders(base, 26, &answers, false));
    }
}
BENCHMARK(BM_AnswerOrders)->Unit(benchmark::kMillisecond);

} // namespace
