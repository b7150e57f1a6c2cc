#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The level settings of the main database or of one item bank: the names of the three difficulty
// and three discrimination levels and, per question type 1..5 (True-False, Multiple-Choice,
// Matching, Essay/Problem, Fill-In), the bounds that classify a question:
//   T1 difficulty lower and T2 difficulty upper bound, in percent correct;
//   T3 discrimination lower and T4 discrimination upper bound, in hundredths of the point biserial.
// The labels come twice: the working copies carry a database row in and out, the stored copies are
// the ones in force. The edit type and the four edit values carry the bounds of one type to and
// from the level editor.
class CDifficultyDiscriminationLevels {
public:
    enum Label {
        Easy,
        MediumDifficulty,
        Difficult,
        LowDiscrimination,
        MediumDiscrimination,
        HighDiscrimination
    };
    static constexpr int kLabelCount = 6;
    static constexpr int kTypeCount = 5;

    CDifficultyDiscriminationLevels() = default;
    virtual ~CDifficultyDiscriminationLevels() = default;

    // Each sets the working and the stored copy of one label.
    void SetEasyLabel(const QString& text) { SetLabel(Easy, text); }
    void SetMediumDifficultyLabel(const QString& text) { SetLabel(MediumDifficulty, text); }
    void SetDifficultLabel(const QString& text) { SetLabel(Difficult, text); }
    void SetLowDiscriminationLabel(const QString& text) { SetLabel(LowDiscrimination, text); }
    void SetMediumDiscriminationLabel(const QString& text) { SetLabel(MediumDiscrimination, text); }
    void SetHighDiscriminationLabel(const QString& text) { SetLabel(HighDiscrimination, text); }

    // The stored labels.
    QString GetEasyLabel() const { return storedLabels_[Easy]; }
    QString GetMediumDifficultyLabel() const { return storedLabels_[MediumDifficulty]; }
    QString GetDifficultLabel() const { return storedLabels_[Difficult]; }
    QString GetLowDiscriminationLabel() const { return storedLabels_[LowDiscrimination]; }
    QString GetMediumDiscriminationLabel() const { return storedLabels_[MediumDiscrimination]; }
    QString GetHighDiscriminationLabel() const { return storedLabels_[HighDiscrimination]; }

    // The stored label of difficulty level 0 (easy), 1 or 2 (difficult), or of discrimination
    // level 0 (low), 1 or 2 (high); empty for any other level.
    QString GetDifficultyLabel(int level) const;
    QString GetDiscriminationLabel(int level) const;

    // The working copies, which the database rows are read into and written from.
    QString GetWorkingLabel(Label label) const { return workingLabels_[label]; }
    void SetWorkingLabel(Label label, const QString& text) { workingLabels_[label] = text; }
    void CopyLabelsToStored() { storedLabels_ = workingLabels_; }
    void CopyLabelsFromStored() { workingLabels_ = storedLabels_; }

    // One bound of a question type 1..5. The getters give 0 and the setters do nothing for any
    // other type.
    float GetDifficultyLowerBound(int questionType) const { return Cell(difficultyLower_, questionType); }
    float GetDifficultyUpperBound(int questionType) const { return Cell(difficultyUpper_, questionType); }
    float GetDiscriminationLowerBound(int questionType) const {
        return Cell(discriminationLower_, questionType);
    }
    float GetDiscriminationUpperBound(int questionType) const {
        return Cell(discriminationUpper_, questionType);
    }
    void SetDifficultyLowerBound(int questionType, float value) {
        SetCell(difficultyLower_, questionType, value);
    }
    void SetDifficultyUpperBound(int questionType, float value) {
        SetCell(difficultyUpper_, questionType, value);
    }
    void SetDiscriminationLowerBound(int questionType, float value) {
        SetCell(discriminationLower_, questionType, value);
    }
    void SetDiscriminationUpperBound(int questionType, float value) {
        SetCell(discriminationUpper_, questionType, value);
    }

    // The question type whose bounds the edit values carry, and the edit values.
    std::int32_t GetEditQuestionType() const { return editQuestionType_; }
    void SetEditQuestionType(std::int32_t questionType) { editQuestionType_ = questionType; }
    float GetEditDifficultyUpper() const { return editDifficultyUpper_; }
    void SetEditDifficultyUpper(float value) { editDifficultyUpper_ = value; }
    float GetEditDifficultyLower() const { return editDifficultyLower_; }
    void SetEditDifficultyLower(float value) { editDifficultyLower_ = value; }
    float GetEditDiscriminationLower() const { return editDiscriminationLower_; }
    void SetEditDiscriminationLower(float value) { editDiscriminationLower_ = value; }
    float GetEditDiscriminationUpper() const { return editDiscriminationUpper_; }
    void SetEditDiscriminationUpper(float value) { editDiscriminationUpper_ = value; }

    // The four bounds of the edit type from the edit values, and back.
    void StoreThresholdsOfType();
    void LoadThresholdsOfType();

private:
    using Labels = std::array<QString, kLabelCount>;
    using Bounds = std::array<float, kTypeCount>;

    static bool IsKnownType(int questionType) { return questionType >= 1 && questionType <= kTypeCount; }
    static float Cell(const Bounds& bounds, int questionType) {
        return IsKnownType(questionType) ? bounds[questionType - 1] : 0.0f;
    }
    static void SetCell(Bounds& bounds, int questionType, float value) {
        if (IsKnownType(questionType))
            bounds[questionType - 1] = value;
    }
    void SetLabel(Label label, const QString& text) {
        workingLabels_[label] = text;
        storedLabels_[label] = text;
    }

    Labels workingLabels_;
    std::int32_t editQuestionType_ = 0;
    float editDifficultyUpper_ = 0;
    float editDifficultyLower_ = 0;
    float editDiscriminationLower_ = 0;
    float editDiscriminationUpper_ = 0;
    Labels storedLabels_;
    Bounds difficultyLower_{};     // T1
    Bounds difficultyUpper_{};     // T2
    Bounds discriminationLower_{}; // T3
    Bounds discriminationUpper_{}; // T4
};
