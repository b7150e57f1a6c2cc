#pragma once

#include "model/SelectionCriteria.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class CAttributePack;
class CKeywordPack;

// The "Not Used Since" date of the compound view: M/D/YY or MM/DD/YY (one- or two-digit month and
// day, a two-digit or one-digit year; 00-69 are 2000-2069, 70-99 are 1970-1999) naming a day that
// exists, whose midnight (local time) the 32-bit date-time value of the item-bank database can hold:
// nothing after 19 January 2038.
bool IsValidNotUsedSinceDate(const QString& text);

// The rules of the three view-criteria dialogs. "View by Attributes" chooses item banks by their
// eight attributes, "View by Keywords" questions by the item bank's eight keyword categories, and
// "View by Compound Criteria" questions by keywords together with question type, levels and a
// not-used-since date. Each category row has a check box and a list that starts with "<All>" (any
// entry, stored as -1).
//
// The dialog works on a copy of the criteria it is given: OK writes the copy back when every check
// has passed; Cancel, or OK refused and then Cancel, leaves the caller's criteria as they were.
class CViewCriteriaForm {
public:
    enum class Kind { Attributes, Keywords, Compound };
    static constexpr int kCategoryCount = 8;
    static constexpr int kAll = -1;
    static constexpr int kMaxDateLength = 8;
    static constexpr int kRefused = 0;

    inline static const QString kAllText = QStringLiteral("<All>");
    inline static const QString kNoCriterionMessage =
        QStringLiteral("Please select at least one criterion for viewing.");
    inline static const QString kInvalidDateMessage = QStringLiteral("Invalid date. Please try again.");

    struct Choice {
        QString name;
        int index = kAll;
    };

    explicit CViewCriteriaForm(Kind kind) : kind_(kind) {}

    Kind GetKind() const { return kind_; }
    QString GetCaption() const;
    // The code the criteria keep their categories under (1, 21 or 23).
    int GetCriteriaCode() const;

    void SetAttributePack(const CAttributePack* pack) { attributes_ = pack; }
    void SetKeywordPack(const CKeywordPack* pack) { keywords_ = pack; }
    // The criteria to edit; their categories start cleared when they were made for another view.
    void SetCriteria(CSelectionCriteria* criteria);
    void SetItemBankName(const QString& name) { itemBankName_ = name; }

    void Init();
    // OK: 1 when the caller's criteria hold the dialog's values, else the refusal (shown).
    int Submit();

    // Category rows 1..8.
    QString GetLabel(int category) const { return labels_.at(category - 1); }
    const std::vector<Choice>& GetChoices(int category) const { return choices_.at(category - 1); }
    bool IsCategoryChecked(int category) const { return checked_.at(category - 1); }
    // Checking a category enables its list.
    void SetCategoryChecked(int category, bool on) { checked_.at(category - 1) = on; }
    int GetSelection(int category) const { return selections_.at(category - 1); }
    void SetSelection(int category, int position);
    // True: "And" (all conditions), false: "Or".
    bool IsMatchAll() const { return matchAll_; }
    void SetMatchAll(bool all) { matchAll_ = all; }

    // The compound dialog's lists and date.
    static const QStringList& QuestionTypeEntries();
    static const QStringList& DifficultyEntries();
    static const QStringList& DiscriminationEntries();
    int GetQuestionTypePosition() const { return typePosition_; }
    void SetQuestionTypePosition(int position) { typePosition_ = position; }
    int GetDifficultyPosition() const { return difficultyPosition_; }
    void SetDifficultyPosition(int position) { difficultyPosition_ = position; }
    int GetDiscriminationPosition() const { return discriminationPosition_; }
    void SetDiscriminationPosition(int position) { discriminationPosition_ = position; }
    const QString& GetDateText() const { return dateText_; }
    void SetDateText(const QString& text) { dateText_ = text.left(kMaxDateLength); }
    const QString& GetItemBankName() const { return itemBankName_; }

private:
    QString PackLabel(int category) const;
    void AddPackEntries(int category, std::vector<Choice>& choices) const;
    void WriteCategories();

    Kind kind_;
    const CAttributePack* attributes_ = nullptr;
    const CKeywordPack* keywords_ = nullptr;
    CSelectionCriteria* target_ = nullptr;
    CSelectionCriteria working_;
    QString itemBankName_;

    std::array<QString, kCategoryCount> labels_;
    std::array<std::vector<Choice>, kCategoryCount> choices_;
    std::array<bool, kCategoryCount> checked_{};
    std::array<int, kCategoryCount> selections_{};
    bool matchAll_ = true;
    int typePosition_ = 0;
    int difficultyPosition_ = 0;
    int discriminationPosition_ = 0;
    QString dateText_;
};
