/*
 * Builds backup archive names and folder paths from the moment of a backup and from the database
 * settings, and reads date and time back out of an archive path by fixed character positions.
 * stampText and stamp work as a pair: stamp cuts at positions that hold only for stampText's
 * format. Each path join puts in a native separator only where the folder text does not already
 * end in one.
 */
#include "backup/ArchiveNaming.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace ArchiveNaming {

static bool endsWithSeparator(const QString &path)
{
    return path.endsWith(u'/') || path.endsWith(u'\\');
}

QString stampText(const QDateTime &moment)
{
    // Fixed Turkish formats: the stamp below is cut from these positions.
    return moment.toString(u"dd.MM.yyyy HH:mm:ss"_s);
}

QString stamp(const QString &text)
{
    // Positions 0-1 day, 3-4 month, 6-9 year, 11-12 hour, 14-15 minute, 17-18 second; e.g.
    // "16.12.2026 10:25:35" gives "16122026102535".
    return text.mid(0, 2) + text.mid(3, 2) + text.mid(6, 4) + text.mid(11, 2) + text.mid(14, 2) +
           text.mid(17, 2);
}

QString archivePath(const QString &folder, const QString &stampDigits)
{
    const QString name = stampDigits + u".zip"_s;
    // With no folder the bare name is returned, so it resolves against the working directory.
    if (folder.isEmpty())
        return name;
    return endsWithSeparator(folder) ? folder + name : folder + QDir::separator() + name;
}

QString databaseFolder(const QString &dbYolu, const QString &dbName)
{
    if (dbYolu.isEmpty() || dbName.isEmpty() || endsWithSeparator(dbYolu))
        return dbYolu + dbName;
    return dbYolu + QDir::separator() + dbName;
}

QString locateDatabaseFolder(const QString &dbYolu, const QString &dbName)
{
    const QString folder = databaseFolder(dbYolu, dbName);
    // The exact name is tried first. The case-insensitive scan runs only when it is not a folder,
    // and its match is used only when exactly one exists; with none or several the unresolved path
    // is returned.
    if (dbYolu.isEmpty() || dbName.isEmpty() || QFileInfo(folder).isDir())
        return folder;
    QStringList matches;
    for (const QString &name : QDir(dbYolu).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name.compare(dbName, Qt::CaseInsensitive) == 0)
            matches.append(name);
    return matches.size() == 1 ? databaseFolder(dbYolu, matches.first()) : folder;
}

QString defaultBackupFolder(const QString &toolFolder)
{
    QString folder = QDir::toNativeSeparators(toolFolder);
    if (!endsWithSeparator(folder))
        folder += QDir::separator();
    // The result always ends in a separator.
    return folder + u"Yedekler"_s + QDir::separator();
}

// Characters from..to, counted from 1 like the positions of the name; positions
// before the start of a short name are left out instead of failing.
static QString chars(const QString &s, qsizetype from, qsizetype to)
{
    from = std::max<qsizetype>(from, 1);
    if (to < from || from > s.size())
        return QString();
    return s.mid(from - 1, to - from + 1);
}

Details detailsFromName(const QString &path)
{
    // Worked example: "/x/16122026102535.zip" has l = 21, so the date is chars 4-5, 6-7 and 8-11
    // ("16.12.2026") and the time is chars 12-13, 14-15 and 16-17 ("10:25:35").
    const qsizetype l = path.size();
    Details d;
    d.date =
        chars(path, l - 17, l - 16) + u'.' + chars(path, l - 15, l - 14) + u'.' + chars(path, l - 13, l - 10);
    d.time = chars(path, l - 9, l - 8) + u':' + chars(path, l - 7, l - 6) + u':' + chars(path, l - 5, l - 4);
    d.description = u".Zip uzantılı yedek dosyası."_s;
    return d;
}

QString formatRate(double percent, const QLocale &locale)
{
    return locale.toString(percent, 'f', 2) + u" %"_s;
}

QString formatDate(const QDateTime &moment)
{
    return moment.toString(u"dd.MM.yyyy"_s);
}

} // namespace ArchiveNaming
