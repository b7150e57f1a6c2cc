#pragma once

#include <QString>

// The checks a dialog's data exchange makes when it takes what was typed: the framework's limits
// and standard messages for numbers and lengths, then the rules this program sets for names. A
// refusal is shown in a plain box and leaves the caller's variable as it was.
namespace data_exchange {

// The value was refused; its message has been shown.
inline constexpr int kRefused = 0;

inline const QString kIntegerMessage = QStringLiteral("Please enter an integer.");
inline const QString kIntegerRangeMessage = QStringLiteral("Please enter an integer between %1 and %2.");
inline const QString kNumberMessage = QStringLiteral("Please enter a number.");
inline const QString kNumberRangeMessage = QStringLiteral("Please enter a number between %1 and %2.");

// A whole number (blanks around it allowed) from minimum to maximum: 1 with the value stored, else
// kRefused after "Please enter an integer." or the range message.
int ReadInteger(const QString& text, int minimum, int maximum, int& value);
// The same for a decimal number taken as a float.
int ReadFloat(const QString& text, float minimum, float maximum, float& value);

// The text a number edit shows for a float: the shortest form that reads back as the value.
QString FormatFloat(float value);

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

// A typed name (already trimmed) is not empty and holds no single quote or pipe.
struct NameRule {
    QString emptyMessage;
    int emptyStatus;
    QuoteAndPipeRule quoteAndPipe;
};
// The name against the rule: 1 when it passes, else the first failure's message is shown and its
// status returned.
int CheckNameText(const QString& name, const NameRule& rule);
// The length limit (as CheckLength) first, then the rule.
int CheckName(const QString& name, int limit, const NameRule& rule);

} // namespace data_exchange
