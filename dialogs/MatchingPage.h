#pragma once

#include "dialogs/AnswerPages.h"
#include "dialogs/MatchingAnswerForm.h"

#include <QRect>

class QPushButton;
class QTreeWidget;

// The "Answer" tab of a Matching question: Ins (1336), Edit (1341) and Del (1321), the stimuli
// (1401, one column "Question/Stimulus") and the responses (3604, "Choice/Response" and "Answer"),
// the explanation (3210) and Keep Question Order (1038). Rows are added and edited in the Matching
// Item dialog, which reopens where it was last closed with OK.
class CPropertyPageTabMatching : public CQuestionPageWidget {
    Q_OBJECT

public:
    CPropertyPageTabMatching(const QuestionPageContext& context, QWidget* parent = nullptr);

    void LoadFromQuestion() override;
    int SaveToQuestion() override;
    void FillSpellCheck(CSpellCheckForm& form) override;
    void TakeSpellCheck(CSpellCheckForm& form) override;
    CMatchingAnswerForm& Form() { return form_; }
    // Replaces the Matching Item dialog (tests).
    void SetItemEditor(CMatchingAnswerForm::ItemEditor editor) { editor_ = std::move(editor); }
    const QRect& ItemDialogPosition() const { return itemDialogRect_; }

    void OnInsert();
    void OnEdit();
    void OnDelete();

private:
    // pairsAdded: the pairs a run of Ins has added before this dialog (0 for an edit).
    int RunItemDialog(QString& stimulus, QString& response, bool withMultimedia, int pairsAdded = 0);
    void FillLists();
    void EnableButtons();
    void SelectRow(int row);

    CMatchingAnswerForm form_;
    CMatchingAnswerForm::ItemEditor editor_;
    QRect itemDialogRect_;
    QPushButton* insert_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QTreeWidget* stimuli_ = nullptr;
    QTreeWidget* responses_ = nullptr;
    CRichTextEx* explanation_ = nullptr;
    QCheckBox* keepQuestionOrder_ = nullptr;
};
