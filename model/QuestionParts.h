#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The parts a question is made of. Each mirrors one row (or block of rows) the item-bank database
// keeps for a question; CQuestion owns one of each it needs.

// Question types as stored in `ques_type`.
inline constexpr int kInstructionType = 0;
inline constexpr int kTrueFalseType = 1;
inline constexpr int kMultipleChoiceType = 2;
inline constexpr int kMatchingType = 3;
inline constexpr int kEssayProblemType = 4;
inline constexpr int kFillInType = 5;

// Score modes.
inline constexpr int kScoreModeActive = 1;
inline constexpr int kScoreModeAutoCredit = 2;
inline constexpr int kScoreModePilot = 3;

// Letters A to Z: the size of every per-letter and per-row array.
inline constexpr int kLetterCount = 26;
inline constexpr int kKeywordCategoryCount = 8;
inline constexpr int kExtraFieldCount = 5;

template <typename T>
using LetterArray = std::array<T, kLetterCount>;

// The question-link row.
struct CQuestionHeader {
    QString name;
    std::uint8_t protectedFlag = 0; // ques_lock
    int itemBankIndex = 0;          // not a column: the item bank holding the question
    int objectiveIndex = 0;
    int questionIndex = 0;
    int type = 0;
    QString dateCreated;
    QString dateModified;
    QString dateLastUsed; // empty: never used in a test
    std::array<int, kKeywordCategoryCount> keywords{};
    std::array<int, kExtraFieldCount> extra{}; // extra_f1 .. extra_f4 and a fifth word with no column
};

// The row of the question's type table.
struct CQuestionAnswer {
    QString text;
    int answer = 0; // an answer-letter set for True-False and Multiple-Choice
    QString trueText;
    QString falseText;
    int choiceCount = 0;
    int pairCount = 0;
    int option = 1; // 1 "And", 2 "Or"
    std::uint8_t userScramble = 1;
    float points = 1.0f;
    float penalty = 0.0f;
    QString explanation;
    int scoreMode = kScoreModeActive;
};

// The item-analysis row: "last" is the most recent analysis, "all" the cumulative one.
struct CQuestionStatistics {
    QString reference;
    std::array<QString, 4> extraTexts;
    int difficulty = 0;
    int discrimination = 0;
    int lastStudents = 0;
    int allStudents = 0;
    int allStudentsDOS = 0;
    int lastCorrect = 0;
    int allCorrect = 0;
    int lastUpper27Correct = 0;
    int allUpper27Correct = 0;
    int lastLower27Correct = 0;
    int allLower27Correct = 0;
    int last27Range = 0;
    int all27Range = 0;
    float lastPbc = 0.0f;
    float allPbc = 0.0f;
    double lastSumScore2All = 0.0;
    double allSumScore2All = 0.0;
    double lastSumScoreCorrect = 0.0;
    double allSumScoreCorrect = 0.0;
    double lastSumScoreWrong = 0.0;
    double allSumScoreWrong = 0.0;

    // Every number, none of the texts.
    void CopyNumbersFrom(const CQuestionStatistics& source);
};

// The response-frequency row of a question that is not matching: element k counts the students who
// chose the letter A + k.
struct CLetterFrequencies {
    LetterArray<int> current{};
    LetterArray<int> overall{};
};

// The per-row item-analysis rows of a matching question; element r belongs to row r + 1.
struct CMatchingStatistics {
    QString reference; // stored with row 1
    LetterArray<int> difficulty{};
    LetterArray<int> discrimination{};
    LetterArray<int> lastStudents{};
    LetterArray<int> allStudents{};
    LetterArray<float> lastPbc{};
    LetterArray<float> allPbc{};
    LetterArray<int> allStudentsDOS{};
    LetterArray<int> lastCorrect{};
    LetterArray<int> allCorrect{};
    LetterArray<int> lastUpper27Correct{};
    LetterArray<int> allUpper27Correct{};
    LetterArray<int> lastLower27Correct{};
    LetterArray<int> allLower27Correct{};
    LetterArray<int> last27Range{};
    LetterArray<int> all27Range{};
    LetterArray<double> lastSumScore2All{};
    LetterArray<double> allSumScore2All{};
    LetterArray<double> lastSumScoreCorrect{};
    LetterArray<double> allSumScoreCorrect{};
    LetterArray<double> lastSumScoreWrong{};
    LetterArray<double> allSumScoreWrong{};

    // Every array, not the reference.
    void CopyNumbersFrom(const CMatchingStatistics& source);
};

// The response-frequency rows of a matching question: [r][k] counts the students who gave the
// response letter A + k to row r + 1.
struct CRowFrequencyTables {
    LetterArray<LetterArray<int>> current{};
    LetterArray<LetterArray<int>> overall{};
};

// The stimuli (matching rows) and the answers (multiple-choice choices or matching responses).
struct CQuestionTexts {
    QStringList stimuli;
    QStringList answers;
};

// One response's share of a matching row, in percent.
struct CChoicePercentage {
    float last = 0.0f;
    float cumulative = 0.0f;
};

// Something a caller hangs on a question; deleted with the question.
class CQuestionAttachment {
public:
    virtual ~CQuestionAttachment() = default;
};
