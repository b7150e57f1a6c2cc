#pragma once

#include "model/Status.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CQuestion;
class CSelectionCriteria;
class CTest;
class CTestQuestion;

// What the records need of the data system (the system object). The data system implements it and
// installs it at start-up; tests install a fake with ScopedBankSystem.
class IBankSystem {
public:
    // Results of FetchItemBankQuestion besides status::kOk and status::kNotFound (no such item bank,
    // objective or question).
    static constexpr int kItemBankNotOpened = 4002;
    static constexpr int kPreviousItemBankNotClosed = 4003;
    static constexpr int kOpenStepFailed = 4004;
    static constexpr int kItemBankFileMissing = 4014;
    static constexpr int kQuestionNotRead = 7002;
    static constexpr int kKeywordNotRead = 7004;

    // Question read modes of the item-bank database (the readFlag of FetchItemBankQuestion).
    static constexpr int kReadWhole = 1;
    static constexpr int kReadWithoutTexts = 3;
    static constexpr int kReadWithStatistics = 4;

    virtual ~IBankSystem() = default;

    // Opens the question's item bank (found by the question's item-bank id) and reads the
    // objective and the question named by the question's ids. With an entry it then brings the
    // entry's keyword texts, objective and item-bank names, owner, secondary users and public flag
    // up to date. Returns 1 or one of the codes above; the data system shows its own messages.
    virtual int FetchItemBankQuestion(CTestQuestion* entry, CQuestion& question, int readFlag,
                                      int openFlag) = 0;

    // The open test, or null.
    virtual CTest* GetCurrentTest() = 0;

    // The criteria of the item-bank tree's item-bank list and of its question list. The system
    // object owns both and outlives every database object it lends them to.
    virtual CSelectionCriteria& GetItemBankViewCriteria() = 0;
    virtual CSelectionCriteria& GetQuestionViewCriteria() = 0;
};

// The installed data system, or null before start-up has installed one.
IBankSystem* BankSystem();
void InstallBankSystem(IBankSystem* system);

// Installs a data system and restores the previous one when it goes out of scope.
class ScopedBankSystem {
public:
    explicit ScopedBankSystem(IBankSystem* system);
    ~ScopedBankSystem();
    ScopedBankSystem(const ScopedBankSystem&) = delete;
    ScopedBankSystem& operator=(const ScopedBankSystem&) = delete;

private:
    IBankSystem* previous_;
};

// One scored entry as the postback reads it from a row of a scored-result file.
struct CPostbackResult {
    std::int32_t testQuesNo = 0;
    std::int32_t bankIndex = 0;
    std::int32_t objIndex = 0;
    std::int32_t quesIndex = 0;
    std::int32_t matchIndex = 0;   // the pair number; 0 for an entry that is not a matching pair
    std::int32_t questionType = 0; // 3 when matchIndex is not 0, else 2
    std::int32_t unused = 0;       // not filled by the reader
    std::int32_t numStds = 0;
    std::int32_t stdCorrect = 0;
    std::int32_t freqU27 = 0;
    std::int32_t freqL27 = 0;
    std::int32_t freq27Range = 0;
    double sumScore2 = 0.0;
    double scoreCorr = 0.0;
    double scoreWrong = 0.0;
    std::array<std::int32_t, 26> letterFrequencies{}; // A to Z
};

static_assert(offsetof(CPostbackResult, freq27Range) == 11 * sizeof(std::int32_t));
static_assert(offsetof(CPostbackResult, sumScore2) == 12 * sizeof(std::int32_t));
static_assert(offsetof(CPostbackResult, letterFrequencies) == 12 * sizeof(std::int32_t) + 3 * sizeof(double));
