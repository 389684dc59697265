/*
 * Runs the built VelunatAyar program as a child process and checks its connection command and its
 * refusals. writesConnection feeds the password on standard input. It then checks that the
 * settings file does not hold the password's bytes, that the login reader gets back every value
 * with the password, and that a key written beforehand survives. refusesBadArguments checks exit
 * code 1, a message on standard error and that no settings folder appears. init gives each test
 * function a fresh temporary folder, so no run sees another's files.
 */
#include "session/AyarDosyalari.h"
#include "session/IniFile.h"
#include "session/ProtectedValue.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

// The set-up tool the local database server's script runs after creating the database.
class TestVelunatAyar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // VN7_BIN_DIR is fixed when the tests are built; the whole test stops at once if the tool
        // is not there.
        m_tool = QDir(QStringLiteral(VN7_BIN_DIR)).filePath(u"VelunatAyar"_s);
        QVERIFY2(QFileInfo(m_tool).isExecutable(), qPrintable(u"not built: %1"_s.arg(m_tool)));
    }

    void init()
    {
        // emplace destroys the previous folder, which removes it, so each test function starts
        // with an empty one.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        // The settings folder is only named here, not created; the refusal test relies on its
        // absence.
        m_ayar = m_dir->filePath(u"Ayarlar"_s);
    }

    void writesConnection_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("password");
        // Input with no line end is taken whole, inner space included.
        QTest::newRow("as the server script sends it") << QByteArray("Zx9!q w") << "Zx9!q w";
        // A trailing line end is stripped: "parola\n" is stored as "parola".
        QTest::newRow("echo's line end dropped") << QByteArray("parola\n") << "parola";
        QTest::newRow("CR LF dropped") << QByteArray("parola\r\n") << "parola";
        // The source's UTF-8 bytes must come back as the same letters.
        QTest::newRow("Turkish") << QByteArray("şifreİ") << "şifreİ";
    }
    void writesConnection()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, password);
        // Keys the tool does not own survive.
        QVERIFY(IniFile(AyarDosyalari::kpxDosyasi(m_ayar)).write(u"RENK"_s, u"ANA_RENK"_s, u"Gri"_s));

        // Only the path of this folder is compared below.
        const QString dataDir = m_dir->filePath(u"mysql-data"_s);
        QString out, err;
        QCOMPARE(
            run({u"baglanti"_s, u"--sunucu"_s, u"127.0.0.1:3422"_s, u"--veritabani"_s, u"VelunatNefta7Data"_s,
                 u"--kullanici"_s, u"vn7"_s, u"--db-yolu"_s, dataDir, u"--ayar-klasoru"_s, m_ayar},
                input, &out, &err),
            0);
        QCOMPARE(err, QString());
        QVERIFY(out.contains(u"KPX-WIN32.INI"_s));

        QFile file(AyarDosyalari::kpxDosyasi(m_ayar));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw file must not contain the password's UTF-8 bytes, yet readForLogin below still
        // recovers the password.
        QVERIFY(!file.readAll().contains(password.toUtf8()));

        const ConnectionSettings login = AyarDosyalari::readForLogin(m_ayar);
        QCOMPARE(login.hata, QString());
        QCOMPARE(login.password, password);
        QCOMPARE(login.dbServer, u"127.0.0.1:3422"_s);
        QCOMPARE(login.dbName, u"VelunatNefta7Data"_s);
        QCOMPARE(login.userName, u"vn7"_s);
        // No argument sets the database type; the tool writes this value itself.
        QCOMPARE(login.dbType, u"mysql-5"_s);
        // The folder comes back in native separators with one trailing separator added.
        QCOMPARE(login.dbYolu, QDir::toNativeSeparators(dataDir) + QDir::separator());
        QCOMPARE(AyarDosyalari::readDisplay(m_ayar).anaRenk, u"Gri"_s);
        const auto address = ConnectionSettings::splitServer(login.dbServer);
        QVERIFY(address);
        QCOMPARE(address->port, 3422);
    }

    void refusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no command") << QStringList{} << u"Kullanım"_s;
        QTest::newRow("unknown command") << QStringList{u"sil"_s} << u"Kullanım"_s;
        QTest::newRow("missing database")
            << QStringList{u"baglanti"_s, u"--sunucu"_s, u"localhost"_s, u"--kullanici"_s, u"root"_s}
            << u"Eksik seçenek: --veritabani"_s;
        QTest::newRow("port not a number")
            << QStringList{u"baglanti"_s, u"--sunucu"_s,    u"localhost:abc"_s, u"--veritabani"_s,
                           u"v"_s,        u"--kullanici"_s, u"root"_s}
            << u"Geçersiz sunucu adresi: localhost:abc"_s;
        // An option the tool does not know is refused, and its name must appear in the message.
        QTest::newRow("unknown option") << QStringList{u"baglanti"_s, u"--sifre"_s, u"acik"_s} << u"sifre"_s;
    }
    void refusesBadArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QString out, err;
        // Each refusal still gets input and a settings path, so only the arguments can cause it.
        QCOMPARE(run(arguments + QStringList{u"--ayar-klasoru"_s, m_ayar}, "parola", &out, &err), 1);
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY(!QFileInfo::exists(m_ayar));
    }

private:
    // Returns the exit code, or -1 when the tool cannot start, -2 after 30 seconds without
    // finishing and -3 on a crash, so a caller comparing with 0 or 1 fails on each of these.
    // Standard input is closed after the write, so a tool that reads to the end sees where the
    // password stops.
    int run(const QStringList &arguments, const QByteArray &input, QString *out, QString *err)
    {
        QProcess process;
        process.start(m_tool, arguments);
        if (!process.waitForStarted())
            return -1;
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(30000))
            return -2;
        *out = QString::fromUtf8(process.readAllStandardOutput());
        *err = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
    }

    QString m_tool;
    // Optional so init can swap in a new folder for each test function.
    std::optional<QTemporaryDir> m_dir;
    QString m_ayar;
};

QTEST_GUILESS_MAIN(TestVelunatAyar)
#include "tst_velunatayar.moc"
