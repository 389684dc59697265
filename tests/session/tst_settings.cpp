/*
 * Tests the IniFile reader and writer, the AyarDosyalari functions built on it, and how Oturum
 * takes connection, display and option settings in through loadConnection and loadOptions. The
 * read cases cover case-insensitive sections and keys, first-match lookups, comments and malformed
 * lines, a BOM, LF line ends and Windows-1254 text. The write cases check that only the target
 * line changes, that output is UTF-8 with CR LF, that line breaks and bad names are refused, and
 * that each write rereads the file. The login and dialog readers propose different defaults, and
 * no read may create a folder or file. Each test function runs in a new temporary directory made
 * by init().
 */
#include "session/AyarDosyalari.h"
#include "session/IniFile.h"
#include "session/Oturum.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

namespace {

// Creates the parent folders, then writes the bytes. A failed QVERIFY or QCOMPARE here returns
// only from this helper, so the calling test keeps running and reports its own later mismatch as
// well.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Comparing the count written with the size catches a short write.
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // An unopenable file yields an empty array, so a missing file compares equal to QByteArray().
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Replacing the optional deletes the previous temporary directory with its files, so every
        // test starts with nothing on disk.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        // Only the path is set; the folder is created by writeBytes or by the code under test.
        m_ayar = m_dir->filePath(u"Ayarlar"_s);
    }

    // A fresh PC: the login and the connection dialog propose different values.
    void freshPcDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("createFile");
        // A missing folder, an empty file and a file with only unrelated sections must all give
        // the same defaults.
        QTest::newRow("no Ayarlar folder") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("other sections only")
            << QByteArray("[RENK]\r\nX=1\r\n[OTHER]\r\nDB_NAME=x\r\n") << true;
    }
    void freshPcDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, createFile);
        if (createFile)
            writeBytes(AyarDosyalari::kpxDosyasi(m_ayar), content);

        // Login-side defaults: dbName falls back to localhost, the user to sa, and autoLogin stays
        // empty.
        const ConnectionSettings login = AyarDosyalari::readForLogin(m_ayar);
        QCOMPARE(login.dbServer, u"localhost"_s);
        QCOMPARE(login.dbName, u"localhost"_s);
        QCOMPARE(login.userName, u"sa"_s);
        QCOMPARE(login.password, QString());
        QCOMPARE(login.dbType, u"MySQL"_s);
        QCOMPARE(login.vtNetworkType, u"0"_s);
        QCOMPARE(login.autoLogin, QString());
        QCOMPARE(login.hata, QString());

        // The dialog proposes its own defaults, different from the login's for dbName, userName,
        // dbType and autoLogin.
        const ConnectionSettings dialog = AyarDosyalari::readForDialog(m_ayar);
        QCOMPARE(dialog.dbServer, u"localhost"_s);
        QCOMPARE(dialog.dbName, u"VelunatNefta7Data"_s);
        QCOMPARE(dialog.userName, u"root"_s);
        QCOMPARE(dialog.password, QString());
        QCOMPARE(dialog.dbType, u"mysql-5"_s);
        QCOMPARE(dialog.soap, u"localhost"_s);
        QCOMPARE(dialog.exProvider, u"N"_s);
        QCOMPARE(dialog.autoLogin, u"N"_s);
        QCOMPARE(dialog.vtNetworkType, u"0"_s);

        const DisplaySettings display = AyarDosyalari::readDisplay(m_ayar);
        QCOMPARE(display.anaRenk, u"Mavi"_s);
        QCOMPARE(display.siralamaOlcutu, u"Müşteri No"_s);
        QCOMPARE(display.adaySiralamaOlcutu, u"Adı Soyadı"_s);
        QCOMPARE(display.odemeKayitBaslangic, 0);
        QCOMPARE(display.odemeKayitBitis, 100);

        const OptionsSettings options = AyarDosyalari::readOptions(m_ayar);
        QCOMPARE(options.gprsModemPortu, u"0"_s);
        // The default raw value 0 parses to port 0.
        QCOMPARE(options.gprsModemPortNo(), std::optional<int>(0));
        // A missing key reads as empty, not as Hayır.
        QCOMPARE(options.otomatikBakiyeHesaplamaKullan, QString());
        // Creating nothing on read.
        QCOMPARE(QFileInfo::exists(m_ayar), createFile);
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // One file mixing a comment, a malformed line, a key before any section, padded names, a
        // commented-out key, a line with no key, a value containing =, an empty value, a repeated
        // key, a bracket-padded section name and a second section with an already used name. Each
        // row below looks up one key in it.
        const QByteArray base = "; yorum satiri\r\n"
                                "bozuk satir\r\n"
                                "ONCE=bolumsuz\r\n"
                                "[Security]\r\n"
                                "db_server=sunucu\r\n"
                                "  DB_NAME  =  iki  bosluk  \r\n"
                                ";PASSWORD=yorum\r\n"
                                "=anahtarsiz\r\n"
                                "esittir=a=b\r\n"
                                "BOS=\r\n"
                                "CIFT=ilk\r\n"
                                "CIFT=ikinci\r\n"
                                "[ RENK ]\r\n"
                                "ANA_RENK=Gri\r\n"
                                "[SECURITY]\r\n"
                                "USERNAME=ikinci bolum\r\n";
        QTest::newRow("section and key case-insensitive") << base << "SECURITY"
                                                          << "DB_SERVER"
                                                          << "sunucu";
        // Spaces around the key name are dropped, but everything after the = is kept verbatim,
        // leading and trailing spaces included.
        QTest::newRow("value kept after = with its spaces") << base << "security"
                                                            << "db_name"
                                                            << "  iki  bosluk  ";
        // Only the first = splits the line, so the value keeps the second one.
        QTest::newRow("value with =") << base << "SECURITY"
                                      << "ESITTIR"
                                      << "a=b";
        // A present but empty value is returned as empty; the default applies only when the key is
        // missing.
        QTest::newRow("empty value is not the default") << base << "SECURITY"
                                                        << "BOS"
                                                        << "";
        // With the key repeated, the earlier line wins.
        QTest::newRow("first of a repeated key") << base << "SECURITY"
                                                 << "CIFT"
                                                 << "ilk";
        QTest::newRow("key before any section is ignored") << base << "SECURITY"
                                                           << "ONCE"
                                                           << "<default>";
        QTest::newRow("key of another section") << base << "SECURITY"
                                                << "ANA_RENK"
                                                << "<default>";
        QTest::newRow("spaces inside brackets") << base << "renk"
                                                << "ana_renk"
                                                << "Gri";
        // A second header with the same name is not merged; lookups stay in the first [SECURITY]
        // block, so the later USERNAME is not found.
        QTest::newRow("only the first section of a name") << base << "SECURITY"
                                                          << "USERNAME"
                                                          << "<default>";
        QTest::newRow("LF line ends") << QByteArray("[A]\nK=v\n") << "A"
                                      << "K"
                                      << "v";
        QTest::newRow("no final line end") << QByteArray("[A]\r\nK=son") << "A"
                                           << "K"
                                           << "son";
        // A leading UTF-8 BOM is skipped and does not spoil the first section header.
        QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF[A]\r\nK=Hayır\r\n") << "A"
                                   << "K"
                                   << "Hayır";
        QTest::newRow("UTF-8 Turkish") << QByteArray("[A]\r\nK=Şİğüöçı\r\n") << "A"
                                       << "K"
                                       << "Şİğüöçı";
        // Bytes that are not valid UTF-8 must still come back as the Turkish text shown, which the
        // row names as Windows-1254.
        QTest::newRow("Windows-1254 Hayır") << QByteArray("[HATIRLATMA]\r\nP=Hay\xFDr\r\n") << "HATIRLATMA"
                                            << "P"
                                            << "Hayır";
        QTest::newRow("Windows-1254 Müşteri No")
            << QByteArray("[SIRALAMA]\r\nSIRALAMA_OLCUTU=M\xFC\xFEteri No\r\n") << "SIRALAMA"
            << "SIRALAMA_OLCUTU"
            << "Müşteri No";
        QTest::newRow("Windows-1254 capitals and euro")
            << QByteArray("[A]\r\nK=\xDD\xDE\xD0\xC7\xD6\xDC \x80\r\n") << "A"
            << "K"
            << "İŞĞÇÖÜ €";
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString path = QDir(m_ayar).filePath(u"test.ini"_s);
        writeBytes(path, content);
        const IniFile ini(path);
        // The <default> marker stands for "not found", and contains must agree with read in every
        // row.
        QCOMPARE(ini.read(section, key, u"<default>"_s), expected);
        QCOMPARE(ini.contains(section, key), expected != u"<default>"_s);
    }

    // Writing a key changes its line (or adds one) and keeps every other line as it was.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // Shared start file with a comment, a lower-case section, a key with a space before =, a
        // malformed line and a blank line before the next section.
        const QByteArray file = "; kurulum\r\n"
                                "[security]\r\n"
                                "db_name = eski\r\n"
                                "bozuk satir\r\n"
                                "USERNAME=root\r\n"
                                "\r\n"
                                "[RENK]\r\n"
                                "ANA_RENK=Gri\r\n";
        // The existing line keeps its spelling and the text before =, space included; only the
        // value after = is replaced, giving "db_name =yeni".
        QTest::newRow("existing key keeps its spelling")
            << file << "SECURITY"
            << "DB_NAME"
            << "yeni"
            << QByteArray("; kurulum\r\n[security]\r\ndb_name =yeni\r\nbozuk satir\r\nUSERNAME=root\r\n\r\n"
                          "[RENK]\r\nANA_RENK=Gri\r\n");
        // A new key goes right after the section's last key line, ahead of the blank separator.
        // The section is matched case-insensitively, so no second [Security] header is written.
        QTest::newRow("new key after the section's last key")
            << file << "Security"
            << "DB_TYPE"
            << "mysql-5"
            << QByteArray("; kurulum\r\n[security]\r\ndb_name = eski\r\nbozuk satir\r\nUSERNAME=root\r\n"
                          "DB_TYPE=mysql-5\r\n\r\n[RENK]\r\nANA_RENK=Gri\r\n");
        // An unknown section is appended at the end of the file together with its key.
        QTest::newRow("new section at the end")
            << file << "LIMIT"
            << "ODEME_KAYIT_BITIS"
            << "250"
            << QByteArray("; kurulum\r\n[security]\r\ndb_name = eski\r\nbozuk satir\r\nUSERNAME=root\r\n\r\n"
                          "[RENK]\r\nANA_RENK=Gri\r\n[LIMIT]\r\nODEME_KAYIT_BITIS=250\r\n");
        // A comment after the last key is not a key, so the new line goes between K and the
        // comment.
        QTest::newRow("new key before a trailing comment")
            << QByteArray("[A]\r\nK=1\r\n; eski=ayar\r\n[B]\r\n") << "A"
            << "YENI"
            << "2" << QByteArray("[A]\r\nK=1\r\nYENI=2\r\n; eski=ayar\r\n[B]\r\n");
        // LF line ends are rewritten as CR LF throughout.
        QTest::newRow("LF file rewritten with CR LF") << QByteArray("[A]\nK=1\n") << "A"
                                                      << "K"
                                                      << "2" << QByteArray("[A]\r\nK=2\r\n");
        // The untouched line read as Windows-1254 is written back as UTF-8, so the whole file ends
        // up in one encoding.
        QTest::newRow("Windows-1254 file rewritten as UTF-8")
            << QByteArray("[S]\r\nSIRALAMA_OLCUTU=M\xFC\xFEteri No\r\n") << "S"
            << "YENI"
            << "Öğrenci No" << QByteArray("[S]\r\nSIRALAMA_OLCUTU=Müşteri No\r\nYENI=Öğrenci No\r\n");
        // Writing to a file that does not exist creates it with one section and one key.
        QTest::newRow("missing file") << QByteArray() << "RENK"
                                      << "ANA_RENK"
                                      << "Siyah" << QByteArray("[RENK]\r\nANA_RENK=Siyah\r\n");
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        const QString path = QDir(m_ayar).filePath(u"test.ini"_s);
        // An empty before means no file and no folder are created, so the missing-file row also
        // checks that write creates the folder.
        if (!before.isEmpty())
            writeBytes(path, before);
        IniFile ini(path);
        QVERIFY2(ini.write(section, key, value), qPrintable(ini.errorString()));
        QCOMPARE(readBytes(path), after);
        // A new IniFile rereads the file from disk, so the value has really been stored, not just
        // cached.
        QCOMPARE(IniFile(path).read(section, key), value);
    }

    void writeCreatesMissingFolder()
    {
        // Three levels of folders that do not exist yet; the path also fixes KPX-WIN32.INI as the
        // file name that kpxDosyasi gives under the folder.
        const QString path = QDir(m_dir->path()).filePath(u"yok/icinde/Ayarlar/KPX-WIN32.INI"_s);
        QVERIFY(AyarDosyalari::writeAnaRenk(QFileInfo(path).absolutePath(), u"Siyah"_s));
        QCOMPARE(IniFile(path).read(u"RENK"_s, u"ANA_RENK"_s), u"Siyah"_s);
    }

    // A write must not lose what another writer put into the file after we read it.
    void writeRereadsTheFile()
    {
        // first is built before another writer changes the file. If its write used what it had
        // read at construction, the SIRALAMA value written in between would be lost.
        const QString path = AyarDosyalari::kpxDosyasi(m_ayar);
        IniFile first(path);
        QVERIFY(AyarDosyalari::writeSiralamaOlcutu(m_ayar, u"Adı Soyadı"_s));
        QVERIFY(first.write(u"RENK"_s, u"ANA_RENK"_s, u"Gri"_s));
        const DisplaySettings s = AyarDosyalari::readDisplay(m_ayar);
        QCOMPARE(s.siralamaOlcutu, u"Adı Soyadı"_s);
        QCOMPARE(s.anaRenk, u"Gri"_s);
    }

    // A line break would smuggle extra keys into the file.
    void writeRefusesLineBreaks_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Each row breaks the line format in one way: CR or LF in the value, = in the key, a key
        // that is blank once trimmed, ] in the section name, or an empty section.
        QTest::newRow("LF in value") << "SECURITY"
                                     << "USERNAME"
                                     << "x\nAUTO_LOGIN=Y";
        QTest::newRow("CR in value") << "SECURITY"
                                     << "USERNAME"
                                     << "x\rAUTO_LOGIN=Y";
        QTest::newRow("= in key") << "SECURITY"
                                  << "A=B"
                                  << "x";
        QTest::newRow("empty key") << "SECURITY"
                                   << " "
                                   << "x";
        QTest::newRow("bracket in section") << "SEC]URITY"
                                            << "K"
                                            << "x";
        QTest::newRow("empty section") << ""
                                       << "K"
                                       << "x";
    }
    void writeRefusesLineBreaks()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString path = AyarDosyalari::kpxDosyasi(m_ayar);
        const QByteArray before = "[SECURITY]\r\nUSERNAME=root\r\n";
        writeBytes(path, before);
        IniFile ini(path);
        // Refusal means false, a non-empty errorString and an untouched file.
        QVERIFY(!ini.write(section, key, value));
        QVERIFY(!ini.errorString().isEmpty());
        QCOMPARE(readBytes(path), before);
        // The injected AUTO_LOGIN=Y line must not exist, so the login still sees no auto-login.
        QCOMPARE(AyarDosyalari::readForLogin(m_ayar).autoLogin, QString());
    }

    void turkishRoundTrip()
    {
        // Mixes dotted and dotless i and other Turkish letters with ; and :, all of which must
        // round-trip exactly.
        const QString text = u"İlgilendiği Program; Şube: Çağlayan/Göztepe ıIiİ"_s;
        QVERIFY(AyarDosyalari::writeSiralamaOlcutu(m_ayar, text));
        // The value is stored on disk as UTF-8.
        QVERIFY(readBytes(AyarDosyalari::kpxDosyasi(m_ayar)).contains(text.toUtf8()));
        QCOMPARE(AyarDosyalari::readDisplay(m_ayar).siralamaOlcutu, text);
    }

    void gprsModemPortu_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("raw");
        // Only a non-negative whole number parses. A missing key reads as the raw default 0, while
        // letters, an empty value, a comma fraction or a minus sign fail.
        QTest::newRow("missing") << QByteArray("[SECENEKLER]\r\n") << true << 0 << "0";
        QTest::newRow("number") << QByteArray("[SECENEKLER]\r\nGPRSMODEMPORTU=7\r\n") << true << 7 << "7";
        QTest::newRow("letters") << QByteArray("[SECENEKLER]\r\nGPRSMODEMPORTU=COM3\r\n") << false << 0
                                 << "COM3";
        QTest::newRow("empty") << QByteArray("[SECENEKLER]\r\nGPRSMODEMPORTU=\r\n") << false << 0 << "";
        QTest::newRow("fraction") << QByteArray("[SECENEKLER]\r\nGPRSMODEMPORTU=3,5\r\n") << false << 0
                                  << "3,5";
        QTest::newRow("negative") << QByteArray("[SECENEKLER]\r\nGPRSMODEMPORTU=-1\r\n") << false << 0
                                  << "-1";
    }
    void gprsModemPortu()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, ok);
        QFETCH(int, port);
        QFETCH(QString, raw);
        // The appended SMS_FIRMASI lands inside the SECENEKLER section, so the test can see that
        // other options still load when the port is bad.
        writeBytes(AyarDosyalari::callerIdDosyasi(m_ayar), content + "SMS_FIRMASI=kaynaksms\r\n");
        const OptionsSettings options = AyarDosyalari::readOptions(m_ayar);
        QCOMPARE(options.gprsModemPortu, raw);
        QString error;
        const std::optional<int> number = options.gprsModemPortNo(&error);
        QCOMPARE(number.has_value(), ok);
        // The error message repeats the raw text, even when it is empty.
        QCOMPARE(error, ok ? QString() : u"Com port numarası sayı olmalıdır: %1"_s.arg(raw));
        if (ok)
            QCOMPARE(*number, port);

        // The session keeps the other options even when the port is bad.
        Oturum o;
        // The program folder is the temporary root; ayarKlasoru resolves to its Ayarlar subfolder,
        // as sessionConnection checks.
        o.setProgramKlasoru(m_dir->path());
        // Marker value: a bad port must leave the previous number in place instead of overwriting
        // it.
        o.GPRSMODEMPORTU = 99;
        // loadOptions returns the same error text as gprsModemPortNo, empty on success.
        QCOMPARE(loadOptions(o), error);
        QCOMPARE(o.SMS_FIRMASI, u"kaynaksms"_s);
        QCOMPARE(o.GPRSMODEMPORTU, ok ? port : 99);
    }

    void optionsRoundTrip()
    {
        // The MODEM key is written in lower case; the case-insensitive lookup still finds it.
        writeBytes(AyarDosyalari::callerIdDosyasi(m_ayar),
                   "[MODEM]\r\nmodem1adi=Arayan\r\nMODEM1COMPORT=4\r\n[SECENEKLER]\r\nRESIM_YOLU=eski\r\n");
        OptionsSettings o = AyarDosyalari::readOptions(m_ayar);
        QCOMPARE(o.modem1Adi, u"Arayan"_s);
        QCOMPARE(o.modem1ComPort, u"4"_s);
        o.balonMesajGoster = u"Evet"_s;
        o.balonMesajGostermeSuresi = u"3000"_s;
        o.otomatikBakiyeHesaplamaKullan = u"Hayır"_s;
        o.gprsModemPortu = u"5"_s;
        o.resimYolu = u"C:\\Resimler\\"_s;
        o.smsFirmasi = u"toplusms"_s;
        // Changed only in the struct; writeOptions must not write MODEM keys, so the installer's
        // Arayan reads back.
        o.modem1Adi = u"değişmemeli"_s;
        QVERIFY(AyarDosyalari::writeOptions(m_ayar, o));
        // Runs after writeOptions, so its Evet is the value that reads back, not the Hayır set
        // above.
        QVERIFY(AyarDosyalari::writeOtomatikBakiyeHesaplama(m_ayar, u"Evet"_s));

        const OptionsSettings back = AyarDosyalari::readOptions(m_ayar);
        // evet accepts only the exact text Evet.
        QVERIFY(OptionsSettings::evet(back.balonMesajGoster));
        QCOMPARE(back.balonMesajGostermeSuresi, u"3000"_s);
        QCOMPARE(back.otomatikBakiyeHesaplamaKullan, u"Evet"_s);
        QCOMPARE(back.gprsModemPortNo(), std::optional<int>(5));
        QCOMPARE(back.resimYolu, u"C:\\Resimler\\"_s);
        QCOMPARE(back.smsFirmasi, u"toplusms"_s);
        // MODEM is set by the installer, never by the options screen.
        QCOMPARE(back.modem1Adi, u"Arayan"_s);

        Oturum session;
        session.setProgramKlasoru(m_dir->path());
        QCOMPARE(loadOptions(session), QString());
        // otomatikBakiye becomes true only from the stored Evet.
        QVERIFY(session.otomatikBakiye());
        QCOMPARE(session.BALONMESAJGOSTER, u"Evet"_s);
        QCOMPARE(session.BALONMESAJGOSTERMESURESI, u"3000"_s);
        // The port string 5 is converted to the integer the session holds.
        QCOMPARE(session.GPRSMODEMPORTU, 5);
        QCOMPARE(session.RESIM_YOLU, u"C:\\Resimler\\"_s);
        QCOMPARE(session.SMS_FIRMASI, u"toplusms"_s);
        QCOMPARE(session.MODEM1ADI, u"Arayan"_s);
        QCOMPARE(session.MODEM1COMPORT, u"4"_s);
    }

    void evetIsExact_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("yes");
        // Exact match only: case, trailing spaces and other words all count as no.
        QTest::newRow("Evet") << "Evet" << true;
        QTest::newRow("lower case") << "evet" << false;
        QTest::newRow("trailing space") << "Evet " << false;
        QTest::newRow("Hayır") << "Hayır" << false;
        QTest::newRow("empty") << "" << false;
    }
    void evetIsExact()
    {
        QFETCH(QString, value);
        QFETCH(bool, yes);
        QCOMPARE(OptionsSettings::evet(value), yes);
    }

    void displayRoundTrip()
    {
        QVERIFY(AyarDosyalari::writeAnaRenk(m_ayar, u"Siyah"_s));
        QVERIFY(AyarDosyalari::writeAdaySiralamaOlcutu(m_ayar, u"İlgilendiği Program"_s));
        // Stores the start and end limits as 50 and 500.
        QVERIFY(AyarDosyalari::writeOdemeKayitLimitleri(m_ayar, 50, 500));
        QVERIFY(AyarDosyalari::writeGorusulmesiGerekenlerPaneli(m_ayar, u"Hayır"_s));
        const DisplaySettings s = AyarDosyalari::readDisplay(m_ayar);
        QCOMPARE(s.anaRenk, u"Siyah"_s);
        // SIRALAMA_OLCUTU was never written, so the default Müşteri No is read.
        QCOMPARE(s.siralamaOlcutu, u"Müşteri No"_s);
        QCOMPARE(s.adaySiralamaOlcutu, u"İlgilendiği Program"_s);
        QCOMPARE(s.odemeKayitBaslangic, 50);
        QCOMPARE(s.odemeKayitBitis, 500);
        QCOMPARE(s.gorusulmesiGerekenlerPaneli, u"Hayır"_s);

        Oturum o;
        o.setProgramKlasoru(m_dir->path());
        // loadOptions fills the session's display fields from the same file.
        QCOMPARE(loadOptions(o), QString());
        QCOMPARE(o.SIRALAMA_OLCUTU, u"Müşteri No"_s);
        QCOMPARE(o.ADAY_SIRALAMA_OLCUTU, u"İlgilendiği Program"_s);
        QCOMPARE(o.ODEME_KAYIT_BASLANGIC, 50);
        QCOMPARE(o.ODEME_KAYIT_BITIS, 500);
        QCOMPARE(o.GORUSULMESI_GEREKENLER_PANELI, u"Hayır"_s);
    }

    void limitNotANumberFallsBack()
    {
        // Limits that are not numbers.
        writeBytes(AyarDosyalari::kpxDosyasi(m_ayar),
                   "[LIMIT]\r\nODEME_KAYIT_BASLANGIC=on\r\nODEME_KAYIT_BITIS=yuz\r\n");
        const DisplaySettings s = AyarDosyalari::readDisplay(m_ayar);
        // Non-numeric limits fall back to the defaults 0 and 100 instead of failing.
        QCOMPARE(s.odemeKayitBaslangic, 0);
        QCOMPARE(s.odemeKayitBitis, 100);
    }

    void sessionConnection()
    {
        // Lower-case section and key names, a server with a port, and a plain password with
        // spaces.
        writeBytes(AyarDosyalari::kpxDosyasi(m_ayar),
                   "[security]\r\ndb_server=10.0.0.5:3307\r\ndb_name=Kurs\r\n"
                   "USERNAME=ofis\r\nPASSWORD=eski duz sifre\r\n"
                   "VT_NETWORK_TYPE=1\r\n[RENK]\r\nANA_RENK=Gri\r\n");
        Oturum o;
        o.setProgramKlasoru(m_dir->path());
        // setProgramKlasoru appends a separator to the temporary path, which has none.
        QVERIFY(o.ProgramKlasoru.endsWith(QDir::separator()));
        // Comparing QDir objects avoids a false mismatch from trailing separators.
        QCOMPARE(QDir(o.ayarKlasoru()), QDir(m_ayar));
        // loadConnection reports success with an empty string.
        QCOMPARE(loadConnection(o), QString());
        QCOMPARE(o.VtSunucu, u"10.0.0.5:3307"_s);
        QCOMPARE(o.VtAdi, u"Kurs"_s);
        QCOMPARE(o.VtKullanici, u"ofis"_s);
        // An unprotected password is passed through as it is.
        QCOMPARE(o.VtSifre, u"eski duz sifre"_s);
        // The file has no DB_TYPE, so the login default MySQL applies.
        QCOMPARE(o.VtProtokol, u"MySQL"_s);
        QCOMPARE(o.AgTuru, u"1"_s);
        // loadConnection also picks up the main colour from the RENK section.
        QCOMPARE(o.AnaRenk, u"Gri"_s);
    }

    void splitServer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // Without a port, 3306 is used.
        QTest::newRow("host only") << "localhost" << true << "localhost" << 3306;
        QTest::newRow("host and port") << "127.0.0.1:3422" << true << "127.0.0.1" << 3422;
        // Spaces around the whole value are trimmed before it is split.
        QTest::newRow("spaces around") << " sunucu:3307 " << true << "sunucu" << 3307;
        // Brackets set the IPv6 address apart from the port and are stripped from the host.
        QTest::newRow("bracketed IPv6 with port") << "[::1]:3308" << true << "::1" << 3308;
        QTest::newRow("bracketed IPv6") << "[::1]" << true << "::1" << 3306;
        // Several colons without brackets are taken as a bare IPv6 host, so the default port
        // applies.
        QTest::newRow("bare IPv6") << "fe80::1" << true << "fe80::1" << 3306;
        QTest::newRow("port not a number") << "sunucu:abc" << false << "" << 0;
        // Ports of 70000 or 0 fail, as do an empty port or a host left empty.
        QTest::newRow("port out of range") << "sunucu:70000" << false << "" << 0;
        QTest::newRow("port zero") << "sunucu:0" << false << "" << 0;
        QTest::newRow("empty port") << "sunucu:" << false << "" << 0;
        QTest::newRow("no host") << ":3306" << false << "" << 0;
        QTest::newRow("empty") << "" << false << "" << 0;
        // An opening bracket without its closing one is rejected.
        QTest::newRow("unclosed bracket") << "[::1:3306" << false << "" << 0;
    }
    void splitServer()
    {
        QFETCH(QString, server);
        QFETCH(bool, ok);
        QFETCH(QString, host);
        QFETCH(int, port);
        QString error;
        const auto address = ConnectionSettings::splitServer(server, &error);
        QCOMPARE(address.has_value(), ok);
        // The error text is set exactly when no address is returned.
        QCOMPARE(error.isEmpty(), ok);
        if (ok) {
            QCOMPARE(address->host, host);
            QCOMPARE(address->port, port);
        }
    }

private:
    // Held in an optional so init() can replace it with a new temporary directory before each test
    // function.
    std::optional<QTemporaryDir> m_dir;
    QString m_ayar;
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
