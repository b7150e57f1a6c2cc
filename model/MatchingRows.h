#pragma once

#include "model/QuestionParts.h"

#include <cstdint>

// The per-row data of a matching test entry: each row's position and answer in every version, and
// the row's levels and point biserials.
struct CMatchingRows {
    std::uint32_t rowCount = 0; // response rows in use: the question's choiceCount
    // Row r has a stimulus (1) or is an extra response of an odd matching question (0).
    LetterArray<std::uint8_t> isPair = [] {
        LetterArray<std::uint8_t> all{};
        all.fill(1);
        return all;
    }();
    LetterArray<LetterArray<int>> rowPositions{}; // [row][version]
    LetterArray<LetterArray<int>> rowAnswers{};   // [row][version]: answer-letter sets
    LetterArray<int> rowDifficulty{};
    LetterArray<int> rowDiscrimination{};
    LetterArray<float> rowLastPbc{};
    LetterArray<float> rowAllPbc{};
};
