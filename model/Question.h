#pragma once

#include "model/AccessState.h"
#include "model/ItemStatistics.h"
#include "model/QuestionParts.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The two-letter code of a question type: "IN", "TF", "MC", "MT", "EP", "FI"; "XX" for any other.
QString GetQuestionTypeCode(int type);

// One item-bank question of any type in memory. It mirrors the rows the item-bank database keeps
// for a question and owns every part of it; it holds no database or window logic.
class CQuestion {
public:
    // What CopyFrom copies.
    static constexpr int kCopyIdentity = 0x01;
    static constexpr int kCopyStatistics = 0x02;
    static constexpr int kCopyTexts = 0x04;
    static constexpr int kCopyScoring = 0x08;
    static constexpr int kCopyLinks = 0x10;
    static constexpr int kCopyAll = 0x1f;

    // Date-stamp mask bits.
    static constexpr int kDateCreated = 0x01;
    static constexpr int kDateLastUsed = 0x02;
    static constexpr int kDateModified = 0x04;
    static constexpr int kDateLastUsedToo = 0x40;

    // Results of Compare.
    static constexpr int kSame = 0;
    static constexpr int kDifferentDate = 1;
    static constexpr int kDifferentCharacteristics = 2;
    static constexpr int kDifferentType = 4;

    // Both halves of the letter-frequency block: current A..Z, then overall A..Z.
    using LetterFrequencyBlock = std::array<int, 2 * kLetterCount>;

    explicit CQuestion(int type);
    ~CQuestion();
    CQuestion(const CQuestion&) = delete;
    CQuestion& operator=(const CQuestion&) = delete;

    // A matching question without statistics block and row tables gets both, zeroed.
    void CreateMatchingTables();
    // Empties the texts and both lists and drops the matching block and row tables.
    void ClearTexts();

    // The parts, for the database readers and writers.
    CQuestionHeader& Header() { return *header_; }
    const CQuestionHeader& Header() const { return *header_; }
    CQuestionAnswer& AnswerPart() { return *answer_; }
    const CQuestionAnswer& AnswerPart() const { return *answer_; }
    CQuestionStatistics& Statistics() { return *statistics_; }
    const CQuestionStatistics& Statistics() const { return *statistics_; }
    CMatchingStatistics* MatchingStatistics() { return matchingStatistics_.get(); }
    const CMatchingStatistics* MatchingStatistics() const { return matchingStatistics_.get(); }
    CLetterFrequencies& LetterFrequencies() { return *letterFrequencies_; }
    const CLetterFrequencies& LetterFrequencies() const { return *letterFrequencies_; }
    CRowFrequencyTables* RowFrequencies() { return rowFrequencies_.get(); }
    const CRowFrequencyTables* RowFrequencies() const { return rowFrequencies_.get(); }
    // Matching: the text of each row.
    QStringList& StimuliList() { return texts_->stimuli; }
    const QStringList& StimuliList() const { return texts_->stimuli; }
    // Multiple-Choice: the choices A, B, ...; Matching: the responses A, B, ...
    QStringList& AnswersList() { return texts_->answers; }
    const QStringList& AnswersList() const { return texts_->answers; }

    // Header.
    const QString& GetName() const { return header_->name; }
    void SetName(const QString& name) { header_->name = name; }
    int GetItemBankIndex() const { return header_->itemBankIndex; }
    void SetItemBankIndex(int index) { header_->itemBankIndex = index; }
    int GetObjectiveIndex() const { return header_->objectiveIndex; }
    void SetObjectiveIndex(int index) { header_->objectiveIndex = index; }
    int GetQuestionIndex() const { return header_->questionIndex; }
    void SetQuestionIndex(int index) { header_->questionIndex = index; }
    int GetType() const { return header_->type; }
    void SetType(int type) { header_->type = type; }
    bool IsProtected() const { return header_->protectedFlag != 0; }
    void SetProtected(int flag) { header_->protectedFlag = flag != 0 ? 1 : 0; }
    // Category 1..8; 0 for any other category.
    int GetKeywordIndex(int category) const;
    // Category 1..8; any other category is ignored.
    void SetKeywordIndex(int category, int index);
    // Word 1..5; -1 for any other.
    int GetExtraField(int n) const;
    // Word 1..5; any other is ignored.
    void SetExtraField(int n, int value);
    void ClearExtraFields() { header_->extra.fill(0); }
    // Bit 0 of extra word 2: the question keeps its position when versions are scrambled.
    bool IsKeepQuestionOrder() const { return (header_->extra[1] & 1) != 0; }
    void SetKeepQuestionOrder(bool keep);
    const QString& GetDateCreated() const { return header_->dateCreated; }
    void SetDateCreated(const QString& date) { header_->dateCreated = date; }
    const QString& GetDateModified() const { return header_->dateModified; }
    void SetDateModified(const QString& date) { header_->dateModified = date; }
    const QString& GetDateLastUsed() const { return header_->dateLastUsed; }
    void SetDateLastUsed(const QString& date) { header_->dateLastUsed = date; }
    bool HasBeenUsed() const { return !header_->dateLastUsed.isEmpty(); }

