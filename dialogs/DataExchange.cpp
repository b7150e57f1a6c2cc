/*
 * Checks text a dialog read from its controls. Each check either passes with 1 or shows its
 * message in a plain box and returns a refusal status, and the read functions store into the
 * caller's variable only when they pass.
 */
#include "dialogs/DataExchange.h"

#include "platform/Numbers.h"
#include "platform/Services.h"

#include <climits>

namespace data_exchange {

int ReadInteger(const QString& text, int minimum, int maximum, int& value) {
    const std::optional<long long> number = platform::ParseInteger(text);
    // The int bounds are tested before the caller's range so the cast below is exact: "3000000000"
    // gets the integer message, not the range message.
    if (!number || *number < INT_MIN || *number > INT_MAX) {
        platform::Prompt().Ok(kIntegerMessage);
        return kRefused;
    }
    if (*number < minimum || *number > maximum) {
        platform::Prompt().Ok(kIntegerRangeMessage.arg(minimum).arg(maximum));
        return kRefused;
    }
    value = static_cast<int>(*number);
    return 1;
}

int ReadFloat(const QString& text, float minimum, float maximum, float& value) {
    const std::optional<double> number = platform::ParseDecimal(text);
    if (!number) {
        platform::Prompt().Ok(kNumberMessage);
        return kRefused;
    }
    // The range is compared after narrowing to float.
    const float taken = static_cast<float>(*number);
    if (taken < minimum || taken > maximum) {
        platform::Prompt().Ok(kNumberRangeMessage.arg(FormatFloat(minimum), FormatFloat(maximum)));
        return kRefused;
    }
    value = taken;
    return 1;
}

QString FormatFloat(float value) {
    return QString::number(value, 'g', 6);
}

int CheckLength(const QString& text, int limit) {
    if (text.size() <= limit)
        return 1;
    platform::Prompt().Ok(QStringLiteral("Please enter no more than %1 characters.").arg(limit));
    return kRefused;
}

int CheckQuoteAndPipe(const QString& text, const QuoteAndPipeRule& rule) {
    if (text.contains(u'\'')) {
        platform::Prompt().Ok(rule.singleQuoteMessage);
        return rule.singleQuoteStatus;
    }
    // A text with both a quote and a pipe gets only the quote's message.
    if (text.contains(u'|')) {
        platform::Prompt().Ok(rule.pipeMessage);
        return rule.pipeStatus;
    }
    return 1;
}

int CheckNameText(const QString& name, const NameRule& rule) {
    if (name.isEmpty()) {
        platform::Prompt().Ok(rule.emptyMessage);
        return rule.emptyStatus;
    }
    return CheckQuoteAndPipe(name, rule.quoteAndPipe);
}

int CheckName(const QString& name, int limit, const NameRule& rule) {
    // The length is checked first, so an over-long name gets the length message whatever else it
    // holds.
    if (int refused = CheckLength(name, limit); refused != 1)
        return refused;
    return CheckNameText(name, rule);
}

} // namespace data_exchange
