#pragma once

#include "model/VersionPosition.h"

#include <QString>
#include <array>
#include <cstdint>

// The engine that draws the arrangements of a test's versions: question orders shuffled within the
// runs between instructions and "Keep Question Order" questions, and answer arrangements with the
// choices of Multiple-Choice and the responses of Matching questions moved and their keys following.
// It also serves the quick pick of distinct random questions.

// The engine's own pseudo-random generator: a linear congruential generator with draws from 0 to
// 32767. Nobody else can reseed it, so its sequence depends only on the engine's seeding.
class CRandomGenerator {
public:
    static constexpr int kMaxDraw = 32767;

    void Seed(std::uint32_t seed) { state_ = seed; }
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t state_ = 1;
};

// The engine's process-wide state: the seed, the generator and the table of numbers drawn so far.
// The seed starts at -1 (next seeding takes the clock); the table's slots are 0 when free.
class CScrambleState {
public:
    static constexpr std::int32_t kNoSeed = -1;
    static constexpr int kUsedSlots = 100;

    std::int32_t GetSeed() const { return seed_; }
    void SetSeed(std::int32_t seed) { seed_ = seed; }
    CRandomGenerator& Generator() { return generator_; }

    void ClearUsedNumbers() { used_.fill(0); }
    // Writes value into the first free slot; nothing when every slot is taken.
    void RecordUsedNumber(std::int32_t value);
    // True when value is among the numbers drawn in the first min(n, 100) slots. When those slots
    // are all taken the table is emptied first, so that distinct draws from 1..n start over.
    bool IsUsedNumber(std::int32_t value, std::int32_t n);
    std::int32_t GetUsedNumber(int slot) const { return slot >= 0 && slot < kUsedSlots ? used_[slot] : 0; }

    // Back to the state at program start.
    void Reset();

private:
    std::int32_t seed_ = kNoSeed;
    CRandomGenerator generator_;
    std::array<std::int32_t, kUsedSlots> used_{};
};

// The one state of the program.
CScrambleState& ScrambleState();

// Seeds the generator: with the clock's time in seconds when the seed is -1, otherwise with the
// previous seed plus 60.
void SeedRandom();
// A number from 1 to n made of two draws; 1 when n is below 1.
std::int32_t RandomNumber(std::int32_t n);
void ClearUsedNumbers();
void RecordUsedNumber(std::int32_t value);
bool IsUsedNumber(std::int32_t value, std::int32_t n);

// Draws distinct numbers (the quick pick of questions). Making one resets the seed to -1, so that
// the next seeding takes the clock.
class CRandomPicker {
public:
    CRandomPicker();

    // |draw x tick count + time| mod n + 1, in 32-bit arithmetic; always from 1 to n (1 for n below 1).
    std::int32_t DrawNumber(std::int32_t n) const;
    // A number from 1 to n not drawn since the table was last emptied (see IsUsedNumber), recorded.
    std::int32_t PickUniqueRandom(std::int32_t n) const;
};

// Shuffles every run of the arrangement in place. Only the numbers move. Returns 1.
int ScrambleQuestionGroups(CVersionPositionArray& arrangement);

// A new choice order for one Multiple-Choice entry, different from the previous version's (and for
// more than two choices from the base letters A, B, C...), with the correct answer moved along.
// previous is the same question's entry in the previous version, or null. An entry with fewer than
// two choices is left as it is. Returns 1, or 0 when an answer letter is not among the choices or no
// new order can be drawn (a damaged order such as "AAA").
int ScrambleChoices(CVersionPosition& entry, const CVersionPosition* previous);

// A new response order for one Matching entry, never the base order and never the previous
// version's, with each row's answer following its response. An entry of two responses takes the
// previous version's order and row answers when there is a previous version. Returns 1, or 0 for a
// damaged entry (a row without an answer, more than 26 responses, no new order to be drawn).
int ScrambleMatchingResponses(CVersionPosition& entry, const CVersionPosition* previous);

// Scrambles the answers of every entry of one version: the responses of Matching entries always,
// the choices of Multiple-Choice entries from version B on when the entry allows it and matchingOnly
// is false. previousVersion is the arrangement of the version before, or null. Returns 1 or 0.
int ScrambleAnswersOfVersion(CVersionPositionArray& arrangement, const CVersionPositionArray* previousVersion,
                             int versionIndex, bool matchingOnly);

// Fills out with versionCount question orders: version A is the base order, every further one the
// base shuffled within its runs and different from the version before it. Returns 1, or 0 for a
// null out or when no different order can be drawn (a base without a run of two questions).
int BuildQuestionVersionOrders(const CVersionPositionArray& base, int versionCount, CVersionOrderArray* out);

// Fills out with versionCount answer arrangements of the base entries (the positions stay; orders,
// answers and row answers change). Returns 1, or 0 for a null out or a failed version.
int BuildAnswerVersionOrders(const CVersionPositionArray& base, int versionCount, CVersionOrderArray* out,
                             bool matchingOnly);

// The first n letters "A", "B", ... (at most the 26 letters; empty for n below 1).
QString MakeLetterSequence(int n);
