/*
 * Keeps the program-wide password setting, turns a password into a salted libsodium generic hash
 * (BLAKE2b) string, and checks or rewrites the password table of an open SQLite file.
 * WriteFilePassword stores the output of HashDatabasePassword; CheckFilePassword parses each
 * stored string back through DatabasePasswordMatches.
 */
#include "database/DatabasePassword.h"

#include "database/AdoError.h"
#include "database/Sqlite.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <sodium.h>

namespace database {
namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

QString& PasswordSetting() {
    static QString password;
    return password;
}

// The salt serves as the key of crypto_generichash over the UTF-8 bytes, giving kHashBytes of
// output.
QByteArray KeyedHash(const QString& password, const QByteArray& salt) {
    const QByteArray text = password.toUtf8();
    QByteArray out(static_cast<qsizetype>(kHashBytes), '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), kHashBytes,
                       reinterpret_cast<const unsigned char*>(text.constData()),
                       static_cast<unsigned long long>(text.size()),
                       reinterpret_cast<const unsigned char*>(salt.constData()),
                       static_cast<std::size_t>(salt.size()));
    return out;
}

QString PasswordTable() {
    return sqlite::QuoteIdentifier(QString::fromLatin1(kPasswordTable));
}

} // namespace

QString DatabasePassword() {
    return PasswordSetting();
}

void SetDatabasePassword(const QString& password) {
    PasswordSetting() = password;
}

QString HashDatabasePassword(const QString& password) {
    // libsodium must be initialised before randombytes_buf; a negative result means it cannot be
    // used.
    if (sodium_init() < 0)
        throw CAdoError(ado::E_UNEXPECTED, QStringLiteral("The hash library cannot be initialised."));
    QByteArray salt(static_cast<qsizetype>(kSaltBytes), '\0');
    // A fresh random salt per call, so hashing one password twice gives two different stored
    // strings.
    randombytes_buf(salt.data(), kSaltBytes);
    return QStringLiteral("blake2b$%1$%2")
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(KeyedHash(password, salt).toHex()));
}

bool DatabasePasswordMatches(const QString& password, const QString& stored) {
    const QStringList parts = stored.split(u'$');
    // Exactly three $-separated parts are accepted; "blake2b$ab$cd" passes this but fails the size
    // check, its salt being one byte.
    if (parts.size() != 3 || parts[0] != u"blake2b")
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[1].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[2].toLatin1());
    if (salt.size() != static_cast<qsizetype>(kSaltBytes) ||
        expected.size() != static_cast<qsizetype>(kHashBytes))
        return false;
    if (sodium_init() < 0)
        return false;
    const QByteArray actual = KeyedHash(password, salt);
    // sodium_memcmp takes the same time wherever the bytes differ.
    return sodium_memcmp(actual.constData(), expected.constData(), kHashBytes) == 0;
}

void CheckFilePassword(sqlite3* db, const QString& password) {
    if (sqlite::FindTable(db, QString::fromLatin1(kPasswordTable)).isEmpty())
        return;
    sqlite::Statement stmt(db, QStringLiteral("SELECT hash FROM %1").arg(PasswordTable()));
    bool any = false;
    // Any matching stored hash accepts the password; a table that exists but holds no row accepts
    // it too.
    while (stmt.Step()) {
        any = true;
        if (DatabasePasswordMatches(password, stmt.Column(0).toString()))
            return;
    }
    if (!any)
        return;
    throw CAdoError(ado::DB_SEC_E_AUTH_FAILED, QStringLiteral("Not a valid password."));
}

void WriteFilePassword(sqlite3* db, const QString& password) {
    // Dropping first leaves at most one hash in the table after each write.
    sqlite::ExecuteAll(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(PasswordTable()));
    if (password.isEmpty())
        return;
    sqlite::ExecuteAll(db, QStringLiteral("CREATE TABLE %1 (hash TEXT)").arg(PasswordTable()));
    sqlite::ExecuteAll(db, QStringLiteral("INSERT INTO %1 (hash) VALUES (?1)").arg(PasswordTable()),
                       {HashDatabasePassword(password)});
}

} // namespace database
