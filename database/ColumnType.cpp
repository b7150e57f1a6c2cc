/*
 * Converts field values between three forms: what the recordset hands out (FromStorage), what a
 * caller assigns (ToStorage, which checks range and length and raises CAdoError), and what the
 * file stores (64-bit integers, doubles, text and bytes). ParseDeclaredType maps a declared column
 * type to an ADO type and size, falling back on substring rules; TypeOfStoredValue types computed
 * columns from a stored value. The ValueTo* getters read Null as empty, zero, false or no date.
 * Dates are parsed into a WallClock by ReadIso or ReadDateText and rewritten field by field
 * through FormatNumbers, with no time-zone step.
 */
#include "database/ColumnType.h"

#include "platform/DateText.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace database {
namespace {

bool IsIntegerType(int type) {
    return type == ado::adInteger || type == ado::adSmallInt || type == ado::adBigInt;
}

bool IsTextType(int type) {
    return type == ado::adVarWChar || type == ado::adLongVarWChar;
}

// Bool counts as a number here, so callers that treat booleans differently test Bool first; a
// QString never counts, so text always goes through parsing.
bool IsNumberVariant(const QVariant& value) {
    return value.typeId() == QMetaType::Bool || IsIntegerValue(value) || IsFloatValue(value);
}

bool IsFloatVariant(const QVariant& value) {
    return IsFloatValue(value);
}

// The value as a whole number (a decimal rounded); no value when it is none.
std::optional<long long> ToInteger(const QVariant& value) {
    // Bool is tested first because IsNumberVariant would also accept it.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (IsFloatVariant(value)) {
        const double d = value.toDouble();
        // The 9.0e18 bound keeps llround inside the long long range (about 9.22e18); NaN,
        // infinities and larger magnitudes give no value. Halves round away from zero: 2.5 gives
        // 3, -2.5 gives -3.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            return std::nullopt;
        return std::llround(d);
    }
    if (IsNumberVariant(value))
        return value.toLongLong();
    const QString text = value.toString();
    // A whole-number text is tried before the decimal parse so it stays exact; through a double,
    // values beyond 2^53 would be rounded. "12.5" fails here and becomes 13 below.
    if (const auto whole = platform::ParseInteger(text))
        return whole;
    if (const auto decimal = platform::ParseDecimal(text); decimal && std::fabs(*decimal) <= 9.0e18)
        return std::llround(*decimal);
    return std::nullopt;
}

// Integers are handed out as int when they fit and as qlonglong otherwise: 42 gives an int,
// 3000000000 a qlonglong.
QVariant IntegerVariant(long long value) {
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        return QVariant(static_cast<int>(value));
    return QVariant(static_cast<qlonglong>(value));
}

// to_chars writes the shortest text that reads back as the same float, so 0.1f gives "0.1" rather
// than the digits of its double widening.
QString FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// Marked noreturn so StoredDouble and the date branch of ToStorage can end on this call without a
// return value.
[[noreturn]] void CannotConvert(const QVariant& value, const QString& field) {
    throw CAdoError(ado::DB_E_CANTCONVERTVALUE,
                    QStringLiteral("The value \"%1\" does not fit the type of field \"%2\".")
                        .arg(ValueToText(value), field),
                    QStringLiteral("ADODB.Field"));
}

[[noreturn]] void Overflow(const QString& field, const QString& what) {
    throw CAdoError(ado::DB_E_DATAOVERFLOW,
                    QStringLiteral("The field \"%1\" is too small to accept %2.").arg(field, what),
                    QStringLiteral("ADODB.Field"));
}

long long StoredInteger(const QVariant& value, const QString& field) {
    const auto whole = ToInteger(value);
    if (!whole)
        CannotConvert(value, field);
    return *whole;
}

// Unlike ToInteger this applies no finiteness or magnitude bound.
double StoredDouble(const QVariant& value, const QString& field) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (IsNumberVariant(value))
        return value.toDouble();
    if (const auto decimal = platform::ParseDecimal(value.toString()))
        return *decimal;
    CannotConvert(value, field);
}

// Numbers in a fixed format, as the C library writes them (QString::asprintf costs many times
// more, and dates are converted for every date field read or written).
template <typename... Numbers>
QString FormatNumbers(const char* format, Numbers... numbers) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, format, numbers...);
    // snprintf returns the length it would have written, or a negative value on error; clamping to
    // 0..63 keeps the copy inside what the buffer actually holds.
    return QString::fromLatin1(buffer, std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1));
}

