#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class CQuestion;

// The rules of the Matching "Answer" tab. A Matching question is a list of rows; each row pairs a
// stimulus with its correct response. A row whose stimulus is empty is an odd row: an extra
// response kept after all paired rows. The page works on copies of the question's two lists (one
// entry per row, always of equal length), changes them through the Matching Item dialog and writes
// them into the question when OK saves it.
class CMatchingAnswerForm {
public:
    static constexpr int kMaxRows = 26;
    static constexpr int kTooFewPairs = 9001;
    inline static const QString kTooFewPairsMessage = QStringLiteral(
        "Minimum number of stimulus is 2. This will allow proper test generation. Please add more");
    inline static const QString kDeleteQuestion =
        QStringLiteral("Do you want to delete the selected matching item?");

    // Runs the Matching Item dialog on a pair (RTF texts, an empty stimulus for an odd row): IDOK
    // with both texts rewritten, or IDCANCEL. withMultimedia: the dialog gets the multimedia folder
    // (adding a pair) or not (editing one).
    using ItemEditor = std::function<int(QString& stimulus, QString& response, bool withMultimedia)>;
    // RTF to the plain text the lists show.
    using PlainTextConverter = std::function<QString(const QString& rtf)>;

    // Copies the question's lists, explanation and Keep Question Order; nothing without a question.
    void LoadFromQuestion(CQuestion* question);
    CQuestion* GetQuestion() const { return question_; }
    void SetPlainTextConverter(PlainTextConverter converter) { converter_ = std::move(converter); }

    int RowCount() const { return static_cast<int>(stimuli_.size()); }
    const QStringList& WorkingStimuli() const { return stimuli_; }
    const QStringList& WorkingResponses() const { return responses_; }
    // The spell checker's corrections, one entry per row each.
    void ReplaceTexts(const QStringList& stimuli, const QStringList& responses);
    // The first row whose stimulus is empty, or the row count.
    int FirstOddRow() const;

    // The list items: "%d. %s" for the stimulus of row i (an odd row shows only "%d. "), the
    // response text and its answer letter (A plus the row's mapped position).
    QString StimulusItemText(int row) const;
    QString ResponseItemText(int position) const;
    QString AnswerLetter(int row) const;
    // A rich text as one line: its plain text with every line break as two blanks.
    QString ListText(const QString& rtf) const;

    bool CanInsert() const { return RowCount() < kMaxRows; }
    bool CanEditOrDelete() const { return RowCount() > 0; }

    // Ins: adds rows until the editor is cancelled or the page holds 26 rows. The number added.
    int InsertRows(const ItemEditor& editor);
    // One new row from the editor: 2 when cancelled, else 1. A paired row goes before the odd rows,
    // an odd row after all rows.
    int AddMatchingItem(const ItemEditor& editor);
    // Edit of the row: 2 when cancelled or no such row, else 1. A row whose stimulus was emptied
    // moves to the end; an odd row that got a stimulus moves before the first odd row. The row's
    // new index.
    int EditRow(int row, const ItemEditor& editor, int* newRow = nullptr);
    // Del after the Yes/No question (No the default): 1 when deleted, else 2. selectAfter: the row
    // to select afterwards (the same index, or the new last row), -1 when none remain.
    int DeleteRow(int row, int* selectAfter = nullptr);

    const QString& GetExplanation() const { return explanation_; }
    void SetExplanation(const QString& rtf) { explanation_ = rtf; }
    bool IsKeepQuestionOrder() const { return keepQuestionOrder_; }
    void SetKeepQuestionOrder(bool keep) { keepQuestionOrder_ = keep; }

    // Writes explanation, lists, choice and pair counts (odd rows get levels -1) into the question;
    // fewer than two pairs is refused with 9001 after its message (the lists have been written by
    // then). 1 when saved; 1000 without a question.
    int SaveToQuestion();

private:
    int Map(int row) const;

    CQuestion* question_ = nullptr;
    QStringList stimuli_;
    QStringList responses_;
    QString explanation_;
    bool keepQuestionOrder_ = false;
    PlainTextConverter converter_;
};
