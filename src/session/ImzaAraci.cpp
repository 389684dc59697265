/*
 * Implements the release tool's two commands: making a libsodium signing key pair and signing an
 * installer. `run` initialises libsodium, checks the command word and argument count, and hands
 * the argument list on unchanged, so each command reads its paths at the same positions as the
 * usage text (a[0] is the program). Key generation writes two new files through `imzaAraciYaz`,
 * which refuses to replace an existing file. Signing reads the secret key, turns the version text
 * into a number, hashes the installer and prints the update-file lines built from these through
 * `UpdateCheck`.
 */
#include "session/ImzaAraci.h"

#include "session/UpdateCheck.h"
#include "session/UpdateInfo.h"

#include <QFile>
#include <QTextStream>

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace {

// Writes the text plus one newline to a new file with the given permissions. Returns false if the
// file already exists, cannot be opened, or is written short.
bool imzaAraciYaz(const QString &path, const QByteArray &bytes, QFileDevice::Permissions perms)
{
    QFile f(path);
    // Refusing an existing path keeps a second run from overwriting a key pair that has already
    // been published.
    if (f.exists() || !f.open(QIODevice::WriteOnly))
        return false;
    // The secret key is readable by its owner alone from the first byte on.
    f.setPermissions(perms);
    // `write` returns the byte count, so a short write compares unequal to size + 1 (the extra
    // byte is the newline).
    return f.write(bytes + '\n') == bytes.size() + 1;
}

// a[2] is the secret-key path and a[3] the public-key path; both keys are stored as Base64 text.
int anahtarUret(const QStringList &a, QTextStream &out, QTextStream &err)
{
    QByteArray pub(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray sec(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(pub.data()), reinterpret_cast<unsigned char *>(sec.data()));
    // The secret key is written first, so a refused secret path leaves no public key behind that
    // has no matching secret.
    if (!imzaAraciYaz(a[2], sec.toBase64(), QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        err << "Gizli anahtar yazılamadı (dosya zaten var mı?): " << a[2] << Qt::endl;
        return 1;
    }
    if (!imzaAraciYaz(a[3], pub.toBase64(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther)) {
        err << "Açık anahtar yazılamadı (dosya zaten var mı?): " << a[3] << Qt::endl;
        return 1;
    }
    out << "Anahtar çifti yazıldı. Açık anahtar programla kurulur: deploy/guncelleme_anahtari.pub" << Qt::endl;
    return 0;
}

int imzala(const QStringList &a, QTextStream &out, QTextStream &err)
{
    // An empty result counts as an unreadable or wrong-sized key; the required length is passed
    // along.
    const QByteArray secret = UpdateCheck::readKey(a[2], crypto_sign_SECRETKEYBYTES);
    if (secret.isEmpty()) {
        err << "Gizli anahtar okunamadı: " << a[2] << Qt::endl;
        return 1;
    }
    // The printed line repeats the version as typed, while the signature covers the number parsed
    // from it.
    const std::optional<qint64> version = UpdateInfo::versionValue(a[3]);
    if (!version) {
        err << "Versiyon bir sayı değil: " << a[3] << Qt::endl;
        return 1;
    }
    const QString hash = UpdateCheck::sha256OfFile(a[4]);
    if (hash.isEmpty()) {
        err << "Kurulum dosyası okunamadı: " << a[4] << Qt::endl;
        return 1;
    }
    out << "Guncel Versiyon=" << a[3] << '\n'
        << "SHA256=" << hash << '\n'
        << "Imza=" << QString::fromLatin1(UpdateCheck::sign(*version, hash, secret)) << Qt::endl;
    return 0;
}

} // namespace

int ImzaAraci::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (sodium_init() < 0) {
        err << "libsodium başlatılamadı." << Qt::endl;
        return 1;
    }
    // `value(1)` yields an empty string when only the program name is given, which falls through
    // to the usage text.
    const QString command = arguments.value(1);
    if (command == u"anahtar-uret"_s && arguments.size() == 4)
        return anahtarUret(arguments, out, err);
    if (command == u"imzala"_s && arguments.size() == 5)
        return imzala(arguments, out, err);
    err << "Kullanım:\n  VelunatImza anahtar-uret <gizli-anahtar> <acik-anahtar>\n"
           "  VelunatImza imzala <gizli-anahtar> <versiyon> <kurulum-dosyasi>"
        << Qt::endl;
    // Exit code 2 marks a usage error, kept apart from the 1 returned when a step fails.
    return 2;
}
