#pragma once

#include <QString>

// Names, keywords and signatures compare without regard to letter case, as the database does.
inline bool SameTextIgnoringCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
