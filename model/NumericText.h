#pragma once

#include <QString>

// Checks of typed numbers (points, penalties, counts). Both trim white space off the caller's text
// first, in place, and then need all of it to be one number in the C locale: a decimal for
// IsRealText ("2", "-0.5", "1e3"), a whole number in base 10 for IsIntegerText ("12", "-3").
// Empty text, trailing characters, hexadecimal forms, inf and nan are refused.
bool IsRealText(QString& text);
bool IsIntegerText(QString& text);
