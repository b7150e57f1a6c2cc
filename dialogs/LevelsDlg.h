#pragma once

#include "dialogs/LevelsForm.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;

// "Edit Levels of Difficulty Setting" (dlg414) and "Edit Levels of Discrimination Setting" (dlg415):
// three label edits whose texts head the columns, and a row per shown question type with its lower-
// and upper-bound edits and the row texts that follow them as the user types.
class CLevelsDlg : public QDialog {
public:
    explicit CLevelsDlg(CLevelsForm::Kind kind, QWidget* parent = nullptr);

    CLevelsForm& GetForm() { return form_; }
    int exec() override;
    // Builds the controls from the form's inputs; exec does it before the loop runs.
    void Build();
    int Ok();

private:
    void TakeEdits();
    void ShowRows();

    CLevelsForm form_;
    std::array<QLineEdit*, CLevelsForm::kLevelCount> labels_{};
    std::array<QLabel*, CLevelsForm::kLevelCount> headers_{};
    std::array<QLineEdit*, CLevelsForm::kTypeCount> lower_{};
    std::array<QLineEdit*, CLevelsForm::kTypeCount> upper_{};
    std::array<QLabel*, CLevelsForm::kTypeCount> below_{};
    std::array<QLabel*, CLevelsForm::kTypeCount> lessThan_{};
};

class CDifficultyLevelsDlg : public CLevelsDlg {
public:
    explicit CDifficultyLevelsDlg(QWidget* parent = nullptr)
        : CLevelsDlg(CLevelsForm::Kind::Difficulty, parent) {}
};

class CDiscriminationLevelsDlg : public CLevelsDlg {
public:
    explicit CDiscriminationLevelsDlg(QWidget* parent = nullptr)
        : CLevelsDlg(CLevelsForm::Kind::Discrimination, parent) {}
};
