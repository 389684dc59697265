#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Names and texts derived from the moment of a backup and from an archive's name.
namespace ArchiveNaming {

// Short date, one blank and long time in the Turkish formats: "16.12.2026 10:25:35".
QString stampText(const QDateTime &moment);
// The 14 digits DDMMYYYYhhmmss cut out of a stampText() at its fixed positions.
QString stamp(const QString &stampText);
// The archive inside the folder, whether or not the folder text ends in a separator.
QString archivePath(const QString &folder, const QString &stamp);
// DB_YOLU followed by DB_NAME; a separator is put in when DB_YOLU lacks one.
QString databaseFolder(const QString &dbYolu, const QString &dbName);
// The same, looked up on the disk: a server that compares table names without
// case keeps the database folder in lower case ("velunatnefta7data"), which a
// case-sensitive file system would not find under DB_NAME as written.
QString locateDatabaseFolder(const QString &dbYolu, const QString &dbName);
// The backup folder the tool proposes: "Yedekler" inside its own folder.
QString defaultBackupFolder(const QString &toolFolder);

struct Details
{
    QString date;
    QString time;
    QString description;
};
// Date and time cut by position from the end of the full path, on the assumption
// that it ends in the 14-digit stamp and ".zip"; nothing is read from the file.
Details detailsFromName(const QString &path);

// "85,31 %" under Turkish settings: two decimals and the locale's separator.
QString formatRate(double percent, const QLocale &locale);
// Modification date of an entry, date only.
QString formatDate(const QDateTime &moment);

} // namespace ArchiveNaming
