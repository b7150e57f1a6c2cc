#pragma once

#include "dialogs/AnalysisColumns.h"
#include "dialogs/AnalysisPageForms.h"
#include "dialogs/QuestionPageWidget.h"

class CRowSelector;

// The read-only "Item Analysis" tab of the question editor (dialog 403): the Last column (edit3502
// students, edit3503 difficulty, edit3505 upper 27 %, edit3506 lower 27 %, edit3504 point biserial)
// and the Cumulative column (edit3507, edit3508, edit3510, edit3511, edit3509), with the row
// selector of a Matching question.
class CItemAnalysisPage final : public CQuestionPageWidget {
public:
    CItemAnalysisPage(const QuestionPageContext& context, QWidget* parent);

    void LoadFromQuestion() override {}
    void Activate() override;
    // Shows nothing new and writes nothing.
    int SaveToQuestion() override { return 1; }

private:
    void ShowValues();

    CItemAnalysisPageForm form_;
    CRowSelector* rows_ = nullptr;
    // Students, difficulty, upper, lower, point biserial.
    CAnalysisColumns columns_;
};
