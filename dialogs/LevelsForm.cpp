/*
 * Turns one levels object's labels and per-type bounds into editable texts and back. Init copies
 * the labels and the integer bounds with their texts for the chosen kind. The dialog then sets the
 * texts, and Refresh or Submit parses them into the integer bounds through Exchange. Submit alone
 * checks the labels and bounds, and only when all pass does it write them to the levels object.
 */
#include "dialogs/LevelsForm.h"

#include "dialogs/DataExchange.h"
#include "model/DifficultyDiscriminationLevels.h"
#include "model/ItemBank.h"
#include "model/Status.h"
#include "platform/Services.h"

namespace {

// The bound edits in the order of the data exchange: Essay/Problem, Fill-in, Matching, Multiple
// Choice, True-False.
constexpr std::array<int, 5> kExchangeOrder{4, 5, 3, 2, 1};
// The rows OK tests, in order.
constexpr std::array<int, 3> kTestedTypes{1, 2, 3};

} // namespace

QString CLevelsForm::GetCaption() const {
    return kind_ == Kind::Difficulty ? QStringLiteral("Edit Levels of Difficulty Setting")
                                     : QStringLiteral("Edit Levels of Discrimination Setting");
}

// Any type other than 1 or 2 is named Matching; Submit passes it only types 1..3.
QString CLevelsForm::TypeName(int type) const {
    switch (type) {
    case 1:
        return QStringLiteral("True False");
    case 2:
        return QStringLiteral("Multiple Choice");
    default:
        return QStringLiteral("Matching");
    }
}

void CLevelsForm::Init() {
    // Without a levels object Init changes nothing, and Submit later returns kInternalLogicError.
    if (!levels_)
        return;
    if (kind_ == Kind::Difficulty)
        labels_ = {levels_->GetEasyLabel(), levels_->GetMediumDifficultyLabel(),
                   levels_->GetDifficultLabel()};
    else
        labels_ = {levels_->GetLowDiscriminationLabel(), levels_->GetMediumDiscriminationLabel(),
                   levels_->GetHighDiscriminationLabel()};
    // Labels longer than kMaxLabelLength are cut to that length.
    for (QString& label : labels_)
        label = label.left(kMaxLabelLength);
    for (int type = 1; type <= kTypeCount; ++type) {
        const bool difficulty = kind_ == Kind::Difficulty;
        // The stored float bounds are cut toward zero here: 2.7 becomes 2, with the text "2".
        lower_[type - 1] = static_cast<int>(difficulty ? levels_->GetDifficultyLowerBound(type)
                                                       : levels_->GetDiscriminationLowerBound(type));
        upper_[type - 1] = static_cast<int>(difficulty ? levels_->GetDifficultyUpperBound(type)
                                                       : levels_->GetDiscriminationUpperBound(type));
        lowerTexts_[type - 1] = QString::number(lower_[type - 1]);
        upperTexts_[type - 1] = QString::number(upper_[type - 1]);
    }
    itemBankName_ = itemBank_ ? itemBank_->GetName() : QString();
    // OK is enabled without an item bank and disabled only for a locked one.
    okEnabled_ = !(itemBank_ && itemBank_->IsLocked());
    kindText_ = itemBankName_.isEmpty() ? kDefaultKindText : kItemBankKindText;
}

QString CLevelsForm::GetBelowText(int type) const {
    // %2d pads to two places: 5 gives "Below  5" and 15 "Below 15"; at throws std::out_of_range
    // for a type outside 1..kTypeCount.
    return QString::asprintf("Below %2d", lower_.at(type - 1));
}

QString CLevelsForm::GetToLessThanText(int type) const {
    return QString::asprintf("to less than %2d", upper_.at(type - 1));
}

bool CLevelsForm::Exchange(bool withMessages) {
    // A text that is not an integer leaves the bound unchanged. An integer is stored even when it
    // is out of range and only then refused, so Submit's range check still sees it.
    const auto read = [&](const QString& text, int& value) {
        bool isNumber = false;
        const int number = text.trimmed().toInt(&isNumber);
        if (!isNumber) {
            if (withMessages)
                platform::Prompt().Ok(data_exchange::kIntegerMessage);
            return false;
        }
        value = number;
        if (number < kMinBound || number > kMaxBound) {
            if (withMessages)
                platform::Prompt().Ok(data_exchange::kIntegerRangeMessage.arg(kMinBound).arg(kMaxBound));
            return false;
        }
        return true;
    };
    // With messages, the first bad text stops the exchange, lower bounds before upper ones, each
    // in kExchangeOrder; without messages every text is read.
    for (const int type : kExchangeOrder) {
        if (!read(lowerTexts_[type - 1], lower_[type - 1]) && withMessages)
            return false;
    }
    for (const int type : kExchangeOrder) {
        if (!read(upperTexts_[type - 1], upper_[type - 1]) && withMessages)
            return false;
    }
    return true;
}

