#pragma once

#include "dialogs/ImportForm.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

// "Import" (dialog 1559): "New Item Bank" (radio1114) or "Append to Current Item Bank:"
// (radio1115) with the item bank's name (static1091), "Objective:" (static1216) and the objective's
// name (static1092), and the file being imported read-only beside "Import File:" (edit1220); OK
// (btn1) and Cancel (btn2). Append, the item bank's name and the objective line start disabled;
// opening enables what the form offers.
class CImportDlg : public QDialog {
    Q_OBJECT

public:
    explicit CImportDlg(QWidget* parent = nullptr);

    CImportForm& Form() { return form_; }

    // The form's opening rules shown in the controls (exec does it first).
    void InitDialog();
    int exec() override;
    // OK: the choice of the radio buttons through the form.
    void Ok();

private:
    CImportForm form_;
    QRadioButton* newItemBank_ = nullptr;
    QRadioButton* append_ = nullptr;
    QLabel* itemBankName_ = nullptr;
    QLabel* objectiveLabel_ = nullptr;
    QLabel* objectiveName_ = nullptr;
    QLineEdit* importFile_ = nullptr;
};

// "Exambry" (dialog 178): a question (static2031) beside a question-mark picture (static6027) with
// the answers "Yes" (btn1), "Yes to All" (btn4), "No" (btn7) and "Cancel" (btn2). exec returns the
// answer's id; the close box and Escape count as Cancel.
class CYesToAllDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kYes = 6;
    static constexpr int kYesToAll = 4;
    static constexpr int kNo = 7;
    static constexpr int kCancel = 2;

    explicit CYesToAllDlg(QWidget* parent = nullptr);

    void SetPrompt(const QString& prompt);
    const QString& GetPrompt() const { return prompt_; }

    // Closing without an answer.
    void reject() override;

private:
    QString prompt_;
    QLabel* text_ = nullptr;
};
