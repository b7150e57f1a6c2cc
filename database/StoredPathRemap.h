#pragma once

#include <QString>

// The statement that makes the stored paths of one column relative to a root folder. Its one
// parameter (?1) is the root, ending in a separator, compared without regard to case as the file
// system of the data folder compares.
//
// A path loses the root only when it begins with it as text and what is left stays inside the
// folder: a path that climbs out again through ".." (whichever separators it uses) keeps its full
// form, as does one that reaches the folder by another spelling (through ".." before the root, or a
// symbolic link), since it does not begin with the root.
namespace stored_path {

inline QString RemapStatement(const QString& table, const QString& column) {
    return QStringLiteral("UPDATE %1 SET %2 = substr(%2, length(?1) + 1) "
                          "WHERE length(?1) > 0 AND substr(%2, 1, length(?1)) = ?1 COLLATE NOCASE "
                          "AND instr('/' || replace(substr(%2, length(?1) + 1), '\\', '/') || '/', "
                          "'/../') = 0")
        .arg(table, column);
}

} // namespace stored_path
