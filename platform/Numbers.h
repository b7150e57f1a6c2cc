#pragma once

#include <QString>
#include <optional>

namespace platform {

// Whole numbers and decimals in the C locale: optional blanks around, an optional sign, digits
// (and for decimals one point and an exponent). Trailing garbage, hex, inf and nan are refused.
std::optional<long long> ParseInteger(const QString& text);
std::optional<double> ParseDecimal(const QString& text);

// atoi(): the leading whole number of the text (after blanks and a sign), 0 when there is none.
// Legacy readers of settings and files rely on this leniency.
long long LeadingInteger(const QString& text);

// Shortest C-locale text that reads back as the same double ("0.5", "12", "1e-07").
QString FormatDecimal(double value);

} // namespace platform
