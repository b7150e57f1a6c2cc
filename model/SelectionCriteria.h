#pragma once

#include "model/AccessState.h"

#include <QString>
#include <array>
#include <cstdint>

// Which questions (or item banks) a view of the item-bank tree lists and in which order: the view's
// criteria code, an optional keyword filter over the eight keyword categories, and optional
// conditions on question type, difficulty and discrimination level and date. The item-bank
// database turns it into a query; this record only holds the values.
class CSelectionCriteria {
public:
    static constexpr int kCategoryCount = 8;
    // Codes that keep the type, level and date conditions when set.
    static constexpr int kCodeViewByKeywords = 21;
    static constexpr int kCodeCompound = 23;
    static constexpr int kAny = -1;
    // The target item of criteria that apply to no tree item.
    static constexpr TreeItemHandle kNoTargetItem = -1;

    // Sets the view's code. Every code but 21 (keywords) and 23 (compound criteria) clears the type,
    // level and date conditions and the target item (to kNoTargetItem).
    void SetCode(int code);
    int GetCode() const { return code_; }
    bool HasCode(int code) const { return code_ == code; }

    // Keyword categories taking part in the filter: bit k stands for category k + 1.
    void SetCategory(int bit, bool on);
    bool IsCategorySet(int bit) const;
    std::uint32_t GetCategoryMask() const { return categoryMask_; }
    bool HasNoCategories() const { return categoryMask_ == 0; }

    // The keyword index chosen in category k + 1 (k from 0 to 7); 0 outside that range, where a
    // write is ignored.
    int GetKeywordValue(int k) const;
    void SetKeywordValue(int k, int value);

    // Clears the category mask, the eight keyword values and the filter flag.
    void ClearKeywords();

    bool IsMatchAll() const { return matchAll_ != 0; }
    void SetMatchAll(bool all) { matchAll_ = all ? 1 : 0; }
    bool IsFilterActive() const { return filterActive_ != 0; }
    void SetFilterActive(bool active) { filterActive_ = active ? 1 : 0; }

    // The user whose item banks the item-bank list shows.
    int GetUserId() const { return userId_; }
    void SetUserId(int id) { userId_ = id; }
    int GetObjectiveId() const { return objectiveId_; }
    void SetObjectiveId(int id) { objectiveId_ = id; }
    int GetQuestionType() const { return questionType_; }
    void SetQuestionType(int type) { questionType_ = type; }
    int GetDifficulty() const { return difficulty_; }
    void SetDifficulty(int level) { difficulty_ = level; }
    int GetDiscrimination() const { return discrimination_; }
    void SetDiscrimination(int level) { discrimination_ = level; }
    const QString& GetDateLimit() const { return dateLimit_; }
    void SetDateLimit(const QString& date) { dateLimit_ = date; }
    TreeItemHandle GetTargetItem() const { return targetItem_; }
    void SetTargetItem(TreeItemHandle item) { targetItem_ = item; }

    // False only when no type, level, date or keyword-category condition is set.
    bool HasConditions() const;

private:
    std::uint32_t categoryMask_ = 0;
    int userId_ = 0;
    int objectiveId_ = 0;
    std::array<int, kCategoryCount> keywordValues_{};
    std::uint8_t matchAll_ = 0;
    std::uint8_t filterActive_ = 0;
    int code_ = 0;
    int questionType_ = kAny;
    int difficulty_ = kAny;
    int discrimination_ = kAny;
    QString dateLimit_;
    TreeItemHandle targetItem_ = kNoTargetItem;
};
