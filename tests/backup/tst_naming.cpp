/*
 * Table-driven checks of ArchiveNaming's text functions and of ArchiveEntry's display helpers.
 * Each _data slot adds named rows, and its partner slot fetches them with QFETCH and compares the
 * result of one call. Only locateDatabaseFolder touches the disk, and it first makes the row's
 * folders in a QTemporaryDir. The rows pin down the stamp format, how a separator is joined onto a
 * folder, which folder is picked when case differs, how a date and time are read off an archive
 * name, and how the compression rate is shown in each locale.
 */
#include "backup/ArchiveEntry.h"
#include "backup/ArchiveNaming.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

class TestNaming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stamp_data();
    void stamp();
    void archivePath_data();
    void archivePath();
    void databaseFolder_data();
    void databaseFolder();
    void locateDatabaseFolder_data();
    void locateDatabaseFolder();
    void detailsFromName_data();
    void detailsFromName();
    void listTexts_data();
    void listTexts();
};

void TestNaming::stamp_data()
{
    // stampText gives day.month.year and then hours:minutes:seconds, each padded to two digits
    // (four for the year) with hours on a 24-hour clock.
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("single digits padded")
        << QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)) << u"05.03.2026 07:08:09"_s << u"05032026070809"_s;
    QTest::newRow("afternoon in 24 hours") << QDateTime(QDate(2026, 12, 16), QTime(22, 45, 59))
                                           << u"16.12.2026 22:45:59"_s << u"16122026224559"_s;
    QTest::newRow("midnight") << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)) << u"01.01.2027 00:00:00"_s
                              << u"01012027000000"_s;
}

void TestNaming::stamp()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    QFETCH(QString, stamp);
    QCOMPARE(ArchiveNaming::stampText(moment), text);
    // stamp takes the text stampText made rather than the moment and drops its dots, space and
    // colons, leaving 14 digits.
    QCOMPARE(ArchiveNaming::stamp(text), stamp);
}

void TestNaming::archivePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    // sep is the platform separator, so the expected path differs between platforms only in rows
    // where a separator has to be added.
    const QString sep = QDir::separator();
    // The browse dialog gives a folder without a trailing separator.
    QTest::newRow("from browse dialog")
        << u"/srv/Yedekler"_s << u"/srv/Yedekler"_s + sep + u"16122026102535.zip"_s;
    // A trailing separator is kept as it is, and no second one is added, whichever kind it is.
    QTest::newRow("typed with slash") << u"/srv/Yedekler/"_s << u"/srv/Yedekler/16122026102535.zip"_s;
    QTest::newRow("windows style") << u"C:\\Kurs\\Yedekler\\"_s
                                   << u"C:\\Kurs\\Yedekler\\16122026102535.zip"_s;
}

void TestNaming::archivePath()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    // The stamp is fixed, so each row differs only in how the folder ends.
    QCOMPARE(ArchiveNaming::archivePath(folder, u"16122026102535"_s), expected);
}

void TestNaming::databaseFolder_data()
{
    QTest::addColumn<QString>("dbYolu");
    QTest::addColumn<QString>("dbName");
    QTest::addColumn<QString>("expected");
    const QString sep = QDir::separator();
    // The name is appended directly when the folder already ends in a separator, of either kind.
    QTest::newRow("as the installer writes it") << u"/opt/kurs/VeriTabani/"_s << u"VelunatNefta7Data"_s
                                                << u"/opt/kurs/VeriTabani/VelunatNefta7Data"_s;
    QTest::newRow("windows folder") << u"C:\\Program Files\\MySQL\\MySQL Server 5.0\\data\\"_s << u"kurs"_s
                                    << u"C:\\Program Files\\MySQL\\MySQL Server 5.0\\data\\kurs"_s;
    QTest::newRow("separator missing") << u"/opt/kurs/VeriTabani"_s << u"VelunatNefta7Data"_s
                                       << u"/opt/kurs/VeriTabani"_s + sep + u"VelunatNefta7Data"_s;
    // An empty folder and an empty name give an empty result, not a lone separator.
    QTest::newRow("no settings file") << QString() << QString() << QString();
}

void TestNaming::databaseFolder()
{
    QFETCH(QString, dbYolu);
    QFETCH(QString, dbName);
    QFETCH(QString, expected);
    QCOMPARE(ArchiveNaming::databaseFolder(dbYolu, dbName), expected);
}

