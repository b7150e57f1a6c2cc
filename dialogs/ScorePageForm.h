#pragma once

#include "dialogs/AnalysisPageForms.h"

#include <QString>

class CDifficultyDiscriminationLevels;
class CQuestion;
class IQuestionSheetHost;

// The rules of the question editor's "Score" page: points and penalty (0 to 100), the score mode,
// the question's type, dates and levels (for a Matching question those of one row, chosen with the
// row selector), the notice that tells why the question cannot be saved, and the Protected button
// that gates OK for a question already used in a test. The question is written only by Save.
class CScorePageForm {
public:
    static constexpr float kMinValue = 0.0f;
    static constexpr float kMaxValue = 100.0f;

    // The hidden statics, one of which may be shown.
    enum class Notice {
        None,
        ItemBankLocked = 1265,
        QuestionLocked = 1266,
        PublicReadOnly = 1267,
        FromTest = 1268
    };

    inline static const QString kNotANumberMessage = QStringLiteral("Please enter a number");
    inline static const QString kUnprotectWarning = QStringLiteral(
        "Warning: Unprotecting this question may cause a problem if the question has been used in a "
        "test.\nPlease refer to the User's Guide for details.\nDo you want to continue?");

    void SetQuestion(CQuestion* question) {
        question_ = question;
        rows_.SetQuestion(question);
    }
    void SetLevels(const CDifficultyDiscriminationLevels* levels) { levels_ = levels; }
    // Receives the Protected button's OK state; may be null.
    void SetSheet(IQuestionSheetHost* sheet) { sheet_ = sheet; }
    // False for a question shown from a test.
    void SetEditable(bool editable) { editable_ = editable; }

    // The page's values from the question; nothing without a question.
    void LoadFromQuestion();

    // What the page shows.
    const QString& GetPointsText() const { return pointsText_; }
    const QString& GetPenaltyText() const { return penaltyText_; }
    int GetScoreMode() const { return scoreMode_; }
    const QString& GetTypeName() const { return typeName_; }
    const QString& GetDateCreated() const { return dateCreated_; }
    const QString& GetDateModified() const { return dateModified_; }
    const QString& GetDateLastUsed() const { return dateLastUsed_; }
    const QString& GetDifficultyName() const { return difficultyName_; }
    const QString& GetDiscriminationName() const { return discriminationName_; }
    int GetRow() const { return rows_.GetRow(); }
    Notice GetNotice() const { return notice_; }
    bool IsRowSelectorVisible() const { return rows_.IsVisible(); }
    bool IsProtectedButtonVisible() const { return protectedButtonVisible_; }
    bool IsProtected() const { return protected_ != 0; }
    QString GetProtectedButtonText() const;
    // Pilot disables both number edits.
    bool AreNumbersEnabled() const { return scoreMode_ != 3; }

    // The edits' texts as they stand, taken by SaveToQuestion.
    void SetNumberTexts(const QString& points, const QString& penalty) {
        pointsText_ = points;
        penaltyText_ = penalty;
    }

    // A radio button of the score mode (1 Active, 2 Auto Credit, 3 Pilot).
    void ChooseScoreMode(int mode);

    // The text of Point(s) (points true) or Penalty changed. "." becomes "0." (the text is changed
    // in place, and the caret is to go after it); other text must be a number, else "Please enter a
    // number" (false: the edit keeps the focus). A number is taken at once with the range check.
    bool CheckNumberText(bool points, QString& text);

    // The row selector (CAnalysisRowSelector::Step), then the row's levels.
    void StepRow(int delta);

    // The Protected button; asks before unprotecting.
    void ToggleProtected();

    // OK: the numbers with their range check (0 and the message when one fails), rounded to two
    // decimals, and the score mode into the question; 1.
    int SaveToQuestion();

    // A modified date as the page shows it: hours above 12 lose 12, without AM or PM.
    static QString TwelveHourDisplay(const QString& date);

private:
    // Takes both number texts (the data exchange): 1, or 0 after the framework's message.
    int TakeNumbers();
    void ShowRowLevels();

    CQuestion* question_ = nullptr;
    const CDifficultyDiscriminationLevels* levels_ = nullptr;
    IQuestionSheetHost* sheet_ = nullptr;
    bool editable_ = true;

    int scoreMode_ = 0;
    int difficultyLevel_ = 0;
    int discriminationLevel_ = 0;
    int protected_ = 0;
    float points_ = 0.0f;
    float penalty_ = 0.0f;
    QString pointsText_;
    QString penaltyText_;
    QString typeName_;
    QString dateLastUsed_;
    QString dateCreated_;
    QString dateModified_;
    QString difficultyName_;
    QString discriminationName_;
    Notice notice_ = Notice::None;
    CAnalysisRowSelector rows_;
    bool protectedButtonVisible_ = true;
};
