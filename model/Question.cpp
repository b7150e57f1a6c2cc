/*
 * Implements a question whose data lives in separately owned parts. The header, answer,
 * statistics, texts and letter frequencies are made by the constructor. The matching statistics
 * and row frequency tables exist only once a matching question, or a copy from one, creates them.
 * Statistics accessors gather the stored counts and sums into CItemStatistics::Analysis values and
 * leave the arithmetic and the level thresholds to CItemStatistics. A response order, when set,
 * remaps response positions. Per-response percentages are computed into a cache by
 * ComputeRowResponsePercentages and read back by GetResponsePercentages, which gives zeros until
 * the first has run.
 */
#include "model/Question.h"

#include "model/AccessState.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/NoStatisticsFlag.h"
#include "platform/DateText.h"
#include "platform/Services.h"

#include <algorithm>

namespace {

// Default captions a new true/false question starts with, in RTF form.
const QString kTrueFalseTrueText = QStringLiteral("{\\rtf1\\ansi True }");
const QString kTrueFalseFalseText = QStringLiteral("{\\rtf1\\ansi False }");

// Row and letter bound used by the row accessors below, so a row outside 0..kLetterCount-1 reads
// as 0 and is not written.
bool IsLetterIndex(int i) {
    return i >= 0 && i < kLetterCount;
}

QString NowText() {
    return platform::FormatDateText(platform::Clock().Now());
}

} // namespace

// Whole-struct assignment brings every number across. The reference and the four extra texts are
// saved first and put back afterwards, so the target keeps its own texts.
void CQuestionStatistics::CopyNumbersFrom(const CQuestionStatistics& source) {
    const QString keptReference = reference;
    const std::array<QString, 4> keptExtraTexts = extraTexts;
    *this = source;
    reference = keptReference;
    extraTexts = keptExtraTexts;
}

// The same for the matching part, where only the reference is kept.
void CMatchingStatistics::CopyNumbersFrom(const CMatchingStatistics& source) {
    const QString keptReference = reference;
    *this = source;
    reference = keptReference;
}

// Any type not listed gets the code "XX".
QString GetQuestionTypeCode(int type) {
    switch (type) {
    case kInstructionType:
        return QStringLiteral("IN");
    case kTrueFalseType:
        return QStringLiteral("TF");
    case kMultipleChoiceType:
        return QStringLiteral("MC");
    case kMatchingType:
        return QStringLiteral("MT");
    case kEssayProblemType:
        return QStringLiteral("EP");
    case kFillInType:
        return QStringLiteral("FI");
    default:
        return QStringLiteral("XX");
    }
}

// The five parts are made before the body runs. The matching parts follow only for the matching
// type.
CQuestion::CQuestion(int type)
    : header_(std::make_unique<CQuestionHeader>()), answer_(std::make_unique<CQuestionAnswer>()),
      statistics_(std::make_unique<CQuestionStatistics>()), texts_(std::make_unique<CQuestionTexts>()),
      letterFrequencies_(std::make_unique<CLetterFrequencies>()) {
    header_->type = type;
    // One clock read, so a new question's created and modified dates are equal.
    const QString now = NowText();
    header_->dateCreated = now;
    header_->dateModified = now;
    if (type == kTrueFalseType) {
        answer_->trueText = kTrueFalseTrueText;
        answer_->falseText = kTrueFalseFalseText;
    }
    if (type == kMatchingType)
        CreateMatchingTables();
}

CQuestion::~CQuestion() = default;

// Acts only for a matching question that has neither matching part yet. EnsureMatchingParts itself
// creates the parts without checking the type.
void CQuestion::CreateMatchingTables() {
    if (header_->type != kMatchingType || matchingStatistics_ || rowFrequencies_)
        return;
    EnsureMatchingParts();
}

// Creates whichever part is missing and keeps an existing one with its numbers.
void CQuestion::EnsureMatchingParts() {
    if (!matchingStatistics_)
        matchingStatistics_ = std::make_unique<CMatchingStatistics>();
    if (!rowFrequencies_)
        rowFrequencies_ = std::make_unique<CRowFrequencyTables>();
}

