#pragma once

#include "model/OwningArray.h"
#include "model/Status.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The records that the readers of the DOS version's item banks and tests fill, and the status
// codes those readers share.
//
// Texts of the DOS files are single-byte Windows-1252 strings; the readers decode them but leave
// the DOS formatting characters (DosMarkup.h) in place.

// Status codes of the DOS readers besides status::kOk.
namespace dos_status {
inline constexpr int kBadFileName = 1000;
inline constexpr int kNoSuchRecord = 1000;
inline constexpr int kEndOfList = 10001;
inline constexpr int kQuestionNumberBelowOne = 11000;
inline constexpr int kIndexOpenFailed = 11001;
inline constexpr int kBankOpenFailed = 11002;
inline constexpr int kDefinitionOpenFailed = 11003;
inline constexpr int kBadIndexEntry = 11004;
inline constexpr int kQuestionInformation = 11005;
inline constexpr int kDefinitionShort = 11006;
inline constexpr int kBlockBeyondEnd = 11008;

inline constexpr int kTextAlreadyOpen = 12002;
inline constexpr int kOptionIIAlreadyOpen = 12003;
inline constexpr int kTrueFalseQuestion = 12004;
inline constexpr int kMultipleChoiceQuestion = 12005;
inline constexpr int kEssayQuestion = 12007;
inline constexpr int kFillInQuestion = 12008;
inline constexpr int kUnreadableLine = 12009;
inline constexpr int kNotATextItemBank = 12013;
inline constexpr int kQuestionNumber = 12014;
inline constexpr int kInvalidAnswerChoice = 12015;
inline constexpr int kInvalidQuestionType = 12019;
inline constexpr int kChoiceSection = 12020;
inline constexpr int kAnswerExplanation = 12021;
inline constexpr int kReference = 12022;
inline constexpr int kFigureNumber = 12023;
inline constexpr int kFigureLineNumber = 12024;
inline constexpr int kBlankLinesBefore = 12025;
inline constexpr int kBlankLinesAfter = 12026;
inline constexpr int kDifficulty = 12027;
inline constexpr int kDiscrimination = 12028;
inline constexpr int kCategoryList = 12029;
inline constexpr int kLastItemAnalysis = 12030;
inline constexpr int kOverallItemAnalysis = 12031;
inline constexpr int kDateLastUsed = 12033;
inline constexpr int kQuestionTypeLine = 12034;
inline constexpr int kEndOfQuestions = 12035;
inline constexpr int kAnswerChoiceLabel = 12037;
inline constexpr int kTrueFalseAnswer = 12039;
inline constexpr int kMultipleChoiceAnswer = 12040;
inline constexpr int kMatchingStimulus = 12041;
inline constexpr int kMatchingResponse = 12042;
inline constexpr int kEssayAnswer = 12043;
inline constexpr int kFillInAnswer = 12044;
inline constexpr int kNoCorrectAnswer = 12048;
inline constexpr int kNoLineSeparator = 12049;
inline constexpr int kNoQuestionContent = 12050;
inline constexpr int kFigureNotFound = 12051;
inline constexpr int kCorrectAnswer = 12052;
inline constexpr int kBlankQuestionContent = 12053;

inline constexpr int kTestOpenFailed = 12101;
inline constexpr int kTestHeaderShort = 12102;
inline constexpr int kTestNameListShort = 12103;
inline constexpr int kTestEntryShort = 12104;
inline constexpr int kTestInvalidSignature = 12107;
} // namespace dos_status

// Question types of the DOS files.
namespace dos_type {
inline constexpr int kTrueFalse = 1;
inline constexpr int kMultipleChoice = 2;
inline constexpr int kMatching = 3;
inline constexpr int kEssay = 4;
inline constexpr int kFillIn = 5;
} // namespace dos_type

// The DOS version numbered its questions with 16-bit numbers (a test refers to a question by
// one), so no item bank can hold more questions than this. The readers refuse longer lists, which
// also bounds what a damaged file can make them allocate.
inline constexpr int kMaxDOSQuestions = 32767;

inline constexpr int kDOSChoiceCount = 5;
inline constexpr int kDOSCategoryKinds = 6;

// One question of a DOS item bank, binary or text. A new record has empty texts, five empty
// choices, six empty category lines and every number 0.
struct CDOSQuestion {
    CDOSQuestion();

    std::uint8_t correctAnswer =
        0; // letter bits A..G (bit 0 = A) and bit 7; text True-False: 1 True, 2 False
    std::uint8_t figureLineNumber = 0;
    std::uint8_t blankLinesAfter = 0;
    std::uint16_t lastStudents = 0;
    std::uint16_t allStudents = 0;
    std::uint8_t lastPercentCorrect = 0;
    std::uint8_t allPercentCorrect = 0;
    std::uint8_t lastPercentUpper = 0; // percent correct in the upper 27 % group
    std::uint8_t allPercentUpper = 0;
    std::uint8_t lastPercentLower = 0; // percent correct in the lower 27 % group
    std::uint8_t allPercentLower = 0;
    std::array<std::uint8_t, kDOSChoiceCount> lastChoicePercent{}; // students who chose A..E
    std::array<std::uint8_t, kDOSChoiceCount> allChoicePercent{};
    std::int16_t lastPointBiserial = 0; // times 100
    std::int16_t allPointBiserial = 0;
    std::uint8_t blankLinesBefore = 0;
    QString text;
    QString reference;
    QString explanation;
    QStringList choices;           // at most five
    QStringList categoryLines;     // the six category names of a text item bank
    std::int16_t figureNumber = 0; // above 0 a figure file; below 0 keep the question's place
    std::int16_t dateLastUsed = 0; // low byte month, high byte years since 1980
    std::uint8_t type = 0;         // 1 to 5 (dos_type)
    int difficultyLevel = 0;       // 0 easy .. 2 difficult; -1 for an unknown letter in a text file
    int discriminationLevel = 0;   // 0 low .. 2 high; likewise
    // The question's category code per kind. A byte in the binary files; a text item bank numbers
    // its names itself and may need more than 255 of a kind.
    std::array<int, kDOSCategoryKinds> categoryCodes{};
    int blank = 0; // 1 for an empty index slot; such a record carries nothing else
};

// A category of a DOS item bank: kind 1 to 6 and its code within that kind.
struct CDOSCategory {
    QString name;
    int kind = 0;
    int code = 0;
};

class CDOSQuestionArray : public COwningArray<CDOSQuestion> {
public:
    // The record at a position from 0 to count - 1; any other position is reported as an internal
    // error and gives null.
    CDOSQuestion* GetAt(int position) const;
    // Deletes the record at the position; 1, or 1000 after the same report.
    int DeleteAt(int position);
};

class CDOSCategoryArray : public COwningArray<CDOSCategory> {};

// The message of a reader's status for a question: the code's text (or "Error (code) found")
// followed by " for the question number n.\nPlease verify and try again."; empty for 1. The text
// of 12051 names the figure number.
QString DOSReaderErrorText(int code, int questionNumber, int figureNumber = 0);

// True when a figure file for a positive figure number exists in the folder: the number with one
// of ".tif", ".pcx", ".pca", ".txt", ".jpg" or ".jpeg", found without regard to case. Records
// without a figure (number 0 or below) always pass.
bool DOSFigureFileExists(const QString& folder, int figureNumber);
