/*
 * Holds a view's selection values with range checks: category indexes outside 0 to 7 are ignored
 * on write and read as unset or 0, and changing the code resets the conditions unless the code
 * keeps them.
 */
#include "model/SelectionCriteria.h"

namespace {

bool IsCategoryIndex(int k) {
    return k >= 0 && k < CSelectionCriteria::kCategoryCount;
}

} // namespace

void CSelectionCriteria::SetCode(int code) {
    code_ = code;
    if (code == kCodeViewByKeywords || code == kCodeCompound)
        return;
    questionType_ = kAny;
    difficulty_ = kAny;
    discrimination_ = kAny;
    dateLimit_.clear();
    targetItem_ = kNoTargetItem;
}

void CSelectionCriteria::SetCategory(int bit, bool on) {
    if (!IsCategoryIndex(bit))
        return;
    // The index check above keeps the shift inside the 32-bit mask; bit 2 gives mask 4.
    const std::uint32_t mask = 1u << bit;
    categoryMask_ = on ? (categoryMask_ | mask) : (categoryMask_ & ~mask);
}

bool CSelectionCriteria::IsCategorySet(int bit) const {
    return IsCategoryIndex(bit) && (categoryMask_ & (1u << bit)) != 0;
}

int CSelectionCriteria::GetKeywordValue(int k) const {
    return IsCategoryIndex(k) ? keywordValues_[k] : 0;
}

void CSelectionCriteria::SetKeywordValue(int k, int value) {
    if (IsCategoryIndex(k))
        keywordValues_[k] = value;
}

void CSelectionCriteria::ClearKeywords() {
    categoryMask_ = 0;
    keywordValues_.fill(0);
    // The match-all setting is left as it was.
    filterActive_ = 0;
}

bool CSelectionCriteria::HasConditions() const {
    return questionType_ != kAny || difficulty_ != kAny || discrimination_ != kAny || !dateLimit_.isEmpty() ||
           categoryMask_ != 0;
}
