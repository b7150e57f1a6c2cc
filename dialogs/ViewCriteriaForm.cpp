/*
 * Holds the values and checks behind the view-criteria dialogs and works on a copy of the caller's
 * selection criteria. SetCriteria takes the copy, and Init fills each category's choices from the
 * attribute or keyword pack and turns the stored values into list positions. The dialog then edits
 * checks and positions through the setters. Submit turns the positions back into stored values,
 * validates them and copies the result to the caller's criteria only on success.
 * IsValidNotUsedSinceDate checks the compound view's date text with the help of two parsing
 * helpers.
 */
#include "dialogs/ViewCriteriaForm.h"

#include "model/AttributePack.h"
#include "model/KeywordPack.h"
#include "model/Status.h"
#include "platform/Services.h"

#include <QDateTime>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// The question type stored for each entry of the type list: Fill In is listed before Essay /
// Problem while its type number is the higher one.
constexpr std::array<int, 6> kTypeOfPosition{-1, 1, 2, 3, 5, 4};

// An empty text counts as not all digits, so an empty month, day or year part is refused.
bool AllDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The number before the next "/" of `text` from `from`, which must stand one or two characters on;
// `from` moves past the "/".
std::optional<int> NumberBeforeSlash(const QString& text, int& from) {
    // Example: in "12/31/99", from 0 finds the slash at 2 with width 2, gives 12 and moves from to
    // 3; the next call gives 31 and moves from to 6.
    const int slash = text.indexOf(u'/', from);
    const int width = slash - from;
    // The call fails when there is no slash, when the slash sits right at from, or when more than
    // two characters come before it.
    if (slash < 0 || width < 1 || width > 2)
        return std::nullopt;
    const QString part = text.mid(from, width);
    if (!AllDigits(part))
        return std::nullopt;
    from = slash + 1;
    return part.toInt();
}

} // namespace

