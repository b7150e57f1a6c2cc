#pragma once

#include <QString>
#include <array>

class CDifficultyDiscriminationLevels;
class CItemBank;

// The rules of the two level dialogs, "Edit Levels of Difficulty Setting" and "Edit Levels of
// Discrimination Setting": the three level names and, per question type, the lower bound (from which
// a question is on the middle level) and the upper bound (from which it is on the top level), shown
// as whole numbers. The dialogs show True-False, Multiple Choice and Matching; the Essay/Problem and
// Fill-in bounds are carried along and written back untested.
class CLevelsForm {
public:
    enum class Kind { Difficulty, Discrimination };
    static constexpr int kLevelCount = 3;
    static constexpr int kTypeCount = 5;
    static constexpr int kMaxLabelLength = 20;
    static constexpr int kMinBound = 1;
    static constexpr int kMaxBound = 99;
    // Results of Submit besides 1.
    static constexpr int kLabelBlank = 0;
    static constexpr int kRangeRefused = 0;

    inline static const QString kItemBankKindText = QStringLiteral("ItemBank:");
    inline static const QString kDefaultKindText = QStringLiteral("Administrative Default");

    explicit CLevelsForm(Kind kind) : kind_(kind) {}

    void SetLevels(CDifficultyDiscriminationLevels* levels) { levels_ = levels; }
    void SetItemBank(const CItemBank* itemBank) { itemBank_ = itemBank; }

    Kind GetKind() const { return kind_; }
    QString GetCaption() const;

    void Init();
    // OK: the values are exchanged, the labels tested, the ranges and order of the three shown
    // types tested, and only then everything written into the levels object. 1, or the refusal
    // (shown), which leaves the object as it was.
    int Submit();

    // The label edits in the order OK tests them (difficulty: easy, medium, difficult; discrimination:
    // low, medium, high).
    const QString& GetLabel(int field) const { return labels_.at(field); }
    void SetLabel(int field, const QString& text) { labels_.at(field) = text.left(kMaxLabelLength); }
    // The column header of the label edit (the same text).
    const QString& GetColumnHeader(int field) const { return labels_.at(field); }

    // The bound edits of question type 1..5 as typed.
    QString GetLowerBoundText(int type) const { return lowerTexts_.at(type - 1); }
    QString GetUpperBoundText(int type) const { return upperTexts_.at(type - 1); }
    void SetLowerBoundText(int type, const QString& text) { lowerTexts_.at(type - 1) = text; }
    void SetUpperBoundText(int type, const QString& text) { upperTexts_.at(type - 1) = text; }
    // The row texts of type 1..5: "Below %2d" with the lower bound, "to less than %2d" with the
    // upper bound, from the values last exchanged.
    QString GetBelowText(int type) const;
    QString GetToLessThanText(int type) const;
    // What a change of an edit does: the values are read again (without messages) so that the
    // row texts follow.
    void Refresh();

    const QString& GetItemBankName() const { return itemBankName_; }
    const QString& GetKindText() const { return kindText_; }
    bool IsOkEnabled() const { return okEnabled_; }

private:
    // Reads the edits into the values in the order of the data exchange; with messages the first
    // text that is not an integer in 1..99 is reported and the exchange stops there. A number out of
    // range is taken before it is refused, as the framework's exchange does.
    bool Exchange(bool withMessages);
    QString TypeName(int type) const;

    Kind kind_;
    CDifficultyDiscriminationLevels* levels_ = nullptr;
    const CItemBank* itemBank_ = nullptr;
    std::array<QString, kLevelCount> labels_;
    std::array<int, kTypeCount> lower_{};
    std::array<int, kTypeCount> upper_{};
    std::array<QString, kTypeCount> lowerTexts_;
    std::array<QString, kTypeCount> upperTexts_;
    QString itemBankName_;
    QString kindText_;
    bool okEnabled_ = true;
};
