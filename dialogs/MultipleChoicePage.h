#pragma once

#include "dialogs/AnswerPages.h"
#include "dialogs/MultipleChoiceAnswerForm.h"

#include <array>
#include <functional>

class QRadioButton;
class QPushButton;

// The "Answer" tab of a Multiple-Choice question: the explanation (3210), choices A-E (1501, 1502,
// 1505, 1506, 1507) with their correct marks (831-835), And (1003) / Or (1005), Keep Answer Order
// (1036), Keep Question Order (1038) and More... (3621) for the choices beyond E.
class CPropertyPageTabMultipleChoice : public CQuestionPageWidget {
    Q_OBJECT

public:
    static constexpr std::array<int, 5> kChoiceIds{1501, 1502, 1505, 1506, 1507};
    static constexpr std::array<int, 5> kCorrectIds{831, 832, 833, 834, 835};

    // Runs the More Multiple Choices dialog on the working choices and answer set: IDOK or
    // IDCANCEL.
    using MoreDialogRunner = std::function<int(QStringList& choices, AnswerLetterSet& mask)>;

    CPropertyPageTabMultipleChoice(const QuestionPageContext& context, QWidget* parent = nullptr);

    void LoadFromQuestion() override;
    int SaveToQuestion() override { return Save(true); }
    void FillSpellCheck(CSpellCheckForm& form) override;
    void TakeSpellCheck(CSpellCheckForm& form) override;
    CMultipleChoiceAnswerForm& Form() { return form_; }
    void SetMoreDialogRunner(MoreDialogRunner runner) { moreRunner_ = std::move(runner); }
    // More...: saves without the answer checks, runs the dialog and shows the first five choices.
    void OnMore();

private:
    void ShowChoices(bool withExplanation);
    // Takes the controls' values into the form, then saves.
    int Save(bool full);

    CMultipleChoiceAnswerForm form_;
    MoreDialogRunner moreRunner_;
    CRichTextEx* explanation_ = nullptr;
    std::array<CRichTextEx*, 5> choices_{};
    std::array<QCheckBox*, 5> correct_{};
    QRadioButton* and_ = nullptr;
    QRadioButton* or_ = nullptr;
    QCheckBox* keepAnswerOrder_ = nullptr;
    QCheckBox* keepQuestionOrder_ = nullptr;
    QPushButton* more_ = nullptr;
};
