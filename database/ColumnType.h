#pragma once

#include "database/AdoError.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// Declared column types and the conversion of values between what a field hands out, what the
// caller assigns and what the file stores. Declared types follow Jet's DDL names:
//   INTEGER/LONG -> adInteger, SMALLINT/SHORT -> adSmallInt, REAL/SINGLE -> adSingle,
//   DOUBLE/FLOAT -> adDouble, DATETIME/DATE -> adDate, BOOLEAN/BIT/YESNO -> adBoolean,
//   VARCHAR(n)/CHAR(n) -> adVarWChar of n characters, TEXT/MEMO -> adLongVarWChar.
// DATETIME columns store ISO-8601 text ("2024-03-07T09:05:00") so that they sort; the program
// reads and writes them as its own date text ("%m/%d/%y %H:%M:%S"). Booleans are stored as 0/1.
namespace database {

struct ColumnType {
    int adoType = ado::adEmpty;
    int definedSize = 0; // characters of a text column; bytes of a fixed-size one
};

ColumnType ParseDeclaredType(const QString& declared);

// The type of a computed column, taken from a value as stored.
ColumnType TypeOfStoredValue(const QVariant& stored);

// A field's value as the recordset hands it out: int for integer columns (qlonglong beyond 32
// bits), bool, float, double, QDateTime for a date (the stored text when it is not a date),
// QString, or Null.
QVariant FromStorage(const QVariant& stored, int adoType);

// The value to store for a value assigned to a field of the given type. Raises
// DB_E_CANTCONVERTVALUE when it does not convert and DB_E_DATAOVERFLOW when a text is longer than
// the column or a number out of its range.
QVariant ToStorage(const QVariant& value, const ColumnType& type, const QString& field);

// True for a value of one of the integer types, or of a floating-point type.
bool IsIntegerValue(const QVariant& value);
bool IsFloatValue(const QVariant& value);

// The conversions of the field getters. Null reads as empty text, 0, false or no date; a text
// that is not a number reads as 0.
QString ValueToText(const QVariant& value);
long long ValueToInteger(const QVariant& value);
double ValueToDouble(const QVariant& value);
bool ValueToBool(const QVariant& value);
std::optional<QDateTime> ValueToDate(const QVariant& value);

// Dates are wall-clock times: the program's date text and the ISO text of a DATETIME column convert
// into each other field by field, with no time zone in between. A date the program writes may be its
// own date text ("03/07/24 09:05:00", also with a four-digit year, without seconds or without the
// time) or ISO-8601 ("2024-03-07T09:05:00", "2024-03-07"); no value when the text is none of these
// or names no real date.
std::optional<QString> DateTextToIso(const QString& text);    // -> "2024-03-07T09:05:00"
std::optional<QString> IsoToDateText(const QString& iso);     // -> "03/07/24 09:05:00"
std::optional<QDateTime> ParseDateValue(const QString& text); // local time

} // namespace database
