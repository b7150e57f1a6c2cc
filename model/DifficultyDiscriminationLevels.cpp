/*
 * Gives the stored labels by level and moves one question type's four bounds between the edit
 * values and the per-type arrays. The edit type must be set before either transfer. For an unknown
 * type, StoreThresholdsOfType changes nothing and LoadThresholdsOfType loads zeros.
 */
#include "model/DifficultyDiscriminationLevels.h"

QString CDifficultyDiscriminationLevels::GetDifficultyLabel(int level) const {
    return level >= 0 && level <= 2 ? storedLabels_[Easy + level] : QString();
}

QString CDifficultyDiscriminationLevels::GetDiscriminationLabel(int level) const {
    // Discrimination labels start at index 3, so level 2 reads index 5, HighDiscrimination.
    return level >= 0 && level <= 2 ? storedLabels_[LowDiscrimination + level] : QString();
}

void CDifficultyDiscriminationLevels::StoreThresholdsOfType() {
    SetDifficultyLowerBound(editQuestionType_, editDifficultyLower_);
    SetDifficultyUpperBound(editQuestionType_, editDifficultyUpper_);
    SetDiscriminationLowerBound(editQuestionType_, editDiscriminationLower_);
    SetDiscriminationUpperBound(editQuestionType_, editDiscriminationUpper_);
}

void CDifficultyDiscriminationLevels::LoadThresholdsOfType() {
    editDifficultyLower_ = GetDifficultyLowerBound(editQuestionType_);
    editDifficultyUpper_ = GetDifficultyUpperBound(editQuestionType_);
    editDiscriminationLower_ = GetDiscriminationLowerBound(editQuestionType_);
    editDiscriminationUpper_ = GetDiscriminationUpperBound(editQuestionType_);
}
