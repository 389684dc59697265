#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class TDataModule1;

// The update screen's logic: the information file, versions, the installer's check
// and its start, and the record of the installed version.
namespace UpdateCheck {

// Section `Guncelle` of the downloaded information file.
struct Notice
{
    QString latestText;   // `Guncel Versiyon` as written
    QString date;         // `GuncelemeTarihi`
    QString description;  // `Guncelle`
    QStringList news;     // Yeni1 … YeniN, cut to the keys present
    QString sha256;       // `SHA256`: hex SHA-256 of the installer
    QString signature;    // `Imza`: base64 Ed25519 signature, see signedMessage()
};
Notice readNotice(const QString &iniPath);

// The lines the screen appends for a notice: the date, the description, then for
// each news line an empty line and "i: text".
QStringList noticeLines(const Notice &n);

// A version value (times 10 000) in the PC's notation: as many decimals as needed,
// no trailing zeros ("8,21" with a decimal comma).
QString versionText(qint64 units, const QLocale &locale = QLocale());

// The download folder: the executable's file name with "guncelleme" appended, in the
// user's private cache folder.
QString downloadFolder(const QString &executableName);

// ---- authenticity of the installer

// The text the release step signs: binds the installer's hash to the version it is
// offered as, so an older signed installer cannot be offered as a newer one.
QByteArray signedMessage(qint64 versionUnits, const QString &sha256Hex);
// Lower-case hex SHA-256 of a file; empty when it cannot be read.
QString sha256OfFile(const QString &path);
// The public key file installed beside the program.
QString publicKeyPath(const QString &programFolder);
// Reads a base64 key of `size` bytes; empty when missing or malformed.
QByteArray readKey(const QString &path, int size);
// Empty when the installer is the one signed for `versionUnits`; otherwise the
// Turkish reason.
QString verifyInstaller(const QString &installerPath, qint64 versionUnits, const Notice &n,
                        const QByteArray &publicKey);
// Signs for the release step and tests: base64 signature of signedMessage().
QByteArray sign(qint64 versionUnits, const QString &sha256Hex, const QByteArray &secretKey);

// ---- starting it

struct Command
{
    QString program;
    QStringList arguments;
    QString error; // Turkish; set when refused
};
// Splits the installer's command line into words (no shell). The first word must
// name the verified installer: its full path, or its bare file name, which means
// the one in the download folder. Anything else is refused.
Command installerCommand(const QString &commandLine, const QString &installerPath);

// Records the installed version and its date, both or neither.
bool recordVersion(TDataModule1 &dm, const QString &version, const QString &date, QString *error);

} // namespace UpdateCheck