// Besides the texts, the matching parts are dropped whole. Row statistics and frequencies then
// read as 0 until CreateMatchingTables or a copy makes new ones.
void CQuestion::ClearTexts() {
    answer_->text.clear();
    answer_->trueText.clear();
    answer_->falseText.clear();
    answer_->explanation.clear();
    statistics_->reference.clear();
    texts_->stimuli.clear();
    texts_->answers.clear();
    matchingStatistics_.reset();
    rowFrequencies_.reset();
}

int CQuestion::GetKeywordIndex(int category) const {
    return GetSlot(header_->keywords, category, 0);
}

void CQuestion::SetKeywordIndex(int category, int index) {
    SetSlot(header_->keywords, category, index);
}

int CQuestion::GetExtraField(int n) const {
    return GetSlot(header_->extra, n, -1);
}

void CQuestion::SetExtraField(int n, int value) {
    SetSlot(header_->extra, n, value);
}

// Only bit 0 of extra[1] holds the mark and the other bits keep their value: 6 becomes 7 when set,
// and 7 becomes 6 when cleared.
void CQuestion::SetKeepQuestionOrder(bool keep) {
    if (keep)
        header_->extra[1] |= 1;
    else
        header_->extra[1] &= ~1;
}

void CQuestion::SetRowDifficultyLevel(int row, int level) {
    if (matchingStatistics_ && IsLetterIndex(row))
        matchingStatistics_->difficulty[row] = level;
}

void CQuestion::SetRowDiscriminationLevel(int row, int level) {
    if (matchingStatistics_ && IsLetterIndex(row))
        matchingStatistics_->discrimination[row] = level;
}

int CQuestion::GetRowOverallStudentCount(int row) const {
    if (!matchingStatistics_ || !IsLetterIndex(row))
        return 0;
    return matchingStatistics_->allStudents[row];
}

// The block holds the current frequencies in its first kLetterCount slots and the overall ones in
// the next kLetterCount.
void CQuestion::GetLetterFrequencies(LetterFrequencyBlock& out) const {
    for (int k = 0; k < kLetterCount; ++k) {
        out[k] = letterFrequencies_->current[k];
        out[kLetterCount + k] = letterFrequencies_->overall[k];
    }
}

// Reads the source in the GetLetterFrequencies layout and moves one letter's pair of counts from
// position `from` to position `to`. An index outside the letters changes nothing.
void CQuestion::SetLetterFrequency(const LetterFrequencyBlock& source, int from, int to) {
    if (!IsLetterIndex(from) || !IsLetterIndex(to))
        return;
    letterFrequencies_->current[to] = source[from];
    letterFrequencies_->overall[to] = source[kLetterCount + from];
}

// Creates the order on first use and empties it on every call. The caller fills the returned
// vector, which stays owned by the question. Left empty, it maps every index to itself.
std::vector<std::uint32_t>& CQuestion::ResetResponseOrder() {
    if (!responseOrder_)
        responseOrder_ = std::make_unique<std::vector<std::uint32_t>>();
    responseOrder_->clear();
    return *responseOrder_;
}

// Maps i through the order: with {2, 0, 1}, i = 0 gives 2. An index beyond the order, or any index
// when there is no order, is returned unchanged.
int CQuestion::MapResponseIndex(int i) const {
    if (!responseOrder_ || i < 0 || static_cast<std::size_t>(i) >= responseOrder_->size())
        return i;
    return static_cast<int>((*responseOrder_)[static_cast<std::size_t>(i)]);
}

// The inverse, found by linear search: with {2, 0, 1}, v = 2 gives 0. A value not in the order
// comes back unchanged.
int CQuestion::UnmapResponseIndex(int v) const {
    if (!responseOrder_)
        return v;
    for (std::size_t i = 0; i < responseOrder_->size(); ++i) {
        if (static_cast<int>((*responseOrder_)[i]) == v)
            return static_cast<int>(i);
    }
    return v;
}

