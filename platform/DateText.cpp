/*
 * Formats and parses the program's "MM/DD/YY hh:mm:ss" local-time text by hand. ParseDateText uses
 * two helpers that advance a shared position and fail on the first character out of place.
 * CompareDateText orders texts by their parsed moments, and the ISO functions go through Qt's ISO
 * date format.
 */
#include "platform/DateText.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// Reads one run of 1 or 2 digits at pos; false when there is none.
bool ReadField(const QString& text, qsizetype& pos, int& value) {
    int digits = 0;
    value = 0;
    // At most two digits are read: for "123" the value is 12 and pos stays on '3', which then
    // fails the next Expect.
    while (pos < text.size() && digits < 2 && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

bool Expect(const QString& text, qsizetype& pos, QChar c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

QString FormatDateText(const QDateTime& when) {
    const QDateTime local = when.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // snprintf rather than QString::asprintf, which costs many times more: dates are formatted
    // for every question header read.
    char text[64];
    // The year keeps two digits, so 2024 is written as 24. snprintf returns the untruncated length
    // or a negative number; the clamp keeps the copy inside the buffer.
    const int length = std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", d.month(), d.day(),
                                     d.year() % 100, t.hour(), t.minute(), t.second());
    return QString::fromLatin1(text, std::clamp(length, 0, static_cast<int>(sizeof text) - 1));
}

std::optional<QDateTime> ParseDateText(const QString& raw) {
    const QString text = raw.trimmed();
    qsizetype pos = 0;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // After the year, one blank is required and any further blanks are skipped, so "03/07/24
    // 09:05:00" parses.
    if (!ReadField(text, pos, month) || !Expect(text, pos, u'/') || !ReadField(text, pos, day) ||
        !Expect(text, pos, u'/') || !ReadField(text, pos, year) || !Expect(text, pos, u' '))
        return std::nullopt;
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    if (!ReadField(text, pos, hour) || !Expect(text, pos, u':') || !ReadField(text, pos, minute) ||
        !Expect(text, pos, u':') || !ReadField(text, pos, second) || pos != text.size())
        return std::nullopt;
    // A year of 68 gives 2068 and a year of 69 gives 1969.
    year += year <= 68 ? 2000 : 1900;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Out-of-range fields are caught here, e.g. "02/30/24" or an hour of 25.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::LocalTime);
}

int CompareDateText(const QString& a, const QString& b) {
    const auto da = ParseDateText(a);
    const auto db = ParseDateText(b);
    if (da && db)
        return *da < *db ? -1 : (*db < *da ? 1 : 0);
    if (!da && !db)
        return 0; // neither names a moment: no difference in value or in validity
    // When only one text parses, the parsed one is the greater.
    return da ? 1 : -1;
}

QString ToIsoText(const QDateTime& when) {
    return when.toLocalTime().toString(Qt::ISODate);
}

std::optional<QDateTime> FromIsoText(const QString& text) {
    QDateTime when = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

} // namespace platform
