/*
 * Runs the framework checks ahead of a dialog's own rules. Each failed check shows its message
 * through the platform prompt, then returns a status.
 */
#include "dialogs/FieldRules.h"

#include "platform/Services.h"

namespace field_rules {

int CheckLength(const QString& text, int limit) {
    if (text.size() <= limit)
        return 1;
    platform::Prompt().Ok(QStringLiteral("Please enter no more than %1 characters.").arg(limit));
    return kRefused;
}

int CheckQuoteAndPipe(const QString& text, const QuoteAndPipeRule& rule) {
    // The quote is checked before the pipe, so a text holding both shows only the quote message.
    if (text.contains(u'\'')) {
        platform::Prompt().Ok(rule.singleQuoteMessage);
        return rule.singleQuoteStatus;
    }
    if (text.contains(u'|')) {
        platform::Prompt().Ok(rule.pipeMessage);
        return rule.pipeStatus;
    }
    return 1;
}

} // namespace field_rules
