#pragma once

#include "dialogs/AnalysisColumns.h"
#include "dialogs/AnalysisPageForms.h"
#include "dialogs/QuestionPage.h"

#include <QWidget>

class CRowSelector;

// The read-only "Item Analysis" tab of the question editor (dialog 403): the Last column (edit3502
// students, edit3503 difficulty, edit3505 upper 27 %, edit3506 lower 27 %, edit3504 point biserial)
// and the Cumulative column (edit3507, edit3508, edit3510, edit3511, edit3509), with the row
// selector of a Matching question.
class CItemAnalysisPage final : public QWidget, public IQuestionPage {
public:
    CItemAnalysisPage(const QuestionPageContext& context, QWidget* parent);

    QuestionPageKind Kind() const override { return QuestionPageKind::ItemAnalysis; }
    QString Caption() const override { return QStringLiteral("Item Analysis"); }
    int DialogId() const override { return question_page::kItemAnalysisDialog; }
    // The page is its own widget, which belongs to the sheet's tab widget.
    QWidget* Widget() override { return this; }
    void LoadFromQuestion() override {}
    void Activate() override;
    bool IsCreated() const override { return created_; }
    // Shows nothing new and writes nothing.
    int SaveToQuestion() override { return 1; }

private:
    void ShowValues();

    CItemAnalysisPageForm form_;
    CRowSelector* rows_ = nullptr;
    // Students, difficulty, upper, lower, point biserial.
    CAnalysisColumns columns_;
    bool created_ = false;
};
