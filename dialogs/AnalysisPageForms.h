#pragma once

#include <QString>
#include <array>
#include <vector>

class CQuestion;

// The row of a Matching question that the analysis and Score pages show, chosen with an up-down
// control: a delta of 0 or less (up arrow) goes to the next row, after the last back to 1; a
// positive delta to the previous row, before 1 to the last. Only the 26 rows the statistics hold
// are stepped through. Without pairs the row is 0. Other questions have no rows.
class CAnalysisRowSelector {
public:
    void SetQuestion(const CQuestion* question) { question_ = question; }
    // For a Matching question: the selector is shown, and the row is 0 when it has no pairs.
    void Load();
    bool IsVisible() const { return visible_; }
    int GetRow() const { return row_; }
    void Step(int delta);

private:
    const CQuestion* question_ = nullptr;
    bool visible_ = false;
    int row_ = 1;
};

// The rules of the read-only "Item Analysis" page: the last and the cumulative analysis of the
// question (of the chosen row of a Matching question). Nothing is written into the question.
class CItemAnalysisPageForm {
public:
    // One column of the page.
    struct Column {
        int students = 0;
        float difficulty = 0.0f;
        float upper = 0.0f;
        float lower = 0.0f;
        float pointBiserial = 0.0f;
    };

    void SetQuestion(const CQuestion* question);
    void LoadFromQuestion();
    void StepRow(int delta);

    const Column& GetLast() const { return last_; }
    const Column& GetCumulative() const { return cumulative_; }
    const CAnalysisRowSelector& Rows() const { return rows_; }

private:
    void ShowValues();

    const CQuestion* question_ = nullptr;
    CAnalysisRowSelector rows_;
    Column last_;
    Column cumulative_;
};

// The rules of the read-only "Response Frequencies" page: the percentage of the total group that
// chose each of the choices A to E, last and cumulative (for a Matching question those of the
// chosen row). A True-False question shows A and B only and no More... button.
class CResponseFrequencyPageForm {
public:
    static constexpr int kShownChoices = 5;

    void SetQuestion(CQuestion* question);
    void LoadFromQuestion();
    void StepRow(int delta);

    // Choice 0..4 (A..E).
    float GetLast(int choice) const { return last_.at(choice); }
    float GetCumulative(int choice) const { return cumulative_.at(choice); }
    // The choices shown: 2 for True-False, else 5.
    int GetShownChoiceCount() const;
    bool IsMoreVisible() const;
    const CAnalysisRowSelector& Rows() const { return rows_; }

private:
    void ShowValues();

    CQuestion* question_ = nullptr;
    CAnalysisRowSelector rows_;
    std::array<float, kShownChoices> last_{};
    std::array<float, kShownChoices> cumulative_{};
};

// "More Response Frequencies": one row per choice of the question with its last and cumulative
// percentage, written "%.2f".
class CResponseFrequencyMoreForm {
public:
    struct Row {
        QString choice;
        QString last;
        QString cumulative;
    };

    // position: the row the Response Frequencies page shows (0 when it shows none).
    void SetQuestion(CQuestion* question, int position) {
        question_ = question;
        position_ = position;
    }
    // Multiple-Choice: each choice's share of the students of the last and of every analysis.
    // Other types: only with a position, the shares the question holds for that row's responses.
    std::vector<Row> BuildRows() const;

private:
    CQuestion* question_ = nullptr;
    int position_ = 0;
};
