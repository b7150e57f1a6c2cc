#pragma once

#include "dialogs/KeywordPageForm.h"
#include "dialogs/QuestionPageWidget.h"

#include <array>

class CKeywordCombo;
class CRichTextEx;
class QLabel;

// The "Keyword" tab of the question editor (dialog 401): the keyword boxes combo301 to combo308 with
// their labels static3201 to static3208, and the Reference/Notes rich text (rich3211), which joins
// the sheet's editing commands. The rules are the form's.
class CKeywordPage final : public CQuestionPageWidget {
public:
    CKeywordPage(const QuestionPageContext& context, QWidget* parent);
    void LoadFromQuestion() override;
    void Activate() override;
    int SaveToQuestion() override;
    void KeepKeywordSelections() override;
    void SetKeywordPack(CKeywordPack* pack) override;
    void FillSpellCheck(CSpellCheckForm& form) override;
    void TakeSpellCheck(CSpellCheckForm& form) override;

    CKeywordPageForm& Form() { return form_; }

private:
    void FillKeywordBoxes();
    std::array<int, CKeywordPageForm::kCategoryCount> SelectedPositions() const;

    CKeywordPageForm form_;
    std::array<CKeywordCombo*, CKeywordPageForm::kCategoryCount> boxes_{};
    std::array<QLabel*, CKeywordPageForm::kCategoryCount> labels_{};
    CRichTextEx* reference_ = nullptr;
};
