/*
 * Encrypts and decrypts short texts such as stored passwords with a per-installation key, so the
 * stored form opens only where it was written. key derives a 32-byte secretbox key by hashing a
 * fixed label and the machine id with BLAKE2b, keyed by a random 32-byte salt file in the settings
 * folder. protect creates that salt on first use, seals the text with a fresh random nonce and
 * returns the prefix followed by base64 of nonce and sealed bytes. unprotect reverses this but
 * never creates the salt, and libsodium is started once through sodiumReady before any key is
 * derived.
 */
#include "session/ProtectedValue.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QSysInfo>
#include <mutex>
#include <sodium.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype SaltSize = 32;
constexpr qsizetype KeySize = crypto_secretbox_KEYBYTES;
static_assert(KeySize == 32, "secretbox keys are 32 bytes");
// The salt is passed as the BLAKE2b key in key(), so it must fit the largest key that hash
// accepts.
static_assert(crypto_generichash_KEYBYTES_MAX >= SaltSize);

bool sodiumReady()
{
    static std::once_flag once;
    static bool ready = false;
    // call_once runs the initialisation once and thread-safely; a failed start is remembered, so
    // every later key request fails too.
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

QByteArray machineId()
{
    // The systemd and D-Bus locations are tried in turn; an unreadable or empty file moves on to
    // the next, and finally to Qt's own id.
    const QStringList files = {u"/etc/machine-id"_s, u"/var/lib/dbus/machine-id"_s};
    for (const QString &name : files) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray id = file.readAll().trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    return QSysInfo::machineUniqueId();
}

void setErrorText(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

auto bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

auto bytes(QByteArray &a)
{
    return reinterpret_cast<unsigned char *>(a.data());
}

} // namespace

QString ProtectedValue::prefix()
{
    return u"VN7ENC1:"_s;
}

QString ProtectedValue::undecryptableMessage()
{
    return u"Kayıtlı şifre bu bilgisayarda çözülemedi. Bağlantı ayarlarından şifreyi yeniden girin."_s;
}

bool ProtectedValue::isProtected(const QString &stored)
{
    return stored.startsWith(prefix());
}

ProtectedValue::ProtectedValue(QString ayarKlasoru) : m_ayarKlasoru(std::move(ayarKlasoru)) {}

QString ProtectedValue::saltPath() const
{
    return QDir(m_ayarKlasoru).filePath(u".anahtar"_s);
}

std::optional<QByteArray> ProtectedValue::key(bool createSalt, QString *error) const
{
    if (!sodiumReady()) {
        setErrorText(error, u"Şifreleme kitaplığı başlatılamadı."_s);
        return std::nullopt;
    }
    QFile file(saltPath());
    if (!file.exists()) {
        if (!createSalt) {
            setErrorText(error, u"Anahtar dosyası yok: %1"_s.arg(QDir::toNativeSeparators(file.fileName())));
            return std::nullopt;
        }
        if (!QDir().mkpath(m_ayarKlasoru)) {
            setErrorText(error, u"Klasör oluşturulamadı: %1"_s.arg(QDir::toNativeSeparators(m_ayarKlasoru)));
            return std::nullopt;
        }
        QByteArray salt(SaltSize, Qt::Uninitialized);
        randombytes_buf(bytes(salt), salt.size());
        // NewOnly: never replace a salt that values may already depend on.
        QFile out(saltPath());
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
            const bool written = out.write(salt) == salt.size() && out.flush();
            out.close();
            sodium_memzero(salt.data(), salt.size());
            if (!written) {
                setErrorText(error, u"Anahtar dosyası yazılamadı: %1 (%2)"_s.arg(
                                    QDir::toNativeSeparators(out.fileName()), out.errorString()));
                out.remove();
                return std::nullopt;
            }
        } else if (!out.exists()) {
            setErrorText(error, u"Anahtar dosyası oluşturulamadı: %1 (%2)"_s.arg(
                                QDir::toNativeSeparators(out.fileName()), out.errorString()));
            return std::nullopt;
        }
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setErrorText(error, u"Anahtar dosyası okunamadı: %1 (%2)"_s.arg(QDir::toNativeSeparators(file.fileName()),
                                                                    file.errorString()));
        return std::nullopt;
    }
    // Reading one byte more than needed lets an over-long file be rejected: a 33-byte file fails
    // the size check just as a 31-byte one does.
    QByteArray salt = file.read(SaltSize + 1);
    if (salt.size() != SaltSize) {
        setErrorText(error, u"Anahtar dosyası bozuk: %1"_s.arg(QDir::toNativeSeparators(file.fileName())));
        return std::nullopt;
    }
    // Without a machine id (some containers) the salt alone keys the value.
    const QByteArray message = "VelunatNefta7 ayar sifresi\n" + machineId();
    QByteArray key(KeySize, Qt::Uninitialized);
    // The output is a keyed BLAKE2b hash of the label and machine id with the salt as key, so the
    // same salt file on another machine gives another key.
    crypto_generichash(bytes(key), key.size(), bytes(message), message.size(), bytes(salt), salt.size());
    sodium_memzero(salt.data(), salt.size());
    return key;
}

std::optional<QString> ProtectedValue::protect(const QString &plain, QString *error) const
{
    setErrorText(error, QString());
    // Empty input skips key derivation, so no salt file is created for it.
    if (plain.isEmpty())
        return QString();
    std::optional<QByteArray> k = key(true, error);
    if (!k)
        return std::nullopt;
    QByteArray message = plain.toUtf8();
    // The box holds the nonce (24 bytes), then the MAC (16) and the ciphertext: a 3-byte UTF-8
    // password gives 43 bytes, or 60 base64 characters after the prefix.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                   Qt::Uninitialized);
    unsigned char *nonce = bytes(box);
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, bytes(message), message.size(), nonce,
                          bytes(*k));
    // The plain bytes and the key are wiped once sealed; the box keeps only the nonce and the
    // sealed text.
    sodium_memzero(message.data(), message.size());
    sodium_memzero(k->data(), k->size());
    return prefix() + QString::fromLatin1(box.toBase64());
}

std::optional<QString> ProtectedValue::unprotect(const QString &stored) const
{
    if (!isProtected(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(prefix().size()).trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Anything shorter than nonce plus MAC (40 bytes) cannot hold a sealed value and is refused
    // before any key is derived.
    if (!decoded ||
        decoded.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    // createSalt is false, so decrypting never creates a salt: a missing salt file gives nullopt
    // instead of a new key that could not open old values.
    std::optional<QByteArray> k = key(false, nullptr);
    if (!k)
        return std::nullopt;
    const QByteArray &box = *decoded;
    const unsigned char *nonce = bytes(box);
    const qsizetype cipherSize = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray message(cipherSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    // open_easy checks the MAC before writing anything; a wrong key, changed text or altered nonce
    // all give a nonzero result and then nullopt.
    const int failed = crypto_secretbox_open_easy(bytes(message), nonce + crypto_secretbox_NONCEBYTES,
                                                  cipherSize, nonce, bytes(*k));
    sodium_memzero(k->data(), k->size());
    if (failed != 0)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString plain = utf8.decode(message);
    sodium_memzero(message.data(), message.size());
    // Decrypted bytes that are not valid UTF-8 are refused rather than returned with replacement
    // characters.
    if (utf8.hasError())
        return std::nullopt;
    return plain;
}
