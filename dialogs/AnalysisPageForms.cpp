/*
 * Computes the figures that the question editor's analysis pages show, without touching widgets.
 * CAnalysisRowSelector holds the matching-question row being viewed, and SetQuestion must come
 * first. Each form's LoadFromQuestion and StepRow update the row, then recompute the form's
 * values. Item analysis gives students, difficulty, upper and lower 27 percent and discrimination,
 * for the question or for the selected matching row. Response frequency gives per-letter
 * percentages, which the more form turns into lettered rows of text.
 */
#include "dialogs/AnalysisPageForms.h"

#include "model/ItemStatistics.h"
#include "model/Question.h"

#include <algorithm>

namespace {

std::uint32_t Count(int value) {
    // Negative counts are read as 0 before the conversion, so they cannot wrap to a huge unsigned
    // value.
    return static_cast<std::uint32_t>(std::max(value, 0));
}

// The letters the frequency tables hold: at most 26 choices can be counted.
int CountedChoices(const CQuestion& question) {
    return std::clamp(question.GetChoiceCount(), 0, kLetterCount);
}

} // namespace

void CAnalysisRowSelector::Load() {
    // Only matching questions use rows. With no pairs the row becomes 0, meaning none is selected.
    visible_ = question_ && question_->GetType() == kMatchingType;
    if (visible_ && question_->GetPairCount() == 0)
        row_ = 0;
}

void CAnalysisRowSelector::Step(int delta) {
    // Capping the pairs keeps the row within kLetterCount, the bound that ShowValues checks before
    // indexing.
    const int pairs = question_ ? std::min(question_->GetPairCount(), kLetterCount) : 0;
    if (pairs <= 0) {
        row_ = 0;
        return;
    }
    // A delta of 0 or less moves one row forward and a positive delta one row back, wrapping
    // around. With 3 pairs, row 3 steps forward to 1 and row 1 steps back to 3; row 0 goes to 1 or
    // to 3.
    if (delta <= 0)
        row_ = row_ >= pairs ? 1 : row_ + 1;
    else
        row_ = row_ <= 1 ? pairs : row_ - 1;
}

void CItemAnalysisPageForm::SetQuestion(const CQuestion* question) {
    question_ = question;
    rows_.SetQuestion(question);
}

void CItemAnalysisPageForm::LoadFromQuestion() {
    rows_.Load();
    ShowValues();
}

void CItemAnalysisPageForm::StepRow(int delta) {
    rows_.Step(delta);
    ShowValues();
}

void CItemAnalysisPageForm::ShowValues() {
    // Both sets are cleared first, so with no question or an invalid row the page shows empty
    // figures.
    last_ = {};
    cumulative_ = {};
    if (!question_)
        return;
    if (!rows_.IsVisible()) {
        const CQuestionStatistics& statistics = question_->Statistics();
        // Without a row selector, the whole question's last and cumulative statistics are used.
        last_ = {
            statistics.lastStudents,
            CItemStatistics::ComputeDifficultyIndex(Count(statistics.lastCorrect), statistics.lastStudents),
            CItemStatistics::ComputeGroupPercent(Count(statistics.lastUpper27Correct),
                                                 statistics.last27Range),
            CItemStatistics::ComputeGroupPercent(Count(statistics.lastLower27Correct),
                                                 statistics.last27Range),
            CItemStatistics::GetLastDiscriminationIndex(CItemStatistics::LastAnalysisOf(statistics))};
        cumulative_ = {
            statistics.allStudents,
            CItemStatistics::ComputeDifficultyIndex(Count(statistics.allCorrect), statistics.allStudents),
            CItemStatistics::ComputeGroupPercent(Count(statistics.allUpper27Correct), statistics.all27Range),
            CItemStatistics::ComputeGroupPercent(Count(statistics.allLower27Correct), statistics.all27Range),
            CItemStatistics::GetCumulativeDiscriminationIndex(
                CItemStatistics::CumulativeAnalysisOf(statistics))};
        return;
    }
    const CMatchingStatistics* matching = question_->MatchingStatistics();
    const int row = rows_.GetRow();
    // A missing table, or a row outside 1..kLetterCount, leaves the cleared values, because the
    // arrays are indexed by row - 1.
    if (!matching || row < 1 || row > kLetterCount)
        return;
    const int r = row - 1;
    last_ = {
        matching->lastStudents[r],
        CItemStatistics::ComputeDifficultyIndex(Count(matching->lastCorrect[r]), matching->lastStudents[r]),
        CItemStatistics::ComputeGroupPercent(Count(matching->lastUpper27Correct[r]),
                                             matching->last27Range[r]),
        CItemStatistics::ComputeGroupPercent(Count(matching->lastLower27Correct[r]),
                                             matching->last27Range[r]),
        CItemStatistics::GetLastDiscriminationIndex(CItemStatistics::LastAnalysisOfRow(*matching, r))};
    cumulative_ = {
        matching->allStudents[r],
        CItemStatistics::ComputeDifficultyIndex(Count(matching->allCorrect[r]), matching->allStudents[r]),
        CItemStatistics::ComputeGroupPercent(Count(matching->allUpper27Correct[r]), matching->all27Range[r]),
        CItemStatistics::ComputeGroupPercent(Count(matching->allLower27Correct[r]), matching->all27Range[r]),
        CItemStatistics::GetCumulativeDiscriminationIndex(
            CItemStatistics::CumulativeAnalysisOfRow(*matching, r))};
}

