/*
 * Reads the downloaded update notice, formats versions, and checks and starts an installer only
 * when it matches that notice. readNotice supplies the expected hash and signature.
 * verifyInstaller hashes the downloaded file, compares the hash with the notice's and checks an
 * Ed25519 signature over signedMessage with the key from readKey; installerCommand then starts
 * only that file. sign builds the same signature on the release side, and recordVersion writes the
 * installed version to the database.
 */
#include "session/UpdateCheck.h"

#include "data/DataModule.h"
#include "data/Transaction.h"
#include "session/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace UpdateCheck {

Notice readNotice(const QString &iniPath)
{
    IniFile ini(iniPath);
    const QString s = u"Guncelle"_s;
    Notice n;
    n.latestText = ini.read(s, u"Guncel Versiyon"_s, QString());
    n.date = ini.read(s, u"GuncelemeTarihi"_s, QString());
    n.description = ini.read(s, u"Guncelle"_s, QString());
    // Lower-cased so it compares directly with the lower-case hex from sha256OfFile.
    n.sha256 = ini.read(s, u"SHA256"_s, QString()).trimmed().toLower();
    n.signature = ini.read(s, u"Imza"_s, QString()).trimmed();
    bool ok = false;
    // A missing or non-numeric count leaves ok false and the notice without news lines.
    const int count = ini.read(s, u"Yenilikler"_s, QString()).trimmed().toInt(&ok);
    // A count beyond the lines present, or a silly one, stops at the last line there.
    for (int i = 1; ok && i <= count && i <= 1000; ++i) {
        const QString key = u"Yeni"_s + QString::number(i);
        if (!ini.contains(s, key))
            break;
        n.news << ini.read(s, key, QString());
    }
    return n;
}

QStringList noticeLines(const Notice &n)
{
    // Two news lines give six lines: date, description, "", "1: a", "", "2: b".
    QStringList lines{n.date, n.description};
    for (int i = 0; i < n.news.size(); ++i)
        lines << QString() << QString::number(i + 1) + u": "_s + n.news[i];
    return lines;
}

QString versionText(qint64 units, const QLocale &locale)
{
    const bool negative = units < 0;
    // Negating units + 1 first avoids overflow at the smallest qint64.
    const quint64 v = negative ? quint64(-(units + 1)) + 1 : quint64(units);
    QString text = QString::number(v / 10000);
    // The fraction is the four low decimal digits, zero-padded, then stripped of trailing zeros.
    // 82100 gives "8" and "2100" → "21"; 80000 gives just "8"; 5 gives "0" and "0005".
    QString frac = u"%1"_s.arg(v % 10000, 4, 10, QChar(u'0'));
    while (frac.endsWith(u'0'))
        frac.chop(1);
    if (!frac.isEmpty())
        text += locale.decimalPoint() + frac;
    return negative ? u"-"_s + text : text;
}

QString downloadFolder(const QString &executableName)
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        cache = QDir::tempPath();
    // Name and suffix are joined with no separator: "prog" gives "progguncelleme".
    return QDir(cache).filePath(executableName + u"guncelleme"_s);
}

QByteArray signedMessage(qint64 versionUnits, const QString &sha256Hex)
{
    // The hash is lower-cased here too, so signer and verifier build identical bytes whatever case
    // the hex arrived in.
    return "VelunatNefta7 guncelleme\n" + QByteArray::number(versionUnits) + '\n' + sha256Hex.toLower().toLatin1();
}

QString sha256OfFile(const QString &path)
{
    QFile f(path);
    // sodium_init may be called again; it returns 1 when already done, which passes this check.
    if (!f.open(QIODevice::ReadOnly) || sodium_init() < 0)
        return QString();
    // libsodium's SHA-256 keeps up with sha256sum; Qt's own is about 1.7x slower.
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        // Reads in 1 MiB blocks; a read error returns empty rather than a hash of part of the
        // file.
        const qint64 n = f.read(buffer.data(), buffer.size());
        if (n < 0)
            return QString();
        if (n == 0)
            break;
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char *>(buffer.constData()),
                                  quint64(n));
    }
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256_final(&state, reinterpret_cast<unsigned char *>(digest.data()));
    return QString::fromLatin1(digest.toHex());
}

QString publicKeyPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(u"guncelleme_anahtari.pub"_s);
}