// Only a string variant can be empty text, and blanks count as empty: "  " is empty, a Null is
// not. ToStorage stores these as Null in numeric columns and as 0 in boolean ones.
bool IsEmptyText(const QVariant& value) {
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

} // namespace

bool IsIntegerValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsFloatValue(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

ColumnType ParseDeclaredType(const QString& declared) {
    // "NAME" or "NAME(size)" or "NAME(size, ...)".
    const qsizetype open = declared.indexOf(u'(');
    // simplified() folds runs of blanks, so "double   precision" matches "DOUBLE PRECISION".
    const QString base = (open < 0 ? declared : declared.left(open)).simplified().toUpper();
    int size = 0;
    if (open >= 0) {
        qsizetype pos = open + 1;
        while (pos < declared.size() && declared[pos] == u' ')
            ++pos;
        // Only the first number inside the parentheses is read, stopping at the first non-digit;
        // the cap below 100000000 keeps size * 10 + digit within int. "VARCHAR( 50 )" gives size
        // 50; "NUMERIC(10,2)" gives 10.
        while (pos < declared.size() && declared[pos] >= u'0' && declared[pos] <= u'9' && size < 100000000)
            size = size * 10 + (declared[pos++].unicode() - u'0');
    }

    // A sized TEXT is a bounded text column, a bare one a memo: "TEXT(50)" gives adVarWChar of 50,
    // "TEXT" adLongVarWChar. A character type with no size gets 255.
    if (base == u"VARCHAR" || base == u"NVARCHAR" || base == u"CHAR" || base == u"NCHAR" ||
        base == u"CHARACTER" || base == u"VARWCHAR" || (base == u"TEXT" && size > 0))
        return {ado::adVarWChar, size > 0 ? size : 255};
    if (base == u"TEXT" || base == u"MEMO" || base == u"LONGTEXT" || base == u"CLOB" || base == u"NTEXT")
        return {ado::adLongVarWChar, ado::kMemoDefinedSize};
    if (base == u"INTEGER" || base == u"INT" || base == u"LONG" || base == u"INT4")
        return {ado::adInteger, 4};
    if (base == u"SMALLINT" || base == u"SHORT" || base == u"INT2")
        return {ado::adSmallInt, 2};
    if (base == u"BIGINT" || base == u"INT8")
        return {ado::adBigInt, 8};
    if (base == u"REAL" || base == u"SINGLE" || base == u"FLOAT4")
        return {ado::adSingle, 4};
    if (base == u"DOUBLE" || base == u"FLOAT" || base == u"FLOAT8" || base == u"DOUBLE PRECISION")
        return {ado::adDouble, 8};
    if (base == u"DATETIME" || base == u"DATE" || base == u"TIMESTAMP" || base == u"TIME")
        return {ado::adDate, 8};
    if (base == u"BOOLEAN" || base == u"BIT" || base == u"YESNO" || base == u"LOGICAL")
        return {ado::adBoolean, 2};
    if (base == u"BLOB" || base == u"LONGBINARY" || base == u"IMAGE")
        return {ado::adLongVarBinary, ado::kMemoDefinedSize};
    // SQLite's affinity rules for anything else.
    if (base.contains(u"INT"))
        return {ado::adInteger, 4};
    // Reached only when the base holds no INT, so a name such as "NATIVE CHARACTER" becomes a memo
    // rather than a sized text. "UNSIGNED BIG INT" was already taken as adInteger of 4, since only
    // the exact BIGINT gives adBigInt.
    if (base.contains(u"CHAR") || base.contains(u"CLOB") || base.contains(u"TEXT"))
        return {ado::adLongVarWChar, ado::kMemoDefinedSize};
    if (base.contains(u"REAL") || base.contains(u"FLOA") || base.contains(u"DOUB"))
        return {ado::adDouble, 8};
    // Anything else, such as "NUMERIC" or "DECIMAL", gives adEmpty with size 0.
    return {};
}

// A stored integer within int range is typed adInteger, a larger one such as 5000000000 adBigInt;
// stored text is always a memo and never a sized column; Null and other kinds give adEmpty.
ColumnType TypeOfStoredValue(const QVariant& stored) {
    switch (stored.typeId()) {
    case QMetaType::LongLong: {
        const long long v = stored.toLongLong();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return {ado::adInteger, 4};
        return {ado::adBigInt, 8};
    }
    case QMetaType::Double:
        return {ado::adDouble, 8};
    case QMetaType::QString:
        return {ado::adLongVarWChar, ado::kMemoDefinedSize};
    case QMetaType::QByteArray:
        return {ado::adLongVarBinary, ado::kMemoDefinedSize};
    default:
        return {};
    }
}

QVariant FromStorage(const QVariant& stored, int adoType) {
    // Null or invalid reads as Null whatever the column type.
    if (!stored.isValid() || stored.isNull())
        return QVariant();
    const bool number = stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Double;
    switch (adoType) {
    case ado::adInteger:
    case ado::adSmallInt:
    case ado::adBigInt:
        // In an integer column a text holding a whole number is converted; any other text, such as
        // "abc", is handed out unchanged.
        if (stored.typeId() == QMetaType::LongLong)
            return IntegerVariant(stored.toLongLong());
        if (stored.typeId() == QMetaType::QString) {
            if (const auto whole = platform::ParseInteger(stored.toString()))
                return IntegerVariant(*whole);
        }
        return stored;
    case ado::adBoolean:
        // A stored number reads as true when nonzero: 2 gives true, 0.0 false.
        if (number)
            return QVariant(stored.toDouble() != 0.0);
        return stored;
    case ado::adSingle:
        if (number)
            return QVariant(static_cast<float>(stored.toDouble()));
        return stored;
    case ado::adDouble:
        if (number)
            return QVariant(stored.toDouble());
        return stored;
    case ado::adDate:
        if (stored.typeId() == QMetaType::QString) {
            if (const auto when = ParseDateValue(stored.toString()))
                return QVariant(*when);
        }
        return stored;
    case ado::adVarWChar:
    case ado::adLongVarWChar:
        // Numbers in a text column are handed out as text through ValueToText; stored bytes become
        // an empty string.
        return QVariant(ValueToText(stored));
    default:
        // Other column types still get the int-when-it-fits treatment for stored integers.
        if (stored.typeId() == QMetaType::LongLong)
            return IntegerVariant(stored.toLongLong());
        return stored;
    }
}

QVariant ToStorage(const QVariant& value, const ColumnType& type, const QString& field) {
    const bool null = !value.isValid() || value.isNull();
    // Booleans come before the Null test because a Null or blank boolean stores 0, not Null. Text
    // other than true/yes/false/no must parse as a number ("2" stores 1), or DB_E_CANTCONVERTVALUE
    // is raised.
    if (type.adoType == ado::adBoolean) {
        if (null || IsEmptyText(value))
            return QVariant(0);
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.compare(u"true", Qt::CaseInsensitive) == 0 ||
                text.compare(u"yes", Qt::CaseInsensitive) == 0)
                return QVariant(1);
            if (text.compare(u"false", Qt::CaseInsensitive) == 0 ||
                text.compare(u"no", Qt::CaseInsensitive) == 0)
                return QVariant(0);
        }
        return QVariant(StoredDouble(value, field) != 0.0 ? 1 : 0);
    }
    if (null)
        return QVariant();
    if (IsIntegerType(type.adoType)) {
        if (IsEmptyText(value))
            return QVariant();
        // Decimals are rounded first, so 2.6 stores 3. Assigning 40000 to a SMALLINT raises
        // DB_E_DATAOVERFLOW; adBigInt uses the full long long range, which ToInteger has already
        // bounded.
        const long long v = StoredInteger(value, field);
        const long long low = type.adoType == ado::adSmallInt  ? std::numeric_limits<short>::min()
                              : type.adoType == ado::adInteger ? std::numeric_limits<int>::min()
                                                               : std::numeric_limits<long long>::min();
        const long long high = type.adoType == ado::adSmallInt  ? std::numeric_limits<short>::max()
                               : type.adoType == ado::adInteger ? std::numeric_limits<int>::max()
                                                                : std::numeric_limits<long long>::max();
        if (v < low || v > high)
            Overflow(field, QStringLiteral("the number %1").arg(v));
        return QVariant(static_cast<qlonglong>(v));
    }
    if (type.adoType == ado::adSingle || type.adoType == ado::adDouble) {
        if (IsEmptyText(value))
            return QVariant();
        const double v = StoredDouble(value, field);
        // A single is narrowed through float, so the stored double equals what the field hands
        // back as a float.
        return QVariant(type.adoType == ado::adSingle ? static_cast<double>(static_cast<float>(v)) : v);
    }
    // Date values become ISO text; a text date is converted too, so "03/07/24 09:05" stores
    // "2024-03-07T09:05:00". Blank text stores Null, and any other text raises
    // DB_E_CANTCONVERTVALUE.
    if (type.adoType == ado::adDate) {
        if (value.typeId() == QMetaType::QDateTime)
            return QVariant(platform::ToIsoText(value.toDateTime()));
        if (value.typeId() == QMetaType::QDate)
            return QVariant(platform::ToIsoText(value.toDate().startOfDay()));
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return QVariant();
        if (const auto iso = DateTextToIso(text))
            return QVariant(*iso);
        CannotConvert(value, field);
    }
    if (IsTextType(type.adoType)) {
        const QString text = ValueToText(value);
        // Only a sized text column is length-checked: 300 characters in a column of 255 raise
        // DB_E_DATAOVERFLOW, while a memo takes any length. A bool assigned here stores "True" or
        // "False".
        if (type.adoType == ado::adVarWChar && text.size() > type.definedSize)
            Overflow(field,
                     QStringLiteral("%1 characters (it holds %2)").arg(text.size()).arg(type.definedSize));
        return QVariant(text);
    }
    // Any other column type (adEmpty, binary) stores the value by its own variant kind.
    if (value.typeId() == QMetaType::QByteArray)
        return value;
    if (value.typeId() == QMetaType::QDateTime)
        return QVariant(platform::ToIsoText(value.toDateTime()));
    if (value.typeId() == QMetaType::Bool)
        return QVariant(value.toBool() ? 1 : 0);
    if (IsFloatVariant(value))
        return QVariant(value.toDouble());
    if (IsNumberVariant(value))
        return QVariant(value.toLongLong());
    return QVariant(value.toString());
}

