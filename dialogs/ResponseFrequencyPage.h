#pragma once

#include "dialogs/AnalysisColumns.h"
#include "dialogs/AnalysisPageForms.h"
#include "dialogs/QuestionPageWidget.h"

#include <functional>

class CRowSelector;
class QPushButton;

// The read-only "Response Frequencies" tab of the question editor (dialog 406): the Last (edit3404
// to edit3408) and Cumulative (edit3409 to edit3413) percentages of choices A to E beside their
// labels (static959, static963, static966, static968, static970), the More... button (btn3401)
// and the row selector of a Matching question.
class CResponseFrequencyPage final : public CQuestionPageWidget {
public:
    // Runs the More Response Frequencies dialog for the question and the page's row.
    using MoreRunner = std::function<void(CQuestion* question, int row)>;

    CResponseFrequencyPage(const QuestionPageContext& context, QWidget* parent);

    void LoadFromQuestion() override {}
    void Activate() override;
    // Writes nothing.
    int SaveToQuestion() override { return 1; }

    // In place of the modal dialog (tests).
    void SetMoreRunner(MoreRunner runner) { moreRunner_ = std::move(runner); }

private:
    void ShowValues();
    void More();

    CResponseFrequencyPageForm form_;
    CRowSelector* rows_ = nullptr;
    // Choices A to E.
    CAnalysisColumns columns_;
    QPushButton* more_ = nullptr;
    MoreRunner moreRunner_;
};