// A matching question named "Cities" with 5 pairs shows as "[MT-5] Cities"; other types show only
// their code, as in "[MC] Cities".
QString CQuestion::GetDisplayName() const {
    const QString code = GetQuestionTypeCode(header_->type);
    if (header_->type == kMatchingType)
        return QStringLiteral("[%1-%2] ").arg(code).arg(answer_->pairCount) + header_->name;
    return QStringLiteral("[%1] ").arg(code) + header_->name;
}

bool CQuestion::HasTooFewPairs() const {
    return header_->type == kMatchingType && answer_->pairCount < 2;
}

// Both last-used mask bits stamp the same field, and every stamped field gets the same time.
void CQuestion::StampDates(int mask) {
    const QString now = NowText();
    if (mask & kDateCreated)
        header_->dateCreated = now;
    if (mask & kDateModified)
        header_->dateModified = now;
    if (mask & (kDateLastUsed | kDateLastUsedToo))
        header_->dateLastUsed = now;
}

void CQuestion::ClearDates(int mask) {
    if (mask & kDateCreated)
        header_->dateCreated.clear();
    if (mask & kDateModified)
        header_->dateModified.clear();
    if (mask & (kDateLastUsed | kDateLastUsedToo))
        header_->dateLastUsed.clear();
}

// Each mask bit copies one group of fields. Copying onto itself does nothing. The type tests use
// the source's type, so a matching source creates matching parts here even when this question's
// own type is not copied.
void CQuestion::CopyFrom(const CQuestion& source, int mask) {
    if (&source == this)
        return;
    const CQuestionHeader& from = *source.header_;
    const CQuestionAnswer& fromAnswer = *source.answer_;
    const int sourceType = from.type;

    if (mask & kCopyIdentity) {
        header_->name = from.name;
        header_->protectedFlag = from.protectedFlag;
        header_->itemBankIndex = from.itemBankIndex;
        header_->objectiveIndex = from.objectiveIndex;
        header_->questionIndex = from.questionIndex;
        header_->type = from.type;
        header_->dateCreated = from.dateCreated;
        header_->dateModified = from.dateModified;
        header_->dateLastUsed = from.dateLastUsed;
        header_->keywords = from.keywords;
        answer_->choiceCount = fromAnswer.choiceCount;
        answer_->pairCount = fromAnswer.pairCount;
    }

    if (mask & kCopyScoring) {
        answer_->answer = fromAnswer.answer;
        answer_->option = fromAnswer.option;
        answer_->points = fromAnswer.points;
        answer_->penalty = fromAnswer.penalty;
        answer_->scoreMode = fromAnswer.scoreMode;
        answer_->userScramble = fromAnswer.userScramble;
        // Goes through the setter so only the keep-order bit of extra[1] is replaced.
        SetKeepQuestionOrder(source.IsKeepQuestionOrder());
    }

    if (mask & kCopyTexts) {
        if (sourceType == kTrueFalseType) {
            answer_->trueText = fromAnswer.trueText;
            answer_->falseText = fromAnswer.falseText;
        } else if (sourceType == kMatchingType && source.matchingStatistics_) {
            EnsureMatchingParts();
            matchingStatistics_->reference = source.matchingStatistics_->reference;
        }
        answer_->explanation = fromAnswer.explanation;
        answer_->text = fromAnswer.text;
        statistics_->reference = source.statistics_->reference;
        // Stimuli and answers are appended to this question's own rather than assigned.
        texts_->stimuli += source.texts_->stimuli;
        texts_->answers += source.texts_->answers;
    }

    if (mask & kCopyStatistics) {
        // The statistics keep this question's reference and extra texts. Row numbers come across
        // only when the source has both matching parts.
        statistics_->CopyNumbersFrom(*source.statistics_);
        *letterFrequencies_ = *source.letterFrequencies_;
        if (sourceType == kMatchingType && source.matchingStatistics_ && source.rowFrequencies_) {
            EnsureMatchingParts();
            matchingStatistics_->CopyNumbersFrom(*source.matchingStatistics_);
            *rowFrequencies_ = *source.rowFrequencies_;
        }
    }

    if (mask & kCopyLinks) {
        linkObject_ = source.linkObject_;
        linkValue_ = source.linkValue_;
    }
}

