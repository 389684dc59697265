/*
 * Hashes and verifies stored passwords with libsodium's Argon2id string functions. `ready`
 * initialises the library once and caches the result. `check` verifies hashed values, compares
 * plain values exactly, and on a plain match returns a fresh hash for the caller to store.
 */
#include "session/PasswordHash.h"

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace PasswordHash {

static bool ready()
{
    // The static is initialised once, so `sodium_init` runs on the first call only and every later
    // call reuses its result.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

bool isHashed(const QString &stored)
{
    return stored.startsWith(QString::fromLatin1(crypto_pwhash_STRPREFIX));
}

QString hash(const QString &password)
{
    if (!ready())
        return QString();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login must not keep the clerk waiting.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    // The libsodium output is a NUL-terminated ASCII string, so a Latin-1 conversion keeps it
    // unchanged.
    return QString::fromLatin1(out);
}

Result check(const QString &stored, const QString &typed)
{
    Result r;
    // An empty stored password opens nothing, whatever is typed.
    if (stored.isEmpty())
        return r;
    if (isHashed(stored)) {
        if (!ready())
            return r;
        // Hash strings are ASCII, so Latin-1 passes them to libsodium unchanged; the typed
        // password is hashed from UTF-8, as in `hash`.
        const QByteArray s = stored.toLatin1();
        const QByteArray pw = typed.toUtf8();
        r.match = crypto_pwhash_str_verify(s.constData(), pw.constData(), quint64(pw.size())) == 0;
        return r;
    }
    r.match = stored == typed;
    if (r.match)
        r.upgraded = hash(typed);
    return r;
}

} // namespace PasswordHash
