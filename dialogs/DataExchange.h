#pragma once

#include <QString>

// The checks a dialog's data exchange makes when it takes a typed number: the framework's standard
// messages, shown in a plain box. A refused value leaves the caller's variable as it was.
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

} // namespace data_exchange