void TestNaming::locateDatabaseFolder_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");
    // The exact spelling wins; failing that, the lower-case folder is used; with neither, the name
    // as given is returned even though no such folder exists.
    QTest::newRow("as written") << QStringList{u"VelunatNefta7Data"_s} << u"VelunatNefta7Data"_s;
    QTest::newRow("kept in lower case")
        << QStringList{u"velunatnefta7data"_s, u"mysql"_s} << u"velunatnefta7data"_s;
    QTest::newRow("both: the one as written")
        << QStringList{u"velunatnefta7data"_s, u"VelunatNefta7Data"_s} << u"VelunatNefta7Data"_s;
    QTest::newRow("none") << QStringList{u"mysql"_s} << u"VelunatNefta7Data"_s;
}

void TestNaming::locateDatabaseFolder()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString &f : folders)
        QVERIFY(QDir(dir.path()).mkdir(f));
    // dbYolu ends in a slash, so the expected path is a plain concatenation.
    const QString dbYolu = dir.path() + u'/';
    QCOMPARE(ArchiveNaming::locateDatabaseFolder(dbYolu, u"VelunatNefta7Data"_s), dbYolu + expected);
}

void TestNaming::detailsFromName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // Date and time are read from the fourteen characters that end where .zip begins, at the
    // positions of day, month, year, hour, minute and second.
    QTest::newRow("tool's own archive")
        << u"/srv/Yedekler/05032026070809.zip"_s << u"05.03.2026"_s << u"07:08:09"_s;
    QTest::newRow("windows path") << u"C:\\Yedekler\\16122026224559.zip"_s << u"16.12.2026"_s
                                  << u"22:45:59"_s;
    // Other names show whatever stands at those positions; a short one must not fail.
    QTest::newRow("other name") << u"/srv/yedek-aralik.zip"_s << u"v/.ye.dek-"_s << u"ar:al:ik"_s;
    // For a.zip only one character stands before .zip, in the place of the second digit of the
    // seconds, so date is two bare dots and time is two colons followed by a.
    QTest::newRow("shorter than a stamp") << u"a.zip"_s << u".."_s << u"::a"_s;
}

void TestNaming::detailsFromName()
{
    QFETCH(QString, path);
    QFETCH(QString, date);
    QFETCH(QString, time);
    const ArchiveNaming::Details d = ArchiveNaming::detailsFromName(path);
    QCOMPARE(d.date, date);
    QCOMPARE(d.time, time);
    // The description is the same fixed text for every name.
    QCOMPARE(d.description, u".Zip uzantılı yedek dosyası."_s);
}

void TestNaming::listTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint64>("size");
    QTest::addColumn<quint64>("compressed");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("storedPath");
    QTest::addColumn<QString>("rate");
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Worked example: 1469 of 10000 bytes means (10000 - 1469) / 10000 = 85.31 percent saved,
    // shown with a Turkish decimal comma, two decimals and a space before the percent sign.
    QTest::newRow("turkish comma") << u"kursiyerler.ibd"_s << quint64(10000) << quint64(1469) << tr
                                   << u"kursiyerler.ibd"_s << QString() << u"85,31 %"_s;
    // 100 of 400 gives 75.00 with a point in the C locale, and the folder part alt/ goes to
    // storedPath.
    QTest::newRow("c locale point") << u"alt/kasa.ibd"_s << quint64(400) << quint64(100) << QLocale::c()
                                    << u"kasa.ibd"_s << u"alt/"_s << u"75.00 %"_s;
    // A size of 0 must give 0,00 % rather than a division by zero.
    QTest::newRow("empty file") << u"a/b/db.opt"_s << quint64(0) << quint64(0) << tr << u"db.opt"_s
                                << u"a/b/"_s << u"0,00 %"_s;
    // 105 of 100 bytes gives -5,00 %, so growth shows as a negative rate; a name without a slash
    // has an empty storedPath.
    QTest::newRow("grew when packed")
        << u"x"_s << quint64(100) << quint64(105) << tr << u"x"_s << QString() << u"-5,00 %"_s;
}

void TestNaming::listTexts()
{
    QFETCH(QString, name);
    QFETCH(quint64, size);
    QFETCH(quint64, compressed);
    QFETCH(QLocale, locale);
    QFETCH(QString, fileName);
    QFETCH(QString, storedPath);
    QFETCH(QString, rate);
    ArchiveEntry e;
    e.name = name;
    e.size = size;
    e.compressedSize = compressed;
    QCOMPARE(e.fileName(), fileName);
    QCOMPARE(e.storedPath(), storedPath);
    QCOMPARE(ArchiveNaming::formatRate(e.compressionRate(), locale), rate);
}

QTEST_GUILESS_MAIN(TestNaming)
#include "tst_naming.moc"
