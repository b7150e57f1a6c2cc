#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Building database files from SQL scripts. One script per kind of file (resources/schema/*.sql,
// compiled into the library) is the single source of its tables, column order, declared types and
// sizes, unique indexes and seed rows.
namespace database {

// Runs the script on a new file at path (it must not exist yet) in one transaction and gives the
// file the password (none when empty). On failure the file is removed, the error text goes to
// `error` and the result is false.
bool CreateDatabaseFromScript(const QString& path, const QString& script, const QString& password,
                              QString* error = nullptr);

} // namespace database
