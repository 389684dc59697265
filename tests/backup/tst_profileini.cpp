/*
 * Checks ProfileIni, which reads one value from an INI file by section and key. Each row of
 * value_data holds raw file bytes, and value writes them to a temporary file and reads them back
 * with the default "yok", so a returned "yok" means nothing was found. missingFile checks the
 * default when the file does not exist at all.
 */
#include "backup/ProfileIni.h"

#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

class TestProfileIni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void value_data();
    void value();
    void missingFile();
};

void TestProfileIni::value_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Windows line ends, with a second section, so that keys of that section can be shown to stay
    // out of reach from SECURITY.
    const QByteArray usual = "[SECURITY]\r\nDB_SERVER=127.0.0.1:3407\r\nDB_NAME=VelunatNefta7Data\r\n"
                             "DB_YOLU=/opt/kurs/VeriTabani/\r\n[RENK]\r\nANA_RENK=Mavi\r\n";
    QTest::newRow("key of the section")
        << usual << u"SECURITY"_s << u"DB_YOLU"_s << u"/opt/kurs/VeriTabani/"_s;
    QTest::newRow("names without regard to case")
        << usual << u"security"_s << u"db_name"_s << u"VelunatNefta7Data"_s;
    QTest::newRow("key of another section") << usual << u"SECURITY"_s << u"ANA_RENK"_s << u"yok"_s;
    QTest::newRow("missing section") << usual << u"LIMIT"_s << u"DB_NAME"_s << u"yok"_s;
    // Spaces around the key and the value are trimmed and one pair of double quotes is removed,
    // while the backslash inside the quotes is kept.
    QTest::newRow("blanks and quotes") << QByteArray("[SECURITY]\n  DB_YOLU =  \"C:\\Veri Tabani\\\"  \n")
                                       << u"SECURITY"_s << u"DB_YOLU"_s << u"C:\\Veri Tabani\\"_s;
    // A key that is present with an empty value returns an empty string, not the default.
    QTest::newRow("empty value is not the default")
        << QByteArray("[SECURITY]\nDB_NAME=\n") << u"SECURITY"_s << u"DB_NAME"_s << QString();
    // Only the first section of a name is read, so DB_NAME under the second SECURITY is not found.
    QTest::newRow("first section of a name")
        << QByteArray("[SECURITY]\nA=1\n[X]\nB=2\n[SECURITY]\nDB_NAME=ikinci\n") << u"SECURITY"_s
        << u"DB_NAME"_s << u"yok"_s;
    QTest::newRow("first key of a name")
        << QByteArray("[SECURITY]\nDB_NAME=bir\nDB_NAME=iki\n") << u"SECURITY"_s << u"DB_NAME"_s << u"bir"_s;
    // A line starting with a semicolon is skipped, so the later key is the one read.
    QTest::newRow("comment line") << QByteArray("[SECURITY]\n;DB_NAME=eski\nDB_NAME=yeni\n") << u"SECURITY"_s
                                  << u"DB_NAME"_s << u"yeni"_s;
    // Written by the office PCs in the Turkish ANSI code page.
    QTest::newRow("windows-1254") << QByteArray("[SECURITY]\r\nDB_YOLU=C:\\M\xFC\xFEteri\xDD\\\r\n")
                                  << u"SECURITY"_s << u"DB_YOLU"_s << u"C:\\Müşteriİ\\"_s;
    // The three BOM bytes must not become part of the first section name, or SECURITY would not be
    // found.
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF[SECURITY]\nDB_YOLU=/veri/Müşteri/\n")
                                    << u"SECURITY"_s << u"DB_YOLU"_s << u"/veri/Müşteri/"_s;
}

void TestProfileIni::value()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QFile f(dir.filePath(u"KPX-WIN32.INI"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    // "yok" as the default tells a missing key apart from an empty value.
    const QString got = ProfileIni(f.fileName()).value(section, key, u"yok"_s);
    QCOMPARE(got, expected);
}

void TestProfileIni::missingFile()
{
    QTemporaryDir dir;
    // Without a default argument, a missing file gives an empty QString.
    QCOMPARE(ProfileIni(dir.filePath(u"yok.ini"_s)).value(u"SECURITY"_s, u"DB_NAME"_s), QString());
    QCOMPARE(ProfileIni(dir.filePath(u"yok.ini"_s)).value(u"SECURITY"_s, u"DB_NAME"_s, u"x"_s), u"x"_s);
}

QTEST_GUILESS_MAIN(TestProfileIni)
#include "tst_profileini.moc"
