#pragma once

#include <QString>

struct sqlite3;

// The database password is a check, not encryption: a file stores a salted hash of it in a table
// of its own, and a connection opened with another password is refused with
// DB_SEC_E_AUTH_FAILED. A file without that table has no password and opens with any.
namespace database {

// The table that holds the hash; it is not part of any schema script.
inline constexpr const char* kPasswordTable = "MSysDatabasePassword";

// The password value is a program setting, one for every database file; empty until the
// program sets it.
QString DatabasePassword();
void SetDatabasePassword(const QString& password);

// The stored form of a database password: "blake2b$" salt "$" keyed hash, both in hex.
QString HashDatabasePassword(const QString& password);
bool DatabasePasswordMatches(const QString& password, const QString& stored);

// Raises DB_SEC_E_AUTH_FAILED when the file has a password that differs from the given one.
void CheckFilePassword(sqlite3* db, const QString& password);

// Gives the file the password (a fresh hash), or removes it when the password is empty.
void WriteFilePassword(sqlite3* db, const QString& password);

} // namespace database
