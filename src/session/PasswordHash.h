#pragma once

#include <QString>

// Stored user passwords: Argon2id hashes in libsodium's own text form, which starts
// with "$argon2id$". A value without that prefix is a plain password from an older
// database.
namespace PasswordHash {

bool isHashed(const QString &stored);
// Empty text on failure (out of memory).
QString hash(const QString &password);

struct Result
{
    bool match = false;
    // Set when the stored value was plain and matched: store this instead.
    QString upgraded;
};
// Plain values compare exactly (case-sensitive, untrimmed).
Result check(const QString &stored, const QString &typed);

} // namespace PasswordHash