    // Answer part.
    const QString& GetText() const { return answer_->text; }
    void SetText(const QString& text) { answer_->text = text; }
    int GetAnswer() const { return answer_->answer; }
    void SetAnswer(int answer) { answer_->answer = answer; }
    const QString& GetTrueText() const { return answer_->trueText; }
    void SetTrueText(const QString& text) { answer_->trueText = text; }
    const QString& GetFalseText() const { return answer_->falseText; }
    void SetFalseText(const QString& text) { answer_->falseText = text; }
    const QString& GetExplanation() const { return answer_->explanation; }
    void SetExplanation(const QString& text) { answer_->explanation = text; }
    float GetPoints() const { return answer_->points; }
    void SetPoints(float points) { answer_->points = points; }
    float GetPenalty() const { return answer_->penalty; }
    void SetPenalty(float penalty) { answer_->penalty = penalty; }
    int GetScoreMode() const { return answer_->scoreMode; }
    void SetScoreMode(int mode) { answer_->scoreMode = mode; }
    int GetChoiceCount() const { return answer_->choiceCount; }
    void SetChoiceCount(int count) { answer_->choiceCount = count; }
    int GetPairCount() const { return answer_->pairCount; }
    void SetPairCount(int count) { answer_->pairCount = count; }
    int GetOption() const { return answer_->option; }
    void SetOption(int option) { answer_->option = option; }
    bool GetUserScramble() const { return answer_->userScramble != 0; }
    void SetUserScramble(int flag) { answer_->userScramble = flag != 0 ? 1 : 0; }

    // Statistics part.
    const QString& GetReference() const { return statistics_->reference; }
    void SetReference(const QString& text) { statistics_->reference = text; }
    const QString& GetExtraText1() const { return statistics_->extraTexts[0]; }
    const QString& GetExtraText2() const { return statistics_->extraTexts[1]; }
    const QString& GetExtraText3() const { return statistics_->extraTexts[2]; }
    const QString& GetExtraText4() const { return statistics_->extraTexts[3]; }
    int GetDifficultyLevel() const { return statistics_->difficulty; }
    void SetDifficultyLevel(int level) { statistics_->difficulty = level; }
    int GetDiscriminationLevel() const { return statistics_->discrimination; }
    void SetDiscriminationLevel(int level) { statistics_->discrimination = level; }
    int GetLastStudents() const { return statistics_->lastStudents; }
    int GetAllStudents() const { return statistics_->allStudents; }
    int GetLastCorrect() const { return statistics_->lastCorrect; }
    int GetAllCorrect() const { return statistics_->allCorrect; }
    // Matching rows, 0-based. Ignored (or 0) for a row outside 0..25 or without a matching block.
    void SetRowDifficultyLevel(int row, int level);
    void SetRowDiscriminationLevel(int row, int level);
    int GetRowOverallStudentCount(int row) const;

    // Item analysis. Difficulty: percent correct of the last or the cumulative analysis.
    // Discrimination: the point biserial of the question (of row 0 for a matching question).
    float GetLastDifficultyIndex() const;
    float GetOverallDifficultyIndex() const;
    float GetLastDiscriminationIndex() const;
    float GetOverallDiscriminationIndex() const;
    // The same for a matching row (0-based); 0 for a row outside 0..25 or without a matching block.
    float GetRowLastDifficultyIndex(int row) const;
    float GetRowOverallDifficultyIndex(int row) const;
    float GetRowLastDiscriminationIndex(int row) const;
    float GetRowOverallDiscriminationIndex(int row) const;
    // Stores the difficulty and discrimination levels (of every pair of a matching question) from
    // the cumulative statistics. While the no-statistics flag is set the difficulty stored is 0.
    void ClassifyLevels(const CDifficultyDiscriminationLevels& levels);

