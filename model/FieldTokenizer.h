#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

// Splits the lines of the DOS text import into fields at one delimiter character.
class CFieldTokenizer {
public:
    explicit CFieldTokenizer(QChar delimiter) : delimiter_(delimiter) {}

    // Takes the text before the first delimiter off the line (all of it when there is none) and
    // returns it; the field and the rest of the line are trimmed of white space. An empty line
    // gives an empty field.
    QString NextField(QString& line) const;

    // The leading whole number of the next field, 0 when it has none.
    std::int32_t NextFieldAsInt(QString& line) const;

    // The number of fields before the first empty one; the line is not changed.
    std::int32_t CountFields(const QString& line) const;

private:
    QChar delimiter_;
};