bool IsValidNotUsedSinceDate(const QString& text) {
    // Six characters is the shortest text accepted, as in "1/2/03"; "1/2/3" fails here.
    if (text.size() < 6)
        return false;
    int from = 0;
    const std::optional<int> month = NumberBeforeSlash(text, from);
    if (!month || *month < 1 || *month > 12)
        return false;
    const std::optional<int> day = NumberBeforeSlash(text, from);
    if (!day || *day < 1 || *day > 31)
        return false;
    // Everything after the second slash is the year, which must be one or two digits.
    const QString yearText = text.mid(from);
    if (yearText.size() > 2 || !AllDigits(yearText))
        return false;
    const int shortYear = yearText.toInt();
    // Example: "69" gives 2069 and "70" gives 1970.
    const int year = shortYear < 70 ? 2000 + shortYear : 1900 + shortYear;
    // QDate refuses days a month lacks, such as 2/30/01, which the 1..31 check above lets through.
    const QDate date(year, *month, *day);
    if (!date.isValid())
        return false;
    // Local midnight of the date must fall between the epoch and the largest signed 32-bit second
    // count.
    const qint64 seconds = QDateTime(date, QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
    return seconds >= 0 && seconds <= std::numeric_limits<std::int32_t>::max();
}

QString CViewCriteriaForm::GetCaption() const {
    switch (kind_) {
    case Kind::Attributes:
        return QStringLiteral("View by Attributes");
    case Kind::Keywords:
        return QStringLiteral("View by Keywords");
    case Kind::Compound:
        break;
    }
    return QStringLiteral("View by Compound Criteria");
}

int CViewCriteriaForm::GetCriteriaCode() const {
    // Compound breaks out of the switch and gets kCodeCompound after it.
    switch (kind_) {
    case Kind::Attributes:
        return 1;
    case Kind::Keywords:
        return CSelectionCriteria::kCodeViewByKeywords;
    case Kind::Compound:
        break;
    }
    return CSelectionCriteria::kCodeCompound;
}

void CViewCriteriaForm::SetCriteria(CSelectionCriteria* criteria) {
    // The pointer is kept even when it is null, so Submit can later refuse with
    // kInternalLogicError.
    target_ = criteria;
    if (!criteria)
        return;
    working_ = *criteria;
    // Criteria saved under another view's code have ClearKeywords applied to the copy only; the
    // caller's criteria stay as they were until Submit succeeds.
    if (!working_.HasCode(GetCriteriaCode()))
        working_.ClearKeywords();
}

const QStringList& CViewCriteriaForm::QuestionTypeEntries() {
    // Position 0 of each of the three lists is an empty entry; Submit stores kAll for it, meaning
    // no condition.
    static const QStringList kEntries{QString(),
                                      QStringLiteral("True False"),
                                      QStringLiteral("Multiple Choice"),
                                      QStringLiteral("Matching"),
                                      QStringLiteral("Fill In"),
                                      QStringLiteral("Essay / Problem")};
    return kEntries;
}

const QStringList& CViewCriteriaForm::DifficultyEntries() {
    static const QStringList kEntries{QString(), QStringLiteral("Easy"), QStringLiteral("Medium"),
                                      QStringLiteral("Difficult")};
    return kEntries;
}

const QStringList& CViewCriteriaForm::DiscriminationEntries() {
    static const QStringList kEntries{QString(), QStringLiteral("Low"), QStringLiteral("Medium"),
                                      QStringLiteral("High")};
    return kEntries;
}

QString CViewCriteriaForm::PackLabel(int category) const {
    // Labels come from the attribute pack only in the Attributes view; the other views use the
    // keyword pack, and with no pack the label is empty.
    if (attributes_ && kind_ == Kind::Attributes)
        return attributes_->GetLabel(category);
    return keywords_ ? keywords_->GetLabel(category) : QString();
}

void CViewCriteriaForm::AddPackEntries(int category, std::vector<Choice>& choices) const {
    // Each entry keeps the pack's own index, which is the value that gets stored; its list
    // position matters only to the combo box.
    const auto add = [&choices](const auto* list) {
        if (!list)
            return;
        for (const auto& entry : *list)
            choices.push_back({entry.text, entry.index});
    };
    if (kind_ == Kind::Attributes) {
        if (attributes_)
            add(attributes_->GetCategoryList(category));
    } else if (keywords_) {
        add(keywords_->GetCategoryList(category));
    }
}

void CViewCriteriaForm::Init() {
    // Without the pack the view needs, each row offers only <All> and keeps its earlier label.
    const bool hasPack = kind_ == Kind::Attributes ? attributes_ != nullptr : keywords_ != nullptr;
    for (int category = 1; category <= kCategoryCount; ++category) {
        const int i = category - 1;
        // Every row restarts as just <All> at position 0, so calling Init again does not pile up
        // entries.
        choices_[i].assign(1, Choice{kAllText, kAll});
        selections_[i] = 0;
        checked_[i] = working_.IsCategorySet(i);
        if (!hasPack)
            continue;
        AddPackEntries(category, choices_[i]);
        labels_[i] = PackLabel(category) + u':';
        if (!checked_[i])
            continue;
        const int value = working_.GetKeywordValue(i);
        // The search starts after <All> and takes the first entry whose pack index equals the
        // stored value; a stored kAll, or a value no entry has, leaves the row on <All>.
        for (int position = 1; position < static_cast<int>(choices_[i].size()); ++position) {
            if (value != kAll && choices_[i][position].index == value) {
                selections_[i] = position;
                break;
            }
        }
    }
    matchAll_ = working_.IsMatchAll();
    if (kind_ != Kind::Compound)
        return;
    // Stored levels run from kAll upwards, so adding 1 maps kAll to the blank entry 0 and level 0
    // to position 1.
    difficultyPosition_ = working_.GetDifficulty() + 1;
    discriminationPosition_ = working_.GetDiscrimination() + 1;
    typePosition_ = 0;
    // Example: stored type 5 matches position 4, Fill In; a type found at no position leaves 0,
    // the blank entry.
    for (int position = 1; position < static_cast<int>(kTypeOfPosition.size()); ++position)
        if (kTypeOfPosition[position] == working_.GetQuestionType())
            typePosition_ = position;
    dateText_ = working_.GetDateLimit();
}

void CViewCriteriaForm::SetSelection(int category, int position) {
    // Positions outside the row's list, such as -1, are ignored and the previous selection stays.
    if (position >= 0 && position < static_cast<int>(GetChoices(category).size()))
        selections_.at(category - 1) = position;
}

void CViewCriteriaForm::WriteCategories() {
    // The categories are rebuilt from scratch, so unchecked rows lose whatever was stored for
    // them.
    working_.ClearKeywords();
    bool any = false;
    for (int i = 0; i < kCategoryCount; ++i) {
        if (!checked_[i])
            continue;
        any = true;
        working_.SetCategory(i, true);
        // The stored value is the pack index of the chosen entry, and <All> stores kAll.
        working_.SetKeywordValue(i, choices_[i][selections_[i]].index);
    }
    working_.SetMatchAll(matchAll_);
    // The filter is active only when at least one row is checked.
    working_.SetFilterActive(any);
}

int CViewCriteriaForm::Submit() {
    if (!target_)
        return status::kInternalLogicError;
    WriteCategories();
    // Only the Keywords view needs a checked category here; the Attributes view accepts none, and
    // the compound view checks all its conditions together below.
    if (kind_ == Kind::Keywords && working_.HasNoCategories()) {
        platform::Prompt().Ok(kNoCriterionMessage);
        return kRefused;
    }
    if (kind_ == Kind::Compound) {
        // An empty date means no date condition and is not validated.
        if (!dateText_.isEmpty() && !IsValidNotUsedSinceDate(dateText_)) {
            platform::Prompt().Ok(kInvalidDateMessage);
            return kRefused;
        }
        // Example: list position 2 (Medium) stores 1, and the blank position 0 stores kAll.
        const auto level = [](int position) { return position >= 1 && position <= 3 ? position - 1 : kAll; };
        working_.SetDifficulty(level(difficultyPosition_));
        working_.SetDiscrimination(level(discriminationPosition_));
        // The bounds check keeps an out-of-range position from indexing kTypeOfPosition; such a
        // position stores kAll.
        working_.SetQuestionType(typePosition_ >= 0 &&
                                         typePosition_ < static_cast<int>(kTypeOfPosition.size())
                                     ? kTypeOfPosition[typePosition_]
                                     : kAll);
        working_.SetDateLimit(dateText_);
        if (!working_.HasConditions()) {
            platform::Prompt().Ok(kNoCriterionMessage);
            return kRefused;
        }
    }
    *target_ = working_;
    // The caller's criteria were overwritten just above; every refusal returns before that copy
    // and leaves them unchanged.
    return 1;
}
