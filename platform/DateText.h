#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

// The program's date text, "%m/%d/%y %H:%M:%S" in local time, e.g. "03/07/24 09:05:00".
// Formatted and parsed with this fixed format, never the locale's.
QString FormatDateText(const QDateTime& when);

// Parses the program's date text. Two-digit years 00-68 are 2000-2068 and 69-99 are 1969-1999.
// Leading and trailing blanks are allowed; anything else that does not fit gives no value.
std::optional<QDateTime> ParseDateText(const QString& text);

// Compares two date texts by the moments they name: -1, 0 or 1. A text that does not parse sorts
// before one that does; two that do not parse are equal, whatever their texts.
int CompareDateText(const QString& a, const QString& b);

// Date and time as ISO-8601 text ("2024-03-07T09:05:00"), the form stored in DATETIME columns.
QString ToIsoText(const QDateTime& when);
std::optional<QDateTime> FromIsoText(const QString& text);

} // namespace platform
