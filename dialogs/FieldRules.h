#pragma once

#include <QString>

// The checks the dialogs' data exchange makes before their own rules: the framework's limits and
// standard messages.
namespace field_rules {

// A refused field: the message has been shown.
inline constexpr int kRefused = 0;

// 1 when the text has at most `limit` characters; otherwise "Please enter no more than %1
// characters." is shown and the result is kRefused.
int CheckLength(const QString& text, int limit);

// The first of the texts, in order, that holds a single quote or a pipe: the matching message is
// shown and its status returned; 1 when none does.
struct QuoteAndPipeRule {
    QString singleQuoteMessage;
    int singleQuoteStatus;
    QString pipeMessage;
    int pipeStatus;
};
int CheckQuoteAndPipe(const QString& text, const QuoteAndPipeRule& rule);

} // namespace field_rules
