#pragma once

#include "dialogs/AnswerPageForms.h"
#include "dialogs/EditorText.h"
#include "dialogs/QuestionPageWidget.h"

class CRichTextEx;
class QCheckBox;
class QRadioButton;

// The "Answer" tab of a True-False question: A (radio 1752, text 1702), B (radio 1753, text 1504),
// the explanation (3210) and Keep Question Order (1038).
class CPropertyPageTabTrueFalse : public CQuestionPageWidget {
    Q_OBJECT

public:
    CPropertyPageTabTrueFalse(const QuestionPageContext& context, QWidget* parent = nullptr);

    void LoadFromQuestion() override;
    int SaveToQuestion() override;
    void FillSpellCheck(CSpellCheckForm& form) override;
    void TakeSpellCheck(CSpellCheckForm& form) override;
    CTrueFalseAnswerForm& Form() { return form_; }

private:
    CTrueFalseAnswerForm form_;
    QRadioButton* answerA_ = nullptr;
    QRadioButton* answerB_ = nullptr;
    CRichTextEx* textA_ = nullptr;
    CRichTextEx* textB_ = nullptr;
    CRichTextEx* explanation_ = nullptr;
    QCheckBox* keepQuestionOrder_ = nullptr;
};

// The "Answer" tab of a Fill-In or Essay/Problem question: the explanation (3210) and Keep
// Question Order (1038).
class CPropertyPageTabFillInAndEssay : public CQuestionPageWidget {
    Q_OBJECT

public:
    CPropertyPageTabFillInAndEssay(const QuestionPageContext& context, QWidget* parent = nullptr);

    void LoadFromQuestion() override;
    int SaveToQuestion() override;
    void FillSpellCheck(CSpellCheckForm& form) override;
    void TakeSpellCheck(CSpellCheckForm& form) override;
    CFillInEssayAnswerForm& Form() { return form_; }

private:
    CFillInEssayAnswerForm form_;
    CRichTextEx* explanation_ = nullptr;
    QCheckBox* keepQuestionOrder_ = nullptr;
};