    // Matching: the share of each response among the answers to a row (1-based), last and
    // cumulative, placed at the response's mapped position.
    void ComputeRowResponsePercentages(int row);
    // The pair at i; 0 and 0 without percentages or for an i beyond them.
    void GetResponsePercentages(int i, float& last, float& cumulative) const;

    // Access of the logged-in user to the question's item bank.
    int GetAccessState() const { return accessState_; }
    void SetAccessState(int state) { accessState_ = state; }
    bool IsPrimaryAccess() const { return accessState_ == kPrimaryAccess; }
    bool IsSecondaryAccess() const { return accessState_ == kSecondaryAccess; }
    bool HasNoOwnerAccess() const { return accessState_ == kPublicAccess; }
    bool IsItemBankLocked() const { return itemBankLocked_ != 0; }
    void SetItemBankLocked(int flag) { itemBankLocked_ = flag != 0 ? 1 : 0; }

    // Letter frequencies: current into out[0..25], overall into out[26..51].
    void GetLetterFrequencies(LetterFrequencyBlock& out) const;
    // Moves the counts of letter `from` in source to letter `to` of this question (both 0..25;
    // anything else is ignored).
    void SetLetterFrequency(const LetterFrequencyBlock& source, int from, int to);

    // The response-order map of the version being shown.
    std::vector<std::uint32_t>& ResetResponseOrder();
    const std::vector<std::uint32_t>* GetResponseOrder() const { return responseOrder_.get(); }
    // The map's element at i; i itself without a map, with an empty one or when i lies beyond it.
    int MapResponseIndex(int i) const;
    // The position of the first element equal to v; v itself when there is none.
    int UnmapResponseIndex(int v) const;

    // The caller's values that only the copy with kCopyLinks transfers.
    int GetLinkValue() const { return linkValue_; }
    void SetLinkValue(int value) { linkValue_ = value; }
    void* GetLinkObject() const { return linkObject_; }
    void SetLinkObject(void* object) { linkObject_ = object; }
    CQuestionAttachment* GetAttachment() const { return attachment_.get(); }
    void SetAttachment(std::unique_ptr<CQuestionAttachment> attachment) {
        attachment_ = std::move(attachment);
    }

    // "[TF] Capitals"; a matching question shows its pair count: "[MT-4] Rivers".
    QString GetDisplayName() const;
    // A matching question with fewer than two pairs (it cannot be added to a test).
    bool HasTooFewPairs() const;
    // Writes the current local time into, or empties, the dates the mask selects.
    void StampDates(int mask);
    void ClearDates(int mask);

    // Copies the parts the mask selects; the source's type decides the type-specific steps.
    void CopyFrom(const CQuestion& source, int mask);
    // Compares with a question of the same name: kDifferentCharacteristics for another name
    // (ignoring case), kDifferentType, kDifferentDate (modified dates), kDifferentCharacteristics
    // (scoring), else kSame.
    int Compare(const CQuestion& other) const;

private:
    void EnsureMatchingParts();
    // The last or cumulative analysis of the question, or of a matching row.
    CItemStatistics::Analysis LastAnalysis() const;
    CItemStatistics::Analysis OverallAnalysis() const;
    CItemStatistics::Analysis RowLastAnalysis(int row) const;
    CItemStatistics::Analysis RowOverallAnalysis(int row) const;

    std::unique_ptr<CQuestionHeader> header_;
    std::unique_ptr<CQuestionAnswer> answer_;
    std::unique_ptr<CQuestionStatistics> statistics_;
    std::unique_ptr<CMatchingStatistics> matchingStatistics_;
    std::unique_ptr<CQuestionTexts> texts_;
    std::unique_ptr<CLetterFrequencies> letterFrequencies_;
    std::unique_ptr<CRowFrequencyTables> rowFrequencies_;
    int linkValue_ = 0;
    void* linkObject_ = nullptr; // not owned
    std::unique_ptr<std::vector<std::uint32_t>> responseOrder_;
    int accessState_ = kPrimaryAccess;
    std::unique_ptr<std::vector<CChoicePercentage>> choicePercentages_;
    std::unique_ptr<CQuestionAttachment> attachment_;
    int itemBankLocked_ = 0;
};
