#pragma once

#include <QDialog>
#include <array>

class QRadioButton;

// The rule of the "Question Type" dialog: the radio group's index 0..4 stands for the question types
// 1 (True-False) to 5 (Fill-In), in the group order True False, Multiple Choice, Matching,
// Essay/Problem, Fill In.
class CQuestionTypeForm {
public:
    static constexpr int kChoiceCount = 5;
    // The type shown when the caller's value is no question type.
    static constexpr int kFallbackType = 2;

    // The caller's int: it holds the type shown at the start and receives the chosen one on OK.
    void SetResult(int* result) { result_ = result; }
    // The selection at the start: the caller's type less 1 (Multiple Choice for a value outside 1-5).
    int InitialSelection() const;
    // OK: the caller's int := selection + 1. 0 (nothing stored) for a selection outside 0..4.
    int Accept(int selection) const;

private:
    int* result_ = nullptr;
};

// "Question Type" (dialog 162): radio buttons radio1601 "True False" to radio1605 "Fill In" (one
// group; "Fill In" is drawn above "Essay/Problem"), OK (btn1) and Cancel (btn2).
class CQuestionTypeDlg : public QDialog {
    Q_OBJECT

public:
    explicit CQuestionTypeDlg(QWidget* parent = nullptr);

    CQuestionTypeForm& Form() { return form_; }
    // Checks the button of the caller's type (exec does it first).
    void ShowValues();
    int exec() override;
    int Ok();

private:
    CQuestionTypeForm form_;
    std::array<QRadioButton*, CQuestionTypeForm::kChoiceCount> buttons_{};
};
