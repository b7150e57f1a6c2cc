/*
 * Wraps libsodium's Argon2id password-string functions. New hashes use a cost held in two atomics,
 * which SetHashCost raises to libsodium's minimums. Hashing and checking both fold the typed text
 * to one case and encode it as UTF-8 before handing it over.
 */
#include "model/PasswordHash.h"

#include <atomic>
#include <sodium.h>
#include <stdexcept>

namespace password {
namespace {

std::atomic<unsigned long long> g_opsLimit{crypto_pwhash_OPSLIMIT_INTERACTIVE};
std::atomic<std::size_t> g_memLimit{crypto_pwhash_MEMLIMIT_INTERACTIVE};

bool EnsureSodium() {
    // The static is initialised once, so sodium_init runs only on the first call and a failed
    // start is not retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Folding makes "Secret" and "sECRET" give the same bytes, which is what lets one hash match the
// typed text whatever its case.
QByteArray Folded(const QString& typed) {
    return typed.toCaseFolded().toUtf8();
}

} // namespace

HashCost CurrentHashCost() {
    return {g_opsLimit.load(), g_memLimit.load()};
}

void SetHashCost(const HashCost& cost) {
    g_opsLimit = cost.opsLimit < crypto_pwhash_OPSLIMIT_MIN ? crypto_pwhash_OPSLIMIT_MIN : cost.opsLimit;
    g_memLimit = cost.memLimit < crypto_pwhash_MEMLIMIT_MIN ? crypto_pwhash_MEMLIMIT_MIN : cost.memLimit;
}

HashCost MinimumHashCost() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

QString HashPassword(const QString& typed) {
    if (typed.isEmpty() || !EnsureSodium())
        return {};
    const QByteArray text = Folded(typed);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, text.constData(), static_cast<unsigned long long>(text.size()),
                              g_opsLimit.load(), g_memLimit.load(), crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    // The library writes a NUL-terminated printable string, which fromLatin1 reads up to the
    // terminator.
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored) {
    return stored.startsWith(QStringLiteral("$argon2id$"));
}

bool CheckPassword(const QString& typed, const QString& stored) {
    if (!IsPasswordHash(stored))
        return typed.compare(stored, Qt::CaseInsensitive) == 0;
    if (!EnsureSodium())
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray text = Folded(typed);
    return crypto_pwhash_str_verify(hash.constData(), text.constData(),
                                    static_cast<unsigned long long>(text.size())) == 0;
}

} // namespace password