void CLevelsForm::Refresh() {
    Exchange(false);
}

int CLevelsForm::Submit() {
    if (!levels_)
        return status::kInternalLogicError;
    // The checks below go on when the exchange fails; its message has been shown.
    Exchange(true);
    static const std::array<QString, kLevelCount> kDifficultyNames{
        QStringLiteral("Easy"), QStringLiteral("Medium"), QStringLiteral("Difficult")};
    static const std::array<QString, kLevelCount> kDiscriminationNames{
        QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")};
    const bool difficulty = kind_ == Kind::Difficulty;
    const auto& names = difficulty ? kDifficultyNames : kDiscriminationNames;
    // Labels are trimmed in place and checked in the form's order, so the first blank one names
    // the prompt: an empty medium label gives "Label for Medium Level cannot be blank".
    for (int field = 0; field < kLevelCount; ++field) {
        labels_[field] = labels_[field].trimmed();
        if (labels_[field].isEmpty()) {
            platform::Prompt().Ok(
                QStringLiteral("Label for %1 Level cannot be blank. Please try again.").arg(names[field]),
                platform::PromptIcon::Error);
            return kLabelBlank;
        }
    }
    const QString kindWord = difficulty ? QStringLiteral("difficulty") : QStringLiteral("discrimination");
    const auto inRange = [](int value) { return value >= kMinBound && value <= kMaxBound; };
    // Only True-False, Multiple Choice and Matching are range-checked; the hidden types are not
    // tested here.
    for (const int type : kTestedTypes) {
        if (!inRange(lower_[type - 1]) || !inRange(upper_[type - 1])) {
            platform::Prompt().Ok(
                QStringLiteral("Invalid range entered for %1 %2 setting.\nPlease try again.")
                    .arg(TypeName(type), kindWord),
                platform::PromptIcon::Error);
            return kRangeRefused;
        }
    }
    for (const int type : kTestedTypes) {
        // A row passes only when its lower bound is strictly below its upper one: 30 and 30 is
        // refused.
        if (lower_[type - 1] < upper_[type - 1])
            continue;
        QString text;
        if (difficulty)
            text = QStringLiteral(
                       "Invalid range entered for %1 difficulty setting.\nThe Easy value must be greater "
                       "than the Medium value.\nPlease try again.")
                       .arg(TypeName(type));
        else if (type == 3)
            // The Matching text of the discrimination dialog has no line break after "setting.".
            text = QStringLiteral(
                "Invalid range entered for Matching discrimination setting. The High value must be "
                "greater than the Medium value.\nPlease try again.");
        else
            text =
                QStringLiteral("Invalid range entered for %1 discrimination setting.\nThe High value must be "
                               "greater than the Medium value.\nPlease try again.")
                    .arg(TypeName(type));
        platform::Prompt().Ok(text, platform::PromptIcon::Error);
        return kRangeRefused;
    }
    // Written only now: a refused OK leaves the caller's object as it was.
    if (difficulty) {
        levels_->SetEasyLabel(labels_[0]);
        levels_->SetMediumDifficultyLabel(labels_[1]);
        levels_->SetDifficultLabel(labels_[2]);
    } else {
        levels_->SetLowDiscriminationLabel(labels_[0]);
        levels_->SetMediumDiscriminationLabel(labels_[1]);
        levels_->SetHighDiscriminationLabel(labels_[2]);
    }
    // All five types are written, the hidden ones too, converted back to float.
    for (int type = 1; type <= kTypeCount; ++type) {
        const auto lower = static_cast<float>(lower_[type - 1]);
        const auto upper = static_cast<float>(upper_[type - 1]);
        if (difficulty) {
            levels_->SetDifficultyLowerBound(type, lower);
            levels_->SetDifficultyUpperBound(type, upper);
        } else {
            levels_->SetDiscriminationLowerBound(type, lower);
            levels_->SetDiscriminationUpperBound(type, upper);
        }
    }
    // 1 tells the dialog to accept.
    return 1;
}