QString ValueToText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float:
        return FloatText(value.toFloat());
    case QMetaType::Double:
        return platform::FormatDecimal(value.toDouble());
    case QMetaType::QDateTime:
        return platform::FormatDateText(value.toDateTime());
    case QMetaType::QByteArray:
        return QString();
    default:
        return value.toString();
    }
}

// A decimal text is rounded as in ToInteger, and text that is no number reads as 0.
long long ValueToInteger(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return 0;
    return ToInteger(value).value_or(0);
}

double ValueToDouble(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return 0.0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (IsNumberVariant(value))
        return value.toDouble();
    return platform::ParseDecimal(value.toString()).value_or(0.0);
}

bool ValueToBool(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (IsNumberVariant(value))
        return value.toDouble() != 0.0;
    const QString text = value.toString().trimmed();
    // "false" and "no" are not matched here; they fail the number parse and read as false, while
    // any nonzero number text, such as "2", reads as true.
    if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text.compare(u"yes", Qt::CaseInsensitive) == 0)
        return true;
    return platform::ParseDecimal(text).value_or(0.0) != 0.0;
}

// Only a QDateTime or a parseable text gives a date; a number gives none.
std::optional<QDateTime> ValueToDate(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QString)
        return ParseDateValue(value.toString());
    return std::nullopt;
}

