/*
 * Keeps the SMS gateway settings in the `sys_var` table. It loads the account fields into a
 * Definitions value, adds to the shared send counter in one upsert, and seals the SMS password
 * with libsodium. The key comes from Argon2id over the database account's password and a salt
 * stored beside the password. Storing therefore needs the salt first, which is made here on first
 * use, and revealing needs the same salt and database password. A stored value without the prefix
 * is handed back as it stands. Helpers that can fail return an optional and, when a pointer is
 * given, an error text.
 */
#include "messaging/SmsSettings.h"

#include "data/DataModule.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <mutex>
#include <sodium.h>

using namespace Qt::StringLiterals;

namespace {

bool smsSodiumReady()
{
    // sodium_init runs once per process, even across threads. Its result is kept, so every later
    // caller gets the same answer without starting the library again.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

// Derives the secretbox key from the database password and the base64 salt. The salt must decode
// to exactly crypto_pwhash_SALTBYTES bytes. Protect and reveal both come here, so a key matches
// only while the password, salt, limits and algorithm are all unchanged. Bad salt, a library that
// failed to start, or a failed derivation gives nullopt.
std::optional<QByteArray> smsKey(const QString &dbPassword, const QString &saltText)
{
    const auto salt =
        QByteArray::fromBase64Encoding(saltText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || salt.decoded.size() != crypto_pwhash_SALTBYTES || !smsSodiumReady())
        return std::nullopt;
    QByteArray pw = dbPassword.toUtf8();
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    const int failed = crypto_pwhash(
        reinterpret_cast<unsigned char *>(key.data()), key.size(), pw.constData(), pw.size(),
        reinterpret_cast<const unsigned char *>(salt.decoded.constData()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
        crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13);
    // The UTF-8 copy of the password is wiped before the failure check, so it is cleared on both
    // paths.
    sodium_memzero(pw.data(), pw.size());
    if (failed != 0)
        return std::nullopt;
    return key;
}

// Lets callers pass a null error pointer.
void smsSetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

namespace SmsSettings {

// Relies on sys_name being a unique or primary key, so the second statement branch fires for an
// existing row. A new name creates the row holding n. On a duplicate, the database adds n to the
// stored text read as a number. For example, two PCs adding 3 and 5 to a stored "10" end at "18"
// in either order.
std::optional<qint64> addToCount(TDataModule1 &dm, qint64 n)
{
    QSqlQuery q(dm.database());
    // A non-numeric text counts as 0 rather than failing every later send.
    q.prepare(u"INSERT INTO sys_var (sys_name, sys_value) VALUES (?, ?) ON DUPLICATE KEY UPDATE sys_value = "
              u"CAST(CAST(IF(sys_value REGEXP '^[0-9]+$', sys_value, '0') AS UNSIGNED) + ? AS CHAR)"_s);
    q.addBindValue(QString::fromLatin1(CountName));
    q.addBindValue(QString::number(n));
    // n is bound twice: once as text for a new row, and once as a number for the addition.
    q.addBindValue(n);
    if (!q.exec()) {
        dm.messageSink()->message(q.lastError().text(), QString(), MessageSink::Icon::Error);
        return std::nullopt;
    }
    // The total is read back in a separate statement, so it may already include another PC's
    // addition made in between.
    QSqlQuery r(dm.database());
    r.prepare(u"SELECT sys_value FROM sys_var WHERE sys_name = ?"_s);
    r.addBindValue(QString::fromLatin1(CountName));
    if (!r.exec() || !r.next())
        return std::nullopt;
    return r.value(0).toString().toLongLong();
}

QString protectedPrefix()
{
    return u"VN7SMS1:"_s;
}

QString undecryptableText()
{
    return u"Kayıtlı SMS şifresi çözülemedi (veritabanı kullanıcısının şifresi değişmiş olabilir). "
           u"SMS şifresini Program Tanımları ekranından yeniden girin."_s;
}

Secret::Secret(QString stored, QString salt, QString dbPassword)
    : m_stored(std::move(stored)), m_salt(std::move(salt)), m_dbPassword(std::move(dbPassword))
{
}

// Only the prefix tells a sealed value from an older plain one. A plain password that happened to
// start with the prefix would be treated as sealed.
bool Secret::isProtected() const
{
    return m_stored.startsWith(protectedPrefix());
}

// The base64 body after the prefix holds the nonce, then the MAC and ciphertext as
// crypto_secretbox_easy writes them. For a 10-byte password that is 24 + 16 + 10 = 50 decoded
// bytes. Bad base64, a body shorter than nonce plus MAC, a key that cannot be derived, failed
// authentication or bytes that are not UTF-8 all give nullopt.
std::optional<QString> Secret::reveal() const
{
    if (!isProtected())
        return m_stored;
    const auto box = QByteArray::fromBase64Encoding(m_stored.mid(protectedPrefix().size()).toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!box || box.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    std::optional<QByteArray> key = smsKey(m_dbPassword, m_salt);
    if (!key)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.decoded.constData());
    const qsizetype cipherSize = box.decoded.size() - crypto_secretbox_NONCEBYTES;
    QByteArray plain(cipherSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const int failed = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                                  nonce + crypto_secretbox_NONCEBYTES, cipherSize, nonce,
                                                  reinterpret_cast<const unsigned char *>(key->constData()));
    // The key is wiped whether or not opening succeeded.
    sodium_memzero(key->data(), key->size());
    if (failed != 0)
        return std::nullopt;
    // The UTF-8 error is checked only after the plaintext bytes are wiped, so the failure path
    // leaves no copy behind either.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(plain);
    sodium_memzero(plain.data(), plain.size());
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> protectPassword(TDataModule1 &dm, const QString &dbPassword, const QString &plain,
                                       QString *error)
{
    smsSetError(error, QString());
    // An empty password returns at once, without touching or creating the salt.
    if (plain.isEmpty())
        return QString();
    if (!smsSodiumReady()) {
        smsSetError(error, u"Şifreleme kitaplığı başlatılamadı."_s);
        return std::nullopt;
    }
    QString salt = dm.sysVar(QString::fromLatin1(SaltName));
    // An existing salt is reused only when it is valid base64 of the right length. Otherwise a
    // fresh random salt is saved first. Any password sealed under an older salt can then no longer
    // be revealed.
    if (!QByteArray::fromBase64Encoding(salt.toLatin1(), QByteArray::AbortOnBase64DecodingErrors) ||
        QByteArray::fromBase64(salt.toLatin1()).size() != crypto_pwhash_SALTBYTES) {
        QByteArray raw(crypto_pwhash_SALTBYTES, Qt::Uninitialized);
        randombytes_buf(raw.data(), raw.size());
        salt = QString::fromLatin1(raw.toBase64());
        if (!dm.setSysVar(QString::fromLatin1(SaltName), salt)) {
            smsSetError(error, u"SMS şifresinin anahtarı kaydedilemedi."_s);
            return std::nullopt;
        }
    }
    std::optional<QByteArray> key = smsKey(dbPassword, salt);
    if (!key) {
        smsSetError(error, u"SMS şifresinin anahtarı üretilemedi."_s);
        return std::nullopt;
    }
    QByteArray message = plain.toUtf8();
    // Sized for nonce, MAC and message. A 10-byte password needs 50 bytes.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                   Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()), message.size(), nonce,
                          reinterpret_cast<const unsigned char *>(key->constData()));
    sodium_memzero(message.data(), message.size());
    sodium_memzero(key->data(), key->size());
    // Base64 of 40 + n bytes plus the 8-character prefix stays within 250 only while n is at most
    // 140 UTF-8 bytes. For example, n = 10 gives 8 + 68 = 76 characters.
    const QString stored = protectedPrefix() + QString::fromLatin1(box.toBase64());
    // Cut to the column's length it could never be opened again.
    if (stored.size() > 250) {
        smsSetError(error, u"SMS şifresi çok uzun: korunmuş hali 250 karaktere sığmıyor. "
                           u"Daha kısa bir şifre girin."_s);
        return std::nullopt;
    }
    return stored;
}

bool storePassword(TDataModule1 &dm, const QString &dbPassword, const QString &plain, QString *error)
{
    // Nothing is written to PasswordName when protection fails. A new salt may already have been
    // saved by then.
    const std::optional<QString> stored = protectPassword(dm, dbPassword, plain, error);
    if (!stored)
        return false;
    if (!dm.setSysVar(QString::fromLatin1(PasswordName), *stored)) {
        smsSetError(error, u"SMS şifresi kaydedilemedi."_s);
        return false;
    }
    return true;
}

// The error text is cleared first, so a caller sees an empty text on success.
std::optional<SmsGateway::Account> Definitions::account(QString *error) const
{
    smsSetError(error, QString());
    std::optional<QString> pw = password.reveal();
    if (!pw) {
        smsSetError(error, undecryptableText());
        return std::nullopt;
    }
    return SmsGateway::Account{company, userCode, *pw, msgHeader};
}

// Any firm other than the two known gateways gets an empty base address.
QString Definitions::queryBase(const QString &firm) const
{
    if (firm == QLatin1StringView(SmsGateway::Kaynaksms))
        return kaynaksmsBase;
    if (firm == QLatin1StringView(SmsGateway::Toplusms))
        return toplusmsBase;
    return QString();
}

// Each field is read with its own sysVar call. The Secret keeps the stored text, salt and database
// password together, so reveal can run later without the data module.
Definitions load(TDataModule1 &dm, const QString &dbPassword)
{
    Definitions d;
    d.company = dm.sysVar(u"TANIM_sms_company"_s);
    d.userCode = dm.sysVar(u"TANIM_sms_usercode"_s);
    d.password = Secret(dm.sysVar(QString::fromLatin1(PasswordName)),
                        dm.sysVar(QString::fromLatin1(SaltName)), dbPassword);
    d.msgHeader = dm.sysVar(u"TANIM_sms_msgheader"_s);
    d.sendUrl = dm.sysVar(u"TANIM_sms_gonderim_url"_s);
    d.message = dm.sysVar(u"TANIM_sms_msg"_s);
    d.count = dm.sysVar(QString::fromLatin1(CountName));
    d.kaynaksmsBase = dm.sysVar(QString::fromLatin1(KaynaksmsBaseName));
    d.toplusmsBase = dm.sysVar(QString::fromLatin1(ToplusmsBaseName));
    return d;
}

} // namespace SmsSettings
