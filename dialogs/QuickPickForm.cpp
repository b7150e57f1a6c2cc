/*
 * Keeps the quick-pick count within the available questions and decides what the count field shows
 * after each edit, arrow press and OK.
 */
#include "dialogs/QuickPickForm.h"

#include "model/NumericText.h"

void CQuickPickForm::SetAvailableCount(int count) {
    available_ = count;
    availableText_ = QString::number(count);
}

QString CQuickPickForm::LastValidText() const {
    return lastValid_ < 0 ? QString() : QString::number(lastValid_);
}

std::optional<QString> CQuickPickForm::OnCountTextChanged(const QString& text) {
    // An empty field is allowed and forgets the last accepted number, so a later bad text empties
    // the field again.
    if (text.isEmpty()) {
        lastValid_ = -1;
        return std::nullopt;
    }
    QString trimmed = text;
    if (!IsIntegerText(trimmed))
        return LastValidText();
    const int value = trimmed.toInt();
    // Zero, negatives and counts above the available count revert; e.g. typing 0 with 4 available
    // puts back the last accepted number.
    if (value > available_ || value <= 0) {
        count_ = lastValid_;
        return LastValidText();
    }
    count_ = value;
    lastValid_ = value;
    return std::nullopt;
}

QString CQuickPickForm::Step(const QString& text, bool up) {
    // When the text is not a whole number, the step starts from the stored count instead.
    QString trimmed = text;
    if (IsIntegerText(trimmed))
        count_ = trimmed.toInt();
    if (up)
        count_ = count_ >= available_ ? 1 : count_ + 1;
    else
        count_ = count_ <= 1 ? available_ : count_ - 1;
    lastValid_ = count_;
    return QString::number(count_);
}

bool CQuickPickForm::Ok(const QString& text) {
    QString trimmed = text;
    if (!IsIntegerText(trimmed))
        return false;
    count_ = trimmed.toInt();
    return count_ >= 0 && count_ <= available_;
}