namespace {

// Reads a run of 1 to maxDigits digits at pos.
bool ReadNumber(const QString& text, qsizetype& pos, int maxDigits, int& value, int* digits = nullptr) {
    // value restarts at 0 and pos stays put when no digit is read. The digit cap splits longer
    // runs: reading "2024" with a cap of 2 takes "20" and leaves "24", which then fails the next
    // separator test. With at most 9 digits value stays within int.
    int count = 0;
    value = 0;
    while (pos < text.size() && count < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    if (digits)
        *digits = count;
    return count > 0;
}

bool ReadChar(const QString& text, qsizetype& pos, QChar c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

struct WallClock {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    // QDate::isValid rejects dates such as Feb 30; second must be below 60, so a leap second is
    // refused.
    bool Valid() const {
        return QDate::isValid(year, month, day) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
               second >= 0 && second < 60;
    }
};

// "yyyy-MM-dd", optionally followed by "T" or a blank and "HH:mm" with ":ss" (and a fraction).
std::optional<WallClock> ReadIso(const QString& text) {
    WallClock t;
    qsizetype pos = 0;
    int digits = 0;
    // The year must be exactly four digits, while month and day may have one or two, so "2024-3-7"
    // is accepted.
    if (!ReadNumber(text, pos, 4, t.year, &digits) || digits != 4 || !ReadChar(text, pos, u'-') ||
        !ReadNumber(text, pos, 2, t.month) || !ReadChar(text, pos, u'-') || !ReadNumber(text, pos, 2, t.day))
        return std::nullopt;
    if (pos < text.size()) {
        if (!ReadChar(text, pos, u'T') && !ReadChar(text, pos, u' '))
            return std::nullopt;
        if (!ReadNumber(text, pos, 2, t.hour) || !ReadChar(text, pos, u':') ||
            !ReadNumber(text, pos, 2, t.minute))
            return std::nullopt;
        if (ReadChar(text, pos, u':') && !ReadNumber(text, pos, 2, t.second))
            return std::nullopt;
        // Up to nine fraction digits are read and dropped; the WallClock keeps whole seconds.
        if (ReadChar(text, pos, u'.')) {
            int fraction = 0;
            if (!ReadNumber(text, pos, 9, fraction))
                return std::nullopt;
        }
    }
    // Anything left over, such as a trailing "Z" or zone offset, makes the text no date.
    if (pos != text.size() || !t.Valid())
        return std::nullopt;
    return t;
}

// The program's date text "%m/%d/%y %H:%M:%S" (blanks between date and time allowed), also
// with a four-digit year, without seconds or without the time.
std::optional<WallClock> ReadDateText(const QString& text) {
    WallClock t;
    qsizetype pos = 0;
    int digits = 0;
    if (!ReadNumber(text, pos, 2, t.month) || !ReadChar(text, pos, u'/') ||
        !ReadNumber(text, pos, 2, t.day) || !ReadChar(text, pos, u'/') ||
        !ReadNumber(text, pos, 4, t.year, &digits) || (digits != 2 && digits != 4))
        return std::nullopt;
    // Two-digit years pivot at 68: "03/07/24" is 2024 and "12/31/69" is 1969. A three-digit year
    // was refused above.
    if (digits == 2)
        t.year += t.year <= 68 ? 2000 : 1900;
    if (pos < text.size()) {
        if (!ReadChar(text, pos, u' '))
            return std::nullopt;
        // Any further blanks between date and time are skipped; a "T" separator or a fraction is
        // not accepted in this form.
        while (ReadChar(text, pos, u' ')) {
        }
        if (!ReadNumber(text, pos, 2, t.hour) || !ReadChar(text, pos, u':') ||
            !ReadNumber(text, pos, 2, t.minute))
            return std::nullopt;
        if (ReadChar(text, pos, u':') && !ReadNumber(text, pos, 2, t.second))
            return std::nullopt;
    }
    if (pos != text.size() || !t.Valid())
        return std::nullopt;
    return t;
}

// A date the program writes, in either form.
std::optional<WallClock> ReadWrittenDate(const QString& text) {
    const QString trimmed = text.trimmed();
    std::optional<WallClock> t = ReadDateText(trimmed);
    // Date text is tried first; an ISO text fails it at once, because the month reads "20" from
    // "2024" and no "/" follows.
    return t ? t : ReadIso(trimmed);
}

} // namespace

// The result always carries seconds: "03/07/24" gives "2024-03-07T00:00:00".
std::optional<QString> DateTextToIso(const QString& text) {
    const std::optional<WallClock> t = ReadWrittenDate(text);
    if (!t)
        return std::nullopt;
    return FormatNumbers("%04d-%02d-%02dT%02d:%02d:%02d", t->year, t->month, t->day, t->hour, t->minute,
                         t->second);
}

std::optional<QString> IsoToDateText(const QString& iso) {
    const std::optional<WallClock> t = ReadIso(iso);
    if (!t)
        return std::nullopt;
    // Only the last two digits of the year are kept, so the century rests on the pivot when read
    // back: "1969-..." returns as 1969, but "1950-01-01" returns as 2050.
    return FormatNumbers("%02d/%02d/%02d %02d:%02d:%02d", t->month, t->day, t->year % 100, t->hour, t->minute,
                         t->second);
}

std::optional<QDateTime> ParseDateValue(const QString& text) {
    const std::optional<WallClock> t = ReadWrittenDate(text);
    if (!t)
        return std::nullopt;
    // The fields are taken as local wall-clock time, with no time-zone conversion.
    return QDateTime(QDate(t->year, t->month, t->day), QTime(t->hour, t->minute, t->second), Qt::LocalTime);
}

} // namespace database
