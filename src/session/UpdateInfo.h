#pragma once

#include <QString>
#include <optional>

// Pieces of the automatic update check at login.
namespace UpdateInfo {

// "512 KB/2 MB": sizes up to 1024 bytes in Bytes, up to 1 MiB in whole KB, above in MB.
QString sizeText(qint64 bytes);
QString progressText(qint64 done, qint64 total);
// A version written with "," or "." as decimal mark, scaled by 10 000 and rounded.
std::optional<qint64> versionValue(const QString &text);
// True when the latest version is greater than the installed one.
bool isNewer(const QString &latest, const QString &installed);
// Local file name for a download address: the part after the last "/", reduced to
// safe characters, never a path; "guncelleme.ini" when nothing is left.
QString safeLocalName(const QString &url);
// `Guncel Versiyon` of section `Guncelle` in the downloaded information file.
std::optional<QString> latestVersion(const QString &iniPath);

} // namespace UpdateInfo