void CResponseFrequencyPageForm::SetQuestion(CQuestion* question) {
    question_ = question;
    rows_.SetQuestion(question);
}

int CResponseFrequencyPageForm::GetShownChoiceCount() const {
    // A true/false question shows 2 choices; every other type, and no question at all, shows
    // kShownChoices.
    return question_ && question_->GetType() == kTrueFalseType ? 2 : kShownChoices;
}

bool CResponseFrequencyPageForm::IsMoreVisible() const {
    return !(question_ && question_->GetType() == kTrueFalseType);
}

void CResponseFrequencyPageForm::LoadFromQuestion() {
    rows_.Load();
    ShowValues();
}

void CResponseFrequencyPageForm::StepRow(int delta) {
    rows_.Step(delta);
    ShowValues();
}

void CResponseFrequencyPageForm::ShowValues() {
    last_ = {};
    cumulative_ = {};
    if (!question_)
        return;
    if (!rows_.IsVisible()) {
        const CLetterFrequencies& counts = question_->LetterFrequencies();
        for (int i = 0; i < kShownChoices; ++i) {
            // Each letter's share comes from ComputeDifficultyIndex, with the letter's count in
            // place of the correct count.
            last_[i] = CItemStatistics::ComputeDifficultyIndex(Count(counts.current[i]),
                                                               question_->GetLastStudents());
            cumulative_[i] = CItemStatistics::ComputeDifficultyIndex(Count(counts.overall[i]),
                                                                     question_->GetAllStudents());
        }
        return;
    }
    // Row 0 means no matching row is selected, so the cleared values stay.
    if (rows_.GetRow() == 0)
        return;
    // The selected row's percentages are computed before GetResponsePercentages reads them, choice
    // by choice.
    question_->ComputeRowResponsePercentages(rows_.GetRow());
    for (int i = 0; i < kShownChoices; ++i)
        question_->GetResponsePercentages(i, last_[i], cumulative_[i]);
}

std::vector<CResponseFrequencyMoreForm::Row> CResponseFrequencyMoreForm::BuildRows() const {
    std::vector<Row> rows;
    if (!question_)
        return rows;
    const auto add = [&rows](int i, float last, float cumulative) {
        // Labels run from A, and the values become text with two decimals, so 0.5 becomes 0.50.
        rows.push_back({QString(QChar(u'A' + i)), QString::asprintf("%.2f", static_cast<double>(last)),
                        QString::asprintf("%.2f", static_cast<double>(cumulative))});
    };
    const int count = CountedChoices(*question_);
    // Multiple choice takes its rows straight from the letter frequencies. Other types need a
    // position other than 0 and read the question's response percentages, which are recomputed for
    // that position first only when the question is matching.
    if (question_->GetType() == kMultipleChoiceType) {
        const CLetterFrequencies& counts = question_->LetterFrequencies();
        for (int i = 0; i < count; ++i)
            add(i,
                CItemStatistics::ComputeDifficultyIndex(Count(counts.current[i]),
                                                        question_->GetLastStudents()),
                CItemStatistics::ComputeDifficultyIndex(Count(counts.overall[i]),
                                                        question_->GetAllStudents()));
        return rows;
    }
    if (position_ == 0)
        return rows;
    if (question_->GetType() == kMatchingType)
        question_->ComputeRowResponsePercentages(position_);
    for (int i = 0; i < count; ++i) {
        float last = 0.0f;
        float cumulative = 0.0f;
        question_->GetResponsePercentages(i, last, cumulative);
        add(i, last, cumulative);
    }
    return rows;
}
