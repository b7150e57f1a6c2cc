#pragma once

#include "dialogs/QuestionPageWidget.h"
#include "dialogs/ScorePageForm.h"

#include <array>

class CRowSelector;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Score" tab of the question editor (dialog 408): type (static852), points (edit1710), penalty
// (edit1713), dates (static233, static230, static231), level names (edit811, edit817), the row
// selector of a Matching question, the score modes (radio3607 Active, radio3606 Auto Credit,
// radio3605 Pilot), the Protected button (btn1037) and the notices static1265 to static1268. The
// rules are the form's; the page reads the question when its tab is first opened.
class CScorePage final : public CQuestionPageWidget {
public:
    // editable: false for a question shown from a test.
    CScorePage(const QuestionPageContext& context, bool editable, QWidget* parent);

    void LoadFromQuestion() override {}
    void Activate() override;
    int SaveToQuestion() override;

    CScorePageForm& Form() { return form_; }

private:
    void ShowValues();
    void NumberEdited(bool points);

    CScorePageForm form_;
    QLabel* typeName_ = nullptr;
    QLineEdit* points_ = nullptr;
    QLineEdit* penalty_ = nullptr;
    QLabel* dateCreated_ = nullptr;
    QLabel* dateModified_ = nullptr;
    QLabel* dateLastUsed_ = nullptr;
    QLineEdit* difficulty_ = nullptr;
    QLineEdit* discrimination_ = nullptr;
    CRowSelector* rows_ = nullptr;
    std::array<QRadioButton*, 3> modes_{};
    QPushButton* protectedButton_ = nullptr;
    std::array<QLabel*, 4> notices_{};
};