// Reports the first difference in this order: name ignoring case, type, modified date, then the
// answer fields. A name difference returns kDifferentCharacteristics, the same code as an answer
// difference.
int CQuestion::Compare(const CQuestion& other) const {
    if (header_->name.compare(other.header_->name, Qt::CaseInsensitive) != 0)
        return kDifferentCharacteristics;
    if (header_->type != other.header_->type)
        return kDifferentType;
    if (platform::CompareDateText(header_->dateModified, other.header_->dateModified) != 0)
        return kDifferentDate;
    const CQuestionAnswer& a = *answer_;
    const CQuestionAnswer& b = *other.answer_;
    if (a.answer != b.answer || a.penalty != b.penalty || a.userScramble != b.userScramble ||
        a.scoreMode != b.scoreMode || a.choiceCount != b.choiceCount || a.pairCount != b.pairCount ||
        a.option != b.option)
        return kDifferentCharacteristics;
    return kSame;
}

// A matching question is analysed through its row 0. The last analysis carries no DOS student
// count.
CItemStatistics::Analysis CQuestion::LastAnalysis() const {
    if (header_->type == kMatchingType)
        return RowLastAnalysis(0);
    const CQuestionStatistics& s = *statistics_;
    return {s.lastStudents,     0, s.lastCorrect, s.lastPbc, s.lastSumScore2All, s.lastSumScoreCorrect,
            s.lastSumScoreWrong};
}

CItemStatistics::Analysis CQuestion::OverallAnalysis() const {
    if (header_->type == kMatchingType)
        return RowOverallAnalysis(0);
    const CQuestionStatistics& s = *statistics_;
    return {s.allStudents,     s.allStudentsDOS,     s.allCorrect,      s.allPbc,
            s.allSumScore2All, s.allSumScoreCorrect, s.allSumScoreWrong};
}

// Without matching parts, or for a row outside the letters, this is a default Analysis with counts
// and sums of 0, so its indexes come out as 0.
CItemStatistics::Analysis CQuestion::RowLastAnalysis(int row) const {
    if (!matchingStatistics_ || !IsLetterIndex(row))
        return {};
    const CMatchingStatistics& m = *matchingStatistics_;
    return {m.lastStudents[row],     0,
            m.lastCorrect[row],      m.lastPbc[row],
            m.lastSumScore2All[row], m.lastSumScoreCorrect[row],
            m.lastSumScoreWrong[row]};
}

CItemStatistics::Analysis CQuestion::RowOverallAnalysis(int row) const {
    if (!matchingStatistics_ || !IsLetterIndex(row))
        return {};
    const CMatchingStatistics& m = *matchingStatistics_;
    return {m.allStudents[row],     m.allStudentsDOS[row],     m.allCorrect[row],      m.allPbc[row],
            m.allSumScore2All[row], m.allSumScoreCorrect[row], m.allSumScoreWrong[row]};
}

namespace {

// Percent of the analysed students who were correct: 18 of 24 gives 75.
float DifficultyIndex(const CItemStatistics::Analysis& analysis) {
    return CItemStatistics::ComputeDifficultyIndex(static_cast<std::uint32_t>(analysis.correct),
                                                   analysis.students);
}

} // namespace

float CQuestion::GetLastDifficultyIndex() const {
    return CItemStatistics::ComputeDifficultyIndex(static_cast<std::uint32_t>(statistics_->lastCorrect),
                                                   statistics_->lastStudents);
}

float CQuestion::GetOverallDifficultyIndex() const {
    return CItemStatistics::ComputeDifficultyIndex(static_cast<std::uint32_t>(statistics_->allCorrect),
                                                   statistics_->allStudents);
}

float CQuestion::GetLastDiscriminationIndex() const {
    return CItemStatistics::GetLastDiscriminationIndex(LastAnalysis());
}

float CQuestion::GetOverallDiscriminationIndex() const {
    return CItemStatistics::GetCumulativeDiscriminationIndex(OverallAnalysis());
}