QByteArray readKey(const QString &path, int size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    // Only the first 4096 bytes are read; the decoded key must be exactly `size` bytes, so any
    // other length or bad base64 gives empty.
    const auto r = QByteArray::fromBase64Encoding(f.read(4096).trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return r && r.decoded.size() == size ? r.decoded : QByteArray();
}

QString verifyInstaller(const QString &installerPath, qint64 versionUnits, const Notice &n,
                        const QByteArray &publicKey)
{
    if (sodium_init() < 0)
        return u"Doğrulama kitaplığı başlatılamadı; kurulum başlatılmadı."_s;
    // Checks run from cheapest to costliest: library, key, notice fields, then the file hash. Each
    // failure returns its own reason, and only the empty string means success.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return u"Güncelleme doğrulama anahtarı bulunamadı; indirilen dosya doğrulanamadığı için kurulum "
               u"başlatılmadı. Programı yeniden kurun."_s;
    if (n.sha256.isEmpty() || n.signature.isEmpty())
        return u"Güncelleme bilgi dosyasında imza yok; kurulum başlatılmadı."_s;
    const QString hash = sha256OfFile(installerPath);
    if (hash.isEmpty())
        return u"İndirilen kurulum dosyası okunamadı; kurulum başlatılmadı."_s;
    if (hash != n.sha256)
        return u"İndirilen kurulum dosyası bozuk ya da değiştirilmiş; kurulum başlatılmadı."_s;
    const auto sig = QByteArray::fromBase64Encoding(n.signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The message uses the hash computed from the file, which by now equals the notice's, and the
    // version the caller is about to install.
    const QByteArray message = signedMessage(versionUnits, hash);
    if (!sig || sig.decoded.size() != crypto_sign_BYTES ||
        crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.decoded.constData()),
                                    reinterpret_cast<const unsigned char *>(message.constData()),
                                    quint64(message.size()),
                                    reinterpret_cast<const unsigned char *>(publicKey.constData())) != 0)
        return u"İndirilen kurulum dosyasının imzası bu versiyon için geçerli değil; kurulum başlatılmadı."_s;
    return QString();
}

QByteArray sign(qint64 versionUnits, const QString &sha256Hex, const QByteArray &secretKey)
{
    // A secret key of any length other than crypto_sign_SECRETKEYBYTES (64) gives an empty result.
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES || sodium_init() < 0)
        return QByteArray();
    const QByteArray message = signedMessage(versionUnits, sha256Hex);
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return sig.toBase64();
}

Command installerCommand(const QString &commandLine, const QString &installerPath)
{
    Command c;
    // splitCommand honours quotes, so a quoted path with spaces stays one word.
    const QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty()) {
        c.error = u"Kurulum komutu (TANIM_GUNCELLEME_EXE_DOSYASI) boş; kurulum başlatılmadı."_s;
        return c;
    }
    const QFileInfo installer(installerPath);
    const QString first = QDir::fromNativeSeparators(words.first());
    const bool bare = !first.contains(u'/');
    // A bare name is compared, with case, to the installer's file name; a path is compared by
    // canonical paths, which resolve links and "..".
    const bool same = bare ? first == installer.fileName()
                           : QFileInfo(first).canonicalFilePath() == installer.canonicalFilePath();
    // isFile also rules out the case where both canonical paths are empty because neither file
    // exists.
    if (!same || !installer.isFile()) {
        c.error = u"Kurulum komutu indirilen kurulum dosyasını başlatmıyor: "_s + words.first() +
                  u"\nYalnızca doğrulanan dosya başlatılabilir."_s;
        return c;
    }
    // The verified file's absolute path is run, never the typed word, so a bare name is not looked
    // up in PATH.
    c.program = installer.absoluteFilePath();
    c.arguments = words.mid(1);
    return c;
}

bool recordVersion(TDataModule1 &dm, const QString &version, const QString &date, QString *error)
{
    // Both writes share one transaction, committed only when both succeeded; either failure
    // returns before the commit.
    Transaction t(dm.database());
    if (!dm.setSysVar(u"TANIM_VERSION_INTEGER"_s, version) ||
        !dm.setSysVar(u"TANIM_VERSION_UPDATE_TARIHI"_s, date)) {
        if (error)
            *error = u"Yeni versiyon veritabanına yazılamadı."_s;
        return false;
    }
    if (!t.commit()) {
        if (error)
            *error = u"Yeni versiyon veritabanına yazılamadı."_s;
        return false;
    }
    return true;
}

} // namespace UpdateCheck
