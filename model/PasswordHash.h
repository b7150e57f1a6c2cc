#pragma once

#include <QString>
#include <cstddef>

// Passwords that users type (account passwords, protection of item-bank and test backups) are
// stored as a salted Argon2id hash of the text with its letters folded to one case, in libsodium's
// printable form ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"). A stored value not in that form was
// written before hashing and is compared as plain text, ignoring case.
namespace password {

struct HashCost {
    unsigned long long opsLimit;
    std::size_t memLimit;
};

// The cost of new hashes: libsodium's interactive limits unless the program's setting (or a test)
// sets others. Checking a stored hash uses the cost recorded in it.
HashCost CurrentHashCost();
void SetHashCost(const HashCost& cost);
HashCost MinimumHashCost(); // the cheapest libsodium allows, for tests

// The stored form of a typed password; empty for an empty password. Empty too when hashing fails
// (out of memory), which callers treat as a failed store.
QString HashPassword(const QString& typed);

// True when the stored value is in the hash form.
bool IsPasswordHash(const QString& stored);

// True when the typed password matches the stored one (hash form or plain text), ignoring case.
bool CheckPassword(const QString& typed, const QString& stored);

} // namespace password
