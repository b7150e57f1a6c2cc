#pragma once

#include <QString>
#include <ostream>

// Texts in GoogleTest failure messages and parameter descriptions, quoted, as UTF-8. The one
// printer of QString for every test program: a header that needs it includes this one.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
