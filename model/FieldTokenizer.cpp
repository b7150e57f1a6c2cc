/*
 * Pulls delimiter-separated fields off the front of a line one at a time. Callers pass the same
 * string again and again, and each call shortens it.
 */
#include "model/FieldTokenizer.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <limits>

QString CFieldTokenizer::NextField(QString& line) const {
    if (line.isEmpty())
        return {};
    const qsizetype at = line.indexOf(delimiter_);
    QString field;
    if (at < 0) {
        field = line;
        line.clear();
    } else {
        field = line.left(at);
        // Example with ',': " 12 , ab,c" gives " 12 " (trimmed to "12") and leaves " ab,c"
        // (trimmed to "ab,c").
        line = line.mid(at + 1).trimmed();
    }
    return field.trimmed();
}

std::int32_t CFieldTokenizer::NextFieldAsInt(QString& line) const {
    const long long value = platform::LeadingInteger(NextField(line));
    // The clamp keeps a value beyond the int32 range at that range's limit.
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

std::int32_t CFieldTokenizer::CountFields(const QString& line) const {
    QString rest = line;
    std::int32_t count = 0;
    // Counting stops at the first empty field, so "a,,b" counts 1.
    while (!NextField(rest).isEmpty())
        ++count;
    return count;
}
