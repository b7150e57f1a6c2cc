/*
 * Each check keeps only whether the platform parser returned a value; the number itself is
 * dropped.
 */
#include "model/NumericText.h"

#include "platform/Numbers.h"

bool IsRealText(QString& text) {
    text = text.trimmed();
    return platform::ParseDecimal(text).has_value();
}

bool IsIntegerText(QString& text) {
    text = text.trimmed();
    return platform::ParseInteger(text).has_value();
}