float CQuestion::GetRowLastDifficultyIndex(int row) const {
    return DifficultyIndex(RowLastAnalysis(row));
}

float CQuestion::GetRowOverallDifficultyIndex(int row) const {
    return DifficultyIndex(RowOverallAnalysis(row));
}

float CQuestion::GetRowLastDiscriminationIndex(int row) const {
    return CItemStatistics::GetLastDiscriminationIndex(RowLastAnalysis(row));
}

float CQuestion::GetRowOverallDiscriminationIndex(int row) const {
    return CItemStatistics::GetCumulativeDiscriminationIndex(RowOverallAnalysis(row));
}

// With the no-statistics flag set, every difficulty level is stored as 0, while discrimination is
// still classified. A matching question is classified row by row for its pairs only, capped at
// kLetterCount. With 4 pairs, rows 0 to 3 get levels and the rows of any extra responses keep
// theirs.
void CQuestion::ClassifyLevels(const CDifficultyDiscriminationLevels& levels) {
    const int type = header_->type;
    const bool noStatistics = GetNoStatisticsFlag() != 0;
    if (type != kMatchingType) {
        SetDifficultyLevel(noStatistics ? 0
                                        : CItemStatistics::ClassifyDifficultyLevel(
                                              GetOverallDifficultyIndex(), levels, type));
        SetDiscriminationLevel(CItemStatistics::ClassifyDiscriminationLevel(
            CItemStatistics::GetCumulativeDiscriminationIndex(OverallAnalysis()), levels, type));
        return;
    }
    const int rows = std::min(answer_->pairCount, kLetterCount);
    for (int r = 0; r < rows; ++r) {
        SetRowDifficultyLevel(r, noStatistics ? 0
                                              : CItemStatistics::ClassifyDifficultyLevel(
                                                    GetRowOverallDifficultyIndex(r), levels, kMatchingType));
    }
    for (int r = 0; r < rows; ++r) {
        SetRowDiscriminationLevel(r, CItemStatistics::ClassifyDiscriminationLevel(
                                         GetRowOverallDiscriminationIndex(r), levels, kMatchingType));
    }
}

// Unlike the other row methods, row here is 1-based (1..kLetterCount). The cache is replaced first
// with choiceCount zero entries, so a failed check leaves zeros. The frequency at index i lands at
// position MapResponseIndex(i). With order {2, 0, 1}, a count of 6 out of 24 students at i = 0
// puts last = 25 at position 2.
void CQuestion::ComputeRowResponsePercentages(int row) {
    const int count = std::clamp(answer_->choiceCount, 0, kLetterCount);
    choicePercentages_ = std::make_unique<std::vector<CChoicePercentage>>(static_cast<std::size_t>(count));
    if (!matchingStatistics_ || !rowFrequencies_ || row < 1 || row > kLetterCount)
        return;
    const int r = row - 1;
    for (int i = 0; i < count; ++i) {
        const int at = MapResponseIndex(i);
        // Skips an order entry that points past the cached responses.
        if (at < 0 || at >= count)
            continue;
        CChoicePercentage& pair = (*choicePercentages_)[static_cast<std::size_t>(at)];
        pair.last = CItemStatistics::ComputeDifficultyIndex(
            static_cast<std::uint32_t>(rowFrequencies_->current[r][i]), matchingStatistics_->lastStudents[r]);
        pair.cumulative = CItemStatistics::ComputeDifficultyIndex(
            static_cast<std::uint32_t>(rowFrequencies_->overall[r][i]), matchingStatistics_->allStudents[r]);
    }
}

// Both outputs are zeroed first, so an index outside the cache, or a missing cache, yields 0 and
// 0.
void CQuestion::GetResponsePercentages(int i, float& last, float& cumulative) const {
    last = 0.0f;
    cumulative = 0.0f;
    if (!choicePercentages_ || i < 0 || static_cast<std::size_t>(i) >= choicePercentages_->size())
        return;
    last = (*choicePercentages_)[static_cast<std::size_t>(i)].last;
    cumulative = (*choicePercentages_)[static_cast<std::size_t>(i)].cumulative;
}
