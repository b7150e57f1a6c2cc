/*
 * Tests the platform text helpers. It covers writing and reading a fixed month/day/two-digit-year
 * date text and comparing such texts by the moment they name. It also covers strict integer and
 * decimal parsing and formatting that ignore the process and Qt locales, and decoding and encoding
 * CP1252.
 */
#include "platform/Cp1252.h"
#include "platform/DateText.h"
#include "platform/Numbers.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(DateText, FormatsWithTheFixedFormat) {
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 0), Qt::LocalTime);
    // Zero-padded month, day, two-digit year, then a 24-hour time.
    EXPECT_EQ(FormatDateText(when), "03/07/24 09:05:00");
    EXPECT_EQ(FormatDateText(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::LocalTime)),
              "12/31/99 23:59:59");
}

TEST(DateText, ParsesTwoDigitYearsIntoTheirCentury) {
    // By these cases two-digit years 00 to 68 fall in the 2000s and 69 to 99 in the 1900s.
    struct Case {
        const char* text;
        int year;
    } cases[] = {{"01/02/00 00:00:00", 2000},
                 {"01/02/68 00:00:00", 2068},
                 {"01/02/69 00:00:00", 1969},
                 {"01/02/99 00:00:00", 1999},
                 {"1/2/05 3:04:05", 2005}};
    for (const Case& c : cases) {
        const auto parsed = ParseDateText(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->date().year(), c.year) << c.text;
    }
    // Single-digit fields are accepted, and the time is read as well as the date.
    EXPECT_EQ(ParseDateText("1/2/05 3:04:05")->time(), QTime(3, 4, 5));
}

TEST(DateText, RefusesTextThatDoesNotFit) {
    // Refused: empty and word text, month 13, 30 February, hour 24, a date with no time, trailing
    // characters, year-first order and a four-digit year.
    for (const char* bad : {"", "never", "13/01/24 00:00:00", "02/30/24 00:00:00", "01/01/24 24:00:00",
                            "01/01/24", "01/01/24 00:00:00x", "2024-01-01 00:00:00", "01/01/2024 00:00:00"})
        EXPECT_FALSE(ParseDateText(bad)) << bad;
}

TEST(DateText, RoundTripsAndComparesByMoment) {
    const QDateTime when(QDate(2031, 7, 4), QTime(18, 30, 15), Qt::LocalTime);
    EXPECT_EQ(*ParseDateText(FormatDateText(when)), when);
    // Compared as moments, not as text, so "99" sorts before "00".
    EXPECT_LT(CompareDateText("12/31/99 23:59:59", "01/01/00 00:00:00"), 0); // 1999 before 2000
    EXPECT_EQ(CompareDateText("1/2/05 3:04:05", "01/02/05 03:04:05"), 0);
    // Text that names no moment orders before any valid date.
    EXPECT_LT(CompareDateText("", "01/01/00 00:00:00"), 0);
    EXPECT_EQ(CompareDateText("junk", "junk"), 0);
    // Two texts that name no moment do not differ, in value or in validity.
    EXPECT_EQ(CompareDateText("junk", "other"), 0);
    EXPECT_EQ(CompareDateText("", "13/45/99 25:00:00"), 0);
}

TEST(DateText, DoesNotFollowTheLocale) {
    // The C locale is saved so it can be restored. If the German locale is missing, C.UTF-8 stands
    // in for it. Qt's default is set to German, which writes decimals with a comma, so "0.5" shows
    // that the helpers ignore it.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 0), Qt::LocalTime);
    EXPECT_EQ(FormatDateText(when), "03/07/24 09:05:00");
    EXPECT_EQ(FormatDecimal(0.5), "0.5");
    EXPECT_EQ(ParseDecimal("2.5"), 2.5);
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Numbers, ParsesStrictly) {
    EXPECT_EQ(ParseInteger("42"), 42);
    EXPECT_EQ(ParseInteger(" -7 "), -7);
    EXPECT_EQ(ParseInteger("+3"), 3);
    // Rejected: blank, trailing letters, hex, fractions, doubled signs and a value too large for
    // an integer.
    for (const char* bad : {"", " ", "4x", "0x10", "1.5", "--1", "+-1", "99999999999999999999"})
        EXPECT_FALSE(ParseInteger(bad)) << bad;

    EXPECT_EQ(ParseDecimal("0.25"), 0.25);
    EXPECT_EQ(ParseDecimal("-1e3"), -1000.0);
    EXPECT_EQ(ParseDecimal(".5"), 0.5);
    // Rejected: a comma separator, hex floats, infinities, NaN, trailing letters and an exponent
    // that overflows a double.
    for (const char* bad : {"", "1,5", "0x1p3", "inf", "-inf", "nan", "NaN", "1.5abc", "1e999"})
        EXPECT_FALSE(ParseDecimal(bad)) << bad;
}

TEST(Numbers, LeadingIntegerAndFormatting) {
    // Leading spaces are skipped and reading stops at the first non-digit; text with no leading
    // number gives 0.
    EXPECT_EQ(LeadingInteger("  12abc"), 12);
    EXPECT_EQ(LeadingInteger("-5"), -5);
    EXPECT_EQ(LeadingInteger("abc"), 0);
    EXPECT_EQ(FormatDecimal(12.0), "12");
    // 0.1 + 0.2 survives formatting and parsing exactly, so formatting keeps every digit needed to
    // get the same double back.
    EXPECT_EQ(ParseDecimal(FormatDecimal(0.1 + 0.2)), 0.1 + 0.2);
}

TEST(Cp1252, DecodesTheHighRangeAndEncodesBack) {
    // Byte 0x81 has no CP1252 character and comes back as U+0081, so every byte maps back to
    // itself on encoding.
    const QByteArray bytes("\x80\x93\x94\xe9\x41\x81", 6);
    const QString text = DecodeCp1252(bytes);
    EXPECT_EQ(text, QString::fromUtf8("\u20ac\u201c\u201d\u00e9A\u0081"));
    EXPECT_EQ(EncodeCp1252(text), bytes);
    // A character CP1252 cannot hold is written as '?'.
    EXPECT_EQ(EncodeCp1252(QString::fromUtf8("\u4e2d")), QByteArray("?"));
}

} // namespace
