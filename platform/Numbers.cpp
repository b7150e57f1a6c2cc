/*
 * Parses and formats numbers with std::from_chars and std::to_chars, which ignore the process
 * locale. The strict parsers share Prepared, while LeadingInteger walks the text itself in the
 * manner of atoi.
 */
#include "platform/Numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace platform {
namespace {

// The text as ASCII without surrounding blanks and with a leading '+' removed; empty when
// it holds anything but ASCII.
std::string Prepared(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed)
        if (c.unicode() > 0x7f)
            return {};
    std::string s = trimmed.toStdString();
    // from_chars takes no '+', so one is dropped here; "++5" and "+-5" are refused, and a lone "+"
    // becomes empty.
    if (!s.empty() && s[0] == '+') {
        s.erase(0, 1);
        if (!s.empty() && (s[0] == '+' || s[0] == '-'))
            return {};
    }
    return s;
}

} // namespace

std::optional<long long> ParseInteger(const QString& text) {
    const std::string s = Prepared(text);
    if (s.empty() || s[0] == '+')
        return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    // A value out of range for long long or trailing text such as "12x" gives no value.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseDecimal(const QString& text) {
    const std::string s = Prepared(text);
    if (s.empty() || s[0] == '+')
        return std::nullopt;
    // from_chars(general) takes no hex, but does take "inf" and "nan": only digits may start it.
    const std::size_t first = s[0] == '-' ? 1 : 0;
    if (first >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[first])) || s[first] == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

long long LeadingInteger(const QString& text) {
    qsizetype pos = 0;
    // Only spaces and tabs are skipped, and one sign is taken: " -42abc" gives -42, "abc" gives 0.
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    long long value = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        // Once the value reaches 10^17, further digits are still consumed but no longer added, so
        // it stays below 10^18 and cannot overflow. For example, "123456789012345678901" gives
        // 123456789012345678.
        if (value < 100000000000000000LL)
            value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
    }
    return negative ? -value : value;
}

QString FormatDecimal(double value) {
    char buffer[64];
    // With no format given, to_chars writes the shortest text that reads back as the same double.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, end - buffer);
}

} // namespace platform
